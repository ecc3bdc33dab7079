// The bulk import of new items over a fresh database: the stored batch (items,
// IMEIs, receipt transaction, line links and history task), the checks made
// before any write, the roll-back of a failing batch, the window's file
// reading, column chooser and row errors, and the serial-number generator.
#include "inventory_fixture.h"
#include "core/system/un_ExcelUtils.h"
#include "inventory/import/dm_InventoryImport.h"
#include "inventory/import/fm_InventoryImport.h"
#include "inventory/import/fm_InventorySerialNo.h"
#include "parties/groupings/fr_SelectEntity.h"
#include "parties/pickers/fr_SelectCompany.h"
#include "platform/data/Connection.h"
#include "platform/data/DataSet.h"
#include "shell/base/un_SecureAction.h"
#include "testing/ErrorText.h"
#include "testing/QtPrint.h"
#include "testing/ui/ModalResponder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTextStream>
#include <memory>

namespace {

using namespace inventorytest;
using orvotest::ErrorOf;

constexpr int SimStock = 31;     // two IMEIs, tied to lines of the fixed service
constexpr int FixedService = 40;
constexpr int FixedLine = 700;

// Adds to the base data a stock type with two IMEIs that is tied to lines of one service, and
// offers helpers that import a batch directly, write input files and turn the window's lists into
// strings for comparison.
class InventoryImportTest : public InventoryWindowTest {
protected:
    void SetUp() override
    {
        InventoryWindowTest::SetUp();
        // Group 2 comes from the base fixture, so its SetUp must have run. The IMEI count of 2
        // gives the window its two IMEI columns, and the cost price is what the unit cost edit
        // shows as "12.50".
        Db().ExecSQL(QStringLiteral("insert into dbo.Stock (stockID, description, GroupID, IMEIcount, CostPrice) "
                                    "values (31, 'SIM dual', 2, 2, 12.5)"));
        Db().ExecSQL(QStringLiteral("insert into dbo.Service (serviceID, Description) values (40, 'Fixed')"));
        // Ties the stock type to the service; the column chooser then offers Line No and Service,
        // which it does not do for the handset.
        Db().ExecSQL(QStringLiteral("insert into dbo.ServiceRequiredStock (ServiceID, StockID) values (40, 31)"));
        Db().ExecSQL(QStringLiteral("insert into dbo.Line (LineID, ServiceID, LineNo) values (700, 40, '0215550001')"));
        // A new directory for each test, removed with its files when the fixture is destroyed.
        FDir = std::make_unique<QTemporaryDir>();
    }

