// The billing presentation's tree on a fresh database: the root with its
// services ("<No Service>" last) and inventory, one query per expanded level,
// expiry-date nodes and their texts, the per-kind rules of adding and
// editing, groupings kept and checked, regrouping, the finds with their
// wildcard wrapping, and the cellular dialog's transfer contracts.
#include "contracts/allocations/fm_CellularLineAllocation.h"
#include "contracts/billingview/dm_BillingPresentation.h"
#include "contract_fixture.h"
#include "contracts/leases/un_InventoryAllocation.h"
#include "contracts/leases/un_LineAllocation.h"
#include "core/functions/un_functions.h"
#include "inventory/itemform/un_InventoryFormSeams.h"
#include "testing/ErrorText.h"
#include "testing/QtPrint.h"
#include "testing/ScopedHook.h"
#include "testing/ui/ModalResponder.h"

#include <QInputDialog>
#include <gtest/gtest.h>

namespace {

using namespace contracttest;
using orvotest::ErrorOf;

// Exercises the billing presentation's nodes and the TBillingPresentation class behind them
// directly, without a tree widget, on rows seeded for customers 501 and 502. Nodes load their
// children on first access, so some tests record procedure calls (the list below names the viewing
// ones) and compare what a getter caused. The rules fixture derives from the model fixture, shares
// its rows and its Held permission set, and also replaces the usage tracking form. Changes are
// checked by reading the tables back, refusals by the exception text that ErrorOf returns. Many
// expectations rest on the seeded IDs, so changing one row can shift several tests.
const QStringList ViewProcedures = {
    "dbo.spViewServicesForBillingPresentation", "dbo.spViewGroupingsForBillingPresentation",
    "dbo.spViewContractsForBillingPresentation", "dbo.spViewContractCharges",
    "dbo.spViewInventoryForBillingPresentation", "dbo.spViewInventoryForCustomer",
    "dbo.spViewInventoryTransForInventory", "dbo.spViewContractExpiryDates", "dbo.spViewContractsForExpiryDate"};

// Seeds customer 501 in full and gives 502 one service, grouping, contract and item, so a query
// that forgets its customer filter shows up as extra rows.
class BillingPresentationModelTest : public ContractDbTest {
protected:
    void SetUp() override
    {
        ContractDbTest::SetUp();
        Exec("insert into dbo.CustContact (contactID, FirstName, LastName) values (20, 'Ann', 'Lee')");
        Exec("update dbo.Service set isActive = 1, BillInArrears = 0 where serviceID in (40, 41, 42)");
        // Must follow the update above, which resets the flag for all three services. Service 42
        // ends up as the only one of them billed in arrears.
        Exec("update dbo.Service set BillInArrears = 1 where serviceID = 42");
        // 41 "Cell plan" and 40 "Support" tracked; 42 tracked but never contracted.
        Exec("insert into dbo.CustomerTracking_Usage (ID, CustID, ServiceID, EstimatedTurnover, PABXPickupCode, "
             "LastModifiedByContactID, LastModifiedDate, SignedDate) values "
             "(5, 501, 41, 1200.5, '*8', 20, '2024-03-01 08:00:00', '2024-01-02 00:00:00'), (6, 501, 40, 0, null, null, null, null), "
             "(7, 501, 42, 0, null, null, null, null), (8, 502, 41, 0, null, null, null, null)");
        // Grouping 72 gets neither contract nor item and serves the emptiness tests. 73 belongs to
        // the other customer and is the highest ID, which a newly saved grouping must exceed.
        Exec("insert into dbo.CustomerEntity (ID, CustID, Description) values (70, 501, 'Head office'), (71, 501, 'Branch A'), "
             "(72, 501, 'Empty'), (73, 502, 'Elsewhere')");
        // 1001 live (expires 2024/11/30), 1002 disconnected, 1003 live plain
        // contract without an expiry, 1004 live (expires in June).
        Exec("insert into dbo.Contract (ContractID, CustID, OutServiceID, EntityID, ActiveDate, DisconDate, SignedDate, ExpiryDate) values "
             "(1001, 501, 41, 70, '2024-01-01 00:00:00', null, '2023-12-20 00:00:00', '2024-11-30 00:00:00'), "
             "(1002, 501, 41, 71, '2024-01-01 00:00:00', '2024-05-01 00:00:00', '2023-12-20 00:00:00', '2024-11-30 00:00:00'), "
             "(1003, 501, 40, 70, '2024-01-01 00:00:00', null, '2023-12-20 00:00:00', null), "
             "(1004, 501, 41, 70, '2024-02-01 00:00:00', null, '2024-01-20 00:00:00', '2024-06-30 00:00:00'), "
             "(1005, 502, 41, 73, '2024-01-01 00:00:00', null, '2023-12-20 00:00:00', null)");
        Exec("insert into dbo.ContractOutTariffType (ID, contractID, tariffTypeID, activeDate) values (1, 1001, 12, '2024-01-01 00:00:00')");
        Exec("insert into dbo.Stock (stockID, description, Allocatable) values (300, 'Installation', 0), (310, 'SIM card', 1)");
        // Quantity 2 at 50: a later test expects the charge to read 50, the stored amount, and not
        // the product 100.
        Exec("insert into dbo.ContractCharge (ContractID, StockID, Qty, Charge) values (1001, 300, 2, 50)");
        // Lease 900 is current, while 901 ended in March 2024. A find limited to active lines
        // therefore reaches 1001 but not 1004.
        Exec("insert into dbo.ContractLease (Id, ContractID, ActiveDate, DisconDate, LineID, InventoryID) values "
             "(900, 1001, '2024-01-01 00:00:00', null, 7, null), (901, 1004, '2024-02-01 00:00:00', '2024-03-01 00:00:00', 8, null)");
        Exec("insert into dbo.Inventory (InventoryID, SerialNo, IMEI, StockID, EntityID, CurrentCustID, LineID) values "
             "(600, 'SIM-600', '356000000000600', 310, 70, 501, 7), (601, 'SIM-601', null, 310, 71, 501, null), "
             "(602, 'SIM-602', null, 310, 73, 502, null)");
        Exec("insert into dbo.InventoryTranEntryDesc (DescID, Description) values (1, 'Delivery')");
        // Contact 20 on this transaction is where the "Ann Lee" shown as the allocator of item 600
        // comes from.
        Exec("insert into dbo.InventoryTran (InvTranID, TransactionNo, SrcCustID, DestCustID, contactID) values "
             "(40, 'T-40', 502, 501, 20)");
        // The entry links the transaction to item 600; without it the item would have no
        // transaction to list.
        Exec("insert into dbo.InventoryTranEntry (InvTranID, InventoryID, DescID, InTransit) values (40, 600, 1, 1)");
    }
    static QStringList Texts(TServiceNodeList& List)
    {
        QStringList out;
        for (int i = 0; i < List.Count(); ++i)
            out << List.Get(i)->GetDescription();
        return out;
    }
    // Level is a pointer to a data member, so hit.*Level reads whichever ID of the hit the caller
    // names.
    static QList<int> IDs(const TBPSearchResultList& Hits, int TBPSearchResult::*Level)
    {
        QList<int> out;
        for (const TBPSearchResult& hit : Hits)
            out << hit.*Level;
        return out;
    }
    // The user holds exactly these view permissions.
    std::set<int> Held;
    // Held starts empty here, unlike in the frame's fixture, so a test that grants nothing runs
    // without view rights. The set is read at each check, so rights can change midway.
    orvotest::ScopedHook<decltype(fn::ViewPermHooks.HasViewPermission)> FPermissions{
        fn::ViewPermHooks.HasViewPermission, [this](int id) { return Held.count(id) > 0; }};
};

TEST_F(BillingPresentationModelTest, TheRootLoadsOneQueryPerExpandedLevelWithNoServiceLast)
{
    // Starts before the tree is built, so a query made by the constructor would be recorded too;
    // the empty list below shows that there is none.
    ProcRecorder calls(ViewProcedures);
    TBillingPresentationTree tree(Customer);
    TBillingPresentationRootNode& root = tree.GetRootNode();
    EXPECT_EQ(root.GetDescription(), QStringLiteral("Billing Presentation"));
    EXPECT_TRUE(calls.Calls.isEmpty());

    // The contracted services and the untouched one; "<No Service>" last.
    ASSERT_EQ(root.GetServiceCount(), 4);
    // Looked up by the usage record's ID, 5, and not by the service's own ID, 41.
    EXPECT_EQ(root.IndexOfService(5), 0);
    EXPECT_EQ(root.GetService(3)->GetDescription(), QStringLiteral("<No Service>"));
    // Neither a usage record nor a service stands behind this node, so both of its IDs are -1.
    EXPECT_EQ(root.GetService(3)->GetID(), -1);
    EXPECT_EQ(root.GetService(3)->GetServiceID(), -1);
    // The count, the index and the getters together cost one query, because the list is kept after
    // the first access.
    EXPECT_EQ(calls.Calls, QStringList{"spViewServicesForBillingPresentation"});

    TServiceNode& cell = *root.GetService(0);
    EXPECT_EQ(cell.GetDescription(), QStringLiteral("Cell plan"));
    EXPECT_EQ(cell.GetServiceID(), CellService);
    EXPECT_EQ(cell.GetCustID(), Customer);
    EXPECT_EQ(cell.GetEstimatedTurnover(), rtl::Currency(1200.5));
    EXPECT_EQ(cell.GetPickupCode(), QStringLiteral("*8"));
    EXPECT_EQ(cell.LastModifiedBy().Text(), QStringLiteral("Ann Lee"));
    EXPECT_EQ(cell.GetSignedDate()->GetDateTime(), At(2024, 1, 2));
    EXPECT_TRUE(cell.GetIsActiveService());
    // A service has no parent although the root lists it, so code that walks upwards ends at the
    // service.
    EXPECT_EQ(cell.GetParent(), nullptr);

    // Cleared before each level, so the next comparison sees only that level's queries.
    calls.Calls.clear();
    ASSERT_EQ(cell.GetGroupingCount(), 1);
    // Asked twice on purpose: the second answer must come from the loaded list, leaving one
    // recorded call.
    EXPECT_EQ(cell.GetGroupingCount(), 1);
    EXPECT_EQ(calls.Calls, QStringList{"spViewGroupingsForBillingPresentation"});

    // A grouping: its contracts (one charge query each) and its items.
    calls.Calls.clear();
    TGroupingNode& head = *cell.GetGrouping(0);
    ASSERT_EQ(head.GetContractCount(), 2);
    EXPECT_EQ(head.GetContractCount(), 2);
    // One query for the list and one charge query for each of the contracts 1001 and 1004. The
    // repeated count adds nothing.
    EXPECT_EQ(calls.Calls, (QStringList{"spViewContractsForBillingPresentation", "spViewContractCharges", "spViewContractCharges"}));
    calls.Calls.clear();
    ASSERT_EQ(head.GetInventoryCount(), 1);
    EXPECT_EQ(head.IndexOfInventory(600), 0);
    // Item 601 exists but lies in grouping 71. An ID that is not in the list gives -1 and does not
    // throw.
    EXPECT_EQ(head.IndexOfInventory(601), -1);
    EXPECT_EQ(calls.Calls, QStringList{"spViewInventoryForBillingPresentation"});

    calls.Calls.clear();
    TInventoryNode& sim = *head.GetInventory(0);
    ASSERT_EQ(sim.GetInventoryTranCount(), 1);
    EXPECT_EQ(sim.IndexOfInventoryTran(40), 0);
    EXPECT_EQ(sim.IndexOfInventoryTran(41), -1);
    EXPECT_EQ(calls.Calls, QStringList{"spViewInventoryTransForInventory"});

    // The root's inventory is the customer's whole inventory.
    calls.Calls.clear();
    // Items 600 and 601 from both groupings; 602 is left out because customer 502 holds it.
    EXPECT_EQ(root.GetInventoryCount(), 2);
    EXPECT_EQ(root.IndexOfInventory(601), 1);
    EXPECT_EQ(root.GetInventory(0)->GetParent(), nullptr);
    EXPECT_EQ(calls.Calls, QStringList{"spViewInventoryForCustomer"});
}

TEST_F(BillingPresentationModelTest, ServicesFollowTheDisconnectedAndSignedFlagsAndCustomerMinusOneLoadsNothing)
{
    // 1003 is the only contract of "Support", so ending it turns "Support" into a service with
    // disconnected contracts only.
    Exec("update dbo.Contract set DisconDate = '2024-05-01 00:00:00' where ContractID = 1003");
    struct TCase {
        const char* Name;
        int CustID;
        bool ShowDisconnected, ActiveAndSigned;
        QStringList Expected;
    };
    // "Router lease" was never contracted: it shows beside live services but drops out once signed
    // live contracts are demanded. That demand also hides "Support", even with disconnected
    // services switched on. An unknown customer such as 999 still gets "<No Service>", while -1
    // gets an empty list.
    const TCase cases[] = {
        {"live services and the uncontracted one", Customer, false, false, {"Cell plan", "Router lease", "<No Service>"}},
        {"with disconnected services", Customer, true, false, {"Cell plan", "Router lease", "Support", "<No Service>"}},
        {"with signed live contracts only", Customer, true, true, {"Cell plan", "<No Service>"}},
        {"a customer without services", 999, false, false, {"<No Service>"}},
        {"no customer", -1, true, false, {}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TServiceNodeList services;
        TBillingPresentation().LoadServices(c.CustID, c.ShowDisconnected, services, c.ActiveAndSigned);
        EXPECT_EQ(Texts(services), c.Expected);
    }
}

TEST_F(BillingPresentationModelTest, ItemNodesCarryTheirRowAndTransactions)
{
    // An ID is enough for loading. The grouping is declared before the list, so it outlives the
    // items that point back to it as their parent.
    TGroupingNode grouping;
    grouping.SetID(70);
    TInventoryNodeList items;
    // Under "<No Service>" every item of the grouping; under a plain service
    // only the items on its contracts.
    TBillingPresentation().LoadInventory(grouping, -1, items);
    ASSERT_EQ(items.Count(), 1);
    TInventoryNode& sim = *items.Get(0);
    EXPECT_EQ(sim.GetParent(), &grouping);
    EXPECT_EQ(sim.GetDescription(), QStringLiteral("SIM card"));
    EXPECT_EQ(sim.GetSerialNo(), QStringLiteral("SIM-600"));
    EXPECT_EQ(sim.GetIMEI(), QStringLiteral("356000000000600"));
    EXPECT_TRUE(sim.GetAllocatable());
    EXPECT_TRUE(sim.GetAllowSimSwop());
    EXPECT_EQ(sim.GetGrouping(), QStringLiteral("Head office"));
    EXPECT_EQ(sim.AllocatedBy().Text(), QStringLiteral("Ann Lee"));
    EXPECT_TRUE(sim.AllowEdit());
    EXPECT_FALSE(sim.AddChild());
    TInventoryNodeList plain;
    TBillingPresentation().LoadInventory(grouping, PlainService, plain);
    // Item 600 hangs on a contract of the cell service, so the plain service has nothing to show
    // in this grouping.
    EXPECT_EQ(plain.Count(), 0);

    TInventoryTranNode& tran = *sim.GetInventoryTran(0);
    EXPECT_EQ(tran.GetParent(), &sim);
    EXPECT_EQ(tran.GetTransactionNo(), QStringLiteral("T-40"));
    EXPECT_EQ(tran.GetSourceAcctName(), QStringLiteral("Other"));
    EXPECT_EQ(tran.GetDestAcctName(), QStringLiteral("Acme Traders"));
    EXPECT_EQ(tran.GetDescription(), QStringLiteral("Delivery"));
    EXPECT_EQ(tran.AllocatedBy().Text(), QStringLiteral("Ann Lee"));
    EXPECT_TRUE(tran.GetInTransit());
    EXPECT_FALSE(tran.GetTimestamped()->GetIsNull());
    // Transactions can only be looked at: they refuse editing and adding, while the item above
    // them allows editing.
    EXPECT_FALSE(tran.AllowEdit());
    EXPECT_FALSE(tran.Edit());
    EXPECT_FALSE(tran.AddChild());
    // The item has one transaction, so index 1 is just past the end; the getter throws instead of
    // returning null.
    EXPECT_THROW(sim.GetInventoryTran(1), std::out_of_range);
}

// One row of the table below. An empty Expiry leaves the node's date unset, which is the "<no
// expiry date>" case.
struct TExpiryCase {
    const char* Name;
    std::optional<rtl::TDateTime> Expiry;
    bool BillInArrears;
    const char* Expected;
};

// Months are counted by calendar month, less one when the service is billed in advance and the
// date lies ahead. From June, November gives 5 in arrears and 4 in advance; July gives 1 and 0.
// Zero reads "less than one month". A past date loses nothing more: March stays at -3 although
// billed in advance.
TEST_F(BillingPresentationModelTest, ExpiryDateTextsCountTheMonthsLeftOnTheServersClock)
{
    // The server's clock stands at 2024/06/15.
    const TExpiryCase cases[] = {
        {"no expiry date", std::nullopt, false, "<no expiry date>"},
        {"this month", At(2024, 6, 30), true, "Contract Expiry - 2024/06/30 (less than one month) "},
        {"next month, billed in advance", At(2024, 7, 31), false, "Contract Expiry - 2024/07/31 (less than one month) "},
        {"next month, billed in arrears", At(2024, 7, 31), true, "Contract Expiry - 2024/07/31(1 months)"},
        {"five months ahead in arrears", At(2024, 11, 30), true, "Contract Expiry - 2024/11/30(5 months)"},
        {"five months ahead in advance", At(2024, 11, 30), false, "Contract Expiry - 2024/11/30(4 months)"},
        {"three months ago", At(2024, 3, 31), false, "Contract Expiry - 2024/03/31(-3 months)"},
    };
    for (const TExpiryCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TExpiryDateNode node;
        if (c.Expiry)
            node.GetExpiryDate()->SetDateTime(false, *c.Expiry);
        node.SetBillInArrears(c.BillInArrears);
        // Compared to the last character, including the blank after "(less than one month)" and
        // the missing one before "(1 months)".
        EXPECT_EQ(node.GetDescription(), QString::fromUtf8(c.Expected));
        EXPECT_FALSE(node.Edit());
        EXPECT_FALSE(node.AddChild());
        EXPECT_FALSE(node.AllowEdit());
    }
}

TEST_F(BillingPresentationModelTest, AServicesExpiryDatesHoldTheirLiveContracts)
{
    // Built by hand: the customer and service IDs are all the node needs to load its expiry dates,
    // with no tree around it.
    TServiceNode cell;
    cell.SetCustID(Customer);
    cell.SetServiceID(CellService);
    ASSERT_EQ(cell.GetContractExpiryDateCount(), 2);
    // Dates come in ascending order, so June precedes November although its contract has the
    // higher ID.
    TExpiryDateNode& june = *cell.GetContractExpiryDate(0);
    EXPECT_EQ(june.GetParent(), &cell);
    EXPECT_EQ(june.GetExpiryDate()->GetDateTime(), At(2024, 6, 30));
    EXPECT_EQ(june.GetNoOfContracts(), 1);
    EXPECT_FALSE(june.GetBillInArrears());
    ASSERT_EQ(june.GetContractCount(), 1);
    EXPECT_EQ(june.GetContract(0)->GetID(), 1004);
    // The disconnected contract of November is not counted.
    TExpiryDateNode& november = *cell.GetContractExpiryDate(1);
    EXPECT_EQ(november.GetNoOfContracts(), 1);
    // June to November is five months, less one because this service is billed in advance.
    EXPECT_EQ(november.GetMonthsRemaining(), 4);
    ASSERT_EQ(november.GetContractCount(), 1);
    EXPECT_EQ(november.GetContract(0)->GetDescription(), QStringLiteral("(1001)Capped"));

    // "<No Service>": every service, the contracts without a date last.
    TServiceNode none;
    none.SetCustID(Customer);
    none.SetServiceID(-1);
    ASSERT_EQ(none.GetContractExpiryDateCount(), 3);
    TExpiryDateNode& undated = *none.GetContractExpiryDate(2);
    EXPECT_EQ(undated.GetDescription(), QStringLiteral("<no expiry date>"));
    // Contract 1005 has no expiry date either, but it belongs to customer 502 and must not be
    // counted.
    ASSERT_EQ(undated.GetContractCount(), 1);
    EXPECT_EQ(undated.GetContract(0)->GetID(), 1003);
}

TEST_F(BillingPresentationModelTest, ASearchTextWithoutAPercentSignIsSearchedInside)
{
    struct TCase {
        const char* Name;
        std::function<void(TBPSearchResultList&)> Find;
        QString Sent;
        QList<int> Contracts;
    };
    // The lambdas in the table capture this object by reference, so it has to be declared before
    // them and outlive the loop.
    TBillingPresentation bp;
    // Sent is the procedure with the arguments it must receive: plain text gets a percent sign on
    // both sides, text that already holds one goes through unchanged. Contract number 100 is sent
    // as "%100%" and matches 1001 to 1004; 1005 belongs to another customer. In the serial number
    // case, -1 is the item that has no contract.
    const TCase cases[] = {
        {"a line number inside", [&](TBPSearchResultList& r) { bp.FindLineAllocation(Customer, "1110002", r, false); },
         "spFindLineAllocationsForBillingPresentation @lineno=%1110002%", {1004}},
        {"active lines only", [&](TBPSearchResultList& r) { bp.FindLineAllocation(Customer, "0821", r, true); },
         "spFindLineAllocationsForBillingPresentation @lineno=%0821%", {1001}},
        {"the user's own wildcard", [&](TBPSearchResultList& r) { bp.FindLineAllocation(Customer, "08%1", r, false); },
         "spFindLineAllocationsForBillingPresentation @lineno=08%1", {1001}},
        {"a contract number", [&](TBPSearchResultList& r) { bp.FindContractRefNo(Customer, 100, r, true); },
         "spFindContractsForBillingPresentation @refno=%100% @expirydate=NULL", {1001, 1002, 1003, 1004}},
        {"live contracts only", [&](TBPSearchResultList& r) { bp.FindContractRefNo(Customer, 1002, r, false); },
         "spFindContractsForBillingPresentation @refno=%1002% @expirydate=NULL", {}},
        {"an expiry date", [&](TBPSearchResultList& r) {
             // 1001 and 1002 share this date, but 1002 is disconnected and the final false leaves
             // such contracts out.
             auto d = CreateNullDateTime();
             d->SetDateTime(false, At(2024, 11, 30));
             bp.FindContractExpiryDate(Customer, d, r, false);
         },
         "spFindContractsForBillingPresentation @refno=NULL @expirydate=2024-11-30", {1001}},
        {"a serial number", [&](TBPSearchResultList& r) { bp.FindInventorySerialNo(Customer, "60", r); },
         "spFindInventoryForBillingPresentation @serialno=%60% @imei=NULL", {1001, -1}},
        {"an IMEI", [&](TBPSearchResultList& r) { bp.FindInventoryIMEI(Customer, "3560%", r); },
         "spFindInventoryForBillingPresentation @serialno=NULL @imei=3560%", {1001}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Sent also sets up the recorder: the word before the first blank is the procedure, and
        // the part of each later word before "=" is a parameter name. This works only as long as
        // no argument contains a blank.
        const QString procedure = c.Sent.section(QLatin1Char(' '), 0, 0);
        QStringList params;
        for (const QString& part : c.Sent.split(QLatin1Char(' ')).mid(1))
            params << part.section(QLatin1Char('='), 0, 0);
        ArgRecorder sent(QStringLiteral("dbo.") + procedure, params);
        // Starts with a made-up hit, so a find that appends to the list, or leaves it alone when
        // nothing matches, fails the comparison.
        TBPSearchResultList hits{{1, 2, 3, 4}};
        c.Find(hits);
        EXPECT_EQ(sent.Calls, QStringList{c.Sent});
        EXPECT_EQ(IDs(hits, &TBPSearchResult::ContractID), c.Contracts);
    }
    // A hit names the service node (the usage-tracking record) and grouping it sits in.
    TBPSearchResultList hits;
    // The text would also match SIM-602, which is left out because it belongs to customer 502.
    bp.FindInventorySerialNo(Customer, "SIM-60", hits);
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].ServiceID, 5);
    EXPECT_EQ(hits[0].GroupingID, 70);
    EXPECT_EQ(hits[0].InventoryID, 600);
    // Item 601 is on no contract, so its hit points to the "<No Service>" node, whose ID is -1,
    // and to its own grouping, Branch A.
    EXPECT_EQ(hits[1].ServiceID, -1);
    EXPECT_EQ(hits[1].GroupingID, 71);
}

TEST_F(BillingPresentationModelTest, GroupingsAreKeptCheckedAndDeletedOnlyWhenEmpty)
{
    TBillingPresentation bp;
    TGroupingNode added;
    added.SetDescription(QStringLiteral("Depot"));
    // A node without an ID is inserted, and the new ID is written back into it, as the next check
    // shows.
    bp.SaveGrouping(Customer, added);
    ASSERT_GT(added.GetID(), 73);
    EXPECT_TRUE(bp.IsGroupingEmpty(added));
    added.SetDescription(QStringLiteral("Depot north"));
    // The node now has its ID, so the same call updates the existing row and adds none.
    bp.SaveGrouping(Customer, added);
    EXPECT_EQ(Db().ExecSQLScalar(QStringLiteral("select Description from dbo.CustomerEntity where ID = %1").arg(added.GetID())).toString(),
              QStringLiteral("Depot north"));

    struct TCase {
        const char* Name;
        int ID;
        QString Description, Error;
    };
    // The rules hold for new groupings (ID -1) and for renames alike. Blanks alone count as empty,
    // and 51 characters are one more than the column takes.
    const TCase refused[] = {
        {"an empty new grouping", -1, "  ", "Description may not be empty"},
        {"a new grouping another has", -1, "Branch A", "Grouping \"Branch A\" already exists"},
        {"a rename to another's", added.GetID(), "Head office", "Grouping \"Head office\" already exists"},
        {"a rename to nothing", added.GetID(), "", "Description may not be empty"},
        {"a description longer than the column", -1, QString(51, 'x'),
         QStringLiteral("The grouping description \"%1\" is longer than 50 characters").arg(QString(51, 'x'))},
    };
    // Taken after "Depot north" was saved, so it includes that row. A refused save must not change
    // it, and the delete at the end must lower it by one.
    const int before = Count("select count(*) from dbo.CustomerEntity");
    for (const TCase& c : refused) {
        SCOPED_TRACE(c.Name);
        TGroupingNode node;
        node.SetID(c.ID);
        node.SetDescription(c.Description);
        EXPECT_EQ(ErrorOf([&] { bp.SaveGrouping(Customer, node); }), c.Error);
    }
    EXPECT_EQ(Count("select count(*) from dbo.CustomerEntity"), before);

    TGroupingNode head;
    head.SetID(70);
    // Head office holds contracts and items, so it is not empty, in contrast to the new grouping.
    EXPECT_FALSE(bp.IsGroupingEmpty(head));
    bp.DeleteGrouping(added);
    EXPECT_EQ(Count("select count(*) from dbo.CustomerEntity"), before - 1);
}

TEST_F(BillingPresentationModelTest, ContractsAndItemsMoveBetweenGroupingsAndEmptyServicesGo)
{
    TBillingPresentation bp;
    TGroupingNode branch;
    branch.SetID(71);
    TContractNode contract;
    contract.SetID(1003);
    // The node carries only its ID, yet the move is written to the table at once, as the count
    // query shows by reading the new grouping back.
    contract.MoveToGrouping(branch);
    EXPECT_EQ(Count("select EntityID from dbo.Contract where ContractID = 1003"), 71);
    TInventoryNode item;
    item.SetID(600);
    item.MoveToGrouping(branch);
    EXPECT_EQ(Count("select EntityID from dbo.Inventory where InventoryID = 600"), 71);
    // MoveToGrouping accepts other kinds of node as well, so the kind is checked when it runs and
    // a wrong one is refused with an exception.
    TServiceNode notAGrouping;
    EXPECT_EQ(ErrorOf([&] { contract.MoveToGrouping(notAGrouping); }), QStringLiteral("A contract moves only to a grouping"));
    EXPECT_EQ(ErrorOf([&] { item.MoveToGrouping(notAGrouping); }), QStringLiteral("An inventory item moves only to a grouping"));

    TServiceNode cell, router, none;
    // These are usage record IDs: 5 is the contracted cell service, 7 the service never
    // contracted.
    cell.SetID(5);
    router.SetID(7);
    none.SetID(-1);
    EXPECT_FALSE(router.AllowDelete()) << "an empty service goes only with the right to edit services";
    // Nothing but the right changes here, and router's answer turns from false to true, so the
    // refusal above was not kept in the node.
    Held = {TServiceNode::EditPermissionID};
    EXPECT_FALSE(cell.AllowDelete());
    EXPECT_TRUE(router.AllowDelete());
    EXPECT_FALSE(none.AllowDelete()) << "\"<No Service>\" is no stored service";
    // The engine asks the same right of the user the connection acts for.
    const int clerk = People().AddPerson({.LastName = "Clerk", .Login = "clerk", .CustID = 1, .OfficeID = 1});
    Db().ExecSQL(QStringLiteral("exec dbo.spSetUserContactIdToContextInfo @contactID = :c"), {clerk});
    // Held already grants the right, yet the delete fails: the database checks the person on the
    // connection, who belongs to no group so far.
    EXPECT_EQ(ErrorOf([&] { bp.DeleteService(router); }), QStringLiteral("You do not have permission to delete a service."));
    People().AddGroup(QStringLiteral("Service editors"), 0, {clerk});
    Db().ExecSQL(QStringLiteral("insert into dbo.GroupViewPermission (GroupID, ViewPermissionID) "
                                "select GroupID, 195 from dbo.GroupContactControl where Description = 'Service editors'"));
    // With the right in place the contents decide: the cell service still has contracts, so its
    // record stays.
    EXPECT_EQ(ErrorOf([&] { bp.DeleteService(cell); }), QStringLiteral("The service still holds contracts and cannot be deleted."));
    bp.DeleteService(router);
    // Customer 501 had three usage records; 5 and 6 remain.
    EXPECT_EQ(Count("select count(*) from dbo.CustomerTracking_Usage where CustID = 501"), 2);

    // Lines may be allocated in bulk while a line service's contract is live.
    EXPECT_TRUE(bp.CustMayBeAllocatedLines(Customer));
    EXPECT_FALSE(bp.CustMayBeAllocatedLines(999));
    // Ends the contracts of service 41 for both customers. Contract 1003 stays live, but the plain
    // service does not count as a line service, so the answer turns to false.
    Exec("update dbo.Contract set DisconDate = '2024-06-01 00:00:00' where OutServiceID = 41");
    EXPECT_FALSE(bp.CustMayBeAllocatedLines(Customer));
}

TEST_F(BillingPresentationModelTest, AGroupingsEmptinessIsAskedOnce)
{
    ProcRecorder calls({"dbo.spCheckIsEmptyGrouping", "dbo.spCheckIsEmptyService"});
    TGroupingNode empty;
    empty.SetID(72);
    EXPECT_TRUE(empty.AllowDelete());
    // Fills the grouping behind the node's back. The node still answers true, because it keeps its
    // first result; a fresh node would have to ask again.
    Exec("update dbo.Contract set EntityID = 72 where ContractID = 1003");
    EXPECT_TRUE(empty.AllowDelete());
    TServiceNode cell;
    cell.SetID(6);
    // Granted so that the answer depends on whether the service is empty and not on the missing
    // right.
    Held = {TServiceNode::EditPermissionID};
    EXPECT_FALSE(cell.AllowDelete());
    EXPECT_FALSE(cell.AllowDelete());
    // Two questions to the grouping cost one call, two to the service cost two: the service asks
    // anew each time and so follows changes in the database.
    EXPECT_EQ(calls.Calls, (QStringList{"spCheckIsEmptyGrouping", "spCheckIsEmptyService", "spCheckIsEmptyService"}));
}

TEST_F(BillingPresentationModelTest, AServicesContractsWithChargesCarryTheirGroupingAndTickedCharges)
{
    TServiceNode cell;
    cell.SetCustID(Customer);
    cell.SetServiceID(CellService);
    TBPContractWithChargesList& list = cell.GetContractWithChargeList();
    // The service's live contracts 1001 and 1004, gathered without going through the groupings.
    // The disconnected 1002 is left out.
    ASSERT_EQ(list.Count(), 2);
    TBPContractWithCharges& first = *list.GetItem(0);
    EXPECT_EQ(first.GetID(), 1001);
    // The bare description, where the tree's contract nodes put the number in front:
    // "(1001)Capped".
    EXPECT_EQ(first.GetDescription(), QStringLiteral("Capped"));
    EXPECT_EQ(first.GetGrouping(), QStringLiteral("Head office"));
    EXPECT_EQ(first.GetLatestActivationDate(), At(2024, 1, 1));
    ASSERT_EQ(first.GetCharges().Count(), 1);
    EXPECT_EQ(first.GetCharges().GetItem(0)->GetCharge(), rtl::Currency(50));
    EXPECT_EQ(list.GetItem(1)->GetLatestActivationDate(), At(2024, 2, 1));

    TBPContractWithCharges copy;
    copy.Assign(first);
    EXPECT_EQ(copy.GetID(), 1001);
    EXPECT_EQ(copy.GetGrouping(), QStringLiteral("Head office"));
    ASSERT_EQ(copy.GetCharges().Count(), 1);
    // Assign must copy the charges themselves. With shared objects, a change to the copy would
    // reach the original.
    EXPECT_NE(copy.GetCharges().GetItem(0), first.GetCharges().GetItem(0));
}

TEST_F(BillingPresentationModelTest, AContractsLeasesFollowItsServicesAllocationKind)
{
    TContractNode lines;
    lines.SetID(1001);
    lines.SetOutServiceID(CellService);
    // The declared return type does not tell the kind of list, so the cast checks which class was
    // really created for the service.
    auto* allocations = dynamic_cast<TOrvoLineAllocationList*>(lines.GetContractLeases());
    ASSERT_NE(allocations, nullptr);
    EXPECT_EQ(allocations->Count(), 1);
    // The same pointer on the second call: the list is made once and kept by the node.
    EXPECT_EQ(lines.GetContractLeases(), allocations);

    TContractNode plain;
    plain.SetID(1003);
    plain.SetOutServiceID(PlainService);
    // A service without line allocations still gets a list, so the caller does not receive null
    // here.
    ASSERT_NE(plain.GetContractLeases(), nullptr);
    EXPECT_EQ(dynamic_cast<TOrvoLineAllocationList*>(plain.GetContractLeases()), nullptr);

    TContractNode hardware;
    // The same contract ID as above with another service on the node: the kind of list follows the
    // node's service ID and not the service stored with contract 1003.
    hardware.SetID(1003);
    hardware.SetOutServiceID(HardwareService);
    EXPECT_NE(dynamic_cast<TOrvoInventoryAllocationList*>(hardware.GetContractLeases()), nullptr);

    // A service's line allocations over every contract, active ones on request.
    TServiceNode cell;
    cell.SetCustID(Customer);
    cell.SetServiceID(CellService);
    // Set before the allocations are first read. Lease 901 ended in March, so only 900 on contract
    // 1001 is left.
    cell.SetShowActiveLineAllocationsOnly(true);
    EXPECT_EQ(cell.GetLineAllocations().Count(), 1);
}

// Adds a replacement for the usage tracking form to the model fixture. It counts the calls, keeps
// the last customer and record ID as text such as "501/5", and returns UsageAnswer, so a test can
// play both a saved and a cancelled form.
class BillingPresentationRulesTest : public BillingPresentationModelTest {
protected:
    int UsageCalls = 0;
    QString UsageCall;
    bool UsageAnswer = true;
    orvotest::ScopedHook<decltype(TBillingPresentationSeams::EditUsageTracking)> FUsage{
        TBillingPresentationSeams::EditUsageTracking, [this](int CustID, int ID) {
            ++UsageCalls;
            UsageCall = QStringLiteral("%1/%2").arg(CustID).arg(ID);
            return UsageAnswer;
        }};
    // "<No Service>" of the customer.
    static void MakeNone(TServiceNode& Node)
    {
        // The service ID of -1 is what makes a node "<No Service>"; the customer is needed to load
        // and add groupings.
        Node.SetCustID(Customer);
        Node.SetServiceID(-1);
    }
    static std::function<void(QInputDialog&)> Enter(const QString& Text)
    {
        // The text is captured by value, because the callback runs later, when the dialog is open
        // and the argument may be gone.
        return [Text](QInputDialog& d) {
            d.setTextValue(Text);
            uitest::Press(d, "OK");
        };
    }
};

TEST_F(BillingPresentationRulesTest, AddAndEditFollowTheKindAndTheViewPermissions)
{
    // Bare nodes without customer, ID or parent: these answers depend on the kind of node and the
    // rights held, not on data.
    TBillingPresentationRootNode root;
    TServiceNode service;
    TGroupingNode grouping;
    TContractNode contract;
    struct TRow {
        const char* Name;
        std::set<int> Held;
        bool RootAdd, ServiceAdd, ServiceEdit, GroupingAdd, ContractEdit;
    };
    // 194 is needed for adding and 195 for editing, and neither includes the other.
    const TRow rows[] = {
        {"no rights", {}, false, false, false, false, false},
        {"adding", {194}, true, true, false, true, false},
        {"editing", {195}, false, false, true, false, true},
    };
    for (const TRow& r : rows) {
        SCOPED_TRACE(r.Name);
        Held = r.Held;
        EXPECT_EQ(root.AllowAdd(), r.RootAdd);
        EXPECT_EQ(service.AllowAdd(), r.ServiceAdd);
        EXPECT_EQ(service.AllowEdit(), r.ServiceEdit);
        EXPECT_EQ(grouping.AllowAdd(), r.GroupingAdd);
        EXPECT_EQ(contract.AllowEdit(), r.ContractEdit);
        EXPECT_FALSE(root.AllowEdit());
        EXPECT_FALSE(root.AllowDelete());
        // True in every row, even with no rights at all: renaming a grouping needs neither
        // permission.
        EXPECT_TRUE(grouping.AllowEdit());
        EXPECT_FALSE(contract.AllowAdd());
        EXPECT_FALSE(contract.AllowDelete());
        EXPECT_FALSE(contract.AddChild());
    }
}

TEST_F(BillingPresentationRulesTest, TheRootAndServicesOpenTheUsageTrackingFormButNoServiceOpensNothing)
{
    TBillingPresentationRootNode root;
    root.SetCustID(Customer);
    EXPECT_TRUE(root.AddChild());
    // The root has no record to open, so it passes -1 for a new one.
    EXPECT_EQ(UsageCall, QStringLiteral("501/-1"));
    EXPECT_FALSE(root.Edit());

    TServiceNode cell;
    cell.SetCustID(Customer);
    cell.SetID(5);
    // Edit has to hand on what the form answered, so a cancelled form must read as no change.
    UsageAnswer = false;
    EXPECT_FALSE(cell.Edit());
    EXPECT_EQ(UsageCall, QStringLiteral("501/5"));
    EXPECT_EQ(UsageCalls, 2);

    TServiceNode none;
    MakeNone(none);
    EXPECT_FALSE(none.Edit());
    // The count still stands at 2 from the two calls above, so "<No Service>" refused without
    // opening the form.
    EXPECT_EQ(UsageCalls, 2);
}

TEST_F(BillingPresentationRulesTest, NoServiceAddsAGroupingNeverAContract)
{
    TServiceNode none;
    MakeNone(none);
    const int before = Count("select count(*) from dbo.CustomerEntity where CustID = 501");
    struct TCase {
        const char* Name;
        std::function<void(QInputDialog&)> Answer;
        bool Added;
        QString Error;
    };
    // The cases run in this order on the same node and database. "no error" is what ErrorOf
    // returns when nothing was thrown, so cancelling is told apart from a refusal.
    const TCase cases[] = {
        {"cancelled", [](QInputDialog& d) { d.reject(); }, false, "no error"},
        {"empty", Enter(QStringLiteral("   ")), false, QStringLiteral("Description may not be empty")},
        {"a duplicate", Enter(QStringLiteral("Branch A")), false, QStringLiteral("Grouping \"Branch A\" already exists")},
        {"a new one", Enter(QStringLiteral("Depot")), true, "no error"},
    };
    // A running total, raised only by cases that add, so a row left behind by a refused case fails
    // at once.
    int expected = before;
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        uitest::ModalResponder modal;
        modal.ExpectDialog<QInputDialog>([&c](QInputDialog& d) {
            EXPECT_EQ(d.windowTitle(), QStringLiteral("Add grouping"));
            EXPECT_EQ(d.labelText(), QStringLiteral("Description"));
            c.Answer(d);
        });
        // Reset for each case: when AddChild throws, the assignment never happens and the value
        // must still read false.
        bool added = false;
        EXPECT_EQ(ErrorOf([&] { added = none.AddChild(); }), c.Error);
        EXPECT_EQ(added, c.Added);
        expected += c.Added ? 1 : 0;
        EXPECT_EQ(Count("select count(*) from dbo.CustomerEntity where CustID = 501"), expected);
    }
    EXPECT_EQ(Count("select count(*) from dbo.CustomerEntity where Description = 'Depot'"), 1);
}

