// Leases of contracts on the server: plain leases, line allocations (with
// their gateway accounts, spend thresholds and exclusions) and inventory
// allocations, all rows of dbo.ContractLease. Writing a lease stamps who and
// when, and keeps the contract's activation at its earliest lease. A line
// allocation sent without a line creates one (automatically numbered lines);
// one of a line another contract holds in that stretch is refused.
#include "ContractsDatabase.h"
#include "ContractRights.h"
#include "database/procedures/shell/ViewPermissionProcedures.h"
#include "LineAllocationRules.h"
#include "dbengine/ProcToolkit.h"

using namespace dbengine;
using namespace dbengine::proc;

namespace {

// The contract's discounts and master tariff are those of its latest tariff period.
const QString LeaseRowColumns = QStringLiteral(
    "l.Id, l.ContractID as ContractId, k.OutServiceID, l.Description, g.Description as GroupingDesc, "
    "tt.description as MasterTariffDesc, tp.usageDiscount as UsageDiscount, tp.channelManagementFeeDiscount, "
    "tp.packageDiscount as PackageDiscount, l.ActiveDate, l.DisconDate, "
    "l.LastModifiedDate, p.FirstName as LastModifiedByFirstName, p.LastName as LastModifiedByLastName");

// These columns use aliases from both LeaseJoins and LeaseLineJoins, so a select needs the two
// together. InService is the service of the line, while OutServiceID among the shared columns is
// that of the contract. LastCDRDate is null for a line without calls.
const QString LeaseLineColumns = QStringLiteral(
    "l.LineID, n.LineNo, fs.description as LineFutureStatus, n.TriggerNo as triggerNo, tmp.tempTriggerNo as TempTriggerNo, n.mnp, "
    "n.HuntGroupName, coalesce(tmp.Applicable, 0) as IsMtnTempTriggerApplicableForInService, n.Ported, st.description as SupplierTariffDesc, "
    "0 as AccumulatedValue, sim.InventoryID as SimInventoryID, sim.SerialNo as SimSerialNo, sim.CurrentCustID as SimLocationCustID, "
    "s.Description as InService, lt.TariffTypeID as InTariffTypeId, null as AccumulatedValueDate, "
    "(select max(cl.CallDateTime) from dbo.Calls cl where cl.LineID = l.LineID) as LastCDRDate, "
    "o.RegionalStockAccountCustID as OfficeStockCustID, os.AcctName as OfficeStockAcct, "
    "x.LineAllocExclDetailID as ExclusionDetailID, xs.Description as ExclusionStatus, "
    "xd.Description as ExclusionDetail, l.Roaming, null as FutureCancellationDate, n.softLocked as LineSoftLocked, "
    "n.CallForwardedTo, case when h.LineID is null then 0 else 1 end as HasHuntGroupCancellation, "
    "hs.Description as HuntGroupCancelStatus, h.RefNo as HuntGroupCancelRefNo, "
    // A line of a hunt group may be cancelled once.
    "case when coalesce(n.HuntGroupName, '') <> '' and h.LineID is null then 1 else 0 end as AllowHuntGroupCancel, "
    "n.NormalisedTriggerNo");

// Only the contract is an inner join; a lease without an editor, a grouping or a tariff period
// still appears. The tariff period is picked by a subquery limited to one row, because joining the
// table directly would repeat the lease for each period. Of periods starting 1 January and 1 June
// the June one is taken, even if that date is still to come; on equal dates the higher ID wins.
const QString LeaseJoins = QStringLiteral(
    "from dbo.ContractLease l join dbo.Contract k on k.ContractID = l.ContractID "
    "left join dbo.CustContact p on p.contactID = l.LastModifiedByContactID "
    "left join dbo.CustomerEntity g on g.ID = k.EntityID "
    "left join dbo.ContractOutTariffType tp on tp.ID = (select t.ID from dbo.ContractOutTariffType t where t.contractID = k.ContractID "
    " order by t.activeDate desc, t.ID desc limit 1) "
    "left join dbo.TariffType tt on tt.tariffTypeID = tp.tariffTypeID ");

// The line's supplier tariff is its latest tariff period's; its SIM the
// newest item tied to it that is not written off; the office stock account a
// SIM goes back to the regional one of the customer's office; the line's
// temporary-trigger record says whether its temporary trigger applies. What
// the rating accumulates and a line's pending cancellation are held by no
// table here: those columns stay empty.
const QString LeaseLineJoins = QStringLiteral(
    "left join dbo.Line n on n.LineID = l.LineID left join dbo.Service s on s.ServiceID = n.ServiceID "
    "left join dbo.LineTariffType lt on lt.ID = (select p.ID from dbo.LineTariffType p where p.LineID = l.LineID "
    " order by p.ActiveDate desc, p.ID desc limit 1) "
    "left join dbo.TariffType st on st.tariffTypeID = lt.TariffTypeID "
    "left join dbo.MtnTempTrigger tmp on tmp.LineID = l.LineID "
    "left join dbo.Inventory sim on sim.InventoryID = (select max(i.InventoryID) from dbo.Inventory i where i.LineID = l.LineID "
    " and i.WrittenOffDate is null) "
    "left join dbo.Customer cu on cu.CustID = k.CustID left join dbo.office o on o.officeID = cu.OfficeID "
    "left join dbo.Customer os on os.CustID = o.RegionalStockAccountCustID "
    "left join dbo.LineFutureStatus fs on fs.ID = n.LineFutureStatusID "
    "left join dbo.LineAllocationExclusion x on x.id = (select max(e.id) from dbo.LineAllocationExclusion e "
    " where e.LineAllocationID = l.Id) "
    "left join dbo.LineAllocationExclusionDetail xd on xd.id = x.LineAllocExclDetailID "
    "left join dbo.LineAllocationExclusionStatus xs on xs.id = xd.LineAllocationExclusionStatusID "
    "left join dbo.HuntGroupCancel h on h.LineID = l.LineID left join dbo.HuntGroupCancelStatus hs on hs.Id = h.StatusID ");

// These four columns come through left joins and can be null in every row, so their types are
// stated and not left to the values.
const ColumnTypes LeaseTypes = {TextColumn("GroupingDesc"), TextColumn("MasterTariffDesc"), TextColumn("LastModifiedByFirstName"),
                                TextColumn("LastModifiedByLastName")};

// Adds the line view's columns to the shared ones. A column that is added to LeaseLineColumns and
// can be null or is computed belongs here as well.
ColumnTypes LeaseLineTypes()
{
    ColumnTypes types = LeaseTypes;
    // AccumulatedValueDate and FutureCancellationDate are null in each row of the select, so this
    // list is the one place that gives them a type. AccumulatedValue is a literal 0 there and is
    // declared as a fraction here.
    for (const auto& t : ColumnTypes{TextColumn("LineFutureStatus"), TextColumn("TempTriggerNo"), BitColumn("IsMtnTempTriggerApplicableForInService"),
                                     TextColumn("SupplierTariffDesc"), FloatColumn("AccumulatedValue"), IntColumn("SimInventoryID"),
                                     TextColumn("SimSerialNo"), IntColumn("SimLocationCustID"), IntColumn("InTariffTypeId"),
                                     DateColumn("AccumulatedValueDate"), DateColumn("LastCDRDate"), IntColumn("OfficeStockCustID"),
                                     TextColumn("OfficeStockAcct"), TextColumn("ExclusionStatus"), TextColumn("ExclusionDetail"),
                                     DateColumn("FutureCancellationDate"), BitColumn("HasHuntGroupCancellation"),
                                     TextColumn("HuntGroupCancelStatus"), TextColumn("HuntGroupCancelRefNo"), BitColumn("AllowHuntGroupCancel")})
        types.insert(types.end(), t);
    return types;
}

// The filters every lease view takes; -1 or NULL is any.
void Filter(ProcContext& c, QString& Sql, QVariantList& Values)
{
    // Each condition is appended with "and", so the caller's select must already have its where
    // clause and no order by yet. The value goes in at the same step as its placeholder, which
    // keeps the two in the same order.
    if (HasId(c, QStringLiteral("@custId"))) {
        Sql += QStringLiteral(" and k.CustID = ?");
        Values << c.Arg(QStringLiteral("@custId"));
    }
    if (HasId(c, QStringLiteral("@OUTserviceId"))) {
        Sql += QStringLiteral(" and k.OutServiceID = ?");
        Values << c.Arg(QStringLiteral("@OUTserviceId"));
    }
    if (HasId(c, QStringLiteral("@contractId"))) {
        Sql += QStringLiteral(" and l.ContractID = ?");
        Values << c.Arg(QStringLiteral("@contractId"));
    }
    // A lease that ends later than now still counts as active, and one that ends exactly now does
    // not. The start is not tested, so a lease that begins in the future is listed too.
    if (c.Has(QStringLiteral("@activeOnly")) && c.ArgBool(QStringLiteral("@activeOnly"))) {
        Sql += QStringLiteral(" and (l.DisconDate is null or l.DisconDate > ?)");
        Values << QVariant::fromValue(ServerNow());
    }
}

// Run by both InsertLease and UpdateLease before they write, so a lease is not attached to a
// contract that does not exist.
void RequireLeaseContract(ProcContext& c)
{
    // Null is tested first, so the query runs only with a real number; both cases end in the same
    // message.
    if (c.IsNull(QStringLiteral("@contractId")) ||
        !c.Scalar(QStringLiteral("select count(*) from dbo.Contract where ContractID = ?"), {c.ArgInt(QStringLiteral("@contractId"))}).toInt())
        c.RaiseError(QStringLiteral("Contract %1 does not exist.").arg(c.ArgStr(QStringLiteral("@contractId"))));
}

// The contract's activation follows its earliest lease.
void StampContractActivation(ProcContext& c)
{
    // The minimum is taken from the stored rows, so this has to run after the lease has been
    // written. With leases from 1 March and 1 May the contract starts on 1 March; adding one from
    // 1 February moves it to 1 February, and shifting that one to April moves it back to 1 March.
    c.Exec(QStringLiteral("update dbo.Contract set ActiveDate = (select min(ActiveDate) from dbo.ContractLease where ContractID = ?1) "
                          "where ContractID = ?1"),
           {c.Arg(QStringLiteral("@contractId"))});
}

// The one insert behind plain leases, line allocations and inventory allocations. Which of LineID
// and InventoryID is null decides what kind of lease the row is and which view lists it. The new
// ID goes to @id and is also returned, for rows that hang on the lease.
int InsertLease(ProcContext& c, const QVariant& LineID, const QVariant& InventoryID)
{
    RequireLeaseContract(c);
    // @disconCutoffDate and @Roaming are declared by some of the calling procedures only, hence
    // the Has() tests: the others store a null cut-off date and Roaming 0.
    c.Exec(QStringLiteral("insert into dbo.ContractLease (ContractID, ActiveDate, DisconDate, DisconCutoffDate, Description, LineID, "
                          "InventoryID, Roaming, LastModifiedDate, LastModifiedByContactID) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
           {c.Arg(QStringLiteral("@contractId")), c.Arg(QStringLiteral("@activeDate")), c.Arg(QStringLiteral("@disconDate")),
            c.Has(QStringLiteral("@disconCutoffDate")) ? c.Arg(QStringLiteral("@disconCutoffDate")) : QVariant(),
            c.Arg(QStringLiteral("@description")), LineID, InventoryID,
            c.Has(QStringLiteral("@Roaming")) && c.ArgBool(QStringLiteral("@Roaming")) ? 1 : 0, QVariant::fromValue(ServerNow()), SessionUserOrNull(c)});
    // LineOrNew may have inserted a line just before, so the identity has to be read after the
    // lease's own insert to be the lease's and not the line's.
    const int id = int(c.LastIdentity());
    c.SetOutput(QStringLiteral("@id"), id);
    StampContractActivation(c);
    return id;
}

// Extra carries further assignments for the kinds of lease that have them. It must begin with a
// comma, because it is placed directly behind the last fixed assignment, and ExtraValues must hold
// one value for each of its placeholders.
void UpdateLease(ProcContext& c, const QString& Extra = {}, const QVariantList& ExtraValues = {})
{
    RequireLeaseContract(c);
    const QVariant id = c.Arg(QStringLiteral("@id"));
    // An update that matches no row is not an error in SQL, so without this test a wrong ID would
    // look like a successful save.
    if (!c.Scalar(QStringLiteral("select count(*) from dbo.ContractLease where Id = ?"), {id}).toInt())
        c.RaiseError(QStringLiteral("Lease %1 does not exist.").arg(id.toString()));
    QVariantList values{c.Arg(QStringLiteral("@contractId")), c.Arg(QStringLiteral("@activeDate")), c.Arg(QStringLiteral("@disconDate")),
                        c.Arg(QStringLiteral("@description")), QVariant::fromValue(ServerNow()), SessionUserOrNull(c)};
    // The order follows the statement: the extra assignments stand before "where Id = ?", so their
    // values go before the id. For a line allocation that makes six fixed values, then LineID and
    // Roaming, then the id, nine in all.
    values << ExtraValues << id;
    c.Exec(QStringLiteral("update dbo.ContractLease set ContractID = ?, ActiveDate = ?, DisconDate = ?, Description = ?, "
                          "LastModifiedDate = ?, LastModifiedByContactID = ?%1 where Id = ?").arg(Extra),
           values);
    StampContractActivation(c);
}

// A missing line is created for the contract's service (numbered by its ID).
QVariant LineOrNew(ProcContext& c)
{
    // A given line is used as it is and @lineId is left alone; the rest of the function runs only
    // when none was sent.
    if (HasId(c, QStringLiteral("@lineId")))
        return c.Arg(QStringLiteral("@lineId"));
    c.Exec(QStringLiteral("insert into dbo.Line (ServiceID, ReceivedDate, ActiveDate, lastModifiedDate) values (null, ?1, ?1, ?1)"),
           {QVariant::fromValue(ServerNow())});
    const qint64 line = c.LastIdentity();
    c.Exec(QStringLiteral("update dbo.Line set LineNo = cast(LineID as text) where LineID = ?"), {line});
    // Tells the client which line was created. The two insert procedures that reach this declare
    // @lineId as an output for that reason.
    c.SetOutput(QStringLiteral("@lineId"), line);
    return line;
}

// A line allocation's stretch must not overlap another contract's allocation
// of the line; an update is checked against the others, not its own row.
void RefuseAllocatedLine(ProcContext& c, const QVariant& Line, bool Update)
{
    RefuseOverlappingLineAllocation(c, Line, c.Arg(QStringLiteral("@contractId")), c.Arg(QStringLiteral("@activeDate")),
                                    c.Arg(QStringLiteral("@disconDate")), Update ? c.Arg(QStringLiteral("@id")) : QVariant());
}

// The line an insert allocates: the one given, refused while another contract
// holds it, or a new one.
QVariant AllocatableLine(ProcContext& c)
{
    // The check comes before LineOrNew. A line that has just been created needs none, since no
    // allocation can refer to it yet.
    if (HasId(c, QStringLiteral("@lineId")))
        RefuseAllocatedLine(c, c.Arg(QStringLiteral("@lineId")), false);
    return LineOrNew(c);
}

// Builds the parameter list shared by the lease writes, with the ones special to a procedure at
// the end. InsertLease and UpdateLease read the shared names, so a procedure that uses them should
// build its list here.
std::vector<ProcParam> LeaseParams(bool Update, std::vector<ProcParam> More)
{
    std::vector<ProcParam> params = {Int("@contractId"), DateTime("@activeDate"), DateTime("@disconDate").Opt(),
                                     Text("@description", 150).Opt()};
    // An update needs the ID of its row, so it is required; an insert gets the ID back, so there
    // it is an optional output.
    params.push_back(Update ? Int("@id") : Int("@id").Output().Opt());
    params.insert(params.end(), More.begin(), More.end());
    return params;
}

// The account details are the same for insert and update. Only @lineId differs: an insert may
// create the line and return it, while an update takes it as input alone. There is no @Roaming
// here, so a gateway allocation is inserted with 0 and its update leaves that column untouched.
std::vector<ProcParam> GatewayParams(bool Update)
{
    return LeaseParams(Update, {Update ? Int("@lineId").Opt() : Int("@lineId").Output().Opt(), Text("@password", 255).Opt(),
                                Bit("@prepaid").Opt(false), Money("@creditAmount").Opt(), Text("@cellNo", 30).Opt(),
                                Text("@name", 100).Opt(), Text("@emailAddr", 100).Opt()});
}

void WriteGatewayAccount(ProcContext& c, const QVariant& AllocationID)
{
    // Replacing removes the old row and writes a new one, so nothing of the old values survives.
    // Every detail is therefore passed, and one that was not sent is stored as null.
    c.Exec(QStringLiteral("insert or replace into dbo.GatewayAccount (LineAllocationID, Password, Prepaid, CreditAmount, CellNo, Name, "
                          "EmailAddr) values (?, ?, ?, ?, ?, ?, ?)"),
           {AllocationID, c.Arg(QStringLiteral("@password")), c.Arg(QStringLiteral("@prepaid")), c.Arg(QStringLiteral("@creditAmount")),
            c.Arg(QStringLiteral("@cellNo")), c.Arg(QStringLiteral("@name")), c.Arg(QStringLiteral("@emailAddr"))});
}

} // namespace

void RegisterLeasesProcedures()
{
    // The shared filters of the three lease views, with the names that Filter reads.
    const std::vector<ProcParam> viewParams = {Int("@custId").Opt(), Int("@OUTserviceId").Opt(), Int("@contractId").Opt(),
                                               Bit("@activeOnly").Opt(false)};
    RegisterProcedure(QStringLiteral("dbo.spViewContractLeases"), viewParams, [](ProcContext& c) {
        // The three views divide the leases between them: neither line nor inventory item here, an
        // inventory item in spViewInventoryAllocations, and a line without an inventory item in
        // spViewLineAllocations. A change to one of these conditions has to keep that split, or a
        // lease shows up twice or not at all.
        QString sql = QStringLiteral("select %1 %2 where l.LineID is null and l.InventoryID is null").arg(LeaseRowColumns, LeaseJoins);
        QVariantList values;
        Filter(c, sql, values);
        // The ID breaks ties between leases that start at the same moment, the later one first, so
        // the order stays the same from one call to the next.
        c.Select(sql + QStringLiteral(" order by l.ActiveDate desc, l.Id desc"), values, LeaseTypes);
    });
    RegisterProcedure(QStringLiteral("dbo.spViewInventoryAllocations"), viewParams, [](ProcContext& c) {
        // LeaseJoins ends inside the from clause, so one more join can follow it directly, ahead
        // of the where.
        QString sql = QStringLiteral("select %1, l.InventoryID, i.SerialNo %2 left join dbo.Inventory i on i.InventoryID = l.InventoryID "
                                     "where l.InventoryID is not null")
                          .arg(LeaseRowColumns, LeaseJoins);
        QVariantList values;
        Filter(c, sql, values);
        c.Select(sql + QStringLiteral(" order by l.ActiveDate desc, l.Id desc"), values, LeaseTypes);
    });
    // A copy, so that the two further parameters apply to the line view and not to the views
    // registered above.
    std::vector<ProcParam> lineViewParams = viewParams;
    lineViewParams.push_back(Bit("@orderByLineNo").Opt(false));
    lineViewParams.push_back(Int("@LineAllocationID").Opt());
    RegisterProcedure(QStringLiteral("dbo.spViewLineAllocations"), lineViewParams, [](ProcContext& c) {
        // LeaseLineJoins has to come after LeaseJoins because its conditions refer to the lease
        // and the contract that LeaseJoins brings in.
        QString sql = QStringLiteral("select %1, %2 %3 %4 where l.InventoryID is null and l.LineID is not null")
                          .arg(LeaseRowColumns, LeaseLineColumns, LeaseJoins, LeaseLineJoins);
        QVariantList values;
        Filter(c, sql, values);
        // Narrows the list to one allocation on top of the shared filters, so an ID that belongs
        // to another customer than @custId returns no row.
        if (HasId(c, QStringLiteral("@LineAllocationID"))) {
            sql += QStringLiteral(" and l.Id = ?");
            values << c.Arg(QStringLiteral("@LineAllocationID"));
        }
        // By number, the allocations of one line stand together with the newest first; otherwise
        // the newest leases come first whatever their line.
        sql += c.ArgBool(QStringLiteral("@orderByLineNo")) ? QStringLiteral(" order by n.LineNo, l.ActiveDate desc")
                                                          : QStringLiteral(" order by l.ActiveDate desc, l.Id desc");
        c.Select(sql, values, LeaseLineTypes());
    });

    RegisterProcedure(QStringLiteral("dbo.spInsertContractLease"), LeaseParams(false, {DateTime("@disconCutoffDate").Opt()}),
                      [](ProcContext& c) {
                          RequireContractSaveRight(c);
                          // With neither a line nor an inventory item the row is a plain lease.
                          InsertLease(c, {}, {});
                      });
    RegisterProcedure(QStringLiteral("dbo.spUpdateContractLease"), LeaseParams(true, {DateTime("@disconCutoffDate").Opt()}),
                      [](ProcContext& c) {
                          RequireContractSaveRight(c);
                          // Without extra assignments the update leaves LineID and InventoryID as
                          // they are, so it does not change what kind of lease the row is.
                          UpdateLease(c);
                      });
    RegisterProcedure(QStringLiteral("dbo.spInsertInventoryAllocation"), LeaseParams(false, {Int("@inventoryId").Opt()}), [](ProcContext& c) {
        RequireContractSaveRight(c);
        // Without an item both references would be null, and the row would be stored and listed as
        // a plain lease.
        if (!HasId(c, QStringLiteral("@inventoryId")))
            c.RaiseError(QStringLiteral("An inventory allocation needs an inventory item."));
        InsertLease(c, {}, c.Arg(QStringLiteral("@inventoryId")));
    });
    RegisterProcedure(QStringLiteral("dbo.spUpdateInventoryAllocation"), LeaseParams(true, {Int("@inventoryId").Opt()}), [](ProcContext& c) {
        RequireContractSaveRight(c);
        UpdateLease(c, QStringLiteral(", InventoryID = ?"), {c.Arg(QStringLiteral("@inventoryId"))});
    });
    RegisterProcedure(QStringLiteral("dbo.spInsertLineAllocation"), LeaseParams(false, {Int("@lineId").Output().Opt(), Bit("@Roaming").Opt(false)}),
                      [](ProcContext& c) {
                          RequireContractSaveRight(c);
                          // The argument is evaluated before InsertLease starts, so the line is
                          // checked or created first and its ID is ready for the lease row.
                          InsertLease(c, AllocatableLine(c), {});
                      });
    RegisterProcedure(QStringLiteral("dbo.spUpdateLineAllocation"), LeaseParams(true, {Int("@lineId").Opt(), Bit("@Roaming").Opt(false)}),
                      [](ProcContext& c) {
                          RequireContractSaveRight(c);
                          // Runs before UpdateLease, so a refused line or date leaves the stored
                          // allocation and the contract's activation as they were.
                          RefuseAllocatedLine(c, c.Arg(QStringLiteral("@lineId")), true);
                          // The two values stand in the order of the two placeholders. Roaming is
                          // stored as 1 or 0, as in InsertLease.
                          UpdateLease(c, QStringLiteral(", LineID = ?, Roaming = ?"),
                                      {c.Arg(QStringLiteral("@lineId")), c.ArgBool(QStringLiteral("@Roaming")) ? 1 : 0});
                      });
    RegisterProcedure(QStringLiteral("dbo.spInsertGatewayLineAllocation"), GatewayParams(false), [](ProcContext& c) {
        RequireContractSaveRight(c);
        // The gateway account is stored under the allocation's ID, so the lease has to be inserted
        // first.
        const int id = InsertLease(c, AllocatableLine(c), {});
        WriteGatewayAccount(c, id);
    });
    // Empty account details leave the stored ones as they are.
    RegisterProcedure(QStringLiteral("dbo.spUpdateGatewayLineAllocation"), GatewayParams(true), [](ProcContext& c) {
        RequireContractSaveRight(c);
        RefuseAllocatedLine(c, c.Arg(QStringLiteral("@lineId")), true);
        UpdateLease(c, QStringLiteral(", LineID = ?"), {c.Arg(QStringLiteral("@lineId"))});
        // The password alone decides: if it is empty, the other details are not written even when
        // they were sent. If it is given, the whole account row is replaced, so the caller has to
        // send every detail it wants kept.
        if (!c.ArgStr(QStringLiteral("@password")).isEmpty())
            WriteGatewayAccount(c, c.Arg(QStringLiteral("@id")));
    });

    // Written with the allocation in the contract's save; @ContactID is kept
    // for the client, the session's user is the one who set the exclusion.
    RegisterProcedure(QStringLiteral("dbo.spSaveLineAllocationExclusion"),
                      {Int("@id").Output().Opt(), Int("@LineAllocationID"), Int("@LineAllocExclDetailID").Opt(), Int("@ContactID").Opt()},
                      [](ProcContext& c) {
                          RequireContractSaveRight(c);
                          // Each save adds a row, and earlier ones stay as they are. The line view
                          // joins the exclusion with the highest id, so the newest row is the one
                          // that applies.
                          c.Exec(QStringLiteral("insert into dbo.LineAllocationExclusion (LineAllocationID, LineAllocExclDetailID, ContactID, "
                                                "Timestamped) values (?, ?, ?, ?)"),
                                 {c.Arg(QStringLiteral("@LineAllocationID")), c.Arg(QStringLiteral("@LineAllocExclDetailID")),
                                  SessionUserOrNull(c), QVariant::fromValue(ServerNow())});
                          c.SetOutput(QStringLiteral("@id"), c.LastIdentity());
                      });

    // Both thresholds as one row, the lower ID first; no row without thresholds.
    RegisterProcedure(QStringLiteral("dbo.spViewThresholdAlertsForLineAllocation"), {Int("@LineAllocationID")}, [](ProcContext& c) {
        // Yields one column of one threshold: %1 is the column and %2 how many rows to skip. The
        // same sort in each copy makes the columns with one suffix come from the same row. ?1
        // appears in each of them but is bound once.
        const QString one = QStringLiteral("(select %1 from dbo.LineAllocationThreshold t where t.LineAllocationID = ?1 order by t.id limit 1 offset %2)");
        QStringList columns;
        // Two rounds of six columns give the twelve that the type list below names. With stored
        // IDs 8 and 15, ThresholdID1 is 8 and ThresholdID2 is 15; with one threshold the columns
        // ending in 2 are null, and a third threshold would not be shown.
        for (int n = 0; n < 2; ++n) {
            const QString o = QString::number(n), s = QString::number(n + 1);
            // Trimming commas and spaces tidies a name with a part missing: last name "Smith"
            // without a first name gives "Smith, " and then "Smith". The aliases here must match
            // the names in the type list letter for letter.
            columns << one.arg(QStringLiteral("t.id"), o) + QStringLiteral(" as ThresholdID") + s
                    << one.arg(QStringLiteral("t.Threshold"), o) + QStringLiteral(" as ThresholdAmount") + s
                    << one.arg(QStringLiteral("t.contactID"), o) + QStringLiteral(" as ThresholdContactID") + s
                    << one.arg(QStringLiteral("(select trim(coalesce(p.LastName, '') || ', ' || coalesce(p.FirstName, ''), ', ') "
                                              "from dbo.CustContact p where p.contactID = t.contactID)"), o) +
                           QStringLiteral(" as ThresholdContact") + s
                    << one.arg(QStringLiteral("t.LastUpdated"), o) + QStringLiteral(" as ThresholdastUpdated") + s
                    << one.arg(QStringLiteral("t.softLock"), o) + QStringLiteral(" as SoftLock") + s;
        }
        // A select without a from clause returns exactly one row, and the exists condition reduces
        // that to none when the allocation has no threshold.
        c.Select(QStringLiteral("select %1 where exists (select 1 from dbo.LineAllocationThreshold where LineAllocationID = ?1)")
                     .arg(columns.join(QStringLiteral(", "))),
                 {c.Arg(QStringLiteral("@LineAllocationID"))},
                 {IntColumn("ThresholdID1"), FloatColumn("ThresholdAmount1"), IntColumn("ThresholdContactID1"), TextColumn("ThresholdContact1"),
                  DateColumn("ThresholdastUpdated1"), BitColumn("SoftLock1"), IntColumn("ThresholdID2"), FloatColumn("ThresholdAmount2"),
                  IntColumn("ThresholdContactID2"), TextColumn("ThresholdContact2"), DateColumn("ThresholdastUpdated2"), BitColumn("SoftLock2")});
    });
    // No ID inserts; @delete removes the stored threshold. @contactID is the
    // person the alert goes to. Written by the contract's save and by the
    // billing presentation's Edit Threshold.
    RegisterProcedure(QStringLiteral("dbo.spSaveThresholdAlertsForLineAllocation"),
                      {Int("@id").Output().Opt(), Int("@LineAllocationID"), Money("@Threshold").Opt(), Int("@contactID").Opt(),
                       Bit("@delete").Opt(false), Bit("@softLock").Opt(false)},
                      [](ProcContext& c) {
                          constexpr int EditThresholdPermission = 373;
                          // Wider than the other writes here: the third permission admits users
                          // who may edit thresholds without being allowed to save contracts.
                          RequireAnySessionViewPermission(c, {ContractSavePermission, CloneContractPermission, EditThresholdPermission},
                                                          QStringLiteral("You do not have permission to change a line's spend thresholds."));
                          const QVariant allocation = c.Arg(QStringLiteral("@LineAllocationID"));
                          // Deleting is handled first and returns, so the amount and contact sent
                          // along with it are ignored. Without an ID there is nothing to remove
                          // and the call still succeeds.
                          if (c.ArgBool(QStringLiteral("@delete"))) {
                              // The allocation is part of the condition, so the ID of a threshold
                              // on another allocation removes nothing.
                              if (HasId(c, QStringLiteral("@id")))
                                  c.Exec(QStringLiteral("delete from dbo.LineAllocationThreshold where id = ? and LineAllocationID = ?"),
                                         {c.Arg(QStringLiteral("@id")), allocation});
                              // The row is gone, so @id is cleared and the client does not keep an
                              // ID that a later save would try to update.
                              c.SetOutput(QStringLiteral("@id"), QVariant());
                              return;
                          }
                          // One list serves both statements. The allocation stands last because it
                          // is the fourth column of the insert and the first condition of the
                          // update, where the ID is then appended behind it.
                          const QVariantList values{c.Arg(QStringLiteral("@Threshold")), c.Arg(QStringLiteral("@contactID")),
                                                    c.ArgBool(QStringLiteral("@softLock")) ? 1 : 0, allocation};
                          // An ID of 0 or less counts as no ID, so a threshold the client has not
                          // stored yet goes on to the insert.
                          if (HasId(c, QStringLiteral("@id")) && c.ArgInt(QStringLiteral("@id")) > 0) {
                              c.Exec(QStringLiteral("update dbo.LineAllocationThreshold set Threshold = ?, contactID = ?, softLock = ? "
                                                    "where LineAllocationID = ? and id = ?"),
                                     QVariantList(values) << c.Arg(QStringLiteral("@id")));
                              return;
                          }
                          c.Exec(QStringLiteral("insert into dbo.LineAllocationThreshold (Threshold, contactID, softLock, LineAllocationID) "
                                                "values (?, ?, ?, ?)"),
                                 values);
                          // Set on an insert only; after an update @id still holds the ID the
                          // caller sent.
                          c.SetOutput(QStringLiteral("@id"), c.LastIdentity());
                      });
}