    // A LineID of -1 means that the item belongs to no line.
    static TOrvoVanillaInventory Item(const QString& Serial, const QStringList& IMEIs = {}, int LineID = -1)
    {
        TOrvoVanillaInventory item;
        item.SerialNo = Serial;
        item.IMEIs = IMEIs;
        item.LineID = LineID;
        return item;
    }
    // Fixes the destination, stock type, date and cost, so that a test varies just the items, the
    // invoice number and the supplier.
    static void Import(const TOrvoVanillaInventories& Items, const QString& InvoiceNo = QStringLiteral("INV-9"), int Supplier_ = Supplier)
    {
        TOrvoInventoryImport::Import(Items, MainBranch, Company, MainShelf, SimStock, Supplier_, QStringLiteral("SIM dual"), InvoiceNo,
                                     TestNow(), rtl::Currency(12.5));
    }
    int Count(const QString& Table) { return Scalar(QStringLiteral("select count(*) from dbo.%1").arg(Table)).toInt(); }
    // Counts whole tables. This works because the fixture puts no rows into these four, so it
    // cannot be used after a batch that succeeded.
    void ExpectNothingStored()
    {
        EXPECT_EQ(Count(QStringLiteral("Inventory")), 0);
        EXPECT_EQ(Count(QStringLiteral("InventoryIMEI")), 0);
        EXPECT_EQ(Count(QStringLiteral("InventoryTran")), 0);
        EXPECT_EQ(Count(QStringLiteral("Task")), 0);
    }
    QString WriteFile(const QString& Name, const QByteArray& Text)
    {
        const QString path = FDir->filePath(Name);
        QFile file(path);
        // Opening for writing truncates, so a loop of cases can reuse one file name. The file is
        // closed when the function returns, which puts the bytes on disk before the reader opens
        // the path.
        file.open(QIODevice::WriteOnly);
        file.write(Text);
        return path;
    }
    static QStringList Titles(const QTableWidget& Grid)
    {
        QStringList r;
        for (int c = 0; c < Grid.columnCount(); ++c)
            r << Grid.horizontalHeaderItem(c)->text();
        return r;
    }
    static QStringList Row(const QTableWidget& Grid, int R)
    {
        QStringList r;
        // A cell without an item reads as an empty string, the same as an item with empty text.
        for (int c = 0; c < Grid.columnCount(); ++c)
            r << (Grid.item(R, c) ? Grid.item(R, c)->text() : QString());
        return r;
    }
    static QStringList Chooser(const QListWidget& List)
    {
        QStringList r;
        // Writes each entry as its text, then "+" or "-" for the tick, then "!" if the user cannot
        // change the tick. "Serial No+!" is thus ticked and fixed, "HTN-" unticked and free.
        for (int i = 0; i < List.count(); ++i)
            r << List.item(i)->text() + (List.item(i)->checkState() == Qt::Checked ? "+" : "-")
                     + (List.item(i)->flags() & Qt::ItemIsUserCheckable ? "" : "!");
        return r;
    }
    std::unique_ptr<TfmInventoryImport> Window(int Stock = SimStock)
    {
        // The window is owned by the returned pointer and closes with the test's scope. SetStockID
        // comes before the test touches the columns, because they depend on the stock type.
        std::unique_ptr<TfmInventoryImport> w(TfmBasic::Create<TfmInventoryImport>());
        w->SetStockID(Stock);
        return w;
    }
    static void ChooseBranch(TfmInventoryImport& W)
    {
        W.cboInitialBranch->setCurrentIndex(W.cboInitialBranch->findData(MainBranch));
        // Setting the index from code does not emit activated, which Qt sends for a choice by the
        // user, so the test emits it. The groupings of the branch must be there before "Shelf" is
        // looked up on the next line.
        W.cboInitialBranch->activated(W.cboInitialBranch->currentIndex());
        W.frEntity->cbEntities->setCurrentIndex(W.frEntity->cbEntities->findText(QStringLiteral("Shelf")));
    }

