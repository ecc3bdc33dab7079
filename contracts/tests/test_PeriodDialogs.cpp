// The contract and VAS tariff period dialogs through their widgets: a loaded
// period keeps its discounts, the discount bounds with their texts, the
// opening dates, the call-rate routes, and the VAS dialog's groups and modes.
#include "catalogue/rates/fm_EditCallRate.h"
#include "catalogue/tarifftypes/fm_ViewTariffTypes.h"
#include "contracts/perioddialogs/fm_ContractTariffType.h"
#include "contracts/perioddialogs/fm_VASContractTariffType.h"
#include "core/session/un_Default.h"
#include "platform/ui/ui_NullDateTimePicker.h"
#include "shell/base/un_SecureAction.h"
#include "testing/ErrorText.h"
#include "testing/QtPrint.h"
#include "testing/ui/ModalResponder.h"
#include "held_rights.h"
#include "period_helpers.h"

#include <QPushButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <memory>

namespace perioddialogtest {

using periodtest::At;
using periodtest::NullDate;

// The clock carries a time of day on purpose. ServerToday is the same day at midnight, so a test
// that expects ServerToday proves that the dialog drops the 10:30.
const rtl::TDateTime ServerNow = At(2026, 3, 20, 10, 30, 0);
const rtl::TDateTime ServerToday = At(2026, 3, 20);
// The SQL in SetUp and in the first test writes customer 4 as a literal, so a change here has to
// be made there too.
constexpr int CustID = 4;

// Fixture for the dialog tests. It fixes the server's day and the discount maxima, and its helpers
// build a dialog that is either empty or loaded with a stored period. The rights a user has are
// put in the inherited Held.
class PeriodDialogTest : public contractstest::HeldRightsTest {
protected:
    // The base runs first because Db() is used straight after it. The two types separate the two
    // sources of a maximum: type 11 allows 100 itself but customer 4 has a row with 20, so 20
    // applies; type 12 has no customer row, so its own 10 applies.
    void SetUp() override
    {
        HeldRightsTest::SetUp();
        TOrvoDefaults::SetServerClock([] { return ServerNow; });
        Db().ExecSQL("insert into dbo.TariffType (tariffTypeID, description, MaximumDiscount) values (11, 'Standard', 100), "
                     "(12, 'Capped', 10)");
        Db().ExecSQL("insert into dbo.CustTariffTypeMaxDiscount (custID, tariffTypeID, maximumDiscount) values (4, 11, 20)");
    }
    // The clock is set through a static function and would otherwise stay in force for tests that
    // run later in the same process. It is cleared before the base tears down, in the reverse
    // order of SetUp.
    void TearDown() override
    {
        TOrvoDefaults::SetServerClock({});
        HeldRightsTest::TearDown();
    }
    // The customer is set here because the maximum for a tariff type depends on it. No data mode
    // is set, so a test sees the dialog's opening state until it calls SetDataMode itself.
    std::unique_ptr<TfmContractTariffType> Dialog()
    {
        std::unique_ptr<TfmContractTariffType> f(TfmBasic::Create<TfmContractTariffType>());
        f->SetCustID(CustID);
        return f;
    }
    // A stored open period of tariff type 11 with discounts 5, 7 and 3 and three routes.
    static IOrvoContractTariffTypeItemPtr StoredPeriod()
    {
        auto p = std::make_shared<TOrvoContractTariffTypeItem>();
        p->SetTariffTypeID(11);
        p->SetTariffTypeDescription(QStringLiteral("Standard"));
        p->SetActiveDate(At(2024, 6, 1));
        // A null disconnection date makes the period open. This matters for Save: the package and
        // usage maxima are applied to an open period but not to a closed one.
        p->SetDisconDate(NullDate(std::nullopt));
        p->SetPackageDiscount(rtl::Currency(5));
        p->SetUsageDiscount(rtl::Currency(7));
        p->SetMgtFeeDiscount(rtl::Currency(3));
        p->SetDiscountApplyToItemised(false);
        auto routes = std::make_shared<TOrvoRateItemList>();
        // International is the one route stored unchecked, which gives the tests a row that starts
        // hidden. The list order is also relied on: the write-back test reads Local, Mobile and
        // International as 0, 1 and 2.
        const struct { const char* Route; int Id; bool Checked; double Rate; } rows[] = {
            {"Local", 101, true, 10.5}, {"Mobile", 102, true, 22.0}, {"International", 103, false, 90.0}};
        for (const auto& r : rows) {
            auto route = std::make_shared<TOrvoRateItem>();
            route->SetRoute(QString::fromLatin1(r.Route));
            route->SetCommsRoutingId(r.Id);
            route->SetChecked(r.Checked);
            route->SetRate(rtl::Currency(r.Rate));
            route->SetUpsell(rtl::Currency(1));
            routes->Add(route);
        }
        p->SetRateList(routes);
        return p;
    }
    // Opens the dialog as for a modification. The same period is both assigned, which fills the
    // widgets, and given as the original item, and the mode is set last, once the data is in
    // place.
    std::unique_ptr<TfmContractTariffType> Editing(const IOrvoContractTariffTypeItemPtr& Period)
    {
        auto f = Dialog();
        f->IntfImpl()->Assign(Period);
        f->SetOriginalTariffTypeItem(Period);
        f->SetDataMode(TUpdateKind::ukModify);
        return f;
    }
    // Finds a row by the exact text of column 0 and gives nullptr when there is none. The item
    // belongs to the dialog's tree, so the pointer must not be used after the dialog has gone.
    static QTreeWidgetItem* RouteRow(TfmContractTariffType& f, const QString& Route)
    {
        for (const auto& row : f.CallRateRows())
            if (row.Item->text(0) == Route)
                return row.Item;
        return nullptr;
    }
};

TEST_F(PeriodDialogTest, EditingOnlyTheDisconnectionDateKeepsTheLoadedDiscounts)
{
    // The customer's maximum is lowered below the stored discounts: values
    // the user did not touch still save.
    Db().ExecSQL("update dbo.CustTariffTypeMaxDiscount set maximumDiscount = 2 where custID = 4");
    // Loaded after the maximum has dropped to 2, so the stored 5 and 7 are already over it when
    // the dialog opens. Save can pass only because the edits still match the old values the dialog
    // remembers.
    IOrvoContractTariffTypeItemPtr period = StoredPeriod();
    auto f = Editing(period);
    EXPECT_EQ(f->edtPackageDiscount->text(), "5.00");
    EXPECT_EQ(f->edtUsageDiscount->text(), "7.00");
    EXPECT_EQ(f->edtMgtFeeDiscount->text(), "3.00");
    EXPECT_EQ(f->GetOldPackageDiscount(), rtl::Currency(5));
    EXPECT_EQ(f->GetOldMgtFeeDiscount(), rtl::Currency(3));

    // The first argument is the null flag: false makes this a real date. The change goes through
    // the dialog's interface and leaves the discount edits alone.
    f->IntfImpl()->GetDisconDate()->SetDateTime(false, At(2025, 1, 31, 23, 59, 59));
    EXPECT_EQ(orvotest::ErrorOf([&] { f->Save(); }), "no error");

    TOrvoContractTariffTypeItem result;
    // The copy reads the period back through the dialog's interface, so the checks below cover
    // what a caller would receive and not what the widgets show.
    CopyOrvoContractTariffTypeItem(*f->IntfImpl(), result);
    EXPECT_EQ(result.GetPackageDiscount(), rtl::Currency(5));
    EXPECT_EQ(result.GetUsageDiscount(), rtl::Currency(7));
    EXPECT_EQ(result.GetMgtFeeDiscount(), rtl::Currency(3));
    EXPECT_FALSE(result.GetDiscountApplyToItemised());
    EXPECT_EQ(result.GetActiveDate(), At(2024, 6, 1));
    ASSERT_FALSE(result.GetDisconDate()->GetIsNull());
    EXPECT_EQ(result.GetDisconDate()->GetDateTime(), At(2025, 1, 31, 23, 59, 59));
    EXPECT_EQ(result.GetTariffTypeID(), 11);
}

TEST_F(PeriodDialogTest, ThePeriodKeepsTheEnteredValuesWhenTheDialogGoes)
{
    // Declared outside the inner block so that it outlives the dialog, which is destroyed at the
    // closing brace. The checks after that must be answered without any widget.
    IOrvoContractTariffTypeItemPtr result;
    {
        auto f = Editing(StoredPeriod());
        // Save is not called in this test, so the typed 9.5 has to reach the period without it.
        f->edtUsageDiscount->setText(QStringLiteral("9.5"));
        f->IntfImpl()->GetDisconDate()->SetDateTime(false, At(2025, 1, 31, 23, 59, 59));
        result = f->IntfImpl();
    }
    EXPECT_EQ(result->GetUsageDiscount(), rtl::Currency(9.5));
    EXPECT_EQ(result->GetPackageDiscount(), rtl::Currency(5));
    EXPECT_EQ(result->GetActiveDate(), At(2024, 6, 1));
    ASSERT_FALSE(result->GetDisconDate()->GetIsNull());
    EXPECT_EQ(result->GetDisconDate()->GetDateTime(), At(2025, 1, 31, 23, 59, 59));
}

TEST_F(PeriodDialogTest, OpensOnTheServersDayWithNoDisconnectionAndNothingChosen)
{
    auto f = Dialog();
    EXPECT_EQ(f->windowTitle(), "Contract Tariff Type");
    EXPECT_EQ(f->IntfImpl()->GetActiveDate(), ServerToday);
    EXPECT_TRUE(f->IntfImpl()->GetDisconDate()->GetIsNull());
    // The date is null, yet the picker beneath it already stands on the last second of the
    // server's day.
    EXPECT_EQ(rtl::FromQDateTime(f->dtpDisconnected->DateTime()), At(2026, 3, 20, 23, 59, 59));
    // An id of -1 means that no tariff type is chosen. Save stays off while that is so, and the
    // maximum is 100 because there is no type to look one up for.
    EXPECT_EQ(f->IntfImpl()->GetTariffTypeID(), -1);
    EXPECT_EQ(f->GetMaxTariffTypeDiscount(), rtl::Currency(100));
    EXPECT_FALSE(f->actSave->GetEnabled());
    EXPECT_TRUE(f->chkApplyToItemised->isChecked());
    EXPECT_FALSE(f->edtPackageDiscount->isEnabled()) << "discounts start locked";

    EXPECT_FALSE(f->actTariffType->GetEnabled()) << "the picker is for adding only";
    f->SetDataMode(TUpdateKind::ukInsert);
    EXPECT_TRUE(f->actTariffType->GetEnabled());
    // Choosing a type has three effects at once: Save comes on, the picker action goes off
    // although the mode is still insert, and the maximum is looked up again.
    f->IntfImpl()->SetTariffTypeID(11);
    EXPECT_TRUE(f->actSave->GetEnabled());
    EXPECT_FALSE(f->actTariffType->GetEnabled());
    EXPECT_EQ(f->GetMaxTariffTypeDiscount(), rtl::Currency(20)) << "the customer's maximum for the type";
    f->IntfImpl()->SetTariffTypeID(12);
    EXPECT_EQ(f->GetMaxTariffTypeDiscount(), rtl::Currency(10)) << "the type's own maximum";
}

TEST_F(PeriodDialogTest, TheTariffTypePickerIsFilteredForTheContractAndCancelChangesNothing)
{
    auto f = Dialog();
    f->SetServiceID(7);
    f->SetInTariffTypeFilterId(15);
    f->SetDataMode(TUpdateKind::ukInsert);
    uitest::ModalResponder modal;
    // The expectation has to be registered before the trigger, because the picker is modal and
    // trigger() returns only when it has closed. The checks inside therefore run while the
    // contract dialog is waiting, which is why it is seen disabled there.
    modal.ExpectDialog<TfmViewTariffTypes>([&f](TfmViewTariffTypes& d) {
        EXPECT_EQ(d.GetFilterServiceID(), 7);
        EXPECT_EQ(d.GetPrepaidFilter(), TPrepaidFilter::PostPaid);
        EXPECT_EQ(d.GetInTariffTypeFilterId(), 15);
        EXPECT_TRUE(d.GetActiveOnly());
        EXPECT_FALSE(d.GetAllowChangeActiveOnly());
        EXPECT_FALSE(f->isEnabled()) << "the dialog waits for the picker";
        d.reject();
    });
    // After the rejected picker the dialog must be usable again and still without a type, so the
    // id remains -1 and Save remains off.
    f->actTariffType->trigger();
    EXPECT_TRUE(f->isEnabled());
    EXPECT_EQ(f->IntfImpl()->GetTariffTypeID(), -1);
    EXPECT_FALSE(f->actSave->GetEnabled());
}

TEST_F(PeriodDialogTest, UnlockDiscountsEnablesTheDiscountEdits)
{
    // Held only states the rights. ApplyPermissions below brings the secure actions into line with
    // it, so it has to come before the first trigger.
    Held = {185};
    auto f = Editing(StoredPeriod());
    TSecureAction::GetSecureActionList()->ApplyPermissions();
    f->actUnlockSavedDiscounts->trigger();
    EXPECT_TRUE(f->edtPackageDiscount->isEnabled());
    EXPECT_TRUE(f->chkApplyToItemised->isEnabled());
    // The action is a toggle: the second trigger locks the edits again.
    f->actUnlockSavedDiscounts->trigger();
    EXPECT_FALSE(f->edtUsageDiscount->isEnabled());
}

TEST_F(PeriodDialogTest, DiscountsAreBoundedByTheirMaximaUnlessUnchanged)
{
    // One row of the table: the three discounts as typed, whether the period has a disconnection
    // date, and the exact text Save must raise, with "no error" standing for success.
    struct Case {
        const char* Name;
        bool Closed;
        const char* Package;
        const char* Usage;
        const char* MgtFee;
        const char* Error;
    };
    // Max for tariff type 11 and customer 4: 20; management fee max 100 (no tariff).
    const Case cases[] = {
        {"usage at its maximum passes", false, "5", "20", "3", "no error"},
        {"usage over its maximum", false, "5", "20.01", "3", "Max allowed usage discount exceeded."},
        {"package over its maximum", false, "20.01", "7", "3", "Max allowed package discount exceeded."},
        {"usage checked before package", false, "21", "21", "3", "Max allowed usage discount exceeded."},
        {"closed period takes any package and usage", true, "50", "60", "3", "no error"},
        {"closed period's management fee is bounded", true, "5", "7", "100.01",
         "Max allowed channel management discount exceeded."},
        {"management fee at its maximum passes", false, "5", "7", "100", "no error"},
    };
    // Each case gets a fresh period and dialog, so text typed for one case cannot reach the next.
    // The bounds are inclusive: 20 passes and 20.01 fails. With usage and package both at 21 the
    // usage text is the one raised, which pins the order of the checks.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        IOrvoContractTariffTypeItemPtr period = StoredPeriod();
        // Set before the period is loaded, so the dialog opens on a closed period. Package 50 and
        // usage 60 then pass although the maximum is 20, while a management fee of 100.01 is still
        // refused.
        if (c.Closed)
            period->SetDisconDate(NullDate(At(2025, 1, 31, 23, 59, 59)));
        auto f = Editing(period);
        f->edtPackageDiscount->setText(QString::fromLatin1(c.Package));
        f->edtUsageDiscount->setText(QString::fromLatin1(c.Usage));
        f->edtMgtFeeDiscount->setText(QString::fromLatin1(c.MgtFee));
        EXPECT_EQ(orvotest::ErrorOf([&] { f->Save(); }), c.Error);
    }
}

