/*
 * Loads and saves contracts with their child lists through stored procedures, and also moves
 * contracts, looks up a customer's maximum discount and reads whether a contract can be
 * disconnected. The constructor sets up the queries and procedures once; the other methods fill in
 * their parameters, run them and copy values between rows and objects. Load reads the contract row
 * first, because the child readers need its IDs. Save writes in the same direction inside one
 * transaction: the row comes first, as it yields the ID the children are stored under. If a save
 * fails, the in-memory IDs go back to what they were.
 */
#include "dm_Contracts.h"
#include "un_OrvoContract.h"
#include "contracts/leases/dm_ContractLeases.h"
#include "contracts/leases/un_GatewayLineAllocation.h"
#include "contracts/leases/un_InventoryAllocation.h"
#include "contracts/renewals/dm_ContractRenewals.h"
#include "core/data/dm_Orvo.h"
#include "core/data/un_dbProcedures.h"
#include "core/domain/un_DomainObjectFactory.h"
#include "core/session/un_Global.h"
#include "core/session/un_Orvo.h"
#include "platform/data/Connection.h"
#include "platform/data/DataSet.h"
#include "core/data/un_ParamNames.h"

#include <utility>
#include <vector>

using db::FieldType;
using db::ParamDirection;

namespace ContractsParam {
// These constants tie each parameter declared in the constructor to the places that fill it, so a
// name changed here changes on both sides. The SQL texts of the queries spell their placeholders
// out again and must be kept in step by hand. The block has to stay above ContractParams: objects
// at namespace scope in one file are initialised from top to bottom, and that list copies these
// strings.
const QString ContractID = QStringLiteral("ContractID");
const QString OutServiceID = QStringLiteral("OutServiceID");
const QString cottId = QStringLiteral("cottId");
const QString ContractTariffTypeID = QStringLiteral("ContractTariffTypeID");
const QString Add = QStringLiteral("add");
const QString StockID = QStringLiteral("StockID");
const QString Qty = QStringLiteral("Qty");
const QString Charge = QStringLiteral("Charge");
const QString ForDealer = QStringLiteral("ForDealer");
const QString DoUpdateUpsell = QStringLiteral("DoUpdateUpsell");
const QString Upsell = QStringLiteral("upsell");
const QString Selected = QStringLiteral("Selected");
const QString ClearOnceOffCompleted = QStringLiteral("ClearOnceOffCompleted");
const QString ActiveDate = QStringLiteral("activeDate");
const QString ActiveLeaseCount = QStringLiteral("activeLeaseCount");
const QString TariffTypeID = QStringLiteral("TariffTypeID");
const QString DisconDate = QStringLiteral("DisconDate");
const QString LastModifiedBy = QStringLiteral("LastModifiedBy");
const QString DiscountApplyToItemised = QStringLiteral("DiscountApplyToItemised");
const QString PackageDiscount = QStringLiteral("PackageDiscount");
const QString UsageDiscount = QStringLiteral("UsageDiscount");
const QString MgtFeeDiscount = QStringLiteral("MgtFeeDiscount");
const QString AllowChangeZavTariffType = QStringLiteral("AllowChangeZavTariffType");
const QString CommsRoutingId = QStringLiteral("commsRoutingId");
const QString Rate = QStringLiteral("rate");
const QString Delete = QStringLiteral("Delete");
const QString MaxDiscount = QStringLiteral("maxDiscount");
const QString NewCustId = QStringLiteral("newCustId");
const QString NewEntityId = QStringLiteral("newEntityId");
const QString MoveDT = QStringLiteral("MoveDT");
const QString AsOnDateTime = QStringLiteral("AsOnDateTime");
const QString Additionaldisconreason = QStringLiteral("additionaldisconreason");
const QString TrialDate = QStringLiteral("trialDate");
const QString SignedDate = QStringLiteral("signedDate");
const QString EntityID = QStringLiteral("entityID");
const QString ComparativeTariffTypeID = QStringLiteral("comparativeTariffTypeID");
const QString LastModifiedByContactID = QStringLiteral("lastModifiedByContactID");
const QString NewLineTypeID = QStringLiteral("NewLineTypeID");
const QString DisconTypeID = QStringLiteral("DisconTypeID");
const QString DisconSalesDate = QStringLiteral("DisconSalesDate");
const QString BlockChurn = QStringLiteral("blockChurn");
const QString OwnerContactID = QStringLiteral("ownerContactID");
const QString TermId = QStringLiteral("termId");
const QString BPSalesRep = QStringLiteral("BPSalesRep");
const QString FutureCancellationDate = QStringLiteral("FutureCancellationDate");
const QString RetentionContactID = QStringLiteral("RetentionContactID");
const QString LateDisconTypeID = QStringLiteral("LateDisconTypeID");
const QString DealSheetId = QStringLiteral("dealSheetId");
const QString SalesDate = QStringLiteral("SalesDate");
} // namespace ContractsParam

namespace {

// The contract row's values, in the order both procedures take them.
const db::ProcParams ContractParams{{ParamName::CustID, FieldType::Integer}, {ContractsParam::OutServiceID, FieldType::Integer},
        {ContractsParam::Additionaldisconreason, FieldType::WideString, ParamDirection::Input, 200},
        {ContractsParam::TrialDate, FieldType::DateTime}, {ContractsParam::SignedDate, FieldType::DateTime},
        {ContractsParam::DisconDate, FieldType::DateTime}, {ContractsParam::EntityID, FieldType::Integer},
        {ContractsParam::ComparativeTariffTypeID, FieldType::Integer},
        {ContractsParam::LastModifiedByContactID, FieldType::Integer}, {ContractsParam::NewLineTypeID, FieldType::Integer},
        {ContractsParam::DisconTypeID, FieldType::Integer}, {ContractsParam::DisconSalesDate, FieldType::DateTime},
        {ContractsParam::BlockChurn, FieldType::Boolean}, {ContractsParam::OwnerContactID, FieldType::Integer},
        {ContractsParam::TermId, FieldType::Integer}, {ContractsParam::BPSalesRep, FieldType::WideString, ParamDirection::Input, 50},
        {ContractsParam::FutureCancellationDate, FieldType::DateTime}, {ContractsParam::RetentionContactID, FieldType::Integer},
        {ContractsParam::LateDisconTypeID, FieldType::Integer}, {ContractsParam::ActiveDate, FieldType::DateTime},
        {ContractsParam::DealSheetId, FieldType::Integer}};

// IDs of the items a save may give new IDs, put back when it rolls back.
class TNewIDsSnapshot {
public:
    // Notes the current IDs and changes nothing, so it has to be built before the first write of a
    // save. The contract's own ID is not kept here; Save puts that one back itself.
    explicit TNewIDsSnapshot(IOrvoContract& Contract)
    {
        // A contract may have no lease list at all, in which case there is nothing to note for
        // leases.
        if (TOrvoContractLeaseList* leases = Contract.GetContractLeases())
            for (TOrvoItem* item : *leases)
                FItems.emplace_back(item, item->GetID());
        for (TOrvoItem* item : Contract.GetContractActiveLeaseCounts())
            FItems.emplace_back(item, item->GetID());
        // Tariff periods carry their ID under a different accessor than the TOrvoItem children,
        // which is why they need a list of their own.
        const IOrvoContractTariffTypeListPtr periods = Contract.GetContractTariffTypes();
        for (int i = 0; i < periods->GetCount(); ++i)
            FPeriods.emplace_back(periods->Get(i), periods->Get(i)->GetContractOutTariffTypeId());
    }
    // Goes by the remembered items and not by their position, so a list that was reordered in the
    // meantime is still put right. Calling it twice does no harm, since it writes the same IDs
    // again.
    void Restore()
    {
        // An item that was new before the save gets its old marker back. For example, a lease
        // count with ID 0 is 0 again, so the next WriteActiveLeaseCounts picks the insert
        // procedure for it.
        for (auto& [item, id] : FItems)
            item->SetID(id);
        // A period that had ID 0 and was given 57 by the server returns to 0. Left at 57, the next
        // save would send the ID of a row that was rolled back.
        for (auto& [period, id] : FPeriods)
            period->SetContractOutTariffTypeId(id);
    }

private:
    // Plain pointers to items the contract owns: no item may be deleted from its lists between the
    // constructor and Restore.
    std::vector<std::pair<TOrvoItem*, int>> FItems;
    std::vector<std::pair<IOrvoContractTariffTypeItemPtr, int>> FPeriods;
};

} // namespace