    std::unique_ptr<QTemporaryDir> FDir;
};

TEST_F(InventoryImportTest, ABatchStoresItsItemsImeisOneReceiptAndOneHistoryTaskListingTheSerials)
{
    // The three items cover two channels with blanks around one IMEI, an empty first channel, and
    // an item without IMEIs that belongs to a line.
    Import({Item(QStringLiteral("S-1"), {QStringLiteral("351111"), QStringLiteral(" 351112 ")}),
            Item(QStringLiteral("S-2"), {QString(), QStringLiteral("352222")}), Item(QStringLiteral("S-3"), {}, FixedLine)});

    auto items = Open(QStringLiteral("select SerialNo, StockID, EntityID, CompanyID, CurrentCustID, InvoiceNo, ActualCost, LineID "
                                     "from dbo.Inventory order by InventoryID"));
    QStringList rows;
    for (; !items->Eof(); items->Next())
        rows << QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8")
                    .arg(items->Fields(0).AsString(), items->Fields(1).AsString(), items->Fields(2).AsString(), items->Fields(3).AsString(),
                         items->Fields(4).AsString(), items->Fields(5).AsString(), items->Fields(6).AsString(), items->Fields(7).AsString());
    // The rows of S-1 and S-2 end in a blank because their LineID is null and reads as empty text
    // after the last separator.
    EXPECT_EQ(rows, QStringList({"S-1 31 601 1 501 INV-9 12.5 ", "S-2 31 601 1 501 INV-9 12.5 ", "S-3 31 601 1 501 INV-9 12.5 700"}));

    // An empty first cell leaves channel 1 out; the others are trimmed.
    auto imeis = Open(QStringLiteral("select i.SerialNo, m.Channel, m.IMEI from dbo.InventoryIMEI m join dbo.Inventory i "
                                     "on i.InventoryID = m.InventoryID order by i.SerialNo, m.Channel"));
    QStringList channels;
    for (; !imeis->Eof(); imeis->Next())
        channels << imeis->Fields(0).AsString() + "/" + imeis->Fields(1).AsString() + "/" + imeis->Fields(2).AsString();
    EXPECT_EQ(channels, QStringList({"S-1/1/351111", "S-1/2/351112", "S-2/2/352222"}));

    // One transaction serves the whole batch: from supplier 503 to branch 501, made by user 77.
    // Its entries for grouping 601 number three, one for each item.
    EXPECT_EQ(Count(QStringLiteral("InventoryTran")), 1);
    EXPECT_EQ(Scalar(QStringLiteral("select SrcCustID || '>' || DestCustID || ' by ' || contactID from dbo.InventoryTran")).toString(),
              "503>501 by 77");
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from dbo.InventoryTranEntry where DescID = 4 and EntityID = 601")).toInt(), 3);

    // An ASSERT, since the lines below read the fields of that one row. The join also requires a
    // customer link for the task.
    ASSERT_EQ(Count(QStringLiteral("Task")), 1);
    auto task = Open(QStringLiteral("select t.Subject, t.TaskSubCategoryID, t.CreatorContactID, t.CreatorNote, c.CustID "
                                    "from dbo.Task t join dbo.TaskCust c on c.TaskID = t.TaskID"));
    EXPECT_EQ(task->Fields(0).AsString(), "Inventory Imported");
    EXPECT_EQ(task->Fields(1).AsInteger(), 74);
    EXPECT_EQ(task->Fields(2).AsInteger(), UserID);
    EXPECT_EQ(task->Fields(3).AsString(), "Serial No's. (SIM dual):\r\n  S-1\r\n  S-2\r\n  S-3\r\n");
    EXPECT_EQ(task->Fields(4).AsInteger(), MainBranch);
}

TEST_F(InventoryImportTest, TheChecksRefuseABatchBeforeAnyWriteNamingRowsFromOne)
{
    struct Case {
        const char* What;
        TOrvoVanillaInventories Items;
        QString InvoiceNo;
        QString Error;
    };
    // Row numbers in the messages start at 1, so the items A, B, C, B clash in rows 2 and 4. In
    // the IMEI messages the last number is the row of the second occurrence: 3 when the repeat
    // stands in the third item, 1 when it stands in the same item.
    const std::vector<Case> cases{
        {"no invoice number", {Item("A")}, QString(), "An Invoice number must be supplied."},
        {"a repeated serial", {Item("A"), Item("A")}, "INV", "Duplicate Serial No: A , rows 1 and 2"},
        {"a later repeated serial", {Item("A"), Item("B"), Item("C"), Item("B")}, "INV", "Duplicate Serial No: B , rows 2 and 4"},
        {"an IMEI repeated on another channel of a later row",
         {Item("A", {"111", "222"}), Item("B"), Item("C", {"333", " 111"})},
         "INV",
         "Duplicate IMEI 111 row 1 IMEI # 3"},
        {"an IMEI repeated in its own row", {Item("A", {"111", "111"})}, "INV", "Duplicate IMEI 111 row 1 IMEI # 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        // The invoice number is passed in every case, so the empty one replaces the helper's
        // default instead of falling back to it.
        EXPECT_EQ(ErrorOf([&] { Import(c.Items, c.InvoiceNo); }), c.Error);
        // Checked after each case, so a refused batch that had written something would be reported
        // under its own name.
        ExpectNothingStored();
    }
    // Blank cells never collide.
    EXPECT_EQ(ErrorOf([&] { Import({Item("A", {"", " "}), Item("B", {"", "  "})}); }), "no error");
}

TEST_F(InventoryImportTest, AFailureInsideTheBatchRollsAllOfItBack)
{
    // Stores the serial number that the next batch collides with. The history task of this import
    // is then deleted, so that a count of 0 at the end speaks for the failing batches alone.
    Import({Item("OLD")});
    Db().ExecSQL(QStringLiteral("delete from dbo.Task"));
    const int items = Count(QStringLiteral("Inventory"));
    const int trans = Count(QStringLiteral("InventoryTran"));
    // NEW-1 stands before OLD and carries an IMEI, so anything written before OLD is refused would
    // show in the counts below.
    EXPECT_EQ(ErrorOf([&] { Import({Item("NEW-1", {"999"}), Item("OLD")}); }),
              "An inventory item with serial number 'OLD' already exists.");
    // The supplier is the source account of the receipt; -1 leaves the transaction without one, a
    // different failure from the repeated serial number.
    EXPECT_EQ(ErrorOf([&] { Import({Item("NEW-2", {"998"})}, "INV", -1); }), "Please specify a source account.");
    // Compared with the counts taken after the first import, since that batch rightly stays
    // stored.
    EXPECT_EQ(Count(QStringLiteral("Inventory")), items);
    EXPECT_EQ(Count(QStringLiteral("InventoryIMEI")), 0);
    EXPECT_EQ(Count(QStringLiteral("InventoryTran")), trans);
    EXPECT_EQ(Count(QStringLiteral("Task")), 0);
}

TEST_F(InventoryImportTest, TheChooserFollowsTheStockTypeAndTheGridFollowsTheChooser)
{
    auto w = Window();
    EXPECT_TRUE(w->pnlDetails->isVisibleTo(w.get()));
    EXPECT_EQ(w->edtStock->text(), "SIM dual");
    EXPECT_EQ(w->edtUnitCost->text(), "12.50");
    // Not compulsory: the IMEI entries keep their ticks.
    EXPECT_EQ(Chooser(*w->lbColumns), QStringList({"Serial No+!", "HTN-", "Line No+", "Service+", "IMEI 1+!", "IMEI 2+!"}));
    w->chkIMEIsCompulsary->setChecked(true);
    // The expected list is the one after the reset button is clicked. The IMEI entries have then
    // lost their "!", so their ticks can be changed.
    w->btnResetColumns->click();
    EXPECT_EQ(Chooser(*w->lbColumns), QStringList({"Serial No+!", "HTN-", "Line No+", "Service+", "IMEI 1+", "IMEI 2+"}));

    // The first line has seven cells for five ticked columns, so the last two appear under "Not
    // imported" titles. The third line has one cell and still makes a row.
    w->LoadFile(WriteFile("a.csv", "S-1,0215550001,Fixed,35001,35002,x,y\n\nS-2\n"));
    EXPECT_EQ(Titles(*w->sgItems), QStringList({"Serial No", "Line No", "Service", "IMEI 1", "IMEI 2", "Not imported 1", "Not imported 2"}));
    EXPECT_EQ(w->sgItems->rowCount(), 2);   // the empty line adds no row

    // Ticking HTN gives the grid a sixth named column, so one of the seven cells is left over and
    // the last title becomes "Not imported 1".
    w->lbColumns->item(1)->setCheckState(Qt::Checked);   // HTN
    // MoveColumn works on the current entry. HTN goes from index 1 to 0 with the first call, and
    // the second call leaves it there.
    w->lbColumns->setCurrentRow(1);
    w->MoveColumn(-1);   // already below the top entry: moves above it
    w->MoveColumn(-1);   // not beyond the top
    EXPECT_EQ(Titles(*w->sgItems).mid(0, 3), QStringList({"HTN", "Serial No", "Line No"}));
    EXPECT_EQ(Titles(*w->sgItems).last(), "Not imported 1");

    // A stock type without lines or IMEIs offers serial number and HTN only.
    w->SetStockID(Handset);
    EXPECT_EQ(Chooser(*w->lbColumns), QStringList({"Serial No+!", "HTN-"}));
    // Without a stock type the details panel is hidden and the unit cost goes back to zero, so no
    // price of the previous type remains.
    w->SetStockID(-1);
    EXPECT_FALSE(w->pnlDetails->isVisibleTo(w.get()));
    EXPECT_EQ(w->edtUnitCost->text(), "0.00");
}

// Each picker is named once, by the window's own caption.
TEST_F(InventoryImportTest, TheGroupingAndCompanyPickersAreNamedOnce)
{
    auto w = Window();
    // isVisible is true only when the parents are shown as well, so the window must be shown
    // before the labels are counted.
    w->show();
    QStringList captions;
    for (const QLabel* l : w->pnlDetails->findChildren<QLabel*>())
        if (l->isVisible() && (l->text().startsWith(QStringLiteral("Grouping")) || l->text().startsWith(QStringLiteral("Company"))))
            captions << l->text();
    // Sorted so that the comparison does not depend on the order in which the labels were created.
    captions.sort();
    EXPECT_EQ(captions, QStringList({"Company:", "Grouping:"}));
}

TEST_F(InventoryImportTest, FilesSplitStrictlyOnTheChosenSeparatorWithQuotedFields)
{
    struct Case {
        const char* What;
        QByteArray Text;
        QChar Separator;
        QVector<QStringList> Rows;
    };
    // The cases cover both line endings, a blank that must not split a field, a separator inside
    // quotes and an empty field in the middle that keeps "3" in third place.
    const std::vector<Case> cases{
        {"comma", "A,1\r\nB,2\r\n", ',', {{"A", "1"}, {"B", "2"}}},
        {"blanks stay inside fields", "A 1;B 2\n", ';', {{"A 1", "B 2"}}},
        {"quoted separator", "\"A,1\",2\n", ',', {{"A,1", "2"}}},
        {"empty fields keep their place", "A,,3\n", ',', {{"A", "", "3"}}},
        {"other character", "A|1\n", '|', {{"A", "1"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        // ReadRows is static and needs no window, so the separator is passed in directly; the
        // choice made in the window is tested below.
        EXPECT_EQ(TfmInventoryImport::ReadRows(WriteFile("f.csv", c.Text), c.Separator), c.Rows);
    }
    auto w = Window();
    EXPECT_EQ(w->Separator(), ',');
    w->rbOther->setChecked(true);
    // With "other" chosen but no character entered, the separator is a blank; the first test of
    // the window shows that the default is a comma.
    EXPECT_EQ(w->Separator(), ' ');
    w->edtOtherSeparator->setText(QStringLiteral("#"));
    EXPECT_EQ(w->Separator(), '#');
}

TEST_F(InventoryImportTest, AWorkbookIsReadThroughTheWorkbookReader)
{
    // The extension is in capitals, so the test also requires that a workbook is recognised
    // whatever the case of its extension.
    const QString book = FDir->filePath(QStringLiteral("items.XLSX"));
    // The null invoice number of X-1 leaves the last cell of its row empty, which is why that row
    // is expected with a single field.
    Db().ExecSQL(QStringLiteral("insert into dbo.Inventory (SerialNo, InvoiceNo) values ('X-1', null), ('X-2', 'INV')"));
    ASSERT_TRUE(ExcelUtils::QueryToSpreadsheet(book, QStringLiteral("Items"),
                                               QStringLiteral("select SerialNo, InvoiceNo from dbo.Inventory"), {}));
    // The header line of the sheet is a line like any other; an empty last cell is no field.
    EXPECT_EQ(TfmInventoryImport::ReadRows(book, ','), QVector<QStringList>({{"SerialNo", "InvoiceNo"}, {"X-1"}, {"X-2", "INV"}}));
}

TEST_F(InventoryImportTest, LineAndServiceCellsResolveToALineOrStopTheImportAtTheirRow)
{
    auto w = Window();
    struct Case {
        const char* What;
        QByteArray Text;
        QString Error;
    };
    // The cells follow the default columns of this stock type: serial number, line number,
    // service. HTN is unticked and takes no cell.
    const std::vector<Case> cases{
        {"a service without a line", "S-1,,Fixed\n", "Service Fixed without lineno in row 1"},
        {"a line without a service", "S-1,0215550001,\nS-2,0215550001,\n", "Lineno 0215550001 without service in row 1"},
        {"a line that does not resolve", "S-1,0215550001,Fixed\nS-2,0215559999,Fixed\n",
         "Lineno 0215559999 of service Fixed not found in row 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        // The same window is used for all cases; loading a file replaces the rows of the one
        // before, so the row numbers start at 1 again.
        w->LoadFile(WriteFile("l.csv", c.Text));
        EXPECT_EQ(ErrorOf([&] { w->BuildItems(); }), c.Error);
    }
    w->LoadFile(WriteFile("l.csv", "S-1,0215550001,Fixed\nS-2,,\n"));
    const TOrvoVanillaInventories items = w->BuildItems();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].LineID, FixedLine);
    EXPECT_EQ(items[1].LineID, -1);
}

TEST_F(InventoryImportTest, ImportIsEnabledWithRowsAndAGroupingAndReportsTheCount)
{
    auto w = Window();
    // The two empty cells after the serial number are the line number and the service. The rows
    // hold two IMEIs and one, which gives the three IMEI rows counted at the end.
    const QString file = WriteFile("ok.csv", "S-1,,,35001,35002\nS-2,,,35003,\n");
    EXPECT_FALSE(w->secaLoadFile->GetEnabled());
    w->edtFileName->setText(file);
    EXPECT_TRUE(w->secaLoadFile->GetEnabled());
    w->secaLoadFile->Execute();
    EXPECT_FALSE(w->actImport->GetEnabled());   // no grouping yet
    ChooseBranch(*w);
    EXPECT_TRUE(w->actImport->GetEnabled());
    // The supplier is not in the combo, so findData gives -1 and nothing is selected.
    w->cboSupplier->setCurrentIndex(w->cboSupplier->findData(Supplier));
    EXPECT_EQ(w->cboSupplier->currentIndex(), -1);   // the stock type names no supplier yet
    Db().ExecSQL(QStringLiteral("insert into dbo.StockSupplier (StockID, CustID) values (31, 503)"));
    // Switching to another stock type and back makes the window read the suppliers again, now with
    // the row just added.
    w->SetStockID(Handset);
    w->SetStockID(SimStock);
    w->secaLoadFile->Execute();
    ChooseBranch(*w);
    w->cboSupplier->setCurrentIndex(w->cboSupplier->findData(Supplier));
    w->frCompany->FComboBox->setCurrentIndex(w->frCompany->FComboBox->findData(Company));

    // The missing invoice number is reported through the window too. That the later count of items
    // is exactly 2 also shows that this attempt stored none.
    EXPECT_EQ(ErrorOf([&] { w->actImport->Execute(); }), "An Invoice number must be supplied.");
    w->edtInvoiceNo->setText(QStringLiteral("INV-3"));
    uitest::ModalResponder modal;
    // Registered before the action runs, because the message is modal and Execute does not return
    // until it has been answered.
    modal.ExpectMessage(QStringLiteral("Successfully imported 2 items."), ui::ModalResult::mrOk);
    w->actImport->Execute();
    EXPECT_EQ(Count(QStringLiteral("Inventory")), 2);
    EXPECT_EQ(Count(QStringLiteral("InventoryIMEI")), 3);
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from dbo.Inventory where CompanyID = 1 and EntityID = 601")).toInt(), 2);
    EXPECT_EQ(w->sgItems->rowCount(), 2);   // the grid keeps its rows
}

TEST_F(InventoryImportTest, AnXlsxFileIsOfferedAndReadInTheWindow)
{
    const QString book = FDir->filePath(QStringLiteral("b.xlsx"));
    Db().ExecSQL(QStringLiteral("insert into dbo.Inventory (SerialNo) values ('X-1')"));
    ASSERT_TRUE(ExcelUtils::QueryToSpreadsheet(book, QStringLiteral("S"), QStringLiteral("select SerialNo from dbo.Inventory"), {}));
    // For the handset the chooser ticks the serial number alone, so the grid has one column and
    // the row compared below one cell.
    auto w = Window(Handset);
    uitest::ModalResponder modal;
    // The file dialog is answered by this expectation, which must be in place before the action
    // opens it.
    modal.ExpectFile(book);
    w->actSelectFile->Execute();
    ASSERT_EQ(modal.Asked().size(), 1u);
    EXPECT_TRUE(modal.Asked()[0].File.Filter.contains("*.xlsx"));
    // Row 0 holds the header line of the sheet, which is read like any other line; the first item
    // is therefore row 1.
    EXPECT_EQ(Row(*w->sgItems, 1), QStringList({"X-1"}));
}

// A plain TEST without a fixture, as SerialNumbers is a static function of its arguments and needs
// neither database nor window.
TEST(InventorySerialNoTest, TheGeneratorListsEveryNumberWithItsPrefixSuffixAndPadding)
{
    // The arguments are prefix, width, suffix, first number, last number and padding. With width
    // 3, 8 becomes "008", and the last number is included.
    EXPECT_EQ(TfmInventorySerialNo::SerialNumbers("A", 3, "", 8, 11, true), QStringList({"A008", "A009", "A010", "A011"}));
    // Without padding the width has no effect: 8 stays "8" although the width is 3.
    EXPECT_EQ(TfmInventorySerialNo::SerialNumbers("A", 3, "-Z", 8, 9, false), QStringList({"A8-Z", "A9-Z"}));
    // The width is a minimum: 100 does not fit into two digits and is written in full, not cut.
    EXPECT_EQ(TfmInventorySerialNo::SerialNumbers("A", 2, "", 99, 100, true), QStringList({"A99", "A100"}));
    // A first number above the last gives an empty list, not an error and not a list counting
    // down.
    EXPECT_TRUE(TfmInventorySerialNo::SerialNumbers("A", 3, "", 11, 8, true).isEmpty());
}

TEST_F(InventoryImportTest, TheGeneratorPreviewsAndSavesOneSerialALine)
{
    std::unique_ptr<TfmInventorySerialNo> w(TfmBasic::Create<TfmInventorySerialNo>());
    w->edtPrefix->setText("A");
    w->speWidth->setValue(3);
    w->edtStart->setText("8");
    w->edtEnd->setText("10");
    w->chkPad->setChecked(true);
    w->btnPreview->click();
    ASSERT_EQ(w->lbPreview->count(), 3);
    // The chosen name has no extension; the window adds ".csv", so the file is opened below under
    // the longer name.
    const QString out = FDir->filePath(QStringLiteral("serials"));
    uitest::ModalResponder modal;
    modal.ExpectFile(out);
    w->btnSave->click();
    QFile file(out + ".csv");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Compares the raw bytes, so the line ends must be single line feeds and the last serial
    // number must end with one as well.
    EXPECT_EQ(file.readAll(), QByteArray("A008\nA009\nA010\n"));
}

using InventoryImportMenuRowTest = InventoryMenuRowTest;

TEST_F(InventoryImportMenuRowTest, TheImportOpensFromItsMenuRow)
{
    // The row lists the action, its permission ID, the class of the window it opens and the
    // caption. The class is given by name, so it must be among the forms registered in
    // SetUpTestSuite.
    ExpectRowsOpenTheirWindows({{"actMaintImportInventory", 175, "TfmInventoryImport", "Import Inventory"}});
}

} // namespace
