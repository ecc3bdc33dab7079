// The line and contract renewal dialogs through their widgets: defaults from
// the server's day, the term and deal-sheet lists, the expiry and sales
// dates following the user's edits, the term unlock after 14 days, the
// checks against the neighbouring renewals, Undo and the changed test.
#include "contracts/renewals/fm_ContractRenewal_New.h"
#include "contracts/renewals/fm_LineRenewal.h"
#include "contracts/renewals/un_ContractRenewals.h"
#include "core/session/un_Default.h"
#include "platform/ui/ui_NullDateTimePicker.h"
#include "shell/base/un_SecureAction.h"
#include "shell/users/un_UserViewPermissionsGroups.h"
#include "testing/CaseNames.h"
#include "testing/ErrorText.h"
#include "testing/FreshDatabase.h"
#include "testing/QtPrint.h"
#include "testing/ui/ComboTexts.h"
#include "testing/ui/ModalResponder.h"
#include "held_rights.h"
#include "period_helpers.h"
#include "renewal_helpers.h"

#include <QComboBox>
#include <QLabel>
#include <gtest/gtest.h>
#include <memory>
#include <set>

namespace renewaldialogtest {

using periodtest::At;
using periodtest::NullDate;

// The time of day is there to show that the dialog's default dates are days: 10:30 on 2026/03/20
// must still give 2026/03/20.
const rtl::TDateTime ServerNow = At(2026, 3, 20, 10, 30, 0);
const rtl::TDateTime ServerToday = At(2026, 3, 20);

// Fixture for the renewal tests: it fixes the server's day and supplies known terms and deal
// sheets. The tests open a dialog for a contract and, to edit a stored renewal, assign an entry of
// the list to it.
class RenewalDialogTest : public contractstest::HeldRightsTest {
protected:
    void SetUp() override
    {
        HeldRightsTest::SetUp();
        TOrvoDefaults::SetServerClock([] { return ServerNow; });
        // The old terms go first because the tests rely on the exact ids, on the number of entries
        // and on 12 months sorting first. Of the new ones, term 9 is inactive and so is not
        // offered.
        Db().ExecSQL("delete from dbo.ContractTerm");   // these terms in place of those a new database holds
        Db().ExecSQL("insert into dbo.ContractTerm (id, description, months, isActive) values (3, '24 Months', 24, 1), "
                     "(5, '12 Months', 12, 1), (9, 'Old 36 Months', 36, 0)");
        Db().ExecSQL("insert into dbo.DealSheet (id, description) values (21, 'Summer deal'), (22, 'Upgrade deal')");
    }
    // The clock is static state and must not leak into other tests. It is cleared before the base
    // tears down.
    void TearDown() override
    {
        TOrvoDefaults::SetServerClock({});
        HeldRightsTest::TearDown();
    }
    // Opens the dialog for customer 4. The list is passed as a plain pointer and stays the
    // caller's, so the tests declare it before the dialog and it is destroyed after it. Without a
    // list there are no neighbours to check against.
    std::unique_ptr<TfmContractRenewal_New> Dialog(const TOrvoContractRenewalList* Renewals = nullptr)
    {
        std::unique_ptr<TfmContractRenewal_New> f(TfmBasic::Create<TfmContractRenewal_New>());
        f->SetContract({4, 40, Renewals});
        return f;
    }
    // A stored renewal (newest first in the list) from Start for Months.
    static void AddRenewal(TOrvoContractRenewalList& List, int ID, rtl::TDateTime Start, int TermID, int Months)
    {
        // The order of the calls is the order in the list, so a test has to add its newest renewal
        // first.
        renewaltest::AddStoredRenewal(List, ID, Start, TermID, Months);
    }
    // Shortens a date to its first ten characters, as in "2026/03/20", so that the time of day
    // plays no part in a comparison. A null date becomes the text "null".
    static QString Day(const INullDateTimePtr& D) { return D->GetIsNull() ? QStringLiteral("null") : D->GetAsString().left(10); }
};

TEST_F(RenewalDialogTest, TheLineRenewalDialogAsksForOneDayAndGivesItBack)
{
    std::unique_ptr<TfmLineRenewal> f(TfmBasic::Create<TfmLineRenewal>());
    EXPECT_EQ(f->windowTitle(), "Add Line Renewal");
    EXPECT_EQ(f->lblRenewalDate->text(), "Renewal Date:");
    EXPECT_EQ(f->dtpRenewalDate->DisplayFormat(), "yyyy/MM/dd");
    // This dialog needs neither a contract nor a customer; the date is its whole input and output.
    f->SetRenewalDate(At(2026, 5, 1));
    EXPECT_EQ(f->GetRenewalDate(), At(2026, 5, 1));
}

TEST_F(RenewalDialogTest, ANewRenewalStartsOnTheServersDayWithTheUsualTermAndNoExpiry)
{
    auto f = Dialog();
    EXPECT_EQ(f->windowTitle(), "Add Contract Renewal");
    EXPECT_EQ(Day(f->Intf()->GetRenewalDate()), "2026/03/20");
    EXPECT_EQ(Day(f->Intf()->GetSignedDate()), "2026/03/20");
    EXPECT_EQ(Day(f->Intf()->GetSalesDate()), "2026/03/20");
    // Term 3, 24 months, is chosen without the user doing anything, and that is what allows Save
    // to be on at once.
    EXPECT_EQ(f->Intf()->GetContractTermId(), 3);
    EXPECT_EQ(f->Intf()->GetContractTermMonths(), 24);
    // Choosing the default term does not work out an expiry. It stays null until the user edits
    // the renewal date or term, or CalculateExpiryDate is called.
    EXPECT_TRUE(f->Intf()->GetExpiryDate()->GetIsNull());
    EXPECT_TRUE(f->actSave->GetEnabled());
    EXPECT_TRUE(f->dtpRenewalDate->isEnabled());
    EXPECT_TRUE(f->frSelectContractTerm->isEnabled());
    EXPECT_FALSE(f->dtpSalesDate->isEnabled());
    EXPECT_FALSE(f->dtpExpiryDate->isEnabled());
    EXPECT_FALSE(f->elcboDealSheet->isEnabled());
    // Two deal sheets are stored but three entries are listed, so there is one more entry than
    // deal sheets. The id stays at -1, which means none is chosen.
    ASSERT_EQ(f->elcboDealSheet->count(), 3);
    EXPECT_EQ(f->Intf()->GetDealSheetId(), -1);
}

TEST_F(RenewalDialogTest, WithoutTheUsualTermNothingIsChosenSaveStaysOffAndNoDealSheetsAreListed)
{
    // The 12 month term is still active, yet the dialog does not fall back to it: the term id
    // stays -1 and Save is off. The deal-sheet list is then quite empty, without even the
    // additional entry.
    Db().ExecSQL("update dbo.ContractTerm set isActive = 0 where id = 3");
    auto f = Dialog();
    EXPECT_EQ(f->Intf()->GetContractTermId(), -1);
    EXPECT_FALSE(f->actSave->GetEnabled());
    EXPECT_EQ(f->elcboDealSheet->count(), 0);
}

TEST_F(RenewalDialogTest, WithoutACustomerNoTermIsOffered)
{
    std::unique_ptr<TfmContractRenewal_New> f(TfmBasic::Create<TfmContractRenewal_New>());
    // The first value is the customer, and 0 means none. The active 24 month term is in the
    // database but is not chosen.
    f->SetContract({0, 40, nullptr});
    EXPECT_EQ(f->Intf()->GetContractTermId(), -1);
    EXPECT_FALSE(f->actSave->GetEnabled());
}

TEST_F(RenewalDialogTest, TheExpiryFollowsTheUsersRenewalDateAndTerm)
{
    auto f = Dialog();
    // Setting the picker acts like an edit by the user and makes the dialog work out the expiry:
    // 2026/01/31 plus 24 months is 2028/01/31. Choosing 12 months afterwards recalculates it to
    // 2027/01/31.
    f->dtpRenewalDate->SetDateTime(rtl::ToQDateTime(At(2026, 1, 31)));
    EXPECT_EQ(Day(f->Intf()->GetExpiryDate()), "2028/01/31");
    f->frSelectContractTerm->GetItems()->SelectFirst();   // 12 months sorts first
    EXPECT_EQ(f->Intf()->GetContractTermMonths(), 12);
    EXPECT_EQ(Day(f->Intf()->GetExpiryDate()), "2027/01/31");
}

TEST_F(RenewalDialogTest, TheSalesDateBecomesTheDialogsDayWhenTheSignedDateIsEntered)
{
    TOrvoContractRenewalList list;
    AddRenewal(list, 2, At(2025, 6, 1), 5, 12);
    auto f = Dialog(&list);
    // Assigning a stored renewal keeps its own sales date. Only the later entry of a signed date
    // replaces it.
    f->Intf()->Assign(*list.Renewal(0)->GetIntf());
    EXPECT_EQ(Day(f->Intf()->GetSalesDate()), "2025/06/01");
    // Later than the dialog's day: the sales date is the day of the entry, not the server's now.
    TOrvoDefaults::SetServerClock([] { return At(2026, 4, 2, 9, 0, 0); });
    f->dtpSignedDate->SetDateTime(rtl::ToQDateTime(At(2025, 6, 3)));
    EXPECT_EQ(Day(f->Intf()->GetSalesDate()), "2026/03/20");
    // The sales date is put back first; otherwise it would already read 2026/03/20 and the next
    // entry could not be seen to have any effect.
    f->Intf()->SetSalesDate(NullDate(At(2025, 6, 1)));
    f->dtpSignedDate->SetDateTime(rtl::ToQDateTime(At(2025, 6, 1)));   // back to what it was
    EXPECT_EQ(Day(f->Intf()->GetSalesDate()), "2026/03/20");
}

TEST_F(RenewalDialogTest, AnAssignedRenewalLocksItsDatesAndTermUntilUnlocked)
{
    TOrvoContractRenewalList list;
    // Ten days before the server's day, which is within the fourteen days where the term unlocks
    // without a question.
    AddRenewal(list, 2, At(2026, 3, 10), 5, 12);
    auto f = Dialog(&list);
    f->Intf()->Assign(*list.Renewal(0)->GetIntf());
    EXPECT_FALSE(f->dtpRenewalDate->isEnabled());
    EXPECT_FALSE(f->dtpSignedDate->isEnabled());
    EXPECT_FALSE(f->frSelectContractTerm->isEnabled());
    // The rights are given after the renewal is loaded, and ApplyPermissions has to pass them on
    // to the actions before any of the unlocks is triggered.
    Held = {413, 360, 421};
    TSecureAction::GetSecureActionList()->ApplyPermissions();
    f->secaUnlockDates->trigger();
    EXPECT_TRUE(f->dtpRenewalDate->isEnabled());
    EXPECT_TRUE(f->dtpSignedDate->isEnabled());
    f->secaUnlockDealSheet->trigger();
    EXPECT_TRUE(f->elcboDealSheet->isEnabled());
    f->secaUnlockTerm->trigger();   // ten days back: no question
    EXPECT_TRUE(f->frSelectContractTerm->isEnabled());
    // The unlock is a toggle, so triggering it a second time locks the term again.
    f->secaUnlockTerm->trigger();
    EXPECT_FALSE(f->frSelectContractTerm->isEnabled());
}

// One case of the term unlock: how far the renewal lies from the server's day, how the question is
// answered and whether the term ends up editable. A negative DaysBack puts the renewal in the
// future.
struct UnlockCase {
    std::string Name;
    int DaysBack;
    ui::ModalResult Answer;   // mrNone: no question expected
    bool Unlocked;
};

class RenewalTermUnlock : public RenewalDialogTest, public ::testing::WithParamInterface<UnlockCase> {};

TEST_P(RenewalTermUnlock, AskDaysBackBeyondFourteenOnly)
{
    const UnlockCase& c = GetParam();
    TOrvoContractRenewalList list;
    // Counted from 2026/03/20, 14 days back is 2026/03/06, 15 days back is 2026/03/05, and -15
    // gives 2026/04/04.
    AddRenewal(list, 2, ServerToday - c.DaysBack, 5, 12);
    auto f = Dialog(&list);
    Held = {360};
    TSecureAction::GetSecureActionList()->ApplyPermissions();
    f->Intf()->Assign(*list.Renewal(0)->GetIntf());
    uitest::ModalResponder modal;
    // For mrNone no message is registered, as the unlock is then expected to go through without
    // one.
    if (c.Answer != ui::ModalResult::mrNone)
        modal.ExpectMessage(QStringLiteral("TERM SHOULD ONLY BE EDITED IF A DATA ENTRY ERROR IS BEING RECTIFIED!!\r\nIf you "
                                           "want to load a renewal, click Cancel now, and record the renewal under the "
                                           "Renewals tab.\r\nIf you would like continue and edit, click OK."),
                            c.Answer);
    f->secaUnlockTerm->trigger();
    // The check mark and the field must agree. After Cancel the action has to be unchecked again,
    // or the menu would show an unlock that did not happen.
    EXPECT_EQ(f->secaUnlockTerm->isChecked(), c.Unlocked);
    EXPECT_EQ(f->frSelectContractTerm->isEnabled(), c.Unlocked);
}

// Fourteen days is the last distance without a question. The last case shows that the distance
// counts in both directions: a renewal 15 days ahead asks as well.
INSTANTIATE_TEST_SUITE_P(Cases, RenewalTermUnlock,
                         ::testing::Values(UnlockCase{"fourteen_days_no_question", 14, ui::ModalResult::mrNone, true},
                                           UnlockCase{"fifteen_days_confirmed", 15, ui::ModalResult::mrOk, true},
                                           UnlockCase{"fifteen_days_cancelled", 15, ui::ModalResult::mrCancel, false},
                                           UnlockCase{"fifteen_days_ahead_asks_too", -15, ui::ModalResult::mrOk, true}),
                         orvotest::CaseName());

TEST_F(RenewalDialogTest, WithoutTheUnlockRightAnOldTermIsRefusedWithTheErrorBox)
{
    TOrvoContractRenewalList list;
    // Fifteen days back is just beyond the limit, so the right to unlock decides the outcome.
    AddRenewal(list, 2, ServerToday - 15, 5, 12);
    auto f = Dialog(&list);
    f->Intf()->Assign(*list.Renewal(0)->GetIntf());
    uitest::ModalResponder modal;
    modal.ExpectMessage(QStringLiteral("Term cannot be changed. If you want to\r\nrecord a renewal, please select close this "
                                       "window \r\nand select \"Add Renewal\" on the Renewals tab."),
                        ui::ModalResult::mrOk);
    // The menu item is off for this user; the command itself still refuses.
    f->secaUnlockTerm->setChecked(true);
    // The handler is called directly, without going through trigger(). The check mark was set by
    // hand just before, as a toggle would have done, so the handler has to take it back when it
    // refuses.
    f->secaUnlockTerm->OnExecute(*f->secaUnlockTerm);
    EXPECT_FALSE(f->secaUnlockTerm->isChecked());
    EXPECT_FALSE(f->frSelectContractTerm->isEnabled());
    // The count is asserted first because the next line reads entry 0.
    ASSERT_EQ(modal.Asked().size(), 1u);
    EXPECT_EQ(modal.Asked()[0].Type, ui::MsgDlgType::mtError);
}

// One edit of the middle renewal: its new date, its new term and the exact text Save must raise,
// or "no error".
struct NeighbourCase {
    std::string Name;
    rtl::TDateTime Renewal;
    int TermID;
    QString Error;
};

// Newest first: 3 from 2025/07/01, 2 from 2024/07/01 (12 months), 1 from
// 2023/01/01 (12 months: expires 2024/01/01). Renewal 2 is edited.
class RenewalNeighbours : public RenewalDialogTest, public ::testing::WithParamInterface<NeighbourCase> {};

TEST_P(RenewalNeighbours, TheEditedRenewalStaysBetweenItsNeighbours)
{
    const NeighbourCase& c = GetParam();
    TOrvoContractRenewalList list;
    AddRenewal(list, 3, At(2025, 7, 1), 5, 12);
    AddRenewal(list, 2, At(2024, 7, 1), 5, 12);
    AddRenewal(list, 1, At(2023, 1, 1), 5, 12);
    auto f = Dialog(&list);
    // Index 1 is renewal 2. In this newest-first list the next renewal is at index 0 and the
    // previous one at index 2.
    f->Intf()->Assign(*list.Renewal(1)->GetIntf());
    f->Intf()->SetRenewalDate(NullDate(c.Renewal));
    f->Intf()->SetContractTermId(c.TermID);
    // The expiry has to be worked out from the new date and term before Save, because Save
    // compares it with the next renewal.
    f->Intf()->CalculateExpiryDate();
    EXPECT_EQ(orvotest::ErrorOf([&] { f->Save(); }), c.Error);
    // The dialog may close with mrOk only when Save raised nothing; a refused save must not look
    // like an accepted one.
    EXPECT_EQ(ui::ModalResultOfCode(f->result()) == ui::ModalResult::mrOk, c.Error == "no error");
}

// Touching dates are allowed: a renewal on 2024/01/01 meets the previous expiry, and 2024/07/01
// plus 12 months ends on the next renewal, 2025/07/01. With 24 months it ends on 2026/07/01 and is
// refused. 2022/12/31 lies before both the previous renewal and its expiry, and the renewal text
// is raised, so that check comes first. Likewise 2025/07/02 gets the renewal text although its
// expiry is also too late.
INSTANTIATE_TEST_SUITE_P(
    Cases, RenewalNeighbours,
    ::testing::Values(
        NeighbourCase{"inside", At(2024, 6, 1), 5, "no error"},
        NeighbourCase{"on_the_previous_expiry", At(2024, 1, 1), 5, "no error"},
        NeighbourCase{"a_day_before_the_previous_expiry", At(2023, 12, 31), 5,
                      "The edited renewal date must be after the previous expiry date"},
        NeighbourCase{"before_the_previous_renewal", At(2022, 12, 31), 5,
                      "The edited renewal date must be after the previous renewal date"},
        NeighbourCase{"after_the_next_renewal", At(2025, 7, 2), 5, "The edited renewal date must be before the next renewal date"},
        NeighbourCase{"expiry_after_the_next_renewal", At(2024, 7, 1), 3,
                      "The edited expiry date must be before the next renewal date"},
        NeighbourCase{"expiry_on_the_next_renewal", At(2024, 7, 1), 5, "no error"}),
    orvotest::CaseName());

TEST_F(RenewalDialogTest, ANewRenewalIsNotCheckedAgainstTheList)
{
    TOrvoContractRenewalList list;
    AddRenewal(list, 3, At(2025, 7, 1), 5, 12);
    auto f = Dialog(&list);
    // Nothing has been assigned, so the dialog is adding and not editing. A date years before the
    // stored renewal is therefore accepted.
    f->Intf()->SetRenewalDate(NullDate(At(2020, 1, 1)));
    EXPECT_EQ(orvotest::ErrorOf([&] { f->Save(); }), "no error");
}

TEST_F(RenewalDialogTest, ARenewalWhoseTermIsNoLongerOfferedOpensWithItsStoredTerm)
{
    TOrvoContractRenewalList list;
    AddRenewal(list, 2, At(2025, 6, 1), 9, 36);   // term 9 is inactive and not offered for this contract
    list.Renewal(0)->GetIntf()->SetContractTermDescription(QStringLiteral("Old 36 Months"));
    auto f = Dialog(&list);
    // The term picker offers only active terms, so loading term 9 must add it instead of raising
    // an error. It must not count as a change either, and Save must stay on.
    EXPECT_EQ(orvotest::ErrorOf([&] { f->Intf()->Assign(*list.Renewal(0)->GetIntf()); }), "no error");
    EXPECT_EQ(f->Intf()->GetContractTermId(), 9);
    EXPECT_EQ(f->Intf()->GetContractTermDescription(), "Old 36 Months");
    EXPECT_EQ(f->Intf()->GetContractTermMonths(), 36);
    EXPECT_FALSE(f->Intf()->HasChanged());
    EXPECT_TRUE(f->actSave->GetEnabled());
    // Opened once more, the picker holds the old term once.
    f->Intf()->Assign(*list.Renewal(0)->GetIntf());
    // Three entries are the two active terms and the stored one. A fourth would mean that the
    // second Assign had added the old term again.
    EXPECT_EQ(f->frSelectContractTerm->FComboBox->count(), 3);
}

TEST_F(RenewalDialogTest, UndoPutsBackAStoredRenewalAndTodayForTheActivationRow)
{
    TOrvoContractRenewalList list;
    AddRenewal(list, 2, At(2025, 6, 1), 5, 12);
    // The entry with ID 0 is the activation row, which Undo treats differently from a stored
    // renewal.
    AddRenewal(list, 0, At(2024, 6, 1), 5, 12);
    // Set on the stored renewal before it is assigned, so that Undo has a deal sheet other than
    // the default to return to.
    list.Renewal(0)->GetIntf()->SetDealSheetId(22);
    auto f = Dialog(&list);
    f->Intf()->Assign(*list.Renewal(0)->GetIntf());
    EXPECT_EQ(f->Intf()->GetDealSheetId(), 22);
    f->Intf()->SetRenewalDate(NullDate(At(2025, 6, 9)));
    f->Intf()->SetSignedDate(NullDate(At(2025, 6, 9)));
    f->Intf()->SetContractTermId(3);
    f->Intf()->SetDealSheetId(21);
    EXPECT_TRUE(f->Intf()->HasChanged());
    f->actUndo->trigger();
    EXPECT_TRUE(f->Intf()->IsEqual(*list.Renewal(0)->GetIntf()));
    EXPECT_EQ(f->Intf()->GetDealSheetId(), 22);
    EXPECT_FALSE(f->Intf()->HasChanged());

    auto activation = Dialog(&list);
    activation->Intf()->Assign(*list.Renewal(1)->GetIntf());
    // For the activation row Undo does not go back to the stored 2024/06/01 but sets the three
    // dates to the server's day.
    activation->actUndo->trigger();
    EXPECT_EQ(Day(activation->Intf()->GetRenewalDate()), "2026/03/20");
    EXPECT_EQ(Day(activation->Intf()->GetSignedDate()), "2026/03/20");
    EXPECT_EQ(Day(activation->Intf()->GetSalesDate()), "2026/03/20");
}

TEST_F(RenewalDialogTest, SavingMarksTheRenewalModifiedOnlyWhenSomethingChanged)
{
    TOrvoContractRenewalList list;
    AddRenewal(list, 2, At(2025, 6, 1), 5, 12);
    auto f = Dialog(&list);
    f->Intf()->Assign(*list.Renewal(0)->GetIntf());
    // With nothing edited the dialog still closes with mrOk, but the renewal is not marked as
    // modified. A caller can therefore not take mrOk alone as a sign of a change.
    f->actSave->trigger();
    EXPECT_EQ(ui::ModalResultOfCode(f->result()), ui::ModalResult::mrOk);
    EXPECT_FALSE(f->Intf()->GetModified());

    auto g = Dialog(&list);
    g->Intf()->Assign(*list.Renewal(0)->GetIntf());
    // Only an id is passed, yet the description "Summer deal" is expected in the copy below, so
    // the selection has to supply both.
    g->SelectDealSheet(21);
    g->actSave->trigger();
    EXPECT_TRUE(g->Intf()->GetModified());
    TContractRenewalItem back;
    back.Assign(*g->Intf());
    EXPECT_EQ(back.GetDealSheetId(), 21);
    EXPECT_EQ(back.GetDealSheetDescription(), "Summer deal");
}

TEST_F(RenewalDialogTest, AStoredNullSignedDateStaysNull)
{
    TOrvoContractRenewalList list;
    AddRenewal(list, 2, At(2025, 6, 1), 5, 12);
    // An empty signed date must survive the load. If the dialog filled in its default day instead,
    // merely opening the renewal would count as a change.
    list.Renewal(0)->GetIntf()->SetSignedDate(NullDate({}));
    auto f = Dialog(&list);
    f->Intf()->Assign(*list.Renewal(0)->GetIntf());
    EXPECT_TRUE(f->Intf()->GetSignedDate()->GetIsNull());
    EXPECT_FALSE(f->Intf()->HasChanged());
}

// On a database as it comes, with no term of the test's own.
class RenewalDialogOnANewDatabaseTest : public contractstest::HeldRightsTest {};

// This test derives from the base fixture and not from RenewalDialogTest, so neither the fixed
// clock nor the replaced terms apply here, and nothing in it may depend on a particular day.
TEST_F(RenewalDialogOnANewDatabaseTest, TheDatabasesTermsAreOfferedWithTwentyFourMonthsChosenSoSaveIsOn)
{
    std::unique_ptr<TfmContractRenewal_New> f(TfmBasic::Create<TfmContractRenewal_New>());
    f->SetContract({4, 40, nullptr});
    QComboBox* terms = f->frSelectContractTerm->FComboBox;
    // Both the wording and the order of the entries are checked. The chosen term is then
    // identified by its text and months and not by an id, since the ids in this database are not
    // set by the test.
    EXPECT_EQ(orvotest::ComboTexts(*terms), (QStringList{"12 months", "18 months", "24 months", "36 months"}));
    EXPECT_EQ(terms->currentText(), QStringLiteral("24 months"));
    EXPECT_EQ(f->Intf()->GetContractTermMonths(), 24);
    EXPECT_TRUE(f->actSave->GetEnabled());
}

} // namespace renewaldialogtest
