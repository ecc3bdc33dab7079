// The lease list frames of the contract form: the active-lease limit on
// insert (refused, replacing the single lease, the first count entry from the
// service's default), lowering the maximum on a disconnection, the BRM
// warning, the find box, and the dialog each kind of frame opens.
#include "allocation_fixture.h"
#include "contracts/allocations/fm_CellularLineAllocation.h"
#include "contracts/allocations/fm_GatewayLineAllocation.h"
#include "contracts/allocations/fr_ContractLeases.h"
#include "contracts/allocations/fr_InventoryAllocations.h"
#include "contracts/allocations/fr_LineAllocations.h"
#include "testing/ui/ModalResponder.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

using namespace allocationtest;

// The line break is part of the expected text. Two tests use the question, so a change of its
// wording has to be made only here.
const QString LowerQuestion = QStringLiteral("Would you like to reduce the maximum active\r\nlease count for this contract?");

// Gives each test a fresh TfrContractLeases on PlainService and Customer. GiveLeases and
// GiveMaximum fill the two lists that the frame weighs against each other, NewLeaseFrom and
// DisconnectAt act as the user inside the lease dialog, and Leases and Counts read back what the
// frame holds afterwards. Warnings counts the calls of the frame's no-allocation check.
class LeaseFrameTest : public AllocationTest {
protected:
    void SetUp() override
    {
        AllocationTest::SetUp();
        Frame.reset(TfrBasic::Create<TfrContractLeases>());
        Frame->SetOutServiceID(PlainService);
        Frame->SetCustID(Customer);
        // The service and the customer are given first. The line frame refuses to initialise
        // without its service, so this order is worth keeping for the frames in general.
        Frame->Initialise();
        // The count shows whether an action went through: the tests expect one call after a
        // completed insert or edit, and none after a refused or cancelled one.
        Frame->CheckNoAllocationWarningProc = [this] { ++Warnings; };
    }
    void TearDown() override
    {
        // The frame is taken down before the base class undoes its own set-up, in the reverse
        // order of SetUp.
        Frame.reset();
        AllocationTest::TearDown();
    }
    // Leases active from the 1st of successive months, the first newest.
    void GiveLeases(int Active, int Closed = 0)
    {
        TOrvoContractLeaseList leases;
        for (int i = 0; i < Active + Closed; ++i) {
            auto* lease = static_cast<TOrvoContractLease*>(leases.Add());
            // GiveLeases(1, 1) makes lease 10 from 1 May, still open, and lease 11 from 1 April,
            // closed on 20 May. The month is 5 - i, so at most five leases can be asked for; a
            // sixth would fall in month 0.
            lease->Assign(SavedLease(10 + i, At(2024, 5 - i, 1), i < Active ? std::nullopt : std::optional(At(2024, 5, 20))));
            lease->SetDescription(QStringLiteral("Lease %1").arg(10 + i));
        }
        Frame->SetContractLeases(leases);
    }
    void GiveMaximum(int Maximum, rtl::TDateTime Active = At(2024, 1, 1))
    {
        TOrvoContractActiveLeaseCountList counts;
        auto* entry = static_cast<TOrvoContractActiveLeaseCount*>(counts.Add());
        // One entry with an ID, as if it had been saved. By default it starts on 1 January, no
        // later than the leases that GiveLeases can make. A maximum of -1 means no limit.
        entry->SetID(3);
        entry->SetActiveDate(Active);
        entry->SetActiveLeaseCount(Maximum);
        Frame->SetContractActiveLeaseCounts(counts);
    }
    static std::function<void(TfmContractLease&)> NewLeaseFrom(rtl::TDateTime Active)
    {
        // The date is captured by value because the function runs later, when the frame opens its
        // dialog, and Active has gone out of scope by then.
        return [Active](TfmContractLease& d) {
            Pick(*d.eldtpActiveDateTime, Active);
            d.edtDescription->setText(QStringLiteral("new"));
            EXPECT_EQ(SaveOf(d), QStringLiteral("no error"));
        };
    }
    static std::function<void(TfmContractLease&)> DisconnectAt(rtl::TDateTime Discon)
    {
        // Only the disconnection date is touched, so the rest of the lease must come back from the
        // dialog as it was.
        return [Discon](TfmContractLease& d) {
            Pick(*d.eldtpDisconDateTime, Discon);
            EXPECT_EQ(SaveOf(d), QStringLiteral("no error"));
        };
    }
    void SelectRow(int Row) { Frame->lvContractLeases->setCurrentItem(Frame->lvContractLeases->topLevelItem(Row)); }
    // Asked of the frame on every call, so a test sees the list as it stands after an edit and not
    // one fetched earlier.
    TOrvoContractLeaseList& Leases() { return *Frame->GetContractLeases(); }
    TOrvoContractActiveLeaseCountList& Counts() { return Frame->GetContractActiveLeaseCounts(); }

