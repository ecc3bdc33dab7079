// The lookup-table members over a fresh database: the description rules of
// the domain classes and the list-edit round trip of the windows.
#include "platform/ui/ui_DataGrid.h"
#include "testing/FreshDatabase.h"
#include "database/BackOfficeDatabase.h"
#include "shell/lookups/fm_LookupMembers.h"
#include "testing/ui/ModalResponder.h"
#include "testing/ui/UserPress.h"
#include "platform/ui/ui_Boundary.h"
#include "shell/startup/un_Application.h"
#include "shell/lookups/fm_Lookup.h"
#include "testing/ScopedHook.h"
#include "shell/base/un_SecureAction.h"
#include "core/functions/un_HelperSeams.h"
#include "platform/data/Connection.h"
#include "platform/data/DataSet.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// Runs the lookup domain classes and their windows over a database seeded with two job titles,
// Manager as 1 and Clerk as 2. The domain tests save objects directly and compare the raised
// message or the stored column. The window tests press keys and buttons, with a ModalResponder
// queued beforehand to act inside the editor or picker that the press opens. Edits are then read
// back by SQL and not from the window, so a change counts only once it is stored.
class LookupWindowTest : public OrvoDbTest {
protected:
    static void SetUpTestSuite()
    {
        RegisterBackOfficeDatabase();
        RegisterLookupDomainClasses();
    }
    void SetUp() override
    {
        // The base set-up comes first, since the insert below already needs Db().
        OrvoDbTest::SetUp();
        Db().ExecSQL(QStringLiteral("insert into dbo.JobTitle (JobTitleID, description) values (1, 'Manager'), (2, 'Clerk')"));
    }
    // Replaces the settings reader while a test runs, so no stored setting can influence the
    // search or the windows.
    orvotest::ScopedHook<decltype(THelperSeams::ReadSetting)> FNoSettings{THelperSeams::ReadSetting,
                                                                        [](const QString&) { return QString(); }};
    QVariant Cell(const QString& SQL) { return Db().ExecSQLScalar(SQL); }
};

// Turns the outcome of Save into a text: the exception's message, or "saved" when nothing is
// thrown. One comparison then covers both refusal and success. An exception that does not derive
// from std::exception passes through to the test framework.
template <class T> QString SaveError(T& Object)
{
    try {
        Object.Save();
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    }
    return QStringLiteral("saved");
}

TEST_F(LookupWindowTest, DescriptionRulesOfTheMembers)
{
    TOrvoJobTitle blank;
    // Spaces only, so a rule that merely looked at the length would let this through.
    blank.SetDescription(QStringLiteral("   "));
    EXPECT_EQ(SaveError(blank), QStringLiteral("Job title description cannot be empty."));
    TOrvoPersonTitle person;
    person.SetDescription(QString());
    EXPECT_EQ(SaveError(person), QStringLiteral("Person title description cannot be empty."));

    TOrvoPriority priority;   // no validation: an empty priority is kept
    priority.SetDescription(QString());
    EXPECT_EQ(SaveError(priority), QStringLiteral("saved"));
    EXPECT_GT(priority.GetID(), 0);
    // Reads the column itself: the empty description of a saved priority arrives in the database
    // as null.
    EXPECT_TRUE(Cell(QStringLiteral("select description from dbo.Priority where PriorityID = %1").arg(priority.GetID())).isNull());

    TOrvoJobTitle job;
    job.Load(1);
    EXPECT_EQ(job.GetDescription(), QStringLiteral("Manager"));
    job.SetDescription(QString());
    EXPECT_TRUE(job.GetDataSet()->FieldByName(QStringLiteral("description")).IsNull()) << "a blank job title is null";
    TOrvoPersonTitle title;
    title.SetDescription(QString());
    EXPECT_FALSE(title.GetDataSet()->FieldByName(QStringLiteral("Description")).IsNull()) << "a person title keeps the empty text";
}

