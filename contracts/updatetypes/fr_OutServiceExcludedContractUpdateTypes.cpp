/*
 * Shows update types with their sub-types in a tree and reports which sub-type ticks have changed.
 * The form fills the tree, calls SetWasChecked to record the starting ticks, and later asks
 * GetChangedItems for the differences. The rows are TEli objects so that each can keep its own
 * recorded tick.
 */
#include "fr_OutServiceExcludedContractUpdateTypes.h"
#include "shell/base/fm_Basic.h"
#include "core/domain/un_Identity.h"
#include "shell/base/un_SecureAction.h"

#include <QHeaderView>

namespace {
constexpr int EditServicesContractUpdateTypesSecurityID = 365;
}

TfrOutServiceExcludedContractUpdateTypes::TfrOutServiceExcludedContractUpdateTypes(QWidget* AOwner) : TfrOrvoBaseELTree(AOwner)
{
    setObjectName(QStringLiteral("frOutServiceExcludedContractUpdateTypes"));
    // Both snapshot methods pass over rows that are not TEli, so without this factory no change
    // would ever be reported.
    AnElTree->ItemFactory = [] { return new TEli; };
    AnElTree->SetSections({QStringLiteral("Update Type / Subtype")});
    AnElTree->SetShowHeader(true);
    AnElTree->SetShowCheckboxes(true);
    secaEditServicesContractUpdateTypes = TfmBasic::NewSecureAction(this, "secaEditServicesContractUpdateTypes",
                                                              QStringLiteral("Edit Services Contract Update Types"));
    secaEditServicesContractUpdateTypes->SetSecurityID(EditServicesContractUpdateTypesSecurityID);
    secaEdit->SetVisible(false);
}

void TfrOutServiceExcludedContractUpdateTypes::CheckViewPerm()
{
    TfrOrvoBaseELTree::CheckViewPerm();
    const bool allowed = secaEditServicesContractUpdateTypes->GetAllowEnabled();
    for (ui::TreeItem* item : AnElTree->AllItems())
        item->SetCheckBoxEnabled(allowed);
}

// Has to be called after the rows are filled and ticked. A row without a snapshot has FWasChecked
// false, so if it is ticked it counts as changed.
void TfrOutServiceExcludedContractUpdateTypes::SetWasChecked()
{
    for (ui::TreeItem* item : AnElTree->AllItems())
        if (auto* eli = dynamic_cast<TEli*>(item))
            eli->FWasChecked = eli->Checked();
}

// Level 1 holds the sub-types, so a changed tick on an update type at level 0 is not reported. A
// sub-type recorded as ticked and now clear is returned with checked false. The snapshot is left
// as it is, so a second call gives the same result until SetWasChecked runs again.
IOwnedItemListPtr TfrOutServiceExcludedContractUpdateTypes::GetChangedItems()
{
    auto changed = std::make_shared<TOrvoVanillaOwnedItemList>(InterfacedClassOf<TIdentityDescriptionCheckable>());
    for (ui::TreeItem* item : AnElTree->AllItems()) {
        auto* eli = dynamic_cast<TEli*>(item);
        if (!eli || eli->Level() != 1 || eli->Checked() == eli->FWasChecked)
            continue;
        const auto entry = IntfCast<IIdentityDescriptionCheckable>(changed->Add());
        entry->setIdDescription(eli->Tag(), eli->Text());
        entry->setChecked(eli->Checked());
    }
    return changed;
}

void TfrOutServiceExcludedContractUpdateTypes::resizeEvent(QResizeEvent* Event)
{
    TfrOrvoBaseELTree::resizeEvent(Event);
    // The only column takes the frame's width.
    AnElTree->SetSectionWidth(0, AnElTree->viewport()->width());
}