TEST_F(BillingPresentationRulesTest, RenamingAGroupingRefusesAnEmptyOrDuplicateDescriptionAsAddingDoes)
{
    TServiceNode none;
    MakeNone(none);
    // A reference into the list that none keeps, so the same node goes through all the cases and
    // each starts from what the one before left.
    TGroupingNode& branch = *none.GetGrouping(none.IndexOfGrouping(71));
    struct TCase {
        const char* Name;
        QString Entered, Error, Stored;
        bool Changed;
    };
    // Its own description is accepted, so the duplicate check must leave out the grouping being
    // renamed. The two refusals come first and must leave "Branch A" in place.
    const TCase cases[] = {
        {"another grouping's description", "Head office", "Grouping \"Head office\" already exists", "Branch A", false},
        {"nothing", "", "Description may not be empty", "Branch A", false},
        {"its own description", "Branch A", "no error", "Branch A", true},
        {"a new description", "Branch B", "no error", "Branch B", true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        uitest::ModalResponder modal;
        modal.ExpectDialog<QInputDialog>([&](QInputDialog& d) {
            EXPECT_EQ(d.windowTitle(), QStringLiteral("Edit grouping"));
            // The dialog opens with the node's present text, which also shows that a refused case
            // before it left no trace.
            EXPECT_EQ(d.textValue(), branch.GetDescription());
            d.setTextValue(c.Entered);
            uitest::Press(d, "OK");
        });
        bool changed = false;
        EXPECT_EQ(ErrorOf([&] { changed = branch.Edit(); }), c.Error);
        EXPECT_EQ(changed, c.Changed);
        // Checked on the node as well as in the table: a refused rename must not leave the
        // rejected text in memory.
        EXPECT_EQ(branch.GetDescription(), c.Stored);
        EXPECT_EQ(Db().ExecSQLScalar(QStringLiteral("select Description from dbo.CustomerEntity where ID = 71")).toString(), c.Stored);
    }
    uitest::ModalResponder modal;
    modal.ExpectDialog<QInputDialog>([](QInputDialog& d) { d.reject(); });
    EXPECT_FALSE(branch.Edit());
}

TEST_F(BillingPresentationRulesTest, ContractsAreNotAddedUnderInactiveServices)
{
    TServiceNode service;
    service.SetCustID(Customer);
    service.SetServiceID(CellService);
    service.SetIsActiveService(false);
    // No responder is armed, as the rule must refuse before any dialog opens.
    EXPECT_EQ(ErrorOf([&] { service.AddChild(); }), QStringLiteral("You are not allowed to add contract(s) for inactive services"));

    TGroupingNode grouping;
    grouping.SetID(70);
    // A grouping learns from its parent whether the service is active; without this link it would
    // fail with the other message, as the orphan below does.
    grouping.SetParent(&service);
    // Permission 426 lifts the rule under a service, not under its groupings.
    Held = {426};
    EXPECT_EQ(ErrorOf([&] { grouping.AddChild(); }), QStringLiteral("You are not allowed to add contract(s) for inactive services"));
    TGroupingNode orphan;
    EXPECT_EQ(ErrorOf([&] { orphan.AddChild(); }), QStringLiteral("A grouping adds contracts only under a service"));
    // A grouping takes its customer from its parent, so without one it answers -1.
    EXPECT_EQ(orphan.GetCustID(), -1);
}

TEST_F(BillingPresentationModelTest, TheCellularDialogsTransferTreeListsTheServicesGroupingsWithSignedLiveContracts)
{
    // RegisterContractsForms assigns this static hook, so it is held in a ScopedHook for the
    // length of the test.
    orvotest::ScopedHook kept(TfmCellularLineAllocation::TransferContracts);
    RegisterContractsForms();
    ASSERT_TRUE(TfmCellularLineAllocation::TransferContracts);
    const auto groupings = TfmCellularLineAllocation::TransferContracts(CellService, Customer);
    // Branch A is missing because its only contract, 1002, is disconnected: a grouping without a
    // signed live contract is not listed.
    ASSERT_EQ(groupings.size(), 1u);
    EXPECT_EQ(groupings[0].Description, QStringLiteral("Head office"));
    // Of any service: the plain contract 1003 too.
    ASSERT_EQ(groupings[0].Contracts.size(), 3u);
    // The contracts come in the order of their IDs, so 1003 of the other service stands between
    // the two of the cell service.
    EXPECT_EQ(groupings[0].Contracts[0].ContractID, 1001);
    EXPECT_EQ(groupings[0].Contracts[0].Description, QStringLiteral("(1001)Capped"));
    EXPECT_EQ(groupings[0].Contracts[0].MasterTariff, QStringLiteral("(1001)Capped"));
    EXPECT_EQ(groupings[0].Contracts[1].ContractID, 1003);
    EXPECT_EQ(groupings[0].Contracts[2].ContractID, 1004);
}

} // namespace

