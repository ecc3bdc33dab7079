// The customer list with its filters, find, name clashes and the small
// customer queries. Every list applies the view permissions of the acting
// user (the person the connection is tagged with); a caller's person filter
// can only narrow that further. Texts from the client are bound, never
// written into the SQL.
#include "CustomerFrontDatabase.h"
#include "CustomerRecordDatabase.h"
#include "database/procedures/parties/PersonsDatabase.h"
#include "dbengine/ProcToolkit.h"
#include "database/procedures/shell/ShellDatabase.h"
#include "database/procedures/shell/ViewPermissionProcedures.h"
#include <algorithm>
#include <QMap>
#include <QRegularExpression>

using namespace dbengine;
using namespace dbengine::proc;

namespace {

// The list filters the workbench offers; the chosen one comes back as
// @ListFilterID with its values in @ListFilter.
namespace CustListFilter {
// Also stands for a null or a negative @ListFilterID, which AddListFilter brings to this value.
inline constexpr int None = 0;
// This number and the next go to the client in the caption list of
// spGetOrvoCustomerServicesListFilters and come back as @ListFilterID, so the list, these
// constants and the switch in AddListFilter must change together.
inline constexpr int AccountNumbers = 1;
inline constexpr int CustomerIDs = 2;
} // namespace CustListFilter

// Gives an SQL expression, not a column name, so it serves in a select list as well as in a search
// condition; alias must be a dbo.CustContact alias joined in the same query.
QString FullName(const QString& alias) { return ShellFullNameSql(alias); }

// The acting user's rule, then the caller's person when one is given.
void AddViewPermission(ProcContext& c, const QString& custID, QString& sql, QVariantList& values)
{
    // The condition carries four placeholders for the same person, which is why the ID is added
    // four times. If the number of placeholders in ShellViewableCustomerCondition changes, both
    // value lists in this function must follow.
    sql += QStringLiteral(" and ") + ShellViewableCustomerCondition(custID, QStringLiteral("?"));
    // The person is taken from the session, not from an argument, so a caller cannot choose whose
    // permissions apply.
    const int acting = c.GetSession().ContextContactId();
    values << acting << acting << acting << acting;
    // The second condition is joined with "and", so it can remove customers but not add any. It is
    // left out when the person is the acting user, since it would repeat the first. Has comes
    // first because not every procedure that calls this declares @permContactId;
    // spViewFindCustomer does not.
    if (c.Has(QStringLiteral("@permContactId")) && HasId(c, QStringLiteral("@permContactId")) && c.ArgInt(QStringLiteral("@permContactId")) != acting) {
        const int person = c.ArgInt(QStringLiteral("@permContactId"));
        sql += QStringLiteral(" and ") + ShellViewableCustomerCondition(custID, QStringLiteral("?"));
        values << person << person << person << person;
    }
}

// Account numbers of a list filter: one per line, or separated by commas or
// semicolons; blanks around them are dropped.
QVariantList AccountNumbers(const QString& text)
{
    // A run of separators counts as one, so a Windows line end or ", ;" does not produce empty
    // parts by itself. Blanks are not separators: they are trimmed from the ends of a part but
    // kept inside it.
    static const QRegularExpression separators(QStringLiteral("[,;\\r\\n]+"));
    QVariantList r;
    // Trimming can leave nothing, as for the middle part of "A1, ,B2", and such a part is skipped;
    // the result here is A1 and B2. Duplicates are kept, which does not matter inside an "in"
    // list.
    for (const QString& part : text.split(separators, Qt::SkipEmptyParts))
        if (const QString t = part.trimmed(); !t.isEmpty())
            r << t;
    return r;
}

// Adds the condition of the chosen list filter with its values. A case that succeeds returns from
// within the switch; leaving it by break means the filter was chosen but its text held no usable
// value, and leads to the condition at the end that selects nothing.
void AddListFilter(ProcContext& c, QString& sql, QVariantList& values)
{
    // The workbench sends -1 while its list filter is off.
    const int id = c.IsNull(QStringLiteral("@ListFilterID")) ? CustListFilter::None
                                                             : std::max(c.ArgInt(QStringLiteral("@ListFilterID")), int(CustListFilter::None));
    const QString text = c.ArgStr(QStringLiteral("@ListFilter"));
    QVariantList list;
    switch (id) {
    case CustListFilter::None:
        // Returns rather than breaks: with no filter chosen the list must stay unrestricted.
        return;
    case CustListFilter::AccountNumbers:
        list = AccountNumbers(text);
        if (list.isEmpty())
            break;
        // Placeholders gives one mark for each value, so three account numbers need three marks
        // and add three values. The text and the list must come from the same count.
        sql += QStringLiteral(" and cu.AcctNo in (%1)").arg(Placeholders(list.size()));
        values << list;
        return;
    case CustListFilter::CustomerIDs:
        // The IDs are parsed from the same @ListFilter text that holds account numbers in the case
        // above; @ListFilterID alone decides how it is read.
        list = ParseIdList(text, db::FieldType::String);
        if (list.isEmpty())
            break;
        sql += QStringLiteral(" and cu.CustID in (%1)").arg(Placeholders(list.size()));
        values << list;
        return;
    default:
        // Reached by a number above the known ones, since null and negative numbers have become
        // None. An error is clearer than a list that silently ignores the filter.
        c.RaiseError(QStringLiteral("Unknown list filter %1.").arg(id));
    }
    // A chosen filter without values selects nothing rather than everything.
    sql += QStringLiteral(" and 0 = 1");
}

// The staff column of a customer for a role of the person filter.
QString RoleColumn(ProcContext& c, int role)
{
    // The result is written into the SQL as a column name, so it comes from this fixed set and not
    // from the caller: role 2 gives cu.UTechID, role 9 raises an error. The function relies on
    // RaiseError not returning, as there is no value to give after it.
    switch (role) {
    case 0: return QStringLiteral("cu.UOwnerID");
    case 1: return QStringLiteral("cu.UServiceID");
    case 2: return QStringLiteral("cu.UTechID");
    case 3: return QStringLiteral("cu.UDebtCollectorID");
    case 4: return QStringLiteral("cu.BRMcontactID");
    case 5: return QStringLiteral("cu.SalesAdminContactID");
    default: c.RaiseError(QStringLiteral("Unknown customer role %1.").arg(role));
    }
}

// Adds "column = ?" with the argument's ID, or nothing when HasId finds the argument not in use.
// The column goes into the SQL as it is and must be a fixed name; text and value are added
// together, so the order of the calls is also the order of the values.
void AddEquals(ProcContext& c, const QString& arg, const QString& column, QString& sql, QVariantList& values)
{
    if (!HasId(c, arg))
        return;
    sql += QStringLiteral(" and %1 = ?").arg(column);
    values << c.ArgInt(arg);
}

// Holds one placeholder for the account type and expects the customer table under the alias cu. As
// an exists test it does not multiply the customer's rows, and "not " can be put in front of it,
// as the dealer filter does.
const QString HasAccountType = QStringLiteral("exists (select 1 from dbo.customerLinkCustType lt where lt.custID = cu.CustID and lt.custTypeID = ?)");
// The business-partner account type: a dealer account.
inline constexpr int DealerAccountType = 6;

// The latest pays-for row of the customer, when it names a payer.
const QString PayerJoin = QStringLiteral(
    "left join dbo.CustAccountRelationship rel on rel.ID = (select r2.ID from dbo.CustAccountRelationship r2 "
    "where r2.SlaveCustID = cu.CustID order by r2.Timestamped desc, r2.ID desc limit 1) "
    "left join dbo.Customer payer on payer.CustID = rel.MasterCustID ");

// Registers the customer list and the caption list of its predefined filters. The list is built as
// one SQL text with a parallel value list: select part, search, person, filters, view permission,
// order. Placeholders are matched by position, so a condition that is moved must take its value
// with it.
void RegisterCustomerList()
{
    RegisterProcedure(
        QStringLiteral("dbo.spViewCustomers"),
        {SearchColumnParam(100), SearchTextParam(210), Int("@ContactID").Opt(), Int("@ContactColID").Opt(),
         Int("@CustCatStatID").Opt(), Int("@officeID").Opt(), Int("@CustTypeID").Opt(), Int("@CustStrategyID").Opt(),
         Int("@CustCategoryID").Opt(), Int("@permContactId").Opt(), Int("@CustGroupID").Opt(), Int("@companyID").Opt(),
         Int("@countryID").Opt(), VarChar("@RouterTypesFilter", 4000).Opt(), Bit("@FilterDealerAccounts").Opt(),
         Int("@ListFilterID").Opt(0), Memo("@ListFilter").Opt(QString()), Int("@SVAstatusID").Opt(), Bit("@OrderNewOnTop").Opt(false)},
        [](ProcContext& c) {
            // A contract falls under exactly one of the three counts: without a disconnection date
            // it is active, with a later one it is a future disconnection, with one at or before
            // now it is disconnected. One whose date lies next week is therefore not in
            // ActiveContracts. The counts and the joined texts are subqueries, so a customer stays
            // on one row however many contracts, types or statuses it has.
            QString sql = QStringLiteral(
                "select cu.CustID as custID, cu.AcctNo, null as bpDesc, "
                "(select group_concat(t.description, ', ') from dbo.customerLinkCustType l join dbo.CustType t on t.custTypeID = l.custTypeID "
                "where l.custID = cu.CustID) as CustTypes, "
                "cu.AcctName, ms.description as CustCatStatDescr, o.description as Office, si.Description as SalesIndicatorDescription, "
                "payer.AcctName as OwnerAccountName, %1 as U_OwnerName, %2 as U_ServiceName, %3 as U_TechName, sva.Description as SVAStatus, "
                "(select count(*) from dbo.Contract k where k.CustID = cu.CustID and k.DisconDate is null) as ActiveContracts, "
                "(select count(*) from dbo.Contract k where k.CustID = cu.CustID and k.DisconDate > ?) as FutureDisconnectedContracts, "
                "(select count(*) from dbo.Contract k where k.CustID = cu.CustID and k.DisconDate <= ?) as DisconnectedContracts, "
                "cu.CompanyID, payer.AcctNo as OwnerAcctNo, "
                "ms.colour as CustCatColour, si.Colour as SalesIndicatorColour, %5 as SalesIndicatorFromOwner, cu.CustID as CustId, "
                "(select group_concat(sc.OrvoPopupMessage, char(13) || char(10)) from dbo.CustLinkStatus ls join dbo.StatusCust sc "
                "on sc.statusCustID = ls.StatusCustID where ls.CustID = cu.CustID and coalesce(sc.OrvoPopupMessage, '') <> '') as CustStatusPopupMessage, "
                "%4 as U_DebtCollector, cu.Address1 as Address, "
                "(select m.EMailAddr from dbo.CustContact m where m.CustID = cu.CustID and m.MainContact = 1 order by m.contactID limit 1) as EmailAddr, "
                "cu.MasterStatusID as CustCategoryStatusID, cu.OfficeID "
                "from dbo.Customer cu "
                "left join dbo.CustCategoryStatus ms on ms.custCategoryStatusID = cu.MasterStatusID "
                "left join dbo.office o on o.officeID = cu.OfficeID "
                "%6"
                "left join dbo.SVAStatus sva on sva.id = cu.SVAStatusID "
                "left join dbo.CustContact own on own.contactID = cu.UOwnerID "
                "left join dbo.CustContact srv on srv.contactID = cu.UServiceID "
                "left join dbo.CustContact tec on tec.contactID = cu.UTechID "
                "left join dbo.CustContact dbt on dbt.contactID = cu.UDebtCollectorID ")
                              .arg(FullName(QStringLiteral("own")), FullName(QStringLiteral("srv")), FullName(QStringLiteral("tec")),
                                   FullName(QStringLiteral("dbt")), CustomerSalesIndicatorFromOwnerSql(), CustomerSalesIndicatorJoinsSql())
                          + PayerJoin + QStringLiteral("where 1 = 1");
            // Pending disconnections end after now; the others are behind it.
            const QVariant now = QVariant::fromValue(ServerNow());
            // These two belong to the FutureDisconnectedContracts and DisconnectedContracts counts
            // in the select list and must stay in front of the values added below. Using one
            // reading of the clock for both keeps a contract from slipping between the counts.
            QVariantList values{now, now};

            // "acctNameNo" searches the name or the number; any other name goes through the list of columns.
            const QString column = c.ArgStr(QStringLiteral("@SearchColumn")).trimmed();
            const QString text = c.ArgStr(QStringLiteral("@SearchText"));
            if (column.compare(QLatin1String("acctNameNo"), Qt::CaseInsensitive) == 0) {
                // A blank search text adds no condition, so the list is then restricted by the
                // other filters alone.
                if (!text.trimmed().isEmpty()) {
                    // The brackets keep the "or" from escaping the conditions that follow; without
                    // them a match on the name would pass by the view permission. The pattern is
                    // added twice, once for each placeholder.
                    sql += QStringLiteral(" and (cu.AcctName like ? or cu.AcctNo like ?)");
                    values << LikePattern(text) << LikePattern(text);
                }
            } else {
                // Maps the names a client may search by to expressions over the joins above, so an
                // alias renamed in the select must be renamed here too. The staff names map to the
                // full name expression, which lets a search match the name as it is shown.
                static const SearchColumns columns{
                    {QStringLiteral("custID"), QStringLiteral("cu.CustID")},
                    {QStringLiteral("AcctNo"), QStringLiteral("cu.AcctNo")},
                    {QStringLiteral("AcctName"), QStringLiteral("cu.AcctName")},
                    {QStringLiteral("CustCatStatDescr"), QStringLiteral("ms.description")},
                    {QStringLiteral("Office"), QStringLiteral("o.description")},
                    {QStringLiteral("OwnerAccountName"), QStringLiteral("payer.AcctName")},
                    {QStringLiteral("OwnerAcctNo"), QStringLiteral("payer.AcctNo")},
                    {QStringLiteral("U_OwnerName"), FullName(QStringLiteral("own"))},
                    {QStringLiteral("U_ServiceName"), FullName(QStringLiteral("srv"))},
                    {QStringLiteral("U_TechName"), FullName(QStringLiteral("tec"))},
                    {QStringLiteral("U_DebtCollector"), FullName(QStringLiteral("dbt"))},
                    {QStringLiteral("SVAStatus"), QStringLiteral("sva.Description")},
                    {QStringLiteral("SalesIndicatorDescription"), QStringLiteral("si.Description")},
                    {QStringLiteral("Address"), QStringLiteral("cu.Address1")},
                    {QStringLiteral("EmailAddr"), QStringLiteral("(select m.EMailAddr from dbo.CustContact m where m.CustID = cu.CustID "
                                                                 "and m.MainContact = 1 order by m.contactID limit 1)")}};
                AddSearch(c, columns, sql, values);
            }

            // With a person but no role, the customer is listed when that person stands in at
            // least one of the six staff columns; with a role, just that role's column is
            // compared. With role 3, for example, the condition becomes "cu.UDebtCollectorID = ?".
            if (HasId(c, QStringLiteral("@ContactID"))) {
                const int person = c.ArgInt(QStringLiteral("@ContactID"));
                if (!HasId(c, QStringLiteral("@ContactColID"))) {
                    // Empty staff columns do no harm here: a null among the values cannot make the
                    // test true, and a match in another column still counts.
                    sql += QStringLiteral(" and ? in (cu.UOwnerID, cu.UServiceID, cu.UTechID, cu.UDebtCollectorID, cu.BRMcontactID, "
                                          "cu.SalesAdminContactID)");
                    values << person;
                } else {
                    sql += QStringLiteral(" and %1 = ?").arg(RoleColumn(c, c.ArgInt(QStringLiteral("@ContactColID"))));
                    values << person;
                }
            }
            AddEquals(c, QStringLiteral("@CustCatStatID"), QStringLiteral("cu.MasterStatusID"), sql, values);
            AddEquals(c, QStringLiteral("@officeID"), QStringLiteral("cu.OfficeID"), sql, values);
            // The account types are kept in a link table, so this filter needs the exists test
            // instead of AddEquals.
            if (HasId(c, QStringLiteral("@CustTypeID"))) {
                sql += QStringLiteral(" and ") + HasAccountType;
                values << c.ArgInt(QStringLiteral("@CustTypeID"));
            }
            AddEquals(c, QStringLiteral("@CustStrategyID"), QStringLiteral("cu.ProfileStrategyID"), sql, values);
            AddEquals(c, QStringLiteral("@CustCategoryID"), QStringLiteral("cu.ProfileBusinessID"), sql, values);
            if (HasId(c, QStringLiteral("@CustGroupID"))) {
                // A customer can be in several groups; testing membership in a subquery keeps it
                // on one row where a join could repeat it.
                sql += QStringLiteral(" and cu.CustID in (select g.CustID from dbo.CustCustGroup g where g.CustGroupID = ?)");
                values << c.Arg(QStringLiteral("@CustGroupID"));
            }
            AddEquals(c, QStringLiteral("@companyID"), QStringLiteral("cu.CompanyID"), sql, values);
            AddEquals(c, QStringLiteral("@countryID"), QStringLiteral("cu.CountryID"), sql, values);
            // Three states: null leaves dealer accounts unfiltered, true lists just the accounts
            // that have the dealer type, false lists just those that do not. The null test must
            // come first, or a filter that was not set would act like false.
            if (!c.IsNull(QStringLiteral("@FilterDealerAccounts"))) {
                sql += (c.ArgBool(QStringLiteral("@FilterDealerAccounts")) ? QStringLiteral(" and ") : QStringLiteral(" and not "))
                       + HasAccountType;
                values << DealerAccountType;
            }
            AddListFilter(c, sql, values);
            AddEquals(c, QStringLiteral("@SVAstatusID"), QStringLiteral("cu.SVAStatusID"), sql, values);
            // Added whatever filters were given, and joined with "and", so no combination of them
            // can show a customer outside the acting user's view.
            AddViewPermission(c, QStringLiteral("cu.CustID"), sql, values);
            // CustID ends the name order as well, so accounts that share a name keep a fixed order
            // from call to call.
            sql += c.ArgBool(QStringLiteral("@OrderNewOnTop")) ? QStringLiteral(" order by cu.CustID desc")
                                                               : QStringLiteral(" order by cu.AcctName, cu.CustID");
            // These columns are computed, so they have no table column to take a type from.
            // Declaring one gives the client the same type even when the values are null, as in
            // bpDesc.
            c.Select(sql, values,
                     {TextColumn("bpDesc"), TextColumn("CustTypes"), TextColumn("U_OwnerName"), TextColumn("U_ServiceName"),
                      TextColumn("U_TechName"), TextColumn("U_DebtCollector"), IntColumn("ActiveContracts"),
                      IntColumn("FutureDisconnectedContracts"), IntColumn("DisconnectedContracts"), BitColumn("SalesIndicatorFromOwner"),
                      TextColumn("CustStatusPopupMessage"), TextColumn("EmailAddr")});
        });

    // The predefined list filters: "ID=caption", one per line.
    RegisterProcedure(QStringLiteral("dbo.spGetOrvoCustomerServicesListFilters"), {}, [](ProcContext& c) {
        // The captions are numbered from the constants, giving "1=Account numbers" and "2=Customer
        // IDs"; the value is bound as one text with a line break between them.
        c.Select(QStringLiteral("select ? as Filters"),
                 {QStringLiteral("%1=Account numbers\r\n%2=Customer IDs").arg(CustListFilter::AccountNumbers).arg(CustListFilter::CustomerIDs)},
                 {TextColumn("Filters")});
    });
}

// An allocation whose disconnection is behind the server's now (the one parameter).
const QString AllocationEnded = QStringLiteral("a.DisconDate is not null and a.DisconDate <= ?");

// Registers the find procedure and the name clash check. Find has two forms, chosen by the search
// column: one row per customer, or one row per line allocation. Both forms return the same
// columns, with null in the line columns of the first, so the client can use one grid layout.
void RegisterFindAndClash()
{
    RegisterProcedure(
        QStringLiteral("dbo.spViewFindCustomer"), {SearchColumnParam(100), SearchTextParam(210), Bit("@NullUsersOnly").Opt(false)},
        [](ProcContext& c) {
            // A search by a line's column finds the customers through their
            // line allocations, one row per allocation with the line's values:
            // per line its current holder first, then the former ones, latest
            // first, their status naming the day their allocation ended.
            static const SearchColumns lineColumns{{QStringLiteral("LineNo"), QStringLiteral("n.LineNo")},
                                                   {QStringLiteral("triggerNo"), QStringLiteral("n.TriggerNo")},
                                                   {QStringLiteral("LineDescription"), QStringLiteral("a.Description")},
                                                   {QStringLiteral("ContractID"), QStringLiteral("k.ContractID")}};
            // Decides the form for the rest of the handler: the joins, the line columns, the
            // status text, the search columns and the order all depend on it, and the aliases n, a
            // and k exist in the SQL just when it is true.
            const bool byLine = lineColumns.Has(c.ArgStr(QStringLiteral("@SearchColumn")).trimmed());
            // The text is filled in three steps because arg replaces the lowest numbers still
            // present: the first call fills %1 to %4, the second %5 to %10, the third %11. A new
            // number in the middle shifts what the later calls fill. The contact joined as p is
            // one person per customer, a main contact if there is one and otherwise the lowest
            // contactID, so this join does not add rows.
            QString sql = QStringLiteral(
                "select cu.CustID, cu.AcctNo, null as AcctNo_External, cu.AcctName, %5 as LineNo, %11 as Status, "
                "%6 as ported, %7 as triggerNo, %1 as ContactName, cu.BankAccountNo as BankAcctNo, %2 as U_OwnerName, "
                "%3 as U_ServiceName, %4 as U_TechName, cu.Address1, cu.Address2, cu.City, cu.Zip, cu.StreetAddress1, "
                "cu.StreetAddress2, cu.StreetAddress3, cu.StreetCity, cu.StreetZip, %8 as LineDescription, null as Invoice_Number, "
                "null as ReferenceNo, null as HistRefNo, %9 as ContractID "
                "from dbo.Customer cu %10"
                "left join dbo.CustContact p on p.contactID = (select m.contactID from dbo.CustContact m where m.CustID = cu.CustID "
                "order by m.MainContact desc, m.contactID limit 1) "
                "left join dbo.CustCategoryStatus ms on ms.custCategoryStatusID = cu.MasterStatusID "
                "left join dbo.CustContact own on own.contactID = cu.UOwnerID "
                "left join dbo.CustContact srv on srv.contactID = cu.UServiceID "
                "left join dbo.CustContact tec on tec.contactID = cu.UTechID where 1 = 1")
                              .arg(FullName(QStringLiteral("p")), FullName(QStringLiteral("own")), FullName(QStringLiteral("srv")),
                                   FullName(QStringLiteral("tec")))
                              .arg(byLine ? QStringLiteral("n.LineNo") : QStringLiteral("null"),
                                   byLine ? QStringLiteral("coalesce(n.Ported, 0)") : QStringLiteral("null"),
                                   byLine ? QStringLiteral("n.TriggerNo") : QStringLiteral("null"),
                                   byLine ? QStringLiteral("a.Description") : QStringLiteral("null"),
                                   byLine ? QStringLiteral("k.ContractID") : QStringLiteral("null"),
                                   byLine ? QStringLiteral("join dbo.Contract k on k.CustID = cu.CustID "
                                                           "join dbo.ContractLease a on a.ContractID = k.ContractID "
                                                           "join dbo.Line n on n.LineID = a.LineID ")
                                          : QString())
                              .arg(byLine ? QStringLiteral("case when %1 then trim(coalesce(ms.description, '') || ' (line ended ' || "
                                                           "strftime('%Y/%m/%d', a.DisconDate) || ')') else ms.description end")
                                                .arg(AllocationEnded)
                                          : QStringLiteral("ms.description"));
            // A pending disconnection still holds the line.
            const QVariant now = QVariant::fromValue(ServerNow());
            // In the line form the first placeholder is the one in the status expression, so now
            // goes in before the search value. An allocation that ended on 31 May 2024 for a
            // customer with status "Active" shows as "Active (line ended 2024/05/31)".
            QVariantList values;
            if (byLine)
                values << now;
            // The ContactName entry differs from the others: it is a complete condition with its
            // own placeholder, so it cannot go through AddSearch and is handled separately below.
            static const SearchColumns columns{
                {QStringLiteral("CustID"), QStringLiteral("cu.CustID")},
                {QStringLiteral("AcctNo"), QStringLiteral("cu.AcctNo")},
                {QStringLiteral("AcctName"), QStringLiteral("cu.AcctName")},
                {QStringLiteral("ContactName"), QStringLiteral("exists (select 1 from dbo.CustContact f where f.CustID = cu.CustID and %1 like ?)")
                                                    .arg(FullName(QStringLiteral("f")))},
                {QStringLiteral("BankAcctNo"), QStringLiteral("cu.BankAccountNo")},
                {QStringLiteral("U_OwnerName"), FullName(QStringLiteral("own"))},
                {QStringLiteral("Address1"), QStringLiteral("cu.Address1")},
                {QStringLiteral("City"), QStringLiteral("cu.City")},
                {QStringLiteral("Zip"), QStringLiteral("cu.Zip")},
                {QStringLiteral("StreetAddress1"), QStringLiteral("cu.StreetAddress1")},
                {QStringLiteral("StreetCity"), QStringLiteral("cu.StreetCity")}};
            const QString column = c.ArgStr(QStringLiteral("@SearchColumn")).trimmed();
            if (column.compare(QLatin1String("ContactName"), Qt::CaseInsensitive) == 0) {
                // An exists test rather than "column like ?".
                if (!c.ArgStr(QStringLiteral("@SearchText")).trimmed().isEmpty()) {
                    // The match covers all the customer's contacts, while the ContactName column
                    // shows the one joined as p, so a row can be found through a person it does
                    // not display.
                    sql += QStringLiteral(" and ") + columns.Column(column);
                    values << LikePattern(c.ArgStr(QStringLiteral("@SearchText")));
                }
            } else {
                // Receives the same set that decided byLine, so a line column is looked up only
                // when its joins are present.
                AddSearch(c, byLine ? lineColumns : columns, sql, values);
            }
            if (c.ArgBool(QStringLiteral("@NullUsersOnly")))
                sql += QStringLiteral(" and cu.UOwnerID is null");
            // Must come after the search and before the order: its values follow the search
            // pattern and precede the last now of the line form.
            AddViewPermission(c, QStringLiteral("cu.CustID"), sql, values);
            if (byLine) {
                // Within a line the flag 0 puts allocations that have not ended before the ended
                // ones, and the date then sorts the latest end first. A line held now by A and
                // formerly by B until May and C until March lists A, B, C. The last columns just
                // settle ties.
                sql += QStringLiteral(" order by n.LineNo, case when %1 then 1 else 0 end, a.DisconDate desc, a.ActiveDate desc, "
                                      "cu.AcctName, cu.CustID, a.Id")
                           .arg(AllocationEnded);
                // The order clause contains the ended test a second time, so its placeholder needs
                // the same now again, as the very last value.
                values << now;
            } else {
                sql += QStringLiteral(" order by cu.AcctName, cu.CustID");
            }
            c.Select(sql, values,
                     {TextColumn("AcctNo_External"), TextColumn("LineNo"), BitColumn("ported"), TextColumn("triggerNo"),
                      TextColumn("ContactName"), TextColumn("U_OwnerName"), TextColumn("U_ServiceName"), TextColumn("U_TechName"),
                      TextColumn("LineDescription"), TextColumn("Invoice_Number"), TextColumn("ReferenceNo"), TextColumn("HistRefNo"),
                      IntColumn("ContractID")});
        });

    // Probable duplicates of an account name: other customers whose name,
    // compared on its letters and digits only and without regard to case, is
    // the same or begins with the other.
    RegisterProcedure(QStringLiteral("dbo.spViewCustClash"), {Text("@AcctName", 100), Int("@CustID").Opt()}, [](ProcContext& c) {
        // Keeps letters and digits and folds their case: "Smith & Co." becomes "smithco", "SMITH"
        // becomes "smith". The second begins the first, so these two clash, whereas "smithson" and
        // "smithco" do not.
        auto key = [](const QString& name) {
            QString k;
            for (const QChar ch : name)
                if (ch.isLetterOrNumber())
                    k += ch.toCaseFolded();
            return k;
        };
        const QString wanted = key(c.ArgStr(QStringLiteral("@AcctName")));
        QVariantList ids;
        // A name without letters or digits has an empty key, and every text begins with an empty
        // one. Without this test such a name would clash with every customer; for the same reason
        // empty keys are skipped in the loop.
        if (!wanted.isEmpty()) {
            // The key is computed in code, so the names are read and compared here rather than in
            // SQL. A null @CustID is replaced by -1 because "CustID <> null" is true for no row
            // and would leave nothing to compare with; a given ID keeps the customer from clashing
            // with itself.
            const db::RowStore names = c.Query(QStringLiteral("select CustID, AcctName from dbo.Customer where CustID <> ?"),
                                               {c.IsNull(QStringLiteral("@CustID")) ? -1 : c.ArgInt(QStringLiteral("@CustID"))});
            for (int r = 0; r < names.RowCount(); ++r) {
                const QString other = key(names.Value(r, 1).toString());
                // Tested in both directions, since either the new name or the existing one may be
                // the shorter; equal keys pass as well.
                if (!other.isEmpty() && (other.startsWith(wanted) || wanted.startsWith(other)))
                    ids << names.Value(r, 0);
            }
        }
        // LastContactDate is the creation time of the newest task linked to the customer, and null
        // when it has none.
        QString sql = QStringLiteral(
            "select cu.AcctNo as acctNo, cu.AcctName as acctName, ms.description as Status, "
            "(select max(t.CreatedDT) from dbo.TaskCust tc join dbo.Task t on t.TaskID = tc.TaskID where tc.CustID = cu.CustID) "
            "as LastContactDate, %1 as OwnerName, o.description as Office, ms.colour as CustColour "
            "from dbo.Customer cu left join dbo.CustCategoryStatus ms on ms.custCategoryStatusID = cu.MasterStatusID "
            "left join dbo.office o on o.officeID = cu.OfficeID left join dbo.CustContact own on own.contactID = cu.UOwnerID ")
                          .arg(FullName(QStringLiteral("own")));
        // Without a clash the query still runs with a condition that is false, so the client gets
        // the expected columns and no rows.
        sql += ids.isEmpty() ? QStringLiteral("where 0 = 1") : QStringLiteral("where cu.CustID in (%1)").arg(Placeholders(ids.size()));
        c.Select(sql + QStringLiteral(" order by cu.AcctName, cu.CustID"), ids,
                 {DateColumn("LastContactDate"), TextColumn("OwnerName")});
    });
}

// Registers the small queries by customer, account number or account type, and the owner cascade,
// the one procedure here that changes data. Several of them name their parameters in the SQL
// itself and so pass no value list, or an empty one where column types follow.
void RegisterLookups()
{
    RegisterProcedure(QStringLiteral("dbo.spViewCustomersForCustType"), {Int("@CustTypeID")}, [](ProcContext& c) {
        // The shared condition holds a positional mark, but this select binds by parameter name,
        // so the mark is replaced with @CustTypeID in a copy; the constant itself stays unchanged
        // for its other users.
        c.Select(QStringLiteral("select cu.CustID as custID, cu.AcctName as acctName from dbo.Customer cu where ")
                     + QString(HasAccountType).replace(QStringLiteral("?"), QStringLiteral("@CustTypeID"))
                     + QStringLiteral(" order by cu.AcctName, cu.CustID"));
    });

    RegisterProcedure(QStringLiteral("dbo.spViewCustCategoryStatus"), {}, [](ProcContext& c) {
        c.Select(QStringLiteral("select custCategoryStatusID as ID, description from dbo.CustCategoryStatus order by description"));
    });

    RegisterProcedure(QStringLiteral("dbo.spGetCustomerAcctNoAcctName"),
                      {Int("@CustID"), Text("@AcctNo", 30).Output().Opt(), Text("@AcctName", 100).Output().Opt()}, [](ProcContext& c) {
                          // An unknown customer is not an error: both outputs are then set to
                          // null.
                          const db::RowStore r = c.Query(QStringLiteral("select AcctNo, AcctName from dbo.Customer where CustID = @CustID"));
                          c.SetOutput(QStringLiteral("@AcctNo"), r.RowCount() > 0 ? r.Value(0, 0) : QVariant());
                          c.SetOutput(QStringLiteral("@AcctName"), r.RowCount() > 0 ? r.Value(0, 1) : QVariant());
                      });

    // Comparative when one of the customer's contracts on the service has a
    // comparative tariff type (the price its calls are compared with).
    RegisterProcedure(QStringLiteral("dbo.spIsItemisedBillComparative"),
                      {Int("@CustID").Opt(), Int("@ServiceID").Opt(), Bit("@Result").Output().Opt()}, [](ProcContext& c) {
                          // The coalesce makes a null tariff type count like 0, so neither marks
                          // the bill as comparative. With a null @CustID or @ServiceID the
                          // comparison matches no contract and the result is false.
                          const db::RowStore r = c.Query(QStringLiteral(
                              "select count(*) from dbo.Contract where CustID = @CustID and OutServiceID = @ServiceID "
                              "and coalesce(ComparativeTariffTypeID, 0) > 0"));
                          c.SetOutput(QStringLiteral("@Result"), r.RowCount() > 0 && r.Value(0, 0).toInt() > 0);
                      });

    RegisterProcedure(QStringLiteral("dbo.spGetCustomerCustIDAcctName"),
                      {Text("@AcctNo", 10), Int("@CustID").Output().Opt(), Text("@AcctName", 300).Output().Opt(),
                       Int("@countryID").Output().Opt()},
                      [](ProcContext& c) {
                          // Should an account number occur more than once, the lowest CustID is
                          // used, so repeated calls give the same customer. An unknown number sets
                          // all three outputs to null.
                          const db::RowStore r = c.Query(QStringLiteral("select CustID, AcctName, CountryID from dbo.Customer "
                                                                        "where AcctNo = @AcctNo order by CustID limit 1"));
                          c.SetOutput(QStringLiteral("@CustID"), r.RowCount() > 0 ? r.Value(0, 0) : QVariant());
                          c.SetOutput(QStringLiteral("@AcctName"), r.RowCount() > 0 ? r.Value(0, 1) : QVariant());
                          c.SetOutput(QStringLiteral("@countryID"), r.RowCount() > 0 ? r.Value(0, 2) : QVariant());
                      });

    RegisterProcedure(QStringLiteral("dbo.spGetCustomerNote"), {Int("@custId")}, [](ProcContext& c) {
        c.Select(QStringLiteral("select Note as note from dbo.Customer where CustID = @custId"));
    });

    // The outbound services the customer has contracts on, by description.
    RegisterProcedure(QStringLiteral("dbo.spViewCustServices"), {Int("@CustID")}, [](ProcContext& c) {
        // A customer with three contracts on one service gets that service once, thanks to
        // distinct.
        c.Select(QStringLiteral("select distinct s.Description, s.ServiceID from dbo.Contract k "
                                "join dbo.Service s on s.ServiceID = k.OutServiceID where k.CustID = @CustID "
                                "order by s.Description, s.ServiceID"),
                 {}, {TextColumn("Description")});
    });

    // Active persons of the customer with an address.
    RegisterProcedure(QStringLiteral("dbo.spGetEmailContactsForCustomer"), {Int("@CustID")}, [](ProcContext& c) {
        // The trim and coalesce together leave out addresses that are null, empty or made of
        // blanks, so each row can be used as a recipient.
        c.Select(QStringLiteral("select p.contactID as ContactID, %1 as FullName, p.EMailAddr as EmailAddress from dbo.CustContact p "
                                "where p.CustID = @CustID and p.Active = 1 and coalesce(trim(p.EMailAddr), '') <> '' "
                                "order by p.LastName, p.FirstName, p.contactID")
                     .arg(FullName(QStringLiteral("p"))),
                 {}, {TextColumn("FullName")});
    });

    // The person owns the accounts this customer pays for now (downwards only).
    // After the save of the customer form or of the usage-tracking form, when the user chose a new owner.
    RegisterProcedure(QStringLiteral("dbo.spCascadeAccountOwner"), {Int("@custId"), Int("@contactId")}, [](ProcContext& c) {
        constexpr int UsageTrackingSavePermission = 82;
        // The cascade may follow the save of either form, so the right to save one of them is
        // enough; the call is refused when the user holds neither.
        if (!HoldsCustomerFormRight(c) && !SessionHoldsViewPermission(c, UsageTrackingSavePermission))
            c.RaiseError(QStringLiteral("You do not have permission to cascade an account's owner."));
        // The inner query finds the latest payer row of each account, and the account is updated
        // just when that row names this customer. If account 7 was paid for by 3 and later by 5, a
        // cascade from 3 leaves it alone and one from 5 changes it. The customer itself is not
        // updated through this, unless it is its own payer, and accounts further down the chain
        // are not followed.
        c.Exec(QStringLiteral("update dbo.Customer set UOwnerID = @contactId where CustID in ("
                              "select r.SlaveCustID from dbo.CustAccountRelationship r where r.MasterCustID = @custId and r.ID = ("
                              "select r2.ID from dbo.CustAccountRelationship r2 where r2.SlaveCustID = r.SlaveCustID "
                              "order by r2.Timestamped desc, r2.ID desc limit 1))"));
    });
}

// The communications console's recipients.
const QStringList& CommsConsoleCriteria()
{
    // Each name is used three ways: with the prefix @And or @Or as a parameter, and bare to choose
    // the condition. A name added here becomes a parameter by itself but also needs a column or a
    // case of its own in CommsConsoleCustomersSql; without one its condition would have no left
    // side.
    static const QStringList criteria{QStringLiteral("OfficeID"),      QStringLiteral("StatusID"),      QStringLiteral("CategoryID"),
                                      QStringLiteral("StrategyID"),    QStringLiteral("ServiceID"),     QStringLiteral("OwnerID"),
                                      QStringLiteral("ServicePersonID"), QStringLiteral("DebtCollectorID"), QStringLiteral("OpsPersonID"),
                                      QStringLiteral("AccountTypeID"), QStringLiteral("MasterTariffTypeID"), QStringLiteral("CustomerID")};
    return criteria;
}

// The customers the console's AND and OR criteria and service state select,
// under the acting user's view permissions; no order.
QString CommsConsoleCustomersSql(ProcContext& c, QVariantList& values)
{
    // One criterion as a condition with its value, empty when not in use.
    auto condition = [&c](const QString& arg, const QString& name, QVariantList& values) -> QString {
        // Returns before touching the value list, so an unused criterion adds neither text nor
        // value. Each of the other paths adds exactly one value for the one placeholder it
        // returns.
        if (!HasId(c, arg))
            return {};
        const int v = c.ArgInt(arg);
        // Nine of the twelve criteria are plain columns of the customer and are found here; the
        // other three live in linked tables and are handled below as exists tests, which do not
        // repeat a customer with several matching contracts.
        static const QMap<QString, QString> columns{
            {QStringLiteral("OfficeID"), QStringLiteral("cu.OfficeID")},
            {QStringLiteral("StatusID"), QStringLiteral("cu.MasterStatusID")},
            {QStringLiteral("CategoryID"), QStringLiteral("cu.ProfileBusinessID")},
            {QStringLiteral("StrategyID"), QStringLiteral("cu.ProfileStrategyID")},
            {QStringLiteral("OwnerID"), QStringLiteral("cu.UOwnerID")},
            {QStringLiteral("ServicePersonID"), QStringLiteral("cu.UServiceID")},
            {QStringLiteral("DebtCollectorID"), QStringLiteral("cu.UDebtCollectorID")},
            {QStringLiteral("OpsPersonID"), QStringLiteral("cu.UTechID")},
            {QStringLiteral("CustomerID"), QStringLiteral("cu.CustID")}};
        if (name == QLatin1String("AccountTypeID")) {
            values << v;
            return HasAccountType;
        }
        // A service the customer takes: one of its contracts is for it.
        if (name == QLatin1String("ServiceID")) {
            values << v;
            return QStringLiteral("exists (select 1 from dbo.Contract k where k.CustID = cu.CustID and k.OutServiceID = ?)");
        }
        // A master tariff type on the customer's services: one of its contracts carries it.
        if (name == QLatin1String("MasterTariffTypeID")) {
            values << v;
            return QStringLiteral("exists (select 1 from dbo.Contract k join dbo.ContractOutTariffType t on t.contractID = k.ContractID "
                                  "where k.CustID = cu.CustID and t.tariffTypeID = ?)");
        }
        values << v;
        return columns.value(name) + QStringLiteral(" = ?");
    };
    // Unordered on purpose of use: one caller appends its own order, the other wraps the whole
    // text in a subquery. The first eight columns are the result of spGetCustForCommsConsole,
    // while the subquery needs just CustID.
    QString sql = QStringLiteral("select cu.CustID, cu.AcctNo, cu.AcctName, o.description as Office, cu.UDebtCollectorID as debtContactID, "
                                 "cu.UOwnerID as OwnerContactID, cu.UServiceID as ServiceContactID, ms.description as CustStatus "
                                 "from dbo.Customer cu left join dbo.office o on o.officeID = cu.OfficeID "
                                 "left join dbo.CustCategoryStatus ms on ms.custCategoryStatusID = cu.MasterStatusID where 1 = 1");
    // The And criteria must be written before the Or criteria are collected, because condition
    // adds its value at once. With office 3 as And, and owner 8 and service person 9 as Or, the
    // text becomes "and cu.OfficeID = ? and (cu.UOwnerID = ? or cu.UServiceID = ?)" with the
    // values 3, 8, 9.
    for (const QString& name : CommsConsoleCriteria())
        if (const QString cond = condition(QStringLiteral("@And") + name, name, values); !cond.isEmpty())
            sql += QStringLiteral(" and ") + cond;
    QStringList any;
    for (const QString& name : CommsConsoleCriteria())
        if (const QString cond = condition(QStringLiteral("@Or") + name, name, values); !cond.isEmpty())
            any << cond;
    // The Or conditions form one bracketed group that is joined to the rest with "and", so a
    // customer must meet the And criteria and at least one of the Or criteria. With no Or
    // criterion the group is left out; empty brackets would not be valid SQL.
    if (!any.isEmpty())
        sql += QStringLiteral(" and (") + any.join(QStringLiteral(" or ")) + QLatin1Char(')');
    // Activated only: customers with a contract active now; disconnected
    // only: customers with a disconnected contract; both or neither: any.
    const bool active = !c.IsNull(QStringLiteral("@ServiceActive")) && c.ArgBool(QStringLiteral("@ServiceActive"));
    const bool disconnected = !c.IsNull(QStringLiteral("@ServiceDisconnected")) && c.ArgBool(QStringLiteral("@ServiceDisconnected"));
    // Read once, so both date tests of the active case use the same moment.
    const QVariant now = QVariant::fromValue(ServerNow());
    if (active && !disconnected) {
        // A contract counts as active from its ActiveDate until its DisconDate has come; one
        // without an ActiveDate, or with one still ahead, does not count.
        sql += QStringLiteral(" and exists (select 1 from dbo.Contract k where k.CustID = cu.CustID and k.ActiveDate is not null "
                              "and k.ActiveDate <= ? and (k.DisconDate is null or k.DisconDate > ?))");
        values << now << now;
    } else if (disconnected && !active) {
        // One ended contract is enough, so a customer that also has active contracts is still
        // selected here.
        sql += QStringLiteral(" and exists (select 1 from dbo.Contract k where k.CustID = cu.CustID and k.DisconDate is not null "
                              "and k.DisconDate <= ?)");
        values << now;
    }
    // Comes last so that its values follow those of the criteria and dates, and it applies to both
    // procedures that use this text.
    AddViewPermission(c, QStringLiteral("cu.CustID"), sql, values);
    return sql;
}

void RegisterCommsConsole()
{
    // The parameters are generated from the criteria list, so the declared names and those looked
    // up later cannot drift apart: twelve names with two prefixes give 24, and the two service
    // flags make 26.
    std::vector<ProcParam> params;
    for (const QString& prefix : {QStringLiteral("@And"), QStringLiteral("@Or")})
        for (const QString& name : CommsConsoleCriteria())
            params.push_back(Int(prefix + name).Opt());
    params.push_back(Bit("@ServiceDisconnected").Opt());
    params.push_back(Bit("@ServiceActive").Opt());

    // params is passed without being moved, because the list is extended below for the second
    // procedure. The two recipient filters are added after this call, so this procedure does not
    // accept them.
    RegisterProcedure(QStringLiteral("dbo.spGetCustForCommsConsole"), params, [](ProcContext& c) {
        QVariantList values;
        const QString sql = CommsConsoleCustomersSql(c, values);
        c.Select(sql + QStringLiteral(" order by cu.AcctName, cu.CustID"), values);
    });
    // The recipients of every customer the same criteria select, in one call:
    // ordered by customer, then as dbo.spGetCustContactForCommsConsole orders
    // one customer's.
    params.push_back(Bit("@OptInFilter").Opt(false));
    params.push_back(Bit("@ActiveRecipientsOnly").Opt(false));
    RegisterProcedure(QStringLiteral("dbo.spGetCustContactsForCommsConsole"), params, [](ProcContext& c) {
        QVariantList values;
        const QString customers = CommsConsoleCustomersSql(c, values);
        // The customer query goes in as a subquery and brings its placeholders along, so its value
        // list can be handed on unchanged. The 4 and 1 in the order are positions in the select
        // list of SelectCommsConsoleContacts; moving columns there changes the order here.
        SelectCommsConsoleContacts(c, QStringLiteral("p.CustID in (select CustID from (%1))").arg(customers), values, true,
                                   QStringLiteral("order by p.CustID, 4, 1"), true);
    });
}

} // namespace

