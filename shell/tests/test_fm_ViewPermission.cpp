// The view permission list and edit windows over a fresh database: search,
// minimum search length, the list keys and the edit-dialog round trip.
#include "testing/FreshDatabase.h"
#include "database/BackOfficeDatabase.h"
#include "database/procedures/shell/ViewPermissionProcedures.h"
#include "shell/users/fm_ViewPermission.h"
#include "testing/ui/ModalResponder.h"
#include "testing/ScopedHook.h"
#include "testing/ui/UserPress.h"
#include "shell/base/un_SecureAction.h"
#include "core/functions/un_HelperSeams.h"
#include "platform/data/Connection.h"
#include "platform/data/DataSet.h"
#include "platform/ui/ui_DataGrid.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHash>
#include <QLineEdit>
#include <QTest>
#include <QTabBar>
#include <QTabWidget>
#include <QMenu>
#include <gtest/gtest.h>

namespace {

// Every test starts from the three rows that SetUp inserts and works on the window held in List.
// OpenList has to run before Search or Rows, because both use List without checking it for null.
class ViewPermissionWindowTest : public OrvoDbTest {
protected:
    // googletest calls this once, ahead of the first test's SetUp, so the registrations are in
    // place before a database or a window is asked for.
    static void SetUpTestSuite()
    {
        RegisterBackOfficeDatabase();
        RegisterViewPermissionProcedures();
        RegisterViewPermissionDomainClasses();
    }

    void SetUp() override
    {
        // The base goes first because the statements after it already use Db().
        OrvoDbTest::SetUp();
        // The fresh installation's permissions give way to a known few.
        Db().ExecSQL(QStringLiteral("delete from dbo.ViewPermission"));
        // Two descriptions contain "cust" and only row 2 carries the flag. The counts and IDs
        // expected in the tests rest on these three rows, so a change here has to be followed
        // there.
        Db().ExecSQL(QStringLiteral("insert into dbo.ViewPermission (ViewPermissionID, Description, TestDatabaseOnly) values "
                                    "(1, 'Customers: edit', 0), (2, 'Billing: run', 1), (3, 'Customers: view', 0)"));
    }

    void TearDown() override
    {
        // The window is destroyed ahead of the base clean-up, so it does not outlive the database
        // set-up it was working on.
        List.reset();
        OrvoDbTest::TearDown();
    }

    // A second call replaces the window. The new one is created before reset deletes the old one,
    // so both exist for a moment.
    TfmViewViewPermissions& OpenList()
    {
        List.reset(TfmBasic::Create<TfmViewViewPermissions>());
        List->show();
        // Qt gives the keyboard focus only inside the active window, so the window is activated
        // before the search box asks for it.
        QApplication::setActiveWindow(List.get());
        List->cboSearchText->setFocus();
        return *List;
    }

    // Presses F5 in the search box instead of calling the refresh, so the key handling is tested
    // too. The minimum length still applies: with too short a text F5 runs no query.
    void Search(const QString& Column, const QString& Text)
    {
        List->SetSearchColumn(Column);
        List->cboSearchText->setEditText(Text);
        QTest::keyClick(List->cboSearchText->lineEdit(), Qt::Key_F5);
    }

    // The result -1 means that no query is open, which keeps "not searched yet" apart from 0, a
    // search that found nothing.
    int Rows() const
    {
        db::DataSet* ds = List->DataSource();
        return ds && ds->Active() ? ds->RecordCount() : -1;
    }