// Declares the SQL objects once, for the lifetime of the data module. The same objects serve each
// later call, and a parameter keeps its last value until it is set or cleared, so a method that
// runs one must fill in all of its input parameters every time, also those that are to be null.
TdmContracts::TdmContracts()
{
    using namespace ContractsParam;
    qryGetContract = AddQuery(QStringLiteral("qryGetContract"), QStringLiteral("exec dbo.spGetContract @ContractID = :ContractID"),
                              {{ContractID, FieldType::Integer}});
    // The contract row is stored by spInsertContract or spUpdateContract in WriteContract, not by
    // posting this dataset, so changes made to its rows stay in its cache.
    qryGetContract->SetCachedUpdates(true);
    qryViewCharges = AddQuery(QStringLiteral("qryViewCharges"),
                              QStringLiteral("exec dbo.spViewContractCharges @ContractID = :ContractID, @OutServiceID = :OutServiceID"),
                              {{ContractID, FieldType::Integer}, {OutServiceID, FieldType::Integer}});
    // DoUpdateUpsell travels beside Upsell, so that the procedure can tell an upsell that is to be
    // stored from one that was merely not sent. WriteCharges sets the two together.
    spUpdateCharges = AddStoredProc(QStringLiteral("spUpdateCharges"), QStringLiteral("dbo.spUpdateContractCharges"),
                                    {db::ReturnValue,
                                     {ContractsParam::ContractID, FieldType::Integer},
                                     {ContractsParam::StockID, FieldType::Integer},
                                     {ContractsParam::Charge, FieldType::Currency},
                                     {ContractsParam::Qty, FieldType::Integer},
                                     {ContractsParam::Upsell, FieldType::Currency},
                                     {ContractsParam::DoUpdateUpsell, FieldType::Boolean},
                                     {ContractsParam::ForDealer, FieldType::Boolean},
                                     {ContractsParam::Selected, FieldType::Boolean},
                                     {ContractsParam::ClearOnceOffCompleted, FieldType::Boolean}});
    qryViewContractActiveLeaseCounts =
        AddQuery(QStringLiteral("qryViewContractActiveLeaseCounts"),
                 QStringLiteral("exec dbo.spViewContractActiveLeaseCounts @contractId = :ContractID"), {{ContractID, FieldType::Integer}});
    // Takes no ID and declares no output parameter, unlike the update below it.
    // WriteActiveLeaseCounts therefore sets the ID parameter for the update only.
    spInsertContractActiveLeaseCount =
        AddStoredProc(QStringLiteral("spInsertContractActiveLeaseCount"), QStringLiteral("dbo.spInsertContractActiveLeaseCount"),
                      {db::ReturnValue,
                       {ContractsParam::ContractID, FieldType::Integer},
                       {ContractsParam::ActiveDate, FieldType::DateTime},
                       {ContractsParam::ActiveLeaseCount, FieldType::Integer}});
    spUpdateContractActiveLeaseCount =
        AddStoredProc(QStringLiteral("spUpdateContractActiveLeaseCount"), QStringLiteral("dbo.spUpdateContractActiveLeaseCount"),
                      {db::ReturnValue,
                       {ParamName::ID, FieldType::Integer},
                       {ContractsParam::ContractID, FieldType::Integer},
                       {ContractsParam::ActiveDate, FieldType::DateTime},
                       {ContractsParam::ActiveLeaseCount, FieldType::Integer}});
    qryViewTariffTypes = AddQuery(QStringLiteral("qryViewTariffTypes"),
                                  QStringLiteral("exec dbo.spViewContractTariffTypes @ContractID = :ContractID"),
                                  {{ContractID, FieldType::Integer}});
    // The period's ID goes both ways: a new period answers the ID it got.
    spUpdateTariffTypes = AddStoredProc(QStringLiteral("spUpdateTariffTypes"), QStringLiteral("dbo.spUpdateContractTariffType"),
                                        {db::ReturnValue,
                                         {ContractsParam::ContractID, FieldType::Integer},
                                         {ContractsParam::ContractTariffTypeID, FieldType::Integer, ParamDirection::InputOutput},
                                         {ContractsParam::TariffTypeID, FieldType::Integer},
                                         {ContractsParam::ActiveDate, FieldType::DateTime},
                                         {ContractsParam::DisconDate, FieldType::DateTime},
                                         {ContractsParam::LastModifiedBy, FieldType::Integer},
                                         {ContractsParam::DiscountApplyToItemised, FieldType::Boolean},
                                         {ContractsParam::PackageDiscount, FieldType::Currency},
                                         {ContractsParam::UsageDiscount, FieldType::Currency},
                                         {ContractsParam::MgtFeeDiscount, FieldType::Currency},
                                         {ContractsParam::AllowChangeZavTariffType, FieldType::Boolean}});
    // The parameter cottId is the ID of a tariff period, as LoadTariffTypes passes it. With
    // showUnusedRoutes fixed at 1 the rows carry a Checked column, which tells the routes in use
    // from those that are merely on offer.
    qryViewCottCdrComm = AddQuery(QStringLiteral("qryViewCottCdrComm"),
                                  QStringLiteral("exec dbo.spViewCottCdrComm @cottId = :cottId, @showUnusedRoutes = 1"),
                                  {{cottId, FieldType::Integer}});
    // There is one procedure for storing and for removing a route; the Delete flag decides which
    // of the two is meant.
    spUpdateCottCdrComm = AddStoredProc(QStringLiteral("spUpdateCottCdrComm"), QStringLiteral("dbo.spUpdateCottCdrComm"),
                                        {db::ReturnValue,
                                         {ContractsParam::cottId, FieldType::Integer},
                                         {ContractsParam::CommsRoutingId, FieldType::Integer},
                                         {ContractsParam::Rate, FieldType::Currency},
                                         {ContractsParam::Upsell, FieldType::Currency},
                                         {ContractsParam::Delete, FieldType::Boolean}});
    qryViewVASTariffTypes = AddQuery(QStringLiteral("qryViewVASTariffTypes"),
                                     QStringLiteral("exec dbo.spViewContractTariffTypesVAS @ContractID = :ContractID"),
                                     {{ContractID, FieldType::Integer}});
    // In contrast to spUpdateTariffTypes, the period ID is an input here, so nothing comes back
    // through it.
    spUpdateVASTariffTypes = AddStoredProc(QStringLiteral("spUpdateVASTariffTypes"), QStringLiteral("dbo.spUpdateContractTariffTypeVAS"),
                                           {db::ReturnValue,
                                            {ContractsParam::ContractID, FieldType::Integer},
                                            {ContractsParam::ContractTariffTypeID, FieldType::Integer},
                                            {ContractsParam::TariffTypeID, FieldType::Integer},
                                            {ContractsParam::ActiveDate, FieldType::DateTime},
                                            {ContractsParam::DisconDate, FieldType::DateTime},
                                            {ContractsParam::LastModifiedBy, FieldType::Integer}});
    // The contract ID doubles as the answer: it goes in as the contract to look up, and
    // LoadCdrExtension then tests whether it comes back null.
    spGetCdrExtensionData = AddStoredProc(QStringLiteral("spGetCdrExtensionData"), QStringLiteral("dbo.spGetCdrExtensionData"),
                                          {db::ReturnValue, {ContractsParam::ContractID, FieldType::Integer, ParamDirection::InputOutput}});
    spSetCdrExtensionData = AddStoredProc(QStringLiteral("spSetCdrExtensionData"), QStringLiteral("dbo.spAddCdrExtensionData"),
                                          {db::ReturnValue, {ContractsParam::ContractID, FieldType::Integer}, {ContractsParam::Add, FieldType::Boolean}});
    // Takes the shared row values plus two parameters: SalesDate, which is stored at the insert
    // only, and ContractID, which is sent empty and comes back with the new ID.
    spInsertContract = AddStoredProc(QStringLiteral("spInsertContract"), QStringLiteral("dbo.spInsertContract"),
                                     db::Joined<db::ProcParam>({{db::ReturnValue}, ContractParams, {{ContractsParam::SalesDate, FieldType::DateTime}, {ContractsParam::ContractID, FieldType::Integer, ParamDirection::InputOutput}}}));
    // Here ContractID is a plain input and there is no SalesDate. A value added to ContractParams
    // reaches both procedures, and WriteContract must then fill it for both.
    spUpdateContract = AddStoredProc(QStringLiteral("spUpdateContract"), QStringLiteral("dbo.spUpdateContract"),
                                     db::Joined<db::ProcParam>({{db::ReturnValue}, ContractParams, {{ContractsParam::ContractID, FieldType::Integer}}}));
    spGetCustTariffTypeMaxDiscount =
        AddStoredProc(QStringLiteral("spGetCustTariffTypeMaxDiscount"), QStringLiteral("dbo.spGetCustTariffTypeMaxDiscount"),
                      {db::ReturnValue,
                       {ParamName::CustID, FieldType::Integer},
                       {ContractsParam::TariffTypeID, FieldType::Integer},
                       {ContractsParam::MaxDiscount, FieldType::Currency, ParamDirection::InputOutput}});
    spMoveContract = AddStoredProc(QStringLiteral("spMoveContract"), QStringLiteral("dbo.spMoveContract"),
                                   {db::ReturnValue,
                                    {ContractsParam::ContractID, FieldType::Integer},
                                    {ContractsParam::NewCustId, FieldType::Integer},
                                    {ParamName::ContactID, FieldType::Integer}});
    spMoveZavContract = AddStoredProc(QStringLiteral("spMoveZavContract"), QStringLiteral("dbo.spMoveZavContract"),
                                      {db::ReturnValue,
                                       {ContractsParam::ContractID, FieldType::Integer},
                                       {ContractsParam::NewCustId, FieldType::Integer},
                                       {ContractsParam::NewEntityId, FieldType::Integer},
                                       {ContractsParam::MoveDT, FieldType::DateTime},
                                       {ParamName::ContactID, FieldType::Integer}});
    qryGetContractDisconnectableStatus = AddQuery(
        QStringLiteral("qryGetContractDisconnectableStatus"),
        QStringLiteral("exec dbo.spGetContractDisconnectableStatus @CompanyId = :CompanyId, @CustId = :CustId, "
                       "@contractId = :ContractID, @AsOnDateTime = :AsOnDateTime"),
        {{ParamName::CompanyID, FieldType::Integer},
         {ParamName::CustID, FieldType::Integer},
         {ContractID, FieldType::Integer},
         {ContractsParam::AsOnDateTime, FieldType::DateTime}});
}

