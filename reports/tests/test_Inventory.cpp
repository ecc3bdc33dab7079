// The customer inventory report: one customer's items without the account
// heading, a customer group's items under each account's heading, and a
// customer without items as no data.
#include "StockReportFixture.h"
#include "reports/stock/rpt_Inventory.h"
#include <QFileInfo>

using namespace stocktest;

namespace {

// Prints the inventory report from the stock fixture's rows and reads the text back out of the
// PDF. Inventory() hands each test a fresh report, which takes either a customer or a customer
// group before it runs; that choice decides whether the account headings show. The probe
// republishes grpAcctName so that a test can ask the heading band itself whether it was hidden. A
// customer without items has to end in EEmptyReport.
class TrptInventoryProbe : public TrptInventory {
public:
    using TrptInventory::TrptInventory;
    using TrptInventory::grpAcctName;
};

class InventoryReportTest : public StockReportTest {
protected:
    void SetUp() override
    {
        StockReportTest::SetUp();
        // The base rows have to exist before this update: item 3 gets the invoice number and the
        // cost that the first test looks for as "INV-7" and "4.50".
        Exec("update dbo.Inventory set InvoiceNo = 'INV-7', ActualCost = 4.5 where InventoryID = 3");
        Exec("insert into dbo.CustGroup (ID, Description, CompanyID, OfficeID) values (60, 'Port Group', 31, 32)");
        // Two accounts in group 60, so that one run has to print two headings.
        Exec("insert into dbo.CustCustGroup (CustGroupID, CustID) values (60, 34), (60, 41)");
    }
    std::unique_ptr<TrptInventoryProbe> Inventory()
    {
        std::unique_ptr<TrptInventoryProbe> r(TfmBasic::Create<TrptInventoryProbe>());
        r->SetSilentExceptions(true);
        return r;
    }
};

} // namespace

TEST_F(InventoryReportTest, OneCustomersItemsWithoutTheAccountHeading)
{
    auto r = Inventory();
    r->SetCustomerID(AcmeCustID);
    const QString text = PdfText(*r);
    for (const char* shown : {"Inventory", "Stock", "Serial No.", "Inv. No.", "Actual Cost", "Expiry Date", "Company", "S-001", "INV-7",
                              "5.00", "4.50", "Letter Telecom"})
        EXPECT_TRUE(text.contains(QString::fromLatin1(shown))) << shown;
    EXPECT_FALSE(text.contains(QStringLiteral("H-001"))) << "another account's items stay out";
    EXPECT_FALSE(r->grpAcctName->Header().visible);
}

TEST_F(InventoryReportTest, AGroupsItemsUnderEachAccount)
{
    auto r = Inventory();
    r->SetCustGroupID(60);
    const QString text = PdfText(*r);
    for (const char* shown : {"Group : Port Group", "Acme Mining (ACM001)", "Harbour Stock (HS1)", "H-001", "H-002", "S-001", "100.00"})
        EXPECT_TRUE(text.contains(QString::fromLatin1(shown))) << shown;
    // indexOf gives -1 for a missing text, which would count as smaller, so both order checks lean
    // on the loop above having found the headings.
    EXPECT_LT(text.indexOf(QStringLiteral("Acme Mining (ACM001)")), text.indexOf(QStringLiteral("S-001")));
    EXPECT_LT(text.indexOf(QStringLiteral("Harbour Stock (HS1)")), text.indexOf(QStringLiteral("H-001")));
    EXPECT_TRUE(QFileInfo(r->FileName).fileName().contains(QStringLiteral("Port Group_inventory_"))) << r->FileName.toStdString();
}

TEST_F(InventoryReportTest, ACustomerWithoutItemsIsNoData)
{
    auto r = Inventory();
    r->SetCustomerID(35);
    r->Destination = TOrvoReportDestination::rdFile;
    r->fileFormat = TOrvoReportFileFormat::ffPDF;
    EXPECT_THROW(r->Print(), EEmptyReport);
}
