// Leases and allocations in memory: the disconnection holder, the date
// questions of a lease list, the editability of saved dates and what Assign
// copies (thresholds and the confirmation password stay behind).
#include "inventory/items/un_ContractLeaseCustHistoryList.h"
#include "contracts/leases/un_GatewayLineAllocation.h"
#include "contracts/leases/un_InventoryAllocation.h"
#include "core/session/un_Default.h"
#include "period_helpers.h"

#include <QTreeWidgetItem>
#include <gtest/gtest.h>

namespace {

using periodtest::At;
using periodtest::NullDate;

// Builds leases, allocations and their lists directly in memory and checks what the models answer,
// with no database involved. The fixture pins the server clock, because the date a
// never-disconnected lease reports is derived from it. Tests fill a list through its own Add, cast
// the returned item to its concrete type, set it up, and then question the list or copy it with
// Assign. A disconnection date travels in a holder that pairs a null flag with a date, so the
// tests look at both halves. The parameterised suite covers editability separately and needs no
// clock.
class LeaseModelTest : public ::testing::Test {
protected:
    // The pinned time is mid-afternoon on purpose: a default of 23:59:59 on 10 June can then come
    // only from rounding to the end of the day, not from passing the clock through.
    void SetUp() override { TOrvoDefaults::SetServerClock([] { return At(2024, 6, 10, 14, 30, 0); }); }
    // The clock is static state shared by the whole test program, so an empty function is set
    // again to keep 10 June from leaking into later tests.
    void TearDown() override { TOrvoDefaults::SetServerClock({}); }

