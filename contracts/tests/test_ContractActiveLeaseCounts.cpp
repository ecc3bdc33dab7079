// A contract's active-lease limit: the newest entry in force, and the list and
// entry dialogs (previous-date rule, the older entry closed one second before
// the new one, "n/a" for no limit, only unsaved entries deletable).
#include "contracts/leases/fm_ContractActiveLeaseCount.h"
#include "contracts/leases/fm_ContractActiveLeaseCounts.h"
#include "core/session/un_Default.h"
#include "shell/base/un_SecureAction.h"
#include "core/functions/un_functions.h"
#include "testing/ScopedHook.h"
#include "testing/ErrorText.h"
#include "testing/ui/ModalResponder.h"
#include "period_helpers.h"

#include <QCheckBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <set>

namespace {

using periodtest::At;

// The list itself makes the entry through its Add, and no test deletes it. The pointer is returned
// so that a test can compare it by identity or set further fields, such as the name of the person
// who entered it. An ID of 0 stands for an entry not yet stored.
TOrvoContractActiveLeaseCount* AddEntry(TOrvoContractActiveLeaseCountList& List, int ID, rtl::TDateTime Active, int Count)
{
    auto* entry = static_cast<TOrvoContractActiveLeaseCount*>(List.Add());
    entry->SetID(ID);
    entry->SetActiveDate(Active);
    entry->SetActiveLeaseCount(Count);
    return entry;
}

// The entries are added out of date order on purpose: the result must come from comparing dates,
// not from the first or last position. Entries 2 and 3 share the latest date, 2024-05-01, and
// entry 2, added first, must win.
TEST(ContractActiveLeaseCountList, TheLatestActivationIsInForceWhereverItStands)
{
    TOrvoContractActiveLeaseCountList list;
    // An empty list gives a null pointer, so callers have to check before reading a count.
    EXPECT_EQ(list.GetLastActiveLeaseCount(), nullptr);
    AddEntry(list, 1, At(2024, 1, 1), 2);
    auto* newest = AddEntry(list, 2, At(2024, 5, 1), 3);
    // On equal dates a later entry does not displace the one already found. A comparison changed
    // from "greater" to "greater or equal" would return this entry and its 9.
    AddEntry(list, 3, At(2024, 5, 1), 9);
    AddEntry(list, 4, At(2023, 1, 1), 1);
    AddEntry(list, 0, rtl::TDateTime(0.0), 7);
    EXPECT_EQ(list.GetLastActiveLeaseCount(), newest);
}

// Here the entry with a zero date is the only candidate, so choosing it by default would show up.
// The answer is the same null as for an empty list.
TEST(ContractActiveLeaseCountList, AnEntryWithoutActivationIsNeverChosen)
{
    TOrvoContractActiveLeaseCountList list;
    AddEntry(list, 0, rtl::TDateTime(0.0), 7);
    EXPECT_EQ(list.GetLastActiveLeaseCount(), nullptr);
}

TEST(ContractActiveLeaseCountList, AssignCopiesCountNameAndTimestamp)
{
    TOrvoContractActiveLeaseCount source;
    source.SetID(5);
    source.SetActiveDate(At(2024, 2, 2));
    source.SetActiveLeaseCount(-1);
    source.GetEnteredByName()->SetFirstName(QStringLiteral("Thandi"));
    source.GetEnteredByName()->SetLastName(QStringLiteral("Nkosi"));
    source.SetTimestamped(At(2024, 2, 3, 9, 0, 0));
    TOrvoContractActiveLeaseCount copy;
    copy.Assign(source);
    EXPECT_EQ(copy.GetID(), 5);
    EXPECT_EQ(copy.GetActiveDate(), At(2024, 2, 2));
    EXPECT_EQ(copy.GetActiveLeaseCount(), -1);
    // The full name is put together from its parts as "last, first", so this one check fails if
    // either part was not copied.
    EXPECT_EQ(copy.GetEnteredByName()->GetFullName(), QStringLiteral("Nkosi, Thandi"));
    EXPECT_EQ(copy.GetTimestamped(), At(2024, 2, 3, 9, 0, 0));
}

class ActiveLeaseCountDialogsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The clock is fixed before the dialog is made, so that no date it takes from the server
        // while being built depends on the day of the run.
        TOrvoDefaults::SetServerClock([] { return At(2024, 6, 10, 12, 0, 0); });
        Dialog.reset(TfmBasic::Create<TfmContractActiveLeaseCounts>());
    }
    void TearDown() override
    {
        // The dialog goes first, while the fixed clock is still in place.
        Dialog.reset();
        TOrvoDefaults::SetServerClock({});
    }
    void Select(int Row) { Dialog->lvCounts->setCurrentItem(Dialog->lvCounts->topLevelItem(Row)); }
    // Answers the entry dialog with these values and Save.
    static std::function<void(TfmContractActiveLeaseCount&)> Enter(rtl::TDateTime Active, const QString& Count,
                                                                  bool NotApplicable = false, QString* Error = nullptr)
    {
        // The values are captured by copy because the answer runs later, when the dialog opens.
        // Error is copied as a pointer only, so the string it points to must still exist by then.
        return [=](TfmContractActiveLeaseCount& d) {
            d.dtpActive->setDateTime(rtl::ToQDateTime(Active));
            d.edtActiveLeaseCount->setText(Count);
            d.chkNotApplicable->setChecked(NotApplicable);
            const QString error = orvotest::ErrorOf([&] { d.actSave->Execute(); });
            if (Error)
                *Error = error;
            // A refused save leaves the dialog open. It has to be closed here, or the command that
            // opened it would never return to the test.
            if (d.result() != QDialog::Accepted)
                d.reject();
        };
    }

    // With this right held the list's commands can be enabled; the last test empties the set. It
    // is declared before the hook and the dialog, so it outlives both.
    std::set<int> Held{183};
    // Allows an action whose security ID is -1, meaning that no right is needed, or whose ID is in
    // Held. Held is read when the hook runs, so a later change to it has no effect on an action
    // until the rights are applied again.
    orvotest::ScopedHook<decltype(fn::ViewPermHooks.ApplyToAction)> FApply{fn::ViewPermHooks.ApplyToAction, [this](QObject& o) {
        auto* a = qobject_cast<TSecureAction*>(&o);
        if (a)
            a->SetAllowEnabled(a->GetSecurityID() == -1 || Held.count(a->GetSecurityID()) > 0);
        return a != nullptr;
    }};
    std::unique_ptr<TfmContractActiveLeaseCounts> Dialog;
};

