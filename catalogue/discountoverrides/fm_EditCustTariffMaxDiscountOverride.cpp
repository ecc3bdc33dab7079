/*
 * Asks for a tariff type and a maximum discount and hands them back through getters; it writes
 * nothing itself. The caller presets the values, shows the dialog and reads the getters after
 * mrOk. The tariff type ID drives whether saving is possible, and the installed picker together
 * with the caller's permission drives whether the type can be changed.
 */
#include "fm_EditCustTariffMaxDiscountOverride.h"
#include "platform/rtl/Format.h"
#include "platform/ui/ui_Layout.h"
#include "shell/base/un_SecureAction.h"
#include "shell/frames/kvxLabelEditButton_X.h"

#include <QLineEdit>
#include <QPushButton>

TfmEditCustTariffMaxDiscountOverride::TfmEditCustTariffMaxDiscountOverride(QWidget* AOwner) : TfmBasic(AOwner)
{
    setObjectName(QStringLiteral("fmEditCustTariffMaxDiscountOverride"));
    setWindowTitle(QStringLiteral("Tariff max discount override for customer."));
    // The actions are made before the layout, because the label edit's setup below already binds
    // secaSelectTariffType.
    ActionList1 = new QObject(this);
    ActionList1->setObjectName(QStringLiteral("ActionList1"));
    secaSelectTariffType = NewSecureAction(ActionList1, "secaSelectTariffType", QStringLiteral("..."), {}, [this] { SelectTariffType(); });
    // Closes without checking the discount: its text is parsed when the caller calls
    // GetMaxDiscountOverride, and the range is checked in UpdateTariffDiscount.
    secaSave = NewSecureAction(ActionList1, "secaSave", QStringLiteral("Save"), {}, [this] { CloseWithResult(ui::ModalResult::mrOk); });

    using namespace ui::layout;
    Column{Form{{Widget{&lebTariffType, "lebTariffType"}.Setup([this](TkvxLabelEditButtonXID& Box) {
                    Box.LabelControl().SetCaption(QStringLiteral("Tariff Type: "));
                    Box.SetAction(secaSelectTariffType);
                })},
                {"Max discount % override:", Edit{&edtPackageDiscount, "edtPackageDiscount"}}},
           Row{Stretch(), Button{&btnSave, "btnSave", QStringLiteral("Save"), [this] { secaSave->Execute(); }}.Default(),
               Button{&btnCancel, "btnCancel", QStringLiteral("Cancel"), [this] { CloseWithResult(ui::ModalResult::mrCancel); }}}}
        .AttachTo(this);
    // The text must match the ID held beside it, so it is changed through the picker or the setter
    // and not by typing.
    lebTariffType->Edit()->setReadOnly(true);
    edtPackageDiscount->setText(QStringLiteral("0.00"));
    // These setters touch the actions and btnSave, so they have to follow the layout; -1 starts
    // the dialog with saving disabled.
    SetTariffTypeIDOutbound(-1);
    SetAllowChangeTariffType(true);
}

int TfmEditCustTariffMaxDiscountOverride::GetTariffTypeIDOutbound() const { return lebTariffType->GetID(); }

void TfmEditCustTariffMaxDiscountOverride::SetTariffTypeIDOutbound(int Value)
{
    lebTariffType->SetID(Value);
    // The button runs a lambda and is not bound to the action, so both are switched here.
    secaSave->SetEnabled(Value != -1);
    btnSave->setEnabled(Value != -1);
}

QString TfmEditCustTariffMaxDiscountOverride::GetTariffTypeOutbound() const { return lebTariffType->Edit()->text(); }
void TfmEditCustTariffMaxDiscountOverride::SetTariffTypeOutbound(const QString& Value) { lebTariffType->Edit()->setText(Value); }

rtl::Currency TfmEditCustTariffMaxDiscountOverride::GetMaxDiscountOverride() const { return rtl::StrToCurr(edtPackageDiscount->text()); }

void TfmEditCustTariffMaxDiscountOverride::SetMaxDiscountOverride(rtl::Currency Value)
{
    // Written without a thousands separator so that GetMaxDiscountOverride can parse it again: 7.5
    // becomes 7.50.
    edtPackageDiscount->setText(rtl::FormatCurr(QStringLiteral("#0.00"), Value));
}

void TfmEditCustTariffMaxDiscountOverride::SetAllowChangeTariffType(bool Value)
{
    FAllowChangeTariffType = Value;
    // The picker is tested at this moment; one installed later takes effect at the next call.
    // GetAllowChangeTariffType returns the value asked for, even while a missing picker keeps the
    // button disabled.
    secaSelectTariffType->SetEnabled(Value && bool(PickTariffType));
}

void TfmEditCustTariffMaxDiscountOverride::SelectTariffType()
{
    int id = -1;
    QString description;
    // If the picker is cancelled, the earlier ID and text both stay.
    if (PickTariffType && PickTariffType(id, description)) {
        SetTariffTypeIDOutbound(id);
        SetTariffTypeOutbound(description);
    }
}
