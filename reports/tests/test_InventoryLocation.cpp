// The inventory location report: its text file against golden files (values,
// then the stock-take form without the units), the search criteria lines,
// the stock-take page, the audit text and the inventory list's print.
#include "StockReportFixture.h"
#include "testing/ScopedHook.h"
#include "reports/stock/rpt_InventoryLocation.h"
#include "reports/stock/un_StockReportsInit.h"
#include "inventory/itemlist/fm_ViewInventories.h"
#include "inventory/transfers/fm_InventoryTran.h"
#include "core/domain/un_NullDateTime.h"

using namespace stocktest;

namespace {

// Runs the inventory location report through its text file, its PDF, its criteria lines and its
// audit text. Location() returns a report with the four detail levels on, and a test then narrows
// it with filters or turns it into the stock-take form by hiding units, prices and items. Golden
// files hold the expected text output, while the page tests look for words that must or must not
// print. The last test goes through the hook registration and the factory that the inventory list
// uses.
class InventoryLocationTest : public StockReportTest {
protected:
    std::unique_ptr<TrptInventoryLocation> Location()
    {
        std::unique_ptr<TrptInventoryLocation> r(TfmBasic::Create<TrptInventoryLocation>());
        r->SetSilentExceptions(true);
        // Each entry is a pointer to a setter taking a bool, so all four levels are switched on
        // here and a test only has to switch off the one it wants gone.
        for (auto level : {&TrptInventoryLocation::SetShowOffices, &TrptInventoryLocation::SetShowLocations,
                           &TrptInventoryLocation::SetShowStockDescription, &TrptInventoryLocation::SetShowInventoryItem})
            ((*r).*level)(true);
        return r;
    }
    // Builds the shared date object that the purchase range setters take. Date(2026, 10, 1) is 1
    // October 2026 and comes out in the criteria as 2026/10/01.
    static INullDateTimePtr Date(int Y, int M, int D)
    {
        auto d = std::make_shared<TNullDateTime>();
        d->SetDateTime(false, rtl::EncodeDate(Y, M, D));
        return d;
    }
};

} // namespace

TEST_F(InventoryLocationTest, TheTextFileListsEveryItemUnderTheCriteria)
{
    auto r = Location();
    ExpectGoldenText(*r, "inventory_location.txt");
    // A second report with its own golden file: cost instead of the default retail price, and the
    // handset alone.
    auto cost = Location();
    cost->SetPriceToShow(TPriceToShow::Cost);
    cost->SetStockID(Handset);
    ExpectGoldenText(*cost, "inventory_location_cost.txt");
}

TEST_F(InventoryLocationTest, TheStockTakeFileDropsTheUnitsColumnFromHeadingAndRows)
{
    auto r = Location();
    r->SetHideUnits(true);
    // The stock-take form needs both settings: hidden units take away the count column, and None
    // takes away the price.
    r->SetPriceToShow(TPriceToShow::None);
    r->SetOfficeID(Harbour);
    ExpectGoldenText(*r, "inventory_location_stocktake.txt");
}

