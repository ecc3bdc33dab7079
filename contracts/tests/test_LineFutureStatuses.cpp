// Line future statuses: the server's check of an import row, the import
// window (file and pasted text, the heading row, duplicates, invalid names,
// all or nothing), the status lookup and the line form's status picker.
#include "contracts/futurestatuses/dm_LineStatus.h"
#include "contracts/futurestatuses/fm_ImportLineFutureStatus.h"
#include "contracts/futurestatuses/fm_LineFutureStatuses.h"
#include "contracts/futurestatuses/fr_SelectLineStatus.h"
#include "contracts/futurestatuses/un_LineFutureStatus.h"
#include "contracts/lines/un_OrvoLine.h"
#include "catalogue/servicegroups/un_ServiceGroups.h"
#include "core/domain/un_DomainObjectFactory.h"
#include "core/domain/un_IDStrings.h"
#include "shell/base/un_SecureAction.h"
#include "testing/ErrorText.h"
#include "testing/FreshDatabase.h"
#include "testing/QtPrint.h"
#include "testing/ui/ModalResponder.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QTabWidget>
#include <QToolBar>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include "held_rights.h"

namespace {

using orvotest::ErrorOf;
using Col = TfmImportLineFutureStatus::TColumn;

// The import tests feed text to the window by file, clipboard or LoadText, read the verdict from
// the result columns and then run the import and look at dbo.Line. The window is created in SetUp
// after the catalogue rows it checks against, and each test starts with it empty.
class LineFutureStatusTest : public OrvoDbTest {
protected:
    void SetUp() override
    {
        OrvoDbTest::SetUp();
        contractstest::ActAsContractsUser(Db());
        // Group 1 is inbound and group 2 is not. "Fixed sales" therefore exists as a service but
        // must be refused by the import check.
        Db().ExecSQL("insert into dbo.GroupService (GroupID, description, inbound) values (1, 'Feeds', 1), (2, 'Sales', 0)");
        Db().ExecSQL("insert into dbo.Service (serviceID, Description, GroupID) values (1, 'Fixed lines', 1), (5, 'Fixed sales', 2)");
        Db().ExecSQL("insert into dbo.Line (LineID, ServiceID, LineNo, LineFutureStatusID) values "
                     "(1, 1, '0215550001', null), (2, 1, '0215550002', 1), (3, 1, '0215550003', null)");
        Db().ExecSQL("insert into dbo.LineFutureStatus (ID, description) values (1, 'Pending Cancellation'), (2, 'Pre-Allocated')");
        form.reset(TfmBasic::Create<TfmImportLineFutureStatus>());
    }
    void TearDown() override
    {
        // The window is released while the fixture's database is still there, before the base
        // class takes its turn.
        form.reset();
        OrvoDbTest::TearDown();
    }
    // A null status comes back as an invalid QVariant. Tests use isValid for "no status", because
    // toInt would turn it into 0.
    QVariant StatusOf(int LineID)
    {
        return Db().ExecSQLScalar(QStringLiteral("select LineFutureStatusID from dbo.Line where LineID = %1").arg(LineID));
    }
    QTreeWidgetItem* Row(int I) const { return form->eltData->topLevelItem(I); }
    // The four result columns of a row, joined.
    QString Results(int I) const
    {
        // The order is service, line, status, duplicate. "No" means no problem, and an empty last
        // part, as in "Yes|Yes|Yes|", means the duplicate column was left blank.
        const QTreeWidgetItem* r = Row(I);
        return QStringList{r->text(Col::colInvalidService), r->text(Col::colNoLine), r->text(Col::colInvalidStatus),
                           r->text(Col::colDuplicate)}
            .join('|');
    }
    bool Ticked(int I) const { return Row(I)->checkState(Col::colLineNo) == Qt::Checked; }
    // Locked means that the user can no longer tick the row. It is a separate flag from the tick
    // itself, so the tests check both.
    bool Locked(int I) const { return !(Row(I)->flags() & Qt::ItemIsUserCheckable); }