    std::unique_ptr<TfrContractLeases> Frame;
    int Warnings = 0;
};

TEST_F(LeaseFrameTest, ShowsTheLeasesUnderItsCaptionAndColumns)
{
    GiveLeases(1, 1);
    EXPECT_EQ(Frame->lblLeases->text(), QStringLiteral("Leases:"));
    EXPECT_EQ(Frame->btnFind->text(), QStringLiteral("Find Description:"));
    QTreeWidgetItem* header = Frame->lvContractLeases->headerItem();
    EXPECT_EQ(header->text(4), QStringLiteral("Last Modified By"));
    QTreeWidgetItem* row = Frame->lvContractLeases->topLevelItem(1);
    EXPECT_EQ(row->text(0), QStringLiteral("Lease 11"));
    EXPECT_EQ(row->text(1), QStringLiteral("2024/04/01 00:00:00"));
    EXPECT_EQ(row->text(2), QStringLiteral("2024/05/20 00:00:00"));
    // A lease that is still open shows an empty cell, not the date its picker holds in reserve.
    EXPECT_TRUE(Frame->lvContractLeases->topLevelItem(0)->text(2).isEmpty());
    // Nothing has been selected yet. Editing becomes available with a current row.
    EXPECT_FALSE(Frame->actEdit->isEnabled());
    SelectRow(0);
    EXPECT_TRUE(Frame->actEdit->isEnabled());
}

TEST_F(LeaseFrameTest, AContractAtItsMaximumOfTwoRefusesAThirdLease)
{
    GiveLeases(2);
    GiveMaximum(2);
    uitest::ModalResponder modal;
    // No dialog is announced to the responder: the refusal has to come before the lease dialog
    // would open. The count in the message is that of the active leases, here 2 against a maximum
    // of 2.
    modal.ExpectMessage(QStringLiteral("This contract may only have a maximum of 2 active lease(s); it already has 2 active "
                                       "lease(s), so one must be disconnected before another may be allocated."),
                        ui::ModalResult::mrOk);
    Frame->actInsert->Execute();
    EXPECT_EQ(Leases().Count(), 2);
    EXPECT_EQ(Warnings, 0);
}

