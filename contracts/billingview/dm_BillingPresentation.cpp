/*
 * Reads a customer's services, groupings, contracts, charges and inventory through SQL Server
 * procedures into tree nodes, runs the tree's searches and writes groupings back. The constructor
 * declares the queries and procedures with their parameters; the other methods fill in the
 * parameters, run them and copy the rows. Loading goes down by level: a service node from
 * LoadServices gives LoadGroupings its service ID, and a grouping node gives LoadContracts and
 * LoadInventory their key. The query objects are shared between calls, so each call sets all the
 * parameters of its query and closes it after the walk. An ID of -1 marks a grouping or contract
 * not yet stored.
 */
#include "dm_BillingPresentation.h"
#include "core/data/un_ParamNames.h"
#include "contracts/contract/dm_Contracts.h"
#include "contracts/contract/un_IOrvoContract.h"
#include "contracts/leases/un_ContractLease.h"
#include "contracts/periods/un_ContractTariffTypes.h"
#include "core/data/un_dbProcedures.h"
#include "core/domain/un_DomainObjectFactory.h"
#include "core/domain/un_Exceptions.h"
#include "core/session/un_Orvo.h"
#include "parties/groupings/dm_Entities.h"
#include "parties/groupings/un_Entities.h"
#include "platform/data/DataSet.h"
#include "platform/data/ParamDecls.h"

namespace BillingPresentationParam {
// The names are shared by the declarations in the constructor and the ParamByName calls, which
// must agree. Those without @ are placeholders in query text, those with @ are stored procedure
// parameters. A method argument of the same name, such as CustID, hides the constant inside that
// method, even after a using directive, so the constant must be qualified there.
const QString CustID = QStringLiteral("CustID");
const QString ServiceID = QStringLiteral("ServiceID");
const QString ShowDisconnectedGroupings = QStringLiteral("ShowDisconnectedGroupings");
const QString GroupingID = QStringLiteral("groupingID");
const QString ActiveAndSignedOnly = QStringLiteral("activeAndSignedOnly");
const QString OutServiceID = QStringLiteral("OutServiceID");
const QString ContractID = QStringLiteral("ContractID");
const QString ShowDisconnectedServices = QStringLiteral("ShowDisconnectedServices");
const QString ForActiveAndSignedContractsOnly = QStringLiteral("ForActiveAndSignedContractsOnly");
const QString EntityIDParam = QStringLiteral("EntityID");
const QString InventoryID = QStringLiteral("InventoryID");
const QString ExpiryDate = QStringLiteral("ExpiryDate");
const QString ShowDisconnectedContracts = QStringLiteral("ShowDisconnectedContracts");
const QString RefNo = QStringLiteral("refno");
// A separate constant from ExpiryDate because the contract search spells its placeholder in lower
// case.
const QString FindExpiryDate = QStringLiteral("expirydate");
const QString DisconnectedContracts = QStringLiteral("disconnectedcontracts");
const QString LineNo = QStringLiteral("lineno");
const QString ActiveOnly = QStringLiteral("activeOnly");
const QString SerialNo = QStringLiteral("serialno");
const QString IMEI = QStringLiteral("imei");
const QString AtCustID = QStringLiteral("@CustID");
const QString AtDescription = QStringLiteral("@Description");
const QString AtEntityID = QStringLiteral("@EntityID");
const QString AtIsEmpty = QStringLiteral("@IsEmpty");
const QString AtUsageID = QStringLiteral("@CustomerTracking_UsageID");
const QString AtContractID = QStringLiteral("@ContractID");
const QString AtInventoryID = QStringLiteral("@InventoryID");
const QString AtMayAllocate = QStringLiteral("@MayAllocate");
const QString Percent = QStringLiteral("%");
} // namespace BillingPresentationParam

// Unity batches put several modules' file-local names side by side.
namespace BillingPresentationRows {

// Closes the query however the walk over its rows ends.
struct TClosing {
    // Declared before the query is run, so an exception from running it or from reading a row
    // closes it as well. The query is only referenced and must outlive this object.
    db::Query& Query;
    ~TClosing() { Query.Close(); }
};

QString Text(const db::DataSet& Row, const char* Name) { return Row.FieldByName(QLatin1String(Name)).AsString(); }
bool Flag(const db::DataSet& Row, const char* Name) { return dbproc::GetDBFieldAsBoolean(Row.FieldByName(QLatin1String(Name))); }
// Fills the date object that the node already holds instead of handing it a new one.
void Date(const db::DataSet& Row, const char* Name, const INullDateTimePtr& Into)
{
    dbproc::SetNullDateTimeFromDbField(Into, Row.FieldByName(QLatin1String(Name)));
}
int Int(const db::DataSet& Row, const char* Name) { return dbproc::GetDBIntFieldValue(Row.FieldByName(QLatin1String(Name))); }

// A search text without a wildcard of the user's matches inside.
QString Wrapped(const QString& Text)
{
    // 123 becomes %123%, while 12% stays as typed and so matches only at the start. An empty text
    // becomes %%.
    return Text.contains(BillingPresentationParam::Percent) ? Text : BillingPresentationParam::Percent + Text + BillingPresentationParam::Percent;
}


} // namespace BillingPresentationRows


