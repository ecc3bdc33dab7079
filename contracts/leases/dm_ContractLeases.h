#pragma once
// Reading and writing every kind of lease: plain leases, line allocations
// (with their spend thresholds and exclusions, the SIM's return to stock or
// its transfer with the line to another contract), gateway line allocations
// and inventory allocations. Saves join the transaction of the session
// connection when one is open (the contract's save), else run their own.
//
// A new gateway account is checked with the SMS service before any
// transaction starts (CheckGatewayAccounts) and its notification is queued in
// the transaction and sent after the commit (SendQueuedNotifications); a save
// that opens no transaction of its own leaves both to its caller.
//
//   TOrvoContractLeases leases;
//   leases.GetLineAllocations(contractID, list);
//   leases.SaveLineAllocations(list);           // in date order, each with its thresholds
#include "un_GatewayLineAllocation.h"
#include "un_InventoryAllocation.h"
#include "core/data/dm_Threaded.h"
#include "core/data/un_DataInterface.h"
#include "platform/data/DataSet.h"
#include <map>
#include <optional>

class TdmContractLeases : public TdmThreaded {
public:
    TdmContractLeases();
    QString ClassName() const override { return QStringLiteral("TdmContractLeases"); }

    // The sender of the new-account notification.
    static inline QString NoReplyAddress = QStringLiteral("no-reply@orvo.local");

    db::Query* qryViewContractLeases = nullptr;
    db::StoredProc* spInsertContractLease = nullptr;
    db::StoredProc* spUpdateContractLease = nullptr;
    db::Query* qryViewLineAllocations = nullptr;
    db::Query* qryGetLineAllocationForBpNode = nullptr;
    db::StoredProc* spInsertLineAllocation = nullptr;
    db::StoredProc* spUpdateLineAllocation = nullptr;
    db::StoredProc* spInsertGatewayLineAllocation = nullptr;
    db::StoredProc* spUpdateGatewayLineAllocation = nullptr;
    db::Query* qryViewInventoryAllocations = nullptr;
    db::StoredProc* spInsertInventoryAllocation = nullptr;
    db::StoredProc* spUpdateInventoryAllocation = nullptr;
    db::StoredProc* spSaveLineAllocationExclusion = nullptr;
    db::Query* qryViewThresholdAlertsForLineAllocation = nullptr;
    db::StoredProc* spSaveThresholdAlertsForLineAllocation = nullptr;
    db::StoredProc* spGetDuplicateTriggerNumberErrorForLine = nullptr;

    // -1 for any of the three IDs.
    void GetContractLeases(int CustID, int OutServiceId, int ContractId, bool ActiveOnly, TOrvoContractLeaseList& ContractLeases);
    void GetContractLeases(int ContractId, TOrvoContractLeaseList& ContractLeases);
    void GetLineAllocations(int CustID, int OutServiceId, int ContractId, bool ActiveOnly, TOrvoLineAllocationList& LineAllocations,
                            bool OrderByLineNo);
    void GetLineAllocations(int ContractId, TOrvoLineAllocationList& LineAllocations);
    void GetGatewayLineAllocations(int ContractId, TOrvoGatewayLineAllocationList& GatewayLineAllocations);
    void GetInventoryAllocations(int CustID, int OutServiceId, int ContractId, bool ActiveOnly,
                                 TOrvoInventoryAllocationList& InventoryAllocations);
    void GetInventoryAllocations(int ContractId, TOrvoInventoryAllocationList& InventoryAllocations);
    // The line part of the allocation's row, by its ID.
    void GetLineAllocationForBpNode(TOrvoLineAllocation& LA);
    void SaveContractLeases(TOrvoContractLeaseList& ContractLeases);
    void SaveInventoryAllocations(TOrvoInventoryAllocationList& InventoryAllocations);
    void SaveLineAllocations(TOrvoLineAllocationList& LineAllocations);
    void LoadLineAllocationThresholds(TOrvoLineAllocation& LA);
    // A threshold without a contact is never written.
    void SaveLineAllocationThresholds(int LineAllocationID, ILineAllocationThreshold& ThresholdData);
    void SaveLineAllocationThresholds(TOrvoLineAllocation& LA);