TdmDataDef TdmContracts::GetDataDef() const { return {OrvoClassOf<TOrvoContract>(), QStringLiteral("Contract")}; }

// Reads nothing, but empties the two lists of tariff periods. Their rows come later, from
// LoadTariffTypes and LoadVASTariffTypes, which clear the lists again before filling them.
void TdmContracts::LoadChildLists(TOrvoContract& Contract)
{
    Contract.GetContractTariffTypes()->Clear();
    Contract.GetVASContractTariffTypes().Clear();
}

// The base class has to run first, since the steps after it take the contract ID, and for charges
// the service ID too, from the loaded object. The child steps do not read each other's results. An
// exception halfway leaves the object partly loaded, because nothing here resets it.
void TdmContracts::Load(int ID, IOrvoPersistentObject& Object)
{
    TdmData::Load(ID, Object);
    // The cast is to a reference, so an object that is not a contract raises std::bad_cast instead
    // of giving a null pointer.
    auto& contract = dynamic_cast<IOrvoContract&>(Object);
    LoadCharges(contract);
    LoadActiveLeaseCounts(contract);
    LoadLeases(contract);
    LoadTariffTypes(contract);
    // Renewals are read into a local list and handed over in one go, so a failed read leaves the
    // contract's earlier renewals in place.
    TOrvoContractRenewalList renewals;
    TdmContractRenewals().ReadRenewals(ID, renewals);
    contract.SetContractRenewals(renewals);
    LoadVASTariffTypes(contract);
    LoadCdrExtension(contract);
}

