/*
 * Reads and stores contract leases and line, gateway line and inventory allocations through stored
 * procedures. List reads go through OpenAndRead, which fills the common lease part first and the
 * kind's own part after it. Plain leases and inventory are saved by SaveLeases; line allocations
 * take a longer path that can also check trigger numbers, store exclusions and thresholds, move a
 * SIM and queue mail. Queries and procedures are created once in the constructor and reused, so
 * parameters are set anew before a run. For new gateway accounts the checks come before the
 * transaction and the sending after it.
 */
#include "dm_ContractLeases.h"
#include "contracts/contract/un_IOrvoContract.h"
#include "contracts/lines/un_IOrvoLine.h"
#include "catalogue/services/un_IOrvoService.h"
#include "core/data/dm_Data.h"
#include "core/data/dm_Orvo.h"
#include "core/data/un_dbProcedures.h"
#include "core/domain/un_DomainObjectFactory.h"
#include "core/domain/un_Exceptions.h"
#include "core/functions/un_functions.h"
#include "core/security/un_SecretBox.h"
#include "core/session/un_Global.h"
#include "core/session/un_Orvo.h"
#include "customers/record/un_Customers.h"
#include "inventory/items/un_IOrvoInventory.h"
#include "inventory/transactions/un_IOrvoInventoryTran.h"
#include "parties/groupings/dm_Entities.h"
#include "parties/groupings/un_EntityDescription.h"
#include "platform/data/Connection.h"
#include "platform/rtl/Format.h"
#include "tasks_comms/mail/un_MailOutbox.h"
#include "tasks_comms/mail/un_MailText.h"
#include "tasks_comms/sms/un_ZavSmsHelper.h"
#include "core/data/un_ParamNames.h"

#include <QRegularExpression>

using db::FieldType;
using db::ParamDirection;

namespace LeasesParam {
// These strings have to stay above LeaseParams, GatewayParams and LeaseViewParams. Objects at
// namespace scope in one source file are initialised in the order of their definitions, so a list
// placed higher would copy strings that are not constructed yet.
const QString CustId = QStringLiteral("CustId");
const QString OutServiceId = QStringLiteral("OutServiceId");
const QString ContractId = QStringLiteral("ContractId");
const QString ActiveOnly = QStringLiteral("ActiveOnly");
const QString OrderByLineNo = QStringLiteral("OrderByLineNo");
const QString LineAllocationID = QStringLiteral("LineAllocationID");
const QString Id = QStringLiteral("id");
const QString LineId = QStringLiteral("lineId");
const QString Threshold = QStringLiteral("Threshold");
const QString Delete = QStringLiteral("delete");
const QString SoftLock = QStringLiteral("softLock");
const QString ActiveDate = QStringLiteral("activeDate");
const QString DisconDate = QStringLiteral("disconDate");
const QString Description = QStringLiteral("description");
const QString InventoryId = QStringLiteral("inventoryId");
const QString Password = QStringLiteral("password");
const QString Prepaid = QStringLiteral("prepaid");
const QString CreditAmount = QStringLiteral("creditAmount");
const QString CellNo = QStringLiteral("cellNo");
const QString Name = QStringLiteral("name");
const QString EmailAddr = QStringLiteral("emailAddr");
const QString Roaming = QStringLiteral("Roaming");
const QString TriggerNo = QStringLiteral("TriggerNo");
const QString Message = QStringLiteral("Message");
const QString LineAllocExclDetailID = QStringLiteral("LineAllocExclDetailID");
const QString DisconCutoffDate = QStringLiteral("disconCutoffDate");
} // namespace LeasesParam

namespace {

// The cellular group: its allocations store their exclusion on every write.
constexpr int CellularGroupID = 3;
// The reason of an inventory move made for a line's SIM.
constexpr int SimMoveReasonID = 1;

// Null handling is left to GetDBIntFieldValue, so the columns read through here share one rule for
// a null. InTariffTypeId is read without this helper because it needs a rule of its own.
int IntOf(const db::DataSet& Q, const char* Name)
{
    return dbproc::GetDBIntFieldValue(Q.FieldByName(QString::fromLatin1(Name)));
}

QString StrOf(const db::DataSet& Q, const char* Name)
{
    return Q.FieldByName(QString::fromLatin1(Name)).AsString();
}

bool BoolOf(const db::DataSet& Q, const char* Name)
{
    return Q.FieldByName(QString::fromLatin1(Name)).AsBoolean();
}

// Loads the contract again at each call and keeps nothing. Callers that need several values hold
// on to the pointer, and IsCellularContract keeps its answers during a save for the same reason.
IOrvoContractPtr LeaseContract(int ContractID)
{
    IOrvoContractPtr contract = TOrvoDomainObjectFactory::GetInstance().Create<IOrvoContract>();
    contract->Load(ContractID);
    return contract;
}

IOrvoServiceLitePtr LeaseService(int ServiceID)
{
    IOrvoServiceLitePtr service = TOrvoDomainObjectFactory::GetInstance().Create<IOrvoServiceLite>();
    service->Load(ServiceID);
    return service;
}

// "Account name (account number)" of a customer.
QString CustomerText(int CustomerID)
{
    IOrvoCustomerPtr customer = TOrvoDomainObjectFactory::GetInstance().Create<IOrvoCustomer>();
    customer->Load(CustomerID);
    // Both values go into one arg call, which replaces the markers in a single pass. With two
    // chained calls, an account name that itself contained "%2" would have the account number put
    // into it.
    return QStringLiteral("%1 (%2)").arg(customer->GetAcctName(), customer->GetAcctNo());
}

// The inventory's writes join the lease save's transaction on its connection.
void JoinConnection(IOrvoPersistentObject& Object, db::Connection* Connection)
{
    // The object must derive from TOrvoID, else the reference cast throws std::bad_cast. Call this
    // before the object's Load or Save, so that they already run on the given connection.
    dynamic_cast<TOrvoID&>(Object).GetDataModule()->SetDatabaseConnection(Connection);
}

// Records the move of one inventory item from one customer to another as a transaction with a
// single entry. The entry is marked as not in transit and the session's user is stored as the one
// who made it.
void SaveInventoryMove(db::Connection* Connection, int SrcCustID, int DestCustID, int InventoryID, int DestGroupingID)
{
    IOrvoInventoryTranPtr tran = TOrvoDomainObjectFactory::GetInstance().Create<IOrvoInventoryTran>();
    JoinConnection(*tran, Connection);
    tran->SetDestCustID(DestCustID);
    tran->SetSrcCustID(SrcCustID);
    tran->SetUserID(OrvoGlobals().SessionUserID());
    IInventoryTranItemEntryPtr entry = tran->AddEntry();
    entry->setReasonID(SimMoveReasonID);
    entry->SetInventoryID(InventoryID);
    entry->setDestGroupingID(DestGroupingID);
    entry->setInTransit(false);
    tran->Save();
}

// Sets only the item's entity, with no transaction record and no source or destination customer.
// The item is loaded first, so that the save starts from its stored values.
void MoveInventoryToGrouping(db::Connection* Connection, int InventoryID, int EntityID)
{
    IOrvoInventoryPtr item = TOrvoDomainObjectFactory::GetInstance().Create<IOrvoInventory>();
    JoinConnection(*item, Connection);
    item->Load(InventoryID);
    item->SetEntityID(EntityID);
    item->Save();
}

} // namespace



