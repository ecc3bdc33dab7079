/*
 * Edits one charge in a dialog whose controls themselves hold the values. The constructor builds
 * them, ties quantity, upsell and dealer to their secured actions, and connects quantity and
 * amount to CalculateTotal. The caller fills the dialog through the setters, shows it and reads
 * the getters after OK. OK passes through ValidateCharge before closing; Cancel closes without
 * that check.
 */
#include "fm_Charge.h"
#include "un_ChargeDialogRights.h"
#include "core/domain/un_Exceptions.h"
#include "core/functions/un_functions.h"
#include "platform/ui/ui_Layout.h"
#include "shell/base/un_SecureAction.h"
#include "platform/ui/ui_Boundary.h"

#include <QCheckBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

namespace ChargeForm {
constexpr int ChangeQtySecurityID = 482;
constexpr int EditUpsellSecurityID = 436;
constexpr int ForDealerSecurityID = 444;
constexpr int MaxQty = 99999;
} // namespace ChargeForm

TfmCharge::TfmCharge(QWidget* AOwner) : TfmBasic(AOwner)
{
    setObjectName(QStringLiteral("fmCharge"));
    setWindowTitle(QStringLiteral("Charge"));
    ActionList1 = new QObject(this);
    ActionList1->setObjectName(QStringLiteral("ActionList1"));
    secaChangeQty = NewSecureAction(ActionList1, "secaChangeQty", QStringLiteral("Change Qty"), {},
                                    ChargeForm::ChangeQtySecurityID);
    secaEditUpsell = NewSecureAction(ActionList1, "secaEditUpsell", QStringLiteral("Upsell:"), {},
                                     ChargeForm::EditUpsellSecurityID);
    secaForDealer = NewSecureAction(ActionList1, "secaForDealer", QStringLiteral("For Dealer?"), {},
                                    ChargeForm::ForDealerSecurityID);
    using namespace ui::layout;
    Column{Form{{Label{&lblQty, "lblQty", "Qty?"}.Buddy(&spnQty),
                 Spin{&spnQty, "spnQty"}.Range(0, ChargeForm::MaxQty)},
                {Label{&lblCharge, "lblCharge", "Amount?: "}.Buddy(&edtCharge), Edit{&edtCharge, "edtCharge"}},
                {Label{&lblTotal, "lblTotal", "Total:"}.Buddy(&edtTotal), Edit{&edtTotal, "edtTotal"}.ReadOnly()},
                {Check{&chkUpsell, "chkUpsell", secaEditUpsell->text()}, Edit{&edtUpsell, "edtUpsell"}},
                {Check{&chkForDealer, "chkForDealer", secaForDealer->text()}}},
           Row{Stretch(), Button{&btnOK, "btnOK", "OK", [this] { btnOKClick(); }}.Default(),
               Button{&btnCancel, "btnCancel", "Cancel", [this] { CloseWithResult(ui::ModalResult::mrCancel); }}}}
        .AttachTo(this);
    // The window takes its size from the layout and the user cannot resize it.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    fn::EnableControl(edtTotal, false);

    // Without right 482 the quantity is shown, grey, and cannot be changed.
    const auto followQtyRight = [this] { fn::EnableControl(spnQty, secaChangeQty->isEnabled()); };
    ui::Connect(secaChangeQty, &QAction::changed, spnQty, followQtyRight);
    // The signal reports later changes only, so the present state of the right is applied once by
    // hand.
    followQtyRight();
    FollowActionEnabled(*chkUpsell, *secaEditUpsell);
    FollowActionEnabled(*chkForDealer, *secaForDealer);
    ui::Connect(chkUpsell, &QCheckBox::toggled, edtUpsell, &QWidget::setEnabled);
    // The box starts unticked and toggled fires only on a change, so the edit has to be disabled
    // here to match.
    edtUpsell->setEnabled(false);

    ui::Connect(spnQty, qOverload<int>(&QSpinBox::valueChanged), this, [this] { CalculateTotal(); });
    ui::Connect(edtCharge, &QLineEdit::textChanged, this, [this] { CalculateTotal(); });
    SetQty(1);
    SetCharge(rtl::Currency());
    SetUpsell(rtl::Currency());
}

int TfmCharge::GetQty() const { return spnQty->value(); }

void TfmCharge::SetQty(int Value)
{
    // The spin box keeps the value within 0 to 99999: 100000 becomes 99999 and -5 becomes 0.
    spnQty->setValue(Value);
    // Setting the value it already has emits no signal, so the total is worked out here as well.
    CalculateTotal();
}

rtl::Currency TfmCharge::GetCharge() const { return fn::GetEditAmount(edtCharge); }

void TfmCharge::SetCharge(rtl::Currency Value)
{
    fn::SetEditAmount(edtCharge, Value);
    CalculateTotal();
}

rtl::Currency TfmCharge::GetUpsell() const { return fn::GetEditAmount(edtUpsell); }
// Does not tick the box; the caller sets that through SetUpsellChecked. Likewise GetUpsell gives
// the amount whether or not the box is ticked.
void TfmCharge::SetUpsell(rtl::Currency Value) { fn::SetEditAmount(edtUpsell, Value); }
bool TfmCharge::GetUpsellChecked() const { return chkUpsell->isChecked(); }
void TfmCharge::SetUpsellChecked(bool Value) { chkUpsell->setChecked(Value); }
bool TfmCharge::GetForDealer() const { return chkForDealer->isChecked(); }
void TfmCharge::SetForDealer(bool Value) { chkForDealer->setChecked(Value); }
rtl::Currency TfmCharge::GetTotal() const { return fn::GetEditAmount(edtTotal); }

void TfmCharge::CalculateTotal()
{
    // Three at 12.50 give 37.50. The upsell does not enter into the total, and an amount that is
    // not a number counts as 0.
    fn::SetEditAmount(edtTotal, GetCharge() * GetQty());
}

void TfmCharge::ValidateCharge() const
{
    // The upsell is part of the charge only when it is ticked.
    if (GetUpsellChecked() && GetCharge() > GetUpsell())
        throw EOrvoException(QStringLiteral("Amount must be <= Upsell"));
}

void TfmCharge::btnOKClick()
{
    try {
        ValidateCharge();
    } catch (const std::exception& e) {
        ShowError(e);
        // Leaves before CloseWithResult, so the dialog stays open with the entered values for the
        // user to correct.
        return;
    }
    CloseWithResult(ui::ModalResult::mrOk);
}
