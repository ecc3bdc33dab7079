// The two charge dialogs: the contract charge's quantity, amount, total,
// upsell and dealer with their rights and the OK check; the customer
// charge's amount and dealer with its right; and the charge's range error.
#include "billing/charges/fm_Charge.h"
#include "billing/charges/fm_CustCharge.h"
#include "billing/charges/un_ChargeList.h"
#include "core/domain/un_Exceptions.h"
#include "shell/base/un_SecureAction.h"
#include "testing/QtPrint.h"
#include "testing/ScopedHook.h"
#include "testing/ui/ModalResponder.h"
#include "platform/ui/ui_TreeControl.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Lets the tables below state amounts as decimal text, so no expected amount passes through a
// floating-point value on its way to Currency.
rtl::Currency DialogMoney(const char* Text) { return rtl::StrToCurr(QString::fromLatin1(Text)); }

TEST(ChargeDialog, StartsAtOneAndTheTotalFollowsQuantityAndAmount)
{
    std::unique_ptr<TfmCharge> dlg(TfmBasic::Create<TfmCharge>());
    EXPECT_EQ(dlg->windowTitle(), QStringLiteral("Charge"));
    EXPECT_EQ(dlg->lblQty->text(), QStringLiteral("Qty?"));
    EXPECT_EQ(dlg->lblCharge->text(), QStringLiteral("Amount?: "));
    EXPECT_EQ(dlg->lblTotal->text(), QStringLiteral("Total:"));
    EXPECT_EQ(dlg->chkUpsell->text(), QStringLiteral("Upsell:"));
    EXPECT_EQ(dlg->chkForDealer->text(), QStringLiteral("For Dealer?"));
    EXPECT_EQ(dlg->GetQty(), 1);
    EXPECT_TRUE(dlg->edtTotal->isReadOnly());

    // The total is quantity times amount with two decimals: 3 x 12.50 gives 37.50, and 12 x 0.05
    // gives 0.60. A quantity of 0 is valid and gives 0.00, and 1234.50 appears without a thousands
    // separator.
    const struct {
        int Qty;
        const char* Amount;
        const char* Total;
    } cases[] = {{3, "12.50", "37.50"}, {1, "1234.5", "1234.50"}, {0, "99.99", "0.00"}, {12, "0.05", "0.60"}};
    for (const auto& c : cases) {
        dlg->SetQty(c.Qty);
        dlg->SetCharge(DialogMoney(c.Amount));
        EXPECT_EQ(dlg->edtTotal->text(), c.Total) << c.Qty << " x " << c.Amount;
        // The getter is checked beside the text, so that the number handed to callers and the one
        // on screen cannot drift apart.
        EXPECT_EQ(dlg->GetTotal(), DialogMoney(c.Total));
    }
    // Typing changes the total as well.
    dlg->SetQty(2);
    // The box still holds the last case's amount, and typed keys would be added to it, so it is
    // emptied first. Then 2 x 7.25 gives 14.50.
    dlg->edtCharge->clear();
    QTest::keyClicks(dlg->edtCharge, QStringLiteral("7.25"));
    EXPECT_EQ(dlg->edtTotal->text(), QStringLiteral("14.50"));
    // Changing the quantity alone must recompute too: 4 x 7.25 is 29.00.
    dlg->spnQty->setValue(4);
    EXPECT_EQ(dlg->edtTotal->text(), QStringLiteral("29.00"));
    // Text that is no amount counts as zero and raises nothing. The quantity is still 4, so the
    // total of 0.00 comes from the amount.
    dlg->edtCharge->setText(QStringLiteral("abc"));
    EXPECT_EQ(dlg->GetCharge(), rtl::Currency());
    EXPECT_EQ(dlg->edtTotal->text(), QStringLiteral("0.00"));
}

