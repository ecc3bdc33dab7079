// Customer statuses over a fresh database: the pop-up message stored
// trimmed (null when blank), the editor's memo and its limit, and the list.
#include "testing/FreshDatabase.h"
#include "parties/custstatuses/fm_StatusCusts.h"
#include "parties/un_PartiesInit.h"
#include "core/domain/un_DomainObjectFactory.h"
#include "core/functions/un_HelperSeams.h"
#include "platform/data/DataSet.h"
#include "platform/ui/ui_DataGrid.h"
#include "shell/base/un_SecureAction.h"
#include "testing/ui/ModalResponder.h"
#include "testing/QtPrint.h"
#include "testing/ScopedHook.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

// Status 1 starts with a message and status 2 with null, so tests can both replace a text and
// start from none.
class CustStatusTest : public OrvoDbTest {
protected:
    static void SetUpTestSuite()
    {
        RegisterPartiesDomainClasses();
        RegisterPartiesForms();
    }
    void SetUp() override
    {
        OrvoDbTest::SetUp();
        Db().ExecSQL(QStringLiteral("insert into dbo.StatusCust (statusCustID, description, OrvoPopupMessage) values "
                                    "(1, 'Bad payer', 'Ask for a deposit'), (2, 'VIP', null)"));
    }
    // Answers setting lookups itself, so that results do not depend on stored settings. As a
    // member it is in place before SetUp runs, and gtest builds a new fixture for each test.
    orvotest::ScopedHook<decltype(THelperSeams::ReadSetting)> FNoSettings{THelperSeams::ReadSetting,
                                                                        [](const QString&) { return QString(); }};
    // Returns a QVariant so that a null column can be told from an empty text.
    QVariant StoredMessage(int ID)
    {
        return Db().ExecSQLScalar(QStringLiteral("select OrvoPopupMessage from dbo.StatusCust where statusCustID = %1").arg(ID));
    }
    static std::unique_ptr<TfmStatusCust> OpenEditor(int ID)
    {
        std::unique_ptr<TfmStatusCust> form(TfmBasic::Create<TfmStatusCust>());
        // The order matters: DoDataModeAction works with the mode and the ID set before it and
        // fills the fields from that row. Keeping the form open lets a test save more than once
        // and read the fields afterwards.
        form->DataModule()->SetDataMode(TUpdateKind::ukModify);
        form->SetID(ID);
        form->DoDataModeAction();
        form->SetRemainOpenAfterSave(true);
        return form;
    }
};

TEST_F(CustStatusTest, ThePopupMessageIsStoredWithoutSurroundingBlanksAndBlankAsNull)
{
    // An empty QVariant stands for a null column. Only outer blanks and line ends go; the break
    // between two lines is stored as written.
    const struct {
        const char* Written;
        QVariant Stored;
    } cases[] = {
        {"  Call the office first  ", QStringLiteral("Call the office first")},
        {"\r\n Line one\r\nLine two \r\n", QStringLiteral("Line one\r\nLine two")},
        {"   ", QVariant()},
        {"\r\n \t\r\n", QVariant()},
        {"", QVariant()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Written);
        auto status = TOrvoDomainObjectFactory::GetInstance().Create<IOrvoStatusCust>();
        status->Load(1);
        status->SetPopupMessage(QString::fromLatin1(c.Written));
        status->Save();
        const QVariant stored = StoredMessage(1);
        // Compared on its own, because toString() of a null variant is empty as well and would
        // hide the difference between null and an empty text.
        EXPECT_EQ(stored.isNull(), c.Stored.isNull());
        if (!c.Stored.isNull()) {
            EXPECT_EQ(stored.toString(), c.Stored.toString());
        }
    }
    // Text stored with blanks by someone else still reads without them.
    Db().ExecSQL(QStringLiteral("update dbo.StatusCust set OrvoPopupMessage = '  Padded ' where statusCustID = 2"));
    auto status = TOrvoDomainObjectFactory::GetInstance().Create<IOrvoStatusCust>();
    status->Load(2);
    EXPECT_EQ(status->GetPopupMessage(), QStringLiteral("Padded"));
    EXPECT_EQ(status->GetDescription(), QStringLiteral("VIP"));
}

