#pragma once
// One grouping's detail beside the billing presentation tree: its contracts
// on top ("&Add" adds a contract from there, "&Edit" edits the selected one)
// and its inventory items below, which are edited, moved in an inventory
// transaction, put on the write-off list or have their SIM swopped or
// replaced. Rows dragged from both grids onto another grouping of the tree
// go there through MoveSelectedItemsTo.
#include "fr_BPDetail.h"
#include "contracts/billingframe/un_BPRegroupDrag.h"

class QGroupBox;
class QSplitter;
class TGroupingNode;

class TfrBPGroupingDetail : public TfrBPDetail, public IBPRegroupSource {
    Q_OBJECT
public:
    static constexpr int SimChangeSecurityID = 403;
    static constexpr int WriteOffSecurityID = 219;
    static constexpr int MoveInventorySecurityID = 199;

    explicit TfrBPGroupingDetail(QWidget* AOwner = nullptr);

    TGroupingNode* GetGroupingNode() const { return FGroupingNode; }
    void SetGroupingNode(TGroupingNode* Value);
    void Redraw();

    TBillingPresentationNode* GetEditNode() override;
    TBillingPresentationNode* GetAddToNode() override;
    void Clear() override;
    const TBillingPresentationNode* ShownNode() const override;
    void UpdateActions() override;

    void EditInventory();
    void MoveInventory();
    void AddToWriteOffList();
    void SimReplace();
    void SimSwop();
    // Stores every selected contract, then every selected item, in the grouping.
    void MoveSelectedItemsTo(TGroupingNode& Destination);
    // A drop on the tree: the same, when the node is a grouping.
    void MoveSelectedItemsTo(TBillingPresentationNode& Grouping) override;

    QGroupBox* gbxContracts = nullptr;
    ui::GridTreeControl* eltContracts = nullptr;
    QSplitter* splitter = nullptr;
    QGroupBox* gbxInventory = nullptr;
    ui::GridTreeControl* eltInventory = nullptr;
    QMenu* puInventory = nullptr;
    TSecureAction* secaEditInventory = nullptr;
    TSecureAction* secaMoveInventory = nullptr;
    TSecureAction* secaAddToWriteOffList = nullptr;
    TSecureAction* secaSimReplace = nullptr;
    TSecureAction* secaSimSwop = nullptr;

private:
    TInventoryNode* SelectedItem() const;
    TInventoryNode* SelectedSimItem() const;
    int CustID() const;
    void RefreshAfterDialog(bool Ok);

    TGroupingNode* FGroupingNode = nullptr;
};