    // An empty Discon produces an open lease with a null holder. The returned pointer is the
    // list's own item, so a later change made through the list, such as DisconnectAll, can be read
    // from it.
    static TOrvoContractLease* Add(TOrvoContractLeaseList& List, rtl::TDateTime Active,
                                   std::optional<rtl::TDateTime> Discon, int InTariffTypeId = 0)
    {
        // The list hands back a base type. The static_cast is unchecked and relies on this list
        // creating contract leases.
        auto* lease = static_cast<TOrvoContractLease*>(List.Add());
        lease->SetActiveDate(Active);
        lease->SetDisconDate(NullDate(Discon));
        lease->SetInTariffTypeId(InTariffTypeId);
        return lease;
    }
};

TEST_F(LeaseModelTest, ANeverSetDisconnectionReadsNullOverTodaysLastSecondByTheServerClock)
{
    TOrvoLease lease;
    EXPECT_TRUE(lease.GetDisconDate()->GetIsNull());
    // Null flag and date are independent: the holder is null and still yields a usable date. Code
    // that reads only GetDateTime would take an open lease for one that ends tonight, so ask
    // GetIsNull first.
    EXPECT_EQ(lease.GetDisconDate()->GetDateTime(), At(2024, 6, 10, 23, 59, 59));
}

TEST_F(LeaseModelTest, SettingTheDisconnectionCopiesIntoTheLeasesOwnHolder)
{
    TOrvoLease lease;
    const INullDateTimePtr holder = lease.GetDisconDate();
    const INullDateTimePtr given = NullDate(At(2024, 2, 1));
    lease.SetDisconDate(given);
    // Compares pointers, not dates: the holder fetched before the set must still be the lease's
    // holder afterwards, so callers may keep it.
    EXPECT_EQ(lease.GetDisconDate(), holder);
    // Changing the given holder afterwards shows that values were copied; had the lease adopted
    // the pointer, it would turn null here as well.
    given->SetIsNull(true);
    EXPECT_FALSE(lease.GetDisconDate()->GetIsNull());
}

TEST_F(LeaseModelTest, DisconnectAllClosesOnlyOpenLeasesAndMarksOnlyThem)
{
    TOrvoContractLeaseList list;
    auto* open = Add(list, At(2024, 1, 1), {});
    auto* closed = Add(list, At(2024, 1, 1), At(2024, 4, 30, 23, 59, 59));
    list.DisconnectAll(At(2024, 5, 31, 23, 59, 59));
    EXPECT_EQ(open->GetDisconDate()->GetDateTime(), At(2024, 5, 31, 23, 59, 59));
    EXPECT_FALSE(open->GetDisconDate()->GetIsNull());
    EXPECT_TRUE(open->GetIsModified());
    EXPECT_EQ(closed->GetDisconDate()->GetDateTime(), At(2024, 4, 30, 23, 59, 59));
    // The flag is still down although Add called three setters on this lease, so those setters
    // leave it alone and the raised flag on the open lease comes from DisconnectAll.
    EXPECT_FALSE(closed->GetIsModified());
}

TEST_F(LeaseModelTest, EmptyListHasNoDatesAndNoActiveInTariffType)
{
    TOrvoContractLeaseList list;
    EXPECT_TRUE(list.GetFirstActiveDate()->GetIsNull());
    EXPECT_TRUE(list.GetLastActiveDate()->GetIsNull());
    EXPECT_TRUE(list.GetLastDisconDate()->GetIsNull());
    EXPECT_EQ(list.GetActiveLeaseCount(), 0);
    // No match is -1 rather than 0, which is the tariff type Add gives a lease by default.
    EXPECT_EQ(list.GetLastActiveInTariffTypeId(), -1);
}

TEST_F(LeaseModelTest, OneLeaseListHasItsActivationAsFirstAndLast)
{
    TOrvoContractLeaseList list;
    Add(list, At(2024, 3, 5, 8, 0, 0), {});
    EXPECT_EQ(list.GetFirstActiveDate()->GetDateTime(), At(2024, 3, 5, 8, 0, 0));
    EXPECT_EQ(list.GetLastActiveDate()->GetDateTime(), At(2024, 3, 5, 8, 0, 0));
}

TEST_F(LeaseModelTest, LastDisconnectionIsNullWhileAnyLeaseIsOpenThenTheLatestOfAll)
{
    TOrvoContractLeaseList list;
    auto* open = Add(list, At(2024, 1, 1), {});
    Add(list, At(2023, 1, 1), At(2024, 2, 1));
    Add(list, At(2023, 6, 1), At(2024, 3, 1));
    // Kept across the next change to check that the list refreshes one holder of its own instead
    // of handing out a new one per call.
    const INullDateTimePtr last = list.GetLastDisconDate();
    EXPECT_TRUE(last->GetIsNull());
    open->SetDisconDate(NullDate(At(2024, 2, 15)));
    // The result is dropped on purpose: the call is made for its recomputation, which the holder
    // fetched earlier must then show.
    list.GetLastDisconDate();
    EXPECT_FALSE(last->GetIsNull()) << "the caller's holder sees the recomputation";
    // With the open lease now closed on 15 February, the candidates are 15 February, 1 February
    // and 1 March, and the latest wins. The activation dates below likewise go by value: the first
    // item in the list holds the last activation.
    EXPECT_EQ(last->GetDateTime(), At(2024, 3, 1));
    EXPECT_EQ(list.GetFirstActiveDate()->GetDateTime(), At(2023, 1, 1));
    EXPECT_EQ(list.GetLastActiveDate()->GetDateTime(), At(2024, 1, 1));
}

TEST_F(LeaseModelTest, ActiveCountAndLastActiveInTariffTypeFollowListOrder)
{
    TOrvoContractLeaseList list;
    // Type 40 has the latest activation but is already disconnected, so it is passed over; 41 is
    // the first open lease in list order and 42 the second, giving a count of 2 and the answer 41.
    Add(list, At(2024, 5, 1), At(2024, 5, 2), 40);
    Add(list, At(2024, 4, 1), {}, 41);
    Add(list, At(2024, 3, 1), {}, 42);
    EXPECT_EQ(list.GetActiveLeaseCount(), 2);
    EXPECT_EQ(list.GetLastActiveInTariffTypeId(), 41);
    list.DisconnectAll(At(2024, 6, 1));
    EXPECT_EQ(list.GetLastActiveInTariffTypeId(), -1);
}

// Saved, Loaded and Unlocked are put into the lease; the two Editable fields are the expected
// answers.
struct EditabilityCase {
    const char* Name;
    bool Saved;
    TDisconDateState Loaded;
    bool Unlocked;
    bool ActiveEditable;
    bool DisconEditable;
};

class LeaseEditabilityTest : public ::testing::TestWithParam<EditabilityCase> {};

TEST_P(LeaseEditabilityTest, SavedDatesAreLockedUnlessUnlocked)
{
    const EditabilityCase& c = GetParam();
    TOrvoContractLease lease;
    lease.SetIsSaved(c.Saved);
    // Only the loaded state is set, never a disconnection date. The saved and disconnected case is
    // therefore locked by what was loaded, even though the lease's current holder is still null.
    lease.SetOriginalDisconDateState(c.Loaded);
    lease.SetIsEditable(c.Unlocked);
    EXPECT_EQ(lease.IsActiveEditable(), c.ActiveEditable);
    EXPECT_EQ(lease.IsDisconEditable(), c.DisconEditable);
}

// A new lease is open in both dates. Once saved, the activation locks, while a null disconnection
// stays editable so the lease can still be closed; a loaded disconnection locks too, and unlocking
// frees both. Name becomes the test's suffix, so it must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    States, LeaseEditabilityTest,
    ::testing::Values(EditabilityCase{"New", false, TDisconDateState::ddsNone, false, true, true},
                      EditabilityCase{"SavedActive", true, TDisconDateState::ddsIsNull, false, false, true},
                      EditabilityCase{"SavedDisconnected", true, TDisconDateState::ddsIsNotNull, false, false, false},
                      EditabilityCase{"SavedDisconnectedUnlocked", true, TDisconDateState::ddsIsNotNull, true, true, true}),
    [](const auto& Info) { return std::string(Info.param.Name); });

