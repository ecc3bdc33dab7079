#pragma once
// The customer's data module: the row query, the loading of the child
// collections, the steps a save runs after the row is written (all in the
// save's transaction), deletion, and the operations on several customers at
// once (merge of a duplicate, clone, mass change of the people responsible).
// Each customer record makes its own private instance.
#include "core/data/dm_Data.h"
#include "core/lists/un_Sets.h"
#include "core/types/un_TypesEnums.h"
#include "platform/data/DataSet.h"

class IOrvoCustomer;
class TOrvoCustAccountRelationshipList;
class TOrvoCustomer;

using TOrvoCustMergeTypes = TSet<TOrvoCustMergeType>;

class TdmCustomers : public TdmData {
public:
    TdmCustomers();

    QString ClassName() const override { return QStringLiteral("TdmCustomers"); }
    // The customer list comes with the customer front; none here yet.
    db::DataSet* GetViewDataset() override { return nullptr; }
    QStringList GetFieldsExcludedFromUpdate() const override;
    TdmDataDef GetDataDef() const override;
    db::DataSet* GetDataSet() override { return qryGetCustomer; }
    void AfterSave(IOrvoPersistentObject& Object) override;
    void Delete(IOrvoPersistentObject& Object) override;
    void Load(int ID, IOrvoPersistentObject& Object) override;

    // What a new customer offers: statuses and account types of customer -1
    // with the server's default selection.
    void LoadNewCollections(TOrvoCustomer& Customer);
    void GetSlaveAccountRelationships(int SlaveCustID, TOrvoCustAccountRelationshipList& AccountRelationships);
    // Empty when the change is allowed.
    QString CustCheckMasterStatusChange(int CustID, int NewMasterStatusID);
    void SaveCustSalesIndicator(int CustID, int SalesIndicatorId, bool IsOwnerTypeFlagged);
    void LoadBpAgreement(TOrvoCustomer& Customer);
    // The duplicate goes into the master; the chosen values are taken from it.
    void DeduplicateAccount(int MasterCustID, int DupCustID, TOrvoCustMergeTypes ChildValuesToUse);
    // The new customer's ID, -1 when the server gave none.
    int CloneCustomer(int CustIDtoClone);
    void CustMassUpdates(const QString& CustIDs, int ContactID, bool ChangeOwner, bool ChangeServicer, bool ChangeOps,
                         bool ChangeDebtCollector, bool ChangeBRM, bool ChangeSalesAdmin, bool CascadeOwnerChanges,
                         bool AllowChangeStockAcctOwner);

    // The module's own database connection; the customer list runs on it,
    // the row and every save statement on the session connection.
    db::Connection* dbCust = nullptr;
    db::Query* qryGetCustomer = nullptr;
    db::Query* qryViewMasterCustAccountRelationship = nullptr;
    db::Query* qryViewSlaveCustAccountRelationship = nullptr;
    db::StoredProc* spUpdateCustAccountRelationship = nullptr;
    db::Query* qryViewCustTaskFilters = nullptr;
    db::StoredProc* spUpdateCustTaskFilter = nullptr;
    db::Query* qryCustStatus = nullptr;
    db::StoredProc* spUpdateCustStatus = nullptr;
    db::Query* qryCustTypes = nullptr;
    db::StoredProc* spUpdateCustType = nullptr;
    db::StoredProc* spUpdateCustomerOverrideAcctNo = nullptr;
    db::Query* qryGetBpAgreementDates = nullptr;
    db::StoredProc* spSaveBpAgreementDates = nullptr;
    db::StoredProc* spSaveBpManualVetting = nullptr;
    db::StoredProc* spSaveCustSalesIndicator = nullptr;
    db::StoredProc* spCustCheckMasterStatusChange = nullptr;
    db::StoredProc* spCust_Delete = nullptr;
    db::StoredProc* spMergeCustomer = nullptr;
    db::StoredProc* spCloneCustomer = nullptr;
    db::StoredProc* spCustMassUpdates = nullptr;

private:
    void FillRelationships(db::Query& Query, TOrvoCustAccountRelationshipList& List);
    void LoadStatuses(int CustID, TOrvoCustomer& Customer);
    void LoadCustTypes(int CustID, TOrvoCustomer& Customer);
    void LoadTaskFilters(int CustID, TOrvoCustomer& Customer);
};
