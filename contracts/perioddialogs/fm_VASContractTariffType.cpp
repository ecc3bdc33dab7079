/*
 * Edits one VAS period through its controls, with the chosen tariff type held as an ID member plus
 * separate text in a read-only edit. The dates live in views over the two pickers, and the group
 * is found by matching the drop-down's row to FGroups. The data mode and the tariff type ID
 * together decide what is enabled, so the setters of both end in UpdateActions.
 */
#include "fm_VASContractTariffType.h"
#include "catalogue/tarifftypes/fm_ViewTariffTypes.h"
#include "catalogue/tarifftypes/un_TariffTypes.h"
#include "core/session/un_Default.h"
#include "platform/ui/ui_Layout.h"
#include "platform/ui/ui_Modal.h"
#include "platform/ui/ui_NullDateTimePicker.h"
#include "shell/base/un_SecureAction.h"
#include "shell/frames/un_ElDTPNullDateTime.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace {
const QString VASDateTimeFormat = QStringLiteral("yyyy/MM/dd HH:mm:ss");
constexpr int DefaultVASGroupID = 1;
} // namespace

TfmVASContractTariffType::TfmVASContractTariffType(QWidget* AOwner) : TfmBasicEdit(AOwner)
{
    setObjectName(QStringLiteral("fmVASContractTariffType"));
    setWindowTitle(QStringLiteral("VAS Contract Tariff Type"));
    actTariffType = NewSecureAction(ActionList1, "actTariffType", QStringLiteral("Tariff Type: "), {}, -1);
    actTariffType->OnExecute = [this](TSecureAction&) { ChooseTariffType(); };

    using namespace ui::layout;
    // The layout fills the control pointers through the addresses given here, so everything that
    // touches a control has to come after it.
    Column{Row{"Tariff Type: ", Edit{&edtTariffType, "edtTariffType"},
               Button{&btnTariffType, "btnTariffType", QStringLiteral("..."), [this] { actTariffType->trigger(); }}},
           Form{{"Tariff Type Group:", Combo{&cboTariffTypeGroup, "cboTariffTypeGroup"}},
                {"Activated:", Widget{&dtpActivated, "dtpActivated"}.Setup([](ui::NullDateTimePicker& p) {
                     p.SetDisplayFormat(VASDateTimeFormat);
                 })},
                {"Disconnected:", Widget{&dtpDisconnected, "dtpDisconnected"}.Setup([](ui::NullDateTimePicker& p) {
                     p.SetDisplayFormat(VASDateTimeFormat);
                     p.SetShowCheckBox(true);
                 })}}}
        .AddTo(MainLayout());
    edtTariffType->setReadOnly(true);
    cboTariffTypeGroup->setEditable(false);

    // The getters hand out these views themselves, not copies of the dates.
    FActiveDate = std::make_shared<TElDTPNullDateTime>(dtpActivated);
    FDisconDate = std::make_shared<TElDTPNullDateTime>(dtpDisconnected);

    // FGroups must be filled and copied to the drop-down before a group can be selected by its ID.
    TOrvoTariffTypes().GetTariffTypeGroups(FGroups);
    FGroups.AssignTo(*cboTariffTypeGroup);
    SetVasTariffTypeGroup(DefaultVASGroupID);

    actSave->OnExecute = [this](TSecureAction&) { Save(); };

    const rtl::TDateTime today = rtl::DateOf(TOrvoDefaults::ServerDateTime());
    FActiveDate->SetDateTime(false, today);
    // A minute short of midnight, as the VAS periods have always been closed.
    FDisconDate->SetDateTime(false, today + rtl::EncodeTime(23, 59, 0, 0));
    // Comes after the time is set, so the dialog opens with no disconnection date.
    FDisconDate->SetIsNull(true);
    SetVASTariffTypeIDOutbound(-1);
    SetDataMode(TUpdateKind::ukModify);
}

QString TfmVASContractTariffType::GetVASTariffTypeOutbound() const { return edtTariffType->text(); }
void TfmVASContractTariffType::SetVASTariffTypeOutbound(const QString& Value) { edtTariffType->setText(Value); }

void TfmVASContractTariffType::SetVASTariffTypeIDOutbound(int Value)
{
    FVASTariffTypeIDOutbound = Value;
    UpdateActions();
}

int TfmVASContractTariffType::GetVasTariffTypeGroup() const
{
    const int index = cboTariffTypeGroup->currentIndex();
    // No selection, a row beyond the list or a blank text all count as no group; with two groups,
    // row 2 gives -1.
    if (index < 0 || index >= FGroups.Count() || cboTariffTypeGroup->currentText().isEmpty())
        return -1;
    return FGroups.GetObjectID(index);
}

void TfmVASContractTariffType::SetVasTariffTypeGroup(int Value) { cboTariffTypeGroup->setCurrentIndex(FGroups.GetIndexOfID(Value)); }

void TfmVASContractTariffType::SetDataMode(TUpdateKind Value)
{
    FDataMode = Value;
    UpdateActions();
}

// When adding with ID -1, the picker is on and Save off; once ID 7 is chosen, they swap. When
// modifying, the picker stays off whatever the ID.
void TfmVASContractTariffType::UpdateActions()
{
    const bool inserting = FDataMode == TUpdateKind::ukInsert;
    actSave->SetEnabled(FVASTariffTypeIDOutbound != -1);
    actTariffType->SetEnabled(inserting && FVASTariffTypeIDOutbound == -1);
    // Read back from the action, so this must follow its SetEnabled.
    btnTariffType->setEnabled(actTariffType->isEnabled());
    cboTariffTypeGroup->setEnabled(inserting);
    edtTariffType->setEnabled(inserting);
}

void TfmVASContractTariffType::ChooseTariffType()
{
    std::unique_ptr<TfmViewVASTariffTypes> picker(TfmBasic::Create<TfmViewVASTariffTypes>());
    picker->SetFilterServiceID(FServiceID);
    picker->SetVASTariffTypeGroup(GetVasTariffTypeGroup());
    // Cancelling leaves the ID, text and group as they were.
    if (picker->ShowModal() != ui::ModalResult::mrOk)
        return;
    // Only the ID and text come from the picker; the group stays the one selected in this dialog.
    const int group = GetVasTariffTypeGroup();
    SetVASTariffTypeIDOutbound(picker->GetSelectedID());
    SetVASTariffTypeOutbound(picker->GetSelectedText());
    SetVasTariffTypeGroup(group);
}
