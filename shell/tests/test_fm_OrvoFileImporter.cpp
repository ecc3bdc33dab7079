// The "File Importer" over a fresh database: the kinds it lists, the grid a
// workbook fills, the text the checked rows become, and processing through
// the procedure the kind names (and refusing anything else).
#include "testing/ActingUser.h"
#include "testing/FreshDatabase.h"
#include "database/BackOfficeDatabase.h"
#include "shell/import/fm_OrvoFileImporter.h"
#include "testing/ui/ModalResponder.h"
#include "testing/ScopedHook.h"
#include "shell/base/un_SecureAction.h"
#include "core/system/un_ExcelUtils.h"
#include "core/functions/un_functions.h"
#include "platform/data/Connection.h"
#include "platform/office/tests/xls_fixture.h"
#include "platform/ui/ui_GridTree.h"

#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// Each test gets its own seeded database, permission set and temporary folder. Tests may use fm
// directly only after Window() or Choose() has built the window.
class MassUpdateWindowTest : public OrvoDbTest {
protected:
    static void SetUpTestSuite() { RegisterBackOfficeDatabase(); }
    void SetUp() override
    {
        OrvoDbTest::SetUp();
        // The session acts for a user of Maintenance > Mass Updates.
        orvotest::ActWithRights(Db(), {398});
        // The distinct old values let References() tell an untouched customer from an updated one.
        Db().ExecSQL(QStringLiteral("insert into dbo.Customer (CustID, AcctName, AcctNo, Reference) values "
                                    "(901, 'Alpha', 'A001', 'old1'), (902, 'Beta', 'B002', 'old2'), (903, 'Gamma', 'C003', 'old3')"));
        // The kinds cover a bracketed procedure name, a permission nobody holds yet, a missing
        // procedure, a name followed by more SQL, and a column list ending in a tab. :C1 and :C2
        // take the two lists below in order. "Customer Reference update" is not inserted here; it
        // comes with the fresh database.
        Db().ExecSQL(QStringLiteral("insert into dbo.MassUpdate (id, Description, StoredProcName, ViewPermissionID, Cols) values "
                                    "(2, 'Aardvark references', '[dbo].[spMassUpdateCustomerReference]', 0, :C1), "
                                    "(3, 'Guarded kind', 'dbo.spMassUpdateCustomerReference', 777, :C1), "
                                    "(4, 'No such procedure', 'dbo.spNoSuchMassUpdate', 0, :C1), "
                                    "(5, 'Spliced procedure', 'dbo.spMassUpdateCustomerReference; delete from dbo.Customer', 0, :C1), "
                                    "(6, 'Trailing tab', 'dbo.spMassUpdateCustomerReference', 0, :C2)"),
                     {QStringLiteral("AcctNo\tReference"), QStringLiteral("AcctNo\tReference\t")});
    }
    void TearDown() override
    {
        // The window goes first, while the database it was filled from still exists.
        fm.reset();
        OrvoDbTest::TearDown();
    }

    // Builds the window on first use, so a test can change rows or Granted beforehand. After
    // fm.reset() the next call builds a new one.
    TfmOrvoFileImporter& Window()
    {
        if (!fm)
            fm.reset(TfmBasic::Create<TfmOrvoFileImporter>());
        return *fm;
    }
    // Selecting the entry runs the window's own change handling before this returns, so a test
    // that expects a question must set up its ModalResponder first. A failed ASSERT here leaves
    // only this helper, not the calling test.
    void Choose(const QString& Kind)
    {
        const int index = Window().elcboOption->findText(Kind);
        ASSERT_GE(index, 0) << Kind.toStdString();
        Window().elcboOption->setCurrentIndex(index);
    }
    // A workbook whose first line is the column names of the query.
    QString Workbook(const QString& Select)
    {
        // The counter gives each workbook of a test its own file: sheet1.xlsx, sheet2.xlsx and so
        // on.
        const QString name = Dir.filePath(QStringLiteral("sheet%1.xlsx").arg(++FBooks));
        // EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns a
        // value.
        EXPECT_TRUE(ExcelUtils::QueryToSpreadsheet(name, QStringLiteral("Sheet1"), Select, {}));
        return name;
    }
    // Captions by column number, starting with the "#" column that holds the row numbers; the
    // kind's own columns start at 1.
    QStringList Header() const
    {
        QStringList h;
        for (int c = 0; c < fm->elxtExcelData->ColumnCount(); ++c)
            h << fm->elxtExcelData->ColumnCaption(c);
        return h;
    }
    // Reads the values back from the database in the order 901, 902, 903, so expected lists are
    // written in that order too.
    QStringList References() const
    {
        QStringList r;
        for (int id = 901; id <= 903; ++id)
            r << const_cast<MassUpdateWindowTest*>(this)->Db().ExecSQLScalar(
                     QStringLiteral("select Reference from dbo.Customer where CustID = :I"), {id}).toString();
        return r;
    }