TEST(ChargeDialog, EachControlNeedsItsOwnRight)
{
    // A row pairs a right with the control it governs. Action is a pointer to member and Control a
    // lambda without captures, so both can be applied to whichever dialog the loop has just made.
    const struct {
        const char* Name;
        int SecurityID;
        TSecureAction* TfmCharge::*Action;
        QWidget* (*Control)(TfmCharge&);
    } rights[] = {
        {"quantity", 482, &TfmCharge::secaChangeQty, [](TfmCharge& d) -> QWidget* { return d.spnQty; }},
        {"upsell", 436, &TfmCharge::secaEditUpsell, [](TfmCharge& d) -> QWidget* { return d.chkUpsell; }},
        {"dealer", 444, &TfmCharge::secaForDealer, [](TfmCharge& d) -> QWidget* { return d.chkForDealer; }},
    };
    for (const auto& r : rights) {
        // A new dialog for each right keeps the switches made for the previous one out of this
        // check.
        std::unique_ptr<TfmCharge> dlg(TfmBasic::Create<TfmCharge>());
        TSecureAction* action = (*dlg).*r.Action;
        EXPECT_EQ(action->GetSecurityID(), r.SecurityID) << r.Name;
        // The closing false matters: whatever state the control started in, the run passes through
        // enabled to disabled and back, so both directions are seen.
        for (bool allowed : {false, true, false}) {
            action->SetAllowEnabled(allowed);
            EXPECT_EQ(r.Control(*dlg)->isEnabled(), allowed) << r.Name;
        }
    }

    // Without 482 the quantity cannot be changed by the user; the value shows.
    std::unique_ptr<TfmCharge> dlg(TfmBasic::Create<TfmCharge>());
    // The value is put in by code before the right is taken away. The Up key would step an enabled
    // spin box to 6; on the disabled one it must stay at 5.
    dlg->SetQty(5);
    dlg->secaChangeQty->SetAllowEnabled(false);
    QTest::keyClick(dlg->spnQty, Qt::Key_Up);
    EXPECT_EQ(dlg->GetQty(), 5);
    EXPECT_EQ(dlg->spnQty->text(), QStringLiteral("5"));
}

TEST(ChargeDialog, TheUpsellAmountIsEditableOnlyWhileTicked)
{
    std::unique_ptr<TfmCharge> dlg(TfmBasic::Create<TfmCharge>());
    // The right is granted first because click() does nothing on a disabled check box. From here
    // on the tick alone decides whether the amount can be edited.
    dlg->secaEditUpsell->SetAllowEnabled(true);
    EXPECT_FALSE(dlg->edtUpsell->isEnabled());
    dlg->chkUpsell->click();
    EXPECT_TRUE(dlg->GetUpsellChecked());
    EXPECT_TRUE(dlg->edtUpsell->isEnabled());
    // Unticking from code, not by a click, must lock the amount as well.
    dlg->SetUpsellChecked(false);
    EXPECT_FALSE(dlg->edtUpsell->isEnabled());
}

TEST(ChargeDialog, OKRefusesAnAmountAboveATickedUpsellAndStaysOpen)
{
    // Collects the messages that reach HandleException. It is declared before the hook whose
    // lambda refers to it, so it outlives that lambda.
    QStringList shown;
    orvotest::ScopedHook<decltype(TfmBasic::HandleException)> errors(
        TfmBasic::HandleException, [&shown](const std::exception& E) { shown << EOrvoException::ExceptionMessage(E); });
    // Result tells how the dialog is left. mrCancel stands for a refused OK, because the responder
    // below cancels a dialog that is still open. An amount equal to the upsell passes; 120.00
    // against 100.00 fails only when the upsell is ticked.
    const struct {
        const char* Amount;
        bool Ticked;
        const char* Upsell;
        ui::ModalResult Result;
    } cases[] = {
        {"120.00", true, "100.00", ui::ModalResult::mrCancel},
        {"100.00", true, "100.00", ui::ModalResult::mrOk},
        {"80.00", true, "100.00", ui::ModalResult::mrOk},
        {"120.00", false, "100.00", ui::ModalResult::mrOk},   // no upsell: nothing to compare
    };
    for (const auto& c : cases) {
        shown.clear();
        std::unique_ptr<TfmCharge> dlg(TfmBasic::Create<TfmCharge>());
        dlg->SetQty(2);
        dlg->SetCharge(DialogMoney(c.Amount));
        dlg->SetUpsellChecked(c.Ticked);
        // The upsell is filled in for the unticked case too, so its acceptance shows that the tick
        // is decisive and not an empty amount.
        dlg->SetUpsell(DialogMoney(c.Upsell));
        dlg->SetForDealer(true);
        uitest::ModalResponder modal;
        // Runs while ShowModal is waiting. Without the Cancel click a refused dialog would stay
        // open and ShowModal would not return.
        modal.ExpectDialog<TfmCharge>([](TfmCharge& d) {
            d.btnOK->click();
            if (d.isVisible()) // refused: still open
                d.btnCancel->click();
        });
        EXPECT_EQ(dlg->ShowModal(), c.Result) << c.Amount << " / " << c.Upsell;
        if (c.Result == ui::ModalResult::mrCancel) {
            // Exactly one message is expected, which is why the list is emptied at the start of
            // each case.
            EXPECT_EQ(shown, QStringList({"Amount must be <= Upsell"}));
        } else {
            EXPECT_TRUE(shown.isEmpty());
            // The getters must still answer after the dialog has closed, since callers read the
            // result from them.
            EXPECT_EQ(dlg->GetQty(), 2);
            EXPECT_EQ(dlg->GetCharge(), DialogMoney(c.Amount));
            EXPECT_EQ(dlg->GetUpsell(), DialogMoney(c.Upsell));
            EXPECT_EQ(dlg->GetUpsellChecked(), c.Ticked);
            EXPECT_TRUE(dlg->GetForDealer());
        }
    }
    // Calls the check directly, so the exception arrives here and not in HandleException. The
    // upsell is left as a new dialog has it, and 5.00 must count as above it.
    TfmCharge dlg;
    dlg.SetCharge(DialogMoney("5.00"));
    dlg.SetUpsellChecked(true);
    try {
        dlg.ValidateCharge();
        ADD_FAILURE() << "no error";
    } catch (const EOrvoException& e) {
        EXPECT_EQ(e.Message(), "Amount must be <= Upsell");
    }
}

