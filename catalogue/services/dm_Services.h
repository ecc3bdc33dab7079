#pragma once
// Data module of the services: the service row (written through
// dbo.spSaveService by the update hook) with its child lists, loaded after
// the row and written after it in the save's transaction; the list of
// services and the questions the services front asks. Also the module of the
// password types.
#include "core/data/dm_Data.h"

class IOrvoService;
class IOrvoServiceLite;
class IOrvoServiceRequiredStockList;
class IOwnedItemList;
class TOrvoCompanyList;
class TOrvoIDStringList;
class TOrvoItemList;
class TOrvoLinkService;
class TOrvoLinkServiceTariffType;
namespace un_ServiceTariffTypeLinks { class TOrvoTariffTypeItemList; }
class TOrvoReportServiceList;
class TOrvoViewServiceItemList;
class QDateTime;
class QTreeWidget;

class TdmServices : public TdmData {
public:
    TdmServices();

    db::Query* qryService = nullptr;
    db::Query* qryViewServices = nullptr;
    db::StoredProc* spSaveService = nullptr;
    db::Query* qryRequiredStock = nullptr;
    db::StoredProc* spSaveServiceRequiredStockList = nullptr;
    db::Query* qryAutomatedLCRStock = nullptr;
    db::StoredProc* spUpdateServiceAutomatedLCRStockList = nullptr;
    db::Query* qryOutServiceCharges = nullptr;
    db::StoredProc* spUpdateServiceCharge = nullptr;
    db::Query* qryServiceCompanies = nullptr;
    db::StoredProc* spSaveServiceCompany = nullptr;
    db::Query* qryTaskFilters = nullptr;
    db::StoredProc* spUpdateServiceAlertFilter = nullptr;
    db::StoredProc* spSaveAlertableBillingDropPercent = nullptr;
    db::StoredProc* spSaveServicePasswordOptions = nullptr;
    db::Query* qryViewFilteredOutbound = nullptr;
    db::Query* qryViewFilteredInbound = nullptr;
    db::Query* qryGetAutoLineNo = nullptr;
    db::StoredProc* spGetServiceAllowSoftLock = nullptr;
    db::Query* qryCallsByRouter = nullptr;
    db::Query* qryReportsForService = nullptr;
    db::StoredProc* spUpdateServiceReports = nullptr;
    db::Query* qryViewReportTypesForOutService = nullptr;
    db::Query* qryViewOutServiceContractApplicableUpdateTypes = nullptr;
    db::StoredProc* spUpdateContractUpdateTypeExcludedService = nullptr;
    db::Query* qryViewAllServices = nullptr;
    db::Query* qryReadLinkService = nullptr;
    db::StoredProc* spUpdateLinkService = nullptr;
    db::Query* qryReadTariffTypes = nullptr;
    db::Query* qryReadLinkServiceTariffType = nullptr;
    db::StoredProc* spUpdateServiceTariffType = nullptr;

    QString ClassName() const override { return QStringLiteral("TdmServices"); }
    TdmDataDef GetDataDef() const override;
    db::DataSet* GetDataSet() override;
    db::DataSet* GetViewDataset() override;
    // The base hook, then the alert percentage, the five child lists and the
    // password options of a full service (the light record has no lists).
    void AfterSave(IOrvoPersistentObject& Object) override;

    void LoadRequiredStockList(int ServiceID, IOrvoServiceRequiredStockList& AList);
    // "id/min/max," per entry, the last comma dropped; a text longer than the
    // procedure takes is refused, not cut.
    void SaveRequiredStockList(int ServiceID, const IOrvoServiceRequiredStockList& AList);
    void LoadAutomatedLCRStockList(int ServiceID, IOwnedItemList& AList);
    // The stock IDs joined by ",".
    void SaveAutomatedLCRStockList(int ServiceID, const IOwnedItemList& AList);
    void LoadOutServiceCharges(int OUTServiceID, bool IncludeInactiveServices, IOwnedItemList& AList);
    // A charge of another service is first given ServiceID.
    void SaveCharges(int ServiceID, IOwnedItemList& AList);
    void LoadCompanies(int ServiceID, TOrvoCompanyList& AList);
    // Every company, selected or not.
    void SaveCompanies(int ServiceID, const TOrvoCompanyList& AList);
    void LoadTaskFilters(int ServiceID, IOwnedItemList& AList);
    void SaveTaskFilters(int ServiceID, const IOwnedItemList& AList);
    void SaveAlertableBillingDropPercent(int ServiceID, int AlertableBillingDropPercent);
    // Whether the record's row still holds NULL in Column (an unchanged value keeps it).
    bool StillNull(const QString& Column) const;
    void SaveServicePasswordOptions(const IOrvoServiceLite& Service);