// Builds a fresh list and hands it over at the end, also when the query was skipped, so charges
// from an earlier load never linger.
void TdmContracts::LoadCharges(IOrvoContract& Contract)
{
    TOrvoChargeList charges;
    // A new contract has no ID yet, but its service may already have charges to offer. With ID -1
    // and service 7 the query runs and gets both values; with -1 and 0 there is nothing to ask
    // for, and the contract gets an empty list.
    if (Contract.GetID() > 0 || Contract.GetOutServiceID() > 0) {
        db::Query& q = *qryViewCharges;
        q.ParamByName(ContractsParam::ContractID).SetAsInteger(Contract.GetID());
        q.ParamByName(ContractsParam::OutServiceID).SetAsInteger(Contract.GetOutServiceID());
        dbproc::RefreshIt(q, false);
        for (q.First(); !q.Eof(); q.Next()) {
            ReadCharge(q, *static_cast<TOrvoCharge*>(charges.Add()));
        }
        q.Close();
    }
    Contract.SetCharges(charges);
}

void TdmContracts::ReadCharge(db::DataSet& Row, TOrvoCharge& Charge)
{
    // A charge is identified by its stock item. WriteCharges sends this same ID back as StockID,
    // together with the contract ID.
    Charge.SetID(Row.FieldByName(QStringLiteral("StockID")).AsInteger());
    Charge.SetDescription(Row.FieldByName(QStringLiteral("Description")).AsString());
    Charge.SetSelected(Row.FieldByName(QStringLiteral("Selected")).AsBoolean());
    Charge.SetQty(Row.FieldByName(QStringLiteral("Qty")).AsInteger());
    Charge.SetCharge(Row.FieldByName(QStringLiteral("Charge")).AsCurrency());
    Charge.SetDefaultCharge(Row.FieldByName(QStringLiteral("DefaultCharge")).AsCurrency());
    Charge.SetAllowEdit(Row.FieldByName(QStringLiteral("AllowEdit")).AsBoolean());
    Charge.SetOnceOff(Row.FieldByName(QStringLiteral("OnceOff")).AsBoolean());
    Charge.GetOnceOffCompleted()->Assign(dbproc::NullDateTimeOfDbField(Row.FieldByName(QStringLiteral("OnceOffCompleted"))));
    Charge.SetForDealer(Row.FieldByName(QStringLiteral("ForDealer")).AsBoolean());
    Charge.SetUpsell(Row.FieldByName(QStringLiteral("upsell")).AsCurrency());
    Charge.SetLastModifiedBy(Row.FieldByName(QStringLiteral("lastModifiedBy")).AsString());
    Charge.GetLastModified()->Assign(dbproc::NullDateTimeOfDbField(Row.FieldByName(QStringLiteral("lastModifiedDT"))));
    Charge.SetChargeComments(Row.FieldByName(QStringLiteral("ChargeComments")).AsString());
    // Comes last, so that a charge just read counts as unchanged even if one of the setters above
    // raises the flag. While it is false, WriteCharges sends no upsell.
    Charge.SetUpsellMustBeSaved(false);
}

// Unlike the charges, the counts are queried whatever the contract ID is, so a contract that is
// not stored yet also goes to the server.
void TdmContracts::LoadActiveLeaseCounts(IOrvoContract& Contract)
{
    TOrvoContractActiveLeaseCountList counts;
    db::Query& q = *qryViewContractActiveLeaseCounts;
    q.ParamByName(ContractsParam::ContractID).SetAsInteger(Contract.GetID());
    dbproc::RefreshIt(q, false);
    for (q.First(); !q.Eof(); q.Next()) {
        auto* entry = static_cast<TOrvoContractActiveLeaseCount*>(counts.Add());
        entry->SetID(q.FieldByName(QStringLiteral("id")).AsInteger());
        entry->SetActiveDate(q.FieldByName(QStringLiteral("ActiveDate")).AsDateTime());
        // The end date, the name of who entered the count and the time stamp are read for display:
        // WriteActiveLeaseCounts sends only the active date and the count, so changes to these do
        // not reach the database.
        entry->SetDisconDate(dbproc::NullDateTimeOfDbField(q.FieldByName(QStringLiteral("DisconDate"))));
        entry->SetActiveLeaseCount(dbproc::GetDBIntFieldValue(q.FieldByName(QStringLiteral("ActiveLeaseCount"))));
        entry->GetEnteredByName()->SetFirstName(q.FieldByName(QStringLiteral("EnteredByFirstName")).AsString());
        entry->GetEnteredByName()->SetLastName(q.FieldByName(QStringLiteral("EnteredByLastName")).AsString());
        entry->SetTimestamped(q.FieldByName(QStringLiteral("Timestamped")).AsDateTime());
    }
    q.Close();
    Contract.SetContractActiveLeaseCounts(counts);
}

// The kind of list the contract holds decides which reader fills it; the contract's own type is
// not looked at. The list is filled in place and must therefore exist before the load.
void TdmContracts::LoadLeases(IOrvoContract& Contract)
{
    TOrvoContractLeaseList* leases = Contract.GetContractLeases();
    if (!leases)
        return;
    TOrvoContractLeases front;
    // A dynamic_cast also accepts derived classes, so the first match wins. If one of these lists
    // derives from another, the derived one has to be tested first, or its rows would be read as
    // the more general kind. The plain list is the fallback for the rest.
    if (auto* inventory = dynamic_cast<TOrvoInventoryAllocationList*>(leases))
        front.GetInventoryAllocations(Contract.GetID(), *inventory);
    else if (auto* gateway = dynamic_cast<TOrvoGatewayLineAllocationList*>(leases))
        front.GetGatewayLineAllocations(Contract.GetID(), *gateway);
    else if (auto* lines = dynamic_cast<TOrvoLineAllocationList*>(leases))
        front.GetLineAllocations(Contract.GetID(), *lines);
    else
        front.GetContractLeases(Contract.GetID(), *leases);
}

