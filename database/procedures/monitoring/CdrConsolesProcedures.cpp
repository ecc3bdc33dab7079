// Procedures of the CDR consoles besides the orphaned calls one: the unratable
// and unrated calls (RateStatus 2 and 3) grouped by company, kind, tariff
// type and destination; the late CDRs (received after their billing run was
// billed, not yet done); the written-off calls with their completion,
// recovery and return to the pending calls. Every action that changes calls
// checks the acting user's right here as well as in the client.
#include "CallsDatabase.h"
#include "database/procedures/shell/ViewPermissionProcedures.h"
#include "dbengine/ProcToolkit.h"

using namespace dbengine;
using namespace dbengine::proc;

// Named rather than file-local: the library's files are compiled in batches.
namespace CdrConsolesProc {

// These two values go into the SQL text as numbers, and the query also derives its unratable
// column and its status text from the first one. Any RateStatus other than these two stays out of
// the console.
constexpr int RateStatusUnratable = 2;
constexpr int RateStatusUnrated = 3;

} // namespace CdrConsolesProc



// Stops an action unless the session's contact holds the given right. What finishes the sentence
// "You do not have permission to ...", so callers pass a verb phrase without a full stop, such as
// "mark late calls done". The changing procedures below call it before their first statement, so
// that the refusal comes before a row is touched.
void RequireCallsRight(ProcContext& c, int PermissionID, const QString& What)
{
    const int contact = c.GetSession().ContextContactId();
    // A session without a contact (ID 0 or less) is refused straight away; the && keeps such an ID
    // from reaching the permission lookup.
    const bool held = contact > 0 && HoldsViewPermission(c, contact, PermissionID);
    if (!held)
        c.RaiseError(QStringLiteral("You do not have permission to %1.").arg(What));
}