TEST(CustChargeDialog, GivesBackAmountAndDealerAndTheDealerBoxNeedsRight445)
{
    std::unique_ptr<TfmCustCharge> dlg(TfmBasic::Create<TfmCustCharge>());
    EXPECT_EQ(dlg->windowTitle(), QStringLiteral("Charge"));
    EXPECT_EQ(dlg->lblCharge->text(), QStringLiteral("Amount?: "));
    EXPECT_EQ(dlg->chkForDealer->text(), QStringLiteral("For Dealer?"));
    // The customer dialog has its own dealer right, 445, where the contract dialog uses 444.
    EXPECT_EQ(dlg->secaForDealer->GetSecurityID(), 445);
    // The order ends on true, which leaves the box enabled for the click in the modal part below.
    for (bool allowed : {false, true}) {
        dlg->secaForDealer->SetAllowEnabled(allowed);
        EXPECT_EQ(dlg->chkForDealer->isEnabled(), allowed);
    }

    dlg->SetCharge(DialogMoney("1234.5"));
    EXPECT_EQ(dlg->edtCharge->text(), QStringLiteral("1234.50"));
    uitest::ModalResponder modal;
    modal.ExpectDialog<TfmCustCharge>([](TfmCustCharge& d) {
        d.edtCharge->clear();
        // A typed thousands separator is accepted: "1,500.75" reads as 1500.75. The box is emptied
        // first so that the keys are not added to 1234.50.
        QTest::keyClicks(d.edtCharge, QStringLiteral("1,500.75"));
        d.chkForDealer->click();
        d.btnOK->click();
    });
    ASSERT_EQ(dlg->ShowModal(), ui::ModalResult::mrOk);
    EXPECT_EQ(dlg->GetCharge(), DialogMoney("1500.75"));
    EXPECT_TRUE(dlg->GetForDealer());

    // The same dialog is shown a second time, so the responder needs a new expectation for it.
    modal.ExpectDialog<TfmCustCharge>([](TfmCustCharge& d) { d.btnCancel->click(); });
    EXPECT_EQ(dlg->ShowModal(), ui::ModalResult::mrCancel);
}

