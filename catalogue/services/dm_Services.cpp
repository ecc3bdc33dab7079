/*
 * Reads and writes services and the data attached to them, mostly through stored procedures. The
 * constructor declares the statements and their parameters once; the methods then set parameters
 * by name, run the statement and copy rows into the caller's lists. These statement objects are
 * shared between methods and keep their parameter values from call to call, so a method has to set
 * or clear what it depends on. Saving a service ends in AfterSave, which writes the child data
 * under the saved object's id. A second, smaller module lists the password types.
 */
#include "dm_Services.h"
#include "catalogue/servicelinks/un_ServiceTariffTypeLinks.h"
#include "catalogue/servicelinks/un_ViewServices.h"
#include "un_OrvoService.h"
#include "core/data/un_dbProcedures.h"
#include "core/domain/un_DomainObjectFactory.h"
#include "core/domain/un_Exceptions.h"
#include "core/domain/un_IDStrings.h"
#include "core/domain/un_Identity.h"
#include "core/lists/un_IDStringList.h"
#include "core/lists/un_ItemList.h"
#include "un_ReportServiceList.h"
#include "platform/rtl/Format.h"
#include "parties/companyoffice/un_CompanyOfficeLists.h"
#include "platform/data/Connection.h"
#include "platform/data/DataSet.h"

#include <QDateTime>
#include <QTreeWidget>

using db::FieldType;
using db::ParamDirection;

// Parameters set after their statements are declared, spelled as the server's
// statements spell them (lookups ignore case and a leading @).
namespace ServicesParam {
// These strings are built during static initialisation, whose order across source files is not
// fixed, so a TdmServices must not be created by another file's static initialiser.
const QString ServiceID = QStringLiteral("ServiceID");
const QString AtServiceID = QStringLiteral("@ServiceID");
const QString AtServiceId = QStringLiteral("@ServiceId");
const QString StockList = QStringLiteral("@StockList");
const QString OutServiceId = QStringLiteral("OutServiceId");
const QString IncludeInactiveServices = QStringLiteral("IncludeInactiveServices");
const QString ServiceIdLower = QStringLiteral("ServiceId");
const QString IsInbound = QStringLiteral("IsInbound");
const QString ContractTypeID = QStringLiteral("ContractTypeID");
const QString isActive = QStringLiteral("isActive");
const QString companyId = QStringLiteral("companyId");
const QString INServiceID = QStringLiteral("INServiceID");
const QString OUTServiceID = QStringLiteral("OUTServiceID");
const QString OutServiceID = QStringLiteral("OutServiceID");
const QString custId = QStringLiteral("custId");
const QString OUTserviceid = QStringLiteral("OUTserviceid");
const QString date = QStringLiteral("date");
const QString to = QStringLiteral("to");
const QString accID = QStringLiteral("accID");
const QString stockId = QStringLiteral("stockId");
const QString defaultChecked = QStringLiteral("defaultChecked");
const QString IsManagementFee = QStringLiteral("IsManagementFee");
const QString Selected = QStringLiteral("Selected");
const QString CompanyId = QStringLiteral("CompanyId");
const QString selected = QStringLiteral("selected");
const QString TaskSubCategoryID = QStringLiteral("TaskSubCategoryID");
const QString Disabled = QStringLiteral("Disabled");
const QString AlertableBillingDropPercent = QStringLiteral("AlertableBillingDropPercent");
const QString AutoPassword = QStringLiteral("AutoPassword");
const QString PasswordType = QStringLiteral("PasswordType");
const QString MinPasswordLength = QStringLiteral("MinPasswordLength");
const QString MaxPasswordLength = QStringLiteral("MaxPasswordLength");
const QString SendPasswordEmailAddr = QStringLiteral("SendPasswordEmailAddr");
const QString Allow = QStringLiteral("Allow");
const QString ReportID = QStringLiteral("ReportID");
const QString ContractUpdateSubTypeID = QStringLiteral("ContractUpdateSubTypeID");
const QString Excluded = QStringLiteral("Excluded");
const QString AtOUTserviceID = QStringLiteral("@OUTserviceID");
const QString AtINserviceID = QStringLiteral("@INserviceID");
const QString AtInserted = QStringLiteral("@inserted");
const QString AtTariffTypeID = QStringLiteral("@TariffTypeID");
} // namespace ServicesParam

namespace {
// The procedure's parameter: a longer list would be cut short on the server.
constexpr int RequiredStockListSize = 8000;
constexpr int SendPasswordEmailAddrSize = 100;
} // namespace