TEST_F(InventoryLocationTest, CriteriaNameWhatIsSetTwoToALine)
{
    Exec("insert into dbo.StockClassification (stockClassificationID, description) values (4, 'Prepaid')");
    Exec("insert into dbo.StockClassificationLink (StockID, stockClassificationID) values (30, 4)");
    // Read from the database instead of written out, so the expected line follows whatever
    // description the fixture gives type 5.
    const QString custType = Open(QStringLiteral("select description from dbo.CustType where custTypeID = 5"))->Fields(0).AsString();
    struct Case {
        const char* Name;
        std::function<void(TrptInventoryLocation&)> Set;
        QString Expected;
    };
    // Criteria are joined in pairs: a tab inside a pair, a line break after it. In the second case
    // type and office fill line one, classification and "Company for Account" line two, and price
    // None adds no "Value" entry. With nothing set, two entries still print: the company choice
    // and the default retail price.
    const Case cases[] = {
        {"nothing set", [](TrptInventoryLocation&) {}, QStringLiteral("Company for Account\tValue: Retail price")},
        {"type, office, classification",
         [](TrptInventoryLocation& r) {
             r.SetCustTypeID(5);
             r.SetOfficeID(Harbour);
             r.SetStockClassificationID(4);
             r.SetPriceToShow(TPriceToShow::None);
         },
         QStringLiteral("Customer Type: %1\tOffice: Harbour\r\nStock Classification: Prepaid\tCompany for Account").arg(custType)},
        {"account, stock, company, three-way and cost",
         [](TrptInventoryLocation& r) {
             // Nine entries in all, so four full lines and "Hide Units" alone on the fifth.
             // "Company for Inventory" takes the place of "Company for Account", and a three-way
             // choice prints as its name, or with "Not" in front of it.
             r.SetCustID(HarbourStock);
             r.SetStockID(Handset);
             r.SetCompanyID(31);
             r.SetCompanyForInventory(true);
             r.SetSupplierCustID(AcmeCustID);
             r.SetInTransit(TOrvoYesNoBoth::ynbYes);
             r.SetObsolete(TOrvoYesNoBoth::ynbNo);
             r.SetPriceToShow(TPriceToShow::Cost);
             r.SetHideUnits(true);
         },
         QStringLiteral("Account:(HS1)Harbour Stock\tStock: Handset X\r\nCompany: Letter Telecom (Pty) Ltd\tCompany for Inventory\r\n"
                        "Supplier: Account:(ACM001)Acme Mining\tIn Transit\r\nNot Obsolete\tValue: Cost price\r\nHide Units")},
        {"only the start of the purchase range",
         [](TrptInventoryLocation& r) {
             r.SetPriceToShow(TPriceToShow::None);
             // With one end set, only that end is named; the missing one leaves no empty "To:"
             // behind.
             r.SetPurchaseDateFrom(Date(2026, 10, 1));
         },
         QStringLiteral("Company for Account\tDate Purchased: From: 2026/10/01")},
        {"only the end of the purchase range",
         [](TrptInventoryLocation& r) {
             r.SetPriceToShow(TPriceToShow::None);
             r.SetPurchaseDateTo(Date(2026, 10, 31));
         },
         QStringLiteral("Company for Account\tDate Purchased: To: 2026/10/31")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // A new report for each case, since filters set by the case before would otherwise show up
        // in this one's lines.
        auto r = Location();
        c.Set(*r);
        EXPECT_EQ(TrptInventoryLocation::JoinCriteria(r->SearchCriteria()), c.Expected);
    }
}

TEST_F(InventoryLocationTest, TheStockTakePageShowsCountColumnsAndNoUnitsPricesOrSerials)
{
    auto r = Location();
    // The ordinary page comes first as the contrast: the words it must show here include ones that
    // the stock-take page below must lack.
    const QString values = PdfText(*r);
    for (const char* shown : {"Search Criteria:", "Harbour", "Handset X", "H-001", "No Units", "Average Value", "350000000000002", "200.00"})
        EXPECT_TRUE(values.contains(QString::fromLatin1(shown))) << shown;
    EXPECT_FALSE(values.contains(QStringLiteral("Count 1")));

    auto take = Location();
    // Three settings make the count sheet, and the test sets each by hand. On the options form the
    // hide-units box brings the other two along.
    take->SetHideUnits(true);
    take->SetPriceToShow(TPriceToShow::None);
    take->SetShowInventoryItem(false);
    const QString sheet = PdfText(*take);
    for (const char* shown : {"Count 1", "Count 2", "Harbour Stock (HS1)", "Handset X"})
        EXPECT_TRUE(sheet.contains(QString::fromLatin1(shown))) << shown;
    for (const char* hidden : {"No Units", "Average Value", "Total:", "H-001", "Serial No"})
        EXPECT_FALSE(sheet.contains(QString::fromLatin1(hidden))) << hidden;
}

TEST_F(InventoryLocationTest, TheAuditNamesTheFiltersAndThePrice)
{
    auto r = Location();
    r->SetOfficeID(Harbour);
    r->SetInTransit(TOrvoYesNoBoth::ynbNo);
    r->SetHideUnits(true);
    // Unset filters are written as -1 and the office as its number, 40. The three-way choice
    // appears as a number too, 1 for ynbNo, while the price is named. Lines end in a bare carriage
    // return, unlike the criteria lines.
    EXPECT_EQ(r->GetAuditDescription(), QStringLiteral("Inventory Location\rCustID: -1\rCustTypeID: -1\rOfficeID: 40\rStockID: -1\r"
                                                       "StockClassificationID: -1\rCompanyId: -1\rInTransit: 1\rPriceToShow: Retail\r"
                                                       "Hide Units"));
}

TEST_F(InventoryLocationTest, AnEmptySelectionIsNoData)
{
    auto r = Location();
    r->SetCustID(35);
    r->Destination = TOrvoReportDestination::rdFile;
    // Customer 35 has no items, so Print has to raise the exception instead of finishing with an
    // empty file.
    EXPECT_THROW(r->Print(), EEmptyReport);
}

TEST_F(InventoryLocationTest, TheInventoryListPrintsTheLocationOfItsAccount)
{
    // The program's registration, for this test alone.
    orvotest::ScopedHook keptNote(TInventoryTranSeams::PrintNote);
    // Both hooks have to be held before the registration below, because it sets both of them and
    // later tests should not find them changed.
    orvotest::ScopedHook keptLocation(TfmViewInventories::PrintInventoryLocation);
    RegisterStockReportHooks();
    ASSERT_TRUE(bool(TfmViewInventories::PrintInventoryLocation));
    // The factory is called directly rather than through the hook, so that the returned report can
    // be inspected without being shown.
    auto r = NewListInventoryLocation(HarbourStock, TOrvoYesNoBoth::ynbNo);
    EXPECT_EQ(r->Params().GetCustID(), HarbourStock);
    EXPECT_EQ(r->Params().GetInTransit(), TOrvoYesNoBoth::ynbNo);
    EXPECT_TRUE(r->Params().GetShowInventoryItem());
    EXPECT_EQ(r->Destination, TOrvoReportDestination::rdScreen);
}
