// Leases and allocations saved with their contract on a fresh database: the
// date order of line allocations, the duplicate-trigger check of active ones,
// cellular exclusions, thresholds, the SIM's return to stock and its transfer
// with the line to another contract inside the same transaction (inventory
// through recording fakes), and plain and inventory leases.
#include "contracts/contract/dm_Contracts.h"
#include "contracts/leases/dm_ContractLeases.h"
#include "testing/ActingUser.h"
#include "testing/ErrorText.h"
#include "contract_fixture.h"

#include <gtest/gtest.h>

namespace {

using namespace contracttest;
using orvotest::ErrorOf;

// Fixture for contracts saved with their leases. The helpers build contracts in memory and leave
// saving to the test, except SourceAndTarget, which needs stored IDs. Tests that check what was
// stored load it into a second object through Reloaded, so they see the database and not what the
// saved object still holds.
class ContractLeasesTest : public ContractDbTest {
protected:
    void SetUp() override
    {
        // The base goes first because it provides the database the following lines write to. The
        // exclusion detail 4 refers to status 1, so the status is inserted before it.
        ContractDbTest::SetUp();
        orvotest::ActAsAdministrator(Db());
        Exec("insert into dbo.LineAllocationExclusionStatus (id, Description) values (1, 'Short term')");
        Exec("insert into dbo.LineAllocationExclusionDetail (id, Description, LineAllocationExclusionStatusID) values (4, 'Roaming abroad', 1)");
    }
    // A stored cellular contract with one open period from 2024/01/01.
    std::shared_ptr<TOrvoContract> CellContract(int EntityID = Grouping)
    {
        // Nothing is saved here: the contract exists in memory only until the caller has added its
        // leases and calls Save.
        auto contract = NewContract(CellService);
        contract->SetEntityID(EntityID);
        AddPeriod(*contract, Standard, At(2024, 1, 1));
        return contract;
    }
    // The cast is unchecked and is valid only for a contract whose service keeps line allocations,
    // such as the one from CellContract. The contract holds the lease, so the pointer must not be
    // used after the contract is gone. Without Discon the allocation stays open.
    static TOrvoLineAllocation* AddAllocation(IOrvoContract& Contract, int LineID, rtl::TDateTime Active,
                                              std::optional<rtl::TDateTime> Discon = {})
    {
        auto* la = static_cast<TOrvoLineAllocation*>(AddLease(Contract, Active, Discon));
        la->SetLineID(LineID);
        return la;
    }
    // A stored contract with line 7 allocated, and another of the same customer in grouping 71.
    std::pair<std::shared_ptr<TOrvoContract>, std::shared_ptr<TOrvoContract>> SourceAndTarget()
    {
        // The target is stored first and without any allocation. After a transfer, its lease 0 can
        // therefore only be the line that was moved there.
        auto target = CellContract(71);
        target->Save();
        auto source = CellContract();
        AddAllocation(*source, 7, At(2024, 1, 1));
        source->Save();
        return {source, target};
    }
    // Loads into a new object, so values left in the one that was saved cannot make a check pass.
    std::shared_ptr<TOrvoContract> Reloaded(int ID)
    {
        auto contract = std::make_shared<TOrvoContract>();
        contract->Load(ID);
        return contract;
    }
};

// The allocations are added out of order: 7 from March, then 8 and 9, both from 1 January. Sorting
// by start puts 7 last, and on the equal start the closed allocation 9 goes before the open 8.
TEST_F(ContractLeasesTest, LineAllocationsAreWrittenInDateOrderEachWithItsExclusion)
{
    auto contract = CellContract();
    AddAllocation(*contract, 7, At(2024, 3, 1), At(2024, 3, 9));
    AddAllocation(*contract, 8, At(2024, 1, 1));
    AddAllocation(*contract, 9, At(2024, 1, 1), At(2024, 2, 1));
    contract->Save();
    // The IDs grow with each insert, so ordering by Id shows the sequence in which the save wrote
    // the rows.
    const auto q = Open(QStringLiteral("select LineID from dbo.ContractLease order by Id"));
    QList<int> lines;
    for (q->First(); !q->Eof(); q->Next())
        lines << q->Fields(0).AsInteger();
    EXPECT_EQ(lines, (QList<int>{9, 8, 7}));
    EXPECT_EQ(Count("select count(*) from dbo.LineAllocationExclusion where LineAllocExclDetailID is null"), 3)
        << "a cellular allocation without exclusion stores a null detail";
}

// The trigger check fails after Save has begun, so more than the message matters: neither the
// contract nor the lease may stay in the database, and the object has to carry -1 again so that it
// still counts as new.
TEST_F(ContractLeasesTest, AnActiveAllocationWithATriggerInUseAbortsTheWholeSave)
{
    auto contract = CellContract();
    AddAllocation(*contract, 7, At(2024, 1, 1))->SetTriggerNo(QStringLiteral("0215550009"));
    EXPECT_EQ(ErrorOf([&] { contract->Save(); }), QStringLiteral("Trigger No 0215550009 is already in use on line 0821110003."));
    EXPECT_EQ(Count("select count(*) from dbo.Contract"), 0);
    EXPECT_EQ(Count("select count(*) from dbo.ContractLease"), 0);
    EXPECT_EQ(contract->GetID(), -1);
}

// The trigger number is the one refused in the test before. Here one allocation ended on 1
// February and the other starts only on 1 July, so neither is active and the save goes through.
TEST_F(ContractLeasesTest, ADisconnectedOrFutureAllocationWithThatTriggerIsNotChecked)
{
    auto contract = CellContract();
    AddAllocation(*contract, 7, At(2024, 1, 1), At(2024, 2, 1))->SetTriggerNo(QStringLiteral("0215550009"));
    AddAllocation(*contract, 8, At(2024, 7, 1))->SetTriggerNo(QStringLiteral("0215550009"));
    contract->Save();
    EXPECT_EQ(Count("select count(*) from dbo.ContractLease"), 2);
}

TEST_F(ContractLeasesTest, AStoredUnchangedAllocationIsNotRewrittenButItsThresholdsAre)
{
    auto contract = CellContract();
    AddAllocation(*contract, 7, At(2024, 1, 1))->SetExclusionDetailID(4);
    contract->Save();
    auto loaded = Reloaded(contract->GetID());
    ASSERT_EQ(loaded->GetContractLeases()->Count(), 1);
    auto* la = static_cast<TOrvoLineAllocation*>(loaded->GetContractLeases()->GetLease(0));
    // Only the line's ID was given when the contract was built. The number, like the description
    // of the exclusion, is looked up while loading.
    EXPECT_EQ(la->GetLineNo(), QStringLiteral("0821110001"));
    EXPECT_EQ(la->GetExclusionDetailID(), 4);
    EXPECT_EQ(la->GetExclusionDetail(), QStringLiteral("Roaming abroad"));
    EXPECT_EQ(la->GetThresholdID1(), -1);
    // The first threshold gets a contact and an amount, the second an amount only. This shows that
    // a threshold is written for its contact and that the amount alone is not enough.
    la->SetThresholdContactID1(33);
    la->SetThresholdAmount1(rtl::Currency(250));
    la->SetThresholdAmount2(rtl::Currency(900)); // no contact: not written
    // Both procedures are watched although one is expected. The absence of spUpdateLineAllocation
    // from the calls is what proves that the allocation itself was not rewritten.
    ProcRecorder recorder({QStringLiteral("dbo.spUpdateLineAllocation"), QStringLiteral("dbo.spSaveThresholdAlertsForLineAllocation")});
    loaded->Save();
    EXPECT_EQ(recorder.Calls, (QStringList{"spSaveThresholdAlertsForLineAllocation"}));
    // The save writes the new threshold's ID back into the object, in place of the -1 it was
    // loaded with.
    EXPECT_GT(la->GetThresholdID1(), 0);

    auto again = Reloaded(contract->GetID());
    auto* read = static_cast<TOrvoLineAllocation*>(again->GetContractLeases()->GetLease(0));
    // Two fields are spoiled in memory first, so that Reload has to fetch them again for the
    // checks to hold.
    read->SetLineNo(QString());
    read->SetThresholdContactID1(0);
    read->Reload();
    EXPECT_EQ(read->GetLineNo(), QStringLiteral("0821110001"));
    EXPECT_EQ(read->GetThresholdID1(), la->GetThresholdID1());
    EXPECT_EQ(read->GetThresholdAmount1(), rtl::Currency(250));
    EXPECT_EQ(read->GetThresholdContactID1(), 33);
    EXPECT_EQ(read->GetThresholdID2(), -1);
}

TEST_F(ContractLeasesTest, AReturnedSimGoesBackToTheOfficeStockAccount)
{
    auto contract = CellContract();
    AddAllocation(*contract, 7, At(2024, 1, 1));
    contract->Save();
    auto loaded = Reloaded(contract->GetID());
    auto* la = static_cast<TOrvoLineAllocation*>(loaded->GetContractLeases()->GetLease(0));
    // Marked as changed by hand, because a stored allocation that counts as unchanged is not
    // written.
    la->SetIsModified(true);
    la->SetSimInventoryID(77);
    la->SetSimLocationCustID(Customer);
    la->SetOfficeStockCustID(900);
    la->SetSimReturnToStockEntityID(5);
    loaded->Save();
    // The order matters: the item first moves from account 501 to the stock account 900, and then
    // it is loaded and put in grouping 5.
    EXPECT_EQ(InventoryCalls(), (QStringList{"move item 77 from 501 to 900 grouping 5 reason 1", "item 77 load", "item 77 to grouping 5"}));
}

TEST_F(ContractLeasesTest, ASimAlreadyInTheOfficeStockStaysWhereItIs)
{
    auto contract = CellContract();
    AddAllocation(*contract, 7, At(2024, 1, 1));
    contract->Save();
    auto loaded = Reloaded(contract->GetID());
    auto* la = static_cast<TOrvoLineAllocation*>(loaded->GetContractLeases()->GetLease(0));
    la->SetIsModified(true);
    la->SetSimInventoryID(77);
    // The SIM's location and the office stock are the same account, 900. The return has nothing to
    // move then, and it leaves the grouping alone too, although grouping 5 is given.
    la->SetSimLocationCustID(900);
    la->SetOfficeStockCustID(900);
    la->SetSimReturnToStockEntityID(5);
    loaded->Save();
    EXPECT_TRUE(InventoryCalls().isEmpty());
}

// The transfer runs in both directions, with the SIM in different hands. On the way out it already
// belongs to the target's customer and only changes grouping. On the way back another account
// holds it, so it has to be moved.
TEST_F(ContractLeasesTest, ATransferMovesLineAndSimToTheOtherContractInTheSameTransaction)
{
    auto [source, target] = SourceAndTarget();

    auto loaded = Reloaded(source->GetID());
    auto* la = static_cast<TOrvoLineAllocation*>(loaded->GetContractLeases()->GetLease(0));
    la->SetIsModified(true);
    // The allocation ends at the last second of 1 June and the new one starts on 2 June, so the
    // line is neither free nor allocated twice in between.
    la->SetDisconDate(NullDate(At(2024, 6, 1, 23, 59, 59)));
    la->SetSimInventoryID(77);
    la->SetSimLocationCustID(Customer);
    la->SetRealocationContractID(target->GetID());
    la->SetRealocationDT(At(2024, 6, 2));
    loaded->Save();
    // Source and target belong to the same customer, 501, so no move between accounts is recorded.
    // The item is only put in the target's grouping, 71.
    EXPECT_EQ(InventoryCalls(), (QStringList{"item 77 load", "item 77 to grouping 71"}));
    EXPECT_EQ(Count(QStringLiteral("select count(*) from dbo.ContractLease where ContractID = %1 and LineID = 7 and DisconDate is null")
                        .arg(target->GetID()).toUtf8().constData()),
              1);

    // A SIM held by another account is moved by a transaction to the target's customer.
    InventoryCalls().clear();
    // The target is loaded again because the transfer stored the allocation through another
    // object. Its lease 0 is the line that has just arrived.
    auto moved = Reloaded(target->GetID());
    auto* back = static_cast<TOrvoLineAllocation*>(moved->GetContractLeases()->GetLease(0));
    back->SetIsModified(true);
    // The cellular dialog moves only a disconnected allocation.
    back->SetDisconDate(NullDate(At(2024, 6, 2, 23, 59, 59)));
    back->SetSimInventoryID(78);
    back->SetSimLocationCustID(OtherCustomer);
    back->SetRealocationContractID(source->GetID());
    back->SetRealocationDT(At(2024, 6, 3));
    moved->Save();
    // Here the move itself carries grouping 70, and no separate load and regrouping follows it,
    // unlike the transfer above.
    EXPECT_EQ(InventoryCalls(), (QStringList{"move item 78 from 502 to 501 grouping 70 reason 1"}));
}

TEST_F(ContractLeasesTest, AFailureInTheTargetContractsSaveUndoesTheTransfer)
{
    auto [source, target] = SourceAndTarget();
    auto loaded = Reloaded(source->GetID());
    auto* la = static_cast<TOrvoLineAllocation*>(loaded->GetContractLeases()->GetLease(0));
    la->SetIsModified(true);
    la->SetDisconDate(NullDate(At(2024, 6, 1, 23, 59, 59)));
    // The description serves as a marker on the source's row. If it is found afterwards, the
    // source's update survived the failure of the target.
    la->SetDescription(QStringLiteral("moved away"));
    la->SetRealocationContractID(target->GetID());
    la->SetRealocationDT(At(2024, 6, 2));
    // The recorder is created only now because SourceAndTarget inserts an allocation itself and
    // would run into the injected failure. From here on, the insert belongs to the target's save.
    ProcRecorder recorder({QStringLiteral("dbo.spInsertLineAllocation")});
    recorder.FailOn = QStringLiteral("spInsertLineAllocation");
    EXPECT_EQ(ErrorOf([&] { loaded->Save(); }), QStringLiteral("Injected failure in spInsertLineAllocation."));
    // The one row left is the source's original allocation. The SIM calls are checked as well,
    // since the recording fakes are not undone by a database rollback.
    EXPECT_EQ(Count("select count(*) from dbo.ContractLease"), 1);
    EXPECT_EQ(Count("select count(*) from dbo.ContractLease where Description = 'moved away'"), 0);
    EXPECT_TRUE(InventoryCalls().isEmpty());
}

TEST_F(ContractLeasesTest, PlainAndInventoryLeasesAreInsertedThenUpdatedWithTheirNewIDs)
{
    Exec("insert into dbo.Inventory (InventoryID, SerialNo) values (31, 'SN-31')");
    auto hardware = NewContract(HardwareService);
    AddPeriod(*hardware, Standard, At(2024, 1, 1));
    // The cast relies on the hardware service, whose leases are inventory allocations. The serial
    // number is not set here; it is read from the inventory row when the contract is loaded.
    auto* ia = static_cast<TOrvoInventoryAllocation*>(AddLease(*hardware, At(2024, 1, 1)));
    ia->SetInventoryID(31);
    hardware->Save();
    EXPECT_GT(ia->GetID(), 0);
    auto loaded = Reloaded(hardware->GetID());
    ASSERT_EQ(loaded->GetContractLeases()->Count(), 1);
    auto* read = static_cast<TOrvoInventoryAllocation*>(loaded->GetContractLeases()->GetLease(0));
    EXPECT_EQ(read->GetSerialNo(), QStringLiteral("SN-31"));
    EXPECT_EQ(read->GetOriginalDisconDateState(), TDisconDateState::ddsIsNull);

    auto plain = NewContract(PlainService);
    AddLease(*plain, At(2024, 1, 1));
    plain->Save();
    auto stored = Reloaded(plain->GetID());
    // The loaded contract now holds a stored lease and a new one. Saving updates the first and
    // inserts the second, in list order. The stored lease is updated without having been marked as
    // changed, unlike a line allocation.
    AddLease(*stored, At(2024, 2, 1));
    ProcRecorder recorder({QStringLiteral("dbo.spInsertContractLease"), QStringLiteral("dbo.spUpdateContractLease")});
    stored->Save();
    EXPECT_EQ(recorder.Calls, (QStringList{"spUpdateContractLease", "spInsertContractLease"}));
    // The new lease takes over the ID the database gave it, which is the highest because it was
    // inserted last.
    EXPECT_EQ(stored->GetContractLeases()->GetLease(1)->GetID(),
              Count("select max(Id) from dbo.ContractLease"));
}

TEST_F(ContractLeasesTest, EachStoredLeaseCountEndsOneSecondBeforeTheNextStarts)
{
    auto contract = NewContract(PlainService);
    // The later count is added first. After loading, the newest is entry 0 and stays open, while
    // the one from 1 January ends at 09:59:59 on 1 May, one second before the next begins at
    // 10:00. No end date is set in the test, so it is derived from the following start.
    for (auto [active, count] : {std::pair{At(2024, 5, 1, 10, 0, 0), 3}, std::pair{At(2024, 1, 1), 2}}) {
        auto* entry = static_cast<TOrvoContractActiveLeaseCount*>(contract->GetContractActiveLeaseCounts().Add());
        entry->SetActiveDate(active);
        entry->SetActiveLeaseCount(count);
    }
    contract->Save();
    auto loaded = Reloaded(contract->GetID());
    const TOrvoContractActiveLeaseCountList& counts = loaded->GetContractActiveLeaseCounts();
    ASSERT_EQ(counts.Count(), 2);
    EXPECT_EQ(counts.GetEntry(0)->GetActiveLeaseCount(), 3);
    EXPECT_TRUE(counts.GetEntry(0)->GetDisconDate()->GetIsNull());
    EXPECT_EQ(counts.GetEntry(1)->GetDisconDate()->GetDateTime(), At(2024, 5, 1, 9, 59, 59));
    EXPECT_NE(counts.GetEntry(1)->GetID(), 0);
    EXPECT_EQ(counts.GetLastActiveLeaseCount(), counts.GetEntry(0));
}

} // namespace