// Declares the statements the methods below run. In a query the name after the colon is the
// placeholder that the parameter list and the methods use, so renaming one means changing all
// three places. The name with @ to its left belongs to the procedure on the server.
TdmServices::TdmServices()
{
    qryService = AddQuery(QStringLiteral("qryService"), QStringLiteral("EXEC dbo.spGetService @ServiceID = :ServiceID"),
                          {{ServicesParam::ServiceID, FieldType::Integer}});
    qryService->GetUpdateOptions().UpdateTableName = QStringLiteral("dbo.Service");
    // With cached updates an edited record is held back until updates are applied; the
    // OnUpdateRecord handler below then writes it through spSaveService.
    qryService->SetCachedUpdates(true);
    spSaveService = AddStoredProc(QStringLiteral("spSaveService"), QStringLiteral("dbo.spSaveService"),
                                  {db::ReturnValue,
                                   {ServicesParam::AtServiceID, FieldType::Integer, ParamDirection::InputOutput},
                                   {"@Description", FieldType::WideString, ParamDirection::Input, 50},
                                   {"@CompanyID", FieldType::Integer},
                                   {"@autoLineNo", FieldType::Boolean},
                                   {"@billable", FieldType::Boolean},
                                   {"@BillInArrears", FieldType::Boolean},
                                   {"@IsActive", FieldType::Boolean},
                                   {"@Blocked", FieldType::Boolean},
                                   {"@ProRataItemisedBill", FieldType::Boolean},
                                   {"@ProRataMinMonthlyCharge", FieldType::Boolean},
                                   {"@AllowSLA", FieldType::Boolean},
                                   {"@GroupID", FieldType::Integer},
                                   {"@DefaultContractLeasecount", FieldType::Integer},
                                   {"@cug", FieldType::Boolean},
                                   {"@commissionable", FieldType::Boolean},
                                   {"@NoOfSipTrunc", FieldType::Integer},
                                   {"@AllocateType", FieldType::Integer}});
    // Routes a changed record into spSaveService. The id parameter is declared input and output,
    // so the procedure can hand back an id as well as receive one.
    qryService->OnUpdateRecord = [this](db::DataSet& DataSet, db::UpdateRequest Request, db::UpdateAction& Action) {
        dbproc::SaveDataSetViaStoredProc(DataSet, *spSaveService, Request, QStringLiteral("ServiceID"), ServicesParam::AtServiceID,
                                         QStringLiteral("Service"));
        // Tells the data set that the record has been dealt with, so that it does not write the
        // record itself as well.
        Action = db::UpdateAction::Applied;
    };
    // One query serves the GetServices overloads, LoadServices and ReadServices. A contract type
    // or company set by one of them would still be there for the next, which is why those that do
    // not filter by these clear them explicitly.
    qryViewServices = AddQuery(QStringLiteral("qryViewServices"),
                               QStringLiteral("EXEC dbo.spViewServices @SearchColumn = :SearchColumn, @SearchText = :SearchText, "
                                              "@IsInbound = :IsInbound, @ContractTypeID = :ContractTypeID, @isActive = :isActive, "
                                              "@companyId = :companyId"),
                               {SearchColumnParam,
                                SearchTextParam,
                                {ServicesParam::IsInbound, FieldType::Boolean},
                                {ServicesParam::ContractTypeID, FieldType::Integer},
                                {ServicesParam::isActive, FieldType::Boolean},
                                {ServicesParam::companyId, FieldType::Integer}});

    qryRequiredStock = AddQuery(QStringLiteral("qryRequiredStock"),
                                QStringLiteral("exec dbo.spViewRequiredStockForService @ServiceID = :ServiceID"),
                                {{ServicesParam::ServiceID, FieldType::Integer}});
    // The list parameter has a fixed size, the same constant that SaveRequiredStockList checks the
    // text against; change both through that constant.
    spSaveServiceRequiredStockList =
        AddStoredProc(QStringLiteral("spSaveServiceRequiredStockList"), QStringLiteral("dbo.spSaveServiceRequiredStockList"),
                      {db::ReturnValue,
                       {ServicesParam::AtServiceID, FieldType::Integer},
                       {ServicesParam::StockList, FieldType::String, ParamDirection::Input, RequiredStockListSize}});
    qryAutomatedLCRStock = AddQuery(QStringLiteral("qryAutomatedLCRStock"),
                                    QStringLiteral("exec dbo.spViewServiceAutomatedLCRStockUnits @ServiceID = :ServiceID"),
                                    {{ServicesParam::ServiceID, FieldType::Integer}});
    // The list is declared as a memo here, not as a sized string, so its save has no length limit
    // to check.
    spUpdateServiceAutomatedLCRStockList = AddStoredProc(
        QStringLiteral("spUpdateServiceAutomatedLCRStockList"), QStringLiteral("dbo.spUpdateServiceAutomatedLCRStockList"),
        {db::ReturnValue, {ServicesParam::AtServiceID, FieldType::Integer}, {ServicesParam::StockList, FieldType::Memo}});
    qryOutServiceCharges = AddQuery(QStringLiteral("qryOutServiceCharges"),
                                    QStringLiteral("exec dbo.spViewOutServiceCharges @OutServiceId = :OutServiceId, "
                                                   "@IncludeInactiveServices = :IncludeInactiveServices"),
                                    {{ServicesParam::OutServiceId, FieldType::Integer},
                                     {ServicesParam::IncludeInactiveServices, FieldType::Boolean}});
    // The parameter called stockId receives the charge's id; see SaveCharges.
    spUpdateServiceCharge = AddStoredProc(QStringLiteral("spUpdateServiceCharge"), QStringLiteral("dbo.spUpdateServiceCharge"),
                                          {db::ReturnValue,
                                           {ServicesParam::AtServiceId, FieldType::Integer},
                                           {ServicesParam::stockId, FieldType::Integer},
                                           {ServicesParam::defaultChecked, FieldType::Boolean},
                                           {ServicesParam::IsManagementFee, FieldType::Boolean},
                                           {ServicesParam::Selected, FieldType::Boolean}});
    qryServiceCompanies = AddQuery(QStringLiteral("qryServiceCompanies"),
                                   QStringLiteral("exec dbo.spViewServiceCompanies @ServiceId = :ServiceId"),
                                   {{ServicesParam::ServiceIdLower, FieldType::Integer}});
    spSaveServiceCompany = AddStoredProc(QStringLiteral("spSaveServiceCompany"), QStringLiteral("dbo.spSaveServiceCompany"),
                                         {db::ReturnValue,
                                          {ServicesParam::AtServiceId, FieldType::Integer},
                                          {ServicesParam::CompanyId, FieldType::Integer},
                                          {ServicesParam::selected, FieldType::Boolean}});
    qryTaskFilters = AddQuery(QStringLiteral("qryTaskFilters"),
                              QStringLiteral("exec dbo.spGetCustServiceAlertFilters @ServiceID = :ServiceID"),
                              {{ServicesParam::ServiceID, FieldType::Integer}});
    spUpdateServiceAlertFilter =
        AddStoredProc(QStringLiteral("spUpdateServiceAlertFilter"), QStringLiteral("dbo.spUpdateServiceAlertFilter"),
                      {db::ReturnValue,
                       {ServicesParam::AtServiceID, FieldType::Integer},
                       {ServicesParam::TaskSubCategoryID, FieldType::Integer},
                       {ServicesParam::Disabled, FieldType::Boolean}});
    spSaveAlertableBillingDropPercent = AddStoredProc(
        QStringLiteral("spSaveAlertableBillingDropPercent"), QStringLiteral("dbo.spSaveAlertableBillingDropPercent"),
        {db::ReturnValue,
         {ServicesParam::AtServiceID, FieldType::Integer},
         {ServicesParam::AlertableBillingDropPercent, FieldType::Integer}});
    spSaveServicePasswordOptions =
        AddStoredProc(QStringLiteral("spSaveServicePasswordOptions"), QStringLiteral("dbo.spSaveServicePasswordOptions"),
                      {db::ReturnValue,
                       {ServicesParam::AtServiceID, FieldType::Integer},
                       {ServicesParam::AutoPassword, FieldType::Boolean},
                       {ServicesParam::PasswordType, FieldType::Integer},
                       {ServicesParam::MinPasswordLength, FieldType::Integer},
                       {ServicesParam::MaxPasswordLength, FieldType::Integer},
                       {ServicesParam::SendPasswordEmailAddr, FieldType::WideString, ParamDirection::Input, SendPasswordEmailAddrSize}});

    qryViewFilteredOutbound = AddQuery(QStringLiteral("qryViewFilteredOutbound"),
                                       QStringLiteral("exec dbo.spViewServiceOUTbound @InServiceID = :INServiceID"),
                                       {{ServicesParam::INServiceID, FieldType::Integer}});
    qryViewFilteredInbound = AddQuery(QStringLiteral("qryViewFilteredInbound"),
                                      QStringLiteral("exec dbo.spViewServiceINbound @OUTServiceID = :OUTServiceID"),
                                      {{ServicesParam::OUTServiceID, FieldType::Integer}});
    qryGetAutoLineNo = AddQuery(QStringLiteral("qryGetAutoLineNo"), QStringLiteral("exec dbo.spGetAutoLineNo @ServiceID = :ServiceID"),
                                {{ServicesParam::ServiceID, FieldType::Integer}});
    // Allow is declared input and output because the procedure returns its answer in it and not as
    // a row.
    spGetServiceAllowSoftLock = AddStoredProc(QStringLiteral("spGetServiceAllowSoftLock"), QStringLiteral("dbo.spGetServiceAllowSoftLock"),
                                              {db::ReturnValue,
                                               {ServicesParam::AtServiceID, FieldType::Integer},
                                               {ServicesParam::Allow, FieldType::Boolean, ParamDirection::InputOutput}});
    qryCallsByRouter = AddQuery(QStringLiteral("qryCallsByRouter"),
                                QStringLiteral("exec dbo.spViewCallsByRouteAndSupplier @custId = :custId, @OUTserviceid = :OUTserviceid, "
                                               "@date = :date, @to = :to, @accID = :accID"),
                                {{ServicesParam::custId, FieldType::Integer},
                                 {ServicesParam::OUTserviceid, FieldType::Integer},
                                 {ServicesParam::date, FieldType::DateTime},
                                 {ServicesParam::to, FieldType::WideString},
                                 {ServicesParam::accID, FieldType::Integer}});
    qryReportsForService = AddQuery(QStringLiteral("qryReportsForService"),
                                    QStringLiteral("exec dbo.spGetReportsForOUTService @OUTServiceID = :OUTServiceID"),
                                    {{ServicesParam::OUTServiceID, FieldType::Integer}});
    spUpdateServiceReports = AddStoredProc(QStringLiteral("spUpdateServiceReports"), QStringLiteral("dbo.spUpdateCustReportService"),
                                           {db::ReturnValue,
                                            {ServicesParam::ReportID, FieldType::Integer},
                                            {ServicesParam::OUTServiceID, FieldType::Integer},
                                            {ServicesParam::Selected, FieldType::Boolean}});
    qryViewReportTypesForOutService =
        AddQuery(QStringLiteral("qryViewReportTypesForOutService"),
                 QStringLiteral("exec dbo.spViewReportTypesForOutService @outServiceId = :OUTServiceID"),
                 {{ServicesParam::OUTServiceID, FieldType::Integer}});
    qryViewOutServiceContractApplicableUpdateTypes =
        AddQuery(QStringLiteral("qryViewOutServiceContractApplicableUpdateTypes"),
                 QStringLiteral("exec dbo.spViewOutServiceContractApplicableUpdateTypes @OutServiceID = :OutServiceID"),
                 {{ServicesParam::OutServiceID, FieldType::Integer}});
    spUpdateContractUpdateTypeExcludedService =
        AddStoredProc(QStringLiteral("spUpdateContractUpdateTypeExcludedService"),
                      QStringLiteral("dbo.spUpdateContractUpdateTypeExcludedService"),
                      {db::ReturnValue,
                       {ServicesParam::ContractUpdateSubTypeID, FieldType::Integer},
                       {ServicesParam::OutServiceID, FieldType::Integer},
                       {ServicesParam::Excluded, FieldType::Boolean}});
    qryViewAllServices = AddQuery(QStringLiteral("qryViewAllServices"), QStringLiteral("select * from dbo.service order by description"));
    qryReadLinkService = AddQuery(QStringLiteral("qryReadLinkService"), QStringLiteral("select * from dbo.LinkService"));
    // One procedure both adds and removes a link; the @inserted flag tells it which, true for
    // adding.
    spUpdateLinkService = AddStoredProc(QStringLiteral("spUpdateLinkService"), QStringLiteral("dbo.spUpdateLinkService"),
                                        {db::ReturnValue,
                                         {ServicesParam::AtOUTserviceID, FieldType::Integer},
                                         {ServicesParam::AtINserviceID, FieldType::Integer},
                                         {ServicesParam::AtInserted, FieldType::Boolean}});
    qryReadTariffTypes = AddQuery(QStringLiteral("qryReadTariffTypes"),
                                  QStringLiteral("select TariffTypeID, Description from dbo.TariffType order by Description"));
    qryReadLinkServiceTariffType =
        AddQuery(QStringLiteral("qryReadLinkServiceTariffType"), QStringLiteral("select * from dbo.ServiceTariffType"));
    // Works like spUpdateLinkService: @inserted true adds the pair and false removes it.
    spUpdateServiceTariffType = AddStoredProc(QStringLiteral("spUpdateServiceTariffType"), QStringLiteral("dbo.spUpdateServiceTariffType"),
                                              {db::ReturnValue,
                                               {ServicesParam::AtServiceID, FieldType::Integer},
                                               {ServicesParam::AtTariffTypeID, FieldType::Integer},
                                               {ServicesParam::AtInserted, FieldType::Boolean}});
}