TEST_F(PeriodDialogTest, TheManagementFeeMaximumFollowsTheTariffInForceAtActivation)
{
    // Two adjoining tariffs of type 11: the first covers 2024 with a maximum of 40, the second
    // runs from 2025 without an end and has 25. The stored activation of 2024/06/01 falls in the
    // first.
    Db().ExecSQL("insert into dbo.Tariff (TariffID, TariffTypeID, StartDate, EndDate, maxChannelManagementFeeDisc) values "
                 "(1, 11, '2024-01-01 00:00:00', '2024-12-31 23:59:59', 40), (2, 11, '2025-01-01 00:00:00', null, 25)");
    auto f = Editing(StoredPeriod());
    EXPECT_EQ(f->GetMaxChannelMgtFeeDiscount(), rtl::Currency(40));
    EXPECT_EQ(f->lblMaxMgtFeeDiscount->text(), "(Max=40.00%)");
    // Moving the activation to 2025/02/01 selects the second tariff, and the label must follow at
    // once, without a save. The 25.01 typed below is then refused, although it would have been
    // within the earlier 40.
    f->IntfImpl()->SetActiveDate(At(2025, 2, 1));
    EXPECT_EQ(f->lblMaxMgtFeeDiscount->text(), "(Max=25.00%)");
    EXPECT_EQ(f->lblMaxPackageDiscount->text(), "(Max=99.99%)") << "the package label never changes";
    f->edtMgtFeeDiscount->setText(QStringLiteral("25.01"));
    EXPECT_EQ(orvotest::ErrorOf([&] { f->Save(); }), "Max allowed channel management discount exceeded.");
}

