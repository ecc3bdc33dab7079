/*
 * Fills the CPA consumer type picker from the database: a temporary TdmCPA loads a local list,
 * whose IDs and descriptions are copied into entries for the base class.
 */
#include "fr_SelectCPAconsumerType.h"
#include "dm_CustClassifications.h"
#include "core/domain/un_Identity.h"

#include <QLabel>

TfrSelectCPAconsumerType::TfrSelectCPAconsumerType(QWidget* AOwner) : TfrSelectFromComboBox(AOwner)
{
    setObjectName(QStringLiteral("frSelectCPAconsumerType"));
    lblCaption->setText(QStringLiteral("Type:"));
}

void TfrSelectCPAconsumerType::LoadItems()
{
    TfrSelectFromComboBox::LoadItems();
    TOrvoVanillaOwnedItemList types(InterfacedClassOf<TIdentityDescription>());
    TdmCPA dm;
    dm.LoadCPAConsumerTypeList(types);
    std::vector<TSelectEntry> entries{{-1, QStringLiteral("<none>")}};
    for (int i = 0; i < types.Count(); ++i) {
        const auto type = IntfCast<IIdentityDescription>(types.Item(i));
        entries.push_back({type->getId(), type->getDescription()});
    }
    SetSortedEntries(std::move(entries));
}