// With no older entry there is no date to compare with, so an activation more than four years
// before the fixed clock is accepted.
TEST_F(ActiveLeaseCountDialogsTest, TheFirstEntryTakesAnyDateAndStandsAloneAtTheHead)
{
    uitest::ModalResponder modal;
    modal.ExpectDialog<TfmContractActiveLeaseCount>(Enter(At(2020, 1, 1, 8, 0, 0), QStringLiteral("4")));
    Dialog->actAdd->Execute();
    ASSERT_EQ(Dialog->GetContractActiveLeaseCounts().Count(), 1);
    const TOrvoContractActiveLeaseCount* entry = Dialog->GetContractActiveLeaseCounts().GetEntry(0);
    EXPECT_EQ(entry->GetActiveDate(), At(2020, 1, 1, 8, 0, 0));
    EXPECT_EQ(entry->GetActiveLeaseCount(), 4);
    EXPECT_EQ(entry->GetID(), 0);
    EXPECT_TRUE(entry->GetDisconDate()->GetIsNull());
    QTreeWidgetItem* row = Dialog->lvCounts->topLevelItem(0);
    EXPECT_EQ(row->text(0), QStringLiteral("2020/01/01 08:00:00"));
    EXPECT_EQ(row->text(2), QStringLiteral("4"));
    EXPECT_TRUE(row->text(3).isEmpty());
    EXPECT_TRUE(row->text(4).isEmpty());
}

