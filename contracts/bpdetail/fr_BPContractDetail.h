#pragma once
// A contract's detail beside the billing presentation tree: its allocations
// (lines, items or plain leases, by its service's kind) over its charges.
// For a selected line: the thresholds, the line form on its temporary-trigger
// tab, and the hunt-group cancellation, after which every row is read again.
#include "fr_BPDetail.h"

class QSplitter;
class TOrvoContractLease;
class TOrvoLineAllocation;

class TfrBPContractDetail : public TfrBPDetail {
    Q_OBJECT
public:
    static constexpr int EditThresholdSecurityID = 373;
    static constexpr int HuntGroupCancelSecurityID = 500;
    // The OUT service whose lines may roam.
    static constexpr int RoamingServiceID = 4;
    static inline const QString HuntGroupCancelQuestion = QStringLiteral("Cancel Hunt Group.\r\nAre you sure?");
    enum { colLine, colTrigger, colTempTrigger, colPorted, colRoaming, colActivation, colDiscon, colMasterTariff,
           colSupplierTariff, colLastModified, colLastModifiedBy, colFutureCancellation, colHgcStatus, colHgcRegNo };

    explicit TfrBPContractDetail(QWidget* AOwner = nullptr);

    TContractNode* GetContractNode() const { return FContractNode; }
    void SetContractNode(TContractNode* Value);
    void Redraw();

    TBillingPresentationNode* GetEditNode() override;
    TBillingPresentationNode* GetAddToNode() override;
    void Clear() override;
    const TBillingPresentationNode* ShownNode() const override;
    void UpdateActions() override;

    void EditThreshold();
    void ViewMtnTempTrigger();
    void CancelHuntGroup();
    // The row text of a lease: black while open, blue while its
    // disconnection is still ahead of the server's clock, purple after.
    static QColor LeaseColor(const TOrvoContractLease& Lease);

    ui::GridTreeControl* elxtContractLeases = nullptr;
    QSplitter* splitter = nullptr;
    ui::GridTreeControl* elxtCharge = nullptr;
    QMenu* puCharge = nullptr;
    TSecureAction* secaEditThreshold = nullptr;
    TSecureAction* actViewMtnTempTrigger = nullptr;
    TSecureAction* secaHuntGroupCancel = nullptr;

private:
    TOrvoLineAllocation* SelectedLine() const;
    void FillLineRow(ui::GridRow& Row, const TOrvoLineAllocation& Line);
    int CustID() const;

    TContractNode* FContractNode = nullptr;
};
