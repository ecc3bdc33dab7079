#pragma once
// An inventory item's detail beside the billing presentation tree: the
// transactions that moved it, oldest first as the server lists them.
// Double-click or Enter opens the item form.
#include "fr_BPDetail.h"

class TfrBPInventoryDetail : public TfrBPDetail {
    Q_OBJECT
public:
    explicit TfrBPInventoryDetail(QWidget* AOwner = nullptr);

    TInventoryNode* GetInventoryNode() const { return FInventoryNode; }
    void SetInventoryNode(TInventoryNode* Value);

    TBillingPresentationNode* GetEditNode() override;
    TBillingPresentationNode* GetAddToNode() override;
    void Clear() override;
    const TBillingPresentationNode* ShownNode() const override;

    ui::GridTreeControl* elxtInventoryTrans = nullptr;

private:
    void Redraw();
    TInventoryNode* FInventoryNode = nullptr;
};