// Each parameter list has to name exactly the placeholders of its SQL text. Nothing is run here;
// the methods below set the values and execute.
TdmBillingPresentation::TdmBillingPresentation()
{
    using namespace BillingPresentationParam;
    using db::FieldType;
    qryViewGroupings = AddQuery(QStringLiteral("qryViewGroupings"),
                                QStringLiteral("exec dbo.spViewGroupingsForBillingPresentation @CustID = :CustID, @ServiceID = :ServiceID, "
                                               "@ShowDisconnectedGroupings = :ShowDisconnectedGroupings"),
                                {{CustID, FieldType::Integer}, {ServiceID, FieldType::Integer}, {ShowDisconnectedGroupings, FieldType::Boolean}});
    qryViewContracts = AddQuery(QStringLiteral("qryViewContracts"),
                                QStringLiteral("exec dbo.spViewContractsForBillingPresentation @groupingID = :groupingID, "
                                               "@activeAndSignedOnly = :activeAndSignedOnly, @OutServiceID = :OutServiceID"),
                                {{GroupingID, FieldType::Integer}, {ActiveAndSignedOnly, FieldType::Boolean}, {OutServiceID, FieldType::Integer}});
    qryViewCharges = AddQuery(QStringLiteral("qryViewCharges"),
                              QStringLiteral("EXEC dbo.spViewContractCharges @ContractID = :ContractID, @OutServiceID = :OutServiceID"),
                              {{ContractID, FieldType::Integer}, {OutServiceID, FieldType::Integer}});
    qryViewServices = AddQuery(QStringLiteral("qryViewServices"),
                               QStringLiteral("exec dbo.spViewServicesForBillingPresentation @CustID = :CustID, "
                                              "@ShowDisconnectedServices = :ShowDisconnectedServices, "
                                              "@ForActiveAndSignedContractsOnly = :ForActiveAndSignedContractsOnly"),
                               {{CustID, FieldType::Integer}, {ShowDisconnectedServices, FieldType::Boolean},
                                {ForActiveAndSignedContractsOnly, FieldType::Boolean}});
    qryViewInventory = AddQuery(QStringLiteral("qryViewInventory"),
                                QStringLiteral("exec dbo.spViewInventoryForBillingPresentation @EntityID = :EntityID, @OutServiceID = :OutServiceID"),
                                {{EntityIDParam, FieldType::Integer}, {OutServiceID, FieldType::Integer}});
    qryViewInventoryForCustomer = AddQuery(QStringLiteral("qryViewInventoryForCustomer"),
                                           QStringLiteral("exec dbo.spViewInventoryForCustomer @custId = :CustID"),
                                           {{CustID, FieldType::Integer}});
    qryViewInventoryTrans = AddQuery(QStringLiteral("qryViewInventoryTrans"),
                                     QStringLiteral("exec dbo.spViewInventoryTransForInventory @InventoryID = :InventoryID"),
                                     {{InventoryID, FieldType::Integer}});
    qryViewContractExpiryDates = AddQuery(QStringLiteral("qryViewContractExpiryDates"),
                                          QStringLiteral("exec dbo.spViewContractExpiryDates @custID = :CustID, @serviceid = :ServiceID"),
                                          {{CustID, FieldType::Integer}, {ServiceID, FieldType::Integer}});
    qryViewContractsForExpiryDate = AddQuery(QStringLiteral("qryViewContractsForExpiryDate"),
                                             QStringLiteral("exec dbo.spViewContractsForExpiryDate @CustID = :CustID, @ExpiryDate = :ExpiryDate, "
                                                            "@ShowDisconnectedContracts = :ShowDisconnectedContracts"),
                                             {{CustID, FieldType::Integer}, {ExpiryDate, FieldType::DateTime},
                                              {ShowDisconnectedContracts, FieldType::Boolean}});
    qryViewCustServiceContractsAndCharges =
        AddQuery(QStringLiteral("qryViewCustServiceContractsAndCharges"),
                 QStringLiteral("EXEC dbo.spViewCustServiceContractsAndCharges @CustID = :CustID, @OutServiceID = :OutServiceID"),
                 {{CustID, FieldType::Integer}, {OutServiceID, FieldType::Integer}});
    // One query serves two searches, by reference number and by expiry date. Each search sets its
    // own criterion and clears the other.
    qryFindContracts = AddQuery(QStringLiteral("qryFindContracts"),
                                QStringLiteral("exec dbo.spFindContractsForBillingPresentation @custid = :CustID, @refno = :refno, "
                                               "@expirydate = :expirydate, @disconnectedcontracts = :disconnectedcontracts"),
                                {{CustID, FieldType::Integer}, {RefNo, FieldType::WideString}, {FindExpiryDate, FieldType::DateTime},
                                 {DisconnectedContracts, FieldType::Boolean}});
    qryFindLineAllocations = AddQuery(QStringLiteral("qryFindLineAllocations"),
                                      QStringLiteral("exec dbo.spFindLineAllocationsForBillingPresentation @custid = :CustID, "
                                                     "@lineno = :lineno, @activeOnly = :activeOnly"),
                                      {{CustID, FieldType::Integer}, {LineNo, FieldType::WideString}, {ActiveOnly, FieldType::Boolean}});
    // Also shared by two searches: the serial number and the IMEI are separate parameters, of
    // which the search not asked for is passed as null.
    qryFindInventory = AddQuery(QStringLiteral("qryFindInventory"),
                                QStringLiteral("exec dbo.spFindInventoryForBillingPresentation @custid = :CustID, @serialno = :serialno, "
                                               "@imei = :imei"),
                                {{CustID, FieldType::Integer}, {SerialNo, FieldType::WideString}, {IMEI, FieldType::WideString}});
    using db::ParamDirection;
    // @EntityID is input and output, since the new grouping's key comes back through it. The
    // description is declared with the same size that CheckGroupingDescriptionSize enforces, so a
    // text that passes the check fits the parameter.
    spInsertEntity = AddStoredProc(QStringLiteral("spInsertEntity"), QStringLiteral("dbo.spInsertEntity"),
                                   {db::ReturnValue,
                                    {AtCustID, FieldType::Integer},
                                    {AtDescription, FieldType::WideString, ParamDirection::Input, GroupingDescriptionSize},
                                    {AtEntityID, FieldType::Integer, ParamDirection::InputOutput}});
    spUpdateEntity = AddStoredProc(QStringLiteral("spUpdateEntity"), QStringLiteral("dbo.spUpdateEntity"),
                                   {db::ReturnValue,
                                    {AtEntityID, FieldType::Integer},
                                    {AtCustID, FieldType::Integer},
                                    {AtDescription, FieldType::WideString, ParamDirection::Input, GroupingDescriptionSize}});
    spDeleteEntity = AddStoredProc(QStringLiteral("spDeleteEntity"), QStringLiteral("dbo.spDeleteEntity"),
                                   {db::ReturnValue, {AtEntityID, FieldType::Integer}});
    // The answer comes back in @IsEmpty, not as a row or as the return value, so this runs as a
    // procedure and not as a query.
    spCheckIsEmptyGrouping = AddStoredProc(QStringLiteral("spCheckIsEmptyGrouping"), QStringLiteral("dbo.spCheckIsEmptyGrouping"),
                                           {db::ReturnValue, {AtEntityID, FieldType::Integer},
                                            {AtIsEmpty, FieldType::Boolean, ParamDirection::InputOutput}});
    // Keyed by the customer's usage record, which is a service node's ID, and not by its
    // ServiceID.
    spCheckIsEmptyService = AddStoredProc(QStringLiteral("spCheckIsEmptyService"), QStringLiteral("dbo.spCheckIsEmptyService"),
                                          {db::ReturnValue, {AtUsageID, FieldType::Integer},
                                           {AtIsEmpty, FieldType::Boolean, ParamDirection::InputOutput}});
    spDeleteCustomerTrackingUsage = AddStoredProc(QStringLiteral("spDeleteCustomerTrackingUsage"),
                                                  QStringLiteral("dbo.spDeleteCustomerTrackingUsage"),
                                                  {db::ReturnValue, {AtUsageID, FieldType::Integer}});
    spUpdateContractEntityItem = AddStoredProc(QStringLiteral("spUpdateContractEntityItem"), QStringLiteral("dbo.spUpdateContractEntityItem"),
                                               {db::ReturnValue, {AtContractID, FieldType::Integer}, {AtEntityID, FieldType::Integer}});
    spUpdateInventoryEntityItem = AddStoredProc(QStringLiteral("spUpdateInventoryEntityItem"), QStringLiteral("dbo.spUpdateInventoryEntityItem"),
                                                {db::ReturnValue, {AtInventoryID, FieldType::Integer}, {AtEntityID, FieldType::Integer}});
    // The customer parameter takes its name from the shared ParamName constants and not from the
    // list above; CustMayBeAllocatedLines has to use the same one.
    spCustMayBeAllocateLines = AddStoredProc(QStringLiteral("spCustMayBeAllocateLines"), QStringLiteral("dbo.spCustMayBeAllocateLines"),
                                             {db::ReturnValue, {ParamName::CustID, FieldType::Integer},
                                              {AtMayAllocate, FieldType::Boolean, ParamDirection::InputOutput}});
}

