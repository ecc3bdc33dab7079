// The billing presentation's contract side on a fresh database: the
// groupings of a customer under a service (and under "<No Service>"), the
// contracts of a grouping with only their ticked charges, the nodes' lazy
// loads, and the clone of a contract into new numbered groupings, all or
// nothing.
#include "contracts/billingview/dm_BillingPresentation.h"
#include "contract_fixture.h"
#include "contracts/contract/un_OrvoContract.h"
#include "contracts/leases/un_ContractLease.h"
#include "testing/ActingUser.h"
#include "testing/ErrorText.h"
#include "testing/QtPrint.h"

#include <gtest/gtest.h>

namespace {

using namespace contracttest;
using orvotest::ErrorOf;

// Every test here reads the one data set seeded by SetUp, so a row added or changed there can
// alter the expected lists and counts in several tests. Customer 501 owns groupings 70 to 72, and
// the contracts of customer 502 are there to be left out.
class BillingPresentationTest : public ContractDbTest {
protected:
    void SetUp() override
    {
        ContractDbTest::SetUp();
        orvotest::ActAsAdministrator(Db());
        Exec("insert into dbo.CustContact (contactID, FirstName, LastName) values (20, 'Ann', 'Lee')");
        // 72 has no contract, so it can appear only when groupings are listed without regard to a
        // service. 73 belongs to customer 502 and must stay out of each result.
        Exec("insert into dbo.CustomerEntity (ID, CustID, Description) values (70, 501, 'Head office'), (71, 501, 'Branch A'), "
             "(72, 501, 'Empty'), (73, 502, 'Elsewhere')");
        // 1001 live, 1002 disconnected in May, 1003 never signed, 1004 to
        // be disconnected in July (live on 2024/06/15).
        Exec("insert into dbo.Contract (ContractID, CustID, OutServiceID, EntityID, ActiveDate, DisconDate, SignedDate, "
             "lastModifiedByContactID, lastModifiedDate) values "
             "(1001, 501, 41, 70, '2024-01-01 00:00:00', null, '2023-12-20 00:00:00', 20, '2024-02-01 09:00:00'), "
             "(1002, 501, 41, 71, '2024-01-01 00:00:00', '2024-05-01 00:00:00', '2023-12-20 00:00:00', null, null), "
             "(1003, 501, 40, 70, null, null, null, null, null), "
             "(1004, 501, 41, 70, '2024-02-01 00:00:00', '2024-07-01 00:00:00', '2024-01-20 00:00:00', null, null), "
             "(1005, 502, 41, 73, '2024-01-01 00:00:00', null, '2023-12-20 00:00:00', null, null)");
        // Contract 1001 gets two periods, so its node has to choose: type 12 starts in March,
        // after type 11 in January, and gives the name "Capped". Contract 1004 gets none, which
        // leaves its description as the bare "(1004)".
        Exec("insert into dbo.ContractOutTariffType (ID, contractID, tariffTypeID, activeDate) values "
             "(1, 1001, 11, '2024-01-01 00:00:00'), (2, 1001, 12, '2024-03-01 00:00:00')");
        Exec("insert into dbo.Stock (stockID, description) values (300, 'Installation'), (301, 'Support')");
        Exec("insert into dbo.ServiceCharge (ServiceID, StockID, DefaultChecked) values (41, 301, 1)");
        Exec("insert into dbo.ContractCharge (ContractID, StockID, Qty, Charge) values (1001, 300, 2, 50)");
    }
    // Keeps the order of the list, so comparing the result with an expected list checks the
    // sorting as well as the contents.
    static QStringList Descriptions(TGroupingNodeList& List)
    {
        QStringList out;
        for (int i = 0; i < List.Count(); ++i)
            out << List.Get(i)->GetDescription();
        return out;
    }
    static QList<int> IDs(TContractNodeList& List)
    {
        QList<int> out;
        for (int i = 0; i < List.Count(); ++i)
            out << List.Get(i)->GetID();
        return out;
    }
};

struct TGroupingCase {
    const char* Name;
    int ServiceID;
    bool ShowDisconnected;
    QStringList Expected;
};

TEST_F(BillingPresentationTest, LoadGroupingsGivesTheCustomersGroupingsOfTheService)
{
    // Head office holds both 1001 and 1004 for the cell service yet is expected once. Branch A has
    // only 1002, disconnected in May, so it needs the flag. Contract 1003 was never active or
    // signed but still brings Head office under the plain service. With service -1 the flag no
    // longer matters: Branch A is listed although it is false.
    const TGroupingCase cases[] = {
        {"live contracts of the service", CellService, false, {"Head office"}},
        {"with disconnected groupings", CellService, true, {"Branch A", "Head office"}},
        {"another service", PlainService, false, {"Head office"}},
        {"a service without contracts", HardwareService, true, {}},
        {"no service: every grouping of the customer", -1, false, {"Branch A", "Empty", "Head office"}},
    };
    for (const TGroupingCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Declared before the list because each loaded grouping points back to this node as its
        // parent, so the node has to outlive them.
        TServiceNode service;
        service.SetCustID(Customer);
        service.SetServiceID(c.ServiceID);
        TGroupingNodeList groupings;
        TBillingPresentation().LoadGroupings(Customer, service, groupings, c.ShowDisconnected);
        EXPECT_EQ(Descriptions(groupings), c.Expected);
        for (int i = 0; i < groupings.Count(); ++i) {
            EXPECT_EQ(groupings.Get(i)->GetParent(), &service);
            EXPECT_EQ(groupings.Get(i)->GetCustID(), Customer);
        }
    }
}

struct TContractCase {
    const char* Name;
    int OutServiceID;
    // When true, contracts without an active and a signed date drop out. Contract 1003 lacks both;
    // 1004 stays, because its disconnection in July is still ahead on 2024/06/15.
    bool ActiveAndSignedOnly;
    QList<int> Expected;
};

TEST_F(BillingPresentationTest, LoadContractsGivesTheGroupingsContractsByServiceAndState)
{
    // Grouping 70 holds 1001, 1003 and 1004; 1002 and 1005 sit in other groupings and never
    // qualify. The last row is empty because the only contract of the plain service here is 1003,
    // which is unsigned.
    const TContractCase cases[] = {
        {"any service", -1, false, {1001, 1003, 1004}},
        {"one service", CellService, false, {1001, 1004}},
        {"active and signed only", -1, true, {1001, 1004}},
        {"the other service, signed only", PlainService, true, {}},
    };
    // Only the ID is set and no parent service is given, so the service filter comes from the
    // argument of LoadContracts alone.
    TGroupingNode grouping;
    grouping.SetID(70);
    for (const TContractCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TContractNodeList contracts;
        TBillingPresentation().LoadContracts(grouping, c.ActiveAndSignedOnly, contracts, c.OutServiceID);
        EXPECT_EQ(IDs(contracts), c.Expected);
    }
}

TEST_F(BillingPresentationTest, AContractNodeCarriesItsRowAndOnlyItsTickedCharges)
{
    TGroupingNode grouping;
    grouping.SetID(70);
    TContractNodeList contracts;
    TBillingPresentation().LoadContracts(grouping, false, contracts, CellService);
    // Stops the test on a wrong count, since both entries are dereferenced below. They come in
    // order of contract ID: 1001, then 1004.
    ASSERT_EQ(contracts.Count(), 2);
    TContractNode& live = *contracts.Get(0);
    EXPECT_EQ(live.GetParent(), &grouping);
    EXPECT_EQ(live.GetOutServiceID(), CellService);
    // The latest tariff period's type, after the contract ID with no blank.
    EXPECT_EQ(live.GetMasterTariffDescription(), QStringLiteral("(1001)Capped"));
    EXPECT_EQ(live.GetDescription(), QStringLiteral("(1001)Capped"));
    EXPECT_EQ(live.GetActiveDate()->GetDateTime(), At(2024, 1, 1));
    EXPECT_TRUE(live.GetDisconDate()->GetIsNull());
    EXPECT_EQ(live.GetLastModifiedDate()->GetDateTime(), At(2024, 2, 1, 9, 0, 0));
    EXPECT_EQ(live.LastModifiedBy().Text(), QStringLiteral("Ann Lee"));
    // Without a disconnection date the status is "A:" with the active date. As soon as there is
    // one it becomes "D:" with that date, even while it lies in the future, as 1004 shows below.
    EXPECT_EQ(live.GetStatus(), QStringLiteral("A: 2024/01/01 00:00:00"));
    EXPECT_FALSE(live.GetIsFutureDisconnected());
    // Support is the service's charge the contract does not have: skipped.
    ASSERT_EQ(live.GetCharges().Count(), 1);
    // The charge's ID is the StockID of the contract's own row.
    EXPECT_EQ(live.GetCharges().GetItem(0)->GetID(), 300);
    EXPECT_EQ(live.GetCharges().GetItem(0)->GetDescription(), QStringLiteral("Installation"));
    EXPECT_EQ(live.GetCharges().GetItem(0)->GetQty(), 2);
    // The charge is carried as stored, 50, and is not multiplied by the quantity of 2.
    EXPECT_EQ(live.GetCharges().GetItem(0)->GetCharge(), rtl::Currency(50));

    TContractNode& leaving = *contracts.Get(1);
    EXPECT_EQ(leaving.GetMasterTariffDescription(), QStringLiteral("(1004)"));
    EXPECT_TRUE(leaving.GetIsFutureDisconnected());
    EXPECT_EQ(leaving.GetStatus(), QStringLiteral("D: 2024/07/01 00:00:00"));
    EXPECT_EQ(leaving.GetCharges().Count(), 0);
}

TEST_F(BillingPresentationTest, NodesLoadTheirChildrenOnFirstUseWithTheParentsService)
{
    TServiceNode cell;
    cell.SetCustID(Customer);
    cell.SetServiceID(CellService);
    // No load is called here; asking for the count fills the list. That load leaves out
    // disconnected groupings, which is why only Head office is counted and 71 is not found below.
    ASSERT_EQ(cell.GetGroupingCount(), 1);
    TGroupingNode* head = cell.GetGrouping(0);
    EXPECT_EQ(cell.IndexOfGrouping(70), 0);
    EXPECT_EQ(cell.IndexOfGrouping(71), -1);
    ASSERT_EQ(head->GetContractCount(), 2);
    EXPECT_EQ(head->GetContract(1)->GetID(), 1004);
    // Contract 1003 is in the same grouping but under the plain service, so its absence shows that
    // the grouping filters by its parent's service.
    EXPECT_EQ(head->IndexOfContract(1003), -1);
    // Loaded once: a contract added later shows only in a rebuilt tree.
    Exec("insert into dbo.Contract (ContractID, CustID, OutServiceID, EntityID) values (1006, 501, 41, 70)");
    EXPECT_EQ(head->GetContractCount(), 2);

    // Under "<No Service>" a grouping lists the contracts of every service.
    TServiceNode none;
    none.SetCustID(Customer);
    none.SetServiceID(-1);
    const int index = none.IndexOfGrouping(70);
    // Guards the GetGrouping call below against the -1 that a missing grouping gives.
    ASSERT_GE(index, 0);
    // The four are 1001, 1003, 1004 and the newly inserted 1006, which this separately built tree
    // does see.
    EXPECT_EQ(none.GetGrouping(index)->GetContractCount(), 4);
}

class CloneContractsTest : public BillingPresentationTest {
protected:
    // A stored plain contract with one period and one lease.
    std::shared_ptr<TOrvoContract> Source()
    {
        // The source is saved before it is returned, so it has an ID and stored rows to compare
        // with. The lease is there to show that it is not copied, the sales date to show that it
        // is.
        auto contract = NewContract(PlainService);
        AddPeriod(*contract, Standard, At(2024, 1, 1));
        AddLease(*contract, At(2024, 1, 1))->SetDescription(QStringLiteral("Support desk"));
        contract->SetSalesDate(At(2024, 1, 5));
        contract->Save();
        return contract;
    }
    // New groupings only: the fixture's own run up to ID 73.
    int Groupings(const char* Like)
    {
        // The ID bound matters for the pattern "Branch _", which would otherwise also count the
        // fixture's "Branch A".
        return Db().ExecSQLScalar(QStringLiteral("select count(*) from dbo.CustomerEntity where ID > 73 and Description like '%1'")
                                      .arg(QLatin1String(Like)))
            .toInt();
    }
};

TEST_F(CloneContractsTest, EachCopyGoesIntoANewGroupingNumberedFromTheFirstNumber)
{
    auto source = Source();
    // Remembered so that each copy can be shown to have a period row of its own instead of sharing
    // the source's.
    const int sourcePeriod = source->GetContractTariffTypes()->Get(0)->GetContractOutTariffTypeId();
    TBillingPresentation().CloneContracts(*source, QStringLiteral("Branch"), 3, 1);

    for (int n = 1; n <= 3; ++n) {
        SCOPED_TRACE(n);
        const QVariant grouping = Db().ExecSQLScalar(
            QStringLiteral("select ID from dbo.CustomerEntity where CustID = 501 and Description = 'Branch %1'").arg(n));
        // An invalid or null scalar means that no row was found; stopping here keeps toInt from
        // turning that into ID 0.
        ASSERT_TRUE(grouping.isValid() && !grouping.isNull());
        const QVariant copyID = Db().ExecSQLScalar(QStringLiteral("select ContractID from dbo.Contract where EntityID = %1").arg(grouping.toInt()));
        ASSERT_TRUE(copyID.isValid() && !copyID.isNull());
        EXPECT_NE(copyID.toInt(), source->GetID());
        // Loaded afresh, so the checks below are about what was stored and not about an object
        // left over from cloning.
        TOrvoContract copy;
        copy.Load(copyID.toInt());
        EXPECT_EQ(copy.GetCustomerID(), Customer);
        EXPECT_EQ(copy.GetOutServiceID(), PlainService);
        EXPECT_EQ(copy.GetSalesDate(), At(2024, 1, 5));
        EXPECT_TRUE(copy.GetActiveDate()->GetIsNull());
        EXPECT_EQ(copy.GetContractLeases()->Count(), 0);
        ASSERT_EQ(copy.GetContractTariffTypes()->GetCount(), 1);
        EXPECT_EQ(copy.GetContractTariffTypes()->Get(0)->GetTariffTypeID(), Standard);
        EXPECT_NE(copy.GetContractTariffTypes()->Get(0)->GetContractOutTariffTypeId(), sourcePeriod);
    }
    EXPECT_EQ(Groupings("Branch _"), 3);
    // The source keeps its grouping, lease and period.
    TOrvoContract again;
    again.Load(source->GetID());
    EXPECT_EQ(again.GetEntityID(), Grouping);
    EXPECT_EQ(again.GetContractLeases()->Count(), 1);
    // The highest ContractID is that of a copy, made after the source. One period there shows that
    // periods do not pile up from one copy to the next.
    EXPECT_EQ(Count("select count(*) from dbo.ContractOutTariffType where contractID = (select max(ContractID) from dbo.Contract)"), 1);
}

TEST_F(CloneContractsTest, AFailureInALaterCopyLeavesNoGroupingAndNoCopy)
{
    auto source = Source();
    const int contractsBefore = Count("select count(*) from dbo.Contract");
    // The second copy's insert fails after the first copy was written.
    dbengine::ProcedureDef original = *dbengine::FindProcedure(QStringLiteral("dbo.spInsertContract"));
    // The original definition is held by value, so it can be registered again after this altered
    // one has taken its place.
    dbengine::ProcedureDef failing = original;
    int inserts = 0;
    // The real body runs first, so the second contract row is already written when the error is
    // raised and the rollback has something to undo. The counter is held by reference, so this
    // procedure must not stay registered after the test function ends.
    failing.Body = [&inserts, body = original.Body](dbengine::ProcContext& c) {
        body(c);
        if (++inserts == 2)
            c.RaiseError(QStringLiteral("Injected failure in spInsertContract."));
    };
    dbengine::RegisterProcedure(failing);
    // The source was saved before the failing procedure was registered, so its insert is not
    // counted. The copies would be "Branch 5" to "Branch 7", and the failure strikes at the
    // second. ErrorOf hands back the message, which lets the next line restore the procedure.
    const QString error = ErrorOf([&] { TBillingPresentation().CloneContracts(*source, QStringLiteral("Branch"), 3, 5); });
    dbengine::RegisterProcedure(original);
    EXPECT_EQ(error, QStringLiteral("Injected failure in spInsertContract."));
    // Exactly two means that the third copy was not attempted after the failure.
    EXPECT_EQ(inserts, 2);
    EXPECT_EQ(Groupings("Branch %"), 0);
    EXPECT_EQ(Count("select count(*) from dbo.Contract"), contractsBefore);
}

TEST_F(CloneContractsTest, AGroupingNameLongerThanTheColumnIsRefusedBeforeAnythingIsWritten)
{
    auto source = Source();
    // With a blank and the number, 47 letters give 47 + 1 + 2 = 50 for 99 and 47 + 1 + 3 = 51 for
    // 100.
    const QString description(47, QLatin1Char('B'));
    // The first name ("… 99") has 50 characters and fits; the second ("… 100") does not.
    EXPECT_EQ(ErrorOf([&] { TBillingPresentation().CloneContracts(*source, description, 2, 99); }),
              QStringLiteral("The grouping description \"%1 100\" is longer than 50 characters").arg(description));
    // The pattern would also match the first name, which fits, so zero shows that all names are
    // checked before the first grouping is written.
    EXPECT_EQ(Groupings("BBB%"), 0);
}

} // namespace