// Works in two passes: first all periods, then the routes of each. The routes are looked up by
// period ID, and the first query is closed before they are read, so the two result sets are never
// open together. Three periods cost four queries.
void TdmContracts::LoadTariffTypes(IOrvoContract& Contract)
{
    const IOrvoContractTariffTypeListPtr periods = Contract.GetContractTariffTypes();
    // The contract's own list is filled directly, so it has to be emptied first or a second load
    // would show each period twice.
    periods->Clear();
    db::Query& q = *qryViewTariffTypes;
    q.ParamByName(ContractsParam::ContractID).SetAsInteger(Contract.GetID());
    dbproc::RefreshIt(q, false);
    for (q.First(); !q.Eof(); q.Next()) {
        auto period = std::make_shared<TOrvoContractTariffTypeItem>();
        period->SetContractOutTariffTypeId(q.FieldByName(QStringLiteral("ID")).AsInteger());
        period->SetTariffTypeID(q.FieldByName(QStringLiteral("TariffTypeID")).AsInteger());
        period->SetTariffTypeDescription(q.FieldByName(QStringLiteral("TariffTypeDescr")).AsString());
        period->SetActiveDate(q.FieldByName(QStringLiteral("ActiveDate")).AsDateTime());
        period->SetDisconDate(dbproc::NullDateTimeOfDbField(q.FieldByName(QStringLiteral("DisconDate"))));
        // Gives "Last, First". Trimming removes the blank left by a missing first name, but the
        // comma stays: "Last, " becomes "Last,".
        period->SetLastModifiedBy((q.FieldByName(QStringLiteral("LastName")).AsString() + QStringLiteral(", ") +
                                   q.FieldByName(QStringLiteral("FirstName")).AsString()).trimmed());
        period->SetLastModifiedByDate(dbproc::NullDateTimeOfDbField(q.FieldByName(QStringLiteral("LastModifiedByDate"))));
        period->SetDiscountApplyToItemised(q.FieldByName(QStringLiteral("DiscountApplyToItemised")).AsBoolean());
        // Each discount goes into both the current and the saved property, so the two are equal
        // right after a load and a later difference shows an edit. Whoever adds a discount should
        // fill both.
        const rtl::Currency package = q.FieldByName(QStringLiteral("PackageDiscount")).AsCurrency();
        const rtl::Currency usage = q.FieldByName(QStringLiteral("UsageDiscount")).AsCurrency();
        // The column has a longer name than the property and the parameter; WriteTariffTypes sends
        // the value back as MgtFeeDiscount.
        const rtl::Currency mgtFee = q.FieldByName(QStringLiteral("channelManagementFeeDiscount")).AsCurrency();
        period->SetPackageDiscount(package);
        period->SetSavedPackageDiscount(package);
        period->SetUsageDiscount(usage);
        period->SetSavedUsageDiscount(usage);
        period->SetMgtFeeDiscount(mgtFee);
        period->SetSavedMgtFeeDiscount(mgtFee);
        const db::Field& maximum = q.FieldByName(QStringLiteral("maximumDiscount"));
        // Null means no limit was set and becomes 100. A stored 0 is kept as 0, so the two cases
        // stay apart.
        period->SetTariffTypeMaximumDiscount(maximum.IsNull() ? rtl::Currency(100) : maximum.AsCurrency());
        period->SetCallRateApplicable(q.FieldByName(QStringLiteral("CallRateApplicable")).AsBoolean());
        periods->Add(period);
    }
    q.Close();
    for (int i = 0; i < periods->GetCount(); ++i) {
        const IOrvoContractTariffTypeItemPtr period = periods->Get(i);
        // The rate list is filled in place through the pointer the period hands out, which is why
        // there is no call that sets it afterwards.
        const IOrvoRateItemListPtr routes = period->GetRateList();
        routes->Clear();
        db::Query& r = *qryViewCottCdrComm;
        r.ParamByName(ContractsParam::cottId).SetAsInteger(period->GetContractOutTariffTypeId());
        dbproc::RefreshIt(r, false);
        for (r.First(); !r.Eof(); r.Next()) {
            auto route = std::make_shared<TOrvoRateItem>();
            route->SetCommsRoutingId(r.FieldByName(QStringLiteral("commsRoutingId")).AsInteger());
            route->SetRate(r.FieldByName(QStringLiteral("rate")).AsCurrency());
            route->SetUpsell(r.FieldByName(QStringLiteral("upsell")).AsCurrency());
            // Unchecked routes stay in the list as well. On a save WriteTariffTypes turns this
            // flag round into Delete, so a route that was never ticked is sent as one to remove.
            route->SetChecked(r.FieldByName(QStringLiteral("Checked")).AsBoolean());
            route->SetRoute(r.FieldByName(QStringLiteral("Route")).AsString());
            routes->Add(route);
        }
        r.Close();
    }
}

// The same pattern as LoadTariffTypes, but with a single pass, as these periods have no routes and
// no discounts. The list is held by reference, so Clear and Add work on the contract itself.
void TdmContracts::LoadVASTariffTypes(IOrvoContract& Contract)
{
    TOrvoVASContractTariffTypeList& periods = Contract.GetVASContractTariffTypes();
    periods.Clear();
    db::Query& q = *qryViewVASTariffTypes;
    q.ParamByName(ContractsParam::ContractID).SetAsInteger(Contract.GetID());
    dbproc::RefreshIt(q, false);
    for (q.First(); !q.Eof(); q.Next()) {
        // The list creates the item and keeps it; the pointer is only borrowed to fill it in. The
        // cast is unchecked and relies on the list making items of this type.
        auto* period = static_cast<TOrvoVASContractTariffTypeItem*>(periods.Add());
        period->SetID(q.FieldByName(QStringLiteral("ID")).AsInteger());
        period->SetTariffTypeID(q.FieldByName(QStringLiteral("TariffTypeID")).AsInteger());
        period->SetDescription(q.FieldByName(QStringLiteral("TariffTypeDescr")).AsString());
        period->SetActiveDate(q.FieldByName(QStringLiteral("ActiveDate")).AsDateTime());
        period->SetDisconDate(dbproc::NullDateTimeOfDbField(q.FieldByName(QStringLiteral("DisconDate"))));
        period->SetVASTariffTypeGroup(dbproc::GetDBIntFieldValue(q.FieldByName(QStringLiteral("VASTariffTypeGroupID"))));
        period->SetLastModifiedBy((q.FieldByName(QStringLiteral("LastName")).AsString() + QStringLiteral(", ") +
                                   q.FieldByName(QStringLiteral("FirstName")).AsString()).trimmed());
        period->SetLastModifiedByDate(dbproc::NullDateTimeOfDbField(q.FieldByName(QStringLiteral("LastModifiedDate"))));
    }
    q.Close();
}

// The same parameter is read after the call that was set before it. If ID 42 goes in and null
// comes back, the flag becomes false; any other value makes it true.
void TdmContracts::LoadCdrExtension(IOrvoContract& Contract)
{
    db::Param& id = spGetCdrExtensionData->ParamByName(ContractsParam::ContractID);
    id.SetAsInteger(Contract.GetID());
    spGetCdrExtensionData->ExecProc();
    Contract.setCdrExtensionData(!id.IsNull());
}