// Constructor and destructor are defined here, where TOrvoChargeList is a complete type, as
// deleting the owned list requires.
TBPContractWithCharges::TBPContractWithCharges() = default;
TBPContractWithCharges::~TBPContractWithCharges() = default;

// The list is created at first use, so callers always get a valid one. It stays the property of
// this object; SetCharges copies into it and does not take over the list passed in.
TOrvoChargeList& TBPContractWithCharges::GetCharges()
{
    if (!FCharges)
        FCharges = std::make_unique<TOrvoChargeList>();
    return *FCharges;
}

void TBPContractWithCharges::SetCharges(const TOrvoChargeList& Value) { GetCharges().Assign(Value); }

void TBPContractWithCharges::Assign(const TOrvoItem& Source)
{
    // The grouping and the charges are copied only from a source of this same class; any other
    // source supplies just its TOrvoItem part.
    if (const auto* other = dynamic_cast<const TBPContractWithCharges*>(&Source)) {
        FGrouping = other->FGrouping;
        // A source that never created its list counts as having no charges, so the target's old
        // ones are cleared and not left standing.
        if (other->FCharges)
            SetCharges(*other->FCharges);
        else
            GetCharges().Clear();
    }
    TOrvoItem::Assign(Source);
}

// The item class tells the base list what to create, so Add makes contracts with charges, as
// LoadCustServiceContractsAndCharges expects.
TBPContractWithChargesList::TBPContractWithChargesList() : TOrvoItemList(TOrvoItemClass::Of<TBPContractWithCharges>()) {}

// Appends to the list without clearing it, so the caller passes an empty one for a fresh load. The
// rows are followed by one extra node for whatever has no service.
void TdmBillingPresentation::LoadServices(int CustID, bool ShowDisconnectedServices, TServiceNodeList& Services,
                                          bool ForActiveAndSignedContractsOnly)
{
    using namespace BillingPresentationRows;
    // Without a customer the list stays as it was; not even the node for no service is added.
    if (CustID == -1)
        return;
    db::Query& q = *qryViewServices;
    q.ParamByName(BillingPresentationParam::CustID).SetAsInteger(CustID);
    q.ParamByName(BillingPresentationParam::ShowDisconnectedServices).SetAsBoolean(ShowDisconnectedServices);
    q.ParamByName(BillingPresentationParam::ForActiveAndSignedContractsOnly).SetAsBoolean(ForActiveAndSignedContractsOnly);
    {
        TClosing closing{q};
        dbproc::RefreshIt(q, false);
        for (q.First(); !q.Eof(); q.Next()) {
            auto* node = Services.Add(new TServiceNode);
            // Two different keys: ID is the customer's usage record, which IsServiceEmpty and
            // DeleteService need, while ServiceID names the service itself and filters the
            // groupings.
            node->SetID(Int(q, "ID"));
            node->SetCustID(CustID);
            node->SetServiceID(Int(q, "ServiceID"));
            node->SetDescription(Text(q, "Description"));
            node->SetEstimatedTurnover(q.FieldByName(QStringLiteral("EstimatedTurnover")).AsCurrency());
            Date(q, "SignedDate", node->GetSignedDate());
            Date(q, "LastModifiedDate", node->GetLastModifiedDate());
            node->LastModifiedBy() = {Text(q, "FirstName"), Text(q, "LastName")};
            node->SetPickupCode(Text(q, "PABXPickupCode"));
            node->SetIsActiveService(Flag(q, "IsActiveService"));
        }
    }
    // Always the last node, with -1 for both IDs, so a customer with two services gets three nodes
    // and one without services still gets this one.
    auto* none = Services.Add(new TServiceNode);
    none->SetID(-1);
    none->SetCustID(CustID);
    none->SetServiceID(-1);
    none->SetDescription(TServiceNode::NoServiceDescription);
}