TdmDataDef TdmServices::GetDataDef() const { return {OrvoClassOf<TOrvoServiceLite>(), QStringLiteral("Service")}; }
db::DataSet* TdmServices::GetDataSet() { return qryService; }
db::DataSet* TdmServices::GetViewDataset() { return qryViewServices; }

// Writes the data kept outside the service row, after the base class has done its part, using the
// id the object has by then. The object must implement IOrvoServiceLite, as the reference cast
// throws std::bad_cast otherwise. The pointer cast gives null for a light service, which has no
// child lists to save; its billing drop percent and password options are still written.
void TdmServices::AfterSave(IOrvoPersistentObject& Object)
{
    TdmData::AfterSave(Object);
    const int id = Object.GetID();
    auto& lite = dynamic_cast<IOrvoServiceLite&>(Object);
    SaveAlertableBillingDropPercent(id, lite.GetAlertableBillingDropPercent());
    if (auto* service = dynamic_cast<IOrvoService*>(&Object)) {
        SaveRequiredStockList(id, *service->GetRequiredStockList());
        SaveAutomatedLCRStockList(id, *service->GetAutomatedLCRUnitsList());
        SaveCharges(id, *service->GetCharges());
        SaveCompanies(id, service->GetCompanies());
        SaveTaskFilters(id, *service->GetTaskFilters());
    }
    SaveServicePasswordOptions(lite);
}

// ---- child lists

namespace {
// Opens Query for ServiceID, runs Row per row and closes it, also on error.
void ForEachServiceRow(db::Query& Query, const QString& Param, int ServiceID, const std::function<void(db::DataSet&)>& Row)
{
    // The parameter has to be set before the refresh, which runs the query with it. Further
    // parameters of the query are the caller's to set beforehand, as LoadOutServiceCharges does.
    Query.ParamByName(Param).SetAsInteger(ServiceID);
    dbproc::RefreshIt(Query, false);
    try {
        for (Query.First(); !Query.Eof(); Query.Next())
            Row(Query);
    } catch (...) {
        Query.Close();
        throw;
    }
    Query.Close();
}
// These three read a column of the current row by name, so they need an open query standing on a
// row. Numbers and flags go through the dbproc helpers, which decide what a null becomes.
QString Text(const db::DataSet& Row, const char* Name) { return Row.FieldByName(QLatin1String(Name)).AsString(); }
int Int(const db::DataSet& Row, const char* Name) { return dbproc::GetDBIntFieldValue(Row.FieldByName(QLatin1String(Name))); }
bool Bool(const db::DataSet& Row, const char* Name) { return dbproc::GetDBFieldAsBoolean(Row.FieldByName(QLatin1String(Name))); }
} // namespace