// Stores the contract and its children as one unit. The new IDs are written into the objects while
// the transaction runs, so a failure has to undo them in memory as well, which the rollback in the
// database cannot do. The exception is passed on to the caller afterwards.
void TdmContracts::Save(IOrvoPersistentObject& Object)
{
    auto& contract = dynamic_cast<IOrvoContract&>(Object);
    // Has to be taken now: WriteContract replaces the -1 with the real ID, and the handler below
    // still needs to know how the save began.
    const bool inserting = Object.GetID() == -1;
    TNewIDsSnapshot snapshot(contract);
    // A save that opens the transaction checks new gateway accounts before it
    // and sends their notifications after the commit; a nested one leaves
    // both to the save around it.
    const bool outermost = !GetDatabaseConnection()->InTransaction();
    // Settled before the writes, while new leases can still be told from stored ones. A contract
    // without a lease list needs neither the check nor the notifications.
    const bool notify = outermost && contract.GetContractLeases() &&
                        TdmContractLeases::HasNewGatewayAccounts(*contract.GetContractLeases());
    // Runs ahead of the try block: if it throws, nothing has been written and no ID has changed,
    // so there is nothing to put back.
    if (notify)
        TdmContractLeases::CheckGatewayAccounts(*contract.GetContractLeases(), contract.GetCustomerID());
    SetDataMode(inserting ? TUpdateKind::ukInsert : TUpdateKind::ukModify);
    try {
        InTransaction([&] {
            // Must stay first. For a new contract this call sets the ID, and each step below reads
            // it with GetID; earlier they would be stored under -1.
            WriteContract(contract);
            WriteCharges(contract);
            WriteActiveLeaseCounts(contract);
            WriteTariffTypes(contract);
            WriteVASTariffTypes(contract);
            spSetCdrExtensionData->ParamByName(ContractsParam::ContractID).SetAsInteger(contract.GetID());
            // The flag is sent on every save, not just when it is true, so that switching it off
            // reaches the server too. LoadCdrExtension reads it back.
            spSetCdrExtensionData->ParamByName(ContractsParam::Add).SetAsBoolean(contract.getCdrExtensionData());
            spSetCdrExtensionData->ExecProc();
            WriteLeases(contract);
            TdmContractRenewals().WriteRenewals(contract.GetID(), contract.GetContractRenewals());
        });
    } catch (...) {
        // Nothing was stored: the contract and its new items are new again.
        snapshot.Restore();
        // Without the -1 a repeated save would take the contract for a stored one and update a row
        // that does not exist. A failed update needs no such step, as its ID and mode were right
        // from the start.
        if (inserting) {
            Object.SetID(-1);
            SetDataMode(TUpdateKind::ukInsert);
        }
        throw;
    }
    // Reached only after the work in the transaction has succeeded. From here on the contract
    // counts as stored, and the next save updates it.
    SetDataMode(TUpdateKind::ukModify);
    // Stands outside the try block on purpose: an error while sending must not put back the IDs of
    // a contract that is already stored.
    if (notify)
        TdmContractLeases::SendQueuedNotifications();
}

// Fills one of two procedures through the same code, which works because both share
// ContractParams. The differences are kept in the branches on inserting: the sales date, the
// direction of the ID and the handling of an empty disconnection type.
void TdmContracts::WriteContract(IOrvoContract& Contract)
{
    // Exactly -1 marks a new contract, the same test as in Save. An ID of 0 would go to the
    // update.
    const bool inserting = Contract.GetID() == -1;
    db::StoredProc& sp = inserting ? *spInsertContract : *spUpdateContract;
    // Looks names up in whichever procedure was picked. They are written with an @ and partly in
    // another case than declared, such as "@contractid" for ContractID, so this relies on
    // ParamByName treating both spellings as one.
    auto param = [&](const char* Name) -> db::Param& { return sp.ParamByName(QString::fromLatin1(Name)); };
    dbproc::SetDBIntParamValue(param("@custid"), Contract.GetCustomerID());
    dbproc::SetDBIntParamValue(param("@outServiceid"), Contract.GetOutServiceID());
    param("@additionaldisconreason").SetAsString(Contract.GetAdditionalDisconReasons());
    dbproc::SetDBParamNullDateTimeValue(param("@trialDate"), Contract.GetTrialEndDate());
    param("@signedDate").SetAsDateTime(Contract.GetSignedDate());
    dbproc::SetDBParamNullDateTimeValue(param("@disconDate"), Contract.GetDisconDate());
    dbproc::SetDBIntParamValue(param("@entityID"), Contract.GetEntityID());
    dbproc::SetDBIntParamValue(param("@comparativeTariffTypeID"), Contract.GetComparativeTariffTypeID());
    // The user of the current session is recorded, not a value held by the contract.
    param("@lastModifiedByContactID").SetAsInteger(OrvoGlobals().SessionUserID());
    dbproc::SetDBIntParamValue(param("@NewLineTypeID"), Contract.GetNewLineType());
    // A new contract with type 0 has no disconnection type, so null is sent. On an update 0 is
    // passed to SetDBIntParamValue like any other number.
    if (inserting && Contract.GetDisconType() == 0)
        param("@DisconTypeID").Clear();
    else
        dbproc::SetDBIntParamValue(param("@DisconTypeID"), Contract.GetDisconType());
    dbproc::SetDBParamNullDateTimeValue(param("@DisconSalesDate"), Contract.GetDisconSalesDate());
    param("@blockChurn").SetAsBoolean(false);
    dbproc::SetDBIntParamValue(param("@ownerContactID"), Contract.GetOwnerContactID());
    param("@termId").SetAsInteger(Contract.GetTermId());
    // A name made up of blanks counts as none and is sent as null, so the column does not collect
    // blank strings. The parameter is declared with a length of 50.
    const QString salesRep = Contract.GetBPSalesRep().trimmed();
    if (salesRep.isEmpty())
        param("@BPSalesRep").Clear();
    else
        param("@BPSalesRep").SetAsString(salesRep);
    dbproc::SetDBParamNullDateTimeValue(param("@FutureCancellationDate"), Contract.GetFutureCancellationDate());
    dbproc::SetDBIntParamValue(param("@RetentionContactID"), Contract.GetRetentionContactID());
    dbproc::SetDBIntParamValue(param("@LateDisconTypeID"), Contract.GetLateDisconType());
    // The server derives the activation from the leases.
    param("@activeDate").Clear();
    param("@dealSheetId").Clear();
    // A reference to the parameter itself, not a copy of its value, so that the ID assigned by the
    // insert can be read from it after ExecProc.
    db::Param& id = param("@contractid");
    if (inserting) {
        // This parameter is declared for the insert only, so it must not be touched on an update.
        // A sales date changed later is therefore not stored by this method.
        param("@SalesDate").SetAsDateTime(Contract.GetSalesDate());
        id.Clear();
    } else {
        id.SetAsInteger(Contract.GetID());
    }
    sp.ExecProc();
    // The new ID goes into the contract at once, still inside the transaction, because the writers
    // that follow in Save take it from there.
    if (inserting)
        Contract.SetID(dbproc::GetDBIntParamValue(id));
}