// Appends the groupings under the given service. The service ID goes through SetDBIntParamValue,
// unlike the service in LoadContracts, which is passed as a plain integer even when it is -1.
void TdmBillingPresentation::LoadGroupings(int CustID, TServiceNode& Service, TGroupingNodeList& Groupings, bool ShowDisconnectedGroupings)
{
    using namespace BillingPresentationParam;
    db::Query& q = *qryViewGroupings;
    dbproc::SetDBIntParamValue(q.ParamByName(BillingPresentationParam::CustID), CustID);
    dbproc::SetDBIntParamValue(q.ParamByName(ServiceID), Service.GetServiceID());
    q.ParamByName(BillingPresentationParam::ShowDisconnectedGroupings).SetAsBoolean(ShowDisconnectedGroupings);
    BillingPresentationRows::TClosing closing{q};
    dbproc::RefreshIt(q, false);
    for (q.First(); !q.Eof(); q.Next()) {
        auto* node = Groupings.Add(new TGroupingNode);
        node->SetID(dbproc::GetDBIntFieldValue(q.FieldByName(QStringLiteral("ID"))));
        node->SetDescription(BillingPresentationRows::Text(q, "Description"));
        // The link to the service lets code climb from a grouping, or from something below it, to
        // the service it is shown under.
        node->SetParent(&Service);
    }
}

// Appends the grouping's contracts, each complete with its charges and with the flags that decide
// which commands the popup menu offers.
void TdmBillingPresentation::LoadContracts(TGroupingNode& Grouping, bool ActiveAndSignedOnly, TContractNodeList& Contracts, int OutServiceID)
{
    using namespace BillingPresentationParam;
    db::Query& q = *qryViewContracts;
    q.ParamByName(GroupingID).SetAsInteger(Grouping.GetID());
    q.ParamByName(BillingPresentationParam::ActiveAndSignedOnly).SetAsBoolean(ActiveAndSignedOnly);
    // -1 goes as it is: any service.
    q.ParamByName(BillingPresentationParam::OutServiceID).SetAsInteger(OutServiceID);
    BillingPresentationRows::TClosing closing{q};
    dbproc::RefreshIt(q, false);
    for (q.First(); !q.Eof(); q.Next()) {
        auto* node = Contracts.Add(new TContractNode);
        node->SetID(dbproc::GetDBIntFieldValue(q.FieldByName(QStringLiteral("contractID"))));
        node->SetOutServiceID(dbproc::GetDBIntFieldValue(q.FieldByName(QStringLiteral("OutServiceID"))));
        node->SetMasterTariffDescription(BillingPresentationRows::Text(q, "masterTariffDesc"));
        BillingPresentationRows::Date(q, "activeDate", node->GetActiveDate());
        BillingPresentationRows::Date(q, "disconDate", node->GetDisconDate());
        BillingPresentationRows::Date(q, "lastModified", node->GetLastModifiedDate());
        node->LastModifiedBy() = {BillingPresentationRows::Text(q, "firstName"), BillingPresentationRows::Text(q, "lastName")};
        // UpdateCommands reads this flag and the two Allow flags below to enable cloning, changing
        // the service and moving, so the permissions are as fresh as the last load.
        node->SetIsClonable(BillingPresentationRows::Flag(q, "Clonable"));
        node->SetParent(&Grouping);
        // Runs a second query while this one is still open, which works on the rows because the
        // charges have a query object of their own. It costs one call per contract: a grouping
        // with 40 contracts takes 41.
        LoadCharges(node->GetID(), node->GetCharges());
        node->SetIsFutureDisconnected(BillingPresentationRows::Flag(q, "IsFutureDisconnected"));
        node->SetAllowChangeService(BillingPresentationRows::Flag(q, "AllowChangeService"));
        node->SetAllowMoveContract(BillingPresentationRows::Flag(q, "AllowMoveContract"));
        BillingPresentationRows::Date(q, "FutureCancellationDate", node->GetFutureCancellationDate());
    }
}

// Replaces the contents of the list. It is cleared before the ID is tested, so an unsaved contract
// with ID -1 ends up with no charges and not with those of an earlier load.
void TdmBillingPresentation::LoadCharges(int ContractID, TOrvoChargeList& Charges)
{
    Charges.Clear();
    if (ContractID <= 0)
        return;
    db::Query& q = *qryViewCharges;
    q.ParamByName(BillingPresentationParam::ContractID).SetAsInteger(ContractID);
    // The charges are asked for by contract alone; the service is passed as -1 whatever service
    // the contract has.
    q.ParamByName(BillingPresentationParam::OutServiceID).SetAsInteger(-1);
    BillingPresentationRows::TClosing closing{q};
    dbproc::RefreshIt(q, false);
    for (q.First(); !q.Eof(); q.Next()) {
        // The result also holds charges that are not selected for the contract; only the selected
        // ones become items.
        if (!BillingPresentationRows::Flag(q, "Selected"))
            continue;
        // The cast relies on TOrvoChargeList creating TOrvoCharge items.
        auto* charge = static_cast<TOrvoCharge*>(Charges.Add());
        TdmContracts::ReadCharge(q, *charge);
        // FindField is used so that the column may be absent: the charge then keeps what
        // ReadCharge gave it. The same goes for the maximum below.
        if (const db::Field* min = q.FindField(QStringLiteral("MinCharge")))
            charge->SetMinCharge(min->AsCurrency());
        if (const db::Field* max = q.FindField(QStringLiteral("MaxCharge")))
            charge->SetMaxCharge(max->AsCurrency());
    }
}

