/*
 * Fills the combo box from the registry's services: LoadItems asks the virtual serviceType and
 * GetServiceActiveStatus what to keep, filters, and hands the sorted entries to the base class. A
 * derived picker therefore changes the list by overriding those two methods.
 */
#include "fr_SelectAnyService.h"
#include "core/registry/un_Registry.h"

#include <QComboBox>
#include <QLabel>

TfrSelectAnyService::TfrSelectAnyService(QWidget* AOwner) : TfrSelectFromComboBox(AOwner)
{
    setObjectName(QStringLiteral("frSelectAnyService"));
    lblCaption->setText(QStringLiteral("Outbound Service: "));
}

void TfrSelectAnyService::SetIncludeAllServices(bool Value)
{
    FIncludeAllServices = Value;
    ReloadItems();
}

void TfrSelectAnyService::LoadItems()
{
    TfrSelectFromComboBox::LoadItems();
    ISelectableIdStrListPtr items = GetItems();
    items->Clear();
    const int status = GetServiceActiveStatus();
    const TServiceType direction = serviceType();
    IOwnedItemListPtr services;
    TOrvoRegistry::getInstance().getServices(services);
    const IOwnedItemListPtr chosen = filterServices(services, direction, status);
    std::vector<TSelectEntry> entries;
    // The entry for all services carries the id -1 and is added before the sort, so its text
    // decides its place.
    if (FIncludeAllServices)
        entries.push_back({-1, QStringLiteral("<all>")});
    for (int i = 0; i < chosen->Count(); ++i) {
        const auto service = IntfCast<IIdentityDescription>(chosen->Item(i));
        entries.push_back({service->getId(), service->getDescription()});
    }
    SetSortedEntries(std::move(entries));
    IIdentityDescriptionPtr none;
    items->SelectID(-1, none);
    if (!FSelectNothing)
        items->SelectFirst();
}
