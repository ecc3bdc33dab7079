// Bulk SIM allocation on the server. A contract is unallocated while it is
// not disconnected at the activation and holds no line allocation in force
// then; contracts are handed out oldest first. A serial number matches a
// stocked SIM that carries a line not allocated now: exactly, else by its
// ending (scanners and people type the last digits). The allocation checks
// again what the client saw, so that a SIM or contract taken meanwhile fails
// the whole batch instead of allocating twice.
#include "LineAllocationsToContractsDatabase.h"
#include "LineAllocationRules.h"
#include "database/procedures/shell/ViewPermissionProcedures.h"
#include "dbengine/ProcToolkit.h"

using namespace dbengine;
using namespace dbengine::proc;

namespace {

const QString UnallocatedContracts = QStringLiteral(
    "from dbo.Contract k where k.CustID = ? and k.OutServiceID = ? and (k.DisconDate is null or k.DisconDate > ?) "
    "and not exists (select 1 from dbo.ContractLease l where l.ContractID = k.ContractID and l.LineID is not null "
    "and (l.DisconDate is null or l.DisconDate > ?))");

// The activation the contracts are counted at; now when none is given.
QVariant ActiveAt(ProcContext& c, const QString& Name)
{
    return c.IsNull(Name) ? QVariant::fromValue(ServerNow()) : c.Arg(Name);
}

QVariantList UnallocatedValues(ProcContext& c, const QString& ActiveName)
{
    const QVariant at = ActiveAt(c, ActiveName);
    return {c.Arg(QStringLiteral("@CustID")), c.Arg(QStringLiteral("@OutServiceID")), at, at};
}

QString Digits(const QString& Text)
{
    QString digits;
    for (const QChar ch : Text)
        if (ch.isDigit())
            digits += ch;
    return digits;
}

} // namespace