namespace {

TEST_F(BillingPresentationModelTest, TheItemFormReadsAndSavesTheLinesHuntGroupCancellation)
{
    // Registration fills these static hooks and the transfer one below, so all three are held
    // before it is called.
    orvotest::ScopedHook load(TInventoryFormSeams::LoadHuntGroupCancel);
    orvotest::ScopedHook save(TInventoryFormSeams::SaveHuntGroupCancel);
    orvotest::ScopedHook kept(TfmCellularLineAllocation::TransferContracts);
    RegisterContractsForms();
    // Cleared first, so the statuses 1 and 2 can be inserted whatever rows are already there.
    Exec("delete from dbo.HuntGroupCancelStatus");
    Exec("insert into dbo.HuntGroupCancelStatus (Id, Description, seq) values (1, 'Requested', 1), (2, 'Done', 2)");
    Exec("insert into dbo.HuntGroupCancel (LineID, ExcelSpreadsheetName, StatusID, RefNo) values (9, 'hg.xlsx', 1, '')");
    int status = -1;
    QString refNo;
    // The result says whether the line has a record; status and refNo are filled only through the
    // references.
    EXPECT_FALSE(TInventoryFormSeams::LoadHuntGroupCancel(8, status, refNo));
    ASSERT_TRUE(TInventoryFormSeams::LoadHuntGroupCancel(9, status, refNo));
    EXPECT_EQ(status, 1);
    TInventoryFormSeams::SaveHuntGroupCancel(9, 2, QStringLiteral("R-77"));
    ASSERT_TRUE(TInventoryFormSeams::LoadHuntGroupCancel(9, status, refNo));
    EXPECT_EQ(status, 2);
    EXPECT_EQ(refNo, QStringLiteral("R-77"));
    EXPECT_EQ(Db().ExecSQLScalar(QStringLiteral("select ExcelSpreadsheetName from dbo.HuntGroupCancel where LineID = 9")).toString(),
              QStringLiteral("hg.xlsx"));
    // A line without a record gets none.
    TInventoryFormSeams::SaveHuntGroupCancel(8, 2, QStringLiteral("R-78"));
    EXPECT_EQ(Count("select count(*) from dbo.HuntGroupCancel"), 1);
}

} // namespace
