// A renewal's expiry is kept by the server: the renewal day moved on by the
// term's months. The client's list shows the newest renewal first; only the
// newest may be deleted, so that no term is left without its successor.
// The expiry search lists the contracts whose current term ends in a range.
#include "RenewalsDatabase.h"
#include "ContractRights.h"
#include "database/procedures/shell/ViewPermissionProcedures.h"
#include "dbengine/ProcToolkit.h"
#include "platform/data/Variants.h"
#include "platform/rtl/DateTime.h"

#include <QDate>

using namespace dbengine;
using namespace dbengine::proc;

namespace {

// The day a term of Months that starts on Start ends; null without a start
// or without months.
QVariant TermEnd(rtl::TDateTime Start, int Months)
{
    // A null months value reaches this as 0, so a missing term length gives no end date instead of
    // one equal to the start.
    if (Months <= 0)
        return {};
    // DateOf drops the time of day before the months are added: a start of 15 March 2024 14:30
    // with 12 months ends on 15 March 2025 at midnight.
    return QVariant::fromValue(rtl::IncMonth(rtl::DateOf(Start), Months));
}

// Works out the expiry stored with a renewal from the call's own @RenewalDate and @termId. The
// client sends no expiry, so an update also replaces the stored one, with null when either
// argument is null.
QVariant ExpiryOf(ProcContext& c)
{
    if (c.IsNull(QStringLiteral("@RenewalDate")) || c.IsNull(QStringLiteral("@termId")))
        return {};
    // The length is read from the term's row at the time of the save. A result that converts to 0
    // makes TermEnd return null, so the renewal is then stored without an expiry.
    const int months = c.Scalar(QStringLiteral("select months from dbo.ContractTerm where id = ?"),
                                {c.ArgInt(QStringLiteral("@termId"))})
                           .toInt();
    return TermEnd(c.ArgDate(QStringLiteral("@RenewalDate")), months);
}

// The server's day of a date argument, for comparing with date(column).
QString DayOf(ProcContext& c, const QString& name)
{
    // ISO text (2024-03-31) has the form that SQLite's date() returns, so comparing the two as
    // text also compares them as days.
    return rtl::ToQDate(c.ArgDate(name)).toString(Qt::ISODate);
}

} // namespace

// The joins that ContractTermExpirySql relies on. The query using them must name the contract "c"
// and leave the aliases "r" and "t" free.
QString ContractTermJoinsSql()
{
    // The subquery picks at most one renewal, so the join never multiplies a contract's rows. Of
    // two renewals on the same day the higher ID wins, and SQLite sorts a null date last here. The
    // order must stay that of the renewals list, whose MayDelete row is this same renewal. Note
    // that "t" is the contract's own first term, not the renewal's.
    return QStringLiteral("left join dbo.ContractRenewal r on r.ContractRenewalID = (select n.ContractRenewalID "
                          "from dbo.ContractRenewal n where n.ContractID = c.ContractID "
                          "order by n.RenewalDate desc, n.ContractRenewalID desc limit 1) "
                          "left join dbo.ContractTerm t on t.id = c.termId");
}

// An expression to be placed in a select list, usable only together with ContractTermJoinsSql. It
// calls dbo.fnContractTermEnd, which RegisterContractRenewalsProcedures registers.
QString ContractTermExpirySql()
{
    // The case tests the renewal's ID and not its expiry, so a renewal without an expiry gives
    // null and does not fall back to the contract's older dates. Without a renewal, a stored
    // c.ExpiryDate comes before the calculated one: a contract active from 2023-01-01 on a 12
    // month term, with no stored expiry, gives 2024-01-01.
    return QStringLiteral("case when r.ContractRenewalID is null then coalesce(c.ExpiryDate, "
                          "dbo.fnContractTermEnd(c.ActiveDate, t.months)) else r.ExpiryDate end");
}