// The parameters the lease procedures share, and the gateway account's.
const db::ProcParams LeaseParams{{LeasesParam::ContractId, FieldType::Integer}, {LeasesParam::ActiveDate, FieldType::DateTime},
        {LeasesParam::DisconDate, FieldType::DateTime},
        {LeasesParam::Description, FieldType::WideString, ParamDirection::Input, 150}};
// These six exist only in the gateway procedures. SetLineAllocationParams fills all six for a
// gateway allocation and none for another kind, so a parameter added here needs a line there too.
const db::ProcParams GatewayParams{{LeasesParam::Password, FieldType::WideString, ParamDirection::Input, 255},
        {LeasesParam::Prepaid, FieldType::Boolean}, {LeasesParam::CreditAmount, FieldType::Currency},
        {LeasesParam::CellNo, FieldType::WideString, ParamDirection::Input, 30},
        {LeasesParam::Name, FieldType::WideString, ParamDirection::Input, 100},
        {LeasesParam::EmailAddr, FieldType::WideString, ParamDirection::Input, 100}};
// The names must match the placeholders in the query texts, such as :CustId and :ActiveOnly,
// because the values are set by name before the query is opened.
const db::QueryParams LeaseViewParams{{LeasesParam::CustId, FieldType::Integer}, {LeasesParam::OutServiceId, FieldType::Integer},
        {LeasesParam::ContractId, FieldType::Integer}, {LeasesParam::ActiveOnly, FieldType::Boolean}};

TdmContractLeases::TdmContractLeases()
{
    using namespace LeasesParam;
    // An insert takes the ID as InputOutput, so that the new one can be read back after the call;
    // an update only passes in the ID it already has.
    const db::ProcParam newID{LeasesParam::Id, FieldType::Integer, ParamDirection::InputOutput};
    const db::ProcParam storedID{LeasesParam::Id, FieldType::Integer};
    qryViewContractLeases = AddQuery(QStringLiteral("qryViewContractLeases"),
                                     QStringLiteral("exec dbo.spViewContractLeases @custId = :CustId, @OUTserviceId = :OutServiceId, "
                                                    "@contractId = :ContractId, @activeOnly = :ActiveOnly"),
                                     LeaseViewParams);
    // Joined puts the groups together in the order given: the return value, the four of
    // LeaseParams, the cutoff date and the ID make 1 + 4 + 1 + 1 = 7 parameters.
    spInsertContractLease = AddStoredProc(QStringLiteral("spInsertContractLease"), QStringLiteral("dbo.spInsertContractLease"),
                                          db::Joined<db::ProcParam>({{db::ReturnValue}, LeaseParams, {{LeasesParam::DisconCutoffDate, FieldType::DateTime}, newID}}));
    spUpdateContractLease = AddStoredProc(QStringLiteral("spUpdateContractLease"), QStringLiteral("dbo.spUpdateContractLease"),
                                          db::Joined<db::ProcParam>({{db::ReturnValue, storedID}, LeaseParams, {{LeasesParam::DisconCutoffDate, FieldType::DateTime}}}));
    // Takes the four parameters of the lease view and adds OrderByLineNo as a fifth, so a change
    // to LeaseViewParams reaches this query and the other two views together.
    qryViewLineAllocations = AddQuery(QStringLiteral("qryViewLineAllocations"),
                                      QStringLiteral("exec dbo.spViewLineAllocations @custId = :CustId, @OUTserviceId = :OutServiceId, "
                                                     "@contractId = :ContractId, @activeOnly = :ActiveOnly, @orderByLineNo = :OrderByLineNo"),
                                      db::Joined<db::QueryParam>({LeaseViewParams, {{OrderByLineNo, FieldType::Boolean}}}));
    // Runs the same procedure as qryViewLineAllocations, but picks one allocation by ID and fixes
    // activeOnly to 'FALSE'. This is why ReadLinePart can serve both queries.
    qryGetLineAllocationForBpNode =
        AddQuery(QStringLiteral("qryGetLineAllocationForBpNode"),
                 QStringLiteral("exec dbo.spViewLineAllocations @activeOnly = 'FALSE', @LineAllocationID = :LineAllocationID"),
                 {{LineAllocationID, FieldType::Integer}});
    // The line ID is InputOutput here, since an allocation may be inserted with line ID -1;
    // InsertLineAllocation then takes the line's ID from this parameter. The update below only
    // passes it in.
    spInsertLineAllocation = AddStoredProc(QStringLiteral("spInsertLineAllocation"), QStringLiteral("dbo.spInsertLineAllocation"),
                                           db::Joined<db::ProcParam>({{db::ReturnValue}, LeaseParams, {{LeasesParam::LineId, FieldType::Integer, ParamDirection::InputOutput}, newID, {LeasesParam::Roaming, FieldType::Boolean}}}));
    spUpdateLineAllocation = AddStoredProc(QStringLiteral("spUpdateLineAllocation"), QStringLiteral("dbo.spUpdateLineAllocation"),
                                           db::Joined<db::ProcParam>({{db::ReturnValue, storedID}, LeaseParams, {{LeasesParam::LineId, FieldType::Integer}, {LeasesParam::Roaming, FieldType::Boolean}}}));
    // Adds up to 1 + 4 + 1 + 6 + 1 = 13 parameters. Roaming is not among them, so code that sets
    // it for a gateway allocation would look for a parameter that this procedure was not given.
    spInsertGatewayLineAllocation =
        AddStoredProc(QStringLiteral("spInsertGatewayLineAllocation"), QStringLiteral("dbo.spInsertGatewayLineAllocation"),
                      db::Joined<db::ProcParam>({{db::ReturnValue}, LeaseParams, {{LeasesParam::LineId, FieldType::Integer, ParamDirection::InputOutput}}, GatewayParams, {newID}}));
    spUpdateGatewayLineAllocation =
        AddStoredProc(QStringLiteral("spUpdateGatewayLineAllocation"), QStringLiteral("dbo.spUpdateGatewayLineAllocation"),
                      db::Joined<db::ProcParam>({{db::ReturnValue, storedID}, LeaseParams, {{LeasesParam::LineId, FieldType::Integer}}, GatewayParams}));
    qryViewInventoryAllocations = AddQuery(QStringLiteral("qryViewInventoryAllocations"),
                                           QStringLiteral("exec dbo.spViewInventoryAllocations @custId = :CustId, @OUTserviceId = :OutServiceId, "
                                                          "@contractId = :ContractId, @activeOnly = :ActiveOnly"),
                                           LeaseViewParams);
    spInsertInventoryAllocation = AddStoredProc(QStringLiteral("spInsertInventoryAllocation"), QStringLiteral("dbo.spInsertInventoryAllocation"),
                                                db::Joined<db::ProcParam>({{db::ReturnValue}, LeaseParams, {{LeasesParam::InventoryId, FieldType::Integer}, newID}}));
    spUpdateInventoryAllocation = AddStoredProc(QStringLiteral("spUpdateInventoryAllocation"), QStringLiteral("dbo.spUpdateInventoryAllocation"),
                                                db::Joined<db::ProcParam>({{db::ReturnValue, storedID}, LeaseParams, {{LeasesParam::InventoryId, FieldType::Integer}}}));
    // The ID is declared InputOutput as for an insert, and SaveLineAllocationExclusion clears it
    // before each call.
    spSaveLineAllocationExclusion =
        AddStoredProc(QStringLiteral("spSaveLineAllocationExclusion"), QStringLiteral("dbo.spSaveLineAllocationExclusion"),
                      {db::ReturnValue, newID, {LeasesParam::LineAllocationID, FieldType::Integer},
                       {LeasesParam::LineAllocExclDetailID, FieldType::Integer}, {ParamName::ContactID, FieldType::Integer}});
    qryViewThresholdAlertsForLineAllocation =
        AddQuery(QStringLiteral("qryViewThresholdAlertsForLineAllocation"),
                 QStringLiteral("exec dbo.spViewThresholdAlertsForLineAllocation @LineAllocationID = :LineAllocationID"),
                 {{LineAllocationID, FieldType::Integer}});
    // One procedure takes new, changed and deleted thresholds alike; the ID and the delete flag
    // tell it which is meant. It handles one threshold per call, so an allocation with two needs
    // two calls.
    spSaveThresholdAlertsForLineAllocation =
        AddStoredProc(QStringLiteral("spSaveThresholdAlertsForLineAllocation"), QStringLiteral("dbo.spSaveThresholdAlertsForLineAllocation"),
                      {db::ReturnValue, newID, {LeasesParam::LineAllocationID, FieldType::Integer}, {LeasesParam::Threshold, FieldType::Currency},
                       {ParamName::ContactID, FieldType::Integer}, {LeasesParam::Delete, FieldType::Boolean},
                       {LeasesParam::SoftLock, FieldType::Boolean}});
    // Answers through Message alone and has no return value parameter. An empty message means that
    // no duplicate was found.
    spGetDuplicateTriggerNumberErrorForLine =
        AddStoredProc(QStringLiteral("spGetDuplicateTriggerNumberErrorForLine"), QStringLiteral("dbo.spGetDuplicateTriggerNumberErrorForLine"),
                      {{LeasesParam::LineId, FieldType::Integer},
                       {LeasesParam::TriggerNo, FieldType::WideString, ParamDirection::Input, 20},
                       {LeasesParam::Message, FieldType::WideMemo, ParamDirection::InputOutput}});
}