    // Before any transaction: every new gateway account's e-mail address must
    // be unknown to the SMS service; the customer's text for the
    // notification is read here too (the customer's own connection would
    // wait on the save's transaction).
    static void CheckGatewayAccounts(const TOrvoContractLeaseList& Leases, int CustomerID);
    static bool HasNewGatewayAccounts(const TOrvoContractLeaseList& Leases);
    // After the commit: the notifications queued on the session connection.
    static void SendQueuedNotifications();

private:
    static inline int FPreparedCustomerID = -1;
    static inline QString FPreparedCustomerText;

    void OpenAndRead(db::Query& Query, TOrvoContractLeaseList& List, const std::function<void(TOrvoItem&)>& ReadRest);
    void ReadLeasePart(const db::DataSet& Q, TOrvoContractLease& Lease);
    void ReadLinePart(const db::DataSet& Q, TOrvoLineAllocation& LA);
    void SetLeaseParams(db::StoredProc& Sp, const TOrvoContractLease& Lease);
    void SaveLeases(TOrvoContractLeaseList& Leases, db::StoredProc& Insert, db::StoredProc& Update,
                    const std::function<void(db::StoredProc&, TOrvoContractLease&)>& SetMore);
    void SaveLineAllocationsInTransaction(TOrvoLineAllocationList& LineAllocations);
    void InsertLineAllocation(TOrvoLineAllocation& LA);
    void UpdateLineAllocation(TOrvoLineAllocation& LA);
    void SetLineAllocationParams(db::StoredProc& Sp, TOrvoLineAllocation& LA, bool Inserting);
    void CheckDuplicateTriggerNumber(const TOrvoLineAllocation& LA);
    void SaveLineAllocationExclusion(const TOrvoLineAllocation& LA);
    // Whether the contract's OUT service is cellular; during a list save asked
    // once per contract (a save's allocations mostly share one contract).
    bool IsCellularContract(int ContractID);
    std::optional<std::map<int, bool>> FCellularContracts;
    void ReturnSimToStock(TOrvoLineAllocation& LA);
    void TransferSimWithLine(TOrvoLineAllocation& LA);
    void QueueGatewayNotification(TOrvoGatewayLineAllocation& LA, const QString& CustomerText);
};

class TOrvoContractLeases : public TOrvoThreadedInterface {
public:
    TOrvoContractLeases() : TOrvoThreadedInterface(std::make_unique<TdmContractLeases>()) {}
    void GetContractLeases(int CustID, int OutServiceId, int ContractId, bool ActiveOnly, TOrvoContractLeaseList& ContractLeases)
    {
        Dm().GetContractLeases(CustID, OutServiceId, ContractId, ActiveOnly, ContractLeases);
    }
    void GetContractLeases(int ContractId, TOrvoContractLeaseList& ContractLeases) { Dm().GetContractLeases(ContractId, ContractLeases); }
    void GetLineAllocations(int CustID, int OutServiceId, int ContractId, bool ActiveOnly, TOrvoLineAllocationList& LineAllocations,
                            bool OrderByLineNo)
    {
        Dm().GetLineAllocations(CustID, OutServiceId, ContractId, ActiveOnly, LineAllocations, OrderByLineNo);
    }
    void GetLineAllocations(int ContractId, TOrvoLineAllocationList& LineAllocations) { Dm().GetLineAllocations(ContractId, LineAllocations); }
    void GetGatewayLineAllocations(int ContractId, TOrvoGatewayLineAllocationList& List) { Dm().GetGatewayLineAllocations(ContractId, List); }
    void GetInventoryAllocations(int CustID, int OutServiceId, int ContractId, bool ActiveOnly, TOrvoInventoryAllocationList& List)
    {
        Dm().GetInventoryAllocations(CustID, OutServiceId, ContractId, ActiveOnly, List);
    }
    void GetInventoryAllocations(int ContractId, TOrvoInventoryAllocationList& List) { Dm().GetInventoryAllocations(ContractId, List); }
    void GetLineAllocationForBpNode(TOrvoLineAllocation& LA) { Dm().GetLineAllocationForBpNode(LA); }
    void SaveContractLeases(TOrvoContractLeaseList& List) { Dm().SaveContractLeases(List); }
    void SaveInventoryAllocations(TOrvoInventoryAllocationList& List) { Dm().SaveInventoryAllocations(List); }
    void SaveLineAllocations(TOrvoLineAllocationList& List) { Dm().SaveLineAllocations(List); }

private:
    TdmContractLeases& Dm() const { return Module<TdmContractLeases>(); }
};
