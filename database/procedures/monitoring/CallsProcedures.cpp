// Procedures over the calls data. Orphaned calls (RateStatus 4) came in on an
// inbound service for a line number that no allocation covered when they were
// made; the console shows them grouped by company, office, service and line,
// with the customers that held the number now, before and after the calls.
// Allocating them hands them to one of those holders, waiting to be rated
// (RateStatus 3); writing them off moves them with their reason and origin to
// Calls_writtenOff_or_invalid.
#include "CallsDatabase.h"
#include "dbengine/ProcToolkit.h"

#include <QRegularExpression>
#include <QStringList>

using namespace dbengine;
using namespace dbengine::proc;

namespace {

constexpr int RateStatusUnrated = 3;
// The queries below also spell this state as a literal 4 in their SQL, so the constant and those
// texts must change together.
constexpr int RateStatusOrphaned = 4;
constexpr int MinWriteOffReason = 5;

// The holder of a line number whose allocation meets `When` ("now", the
// calls' earliest and latest time as ?1/?2), as "name (account number)".
QString HolderText(const QString& When, const QString& Order)
{
    // A scalar subquery that reads LineNo, and through some conditions DateFrom and DateTo, from
    // an enclosing g, so it fits only where g is in scope. Order decides which of several matching
    // leases limit 1 keeps; with none the result is null.
    return QStringLiteral("(select cu.AcctName || ' (' || cu.AcctNo || ')' from dbo.Line l "
                          "join dbo.ContractLease cl on cl.LineID = l.LineID join dbo.Contract ct on ct.ContractID = cl.ContractID "
                          "join dbo.Customer cu on cu.CustID = ct.CustID where l.LineNo = g.LineNo and %1 order by %2 limit 1)")
        .arg(When, Order);
}

// The server's time comes in as the CTE p (select ? as Now).
const QString CurrentLease =
    QStringLiteral("cl.ActiveDate <= (select Now from p) and (cl.DisconDate is null or cl.DisconDate > (select Now from p))");
// The lease ended no later than the earliest call. An open lease has no DisconDate and never
// counts as earlier.
const QString BeforeLease = QStringLiteral("cl.DisconDate is not null and cl.DisconDate <= g.DateFrom");
// The lease started no earlier than the last call. For calls from 3 to 9 May, a lease active from
// 20 May and still running meets both this and CurrentLease, so one customer can be the current
// and the later holder. A lease from 5 to 7 May meets neither BeforeLease nor AfterLease.
const QString AfterLease = QStringLiteral("cl.ActiveDate >= g.DateTo");

// Moves the calls `Where` picks (bound to `Values`) into the written-off
// table with the reason and origin; the number moved.
qint64 MoveCallsToWrittenOff(ProcContext& c, const QString& Where, const QVariantList& Values, const QVariant& Reason,
                             const QVariant& From)
{
    const QString columns = CallsColumnList();
    // Bound in the order of the placeholders: time, reason, origin and acting contact in the
    // select list, then those of Where. A contact ID of 0 is stored as null by the nullif.
    QVariantList values{QVariant::fromValue(ServerNow()), Reason, From, c.GetSession().ContextContactId()};
    values << Values;
    // The copy has to come before the delete, which removes its source. Both statements use Where
    // with the same values, so it must pick the same calls twice, and must use plain column names,
    // as neither statement gives the table an alias.
    c.Exec(QStringLiteral("insert into dbo.Calls_writtenOff_or_invalid (%1, WriteOffDT, WriteOffReason, WriteOffFrom, "
                          "WrittenOffByContactID) select %1, ?, ?, ?, nullif(?, 0) from dbo.Calls where %2")
               .arg(columns, Where),
           values);
    // A condition that matches no call is not an error; the count is then 0.
    return c.Exec(QStringLiteral("delete from dbo.Calls where %1").arg(Where), Values);
}

// Trims for the test only; the reason is stored as the caller gave it. "  late  " counts as 4
// characters and is refused. The write-off of a whole orphaned group has its own test, because it
// also reports through @error.
void CheckReason(ProcContext& c)
{
    if (c.ArgStr(QStringLiteral("@WriteOffReason")).trimmed().size() < MinWriteOffReason)
        c.RaiseError(QStringLiteral("A write-off reason of at least 5 characters is required."));
}

} // namespace