// Reads the row the query stands on and does not move it, so both inventory loads can share it
// inside their own loops. With WithAllocatable false the Allocatable column is not touched and the
// node keeps its initial value.
void TdmBillingPresentation::ReadInventoryRow(db::Query& q, TInventoryNode& Node, bool WithAllocatable)
{
    using namespace BillingPresentationRows;
    Node.SetID(Int(q, "inventoryID"));
    Node.SetDescription(Text(q, "inventorydescription"));
    Node.SetSerialNo(Text(q, "serialNo"));
    Node.SetIMEI(Text(q, "imei"));
    Date(q, "allocatedDate", Node.GetAllocatedDate());
    Node.AllocatedBy() = {Text(q, "allocatedByFirstName"), Text(q, "allocatedByLastName")};
    if (WithAllocatable)
        Node.SetAllocatable(Flag(q, "Allocatable"));
    Node.SetHTbarcodeNumber(Text(q, "HTbarcodeNumber"));
    Node.SetAllowSimSwop(Flag(q, "AllowSimSwop"));
    Node.SetGrouping(Text(q, "Grouping"));
    Node.SetProvisioningGrouping(Text(q, "ProvisioningGrouping"));
    // A missing position is stored as 0, so the node cannot tell null from a stored 0.
    const db::Field& position = q.FieldByName(QStringLiteral("ProvisioningPosition"));
    Node.SetProvisioningPosition(position.IsNull() ? 0 : position.AsInteger());
    Node.SetInTransit(Flag(q, "InTransit"));
    Node.SetFaulty(Flag(q, "Faulty"));
}

// Appends the items of one grouping, limited by service. The service goes through
// SetDBIntParamValue here, whereas LoadContracts sends its value unchanged.
void TdmBillingPresentation::LoadInventory(TGroupingNode& Grouping, int OutServiceID, TInventoryNodeList& Inventory)
{
    db::Query& q = *qryViewInventory;
    q.ParamByName(BillingPresentationParam::EntityIDParam).SetAsInteger(Grouping.GetID());
    dbproc::SetDBIntParamValue(q.ParamByName(BillingPresentationParam::OutServiceID), OutServiceID);
    BillingPresentationRows::TClosing closing{q};
    dbproc::RefreshIt(q, false);
    for (q.First(); !q.Eof(); q.Next()) {
        auto* node = Inventory.Add(new TInventoryNode);
        ReadInventoryRow(q, *node, true);
        node->SetParent(&Grouping);
    }
}

// Loads across all groupings of the customer. The nodes get no parent and no Allocatable flag
// here; the grouping is known only by the text that ReadInventoryRow copies.
void TdmBillingPresentation::LoadInventoryForCustomer(int CustID, TInventoryNodeList& Inventory)
{
    db::Query& q = *qryViewInventoryForCustomer;
    q.ParamByName(BillingPresentationParam::CustID).SetAsInteger(CustID);
    BillingPresentationRows::TClosing closing{q};
    dbproc::RefreshIt(q, false);
    for (q.First(); !q.Eof(); q.Next())
        ReadInventoryRow(q, *Inventory.Add(new TInventoryNode), false);
}

// Clears the list first, unlike the other node loads, so loading the same item again replaces its
// transactions and does not double them.
void TdmBillingPresentation::LoadInventoryTrans(TInventoryNode& Inventory, TInventoryTranNodeList& Trans)
{
    using namespace BillingPresentationRows;
    Trans.Clear();
    db::Query& q = *qryViewInventoryTrans;
    q.ParamByName(BillingPresentationParam::InventoryID).SetAsInteger(Inventory.GetID());
    TClosing closing{q};
    dbproc::RefreshIt(q, false);
    for (q.First(); !q.Eof(); q.Next()) {
        auto* node = Trans.Add(new TInventoryTranNode);
        node->SetID(Int(q, "InvTranID"));
        node->SetTransactionNo(Text(q, "TransactionNo"));
        node->AllocatedBy() = {Text(q, "FirstName"), Text(q, "LastName")};
        node->SetSourceAcctName(Text(q, "SrcAcctName"));
        node->SetDestAcctName(Text(q, "DestAcctName"));
        node->SetInTransit(Flag(q, "InTransit"));
        node->SetDescription(Text(q, "Description"));
        Date(q, "Timestamped", node->GetTimestamped());
        // Each transaction hangs under the item it belongs to, so the item has to outlive the
        // list.
        node->SetParent(&Inventory);
    }
}

// Appends one node per row, holding a date and the number of contracts behind it. The nodes get no
// ID; the date is what LoadContractsForExpiryDate takes to fetch the contracts.
void TdmBillingPresentation::LoadContractExpiryDates(int CustID, TServiceNode& Service, TExpiryDateNodeList& ExpiryDates)
{
    using namespace BillingPresentationRows;
    db::Query& q = *qryViewContractExpiryDates;
    q.ParamByName(BillingPresentationParam::CustID).SetAsInteger(CustID);
    db::Param& service = q.ParamByName(BillingPresentationParam::ServiceID);
    // Both of these IDs are sent as null; any other service ID is sent as it is.
    if (Service.GetServiceID() == -1 || Service.GetServiceID() == -2)
        service.Clear();
    else
        service.SetAsInteger(Service.GetServiceID());
    TClosing closing{q};
    dbproc::RefreshIt(q, false);
    for (q.First(); !q.Eof(); q.Next()) {
        auto* node = ExpiryDates.Add(new TExpiryDateNode);
        Date(q, "ExpiryDate", node->GetExpiryDate());
        node->SetNoOfContracts(Int(q, "ContractCount"));
        node->SetBillInArrears(Flag(q, "BillInArrears"));
        node->SetParent(&Service);
    }
}