    // Empty at first, which hides kinds that name a permission; a kind with permission 0 is listed
    // regardless. Declared before the hook that reads it, so it also outlives that hook.
    QSet<int> Granted;
    // The lambda looks into Granted at each call, so a test changes the answer by assigning the
    // set, without installing the hook again.
    orvotest::ScopedHook<decltype(fn::ViewPermHooks.HasViewPermission)> FPermission{
        fn::ViewPermHooks.HasViewPermission, [this](int Id) { return Granted.contains(Id); }};
    std::unique_ptr<TfmOrvoFileImporter> fm;
    QTemporaryDir Dir;

private:
    int FBooks = 0;
};

// Three data lines, the middle one blank. With the header line the sheet fills four grid rows, of
// which rows 1 and 3 get ticked.
const QString kTwoRows = QStringLiteral(
    "select 'A001' as AcctNo, 'new one' as Reference union all select '', '' "
    "union all select 'C003', 'R3'");

TEST_F(MassUpdateWindowTest, KindsFollowTheTableAndThePermissions)
{
    QStringList listed;
    for (int i = 0; i < Window().elcboOption->count(); ++i)
        listed << Window().elcboOption->itemText(i);
    // The list is alphabetical, with the database's own kind between the seeded ones. "Guarded
    // kind" is absent because permission 777 is not granted.
    EXPECT_EQ(listed, (QStringList{"Aardvark references", "Customer Reference update", "No such procedure",
                                   "Spliced procedure", "Trailing tab"}));
    // No kind is preselected, and without one there is no column layout to load into, so loading
    // is disabled.
    EXPECT_EQ(Window().elcboOption->currentIndex(), -1);
    EXPECT_FALSE(Window().actLoadExcel->isEnabled());

    // The grant takes effect only when CheckViewPerm() fills the list again; the refill must not
    // select anything by itself.
    Granted = {777};
    Window().CheckViewPerm();
    EXPECT_GE(Window().elcboOption->findText(QStringLiteral("Guarded kind")), 0);
    EXPECT_EQ(Window().elcboOption->currentIndex(), -1);

    Choose(QStringLiteral("Trailing tab"));
    // The tab at the end of the column list counts: it yields a third column with an empty
    // caption, after "#", AcctNo and Reference.
    EXPECT_EQ(Header(), (QStringList{"#", "AcctNo", "Reference", ""}));
    EXPECT_TRUE(Window().actLoadExcel->isEnabled());
    EXPECT_FALSE(Window().actProcess->isEnabled());   // no rows yet
}

