// The financial reports over the bills: the transactions of a billing run or
// of a period by kind (the kinds are the transaction codes), the debtors'
// balances aged into 30-day buckets, the billing of one owner's customers,
// the commissions of the owners on the commissionable stock they invoiced,
// and the contracts activated and disconnected in a period.
#include "ReportingDatabase.h"
#include "dbengine/ProcToolkit.h"
#include "database/procedures/shell/ShellDatabase.h"
#include <array>

using namespace dbengine;
using namespace dbengine::proc;

namespace {

// Invoices and credit notes: what a run bills.
const QString BilledKinds = QStringLiteral("coalesce(b.BillTypeID, t.BillTypeID) in (2, 4)");
// An invoice line's value: credit note lines take their value off.
const QString LineAmount =
    QStringLiteral("round(coalesce(i.Qty, 0) * coalesce(i.Price, 0) * case when coalesce(b.BillTypeID, t.BillTypeID) = 4 then -1 else 1 end, 2)");

// " and <column> in (?, ...)" for a non-empty ID list argument, its IDs appended.
QString InList(ProcContext& c, const QString& Arg, const QString& Column, QVariantList& Values)
{
    // An empty list means no filter, not no rows. The IDs are appended to Values one by one, a
    // value for each placeholder, so the caller has to add the returned text to its where clause
    // before any later placeholder.
    const QVariantList ids = IdListArg(c, Arg);
    if (ids.isEmpty())
        return QString();
    Values << ids;
    return QStringLiteral(" and %1 in (%2)").arg(Column, Placeholders(ids.size()));
}

// The six balance conditions the client offers; the SQL operator comes from
// this table, never from the argument.
const std::array<std::pair<const char*, const char*>, 6> BalanceOperators{
    {{"=", "="}, {"<>", "<>"}, {">", ">"}, {">=", ">="}, {"<", "<"}, {"<=", "<="}}};

// Turns the client's operator into SQL text, because an operator can't be bound as a value. The
// result is pasted into a having clause, so it has to be one of the table's own strings.
QString BalanceOperatorSql(ProcContext& c)
{
    // A null argument is read as =, whereas the parameter's declared default is <>. Spaces around
    // the operator are ignored, so ' >= ' matches >=.
    const QString text = c.IsNull(QStringLiteral("@BalOperator")) ? QStringLiteral("=") : c.ArgStr(QStringLiteral("@BalOperator")).trimmed();
    for (const auto& [client, sql] : BalanceOperators)
        if (text == QLatin1String(client))
            return QString::fromLatin1(sql);
    c.RaiseError(QStringLiteral("Invalid balance operator '%1'.").arg(text));
}

void RegisterFinancialSummary()
{
    RegisterProcedure(QStringLiteral("dbo.spViewFinancialSummaryOptions"), {}, [](ProcContext& c) {
        // The kind's AccTransID goes out under the name AccID. It is the number that
        // spViewFinancialSummaryDetail looks for in @IncludeStr.
        c.Select(QStringLiteral("select AccTransID as AccID, Description from dbo.AccTrans order by Description, AccTransID"));
    });

    // The chosen kinds only (@IncludeStr): none chosen lists nothing. A company
    // of 0 or -1 (NULL) is every company.
    RegisterProcedure(
        QStringLiteral("dbo.spViewFinancialSummaryDetail"),
        {Int("@AccID").Opt(-1), Int("@CompanyID").Opt(), Text("@OfficeIDs", 4000).Opt(QString()), Text("@IncludeStr", 4000).Opt(QString()),
         Bit("@UseAccID").Opt(true), DateTime("@DateTimeFrom").Opt(), DateTime("@DateTimeTo").Opt(), Bit("@DateTimeIsEnteredDate").Opt(false)},
        [](ProcContext& c) {
            QVariantList values;
            const QVariantList kinds = IdListArg(c, QStringLiteral("@IncludeStr"));
            // 1 = 0 returns no rows but still leaves a condition for the later and parts to attach
            // to. The kinds are the first placeholders in the text, so their values go in ahead of
            // those for period, company and office.
            QString where = kinds.isEmpty() ? QStringLiteral("1 = 0") : QStringLiteral("b.AccTransID in (%1)").arg(Placeholders(kinds.size()));
            values << kinds;
            // A null @UseAccID counts as true and selects by billing run. By period, each bound is
            // optional, and with neither given the bills are not limited by date.
            if (!c.IsNull(QStringLiteral("@UseAccID")) && !c.ArgBool(QStringLiteral("@UseAccID"))) {
                const QString column = c.ArgBool(QStringLiteral("@DateTimeIsEnteredDate")) ? QStringLiteral("b.Timestamped")
                                                                                           : QStringLiteral("b.TransactionDate");
                // The bounds are compared as full date-times, unlike the whole days of
                // spViewDetailedSalesReport: an end of 31 March 00:00 leaves out a bill stamped
                // 17:00 that day.
                for (const auto& [arg, op] : {std::pair{QStringLiteral("@DateTimeFrom"), ">="}, std::pair{QStringLiteral("@DateTimeTo"), "<="}}) {
                    if (c.IsNull(arg))
                        continue;
                    where += QStringLiteral(" and %1 %2 ?").arg(column, QString::fromLatin1(op));
                    values << c.Arg(arg);
                }
            } else {
                where += QStringLiteral(" and b.AccID = ?");
                values << c.Arg(QStringLiteral("@AccID"));
            }
            const QVariant company = PositiveIdOrNull(c, QStringLiteral("@CompanyID"));
            if (!company.isNull()) {
                where += QStringLiteral(" and cu.CompanyID = ?");
                values << company;
            }
            where += InList(c, QStringLiteral("@OfficeIDs"), QStringLiteral("cu.OfficeID"), values);
            // AccID in the result is the transaction kind, while the @AccID filter tests the
            // billing run in b.AccID. Reference shows the invoice number unless it is blank, then
            // the bill's own reference. The customer is left-joined, so a bill without one is
            // listed with an empty account, unless a company or office filter tests its null
            // columns and drops it.
            c.Select(QStringLiteral("select b.AccTransID as AccID, t.Description, b.TransactionDate, b.Timestamped as TimeStamped, "
                                    "coalesce(nullif(trim(b.InvNo), ''), b.Reference, '') as Reference, coalesce(cu.AcctNo, '') as AcctNo, "
                                    "coalesce(cu.AcctName, '') as AcctName, coalesce(%1, '') as ContactName, coalesce(b.Amount, 0) as Amount, "
                                    "coalesce(b.VAT, 0) as VAT, coalesce(b.Amount, 0) + coalesce(b.VAT, 0) as Total, "
                                    "coalesce(b.Description, '') as BillDescr from dbo.Bill b join dbo.AccTrans t on t.AccTransID = b.AccTransID "
                                    "left join dbo.Customer cu on cu.CustID = b.CustID left join dbo.CustContact u on u.contactID = b.UserID "
                                    "where %2 order by t.Description, b.TransactionDate, b.BillID")
                         .arg(ShellFullNameSql(QStringLiteral("u")), where),
                     values,
                     {TextColumn("Reference"), TextColumn("AcctNo"), TextColumn("AcctName"), TextColumn("ContactName"),
                      DateColumn("TimeStamped"), {QStringLiteral("Amount"), db::FieldType::Currency},
                      {QStringLiteral("VAT"), db::FieldType::Currency}, {QStringLiteral("Total"), db::FieldType::Currency},
                      TextColumn("BillDescr")});
        });
}

// Builds one query in layers: each bill with its total and age in days, then one row per customer
// with a sum per bucket, then a having test on the customer's balance. The values are collected in
// the order in which the pieces appear in the final text, so moving a block means moving its
// values too.
void RegisterOutstandingBalance()
{
    // Every bill up to @TransactionDate (or now) counts; bucket n holds the
    // bills aged 30n to 30n + 29 days, the last 120 days and more. A person or
    // company of -1 (or NULL) is all of them.
    RegisterProcedure(
        QStringLiteral("dbo.spViewOutstandingBalanceDetail"),
        {Int("@CompanyID").Opt(-1), Text("@OfficeIDs", 4000).Opt(QString()), Text("@AccountTypeID", 4000).Opt(QString()),
         Text("@BalOperator", 2).Opt(QStringLiteral("<>")), Money("@BalAmount").Opt(0), Bit("@OrderByAgent").Opt(false),
         Int("@ContactID").Opt(-1), Int("@DebtCollectorID").Opt(-1), Int("@ServiceContactId").Opt(-1), DateTime("@TransactionDate").Opt(),
         Text("@CustCategoryStatusIDs", 4000).Opt(QString())},
        [](ProcContext& c) {
            const QString op = BalanceOperatorSql(c);
            const bool upTo = !c.IsNull(QStringLiteral("@TransactionDate"));
            const QVariant asAt = QVariant::fromValue(upTo ? c.ArgDate(QStringLiteral("@TransactionDate")) : ServerNow());
            // This value ages the bills, and its placeholder stands first in the text. date() cuts
            // both ends to the day, so Days is a whole number: a bill of 1 March seen on 31 March
            // is 30 days old, whatever the times.
            QVariantList values{asAt};
            QString bills = QStringLiteral("select b.CustID, coalesce(b.Amount, 0) + coalesce(b.VAT, 0) as Total, "
                                           "julianday(date(?)) - julianday(date(b.TransactionDate)) as Days from dbo.Bill b");
            // Only a given date limits the bills. Without one no bill is left out by date, and
            // asAt serves just to age them.
            if (upTo) {
                bills += QStringLiteral(" where b.TransactionDate <= ?");
                values << asAt;
            }
            QString where = QStringLiteral("1 = 1");
            const QVariant company = PositiveIdOrNull(c, QStringLiteral("@CompanyID"));
            if (!company.isNull()) {
                where += QStringLiteral(" and cu.CompanyID = ?");
                values << company;
            }
            where += InList(c, QStringLiteral("@OfficeIDs"), QStringLiteral("cu.OfficeID"), values);
            where += InList(c, QStringLiteral("@AccountTypeID"), QStringLiteral("cu.AccountTypeID"), values);
            where += InList(c, QStringLiteral("@CustCategoryStatusIDs"), QStringLiteral("cu.MasterStatusID"), values);
            // The columns belong to the customer, so a person filter selects customers with all
            // their counted bills, not single bills.
            for (const auto& [arg, column] : {std::pair{QStringLiteral("@ContactID"), "cu.UOwnerID"},
                                              std::pair{QStringLiteral("@DebtCollectorID"), "cu.UDebtCollectorID"},
                                              std::pair{QStringLiteral("@ServiceContactId"), "cu.UServiceID"}}) {
                if (!HasId(c, arg))
                    continue;
                where += QStringLiteral(" and %1 = ?").arg(QString::fromLatin1(column));
                values << c.Arg(arg);
            }
            QString buckets;
            ColumnTypes types{TextColumn("customerStatus"), TextColumn("OfficeDesc"), TextColumn("OwnerName"), TextColumn("ServiceContactName"),
                              TextColumn("AcctNo"), TextColumn("AcctName")};
            const QStringList names{QStringLiteral("Bal_NowCurrent"), QStringLiteral("Bal_30"), QStringLiteral("Bal_60"), QStringLiteral("Bal_90"),
                                    QStringLiteral("Bal_120")};
            // For n = 1 the case reads k.Days >= 30 and k.Days < 60, so a bill of 45 days lands in
            // Bal_30. The first bucket has no lower bound and takes bills dated after asAt, whose
            // Days are negative; the last has no upper bound. The ranges do not overlap, so no
            // bill is counted twice.
            for (int n = 0; n < names.size(); ++n) {
                const QString upper = n + 1 < names.size() ? QStringLiteral(" and k.Days < %1").arg(30 * (n + 1)) : QString();
                const QString lower = n == 0 ? QStringLiteral("1 = 1") : QStringLiteral("k.Days >= %1").arg(30 * n);
                buckets += QStringLiteral("round(coalesce(sum(case when %1%2 then k.Total end), 0), 2) as %3, ").arg(lower, upper, names[n]);
                types.push_back({names[n], db::FieldType::Currency});
            }
            types.push_back({QStringLiteral("TotalBal"), db::FieldType::Currency});
            // The having clause stands after the where clause, so the amount has to be the last
            // value added.
            values << c.ArgFloat(QStringLiteral("@BalAmount"));
            const QString order = c.ArgBool(QStringLiteral("@OrderByAgent")) ? QStringLiteral("customerStatus, OfficeDesc, OwnerName, AcctNo")
                                                                            : QStringLiteral("customerStatus, OfficeDesc, AcctNo");
            // The having test rounds both sides to 2 decimals; otherwise the floating-point
            // residue of 0.1 + 0.2 - 0.3 would pass <> 0 and list a settled customer. Customers
            // are reached through their bills, so one with no bills to count has no row, even for
            // = 0. Total includes VAT: a bill of 100.00 plus 20.00 VAT adds 120.00.
            c.Select(QStringLiteral("select coalesce(cs.description, '') as customerStatus, coalesce(o.description, '') as OfficeDesc, "
                                    "coalesce(%1, '') as OwnerName, coalesce(%2, '') as ServiceContactName, coalesce(cu.AcctNo, '') as AcctNo, "
                                    "coalesce(cu.AcctName, '') as AcctName, %3round(coalesce(sum(k.Total), 0), 2) as TotalBal "
                                    "from (%4) k join dbo.Customer cu on cu.CustID = k.CustID "
                                    "left join dbo.CustCategoryStatus cs on cs.custCategoryStatusID = cu.MasterStatusID "
                                    "left join dbo.office o on o.officeID = cu.OfficeID left join dbo.CustContact ow on ow.contactID = cu.UOwnerID "
                                    "left join dbo.CustContact sv on sv.contactID = cu.UServiceID where %5 group by cu.CustID "
                                    "having round(coalesce(sum(k.Total), 0), 2) %6 round(?, 2) order by %7")
                         .arg(ShellFullNameSql(QStringLiteral("ow")), ShellFullNameSql(QStringLiteral("sv")), buckets, bills, where, op, order),
                     values, types);
        });
}

// The three views each cover one billing run and are limited to invoices and credit notes by
// BilledKinds. That text names the aliases b and t, so a query using it has to join the bill as b
// and its transaction code as t.
void RegisterCommissionViews()
{
    RegisterProcedure(QStringLiteral("dbo.spViewBillingForContact"), {Int("@ContactID").Opt(-1), Int("@AccID").Opt(-1), Int("@ServiceID").Opt(-1)},
                      [](ProcContext& c) {
                          QVariantList values{c.Arg(QStringLiteral("@ContactID")), c.Arg(QStringLiteral("@AccID"))};
                          QString where = QStringLiteral("cu.UOwnerID = ? and b.AccID = ? and ") + BilledKinds;
                          if (HasId(c, QStringLiteral("@ServiceID"))) {
                              where += QStringLiteral(" and b.ServiceID = ?");
                              values << c.Arg(QStringLiteral("@ServiceID"));
                          }
                          // Amount is the bill's stored figure without VAT and with no change of
                          // sign for credit notes; the sign is turned in LineAmount, which works
                          // on invoice lines. A bill without its own description shows that of its
                          // transaction code.
                          c.Select(QStringLiteral("select coalesce(cu.AcctNo, '') as AcctNo, coalesce(cu.AcctName, '') as AcctName, "
                                                  "coalesce(nullif(b.Description, ''), t.Description, '') as Description, coalesce(b.Amount, 0) as Amount "
                                                  "from dbo.Bill b join dbo.Customer cu on cu.CustID = b.CustID "
                                                  "left join dbo.AccTrans t on t.AccTransID = b.AccTransID where %1 "
                                                  "order by cu.AcctNo, b.TransactionDate, b.BillID")
                                       .arg(where),
                                   values,
                                   {TextColumn("AcctNo"), TextColumn("AcctName"), TextColumn("Description"),
                                    {QStringLiteral("Amount"), db::FieldType::Currency}});
                      });

    // The commissionable stock on the run's invoices and credit notes, per
    // owner of the customer; the stock's commission is a percentage.
    const QString lines = QStringLiteral("from dbo.Invoice i join dbo.Bill b on b.BillID = i.BillID join dbo.Stock s on s.stockID = i.StockID "
                                         "join dbo.Customer cu on cu.CustID = b.CustID join dbo.CustContact u on u.contactID = cu.UOwnerID "
                                         "left join dbo.AccTrans t on t.AccTransID = b.AccTransID where s.Commissionable = 1 and b.AccID = ? and ") +
                          BilledKinds;
    // lines is captured by copy, since the handler runs after this function has returned and a
    // reference would then point at a dead local.
    RegisterProcedure(QStringLiteral("dbo.spViewCommissions"), {Int("@AccID").Opt(-1)}, [lines](ProcContext& c) {
        // A credit note line of 2 at 50.00 gives -100.00 by LineAmount, and at 5 percent a
        // commission of -5.00, so a credit takes back what the invoice earned. The inner joins in
        // lines leave out customers with no owner and lines with no stock. k2 and k3 serve the
        // sort and keep an account's lines in bill order.
        c.Select(QStringLiteral("select UserName, AcctNo, AcctName, Description, Amount, CommPercent, round(Amount * CommPercent / 100.0, 2) as CommAmount "
                                "from (select coalesce(%1, '') as UserName, coalesce(cu.AcctNo, '') as AcctNo, coalesce(cu.AcctName, '') as AcctName, "
                                "coalesce(nullif(i.Description, ''), s.description) as Description, %2 as Amount, "
                                "coalesce(s.Commission, 0) as CommPercent, cu.AcctNo as k1, b.BillID as k2, i.InvoiceID as k3 %3) "
                                "order by UserName, AcctName, k2, k3")
                     .arg(ShellFullNameSql(QStringLiteral("u")), LineAmount, lines),
                 {c.Arg(QStringLiteral("@AccID"))},
                 {TextColumn("UserName"), TextColumn("AcctNo"), TextColumn("AcctName"), TextColumn("Description"),
                  {QStringLiteral("Amount"), db::FieldType::Currency}, FloatColumn("CommPercent"), {QStringLiteral("CommAmount"), db::FieldType::Currency}});
    });

    RegisterProcedure(QStringLiteral("dbo.spViewAgentCommissionSummary"), {Int("@AccID").Opt(-1), Int("@ServiceID").Opt(-1)},
                      [lines](ProcContext& c) {
                          QVariantList values{c.Arg(QStringLiteral("@AccID"))};
                          QString where;
                          if (HasId(c, QStringLiteral("@ServiceID"))) {
                              where = QStringLiteral(" and b.ServiceID = ?");
                              values << c.Arg(QStringLiteral("@ServiceID"));
                          }
                          // Grouping on stockID keeps two stocks with the same description apart.
                          // The percentage is rounded to a whole number before use, and the
                          // commission is taken once on the summed amount: lines of 120.00 and
                          // 80.00 at 7.5 percent become 200.00 * 8 / 100 = 16.00.
                          c.Select(QStringLiteral("select FullName, Description, sum(Amount) as Amount, CommPercent, "
                                                  "round(sum(Amount) * CommPercent / 100.0, 2) as CommAmount "
                                                  "from (select coalesce(%1, '') as FullName, s.stockID, s.description as Description, %2 as Amount, "
                                                  "cast(round(coalesce(s.Commission, 0)) as integer) as CommPercent %3%4) "
                                                  "group by FullName, stockID order by FullName, Description")
                                       .arg(ShellFullNameSql(QStringLiteral("u")), LineAmount, lines, where),
                                   values,
                                   {TextColumn("FullName"), TextColumn("Description"), {QStringLiteral("Amount"), db::FieldType::Currency},
                                    IntColumn("CommPercent"), {QStringLiteral("CommAmount"), db::FieldType::Currency}});
                      });
}

// Builds a list of events first, with one entry per contract and status, then joins the contract
// back on to filter and describe it. A contract both activated and disconnected in the period
// therefore has two rows.
void RegisterDetailedSales()
{
    // A contract is an activation in the days its activation falls in and a
    // disconnection in the days its disconnection falls in (the end names a
    // whole day). The owner is the contract's, else the customer's.
    RegisterProcedure(
        QStringLiteral("dbo.spViewDetailedSalesReport"),
        {Int("@OwnerID").Opt(-1), Int("@OfficeID").Opt(-1), Int("@ServiceID").Opt(-1), DateTime("@StartDate").Opt(), DateTime("@EndDate").Opt()},
        [](ProcContext& c) {
            // Kept apart from eventValues because the events subquery comes first in the final
            // text although its values are collected later; the two lists are joined as
            // eventValues + values at the end.
            QVariantList values;
            QString where = QStringLiteral("1 = 1");
            // The owner expression is the same one the join to p uses below, so the name shown is
            // that of the owner filtered on. The two have to change together.
            for (const auto& [arg, column] : {std::pair{QStringLiteral("@OwnerID"), "coalesce(ct.OwnerContactID, cu.UOwnerID)"},
                                              std::pair{QStringLiteral("@OfficeID"), "cu.OfficeID"},
                                              std::pair{QStringLiteral("@ServiceID"), "ct.OutServiceID"}}) {
                if (!HasId(c, arg))
                    continue;
                where += QStringLiteral(" and %1 = ?").arg(QString::fromLatin1(column));
                values << c.Arg(arg);
            }
            QString events;
            QVariantList eventValues;
            // Each pass adds its own copy of the bounds, so with both dates given eventValues
            // holds start, end, start, end.
            for (const auto& [status, column] : {std::pair{"Activation", "ct.ActiveDate"}, std::pair{"Disconnection", "ct.DisconDate"}}) {
                // Needed when no dates are given: without it, a contract with no DisconDate would
                // be listed as a disconnection.
                QString bounds = QStringLiteral("%1 is not null").arg(QString::fromLatin1(column));
                if (!c.IsNull(QStringLiteral("@StartDate"))) {
                    bounds += QStringLiteral(" and date(%1) >= date(?)").arg(QString::fromLatin1(column));
                    eventValues << c.Arg(QStringLiteral("@StartDate"));
                }
                if (!c.IsNull(QStringLiteral("@EndDate"))) {
                    bounds += QStringLiteral(" and date(%1) <= date(?)").arg(QString::fromLatin1(column));
                    eventValues << c.Arg(QStringLiteral("@EndDate"));
                }
                // The status differs between the two halves, so they can share no row and union
                // all needs no search for duplicates.
                events += (events.isEmpty() ? QString() : QStringLiteral(" union all "))
                          + QStringLiteral("select ct.ContractID, '%1' as ContractStatus from dbo.Contract ct where %2").arg(QString::fromLatin1(status), bounds);
            }
            c.Select(QStringLiteral("select coalesce(o.description, '') as OfficeDesc, coalesce(%1, '') as FullName, coalesce(sv.Description, '') as ServiceDesc, "
                                    "e.ContractStatus, coalesce(cu.AcctName, '') as AcctName from (%2) e join dbo.Contract ct on ct.ContractID = e.ContractID "
                                    "join dbo.Customer cu on cu.CustID = ct.CustID left join dbo.office o on o.officeID = cu.OfficeID "
                                    "left join dbo.CustContact p on p.contactID = coalesce(ct.OwnerContactID, cu.UOwnerID) "
                                    "left join dbo.Service sv on sv.serviceID = ct.OutServiceID where %3 "
                                    "order by OfficeDesc, FullName, ServiceDesc, e.ContractStatus, AcctName, ct.ContractID")
                         .arg(ShellFullNameSql(QStringLiteral("p")), events, where),
                     eventValues + values,
                     {TextColumn("OfficeDesc"), TextColumn("FullName"), TextColumn("ServiceDesc"), TextColumn("ContractStatus"), TextColumn("AcctName")});
        });
}

} // namespace

// Has to run after this file's global strings are built, so not from another file's static
// initialiser: RegisterCommissionViews copies BilledKinds into its SQL while it registers. The
// four calls register separate procedure names and do not build on one another.
void RegisterFinancialReportProcedures()
{
    RegisterFinancialSummary();
    RegisterOutstandingBalance();
    RegisterCommissionViews();
    RegisterDetailedSales();
}