TEST_F(LeaseModelTest, ANewLineAllocationHasNoLineSimOrExclusionAndNoThresholdContacts)
{
    TOrvoLineAllocation la;
    EXPECT_EQ(la.GetLineID(), -1);
    EXPECT_EQ(la.GetSimInventoryID(), -1);
    EXPECT_EQ(la.GetExclusionDetailID(), -1);
    EXPECT_EQ(la.GetOriginalExclusionDetailID(), -1);
    EXPECT_EQ(la.GetOfficeStockCustID(), -1);
    EXPECT_EQ(la.GetSimReturnToStockEntityID(), -1);
    EXPECT_EQ(la.GetRealocationContractID(), -1);
    // Contacts start at 0, unlike the IDs above, so a check for -1 would not recognise an unset
    // contact.
    EXPECT_EQ(la.GetThresholdContactID1(), 0);
    EXPECT_EQ(la.GetThresholdContactID2(), 0);
    EXPECT_EQ(la.GetOriginalDisconDateState(), TDisconDateState::ddsNone);
    EXPECT_TRUE(la.IsActive());
}

TEST_F(LeaseModelTest, AssigningALineAllocationKeepsTheTargetsThresholdsAndSkipsUsageValues)
{
    TOrvoLineAllocation source;
    source.SetID(5);
    source.SetLineID(77);
    source.SetTriggerNo(QStringLiteral("0215550001"));
    source.SetThresholdID1(900);
    source.SetThresholdContactID1(12);
    source.SetAccumulatedValue(15.5);
    source.SetInService(QStringLiteral("Cell"));
    source.FGnpMnp = TNullBoolean(1);
    source.SetContractID(3);
    source.GetLastModifiedBy()->SetLastName(QStringLiteral("Mokoena"));

    TOrvoLineAllocation target;
    // Values that differ from both the source and the defaults, so that copying and resetting
    // would each be noticed.
    target.SetThresholdID1(100);
    target.SetThresholdContactID1(4);
    target.Assign(source);
    EXPECT_EQ(target.GetID(), 5);
    EXPECT_EQ(target.GetLineID(), 77);
    EXPECT_EQ(target.GetTriggerNo(), QStringLiteral("0215550001"));
    EXPECT_EQ(target.GetContractID(), 3);
    EXPECT_EQ(target.GetLastModifiedBy()->GetLastName(), QStringLiteral("Mokoena"));
    EXPECT_EQ(int(target.FGnpMnp), 1);
    EXPECT_EQ(target.GetThresholdID1(), 100);
    EXPECT_EQ(target.GetThresholdContactID1(), 4);
    EXPECT_EQ(target.GetAccumulatedValue(), 0.0);
    EXPECT_TRUE(target.GetInService().isEmpty());
}

TEST_F(LeaseModelTest, AssigningAGatewayAllocationDoesNotCopyTheConfirmation)
{
    TOrvoGatewayLineAllocation source;
    source.SetPassword(QStringLiteral("s3cret!"));
    source.SetConfirmPassword(QStringLiteral("s3cret!"));
    source.SetEmailAddr(QStringLiteral("a@example.org"));
    source.SetCellNo(QStringLiteral("0821234567"));
    source.SetPrepaid(true);
    TOrvoGatewayLineAllocation target;
    target.Assign(source);
    EXPECT_EQ(target.GetPassword(), QStringLiteral("s3cret!"));
    EXPECT_EQ(target.GetEmailAddr(), QStringLiteral("a@example.org"));
    EXPECT_EQ(target.GetCellNo(), QStringLiteral("0821234567"));
    EXPECT_TRUE(target.GetPrepaid());
    EXPECT_TRUE(target.GetConfirmPassword().isEmpty());
}