// ---- loading

void TdmContractLeases::OpenAndRead(db::Query& Query, TOrvoContractLeaseList& List, const std::function<void(TOrvoItem&)>& ReadRest)
{
    // The list is emptied before the query runs, so old entries are gone even when opening it
    // fails.
    List.Clear();
    try {
        dbproc::RefreshIt(Query, false);
        for (Query.First(); !Query.Eof(); Query.Next()) {
            // The list creates the entry, so the list passed in decides its concrete type. The
            // casts in the ReadRest functions rely on that: a list making plain leases must not be
            // given a reader for line allocations.
            auto* lease = static_cast<TOrvoContractLease*>(List.Add());
            // The common part comes first because it sets the ID, which ReadLinePart needs to look
            // up the thresholds.
            ReadLeasePart(Query, *lease);
            // Plain leases pass an empty function, and calling an empty std::function would throw.
            if (ReadRest)
                ReadRest(*lease);
        }
    } catch (...) {
        // A failure halfway would leave the first rows in the list. It is emptied, so the caller
        // gets all rows or none, and the query is closed before the exception goes on.
        List.Clear();
        Query.Close();
        throw;
    }
    Query.Close();
}

// Reads the columns that all three views share. A column added here must be returned by the lease,
// line allocation and inventory views alike.
void TdmContractLeases::ReadLeasePart(const db::DataSet& Q, TOrvoContractLease& Lease)
{
    Lease.SetID(IntOf(Q, "Id"));
    Lease.SetContractID(IntOf(Q, "ContractId"));
    Lease.SetOutServiceID(IntOf(Q, "OutServiceID"));
    Lease.SetDescription(StrOf(Q, "Description"));
    Lease.SetGroupingDesc(StrOf(Q, "GroupingDesc"));
    Lease.SetMasterTariffDesc(StrOf(Q, "MasterTariffDesc"));
    Lease.SetUsageDiscount(Q.FieldByName(QStringLiteral("UsageDiscount")).AsCurrency());
    Lease.SetchannelManagementFeeDiscount(Q.FieldByName(QStringLiteral("channelManagementFeeDiscount")).AsCurrency());
    Lease.SetPackageDiscount(Q.FieldByName(QStringLiteral("PackageDiscount")).AsCurrency());
    Lease.SetActiveDate(Q.FieldByName(QStringLiteral("ActiveDate")).AsDateTime());
    Lease.SetDisconDate(dbproc::NullDateTimeOfDbField(Q.FieldByName(QStringLiteral("DisconDate"))));
    // Keeps whether the lease had a disconnection date when it was read. The date itself can be
    // changed afterwards, so the earlier state could not be told from it.
    Lease.SetOriginalDisconDateState(Lease.GetDisconDate()->GetIsNull() ? TDisconDateState::ddsIsNull : TDisconDateState::ddsIsNotNull);
    Lease.GetLastModifiedDate()->Assign(dbproc::NullDateTimeOfDbField(Q.FieldByName(QStringLiteral("LastModifiedDate"))));
    Lease.GetLastModifiedBy()->SetFirstName(StrOf(Q, "LastModifiedByFirstName"));
    Lease.GetLastModifiedBy()->SetLastName(StrOf(Q, "LastModifiedByLastName"));
    Lease.SetIsSaved(true);
}

