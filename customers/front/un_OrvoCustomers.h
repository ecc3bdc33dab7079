#pragma once
// The customer front: how the rest of the system reaches customer data that
// is not one record (the filtered customer list, find, name clashes, the
// small customer queries and the account-level operations). Every caller
// makes its own front; the front owns one private customer data module.
#include "customers/record/dm_Customers.h"
#include "core/data/un_DataInterface.h"
#include "shell/lookups/dm_GeoCodingDatabase.h"
#include <QStringList>

// What GetInvoices fills: one entry per invoice with its bill, number and
// service (the tax invoice's list of invoices implements it).
class IOrvoInvoiceServiceInfo {
public:
    virtual ~IOrvoInvoiceServiceInfo() = default;
    virtual void SetBillID(int Value) = 0;
    virtual void SetInvoiceNo(const QString& Value) = 0;
    virtual void SetService(const QString& Value) = 0;
};
class IOrvoInvoiceServiceInfoList {
public:
    virtual ~IOrvoInvoiceServiceInfoList() = default;
    virtual void Clear() = 0;
    // A new entry, appended.
    virtual IOrvoInvoiceServiceInfo& Add() = 0;
};

class TOrvoCustomers : public TDataInterface {
public:
    TOrvoCustomers();

    TdmCustomers& Customers() const;

    // ---- list filters (-1: off)
    int GetFilterUserID() const { return Customers().FilterUserID; }
    void SetFilterUserID(int Value);
    int GetFilterUserColID() const { return Customers().FilterUserColID; }
    void SetFilterUserColID(int Value) { Customers().FilterUserColID = Value; }
    int GetSearchCustCatStatID() const { return Customers().GetSearchCustCatStatID(); }
    void SetSearchCustCatStatID(int Value) { Customers().SetSearchCustCatStatID(Value); }
    int GetFilterOfficeID() const { return Customers().FilterOfficeID; }
    void SetFilterOfficeID(int Value) { Customers().FilterOfficeID = Value; }
    int GetFilterCustTypeID() const { return Customers().FilterCustTypeID; }
    void SetFilterCustTypeID(int Value) { Customers().FilterCustTypeID = Value; }
    int GetFilterStrategyID() const { return Customers().FilterStrategyID; }
    void SetFilterStrategyID(int Value) { Customers().FilterStrategyID = Value; }
    int GetFilterCategoryID() const { return Customers().FilterCategoryID; }
    void SetFilterCategoryID(int Value) { Customers().FilterCategoryID = Value; }
    int GetFilterContactID() const { return Customers().FilterContactID; }
    void SetFilterContactID(int Value) { Customers().FilterContactID = Value; }
    int GetCustGroupFilterID() const { return Customers().GetCustGroupFilterID(); }
    void SetCustGroupFilterID(int Value) { Customers().SetCustGroupFilterID(Value); }
    int GetFilterCompanyID() const { return Customers().FilterCompanyID; }
    void SetFilterCompanyID(int Value) { Customers().FilterCompanyID = Value; }
    int GetFilterCountryID() const { return Customers().FilterCountryID; }
    void SetFilterCountryID(int Value) { Customers().FilterCountryID = Value; }
    TOrvoYesNoBoth GetFilterDealerAccounts() const { return Customers().FilterDealerAccounts; }
    void SetFilterDealerAccounts(TOrvoYesNoBoth Value) { Customers().FilterDealerAccounts = Value; }
    int GetListFilterID() const { return Customers().ListFilterID; }
    void SetListFilterID(int Value) { Customers().ListFilterID = Value; }
    QString GetListFilter() const { return Customers().ListFilter; }
    void SetListFilter(const QString& Value) { Customers().ListFilter = Value; }
    int GetFilterSVAstatusID() const { return Customers().FilterSVAstatusID; }
    void SetFilterSVAstatusID(int Value) { Customers().FilterSVAstatusID = Value; }
    bool GetOrderNewOnTop() const { return Customers().OrderNewOnTop; }
    void SetOrderNewOnTop(bool Value) { Customers().OrderNewOnTop = Value; }

