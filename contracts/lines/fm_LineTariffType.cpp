/*
 * Lets the user enter one tariff period: a tariff type picked from a modal list, an activation and
 * an optional disconnection. The widgets hold the values themselves; the getters and setters read
 * and write them, and the two dates pass through adapters bound to the pickers. Save follows the
 * tariff type ID, while the choose button follows the record ID, so a stored period keeps its
 * type.
 */
#include "fm_LineTariffType.h"
#include "catalogue/tarifftypes/fm_ViewTariffTypes.h"
#include "core/session/un_Default.h"
#include "platform/rtl/DateTime.h"
#include "platform/ui/ui_Layout.h"
#include "platform/ui/ui_NullDateTimePicker.h"
#include "shell/base/un_SecureAction.h"
#include "shell/frames/kvxLabelEditButton_X.h"
#include "shell/frames/un_ElDTPNullDateTime.h"

#include <QLineEdit>
#include <memory>

namespace {
const QString PickerFormat = QStringLiteral("yyyy/MM/dd HH:mm:ss");
}

TfmLineTariffType::TfmLineTariffType(QWidget* AOwner) : TfmBasicEdit(AOwner)
{
    setObjectName(QStringLiteral("fmLineTariffType"));
    setWindowTitle(QStringLiteral("Line Tariff Type"));
    // Created before the layout, because the box's setup hands this action to its button.
    actChooseTariffType = NewSecureAction(ActionList1, "actChooseTariffType", QStringLiteral("..."), {}, [this] { ChooseTariffType(); });

    using namespace ui::layout;
    Form{{Widget{&lebTariffType, "lebTariffType"}.Setup([this](TkvxLabelEditButtonXID& Box) {
             Box.LabelControl().SetCaption(QStringLiteral("Tariff Type: "));
             Box.SetAction(actChooseTariffType);
         })},
         {"&Activated:", Widget{&dtpActivated, "dtpActivated"}.Setup([](ui::NullDateTimePicker& Picker) {
              Picker.SetShowCheckBox(false);
              Picker.SetDisplayFormat(PickerFormat);
              Picker.setToolTip(QStringLiteral("Activation date of line"));
          })},
         {"&Disconnected:", Widget{&dtpDisconnected, "dtpDisconnected"}.Setup([](ui::NullDateTimePicker& Picker) {
              Picker.SetShowCheckBox(true);
              Picker.SetDisplayFormat(PickerFormat);
              Picker.setToolTip(QStringLiteral("Disconnection date of line"));
          })}}
        .AddTo(MainLayout());
    lebTariffType->Edit()->setReadOnly(true);

    // Today by the workstation; the disconnection is proposed again on show.
    dtpActivated->SetDateTime(rtl::ToQDateTime(rtl::Date()));
    dtpDisconnected->SetDateTime(rtl::ToQDateTime(rtl::Date() + 1));
    dtpDisconnected->SetChecked(false);
    // Starts with no tariff type, which also disables Save until one is set.
    SetTariffTypeIDOutbound(-1);
    // Sets the same ID again so that this class's SetID enables or disables the choose button, now
    // that the action exists.
    SetID(GetID());
}

INullDateTimePtr TfmLineTariffType::GetActiveDateOutbound() const
{
    // Built on first use and then kept, so each call returns the same adapter on the picker.
    if (!FActiveDateOutbound)
        FActiveDateOutbound = std::make_shared<TElDTPNullDateTime>(dtpActivated);
    return FActiveDateOutbound;
}

// Assigns into the adapter instead of replacing the pointer, which keeps it bound to the picker.
void TfmLineTariffType::SetActiveDateOutbound(const INullDateTimePtr& Value) { GetActiveDateOutbound()->Assign(Value); }

INullDateTimePtr TfmLineTariffType::GetDisconDateOutbound() const
{
    if (!FDisconDateOutbound)
        FDisconDateOutbound = std::make_shared<TElDTPNullDateTime>(dtpDisconnected);
    return FDisconDateOutbound;
}

void TfmLineTariffType::SetDisconDateOutbound(const INullDateTimePtr& Value) { GetDisconDateOutbound()->Assign(Value); }

int TfmLineTariffType::GetTariffTypeIDOutbound() const { return lebTariffType->GetID(); }

// Sets only the ID; the displayed text is separate, so callers set both to keep them in step.
void TfmLineTariffType::SetTariffTypeIDOutbound(int Value)
{
    lebTariffType->SetID(Value);
    actSave->SetEnabled(Value != -1);
}

QString TfmLineTariffType::GetTariffTypeOutbound() const { return lebTariffType->Edit()->text(); }
void TfmLineTariffType::SetTariffTypeOutbound(const QString& Value) { lebTariffType->Edit()->setText(Value); }

void TfmLineTariffType::SetID(int Value)
{
    TfmBasicEdit::SetID(Value);
    // IDs of 0 and below count as not yet stored: -1 leaves the button enabled, 12 disables it.
    if (actChooseTariffType)
        actChooseTariffType->SetEnabled(Value <= 0);
}

void TfmLineTariffType::ChooseTariffType()
{
    std::unique_ptr<TfmViewTariffTypes> picker(TfmBasic::Create<TfmViewTariffTypes>());
    picker->SetFilterServiceID(FServiceID);
    // Any result but OK leaves the present ID and text untouched.
    if (picker->ShowModal() != ui::ModalResult::mrOk)
        return;
    SetTariffTypeIDOutbound(picker->GetSelectedID());
    SetTariffTypeOutbound(picker->GetSelectedText());
}

void TfmLineTariffType::showEvent(QShowEvent* event)
{
    // An unticked disconnection proposes the end of the server's day once ticked.
    if (dtpDisconnected->IsNull()) {
        // Takes the server's day, not the workstation's: 14:20 there gives 23:59:59 of the same
        // day. This replaces the constructor's proposal of tomorrow.
        const rtl::TDateTime endOfDay = rtl::DateOf(TOrvoDefaults::ServerDateTime()) + rtl::EncodeTime(23, 59, 59, 0);
        dtpDisconnected->SetDateTime(rtl::ToQDateTime(endOfDay));
        // Unticked again after the date is set, so the proposal reads as null until the user ticks
        // it.
        dtpDisconnected->SetChecked(false);
    }
    TfmBasicEdit::showEvent(event);
}