// Needs the allocation's ID to be set already, and the query to stand on a row. It does not touch
// the common lease values.
void TdmContractLeases::ReadLinePart(const db::DataSet& Q, TOrvoLineAllocation& LA)
{
    LA.SetLineID(IntOf(Q, "LineID"));
    LA.SetLineNo(StrOf(Q, "LineNo"));
    LA.SetLineFutureStatus(StrOf(Q, "LineFutureStatus"));
    LA.SetTriggerNo(StrOf(Q, "triggerNo"));
    LA.SetTempTriggerNo(StrOf(Q, "TempTriggerNo"));
    LA.FGnpMnp = dbproc::GetDbFieldAsNullBoolean(Q.FieldByName(QStringLiteral("mnp")));
    LA.SetHuntGroupName(StrOf(Q, "HuntGroupName"));
    LA.SetIsMtnTempTriggerApplicableForInService(BoolOf(Q, "IsMtnTempTriggerApplicableForInService"));
    LA.SetPorted(BoolOf(Q, "Ported"));
    LA.SetSupplierTariffDesc(StrOf(Q, "SupplierTariffDesc"));
    LA.SetAccumulatedValue(Q.FieldByName(QStringLiteral("AccumulatedValue")).AsFloat());
    LA.SetSimInventoryID(IntOf(Q, "SimInventoryID"));
    LA.SetSimSerialNo(StrOf(Q, "SimSerialNo"));
    LA.SetSimLocationCustID(IntOf(Q, "SimLocationCustID"));
    LA.SetInService(StrOf(Q, "InService"));
    const db::Field& inTariff = Q.FieldByName(QStringLiteral("InTariffTypeId"));
    // A missing tariff type becomes 0 here.
    LA.SetInTariffTypeId(inTariff.IsNull() ? 0 : inTariff.AsInteger());
    LA.SetAccumulatedValueDate(dbproc::NullDateTimeOfDbField(Q.FieldByName(QStringLiteral("AccumulatedValueDate"))));
    LA.SetLastCDRDate(dbproc::NullDateTimeOfDbField(Q.FieldByName(QStringLiteral("LastCDRDate"))));
    LA.SetOfficeStockCustID(IntOf(Q, "OfficeStockCustID"));
    LA.SetOfficeStockAcct(StrOf(Q, "OfficeStockAcct"));
    LA.SetExclusionDetailID(IntOf(Q, "ExclusionDetailID"));
    // Holds the exclusion as it was read next to the one that can be edited, so that the two can
    // be compared later.
    LA.SetOriginalExclusionDetailID(LA.GetExclusionDetailID());
    LA.SetExclusionStatus(StrOf(Q, "ExclusionStatus"));
    LA.SetExclusionDetail(StrOf(Q, "ExclusionDetail"));
    LA.SetRoamingPermitted(BoolOf(Q, "Roaming"));
    LA.SetFutureCancellationDate(dbproc::NullDateTimeOfDbField(Q.FieldByName(QStringLiteral("FutureCancellationDate"))));
    // Runs a query of its own for each allocation, while the outer one is still open on its row. A
    // list of 200 allocations therefore takes 201 queries.
    LoadLineAllocationThresholds(LA);
    LA.SetLineSoftLocked(BoolOf(Q, "LineSoftLocked"));
    LA.SetCallForwardedTo(StrOf(Q, "CallForwardedTo"));
    LA.SetHasHuntGroupCancellation(BoolOf(Q, "HasHuntGroupCancellation"));
    LA.SetHuntGroupCancelStatus(StrOf(Q, "HuntGroupCancelStatus"));
    LA.SetHuntGroupCancelRefNo(StrOf(Q, "HuntGroupCancelRefNo"));
    LA.SetAllowHuntGroupCancel(BoolOf(Q, "AllowHuntGroupCancel"));
    LA.SetNormalisedTriggerNo(StrOf(Q, "NormalisedTriggerNo"));
}

void TdmContractLeases::GetContractLeases(int CustID, int OutServiceId, int ContractId, bool ActiveOnly, TOrvoContractLeaseList& List)
{
    db::Query& q = *qryViewContractLeases;
    dbproc::SetDBIntParamValue(q.ParamByName(LeasesParam::CustId), CustID);
    dbproc::SetDBIntParamValue(q.ParamByName(LeasesParam::OutServiceId), OutServiceId);
    dbproc::SetDBIntParamValue(q.ParamByName(LeasesParam::ContractId), ContractId);
    q.ParamByName(LeasesParam::ActiveOnly).SetAsBoolean(ActiveOnly);
    // The empty function leaves each lease with its common part only.
    OpenAndRead(q, List, {});
}

// Passes -1 for customer and outbound service, so the contract is the only ID given, and false for
// ActiveOnly, so the read is not limited to active leases.
void TdmContractLeases::GetContractLeases(int ContractId, TOrvoContractLeaseList& List)
{
    GetContractLeases(-1, -1, ContractId, false, List);
}

void TdmContractLeases::GetLineAllocations(int CustID, int OutServiceId, int ContractId, bool ActiveOnly, TOrvoLineAllocationList& List,
                                           bool OrderByLineNo)
{
    db::Query& q = *qryViewLineAllocations;
    dbproc::SetDBIntParamValue(q.ParamByName(LeasesParam::CustId), CustID);
    dbproc::SetDBIntParamValue(q.ParamByName(LeasesParam::OutServiceId), OutServiceId);
    dbproc::SetDBIntParamValue(q.ParamByName(LeasesParam::ContractId), ContractId);
    q.ParamByName(LeasesParam::ActiveOnly).SetAsBoolean(ActiveOnly);
    q.ParamByName(LeasesParam::OrderByLineNo).SetAsBoolean(OrderByLineNo);
    // The function captures the same query that OpenAndRead steps through, so it reads the row on
    // which the lease part was just filled.
    OpenAndRead(q, List, [&](TOrvoItem& Item) { ReadLinePart(q, static_cast<TOrvoLineAllocation&>(Item)); });
}

void TdmContractLeases::GetLineAllocations(int ContractId, TOrvoLineAllocationList& List)
{
    GetLineAllocations(-1, -1, ContractId, false, List, false);
}