TEST_F(LeaseFrameTest, WithAMaximumOfOneTheNewLeaseReplacesTheActiveOneASecondBeforeItStarts)
{
    GiveLeases(1);
    GiveMaximum(1);
    uitest::ModalResponder modal;
    // The expected windows are given in the order they must appear: first the question, then the
    // dialog for the new lease.
    modal.ExpectMessage(QStringLiteral("Adding a new allocation to this contract will disconnect the current allocation. "
                                       "Are you sure you want add an allocation?"),
                        ui::ModalResult::mrOk);
    modal.ExpectDialog<TfmContractLease>(NewLeaseFrom(At(2024, 6, 1, 8, 0, 0)));
    Frame->actInsert->Execute();
    ASSERT_EQ(Leases().Count(), 2);
    // The new lease goes to the top of the list, so the one it replaces has moved from index 0 to
    // index 1.
    EXPECT_EQ(Leases().GetLease(0)->GetDescription(), QStringLiteral("new"));
    const TOrvoContractLease* old = Leases().GetLease(1);
    // The new lease starts at 08:00:00 and the old one ends at 07:59:59. The two do not overlap,
    // so the maximum of one is respected at every moment. The old lease must also be marked as
    // modified, since its date was changed without its own dialog.
    EXPECT_EQ(old->GetDisconDate()->GetDateTime(), At(2024, 6, 1, 7, 59, 59));
    EXPECT_TRUE(old->GetIsModified());
    EXPECT_EQ(Warnings, 1);

    // Cancel on the question changes nothing.
    modal.ExpectMessageContaining(QStringLiteral("will disconnect the current allocation"), ui::ModalResult::mrCancel);
    Frame->actInsert->Execute();
    EXPECT_EQ(Leases().Count(), 2);
}

TEST_F(LeaseFrameTest, TheFirstLeaseMakesTheFirstCountEntryFromTheServicesDefault)
{
    struct Case {
        const char* Default;
        int Entry;
    };
    // No default, and a default of 0, mean no limit.
    const Case cases[] = {{"3", 3}, {"null", -1}, {"0", -1}};
    for (const Case& c : cases) {
        // The value is pasted in as text, so that the word null becomes SQL NULL and is not a
        // quoted string.
        Exec(QStringLiteral("update dbo.Service set DefaultContractLeasecount = %1 where serviceID = 40").arg(QLatin1String(c.Default)).toUtf8().constData());
        // Both lists are emptied for each row, because the service's default is applied when the
        // first lease is added and there is no count entry yet.
        Frame->SetContractActiveLeaseCounts(TOrvoContractActiveLeaseCountList());
        Frame->SetContractLeases(TOrvoContractLeaseList());
        uitest::ModalResponder modal;
        modal.ExpectDialog<TfmContractLease>(NewLeaseFrom(At(2024, 6, 1)));
        Frame->actInsert->Execute();
        ASSERT_EQ(Counts().Count(), 1) << c.Default;
        EXPECT_EQ(Counts().GetEntry(0)->GetActiveLeaseCount(), c.Entry) << c.Default;
        // The entry starts together with the lease that gave rise to it, so that it covers the
        // lease from its first moment.
        EXPECT_EQ(Counts().GetEntry(0)->GetActiveDate(), At(2024, 6, 1));
    }
}

TEST_F(LeaseFrameTest, ASingleCountEntryMovesBackToAnEarlierFirstLease)
{
    // The entry begins on 1 June and sets no limit. The first lease then starts on 1 March, before
    // the entry, so the entry's date must move back to 1 March or the lease would have three
    // months without one.
    GiveMaximum(-1, At(2024, 6, 1));
    uitest::ModalResponder modal;
    modal.ExpectDialog<TfmContractLease>(NewLeaseFrom(At(2024, 3, 1)));
    Frame->actInsert->Execute();
    EXPECT_EQ(Counts().GetEntry(0)->GetActiveDate(), At(2024, 3, 1));
}

