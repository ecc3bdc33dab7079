// The contract form's locks and unlocks: the lock rules as a table, the term
// and its expiry, "Unlock Term" by how long ago the contract was activated,
// who may tick the disconnection box (406, or 407 in country 2), the billing
// status message and the form's own checks before saving.
#include "contracts/billingview/fr_ContractDisconBillingStatus.h"
#include "contracts/contractform/un_ContractFormRules.h"
#include "contracts/renewals/fr_SelectContractTerm.h"
#include "platform/ui/ui_Modal.h"
#include "core/domain/un_Exceptions.h"
#include "platform/ui/ui_TreeControl.h"
#include "testing/ErrorText.h"
#include "testing/ScopedHook.h"
#include "testing/QtPrint.h"
#include "testing/ui/ModalResponder.h"
#include "contract_form_fixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <gtest/gtest.h>

namespace contractformtest {
namespace {

using namespace contractform;

// ContractLocks is called with plain values and without a form, so each row is a complete case.
// Both inner structs are filled by position, which means that reordering the members of TLockInput
// or TLocks silently changes what the rows say.
TEST(ContractFormRules, TheLocksFollowWhatWasSavedAndTheUnlockEntries)
{
    TSavedFields none;
    TSavedFields stored{true, true, true, true};
    // Only the first and third flags are set, for a contract whose dates were saved without all
    // the reasons. Compared with the fully stored case, this frees the disconnection reason and
    // the term, while the signing stays locked.
    TSavedFields datedOnly{true, false, true, false};
    // The details follow the fourth input flag, with one exception: the last row has it set, yet a
    // disabled disconnection picker keeps details and trial disabled. The unlocked row uses the
    // same saved fields as "stored with both", so the difference between the two comes from the
    // flags alone.
    const struct {
        const char* Name;
        TLockInput In;
        TLocks Expected;   // signed, signing RO, discon RO, details, trial, term RO
    } cases[] = {
        {"new", {true, false, false, false, true, false, none}, {true, false, true, false, false, false}},
        {"new, disconnected and active", {true, false, false, true, true, true, none}, {true, false, false, true, true, false}},
        {"stored with both", {false, false, false, true, true, true, stored}, {false, true, true, true, false, true}},
        {"stored, reason missing", {false, false, false, true, true, true, datedOnly}, {false, true, false, true, false, false}},
        {"stored, unlocked", {false, true, true, false, true, true, stored}, {true, false, false, false, true, false}},
        {"discon picker disabled", {true, false, false, true, false, false, none}, {true, false, false, false, false, false}},
    };
    // Each lock has its own non-fatal check labelled with the case, so one run reports every lock
    // that differs.
    for (const auto& c : cases) {
        const TLocks l = ContractLocks(c.In);
        EXPECT_EQ(l.SignedEnabled, c.Expected.SignedEnabled) << c.Name;
        EXPECT_EQ(l.SigningReasonReadOnly, c.Expected.SigningReasonReadOnly) << c.Name;
        EXPECT_EQ(l.DisconReasonReadOnly, c.Expected.DisconReasonReadOnly) << c.Name;
        EXPECT_EQ(l.DetailsEnabled, c.Expected.DetailsEnabled) << c.Name;
        EXPECT_EQ(l.TrialEnabled, c.Expected.TrialEnabled) << c.Name;
        EXPECT_EQ(l.TermReadOnly, c.Expected.TermReadOnly) << c.Name;
    }
}

// The first row drops the time of day: 31 January 2023 14:30 plus 24 months is 31 January 2025 at
// midnight. In the second, 31 March 2023 plus 11 months would be 31 February 2024 and is clipped
// to the 29th. A term of -1 gives no expiry even with 12 months, and neither does a real term of 0
// months.
TEST(ContractFormRules, ATermGivesTheExpiryByCalendarMonthsWithTheDayClipped)
{
    const struct {
        rtl::TDateTime Base;
        int Term, Months;
        std::optional<rtl::TDateTime> Expiry;
    } cases[] = {
        {At(2023, 1, 31, 14, 30, 0), 4, 24, At(2025, 1, 31)},
        {At(2023, 3, 31), 5, 11, At(2024, 2, 29)},
        {At(2023, 3, 31), -1, 12, std::nullopt},
        {At(2023, 3, 31), 6, 0, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ExpiryForTerm(c.Base, c.Term, c.Months), c.Expiry) << c.Term << " " << c.Months;
}

// The limit is inclusive: 14 days still toggles. At 20 days the missing right gives NoRight, a
// second renewal gives Renewed, and otherwise the user is asked. One renewal does not count as
// renewed. A box already ticked, or a contract that is not active, toggles whatever the days, the
// right and the renewals are.
TEST(ContractFormRules, UnlockTermAsksOnlyBeyondFourteenDaysAndThenNeedsTheRightAndNoRenewal)
{
    const struct {
        bool Checked, Active;
        int Days;
        bool Right;
        int Renewals;
        TTermUnlock Step;
    } cases[] = {
        {false, true, 10, false, 3, TTermUnlock::Toggle},  {false, true, 14, true, 1, TTermUnlock::Toggle},
        {false, true, 20, true, 1, TTermUnlock::Confirm},  {false, true, 20, false, 1, TTermUnlock::NoRight},
        {false, true, 20, true, 2, TTermUnlock::Renewed},  {true, true, 20, false, 2, TTermUnlock::Toggle},
        {false, false, 400, false, 2, TTermUnlock::Toggle},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TermUnlockStep(c.Checked, c.Active, c.Days, c.Right, c.Renewals), c.Step) << c.Days << " " << c.Renewals;
}

TEST_F(ContractFormTest, ChoosingATermSetsTheExpiryFromTheActivationElseTheSigning)
{
    StoreContract(QStringLiteral("ActiveDate"), QStringLiteral("'2023-01-31 00:00:00'"));
    // The signing is moved to 1 January so that it differs from the activation on 31 January. Only
    // then does the expiry show which of the two was used: 31 January 2025 against 1 January 2025.
    Exec("update dbo.Contract set SignedDate = '2023-01-01 00:00:00'");
    auto f = LoadedForm();
    Pick(*f->frSelectContractTerm->FComboBox, 4);
    EXPECT_EQ(f->GetExpiryDate()->GetDateTime(), At(2025, 1, 31));
    // The expiry is read after a new pick each time, since choosing a term is what is tested here.
    // Term 5 runs 11 months, so 31 March 2023 leads to 29 February 2024.
    f->SetActiveDate(NullDate(At(2023, 3, 31)));
    Pick(*f->frSelectContractTerm->FComboBox, 5);
    EXPECT_EQ(f->GetExpiryDate()->GetDateTime(), At(2024, 2, 29));
    f->SetActiveDate(NullDate(std::nullopt));
    Pick(*f->frSelectContractTerm->FComboBox, 4);
    EXPECT_EQ(f->GetExpiryDate()->GetDateTime(), At(2025, 1, 1)) << "from the signing without an activation";
}

TEST_F(ContractFormTest, UnlockTermUnlocksAtOnceWithinFourteenDaysAndAsksBeyond)
{
    Held = {TfmContract::UnlockTermSecurityID};
    // Today is 15 June 2024 for these tests, so the first contract has been active for 10 days and
    // the second for 20, one on each side of the fourteen-day limit.
    const struct {
        const char* Active;
        bool Asked;
    } cases[] = {{"'2024-06-05 00:00:00'", false}, {"'2024-05-26 00:00:00'", true}};
    for (const auto& c : cases) {
        // The previous pass left its contract behind, and StoreContract writes the same one again,
        // so the table is emptied first.
        Exec("delete from dbo.Contract");
        StoreContract(QStringLiteral("ActiveDate, ExpiryDate, termId"), QString::fromLatin1(c.Active) + QStringLiteral(", '2026-06-05', 4"));
        auto f = LoadedForm();
        EXPECT_TRUE(f->frSelectContractTerm->GetComboBoxReadOnly()) << "a saved term is locked";
        uitest::ModalResponder modal;
        // Only the contract active for 20 days leads to a question. It is answered with OK, so
        // both passes end with the term unlocked.
        if (c.Asked)
            modal.ExpectMessage(TermConfirmText, ui::ModalResult::mrOk);
        f->secaUnlockTerm->Execute();
        EXPECT_TRUE(f->secaUnlockTerm->isChecked()) << c.Active;
        EXPECT_FALSE(f->frSelectContractTerm->GetComboBoxReadOnly());
        // Undo locks the term again without asking.
        f->actUndo->Execute();
        EXPECT_FALSE(f->secaUnlockTerm->isChecked());
        EXPECT_TRUE(f->frSelectContractTerm->GetComboBoxReadOnly());
    }
    // Without 360 the shared right fails too: the error box, nothing unlocked.
    Held = {};
    // This loads the contract left by the last pass, the one active for 20 days. It has to be that
    // one, because within fourteen days the right would not be asked for.
    auto f = LoadedForm();
    uitest::ModalResponder modal;
    modal.ExpectMessage(TermNotChangeableText, ui::ModalResult::mrOk);
    f->secaUnlockTerm->Execute();
    EXPECT_FALSE(f->secaUnlockTerm->isChecked());
}

// The right needed depends on the country of the customer's company: company 9 is in country 1 and
// takes 406, company 8 is in country 2 and takes 407. The third row shows that 406 is no help in
// country 2.
TEST_F(ContractFormTest, TickingTheDisconnectionOfAStoredActiveContractNeedsTheUnlockRight)
{
    Exec("insert into dbo.company (companyID, CompanyName, CountryID) values (8, 'Abroad', 2), (9, 'Home', 1)");
    const struct {
        int Company;
        std::set<int> Rights;
        bool Allowed;
    } cases[] = {
        {9, {}, false}, {9, {406}, true}, {8, {406}, false}, {8, {407}, true},
    };
    for (const auto& c : cases) {
        Exec("delete from dbo.Contract");
        Db().ExecSQL(QStringLiteral("update dbo.Customer set CompanyID = %1 where CustID = 501").arg(c.Company));
        StoreContract(QStringLiteral("ActiveDate"), QStringLiteral("'2024-03-01 00:00:00'"));
        // The rights are set before the form is loaded, so they hold both for whatever loading
        // asks and for the click below.
        Held = c.Rights;
        auto f = LoadedForm();
        EXPECT_EQ(f->secaDisconnectContract->GetSecurityID(), c.Company == 8 ? 407 : 406);
        QString shown;
        // The refusal is raised while the click is handled and ends in the application's error
        // display, not in the test, so the hook collects its text. The string is declared before
        // the hook and therefore outlives it.
        orvotest::ScopedHook hook(EOrvoException::ShowExceptionHook,
                                  [&shown](const std::exception& e) { shown = EOrvoException::ExceptionMessage(e); });
        f->dtpDiscon->CheckBox()->click();
        EXPECT_EQ(shown, c.Allowed ? QString() : NotAllowedToDisconnectText) << c.Company;
        // A refused tick is taken back: the box reads unticked again and the sales disconnection
        // date stays null, so a later save finds no trace of the attempt.
        EXPECT_EQ(f->dtpDiscon->Checked(), c.Allowed) << c.Company;
        EXPECT_EQ(f->GetDisconSalesDate()->GetIsNull(), !c.Allowed);
    }
    // A new contract is disconnected freely.
    Held = {};
    // Held is empty here, so what lets the tick through is that the contract is new. Its sales
    // disconnection date becomes today, 15 June 2024.
    auto f = NewForm();
    f->dtpDiscon->CheckBox()->click();
    EXPECT_TRUE(f->dtpDiscon->Checked());
    EXPECT_EQ(f->GetDisconSalesDate()->GetDateTime(), At(2024, 6, 15));
    EXPECT_TRUE(f->memDetails->isEnabled());
}

// Two texts are compared for each status: the short one beside the picker as soon as the date is
// set, and the long one raised by Save. The date used is 15 June, so a minimum of 30 June refuses
// it and one of 1 June lets it pass.
TEST_F(ContractFormTest, TheBillingStatusHoldsADisconnectionAndTheSaveRaisesTheLongText)
{
    Held = {406};
    const struct {
        TBillingStatus Status;
        std::optional<rtl::TDateTime> MinDiscon;
        const char* Short;
        const char* Long;
    } cases[] = {
        {TBillingStatus::bsInProgress, std::nullopt, "Not Allowed", "Contract may NOT be disconnected while billing is in progress"},
        {TBillingStatus::bsAfter, At(2024, 6, 30), "Invalid backdate!", "Contract Discon date may not be before 2024/06/30"},
        {TBillingStatus::bsAfter, At(2024, 6, 1), "", "no error"},
    };
    for (const auto& c : cases) {
        Exec("delete from dbo.Contract");
        StoreContract(QStringLiteral("ActiveDate"), QStringLiteral("'2024-03-01 00:00:00'"));
        auto f = LoadedForm();
        // The status is put on the form directly, and before the tick and the date, so that it is
        // in place when these bring the message up to date.
        f->BillingStatus()->Setapplicable(true);
        f->BillingStatus()->SetbillingStatusId(c.Status);
        f->BillingStatus()->SetMinDisconDate(NullDate(c.MinDiscon));
        f->dtpDiscon->CheckBox()->click();
        f->dtpDiscon->SetDateTime(rtl::ToQDateTime(At(2024, 6, 15, 10, 0, 0)));
        EXPECT_EQ(f->lblDisconMessage->text(), QString::fromLatin1(c.Short));
        EXPECT_EQ(f->lblDisconMessage->isHidden(), QString::fromLatin1(c.Short).isEmpty());
        // The save also demands a disconnection reason. Without one, the last case would fail on
        // that instead of passing.
        Pick(*f->frDisconReason, Cancelled);
        // Keeps the form open after the save that succeeds, as it is not running modally here.
        f->SetRemainOpenAfterSave(true);
        EXPECT_EQ(orvotest::ErrorOf([&] { f->Save(); }), QString::fromLatin1(c.Long));
    }
}

// The first case leaves the signing reason empty. The second supplies it, as its absence would be
// reported first, and ticks the disconnection without a reason.
TEST_F(ContractFormTest, TheSaveWantsTheReasonsWithTheGeneralTabShown)
{
    const struct {
        bool Signing, Discon;
        const char* Error;
    } cases[] = {
        {false, false, "A reason for signing must be selected."},
        {true, true, "A reason for disconnecting the line must be given."},
    };
    for (const auto& c : cases) {
        auto f = NewForm();
        if (c.Signing)
            Pick(*f->frNewlineReason, NewSale);
        if (c.Discon)
            f->dtpDiscon->CheckBox()->click();
        // Another tab is brought to the front first. Otherwise the final check would hold even if
        // Save never switched back to the general tab.
        f->pcMain->setCurrentWidget(f->tsAllocations);
        EXPECT_EQ(orvotest::ErrorOf([&] { f->Save(); }), QString::fromLatin1(c.Error));
        EXPECT_EQ(f->pcMain->currentWidget(), f->tsGeneral);
    }
}

TEST_F(ContractFormTest, AStoredContractLocksItsSigningAndDisconnectionUntilUnlocked)
{
    Held = {TfmContract::UnlockSavedFieldsSecurityID};
    // The extra columns and their values are two lists that must match in order. The row holds an
    // activation, a disconnection and its reason, so all of these count as saved once the form is
    // loaded.
    StoreContract(QStringLiteral("ActiveDate, DisconDate, DisconTypeID"),
                  QStringLiteral("'2024-03-01 00:00:00', '2024-05-01 00:00:00', 301"));
    auto f = LoadedForm();
    EXPECT_TRUE(f->SavedFields().DisconDate && f->SavedFields().DisconReason && f->SavedFields().ActiveDate);
    EXPECT_FALSE(f->dtpSigned->isEnabled());
    EXPECT_FALSE(f->frNewlineReason->isEnabled());
    EXPECT_FALSE(f->frDisconReason->isEnabled());
    EXPECT_FALSE(f->dtpTrialEnd->isEnabled());
    // One action frees all four controls together. They are checked before and after it, so a
    // control that was never locked would show up.
    f->actUnlockSavedFields->Execute();
    EXPECT_TRUE(f->actUnlockSavedFields->isChecked());
    EXPECT_TRUE(f->dtpSigned->isEnabled());
    EXPECT_TRUE(f->frNewlineReason->isEnabled());
    EXPECT_TRUE(f->frDisconReason->isEnabled());
    EXPECT_TRUE(f->dtpTrialEnd->isEnabled());
    EXPECT_EQ(f->BillingStatusMessage(false), QString()) << "a saved disconnection is not held by the billing status";
}

// The unlock works on the current row of the charge list. It marks the completion cell and sets a
// flag on the charge, and executing it again takes back both.
TEST_F(ContractFormTest, ClearOnceOffCompletedMarksTheRowsCellAndTheFlagReachesTheChargeList)
{
    Held = {TfmContract::ClearOnceOffCompletedSecurityID};
    auto f = NewForm();
    TOrvoChargeList charges;
    for (const bool completed : {true, false}) {
        auto* charge = static_cast<TOrvoCharge*>(charges.Add());
        charge->SetID(completed ? 300 : 301);
        charge->SetOnceOff(true);
        // Only charge 300, in row 0, gets a completion date. Charge 301 is just as much once-off,
        // which shows that the date and not the kind of charge decides whether the entry is
        // offered.
        if (completed)
            charge->GetOnceOffCompleted()->SetDateTime(false, At(2024, 5, 1));
    }
    f->SetCharges(charges);
    // The row without a completion is made current first, so that moving to row 0 has to turn the
    // entry visible.
    f->tvCharges->setCurrentItem(f->tvCharges->TopItem(1));
    EXPECT_FALSE(f->secaClearOnceOffCompleted->GetVisible()) << "only for a row with a completion";
    f->tvCharges->setCurrentItem(f->tvCharges->TopItem(0));
    ASSERT_TRUE(f->secaClearOnceOffCompleted->GetVisible());
    EXPECT_FALSE(f->secaClearOnceOffCompleted->isChecked());
    f->secaClearOnceOffCompleted->Execute();
    EXPECT_TRUE(f->secaClearOnceOffCompleted->isChecked());
    {
        ui::TreeItem* row = f->tvCharges->TopItem(0);
        const QFont font = row->data(TfmContract::OnceOffCompletedColumn, Qt::FontRole).value<QFont>();
        EXPECT_TRUE(font.bold() && font.strikeOut());
        EXPECT_EQ(row->data(TfmContract::OnceOffCompletedColumn, Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
        EXPECT_FALSE(row->data(0, Qt::FontRole).value<QFont>().strikeOut()) << "only the completion cell is marked";
        // Ties the column constant to column 6 by comparing their texts. The check after it is
        // needed as well, since two empty cells would also be equal.
        EXPECT_EQ(row->CellText(TfmContract::OnceOffCompletedColumn), f->tvCharges->TopItem(0)->CellText(6));
        EXPECT_FALSE(row->CellText(TfmContract::OnceOffCompletedColumn).isEmpty());
    }
    EXPECT_TRUE(f->GetCharges().GetItem(0)->GetClearOnceOffCompleted());
    EXPECT_FALSE(f->GetCharges().GetItem(1)->GetClearOnceOffCompleted());
    // A second execution is the undo. The flag and the font are read afresh from the list and the
    // tree, not from the values taken before.
    f->secaClearOnceOffCompleted->Execute();
    EXPECT_FALSE(f->GetCharges().GetItem(0)->GetClearOnceOffCompleted());
    const QFont plain = f->tvCharges->TopItem(0)->data(TfmContract::OnceOffCompletedColumn, Qt::FontRole).value<QFont>();
    EXPECT_FALSE(plain.bold() || plain.strikeOut());
}

} // namespace
} // namespace contractformtest
