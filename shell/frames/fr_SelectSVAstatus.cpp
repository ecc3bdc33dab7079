/*
 * Fills the base picker with the SVA statuses read through a short-lived TdmSVA, plus an "<all>"
 * entry.
 */
#include "fr_SelectSVAstatus.h"
#include "dm_SVA.h"
#include "core/domain/un_Identity.h"

#include <QLabel>

TfrSelectSVAstatus::TfrSelectSVAstatus(QWidget* AOwner) : TfrSelectFromComboBox(AOwner)
{
    setObjectName(QStringLiteral("frSelectSVAstatus"));
    lblCaption->setText(QStringLiteral("SVA:?"));
}

void TfrSelectSVAstatus::LoadItems()
{
    TfrSelectFromComboBox::LoadItems();
    // Declared outside the block below so the entries outlive the data module. Its entry class
    // provides the IIdentityDescription that LoadSVAStatusList writes to.
    auto statuses = std::make_shared<TOrvoVanillaOwnedItemList>(InterfacedClassOf<TIdentityDescription>());
    {
        TdmSVA sva;
        sva.LoadSVAStatusList(statuses);
    }
    std::vector<TSelectEntry> entries;
    entries.reserve(size_t(statuses->Count()) + 1);
    for (int i = 0; i < statuses->Count(); ++i) {
        auto status = IntfCast<IIdentityDescription>(statuses->Item(i));
        entries.push_back({status->getId(), status->getDescription()});
    }
    entries.push_back({-1, QStringLiteral("<all>")});
    // Sorts by description, replacing the order by id in which the statuses arrive.
    SetSortedEntries(std::move(entries));
}