TEST_F(LookupWindowTest, ListEditsAndAddsJobTitlesThroughTheEditForm)
{
    std::unique_ptr<TfmViewJobTitles> list(TfmBasic::Create<TfmViewJobTitles>());
    list->show();
    // Gives the list the activation that keyboard focus depends on, before the focus is set and
    // keys are sent.
    QApplication::setActiveWindow(list.get());
    list->cboSearchText->setFocus();
    EXPECT_EQ(list->windowTitle(), QStringLiteral("Job Titles"));
    list->SetSearchColumn(QStringLiteral("Description"));
    list->cboSearchText->setEditText(QStringLiteral("er"));
    QTest::keyClick(list->cboSearchText->lineEdit(), Qt::Key_F5);
    // The typed text is wrapped in wildcards and so matches anywhere: "er" occurs in both Manager
    // and Clerk, hence the two records.
    EXPECT_EQ(list->DataModule()->GetSearchText(), QStringLiteral("%er%"));
    ASSERT_EQ(list->DataSource()->RecordCount(), 2);
    EXPECT_EQ(list->DataModule()->GetTableName(), QStringLiteral("MinSearchLen_JobTitle"));

    list->DataSource()->First();   // "Clerk", in description order
    uitest::ModalResponder modal;
    modal.ExpectDialog<TfmJobTitle>([](TfmJobTitle& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Job Title"));
        EXPECT_EQ(d.lblDescription->text(), QStringLiteral("Description:"));
        // Clerk was inserted second but sorts first, so id 2 shows that the editor opened on the
        // current row of the list.
        EXPECT_EQ(d.GetID(), 2);
        EXPECT_EQ(d.edtDescription->text(), QStringLiteral("Clerk"));
        d.edtDescription->setText(QStringLiteral("Senior clerk"));
        d.actSave->Execute();
    });
    QTest::keyClick(list->dbgView, Qt::Key_Return);
    EXPECT_EQ(Cell(QStringLiteral("select description from dbo.JobTitle where JobTitleID = 2")).toString(), QStringLiteral("Senior clerk"));

    // Filled by the callback through its reference capture. A new record has id -1 until it is
    // saved, so the id is taken after the save and while the dialog is still there.
    int newID = -1;
    modal.ExpectDialog<TfmJobTitle>([&](TfmJobTitle& d) {
        EXPECT_EQ(d.GetID(), -1);
        d.edtDescription->setText(QStringLiteral("Engineer"));
        d.actSave->Execute();
        newID = d.GetID();
    });
    QTest::keyClick(list->dbgView, Qt::Key_Insert);
    // The seed rows hold 1 and 2, so a stored new title must have a higher id.
    ASSERT_GT(newID, 2);
    EXPECT_EQ(Cell(QStringLiteral("select description from dbo.JobTitle where JobTitleID = %1").arg(newID)).toString(),
              QStringLiteral("Engineer"));
}

TEST_F(LookupWindowTest, ASaveClickedWithABlankDescriptionIsRefusedWithItsMessageAndTheEditorStaysOpen)
{
    // The error display the application object installs.
    struct TApplicationHandler {
        // Tied to the lifetime of a local object, so the handler is removed again even when an
        // ASSERT leaves the test early.
        TApplicationHandler() { ui::SetExceptionHandler(&TOrvoApplication::HandleCurrentException); }
        ~TApplicationHandler() { ui::SetExceptionHandler(nullptr); }
    } handler;
    std::unique_ptr<TfmViewJobTitles> list(TfmBasic::Create<TfmViewJobTitles>());
    list->show();
    uitest::ModalResponder modal;
    modal.ExpectDialog<TfmJobTitle>([&modal](TfmJobTitle& d) {
        // Queued inside the editor's callback because the message opens on top of the editor and
        // is answered while the click below is still being handled.
        modal.ExpectMessage(QStringLiteral("Job title description cannot be empty."), ui::ModalResult::mrOk);
        d.edtDescription->setText(QStringLiteral("   "));
        ASSERT_TRUE(d.tbtSave->isVisible() && d.tbtSave->isEnabled());
        QTest::mouseClick(d.tbtSave, Qt::LeftButton);
        EXPECT_TRUE(modal.Done()) << "the refusal was shown";
        // Entry 0 is the editor itself and entry 1 the message shown over it.
        ASSERT_EQ(modal.Asked().size(), 2u);
        EXPECT_EQ(modal.Asked()[1].Type, ui::MsgDlgType::mtError);
        EXPECT_TRUE(d.isVisible()) << "the editor stays open for the fix";
        EXPECT_FALSE(d.tbtSave->isDown()) << "the button is not left pressed";
        // The refused save leaves the editor's modal loop running; this press ends it, so the Add
        // press below can return.
        uitest::Press(d, QStringLiteral("Cancel"));
    });
    ASSERT_TRUE(uitest::Press(*list, QStringLiteral("Add")));
    EXPECT_TRUE(modal.Done());
    EXPECT_EQ(Cell(QStringLiteral("select count(*) from dbo.JobTitle")).toInt(), 2) << "nothing was stored";
}

