/*
 * Adds direction and status buttons above the inherited service list. The buttons are the only
 * store of the choice: serviceType and GetServiceActiveStatus read them whenever the inherited
 * LoadItems asks, and ticking one triggers that reload.
 */
#include "fr_SelectOutOrInboundService.h"
#include "platform/ui/ui_Layout.h"
#include "platform/ui/ui_Boundary.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>

TfrSelectOutOrInboundService::TfrSelectOutOrInboundService(QWidget* AOwner) : TfrSelectAnyService(AOwner)
{
    setObjectName(QStringLiteral("frSelectOutOrInboundService"));
    using namespace ui::layout;
    // The layout below fills the button members through their addresses, so it has to run before
    // the button group and the signal connections use them.
    auto* choices = new QWidget(this);
    Row{Group{&gbService, "gbService", "Service",
              Column{Check{&rbOutbound, "rbOutbound", "Outbound"}.Checked(), Check{&rbInbound, "rbInbound", "Inbound"}}},
        Group{&rgStatus, "rgStatus", "Status",
              Row{Check{&rbAll, "rbAll", "All"}, Check{&rbActive, "rbActive", "Active"}.Checked(),
                  Check{&rbInactive, "rbInactive", "Inactive"}}}}
        .Margins(0)
        .AttachTo(choices);
    if (auto* box = qobject_cast<QBoxLayout*>(layout()))
        box->insertWidget(0, choices);
    // The status constants serve as button ids, so checkedId returns a code that filterServices
    // understands without translation; ticking "Inactive" gives 2.
    FStatus = new QButtonGroup(this);
    FStatus->addButton(rbAll, ServiceStatusAll);
    FStatus->addButton(rbActive, ServiceStatusActive);
    FStatus->addButton(rbInactive, ServiceStatusInactive);
    // One reload per change: the button being ticked.
    for (QRadioButton* button : {rbOutbound, rbInbound, rbAll, rbActive, rbInactive})
        ui::Connect(button, &QRadioButton::toggled, this, [this](bool Checked) {
            if (Checked)
                ReloadItems();
        });
}

TServiceType TfrSelectOutOrInboundService::serviceType() const
{
    // One of the two directions is always returned, never stAll.
    return rbOutbound->isChecked() ? TServiceType::stOutbound : TServiceType::stInbound;
}

int TfrSelectOutOrInboundService::GetServiceActiveStatus() const { return FStatus->checkedId(); }

TOrvoServiceTypeSet TfrSelectOutOrInboundService::GetServiceTypes() const
{
    TOrvoServiceTypeSet types;
    // Qt reports a button as disabled while a parent is disabled, so the set is empty when the
    // whole frame is.
    if (rbOutbound->isEnabled())
        types.Include(TOrvoServiceType::stOutbound);
    if (rbInbound->isEnabled())
        types.Include(TOrvoServiceType::stInbound);
    return types;
}

void TfrSelectOutOrInboundService::SetServiceTypes(const TOrvoServiceTypeSet& Value)
{
    rbOutbound->setEnabled(Value.Contains(TOrvoServiceType::stOutbound));
    rbInbound->setEnabled(Value.Contains(TOrvoServiceType::stInbound));
}