// Tries both sides of the limit. An activation equal to the newest one, 10:00:00, is refused, and
// one second later is accepted. The older entry then ends at 10:00:01 less one second, which is
// exactly its own activation.
TEST_F(ActiveLeaseCountDialogsTest, ANewEntryMustStartAfterTheNewestAndClosesItOneSecondBefore)
{
    TOrvoContractActiveLeaseCountList list;
    AddEntry(list, 3, At(2024, 5, 1, 10, 0, 0), 2);
    Dialog->SetContractActiveLeaseCounts(list);

    QString error;
    uitest::ModalResponder modal;
    modal.ExpectDialog<TfmContractActiveLeaseCount>(Enter(At(2024, 5, 1, 10, 0, 0), QStringLiteral("3"), false, &error));
    Dialog->actAdd->Execute();
    EXPECT_EQ(error, QStringLiteral("Activation date must be greater than the previous activation date."));
    EXPECT_EQ(Dialog->GetContractActiveLeaseCounts().Count(), 1);

    modal.ExpectDialog<TfmContractActiveLeaseCount>(Enter(At(2024, 5, 1, 10, 0, 1), QStringLiteral("3")));
    Dialog->actAdd->Execute();
    ASSERT_EQ(Dialog->GetContractActiveLeaseCounts().Count(), 2);
    // The new entry goes in at index 0 and pushes the stored one to index 1; the dialog's list
    // runs from newest to oldest.
    EXPECT_EQ(Dialog->GetContractActiveLeaseCounts().GetEntry(0)->GetActiveLeaseCount(), 3);
    const TOrvoContractActiveLeaseCount* older = Dialog->GetContractActiveLeaseCounts().GetEntry(1);
    EXPECT_EQ(older->GetID(), 3);
    EXPECT_FALSE(older->GetDisconDate()->GetIsNull());
    EXPECT_EQ(older->GetDisconDate()->GetDateTime(), At(2024, 5, 1, 10, 0, 0));
    EXPECT_EQ(Dialog->lvCounts->topLevelItem(1)->text(1), QStringLiteral("2024/05/01 10:00:00"));
}

// The 700 milliseconds are cut off, not rounded, since rounding would give 10:00:01. Whole seconds
// keep the rule of closing the older entry one second earlier exact.
TEST_F(ActiveLeaseCountDialogsTest, MillisecondsOfThePickedActivationAreCleared)
{
    uitest::ModalResponder modal;
    modal.ExpectDialog<TfmContractActiveLeaseCount>(Enter(At(2024, 5, 1, 10, 0, 0, 700), QStringLiteral("1")));
    Dialog->actAdd->Execute();
    EXPECT_EQ(Dialog->GetContractActiveLeaseCounts().GetEntry(0)->GetActiveDate(), At(2024, 5, 1, 10, 0, 0));
}

// The count field still holds "5" when the box is ticked. The box must win, or a contract without
// a limit would be stored with one.
TEST_F(ActiveLeaseCountDialogsTest, NotApplicableStoresMinusOneAndShowsNa)
{
    uitest::ModalResponder modal;
    modal.ExpectDialog<TfmContractActiveLeaseCount>(Enter(At(2024, 1, 1), QStringLiteral("5"), true));
    Dialog->actAdd->Execute();
    EXPECT_EQ(Dialog->GetContractActiveLeaseCounts().GetEntry(0)->GetActiveLeaseCount(), -1);
    EXPECT_EQ(Dialog->lvCounts->topLevelItem(0)->text(2), QStringLiteral("n/a"));
}

TEST_F(ActiveLeaseCountDialogsTest, AnEmptyCountIsRefusedAndTheListStaysAsItWas)
{
    QString error;
    uitest::ModalResponder modal;
    modal.ExpectDialog<TfmContractActiveLeaseCount>(Enter(At(2024, 1, 1), QString(), false, &error));
    Dialog->actAdd->Execute();
    EXPECT_EQ(error, QStringLiteral("Please enter the active lease count."));
    EXPECT_EQ(Dialog->GetContractActiveLeaseCounts().Count(), 0);
}

