#pragma once
// The contract update sub-types excluded for one outbound service, on the
// service form's "Excluded Contract UpdateTypes" tab: update types as top
// rows, their sub-types under them, a tick where the sub-type is excluded.
// The form fills the rows and takes a snapshot of the ticks; its save writes
// only the sub-types whose tick changed since. Only holders of
// secaEditServicesContractUpdateTypes may change the ticks.
#include "catalogue/services/un_ServiceFormSeams.h"
#include "shell/trees/fr_OrvoBaseELTree.h"

// A row that remembers its tick at the last snapshot.
class TEli : public TIdStrElTreeItem {
public:
    bool FWasChecked = false;
};

class TfrOutServiceExcludedContractUpdateTypes : public TfrOrvoBaseELTree, public IServiceExcludedUpdateTypesFrame {
    Q_OBJECT
public:
    explicit TfrOutServiceExcludedContractUpdateTypes(QWidget* AOwner = nullptr);

    TSecureAction* secaEditServicesContractUpdateTypes = nullptr;

    // The base check, then every row's tick box by the permission.
    void CheckViewPerm() override;
    void SetWasChecked() override;
    IOwnedItemListPtr GetChangedItems() override;

    QWidget* Widget() override { return this; }
    void BeginUpdate() override { TfrOrvoBaseELTree::BeginUpdate(); }
    void EndUpdate() override { TfrOrvoBaseELTree::EndUpdate(); }
    IOwnedItemListPtr TopLevelList() override { return GetListForTreeItem(nullptr); }

protected:
    void resizeEvent(QResizeEvent* Event) override;
};