// Packs the list into one text of stock/minimum/maximum groups. Stock 12 with 1 to 3 and stock 15
// with 0 to 2 give "12/1/3,15/0/2". The stock description is not part of it.
QString TdmServices::RequiredStockListText(const IOrvoServiceRequiredStockList& AList)
{
    QString text;
    for (int i = 0; i < AList.Count(); ++i) {
        const IOrvoServiceRequiredStockPtr item = AList.GetItem(i);
        text += QStringLiteral("%1/%2/%3,").arg(item->GetStockID()).arg(item->GetMinRequired()).arg(item->GetMaxAllowed());
    }
    // Each group was written with a trailing comma, so the last one is cut off; for an empty list
    // nothing is cut.
    text.chop(text.endsWith(QLatin1Char(',')) ? 1 : 0);
    return text;
}

// Packs the ids alone, separated by commas: items 7 and 9 give "7,9". Every item must support
// IIdentity.
QString TdmServices::AutomatedLCRStockListText(const IOwnedItemList& AList)
{
    QStringList ids;
    for (int i = 0; i < AList.Count(); ++i)
        ids << QString::number(IntfCast<IIdentity>(AList.Item(i))->getId());
    return ids.join(QLatin1Char(','));
}

// Replaces the contents of AList with the service's rows. If reading fails part way, the exception
// passes on and the list keeps the rows read so far.
void TdmServices::LoadRequiredStockList(int ServiceID, IOrvoServiceRequiredStockList& AList)
{
    AList.Clear();
    ForEachServiceRow(*qryRequiredStock, ServicesParam::ServiceID, ServiceID, [&](db::DataSet& Row) {
        const IOrvoServiceRequiredStockPtr item = AList.Add();
        item->SetStockID(Int(Row, "StockID"));
        item->SetStockDescr(Text(Row, "Stock"));
        item->SetMinRequired(Int(Row, "MinRequired"));
        item->SetMaxAllowed(Int(Row, "MaxAllowed"));
    });
}

void TdmServices::SaveRequiredStockList(int ServiceID, const IOrvoServiceRequiredStockList& AList)
{
    const QString text = RequiredStockListText(AList);
    // Checked before any parameter is set, so a list that is too long sends nothing. The limit
    // counts characters, not entries: 800 entries like "1234/1/10" need 800 * 9 + 799 = 7999 and
    // pass, while 801 need 8009 and throw.
    if (text.size() > RequiredStockListSize)
        throw EOrvoException(QStringLiteral("Too many stock types are required: the list may hold at most %1 characters.")
                                 .arg(RequiredStockListSize));
    spSaveServiceRequiredStockList->ParamByName(ServicesParam::AtServiceID).SetAsInteger(ServiceID);
    spSaveServiceRequiredStockList->ParamByName(ServicesParam::StockList).SetAsString(text);
    // The whole list goes in a single call, so there is no loop and no transaction here.
    spSaveServiceRequiredStockList->ExecProc();
}

void TdmServices::LoadAutomatedLCRStockList(int ServiceID, IOwnedItemList& AList)
{
    AList.Clear();
    ForEachServiceRow(*qryAutomatedLCRStock, ServicesParam::ServiceID, ServiceID, [&](db::DataSet& Row) {
        // AList creates its own entries, and they must support IIdentityDescription for the cast
        // to work.
        IntfCast<IIdentityDescription>(AList.Add())->setIdDescription(Int(Row, "stockID"), Text(Row, "Description"));
    });
}

void TdmServices::SaveAutomatedLCRStockList(int ServiceID, const IOwnedItemList& AList)
{
    spUpdateServiceAutomatedLCRStockList->ParamByName(ServicesParam::AtServiceID).SetAsInteger(ServiceID);
    // Goes through SetVarcharMaxParam to match the memo declaration of this parameter; the text
    // may be longer than the required stock list allows.
    dbproc::SetVarcharMaxParam(spUpdateServiceAutomatedLCRStockList->ParamByName(ServicesParam::StockList),
                               AutomatedLCRStockListText(AList));
    spUpdateServiceAutomatedLCRStockList->ExecProc();
}

void TdmServices::LoadOutServiceCharges(int OUTServiceID, bool IncludeInactiveServices, IOwnedItemList& AList)
{
    AList.Clear();
    // Set here because ForEachServiceRow sets only the service id before it opens the query.
    qryOutServiceCharges->ParamByName(ServicesParam::IncludeInactiveServices).SetAsBoolean(IncludeInactiveServices);
    ForEachServiceRow(*qryOutServiceCharges, ServicesParam::OutServiceId, OUTServiceID, [&](db::DataSet& Row) {
        const auto charge = IntfCast<IServiceCharge>(AList.Add());
        charge->setServiceId(Int(Row, "serviceId"));
        charge->setService(Text(Row, "service"));
        charge->setChargeTypeId(Int(Row, "ChargeTypeId"));
        charge->setChargeType(Text(Row, "ChargeType"));
        charge->setChargeId(Int(Row, "ChargeId"));
        charge->setCharge(Text(Row, "Charge"));
        charge->setSelected(Bool(Row, "Selected"));
        charge->setDefaultChecked(Bool(Row, "DefaultChecked"));
        charge->setIsManagementFee(Bool(Row, "IsManagementFee"));
    });
}

// Sends every charge of the list, one call each, in one transaction, so a failing call undoes the
// earlier ones. The list is not const because charges may be given a new service id on the way.
void TdmServices::SaveCharges(int ServiceID, IOwnedItemList& AList)
{
    InTransaction([&] {
        db::StoredProc& sp = *spUpdateServiceCharge;
        for (int i = 0; i < AList.Count(); ++i) {
            const auto charge = IntfCast<IServiceCharge>(AList.Item(i));
            // A charge that carries another service's id is moved to the one being saved: a charge
            // holding 0 saved under service 40 goes out as 40. The change stays in the caller's
            // list, even if the transaction is rolled back.
            if (charge->getServiceId() != ServiceID)
                charge->setServiceId(ServiceID);
            sp.ParamByName(ServicesParam::AtServiceId).SetAsInteger(charge->getServiceId());
            sp.ParamByName(ServicesParam::stockId).SetAsInteger(charge->getChargeId());
            sp.ParamByName(ServicesParam::defaultChecked).SetAsBoolean(charge->isDefaultChecked());
            sp.ParamByName(ServicesParam::IsManagementFee).SetAsBoolean(charge->getIsManagementFee());
            // Unselected charges are sent as well, with false. That is how a cleared tick reaches
            // the server, as there is no separate delete call.
            sp.ParamByName(ServicesParam::Selected).SetAsBoolean(charge->isSelected());
            sp.ExecProc();
        }
    });
}