TEST_F(LeaseFrameTest, DisconnectingAtTheMaximumOfThreeOffersToLowerItToTwo)
{
    GiveLeases(3);
    GiveMaximum(3);
    SelectRow(0);
    uitest::ModalResponder modal;
    // With three active leases and a maximum of three, the disconnection frees a place, and the
    // frame asks whether to give it up.
    modal.ExpectDialog<TfmContractLease>(DisconnectAt(At(2024, 6, 10, 12, 0, 0)));
    modal.ExpectMessage(LowerQuestion, ui::ModalResult::mrYes);
    Frame->actEdit->Execute();
    EXPECT_FALSE(Leases().GetLease(0)->GetDisconDate()->GetIsNull());
    ASSERT_EQ(Counts().Count(), 2);
    // The new entry comes first in the list. The old maximum of 3 ends at 12:00:00, the moment of
    // the disconnection, and the new one of 2 starts a second later at 12:00:01, so the two
    // entries meet without overlapping.
    EXPECT_EQ(Counts().GetEntry(0)->GetActiveLeaseCount(), 2);
    EXPECT_EQ(Counts().GetEntry(0)->GetActiveDate(), At(2024, 6, 10, 12, 0, 1));
    EXPECT_EQ(Counts().GetEntry(1)->GetDisconDate()->GetDateTime(), At(2024, 6, 10, 12, 0, 0));
    EXPECT_EQ(Warnings, 1);
}

