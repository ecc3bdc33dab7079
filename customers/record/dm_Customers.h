#pragma once
// The customer's data module: the row query, the loading of the child
// collections, the steps a save runs after the row is written (all in the
// save's transaction), deletion, and the operations on several customers at
// once (merge of a duplicate, clone, mass change of the people responsible).
// Each customer record makes its own private instance, and so does every
// customer front, which adds the filtered customer list (on the module's own
// connection), find, name clashes and the small customer queries.
#include "core/data/dm_Data.h"
#include "core/lists/un_Sets.h"
#include "core/types/un_TypesEnums.h"
#include "platform/data/DataSet.h"
#include "platform/data/DataSource.h"
#include "platform/rtl/DateTime.h"

class IOrvoCustomer;
class TFilterObj;
class TOrvoBasicEmailList;
class TOrvoCommsConsoleCustList;
class TOrvoCustAccountRelationshipList;
class TOrvoCustClashList;
class TOrvoCustomer;
class TOrvoIDStringList;

using TOrvoCustMergeTypes = TSet<TOrvoCustMergeType>;

class TdmCustomers : public TdmData {
public:
    TdmCustomers();

    QString ClassName() const override { return QStringLiteral("TdmCustomers"); }
    db::DataSet* GetViewDataset() override { return qryViewCustomers; }
    QStringList GetFieldsExcludedFromUpdate() const override;
    TdmDataDef GetDataDef() const override;
    db::DataSet* GetDataSet() override { return qryGetCustomer; }
    void AfterSave(IOrvoPersistentObject& Object) override;
    void Delete(IOrvoPersistentObject& Object) override;
    void Load(int ID, IOrvoPersistentObject& Object) override;
    // Sends the search and every list filter, then reopens the list at its row.
    void LoadViewDataSet() override;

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

    // ---- the customer list's filters (-1: off)
    int FilterUserID = -1;
    // The role of the person filter: -1 any, 0 owner, 1 CSM, 2 operations,
    // 3 debt collector, 4 business relationship manager, 5 sales administrator.
    int FilterUserColID = -1;
    int FilterOfficeID = -1;
    int FilterCustTypeID = -1;
    int FilterStrategyID = -1;
    int FilterCategoryID = -1;
    // The person whose view permissions narrow the list further; -1 sent as null.
    int FilterContactID = -1;
    int FilterCompanyID = -1;
    int FilterCountryID = -1;
    TOrvoYesNoBoth FilterDealerAccounts = TOrvoYesNoBoth::ynbBoth;
    int ListFilterID = 0;
    QString ListFilter;
    int FilterSVAstatusID = -1;
    bool OrderNewOnTop = false;
    // Kept in the query parameter: 0 while null; set as given.
    int GetSearchCustCatStatID() const;
    void SetSearchCustCatStatID(int Value);
    // Kept in the query parameter: -1 while null; -1 sent as null.
    int GetCustGroupFilterID() const;
    void SetCustGroupFilterID(int Value);