TEST_F(CustStatusTest, EditorJoinsTheMemoLinesTrimsThemAndClearsOnRequest)
{
    auto form = OpenEditor(1);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Status"));
    EXPECT_EQ(form->edtDescription->text(), QStringLiteral("Bad payer"));
    EXPECT_EQ(form->edtDescription->maxLength(), 50);
    EXPECT_EQ(form->memPopupMessage->toPlainText(), QStringLiteral("Ask for a deposit"));
    EXPECT_EQ(form->memPopupMessage->lineWrapMode(), QPlainTextEdit::NoWrap);

    // The memo parts its lines with \n, while GetPopupMessage joins them with \r\n and drops the
    // leading blanks and the trailing line ends. After the save the memo shows the stored text, so
    // it loses them too.
    form->memPopupMessage->setPlainText(QStringLiteral("  First line\nSecond line\n\n"));
    EXPECT_EQ(form->GetPopupMessage(), QStringLiteral("First line\r\nSecond line"));
    form->actSave->Execute();
    EXPECT_EQ(StoredMessage(1).toString(), QStringLiteral("First line\r\nSecond line"));
    EXPECT_EQ(form->memPopupMessage->toPlainText(), QStringLiteral("First line\nSecond line")) << "shown again one line each";

    EXPECT_EQ(form->btnClearPopupMessage->text(), QStringLiteral("Clear popup message"));
    form->btnClearPopupMessage->click();
    EXPECT_EQ(form->memPopupMessage->toPlainText(), QString());
    // The emptied memo is stored as null, like any other blank text.
    form->actSave->Execute();
    EXPECT_TRUE(StoredMessage(1).isNull());
}

TEST_F(CustStatusTest, TheMemoTakesAtMostTwoHundredCharactersCountingALineBreakAsTwo)
{
    auto form = OpenEditor(2);
    form->memPopupMessage->setPlainText(QString(250, QLatin1Char('x')));
    EXPECT_EQ(form->memPopupMessage->toPlainText().size(), 200);
    // 99 letters, a break counted as two and 99 more letters make 200, so 51 of the 150 are cut.
    // Counted as one, the break would let the stored text reach 201.
    form->memPopupMessage->setPlainText(QString(99, QLatin1Char('a')) + QLatin1Char('\n') + QString(150, QLatin1Char('b')));
    EXPECT_EQ(form->GetPopupMessage().size(), 200);
    form->actSave->Execute();
    EXPECT_EQ(StoredMessage(2).toString().size(), 200);
}

TEST_F(CustStatusTest, ListShowsWhetherAStatusHasAMessageAndAddsOne)
{
    std::unique_ptr<TfmViewStatusCusts> list(TfmBasic::Create<TfmViewStatusCusts>());
    // The pattern matches any description, so both seeded rows are listed.
    list->cboSearchText->setEditText(QStringLiteral("%"));
    list->actRefresh->Execute();
    EXPECT_EQ(list->windowTitle(), QStringLiteral("View Status"));
    const int flag = list->dbgView->ColumnOfField(QStringLiteral("HasPopupMessage"));
    ASSERT_GE(flag, 0);
    EXPECT_EQ(list->dbgView->ColumnTitle(flag), QStringLiteral("Has Popup Message?"));
    db::DataSet* rows = list->DataSource();
    ASSERT_TRUE(rows->Locate(QStringLiteral("StatusCustID"), 1));
    EXPECT_TRUE(rows->FieldByName(QStringLiteral("HasPopupMessage")).AsBoolean());
    ASSERT_TRUE(rows->Locate(QStringLiteral("StatusCustID"), 2));
    EXPECT_FALSE(rows->FieldByName(QStringLiteral("HasPopupMessage")).AsBoolean());

    uitest::ModalResponder modal;
    // Set up before the insert action runs, because that action opens the dialog and waits for it
    // to close. An ID of -1 marks a status not stored yet.
    modal.ExpectDialog<TfmStatusCust>([](TfmStatusCust& d) {
        EXPECT_EQ(d.GetID(), -1);
        d.edtDescription->setText(QStringLiteral("Legal"));
        d.memPopupMessage->setPlainText(QStringLiteral("Refer to the lawyers"));
        d.actSave->Execute();
    });
    list->actInsertRec->Execute();
    // No refresh is called in between: the list has the new row once the dialog has closed.
    ASSERT_TRUE(rows->Locate(QStringLiteral("Description"), QStringLiteral("Legal")));
    EXPECT_TRUE(rows->FieldByName(QStringLiteral("HasPopupMessage")).AsBoolean());

    list->SetSearchColumn(QStringLiteral("Description"));
    list->cboSearchText->setEditText(QStringLiteral("VI"));
    list->actRefresh->Execute();
    // Of Bad payer, VIP and Legal only VIP matches.
    EXPECT_EQ(rows->RecordCount(), 1);

    TOrvoItemList items;
    TOrvoStatusCusts().GetStatusCusts(items);
    // The front is not narrowed by the window's search: it returns three statuses while the grid
    // shows one.
    ASSERT_EQ(items.Count(), 3);
    EXPECT_EQ(items.GetItem(0)->GetDescription(), QStringLiteral("Bad payer"));
    EXPECT_TRUE(items.GetItem(2)->GetSelected());
}

} // namespace