TEST_F(MassUpdateWindowTest, PagesCommandsAndControlsKeepTheirNamesCaptionsAndOrder)
{
    TfmOrvoFileImporter& w = Window();
    EXPECT_EQ(w.pcMain->objectName(), QStringLiteral("pcMain"));
    const std::pair<QWidget*, const char*> pages[] = {
        {w.tsExcelData, "Excel Data"}, {w.tsGetAsDelimitedText, "Get As Delimited Text"}, {w.tsErrors, "Errors"}};
    ASSERT_EQ(w.pcMain->count(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(w.pcMain->widget(i), pages[i].first) << i;
        EXPECT_EQ(w.pcMain->tabText(i), QString::fromUtf8(pages[i].second)) << i;
    }
    EXPECT_EQ(w.pcMain->currentIndex(), 0);

    const std::pair<QAction*, const char*> commands[] = {
        {w.actLoadExcel, "Load Excel"},
        {w.actCheck, "Check"},
        {w.actProcess, "Process"},
        {w.actMoveColDataLeft, "< Move Data Left"},
        {w.actMoveColDataRight, "Move Data Right >"},
        {w.actGetAsDelimitedText, "Get As Delimited Text"},
        {w.actGetElXTreeTabbedText, "Get ElXTree Tabbed Text"},
    };
    for (const auto& [action, caption] : commands) {
        ASSERT_NE(action, nullptr) << caption;
        EXPECT_EQ(action->text(), QString::fromUtf8(caption));
        // Finding the action by its name from the window shows that it belongs to the window and
        // that the name leads to this action and no other.
        EXPECT_EQ(w.findChild<QAction*>(action->objectName()), action) << caption;
    }

    const std::pair<QWidget*, const char*> controls[] = {
        {w.elcboOption, "elcboOption"},       {w.elxtExcelData, "elxtExcelData"},
        {w.cboDelimiter, "cboDelimiter"},     {w.edOtherDelimiter, "edOtherDelimiter"},
        {w.memoGetAsDelimitedText, "memoGetAsDelimitedText"}, {w.memoErrors, "memoErrors"}};
    for (const auto& [control, name] : controls) {
        ASSERT_NE(control, nullptr) << name;
        EXPECT_EQ(control->objectName(), QLatin1String(name));
        EXPECT_EQ(control->window(), &w) << name;
    }
    EXPECT_EQ(w.cboDelimiter->currentText(), QStringLiteral("Tab"));
    EXPECT_EQ(w.edOtherDelimiter->maxLength(), 1);
    // isVisibleTo() asks whether the box would show if its page did, so the answer does not depend
    // on the window being on screen. With Tab chosen the box stays hidden.
    EXPECT_FALSE(w.edOtherDelimiter->isVisibleTo(w.tsGetAsDelimitedText));
    EXPECT_TRUE(w.memoErrors->isReadOnly());
    EXPECT_EQ(w.memoGetAsDelimitedText->lineWrapMode(), QPlainTextEdit::NoWrap);

    // Each page's buttons run its commands, and Tab goes along the page.
    const auto buttonsOf = [](QWidget* Page) {
        QList<QAction*> actions;
        // Direct children only, so buttons nested inside other controls of the page are not
        // counted.
        for (QToolButton* b : Page->findChildren<QToolButton*>(QString(), Qt::FindDirectChildrenOnly))
            actions << b->defaultAction();
        return actions;
    };
    EXPECT_EQ(buttonsOf(w.tsExcelData), (QList<QAction*>{w.actLoadExcel, w.actCheck, w.actProcess}));
    EXPECT_EQ(buttonsOf(w.tsGetAsDelimitedText), (QList<QAction*>{w.actGetAsDelimitedText, w.actGetElXTreeTabbedText}));
    // Walks the focus chain from the kind list to the grid, keeping what Tab stops at. The limit
    // of 10 ends the loop if the circular chain never meets the grid.
    QList<QWidget*> chain{w.elcboOption};
    for (QWidget* n = w.elcboOption->nextInFocusChain(); n != w.elxtExcelData && chain.size() < 10;
         n = n->nextInFocusChain())
        if (n->focusPolicy() & Qt::TabFocus)
            chain << n;
    // The list plus three buttons. This must be an ASSERT, since the loop below indexes the chain
    // up to 3.
    ASSERT_EQ(chain.size(), 4);
    for (int i = 1; i < 4; ++i)
        EXPECT_EQ(qobject_cast<QToolButton*>(chain[i])->defaultAction(), buttonsOf(w.tsExcelData)[i - 1]) << i;
}

TEST_F(MassUpdateWindowTest, LoadedRowsAndTheTextSent)
{
    Choose(QStringLiteral("Customer Reference update"));
    ASSERT_TRUE(Window().Load(Workbook(kTwoRows)));
    ui::GridTreeControl* grid = fm->elxtExcelData;
    // The header line, two filled lines and the blank one. Row numbers start at 0, so the header
    // line is row 0 and the data starts at 1.
    ASSERT_EQ(grid->TopCount(), 4);
    EXPECT_EQ(grid->TopRow(0)->CellText(0), QStringLiteral("0"));
    EXPECT_EQ(grid->TopRow(3)->CellText(0), QStringLiteral("3"));
    EXPECT_EQ(grid->TopRow(1)->CellText(2), QStringLiteral("new one"));
    // The sheet's own header line and the blank line stay unticked.
    EXPECT_FALSE(grid->TopRow(0)->Checked());
    EXPECT_FALSE(grid->TopRow(2)->Checked());
    EXPECT_TRUE(grid->TopRow(1)->Checked());
    EXPECT_EQ(fm->FixedRows(), 1);
    EXPECT_TRUE(fm->actProcess->isEnabled());
    // The first line comes from the grid's captions, the rest from ticked rows. A value with a
    // space is quoted, R3 is not, and no line break follows the last row.
    EXPECT_EQ(fm->GetExcelDataAsSimpleTabDelimitedText(),
              QStringLiteral("AcctNo\tReference\r\nA001\t\"new one\"\r\nC003\tR3"));

    // A ticked header line is sent like any data row, so the column names then appear twice.
    grid->TopRow(0)->SetChecked(true);
    EXPECT_EQ(fm->GetExcelDataAsSimpleTabDelimitedText(),
              QStringLiteral("AcctNo\tReference\r\nAcctNo\tReference\r\nA001\t\"new one\"\r\nC003\tR3"));
    // Entry 0 is the comma. Unlike the simple tab text, this form leaves "new one" unquoted.
    fm->cboDelimiter->setCurrentIndex(0);
    EXPECT_EQ(fm->GetExcelDataAsDelimitedText(),
              QStringLiteral("AcctNo,Reference\r\nAcctNo,Reference\r\nA001,new one\r\nC003,R3"));
}

TEST_F(MassUpdateWindowTest, SurplusSheetColumnsGetEmptySections)
{
    Choose(QStringLiteral("Customer Reference update"));
    ASSERT_TRUE(Window().Load(Workbook(QStringLiteral("select 'A001' as a, 'x' as b, 'c' as c, 'd' as d, 'e \"q\"' as e"))));
    // Five sheet columns against two named ones: three sections without a caption are added, six
    // in all with "#".
    EXPECT_EQ(Header(), (QStringList{"#", "AcctNo", "Reference", "", "", ""}));
    fm->elxtExcelData->TopRow(1)->SetChecked(true);
    // The header line keeps a tab for each unnamed column, so it has as many fields as the rows.
    // Quotes inside a value are doubled and the value wrapped: e "q" becomes "e ""q""".
    EXPECT_EQ(fm->GetExcelDataAsSimpleTabDelimitedText(),
              QStringLiteral("AcctNo\tReference\t\t\t\r\nA001\tx\tc\td\t\"e \"\"q\"\"\""));
}

TEST_F(MassUpdateWindowTest, ProcessRunsTheKindsProcedureAndShowsItsMessage)
{
    Choose(QStringLiteral("Aardvark references"));   // first in the list, brackets in its name
    ASSERT_TRUE(Window().Load(Workbook(kTwoRows)));
    uitest::ModalResponder modal;
    // Two, for A001 and C003: the blank line is unticked and so not sent. The expectation comes
    // before TryProcess(), which shows the message while it runs.
    modal.ExpectMessage(QStringLiteral("2 customer(s) updated."), ui::ModalResult::mrOk);
    fm->TryProcess();
    EXPECT_EQ(References(), (QStringList{"new one", "old2", "R3"}));
    EXPECT_TRUE(fm->LastErrors().isEmpty());
    EXPECT_EQ(fm->memoErrors->toPlainText(), QString());
    EXPECT_EQ(fm->elxtExcelData->TopCount(), 4);   // the rows stay
}

TEST_F(MassUpdateWindowTest, RowErrorsFillTheErrorsTabAndChangeNothing)
{
    Choose(QStringLiteral("Customer Reference update"));
    ASSERT_TRUE(Window().Load(Workbook(QStringLiteral(
        "select 'A001' as AcctNo, 'fine' as Reference union all select 'Z999', 'nobody'"))));
    uitest::ModalResponder modal;
    modal.ExpectMessage(QStringLiteral("No customer was updated: 1 line(s) have errors."), ui::ModalResult::mrOk);
    fm->TryProcess();
    // A001 was valid, yet it keeps old1: one bad line holds back the whole batch.
    EXPECT_EQ(References(), (QStringList{"old1", "old2", "old3"}));
    // The line number matches the grid's "#" column: the header line is 0, A001 is 1 and Z999 is
    // 2.
    EXPECT_EQ(fm->memoErrors->toPlainText(), QStringLiteral("Line 2: no customer has the account number \"Z999\"."));
    EXPECT_EQ(fm->pcMain->currentWidget(), fm->tsErrors);
}

TEST_F(MassUpdateWindowTest, OnlyProceduresOfTheDatabaseRun)
{
    for (const char* kind : {"No such procedure", "Spliced procedure"}) {
        SCOPED_TRACE(kind);
        // A new window for each kind; switching kinds with rows still loaded would ask whether to
        // clear them.
        fm.reset();
        Choose(QString::fromUtf8(kind));
        ASSERT_TRUE(Window().Load(Workbook(kTwoRows)));
        const TImportRec* rec = fm->ChosenImportRec();
        try {
            fm->TryProcess();
            ADD_FAILURE() << "processed";
        } catch (const std::exception& e) {
            // The refusal arrives as an exception that quotes the stored name in full, including
            // the text after the semicolon for the spliced kind.
            EXPECT_EQ(QString::fromUtf8(e.what()),
                      QStringLiteral("The update type \"%1\" names \"%2\", which is not a mass-update procedure of the "
                                     "database; nothing was sent.")
                          .arg(rec->Descr, rec->StoredProcName));
        }
        EXPECT_EQ(References(), (QStringList{"old1", "old2", "old3"}));
        // All three customers still exist, so the delete in the spliced name did not run.
        EXPECT_EQ(Db().ExecSQLScalar(QStringLiteral("select count(*) from dbo.Customer where CustID >= 901")).toInt(), 3);
    }
}

TEST_F(MassUpdateWindowTest, LoadExcelOffersBothWorkbookKindsAndReadsAnXlsFile)
{
    Choose(QStringLiteral("Customer Reference update"));
    const QString xls = Dir.filePath(QStringLiteral("old.xls"));
    {
        xlstest::BiffWorkbook wb;
        wb.AddSheet(QStringLiteral("Sheet1"))
            .Text(0, 0, QStringLiteral("AcctNo"))
            .Text(0, 1, QStringLiteral("Reference"))
            .Text(1, 0, QStringLiteral("B002"))
            .Integer(1, 1, 77);
        ASSERT_TRUE(wb.Save(xls));
    }
    uitest::ModalResponder modal;
    modal.ExpectFile(xls);
    ASSERT_TRUE(fm->actLoadExcel->Execute());
    // Exactly one prompt: the file dialog, with no message after a successful load.
    ASSERT_EQ(modal.Asked().size(), 1u);
    EXPECT_EQ(modal.Asked()[0].File.Filter, QStringLiteral("Excel Workbook (*.xlsx *.xls)"));
    ui::GridTreeControl* grid = fm->elxtExcelData;
    ASSERT_EQ(grid->TopCount(), 2);
    // Sheet column 0 lands in grid column 1, because "#" takes column 0. The number cell below
    // arrives as the text 77.
    EXPECT_EQ(grid->TopRow(1)->CellText(1), QStringLiteral("B002"));
    EXPECT_EQ(grid->TopRow(1)->CellText(2), QStringLiteral("77"));
    EXPECT_TRUE(grid->TopRow(1)->Checked());
}

TEST_F(MassUpdateWindowTest, AFileThatIsNoWorkbookLoadsNothing)
{
    Choose(QStringLiteral("Customer Reference update"));
    const QString fake = Dir.filePath(QStringLiteral("fake.xlsx"));
    QFile f(fake);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("AcctNo;Reference\r\nA001;x\r\n");
    // Closed before loading, so that the bytes are on disk when the importer opens the file.
    f.close();
    uitest::ModalResponder modal;
    // Only the start of the message is compared; the reason in the brackets is left open.
    modal.ExpectMessageContaining(QStringLiteral("The file \"fake.xlsx\" cannot be read as an Excel workbook ("),
                                  ui::ModalResult::mrOk);
    EXPECT_FALSE(fm->Load(fake));
    EXPECT_EQ(fm->elxtExcelData->TopCount(), 0);
    EXPECT_FALSE(fm->actProcess->isEnabled());
    fm->TryProcess();   // nothing to send: no message, no change
    EXPECT_EQ(References(), (QStringList{"old1", "old2", "old3"}));
}

TEST_F(MassUpdateWindowTest, ChangingTheKindWithRowsLoaded)
{
    Choose(QStringLiteral("Customer Reference update"));
    ASSERT_TRUE(Window().Load(Workbook(kTwoRows)));
    {
        // Each answer has its own responder in its own scope, so the No cannot serve the second
        // question.
        uitest::ModalResponder modal;
        modal.ExpectMessage(QStringLiteral("This will clear the loaded data!\r\nAre you sure?"), ui::ModalResult::mrNo);
        Choose(QStringLiteral("Trailing tab"));
    }
    // No: rows, header and the kind they belong to all stay.
    EXPECT_EQ(fm->elxtExcelData->TopCount(), 4);
    EXPECT_EQ(Header(), (QStringList{"#", "AcctNo", "Reference"}));
    EXPECT_EQ(fm->elcboOption->currentText(), QStringLiteral("Customer Reference update"));
    {
        uitest::ModalResponder modal;
        modal.ExpectMessage(QStringLiteral("This will clear the loaded data!\r\nAre you sure?"), ui::ModalResult::mrYes);
        Choose(QStringLiteral("Trailing tab"));
    }
    // After Yes the rows go and the new kind's layout, with its unnamed third column, takes over.
    EXPECT_EQ(fm->elxtExcelData->TopCount(), 0);
    EXPECT_EQ(Header(), (QStringList{"#", "AcctNo", "Reference", ""}));
}

TEST_F(MassUpdateWindowTest, RowsOfAnotherLayoutNeverReachTheProcedure)
{
    Choose(QStringLiteral("Customer Reference update"));
    ASSERT_TRUE(Window().Load(Workbook(kTwoRows)));
    // A permission refresh empties the choice but leaves the rows.
    fm->CheckViewPerm();
    // The loaded grid now differs from the AcctNo and Reference layout of the kind chosen next, so
    // choosing it has to ask.
    fm->elxtExcelData->SetColumnCaption(1, QStringLiteral("Other"));
    {
        uitest::ModalResponder modal;
        modal.ExpectMessage(QStringLiteral("This will clear the loaded data!\r\nAre you sure?"), ui::ModalResult::mrNo);
        Choose(QStringLiteral("Aardvark references"));
    }
    // No returns to the choice before the question, which was empty; with no kind chosen,
    // TryProcess() has nothing to run and the customers stay as they were.
    EXPECT_EQ(fm->elcboOption->currentIndex(), -1);
    EXPECT_FALSE(fm->actProcess->isEnabled());
    fm->TryProcess();
    EXPECT_EQ(References(), (QStringList{"old1", "old2", "old3"}));
}

TEST_F(MassUpdateWindowTest, MovingColumnData)
{
    Choose(QStringLiteral("Customer Reference update"));
    // The sheet has its first two columns in the opposite order to the kind, so R first stands
    // under AcctNo and A001 under Reference.
    ASSERT_TRUE(Window().Load(Workbook(QStringLiteral("select 'R' as Reference, 'A001' as AcctNo, 'z' as Extra"))));
    ui::GridTreeControl* grid = fm->elxtExcelData;
    // Column 1 is the first data column; to its left is only "#", which takes no data. Column 3 is
    // the last, so there is no way right.
    fm->SetLastClickedColumn(1);
    EXPECT_FALSE(fm->actMoveColDataLeft->isEnabled());
    EXPECT_TRUE(fm->actMoveColDataRight->isEnabled());
    fm->SetLastClickedColumn(3);
    EXPECT_FALSE(fm->actMoveColDataRight->isEnabled());

    fm->SetLastClickedColumn(2);
    ASSERT_TRUE(fm->actMoveColDataLeft->isEnabled());
    fm->actMoveColDataLeft->trigger();
    // Columns 1 and 2 swap their cells in every row, the sheet's header line included, while the
    // captions stay. The clicked column follows its data from 2 to 1.
    EXPECT_EQ(Header(), (QStringList{"#", "AcctNo", "Reference", ""}));
    EXPECT_EQ(grid->TopRow(1)->CellText(1), QStringLiteral("A001"));
    EXPECT_EQ(grid->TopRow(1)->CellText(2), QStringLiteral("R"));
    EXPECT_EQ(grid->TopRow(0)->CellText(1), QStringLiteral("AcctNo"));
    EXPECT_EQ(fm->LastClickedColumn(), 1);

    // Dragging a header section moves the data; the names stay where they are.
    grid->header()->moveSection(3, 1);
    EXPECT_EQ(grid->header()->logicalIndex(1), 1);
    EXPECT_EQ(Header(), (QStringList{"#", "AcctNo", "Reference", ""}));
    EXPECT_EQ(grid->TopRow(1)->CellText(1), QStringLiteral("z"));
    EXPECT_EQ(grid->TopRow(1)->CellText(2), QStringLiteral("A001"));
    EXPECT_EQ(grid->TopRow(1)->CellText(3), QStringLiteral("R"));
}

} // namespace
