#pragma once
// The services front: what the rest of the system asks about services (the
// services of one direction for combo boxes, linked services, a service's
// group, line-number and soft-lock rules, the carrier search, the reports and
// contract update types set up for an outbound service). Each operation
// forwards to the front's private services module; callers make one, ask
// and free it.
//
//   TOrvoServices services;
//   TOrvoIDStringList outbound;
//   services.GetServices(false, outbound, true, -1);   // active outbound services of every company
#include "core/data/un_DataInterface.h"

class IOrvoServiceRequiredStockList;
class IOwnedItemList;
class QDateTime;
class QTreeWidget;
class TdmServices;
class TOrvoIDStringList;
class TOrvoItemList;
class TOrvoReportServiceList;

class TOrvoServices : public TDataInterface {
public:
    TOrvoServices();

    // (description, ID) per service, in the server's order; companyId -1 for
    // every company, ActiveServices false for inactive ones too.
    void GetServices(bool Inbound, TOrvoIDStringList& AIDList, bool ActiveServices, int companyId);
    // Every item selected, disabled when the service is inactive.
    void GetServices(bool Inbound, TOrvoItemList& AItemList, bool ActiveServices, int companyId);
    void GetServices(bool Inbound, TOrvoItemList& AItemList, int companyId);
    // The outbound services of a contract type.
    void GetServices(int ContractTypeID, TOrvoIDStringList& AIDList, int companyId);
    void GetOutBoundServices(int INServiceID, TOrvoIDStringList& AIDList);
    void GetINBoundServices(int OUTServiceID, TOrvoIDStringList& AIDList);
    void LoadServices(bool IsInbound);
    int GetServiceGroup(int ServiceID);
    bool CheckAutoLineNo(int ServiceID);
    // Without an instance; false when there is no such service.
    static bool IsAutoLineNoService(int ServiceID);
    bool IsServiceSoftLockable(int ServiceId);
    void GetCarrierSearch(const QString& CallTo, int CustID, int OUTServiceID, const QDateTime& FromDate, int AccID,
                          QTreeWidget& AList);
    // Appends; List is not cleared.
    void LoadServiceReports(TOrvoReportServiceList& List, int OUTServiceID);
    // Every report, selected or not.
    void SaveServiceReports(const TOrvoReportServiceList& List, int OUTServiceID);
    void GetReportTypesForService(int ServiceID, TOrvoIDStringList& ReportTypes);
    void LoadRequiredStockList(int ServiceID, IOrvoServiceRequiredStockList& AList);
    void SaveRequiredStockList(int ServiceID, const IOrvoServiceRequiredStockList& AList);
    void LoadAutomatedLCRStockList(int ServiceID, IOwnedItemList& AList);
    void LoadOutServiceContractApplicableUpdateTypes(int OUTServiceID, IOwnedItemList& UpdateTypes);
    // The caller passes the sub-types whose tick changed.
    void SaveOutServiceContractApplicableUpdateTypes(int OUTServiceID, const IOwnedItemList& UpdateTypes);

private:
    TdmServices& Dm() const;
};