TEST_F(LookupWindowTest, EnterInTheSearchTextSearchesAfterANewTextAndEnterInTheOneFieldSaves)
{
    std::unique_ptr<TfmViewJobTitles> list(TfmBasic::Create<TfmViewJobTitles>());
    list->show();
    list->SetSearchColumn(QStringLiteral("Description"));
    list->cboSearchText->setEditText(QStringLiteral("er"));
    uitest::ModalResponder modal;
    // No dialog is queued here: the text has not been searched yet, so Enter must only run the
    // search.
    QTest::keyClick(list->cboSearchText->lineEdit(), Qt::Key_Return);
    EXPECT_TRUE(modal.Asked().empty()) << "a new text is searched, not edited";
    ASSERT_EQ(list->DataSource()->RecordCount(), 2);

    list->DataSource()->First();
    modal.ExpectDialog<TfmJobTitle>([](TfmJobTitle& d) {
        d.edtDescription->setText(QStringLiteral("Head clerk"));
        // Enter in the description field does the work of the save button and closes the editor.
        QTest::keyClick(d.edtDescription, Qt::Key_Return);
    });
    QTest::keyClick(list->cboSearchText->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(modal.Asked().size(), 1u) << "the same text again edits the row";
    EXPECT_EQ(Cell(QStringLiteral("select description from dbo.JobTitle where JobTitleID = 2")).toString(), QStringLiteral("Head clerk"));

    // As a picker, Enter takes the row.
    std::unique_ptr<TfmViewJobTitles> picker(TfmBasic::Create<TfmViewJobTitles>());
    modal.ExpectDialog<TfmViewJobTitles>([](TfmViewJobTitles& p) {
        p.SetSearchColumn(QStringLiteral("Description"));
        // Only the row renamed above starts with "Head", so the picker is left with id 2.
        p.cboSearchText->setEditText(QStringLiteral("Head%"));
        // The first Enter searches the new text. The second finds it unchanged and accepts the
        // row, which ends ShowModal with mrOk.
        QTest::keyClick(p.cboSearchText->lineEdit(), Qt::Key_Return);
        QTest::keyClick(p.cboSearchText->lineEdit(), Qt::Key_Return);
    });
    EXPECT_EQ(picker->ShowModal(), ui::ModalResult::mrOk);
    EXPECT_EQ(picker->GetSelectedID(), 2);
}

TEST_F(LookupWindowTest, WindowsCarryTheirCaptionsAndSecurityIDs)
{
    std::unique_ptr<TfmViewPersonTitles> persons(TfmBasic::Create<TfmViewPersonTitles>());
    EXPECT_EQ(persons->windowTitle(), QStringLiteral("View Person Titles"));
    // The list's edit and insert actions carry the same right as the editor's save action checked
    // below.
    EXPECT_EQ(persons->actEditRec->GetSecurityID(), 73);
    EXPECT_EQ(persons->actInsertRec->GetSecurityID(), 73);
    std::unique_ptr<TfmPersonTitle> person(TfmBasic::Create<TfmPersonTitle>());
    EXPECT_EQ(person->actSave->GetSecurityID(), 73);
    std::unique_ptr<TfmPriority> priority(TfmBasic::Create<TfmPriority>());
    EXPECT_EQ(priority->lblDescription->text(), QStringLiteral("&Description:"));
    EXPECT_EQ(priority->actSave->GetSecurityID(), 26);
    std::unique_ptr<TfmViewTaskCategories> categories(TfmBasic::Create<TfmViewTaskCategories>());
    EXPECT_EQ(categories->windowTitle(), QStringLiteral("Task Categories"));
    EXPECT_EQ(categories->actEditRec->GetSecurityID(), -1);
    EXPECT_EQ(categories->GetMDIParentForm(), TfmBasic::MainForm());
}

} // namespace