TEST_F(PeriodDialogTest, ThePeriodsDatesAreCheckedAsOneChainWhenTakenBack)
{
    // The dialog checks no dates itself; a period it returns goes through the
    // chain checks of the contract's period list.
    struct Case {
        const char* Name;
        rtl::TDateTime NewActivation;
        const char* Error;
    };
    // The earlier period ends on 2024/05/31 at 23:59:59. A start on 06/01 at midnight is the very
    // next second and so contiguous, 06/02 leaves a day uncovered, and 05/31 starts before the
    // earlier period has ended.
    const Case cases[] = {
        {"contiguous", At(2024, 6, 1), "no error"},
        {"gap", At(2024, 6, 2), "Tariff @2024/06/02 & 2023/01/01: Gap in dates"},
        {"overlap", At(2024, 5, 31), "Tariff @2024/05/31 & 2023/01/01: overlapping dates"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        auto f = Dialog();
        f->SetDataMode(TUpdateKind::ukInsert);
        f->IntfImpl()->SetTariffTypeID(11);
        f->IntfImpl()->SetActiveDate(c.NewActivation);
        // Save must succeed in the gap and overlap cases as well; only the list check further down
        // tells the three apart.
        ASSERT_EQ(orvotest::ErrorOf([&] { f->Save(); }), "no error");
        auto first = std::make_shared<TOrvoContractTariffTypeItem>();
        first->SetActiveDate(At(2023, 1, 1));
        first->SetDisconDate(NullDate(At(2024, 5, 31, 23, 59, 59)));
        auto added = std::make_shared<TOrvoContractTariffTypeItem>();
        added->Assign(f->IntfImpl());
        TOrvoContractTariffTypeList list;
        // The newer period is added first, so the list runs from newest to oldest. The messages
        // name the two periods in that order too.
        list.Add(added);
        list.Add(first);
        EXPECT_EQ(orvotest::ErrorOf([&] { list.CheckOverlapsAndGaps(); }), c.Error);
    }
}

TEST_F(PeriodDialogTest, CallRateRowsShowTheRoutesAndHideUnusedOnes)
{
    // Held is filled before the dialog is built, so the rows are checkable here without a call to
    // ApplyPermissions.
    Held = {510};
    auto f = Editing(StoredPeriod());
    ASSERT_EQ(f->CallRateRows().size(), 3u);
    QTreeWidgetItem* local = RouteRow(*f, "Local");
    QTreeWidgetItem* intl = RouteRow(*f, "International");
    // Both pointers are tested before use, because RouteRow gives nullptr for a route that is not
    // shown as a row.
    ASSERT_TRUE(local && intl);
    // Column 1 is the rate, column 2 the upsell, and column 3 tells whether the route differs from
    // what was loaded. The amounts end in a space, which belongs to the expected text.
    EXPECT_EQ(local->text(1), "10.50 ");
    EXPECT_EQ(local->text(2), "1.00 ");
    EXPECT_EQ(local->text(3), "No");
    EXPECT_EQ(local->checkState(0), Qt::Checked);
    EXPECT_TRUE(intl->isHidden()) << "unchecked when loaded";
    EXPECT_TRUE(local->flags() & Qt::ItemIsUserCheckable);

    f->chkShowUnused->setChecked(true);
    EXPECT_FALSE(intl->isHidden());
    // Ticking a route counts as a change, so column 3 turns to Yes, but it does not alter the
    // loaded state by which the row is hidden again below.
    intl->setCheckState(0, Qt::Checked);
    EXPECT_EQ(intl->text(3), "Yes");
    f->chkShowUnused->setChecked(false);
    EXPECT_TRUE(intl->isHidden()) << "hidden by its loaded state even when ticked since";
}

TEST_F(PeriodDialogTest, CallRateCheckBoxesFollowTheEditRight)
{
    auto f = Editing(StoredPeriod());
    TSecureAction::GetSecureActionList()->ApplyPermissions();
    EXPECT_FALSE(RouteRow(*f, "Local")->flags() & Qt::ItemIsUserCheckable);
    // The right is granted while the dialog is open. The row is looked up again after
    // ApplyPermissions, so the test does not depend on the same item surviving it.
    Held = {510};
    TSecureAction::GetSecureActionList()->ApplyPermissions();
    EXPECT_TRUE(RouteRow(*f, "Local")->flags() & Qt::ItemIsUserCheckable);
}

TEST_F(PeriodDialogTest, EditedAndUncheckedRoutesAreWrittenBackOnSave)
{
    Held = {510};
    auto f = Editing(StoredPeriod());
    TSecureAction::GetSecureActionList()->ApplyPermissions();
    QTreeWidgetItem* local = RouteRow(*f, "Local");
    // The edit command works on the tree's current row, so Local has to be made current before the
    // command is triggered.
    f->tvCallRates->setCurrentItem(local);
    uitest::ModalResponder modal;
    // Each expectation answers one opening of the rate dialog, so a new one is registered before
    // each of the three triggers.
    modal.ExpectDialog<TfmEditCallRate>([](TfmEditCallRate& d) {
        EXPECT_EQ(d.GetRate(), rtl::Currency(10.5));
        d.SetRate(rtl::Currency(12.25));
        d.SetUpsell(rtl::Currency(2));
        d.btnOK->click();
    });
    f->secaEditCallRate->trigger();
    EXPECT_EQ(local->text(1), "12.25 ");
    EXPECT_EQ(local->text(3), "Yes");
    // Back to the loaded values: not changed any more.
    modal.ExpectDialog<TfmEditCallRate>([](TfmEditCallRate& d) {
        // Column 3 compares values and does not remember that an edit took place: with 10.5 and 1
        // restored, it goes back to No.
        d.SetRate(rtl::Currency(10.5));
        d.SetUpsell(rtl::Currency(1));
        d.btnOK->click();
    });
    f->secaEditCallRate->trigger();
    EXPECT_EQ(local->text(3), "No");
    modal.ExpectDialog<TfmEditCallRate>([](TfmEditCallRate& d) {
        // Only the rate is set this time, to leave one real change for Save to write back.
        d.SetRate(rtl::Currency(11));
        d.btnOK->click();
    });
    f->secaEditCallRate->trigger();
    RouteRow(*f, "Mobile")->setCheckState(0, Qt::Unchecked);

    ASSERT_EQ(orvotest::ErrorOf([&] { f->Save(); }), "no error");
    // The list keeps its three routes in the loaded order. An unchecked route is not dropped:
    // Mobile comes back unchecked with its rate of 22, and International stays as it was stored.
    IOrvoRateItemListPtr routes = f->IntfImpl()->GetRateList();
    ASSERT_EQ(routes->GetCount(), 3);
    EXPECT_EQ(routes->Get(0)->GetRate(), rtl::Currency(11));
    EXPECT_TRUE(routes->Get(0)->GetChecked());
    EXPECT_FALSE(routes->Get(1)->GetChecked()) << "unchecked routes go back unchecked";
    EXPECT_EQ(routes->Get(1)->GetRate(), rtl::Currency(22));
    EXPECT_FALSE(routes->Get(2)->GetChecked());
}

TEST_F(PeriodDialogTest, UndoPutsBackThePeriodBeingEdited)
{
    auto f = Editing(StoredPeriod());
    f->edtPackageDiscount->setText(QStringLiteral("9"));
    // One change is typed into a widget and the other made through the interface, so Undo is shown
    // to restore both kinds.
    f->IntfImpl()->SetActiveDate(At(2025, 1, 1));
    f->actUndo->trigger();
    EXPECT_EQ(f->edtPackageDiscount->text(), "5.00");
    EXPECT_EQ(f->IntfImpl()->GetActiveDate(), At(2024, 6, 1));
}

// Adds two tariff type groups to the contract fixture, whose clock it keeps. The ids matter: the
// dialog is expected to open on group 1, and the test then switches to 2.
class VASPeriodDialogTest : public PeriodDialogTest {
protected:
    void SetUp() override
    {
        PeriodDialogTest::SetUp();
        Db().ExecSQL("insert into dbo.VASTariffTypeGroup (VASTariffTypeGroupID, Description) values (1, 'Voice mail'), "
                     "(2, 'Data')");
    }
};

TEST_F(VASPeriodDialogTest, OpensOnGroupOneAndTheServersDayWithAMinuteToMidnight)
{
    std::unique_ptr<TfmVASContractTariffType> f(TfmBasic::Create<TfmVASContractTariffType>());
    EXPECT_EQ(f->windowTitle(), "VAS Contract Tariff Type");
    EXPECT_EQ(f->cboTariffTypeGroup->count(), 2);
    EXPECT_EQ(f->GetVasTariffTypeGroup(), 1);
    EXPECT_EQ(f->GetVASActiveDateOutbound()->GetDateTime(), ServerToday);
    EXPECT_TRUE(f->GetVASDisconDateOutbound()->GetIsNull());
    // This dialog's default disconnection time is 23:59:00, whereas the contract dialog uses
    // 23:59:59. The two must not be merged into one default.
    EXPECT_EQ(rtl::FromQDateTime(f->dtpDisconnected->DateTime()), At(2026, 3, 20, 23, 59, 0));
    EXPECT_FALSE(f->actSave->GetEnabled());
    EXPECT_FALSE(f->cboTariffTypeGroup->isEnabled());

    // The group and the type picker are open only for adding. Once a type id is set below, Save
    // comes on and the picker goes off, as in the contract dialog.
    f->SetDataMode(TUpdateKind::ukInsert);
    EXPECT_TRUE(f->cboTariffTypeGroup->isEnabled());
    EXPECT_TRUE(f->actTariffType->GetEnabled());
    f->SetVasTariffTypeGroup(2);
    EXPECT_EQ(f->GetVasTariffTypeGroup(), 2);
    f->SetVASTariffTypeIDOutbound(30);
    EXPECT_TRUE(f->actSave->GetEnabled());
    EXPECT_FALSE(f->actTariffType->GetEnabled());
    // Giving a real date must also take the picker out of its null state, not just change the
    // stored value.
    f->SetVASDisconDateOutbound(NullDate(At(2026, 4, 30, 23, 59, 0)));
    EXPECT_FALSE(f->dtpDisconnected->IsNull());
}

} // namespace perioddialogtest