// Uses the plain line allocation reader; the entries are gateway allocations only because the list
// passed in makes them so.
void TdmContractLeases::GetGatewayLineAllocations(int ContractId, TOrvoGatewayLineAllocationList& List)
{
    GetLineAllocations(-1, -1, ContractId, false, List, false);
}

void TdmContractLeases::GetInventoryAllocations(int CustID, int OutServiceId, int ContractId, bool ActiveOnly,
                                                TOrvoInventoryAllocationList& List)
{
    db::Query& q = *qryViewInventoryAllocations;
    dbproc::SetDBIntParamValue(q.ParamByName(LeasesParam::CustId), CustID);
    dbproc::SetDBIntParamValue(q.ParamByName(LeasesParam::OutServiceId), OutServiceId);
    dbproc::SetDBIntParamValue(q.ParamByName(LeasesParam::ContractId), ContractId);
    q.ParamByName(LeasesParam::ActiveOnly).SetAsBoolean(ActiveOnly);
    // Inventory adds just two values to the common part and needs no further query.
    OpenAndRead(q, List, [&](TOrvoItem& Item) {
        auto& ia = static_cast<TOrvoInventoryAllocation&>(Item);
        ia.SetInventoryID(IntOf(q, "InventoryID"));
        ia.SetSerialNo(StrOf(q, "SerialNo"));
    });
}

void TdmContractLeases::GetInventoryAllocations(int ContractId, TOrvoInventoryAllocationList& List)
{
    GetInventoryAllocations(-1, -1, ContractId, false, List);
}

// Refreshes the line part of an allocation whose ID is already set. The common lease values stay
// as they are, and with no row found the allocation is left unchanged.
void TdmContractLeases::GetLineAllocationForBpNode(TOrvoLineAllocation& LA)
{
    db::Query& q = *qryGetLineAllocationForBpNode;
    q.ParamByName(LeasesParam::LineAllocationID).SetAsInteger(LA.GetID());
    dbproc::RefreshIt(q, false);
    try {
        if (!q.Eof())
            ReadLinePart(q, LA);
    } catch (...) {
        q.Close();
        throw;
    }
    q.Close();
}

// The view returns both thresholds of an allocation side by side in one row, as columns ending in
// 1 and 2. With no row, every value is still written, so nothing from an earlier load remains.
void TdmContractLeases::LoadLineAllocationThresholds(TOrvoLineAllocation& LA)
{
    db::Query& q = *qryViewThresholdAlertsForLineAllocation;
    q.ParamByName(LeasesParam::LineAllocationID).SetAsInteger(LA.GetID());
    dbproc::RefreshIt(q, false);
    const bool found = !q.Eof();
    // These four readers give the row's value, or a default when there is no row: -1 for an ID, an
    // empty text, a zero amount and a null date. The contact ID of -1 then keeps
    // SaveLineAllocationThresholds from storing that threshold.
    auto intOf = [&](const char* Name) { return found ? IntOf(q, Name) : -1; };
    auto strOf = [&](const char* Name) { return found ? StrOf(q, Name) : QString(); };
    auto money = [&](const char* Name) { return found ? q.FieldByName(QString::fromLatin1(Name)).AsCurrency() : rtl::Currency(); };
    auto date = [&](const char* Name) { return found ? dbproc::NullDateTimeOfDbField(q.FieldByName(QString::fromLatin1(Name))) : CreateNullDateTime(); };
    LA.SetThresholdID1(intOf("ThresholdID1"));
    LA.SetThresholdAmount1(money("ThresholdAmount1"));
    LA.SetThresholdContactID1(intOf("ThresholdContactID1"));
    LA.SetThresholdContact1(strOf("ThresholdContact1"));
    LA.SetThresholdLastUpdated1(date("ThresholdastUpdated1"));
    // The delete flag is a request made by the user and not a stored value, so a load resets it.
    LA.SetThresholdDelete1(false);
    LA.SetThresholdID2(intOf("ThresholdID2"));
    LA.SetThresholdAmount2(money("ThresholdAmount2"));
    LA.SetThresholdContactID2(intOf("ThresholdContactID2"));
    LA.SetThresholdContact2(strOf("ThresholdContact2"));
    LA.SetThresholdLastUpdated2(date("ThresholdastUpdated2"));
    LA.SetThresholdDelete2(false);
    LA.SetSoftLock1(found && BoolOf(q, "SoftLock1"));
    LA.SetSoftLock2(found && BoolOf(q, "SoftLock2"));
    q.Close();
}

// ---- saving

void TdmContractLeases::SaveLineAllocationThresholds(int LineAllocationID, ILineAllocationThreshold& T)
{
    db::StoredProc& sp = *spSaveThresholdAlertsForLineAllocation;
    // Both thresholds use the same procedure object, so each call sets all its parameters and
    // nothing is left over from the other. The result is the ID held by the parameter after the
    // run.
    const auto save = [&](int ContactID, int ThresholdID, rtl::Currency Amount, bool Delete, bool SoftLock) {
        dbproc::SetDBIntParamValue(sp.ParamByName(LeasesParam::Id), ThresholdID);
        sp.ParamByName(LeasesParam::LineAllocationID).SetAsInteger(LineAllocationID);
        sp.ParamByName(LeasesParam::Threshold).SetAsCurrency(Amount);
        sp.ParamByName(ParamName::ContactID).SetAsInteger(ContactID);
        sp.ParamByName(LeasesParam::Delete).SetAsBoolean(Delete);
        sp.ParamByName(LeasesParam::SoftLock).SetAsBoolean(SoftLock);
        sp.ExecProc();
        return dbproc::GetDBIntParamValue(sp.ParamByName(LeasesParam::Id));
    };
    // A threshold without a contact is not sent at all, whatever its amount. A deletion goes this
    // way too, so the contact ID must still be set when the delete flag is.
    if (T.GetThresholdContactID1() > 0) {
        const int id = save(T.GetThresholdContactID1(), T.GetThresholdID1(), T.GetThresholdAmount1(), T.GetThresholdDelete1(), T.GetSoftLock1());
        // The request has been carried out; left set, it would ask for the deletion again at the
        // next save. The ID is stored as well, so that a later save names the same threshold.
        T.SetThresholdDelete1(false);
        T.SetThresholdID1(id);
    }
    if (T.GetThresholdContactID2() > 0) {
        const int id = save(T.GetThresholdContactID2(), T.GetThresholdID2(), T.GetThresholdAmount2(), T.GetThresholdDelete2(), T.GetSoftLock2());
        T.SetThresholdDelete2(false);
        T.SetThresholdID2(id);
    }
}