// Fills fewer fields than LoadContracts: no charges, no service, no parent and none of the flags
// for cloning, moving or changing the service. Code that depends on those cannot take them from
// nodes loaded here.
void TdmBillingPresentation::LoadContractsForExpiryDate(int CustID, const INullDateTimePtr& ExpiryDate, TContractNodeList& Contracts,
                                                        bool ShowDisconnectedContracts)
{
    using namespace BillingPresentationRows;
    db::Query& q = *qryViewContractsForExpiryDate;
    q.ParamByName(BillingPresentationParam::CustID).SetAsInteger(CustID);
    // The date may itself be null, so it is passed by the helper that knows null dates and not by
    // a plain setter.
    dbproc::SetDBParamNullDateTimeValue(q.ParamByName(BillingPresentationParam::ExpiryDate), ExpiryDate);
    q.ParamByName(BillingPresentationParam::ShowDisconnectedContracts).SetAsBoolean(ShowDisconnectedContracts);
    TClosing closing{q};
    dbproc::RefreshIt(q, false);
    for (q.First(); !q.Eof(); q.Next()) {
        auto* node = Contracts.Add(new TContractNode);
        node->SetID(Int(q, "contractID"));
        node->SetMasterTariffDescription(Text(q, "masterTariffDesc"));
        Date(q, "activeDate", node->GetActiveDate());
        Date(q, "disconDate", node->GetDisconDate());
        Date(q, "lastModified", node->GetLastModifiedDate());
        node->LastModifiedBy() = {Text(q, "firstName"), Text(q, "lastName")};
        Date(q, "FutureCancellationDate", node->GetFutureCancellationDate());
    }
}

// Replaces the contents of the list with the customer's contracts for one service. These are plain
// items for a listing and not tree nodes, so no parent is set.
void TdmBillingPresentation::LoadCustServiceContractsAndCharges(int CustID, int OutServiceID, TBPContractWithChargesList& Contracts)
{
    using namespace BillingPresentationRows;
    Contracts.Clear();
    db::Query& q = *qryViewCustServiceContractsAndCharges;
    q.ParamByName(BillingPresentationParam::CustID).SetAsInteger(CustID);
    q.ParamByName(BillingPresentationParam::OutServiceID).SetAsInteger(OutServiceID);
    TClosing closing{q};
    dbproc::RefreshIt(q, false);
    for (q.First(); !q.Eof(); q.Next()) {
        TBPContractWithCharges* item = Contracts.Add();
        item->SetID(Int(q, "ContractID"));
        item->SetDescription(Text(q, "TariffType"));
        item->SetGrouping(Text(q, "Grouping"));
        const db::Field& activation = q.FieldByName(QStringLiteral("LatestActivationDate"));
        // A null activation date becomes 0.0, so readers of the item must take 0 as no activation
        // and not as a real date.
        item->SetLatestActivationDate(activation.IsNull() ? rtl::TDateTime(0.0) : activation.AsDateTime());
        item->SetDealSheetDescription(Text(q, "DealSheetDescription"));
        // As in LoadContracts, this runs on the separate charges query for each row while the
        // outer query stays open.
        LoadCharges(item->GetID(), item->GetCharges());
    }
}

// Shared end of all the searches: the caller has set the parameters, this runs the query and
// collects the places. The old results go first, so a search without hits leaves an empty list.
void TdmBillingPresentation::FindRows(db::Query& q, TBPSearchResultList& Results)
{
    using namespace BillingPresentationRows;
    Results.clear();
    TClosing closing{q};
    dbproc::RefreshIt(q, false);
    // The braces fill the result by position: service, grouping, contract, inventory. All four are
    // integers, so a changed order would still compile and lead the tree to the wrong place. The
    // hits keep the order of the rows.
    for (q.First(); !q.Eof(); q.Next())
        Results.push_back({Int(q, "ServiceID"), Int(q, "GroupingID"), Int(q, "ContractID"), Int(q, "InventoryID")});
}

// The number is searched as text, so 45 is sent as %45% and can match in the middle of a longer
// reference number.
void TdmBillingPresentation::FindContractRefNo(int CustID, int RefNo, TBPSearchResultList& Results, bool DisconnectedContracts)
{
    using namespace BillingPresentationParam;
    db::Query& q = *qryFindContracts;
    q.ParamByName(BillingPresentationParam::CustID).SetAsInteger(CustID);
    q.ParamByName(BillingPresentationParam::RefNo).SetAsString(BillingPresentationRows::Wrapped(QString::number(RefNo)));
    // The query object keeps its values between calls. Without this, the date of an earlier expiry
    // search would still be set and would restrict this one.
    q.ParamByName(FindExpiryDate).Clear();
    q.ParamByName(BillingPresentationParam::DisconnectedContracts).SetAsBoolean(DisconnectedContracts);
    FindRows(q, Results);
}

// Counterpart of FindContractRefNo on the same query: here the date is the criterion.
void TdmBillingPresentation::FindContractExpiryDate(int CustID, const INullDateTimePtr& ExpiryDate, TBPSearchResultList& Results,
                                                    bool DisconnectedContracts)
{
    using namespace BillingPresentationParam;
    db::Query& q = *qryFindContracts;
    q.ParamByName(BillingPresentationParam::CustID).SetAsInteger(CustID);
    // Drops the number that an earlier search by reference may have left in the shared query.
    q.ParamByName(RefNo).Clear();
    dbproc::SetDBParamNullDateTimeValue(q.ParamByName(FindExpiryDate), ExpiryDate);
    q.ParamByName(BillingPresentationParam::DisconnectedContracts).SetAsBoolean(DisconnectedContracts);
    FindRows(q, Results);
}

