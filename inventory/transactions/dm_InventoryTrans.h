#pragma once
// The data modules of inventory transactions and their entries, with their
// fronts: the header row (saved by the generic save into dbo.InventoryTran,
// the entries written in its after-save step), the transaction number, the
// transfer check, a customer's groupings with their hardware contracts, and
// the entries' load and save.
#include "core/data/un_DataInterface.h"
#include "core/domain/un_Identity.h"
#include "platform/data/DataSet.h"
#include "un_IOrvoInventoryTran.h"

// One (grouping, hardware contract) pair of a customer.
class ICustEntityAndContract : public virtual IInterface {
public:
    virtual IIdentityDescriptionPtr GetEntity() = 0;
    virtual IIdentityDescriptionPtr GetContract() = 0;
};
using ICustEntityAndContractPtr = std::shared_ptr<ICustEntityAndContract>;

class TCustEntityAndContract : public TInterfacedObject, public virtual ICustEntityAndContract {
public:
    // Each made empty (ID -1) on first use.
    IIdentityDescriptionPtr GetEntity() override;
    IIdentityDescriptionPtr GetContract() override;

private:
    IIdentityDescriptionPtr FEntity;
    IIdentityDescriptionPtr FContract;
};
using TCustEntityAndContractList = std::vector<ICustEntityAndContractPtr>;

class TdmInventoryTrans : public TdmData {
public:
    TdmInventoryTrans();
    QString ClassName() const override { return QStringLiteral("TdmInventoryTrans"); }

    db::Query* qryGetInventoryTran = nullptr;
    db::Query* qryViewInventoryTrans = nullptr;
    db::StoredProc* spGetTransactionNo = nullptr;
    db::Query* qryViewActiveHardwareContractsForCust = nullptr;
    db::StoredProc* spCheckValidInvTrans = nullptr;

    TdmDataDef GetDataDef() const override;
    db::DataSet* GetDataSet() override { return qryGetInventoryTran; }
    db::DataSet* GetViewDataset() override { return qryViewInventoryTrans; }
    // The server stamps the time.
    QStringList GetFieldsExcludedFromUpdate() const override { return {QStringLiteral("Timestamped")}; }
    // The entries, in the save's transaction; then the data-save event.
    void AfterSave(IOrvoPersistentObject& Object) override;

    QString GetNewTransactionNo();
    // Empty: the user may move items from the source to the destination.
    QString CheckValidInvTrans(int SourceCustId, int DestCustID, int ContactID);
    // Nothing for a customer ID of 0 or less.
    void GetHardwareContractsForCust(int CustID, TCustEntityAndContractList& AList);
};

class TdmInventoryTranEntries : public TdmData {
public:
    TdmInventoryTranEntries();
    QString ClassName() const override { return QStringLiteral("TdmInventoryTranEntries"); }

    db::Query* qryGetInventoryTranEntry = nullptr;
    db::Query* qryViewInventoryTranEntriesForTran = nullptr;
    db::StoredProc* spInsertInventoryTranEntriesForTran = nullptr;
    db::StoredProc* spUpdateInventoryTranEntriesForTran = nullptr;
    int InventoryTranID = -1;

    TdmDataDef GetDataDef() const override;
    db::DataSet* GetDataSet() override { return qryGetInventoryTranEntry; }
    db::DataSet* GetViewDataset() override { return qryViewInventoryTranEntriesForTran; }

    void LoadEntriesForTran(int TranID, TInventoryTranItemEntries& AList);
    // Stored entries (ID above 0) are updated, the others inserted and given
    // their new IDs. Entries missing from the list are never deleted.
    void SaveEntriesForTran(int TranID, const TInventoryTranItemEntries& AList);
};

class TOrvoInventoryTrans : public TDataInterface {
public:
    TOrvoInventoryTrans() : TDataInterface(std::make_unique<TdmInventoryTrans>()) {}
    QString GetNewTransactionNo() { return Dm().GetNewTransactionNo(); }
    QString CheckValidInvTrans(int SourceCustId, int DestCustID, int ContactID)
    {
        return Dm().CheckValidInvTrans(SourceCustId, DestCustID, ContactID);
    }
    void GetHardwareContractsForCust(int CustID, TCustEntityAndContractList& AList) { Dm().GetHardwareContractsForCust(CustID, AList); }

private:
    TdmInventoryTrans& Dm() const { return Module<TdmInventoryTrans>(); }
};

class TOrvoInventoryTranEntries : public TDataInterface {
public:
    TOrvoInventoryTranEntries() : TDataInterface(std::make_unique<TdmInventoryTranEntries>()) {}
    int GetInventoryTranID() const { return Dm().InventoryTranID; }
    void SetInventoryTranID(int Value) { Dm().InventoryTranID = Value; }
    void LoadEntriesForTran(int TranID, TInventoryTranItemEntries& AList) { Dm().LoadEntriesForTran(TranID, AList); }
    void SaveEntriesForTran(int TranID, const TInventoryTranItemEntries& AList) { Dm().SaveEntriesForTran(TranID, AList); }

private:
    TdmInventoryTranEntries& Dm() const { return Module<TdmInventoryTranEntries>(); }
};