// Each row carries its own Selected flag, so the list can hold companies that are not chosen for
// the service.
void TdmServices::LoadCompanies(int ServiceID, TOrvoCompanyList& AList)
{
    AList.Clear();
    ForEachServiceRow(*qryServiceCompanies, ServicesParam::ServiceIdLower, ServiceID, [&](db::DataSet& Row) {
        TOrvoItem* company = AList.Add();
        company->SetID(Int(Row, "CompanyId"));
        company->SetDescription(Text(Row, "Company"));
        company->SetSelected(Bool(Row, "Selected"));
    });
}

void TdmServices::SaveCompanies(int ServiceID, const TOrvoCompanyList& AList)
{
    // One transaction for the whole list, as in SaveCharges: either all companies are stored or
    // none.
    InTransaction([&] {
        db::StoredProc& sp = *spSaveServiceCompany;
        for (int i = 0; i < AList.Count(); ++i) {
            const TOrvoItem* company = AList.GetItem(i);
            sp.ParamByName(ServicesParam::AtServiceId).SetAsInteger(ServiceID);
            sp.ParamByName(ServicesParam::CompanyId).SetAsInteger(company->GetID());
            // Companies that are not selected are sent too, so that clearing a tick is stored.
            sp.ParamByName(ServicesParam::selected).SetAsBoolean(company->GetSelected());
            sp.ExecProc();
        }
    });
}

void TdmServices::LoadTaskFilters(int ServiceID, IOwnedItemList& AList)
{
    AList.Clear();
    ForEachServiceRow(*qryTaskFilters, ServicesParam::ServiceID, ServiceID, [&](db::DataSet& Row) {
        const auto filter = IntfCast<IIdentityDescriptionCheckable>(AList.Add());
        filter->setIdDescription(Int(Row, "TaskSubcategoryID"), Text(Row, "Description"));
        // A ticked filter means disabled: the check mark holds the Disabled column as it is, and
        // SaveTaskFilters sends it back without inverting it.
        filter->setChecked(Bool(Row, "Disabled"));
    });
}

void TdmServices::SaveTaskFilters(int ServiceID, const IOwnedItemList& AList)
{
    // Every filter is sent, ticked or not, and a failure part way rolls back those already sent.
    InTransaction([&] {
        db::StoredProc& sp = *spUpdateServiceAlertFilter;
        for (int i = 0; i < AList.Count(); ++i) {
            const auto filter = IntfCast<IIdentityDescriptionCheckable>(AList.Item(i));
            sp.ParamByName(ServicesParam::AtServiceID).SetAsInteger(ServiceID);
            sp.ParamByName(ServicesParam::TaskSubCategoryID).SetAsInteger(filter->getId());
            sp.ParamByName(ServicesParam::Disabled).SetAsBoolean(filter->getChecked());
            sp.ExecProc();
        }
    });
}

// True only when qryService is open on a row, has the column, and the column is null there. The
// order of the tests matters: the field is read only after the query is known to have a row and
// FindField has found the column. The savers below use it to keep a null null, where the object
// can only offer a plain number or flag.
bool TdmServices::StillNull(const QString& Column) const
{
    return qryService->Active() && !qryService->IsEmpty() && qryService->FindField(Column) && qryService->FieldByName(Column).IsNull();
}

void TdmServices::SaveAlertableBillingDropPercent(int ServiceID, int AlertableBillingDropPercent)
{
    InTransaction([&] {
        spSaveAlertableBillingDropPercent->ParamByName(ServicesParam::AtServiceID).SetAsInteger(ServiceID);
        db::Param& percent = spSaveAlertableBillingDropPercent->ParamByName(ServicesParam::AlertableBillingDropPercent);
        // Two names are involved: the row's column is alertableBillingDropMaxPercent, the
        // procedure's parameter AlertableBillingDropPercent. If the row holds null, null is sent
        // whatever number the object reports; otherwise the object's number is sent.
        if (StillNull(QStringLiteral("alertableBillingDropMaxPercent")))
            percent.Clear();
        else
            percent.SetAsInteger(AlertableBillingDropPercent);
        spSaveAlertableBillingDropPercent->ExecProc();
    });
}

// Sends all options of the service in one procedure call. Each parameter is set or cleared on
// every call, so nothing left from a previously saved service can slip in.
void TdmServices::SaveServicePasswordOptions(const IOrvoServiceLite& Service)
{
    const IServicePasswordOptions& options = Service.GetServicePasswordOptions();
    db::StoredProc& sp = *spSaveServicePasswordOptions;
    sp.ParamByName(ServicesParam::AtServiceID).SetAsInteger(Service.GetID());
    // What the row still holds as NULL (the record kept it) is sent as NULL.
    const auto send = [&](const QString& Param, const char* Column, const QVariant& Value) {
        // The column name is passed apart from the parameter name because StillNull looks in the
        // service row, while the value goes to the procedure.
        if (StillNull(QString::fromLatin1(Column)))
            sp.ParamByName(Param).Clear();
        else
            sp.ParamByName(Param).SetValue(Value);
    };
    // These flags and lengths are subject to the null test; the password type and the address
    // below follow their own rules and skip it.
    send(ServicesParam::AutoPassword, "AutoPassword", options.GetAutoPassword());
    // -1 (no type) is sent as null, and a blank address as null, as the row holds them.
    dbproc::SetDBIntParamValue(sp.ParamByName(ServicesParam::PasswordType), options.GetPasswordType());
    send(ServicesParam::MinPasswordLength, "MinPasswordLength", int(options.GetPasswordMinLength()));
    send(ServicesParam::MaxPasswordLength, "MaxPasswordLength", int(options.GetPasswordMaxLength()));
    const QString address = options.GetSendPasswordEmailAddr();
    // Trimming is only for the test: three spaces are sent as null, but an address with spaces
    // around it is sent exactly as entered.
    if (address.trimmed().isEmpty())
        sp.ParamByName(ServicesParam::SendPasswordEmailAddr).Clear();
    else
        sp.ParamByName(ServicesParam::SendPasswordEmailAddr).SetAsString(address);
    sp.ExecProc();
}

// ---- the questions of the services front

namespace {
// Closes the query when the scope ends, also when an exception passes.
struct CloseOnExit {
    // Only a reference is held, so the query must outlive the scope. The methods below create this
    // object before they refresh the query, so that an error while opening closes it as well.
    db::DataSet& DataSet;
    ~CloseOnExit() { DataSet.Close(); }
};
} // namespace