    QHash<QString, QString> Settings;
    // Replaces the settings reader for the life of the fixture. A key that is not in Settings
    // reads as a null string, which plays the part of a missing setting. Settings is declared
    // first, so it is still there when the hook is taken down.
    orvotest::ScopedHook<decltype(THelperSeams::ReadSetting)> FSettings{
        THelperSeams::ReadSetting, [this](const QString& Key) { return Settings.value(Key); }};
    std::unique_ptr<TfmViewViewPermissions> List;
};

// Shows the edit dialog the list opened as a modal window would be.
void ShowAsModal(QDialog& Dialog)
{
    // Qt applies a change of modality only when a window is next shown, so it is set before show.
    // Unlike exec, show returns at once and the callback can go on working with the dialog.
    Dialog.setWindowModality(Qt::ApplicationModal);
    Dialog.show();
}

TEST_F(ViewPermissionWindowTest, SearchSendsTheColumnFieldAndTheTextWrappedInPercent)
{
    OpenList();
    EXPECT_EQ(Rows(), -1) << "nothing is queried before the first search";
    Search(QStringLiteral("Description"), QStringLiteral("cust"));
    EXPECT_EQ(List->DataModule()->GetSearchColumn(), QStringLiteral("Description"));
    EXPECT_EQ(List->DataModule()->GetSearchText(), QStringLiteral("%cust%"));
    EXPECT_EQ(Rows(), 2);
    EXPECT_TRUE(List->dbgView->isVisible()) << "the grid's page shows though it has no tab";
    EXPECT_FALSE(List->pcDBSearchable->tabBar()->isVisible());
    EXPECT_EQ(List->dbgView->model()->rowCount(), 2);
    EXPECT_EQ(List->DataSource()->Fields(0).FieldName(), QStringLiteral("ViewPermissionID"));
    EXPECT_TRUE(List->actEditRec->isEnabled());

    // The column is chosen by its caption "ID", and the data module must turn that into the field
    // name. Among the IDs 1, 2 and 3 only one contains a 2, so one row is right for a whole and
    // for a partial match.
    Search(QStringLiteral("ID"), QStringLiteral("2"));
    EXPECT_EQ(List->DataModule()->GetSearchColumn(), QStringLiteral("ViewPermissionID"));
    EXPECT_EQ(Rows(), 1);

    Search(QStringLiteral("Description"), QStringLiteral("B%n"));
    EXPECT_EQ(List->DataModule()->GetSearchText(), QStringLiteral("B%n")) << "a text with a percent sign goes as typed";
    // "B%n" fits "Billing: run", which begins with B and ends with n. Both other descriptions
    // begin with C.
    EXPECT_EQ(Rows(), 1);
}

TEST_F(ViewPermissionWindowTest, MinimumSearchLengthComesFromTheTableSetting)
{
    // A missing setting and one that is not a number ("x") both give a minimum of 1, so "c" is
    // enough and an empty text is not. With "3", the two characters of "cu" are refused and the
    // three of "cus" pass.
    struct Case {
        const char* Setting;   // nullptr: missing
        const char* Text;
        bool RefreshEnabled;
    } cases[] = {
        {nullptr, "", false}, {nullptr, "c", true}, {"3", "cu", false}, {"3", "cus", true}, {"x", "c", true},
    };
    for (const Case& c : cases) {
        // The map lives as long as the test, and a case without a setting inserts nothing. Without
        // the clear such a case would inherit the value of the case before it.
        Settings.clear();
        if (c.Setting)
            Settings.insert(QStringLiteral("MinSearchLen_ViewPermission"), QString::fromLatin1(c.Setting));
        // A new window for each case brings Rows back to -1, so a query left open by the previous
        // case cannot pass for a search by this one.
        OpenList();
        List->SetSearchColumn(QStringLiteral("Description"));
        List->cboSearchText->setEditText(QString::fromLatin1(c.Text));
        EXPECT_EQ(List->actRefresh->isEnabled(), c.RefreshEnabled) << c.Text << " / " << (c.Setting ? c.Setting : "-");
        QTest::keyClick(List->cboSearchText->lineEdit(), Qt::Key_F5);
        EXPECT_EQ(Rows() >= 0, c.RefreshEnabled) << "F5 searches only when Refresh is enabled";
    }
    // List is still the window of the last case, whose setting is "x", so the tool tip shows the
    // minimum of 1.
    EXPECT_EQ(List->cboSearchText->toolTip(), QStringLiteral("Value with which to search (Min. 1 chars)"));
}

TEST_F(ViewPermissionWindowTest, EnterEditsSavesThroughTheObjectAndTheListStaysOnTheRecord)
{
    OpenList();
    Search(QStringLiteral("Description"), QStringLiteral("%"));
    List->DataSource()->SetRecNo(2);   // "Billing: run"
    uitest::ModalResponder modal;
    // The answer is queued before the key press, because the dialog opens and closes within that
    // key click. The callback then runs in place of the user.
    modal.ExpectDialog<TfmViewPermission>([](TfmViewPermission& d) {
        ShowAsModal(d);
        EXPECT_EQ(d.GetID(), 2);
        EXPECT_EQ(d.edtDescription->text(), QStringLiteral("Billing: run"));
        EXPECT_TRUE(d.chkTestDatabaseOnly->isChecked());
        d.edtDescription->setText(QStringLiteral("Billing: run and close"));
        d.chkTestDatabaseOnly->setChecked(false);
        d.actSave->Execute();
    });
    // Enter is pressed in the search box, not in the grid, and still edits the current record.
    QTest::keyClick(List->cboSearchText->lineEdit(), Qt::Key_Return);
    // A single window was asked for, so saving brought up no further question or message.
    EXPECT_EQ(modal.Asked().size(), 1u);
    EXPECT_EQ(Db().ExecSQLScalar(QStringLiteral("select Description from dbo.ViewPermission where ViewPermissionID = 2")).toString(),
              QStringLiteral("Billing: run and close"));
    EXPECT_EQ(List->DataSource()->RecNo(), 2);
    EXPECT_EQ(List->DataSource()->FieldByName(QStringLiteral("Description")).AsString(), QStringLiteral("Billing: run and close"));
    EXPECT_FALSE(List->DataSource()->FieldByName(QStringLiteral("TestDatabaseOnly")).AsBoolean());
}

TEST_F(ViewPermissionWindowTest, InsertAddsANewPermissionThatLoadsBackWithItsFlag)
{
    OpenList();
    Search(QStringLiteral("Description"), QStringLiteral("%"));
    int newID = -1;
    uitest::ModalResponder modal;
    modal.ExpectDialog<TfmViewPermission>([&](TfmViewPermission& d) {
        ShowAsModal(d);
        EXPECT_EQ(d.DataModule()->GetDataMode(), TUpdateKind::ukInsert);
        EXPECT_EQ(d.GetID(), -1);
        d.edtDescription->setText(QStringLiteral("Stock: write off"));
        d.chkTestDatabaseOnly->setChecked(true);
        d.actSave->Execute();
        // The ID is -1 until the save has run, so it is read after Execute, while the dialog is
        // certain to exist.
        newID = d.GetID();
    });
    QTest::keyClick(List->dbgView, Qt::Key_Insert);
    // IDs 1 to 3 are taken by the fixture. The test stops here on a failure, since the load
    // further down needs a real ID.
    ASSERT_GT(newID, 3);
    EXPECT_EQ(Rows(), 4) << "the list is queried again after OK";

    // A separate object loads the record, so the values compared are not those still held by the
    // dialog's own object.
    TOrvoViewPermission loaded;
    loaded.Load(newID);
    EXPECT_EQ(loaded.GetDescription(), QStringLiteral("Stock: write off"));
    EXPECT_TRUE(loaded.GetTestDatabaseOnly());
}

TEST_F(ViewPermissionWindowTest, EscCancelsAndF5UndoesInTheEditDialog)
{
    OpenList();
    Search(QStringLiteral("Description"), QStringLiteral("%"));
    uitest::ModalResponder modal;
    modal.ExpectDialog<TfmViewPermission>([](TfmViewPermission& d) {
        ShowAsModal(d);
        d.edtDescription->setText(QStringLiteral("typed"));
        uitest::TypeKey(*d.edtDescription, Qt::Key_F5);
        EXPECT_EQ(d.edtDescription->text(), QStringLiteral("Customers: edit")) << "F5 reads the record again";
        d.edtDescription->setText(QStringLiteral("typed again"));
        uitest::TypeKey(*d.edtDescription, Qt::Key_Escape);
        EXPECT_EQ(d.result(), int(ui::ModalResult::mrCancel));
    });
    // No record was chosen after the search, so Enter opens the first one, "Customers: edit".
    QTest::keyClick(List->dbgView, Qt::Key_Return);
    // Neither typed text may reach the table: F5 dropped the first and Esc the second.
    EXPECT_EQ(Db().ExecSQLScalar(QStringLiteral("select Description from dbo.ViewPermission where ViewPermissionID = 1")).toString(),
              QStringLiteral("Customers: edit"));
}

TEST_F(ViewPermissionWindowTest, CtrlDeleteIsRefusedWithTheListMessage)
{
    OpenList();
    Search(QStringLiteral("Description"), QStringLiteral("%"));
    uitest::ModalResponder modal;
    modal.ExpectMessage(QStringLiteral("Delete not implemented."), ui::ModalResult::mrOk);
    QTest::keyClick(List->dbgView, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(Rows(), 3);
}

TEST_F(ViewPermissionWindowTest, PickerReturnsTheCurrentRowAndShowsSelectOnlyWhenModal)
{
    OpenList();
    EXPECT_FALSE(List->tbtSelect->isVisible()) << "a list shown as a window offers no Select";
    // Select is offered in a modal run only, so the window already shown is replaced by a new one
    // that ShowModal can open.
    List.reset(TfmBasic::Create<TfmViewViewPermissions>());
    uitest::ModalResponder modal;
    modal.ExpectDialog<TfmViewViewPermissions>([](TfmViewViewPermissions& d) {
        EXPECT_TRUE(d.tbtSelect->isVisible());
        EXPECT_FALSE(d.actSelect->isEnabled()) << "nothing to select before a search";
        d.SetSearchColumn(QStringLiteral("Description"));
        // Only row 3 contains "view", so the current row after the refresh is the one that Select
        // has to return.
        d.cboSearchText->setEditText(QStringLiteral("view"));
        d.actRefresh->Execute();
        d.actSelect->Execute();
    });
    EXPECT_EQ(List->ShowModal(), ui::ModalResult::mrOk);
    EXPECT_EQ(List->GetSelectedID(), 3);
    EXPECT_EQ(List->GetSelectedText(), QStringLiteral("Customers: view"));
}

TEST_F(ViewPermissionWindowTest, SelectedItemsWithNoMarkedRowGiveTheCurrentRowAndMarkIt)
{
    OpenList();
    Search(QStringLiteral("Description"), QStringLiteral("%"));
    List->DataSource()->SetRecNo(3);
    TOrvoIDStringList items;
    List->GetSelectedItems(items);
    ASSERT_EQ(items.Count(), 1);
    EXPECT_EQ(items.GetObjectID(0), 3);
    EXPECT_EQ(items.GetDescriptionValue(0), QStringLiteral("Customers: view"));
    // Grid rows count from 0 and record numbers from 1, so record 3 is grid row 2.
    EXPECT_TRUE(List->dbgView->IsRowSelected(2));

    List->dbgView->SelectRow(0, true);
    List->GetSelectedItems(items);
    // Rows 0 and 2 are marked now. The list passed in still held one item from the first call, and
    // a total of 2 instead of 3 shows that row 2 is not listed twice.
    EXPECT_EQ(items.Count(), 2);
    EXPECT_EQ(List->DataSource()->RecNo(), 3) << "the current row comes back";
}

TEST_F(ViewPermissionWindowTest, SearchHistoryKeepsTwentyNewestWithoutDuplicates)
{
    OpenList();
    List->SetSearchColumn(QStringLiteral("Description"));
    // With 21 different texts and room for 20, the oldest, t1, has to drop out. None of them
    // occurs in a description, so a text is remembered even when its search finds nothing.
    for (int i = 1; i <= 21; ++i) {
        List->cboSearchText->setEditText(QStringLiteral("t%1").arg(i));
        List->actRefresh->Execute();
    }
    ASSERT_EQ(List->cboSearchText->count(), 20);
    EXPECT_EQ(List->cboSearchText->itemText(0), QStringLiteral("t21"));
    // findText matches whole texts by default, so t10 to t19 do not count as hits for "t1".
    EXPECT_EQ(List->cboSearchText->findText(QStringLiteral("t1")), -1);
    List->cboSearchText->setEditText(QStringLiteral("t5"));
    List->actRefresh->Execute();
    EXPECT_EQ(List->cboSearchText->count(), 20);
    // t5 was already in the history, so it moves to the front and the count stays at 20.
    EXPECT_EQ(List->cboSearchText->itemText(0), QStringLiteral("t5"));
}

// The same list without an edit form.
class TfmViewPermissionsNoEdit : public TfmViewViewPermissions {
public:
    TfmDBSearchableDef GetDefinition() const override
    {
        TfmDBSearchableDef def = TfmViewViewPermissions::GetDefinition();
        // Only the edit form's class is emptied. The rest of the definition stays that of the real
        // list, so a difference in behaviour comes from this one field.
        def.FormViewClass = {};
        return def;
    }
};

TEST_F(ViewPermissionWindowTest, AListWithoutEditFormDisablesEditAndAddAndIgnoresEnter)
{
    std::unique_ptr<TfmViewPermissionsNoEdit> list(TfmBasic::Create<TfmViewPermissionsNoEdit>());
    list->SetSearchColumn(QStringLiteral("Description"));
    list->cboSearchText->setEditText(QStringLiteral("%"));
    // The search finds all three rows, so there is a current record, and an empty list cannot be
    // the reason for the disabled actions.
    list->actRefresh->Execute();
    // Emitting the signal by hand runs the slots connected to the menu's opening without putting a
    // menu on the screen.
    Q_EMIT list->PopupMenu->aboutToShow();
    EXPECT_FALSE(list->actEditRec->isEnabled());
    EXPECT_FALSE(list->actInsertRec->isEnabled());
    uitest::ModalResponder modal;   // any window shown fails the test
    QTest::keyClick(list->dbgView, Qt::Key_Return);
    EXPECT_TRUE(modal.Asked().empty());
}

} // namespace
