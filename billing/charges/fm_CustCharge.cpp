/*
 * Builds a small modal dialog for one charge. The amount and the dealer tick live only in the
 * widgets, so the getters read what is on screen at that moment and must be called before the
 * dialog is deleted.
 */
#include "fm_CustCharge.h"
#include "un_ChargeDialogRights.h"
#include "core/functions/un_functions.h"
#include "platform/ui/ui_Layout.h"
#include "shell/base/un_SecureAction.h"

#include <QCheckBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>

namespace CustChargeForm {
constexpr int ForDealerSecurityID = 445;
} // namespace CustChargeForm

TfmCustCharge::TfmCustCharge(QWidget* AOwner) : TfmBasic(AOwner)
{
    setObjectName(QStringLiteral("fmCustCharge"));
    setWindowTitle(QStringLiteral("Charge"));
    ActionList1 = new QObject(this);
    ActionList1->setObjectName(QStringLiteral("ActionList1"));
    // Made before the layout, because the check box takes its caption from this action.
    secaForDealer = NewSecureAction(ActionList1, "secaForDealer", QStringLiteral("For Dealer?"), {},
                                    CustChargeForm::ForDealerSecurityID);
    using namespace ui::layout;
    Column{Form{{Label{&lblCharge, "lblCharge", "Amount?: "}.Buddy(&edtCharge), Edit{&edtCharge, "edtCharge"}},
                {Check{&chkForDealer, "chkForDealer", secaForDealer->text()}}},
           Row{Stretch(), Button{&btnOK, "btnOK", "OK", [this] { CloseWithResult(ui::ModalResult::mrOk); }}.Default(),
               Button{&btnCancel, "btnCancel", "Cancel", [this] { CloseWithResult(ui::ModalResult::mrCancel); }}}}
        .AttachTo(this);
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    // The widget pointers are null until the layout block has run, so this call and SetCharge must
    // follow it.
    FollowActionEnabled(*chkForDealer, *secaForDealer);
    SetCharge(rtl::Currency());
}

rtl::Currency TfmCustCharge::GetCharge() const { return fn::GetEditAmount(edtCharge); }
void TfmCustCharge::SetCharge(rtl::Currency Value) { fn::SetEditAmount(edtCharge, Value); }
bool TfmCustCharge::GetForDealer() const { return chkForDealer->isChecked(); }
// Qt lets code set a disabled check box, so a user without the right still sees the value and
// GetForDealer returns it unchanged.
void TfmCustCharge::SetForDealer(bool Value) { chkForDealer->setChecked(Value); }
