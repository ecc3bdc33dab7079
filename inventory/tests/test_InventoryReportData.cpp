// The inventory reports' parameters on a fresh database: -1 and Both travel
// as null and read back, purchase-date bounds without a value send null, the
// data follows the filters, and an empty report names itself in its message.
#include "inventory_fixture.h"
#include "inventory/reportdata/dm_InventoryLocation.h"
#include "inventory/reportdata/un_Inventory.h"
#include "platform/data/DataSet.h"
#include "testing/ErrorText.h"
#include "testing/QtPrint.h"

namespace {

using namespace inventorytest;
using orvotest::ErrorOf;

class InventoryReportDataTest : public InventoryTest {
protected:
    void SetUp() override
    {
        InventoryTest::SetUp();
        // Item 1 is at account 501 with its own cost of 12. Items 2 and 3 are at account 504
        // without a cost, and item 2 is in transit. The two updates below write off item 3 and
        // give the stock type a cost of 5, to be used where an item has none.
        Db().ExecSQL(QStringLiteral("insert into dbo.Inventory (InventoryID, SerialNo, StockID, CurrentCustID, EntityID, InTransit, "
                                    "ActualCost) values (1, 'A1', 30, 501, 601, 0, 12), (2, 'A2', 30, 504, 605, 1, null), "
                                    "(3, 'A3', 30, 504, 605, 0, null)"));
        Db().ExecSQL(QStringLiteral("update dbo.Inventory set WriteOffStatusID = 2 where InventoryID = 3"));
        Db().ExecSQL(QStringLiteral("update dbo.Stock set CostPrice = 5 where stockID = 30"));
    }
    static db::Param& Param(TOrvoInventoryLocation& Report, const char* Name)
    {
        // Reads the parameter from the query itself, so the tests see what is sent and not only
        // what the report's getters make of it.
        return Report.Params().qryViewEquipmentLocation->ParamByName(QString::fromLatin1(Name));
    }
};

TEST_F(InventoryReportDataTest, IdsAndThreeWayFiltersTravelAsNullForNone)
{
    TOrvoInventoryLocation report;
    EXPECT_EQ(report.GetCustID(), -1);
    EXPECT_EQ(report.GetOfficeID(), -1);
    EXPECT_EQ(report.GetInTransit(), TOrvoYesNoBoth::ynbBoth);
    EXPECT_TRUE(Param(report, "inTransit").IsNull());
    report.SetInTransit(TOrvoYesNoBoth::ynbYes);
    EXPECT_TRUE(Param(report, "inTransit").AsBoolean());
    EXPECT_EQ(report.GetInTransit(), TOrvoYesNoBoth::ynbYes);
    report.SetStockID(Handset);
    EXPECT_EQ(report.GetStockID(), Handset);
    report.SetStockID(-1);
    // The setter turns -1 into null, and the getter turns null back into -1. The value set before
    // must not survive in the parameter.
    EXPECT_TRUE(Param(report, "StockID").IsNull());
    EXPECT_EQ(report.GetStockID(), -1);
    report.GetPurchaseDateFrom();
    EXPECT_TRUE(Param(report, "PurchaseDateFrom").IsNull()) << "a bound without a value sends null";
}

TEST_F(InventoryReportDataTest, TheLocationReportFollowsItsFiltersAndShowsCostsOnlyWhenAsked)
{
    TOrvoInventoryLocation report;
    report.Load();
    // The reference is taken once and read after each later Load, so the test relies on the report
    // refilling the same dataset.
    db::DataSet& rows = *report.ViewDataset();
    EXPECT_EQ(rows.RecordCount(), 2) << "written-off items are left out";
    EXPECT_TRUE(rows.FieldByName(QStringLiteral("CostPrice")).IsNull());
    report.SetShowCostPrice(true);
    report.SetCustID(MainBranch);
    report.Load();
    ASSERT_EQ(rows.RecordCount(), 1);
    // The item's own cost of 12 takes precedence over the 5 of its stock type.
    EXPECT_EQ(rows.FieldByName(QStringLiteral("CostPrice")).AsCurrency(), rtl::Currency(12));
    EXPECT_EQ(rows.FieldByName(QStringLiteral("Office")).AsString(), "Harbour");
    // Filters persist between loads, so the account has to be cleared first; item 2, the one in
    // transit, is not at the main branch.
    report.SetCustID(-1);
    report.SetInTransit(TOrvoYesNoBoth::ynbYes);
    report.Load();
    ASSERT_EQ(rows.RecordCount(), 1);
    EXPECT_EQ(rows.FieldByName(QStringLiteral("SerialNo")).AsString(), "A2");
    EXPECT_EQ(rows.FieldByName(QStringLiteral("CostPrice")).AsCurrency(), rtl::Currency(5)) << "the stock type's cost without the item's own";
    report.SetStockClassificationID(4);
    // The classification is added to the in-transit filter and leaves no rows. Load then raises an
    // error, so callers must be ready for one when a filter matches nothing.
    EXPECT_EQ(ErrorOf([&] { report.Load(); }), "There is no data for the report: Inventory Location");
}

TEST_F(InventoryReportDataTest, TheCustomerInventoryReportIsApartFromTheItemRecordOfItsName)
{
    // The namespace is written out to pick the report class, since the inventory item goes by a
    // similar name.
    un_Inventory::TOrvoInventory report;
    EXPECT_EQ(report.GetCustID(), -1);
    // With neither a customer nor a group chosen, the report finds nothing and does not fall back
    // to all items.
    EXPECT_EQ(ErrorOf([&] { report.Load(); }), "There is no data for the report: Inventory Report");
    report.SetCustID(Customer);
    report.Load();
    EXPECT_EQ(report.ViewDataset()->RecordCount(), 1);
    Db().ExecSQL(QStringLiteral("insert into dbo.CustGroup (ID, Description) values (8, 'Key accounts')"));
    Db().ExecSQL(QStringLiteral("insert into dbo.CustCustGroup (CustGroupID, CustID) values (8, 501), (8, 504)"));
    // The customer is cleared before the group is set, so that the group alone selects the
    // accounts.
    report.SetCustID(-1);
    report.SetCustGroupID(8);
    report.Load();
    // Accounts 501 and 504 hold all three items, of which item 3 is written off; two rows are
    // expected.
    EXPECT_EQ(report.ViewDataset()->RecordCount(), 2);
}

} // namespace
