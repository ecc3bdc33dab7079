// The lease dialog (saved-date locks, date order, the contract's minimum
// disconnection date), the line allocation dialog (line required, FST
// trigger rule, automatic line numbers) and the inventory allocation dialog.
#include "platform/ui/ui_WindowFrame.h"
#include "allocation_fixture.h"
#include "contracts/allocations/fm_InventoryAllocation.h"
#include "contracts/allocations/fm_LineAllocation.h"
#include "shell/frames/kvxLabelEditButton_X.h"

#include <QLabel>
#include <QLineEdit>
#include <gtest/gtest.h>

namespace {

using namespace allocationtest;

// Uses AllocationTest unchanged. The tests steer the dialog through the fixture's fields Held,
// StatusApplies, BillingStatus and MinDiscon, which they set before creating the dialog concerned,
// and read the outcome of a save as the text from SaveOf.
class LeaseDialogTest : public AllocationTest {};

TEST_F(LeaseDialogTest, ANewLeaseStartsTodayAtMidnightWithAnOpenDisconnectionAtTheDaysEnd)
{
    std::unique_ptr<TfmContractLease> f(TfmBasic::Create<TfmContractLease>());
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Contract Lease"));
    // The expected day is written out, so the test relies on the fixture's "today" being 15 June
    // 2024 and not the real date.
    EXPECT_EQ(f->GetContractLease()->GetActiveDate(), At(2024, 6, 15));
    // The picker is null, meaning no disconnection, and yet holds a date and time. A user who
    // fills it in starts from 23:59:59 of the same day, which is not before the midnight
    // activation.
    EXPECT_TRUE(f->eldtpDisconDateTime->IsNull());
    EXPECT_EQ(f->eldtpDisconDateTime->DateTime(), rtl::ToQDateTime(At(2024, 6, 15, 23, 59, 59)));
    // -1 is the ID of a lease that has not been saved; a saved one shows its own, as the lease
    // with ID 6 does further down.
    EXPECT_EQ(f->GetContractLease()->GetID(), -1);
    EXPECT_FALSE(f->StatusApplies());
    EXPECT_TRUE(f->eldtpActiveDateTime->isEnabled());
    EXPECT_TRUE(f->eldtpDisconDateTime->isEnabled());
}

TEST_F(LeaseDialogTest, TheDisconnectionMayEqualTheActivationButNotPrecedeIt)
{
    struct Case {
        rtl::TDateTime Discon;
        QString Error;
    };
    // The boundary is tried to the second against an activation at 10:00:00: the same moment is
    // accepted, while 09:59:59 is refused. The message says "after", but equality passes.
    const Case cases[] = {
        {At(2024, 3, 1, 10, 0, 0), QStringLiteral("no error")},
        {At(2024, 3, 1, 9, 59, 59), QStringLiteral("The \"disconnection date\" must be after the activation date.")},
    };
    for (const Case& c : cases) {
        std::unique_ptr<TfmContractLease> f(TfmBasic::Create<TfmContractLease>());
        Pick(*f->eldtpActiveDateTime, At(2024, 3, 1, 10, 0, 0));
        Pick(*f->eldtpDisconDateTime, c.Discon);
        EXPECT_EQ(SaveOf(*f), c.Error);
        // The dialog may end as accepted only when the save raised no error, so a refused save
        // must leave the result at something else.
        EXPECT_EQ(f->result() == QDialog::Accepted, c.Error == QStringLiteral("no error"));
    }
}

TEST_F(LeaseDialogTest, SavedDatesAreLockedUntilUnlocked)
{
    // Held is filled before the dialog is created, and the same entry serves both dialogs of this
    // test.
    Held = {157};
    std::unique_ptr<TfmContractLease> f(TfmBasic::Create<TfmContractLease>());
    f->SetContractLease(SavedLease(5, At(2024, 1, 1)));
    EXPECT_FALSE(f->eldtpActiveDateTime->isEnabled());
    // This lease has no disconnection date yet, so there is no saved one to protect and the field
    // stays open for disconnecting the lease.
    EXPECT_TRUE(f->eldtpDisconDateTime->isEnabled());
    // trigger() does nothing on a disabled QAction, so the checked state below also shows that the
    // action is available to this user. It works as a toggle: the second trigger locks the date
    // again.
    f->actUnlockSavedDates->trigger();
    EXPECT_TRUE(f->actUnlockSavedDates->isChecked());
    EXPECT_TRUE(f->eldtpActiveDateTime->isEnabled());
    f->actUnlockSavedDates->trigger();
    EXPECT_FALSE(f->eldtpActiveDateTime->isEnabled());

    std::unique_ptr<TfmContractLease> closed(TfmBasic::Create<TfmContractLease>());
    // The third argument is the disconnection date. With both dates saved, both pickers are
    // locked.
    closed->SetContractLease(SavedLease(6, At(2024, 1, 1), At(2024, 2, 1)));
    EXPECT_FALSE(closed->eldtpActiveDateTime->isEnabled());
    EXPECT_FALSE(closed->eldtpDisconDateTime->isEnabled());
    EXPECT_EQ(closed->GetID(), 6);
}

TEST_F(LeaseDialogTest, AnActiveLeaseMayNotBeDisconnectedBeforeTheContractsMinimumDate)
{
    StatusApplies = true;
    BillingStatus = TBillingStatus::bsAfter;
    // The limit is inclusive. Noon on 29 June is refused, and midnight at the start of 30 June,
    // the very moment of the minimum, is accepted.
    MinDiscon = At(2024, 6, 30);
    std::unique_ptr<TfmContractLease> f(TfmBasic::Create<TfmContractLease>());
    f->SetContractLease(SavedLease(5, At(2024, 1, 1)));
    EXPECT_FALSE(f->lblMinDisconDt->isHidden());
    EXPECT_EQ(f->eldtpMinDisconDT->text(), QStringLiteral("2024/06/30"));
    Pick(*f->eldtpDisconDateTime, At(2024, 6, 29, 12, 0, 0));
    EXPECT_EQ(SaveOf(*f), QStringLiteral("Contract Discon date may not be before 2024/06/30"));
    // The same dialog is saved again after a refusal, so a refused save must leave it usable for a
    // corrected date.
    Pick(*f->eldtpDisconDateTime, At(2024, 6, 30));
    EXPECT_EQ(SaveOf(*f), QStringLiteral("no error"));

    // A lease that was disconnected already keeps its earlier date.
    Held = {157};
    std::unique_ptr<TfmContractLease> closed(TfmBasic::Create<TfmContractLease>());
    // The minimum of 30 June is still in force. This lease was saved with 1 June and is moved to 2
    // June, also too early for the minimum, and must save all the same. The dates have to be
    // unlocked first, as a saved disconnection date cannot be edited otherwise.
    closed->SetContractLease(SavedLease(6, At(2024, 1, 1), At(2024, 6, 1)));
    closed->actUnlockSavedDates->trigger();
    Pick(*closed->eldtpDisconDateTime, At(2024, 6, 2));
    EXPECT_EQ(SaveOf(*closed), QStringLiteral("no error"));
}

TEST_F(LeaseDialogTest, TheMinimumDateShowsNotAllowedOrNoneAndOnlyWhenTheStatusApplies)
{
    struct Case {
        bool Applies;
        TBillingStatus Status;
        std::optional<rtl::TDateTime> Min;
        QString Shown;
    };
    // In the first row a date is available, but a status in progress takes precedence and shows
    // "Not allowed". In the second there is no date to show. In the third the status does not
    // apply, so the field is hidden and its text stays empty even though a minimum is set.
    const Case cases[] = {
        {true, TBillingStatus::bsInProgress, At(2024, 6, 30), QStringLiteral("Not allowed")},
        {true, TBillingStatus::bsBefore, std::nullopt, QStringLiteral("None")},
        {false, TBillingStatus::bsBefore, At(2024, 6, 30), QString()},
    };
    for (const Case& c : cases) {
        // The three fields are set before the dialog of this row is created, so it starts with the
        // values of its own row.
        StatusApplies = c.Applies;
        BillingStatus = c.Status;
        MinDiscon = c.Min;
        std::unique_ptr<TfmContractLease> f(TfmBasic::Create<TfmContractLease>());
        f->SetContractLease(SavedLease(5, At(2024, 1, 1)));
        EXPECT_EQ(f->eldtpMinDisconDT->isHidden(), !c.Applies);
        EXPECT_EQ(f->eldtpMinDisconDT->text(), c.Shown);
    }
}

TEST_F(LeaseDialogTest, TheAsOnPickerIsForUsersWithTheDebugRightOnly)
{
    std::unique_ptr<TfmContractLease> without(TfmBasic::Create<TfmContractLease>());
    EXPECT_TRUE(without->eldtpAsOnDate->isHidden());
    // Held changes between the two creations: the first dialog starts without this entry, the
    // second with it.
    Held = {450};
    std::unique_ptr<TfmContractLease> with(TfmBasic::Create<TfmContractLease>());
    EXPECT_FALSE(with->eldtpAsOnDate->isHidden());
    // The picker is offered without a date, so having the right does not by itself choose one.
    EXPECT_TRUE(with->eldtpAsOnDate->IsNull());
}

class LineAllocationDialogTest : public AllocationTest {};

TEST_F(LineAllocationDialogTest, ALineMustBeChosenUnlessTheServiceNumbersItsLines)
{
    std::unique_ptr<TfmLineAllocation> f(TfmBasic::Create<TfmLineAllocation>());
    f->SetOutServiceID(CellService);
    EXPECT_EQ(SaveOf(*f), QStringLiteral("A line must be selected."));
    // The field carries an ID and a text separately, and both reach the allocation: the ID becomes
    // its LineID and the text its LineNo. Setting one does not fill in the other here, so the test
    // sets both.
    f->lebLineNo->SetID(7);
    f->lebLineNo->EditControl().SetText(QStringLiteral("0821110001"));
    EXPECT_EQ(SaveOf(*f), QStringLiteral("no error"));
    auto* allocation = static_cast<TOrvoLineAllocation*>(f->GetContractLease());
    EXPECT_EQ(allocation->GetLineID(), 7);
    EXPECT_EQ(allocation->GetLineNo(), QStringLiteral("0821110001"));
    // The save marks the allocation as modified; the cancel test below checks that it stays
    // unmarked without a successful save.
    EXPECT_TRUE(allocation->GetIsModified());
}

// Under a window manager the dialog's title bar shows its whole title: the
// dialog is as wide as the title and the title bar's buttons need.
TEST_F(LineAllocationDialogTest, TheDialogIsWideEnoughForItsTitle)
{
    std::unique_ptr<TfmLineAllocation> f(TfmBasic::Create<TfmLineAllocation>());
    f->SetOutServiceID(CellService);
    // The dialog is shown before its width is compared, so that the measured width is the one it
    // has on screen. TitleBarWidthNeed is asked about this very dialog, so no fixed number of
    // pixels is expected.
    f->show();
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Line Allocation"));
    EXPECT_GE(f->width(), ui::TitleBarWidthNeed(*f));
    f->hide();
}

TEST_F(LineAllocationDialogTest, AnAutomaticallyNumberingServiceShowsNoLineFieldAndSavesWithoutALine)
{
    // The service numbers its own lines from here on, so the dialog must both hide the line field
    // and drop the check that a line was selected.
    Exec("update dbo.Service set AutoLineNo = 1 where serviceID = 41");
    std::unique_ptr<TfmLineAllocation> f(TfmBasic::Create<TfmLineAllocation>());
    f->SetOutServiceID(CellService);
    EXPECT_TRUE(f->lebLineNo->isHidden());
    EXPECT_EQ(SaveOf(*f), QStringLiteral("no error"));

    std::unique_ptr<TfmLineAllocation> ignoring(TfmBasic::Create<TfmLineAllocation>());
    // Same service, but the flag tells the dialog to disregard the automatic numbering, so the
    // line field is back and can be used. The flag is given before the service.
    ignoring->SetIgnoreAutoLineNo(true);
    ignoring->SetOutServiceID(CellService);
    EXPECT_FALSE(ignoring->lebLineNo->isHidden());
    EXPECT_TRUE(ignoring->lebLineNo->isEnabled());
}

TEST_F(LineAllocationDialogTest, ANewFstAllocationNeedsALineWithATriggerNumber)
{
    for (const int fst : {213, 214}) {
        std::unique_ptr<TfmLineAllocation> f(TfmBasic::Create<TfmLineAllocation>());
        f->SetOutServiceID(fst);
        f->lebLineNo->SetID(7);
        EXPECT_EQ(SaveOf(*f), QStringLiteral("A line without a Trigger Number may NOT be allocated to an FST contract."));
    }
    // A stored allocation is not checked.
    TOrvoLineAllocation stored;
    stored.Assign(SavedLease(5, At(2024, 1, 1)));
    // The same line and service that were just refused. What differs is that this allocation was
    // saved before, so an existing one can still be edited.
    stored.SetLineID(7);
    std::unique_ptr<TfmLineAllocation> f(TfmBasic::Create<TfmLineAllocation>());
    f->SetContractLease(stored);
    f->SetOutServiceID(213);
    EXPECT_EQ(SaveOf(*f), QStringLiteral("no error"));
}

TEST_F(LineAllocationDialogTest, CancelLeavesTheAllocationUnmodified)
{
    std::unique_ptr<TfmLineAllocation> f(TfmBasic::Create<TfmLineAllocation>());
    f->SetOutServiceID(CellService);
    (void)SaveOf(*f);
    // The save before this is refused for want of a line. Neither that attempt nor the cancel may
    // mark the allocation as modified, or the caller would take it for a change.
    f->actCancel->Execute();
    EXPECT_FALSE(f->GetContractLease()->GetIsModified());
    EXPECT_NE(f->result(), QDialog::Accepted);
}

class InventoryAllocationDialogTest : public AllocationTest {};

TEST_F(InventoryAllocationDialogTest, AnItemMustBeChosenAndTheNoteShowsForANewAllocationOnly)
{
    std::unique_ptr<TfmInventoryAllocation> f(TfmBasic::Create<TfmInventoryAllocation>());
    EXPECT_FALSE(f->lblNote->isHidden());
    EXPECT_EQ(SaveOf(*f), QStringLiteral("An inventory item must be selected."));
    // The date check comes first.
    Pick(*f->eldtpActiveDateTime, At(2024, 3, 1));
    // No item has been chosen yet, so two checks could refuse this save. The text of the date
    // check shows which of them runs first.
    Pick(*f->eldtpDisconDateTime, At(2024, 2, 1));
    EXPECT_EQ(SaveOf(*f), QStringLiteral("The \"disconnection date\" must be after the activation date."));

    TOrvoInventoryAllocation stored;
    stored.Assign(SavedLease(5, At(2024, 1, 1)));
    stored.SetInventoryID(31);
    stored.SetSerialNo(QStringLiteral("SN-31"));
    std::unique_ptr<TfmInventoryAllocation> saved(TfmBasic::Create<TfmInventoryAllocation>());
    saved->SetContractLease(stored);
    EXPECT_TRUE(saved->lblNote->isHidden());
    // The field shows the serial number, while the inventory ID travels beside it and must come
    // through the save unchanged.
    EXPECT_EQ(saved->lebInventory->EditControl().GetText(), QStringLiteral("SN-31"));
    EXPECT_EQ(SaveOf(*saved), QStringLiteral("no error"));
    auto* allocation = static_cast<TOrvoInventoryAllocation*>(saved->GetContractLease());
    EXPECT_EQ(allocation->GetInventoryID(), 31);
}

TEST_F(InventoryAllocationDialogTest, ANewAllocationPicksAmongTheCustomersItemsAndASavedOneOpensItsItem)
{
    int askedFor = 0;
    int shown = 0;
    // This picker reports a choice by writing the ID and the serial number through its reference
    // parameters and returning true. The lambda captures the counters above by reference, and they
    // are declared first so that they outlive the hooks.
    orvotest::ScopedHook<decltype(TfmInventoryAllocation::PickItem)> pick{
        TfmInventoryAllocation::PickItem, [&](int CustID, int& ID, QString& SerialNo) {
            askedFor = CustID;
            ID = 44;
            SerialNo = QStringLiteral("SN-44");
            return true;
        }};
    orvotest::ScopedHook<decltype(TfmInventoryAllocation::ShowItem)> show{TfmInventoryAllocation::ShowItem,
                                                                        [&](int ID) { shown = ID; }};
    std::unique_ptr<TfmInventoryAllocation> f(TfmBasic::Create<TfmInventoryAllocation>());
    // The customer is set before the action runs, since the picker receives it to limit the items
    // it offers; askedFor records what was passed.
    f->SetCustID(Customer);
    f->actViewInventories->Execute();
    EXPECT_EQ(askedFor, Customer);
    EXPECT_EQ(f->lebInventory->GetID(), 44);
    EXPECT_EQ(f->lebInventory->EditControl().GetText(), QStringLiteral("SN-44"));

    TOrvoInventoryAllocation stored;
    stored.Assign(SavedLease(5, At(2024, 1, 1)));
    stored.SetInventoryID(31);
    std::unique_ptr<TfmInventoryAllocation> saved(TfmBasic::Create<TfmInventoryAllocation>());
    saved->SetContractLease(stored);
    // The same action takes the other path for a saved allocation: it calls ShowItem with the
    // stored ID 31 and does not ask for another item.
    saved->actViewInventories->Execute();
    EXPECT_EQ(shown, 31);
}

} // namespace