// The line number is wrapped like the other search texts, so part of a number is enough.
// ActiveOnly is handed to the procedure; no row is filtered out here.
void TdmBillingPresentation::FindLineAllocation(int CustID, const QString& LineNo, TBPSearchResultList& Results, bool ActiveOnly)
{
    db::Query& q = *qryFindLineAllocations;
    q.ParamByName(BillingPresentationParam::CustID).SetAsInteger(CustID);
    q.ParamByName(BillingPresentationParam::LineNo).SetAsString(BillingPresentationRows::Wrapped(LineNo));
    q.ParamByName(BillingPresentationParam::ActiveOnly).SetAsBoolean(ActiveOnly);
    FindRows(q, Results);
}

// Uses the inventory query with the serial number alone; FindInventoryIMEI is its counterpart.
void TdmBillingPresentation::FindInventorySerialNo(int CustID, const QString& SerialNo, TBPSearchResultList& Results)
{
    db::Query& q = *qryFindInventory;
    q.ParamByName(BillingPresentationParam::CustID).SetAsInteger(CustID);
    q.ParamByName(BillingPresentationParam::SerialNo).SetAsString(BillingPresentationRows::Wrapped(SerialNo));
    // Set to null so that an IMEI from an earlier search does not also have to match.
    q.ParamByName(BillingPresentationParam::IMEI).Clear();
    FindRows(q, Results);
}

void TdmBillingPresentation::FindInventoryIMEI(int CustID, const QString& IMEI, TBPSearchResultList& Results)
{
    db::Query& q = *qryFindInventory;
    q.ParamByName(BillingPresentationParam::CustID).SetAsInteger(CustID);
    // Set to null for the same reason as the IMEI in the serial number search.
    q.ParamByName(BillingPresentationParam::SerialNo).Clear();
    q.ParamByName(BillingPresentationParam::IMEI).SetAsString(BillingPresentationRows::Wrapped(IMEI));
    FindRows(q, Results);
}

// The limit is inclusive: a text of exactly GroupingDescriptionSize characters passes and one more
// is refused. It stands apart from the full check because CloneContracts tests just the length of
// the names it builds.
void TdmBillingPresentation::CheckGroupingDescriptionSize(const QString& Description)
{
    if (Description.size() > GroupingDescriptionSize)
        throw EOrvoException(QStringLiteral("The grouping description \"%1\" is longer than %2 characters")
                                 .arg(Description).arg(GroupingDescriptionSize));
}

// The cheap tests come first, and the database is asked about duplicates only for a text that is
// neither blank nor too long. Trimming serves the blank test alone; the text is compared and saved
// with its spaces.
void TdmBillingPresentation::CheckGroupingDescription(int CustID, const QString& Description, int ExceptID)
{
    if (Description.trimmed().isEmpty())
        throw EOrvoException(QStringLiteral("Description may not be empty"));
    CheckGroupingDescriptionSize(Description);
    const IIdentityDescriptionPtr found = TdmEntities().GetEntityFromCustByDescription(CustID, Description);
    // ExceptID lets a grouping keep its own description: saving grouping 7 finds 7 and passes,
    // while finding 9 is refused. A new grouping passes -1, which excludes nothing, since only IDs
    // above 0 count as found.
    if (found && found->getId() > 0 && found->getId() != ExceptID)
        throw EOrvoException(QStringLiteral("Grouping \"%1\" already exists").arg(Description));
}

// Inserts or updates depending on the node's ID. The description is checked before either, and a
// refusal leaves by exception with nothing written.
void TdmBillingPresentation::SaveGrouping(int CustID, TGroupingNode& Grouping)
{
    using namespace BillingPresentationParam;
    CheckGroupingDescription(CustID, Grouping.GetDescription(), Grouping.GetID());
    if (Grouping.GetID() == -1) {
        db::StoredProc& sp = *spInsertEntity;
        sp.ParamByName(AtCustID).SetAsInteger(CustID);
        sp.ParamByName(AtDescription).SetAsString(Grouping.GetDescription());
        // The parameter is also an input, so the key returned by the previous insert is removed
        // before the call.
        sp.ParamByName(AtEntityID).Clear();
        sp.ExecProc();
        // With the new key in the node, saving it again takes the update branch and does not
        // insert a second grouping.
        Grouping.SetID(dbproc::GetDBIntParamValue(sp.ParamByName(AtEntityID)));
        return;
    }
    db::StoredProc& sp = *spUpdateEntity;
    sp.ParamByName(AtEntityID).SetAsInteger(Grouping.GetID());
    sp.ParamByName(AtCustID).SetAsInteger(CustID);
    sp.ParamByName(AtDescription).SetAsString(Grouping.GetDescription());
    sp.ExecProc();
}

// Deletes without asking whether the grouping is empty; IsGroupingEmpty is a separate question.
// The node itself stays in memory until the tree is rebuilt.
void TdmBillingPresentation::DeleteGrouping(TGroupingNode& Grouping)
{
    spDeleteEntity->ParamByName(BillingPresentationParam::AtEntityID).SetAsInteger(Grouping.GetID());
    spDeleteEntity->ExecProc();
}

namespace BillingPresentationRows {
// Runs a check procedure on one key and answers its @IsEmpty.
bool IsEmpty(db::StoredProc& Check, const QString& KeyParam, int Key)
{
    Check.ParamByName(KeyParam).SetAsInteger(Key);
    // An input and output parameter still holds the last answer. Clearing it keeps the result for
    // one grouping or service from being sent in with the next check.
    Check.ParamByName(BillingPresentationParam::AtIsEmpty).Clear();
    Check.ExecProc();
    return Check.ParamByName(BillingPresentationParam::AtIsEmpty).AsBoolean();
}
} // namespace BillingPresentationRows

