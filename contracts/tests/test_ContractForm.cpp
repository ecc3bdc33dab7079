// The contract form through its widgets: a new contract under a grouping with
// its service's allocation frame, a stored contract's obsolete reason and a
// term no longer offered, the comparative and retention lists, the charge
// edit, the sales rep code and the SMS-gateway tariff rule.
#include "billing/charges/fm_Charge.h"
#include "contracts/renewalstab/fr_ContractTerms.h"
#include "contracts/perioddialogs/fm_VASContractTariffType.h"
#include "contracts/allocations/fr_ContractLeases.h"
#include "contracts/allocations/fr_InventoryAllocations.h"
#include "contracts/allocations/fr_LineAllocations.h"
#include "contracts/renewals/fr_SelectContractTerm.h"
#include "parties/groupings/fr_SelectEntity.h"
#include "platform/ui/ui_TreeControl.h"
#include "testing/ErrorText.h"
#include "testing/QtPrint.h"
#include "testing/ui/ModalResponder.h"
#include "contract_form_fixture.h"

#include <QApplication>
#include <QCoreApplication>
#include <QColor>
#include <QCheckBox>
#include <QPushButton>
#include <QToolButton>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QDateTimeEdit>
#include <QLayout>
#include <gtest/gtest.h>

namespace contractformtest {
namespace {

// The service decides which allocation frame is built, while the grouping, the new-line reasons
// and the comparative tariffs must be the same for all three. The SIP trunk count starts at 4 for
// the line service and at 0 for the others.
TEST_F(ContractFormTest, ANewContractShowsItsGroupingAndTheFrameOfItsServicesAllocateType)
{
    const struct {
        int Service;
        const char* Frame;
        const char* Sip;
    } cases[] = {
        {PlainService, "TfrContractLeases", "0"},
        {LineService, "TfrLineAllocations", "4"},
        {HardwareService, "TfrInventoryAllocations", "0"},
    };
    for (const auto& c : cases) {
        auto f = NewForm(c.Service);
        ASSERT_NE(f->AllocationFrame(), nullptr) << c.Service;
        EXPECT_STREQ(f->AllocationFrame()->metaObject()->className(), c.Frame);
        EXPECT_TRUE(f->lblAllocationsPlaceholder->isHidden());
        EXPECT_EQ(f->edtNoOfSipTrunks->text(), QString::fromLatin1(c.Sip));
        EXPECT_EQ(f->GetEntityID(), Grouping);
        EXPECT_EQ(f->frSelectEntity->GetEntityDescr(), QStringLiteral("Head office"));
        EXPECT_EQ(Texts(*f->frNewlineReason), (QStringList{"New sale", "Upgrade"}));
        EXPECT_EQ(Texts(*f->cboComparativeTariff), (QStringList{"<none>", "Capped", "Standard"}));
    }
    auto line = NewForm(LineService);
    // The cast is not checked here; it holds because the loop has just shown that this service
    // gets the line frame.
    EXPECT_EQ(static_cast<TfrLineAllocations*>(line->AllocationFrame())->GetGroupServiceID(), 2);
    EXPECT_EQ(line->edtService->text(), QStringLiteral("Fibre line"));

    // Without a service there is neither a frame nor a lease list, so both getters return null and
    // callers must be ready for it.
    auto none = NewForm(-1);
    EXPECT_EQ(none->AllocationFrame(), nullptr);
    EXPECT_EQ(none->GetContractLeases(), nullptr);
    EXPECT_EQ(none->edtNoOfSipTrunks->text(), QStringLiteral("0"));
}

// A contract without a running allocation says so in red, and the whole
// sentence is on screen: it neither runs past the window nor is cut.
TEST_F(ContractFormTest, TheNoAllocationWarningIsReadWholeInTheShownForm)
{
    // The stored contract has no allocation, which is the condition for the warning. The form is
    // then shown, as widths and visibility mean little in a window that was never laid out.
    StoreContract();
    auto f = LoadedForm();
    // The warning comes up after the window is laid out, as when the last
    // allocation is removed.
    f->lblNoAllocationWarning->hide();
    f->show();
    // Delivers the waiting layout requests at once. No event loop runs here, so otherwise the
    // sizes read below would be those from before the change.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    // As narrow as the window goes, as on a small screen.
    f->resize(f->minimumSizeHint().width(), f->height());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    // Taken after the window has been narrowed and before the warning appears, so that any growth
    // afterwards is due to the warning.
    const int laidOut = f->width();
    f->CheckNoAllocationWarning();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    // A window as wide as its room cannot grow: the warning fits as laid out.
    EXPECT_EQ(f->width(), laidOut) << "the warning widened the window";
    const QLabel& warning = *f->lblNoAllocationWarning;
    ASSERT_TRUE(warning.isVisible());
    EXPECT_EQ(warning.text(), QStringLiteral("Contract not active \u2013 please allocate a line or inventory item"));
    // The label must be at least as wide as its text in its own font, or the end of the sentence
    // would be cut.
    EXPECT_GE(warning.width(), warning.fontMetrics().horizontalAdvance(warning.text()));
    // The label's corner is converted to the form's coordinates, since its own position is
    // relative to its parent. The rectangle must then lie fully within the form.
    const QRect shown(warning.mapTo(f.get(), QPoint(0, 0)), warning.size());
    EXPECT_TRUE(f->rect().contains(shown)) << shown.right() << " of " << f->width();
    f->close();
}

TEST_F(ContractFormTest, ANewFormProposesTodayAndLeavesTheOtherDatesEmpty)
{
    auto f = NewForm();
    // The proposed dates are the server's day at midnight, with no time of day.
    EXPECT_EQ(f->GetSignedDate(), At(2024, 6, 15));
    EXPECT_EQ(f->GetSalesDate(), At(2024, 6, 15));
    EXPECT_TRUE(f->GetActiveDate()->GetIsNull());
    EXPECT_TRUE(f->GetExpiryDate()->GetIsNull());
    EXPECT_TRUE(f->GetDisconDate()->GetIsNull());
    // Ticking the box proposes the end of the day.
    EXPECT_EQ(f->dtpDiscon->DateTime(), rtl::ToQDateTime(At(2024, 6, 15, 23, 59, 59)));
    EXPECT_EQ(f->dtpExpiry->Edit()->text(), QStringLiteral("<none>"));
    EXPECT_GE(f->tsRenewals->layout()->indexOf(f->TermsFrame()), 0) << "the renewals fill their tab";
    EXPECT_EQ(f->GetComparativeTariffTypeID(), -1);
}

// The stored reason 303 is no longer offered for this service, but it must still be listed and
// selected. Without it the form would show no reason, and the stored one could be lost on saving.
TEST_F(ContractFormTest, AStoredContractShowsAReasonObsoleteForItsServiceSortedIntoTheList)
{
    StoreContract(QStringLiteral("DisconDate, DisconTypeID, LateDisconTypeID"), QStringLiteral("'2024-05-01 00:00:00', 303, 701"));
    auto f = LoadedForm();
    EXPECT_EQ(Texts(*f->frDisconReason), (QStringList{"Bankrupt", "Cancelled", "moved away"}));
    EXPECT_EQ(f->GetDisconType(), Bankrupt);
    EXPECT_EQ(f->GetNewLineType(), NewSale);
    EXPECT_EQ(f->GetLateDisconType(), LatePayment) << "the rebuilt lists keep the stored late reason";
}

TEST_F(ContractFormTest, AStoredContractWhoseTermIsNoLongerOfferedStillShowsIt)
{
    StoreContract(QStringLiteral("termId, ExpiryDate"), QStringLiteral("9, '2025-07-01 00:00:00'"));
    // Declared outside the checked call, so that the loaded form is still there for the checks
    // after it.
    std::unique_ptr<TfmContract> f;
    ASSERT_EQ(orvotest::ErrorOf([&] { f = LoadedForm(); }), QStringLiteral("no error"));
    EXPECT_EQ(f->GetTermId(), 9);
    // The description belongs to term 9 itself, which shows that the term was looked up by its ID
    // though it is not among those on offer.
    EXPECT_EQ(f->frSelectContractTerm->GetSelectedTermItem().description, QStringLiteral("Old 18 Months"));
    EXPECT_EQ(f->GetExpiryDate()->GetDateTime(), At(2025, 7, 1)) << "showing the term leaves the stored expiry";
}

TEST_F(ContractFormTest, TheComparativeAndRetentionListsComeFromTheirProcedures)
{
    // The contact has to exist before the contract is loaded, because the retention choice is made
    // from the list of the customer's contacts.
    Exec("insert into dbo.CustContact (contactID, CustID, FirstName, LastName, Active) values (61, 501, 'Ann', 'Brown', 1)");
    StoreContract(QStringLiteral("ComparativeTariffTypeID, RetentionContactId"), QStringLiteral("12, 61"));
    auto f = LoadedForm();
    EXPECT_EQ(f->GetComparativeTariffTypeID(), Capped);
    // Setting the customer a second time must not lose a choice already made on the form.
    f->SetCustomerID(501);
    EXPECT_EQ(f->GetComparativeTariffTypeID(), Capped) << "setting the customer again keeps the choice";
    EXPECT_EQ(Texts(*f->cboRetention), QStringList{"Ann Brown"});
    EXPECT_EQ(f->GetRetentionContactID(), 61);
    // An unknown ID clears the choice and does not leave Capped selected, so the getter never
    // reports a tariff that was not the one asked for.
    f->SetComparativeTariffTypeID(999);
    EXPECT_EQ(f->GetComparativeTariffTypeID(), -1) << "an ID not in the list selects nothing";
    f->btnClearRetention->click();
    EXPECT_EQ(f->GetRetentionContactID(), -1);
}

// Follows one charge all the way: from the list into the tree row, from the row into the dialog,
// back into the row on OK, and from the row into the list that GetCharges returns.
TEST_F(ContractFormTest, EditingAChargeProposesTheRowsAmountsAndWritesTheDialogsBack)
{
    auto f = NewForm();
    TOrvoChargeList charges;
    auto* charge = static_cast<TOrvoCharge*>(charges.Add());
    charge->SetID(300);
    charge->SetDescription(QStringLiteral("Handset insurance"));
    charge->SetQty(1);
    charge->SetCharge(rtl::Currency(1250.5));
    // The charge is marked as not editable, yet the dialog opens below: on a new contract the mark
    // does not lock it. The next test covers a stored contract, where it does.
    charge->SetAllowEdit(false);
    f->SetCharges(charges);
    // The row must be of the form's own item type, as its cells are read and written by column
    // constant.
    auto* row = dynamic_cast<TChargeElTreeItem*>(f->tvCharges->TopItem(0));
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(f->tvCharges->SectionText(cctCharge), QStringLiteral("Charge per unit"));
    EXPECT_EQ(row->CellText(cctCharge), QStringLiteral("1,250.50"));
    // Empties the upsell cell to show that the dialog reads an empty amount as 0. SetColumnText
    // counts its columns from one lower than the constants do, hence the minus one.
    row->SetColumnText(cctUpsell - 1, QString());
    // EditCharge works on the current row, so one has to be set first.
    f->tvCharges->setCurrentItem(row);

    uitest::ModalResponder modal;
    modal.ExpectDialog<TfmCharge>([](TfmCharge& d) {
        EXPECT_EQ(d.GetCharge(), rtl::Currency(1250.5));
        EXPECT_EQ(d.GetUpsell(), rtl::Currency(0));
        EXPECT_EQ(d.GetQty(), 1);
        d.SetQty(2);
        d.SetCharge(rtl::Currency(1000));
        d.SetForDealer(true);
        d.btnOK->click();
    });
    f->EditCharge();
    // The row is checked before the list is read, which shows that OK alone updates the tree, with
    // the amount formatted to two decimals and a thousands separator.
    EXPECT_EQ(row->CellText(cctQty), QStringLiteral("2"));
    EXPECT_EQ(row->CellText(cctCharge), QStringLiteral("1,000.00"));
    EXPECT_EQ(row->CellText(cctForDealer), QStringLiteral("Yes"));
    TOrvoChargeList& read = f->GetCharges();
    ASSERT_EQ(read.Count(), 1);
    EXPECT_EQ(read.GetItem(0)->GetQty(), 2);
    EXPECT_EQ(read.GetItem(0)->GetCharge(), rtl::Currency(1000));
    EXPECT_TRUE(read.GetItem(0)->GetForDealer());
}

// The first EditCharge runs with no answer queued, so a dialog opening there would be unexpected.
// The answer is queued only after the charges are unlocked, which ties the one permitted dialog to
// the second call.
TEST_F(ContractFormTest, AStoredContractsLockedChargeIsEditedOnlyAfterUnlockCharges)
{
    StoreContract();
    auto f = LoadedForm();
    TOrvoChargeList charges;
    auto* charge = static_cast<TOrvoCharge*>(charges.Add());
    charge->SetID(300);
    charge->SetAllowEdit(false);
    f->SetCharges(charges);
    f->tvCharges->setCurrentItem(f->tvCharges->TopItem(0));
    uitest::ModalResponder modal;
    f->EditCharge();   // no dialog
    f->UnlockCharges();
    // Unlocking also frees the row's check box, not just the edit command.
    EXPECT_TRUE(f->tvCharges->TopItem(0)->CheckBoxEnabled());
    modal.ExpectDialog<TfmCharge>([](TfmCharge& d) { d.btnCancel->click(); });
    f->EditCharge();
}

// The charge itself is editable in both passes, so only the state of the command can make the
// difference. A double-click must not get past a right that the command lacks.
TEST_F(ContractFormTest, ADoubleClickEditsAChargeOnlyWhileEditIsAllowed)
{
    StoreContract();
    auto f = LoadedForm();
    TOrvoChargeList charges;
    auto* charge = static_cast<TOrvoCharge*>(charges.Add());
    charge->SetID(300);
    charge->SetAllowEdit(true);
    f->SetCharges(charges);
    QTreeWidgetItem* row = f->tvCharges->TopItem(0);
    f->tvCharges->setCurrentItem(row);
    for (const bool allowed : {false, true}) {
        SCOPED_TRACE(allowed ? "with the right" : "without the right");
        f->actEditCharge->SetAllowEnabled(allowed);   // as the permission set decides
        // A new responder for each pass keeps an answer from one pass from serving the other.
        uitest::ModalResponder modal;
        int opened = 0;
        if (allowed)
            modal.ExpectDialog<TfmCharge>([&opened](TfmCharge& d) {
                ++opened;
                d.btnCancel->click();
            });
        // Sends the tree's own signal, so the test needs neither a visible window nor a mouse
        // position.
        emit f->tvCharges->itemDoubleClicked(row, 0);
        // Counting shows that the dialog opened exactly once with the right; without it, the count
        // must stay at 0.
        EXPECT_EQ(opened, allowed ? 1 : 0);
    }
}

// Pasted and typed text are both filtered. From "AB-12 c" only the dash and the space are dropped
// and the rest is kept; the paste is not refused as a whole. The typed dash then adds nothing, and
// the 7 is appended.
TEST_F(ContractFormTest, TheSalesRepCodeKeepsLettersAndDigitsOnly)
{
    auto f = NewForm();
    f->edtSalesRepCode->insert(QStringLiteral("AB-12 c"));   // as pasted
    EXPECT_EQ(f->edtSalesRepCode->text(), QStringLiteral("AB12c"));
    QKeyEvent dash(QEvent::KeyPress, Qt::Key_Minus, Qt::NoModifier, QStringLiteral("-"));
    // The event is handled before sendEvent returns, so the text can be read straight after the
    // keys.
    QApplication::sendEvent(f->edtSalesRepCode, &dash);
    QKeyEvent digit(QEvent::KeyPress, Qt::Key_7, Qt::NoModifier, QStringLiteral("7"));
    QApplication::sendEvent(f->edtSalesRepCode, &digit);
    EXPECT_EQ(f->edtSalesRepCode->text(), QStringLiteral("AB12c7"));
    EXPECT_EQ(f->GetBPSalesRep(), QStringLiteral("AB12c7"));
}

// Adding is blocked only when both conditions meet: the SMS gateway service and at least one
// period. The other two cases each drop one of them, so a rule that tested just the service or
// just the periods would fail.
TEST_F(ContractFormTest, AnSmsGatewayContractWithAPeriodOffersAddOnlyAfterTheTariffChangeRight)
{
    const struct {
        int Service;
        int Periods;
        bool AddEnabled;
    } cases[] = {{SmsGateway, 1, false}, {SmsGateway, 0, true}, {LineService, 1, true}};
    for (const auto& c : cases) {
        auto f = NewForm(c.Service);
        auto periods = std::make_shared<TOrvoContractTariffTypeList>();
        for (int i = 0; i < c.Periods; ++i) {
            auto p = std::make_shared<TOrvoContractTariffTypeItem>();
            p->SetTariffTypeID(Standard);
            p->SetActiveDate(At(2024, 1, 1));
            periods->Add(p);
        }
        f->SetContractTariffTypes(periods);
        EXPECT_EQ(f->actInsertTariffType->GetEnabled(), c.AddEnabled) << c.Service << " " << c.Periods;
    }
    // Without the right, the command that lifts the block is not even visible.
    auto without = NewForm(SmsGateway);
    without->CheckViewPerm();
    EXPECT_FALSE(without->secaAllowChangeZavContractTariff->GetVisible());
    // The right is set before the new form is made and its permissions are checked.
    Held = {TfmContract::AllowChangeZavTariffSecurityID};
    auto f = NewForm(SmsGateway);
    auto one = std::make_shared<TOrvoContractTariffTypeList>();
    // A period with no values is enough, as it is the presence of a period that counts.
    one->Add(std::make_shared<TOrvoContractTariffTypeItem>());
    f->SetContractTariffTypes(one);
    f->CheckViewPerm();
    EXPECT_TRUE(f->secaAllowChangeZavContractTariff->GetVisible());
    // The right alone does not open the list for additions; the user has to execute the command
    // first, and only then is adding enabled.
    f->secaAllowChangeZavContractTariff->Execute();
    EXPECT_TRUE(f->actInsertTariffType->GetEnabled());
}

// The dialog's proposals come from the contract's dates as they are at that moment. The activation
// is therefore set before the period is added, and the disconnection only afterwards, while the
// saved row is still open.
TEST_F(ContractFormTest, AVasPeriodIsAddedWithTheContractsDatesAndEditedFromItsRow)
{
    auto f = NewForm(LineService);
    f->SetActiveDate(NullDate(At(2024, 2, 1)));
    uitest::ModalResponder modal;
    modal.ExpectDialog<TfmVASContractTariffType>([](TfmVASContractTariffType& d) {
        EXPECT_EQ(d.GetVASActiveDateOutbound()->GetDateTime(), At(2024, 2, 1)) << "the first proposes the activation";
        EXPECT_TRUE(d.GetVASDisconDateOutbound()->GetIsNull());
        d.SetVASTariffTypeIDOutbound(Standard);
        d.SetVASTariffTypeOutbound(QStringLiteral("Standard"));
        uitest::Press(d, "Save");
    });
    f->AddVASTariff();
    TOrvoVASContractTariffTypeList& periods = f->GetVASContractTariffTypes();
    ASSERT_EQ(periods.Count(), 1);
    // A period that has not been stored carries the ID -1, which tells it apart from one read from
    // the database.
    EXPECT_EQ(periods.VASPeriod(0)->GetID(), -1);
    EXPECT_EQ(periods.VASPeriod(0)->GetTariffTypeID(), Standard);
    EXPECT_EQ(periods.VASPeriod(0)->GetActiveDate(), At(2024, 2, 1));

    f->SetDisconDate(NullDate(At(2024, 9, 30, 23, 59, 59)));
    // Editing works on the current row, so the new one is selected first.
    f->lvVASTariffs->setCurrentItem(f->lvVASTariffs->topLevelItem(0));
    modal.ExpectDialog<TfmVASContractTariffType>([](TfmVASContractTariffType& d) {
        EXPECT_EQ(d.GetVASTariffTypeIDOutbound(), Standard);
        EXPECT_EQ(d.GetVASDisconDateOutbound()->GetDateTime(), At(2024, 9, 30, 23, 59, 59))
            << "an open row proposes the contract's disconnection";
        uitest::Press(d, "Save");
    });
    f->EditVASTariff();
    // The proposed end was saved without being touched, so the row now closes together with the
    // contract.
    EXPECT_EQ(f->lvVASTariffs->topLevelItem(0)->text(2), QStringLiteral("2024/09/30 23:59:59"));
    EXPECT_EQ(f->lvVASTariffs->topLevelItem(0)->foreground(0).color(), QColor(QStringLiteral("purple")));
}

// A new form takes its owner from the customer's account owner and lets anyone change it. Once the
// contract is stored, the owner button needs the right in ChangeOwnerSecurityID.
TEST_F(ContractFormTest, TheCustomersAccountOwnerOwnsANewContractAndOnly250ChangesAStoredOne)
{
    Exec("insert into dbo.CustContact (contactID, CustID, FirstName, LastName, Active) values (61, 501, 'Ann', 'Brown', 1)");
    Exec("update dbo.Customer set UOwnerID = 61 where CustID = 501");
    auto f = NewForm();
    EXPECT_EQ(f->GetOwnerContactID(), 61);
    // The owner is shown last name first, unlike the retention list, which shows the same contact
    // as "Ann Brown".
    EXPECT_EQ(f->edtOwner->text(), QStringLiteral("Brown, Ann"));
    EXPECT_TRUE(f->btnOwner->isEnabled());
    StoreContract(QStringLiteral("OwnerContactID"), QStringLiteral("61"));
    // The form exists only until the end of this statement, which is long enough to read its
    // button. The check below loads another one, so that the right just granted is taken into
    // account.
    EXPECT_FALSE(LoadedForm()->btnOwner->isEnabled());
    Held = {TfmContract::ChangeOwnerSecurityID};
    EXPECT_TRUE(LoadedForm()->btnOwner->isEnabled());
}

} // namespace
} // namespace contractformtest