void RegisterLineAllocationsToContractsProcedures()
{
    RegisterProcedure(QStringLiteral("dbo.spCountCustAllocatableServiceContracts"),
                      {Int("@CustID"), Int("@OutServiceID"), DateTime("@ActiveDate").Opt(), Int("@CugRateSetTypeId").Opt()},
                      [](ProcContext& c) {
                          c.Select(QStringLiteral("select count(*) as ContractCount ") + UnallocatedContracts,
                                   UnallocatedValues(c, QStringLiteral("@ActiveDate")), {IntColumn("ContractCount")});
                      });
    RegisterProcedure(QStringLiteral("dbo.spViewCustAllocatableServiceContracts"),
                      {Int("@CustID"), Int("@OutServiceID"), Int("@MaxCount"), Int("@CugRateSetTypeId").Opt(),
                       DateTime("@ActiveDate").Opt()},
                      [](ProcContext& c) {
                          c.Select(QStringLiteral("select k.ContractID ") + UnallocatedContracts +
                                       QStringLiteral(" order by k.ContractID limit max(?, 0)"),
                                   UnallocatedValues(c, QStringLiteral("@ActiveDate")) << c.Arg(QStringLiteral("@MaxCount")));
                      });

    RegisterProcedure(
        QStringLiteral("dbo.spMatchSingleLineAndSIM"),
        {Int("@CustID"), Int("@OutServiceID"), Text("@SerialNo", 50), DateTime("@ActiveDateTime").Opt()}, [](ProcContext& c) {
            const QString serial = c.ArgStr(QStringLiteral("@SerialNo")).trimmed();
            const QVariant at = ActiveAt(c, QStringLiteral("@ActiveDateTime"));
            const QString from = QStringLiteral(
                                     "from dbo.Inventory i join dbo.Line n on n.LineID = i.LineID left join dbo.Stock st on st.stockID = i.StockID "
                                     "left join dbo.Service s on s.ServiceID = n.ServiceID left join dbo.Customer a on a.CustID = i.CurrentCustID "
                                     "where i.faulty = 0 and i.InTransit = 0 and i.WrittenOffDate is null and i.CurrentCustID is not null "
                                     "and not ") + LineAllocatedAt(QStringLiteral("i.LineID"));
            QString where = QStringLiteral(" and i.SerialNo = ?");
            QVariantList values{at, serial};
            if (!serial.isEmpty() && !c.Scalar(QStringLiteral("select count(*) ") + from + where, values).toInt()) {
                // The ending as typed: LIKE's own characters stay literal.
                where = QStringLiteral(" and i.SerialNo like ? escape '\\'");
                QString escaped = serial;
                escaped.replace(QStringLiteral("\\"), QStringLiteral("\\\\"))
                    .replace(QStringLiteral("%"), QStringLiteral("\\%"))
                    .replace(QStringLiteral("_"), QStringLiteral("\\_"))
                    .replace(QStringLiteral("["), QStringLiteral("\\["));
                values = {at, QStringLiteral("%") + escaped};
            }
            const int matches = serial.isEmpty() ? 0 : c.Scalar(QStringLiteral("select count(*) ") + from + where, values).toInt();
            const QString columns = QStringLiteral(
                "i.SerialNo, i.InventoryID, i.StockID, st.description as StockDescr, n.ServiceID as InServiceID, "
                "s.Description as InService, n.LineID, n.LineNo, coalesce(n.Ported, 0) as ported, i.CurrentCustID as StockCustID, "
                "a.AcctName as StockAcctName");
            const ColumnTypes types{IntColumn("Matches"), TextColumn("SerialNo"), IntColumn("InventoryID"), IntColumn("StockID"),
                                    TextColumn("StockDescr"), IntColumn("InServiceID"), TextColumn("InService"), IntColumn("LineID"),
                                    TextColumn("LineNo"), BitColumn("ported"), IntColumn("StockCustID"), TextColumn("StockAcctName")};
            if (matches == 1) {
                c.Select(QStringLiteral("select 1 as Matches, ") + columns + QStringLiteral(" ") + from + where, values, types);
                return;
            }
            c.Select(QStringLiteral("select ? as Matches, null as SerialNo, null as InventoryID, null as StockID, null as StockDescr, "
                                    "null as InServiceID, null as InService, null as LineID, null as LineNo, null as ported, "
                                    "null as StockCustID, null as StockAcctName"),
                     {matches}, types);
        });

    // A customer's CUG rate sets for a service: on a CUG service in whose closed user group the
    // customer takes part now, the active rate set types of type "CUG" of the service's tariff
    // types that have a rate set in force today; the location is the one their rates in force
    // rate calls to (the lowest, when they rate several).
    RegisterProcedure(QStringLiteral("dbo.spViewCugRateSetTypesForCust"), {Int("@custID"), Int("@OutServiceId")}, [](ProcContext& c) {
        const QVariant today = QVariant::fromValue(ServerNow());
        c.Select(QStringLiteral(
                     "select coalesce(nullif(trim(t.Description), ''), trim(t.Type)) as RateSetType, t.RateSetTypeID, "
                     "(select min(r.LocIDTo) from dbo.RateSet rs join dbo.Rate r on r.RateSetID = rs.RateSetID "
                     "where rs.RateSetTypeID = t.RateSetTypeID and date(rs.StartDate) <= date(?) "
                     "and (rs.EndDate is null or date(rs.EndDate) >= date(?))) as LocID "
                     "from dbo.RateSetType t join dbo.ServiceTariffType st on st.TariffTypeID = t.TariffTypeID "
                     "join dbo.Service s on s.serviceID = st.serviceId "
                     "where st.serviceId = ? and coalesce(s.cug, 0) = 1 and t.Active = 1 and upper(trim(t.Type)) = 'CUG' "
                     "and exists (select 1 from dbo.CustCug g where g.custID = ? and g.ServiceId = st.serviceId and g.Selected = 1) "
                     "and exists (select 1 from dbo.RateSet rs where rs.RateSetTypeID = t.RateSetTypeID "
                     "and date(rs.StartDate) <= date(?) and (rs.EndDate is null or date(rs.EndDate) >= date(?))) "
                     "order by RateSetType, t.RateSetTypeID"),
                 {today, today, c.Arg(QStringLiteral("@OutServiceId")), c.Arg(QStringLiteral("@custID")), today, today},
                 {TextColumn("RateSetType"), IntColumn("RateSetTypeID"), IntColumn("LocID")});
    });
    // The trigger numbers already on the customer's lines of the service.
    RegisterProcedure(QStringLiteral("dbo.spViewSelectableTriggerCodesForCustOutboundService"), {Int("@custID"), Int("@OutServiceId")},
                      [](ProcContext& c) {
                          c.Select(QStringLiteral("select distinct n.TriggerNo from dbo.ContractLease l "
                                                  "join dbo.Contract k on k.ContractID = l.ContractID join dbo.Line n on n.LineID = l.LineID "
                                                  "where k.CustID = ? and k.OutServiceID = ? and coalesce(n.TriggerNo, '') <> '' "
                                                  "order by n.TriggerNo"),
                                   {c.Arg(QStringLiteral("@custID")), c.Arg(QStringLiteral("@OutServiceId"))}, {TextColumn("TriggerNo")});
                      });

    RegisterProcedure(
        QStringLiteral("dbo.spSimpleAllocateLine"),
        {Int("@contractID"), Int("@lineID"), Int("@SimInventoryID"), Int("@CurrentStockAcctCustID"), DateTime("@activeDate").Opt(),
         Int("@CugRateSetTypeId").Opt(), Int("@CUGLocId").Opt(), Text("@NewLineTriggerNo", 20).Opt(QString()),
         Bit("@UseNewLineTriggerNo").Opt(false), Bit("@CUG").Opt()},
        [](ProcContext& c) {
            // Allocate SIMs to Contracts, and its CUG mode for a CUG rate set.
            constexpr int AllocateLinesPermission = 396, CugModePermission = 369;
            RequireSessionViewPermission(c, AllocateLinesPermission, QStringLiteral("You do not have permission to allocate lines."));
            if (HasId(c, QStringLiteral("@CugRateSetTypeId")))
                RequireSessionViewPermission(c, CugModePermission,
                                             QStringLiteral("You do not have permission to allocate lines to a closed user group."));
            const QVariant contract = c.Arg(QStringLiteral("@contractID"));
            const QVariant line = c.Arg(QStringLiteral("@lineID"));
            const QVariant sim = c.Arg(QStringLiteral("@SimInventoryID"));
            if (c.IsNull(QStringLiteral("@activeDate")))
                c.RaiseError(QStringLiteral("Activation date is required."));
            const QVariant active = c.Arg(QStringLiteral("@activeDate"));
            const QVariant custID = c.Scalar(QStringLiteral("select CustID from dbo.Contract where ContractID = ?"), {contract});
            if (custID.isNull())
                c.RaiseError(QStringLiteral("Contract %1 does not exist.").arg(contract.toString()));
            if (c.Scalar(QStringLiteral("select count(*) from dbo.ContractLease where ContractID = ? and LineID is not null "
                                        "and (DisconDate is null or DisconDate > ?)"),
                         {contract, active}).toInt())
                c.RaiseError(QStringLiteral("Contract %1 already has a line allocated.").arg(contract.toString()));
            if (c.Scalar(QStringLiteral("select ") + LineAllocatedAt(QStringLiteral("?")), {line, active}).toInt())
                RaiseLineAllocated(c, line);
            if (!c.Scalar(QStringLiteral("select count(*) from dbo.Inventory where InventoryID = ? and LineID = ? and CurrentCustID = ?"),
                          {sim, line, c.Arg(QStringLiteral("@CurrentStockAcctCustID"))})
                     .toInt())
                c.RaiseError(QStringLiteral("SIM %1 of line %2 is no longer in stock account %3.")
                                 .arg(sim.toString(), line.toString(), c.ArgStr(QStringLiteral("@CurrentStockAcctCustID"))));
            const int contact = c.GetSession().ContextContactId();
            c.Exec(QStringLiteral("insert into dbo.ContractLease (ContractID, ActiveDate, LineID, LastModifiedDate, LastModifiedByContactID) "
                                  "values (?, ?, ?, ?, ?)"),
                   {contract, active, line, QVariant::fromValue(ServerNow()), contact > 0 ? QVariant(contact) : QVariant()});
            // The SIM leaves the stock account for the contract's customer.
            c.Exec(QStringLiteral("update dbo.Inventory set CurrentCustID = ?, Timestamped = ? where InventoryID = ?"),
                   {custID, QVariant::fromValue(ServerNow()), sim});
            const QString trigger = c.ArgStr(QStringLiteral("@NewLineTriggerNo")).trimmed();
            if (!trigger.isEmpty())
                c.Exec(QStringLiteral("update dbo.Line set TriggerNo = ?, NormalisedTriggerNo = ? where LineID = ?"),
                       {trigger, Digits(trigger), line});
            c.Exec(QStringLiteral("update dbo.Contract set ActiveDate = ? where ContractID = ? and (ActiveDate is null or ActiveDate > ?)"),
                   {active, contract, active});
        });
}
