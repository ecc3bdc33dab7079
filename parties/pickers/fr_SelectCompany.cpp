/*
 * Fills the base class's combo box with companies taken from the shared registry rather than from
 * a query of its own. LoadItems copies each ID and description into an entry and hands the entries
 * to SetSortedEntries.
 */
#include "fr_SelectCompany.h"
#include "core/domain/un_Identity.h"
#include "core/registry/un_Registry.h"

#include <QLabel>

TfrSelectCompany::TfrSelectCompany(QWidget* AOwner) : TfrSelectFromComboBox(AOwner)
{
    setObjectName(QStringLiteral("frSelectCompany"));
    lblCaption->setText(QStringLiteral("Company:"));
}

void TfrSelectCompany::LoadItems()
{
    TfrSelectFromComboBox::LoadItems();
    IOwnedItemListPtr companies;
    TOrvoRegistry::getInstance().getCompanies(companies);
    std::vector<TSelectEntry> entries;
    entries.reserve(size_t(companies->Count()));
    for (int i = 0; i < companies->Count(); ++i) {
        // The registry's list holds general items, so each is asked for its ID and description
        // interface.
        auto company = IntfCast<IIdentityDescription>(companies->Item(i));
        entries.push_back({company->getId(), company->getDescription()});
    }
    SetSortedEntries(std::move(entries));
}
