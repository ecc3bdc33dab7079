#pragma once
// A service's detail beside the billing presentation tree, on up to three
// tabs as the tree's switches ask: its contract expiry dates with the
// contracts of the selected date, its line allocations with the selected
// line's temporary-trigger record, and the charges of its contracts.
#include "fr_BPDetail.h"

#include <functional>

class QLabel;
class QSplitter;
class QTabWidget;
class QTimer;
class TOrvoLineAllocation;
class TOrvoLineAllocationList;
class TServiceNode;
class TkvxWriteToFile;

class TfrBPServiceDetail : public TfrBPDetail {
    Q_OBJECT
public:
    static constexpr int ViewLineFutureStatusSecurityID = 341;
    // The OUT service whose lines carry exclusions.
    static constexpr int ExclusionServiceID = 4;
    static constexpr int FixUpIntervalMs = 20;
    enum { colGrouping, colLineNo, colFutureStatus, colSimSerialNo, colTrigger, colTempTrigger, colGnpMnp, colHuntGroup,
           colCallForwardedTo, colExclusionStatus, colExclusionDetail, colRoaming, colActivation, colMasterTariff,
           colSupplierTariff, colInService, colPorted, colLastCdr, colLastModified, colLastModifiedBy, colAccumulatedValue,
           colAvDate, colDescription, colDiscon, colPackageDiscount, colUsageDiscount, colManagementFeeDiscount };

    explicit TfrBPServiceDetail(QWidget* AOwner = nullptr);

    TServiceNode* GetServiceNode() const { return FServiceNode; }
    void SetServiceNode(TServiceNode* Value);
    void Redraw();
    // The contracts of the expiry date selected.
    void ShowExpiryDateContracts();
    // The tab shown again when the active one went away (the timer's work).
    void FixUpTabs();

    TBillingPresentationNode* GetEditNode() override;
    TBillingPresentationNode* GetAddToNode() override { return nullptr; }
    void Clear() override;
    const TBillingPresentationNode* ShownNode() const override;
    void UpdateActions() override;
    void CheckViewPerm() override;

    void EditLineAllocation();
    void OperationsUsageSummary();
    void EditChargeContract();
    void RefreshMtnTempTrigger();

    QTabWidget* pcBPServiceDetail = nullptr;
    QWidget* tsContractExpiryDates = nullptr;
    QWidget* tsLineAllocationSummary = nullptr;
    QWidget* tsContractCharges = nullptr;
    ui::GridTreeControl* elxtContractExpiryDates = nullptr;
    QLabel* lblContracts = nullptr;
    ui::GridTreeControl* elxtContracts = nullptr;
    ui::GridTreeControl* elxtLineAllocations = nullptr;
    QWidget* pnlMtnTempTrigger = nullptr;
    // The temporary-trigger frame, when the monitoring subsystem provides one.
    QWidget* frMtnTempTriggerInfo = nullptr;
    ui::GridTreeControl* elxtContractCharges = nullptr;
    QTimer* TimerFixUpPcBPServiceDetail = nullptr;
    QMenu* puExpiryDates = nullptr;
    QMenu* puLineAllocations = nullptr;
    TSecureAction* actSaveLineAllocations = nullptr;
    TkvxWriteToFile* WriteToFile = nullptr;
    QMenu* puCharges = nullptr;
    TSecureAction* actEditLineAllocation = nullptr;
    TSecureAction* actOperationsUsageSummary = nullptr;
    TSecureAction* secaEditContract = nullptr;
    TSecureAction* secaRefreshMtnTempTrigger = nullptr;
    TSecureAction* secaViewLineFutureStatus = nullptr;

private:
    void FillLineAllocations();
    void FillCharges();
    TOrvoLineAllocation* SelectedLine() const;
    void ClearMtnFrame();

    TServiceNode* FServiceNode = nullptr;
};