void TdmServices::GetServices(bool Inbound, TOrvoIDStringList& AIDList, bool ActiveServices, int companyId)
{
    db::Query& q = *qryViewServices;
    // The search values come from SetSearchParams here; the item list overload below sets its own
    // fixed ones.
    SetSearchParams();
    q.ParamByName(ServicesParam::IsInbound).SetAsBoolean(Inbound);
    q.ParamByName(ServicesParam::isActive).SetAsBoolean(ActiveServices);
    q.ParamByName(ServicesParam::companyId).SetAsInteger(companyId);
    // Clears a contract type that the overload for contract types may have left in the shared
    // query; it would otherwise narrow this list.
    q.ParamByName(ServicesParam::ContractTypeID).Clear();
    dbproc::GetIDListFromDB(AIDList, q, 1, 0);
}

void TdmServices::GetServices(bool Inbound, TOrvoItemList& AItemList, bool ActiveServices, int companyId)
{
    db::Query& q = *qryViewServices;
    // Fixed search values are used instead of SetSearchParams, so the result does not depend on
    // what an earlier call left in these two parameters.
    q.ParamByName(SearchColumnParam.Name).SetAsString(QStringLiteral("ServiceDesc"));
    q.ParamByName(SearchTextParam.Name).SetAsString(QStringLiteral("%"));
    q.ParamByName(ServicesParam::IsInbound).SetAsBoolean(Inbound);
    q.ParamByName(ServicesParam::isActive).SetAsBoolean(ActiveServices);
    q.ParamByName(ServicesParam::companyId).SetAsInteger(companyId);
    q.ParamByName(ServicesParam::ContractTypeID).Clear();
    if (AItemList.Count() > 0)
        AItemList.Clear();
    // Created before the refresh so the query is closed on every way out, including an exception
    // while filling the list.
    CloseOnExit closer{q};
    dbproc::RefreshIt(q, false);
    for (q.First(); !q.Eof(); q.Next()) {
        TOrvoItem* item = AItemList.Add();
        item->SetID(Int(q, "ServiceID"));
        item->SetDescription(Text(q, "ServiceDesc"));
        // Every service starts out selected, and the disabled flag is the opposite of IsActive. An
        // inactive service is therefore both selected and disabled.
        item->SetSelected(true);
        item->SetIsDisabled(!Bool(q, "IsActive"));
    }
}

void TdmServices::GetServices(bool Inbound, TOrvoItemList& AItemList, int companyId)
{
    // The shorter form always asks with the active flag set to true.
    GetServices(Inbound, AItemList, true, companyId);
}

void TdmServices::GetServices(int ContractTypeID, TOrvoIDStringList& AIDList, int companyId)
{
    db::Query& q = *qryViewServices;
    SetSearchParams();
    // A contract type is looked up among outbound services only, so the direction is fixed.
    q.ParamByName(ServicesParam::IsInbound).SetAsBoolean(false);
    q.ParamByName(ServicesParam::ContractTypeID).SetAsInteger(ContractTypeID);
    q.ParamByName(ServicesParam::companyId).SetAsInteger(companyId);
    // Cleared, not set to false: no status is asked for here, and a value from an earlier call
    // must not remain.
    q.ParamByName(ServicesParam::isActive).Clear();
    dbproc::GetIDListFromDB(AIDList, q, 1, 0);
}

// Takes an inbound service and lists outbound ones; GetINBoundServices below asks the opposite
// question with its own query.
void TdmServices::GetOutBoundServices(int INServiceID, TOrvoIDStringList& AIDList)
{
    qryViewFilteredOutbound->ParamByName(ServicesParam::INServiceID).SetAsInteger(INServiceID);
    dbproc::GetIDListFromDB(AIDList, *qryViewFilteredOutbound, 1, 0);
}

void TdmServices::GetINBoundServices(int OUTServiceID, TOrvoIDStringList& AIDList)
{
    qryViewFilteredInbound->ParamByName(ServicesParam::OUTServiceID).SetAsInteger(OUTServiceID);
    dbproc::GetIDListFromDB(AIDList, *qryViewFilteredInbound, 1, 0);
}

void TdmServices::LoadServices(bool IsInbound)
{
    // Has to be set before LoadViewDataSet, since the shared query may still hold the other
    // direction from an earlier call.
    qryViewServices->ParamByName(ServicesParam::IsInbound).SetAsBoolean(IsInbound);
    LoadViewDataSet();
}

// Returns 0 both when the service does not exist and when it has no group, so a caller cannot tell
// the two apart. It uses qryService, the module's main query, and leaves it open on the requested
// service; whatever was open there before is closed, and StillNull afterwards looks at this row.
int TdmServices::GetServiceGroup(int ServiceID)
{
    db::Query& q = *qryService;
    // Closed first so that Open runs the query again with the new id.
    q.Close();
    q.ParamByName(ServicesParam::ServiceID).SetAsInteger(ServiceID);
    q.Open();
    if (q.IsEmpty())
        return 0;
    const db::Field& group = q.FieldByName(QStringLiteral("GroupID"));
    return group.IsNull() ? 0 : group.AsInteger();
}

bool TdmServices::CheckAutoLineNo(int ServiceID)
{
    db::Query& q = *qryGetAutoLineNo;
    q.ParamByName(ServicesParam::ServiceID).SetAsInteger(ServiceID);
    CloseOnExit closer{q};
    dbproc::RefreshIt(q, false);
    // The empty test comes first because without a row there is no field value to read; an unknown
    // service therefore answers false.
    return !q.IsEmpty() && Bool(q, "AutoLineNo");
}

bool TdmServices::IsServiceSoftLockable(int ServiceId)
{
    db::StoredProc& sp = *spGetServiceAllowSoftLock;
    sp.ParamByName(ServicesParam::AtServiceID).SetAsInteger(ServiceId);
    // The parameter also carries input, so the answer to the previous question is removed before
    // asking again.
    sp.ParamByName(ServicesParam::Allow).Clear();
    sp.ExecProc();
    const db::Param& allow = sp.ParamByName(ServicesParam::Allow);
    // A null answer counts as not lockable.
    return !allow.IsNull() && allow.AsBoolean();
}

// Adds one tree row per call found for the customer, service, date, number and account. The tree
// is not cleared here, so rows already in it stay above the new ones.
void TdmServices::GetCarrierSearch(const QString& CallTo, int CustID, int OUTServiceID, const QDateTime& FromDate, int AccID,
                                   QTreeWidget& AList)
{
    db::Query& q = *qryCallsByRouter;
    q.ParamByName(ServicesParam::custId).SetAsInteger(CustID);
    q.ParamByName(ServicesParam::OUTserviceid).SetAsInteger(OUTServiceID);
    q.ParamByName(ServicesParam::date).SetAsDateTime(rtl::FromQDateTime(FromDate));
    q.ParamByName(ServicesParam::to).SetAsString(CallTo);
    // An account id of -1 goes out as null, the same treatment the password type gets.
    dbproc::SetDBIntParamValue(q.ParamByName(ServicesParam::accID), AccID);
    CloseOnExit closer{q};
    dbproc::RefreshIt(q, false);
    for (q.First(); !q.Eof(); q.Next()) {
        // A null cost leaves the cell blank, so it can be told from a cost of zero, which shows as
        // 0.00. With a comma as group separator and a point for decimals, 1234.5 shows as
        // 1,234.50.
        const db::Field& cost = q.FieldByName(QStringLiteral("CallCost"));
        // Passing the tree as parent appends the item and makes the tree its owner, so the pointer
        // is not kept.
        new QTreeWidgetItem(&AList, {Text(q, "LineNo"), Text(q, "CallDateTime"), Text(q, "CallFrom"), Text(q, "CallTo"),
                                     Text(q, "inServiceDescription"),
                                     cost.IsNull() ? QString() : rtl::FormatFloat(QStringLiteral(",0.00"), cost.AsFloat())});
    }
}