    // ---- find, clashes and queries
    // Only customers without an account owner when asked; left open.
    void LoadFindCustomer(bool FilterEmptyAccOwnerOnly);
    void GetCustClashList(TOrvoCustClashList& List, const QString& AcctName, int CustID);
    // With no data source nothing happens; else the source shows DataSet,
    // which (when given) becomes a detail of the customer list, its
    // parameters following the current customer row, and is reopened when
    // DoRefresh.
    void LinkCustDetail(db::DataSet* DataSet, db::DataSource* DataSource, bool DoRefresh);
    // Called before the customer list goes to another row, when assigned.
    std::function<void(db::DataSet&)> BeforeMainDataSetScroll;
    QString GetOrvoCustomerServicesListFilters();
    void GetCustCategoryStatusList(TOrvoIDStringList& List);
    void GetCustStrategyTypes(TOrvoIDStringList& List);
    // The customers of one account type (3 PABX suppliers, 1 own branches, 5 stock accounts).
    void GetCustomersForCustType(int CustTypeID, TOrvoIDStringList& List);
    void GetAcctNoAcctName(int CustID, QString& AcctNo, QString& AcctName);
    // Whether the customer's itemised bill of the service compares its calls (-1 IDs sent as null).
    bool IsItemisedBillComparative(int CustID, int ServiceID);
    // An unknown number gives customer 0.
    void GetCustIDAcctName(const QString& AcctNo, int& CustID, QString& AcctName, int& CountryID);
    void GetNote(int CustID, QStringList& Note);
    // Emptied, then (Description, ServiceID) of the outbound services the customer has contracts on.
    void GetCustServices(int CustID, TOrvoIDStringList& List);
    // Appends; the list is not emptied first.
    void GetEmailContactsForCustomer(TOrvoBasicEmailList& List, int CustID);
    void LoadAdditionalAccNo(int ID, int& ServiceID, QString& AcctNo);
    void CascadeAccountOwner(int CustID, int ContactID);
    // ---- the front's report lists (description, ID; emptied first): options
    // with their two applicability flags (null: any); report types of a
    // customer, of a group, or of a service (-1 sent as null). Parameters a
    // variant does not set keep the previous call's values.
    void FillReportOptions(TOrvoIDStringList& List, const QVariant& ApplicableToCustomer, const QVariant& ApplicableToCustContact);
    void GetCustReportTypes(TOrvoIDStringList& List, int CustID);
    void GetCustGroupReportTypes(TOrvoIDStringList& List, int ACustGroupID);
    void GetServiceReportTypes(TOrvoIDStringList& List, int AOUTServiceID, bool AAllServices, bool ForCustGroup);
    // Emptied, then (Description, ServiceID) of the services of the customer's groups.
    void GetGroupCustServices(int CustID, TOrvoIDStringList& List);
    // Emptied, then "Last, First" of every PABX technician, each with ID -1.
    void GetPABXTechnicians(TOrvoIDStringList& List);
    // Left open for the caller (BalanceDataset, InvoicesForPeriod); the IDs go
    // as given, or with -1 as null.
    void LoadBalances(int CustID);
    void LoadInvoicesForPeriod(int CustID, int AAccID, rtl::TDateTime ADateFrom, rtl::TDateTime ADateTo, bool AUseAccID,
                               bool AIncludeArchived, bool AMinusOneAsNull = false);
    // Whether the customer's itemised bill of the service shows its detail by line.
    bool IsItemisedByLine(int CustID, int ServiceID);
    // Appends the customers both criteria sets select, each with its contacts.
    void GetCustomersForCommsConsole(const TFilterObj& AndFilter, const TFilterObj& OrFilter, TOrvoCommsConsoleCustList& IDList,
                                     bool OptIn, bool ActiveRecipientsOnly);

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
    db::Query* qryViewCustomers = nullptr;
    // The customer list's source: the master of the details linked to it.
    db::DataSource dsrcViewCustomers;
    db::Query* qryFindCustomer = nullptr;
    db::Query* qryGetCustomerClash = nullptr;
    db::Query* qryCustCategoryStatus = nullptr;
    db::Query* qryViewCustomersForCustType = nullptr;
    db::Query* qryViewStrategyTypes = nullptr;
    db::StoredProc* spGetAcctNoAcctName = nullptr;
    db::StoredProc* spIsComparativeItemisedBill = nullptr;
    db::StoredProc* spGetCustomerCustIDAcctName = nullptr;
    db::Query* qryGetCustomerNote = nullptr;
    db::Query* qryViewCustServices = nullptr;
    db::Query* qryGetEmailContactsForCustomer = nullptr;
    db::StoredProc* sprsGetCustForCommsConsole = nullptr;
    db::StoredProc* sprsGetCustContactsForCommsConsole = nullptr;
    db::StoredProc* spCascadeAccountOwner = nullptr;
    db::Query* qryGetAdditionalAccNo = nullptr;
    db::Query* qryGetOrvoCustomerServicesListFilters = nullptr;
    db::Query* qryViewCustReportOptions = nullptr;
    db::Query* qryViewCustReportTypes = nullptr;
    db::Query* qryCustServices = nullptr;
    db::Query* qryCustServicesForGroup = nullptr;
    db::Query* qryViewPABXTechnicians = nullptr;
    db::Query* qryViewBalances = nullptr;
    db::Query* qryInvoicesForPeriod = nullptr;
    db::StoredProc* spIsShowItemisedDetailByLine = nullptr;
    db::Query* qryCustCharges = nullptr;
    db::Query* qryCustAdditionalAccNos = nullptr;

private:
    void FillRelationships(db::Query& Query, TOrvoCustAccountRelationshipList& List);
    void LoadStatuses(int CustID, TOrvoCustomer& Customer);
    void LoadCustTypes(int CustID, TOrvoCustomer& Customer);
    void LoadTaskFilters(int CustID, TOrvoCustomer& Customer);
    void AddFrontQueries();
    void FillReportTypes(TOrvoIDStringList& List);
    void FillServices(db::Query& Query, int CustID, TOrvoIDStringList& List);
};
