/*
 * Shows outbound services as a one-column tree with tick boxes and enables those boxes by
 * permission. The owning window fills the rows and reads the ticks back when it saves.
 */
#include "fr_ContractUpdateTypeExcludedServices.h"
#include "shell/base/fm_Basic.h"
#include "shell/base/un_SecureAction.h"

TfrContractUpdateTypeExcludedServices::TfrContractUpdateTypeExcludedServices(QWidget* AOwner) : TfrOrvoBaseELTree(AOwner)
{
    setObjectName(QStringLiteral("frContractUpdateTypeExcludedServices"));
    AnElTree->SetSections({QStringLiteral("Excluded Service(s)")});
    AnElTree->SetShowHeader(true);
    AnElTree->SetShowCheckboxes(true);
    secaEditServicesContractUpdateTypes = TfmBasic::NewSecureAction(this, "secaEditServicesContractUpdateTypes",
                                                              QStringLiteral("Edit Services Contract Update Types"));
    secaEditServicesContractUpdateTypes->SetSecurityID(365);
    secaEdit->SetVisible(false);
}

// Acts on the rows present at the time of the call, so it has to run again after the rows are
// reloaded.
void TfrContractUpdateTypeExcludedServices::CheckViewPerm()
{
    TfrOrvoBaseELTree::CheckViewPerm();
    const bool allowed = secaEditServicesContractUpdateTypes->GetAllowEnabled();
    for (ui::TreeItem* item : AnElTree->AllItems())
        item->SetCheckBoxEnabled(allowed);
}