bool TdmBillingPresentation::IsGroupingEmpty(TGroupingNode& Grouping)
{
    // Groupings are stored as entities, so the node's ID is the entity key.
    return BillingPresentationRows::IsEmpty(*spCheckIsEmptyGrouping, BillingPresentationParam::AtEntityID, Grouping.GetID());
}

bool TdmBillingPresentation::IsServiceEmpty(TServiceNode& Service)
{
    // Passes the node's ID, the usage record, and not its ServiceID; both are integers, so a
    // mix-up would compile and check some other record.
    return BillingPresentationRows::IsEmpty(*spCheckIsEmptyService, BillingPresentationParam::AtUsageID, Service.GetID());
}

// Removes the customer's usage record for the service and not the service itself. As with
// groupings, whether it is empty is not tested here.
void TdmBillingPresentation::DeleteService(TServiceNode& Service)
{
    spDeleteCustomerTrackingUsage->ParamByName(BillingPresentationParam::AtUsageID).SetAsInteger(Service.GetID());
    spDeleteCustomerTrackingUsage->ExecProc();
}

// Writes only the database: the node keeps its old parent, so the tree shows the contract in its
// new place after a reload, as DropOn does with RefreshView.
void TdmBillingPresentation::SaveContractGrouping(TContractNode& Contract, int GroupingID)
{
    db::StoredProc& sp = *spUpdateContractEntityItem;
    sp.ParamByName(BillingPresentationParam::AtContractID).SetAsInteger(Contract.GetID());
    sp.ParamByName(BillingPresentationParam::AtEntityID).SetAsInteger(GroupingID);
    sp.ExecProc();
}

// Same contract as SaveContractGrouping, for an inventory item: the stored grouping changes and
// the node's parent does not.
void TdmBillingPresentation::SaveInventoryGrouping(TInventoryNode& Inventory, int GroupingID)
{
    db::StoredProc& sp = *spUpdateInventoryEntityItem;
    sp.ParamByName(BillingPresentationParam::AtInventoryID).SetAsInteger(Inventory.GetID());
    sp.ParamByName(BillingPresentationParam::AtEntityID).SetAsInteger(GroupingID);
    sp.ExecProc();
}

bool TdmBillingPresentation::CustMayBeAllocatedLines(int CustID)
{
    db::StoredProc& sp = *spCustMayBeAllocateLines;
    sp.ParamByName(ParamName::CustID).SetAsInteger(CustID);
    // Cleared for the same reason as @IsEmpty above: the answer for the customer asked before must
    // not go in with this call.
    sp.ParamByName(BillingPresentationParam::AtMayAllocate).Clear();
    sp.ExecProc();
    return sp.ParamByName(BillingPresentationParam::AtMayAllocate).AsBoolean();
}

// Makes NumberOfCopies copies of a contract, each in a new grouping of its own with a running
// number. Site with 3 copies from number 5 gives Site 5, Site 6 and Site 7. With 0 copies both
// loops are skipped and nothing is written.
void TdmBillingPresentation::CloneContracts(IOrvoContract& Source, const QString& GroupingDescription, int NumberOfCopies,
                                            int FirstGroupingNumber)
{
    // Refused before anything is written rather than cut by the server.
    for (int i = 0; i < NumberOfCopies; ++i) {
        // Every name is tested, not just the first, because the number can grow by a digit: from 9
        // with 2 copies, Site 9 has 6 characters and Site 10 has 7.
        CheckGroupingDescriptionSize(GroupingDescription + QLatin1Char(' ') + QString::number(FirstGroupingNumber + i));
    }
    // All groupings and contracts are written inside a single transaction, not one for each copy.
    InTransaction([&] {
        for (int i = 0; i < NumberOfCopies; ++i) {
            TOrvoEntity grouping;
            grouping.SetCustID(Source.GetCustomerID());
            grouping.SetDescription(GroupingDescription + QLatin1Char(' ') + QString::number(FirstGroupingNumber + i));
            // The grouping has to be inserted before its contract is saved, because the copy takes
            // the grouping's new ID below.
            TdmEntities().InsertEntity(grouping);

            IOrvoContractPtr copy = TOrvoDomainObjectFactory::GetInstance().Create<IOrvoContract>();
            // Each copy is loaded afresh from the database by ID, so Source is not altered and its
            // unsaved changes are not copied, apart from the sales date set below.
            copy->Load(Source.GetID());
            // Has to follow Load, which brings in the original's data. With -1 the copy counts as
            // a new contract and does not stand for the original.
            copy->SetID(-1);
            copy->SetEntityID(-1);
            // A copy starts without an active date, whatever the original has.
            copy->SetActiveDate(CreateNullDateTime());
            // The copy does not take over the original's leases. The list may be null, hence the
            // test.
            if (TOrvoContractLeaseList* leases = copy->GetContractLeases())
                leases->Clear();
            // The tariff periods are kept, but their stored keys are reset so that they no longer
            // point to the original's records.
            if (IOrvoContractTariffTypeListPtr periods = copy->GetContractTariffTypes())
                for (int p = 0; p < periods->GetCount(); ++p)
                    periods->Get(p)->SetContractOutTariffTypeId(-1);
            // Taken from the Source object in memory, so a sales date set there but not yet saved
            // reaches every copy.
            copy->SetSalesDate(Source.GetSalesDate());
            // Replaces the -1 set above, so the copy is saved into the grouping made in this round
            // of the loop.
            copy->SetEntityID(grouping.GetID());
            copy->Save();
        }
    });
}
