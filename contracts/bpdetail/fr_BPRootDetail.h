#pragma once
// The customer's detail beside the billing presentation tree: its services
// on top and, with "&Inventory Summary" ticked, its whole inventory below,
// from which items go to the write-off list, into an inventory transaction or
// to the SIM swop and replace windows. "&Add" adds a service.
#include "fr_BPDetail.h"

class QGroupBox;
class QSplitter;
class TBillingPresentationRootNode;

class TfrBPRootDetail : public TfrBPDetail {
    Q_OBJECT
public:
    static constexpr int SimChangeSecurityID = 403;
    static constexpr int WriteOffSecurityID = 219;
    static constexpr int MoveInventorySecurityID = 199;

    explicit TfrBPRootDetail(QWidget* AOwner = nullptr);

    TBillingPresentationRootNode* GetRootNode() const { return FRootNode; }
    void SetRootNode(TBillingPresentationRootNode* Value);
    // The grids again from the lists the root has loaded.
    void Redraw();

    TBillingPresentationNode* GetEditNode() override;
    TBillingPresentationNode* GetAddToNode() override;
    void Clear() override;
    const TBillingPresentationNode* ShownNode() const override;
    void UpdateActions() override;

    void SimReplace();
    void SimSwop();
    void AddToWriteOffList();
    void MoveInventory();

    QGroupBox* gbxServices = nullptr;
    ui::GridTreeControl* eltServices = nullptr;
    QSplitter* splitter = nullptr;
    QGroupBox* gbxInventory = nullptr;
    ui::GridTreeControl* ElTreeInventory = nullptr;
    QMenu* puServices = nullptr;
    QMenu* puInventory = nullptr;
    TSecureAction* secaSimReplace = nullptr;
    TSecureAction* secaSimSwop = nullptr;
    TSecureAction* secaAddToWriteOffList = nullptr;
    TSecureAction* secaMoveInventory = nullptr;

protected:
    void resizeEvent(QResizeEvent* Event) override;

private:
    void Layout();
    TInventoryNode* SelectedSimItem() const;

    TBillingPresentationRootNode* FRootNode = nullptr;
};