// The dialog's lease is copied first: whatever is answered, the user's whole
// edit stays, and the question decides only the count.
TEST_F(LeaseFrameTest, TheLoweringQuestionDecidesOnlyTheCountAndKeepsTheEdit)
{
    struct Case {
        const char* name;
        rtl::TDateTime countFrom;
        ui::ModalResult answer;
        QString error;
        int counts;
    };
    const QString refused = QStringLiteral("TfrContractLeases.EditContractLease: LastCalc.GetActiveDate >= ContractLease.DisconDate.DateTime");
    // In the third row the count entry starts on 10 June, the same moment as the disconnection. It
    // cannot be ended there and followed by another, so the lowering is refused with an error and
    // the single entry stays. The edit of the lease is expected to survive in all three rows.
    const Case cases[] = {
        {"No", At(2024, 1, 1), ui::ModalResult::mrNo, QString(), 1},
        {"Yes", At(2024, 1, 1), ui::ModalResult::mrYes, QString(), 2},
        {"Yes on a count entry not before the disconnection", At(2024, 6, 10), ui::ModalResult::mrYes, refused, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Leases and maximum are supplied again for each row, since the previous one has
        // disconnected a lease and may have added an entry.
        GiveLeases(3);
        GiveMaximum(3, c.countFrom);
        SelectRow(0);
        uitest::ModalResponder modal;
        modal.ExpectDialog<TfmContractLease>([](TfmContractLease& d) {
            d.edtDescription->setText(QStringLiteral("moved to the new site"));
            Pick(*d.eldtpDisconDateTime, At(2024, 6, 10));
            EXPECT_EQ(SaveOf(d), QStringLiteral("no error"));
        });
        modal.ExpectMessage(LowerQuestion, c.answer);
        // Edit() is called directly and not through the action, so that the exception of the third
        // row arrives at ErrorOf.
        EXPECT_EQ(orvotest::ErrorOf([&] { Frame->Edit(); }), c.error.isEmpty() ? QStringLiteral("no error") : c.error);
        const TOrvoContractLease* lease = Leases().GetLease(0);
        ASSERT_FALSE(lease->GetDisconDate()->GetIsNull());
        EXPECT_EQ(lease->GetDisconDate()->GetDateTime(), At(2024, 6, 10));
        EXPECT_EQ(lease->GetDescription(), QStringLiteral("moved to the new site"));
        // Three leases less the one just disconnected, whichever answer was given.
        EXPECT_EQ(Leases().GetActiveLeaseCount(), 2);
        // The list shows the edit as it is kept.
        EXPECT_EQ(Frame->lvContractLeases->topLevelItem(0)->text(0), QStringLiteral("moved to the new site"));
        EXPECT_EQ(Frame->lvContractLeases->topLevelItem(0)->text(2), QStringLiteral("2024/06/10 00:00:00"));
        EXPECT_EQ(Counts().Count(), c.counts);
        // Two entries mean that the maximum was lowered, so the latest one says 2. With a single
        // entry the maximum of 3 is untouched.
        EXPECT_EQ(Counts().GetLastActiveLeaseCount()->GetActiveLeaseCount(), c.counts == 2 ? 2 : 3);
    }
}

TEST_F(LeaseFrameTest, BelowTheMaximumADisconnectionAsksNothing)
{
    // Three rows, but only two of them active. The closed lease does not count towards the maximum
    // of 3, so there is no question, and none is announced to the responder.
    GiveLeases(2, 1);
    GiveMaximum(3);
    SelectRow(0);
    uitest::ModalResponder modal;
    modal.ExpectDialog<TfmContractLease>(DisconnectAt(At(2024, 6, 10)));
    Frame->actEdit->Execute();
    EXPECT_FALSE(Leases().GetLease(0)->GetDisconDate()->GetIsNull());
    EXPECT_EQ(Counts().Count(), 1);
}

TEST_F(LeaseFrameTest, AUserWhoIsNotTheBrmIsWarnedAndCancelLeavesTheListUntouched)
{
    Exec("update dbo.Customer set BRMcontactID = 77, NotifyNonBrmChanges = 1 where CustID = 501");
    orvotest::ScopedHook<decltype(TfrContractLeases::CurrentUserID)> me{TfrContractLeases::CurrentUserID, [] { return 12; }};
    // The customer was already set in SetUp. Setting it again after the update and the hook makes
    // the frame work out afresh whether to warn: user 12 is not contact 77.
    Frame->SetCustID(Customer);
    ASSERT_TRUE(Frame->GetMustShowBrmWarning());
    GiveLeases(1);
    SelectRow(0);
    const QString warning = QStringLiteral("You are NOT the BRM for this account.\r\nAny changes to leases will be reported to the BRM.");
    uitest::ModalResponder modal;
    // Cancel has to stop the insert, and further down the edit, before a dialog opens; that is why
    // none is expected here.
    modal.ExpectMessage(warning, ui::ModalResult::mrCancel);
    Frame->actInsert->Execute();
    modal.ExpectMessage(warning, ui::ModalResult::mrCancel);
    Frame->actEdit->Execute();
    EXPECT_EQ(Leases().Count(), 1);
    EXPECT_EQ(Warnings, 0);

    // The BRM is not warned.
    orvotest::ScopedHook<decltype(TfrContractLeases::CurrentUserID)> brm{TfrContractLeases::CurrentUserID, [] { return 77; }};
    // The user is now 77, the contact stored for the customer. The customer has to be set once
    // more for the frame to notice the change.
    Frame->SetCustID(Customer);
    EXPECT_FALSE(Frame->GetMustShowBrmWarning());
}

TEST_F(LeaseFrameTest, FindSelectsTheNextMatchingRowAndWrapsToTheTop)
{
    TOrvoContractLeaseList leases;
    // The rows are numbered from 0 in this order, and the expected results below refer to these
    // positions.
    for (const char* caption : {"0812", "0712", "0218", "0899", "x"}) {
        auto* lease = static_cast<TOrvoContractLease*>(leases.Add());
        lease->SetActiveDate(At(2024, 1, 1));
        lease->SetDescription(QString::fromLatin1(caption));
    }
    Frame->SetContractLeases(leases);
    struct Case {
        QString Typed;
        int SelectedBefore;
        int Expected;
    };
    // The search starts after the current row. "08%" from row 0 therefore finds "0899" in row 3,
    // and "08" from row 3 wraps round to "0812" in row 0. "_" stands for one character: "0_1" fits
    // "0712" and then "0218". "X" finds "x", so case is ignored, and a text that is not found
    // leaves row 1 current.
    const Case cases[] = {
        {QStringLiteral("08%"), 0, 3}, {QStringLiteral("08"), 3, 0}, {QStringLiteral("08"), -1, 0},
        {QStringLiteral("0_1"), 0, 1}, {QStringLiteral("0_1"), 1, 2}, {QStringLiteral("X"), 0, 4},   {QStringLiteral("nothing"), 1, 1},
    };
    for (const Case& c : cases) {
        // Qt keeps the current item and the selection apart, so both are reset for each row and
        // then set together. Otherwise the place reached in the previous search would decide where
        // this one starts.
        Frame->lvContractLeases->clearSelection();
        if (c.SelectedBefore >= 0) {
            SelectRow(c.SelectedBefore);
            Frame->lvContractLeases->topLevelItem(c.SelectedBefore)->setSelected(true);
        } else {
            // No current item stands for a search without a starting point, which must begin at
            // the first row.
            Frame->lvContractLeases->setCurrentItem(nullptr);
        }
        Frame->edtFind->setText(c.Typed);
        Frame->btnFind->click();
        EXPECT_EQ(Frame->lvContractLeases->indexOfTopLevelItem(Frame->lvContractLeases->currentItem()), c.Expected)
            << c.Typed.toStdString();
    }
}

// Makes line frames for a given service and group. Both are set before Initialise, which refuses
// to run when either is missing; the group then decides the type of list and of dialog.
class LineAllocationFrameTest : public AllocationTest {
protected:
    std::unique_ptr<TfrLineAllocations> MakeFrame(int OutServiceID, int GroupID)
    {
        std::unique_ptr<TfrLineAllocations> frame(TfrBasic::Create<TfrLineAllocations>());
        frame->SetOutServiceID(OutServiceID);
        frame->SetGroupServiceID(GroupID);
        frame->SetCustID(Customer);
        frame->Initialise();
        return frame;
    }
};

TEST_F(LineAllocationFrameTest, WithoutTheServiceOrItsGroupTheFrameRefusesToStart)
{
    std::unique_ptr<TfrLineAllocations> frame(TfrBasic::Create<TfrLineAllocations>());
    // The service is given but no group, and then the group but no service. The messages name what
    // is missing, and the same frame can be tried again after a refusal.
    frame->SetOutServiceID(CellService);
    EXPECT_EQ(orvotest::ErrorOf([&] { frame->Initialise(); }),
              QStringLiteral("Unexpected Exception: GetGroupServiceID = C_UNASSIGNED_INTEGER"));
    frame->SetOutServiceID(-1);
    frame->SetGroupServiceID(3);
    EXPECT_EQ(orvotest::ErrorOf([&] { frame->Initialise(); }),
              QStringLiteral("Unexpected Exception: GetOutServiceID = C_UNASSIGNED_INTEGER"));
}

TEST_F(LineAllocationFrameTest, TheGroupChoosesTheListAndTheDialog)
{
    auto gateway = MakeFrame(GatewayService, 6);
    EXPECT_NE(dynamic_cast<TOrvoGatewayLineAllocationList*>(gateway->GetContractLeases()), nullptr);
    EXPECT_EQ(gateway->lblLeases->text(), QStringLiteral("Line Allocations:"));
    EXPECT_EQ(gateway->btnFind->text(), QStringLiteral("Find Line No.:"));
    uitest::ModalResponder modal;
    modal.ExpectDialog<TfmGatewayLineAllocation>([](TfmGatewayLineAllocation& d) {
        // The frame must pass its service on to the dialog it opens. The dialog is then rejected,
        // because the test is about which dialog comes up and not about saving.
        EXPECT_EQ(d.GetOutServiceID(), GatewayService);
        d.reject();
    });
    gateway->actInsert->Execute();

    auto cellular = MakeFrame(CellService, 3);
    EXPECT_NE(dynamic_cast<TOrvoLineAllocationList*>(cellular->GetContractLeases()), nullptr);
    modal.ExpectDialog<TfmCellularLineAllocation>([](TfmCellularLineAllocation& d) { d.reject(); });
    cellular->actInsert->Execute();

    // A plain line group opens the line dialog, except for an allocation with a SIM.
    auto plain = MakeFrame(PlainService, 2);
    modal.ExpectDialog<TfmLineAllocation>([](TfmLineAllocation& d) {
        // Asking for TfmLineAllocation does not by itself rule out a more specialised dialog, so
        // the cast makes sure that the cellular one was not opened.
        EXPECT_EQ(dynamic_cast<TfmCellularLineAllocation*>(&d), nullptr);
        d.reject();
    });
    plain->actInsert->Execute();
    TOrvoLineAllocationList withSim;
    auto* allocation = static_cast<TOrvoLineAllocation*>(withSim.Add());
    allocation->SetActiveDate(At(2024, 1, 1));
    allocation->SetLineNo(QStringLiteral("0821110001"));
    // The SIM is what changes the choice: service and group are as before, and yet editing this
    // allocation must bring up the cellular dialog.
    allocation->SetSimInventoryID(15);
    plain->SetContractLeases(withSim);
    EXPECT_EQ(plain->lvContractLeases->topLevelItem(0)->text(0), QStringLiteral("0821110001"));
    plain->lvContractLeases->setCurrentItem(plain->lvContractLeases->topLevelItem(0));
    modal.ExpectDialog<TfmCellularLineAllocation>([](TfmCellularLineAllocation& d) { d.reject(); });
    plain->actEdit->Execute();
}

TEST_F(LineAllocationFrameTest, TheStandardFormForSmsNeedsItsRight)
{
    auto refused = MakeFrame(GatewayService, 6);
    EXPECT_TRUE(refused->chkUseStandardEditFormForSMS->isHidden());
    Held = {392};
    auto allowed = MakeFrame(GatewayService, 6);
    // The permission check is asked for explicitly after Held was filled. The first frame was made
    // without the entry in Held, and its box is hidden.
    allowed->CheckViewPerm();
    ASSERT_FALSE(allowed->chkUseStandardEditFormForSMS->isHidden());
    // Ticking the box sends the insert to the standard line dialog although the group is still the
    // SMS one.
    allowed->chkUseStandardEditFormForSMS->setChecked(true);
    uitest::ModalResponder modal;
    modal.ExpectDialog<TfmLineAllocation>([](TfmLineAllocation& d) {
        EXPECT_EQ(dynamic_cast<TfmGatewayLineAllocation*>(&d), nullptr);
        // The standard dialog must be told to ignore automatic line numbers, which keeps its line
        // field on screen even for a service that numbers its own lines.
        EXPECT_TRUE(d.GetIgnoreAutoLineNo());
        d.reject();
    });
    allowed->actInsert->Execute();
}

TEST_F(LineAllocationFrameTest, TheInventoryFrameShowsSerialNumbersAndOpensTheInventoryDialog)
{
    std::unique_ptr<TfrInventoryAllocations> frame(TfrBasic::Create<TfrInventoryAllocations>());
    // Unlike the line frame, this one is initialised without a group.
    frame->SetOutServiceID(HardwareService);
    frame->Initialise();
    EXPECT_EQ(frame->lblLeases->text(), QStringLiteral("Inventory Allocations:"));
    EXPECT_EQ(frame->btnFind->text(), QStringLiteral("Find Serial No.:"));
    TOrvoInventoryAllocationList items;
    auto* item = static_cast<TOrvoInventoryAllocation*>(items.Add());
    item->SetActiveDate(At(2024, 1, 1));
    item->SetSerialNo(QStringLiteral("SN-9"));
    frame->SetContractLeases(items);
    // The first column shows the serial number here, where the plain frame shows the description
    // and the line frame the line number.
    EXPECT_EQ(frame->lvContractLeases->topLevelItem(0)->text(0), QStringLiteral("SN-9"));
    uitest::ModalResponder modal;
    modal.ExpectDialog<TfmInventoryAllocation>([](TfmInventoryAllocation& d) { d.reject(); });
    frame->actInsert->Execute();
}

} // namespace