void RegisterCdrConsolesProcedures()
{
    // One row per call, ordered for the console's tree: company, kind
    // (unratable first), tariff type, destination, time. Unrated calls count
    // from the cut-off date on; unratable ones whenever they were made.
    RegisterProcedure(
        QStringLiteral("dbo.spViewUnratedCallsForConsole"),
        {Bit("@unratable").Opt(), DateTime("@UnratedCutoffDate").Opt(), Memo("@CompanyList").Opt(QString()), Int("@InServiceID").Opt(),
         Bit("@CallCostZero").Opt(false)},
        [](ProcContext& c) {
            // The values are bound by position, so they must be appended in the order in which
            // their question marks appear in the where text. With a cut-off date, companies 4 and
            // 7 and service 9 the list is date, 4, 7, 9. A new filter has to add its condition and
            // its value at the same point.
            QVariantList values;
            QString kinds;
            // @unratable has three states: null shows both kinds, 1 only the unratable calls and 0
            // only the unrated ones. Null must be tested first, since a plain Boolean could not
            // tell it from 0.
            const bool both = c.IsNull(QStringLiteral("@unratable"));
            const bool unratable = !both && c.ArgBool(QStringLiteral("@unratable"));
            if (both || unratable)
                kinds = QStringLiteral("k.RateStatus = %1").arg(CdrConsolesProc::RateStatusUnratable);
            if (both || !unratable) {
                QString unrated = QStringLiteral("k.RateStatus = %1").arg(CdrConsolesProc::RateStatusUnrated);
                // The cut-off date belongs to the unrated condition alone, which is why it is
                // added here and not to the where text. Without a date, unrated calls of whatever
                // age are shown.
                if (!c.IsNull(QStringLiteral("@UnratedCutoffDate"))) {
                    unrated += QStringLiteral(" and k.CallDateTime >= ?");
                    values << c.Arg(QStringLiteral("@UnratedCutoffDate"));
                }
                // With both kinds and a cut-off date this gives "k.RateStatus = 2 or (k.RateStatus
                // = 3 and k.CallDateTime >= ?)".
                kinds = kinds.isEmpty() ? unrated : QStringLiteral("%1 or (%2)").arg(kinds, unrated);
            }
            // The outer parentheses matter because "and" binds tighter than "or" in SQL. Without
            // them the company, service and cost filters added below would apply to the unrated
            // calls only, and unratable calls of other companies would slip in.
            QString where = QStringLiteral("(%1)").arg(kinds);
            // An empty list means no company filter. The condition is then left out altogether,
            // because an "in" over an empty list would match no call.
            const QVariantList companies = IdListArg(c, QStringLiteral("@CompanyList"));
            if (!companies.isEmpty()) {
                where += QStringLiteral(" and k.CompanyID in (%1)").arg(Placeholders(companies.size()));
                values << companies;
            }
            if (HasId(c, QStringLiteral("@InServiceID"))) {
                where += QStringLiteral(" and k.InServiceID = ?");
                values << c.Arg(QStringLiteral("@InServiceID"));
            }
            // A call with no supplier cost recorded counts as a zero-cost call here.
            if (c.ArgBool(QStringLiteral("@CallCostZero")))
                where += QStringLiteral(" and coalesce(k.SupplierCost, 0) = 0");
            // The left joins keep a call in the list when its company, tariff type, location or
            // call type is missing; only the name then stays null. That matters for these calls,
            // which may lack such values. The where text is inserted by the last arg call, after
            // both uses of %1 have been replaced. CallsID ends the sort so that calls with the
            // same time keep a fixed order, and cdrCount is 1 on each row, so adding it up counts
            // calls.
            c.Select(QStringLiteral(
                         "select k.CompanyID, co.CompanyName as Company, case when k.RateStatus = %1 then 1 else 0 end as unratable, "
                         "k.TariffTypeID, tt.description as tariffDesc, k.LocID, lo.Location, k.CallsID as CallsId, k.LineNo, "
                         "k.CallDateTime as calldatetime, k.CallFrom as callfrom, k.CallTo as callTo, k.LocationFrom, "
                         "case when k.RateStatus = %1 then 'Unratable' else 'Unrated' end as CallsRateStatus, "
                         "gt.description as GroupCallType, k.SupplierCost as cdrCost, 1 as cdrCount, k.Duration as callDuration "
                         "from dbo.Calls k left join dbo.company co on co.companyID = k.CompanyID "
                         "left join dbo.TariffType tt on tt.tariffTypeID = k.TariffTypeID left join dbo.Location lo on lo.LocID = k.LocID "
                         "left join dbo.CallType ct on ct.CallTypeID = k.CallTypeID left join dbo.GroupCallType gt on gt.id = ct.GroupCallTypeId "
                         "where %2 order by k.CompanyID, unratable desc, k.TariffTypeID, k.LocID, k.CallDateTime, k.CallsID")
                         .arg(CdrConsolesProc::RateStatusUnratable)
                         .arg(where),
                     values,
                     {IntColumn("CompanyID"), TextColumn("Company"), IntColumn("unratable"), IntColumn("TariffTypeID"),
                      TextColumn("tariffDesc"), IntColumn("LocID"), TextColumn("Location"), IntColumn("CallsId"), TextColumn("LineNo"),
                      DateColumn("calldatetime"), TextColumn("callfrom"), TextColumn("callTo"), TextColumn("LocationFrom"),
                      TextColumn("CallsRateStatus"), TextColumn("GroupCallType"), {QStringLiteral("cdrCost"), db::FieldType::Currency},
                      IntColumn("cdrCount"), IntColumn("callDuration")});
        });

    // Late calls: received after their billing run was billed and not yet
    // done with. One row per customer, status, inbound service, call type
    // group and company, or with @Detailed one per call of such a row (the
    // one-ID filters and @custID narrow it). An empty filter text leaves
    // that filter out.
    RegisterProcedure(
        QStringLiteral("dbo.spViewCallsForLateCDRConsole"),
        {Memo("@FilterMasterStatusIDs").Opt(QString()), Memo("@FilterCompanyIDs").Opt(QString()), Memo("@FilterInServiceIDs").Opt(QString()),
         Memo("@FilterCallGroupTypeIDs").Opt(QString()), DateTime("@CutoffReceivedDate").Opt(), Bit("@Detailed").Opt(false),
         Int("@custID").Opt()},
        [](ProcContext& c) {
            // Late means received after the billing date of the call's own run. The query reaches
            // that date by an inner join on AccountCode, so a call without a run cannot appear,
            // and neither can one whose run has not been billed.
            QString where = QStringLiteral("k.LateDone = 0 and a.billingDate is not null and k.ReceivedDate > a.billingDate");
            QVariantList values;
            // Adds one ID-list filter, the condition and its values together, so that the
            // positions stay in step. For company IDs 3 and 8 it appends a condition with two
            // placeholders on k.CompanyID and then the values 3 and 8. The column name goes into
            // the SQL text and must therefore be a literal from this code; the IDs are bound.
            const auto filter = [&](const char* Param, const char* Column) {
                const QVariantList ids = IdListArg(c, QLatin1String(Param));
                if (ids.isEmpty())
                    return;
                where += QStringLiteral(" and %1 in (%2)").arg(QLatin1String(Column), Placeholders(ids.size()));
                values << ids;
            };
            // The master status comes from the customer and the group from the call type, both
            // left joined. Once one of these two filters is set, calls without a customer or
            // without a call type drop out, because null matches no listed ID.
            filter("@FilterMasterStatusIDs", "cu.MasterStatusID");
            filter("@FilterCompanyIDs", "k.CompanyID");
            filter("@FilterInServiceIDs", "k.InServiceID");
            filter("@FilterCallGroupTypeIDs", "ct.GroupCallTypeId");
            // This is a lower limit and includes the given moment: calls received before it are
            // left out. It comes on top of the test against the billing date.
            if (!c.IsNull(QStringLiteral("@CutoffReceivedDate"))) {
                where += QStringLiteral(" and k.ReceivedDate >= ?");
                values << c.Arg(QStringLiteral("@CutoffReceivedDate"));
            }
            if (HasId(c, QStringLiteral("@custID"))) {
                where += QStringLiteral(" and k.CustID = ?");
                values << c.Arg(QStringLiteral("@custID"));
            }
            const bool detailed = c.ArgBool(QStringLiteral("@Detailed"));
            // Both forms of the inner query share this text, so the detailed rows are drawn from
            // the same calls that the summary counts. It is used once per statement; a second use
            // would need the values bound twice.
            const QString from = QStringLiteral(
                "from dbo.Calls k join dbo.AccountCode a on a.accID = k.AccID left join dbo.Customer cu on cu.CustID = k.CustID "
                "left join dbo.CallType ct on ct.CallTypeID = k.CallTypeID where %1").arg(where);
            // The summary selects and groups by this same text, so the two lists cannot drift
            // apart. Its order must match the first five names of r below.
            const QString keys = QStringLiteral("k.CustID, cu.MasterStatusID, k.InServiceID, ct.GroupCallTypeId, k.CompanyID");
            // Both forms must return the same 14 columns in the same order, since r names them by
            // position. The summary fills the three single-call columns with null; a detailed row
            // gives its one received date as both earliest and latest. SQLite's total() skips
            // nulls and returns 0 rather than null when it finds no value: three calls of 2, 3.5
            // and null minutes give a Usage of 5.5 and 3 calls.
            const QString rows =
                detailed ? QStringLiteral("select %1, k.CallsID, k.LineNo, k.CallDateTime, k.ReceivedDate as EarliestReceivedDate, "
                                          "k.ReceivedDate as LatestReceivedDate, k.Minutes as Usage, 1 as NoOfCalls, k.SupplierCost, "
                                          "k.CustomerCost %2")
                               .arg(keys, from)
                         : QStringLiteral("select %1, null as CallsID, null as LineNo, null as CallDateTime, "
                                          "min(k.ReceivedDate) as EarliestReceivedDate, max(k.ReceivedDate) as LatestReceivedDate, "
                                          "total(k.Minutes) as Usage, count(*) as NoOfCalls, total(k.SupplierCost) as SupplierCost, "
                                          "total(k.CustomerCost) as CustomerCost %2 group by %1")
                               .arg(keys, from);
            // The names are joined only after the grouping, so the inner query groups by IDs alone
            // and two offices or services with the same name are not merged. BillCycleOfAccount is
            // the name of the call's company. The last two sort columns are null in summary rows
            // and order only the detailed ones.
            c.Select(QStringLiteral(
                         "with r (CustID, MasterStatusID, InServiceID, CallGroupTypeID, CompanyID, CallsID, LineNo, CallDateTime, "
                         "EarliestReceivedDate, LatestReceivedDate, Usage, NoOfCalls, SupplierCost, CustomerCost) as (%1) "
                         "select cu.AcctNo, cu.AcctName, o.description as Office, ms.description as MasterStatus, s.Description as Supplier, "
                         "g.description as CallTypeGroup, r.EarliestReceivedDate, r.LatestReceivedDate, r.Usage, r.NoOfCalls, "
                         "r.SupplierCost, r.CustomerCost, co.CompanyName as BillCycleOfAccount, r.LineNo, r.CallDateTime, r.CustID, "
                         "r.MasterStatusID, r.InServiceID, r.CallGroupTypeID, r.CompanyID, r.CallsID from r "
                         "left join dbo.Customer cu on cu.CustID = r.CustID left join dbo.office o on o.officeID = cu.OfficeID "
                         "left join dbo.CustCategoryStatus ms on ms.custCategoryStatusID = r.MasterStatusID "
                         "left join dbo.Service s on s.serviceID = r.InServiceID left join dbo.GroupCallType g on g.id = r.CallGroupTypeID "
                         "left join dbo.company co on co.companyID = r.CompanyID "
                         "order by cu.AcctNo, r.MasterStatusID, r.InServiceID, r.CallGroupTypeID, r.CompanyID, r.CallDateTime, r.CallsID")
                         .arg(rows),
                     values,
                     {TextColumn("AcctNo"), TextColumn("AcctName"), TextColumn("Office"), TextColumn("MasterStatus"), TextColumn("Supplier"),
                      TextColumn("CallTypeGroup"), {QStringLiteral("EarliestReceivedDate"), db::FieldType::DateTime},
                      {QStringLiteral("LatestReceivedDate"), db::FieldType::DateTime}, FloatColumn("Usage"),
                      IntColumn("NoOfCalls"), {QStringLiteral("SupplierCost"), db::FieldType::Currency},
                      {QStringLiteral("CustomerCost"), db::FieldType::Currency}, TextColumn("BillCycleOfAccount"), TextColumn("LineNo"),
                      {QStringLiteral("CallDateTime"), db::FieldType::DateTime}, IntColumn("CustID"), IntColumn("MasterStatusID"), IntColumn("InServiceID"),
                      IntColumn("CallGroupTypeID"), IntColumn("CompanyID"), IntColumn("CallsID")});
        });

    RegisterProcedure(QStringLiteral("dbo.spLateCDRconsoleMarkCallDone"), {Int("@callsID")}, [](ProcContext& c) {
        RequireCallsRight(c, CallsRights::LateCdrConsole, QStringLiteral("mark late calls done"));
        // Setting LateDone takes the call out of the late CDR list, which shows only calls with
        // LateDone = 0. Nothing else on the call changes. An ID that matches no call updates
        // nothing and raises no error.
        c.Exec(QStringLiteral("update dbo.Calls set LateDone = 1 where CallsID = ?"), {c.Arg(QStringLiteral("@callsID"))});
    });

    RegisterProcedure(QStringLiteral("dbo.spViewCallTypeGroups"), {}, [](ProcContext& c) {
        // These IDs are the ones that @FilterCallGroupTypeIDs of the late CDR list compares with
        // the call type's group.
        c.Select(QStringLiteral("select id, description from dbo.GroupCallType order by description"), {},
                 {IntColumn("id"), TextColumn("description")});
    });

    // The written-off and invalid calls: by inbound service, a line-number
    // pattern, completion (archived), and a call-date range.
    RegisterProcedure(
        QStringLiteral("dbo.spViewCDRforWriteOffConsole"),
        {Int("@InServiceID").Opt(), Text("@LineNoFilter", 100).Opt(QString()), Bit("@Archived").Opt(), Bit("@IncludeWithoutWriteOffDate").Opt(false),
         DateTime("@CallDateFrom").Opt(), DateTime("@CallDateTo").Opt()},
        [](ProcContext& c) {
            // A condition that is true for each row lets every filter below start with "and",
            // whether or not another one came before it.
            QString where = QStringLiteral("1 = 1");
            QVariantList values;
            if (HasId(c, QStringLiteral("@InServiceID"))) {
                where += QStringLiteral(" and w.InServiceID = ?");
                values << c.Arg(QStringLiteral("@InServiceID"));
            }
            // The trimmed text serves only for this test, so a filter of blanks counts as none.
            // The pattern itself is built from the text as it was entered.
            if (!c.ArgStr(QStringLiteral("@LineNoFilter")).trimmed().isEmpty()) {
                where += QStringLiteral(" and w.LineNo like ?");
                values << LikePattern(c.ArgStr(QStringLiteral("@LineNoFilter")));
            }
            // Null shows completed and open calls together, 1 only the completed and 0 only the
            // open ones. The value is bound as 1 or 0 to compare with the stored number.
            if (!c.IsNull(QStringLiteral("@Archived"))) {
                where += QStringLiteral(" and w.Archived = ?");
                values << (c.ArgBool(QStringLiteral("@Archived")) ? 1 : 0);
            }
            // Rows without a write-off date are hidden unless the caller asks for them.
            if (!c.ArgBool(QStringLiteral("@IncludeWithoutWriteOffDate")))
                where += QStringLiteral(" and w.WriteOffDT is not null");
            if (!c.IsNull(QStringLiteral("@CallDateFrom"))) {
                where += QStringLiteral(" and w.CallDateTime >= ?");
                values << c.Arg(QStringLiteral("@CallDateFrom"));
            }
            // The limit is one day after the given value and is itself excluded. For 2024-03-31 at
            // midnight it becomes 2024-04-01T00:00:00.000, so a call at 23:59 on the 31st is in
            // and one at midnight on the 1st is out. SQLite compares these dates as text, so the
            // strftime format has to match the one in which CallDateTime is stored.
            if (!c.IsNull(QStringLiteral("@CallDateTo"))) {
                // The whole last day.
                where += QStringLiteral(" and w.CallDateTime < strftime('%Y-%m-%dT%H:%M:%S.000', ?, '+1 day')");
                values << c.Arg(QStringLiteral("@CallDateTo"));
            }
            // The supplier and call type group are left joined, so a written-off call whose
            // service or call type is missing is still listed, with null in place of the name.
            c.Select(QStringLiteral("select w.CallsID, w.Archived, s.Description as Supplier, w.LineNo, w.CallDateTime, w.CallTo, "
                                    "g.description as CallTypeGroup, w.Duration, w.KiloBytes as kiloBytes, w.SmsParts as SMSparts, "
                                    "w.SupplierCost, w.WriteOffDT, w.WriteOffFrom, w.WriteOffReason, w.Recovered "
                                    "from dbo.Calls_writtenOff_or_invalid w left join dbo.Service s on s.serviceID = w.InServiceID "
                                    "left join dbo.CallType ct on ct.CallTypeID = w.CallTypeID "
                                    "left join dbo.GroupCallType g on g.id = ct.GroupCallTypeId where %1 "
                                    "order by w.InServiceID, w.LineNo, w.CallDateTime, w.CallsID")
                         .arg(where),
                     values,
                     {IntColumn("CallsID"), BitColumn("Archived"), TextColumn("Supplier"), TextColumn("LineNo"), DateColumn("CallDateTime"),
                      TextColumn("CallTo"), TextColumn("CallTypeGroup"), IntColumn("Duration"), FloatColumn("kiloBytes"),
                      FloatColumn("SMSparts"), {QStringLiteral("SupplierCost"), db::FieldType::Currency}, DateColumn("WriteOffDT"),
                      TextColumn("WriteOffFrom"), TextColumn("WriteOffReason"), BitColumn("Recovered")});
        });

    // Completing a call only sets its Archived flag. The row stays in the written-off table and
    // moves from the @Archived 0 view of the list to the @Archived 1 view.
    RegisterProcedure(QStringLiteral("dbo.spWrittenOffCDRsetArchived"), {Int("@callsID")}, [](ProcContext& c) {
        // Completion has a right of its own; restoring a call or marking it recovered needs
        // WrittenOffConsole instead.
        RequireCallsRight(c, CallsRights::SaveCompleted, QStringLiteral("complete written-off calls"));
        c.Exec(QStringLiteral("update dbo.Calls_writtenOff_or_invalid set Archived = 1 where CallsID = ?"),
               {c.Arg(QStringLiteral("@callsID"))});
    });

    // The call goes back to the calls with the columns it had.
    RegisterProcedure(QStringLiteral("dbo.spMoveWrittenOffCDRbackToPendingCalls"), {Int("@callsID")}, [](ProcContext& c) {
        RequireCallsRight(c, CallsRights::WrittenOffConsole, QStringLiteral("restore written-off calls"));
        const QVariantList id{c.Arg(QStringLiteral("@callsID"))};
        // Without this check an unknown ID would pass unnoticed: the insert would copy no row, the
        // delete would remove none, and the caller would take the call as restored.
        RequireRow(c, QStringLiteral("select 1 from dbo.Calls_writtenOff_or_invalid where CallsID = ?"), id,
                   QStringLiteral("The written-off call %1 does not exist.").arg(id[0].toString()));
        // One list serves both the insert and the select, so each value lands in the column of the
        // same name whatever order the two tables use. Both tables must have every column in it.
        // What the list does not name is lost once the written-off row is deleted.
        const QString columns = CallsColumnList();
        // The copy has to come before the delete, since it reads the very row that the delete
        // removes.
        c.Exec(QStringLiteral("insert into dbo.Calls (%1) select %1 from dbo.Calls_writtenOff_or_invalid where CallsID = ?").arg(columns), id);
        c.Exec(QStringLiteral("delete from dbo.Calls_writtenOff_or_invalid where CallsID = ?"), id);
    });

    // Works in both directions: @recovered 1 sets the mark and 0 takes it off. The call remains in
    // the written-off table either way; moving it back to the calls is a separate action.
    RegisterProcedure(QStringLiteral("dbo.spSetWritenOffCallStatusRecovered"), {Int("@callsID"), Bit("@recovered")}, [](ProcContext& c) {
        RequireCallsRight(c, CallsRights::WrittenOffConsole, QStringLiteral("mark written-off calls recovered"));
        c.Exec(QStringLiteral("update dbo.Calls_writtenOff_or_invalid set Recovered = ? where CallsID = ?"),
               {c.ArgBool(QStringLiteral("@recovered")) ? 1 : 0, c.Arg(QStringLiteral("@callsID"))});
    });

    // Lines no allocation holds now (and not cancelled), summarised by level:
    // 0 the total, 1 office, 2 tariff type, 3 location (the customer holding
    // the line's SIM, else its last holder), 4 inbound service (of the line's
    // latest call), 5 the lines. Days unassigned count from the end of the
    // last allocation (else from the line's receipt); group rows average them
    // and take the earliest expiry.
    RegisterProcedure(
        QStringLiteral("dbo.spViewUnallocatedLinesReport"),
        {Int("@CountryID").Opt(), Int("@SummaryLevel"), Int("@OfficeID").Opt(), Int("@TariffTypeID").Opt(), Int("@LocationCustID").Opt(),
         Int("@InServiceID").Opt()},
        [](ProcContext& c) {
            QString where = QStringLiteral("1 = 1");
            // The current time is the first value because the first question mark of the statement
            // stands in p, ahead of the filters. It is bound once and read from p everywhere, so
            // each lease, tariff and day count is judged at the same moment.
            QVariantList values{QVariant::fromValue(ServerNow())};
            // A group of lines without the value (a line on no office, say) has
            // the ID 0, and opening it picks those lines.
            const auto filter = [&](const char* Param, const char* Column) {
                // Null and -1 both leave the filter out. The total row carries the ID -1, so
                // passing that ID on selects the lines without narrowing them, while 0 is a real
                // choice and must not be treated as "no filter".
                if (c.IsNull(QLatin1String(Param)) || c.ArgInt(QLatin1String(Param)) == -1)
                    return;
                where += QStringLiteral(" and coalesce(%1, 0) = ?").arg(QLatin1String(Column));
                values << c.Arg(QLatin1String(Param));
            };
            // The filters test the columns of w, that is, values already worked out for each line.
            // Office and country are those of the customer at the line's location, so a line
            // changes office when its SIM moves to a customer of another office.
            filter("@CountryID", "w.CountryID");
            filter("@OfficeID", "w.OfficeID");
            filter("@TariffTypeID", "w.TariffTypeID");
            filter("@LocationCustID", "w.LocationCustID");
            filter("@InServiceID", "w.InServiceID");
            const int level = c.ArgInt(QStringLiteral("@SummaryLevel"));
            // The key and name of each level's rows.
            static const char* const Keys[] = {"-1", "coalesce(w.OfficeID, 0)", "coalesce(w.TariffTypeID, 0)", "coalesce(w.LocationCustID, 0)",
                                               "coalesce(w.InServiceID, 0)", "w.LineID"};
            // The entries must stay in the same order as Keys, since the level indexes both. The
            // bracketed names label the group whose ID is 0; for the office level, a line without
            // one appears as "<no office>" with ID 0.
            static const char* const Names[] = {
                "'Total'", "coalesce(o.description, '<no office>')", "coalesce(tt.description, '<no tariff type>')",
                "coalesce(lc.AcctName || ' (' || lc.AcctNo || ')', '<no location>')", "coalesce(s.Description, '<no service>')",
                "w.LineNo"};
            // The level is used as an index into the two six-entry arrays, so it has to be checked
            // before they are read.
            if (level < 0 || level > 5)
                c.RaiseError(QStringLiteral("Unknown summary level %1.").arg(level));
            // The status, SIM serial number, entity and last holder belong to a single line, so
            // the group levels return null for them. At level 5 a group is one line and max()
            // simply picks up its value.
            const bool line = level == 5;
            // The key is both the ID returned and the grouping expression. Level 0 is the
            // exception: it groups by 1, which SQLite reads as the first output column, here the
            // constant -1, so the lines form one group. If no line matches there is no group, and
            // therefore no total row either.
            const QString key = QLatin1String(Keys[level]);
            // In u, a lease holds a line if it has started and has no end or ends after now; one
            // that ends exactly now no longer counts, and one that starts later does not yet. Then
            // w adds the newest inventory item, the location and the days. A line freed on 1 March
            // has 10 days on 11 March; one never leased counts from its receipt. In a group, lines
            // with 10 and 25 days average 17.5, which is rounded to 18.
            const QString sql = QStringLiteral(
                "with p as (select ? as Now), "
                "u as (select l.LineID, l.LineNo, l.ExpiryDate, l.ReceivedDate, l.LineFutureStatusID, "
                "(select ct.CustID from dbo.ContractLease cl join dbo.Contract ct on ct.ContractID = cl.ContractID "
                "where cl.LineID = l.LineID order by cl.ActiveDate desc limit 1) as LastCustID, "
                "(select max(cl.DisconDate) from dbo.ContractLease cl where cl.LineID = l.LineID) as FreedDate, "
                "(select i.InventoryID from dbo.Inventory i where i.LineID = l.LineID order by i.InventoryID desc limit 1) as InventoryID, "
                "(select t.TariffTypeID from dbo.LineTariffType t where t.LineID = l.LineID and t.ActiveDate <= (select Now from p) "
                "and (t.DisconDate is null or t.DisconDate > (select Now from p)) order by t.ActiveDate desc limit 1) as TariffTypeID, "
                "(select k.InServiceID from dbo.Calls k where k.LineID = l.LineID order by k.CallDateTime desc limit 1) as InServiceID "
                "from dbo.Line l where l.DisconDate is null and not exists (select 1 from dbo.ContractLease cl where cl.LineID = l.LineID "
                "and cl.ActiveDate <= (select Now from p) and (cl.DisconDate is null or cl.DisconDate > (select Now from p)))), "
                "w as (select u.*, coalesce(i.CurrentCustID, u.LastCustID) as LocationCustID, i.SerialNo, i.EntityID, cu.OfficeID, "
                "cu.CountryID, julianday((select Now from p)) - julianday(coalesce(u.FreedDate, u.ReceivedDate)) as Days "
                "from u left join dbo.Inventory i on i.InventoryID = u.InventoryID "
                "left join dbo.Customer cu on cu.CustID = coalesce(i.CurrentCustID, u.LastCustID)) "
                "select %1 as ID, %2 as Description, %3 as LineFutureStatus, count(*) as NoLines, null as FreeMins, "
                "null as MinFreeMinsDate, min(w.ExpiryDate) as LineExpiryDate, round(avg(w.Days)) as DaysUnassigned, "
                "%4 as SimSerialNo, %5 as EntityDescription, %6 as LastLoc "
                "from w left join dbo.office o on o.officeID = w.OfficeID left join dbo.TariffType tt on tt.tariffTypeID = w.TariffTypeID "
                "left join dbo.Customer lc on lc.CustID = w.LocationCustID left join dbo.Service s on s.serviceID = w.InServiceID "
                "left join dbo.LineFutureStatus fs on fs.ID = w.LineFutureStatusID left join dbo.CustomerEntity e on e.ID = w.EntityID "
                "left join dbo.Customer hc on hc.CustID = w.LastCustID "
                "where %7 group by %8 having count(*) > 0 order by 2")
                                    .arg(key, QLatin1String(Names[level]), line ? QStringLiteral("max(fs.description)") : QStringLiteral("null"),
                                         line ? QStringLiteral("max(w.SerialNo)") : QStringLiteral("null"),
                                         line ? QStringLiteral("max(e.Description)") : QStringLiteral("null"),
                                         line ? QStringLiteral("max(hc.AcctName || ' (' || hc.AcctNo || ')')") : QStringLiteral("null"),
                                         where, level == 0 ? QStringLiteral("1") : key);
            c.Select(sql, values,
                     {IntColumn("ID"), TextColumn("Description"), TextColumn("LineFutureStatus"), IntColumn("NoLines"), FloatColumn("FreeMins"),
                      DateColumn("MinFreeMinsDate"), DateColumn("LineExpiryDate"), IntColumn("DaysUnassigned"), TextColumn("SimSerialNo"),
                      TextColumn("EntityDescription"), TextColumn("LastLoc")});
        });

    // The billing runs the usage tracker looks at: billed ones, latest first.
    RegisterProcedure(QStringLiteral("dbo.spViewUsageTrackableAccountCodes"), {}, [](ProcContext& c) {
        // Runs without a billing date are left out, as they are in the usage tracking query, so a
        // run picked here passes the condition there. The accID settles the order of runs billed
        // at the same time.
        c.Select(QStringLiteral("select accID, description as Description from dbo.AccountCode where billingDate is not null "
                                "order by billingDate desc, accID desc"),
                 {}, {IntColumn("accID"), TextColumn("Description")});
    });

    // The owners (@contactTypeID 1) or servicers (2) of tracked customers, by
    // the customers' office; -2 for an ID takes every one.
    RegisterProcedure(
        QStringLiteral("dbo.spViewFilterDetailForUageTrackingConsole"), {Int("@OfficeID").Opt(-2), Int("@contactID").Opt(-2), Int("@contactTypeID")},
        [](ProcContext& c) {
            // Only 2 selects the servicer; any other value, not just 1, falls back to the owner.
            // The result is a column name placed into the SQL text, so it must remain one of these
            // two literals.
            const QString person = c.ArgInt(QStringLiteral("@contactTypeID")) == 2 ? QStringLiteral("cu.UServiceID") : QStringLiteral("cu.UOwnerID");
            // Customers without such a person are left out, so the list holds no empty entry. The
            // usage tracking query has no such condition and can return rows with a null contact.
            QString where = QStringLiteral("%1 is not null").arg(person);
            QVariantList values;
            // With -2 the condition is left out, which also keeps customers that have no office; a
            // comparison with an ID would drop them.
            if (c.ArgInt(QStringLiteral("@OfficeID")) != -2) {
                where += QStringLiteral(" and cu.OfficeID = ?");
                values << c.Arg(QStringLiteral("@OfficeID"));
            }
            if (c.ArgInt(QStringLiteral("@contactID")) != -2) {
                where += QStringLiteral(" and %1 = ?").arg(person);
                values << c.Arg(QStringLiteral("@contactID"));
            }
            // Distinct reduces the tracked customers to one row per office and person: somebody
            // who looks after five of them in one office appears once, and somebody with customers
            // in two offices appears twice. The trim removes the blank left over when the first or
            // last name is missing.
            c.Select(QStringLiteral("select distinct cu.OfficeID, o.description as Office, %1 as ContactID, "
                                    "trim(coalesce(p.FirstName, '') || ' ' || coalesce(p.LastName, '')) as PersonName "
                                    "from dbo.CustomerTracking_Usage t join dbo.Customer cu on cu.CustID = t.CustID "
                                    "left join dbo.office o on o.officeID = cu.OfficeID left join dbo.CustContact p on p.contactID = %1 "
                                    "where %2 order by o.description, cu.OfficeID, PersonName")
                         .arg(person, where),
                     values, {IntColumn("OfficeID"), TextColumn("Office"), IntColumn("ContactID"), TextColumn("PersonName")});
        });

    // Sites (customers with usage), usage minutes and turnover of the tracked
    // customers' calls per office, person, billing run and outbound service,
    // with the growth in percent over the run billed before (null without
    // one, or when it had none). Empty filter texts leave the filter out.
    RegisterProcedure(
        QStringLiteral("dbo.spViewUsageTrackingForConsoleExpanded"),
        {Int("@contactTypeID"), Memo("@FilterOfficeIDs").Opt(QString()), Memo("@FilterContactIDs").Opt(QString()),
         Memo("@FilterAccIDs").Opt(QString()), Memo("@FilterOutServiceIDs").Opt(QString())},
        [](ProcContext& c) {
            // The same rule as in the filter list above: 2 means the servicer, anything else the
            // owner. The choice decides how the calls are grouped as well as which column the
            // contact filter tests.
            const QString person = c.ArgInt(QStringLiteral("@contactTypeID")) == 2 ? QStringLiteral("cu.UServiceID") : QStringLiteral("cu.UOwnerID");
            QString where = QStringLiteral("1 = 1");
            QVariantList values;
            // The column is a QString here because the contact filter's column is only known at
            // run time. Condition and values are added together, as the binding by position
            // requires.
            const auto filter = [&](const char* Param, const QString& Column) {
                const QVariantList ids = IdListArg(c, QLatin1String(Param));
                if (ids.isEmpty())
                    return;
                where += QStringLiteral(" and %1 in (%2)").arg(Column, Placeholders(ids.size()));
                values << ids;
            };
            filter("@FilterOfficeIDs", QStringLiteral("cu.OfficeID"));
            filter("@FilterContactIDs", person);
            filter("@FilterOutServiceIDs", QStringLiteral("t.ServiceID"));
            // The runs shown, and each run's predecessor for the growth.
            QString runs = QStringLiteral("1 = 1");
            // The run filter keeps its own values because its question marks stand in r, ahead of
            // the other filters in f.
            QVariantList runValues;
            const QVariantList accs = IdListArg(c, QStringLiteral("@FilterAccIDs"));
            if (!accs.isEmpty()) {
                // Only r is narrowed to the chosen runs; f and g still cover the others. The run
                // before a chosen one is usually not chosen itself, and filtering it out of g
                // would leave nothing to compare with, so the growth would be null.
                runs = QStringLiteral("a.accID in (%1)").arg(Placeholders(accs.size()));
                runValues = accs;
            }
            // The run values go in front to follow the order of the statement. With runs 41 and 42
            // and office 3 the final list is 41, 42, 3.
            values = runValues + values;
            // A call counts for a tracked service only if LinkService ties its line's inbound
            // service to that outbound one. Then g sums per office, person, run and service, and
            // pg is the same group in the run with the latest earlier billing date. Office and
            // person are compared with "is" so that null matches null, which "=" would not do. The
            // factor 100.0 avoids integer division: from 2 to 3 clients gives 50.0. A missing or
            // zero earlier figure gives null.
            c.Select(QStringLiteral(
                         "with r as (select a.accID, a.description, (select b.accID from dbo.AccountCode b where b.billingDate < a.billingDate "
                         "order by b.billingDate desc limit 1) as PrevAccID from dbo.AccountCode a where a.billingDate is not null and %1), "
                         "f as (select cu.OfficeID, %2 as ContactID, k.AccID, t.ServiceID, k.CustID, k.Minutes, k.CustomerCost "
                         "from dbo.CustomerTracking_Usage t join dbo.Customer cu on cu.CustID = t.CustID "
                         "join dbo.Calls k on k.CustID = t.CustID join dbo.Line l on l.LineID = k.LineID "
                         "join dbo.LinkService ls on ls.INServiceID = l.ServiceID and ls.OUTServiceID = t.ServiceID "
                         "where %3), "
                         "g as (select OfficeID, ContactID, AccID, ServiceID, count(distinct CustID) as Clients, total(Minutes) as Usage, "
                         "total(CustomerCost) as Turnover from f group by OfficeID, ContactID, AccID, ServiceID) "
                         "select g.OfficeID, o.description as Office, g.ContactID as contactID, "
                         "trim(coalesce(p.FirstName, '') || ' ' || coalesce(p.LastName, '')) as contactName, g.AccID, r.description as AccountCode, "
                         "g.ServiceID as OutServiceID, s.Description as OutBoundService, g.Clients, "
                         "case when pg.Clients > 0 then (g.Clients - pg.Clients) * 100.0 / pg.Clients end as ClientsGrowth, g.Usage, "
                         "case when pg.Usage > 0 then (g.Usage - pg.Usage) * 100.0 / pg.Usage end as UsageGrowth, g.Turnover, "
                         "case when pg.Turnover > 0 then (g.Turnover - pg.Turnover) * 100.0 / pg.Turnover end as TurnoverGrowth "
                         "from g join r on r.accID = g.AccID left join g pg on pg.OfficeID is g.OfficeID and pg.ContactID is g.ContactID "
                         "and pg.ServiceID = g.ServiceID and pg.AccID = r.PrevAccID "
                         "left join dbo.office o on o.officeID = g.OfficeID left join dbo.CustContact p on p.contactID = g.ContactID "
                         "left join dbo.Service s on s.serviceID = g.ServiceID "
                         "order by o.description, g.OfficeID, contactName, g.ContactID, r.description, g.AccID, s.Description, g.ServiceID")
                         .arg(runs, person, where),
                     values,
                     {IntColumn("OfficeID"), TextColumn("Office"), IntColumn("contactID"), TextColumn("contactName"), IntColumn("AccID"),
                      TextColumn("AccountCode"), IntColumn("OutServiceID"), TextColumn("OutBoundService"), IntColumn("Clients"),
                      FloatColumn("ClientsGrowth"), FloatColumn("Usage"), FloatColumn("UsageGrowth"),
                      {QStringLiteral("Turnover"), db::FieldType::Currency}, FloatColumn("TurnoverGrowth")});
        });
}