// The allocation itself offers the threshold values, so it is passed as both the ID's source and
// the data. It must have its ID by now, which for a new one means after the insert.
void TdmContractLeases::SaveLineAllocationThresholds(TOrvoLineAllocation& LA)
{
    SaveLineAllocationThresholds(LA.GetID(), LA);
}

// Sets what LeaseParams declares and leaves the ID to the caller, since inserts and updates treat
// it differently.
void TdmContractLeases::SetLeaseParams(db::StoredProc& Sp, const TOrvoContractLease& Lease)
{
    Sp.ParamByName(LeasesParam::ContractId).SetAsInteger(Lease.GetContractID());
    Sp.ParamByName(LeasesParam::ActiveDate).SetAsDateTime(Lease.GetActiveDate());
    dbproc::SetDBParamNullDateTimeValue(Sp.ParamByName(LeasesParam::DisconDate), Lease.GetDisconDate());
    Sp.ParamByName(LeasesParam::Description).SetAsString(Lease.GetDescription());
    if (db::Param* cutoff = Sp.Params().FindParam(QStringLiteral("@disconCutoffDate")))
        cutoff->Clear();
}

// Stores leases whose rows need nothing beyond one procedure call. The whole list is saved in one
// InTransaction body, and SetMore adds the parameters that only one kind has.
void TdmContractLeases::SaveLeases(TOrvoContractLeaseList& Leases, db::StoredProc& Insert, db::StoredProc& Update,
                                   const std::function<void(db::StoredProc&, TOrvoContractLease&)>& SetMore)
{
    InTransaction([&] {
        for (TOrvoItem* item : Leases) {
            auto& lease = static_cast<TOrvoContractLease&>(*item);
            // An ID of 0 or -1 marks a lease not stored yet; 17, for instance, leads to the
            // update.
            const bool inserting = lease.GetID() <= 0;
            db::StoredProc& sp = inserting ? Insert : Update;
            SetLeaseParams(sp, lease);
            if (SetMore)
                SetMore(sp, lease);
            // Insert and update both name this parameter Id, so one lookup serves either
            // procedure. After an insert the same reference yields the new ID.
            db::Param& id = sp.ParamByName(LeasesParam::Id);
            // The procedure object is reused along the list, and after an insert the parameter
            // holds the ID just returned. Without clearing it, the next new lease would be sent
            // with the ID of the one before.
            if (inserting)
                id.Clear();
            else
                id.SetAsInteger(lease.GetID());
            sp.ExecProc();
            if (inserting)
                lease.SetID(dbproc::GetDBIntParamValue(id));
        }
    });
}

void TdmContractLeases::SaveContractLeases(TOrvoContractLeaseList& Leases)
{
    SaveLeases(Leases, *spInsertContractLease, *spUpdateContractLease, {});
}

void TdmContractLeases::SaveInventoryAllocations(TOrvoInventoryAllocationList& Allocations)
{
    // The cast holds because the list passed in contains inventory allocations only. The inventory
    // ID is the one parameter these procedures have beyond the shared ones.
    SaveLeases(Allocations, *spInsertInventoryAllocation, *spUpdateInventoryAllocation, [](db::StoredProc& Sp, TOrvoContractLease& Lease) {
        dbproc::SetDBIntParamValue(Sp.ParamByName(LeasesParam::InventoryId), static_cast<TOrvoInventoryAllocation&>(Lease).GetInventoryID());
    });
}

// Entry point for line allocations, both on their own and as part of a contract's save. An open
// transaction on the connection is the sign of the latter.
void TdmContractLeases::SaveLineAllocations(TOrvoLineAllocationList& LineAllocations)
{
    // Inside the contract's save the contract checks before and sends after.
    if (GetDatabaseConnection()->InTransaction()) {
        SaveLineAllocationsInTransaction(LineAllocations);
        return;
    }
    // Has to be found out before saving: the inserts give the new accounts their IDs, after which
    // none of them would count as new any more.
    const bool notify = HasNewGatewayAccounts(LineAllocations);
    // The first allocation's contract supplies the customer for the whole list. There is at least
    // one entry here, since a new gateway account was found in it.
    if (notify)
        CheckGatewayAccounts(LineAllocations, LeaseContract(LineAllocations.GetAllocation(0)->GetContractID())->GetCustomerID());
    SaveLineAllocationsInTransaction(LineAllocations);
    // Comes after the save has returned, so mail is sent only when no exception left the
    // transaction.
    if (notify)
        SendQueuedNotifications();
}

void TdmContractLeases::SaveLineAllocationsInTransaction(TOrvoLineAllocationList& LineAllocations)
{
    // The answers are kept for this save only.
    FCellularContracts.emplace();
    // The stored answers have to go on both ways out. Otherwise a later save would use answers
    // from this one, even if a contract's service had changed in between.
    try {
        InTransaction([&] {
            // The list decides the order of saving, which may differ from the order in which it
            // holds the allocations.
            for (TOrvoLineAllocation* la : LineAllocations.InSaveOrder()) {
                if (la->GetID() > 0)
                    UpdateLineAllocation(*la);
                else
                    InsertLineAllocation(*la);
                // Runs after the insert or update because it needs the allocation's ID. It also
                // runs for an allocation that UpdateLineAllocation skipped as unmodified, so a
                // change to a threshold alone is still stored.
                SaveLineAllocationThresholds(*la);
            }
        });
    } catch (...) {
        FCellularContracts.reset();
        throw;
    }
    FCellularContracts.reset();
}

// The procedure must be the one for the allocation's kind. The cast below chooses between the
// gateway parameters and Roaming, and the callers choose the procedure with the same cast.
void TdmContractLeases::SetLineAllocationParams(db::StoredProc& Sp, TOrvoLineAllocation& LA, bool Inserting)
{
    SetLeaseParams(Sp, LA);
    dbproc::SetDBIntParamValue(Sp.ParamByName(LeasesParam::LineId), LA.GetLineID());
    if (auto* gw = dynamic_cast<TOrvoGatewayLineAllocation*>(&LA)) {
        // The password is kept sealed at rest.
        Sp.ParamByName(LeasesParam::Password).SetAsString(TSecretBox::Seal(gw->GetPassword()));
        Sp.ParamByName(LeasesParam::Prepaid).SetAsBoolean(gw->GetPrepaid());
        Sp.ParamByName(LeasesParam::CreditAmount).SetAsCurrency(gw->GetCreditAmount());
        Sp.ParamByName(LeasesParam::CellNo).SetAsString(gw->GetCellNo());
        Sp.ParamByName(LeasesParam::Name).SetAsString(gw->GetName());
        Sp.ParamByName(LeasesParam::EmailAddr).SetAsString(gw->GetEmailAddr());
    } else {
        Sp.ParamByName(LeasesParam::Roaming).SetAsBoolean(LA.GetRoamingPermitted());
    }
    db::Param& id = Sp.ParamByName(LeasesParam::Id);
    // Clears the ID that an earlier insert returned into this reused procedure.
    if (Inserting)
        id.Clear();
    else
        id.SetAsInteger(LA.GetID());
}