    std::unique_ptr<TfmImportLineFutureStatus> form;
};

TEST_F(LineFutureStatusTest, TheServerTurnsTheNamesOfARowIntoIds)
{
    struct {
        const char* Line;
        const char* Service;
        const char* Status;
        // For the status, -1 stands for a blank name, which is allowed, and -2 for a name that was
        // given but not found. For line and service, -1 means not found.
        int LineID, ServiceID, StatusID;
    } cases[] = {
        {"0215550001", "Fixed lines", "Pre-Allocated", 1, 1, 2},
        {" 0215550002 ", "fixed LINES", "pending cancellation", 2, 1, 1},
        {"0215550001", "Fixed lines", "", 1, 1, -1},   // no status: none
        {"0215550001", "Fixed lines", "Ported away", 1, 1, -2},
        {"0215559999", "Fixed lines", "", -1, 1, -1},
        {"0215550001", "Fixed sales", "", -1, -1, -1},      // not an inbound service
    };
    TdmLineStatus dm;
    for (const auto& c : cases) {
        // The cases also show that spaces around the number and the letter case of the names are
        // ignored. A service that is refused leaves the line at -1 too, even though the number
        // exists.
        const TCheckLineFutureStatusImportRec r = dm.CheckLineFutureStatusImport(c.Line, c.Service, c.Status);
        EXPECT_EQ(r.LineID, c.LineID) << c.Line << " " << c.Service << " " << c.Status;
        EXPECT_EQ(r.ServiceID, c.ServiceID) << c.Line << " " << c.Service;
        EXPECT_EQ(r.LineFutureStatusID, c.StatusID) << c.Status;
    }
}

TEST_F(LineFutureStatusTest, AFileWithAHeadingImportsOnceTheHeadingBoxIsTicked)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("statuses.csv");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The content starts with a UTF-8 byte order mark. The first data row has a fourth value, and
    // the last row ends in a comma, which gives it an empty status.
    file.write("\xEF\xBB\xBFLineNo,Inbound Service,Status\r\n0215550001,Fixed lines,Pre-Allocated,ignored\r\n0215550002,Fixed lines,\r\n");
    file.close();

    uitest::ModalResponder modal;
    modal.ExpectFile(path);
    form->secChooseFileName->Execute();
    ASSERT_EQ(form->eltData->topLevelItemCount(), 3);
    EXPECT_EQ(Row(0)->text(Col::colLineNo), "LineNo");   // the mark is not part of the text
    EXPECT_EQ(Row(1)->text(Col::colStatus), "Pre-Allocated");
    EXPECT_EQ(Row(1)->text(Col::colInvalidService), "No");   // the fourth value is dropped
    // Until the box is ticked the headings are checked like data, and they match no service, line
    // or status.
    EXPECT_EQ(Results(0), "Yes|Yes|Yes|");
    EXPECT_EQ(form->lblErrorCount->text(), "No of lines with errors: 1");
    EXPECT_FALSE(form->actImport->isEnabled());

    // The heading row is hidden, not removed, so the data rows keep their indexes 1 and 2 below.
    form->chkFirstLineIsColHeadings->click();
    EXPECT_TRUE(Row(0)->isHidden());
    EXPECT_EQ(form->lblErrorCount->text(), "No of lines with errors: 0");
    EXPECT_TRUE(form->actImport->isEnabled());
    EXPECT_EQ(Results(1), "No|No|No|No");
    EXPECT_EQ(Results(2), "No|No|No|No");

    // Shown first so that the visibility check at the end proves that the import closed the
    // window.
    form->show();
    form->actImport->Execute();
    EXPECT_EQ(StatusOf(1).toInt(), 2);
    EXPECT_FALSE(StatusOf(2).isValid());   // an empty status clears it
    EXPECT_FALSE(form->isVisible());
}

TEST_F(LineFutureStatusTest, AFilesCommasSplitValuesWhilePastedTextKeepsThem)
{
    // The flag true treats the text as a file's content, where commas separate values. "Fixed,
    // lines" breaks in two, its second half lands in the status column with its leading space, and
    // "Pre-Allocated" is dropped as a fourth value.
    form->LoadText("0215550001,Fixed, lines,Pre-Allocated\n", true);
    EXPECT_EQ(Row(0)->text(Col::colService), "Fixed");
    EXPECT_EQ(Row(0)->text(Col::colStatus), " lines");
    EXPECT_EQ(Results(0), "Yes|Yes|Yes|");

    uitest::ModalResponder modal;
    // The question is expected because the first load left a row in the window.
    modal.ExpectMessage("The current data will be deleted.\r\nContinue?", ui::ModalResult::mrOk);
    QApplication::clipboard()->setText("0215550001\tFixed lines\tPending Cancellation, soon\n");
    form->actEditPaste->Execute();
    EXPECT_EQ(Row(0)->text(Col::colStatus), "Pending Cancellation, soon");
    // Tabs alone separated the values, so service and line are found; the status with its comma
    // kept matches no name.
    EXPECT_EQ(Results(0), "No|No|Yes|No");
}