TEST_F(LeaseModelTest, AssigningAListCarriesEachAllocationsThresholdsWithIt)
{
    // The form puts a new allocation at the head of its list; the contract
    // takes the list back item by item.
    TOrvoLineAllocationList contractList;
    auto* stored = static_cast<TOrvoLineAllocation*>(contractList.Add());
    stored->SetID(8);
    stored->SetThresholdID1(900);
    stored->SetThresholdContactID1(12);

    TOrvoLineAllocationList formList;
    auto* fresh = static_cast<TOrvoLineAllocation*>(formList.Add());
    // Sets the contact explicitly, so the fresh item has a known value to compare after the list
    // copy.
    fresh->SetThresholdContactID1(0);
    auto* again = static_cast<TOrvoLineAllocation*>(formList.Add());
    again->Assign(*stored);
    // Assign leaves thresholds behind, so they are carried over in a second step, source first and
    // target second. Without it the 900 would stop here.
    CopyLineAllocationThreshold(*stored, *again);

    // The contract list held ID 8 at position 0 and must now hold it at position 1. Matching items
    // by position without moving thresholds would leave 900 on the new allocation, and a plain
    // item Assign would lose it.
    contractList.Assign(formList);
    ASSERT_EQ(contractList.Count(), 2);
    EXPECT_EQ(contractList.GetAllocation(0)->GetID(), 0);
    EXPECT_EQ(contractList.GetAllocation(0)->GetThresholdID1(), -1);
    EXPECT_EQ(contractList.GetAllocation(0)->GetThresholdContactID1(), 0);
    EXPECT_EQ(contractList.GetAllocation(1)->GetID(), 8);
    EXPECT_EQ(contractList.GetAllocation(1)->GetThresholdID1(), 900);
}

TEST_F(LeaseModelTest, AssigningAnInventoryAllocationCopiesItemAndSerial)
{
    TOrvoInventoryAllocation source;
    source.SetInventoryID(31);
    source.SetSerialNo(QStringLiteral("SN-31"));
    source.SetActiveDate(At(2024, 1, 2));
    TOrvoInventoryAllocation target;
    target.Assign(source);
    EXPECT_EQ(target.GetInventoryID(), 31);
    EXPECT_EQ(target.GetSerialNo(), QStringLiteral("SN-31"));
    EXPECT_EQ(target.GetActiveDate(), At(2024, 1, 2));
}

TEST_F(LeaseModelTest, CustomerHistoryRowShowsAccountAndDates)
{
    TOrvoContractLeaseCustHistory row;
    row.SetAcctNo(QStringLiteral("AC001"));
    row.SetAcctName(QStringLiteral("Acme"));
    row.SetActiveDate(At(2024, 1, 2, 3, 4, 5));
    QTreeWidgetItem item;
    row.AssignTo(item);
    EXPECT_EQ(item.text(0), QStringLiteral("AC001"));
    EXPECT_EQ(item.text(1), QStringLiteral("Acme"));
    EXPECT_EQ(item.text(2), QStringLiteral("2024/01/02 03:04:05"));
    EXPECT_TRUE(item.text(3).isEmpty());
    // Changes the row's own holder in place; the false clears the null flag, which is what makes
    // column 3 show a date on the next AssignTo.
    row.GetDisconDate()->SetDateTime(false, At(2024, 2, 3, 4, 5, 6));
    row.AssignTo(item);
    EXPECT_EQ(item.text(3), QStringLiteral("2024/02/03 04:05:06"));
}

} // namespace

namespace {

TEST_F(LeaseModelTest, LineAllocationsAreWrittenByActivationThenDisconnectionOpenOnesLast)
{
    TOrvoLineAllocationList list;
    auto add = [&](int ID, rtl::TDateTime Active, std::optional<rtl::TDateTime> Discon) {
        auto* la = static_cast<TOrvoLineAllocation*>(list.Add());
        la->SetID(ID);
        la->SetActiveDate(Active);
        la->SetDisconDate(NullDate(Discon));
    };
    add(1, At(2024, 3, 1), At(2024, 3, 9));
    add(2, At(2024, 1, 1), {});
    add(3, At(2024, 1, 1), At(2024, 2, 1));
    // Differs from items 2 and 3 only in the field after the seconds, so activation is compared
    // more finely than by day or second.
    add(4, At(2024, 1, 1, 0, 0, 0, 5), {});
    std::vector<int> ids;
    for (TOrvoLineAllocation* la : list.InSaveOrder())
        ids.push_back(la->GetID());
    // Items 2 and 3 share an activation, so the closed 3 precedes the open 2. Item 4 follows with
    // its slightly later activation, and item 1 comes last although it is closed: disconnection
    // only breaks ties.
    EXPECT_EQ(ids, (std::vector<int>{3, 2, 4, 1}));
}

} // namespace