// Sends every charge in the list, also the ones not selected: Selected goes along as a value, so
// clearing a tick is stored as well.
void TdmContracts::WriteCharges(IOrvoContract& Contract)
{
    db::StoredProc& sp = *spUpdateCharges;
    const TOrvoChargeList& charges = Contract.GetCharges();
    for (int i = 0; i < charges.Count(); ++i) {
        const TOrvoCharge* charge = charges.GetItem(i);
        sp.ParamByName(ContractsParam::ContractID).SetAsInteger(Contract.GetID());
        sp.ParamByName(ContractsParam::StockID).SetAsInteger(charge->GetID());
        sp.ParamByName(ContractsParam::Qty).SetAsInteger(charge->GetQty());
        sp.ParamByName(ContractsParam::Charge).SetAsCurrency(charge->GetCharge());
        sp.ParamByName(ContractsParam::ForDealer).SetAsBoolean(charge->GetForDealer());
        sp.ParamByName(ContractsParam::DoUpdateUpsell).SetAsBoolean(charge->GetUpsellMustBeSaved());
        // Upsell must be cleared when it is not to be saved. The parameter object is reused in the
        // loop, so otherwise the upsell of the previous charge would still be in it: after a
        // flagged charge with 12.50, an unflagged one would go out with 12.50 too.
        if (charge->GetUpsellMustBeSaved())
            sp.ParamByName(ContractsParam::Upsell).SetAsCurrency(charge->GetUpsell());
        else
            sp.ParamByName(ContractsParam::Upsell).Clear();
        sp.ParamByName(ContractsParam::Selected).SetAsBoolean(charge->GetSelected());
        sp.ParamByName(ContractsParam::ClearOnceOffCompleted).SetAsBoolean(charge->GetClearOnceOffCompleted());
        sp.ExecProc();
    }
}

// Chooses between insert and update for each entry. Entries taken out of the list are not seen
// here, as the loop covers only what the list still holds.
void TdmContracts::WriteActiveLeaseCounts(IOrvoContract& Contract)
{
    TOrvoContractActiveLeaseCountList& counts = Contract.GetContractActiveLeaseCounts();
    for (int i = 0; i < counts.Count(); ++i) {
        const TOrvoContractActiveLeaseCount* entry = counts.GetEntry(i);
        // Zero marks a new entry here, whereas a new contract has -1 and a new tariff period may
        // have any ID of 0 or below. These markers are not interchangeable.
        db::StoredProc& sp = entry->GetID() != 0 ? *spUpdateContractActiveLeaseCount : *spInsertContractActiveLeaseCount;
        if (entry->GetID() != 0)
            dbproc::SetDBIntParamValue(sp.ParamByName(ParamName::ID), entry->GetID());
        dbproc::SetDBIntParamValue(sp.ParamByName(ContractsParam::ContractID), Contract.GetID());
        sp.ParamByName(ContractsParam::ActiveDate).SetAsDateTime(entry->GetActiveDate());
        dbproc::SetDBIntParamValue(sp.ParamByName(ContractsParam::ActiveLeaseCount), entry->GetActiveLeaseCount());
        sp.ExecProc();
    }
}

// Stores each period and then its routes before going on to the next, since the routes refer to
// the period by its ID.
void TdmContracts::WriteTariffTypes(IOrvoContract& Contract)
{
    const IOrvoContractTariffTypeListPtr periods = Contract.GetContractTariffTypes();
    db::StoredProc& sp = *spUpdateTariffTypes;
    for (int i = 0; i < periods->GetCount(); ++i) {
        const IOrvoContractTariffTypeItemPtr period = periods->Get(i);
        sp.ParamByName(ContractsParam::ContractID).SetAsInteger(Contract.GetID());
        db::Param& id = sp.ParamByName(ContractsParam::ContractTariffTypeID);
        // The ID of a new period is sent as it stands, 0 or below; the same parameter brings the
        // assigned ID back.
        id.SetAsInteger(period->GetContractOutTariffTypeId());
        sp.ParamByName(ContractsParam::ActiveDate).SetAsDateTime(period->GetActiveDate());
        sp.ParamByName(ContractsParam::TariffTypeID).SetAsInteger(period->GetTariffTypeID());
        dbproc::SetDBParamNullDateTimeValue(sp.ParamByName(ContractsParam::DisconDate), period->GetDisconDate());
        sp.ParamByName(ContractsParam::LastModifiedBy).SetAsInteger(OrvoGlobals().SessionUserID());
        sp.ParamByName(ContractsParam::DiscountApplyToItemised).SetAsBoolean(period->GetDiscountApplyToItemised());
        sp.ParamByName(ContractsParam::PackageDiscount).SetAsCurrency(period->GetPackageDiscount());
        sp.ParamByName(ContractsParam::UsageDiscount).SetAsCurrency(period->GetUsageDiscount());
        sp.ParamByName(ContractsParam::MgtFeeDiscount).SetAsCurrency(period->GetMgtFeeDiscount());
        // Declared for the procedure but given no value by this save, so it is sent as null.
        sp.ParamByName(ContractsParam::AllowChangeZavTariffType).Clear();
        sp.ExecProc();
        // A period stored by this save takes its new ID before its routes go.
        if (period->GetContractOutTariffTypeId() <= 0 && !id.IsNull())
            period->SetContractOutTariffTypeId(id.AsInteger());
        // A period without a rate list is complete at this point. The continue skips only its
        // routes; the next period is still written.
        const IOrvoRateItemListPtr routes = period->GetRateList();
        if (!routes)
            continue;
        for (int r = 0; r < routes->GetCount(); ++r) {
            const IOrvoRateItemPtr route = routes->Get(r);
            db::StoredProc& rp = *spUpdateCottCdrComm;
            rp.ParamByName(ContractsParam::cottId).SetAsInteger(period->GetContractOutTariffTypeId());
            rp.ParamByName(ContractsParam::CommsRoutingId).SetAsInteger(route->GetCommsRoutingId());
            rp.ParamByName(ContractsParam::Rate).SetAsCurrency(route->GetRate());
            rp.ParamByName(ContractsParam::Upsell).SetAsCurrency(route->GetUpsell());
            // The opposite of Checked: a ticked route is stored with its rate and upsell, an
            // unticked one is sent with Delete set to true. All routes go out on each save,
            // changed or not.
            rp.ParamByName(ContractsParam::Delete).SetAsBoolean(!route->GetChecked());
            rp.ExecProc();
        }
    }
}