TEST_F(LineFutureStatusTest, ReplacingRowsNeedsTheUsersOk)
{
    form->LoadText("0215550001\tFixed lines\tPre-Allocated\n", false);
    uitest::ModalResponder modal;
    modal.ExpectMessage("The current data will be deleted.\r\nContinue?", ui::ModalResult::mrCancel);
    QApplication::clipboard()->setText("0215550002\tFixed lines\t\n");
    form->actEditPaste->Execute();
    EXPECT_EQ(Row(0)->text(Col::colLineNo), "0215550001");
    // No second message is queued: clearing is expected to go ahead without a question.
    form->secaClear->Execute();
    EXPECT_EQ(form->eltData->topLevelItemCount(), 0);
    EXPECT_FALSE(form->actImport->isEnabled());
}

TEST_F(LineFutureStatusTest, TheSecondRowOfALineIsADuplicateAndBlocksTheImport)
{
    form->LoadText("0215559999\tFixed lines\t\n"     // no such line: no duplicate test yet
                   "0215550001\tFixed lines\t\n"
                   "0215550002\tFixed lines\t\n"
                   "0215550001\tFixed lines\tPre-Allocated\n",
                   false);
    EXPECT_EQ(Row(0)->text(Col::colDuplicate), "");
    // The first row of the pair is left blank, unlike a row whose line occurs once, such as row 2
    // with "No". It remains ticked and is not counted as an error.
    EXPECT_EQ(Row(1)->text(Col::colDuplicate), "");
    EXPECT_EQ(Row(2)->text(Col::colDuplicate), "No");
    EXPECT_EQ(Row(3)->text(Col::colDuplicate), "Yes");
    EXPECT_TRUE(Ticked(1));
    EXPECT_FALSE(Ticked(3));
    EXPECT_TRUE(Locked(3));
    EXPECT_EQ(Row(3)->foreground(0).color(), QColor(Qt::red));
    // The two errors are row 0 with the unknown line and row 3 with the repeated one.
    EXPECT_EQ(form->lblErrorCount->text(), "No of lines with errors: 2");
    EXPECT_FALSE(form->actImport->isEnabled());
}

TEST_F(LineFutureStatusTest, AnUnknownStatusNameMarksTheRow)
{
    form->LoadText("0215550001\tFixed lines\tPorted away\n0215550002\tFixed lines\tPre-Allocated\n", false);
    EXPECT_EQ(Results(0), "No|No|Yes|No");
    EXPECT_TRUE(Locked(0));
    EXPECT_FALSE(Locked(1));
    // A single bad row puts the whole window in error and disables the import, although the other
    // row remains tickable.
    EXPECT_TRUE(form->InError());
    EXPECT_FALSE(form->actImport->isEnabled());
}

TEST_F(LineFutureStatusTest, TheImportStoresEveryTickedRowOrNone)
{
    form->LoadText("0215550001\tFixed lines\tPre-Allocated\n0215550002\tFixed lines\tPre-Allocated\n"
                   "0215550003\tFixed lines\tPending Cancellation\n",
                   false);
    ASSERT_TRUE(form->actImport->isEnabled());
    Row(2)->setCheckState(Col::colLineNo, Qt::Unchecked);   // left out by the user
    // Removing the line after the rows were checked makes the failure happen during the import,
    // which the check on loading cannot foresee.
    Db().ExecSQL("delete from dbo.Line where LineID = 2");   // gone since the check
    form->show();
    EXPECT_EQ(ErrorOf([&] { form->actImport->Execute(); }), "Line 2 does not exist.");
    // Row 1 comes before the failing row, so its missing status shows that nothing was kept from
    // the failed run.
    EXPECT_FALSE(StatusOf(1).isValid());
    EXPECT_TRUE(form->isVisible());
    // A transaction left open here would get in the way of the second attempt below.
    EXPECT_FALSE(Db().InTransaction());

    Db().ExecSQL("insert into dbo.Line (LineID, ServiceID, LineNo) values (2, 1, '0215550002')");
    // The rows are still loaded and ticked, so the same import can be repeated once the line is
    // back.
    form->actImport->Execute();
    EXPECT_EQ(StatusOf(1).toInt(), 2);
    EXPECT_EQ(StatusOf(2).toInt(), 2);
    EXPECT_FALSE(StatusOf(3).isValid());
}

TEST_F(LineFutureStatusTest, AStatusNeedsADescription)
{
    TOrvoLineFutureStatus status;
    status.SetDescription("  ");
    EXPECT_EQ(ErrorOf([&] { status.Save(); }), "Description cannot be empty.");
    status.SetDescription("Porting out");
    status.Save();
    // IDs 1 and 2 are taken by SetUp, so a new record must get a higher one.
    EXPECT_GT(status.GetID(), 2);
    TdmLineStatus dm;
    auto list = std::make_shared<TOrvoInterfacedIDStringList>();
    dm.Load(*list);
    // Three stored statuses plus the blank entry, which comes first. The new one is last, although
    // by alphabet "Porting out" would stand before "Pre-Allocated".
    ASSERT_EQ(list->Count(), 4);
    EXPECT_EQ(std::dynamic_pointer_cast<IIdentityDescription>(list->Item(0))->getDescription(), "<Blank>");
    EXPECT_EQ(std::dynamic_pointer_cast<IIdentityDescription>(list->Item(3))->getDescription(), "Porting out");
}