// The customer's balances, report options and types, its group's services
// and its itemised bill's grouping.
void RegisterFrontQueries()
{
    // What the customer owes on each service: every open bill's signed amount and VAT.
    RegisterProcedure(QStringLiteral("dbo.spViewBalances"), {Int("@CustID")}, [](ProcContext& c) {
        // The coalesce calls make a missing amount or VAT count as 0: a bill of 100 with null VAT
        // adds 100 instead of dropping out of the sum. Bills with History other than 0 are left
        // out, and the left join keeps the balance of a service that has no row in dbo.Service.
        c.Select(QStringLiteral("select b.ServiceID, s.Description as Service, "
                                "sum(coalesce(b.Amount, 0) + coalesce(b.VAT, 0)) as Balance from dbo.Bill b "
                                "left join dbo.Service s on s.ServiceID = b.ServiceID "
                                "where b.CustID = @CustID and b.History = 0 group by b.ServiceID, s.Description "
                                "order by s.Description, b.ServiceID"),
                 {}, {IntColumn("ServiceID"), TextColumn("Service"), {QStringLiteral("Balance"), db::FieldType::Currency}});
    });

    // The options and types carry no split between customers, contacts and
    // groups: each applies to all of them, so a flag that is false lists none.
    const auto applies = [](ProcContext& c, const QString& flag) { return c.IsNull(flag) || c.ArgBool(flag); };
    RegisterProcedure(QStringLiteral("dbo.spViewCustReportOption"),
                      {Bit("@applicableToCustomer").Opt(), Bit("@applicableToCustContact").Opt()}, [applies](ProcContext& c) {
                          // Both flags must apply. Null and true count as applying, so a caller
                          // that sets neither gets the full list.
                          const bool any = applies(c, QStringLiteral("@applicableToCustomer"))
                                           && applies(c, QStringLiteral("@applicableToCustContact"));
                          // The bound 1 or 0 switches the whole list on or off, which keeps the
                          // result columns the same in either case.
                          c.Select(QStringLiteral("select CustReportOptionID, Description from dbo.CustReportOption where ? = 1 "
                                                  "order by CustReportOptionID"),
                                   {any ? 1 : 0}, {TextColumn("Description")});
                      });

    // A type linked to no service is an account's document: every customer on
    // every service gets it (AllServices adds those to a service's own types);
    // a type linked to services goes to customers with a contract on one.
    RegisterProcedure(QStringLiteral("dbo.spViewCustReportType"),
                      {Int("@OUTServiceID").Opt(), Bit("@AllServices").Opt(), Bit("@applicableToCustomer").Opt(),
                       Bit("@applicableToCustGroup").Opt(), Int("@CustID").Opt(), Int("@CustGroupID").Opt(),
                       Bit("@NotForBatchBilling").Opt()},
                      [applies](ProcContext& c) {
                          // True for a type that has no row in dbo.CustReportService. The text
                          // expects the type table as t and has no placeholder, so it can be used
                          // in several conditions without adding a value.
                          const QString accountDocument =
                              QStringLiteral("not exists (select 1 from dbo.CustReportService l where l.CustReportTypeID = t.CustReportTypeID)");
                          QString sql = QStringLiteral("select t.CustReportTypeID, t.Description from dbo.CustReportType t where ? = 1");
                          // No type is marked as kept out of batch billing.
                          const bool any = applies(c, QStringLiteral("@applicableToCustomer"))
                                           && applies(c, QStringLiteral("@applicableToCustGroup"))
                                           && !(c.Has(QStringLiteral("@NotForBatchBilling")) && !c.IsNull(QStringLiteral("@NotForBatchBilling"))
                                                && c.ArgBool(QStringLiteral("@NotForBatchBilling")));
                          // Belongs to the "? = 1" at the start of the where clause and so has to
                          // be the first value.
                          QVariantList values{any ? 1 : 0};
                          const bool allServices = !c.IsNull(QStringLiteral("@AllServices")) && c.ArgBool(QStringLiteral("@AllServices"));
                          if (HasId(c, QStringLiteral("@OUTServiceID"))) {
                              // Say type 1 is linked to service 5, type 2 to none and type 3 to
                              // service 6. Asking for service 5 lists type 1, and with
                              // @AllServices types 1 and 2; type 3 stays out either way. Without a
                              // service, @AllServices has no effect.
                              sql += QStringLiteral(" and (exists (select 1 from dbo.CustReportService l where l.CustReportTypeID = "
                                                    "t.CustReportTypeID and l.OUTServiceID = ?)%1)")
                                         .arg(allServices ? QStringLiteral(" or ") + accountDocument : QString());
                              values << c.Arg(QStringLiteral("@OUTServiceID"));
                          }
                          // Takes the customers as SQL, either a single mark or a subquery on a
                          // group, and in both cases the text must hold exactly one placeholder
                          // for the one id added. It changes sql and values by reference, so each
                          // call adds a further condition.
                          const auto forCustomers = [&](const QString& customers, const QVariant& id) {
                              sql += QStringLiteral(" and (%1 or exists (select 1 from dbo.CustReportService l join dbo.Contract k "
                                                    "on k.OutServiceID = l.OUTServiceID where l.CustReportTypeID = t.CustReportTypeID "
                                                    "and k.CustID in (%2)))")
                                         .arg(accountDocument, customers);
                              values << id;
                          };
                          // When both a customer and a group are given, both conditions apply, so
                          // a type linked to services must suit the customer as well as a member
                          // of the group.
                          if (HasId(c, QStringLiteral("@CustID")))
                              forCustomers(QStringLiteral("?"), c.Arg(QStringLiteral("@CustID")));
                          if (HasId(c, QStringLiteral("@CustGroupID")))
                              forCustomers(QStringLiteral("select g.CustID from dbo.CustCustGroup g where g.CustGroupID = ?"),
                                           c.Arg(QStringLiteral("@CustGroupID")));
                          c.Select(sql + QStringLiteral(" order by t.CustReportTypeID"), values, {TextColumn("Description")});
                      });

    // The outbound services the members of the customer's groups have contracts on.
    RegisterProcedure(QStringLiteral("dbo.spViewServicesForCustGroup"), {Int("@CustID")}, [](ProcContext& c) {
        // The table is joined to itself: the first use finds the customer's groups, the second all
        // members of those groups, the customer included. A customer in no group therefore gets an
        // empty list, even with contracts of its own.
        c.Select(QStringLiteral("select distinct s.ServiceID, s.Description from dbo.CustCustGroup mine "
                                "join dbo.CustCustGroup g on g.CustGroupID = mine.CustGroupID "
                                "join dbo.Contract k on k.CustID = g.CustID join dbo.Service s on s.ServiceID = k.OutServiceID "
                                "where mine.CustID = @CustID order by s.Description, s.ServiceID"),
                 {}, {IntColumn("ServiceID"), TextColumn("Description")});
    });

    // By line unless the customer's contracts on the service stand in its
    // groupings: then the itemised bill is grouped by grouping.
    RegisterProcedure(QStringLiteral("dbo.spIsShowItemisedDetailByLine"),
                      {Int("@CustID").Opt(), Int("@ServiceID").Opt(), Bit("@Result").Output().Opt()}, [](ProcContext& c) {
                          const db::RowStore r = c.Query(QStringLiteral(
                              "select count(*) from dbo.Contract where CustID = @CustID and OutServiceID = @ServiceID "
                              "and EntityID is not null"));
                          // A single contract with an EntityID on the service is enough to make
                          // the result false. Without contracts, or with a null argument, the
                          // count is 0 and the result is true, so showing by line is the default.
                          c.SetOutput(QStringLiteral("@Result"), r.RowCount() == 0 || r.Value(0, 0).toInt() == 0);
                      });
}

// Runs the five groups of registrations; RegisterCustomerFrontDatabasePart guards it, so it holds
// no check of its own against being run twice.
void RegisterCustomerFrontProcedures()
{
    RegisterCustomerList();
    RegisterFindAndClash();
    RegisterLookups();
    RegisterFrontQueries();
    RegisterCommsConsole();
}