// Sends every period in the list. The description and the group that LoadVASTariffTypes reads are
// not sent back; they have no parameter in the procedure.
void TdmContracts::WriteVASTariffTypes(IOrvoContract& Contract)
{
    const TOrvoVASContractTariffTypeList& periods = Contract.GetVASContractTariffTypes();
    db::StoredProc& sp = *spUpdateVASTariffTypes;
    for (TOrvoItem* item : periods) {
        auto* period = static_cast<TOrvoVASContractTariffTypeItem*>(item);
        sp.ParamByName(ContractsParam::ContractID).SetAsInteger(Contract.GetID());
        sp.ParamByName(ContractsParam::ContractTariffTypeID).SetAsInteger(period->GetID());
        sp.ParamByName(ContractsParam::ActiveDate).SetAsDateTime(period->GetActiveDate());
        sp.ParamByName(ContractsParam::TariffTypeID).SetAsInteger(period->GetTariffTypeID());
        dbproc::SetDBParamNullDateTimeValue(sp.ParamByName(ContractsParam::DisconDate), period->GetDisconDate());
        sp.ParamByName(ContractsParam::LastModifiedBy).SetAsInteger(OrvoGlobals().SessionUserID());
        sp.ExecProc();
    }
}

void TdmContracts::WriteLeases(IOrvoContract& Contract)
{
    TOrvoContractLeaseList* leases = Contract.GetContractLeases();
    if (!leases)
        return;
    // The leases of a new contract could not know its ID before WriteContract ran, so it is
    // stamped on each of them now, before any of them is saved.
    for (TOrvoItem* item : *leases)
        static_cast<TOrvoContractLease*>(item)->SetContractID(Contract.GetID());
    TOrvoContractLeases front;
    // Counterpart of LoadLeases, with the line test first and no branch for gateway lists. A
    // gateway list is saved with the line allocations if its class derives from
    // TOrvoLineAllocationList, and by the plain lease save otherwise.
    if (auto* lines = dynamic_cast<TOrvoLineAllocationList*>(leases))
        front.SaveLineAllocations(*lines);
    else if (auto* inventory = dynamic_cast<TOrvoInventoryAllocationList*>(leases))
        front.SaveInventoryAllocations(*inventory);
    else
        front.SaveContractLeases(*leases);
}

rtl::Currency TdmContracts::GetMaxDiscountForCustTariffType(int CustID, int TariffTypeID)
{
    db::StoredProc& sp = *spGetCustTariffTypeMaxDiscount;
    sp.ParamByName(ParamName::CustID).SetAsInteger(CustID);
    sp.ParamByName(ContractsParam::TariffTypeID).SetAsInteger(TariffTypeID);
    // This parameter goes in as well as out, so the result of the previous call would be sent
    // along if it were not cleared.
    sp.ParamByName(ContractsParam::MaxDiscount).Clear();
    sp.ExecProc();
    return sp.ParamByName(ContractsParam::MaxDiscount).AsCurrency();
}

// Works on the database alone. A contract object that is already loaded keeps its old customer
// until it is loaded again, and saving it before that would write the old customer ID back.
void TdmContracts::MoveContract(int ContractID, int NewCustID, int ContactID)
{
    InTransaction([&] {
        spMoveContract->ParamByName(ContractsParam::ContractID).SetAsInteger(ContractID);
        spMoveContract->ParamByName(ContractsParam::NewCustId).SetAsInteger(NewCustID);
        spMoveContract->ParamByName(ParamName::ContactID).SetAsInteger(ContactID);
        spMoveContract->ExecProc();
    });
}

// Does the same through another procedure, which also takes the new entity and the date and time
// of the move. Here too, loaded objects are left as they are.
void TdmContracts::MoveTEXcontract(int ContractID, int NewCustID, int NewEntityID, int ContactID, rtl::TDateTime MoveDT)
{
    InTransaction([&] {
        spMoveZavContract->ParamByName(ContractsParam::ContractID).SetAsInteger(ContractID);
        spMoveZavContract->ParamByName(ContractsParam::NewCustId).SetAsInteger(NewCustID);
        spMoveZavContract->ParamByName(ContractsParam::NewEntityId).SetAsInteger(NewEntityID);
        spMoveZavContract->ParamByName(ContractsParam::MoveDT).SetAsDateTime(MoveDT);
        spMoveZavContract->ParamByName(ParamName::ContactID).SetAsInteger(ContactID);
        spMoveZavContract->ExecProc();
    });
}

// Collects the answer in a local object and copies it to the caller's at the end. If the query
// throws, Status is untouched; if it returns no row, Status gets the defaults of a fresh object,
// so nothing from an earlier call remains in it.
void TdmContracts::GetContractDisconnectableStatus(IContractDisconnectableStatus& Status, int CompanyID, int CustID,
                                                   int ContractID, const INullDateTimePtr& AsOnDT)
{
    TContractDisconnectableStatus found;
    db::Query& q = *qryGetContractDisconnectableStatus;
    dbproc::SetDBIntParamValue(q.ParamByName(ParamName::CompanyID), CompanyID);
    dbproc::SetDBIntParamValue(q.ParamByName(ParamName::CustID), CustID);
    dbproc::SetDBIntParamValue(q.ParamByName(ContractsParam::ContractID), ContractID);
    dbproc::SetDBParamNullDateTimeValue(q.ParamByName(ContractsParam::AsOnDateTime), AsOnDT);
    dbproc::RefreshIt(q, false);
    // Only the first row is read; any further ones are ignored.
    if (!q.Eof()) {
        const int status = q.FieldByName(QStringLiteral("billingStatusId")).AsInteger();
        // The number comes from the server, so its range is checked before the cast: 0 to 3 are
        // taken over as they are, while 4 or -1 becomes bsUnknown. A new status needs the upper
        // limit raised here, or it will be reported as unknown.
        found.SetbillingStatusId(status >= 0 && status <= 3 ? TBillingStatus(status) : TBillingStatus::bsUnknown);
        found.SetbillingStatus(q.FieldByName(QStringLiteral("billingStatus")).AsString());
        found.SetMinDisconDate(dbproc::NullDateTimeOfDbField(q.FieldByName(QStringLiteral("MinDisconDate"))));
        found.SetAccShortDesc(q.FieldByName(QStringLiteral("AccShortDesc")).AsString());
        found.SetAccountCode(q.FieldByName(QStringLiteral("AccountCode")).AsString());
        found.SetbillingStartedDT(dbproc::NullDateTimeOfDbField(q.FieldByName(QStringLiteral("billingStartedDT"))));
        found.SetbillingDoneDT(dbproc::NullDateTimeOfDbField(q.FieldByName(QStringLiteral("billingDoneDT"))));
        found.Setapplicable(q.FieldByName(QStringLiteral("applicable")).AsBoolean());
    }
    q.Close();
    Status.AssignFrom(found);
}