// Stores a new allocation together with its trigger number check and its exclusion, and with the
// notification in the case of a gateway account. The order inside the transaction matters, as each
// later step uses an ID set by an earlier one.
void TdmContractLeases::InsertLineAllocation(TOrvoLineAllocation& LA)
{
    auto* gateway = dynamic_cast<TOrvoGatewayLineAllocation*>(&LA);
    db::StoredProc& sp = gateway ? *spInsertGatewayLineAllocation : *spInsertLineAllocation;
    SetLineAllocationParams(sp, LA, true);
    // The customer text serves only the gateway account's notification; it
    // was read before the transaction began.
    QString customerText;
    if (gateway) {
        const int customerID = LeaseContract(LA.GetContractID())->GetCustomerID();
        // CheckGatewayAccounts keeps the text of one customer. If this contract belongs to
        // another, or nothing was prepared, the text is loaded here instead.
        customerText = customerID == FPreparedCustomerID ? FPreparedCustomerText : CustomerText(customerID);
    }
    InTransaction([&] {
        sp.ExecProc();
        // Set at once, because SaveLineAllocationExclusion below stores its row under this ID.
        LA.SetID(dbproc::GetDBIntParamValue(sp.ParamByName(LeasesParam::Id)));
        CheckDuplicateTriggerNumber(LA);
        SaveLineAllocationExclusion(LA);
        // A line ID of -1 means that the allocation came without a line, and the procedure's value
        // is taken over. A line ID already known is kept. This must come before the notification,
        // which loads the line by that ID.
        if (LA.GetLineID() == -1)
            LA.SetLineID(dbproc::GetDBIntParamValue(sp.ParamByName(LeasesParam::LineId)));
        if (gateway)
            QueueGatewayNotification(*gateway, customerText);
    });
}

void TdmContractLeases::UpdateLineAllocation(TOrvoLineAllocation& LA)
{
    // An unmodified allocation skips the trigger number check, the exclusion and the SIM moves as
    // well as the update itself.
    if (!LA.GetIsModified())
        return;
    db::StoredProc& sp = dynamic_cast<TOrvoGatewayLineAllocation*>(&LA) ? *spUpdateGatewayLineAllocation : *spUpdateLineAllocation;
    SetLineAllocationParams(sp, LA, false);
    InTransaction([&] {
        sp.ExecProc();
        CheckDuplicateTriggerNumber(LA);
        SaveLineAllocationExclusion(LA);
        // At most one SIM move is made, and the return to stock comes first. With a stock entity
        // of -1 and a relocation contract of 52 the SIM follows the line; with a stock entity of 0
        // or more it goes to stock whatever the contract; with both negative it stays where it is.
        if (LA.GetSimReturnToStockEntityID() >= 0)
            ReturnSimToStock(LA);
        else if (LA.GetRealocationContractID() >= 0)
            TransferSimWithLine(LA);
    });
}

// Called after the allocation has been written and inside the same transaction body, so the
// procedure sees the new state and a duplicate ends the save with an exception.
void TdmContractLeases::CheckDuplicateTriggerNumber(const TOrvoLineAllocation& LA)
{
    // There is nothing to ask without a line ID or a trigger number, and a lease that is not
    // active now is left out too.
    if (LA.GetLineID() == -1 || LA.GetTriggerNo().isEmpty() || !fn::LeaseIsActiveNow(LA.GetActiveDate(), LA.GetDisconDate()))
        return;
    db::StoredProc& sp = *spGetDuplicateTriggerNumberErrorForLine;
    sp.ParamByName(LeasesParam::LineId).SetAsInteger(LA.GetLineID());
    sp.ParamByName(LeasesParam::TriggerNo).SetAsString(LA.GetTriggerNo());
    // The message goes in as well as out, so the text from an earlier check would otherwise be
    // sent along with this one.
    sp.ParamByName(LeasesParam::Message).Clear();
    sp.ExecProc();
    const QString message = sp.ParamByName(LeasesParam::Message).AsString();
    // The procedure's own text becomes the error, so its wording is what the exception carries.
    if (!message.isEmpty())
        throw EOrvoException(message);
}

// A contract counts as cellular by the group of its outbound service. Outside a save there is no
// store of answers, and each call loads the contract and the service.
bool TdmContractLeases::IsCellularContract(int ContractID)
{
    if (FCellularContracts) {
        const auto known = FCellularContracts->find(ContractID);
        if (known != FCellularContracts->end())
            return known->second;
    }
    const bool cellular = LeaseService(LeaseContract(ContractID)->GetOutServiceID())->GetGroupID() == CellularGroupID;
    // Contracts that are not cellular are remembered too. For 100 allocations of one contract the
    // two loads happen once and not 100 times.
    if (FCellularContracts)
        FCellularContracts->emplace(ContractID, cellular);
    return cellular;
}

// Does nothing for contracts outside the cellular group. The allocation must already have its ID,
// so it follows the insert.
void TdmContractLeases::SaveLineAllocationExclusion(const TOrvoLineAllocation& LA)
{
    if (!IsCellularContract(LA.GetContractID()))
        return;
    db::StoredProc& sp = *spSaveLineAllocationExclusion;
    // Sent empty each time, so an ID returned by the last call is not passed back in.
    sp.ParamByName(LeasesParam::Id).Clear();
    sp.ParamByName(LeasesParam::LineAllocationID).SetAsInteger(LA.GetID());
    dbproc::SetDBIntParamValue(sp.ParamByName(LeasesParam::LineAllocExclDetailID), LA.GetExclusionDetailID());
    sp.ParamByName(ParamName::ContactID).SetAsInteger(OrvoGlobals().SessionUserID());
    sp.ExecProc();
}