// The contract form's road: a charge shown on a charge tree, its row edited
// in the dialog, the row written back and the list read from the tree.
TEST(ChargeDialog, ARowEditedInTheDialogReadsBackIntoTheListAsAChange)
{
    TOrvoChargeList list;
    // Add returns the item under a more general type. The cast is unchecked and relies on a
    // TOrvoChargeList creating TOrvoCharge items.
    auto* charge = static_cast<TOrvoCharge*>(list.Add());
    charge->SetID(300);
    charge->SetDescription(QStringLiteral("Handset insurance"));
    charge->SetServiceID(7);
    charge->SetQty(1);
    charge->SetCharge(DialogMoney("25.00"));
    charge->SetAllowEdit(true);
    ui::TreeControl tree;
    // Must precede AssignTo. The preparation gives the tree its 11 sections and lets AssignTo
    // create TChargeElTreeItem rows, which the cast below requires.
    PrepareChargeTree(tree);
    EXPECT_EQ(tree.SectionCount(), 11);
    EXPECT_EQ(tree.SectionText(cctQty), QStringLiteral("Qty"));
    EXPECT_EQ(tree.SectionText(cctChargeComments), QStringLiteral("Comments"));
    list.AssignTo(tree);
    auto* row = dynamic_cast<TChargeElTreeItem*>(tree.TopItem(0));
    ASSERT_NE(row, nullptr);

    // A separate copy read from the row. The charge in the list keeps its old values until the
    // list reads the tree again at the end.
    TOrvoCharge shown;
    shown.Assign(*row);
    std::unique_ptr<TfmCharge> dlg(TfmBasic::Create<TfmCharge>());
    // The rights are granted up front because the clicks on the two check boxes would have no
    // effect while those are disabled.
    for (TSecureAction* right : {dlg->secaChangeQty, dlg->secaEditUpsell, dlg->secaForDealer})
        right->SetAllowEnabled(true);
    dlg->SetQty(shown.GetQty());
    dlg->SetCharge(shown.GetCharge());
    // Only the upsell amount is passed on, not its tick. The box therefore starts unticked, and
    // the single click below ticks it.
    dlg->SetUpsell(shown.GetUpsell());
    dlg->SetForDealer(row->GetForDealer());
    uitest::ModalResponder modal;
    // The total starts at 1 x 25.00 and ends at 3 x 20.00 = 60.00. The new amount stays below the
    // ticked upsell of 30.00, so OK is accepted.
    modal.ExpectDialog<TfmCharge>([](TfmCharge& d) {
        EXPECT_EQ(d.edtTotal->text(), QStringLiteral("25.00"));
        d.spnQty->setValue(3);
        d.edtCharge->setText(QStringLiteral("20.00"));
        d.chkUpsell->click();
        d.edtUpsell->setText(QStringLiteral("30.00"));
        d.chkForDealer->click();
        EXPECT_EQ(d.edtTotal->text(), QStringLiteral("60.00"));
        d.btnOK->click();
    });
    ASSERT_EQ(dlg->ShowModal(), ui::ModalResult::mrOk);
    // The way back: dialog to copy, copy to row, row to list. The dialog knows nothing of the row,
    // so a value left out here would be lost.
    shown.SetQty(dlg->GetQty());
    shown.SetCharge(dlg->GetCharge());
    shown.SetUpsell(dlg->GetUpsell());
    // The tick in the dialog becomes the flag that the upsell has to be saved.
    shown.SetUpsellMustBeSaved(dlg->GetUpsellChecked());
    shown.SetForDealer(dlg->GetForDealer());
    shown.SetAllowEdit(true);
    shown.AssignTo(*row);

    // Reading the tree compares the row with the charge the list still holds. That sets
    // HasChanged; the test does not set it anywhere.
    list.Assign(tree);
    ASSERT_EQ(list.Count(), 1);
    const TOrvoCharge* back = list.GetItem(0);
    EXPECT_EQ(back->GetQty(), 3);
    EXPECT_EQ(back->GetCharge(), DialogMoney("20.00"));
    EXPECT_EQ(back->GetUpsell(), DialogMoney("30.00"));
    EXPECT_TRUE(back->GetUpsellMustBeSaved());
    EXPECT_TRUE(back->GetForDealer());
    // Column texts leave out the description, which is the row's own text, so their index is one
    // below the section number. SectionText above takes the number as it is.
    EXPECT_EQ(row->ColumnText(cctForDealer - 1), QStringLiteral("Yes"));
    EXPECT_TRUE(back->GetHasChanged());
    // The service is not shown in the dialog and must survive the round trip.
    EXPECT_EQ(back->GetServiceID(), 7);
}

TEST(ChargeQuantity, ANegativeQuantityRaisesARangeError)
{
    TOrvoCharge charge;
    try {
        charge.SetQty(-3);
        // Reached only when SetQty returns normally, so a missing exception fails the test instead
        // of passing unnoticed.
        ADD_FAILURE() << "no error";
    } catch (const rtl::ERangeError& e) {
        EXPECT_EQ(e.Message(), "Quantity must be > 0 (zero).");
        EXPECT_EQ(e.ClassName(), "ERangeError");
    }
}

} // namespace