    // ---- the questions of the services front
    void GetServices(bool Inbound, TOrvoIDStringList& AIDList, bool ActiveServices, int companyId);
    void GetServices(bool Inbound, TOrvoItemList& AItemList, bool ActiveServices, int companyId);
    void GetServices(bool Inbound, TOrvoItemList& AItemList, int companyId);
    void GetServices(int ContractTypeID, TOrvoIDStringList& AIDList, int companyId);
    void GetOutBoundServices(int INServiceID, TOrvoIDStringList& AIDList);
    void GetINBoundServices(int OUTServiceID, TOrvoIDStringList& AIDList);
    void LoadServices(bool IsInbound);
    // 0 for a missing service or a null group.
    int GetServiceGroup(int ServiceID);
    bool CheckAutoLineNo(int ServiceID);
    bool IsServiceSoftLockable(int ServiceId);
    // AccID -1 is sent as null; AList is the caller's to clear.
    void GetCarrierSearch(const QString& CallTo, int CustID, int OUTServiceID, const QDateTime& FromDate, int AccID,
                          QTreeWidget& AList);
    void LoadServiceReports(TOrvoReportServiceList& List, int OUTServiceID);
    void SaveServiceReports(const TOrvoReportServiceList& List, int OUTServiceID);
    void GetReportTypesForService(int ServiceID, TOrvoIDStringList& ReportTypes);
    // Items: IIDStringWithSubItems, one per update type with its sub-types.
    void LoadOutServiceContractApplicableUpdateTypes(int OUTServiceID, IOwnedItemList& UpdateTypes);
    void SaveOutServiceContractApplicableUpdateTypes(int OUTServiceID, const IOwnedItemList& UpdateTypes);

    // ---- links and the services view's lists
    // Clears the list, then every service of the direction (inactive ones too
    // unless ActiveServices) with its allocation type and group.
    void ReadServices(bool IsInbound, TOrvoViewServiceItemList& ServiceItemList, bool ActiveServices);
    // The services of the direction whose active flag is the opposite of
    // DisconectedServicesOnly (only inactive ones, or only active ones), by
    // description; no allocation type or group.
    void ReadServicesEx(bool IsInbound, TOrvoViewServiceItemList& ServiceItemList, bool DisconectedServicesOnly);
    // Clears the list, then every stored (inbound, outbound) pair.
    void ReadLinkService(TOrvoLinkService& LinkService);
    // One call per pair in list order; Insert true adds, false removes. The
    // caller runs the calls in its transaction.
    void UpdateLinkService(const TOrvoLinkService& NewLinkService, bool Insert);
    // Clears the list, then every tariff type (ID, description) by description.
    void ReadTariffTypes(un_ServiceTariffTypeLinks::TOrvoTariffTypeItemList& TariffTypeItemList);
    // Clears the list, then every stored (service, tariff type) pair.
    void ReadLinkServiceTariffType(TOrvoLinkServiceTariffType& LinkServiceTariffType);
    // The procedure prepared once, one call per pair in list order (Insert
    // true adds, false removes), unprepared at the end, also on a failure.
    void UpdateLinkServiceTariffType(const TOrvoLinkServiceTariffType& NewLinkServiceTariffType, bool Insert);

    // Encodings of the two stock lists as the procedures take them.
    static QString RequiredStockListText(const IOrvoServiceRequiredStockList& AList);
    static QString AutomatedLCRStockListText(const IOwnedItemList& AList);
};

class TdmServicePasswordOptions : public TdmBasic {
public:
    TdmServicePasswordOptions();
    QString ClassName() const override { return QStringLiteral("TdmServicePasswordOptions"); }

    db::Query* qryViewServicePasswordTypes = nullptr;
    // Clears AList, then one TIdentityDescription per type (id, -1 when null).
    void LoadServicePasswordTypes(IOwnedItemList& AList);
};
