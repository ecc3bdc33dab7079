// The delivery and return note: its text file (the parties printed), the
// printed note's parties, unit counts and owner message, the audit text,
// the no-data case and the transfer form's print seam.
#include "StockReportFixture.h"
#include "testing/ScopedHook.h"
#include "reports/stock/rpt_InventoryTransaction.h"
#include "reports/stock/un_StockReportsInit.h"
#include "inventory/transfers/fm_InventoryTran.h"
#include "inventory/itemlist/fm_ViewInventories.h"
#include <QFileInfo>

using namespace stocktest;

namespace {

// Prints the note of one stock transfer and checks both its outputs, the text file and the PDF.
// SetUp records two transfers from Harbour Stock to Acme Mining: T0001 with four items, and T0002
// without entries for the no-data case. Note() builds the report with the factory that is also
// behind the transfer form's print hook. The last test calls that factory directly to see how its
// two switches set the destination and the PDF path.
class InventoryTransactionTest : public StockReportTest {
protected:
    void SetUp() override
    {
        StockReportTest::SetUp();
        // A third handset, of stock 30 like the fixture's other two, so that the unit counts of
        // the two items differ.
        Exec("insert into dbo.Inventory (InventoryID, SerialNo, StockID, CurrentCustID, CompanyID, HTbarcodeNumber) values "
             "(4, 'H-003', 30, 34, 31, 'HT4')");
        Exec("insert into dbo.InventoryTran (InvTranID, TransactionNo, SrcCustID, DestCustID, contactID) values "
             "(90, 'T0001', 41, 34, 33), (91, 'T0002', 41, 34, 33)");
        // A fixed time, because the note prints it and the golden file could not match a changing
        // one.
        Exec("update dbo.InventoryTran set Timestamped = '2026-11-05 09:30:00'");
        // Items 1, 2 and 4 are handsets and item 3 is another stock item, which gives the counts 3
        // and 1.
        Exec("insert into dbo.InventoryTranEntry (InvTranID, InventoryID, DescID) values (90, 1, 4), (90, 2, 4), (90, 4, 4), (90, 3, 4)");
    }
    std::unique_ptr<TrptInventoryTransaction> Note(const char* Number = "T0001")
    {
        // The two false values ask for the screen and for no PDF detour.
        auto r = NewInventoryTransactionNote(QString::fromLatin1(Number), QStringLiteral("Delivery Note"), false, false);
        r->SetSilentExceptions(true);
        return r;
    }
};

} // namespace

TEST_F(InventoryTransactionTest, TheTextFileNamesThePartiesAndListsEveryEntry)
{
    auto r = Note();
    ExpectGoldenText(*r, "delivery_note.txt");
    // The title is followed by the year without a separator, and the check relies on that.
    EXPECT_TRUE(QFileInfo(r->FileName).fileName().startsWith(QStringLiteral("Delivery Note2026"))) << r->FileName.toStdString();
}

TEST_F(InventoryTransactionTest, TheNoteCountsTheUnitsOfEachItemAndNamesTheOwner)
{
    auto r = Note();
    const QString text = PdfText(*r);
    for (const char* shown : {"Delivery Note", "Delivered To:", "Acme Mining (ACM001)", "Delivered From:", "Harbour Stock (HS1)",
                              "Processed By:", "Servicer, Sam", "2026/11/05 09:30:00", "Reference Number: T0001", "HT1",
                              "350000000000002", "Received in good order by:", "Equipment remains the property of Letter Telecom"})
        EXPECT_TRUE(text.contains(QString::fromLatin1(shown))) << shown;
    // The digits after each label are captured in page order, so the list below checks the number
    // of item groups as well as their counts.
    const QRegularExpression units(QStringLiteral("No\\. Of Units:\\s+(\\d+)"));
    QStringList counts;
    for (auto it = units.globalMatch(text); it.hasNext();)
        counts << it.next().captured(1);
    EXPECT_EQ(counts, (QStringList{"3", "1"}));
}

TEST_F(InventoryTransactionTest, TheAuditNamesTheTransaction)
{
    auto r = Note();
    EXPECT_EQ(r->GetAuditDescription(), QStringLiteral("Transaction No: T0001\r"));
}

TEST_F(InventoryTransactionTest, ATransactionWithoutEntriesIsNoData)
{
    // T0002 exists with both its parties; only the entries are lacking, and that alone has to
    // count as no data.
    auto r = Note("T0002");
    r->Destination = TOrvoReportDestination::rdFile;
    EXPECT_THROW(r->Print(), EEmptyReport);
}

TEST_F(InventoryTransactionTest, TheTransferFormPrintsThroughTheSeam)
{
    // The program's registration, for this test alone.
    orvotest::ScopedHook keptNote(TInventoryTranSeams::PrintNote);
    // Registration sets both hooks, so both are held before it, even though this test looks at the
    // note's alone.
    orvotest::ScopedHook keptLocation(TfmViewInventories::PrintInventoryLocation);
    RegisterStockReportHooks();
    EXPECT_TRUE(bool(TInventoryTranSeams::PrintNote));
    // All four combinations: the first switch alone picks printer or screen, whichever value the
    // second has.
    const struct {
        bool ToPrinter, ViaPdf;
        TOrvoReportDestination Destination;
    } cases[] = {{false, true, TOrvoReportDestination::rdScreen},
                 {false, false, TOrvoReportDestination::rdScreen},
                 {true, true, TOrvoReportDestination::rdPrinter},
                 {true, false, TOrvoReportDestination::rdPrinter}};
    for (const auto& c : cases) {
        auto r = NewInventoryTransactionNote(QStringLiteral("T0001"), QStringLiteral("Return Note"), c.ToPrinter, c.ViaPdf);
        EXPECT_EQ(r->GetReportTitle(), QStringLiteral("Return Note"));
        EXPECT_EQ(r->Destination, c.Destination);
        // The second switch lands in a different field for each destination: the printer's PDF
        // flag when printing, the preview's when showing on screen.
        EXPECT_EQ(c.ToPrinter ? r->DoPrintToPrinterViaPDF : r->DoPreviewAsPDF, c.ViaPdf);
        // Only a preview is modal; a note sent to the printer opens no window to wait for.
        EXPECT_EQ(r->ModalPreview, !c.ToPrinter);
    }
}