// Adds a report per row without clearing List first, so what the caller already has in it remains.
void TdmServices::LoadServiceReports(TOrvoReportServiceList& List, int OUTServiceID)
{
    db::Query& q = *qryReportsForService;
    q.ParamByName(ServicesParam::OUTServiceID).SetAsInteger(OUTServiceID);
    CloseOnExit closer{q};
    dbproc::RefreshIt(q, false);
    for (q.First(); !q.Eof(); q.Next()) {
        TOrvoReportServiceItem* report = List.AddReport();
        report->SetReportName(Text(q, "Description"));
        // Selected is read as a number here, and anything above zero counts as ticked.
        report->SetSelected(Int(q, "Selected") > 0);
        report->SetReportID(Int(q, "CustReportTypeID"));
        report->SetServiceID(Int(q, "OUTServiceID"));
    }
}

// Sends each report with its tick, one call per report. No transaction is opened here, so
// all-or-nothing saving is up to the caller.
void TdmServices::SaveServiceReports(const TOrvoReportServiceList& List, int OUTServiceID)
{
    db::StoredProc& sp = *spUpdateServiceReports;
    for (int i = 0; i < List.Count(); ++i) {
        sp.ParamByName(ServicesParam::ReportID).SetAsInteger(List.Report(i)->GetReportID());
        // The service comes from the argument, not from the report's own service id, so a list
        // loaded for one service can be stored for another.
        sp.ParamByName(ServicesParam::OUTServiceID).SetAsInteger(OUTServiceID);
        sp.ParamByName(ServicesParam::Selected).SetAsBoolean(List.Report(i)->GetSelected());
        sp.ExecProc();
    }
}

void TdmServices::GetReportTypesForService(int ServiceID, TOrvoIDStringList& ReportTypes)
{
    ReportTypes.Clear();
    db::Query& q = *qryViewReportTypesForOutService;
    q.ParamByName(ServicesParam::OUTServiceID).SetAsInteger(ServiceID);
    CloseOnExit closer{q};
    dbproc::RefreshIt(q, false);
    // The number kept with each description is the report type's id.
    for (q.First(); !q.Eof(); q.Next())
        ReportTypes.Add(Text(q, "Description"), Int(q, "CustReportTypeID"));
}

// Turns flat rows, one per subtype, into types with sub-items. Rows with type 1 and subtype 11,
// type 1 and 12, then type 2 and 21 give two types: the first with 11 and 12, the second with 21.
void TdmServices::LoadOutServiceContractApplicableUpdateTypes(int OUTServiceID, IOwnedItemList& UpdateTypes)
{
    UpdateTypes.Clear();
    db::Query& q = *qryViewOutServiceContractApplicableUpdateTypes;
    q.ParamByName(ServicesParam::OutServiceID).SetAsInteger(OUTServiceID);
    CloseOnExit closer{q};
    dbproc::RefreshIt(q, false);
    for (q.First(); !q.Eof(); q.Next()) {
        const int typeID = Int(q, "UpdateTypeID");
        IIDStringWithSubItemsPtr type;
        // Searches all types found so far, not just the last, so the rows of one type need not
        // follow each other. The loop stops as soon as a match is held.
        for (int i = 0; i < UpdateTypes.Count() && !type; ++i) {
            auto candidate = IntfCast<IIDStringWithSubItems>(UpdateTypes.Item(i));
            if (candidate->getId() == typeID)
                type = candidate;
        }
        if (!type) {
            type = IntfCast<IIDStringWithSubItems>(UpdateTypes.Add());
            type->setId(typeID);
        }
        // Written again for every row, so if the rows of a type differ in this text the last one
        // stays.
        type->setDescription(Text(q, "UpdateType"));
        const IIDStringWithSubItemsPtr sub = type->AddSubItem();
        sub->setIdDescription(Int(q, "UpdateSubTypeID"), Text(q, "UpdateSubType"));
        sub->setChecked(Bool(q, "Selected"));
    }
}

// Walks the top level of the list only and sends each item's id as a subtype id. It therefore
// expects a flat list of subtypes, not the nested one that the loader above builds.
void TdmServices::SaveOutServiceContractApplicableUpdateTypes(int OUTServiceID, const IOwnedItemList& UpdateTypes)
{
    db::StoredProc& sp = *spUpdateContractUpdateTypeExcludedService;
    for (int i = 0; i < UpdateTypes.Count(); ++i) {
        const auto item = IntfCast<IIdentityDescriptionCheckable>(UpdateTypes.Item(i));
        sp.ParamByName(ServicesParam::ContractUpdateSubTypeID).SetAsInteger(item->getId());
        sp.ParamByName(ServicesParam::OutServiceID).SetAsInteger(OUTServiceID);
        sp.ParamByName(ServicesParam::Excluded).SetAsBoolean(item->getChecked());
        sp.ExecProc();
    }
}

// ---- TdmServicePasswordOptions

TdmServicePasswordOptions::TdmServicePasswordOptions()
{
    qryViewServicePasswordTypes = AddQuery(QStringLiteral("qryViewServicePasswordTypes"),
                                           QStringLiteral("exec dbo.spViewServicePasswordTypes"));
}

// Fills the list afresh with ids and descriptions. If a row fails, the query is closed, the
// exception goes on to the caller, and the rows read so far stay in the list.
void TdmServicePasswordOptions::LoadServicePasswordTypes(IOwnedItemList& AList)
{
    AList.Clear();
    db::Query& q = *qryViewServicePasswordTypes;
    dbproc::RefreshIt(q, false);
    try {
        for (q.First(); !q.Eof(); q.Next())
            IntfCast<IIdentityDescription>(AList.Add())->setIdDescription(Int(q, "id"), Text(q, "Description"));
    } catch (...) {
        q.Close();
        throw;
    }
    q.Close();
}

// ---- links and the services view's lists

