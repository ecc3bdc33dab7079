/*
 * Answers questions about services by passing them, arguments unchanged, to the TdmServices module
 * created with the object. No results are kept here: answers come back as return values or in the
 * lists and widgets the caller supplies. IsAutoLineNoService stands apart, since it is static, has
 * no module to ask and runs its own query.
 */
#include "un_OrvoServices.h"
#include "dm_Services.h"
#include "core/data/un_dbProcedures.h"
#include "platform/data/DataSet.h"

// The module type given here must stay the one that Dm asks for, because every forwarding method
// reaches the module through Dm.
TOrvoServices::TOrvoServices() : TDataInterface(std::make_unique<TdmServices>()) {}

TdmServices& TOrvoServices::Dm() const { return Module<TdmServices>(); }

void TOrvoServices::GetServices(bool Inbound, TOrvoIDStringList& AIDList, bool ActiveServices, int companyId)
{
    Dm().GetServices(Inbound, AIDList, ActiveServices, companyId);
}
void TOrvoServices::GetServices(bool Inbound, TOrvoItemList& AItemList, bool ActiveServices, int companyId)
{
    Dm().GetServices(Inbound, AItemList, ActiveServices, companyId);
}
// Has no ActiveServices argument and calls the module's own three-argument form, so the choice
// between active and inactive services is left to the module.
void TOrvoServices::GetServices(bool Inbound, TOrvoItemList& AItemList, int companyId) { Dm().GetServices(Inbound, AItemList, companyId); }
// With a TOrvoIDStringList the number of arguments picks the meaning: three take a contract type
// first, four take a direction. A bool passed first here would become contract type 0 or 1.
void TOrvoServices::GetServices(int ContractTypeID, TOrvoIDStringList& AIDList, int companyId)
{
    Dm().GetServices(ContractTypeID, AIDList, companyId);
}
void TOrvoServices::GetOutBoundServices(int INServiceID, TOrvoIDStringList& AIDList) { Dm().GetOutBoundServices(INServiceID, AIDList); }
void TOrvoServices::GetINBoundServices(int OUTServiceID, TOrvoIDStringList& AIDList) { Dm().GetINBoundServices(OUTServiceID, AIDList); }
void TOrvoServices::LoadServices(bool IsInbound) { Dm().LoadServices(IsInbound); }
int TOrvoServices::GetServiceGroup(int ServiceID) { return Dm().GetServiceGroup(ServiceID); }
bool TOrvoServices::CheckAutoLineNo(int ServiceID) { return Dm().CheckAutoLineNo(ServiceID); }

bool TOrvoServices::IsAutoLineNoService(int ServiceID)
{
    // This starting value is the answer when the query finds no row.
    bool autoLineNo = false;
    // The lambda fills a local by reference, so the result depends on it running before
    // QueryDatabase returns. The ID travels as a bound parameter and not as part of the SQL text.
    dbproc::QueryDatabase(QStringLiteral("select autoLineNo from dbo.Service where serviceID = :ServiceID"), {ServiceID},
                          [&](db::DataSet& Row) {
                              // The emptiness test comes first because there is no field to read
                              // without a row. The value is taken by position, so autoLineNo must
                              // stay the first selected column.
                              if (!Row.IsEmpty())
                                  autoLineNo = dbproc::GetDBFieldAsBoolean(Row.Fields(0));
                          });
    return autoLineNo;
}

bool TOrvoServices::IsServiceSoftLockable(int ServiceId) { return Dm().IsServiceSoftLockable(ServiceId); }
void TOrvoServices::GetCarrierSearch(const QString& CallTo, int CustID, int OUTServiceID, const QDateTime& FromDate, int AccID,
                                     QTreeWidget& AList)
{
    Dm().GetCarrierSearch(CallTo, CustID, OUTServiceID, FromDate, AccID, AList);
}
void TOrvoServices::LoadServiceReports(TOrvoReportServiceList& List, int OUTServiceID) { Dm().LoadServiceReports(List, OUTServiceID); }
void TOrvoServices::SaveServiceReports(const TOrvoReportServiceList& List, int OUTServiceID) { Dm().SaveServiceReports(List, OUTServiceID); }
void TOrvoServices::GetReportTypesForService(int ServiceID, TOrvoIDStringList& ReportTypes)
{
    Dm().GetReportTypesForService(ServiceID, ReportTypes);
}
void TOrvoServices::LoadRequiredStockList(int ServiceID, IOrvoServiceRequiredStockList& AList) { Dm().LoadRequiredStockList(ServiceID, AList); }
void TOrvoServices::SaveRequiredStockList(int ServiceID, const IOrvoServiceRequiredStockList& AList)
{
    Dm().SaveRequiredStockList(ServiceID, AList);
}
void TOrvoServices::LoadAutomatedLCRStockList(int ServiceID, IOwnedItemList& AList) { Dm().LoadAutomatedLCRStockList(ServiceID, AList); }
void TOrvoServices::LoadOutServiceContractApplicableUpdateTypes(int OUTServiceID, IOwnedItemList& UpdateTypes)
{
    Dm().LoadOutServiceContractApplicableUpdateTypes(OUTServiceID, UpdateTypes);
}
void TOrvoServices::SaveOutServiceContractApplicableUpdateTypes(int OUTServiceID, const IOwnedItemList& UpdateTypes)
{
    Dm().SaveOutServiceContractApplicableUpdateTypes(OUTServiceID, UpdateTypes);
}
