#pragma once
// The data modules of inventory transactions and their entries, with their
// fronts: the header row (saved by the generic save into dbo.InventoryTran,
// the entries written in its after-save step), the transaction number, the
// transfer check, a customer's groupings with their hardware contracts, the
// entries' load and save, and the grid-editing route that adds items to a
// stored transaction as rows of its entries view:
//
//   TOrvoInventoryTranEntries entries;
//   entries.SetInventoryTranID(tran);
//   entries.NewEntries({rec});              // rows with "<required>" cells
//   ... a grid sets each row's EntityID, HardwareContractID ...
//   entries.SaveNewEntries();               // raises ValidateNewEntries' text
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

// An item of the collections handed to the entries' grid-editing route.
class TOrvoCollectionItem {
public:
    virtual ~TOrvoCollectionItem() = default;
};
using TOrvoCollection = std::vector<std::shared_ptr<TOrvoCollectionItem>>;

// One item to be added to a stored transaction through the grid-editing route.
class TOrvoInventoryTranEntryRec : public TOrvoCollectionItem {
public:
    int DescID = -1;
    int InventoryID = -1;
    bool Allocatable = false;
    int DestHardwareContractID = -1;
};

class TOrvoInventoryTranEntryDescs;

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

    ~TdmInventoryTranEntries() override;
    TdmDataDef GetDataDef() const override;
    db::DataSet* GetDataSet() override { return qryGetInventoryTranEntry; }
    db::DataSet* GetViewDataset() override { return qryViewInventoryTranEntriesForTran; }
    // The view lists the entries of InventoryTranID.
    void SetSearchParams() override;

    void LoadEntriesForTran(int TranID, TInventoryTranItemEntries& AList);
    // Stored entries (ID above 0) are updated, the others inserted and given
    // their new IDs. Entries missing from the list are never deleted.
    void SaveEntriesForTran(int TranID, const TInventoryTranItemEntries& AList);

    // The grid-editing route: rows of the entries view, edited in place and
    // stored together. NewEntry appends and posts a row for the item (opening
    // the view of InventoryTranID first); its grouping, and for an
    // allocatable item its hardware contract, are still to be chosen.
    void NewEntry(const TOrvoInventoryTranEntryRec& Entry);
    // Every item in one database transaction; a failure leaves none of them.
    void NewEntries(const TOrvoCollection& Entries);
    // The first row that may not be stored, as its text; empty when all may.
    QString ValidateNewEntries();
    // Refuses with ValidateNewEntries' text, writing nothing; else stores
    // every new or changed row in one database transaction.
    void SaveNewEntries();

private:
    void BeforePostEntry(db::DataSet& Row);
    void StoreEntryRow(db::DataSet& Row, db::UpdateRequest Request, db::UpdateAction& Action);
    TOrvoInventoryTranEntryDescs& Reasons();
    std::unique_ptr<TOrvoInventoryTranEntryDescs> FReasons;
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
    void NewEntry(const TOrvoInventoryTranEntryRec& Entry) { Dm().NewEntry(Entry); }
    void NewEntries(const TOrvoCollection& Entries) { Dm().NewEntries(Entries); }
    QString ValidateNewEntries() { return Dm().ValidateNewEntries(); }
    void SaveNewEntries() { Dm().SaveNewEntries(); }

private:
    TdmInventoryTranEntries& Dm() const { return Module<TdmInventoryTranEntries>(); }
};