TEST_F(LineFutureStatusTest, ALineWhoseStatusTheLookupLostStillLoadsShowsItAsUnknownAndSaves)
{
    TOrvoDomainObjectFactory::RegisterClass<IOrvoServiceGroup, TOrvoServiceGroup>();
    Db().ExecSQL("insert into dbo.LineTariffType (LineID, TariffTypeID, ActiveDate) values (2, 1, '2024-01-01 00:00:00')");
    // Status 7 has no row in dbo.LineFutureStatus, which makes it the lost status. The dates are
    // filled in because SetUp leaves them out and the line is saved below.
    Db().ExecSQL("update dbo.Line set ReceivedDate = '2024-01-01 00:00:00', ActiveDate = '2024-01-01 00:00:00', "
                 "LineFutureStatusID = 7 where LineID = 2");
    TOrvoLine line;
    line.Load(2);
    EXPECT_EQ(line.GetStatusID(), 7);
    EXPECT_EQ(line.GetStatus(), "");

    TfrSelectLineStatus picker;
    picker.SelectStatus(7);
    EXPECT_EQ(picker.FComboBox->currentText(), "<Unknown>");
    // The picker must give back the ID it could not name; otherwise storing the selection would
    // change the line's status.
    EXPECT_EQ(picker.GetSelectedStatusID(), 7);
    picker.SelectStatus(2);
    EXPECT_EQ(picker.FComboBox->currentText(), "Pre-Allocated");

    line.SetNote("kept its status");
    // ErrorOf returns "no error" when nothing was thrown, so this line expects the save to
    // succeed.
    EXPECT_EQ(ErrorOf([&] { line.Save(); }), "no error");
    EXPECT_EQ(StatusOf(2).toInt(), 7);
}

TEST_F(LineFutureStatusTest, TheImportWindowOffersItsCommandsInOrderWithNoSecurityIDs)
{
    EXPECT_EQ(form->windowTitle(), "Import Line Future Status");
    struct {
        TSecureAction* Action;
        const char* Caption;
        const char* Hint;
    } commands[] = {
        {form->secChooseFileName, "Load", "Load from csv or tab delimited file"},
        {form->actEditPaste, "&Paste", "Paste|Inserts Clipboard contents"},
        {form->actImport, "Import", "Import the selected tariffs"},
        {form->secaClear, "&Clear", "Clear the data"},
        {form->actCancel, "&Close", "Cancel the import"},
    };
    // QWidget::actions also lists separators, so a count of five means that the bar holds the
    // commands and nothing else.
    const QList<QAction*> bar = form->tbMain->actions();
    ASSERT_EQ(bar.size(), 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(bar[i], commands[i].Action);
        EXPECT_EQ(commands[i].Action->text(), commands[i].Caption);
        EXPECT_EQ(commands[i].Action->toolTip(), commands[i].Hint);
        // -1 marks an action that is not tied to a security ID.
        EXPECT_EQ(commands[i].Action->GetSecurityID(), -1);
    }
    EXPECT_EQ(form->actEditPaste->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_V));
    EXPECT_FALSE(form->actImport->isEnabled());
    EXPECT_EQ(form->pcMain->currentWidget(), form->tsLinesAndStatus);
    EXPECT_EQ(form->pcMain->tabText(1), "Instructions");
    EXPECT_EQ(form->eltData->headerItem()->text(Col::colDuplicate), "Duplicate Line No?");
}

TEST_F(LineFutureStatusTest, NewStatusesAndTheirSavesNeedSecurityID344)
{
    TOrvoDomainObjectFactory::RegisterClass<ILineFutureStatus, TOrvoLineFutureStatus>();
    std::unique_ptr<TfmViewLineFutureStatuses> list(TfmBasic::Create<TfmViewLineFutureStatuses>());
    EXPECT_EQ(list->windowTitle(), "Line future statuses");
    // Adding a status in the list and saving it in the edit window carry the same ID, so one right
    // covers both steps.
    EXPECT_EQ(list->actInsertRec->GetSecurityID(), 344);
    std::unique_ptr<TfmLineFutureStatus> edit(TfmBasic::Create<TfmLineFutureStatus>());
    EXPECT_EQ(edit->windowTitle(), "Line Future Status");
    EXPECT_EQ(edit->actSave->GetSecurityID(), 344);
}

} // namespace
