/*
 * Edits one service group through a form that is itself an IOrvoServiceGroup: its property getters
 * and setters read and write the controls. CopyOrvoServiceGroup can therefore treat form and
 * stored record alike. The Inbound box decides whether the outbound defaults are visible, and the
 * ID decides whether the allocation type can be changed.
 */
#include "fm_ServiceGroup.h"
#include "platform/ui/ui_Layout.h"
#include "shell/base/un_SecureAction.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>

namespace {
constexpr int ServiceGroupSecurityID = 23;
constexpr int AllowChangeAllocationTypeSecurityID = 529;
constexpr int ServiceGroupDescriptionMaxLen = 50;
} // namespace

TfmServiceGroup::TfmServiceGroup(QWidget* AOwner) : TfmBasicDBEdit(AOwner)
{
    setObjectName(QStringLiteral("fmServiceGroup"));
    setWindowTitle(QStringLiteral("Service Group"));
    actSave->SetSecurityID(ServiceGroupSecurityID);
    // Has no handler of its own; SetID asks it whether the user holds the permission.
    secaAllowChangeAllocationType = NewSecureAction(ActionList1, "secaAllowChangeAllocationType",
                                                    QStringLiteral("Allow Change Allocation Type"), {},
                                                    AllowChangeAllocationTypeSecurityID);
    using namespace ui::layout;
    // The entries of cboDefaultAllocateType must stand in the order of TContractAllocType, because
    // its getter and setter cast between list index and enum value.
    Column{Form{{"&Description:", Edit{&edtDescription, "edtDescription"}.MaxLength(ServiceGroupDescriptionMaxLen).MinWidth(250)},
                {"&Inbound:", Check{&chkInbound, "chkInbound", QString(), [this] { ShowOutboundDefaults(); }}},
                {Panel{&pnlLeaseCount, "pnlLeaseCount",
                       Row{"Default lease count: ", Spin{&speDefaultLeasecount, "speDefaultLeasecount"}.Range(0, 9999),
                           "(0 means no limit)", Stretch()}
                           .Margins(0)}},
                {Label{&lblDefaultAllocateType, "lblDefaultAllocateType", "Default Allocation Type:"}.Buddy(&cboDefaultAllocateType),
                 Combo{&cboDefaultAllocateType, "cboDefaultAllocateType"}.Items({"None", "Line", "Hardware"})}},
           Stretch()}
        .AddTo(MainLayout());
    // Brings the outbound controls in line with the starting state of the box, before anyone
    // clicks it.
    ShowOutboundDefaults();
}

TfmBasicDBEditDef TfmServiceGroup::GetDefinition() const
{
    return {DataInterfaceClassOf<TOrvoServiceGroups>(), IOrvoServiceGroup::IID};
}

void TfmServiceGroup::Copy_(const IOrvoPersistentObject& Source)
{
    TfmBasicDBEdit::Copy_(Source);
    if (const auto* src = dynamic_cast<const IOrvoServiceGroup*>(&Source)) {
        CopyOrvoServiceGroup(*src, *this);
        // CopyOrvoServiceGroup leaves the type's name out, so it is carried over separately.
        SetDefaultAllocateTypeDescr(src->GetDefaultAllocateTypeDescr());
    }
}

void TfmServiceGroup::SetID(int Value)
{
    TfmBasicDBEdit::SetID(Value);
    // An ID of -1 stands for a new group, whose type is free to choose. With ID 12 and no
    // permission the box is disabled but still shows the group's type.
    cboDefaultAllocateType->setEnabled(Value == -1 || secaAllowChangeAllocationType->GetAllowEnabled());
}

QString TfmServiceGroup::GetDescription() const { return edtDescription->text(); }
void TfmServiceGroup::SetDescription(const QString& Value) { edtDescription->setText(Value); }
bool TfmServiceGroup::GetInbound() const { return chkInbound->isChecked(); }

void TfmServiceGroup::SetInbound(bool Value)
{
    chkInbound->setChecked(Value);
    // setChecked emits no toggled signal when the state stays the same, so the visibility is set
    // here in any case.
    ShowOutboundDefaults();
}

// A null (below 0) shows as 0 and is saved as shown.
int TfmServiceGroup::GetDefaultLeasecount() const { return speDefaultLeasecount->value(); }
void TfmServiceGroup::SetDefaultLeasecount(int Value) { speDefaultLeasecount->setValue(Value < 0 ? 0 : Value); }

TContractAllocType TfmServiceGroup::GetDefaultAllocateType() const
{
    const int index = cboDefaultAllocateType->currentIndex();
    // An index of -1 means no entry is selected; casting it would give a value outside the enum.
    return index < 0 ? TContractAllocType::None : TContractAllocType(index);
}

void TfmServiceGroup::SetDefaultAllocateType(TContractAllocType Value) { cboDefaultAllocateType->setCurrentIndex(int(Value)); }

void TfmServiceGroup::ShowOutboundDefaults()
{
    // Hiding does not reset anything: the lease count and allocation type keep their values, and
    // the getters still return them for an inbound group.
    const bool outbound = !chkInbound->isChecked();
    pnlLeaseCount->setVisible(outbound);
    lblDefaultAllocateType->setVisible(outbound);
    cboDefaultAllocateType->setVisible(outbound);
}

void TfmServiceGroup::showEvent(QShowEvent* Event)
{
    // The focus is set after the base has handled the event, so the description has it whenever
    // the form appears.
    TfmBasicDBEdit::showEvent(Event);
    edtDescription->setFocus();
}
