#pragma once
// The outbound services one contract update sub-type is excluded for, on the
// "Contract Update Type" window: one row per outbound service, ticked where
// excluded. Only holders of secaEditServicesContractUpdateTypes may change
// the ticks.
#include "shell/trees/fr_OrvoBaseELTree.h"

class TfrContractUpdateTypeExcludedServices : public TfrOrvoBaseELTree {
    Q_OBJECT
public:
    explicit TfrContractUpdateTypeExcludedServices(QWidget* AOwner = nullptr);

    TSecureAction* secaEditServicesContractUpdateTypes = nullptr;

    // The base check, then every row's tick box by the permission.
    void CheckViewPerm() override;
};