// Registers the procedures and the one scalar function of this part; the lambdas run later, when
// each is called. Their SQL takes its values by position, so every value list must keep the order
// of the question marks in its text.
void RegisterContractRenewalsProcedures()
{
    // Completed months of a term: from its renewal to the newer renewal's
    // date (now for the newest), in months of 365.25 / 12 days, cut down to
    // a quarter and kept within the term.
    RegisterProcedure(QStringLiteral("dbo.spViewContractRenewalsForOrvo"), {Int("@ContractID")}, [](ProcContext& c) {
        // The window runs newest first, so lag() gives the next newer renewal's date; the newest
        // row has none and takes the server's time, the first value bound. For 100 days, 100 /
        // 30.4375 * 4 is 13.14, cut to 13, and 13 / 4.0 gives 3.25 months; the divisor must stay
        // 4.0, as an integer 4 would lose the quarters. A renewal still in the future would be
        // negative and is raised to 0, a 3 month term holds the result at 3, and a renewal without
        // a term counts 0.
        c.Select(QStringLiteral(
                     "select r.ContractRenewalID, r.RenewalDate as ActiveOrRenewalDate, r.SignedDate, r.SalesDate, r.ExpiryDate, "
                     "case when r.RenewalDate is null then 0 else min(coalesce(t.months, 0), max(0, "
                     "cast((julianday(coalesce(lag(r.RenewalDate) over w, ?)) - julianday(r.RenewalDate)) / 30.4375 * 4 as integer) "
                     "/ 4.0)) end as CompletedMonths, "
                     "r.ContractTermId, t.description as ContractTermDescription, coalesce(t.months, 0) as ContractTermMonths, "
                     "d.description as DealSheetDescription, r.DealSheetId, "
                     "case when row_number() over w = 1 then 1 else 0 end as MayDelete "
                     "from dbo.ContractRenewal r left join dbo.ContractTerm t on t.id = r.ContractTermId "
                     "left join dbo.DealSheet d on d.id = r.DealSheetId where r.ContractID = ? "
                     "window w as (order by r.RenewalDate desc, r.ContractRenewalID desc) "
                     "order by r.RenewalDate desc, r.ContractRenewalID desc"),
                 {QVariant::fromValue(ServerNow()), c.Arg(QStringLiteral("@ContractID"))},
                 {FloatColumn("CompletedMonths"), IntColumn("ContractTermMonths"), TextColumn("ContractTermDescription"),
                  TextColumn("DealSheetDescription"), BitColumn("MayDelete")});
    });

    // No ID inserts; 0 is the contract's activation row, whose values the
    // client writes on the contract row itself.
    RegisterProcedure(QStringLiteral("dbo.spUpdateContractRenewals"),
                      {Int("@contractRenewalId").Opt(), Int("@ContractID"), DateTime("@RenewalDate").Opt(),
                       DateTime("@SignedDate").Opt(), DateTime("@SalesDate").Opt(), Int("@termId").Opt(),
                       Int("@dealSheetId").Opt(), Bit("@mustDelete").Opt()},
                      [](ProcContext& c) {
                          // Asked before the ID is looked at, so the same right applies to an
                          // insert, an update and the call with ID 0.
                          RequireContractSaveRight(c);
                          // The order is that of the first six columns in both the insert and the
                          // update below, with the calculated expiry in fourth place. A column
                          // added to one statement has to be added here and to the other.
                          const QVariantList values = {c.Arg(QStringLiteral("@RenewalDate")), c.Arg(QStringLiteral("@SignedDate")),
                                                       c.Arg(QStringLiteral("@SalesDate")), ExpiryOf(c),
                                                       PositiveIdOrNull(c, QStringLiteral("@termId")),
                                                       PositiveIdOrNull(c, QStringLiteral("@dealSheetId"))};
                          // Null and 0 mean different things here: null inserts a new renewal,
                          // while 0 returns further down without writing.
                          if (c.IsNull(QStringLiteral("@contractRenewalId"))) {
                              // ContractID stands last in the column list so that it can be
                              // appended to a copy of the six shared values.
                              c.Exec(QStringLiteral("insert into dbo.ContractRenewal (RenewalDate, SignedDate, SalesDate, "
                                                    "ExpiryDate, ContractTermId, DealSheetId, ContractID) values (?, ?, ?, ?, ?, ?, ?)"),
                                     QVariantList(values) << c.Arg(QStringLiteral("@ContractID")));
                              return;
                          }
                          const int id = c.ArgInt(QStringLiteral("@contractRenewalId"));
                          if (id == 0)
                              return;
                          // The contract ID is part of the condition, so a renewal's ID sent with
                          // another contract matches no row and leaves that renewal as it was.
                          const qint64 changed =
                              c.Exec(QStringLiteral("update dbo.ContractRenewal set RenewalDate = ?, SignedDate = ?, SalesDate = ?, "
                                                    "ExpiryDate = ?, ContractTermId = ?, DealSheetId = ? "
                                                    "where ContractRenewalID = ? and ContractID = ?"),
                                     QVariantList(values) << id << c.Arg(QStringLiteral("@ContractID")));
                          // SQLite counts a matched row as changed even when its values stay the
                          // same, so saving a renewal unaltered does not end in this error.
                          if (changed == 0)
                              c.RaiseError(QStringLiteral("The renewal %1 of contract %2 does not exist.")
                                               .arg(id)
                                               .arg(c.ArgInt(QStringLiteral("@ContractID"))));
                      });

    // The contract's save deletes the renewal that Delete Last Renewal marked.
    RegisterProcedure(QStringLiteral("dbo.spDeleteContractRenewal"), {Int("@contracRenewalId")}, [](ProcContext& c) {
        constexpr int DeleteLastRenewalPermission = 490;
        // Deleting asks for two rights: the one for saving contracts and the separate one for
        // deleting renewals.
        RequireContractSaveRight(c);
        RequireSessionViewPermission(c, DeleteLastRenewalPermission, QStringLiteral("You do not have permission to delete renewals."));
        // Once the newest renewal is gone, ContractTermJoinsSql finds the one before it, or none,
        // and the contract's own term then counts as current again. An ID without a row deletes
        // nothing and raises no error.
        c.Exec(QStringLiteral("delete from dbo.ContractRenewal where ContractRenewalID = ?"), {c.Arg(QStringLiteral("@contracRenewalId"))});
    });

    // The active terms, and any term the contract's renewals already use.
    RegisterProcedure(QStringLiteral("dbo.spViewSelectableContractTermsForCustOrContract"),
                      {Int("@custID").Opt(), Int("@contractID").Opt()}, [](ProcContext& c) {
                          // With a null @contractID the comparison is never true, so only the
                          // active terms are listed. With a contract, an inactive term that one of
                          // its renewals uses stays in the list and can still be shown for that
                          // renewal.
                          c.Select(QStringLiteral("select id, description, months from dbo.ContractTerm t where t.isActive = 1 "
                                                  "or exists (select 1 from dbo.ContractRenewal r where r.ContractTermId = t.id "
                                                  "and r.ContractID = ?) order by months, description"),
                                   {c.Arg(QStringLiteral("@contractID"))});
                      });

    // The first row stands for no deal sheet; then every deal sheet by name.
    RegisterProcedure(QStringLiteral("dbo.spViewDealSheetsSelectableForContract"), {Int("@contractID").Opt()}, [](ProcContext& c) {
        // The ord column holds the row of ID -1 in first place whatever the descriptions are, and
        // the outer select leaves it out of the result. The union takes its column names from its
        // first select, so the 1 in the second needs no alias.
        c.Select(QStringLiteral("select id, description from (select -1 as id, '' as description, 0 as ord "
                                "union all select id, description, 1 from dbo.DealSheet) order by ord, description"),
                 {}, {IntColumn("id"), TextColumn("description")});
    });

    // 1 the customers' owners, 2 the offices, 3 the customers' service
    // persons; 0 and 4 (no filter) list nothing.
    RegisterProcedure(QStringLiteral("dbo.spGetContractSearchSelectionList"), {Int("@Option")}, [](ProcContext& c) {
        // Builds the list of contacts named in one column of dbo.Customer; "in" gives a contact
        // once however many customers name it. The final trim strips commas and spaces from both
        // ends, so a contact with only a last name shows no trailing comma and one with only a
        // first name no leading one. The column name becomes part of the SQL text, so pass only
        // fixed names as the cases below do.
        const auto person = [](const char* column) {
            return QStringLiteral("select p.contactID as ID, trim(coalesce(p.LastName, '') || ', ' || coalesce(p.FirstName, ''), ', ') "
                                  "as Description from dbo.CustContact p where p.contactID in "
                                  "(select %1 from dbo.Customer) order by 2")
                .arg(QLatin1String(column));
        };
        switch (c.ArgInt(QStringLiteral("@Option"))) {
        case 1:
            c.Select(person("UOwnerID"), {}, {TextColumn("Description")});
            break;
        case 2:
            c.Select(QStringLiteral("select officeID as ID, description as Description from dbo.office order by description"));
            break;
        case 3:
            c.Select(person("UServiceID"), {}, {TextColumn("Description")});
            break;
        default:
            // Any other option also ends here. The condition is never true, so the result has no
            // rows but still carries the ID and Description columns.
            c.Select(QStringLiteral("select 0 as ID, '' as Description where 0 = 1"), {},
                     {IntColumn("ID"), TextColumn("Description")});
        }
    });
    // A contract's current term is its newest renewal, else its activation
    // (the expiry stored on the contract, or its term's months from the
    // activation). Contracts disconnected by now are not listed; -1 or null
    // for any ID, and null for a date, leave that filter out.
    RegisterScalarFunction(QStringLiteral("dbo.fnContractTermEnd"), 2, [](Session&, const QVariantList& args) {
        // A null start, or text that cannot be read as a date, gives null, and so do null or zero
        // months through TermEnd. In the expiry search such a contract then has no expiry and is
        // dropped.
        rtl::TDateTime start;
        if (db::VarIsNull(args.value(0)) || !rtl::TryISOToDateTime(args.value(0).toString(), start))
            return QVariant();
        return TermEnd(start, args.value(1).toInt());
    });
    // Builds the search in layers: an inner query works out each contract's current term, the
    // filters are appended to the query around it, and a last select picks the columns returned.
    RegisterProcedure(QStringLiteral("dbo.spViewCustContractRenewalSearch"),
                      {Int("@custid").Opt(), Int("@OwnerID").Opt(), Int("@OfficeID").Opt(), Int("@ServicePersonID").Opt(),
                       Int("@OutServiceID").Opt(), DateTime("@FromDate").Opt(), DateTime("@ToDate").Opt()},
                      [](ProcContext& c) {
                          // The alias is placed into the text twice, and must be that of a
                          // dbo.CustContact join in the query below.
                          const auto person = [](const char* alias) {
                              return QStringLiteral("trim(coalesce(%1.LastName, '') || ', ' || coalesce(%1.FirstName, ''), ', ')")
                                  .arg(QLatin1String(alias));
                          };
                          // The inner query is wrapped as "x" so that the calculated ExpiryDate
                          // can be filtered and sorted like a column. The left joins keep a
                          // contract whose customer has no office, owner or profile. BV joins the
                          // first letters of two descriptions, so "Retail" and "High" give "RH",
                          // and a missing one adds nothing. A disconnection date still ahead keeps
                          // the contract listed.
                          QString sql = QStringLiteral(
                              "select * from (select cu.AcctName, coalesce(substr(pb.Description, 1, 1), '') || "
                              "coalesce(substr(pv.description, 1, 1), '') as BV, cu.AcctNo, o.description as Office, "
                              "%1 as Owner, %2 as Servicer, c.ContractID, s.Description as OutboundTariff, "
                              "case when r.ContractRenewalID is null then c.ActiveDate else r.RenewalDate end as StartDate, "
                              "%3 as ExpiryDate, "
                              "cu.CustID as custID, cu.UOwnerID, cu.OfficeID, cu.UServiceID, c.OutServiceID "
                              "from dbo.Contract c join dbo.Customer cu on cu.CustID = c.CustID "
                              "%4 "
                              "left join dbo.office o on o.officeID = cu.OfficeID "
                              "left join dbo.CustContact ow on ow.contactID = cu.UOwnerID "
                              "left join dbo.CustContact sp on sp.contactID = cu.UServiceID "
                              "left join dbo.Service s on s.serviceID = c.OutServiceID "
                              "left join dbo.CustProfileBusiness pb on pb.ID = cu.ProfileBusinessID "
                              "left join dbo.CustProfileVolume pv on pv.ID = cu.ProfileVolumeID "
                              "where c.DisconDate is null or julianday(c.DisconDate) > julianday(?)) x "
                              "where x.ExpiryDate is not null")
                                            .arg(person("ow"), person("sp"), ContractTermExpirySql(), ContractTermJoinsSql());
                          // The server's time comes first because its question mark is in the
                          // inner query, ahead of all the filters. Each condition added below must
                          // append its value at the same step.
                          QVariantList values{QVariant::fromValue(ServerNow())};
                          // Pairs each ID argument with the column of "x" it filters. The inner
                          // query has to select every column named here, even those not returned
                          // to the client.
                          const std::pair<const char*, const char*> filters[] = {
                              {"@custid", "x.custID"},     {"@OwnerID", "x.UOwnerID"},          {"@OfficeID", "x.OfficeID"},
                              {"@ServicePersonID", "x.UServiceID"}, {"@OutServiceID", "x.OutServiceID"}};
                          for (const auto& [param, column] : filters)
                              if (HasId(c, QLatin1String(param))) {
                                  sql += QStringLiteral(" and %1 = ?").arg(QLatin1String(column));
                                  values << c.ArgInt(QLatin1String(param));
                              }
                          // Each bound is optional, and one alone leaves the other side open. Both
                          // days are included: with 2024-03-31 as the last day, an expiry on that
                          // day at 14:00 still matches, since date() drops its time.
                          if (!c.IsNull(QStringLiteral("@FromDate"))) {
                              sql += QStringLiteral(" and date(x.ExpiryDate) >= ?");
                              values << DayOf(c, QStringLiteral("@FromDate"));
                          }
                          if (!c.IsNull(QStringLiteral("@ToDate"))) {
                              sql += QStringLiteral(" and date(x.ExpiryDate) <= ?");
                              values << DayOf(c, QStringLiteral("@ToDate"));
                          }
                          // The contract ID comes last to give a fixed order to contracts with the
                          // same expiry and account name.
                          sql += QStringLiteral(" order by x.ExpiryDate, x.AcctName, x.ContractID");
                          // Leaves out the owner, office, service person and outbound service IDs,
                          // which were selected only for the filters. The columns given a type at
                          // the end are the calculated ones.
                          c.Select(QStringLiteral("select AcctName, BV, AcctNo, Office, Owner, Servicer, ContractID, OutboundTariff, "
                                                  "StartDate, ExpiryDate, custID from (%1)")
                                       .arg(sql),
                                   values,
                                   {TextColumn("BV"), TextColumn("Owner"), TextColumn("Servicer"), DateColumn("StartDate"),
                                    DateColumn("ExpiryDate")});
                      });
}