    // ---- datasets
    db::DataSet* CustDataSet() const { return Customers().qryGetCustomer; }
    db::DataSet* FindCustomerDataset() const { return Customers().qryFindCustomer; }
    db::DataSet* CustStatusDataSet() const { return Customers().qryCustStatus; }
    db::DataSet* CustTypeDataSet() const { return Customers().qryCustTypes; }
    db::DataSet* BalanceDataset() const { return Customers().qryViewBalances; }
    db::DataSet* InvoicesForPeriod() const { return Customers().qryInvoicesForPeriod; }
    db::DataSet* CustServices() const { return Customers().qryCustServices; }
    db::DataSet* CustChargeDataSet() const { return Customers().qryCustCharges; }
    db::DataSet* CustAdditionalAccNosDataSet() const { return Customers().qryCustAdditionalAccNos; }
    db::DataSet* AdditionalAccNoDataSet() const { return Customers().qryCustAdditionalAccNos; }
    // The module's own connection ("DRMQ_Cust").
    db::Connection* GetDbCust() const { return Customers().dbCust; }

    // ---- list and search
    void LoadFindCustomer(bool FilterEmptyAccOwnerOnly) { Customers().LoadFindCustomer(FilterEmptyAccOwnerOnly); }
    void GetCustClashList(TOrvoCustClashList& List, const QString& AcctName, int CustID)
    {
        Customers().GetCustClashList(List, AcctName, CustID);
    }
    QString GetOrvoCustomerServicesListFilters() { return Customers().GetOrvoCustomerServicesListFilters(); }
    void LinkCustDetail(db::DataSet* DataSet, db::DataSource* DataSource, bool DoRefresh)
    {
        Customers().LinkCustDetail(DataSet, DataSource, DoRefresh);
    }
    // Called before the customer list goes to another row, when assigned.
    const std::function<void(db::DataSet&)>& GetBeforeMainDataSetScroll() const { return Customers().BeforeMainDataSetScroll; }
    void SetBeforeMainDataSetScroll(std::function<void(db::DataSet&)> Value) { Customers().BeforeMainDataSetScroll = std::move(Value); }

    // ---- reference lists
    void GetCustTypes(TOrvoIDStringList& List);
    void GetCustCategoryStatusList(TOrvoIDStringList& List) { Customers().GetCustCategoryStatusList(List); }
    void GetCustStrategyTypes(TOrvoIDStringList& List) { Customers().GetCustStrategyTypes(List); }
    void GetPABXCustIDs(TOrvoIDStringList& List);
    void GetDRMQBranches(TOrvoIDStringList& List);
    void GetDRMQStockAccounts(TOrvoIDStringList& List);