// Moves the SIM from the contract's customer to the office stock and puts it under the chosen
// grouping there. The stock entity ID must be 0 or more, which UpdateLineAllocation has checked.
void TdmContractLeases::ReturnSimToStock(TOrvoLineAllocation& LA)
{
    // A SIM that is already held by the office stock customer needs no move, and no grouping is
    // created for it either.
    if (LA.GetSimLocationCustID() == LA.GetOfficeStockCustID())
        return;
    const IOrvoContractPtr contract = LeaseContract(LA.GetContractID());
    // An entity ID of 0 asks for a new grouping, made under the office stock customer with the
    // description given. Any higher ID names an existing one and is used as it is.
    if (LA.GetSimReturnToStockEntityID() == 0) {
        TOrvoEntityDescription grouping;
        grouping.SetCustID(LA.GetOfficeStockCustID());
        grouping.SetDescription(LA.GetSimReturnToStockEntityDescr());
        TdmEntities().InsertEntityDescription(grouping);
        // The two writes below need the real ID in place of the 0. Keeping it in the allocation
        // also stops a further call from creating the grouping a second time.
        LA.SetSimReturnToStockEntityID(grouping.GetID());
    }
    // First the change of customer is recorded, then the item itself is given its grouping. Both
    // run on this module's connection and so belong to the running save.
    SaveInventoryMove(GetDatabaseConnection(), contract->GetCustomerID(), LA.GetOfficeStockCustID(), LA.GetSimInventoryID(), LA.GetSimReturnToStockEntityID());
    MoveInventoryToGrouping(GetDatabaseConnection(), LA.GetSimInventoryID(), LA.GetSimReturnToStockEntityID());
}

// Gives the line to another contract as a new allocation starting at the relocation date, then
// brings the SIM along. The relocation contract ID must be 0 or more.
void TdmContractLeases::TransferSimWithLine(TOrvoLineAllocation& LA)
{
    const IOrvoContractPtr target = LeaseContract(LA.GetRealocationContractID());
    // The target contract's list must be one that makes line allocations, because the cast does
    // not check it.
    auto* moved = static_cast<TOrvoLineAllocation*>(target->GetContractLeases()->Add());
    moved->SetLineID(LA.GetLineID());
    moved->SetContractID(target->GetID());
    moved->SetActiveDate(LA.GetRealocationDT());
    // The new allocation starts without an end date.
    moved->GetDisconDate()->SetIsNull(true);
    // Joins the running transaction.
    target->Save();
    // If the target's customer already holds the SIM, only the grouping changes. With the target's
    // customer 70 and the SIM at 70, the item is regrouped; with the SIM at 45, a move from 45 to
    // 70 is recorded.
    if (target->GetCustomerID() == LA.GetSimLocationCustID())
        MoveInventoryToGrouping(GetDatabaseConnection(), LA.GetSimInventoryID(), target->GetEntityID());
    else
        SaveInventoryMove(GetDatabaseConnection(), LA.GetSimLocationCustID(), target->GetCustomerID(), LA.GetSimInventoryID(), target->GetEntityID());
}

// ---- the gateway account's e-mail road

bool TdmContractLeases::HasNewGatewayAccounts(const TOrvoContractLeaseList& Leases)
{
    // Looks at both kind and ID, so a list of ordinary line allocations or of gateway accounts
    // already stored gives false, as does an empty list.
    for (TOrvoItem* item : Leases)
        if (dynamic_cast<TOrvoGatewayLineAllocation*>(item) && item->GetID() <= 0)
            return true;
    return false;
}

// Does the work for new gateway accounts that should not wait until the transaction is open:
// reading the customer and asking about each e-mail address.
void TdmContractLeases::CheckGatewayAccounts(const TOrvoContractLeaseList& Leases, int CustomerID)
{
    // The ID is kept with the text so that InsertLineAllocation can tell whether the text belongs
    // to its own contract's customer.
    FPreparedCustomerID = CustomerID;
    FPreparedCustomerText = CustomerText(CustomerID);
    // Accounts with an ID above 0 are passed over, since their addresses were registered earlier.
    for (TOrvoItem* item : Leases)
        if (auto* gw = dynamic_cast<TOrvoGatewayLineAllocation*>(item); gw && gw->GetID() <= 0)
            TZavSmsHelper::CheckAlreadyRegistered(gw->GetEmailAddr());
}

// Builds the mail about a new gateway account and puts it in the outbox without sending it. It
// also fills in the allocation's line number and inbound service, even when there turns out to be
// no recipient.
void TdmContractLeases::QueueGatewayNotification(TOrvoGatewayLineAllocation& LA, const QString& CustomerText)
{
    IOrvoLinePtr line = TOrvoDomainObjectFactory::GetInstance().Create<IOrvoLine>();
    // The allocation may have been created without a loaded line number, so it is taken from the
    // line itself; this needs a valid line ID.
    line->Load(LA.GetLineID());
    LA.SetLineNo(line->GetLineNo());
    LA.SetInService(LeaseService(line->GetServiceID())->GetDescription());
    // A new allocation may not carry its outbound service yet. With an ID of 0 or below, the
    // contract's service is used.
    const IOrvoServiceLitePtr outService = LeaseService(LA.GetOutServiceID() > 0 ? LA.GetOutServiceID()
                                                                                : LeaseContract(LA.GetContractID())->GetOutServiceID());
    const QString recipients = outService->GetServicePasswordOptions().GetSendPasswordEmailAddr().trimmed();
    // A service with no address set up, or only blanks, gets no mail, and the save goes on as
    // usual.
    if (recipients.isEmpty())
        return;
    TMailMessage mail;
    mail.From = NoReplyAddress;
    // Semicolons and commas both separate recipients, and empty pieces are dropped: "one;;two,
    // three" gives three entries, with the blank before the last trimmed off.
    for (const QString& address : recipients.split(QRegularExpression(QStringLiteral("[;,]")), Qt::SkipEmptyParts))
        mail.Recipients << address.trimmed();
    mail.Subject = mailtext::GeneratedSubject(
        QStringLiteral("%1 %2 Password with Client Name and Orvo account").arg(outService->GetDescription(), CustomerText));
    // No password in the body.
    mail.Body = QStringLiteral("User Name: %1\r\nLine Number: %2\r\nSMS Service Type: %3")
                    .arg(LA.GetDescription(), LA.GetLineNo(), outService->GetDescription());
    // Queued on the connection that carries the save, so the mail's entry is written in the same
    // transaction as the allocation it reports.
    MailOutbox::Queue(*GetDatabaseConnection(), mail);
}

// Sends what the saves have queued. Call it once the transaction is over, as SaveLineAllocations
// does.
void TdmContractLeases::SendQueuedNotifications()
{
    db::Connection* connection = TdmBasic::SessionConnection();
    // Without a session connection nothing is sent and no error is raised.
    if (connection)
        MailOutbox::SendQueued(*connection);
}