void TdmServices::ReadServices(bool IsInbound, TOrvoViewServiceItemList& ServiceItemList, bool ActiveServices)
{
    db::Query& q = *qryViewServices;
    // Clears the search, contract type and company that GetServices may have left in the shared
    // query, so that only direction and status restrict the services view.
    q.ParamByName(SearchColumnParam.Name).Clear();
    q.ParamByName(SearchTextParam.Name).Clear();
    q.ParamByName(ServicesParam::ContractTypeID).Clear();
    q.ParamByName(ServicesParam::companyId).Clear();
    q.ParamByName(ServicesParam::IsInbound).SetAsBoolean(IsInbound);
    q.ParamByName(ServicesParam::isActive).SetAsBoolean(ActiveServices);
    ServiceItemList.Clear();
    // From here on the query is closed however the method ends; ServiceItemList has already been
    // emptied, so after an error it holds only the rows read before it.
    CloseOnExit closer{q};
    dbproc::RefreshIt(q, false);
    for (q.First(); !q.Eof(); q.Next()) {
        TOrvoViewServiceItem* item = ServiceItemList.Add();
        item->SetID(Int(q, "ServiceID"));
        item->SetDescription(Text(q, "ServiceDesc"));
        item->SetIsActive(Bool(q, "isActive"));
        const int type = Int(q, "AllocateType");
        // Casting a number outside the enum's range would give a value that no named constant
        // matches, so anything below None or above Hardware becomes None.
        item->SetAllocationType(type >= int(TContractAllocType::None) && type <= int(TContractAllocType::Hardware)
                                    ? TContractAllocType(type)
                                    : TContractAllocType::None);
        item->SetGroup(Text(q, "GroupDesc"));
    }
}

// Reads one direction's services by their group, either active or inactive ones, never both. The
// condition isActive <> flag does the choosing: true is compared as 1 and keeps the services with
// 0, false is compared as 0 and keeps those with 1. A service whose isActive is null matches
// neither, and the inner join leaves out services without a group.
void TdmServices::ReadServicesEx(bool IsInbound, TOrvoViewServiceItemList& ServiceItemList, bool DisconectedServicesOnly)
{
    ServiceItemList.Clear();
    // The order names the service's column: the embedded database does not
    // resolve a bare name to the select list as SQL Server does.
    dbproc::QueryDatabase(QStringLiteral("select s.serviceID, s.Description, s.isActive from dbo.Service S inner join "
                                         "dbo.groupService gs on gs.GroupID = s.GroupID where S.isActive <> "
                                         ":DisconectedServicesOnly and gs.Inbound = :Inbound order by s.Description"),
                          {DisconectedServicesOnly, IsInbound}, [&ServiceItemList](db::DataSet& Row) {
                              // The select has just these three columns, so allocation type and
                              // group keep the item's defaults. The two values above are given in
                              // the order in which the placeholders appear in the statement;
                              // swapping them would exchange status and direction.
                              TOrvoViewServiceItem* item = ServiceItemList.Add();
                              item->SetID(Int(Row, "serviceID"));
                              item->SetDescription(Text(Row, "Description"));
                              item->SetIsActive(Bool(Row, "isActive"));
                          });
}

// Replaces the list with every stored link. The statement selects all columns, but they are read
// by name, so the table's column order does not matter.
void TdmServices::ReadLinkService(TOrvoLinkService& LinkService)
{
    db::Query& q = *qryReadLinkService;
    LinkService.Clear();
    CloseOnExit closer{q};
    dbproc::RefreshIt(q, false);
    // Add takes the inbound id first, while the update procedure declares the outbound one first;
    // keep the two orders apart.
    for (q.First(); !q.Eof(); q.Next())
        LinkService.Add(Int(q, "INServiceID"), Int(q, "OUTServiceID"));
}

// Makes one call per pair, and Insert applies to the whole list, so added and removed pairs need
// separate calls. It opens no transaction itself; TOrvoViewServices::Save wraps both calls in one.
// An empty list sends nothing.
void TdmServices::UpdateLinkService(const TOrvoLinkService& NewLinkService, bool Insert)
{
    db::StoredProc& sp = *spUpdateLinkService;
    for (int i = 0; i < NewLinkService.GetCount(); ++i) {
        const TOrvoLinkServiceItem& pair = *NewLinkService.GetLinkServiceItem(i);
        sp.ParamByName(ServicesParam::AtOUTserviceID).SetAsInteger(pair.GetOutboundID());
        sp.ParamByName(ServicesParam::AtINserviceID).SetAsInteger(pair.GetInboundID());
        sp.ParamByName(ServicesParam::AtInserted).SetAsBoolean(Insert);
        sp.ExecProc();
    }
}

// Replaces the list with every tariff type, in the order of the statement's sort by description.
void TdmServices::ReadTariffTypes(un_ServiceTariffTypeLinks::TOrvoTariffTypeItemList& TariffTypeItemList)
{
    db::Query& q = *qryReadTariffTypes;
    TariffTypeItemList.Clear();
    CloseOnExit closer{q};
    dbproc::RefreshIt(q, false);
    for (q.First(); !q.Eof(); q.Next()) {
        un_ServiceTariffTypeLinks::TOrvoTariffTypeItem* item = TariffTypeItemList.Add();
        item->SetID(Int(q, "TariffTypeID"));
        item->SetDescription(Text(q, "Description"));
    }
}

// Replaces the list with every stored pair of service and tariff type, without a filter for active
// services.
void TdmServices::ReadLinkServiceTariffType(TOrvoLinkServiceTariffType& LinkServiceTariffType)
{
    db::Query& q = *qryReadLinkServiceTariffType;
    LinkServiceTariffType.Clear();
    CloseOnExit closer{q};
    dbproc::RefreshIt(q, false);
    for (q.First(); !q.Eof(); q.Next())
        LinkServiceTariffType.Add(Int(q, "serviceId"), Int(q, "TariffTypeID"));
}

void TdmServices::UpdateLinkServiceTariffType(const TOrvoLinkServiceTariffType& NewLinkServiceTariffType, bool Insert)
{
    db::StoredProc& sp = *spUpdateServiceTariffType;
    // Prepared once and run for each pair, which spares the server preparing the same call again
    // in the loop. With an empty list it is prepared and released without being run.
    sp.Prepare();
    try {
        for (int i = 0; i < NewLinkServiceTariffType.Count(); ++i) {
            const TOrvoLinkServiceTariffTypeItem& pair = *NewLinkServiceTariffType.LinkItem(i);
            sp.ParamByName(ServicesParam::AtServiceID).SetAsInteger(pair.GetServiceID());
            sp.ParamByName(ServicesParam::AtTariffTypeID).SetAsInteger(pair.GetTariffTypeID());
            // The same flag goes with every pair of the list: true to add them, false to remove
            // them.
            sp.ParamByName(ServicesParam::AtInserted).SetAsBoolean(Insert);
            sp.ExecProc();
        }
    } catch (...) {
        // Releases the prepared call before passing the error on, so a failed save leaves the
        // procedure in the same state as a successful one.
        sp.Unprepare();
        throw;
    }
    sp.Unprepare();
}
