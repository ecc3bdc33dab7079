#pragma once
// "Celullar Line Allocation": the line allocation dialog for cellular lines.
// Disconnecting a line that carries a SIM card asks where the SIM goes: back
// to a stock account's grouping, or with the line to another contract of the
// customer from a given date-time (the contract's save moves it). On OUT
// service 4 it also edits the allocation's exclusion, refuses a plain
// disconnection of an excluded line, and carries "Roaming permitted?".
#include "fm_LineAllocation.h"

#include <vector>

class QCheckBox;
class QGroupBox;
class QTabWidget;
class QTreeWidget;
class TfrSelectLineAllocationExclusion;
class TfrSelectStockAcctAndGrouping;

class TfmCellularLineAllocation : public TfmLineAllocation {
    Q_OBJECT
public:
    explicit TfmCellularLineAllocation(QWidget* AOwner = nullptr);
    ~TfmCellularLineAllocation() override;

    QCheckBox* chkRoamingPermitted = nullptr;
    QWidget* pnlLineAllocationExclusion = nullptr;
    TfrSelectLineAllocationExclusion* frSelectLineAllocationExclusion = nullptr;
    QGroupBox* gbDisconSim = nullptr;
    QLabel* lblSimCardMsg = nullptr;
    QTabWidget* pctSimReturnOrTransfer = nullptr;
    QWidget* tshReturnSimToStores = nullptr;
    QWidget* tshInternalTransferSim = nullptr;
    TfrSelectStockAcctAndGrouping* frSelectStockAcctAndGrouping = nullptr;
    QLabel* lblNewAllocation = nullptr;
    ui::NullDateTimePicker* dtpReallocActiveDate = nullptr;
    QTreeWidget* eltContractForInternalTransfer = nullptr;
    TSecureAction* secaDisconAllocWithExclusions = nullptr;
    TSecureAction* secaLineAllocationSetExclusion = nullptr;

    void LoadFromContractLease(TOrvoContractLease& Lease) override;
    void SaveToContractLease(TOrvoContractLease& Lease) override;
    void ValidateContractLease(TOrvoContractLease& Lease) override;
    void ApplyLeaseEditability() override;
    void SetOutServiceID(int Value) override;
    void Save() override;

    // 0 while the SIM group is hidden, else the active tab (1 or 2).
    int SimChoice() const;
    // The highlighted contract on the second tab while that choice applies; else -1.
    int SelectedContractID() const;
    void FillContractTree();

    // One grouping of the customer with its active, signed contracts.
    struct TTransferContract {
        int ContractID = -1;
        QString Description;
        QString MasterTariff;
    };
    struct TTransferGrouping {
        QString Description;
        std::vector<TTransferContract> Contracts;
    };
    // The customer's groupings of the OUT service (disconnected ones left
    // out) with their contracts of any OUT service; without it the tree stays empty.
    // Installed by: the contracts subsystem's init (the billing presentation's loads).
    static inline std::function<std::vector<TTransferGrouping>(int OutServiceID, int CustID)> TransferContracts;

private:
    TOrvoLineAllocation& Allocation() const { return WorkingAllocation(); }
    bool WasActiveWhenLoaded() const;
    void CheckExclusionOnDisconnect();
    void UpdateSimGroup();
    void SetFormHeight();
    void ReallocFollowsDiscon();
    void UpdateExclusionActions();
    void Undo();

    bool FContractTreeFilled = false;
};