    // ---- single-customer lookups
    void GetAcctNoAcctName(int CustID, QString& AcctNo, QString& AcctName) { Customers().GetAcctNoAcctName(CustID, AcctNo, AcctName); }
    // Whether the customer's itemised bill of the service is comparative.
    bool IsItemisedBillComparative(int CustID, int ServiceID) { return Customers().IsItemisedBillComparative(CustID, ServiceID); }
    void GetCustIDAcctName(const QString& AcctNo, int& CustID, QString& AcctName, int& CountryID)
    {
        Customers().GetCustIDAcctName(AcctNo, CustID, AcctName, CountryID);
    }
    void GetNote(int CustID, QStringList& Note) { Customers().GetNote(CustID, Note); }
    // The customer's VAT percentage (customer -1 is sent as null).
    rtl::Currency GetVatPercentForCustomer(int CustID);
    // The customer's invoices of the account code (UseAccID) or of the
    // period, archived ones when asked; -1 IDs are sent as null.
    void GetInvoices(int CustID, int AccID, IOrvoInvoiceServiceInfoList& Invoices, bool IncludeArchived, bool UseAccID,
                     rtl::TDateTime DateTo, rtl::TDateTime DateFrom);
    void GetCustServices(int CustID, TOrvoIDStringList& List) { Customers().GetCustServices(CustID, List); }
    // The services of the customer's groups (description, service ID).
    void GetGroupCustServices(int CustID, TOrvoIDStringList& List) { Customers().GetGroupCustServices(CustID, List); }
    // Opens BalanceDataset: what the customer owes on each service.
    void LoadBalances(int CustID) { Customers().LoadBalances(CustID); }
    // Opens InvoicesForPeriod with the values as given.
    void LoadInvoicesForPeriod(int CustID, int AccID, rtl::TDateTime DateFrom, rtl::TDateTime DateTo, bool UseAccID,
                               bool IncludeArchived)
    {
        Customers().LoadInvoicesForPeriod(CustID, AccID, DateFrom, DateTo, UseAccID, IncludeArchived);
    }
    bool IsItemisedByLine(int CustID, int ServiceID) { return Customers().IsItemisedByLine(CustID, ServiceID); }
    // ---- customer reports: options (how a document is delivered) and report types
    // The report options the report printer routes (description, option ID).
    void GetReportOptions(TOrvoIDStringList& List);
    // The same list, the report option IDs with their descriptions: the
    // report printer names a report's option by it.
    void GetReportTypes(TOrvoIDStringList& List) { GetReportOptions(List); }
    // The options that apply to customers, and to contacts.
    void GetCustReportOptions(TOrvoIDStringList& List) { Customers().FillReportOptions(List, true, QVariant()); }
    void GetContactReportOptions(TOrvoIDStringList& List) { Customers().FillReportOptions(List, QVariant(), true); }
    // The report types a customer, or a customer group, gets (description, type ID).
    void GetCustReportTypes(TOrvoIDStringList& List, int CustID) { Customers().GetCustReportTypes(List, CustID); }
    void GetCustGroupReportTypes(TOrvoIDStringList& List, int CustGroupID) { Customers().GetCustGroupReportTypes(List, CustGroupID); }
    // The report types of a service (-1: none), with the account documents when AllServices.
    void GetCustReportTypes(TOrvoIDStringList& List, int OUTServiceID, bool AllServices)
    {
        Customers().GetServiceReportTypes(List, OUTServiceID, AllServices, false);
    }
    void GetCustGroupReportTypes(TOrvoIDStringList& List, int OUTServiceID, bool AllServices)
    {
        Customers().GetServiceReportTypes(List, OUTServiceID, AllServices, true);
    }
    void GetEmailContactsForCustomer(TOrvoBasicEmailList& List, int CustID) { Customers().GetEmailContactsForCustomer(List, CustID); }
    void LoadAdditionalAccNo(int ID, int& ServiceID, QString& AcctNo) { Customers().LoadAdditionalAccNo(ID, ServiceID, AcctNo); }
    void CascadeAccountOwner(int CustID, int ContactID) { Customers().CascadeAccountOwner(CustID, ContactID); }
    // 0 and 0 when the customer has no geocode.
    TLocationCoord2D GetCustomerGeocode(int CustID);

    // ---- communications console
    void GetCustomersForCommsConsole(const TFilterObj& AndFilter, const TFilterObj& OrFilter, TOrvoCommsConsoleCustList& IDList,
                                     bool OptIn, bool ActiveRecipientsOnly)
    {
        Customers().GetCustomersForCommsConsole(AndFilter, OrFilter, IDList, OptIn, ActiveRecipientsOnly);
    }

    // ---- account-level operations
    void DeduplicateAccount(int MasterCustID, int DupCustID, TOrvoCustMergeTypes ChildValuesToUse)
    {
        Customers().DeduplicateAccount(MasterCustID, DupCustID, ChildValuesToUse);
    }
    void GetSlaveAccountRelationships(int SlaveCustID, TOrvoCustAccountRelationshipList& AccountRelationships)
    {
        Customers().GetSlaveAccountRelationships(SlaveCustID, AccountRelationships);
    }
    void CustMassUpdates(const QString& CustIDs, int ContactID, bool ChangeOwner, bool ChangeServicer, bool ChangeOps,
                         bool ChangeDebtCollector, bool ChangeBRM, bool ChangeSalesAdmin, bool CascadeOwnerChanges,
                         bool AllowChangeStockAcctOwner)
    {
        Customers().CustMassUpdates(CustIDs, ContactID, ChangeOwner, ChangeServicer, ChangeOps, ChangeDebtCollector, ChangeBRM,
                                    ChangeSalesAdmin, CascadeOwnerChanges, AllowChangeStockAcctOwner);
    }
    void SaveCustSalesIndicator(int CustID, int SalesIndicatorId, bool IsOwnerTypeFlagged)
    {
        Customers().SaveCustSalesIndicator(CustID, SalesIndicatorId, IsOwnerTypeFlagged);
    }
    int CloneCustomer(int CustIDtoClone) { return Customers().CloneCustomer(CustIDtoClone); }
};

// The account picker's loader: one customer's ID, name and number; an
// unknown customer raises.
struct TSelectAccountCustomer;
TSelectAccountCustomer LoadSelectAccountCustomer(int CustID);
