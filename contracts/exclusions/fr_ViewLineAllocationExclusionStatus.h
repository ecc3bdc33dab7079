#pragma once
// The exclusion catalogue as a tree: statuses on top, their details under
// them, every status expanded. Add, edit and move save at once through the
// frame's data module and reload the tree; a display order sent is the
// position among the siblings before which the row goes (edit resends
// position + 1, up position - 1, down position + 2). Deleting is not offered.
#include "shell/trees/fr_OrvoBaseELTree.h"

#include <memory>

class TdmLineAllocationExclusion;

class TfrViewLineAllocationExclusionStatus : public TfrOrvoBaseELTree {
    Q_OBJECT
public:
    explicit TfrViewLineAllocationExclusionStatus(QWidget* AOwner = nullptr);
    ~TfrViewLineAllocationExclusionStatus() override;

    TSecureAction* secaAddStatus = nullptr;
    TSecureAction* secaAddDetail = nullptr;
    TSecureAction* secaMoveUp = nullptr;
    TSecureAction* secaMoveDown = nullptr;
    TSecureAction* secaDelete = nullptr;

    // The frame's data module, made on first use.
    TdmLineAllocationExclusion& Dm();
    void UpdateCommands();

protected:
    void LoadData() override;

private:
    void EditSelected();
    void AddStatus();
    void AddDetail();
    void Move(int Offset);
    std::unique_ptr<TdmLineAllocationExclusion> FDm;
};