// Entry 4 moves from 2024-05-01 back to 2024-03-01. That is allowed because it is compared with
// entry 3 of 2024-01-01, not with its own former date. Entry 3 is then closed at the last second
// of 2024-02-29, as 2024 is a leap year.
TEST_F(ActiveLeaseCountDialogsTest, EditingShowsTheEntryAndChecksAgainstTheNextOlderOne)
{
    TOrvoContractActiveLeaseCountList list;
    AddEntry(list, 4, At(2024, 5, 1), -1);
    AddEntry(list, 3, At(2024, 1, 1), 2);
    Dialog->SetContractActiveLeaseCounts(list);
    Select(0);
    ASSERT_TRUE(Dialog->actEdit->isEnabled());

    uitest::ModalResponder modal;
    modal.ExpectDialog<TfmContractActiveLeaseCount>([](TfmContractActiveLeaseCount& d) {
        EXPECT_TRUE(d.chkNotApplicable->isChecked());
        EXPECT_FALSE(d.edtActiveLeaseCount->isEnabled());
        // The stored -1 is not shown as a number: the disabled field holds "1", so a usable count
        // is there once the box is unticked.
        EXPECT_EQ(d.edtActiveLeaseCount->text(), QStringLiteral("1"));
        EXPECT_EQ(d.GetPrevActiveDate()->GetDateTime(), At(2024, 1, 1));
        // Enter only builds the answer; the second pair of brackets runs it on the dialog already
        // open. Its default leaves the box unticked, so the 6 is stored and not -1.
        Enter(At(2024, 3, 1), QStringLiteral("6"))(d);
    });
    Dialog->actEdit->Execute();
    EXPECT_EQ(Dialog->GetContractActiveLeaseCounts().GetEntry(0)->GetID(), 4);
    EXPECT_EQ(Dialog->GetContractActiveLeaseCounts().GetEntry(0)->GetActiveLeaseCount(), 6);
    EXPECT_EQ(Dialog->GetContractActiveLeaseCounts().GetEntry(1)->GetDisconDate()->GetDateTime(), At(2024, 2, 29, 23, 59, 59));
}

TEST_F(ActiveLeaseCountDialogsTest, OnlyAnEntryNotYetStoredCanBeDeleted)
{
    TOrvoContractActiveLeaseCountList list;
    AddEntry(list, 0, At(2024, 5, 1), 2);
    AddEntry(list, 3, At(2024, 1, 1), 2)->GetEnteredByName()->SetLastName(QStringLiteral("Dube"));
    Dialog->SetContractActiveLeaseCounts(list);
    // Setting the list selects no row, and without a row there is nothing to edit.
    EXPECT_FALSE(Dialog->actEdit->isEnabled());
    EXPECT_EQ(Dialog->lvCounts->topLevelItem(1)->text(3), QStringLiteral("Dube"));
    Select(1);
    EXPECT_TRUE(Dialog->actEdit->isEnabled());
    EXPECT_FALSE(Dialog->actDelete->isEnabled());
    Select(0);
    EXPECT_TRUE(Dialog->actDelete->isEnabled());
    Dialog->actDelete->Execute();
    ASSERT_EQ(Dialog->GetContractActiveLeaseCounts().Count(), 1);
    EXPECT_EQ(Dialog->GetContractActiveLeaseCounts().GetEntry(0)->GetID(), 3);
}

TEST_F(ActiveLeaseCountDialogsTest, TheCommandsNeedTheirSecurityRight)
{
    Held.clear();
    // The dialog is made again because the first one was built while the right was still held. The
    // unsaved, selected row would otherwise allow all three commands, so only the missing right
    // can disable them.
    Dialog.reset(TfmBasic::Create<TfmContractActiveLeaseCounts>());
    TOrvoContractActiveLeaseCountList list;
    AddEntry(list, 0, At(2024, 5, 1), 2);
    Dialog->SetContractActiveLeaseCounts(list);
    Select(0);
    EXPECT_FALSE(Dialog->actAdd->isEnabled());
    EXPECT_FALSE(Dialog->actEdit->isEnabled());
    EXPECT_FALSE(Dialog->actDelete->isEnabled());
}

} // namespace