// The grouped console view yields the service, line number, IMSI, caller and time span from which
// the allocation, group write-off and line detail procedures take their keys. Allocation updates
// calls in place, while the write-offs go through MoveCallsToWrittenOff.
void RegisterCallsProcedures()
{
    RegisterProcedure(
        QStringLiteral("dbo.spViewOrphanedCallsForConsole"),
        {Memo("@CompanyList").Opt(QString()), Bit("@UnratableOnly").Opt(), Int("@InServiceID").Opt(), Memo("@LineNoLike").Opt(QString()),
         Bit("@FromRawCdr").Opt()},
        [](ProcContext& c) {
            // Conditions are appended with " and ", each together with its values, so the
            // placeholders and the list stay in step.
            QString where = QStringLiteral("RateStatus = 4");
            QVariantList values;
            const QVariantList companies = IdListArg(c, QStringLiteral("@CompanyList"));
            // An empty list means all companies, not none.
            if (!companies.isEmpty()) {
                where += QStringLiteral(" and CompanyID in (%1)").arg(Placeholders(companies.size()));
                values << companies;
            }
            if (HasId(c, QStringLiteral("@InServiceID"))) {
                where += QStringLiteral(" and InServiceID = ?");
                values << c.Arg(QStringLiteral("@InServiceID"));
            }
            // Three cases: null leaves the flag untested, true and false each show one kind.
            if (!c.IsNull(QStringLiteral("@FromRawCdr"))) {
                where += QStringLiteral(" and FromRawCdr = ?");
                values << (c.ArgBool(QStringLiteral("@FromRawCdr")) ? 1 : 0);
            }
            // One pattern a line of the memo.
            QStringList likes;
            for (const QString& line : c.ArgStr(QStringLiteral("@LineNoLike")).split(QRegularExpression(QStringLiteral("[\r\n]+")))) {
                // Breaks at the start or end of the memo still give an empty entry, which must not
                // become a pattern.
                if (line.trimmed().isEmpty())
                    continue;
                likes << QStringLiteral("LineNo like ?");
                values << LikePattern(line);
            }
            // The brackets hold the alternatives together, as "and" binds tighter than "or";
            // without them a second pattern would also pick calls that are not orphaned. Two lines
            // in the memo give " and (LineNo like ? or LineNo like ?)".
            if (!likes.isEmpty())
                where += QStringLiteral(" and (%1)").arg(likes.join(QStringLiteral(" or ")));
            // The CTE p stands first in the statement, so its time must be bound ahead of the
            // filter values.
            values.prepend(QVariant::fromValue(ServerNow()));
            // p holds the time, g makes one row per combination of its grouping columns, h looks
            // up the holders and SIM for each, and the outer select adds the names. A number with
            // several Line rows takes the highest LineID; with none the status is "Unknown line".
            // total() gives 0 where all values are null, so the sums are never null. CSM comes
            // from the latest started lease, running or not, whose customer has a contact in
            // UServiceID.
            const QString sql = QStringLiteral(
                "with p as (select ? as Now), g as (select CompanyID, OfficeID, InServiceID, LineNo, IMSI, CallFrom, FromRawCdr, "
                "min(CallDateTime) as DateFrom, max(CallDateTime) as DateTo, count(*) as NoCalls, total(Minutes) as Minutes, "
                "total(KiloBytes) as kiloBytes, total(SmsParts) as Parts, total(Channels) as Channels, total(Rands) as Rands, "
                "total(Other) as Other, total(SupplierCost) as Cost from dbo.Calls where %1 "
                "group by CompanyID, OfficeID, InServiceID, LineNo, IMSI, CallFrom, FromRawCdr), "
                "h as (select g.*, %2 as CurrentlyAt, %3 as PreviouslyAt, %4 as AfterAt, "
                "(select l.LineID from dbo.Line l where l.LineNo = g.LineNo order by l.LineID desc limit 1) as LineID, "
                "(select i.SerialNo from dbo.Inventory i where i.imsi = g.IMSI order by i.InventoryID desc limit 1) as SimSerialNo, "
                "(select cu.AcctName || ' (' || cu.AcctNo || ')' from dbo.Inventory i join dbo.Customer cu on cu.CustID = i.CurrentCustID "
                "where i.imsi = g.IMSI order by i.InventoryID desc limit 1) as SimCurrentlyAllocatedTo from g) "
                "select h.CompanyID, co.CompanyName as Company, h.OfficeID, o.description as Office, h.InServiceID as InServiceId, "
                "s.Description as InService, h.LineID, h.LineNo, h.IMSI as imsi, h.CallFrom, h.FromRawCdr, h.DateFrom, h.DateTo, "
                "h.NoCalls, h.Minutes, h.kiloBytes, h.Parts, h.Channels, h.Rands, h.Other, h.Cost, h.CurrentlyAt, h.PreviouslyAt, "
                "h.AfterAt, case when h.LineID is null then 'Unknown line' when h.CurrentlyAt is not null then 'Allocated' "
                "else 'Not allocated' end as Status, "
                "(select sa.AcctName || ' (' || sa.AcctNo || ')' from dbo.Customer sa where sa.CustID = o.RegionalStockAccountCustID) "
                "as LastStockAccount, h.SimSerialNo, h.SimCurrentlyAllocatedTo, "
                "(select trim(coalesce(p.FirstName, '') || ' ' || coalesce(p.LastName, '')) from dbo.Line l "
                "join dbo.ContractLease cl on cl.LineID = l.LineID join dbo.Contract ct on ct.ContractID = cl.ContractID "
                "join dbo.Customer cu on cu.CustID = ct.CustID join dbo.CustContact p on p.contactID = cu.UServiceID "
                "where l.LineNo = h.LineNo order by cl.ActiveDate desc limit 1) as CSM "
                "from h left join dbo.company co on co.companyID = h.CompanyID left join dbo.office o on o.officeID = h.OfficeID "
                "left join dbo.Service s on s.serviceID = h.InServiceID "
                "order by h.CompanyID, h.OfficeID, h.InServiceID, h.LineNo, h.IMSI, h.CallFrom, h.FromRawCdr")
                                    .arg(where, HolderText(CurrentLease, QStringLiteral("cl.ActiveDate desc")),
                                         HolderText(BeforeLease, QStringLiteral("cl.DisconDate desc")),
                                         HolderText(AfterLease, QStringLiteral("cl.ActiveDate")));
            c.Select(sql, values,
                     {IntColumn("CompanyID"), TextColumn("Company"), IntColumn("OfficeID"), TextColumn("Office"),
                      IntColumn("InServiceId"), TextColumn("InService"), IntColumn("LineID"), TextColumn("LineNo"),
                      TextColumn("imsi"), TextColumn("CallFrom"), BitColumn("FromRawCdr"), DateColumn("DateFrom"),
                      DateColumn("DateTo"), IntColumn("NoCalls"), FloatColumn("Minutes"), FloatColumn("kiloBytes"),
                      FloatColumn("Parts"), FloatColumn("Channels"), FloatColumn("Rands"), FloatColumn("Other"),
                      {QStringLiteral("Cost"), db::FieldType::Currency}, TextColumn("CurrentlyAt"), TextColumn("PreviouslyAt"),
                      TextColumn("AfterAt"), TextColumn("Status"), TextColumn("LastStockAccount"), TextColumn("SimSerialNo"),
                      TextColumn("SimCurrentlyAllocatedTo"), TextColumn("CSM")});
        });

    // The holder the allocation type names (1 now, 2 before, 3 after the
    // calls) takes every orphaned call of the line number on the service.
    RegisterProcedure(
        QStringLiteral("dbo.spAllocateOrphanedCdr"), {Int("@serviceId"), Text("@lineNo", 20), Int("@allocationType")},
        [](ProcContext& c) {
            RequireCallsRight(c, CallsRights::AllocateOrphans, QStringLiteral("allocate orphaned calls"));
            const QVariantList key{c.Arg(QStringLiteral("@serviceId")), c.Arg(QStringLiteral("@lineNo"))};
            // Chooses among the lease conditions the console uses for its holder columns. The
            // default case returns nothing, so it depends on RaiseError not coming back.
            const QString when = [&] {
                switch (c.ArgInt(QStringLiteral("@allocationType"))) {
                case 1: return CurrentLease;
                case 2: return BeforeLease;
                case 3: return AfterLease;
                default: c.RaiseError(QStringLiteral("Unknown allocation type %1.").arg(c.ArgInt(QStringLiteral("@allocationType"))));
                }
            }();
            // Picks the holder nearest to the calls: the last to end of the earlier leases, the
            // first to start of the later ones. The console passes the same orders to HolderText,
            // and the two places must be changed together.
            const QString order = c.ArgInt(QStringLiteral("@allocationType")) == 2 ? QStringLiteral("cl.DisconDate desc")
                                  : c.ArgInt(QStringLiteral("@allocationType")) == 3 ? QStringLiteral("cl.ActiveDate")
                                                                                      : QStringLiteral("cl.ActiveDate desc");
            // g spans all orphaned calls of the line on the service, since the update moves all of
            // them. With calls on 1 and 9 May, a lease that ended on 5 May is therefore no earlier
            // holder. The min and max return one row even when there are no calls; the test on
            // DateFrom drops it, without which type 1, which does not look at the dates, could
            // still find a holder.
            const db::RowStore holder = c.Query(
                QStringLiteral("with p as (select ? as Now), g as (select ? as LineNo, min(CallDateTime) as DateFrom, max(CallDateTime) as DateTo "
                               "from dbo.Calls where RateStatus = 4 and InServiceID = ? and LineNo = ?) "
                               "select l.LineID, ct.CustID from g join dbo.Line l on l.LineNo = g.LineNo "
                               "join dbo.ContractLease cl on cl.LineID = l.LineID join dbo.Contract ct on ct.ContractID = cl.ContractID "
                               "where g.DateFrom is not null and %1 order by %2 limit 1")
                    .arg(when, order),
                {QVariant::fromValue(ServerNow()), key[1], key[0], key[1]});
            if (holder.RowCount() == 0)
                c.RaiseError(QStringLiteral("No line holder to allocate the orphaned calls of %1 to.").arg(key[1].toString()));
            // Line and customer come from the same lease row and are set together with the state.
            // Testing RateStatus again leaves the line's calls in other states untouched.
            c.Exec(QStringLiteral("update dbo.Calls set LineID = ?, CustID = ?, RateStatus = %1 "
                                  "where RateStatus = %2 and InServiceID = ? and LineNo = ?")
                       .arg(RateStatusUnrated)
                       .arg(RateStatusOrphaned),
                   {holder.Value(0, 0), holder.Value(0, 1), key[0], key[1]});
        });

    RegisterProcedure(
        QStringLiteral("dbo.spAllocOrphanedCdrToWriteOffAccount"),
        {Int("@InServiceId"), Text("@LineNo", 100), Text("@IMSI", 15).Opt(QString()), Text("@CallFrom", 50).Opt(QString()),
         DateTime("@FromDT"), DateTime("@ToDT"), Text("@WriteOffReason", 100), Text("@WriteOffFrom", 100).Opt(),
         Text("@error", 8000).Output().Opt()},
        [](ProcContext& c) {
            // Cleared first, so that a run without complaint leaves no message behind.
            c.SetOutput(QStringLiteral("@error"), QString());
            RequireCallsRight(c, CallsRights::WriteOffOrphans, QStringLiteral("write off calls"));
            if (c.ArgStr(QStringLiteral("@WriteOffReason")).trimmed().size() < MinWriteOffReason) {
                // The text has to be in @error before the raise ends the handler; CheckReason only
                // raises.
                c.SetOutput(QStringLiteral("@error"), QStringLiteral("A write-off reason of at least 5 characters is required."));
                c.RaiseError(QStringLiteral("A write-off reason of at least 5 characters is required."));
            }
            // coalesce makes calls without an IMSI or caller comparable, as null equals nothing.
            // The time range includes both ends, so a console row's DateFrom and DateTo take in
            // its first and last call, also when a single call makes them the same time.
            MoveCallsToWrittenOff(c,
                                  QStringLiteral("RateStatus = 4 and InServiceID = ? and LineNo = ? and coalesce(IMSI, '') = ? "
                                                 "and coalesce(CallFrom, '') = ? and CallDateTime between ? and ?"),
                                  {c.Arg(QStringLiteral("@InServiceId")), c.Arg(QStringLiteral("@LineNo")),
                                   c.ArgStr(QStringLiteral("@IMSI")), c.ArgStr(QStringLiteral("@CallFrom")),
                                   c.Arg(QStringLiteral("@FromDT")), c.Arg(QStringLiteral("@ToDT"))},
                                  c.Arg(QStringLiteral("@WriteOffReason")), c.Arg(QStringLiteral("@WriteOffFrom")));
        });

    RegisterProcedure(QStringLiteral("dbo.spMoveOrphanedCallTo_calls_writtenOff_or_invalid_Table"),
                      {Int("@callsID"), Text("@WriteOffReason", 100), Text("@WriteOffFrom", 100).Opt(), Bit("@FromRawCdr").Opt()},
                      [](ProcContext& c) {
                          RequireCallsRight(c, CallsRights::LateCdrConsole, QStringLiteral("write off calls"));
                          CheckReason(c);
                          // The call is picked by ID alone, whatever its RateStatus. An ID that is
                          // not in Calls moves nothing and raises no error.
                          MoveCallsToWrittenOff(c, QStringLiteral("CallsID = ?"), {c.Arg(QStringLiteral("@callsID"))},
                                                c.Arg(QStringLiteral("@WriteOffReason")), c.Arg(QStringLiteral("@WriteOffFrom")));
                      });

    RegisterProcedure(QStringLiteral("dbo.spMoveCallsTo_calls_writtenOff_or_invalid_Table"),
                      {Memo("@callsIDs"), Text("@WriteOffReason", 100), Text("@WriteOffFrom", 100).Opt()}, [](ProcContext& c) {
                          RequireCallsRight(c, CallsRights::WriteOffUnrated, QStringLiteral("write off calls"));
                          CheckReason(c);
                          const QVariantList ids = IdListArg(c, QStringLiteral("@callsIDs"));
                          // The reason is checked even for an empty list; after that there is
                          // nothing to bind or move.
                          if (ids.isEmpty())
                              return;
                          MoveCallsToWrittenOff(c, QStringLiteral("CallsID in (%1)").arg(Placeholders(ids.size())), ids,
                                                c.Arg(QStringLiteral("@WriteOffReason")), c.Arg(QStringLiteral("@WriteOffFrom")));
                      });

    // The calls of one orphaned line between two times, oldest first.
    RegisterProcedure(
        QStringLiteral("dbo.spViewCallsForOrpanedCallConsoleLine"),
        {Int("@InServiceID"), Text("@LineNo", 100), DateTime("@FromDT"), DateTime("@ToDT")}, [](ProcContext& c) {
            // Usage shows the first measure above zero, minutes before kilobytes, and falls back
            // to the SMS parts: 0 minutes with 512 kilobytes gives 512. A null measure fails its
            // test and passes on to the next. CallsID settles the order of calls made at the same
            // time, and the left joins keep calls whose type is unknown.
            c.Select(QStringLiteral("select k.CallsID, k.CallDateTime, k.CallTo, k.Place, gt.description as GroupCallType, "
                                    "case when k.Minutes > 0 then k.Minutes when k.KiloBytes > 0 then k.KiloBytes else k.SmsParts end "
                                    "as Usage, k.Units, k.SupplierCost as Charge from dbo.Calls k "
                                    "left join dbo.CallType t on t.CallTypeID = k.CallTypeID "
                                    "left join dbo.GroupCallType gt on gt.id = t.GroupCallTypeId "
                                    "where k.RateStatus = 4 and k.InServiceID = ? and k.LineNo = ? and k.CallDateTime between ? and ? "
                                    "order by k.CallDateTime, k.CallsID"),
                     {c.Arg(QStringLiteral("@InServiceID")), c.Arg(QStringLiteral("@LineNo")), c.Arg(QStringLiteral("@FromDT")),
                      c.Arg(QStringLiteral("@ToDT"))},
                     {TextColumn("GroupCallType"), FloatColumn("Usage"), FloatColumn("Units"),
                      {QStringLiteral("Charge"), db::FieldType::Currency}});
        });

    // A customer's calls to a number (or route) from a date, by the line's
    // outbound service and the billing run when given.
    RegisterProcedure(
        QStringLiteral("dbo.spViewCallsByRouteAndSupplier"),
        {Int("@custId"), Int("@OUTserviceid").Opt(), DateTime("@date").Opt(), Text("@to", 50).Opt(QString()), Int("@accID").Opt()},
        [](ProcContext& c) {
            QString sql = QStringLiteral(
                "select k.LineNo, k.CallDateTime, k.CallFrom, k.CallTo, s.Description as inServiceDescription, "
                "k.CustomerCost as CallCost from dbo.Calls k left join dbo.Service s on s.serviceID = k.InServiceID "
                "where k.CustID = ?");
            // Each optional condition below adds its text and its value in the same step; the two
            // must stay paired, as values are matched to placeholders by position.
            QVariantList values{c.Arg(QStringLiteral("@custId"))};
            if (!c.IsNull(QStringLiteral("@date"))) {
                sql += QStringLiteral(" and k.CallDateTime >= ?");
                values << c.Arg(QStringLiteral("@date"));
            }
            if (!c.ArgStr(QStringLiteral("@to")).trimmed().isEmpty()) {
                sql += QStringLiteral(" and k.CallTo like ?");
                values << LikePattern(c.ArgStr(QStringLiteral("@to")));
            }
            // A join would list a call once for each matching lease of its line; exists keeps it
            // to one row. Lease dates are not compared with the call time, so a past lease counts
            // too.
            if (HasId(c, QStringLiteral("@OUTserviceid"))) {
                sql += QStringLiteral(" and exists (select 1 from dbo.ContractLease cl join dbo.Contract ct on ct.ContractID = cl.ContractID "
                                      "where cl.LineID = k.LineID and ct.OutServiceID = ?)");
                values << c.Arg(QStringLiteral("@OUTserviceid"));
            }
            if (HasId(c, QStringLiteral("@accID"))) {
                sql += QStringLiteral(" and k.AccID = ?");
                values << c.Arg(QStringLiteral("@accID"));
            }
            c.Select(sql + QStringLiteral(" order by k.CallDateTime, k.CallsID"), values,
                     {TextColumn("inServiceDescription"), {QStringLiteral("CallCost"), db::FieldType::Currency}});
        });
}
