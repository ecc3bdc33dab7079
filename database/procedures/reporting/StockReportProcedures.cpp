// Procedures of the stock reports and the line renewal and activation lists:
// the transaction a note prints by its number, the lines activated or due
// for renewal in a period, and the renewal dates written back.
#include "ReportingDatabase.h"
#include "database/procedures/shell/ViewPermissionProcedures.h"
#include "dbengine/ProcToolkit.h"

using namespace dbengine;
using namespace dbengine::proc;

namespace {

// The account a line is allocated to now: its latest line allocation.
const QString LineAccountJoin = QStringLiteral(
    " left join dbo.ContractLease a on a.Id = (select x.Id from dbo.ContractLease x where x.LineID = l.LineID "
    "order by x.ActiveDate desc, x.Id desc limit 1) left join dbo.Contract k on k.ContractID = a.ContractID "
    "left join dbo.Customer cu on cu.CustID = k.CustID left join dbo.CustContact ow on ow.contactID = cu.UOwnerID ");

// Needs the alias ow that LineAccountJoin brings in. Joining text with a null gives null in SQL,
// so each part falls back to '' first, and trim removes the space left by a missing part: 'Ann'
// with a null last name gives 'Ann', and a line without an owner gives ''.
const QString OwnerName = QStringLiteral("trim(coalesce(ow.FirstName, '') || ' ' || coalesce(ow.LastName, ''))");

// The period and the service; an open end or no service leaves that side open.
void AddLineFilter(ProcContext& c, const QString& DateColumn, QString& Sql, QVariantList& Values)
{
    // The always true condition lets every filter below start with " and", whichever of them
    // apply. The statement passed in must therefore end after its joins, without a where clause of
    // its own.
    Sql += QStringLiteral(" where 1 = 1");
    if (HasId(c, QStringLiteral("@InServiceID"))) {
        Sql += QStringLiteral(" and l.ServiceID = ?");
        Values << c.Arg(QStringLiteral("@InServiceID"));
    }
    // Both ends of the period are inclusive. Text and value are added together, since the values
    // are bound by position: a mark without its value would shift all the later ones.
    if (!c.IsNull(QStringLiteral("@StartDate"))) {
        Sql += QStringLiteral(" and %1 >= ?").arg(DateColumn);
        Values << c.Arg(QStringLiteral("@StartDate"));
    }
    if (!c.IsNull(QStringLiteral("@EndDate"))) {
        Sql += QStringLiteral(" and %1 <= ?").arg(DateColumn);
        Values << c.Arg(QStringLiteral("@EndDate"));
    }
    // A line without the date is left out even when both ends of the period are open, so the
    // renewal list shows no line that lacks an ExpiryDate. This also adds the ordering, so nothing
    // can be appended to the statement after the call.
    Sql += QStringLiteral(" and %1 is not null order by %1, l.LineNo, l.LineID").arg(DateColumn);
}

// Stock lines of invoices (debits) and credit notes (credits) by their
// billing run, with the filters of the billing totals report. Every ID list
// is parsed as integers and bound.
QString StockLineFilter(ProcContext& c, QVariantList& Values)
{
    // The result starts with " and" or is empty, so it must follow an existing where clause. Its
    // values go to the end of Values, which means the caller has to bind the marks that stand
    // earlier in the statement before calling this.
    QString sql;
    // An empty list adds no condition and so means no restriction. Otherwise the column is tested
    // against one mark per ID: three IDs make three marks and append three values.
    const auto inList = [&](const char* Arg, const QString& Column) {
        const QVariantList ids = IdListArg(c, QString::fromLatin1(Arg));
        if (ids.isEmpty())
            return;
        sql += QStringLiteral(" and %1 in (%2)").arg(Column, Placeholders(ids.size()));
        Values << ids;
    };
    inList("@StockGroupIDs", QStringLiteral("s.GroupID"));
    inList("@StockIDs", QStringLiteral("n.StockID"));
    inList("@OfficeIDs", QStringLiteral("cu.OfficeID"));
    // Null, zero and negative values all mean every company; the billing totals report passes 0 by
    // default.
    if (!c.IsNull(QStringLiteral("@CompanyID")) && c.ArgInt(QStringLiteral("@CompanyID")) > 0) {
        sql += QStringLiteral(" and cu.CompanyID = ?");
        Values << c.Arg(QStringLiteral("@CompanyID"));
    }
    if (HasId(c, QStringLiteral("@OutServiceID"))) {
        sql += QStringLiteral(" and b.ServiceID = ?");
        Values << c.Arg(QStringLiteral("@OutServiceID"));
    }
    return sql;
}

// Ends inside its where clause, with a trailing space, so further conditions can follow directly.
// Bill type 2 is an invoice and 4 a credit note. The office is a left join, so a customer without
// one still counts, while a line without its bill, stock type or customer drops out. The billing
// totals report inserts a join by searching this text for " where ", so that word must appear here
// just once with a space on both sides.
const QString StockLineFrom = QStringLiteral(
    " from dbo.Invoice n join dbo.Bill b on b.BillID = n.BillID join dbo.Stock s on s.stockID = n.StockID "
    "join dbo.Customer cu on cu.CustID = b.CustID left join dbo.office o on o.officeID = cu.OfficeID "
    "where b.BillTypeID in (2, 4) ");

// Units of a stock type at an office's regional stock account: on hand (not
// in transit, not written off; faulty ones only when they count) and faulty.
const QString OfficeUnits = QStringLiteral(
    "(select count(*) from dbo.Inventory i where i.StockID = l.StockID and i.CurrentCustID = o.RegionalStockAccountCustID "
    "and coalesce(i.WriteOffStatusID, 0) <> 2 and i.InTransit = 0 and (? = 0 or i.faulty = 0))");
// Has no mark to bind, unlike OfficeUnits, whose one mark takes 1 to leave faulty units out and 0
// to count them. It does not test InTransit either, so a faulty unit in transit is counted here
// but not on hand.
const QString OfficeFaulty = QStringLiteral(
    "(select count(*) from dbo.Inventory i where i.StockID = l.StockID and i.CurrentCustID = o.RegionalStockAccountCustID "
    "and coalesce(i.WriteOffStatusID, 0) <> 2 and i.faulty = 1)");

// The levels of each stock type at each office with the units there; what
// is required tops the office up to its holding level once it is at or
// below its reorder level.
QString StockLevelRows(const QString& Extra)
{
    // The text carries one mark, the faulty rule inside OfficeUnits, and it stands ahead of
    // anything a caller appends. There is no where clause, so callers can add their own. Extra
    // goes directly after the last column and has to bring its own leading comma; an empty one
    // adds nothing. The callers wrap this select under the alias r, and UnitsRequired reads the
    // column names given here.
    return QStringLiteral("select l.StockID, s.description as Description, o.officeID, o.description as Office, l.CompanyID, "
                          "%1 as UnitsOnHand, %2 as UnitsFaulty, l.HoldLevel as holdLevel, l.ReorderLevel as reorderLevel%3 "
                          "from dbo.StockOfficeLevel l join dbo.Stock s on s.stockID = l.StockID join dbo.office o on o.officeID = l.OfficeID")
        .arg(OfficeUnits, OfficeFaulty, Extra);
}

// With a holding level of 10 and a reorder level of 4, 4 units on hand require 6 and 5 units
// require 0. The second test keeps the result from going negative when the holding level is the
// lower one: holding 5, reorder 8 and 6 on hand give 0. A null level makes the comparison null and
// so also ends in 0.
const QString UnitsRequired = QStringLiteral(
    "case when r.UnitsOnHand <= r.reorderLevel and r.holdLevel > r.UnitsOnHand then r.holdLevel - r.UnitsOnHand else 0 end");

// The columns both stock level reports share, in the order of their selects from Description on.
// Each report puts its own leading columns in front, so a column added here must be added to both
// selects.
ColumnTypes StockLevelTypes()
{
    return {TextColumn("Description"), TextColumn("Office"), IntColumn("UnitsOnHand"), IntColumn("UnitsFaulty"), IntColumn("holdLevel"),
            IntColumn("reorderLevel"), IntColumn("UnitsRequired")};
}

} // namespace

// The report handlers below build a statement piece by piece beside a list of values that are
// bound by position. A piece with a mark and its value must be added together, and the values must
// end up in the order in which the marks stand in the finished text, which is not always the order
// in which the pieces are built.
void RegisterStockReportProcedures()
{
    // The items written off in the period (of one owner company, -1 or null
    // for all). Items written off together, by one user with one reason and
    // note, make one write-off.
    RegisterProcedure(QStringLiteral("dbo.spViewInventoryWrittenOffReport"),
                      {Int("@OwnerCompanyID").Opt(), DateTime("@fromDT").Opt(), DateTime("@toDT").Opt()}, [](ProcContext& c) {
                          // InventoryWriteOffID is not a stored key: dense_rank numbers the
                          // write-offs within this result, so another period or company numbers
                          // them afresh. Two items with the same date, user, reason and note both
                          // get 1, and a third with a different note gets 2; a null note counts as
                          // an empty one. SourceAcct is the source customer of the item's
                          // transaction entry with the lowest InvTranEntryID, and Price falls back
                          // to the stock type's cost price where the item has no actual cost.
                          QString sql = QStringLiteral(
                              "select dense_rank() over (order by i.WrittenOffDate, i.WrittenOffByContactID, i.WriteOffReasonID, "
                              "coalesce(i.WriteOffNote, '')) as InventoryWriteOffID, i.WrittenOffDate as timeStamped, "
                              "trim(coalesce(w.FirstName, '') || ' ' || coalesce(w.LastName, '')) as WrittenOffBy, r.Description as Reason, "
                              "i.WriteOffNote as Notes, co.CompanyName as OwnerCompanyName, s.description as StockDescr, i.SerialNo, "
                              "i.InvoiceNo, (select src.AcctNo from dbo.InventoryTranEntry e join dbo.InventoryTran t on t.InvTranID = e.InvTranID "
                              "join dbo.Customer src on src.CustID = t.SrcCustID where e.InventoryID = i.InventoryID order by e.InvTranEntryID "
                              "limit 1) as SourceAcct, coalesce(i.ActualCost, s.CostPrice) as Price, i.PurchaseDate "
                              "from dbo.Inventory i join dbo.Stock s on s.stockID = i.StockID left join dbo.company co on co.companyID = i.CompanyID "
                              "left join dbo.CustContact w on w.contactID = i.WrittenOffByContactID "
                              "left join dbo.WriteOffReason r on r.id = i.WriteOffReasonID where i.WriteOffStatusID = 2");
                          QVariantList values;
                          if (HasId(c, QStringLiteral("@OwnerCompanyID"))) {
                              sql += QStringLiteral(" and i.CompanyID = ?");
                              values << c.Arg(QStringLiteral("@OwnerCompanyID"));
                          }
                          // The operators come from this fixed list, so only the dates vary and
                          // those are bound. Both ends are inclusive, and a null end leaves that
                          // side open.
                          for (const auto& [arg, op] : {std::pair{"@fromDT", ">="}, std::pair{"@toDT", "<="}}) {
                              if (c.IsNull(QString::fromLatin1(arg)))
                                  continue;
                              sql += QStringLiteral(" and i.WrittenOffDate %1 ?").arg(QString::fromLatin1(op));
                              values << c.Arg(QString::fromLatin1(arg));
                          }
                          // The rank is itself ordered by date first, so sorting by date and then
                          // rank keeps the items of one write-off next to each other.
                          sql += QStringLiteral(" order by i.WrittenOffDate, InventoryWriteOffID, s.description, i.SerialNo");
                          c.Select(sql, values,
                                   {IntColumn("InventoryWriteOffID"), DateColumn("timeStamped"), TextColumn("WrittenOffBy"), TextColumn("Reason"),
                                    TextColumn("Notes"), TextColumn("OwnerCompanyName"), TextColumn("StockDescr"), TextColumn("SerialNo"),
                                    TextColumn("InvoiceNo"), TextColumn("SourceAcct"), {QStringLiteral("Price"), db::FieldType::Currency},
                                    DateColumn("PurchaseDate")});
                      });

    RegisterProcedure(QStringLiteral("dbo.spGetInventoryTranForEntry"), {Text("@InvTranNo", 100)}, [](ProcContext& c) {
        // The number has to match exactly; an unknown one gives an empty result and no error.
        c.Select(QStringLiteral("select InvTranID, TransactionNo, SrcCustID, DestCustID, contactID as ContactID, Timestamped "
                                "from dbo.InventoryTran where TransactionNo = ?"),
                 {c.Arg(QStringLiteral("@InvTranNo"))},
                 {IntColumn("InvTranID"), TextColumn("TransactionNo"), IntColumn("SrcCustID"), IntColumn("DestCustID"),
                  IntColumn("ContactID"), DateColumn("Timestamped")});
    });

    // Lines activated in the period, or (@IsRenewal) whose expiry falls in it.
    RegisterProcedure(QStringLiteral("dbo.spViewLineRenewalandActivations"),
                      {Bit("@IsRenewal").Opt(false), DateTime("@StartDate").Opt(), DateTime("@EndDate").Opt(), Int("@InServiceID").Opt()},
                      [](ProcContext& c) {
                          QVariantList values;
                          // The two modes return different columns: renewals bring ExpiryDate and
                          // RenewalDate, activations bring ActiveDate, Region, TariffType and
                          // ContractDisconDate. A reader of the result must know which mode it
                          // asked for.
                          if (c.ArgBool(QStringLiteral("@IsRenewal"))) {
                              // RenewalDate is the latest entry of the line's renewal history and
                              // is for display; the period is tested against ExpiryDate. The
                              // account comes through left joins, so a line without an allocation
                              // is still listed, with no account and an empty owner.
                              QString sql = QStringLiteral("select l.LineID, l.LineNo, l.ExpiryDate, (select max(r.RenewalDate) from dbo.LineRenewal r "
                                                           "where r.LineID = l.LineID) as RenewalDate, cu.AcctNo, cu.AcctName, ")
                                  + OwnerName + QStringLiteral(" as Owner from dbo.Line l") + LineAccountJoin;
                              AddLineFilter(c, QStringLiteral("l.ExpiryDate"), sql, values);
                              c.Select(sql, values,
                                       {IntColumn("LineID"), TextColumn("LineNo"), DateColumn("ExpiryDate"), DateColumn("RenewalDate"),
                                        TextColumn("AcctNo"), TextColumn("AcctName"), TextColumn("Owner")});
                              return;
                          }
                          // TariffType is the line's tariff with the latest ActiveDate, the higher
                          // ID deciding between equal dates. ContractDisconDate is the latest
                          // disconnection among all the line's allocations, not a date of the
                          // contract row; max passes over nulls, so an open allocation does not
                          // hide the date of an earlier closed one. The office join comes after
                          // LineAccountJoin because it needs the customer alias cu.
                          QString sql =
                              QStringLiteral("select l.LineID, l.LineNo, l.ActiveDate, cu.AcctNo, cu.AcctName, ") + OwnerName
                              + QStringLiteral(" as Owner, o.description as Region, (select t.description from dbo.LineTariffType lt "
                                               "join dbo.TariffType t on t.tariffTypeID = lt.TariffTypeID where lt.LineID = l.LineID "
                                               "order by lt.ActiveDate desc, lt.ID desc limit 1) as TariffType, "
                                               "(select max(d.DisconDate) from dbo.ContractLease d where d.LineID = l.LineID) as ContractDisconDate "
                                               "from dbo.Line l")
                              + LineAccountJoin + QStringLiteral(" left join dbo.office o on o.officeID = cu.OfficeID ");
                          AddLineFilter(c, QStringLiteral("l.ActiveDate"), sql, values);
                          c.Select(sql, values,
                                   {IntColumn("LineID"), TextColumn("LineNo"), DateColumn("ActiveDate"), TextColumn("AcctNo"),
                                    TextColumn("AcctName"), TextColumn("Owner"), TextColumn("Region"), TextColumn("TariffType"),
                                    DateColumn("ContractDisconDate")});
                      });

    // A renewal: the line's new expiry, kept in its renewal history too.
    RegisterProcedure(QStringLiteral("dbo.spUpdateRenewals"), {Int("@LineID"), DateTime("@RenewalDate")}, [](ProcContext& c) {
        // Only the Renewals And Activations window writes renewals here.
        constexpr int RenewalsAndActivationsPermission = 473;
        // The permission is required before the line is looked up or anything is written.
        RequireSessionViewPermission(c, RenewalsAndActivationsPermission, QStringLiteral("You do not have permission to renew lines."));
        const QVariant line = c.Arg(QStringLiteral("@LineID"));
        // An update that matches no row raises no error, so without this lookup an unknown line
        // could pass for a renewed one.
        if (c.Query(QStringLiteral("select 1 from dbo.Line where LineID = ?"), {line}).RowCount() == 0)
            c.RaiseError(QStringLiteral("Line %1 does not exist.").arg(line.toInt()));
        // Each call adds a row to the history and does not replace an earlier one. The renewal
        // list shows the latest of them, while the operations report counts those that fall in its
        // month.
        c.Exec(QStringLiteral("insert into dbo.LineRenewal (LineID, RenewalDate) values (?, ?)"), {line, c.Arg(QStringLiteral("@RenewalDate"))});
        // The date is stored as given, without comparing it with the present expiry. After a
        // renewal to an earlier date, ExpiryDate can therefore lie before the RenewalDate the
        // renewal list shows, which is the highest in the history.
        c.Exec(QStringLiteral("update dbo.Line set ExpiryDate = ? where LineID = ?"), {c.Arg(QStringLiteral("@RenewalDate")), line});
    });

    // Per stock description (and office): the billing run's month beside the
    // two months before it, or each line of the run. DrCr: 1 debit (invoice), 0 credit.
    RegisterProcedure(QStringLiteral("dbo.spViewBillingTotalsReport"),
                      {Int("@AccID").Opt(0), Text("@StockGroupIDs", 4000).Opt(QString()), Text("@StockIDs", 4000).Opt(QString()),
                       Int("@CompanyID").Opt(0), Text("@OfficeIDs", 4000).Opt(QString()), Int("@OutServiceID").Opt(),
                       Bit("@GroupByOffice").Opt(false), Bit("@ShowIndividualItems").Opt(false)},
                      [](ProcContext& c) {
                          // Without grouping by office the two office columns become the constants
                          // null and ''. The statements below then keep the same shape, and
                          // grouping by OfficeID puts all offices into one group because SQL
                          // groups nulls together.
                          const bool byOffice = c.ArgBool(QStringLiteral("@GroupByOffice"));
                          const QString office = byOffice ? QStringLiteral("cu.OfficeID") : QStringLiteral("null");
                          const QString officeName = byOffice ? QStringLiteral("o.description") : QStringLiteral("''");
                          // Two outcomes are enough since StockLineFrom admits bill types 2 and 4
                          // alone. The amounts are not negated for credit notes, so DrCr has to be
                          // used to tell the two apart.
                          const QString drCr = QStringLiteral("case when b.BillTypeID = 2 then 1 else 0 end");
                          QVariantList values;
                          // One row per stock line of the run itself. The columns for the two
                          // earlier months are fixed zeros here, so a reader finds the same Qty1
                          // to Amount2 columns in both modes. Price and VAT are per unit: 3 units
                          // at 10 with 2 VAT give an Amount of 30, a VAT of 6 and a Total of 36.
                          if (c.ArgBool(QStringLiteral("@ShowIndividualItems"))) {
                              // The run's mark closes the fixed part of the statement, ahead of
                              // the marks StockLineFilter adds, so its value goes in first.
                              values << c.Arg(QStringLiteral("@AccID"));
                              QString sql = QStringLiteral("select %1 as OfficeID, %2 as Office, %3 as DrCr, s.description as Description, "
                                                           "cu.AcctNo, cu.AcctName, b.TransactionDate, b.InvNo as InvoiceNo, n.Qty, "
                                                           "n.Qty * n.Price as Amount, n.Qty * n.VAT as VAT, n.Qty * (n.Price + n.VAT) as Total, 0 as Qty1, "
                                                           "0 as Amount1, 0 as Qty2, 0 as Amount2")
                                                .arg(office, officeName, drCr)
                                            + StockLineFrom + QStringLiteral(" and b.AccID = ?");
                              sql += StockLineFilter(c, values);
                              sql += QStringLiteral(" order by %1, DrCr desc, s.description, b.TransactionDate, b.InvNo").arg(officeName);
                              c.Select(sql, values,
                                       {IntColumn("OfficeID"), TextColumn("Office"), BitColumn("DrCr"), TextColumn("Description"),
                                        TextColumn("AcctNo"), TextColumn("AcctName"), DateColumn("TransactionDate"), TextColumn("InvoiceNo"),
                                        IntColumn("Qty"), {QStringLiteral("Amount"), db::FieldType::Currency},
                                        {QStringLiteral("VAT"), db::FieldType::Currency}, {QStringLiteral("Total"), db::FieldType::Currency},
                                        IntColumn("Qty1"), {QStringLiteral("Amount1"), db::FieldType::Currency}, IntColumn("Qty2"),
                                        {QStringLiteral("Amount2"), db::FieldType::Currency}});
                              return;
                          }
                          // The run's month is 0, the one before 1, two before 2 (by the runs' "yyyy/mm" short names).
                          const QString run = QStringLiteral("(select shortDesc from dbo.AccountCode where accID = ?)");
                          // Tags each line with how many months its run lies behind the chosen
                          // one. For '2024/01' the slash is replaced and a day added, giving
                          // '2024-01-01', and the two steps back give '2023/12' and '2023/11'.
                          // Counting from the first of the month matters: a month back from the
                          // 31st could overflow into the wrong month. A run that fits none of the
                          // cases gets null and is dropped by the outer query. QString's arg
                          // replaces numbered places only, so %Y and %m pass through untouched.
                          const QString monthsBack = QStringLiteral(
                              "case when b.AccID = ? then 0 when a.shortDesc = strftime('%Y/%m', date(replace(%1, '/', '-') || '-01', "
                              "'-1 month')) then 1 when a.shortDesc = strftime('%Y/%m', date(replace(%1, '/', '-') || '-01', '-2 months')) "
                              "then 2 end").arg(run);
                          // The run is bound three times: once for its own test and once in each
                          // of the two subselects that fetch its short name. These marks stand in
                          // the select list, ahead of those of the filter.
                          values << c.Arg(QStringLiteral("@AccID")) << c.Arg(QStringLiteral("@AccID")) << c.Arg(QStringLiteral("@AccID"));
                          // The tags need the short name of each bill's run, so the AccountCode
                          // join is slipped in before the where clause. chopped returns a copy
                          // without the last character, which leaves the shared constant unchanged
                          // by replace; the space it took off is put back at the end.
                          QString lines = QStringLiteral("select %1 as OfficeID, %2 as Office, %3 as DrCr, s.description as Description, "
                                                         "%4 as Back, n.Qty as Qty, n.Qty * n.Price as Amount, n.Qty * n.VAT as VAT")
                                              .arg(office, officeName, drCr, monthsBack)
                                          + StockLineFrom.chopped(1).replace(QStringLiteral(" where "),
                                                                             QStringLiteral(" left join dbo.AccountCode a on a.accID = b.AccID where "))
                                          + QLatin1Char(' ');
                          lines += StockLineFilter(c, values);
                          // Turns the tagged rows into columns. A description with 5 units in the
                          // run, 3 in the month before and none before that gives Qty 5, Qty1 3
                          // and Qty2 0; one sold only in an earlier month still gets a row, with
                          // Qty 0. Grouping is by description, so stock types that share one are
                          // added together. max(Office) merely picks the name, which is the same
                          // throughout a group of one OfficeID.
                          const QString sql = QStringLiteral(
                              "select OfficeID, max(Office) as Office, DrCr, Description, "
                              "sum(case when Back = 0 then Qty else 0 end) as Qty, sum(case when Back = 0 then Amount else 0 end) as Amount, "
                              "sum(case when Back = 0 then VAT else 0 end) as VAT, sum(case when Back = 0 then Amount + VAT else 0 end) as Total, "
                              "sum(case when Back = 1 then Qty else 0 end) as Qty1, sum(case when Back = 1 then Amount else 0 end) as Amount1, "
                              "sum(case when Back = 2 then Qty else 0 end) as Qty2, sum(case when Back = 2 then Amount else 0 end) as Amount2 "
                              "from (%1) x where Back is not null group by OfficeID, DrCr, Description order by max(Office), DrCr desc, Description")
                                                  .arg(lines);
                          c.Select(sql, values,
                                   {IntColumn("OfficeID"), TextColumn("Office"), BitColumn("DrCr"), TextColumn("Description"), IntColumn("Qty"),
                                    {QStringLiteral("Amount"), db::FieldType::Currency}, {QStringLiteral("VAT"), db::FieldType::Currency},
                                    {QStringLiteral("Total"), db::FieldType::Currency}, IntColumn("Qty1"),
                                    {QStringLiteral("Amount1"), db::FieldType::Currency}, IntColumn("Qty2"),
                                    {QStringLiteral("Amount2"), db::FieldType::Currency}});
                      });

    // Per office and outbound service (or, @isTotal, per service over the
    // network) for the month from @Date: line allocations activated,
    // disconnected with their contract (churned), renewed and disconnected,
    // and the lines on each asked tariff type at the month's end.
    RegisterProcedure(QStringLiteral("dbo.spViewOperationsReport"),
                      {Bit("@isTotal").Opt(false), DateTime("@Date"), Int("@OUTServiceID").Opt(), Int("@tariffTypeId1").Opt(),
                       Int("@tariffTypeId2").Opt(), Int("@tariffTypeId3").Opt(), Int("@tariffTypeId4").Opt()},
                      [](ProcContext& c) {
                          // Any day of the month will do, as it is taken back to the first. 17
                          // February 2024 gives from = 1 February and to = 1 March; the tests use
                          // >= from and < to, so times during the last day of the month are
                          // included.
                          const QDate day = rtl::ToQDateTime(c.ArgDate(QStringLiteral("@Date"))).date();
                          const rtl::TDateTime month = rtl::EncodeDate(day.year(), day.month(), 1);
                          const QVariant from = QVariant::fromValue(month);
                          const QVariant to = QVariant::fromValue(rtl::IncMonth(month, 1));
                          const bool total = c.ArgBool(QStringLiteral("@isTotal"));
                          QVariantList values;
                          QStringList columns;
                          // Besides returning the condition, each call appends the two values for
                          // its marks. The text must therefore go into the statement exactly once
                          // per call, and the columns must be built in the order in which they are
                          // selected.
                          const auto inMonth = [&](const QString& Column) {
                              values << from << to;
                              return QStringLiteral("(%1 >= ? and %1 < ?)").arg(Column);
                          };
                          // A comparison yields 1 or 0, so summing it counts the rows where it
                          // holds. It is null for a null date, and a group with nothing but nulls
                          // sums to null; coalesce turns that into 0. Without it one null count
                          // would make the whole sum in the having clause null and drop a group
                          // that has other activity.
                          columns << QStringLiteral("coalesce(sum(%1), 0) as lineActivations").arg(inMonth(QStringLiteral("x.ActiveDate")));
                          const QString leaseOff = inMonth(QStringLiteral("x.DisconDate"));
                          // Counts allocations that ended in the month and whose contract ended in
                          // the same month. They are counted under lineDisconnections as well: an
                          // allocation off on the 10th with its contract off on the 20th adds 1 to
                          // both, and one whose contract runs on adds to lineDisconnections alone.
                          columns << QStringLiteral("coalesce(sum(%1 and %2), 0) as Churned").arg(leaseOff, inMonth(QStringLiteral("x.ContractDisconDate")));
                          values << from << to;
                          columns << QStringLiteral("sum((select count(*) from dbo.LineRenewal r where r.LineID = x.LineID and r.RenewalDate >= ? "
                                                    "and r.RenewalDate < ?)) as lineRenewals");
                          columns << QStringLiteral("coalesce(sum(%1), 0) as lineDisconnections").arg(inMonth(QStringLiteral("x.DisconDate")));
                          for (int slot = 1; slot <= 4; ++slot) {
                              const QString arg = QStringLiteral("@tariffTypeId%1").arg(slot);
                              // A slot without a tariff type still supplies its column, as a
                              // constant with no marks to bind, because the having clause and the
                              // column types name all four.
                              if (!HasId(c, arg)) {
                                  columns << QStringLiteral("0 as Tariff%1").arg(slot);
                                  continue;
                              }
                              // Five values in the order of the marks below: the allocation's
                              // start and end tests, the tariff type, then the tariff's start and
                              // end tests. For February 2024 "to" is 1 March, so an allocation
                              // begun on 29 February counts, one disconnected that day does not,
                              // and one disconnected on 1 March still does. Using exists counts an
                              // allocation once even if several tariff rows match.
                              values << to << to << c.Arg(arg) << to << to;
                              columns << QStringLiteral("coalesce(sum(x.ActiveDate < ? and (x.DisconDate is null or x.DisconDate >= ?) and exists "
                                                        "(select 1 from dbo.LineTariffType t where t.LineID = x.LineID and t.TariffTypeID = ? "
                                                        "and t.ActiveDate < ? and (t.DisconDate is null or t.DisconDate >= ?))), 0) as Tariff%1")
                                             .arg(slot);
                          }
                          // One row per line allocation, placed in the office of the contract's
                          // customer. This text stands after the columns in the finished
                          // statement, so the service's value is rightly appended after theirs.
                          QString lease = QStringLiteral("select cu.OfficeID, k.OutServiceID, l.LineID, l.ActiveDate, l.DisconDate, "
                                                         "k.DisconDate as ContractDisconDate from dbo.ContractLease l join dbo.Contract k "
                                                         "on k.ContractID = l.ContractID join dbo.Customer cu on cu.CustID = k.CustID "
                                                         "where l.LineID is not null");
                          if (HasId(c, QStringLiteral("@OUTServiceID"))) {
                              lease += QStringLiteral(" and k.OutServiceID = ?");
                              values << c.Arg(QStringLiteral("@OUTServiceID"));
                          }
                          // For the network total the office becomes a constant and the grouping
                          // below uses the service description alone, which adds the offices
                          // together.
                          const QString office = total ? QStringLiteral("'Network'") : QStringLiteral("o.description");
                          // The having clause leaves out groups where all eight counts are zero.
                          // None of them can be negative, so their sum is above zero as soon as
                          // one is.
                          const QString sql = QStringLiteral("select %1 as OfficeDescription, s.Description as ServiceDescription, %2 from (%3) x "
                                                             "left join dbo.office o on o.officeID = x.OfficeID "
                                                             "left join dbo.Service s on s.serviceID = x.OutServiceID group by %4 "
                                                             "having lineActivations + Churned + lineRenewals + lineDisconnections "
                                                             "+ Tariff1 + Tariff2 + Tariff3 + Tariff4 > 0 order by %5")
                                                  .arg(office, columns.join(QStringLiteral(", ")), lease,
                                                       total ? QStringLiteral("s.Description") : QStringLiteral("o.description, s.Description"),
                                                       total ? QStringLiteral("ServiceDescription")
                                                             : QStringLiteral("OfficeDescription, ServiceDescription"));
                          ColumnTypes types{TextColumn("OfficeDescription"), TextColumn("ServiceDescription")};
                          for (const char* name : {"lineActivations", "Churned", "lineRenewals", "lineDisconnections", "Tariff1", "Tariff2",
                                                   "Tariff3", "Tariff4"})
                              types.push_back(IntColumn(QString::fromLatin1(name)));
                          c.Select(sql, values, types);
                      });

    // Per supplier and stock type, each office's units against its levels
    // (of the listed companies; all without a list).
    RegisterProcedure(QStringLiteral("dbo.spViewStockReorderReport"),
                      {Text("@companyIds", 4000).Opt(QString()), Bit("@ExcludeFaulty").Opt(false), Bit("@OnlyOutOfStocks").Opt(false)},
                      [](ProcContext& c) {
                          const QVariantList companies = IdListArg(c, QStringLiteral("@companyIds"));
                          // In the order of the statement: the names, the units' faulty rule, the filter.
                          QVariantList values = companies;
                          // The list is needed twice, for the names in the select list and for the
                          // filter inside the rows, with the faulty rule between them. Companies 3
                          // and 7 with faulty units excluded give the values 3, 7, 1, 3, 7;
                          // without a list the single 0 or 1 remains.
                          values << (c.ArgBool(QStringLiteral("@ExcludeFaulty")) ? 1 : 0);
                          QString rows = StockLevelRows(QString());
                          QString companiesFor = QStringLiteral("'All companies'");
                          // Name list and filter both depend on this one test, since each brings a
                          // mark per company. With no list neither has marks, and the second copy
                          // of the list appended further down is empty too.
                          if (!companies.isEmpty()) {
                              rows += QStringLiteral(" where l.CompanyID in (%1)").arg(Placeholders(companies.size()));
                              companiesFor = QStringLiteral("(select group_concat(CompanyName, ', ') from (select CompanyName from dbo.company "
                                                            "where companyID in (%1) order by CompanyName))")
                                                 .arg(Placeholders(companies.size()));
                          }
                          // The supplier joins are left joins: a stock type without a supplier is
                          // listed under '', and one with several appears once under each of them,
                          // with the same units and requirement.
                          QString sql = QStringLiteral("select %1 as CompaniesFor, coalesce(su.AcctName, '') as Supplier, r.Description, r.Office, "
                                                       "r.UnitsOnHand, r.UnitsFaulty, r.holdLevel, r.reorderLevel, %2 as UnitsRequired from (%3) r "
                                                       "left join dbo.StockSupplier ss on ss.StockID = r.StockID "
                                                       "left join dbo.Customer su on su.CustID = ss.CustID")
                                            .arg(companiesFor, UnitsRequired, rows);
                          values << companies;
                          // What counts here is a requirement above zero, not an empty shelf: with
                          // a holding level of 10 and a reorder level of 4, an office with 3 units
                          // is listed as needing 7.
                          if (c.ArgBool(QStringLiteral("@OnlyOutOfStocks")))
                              sql += QStringLiteral(" where %1 > 0").arg(UnitsRequired);
                          sql += QStringLiteral(" order by Supplier, r.Description, r.Office");
                          ColumnTypes types{TextColumn("CompaniesFor"), TextColumn("Supplier")};
                          for (const auto& t : StockLevelTypes())
                              types.push_back(t);
                          c.Select(sql, values, types);
                      });

    // What one branch sends the others in a week: per receiving branch and
    // stock type its units against its levels and what it needs.
    RegisterProcedure(QStringLiteral("dbo.spViewInterOfficeStockDistributionReport"),
                      {Int("@FromOfficeID").Opt(), Text("@ToOfficeIDs", 4000).Opt(QString()), Bit("@ExcludeFaulty").Opt(false)},
                      [](ProcContext& c) {
                          // These two values belong to the rows: the faulty rule inside the unit
                          // count, then the office to leave out. The sender's mark in the outer
                          // select stands before both, which is why its value is prepended further
                          // down.
                          QVariantList values{c.ArgBool(QStringLiteral("@ExcludeFaulty")) ? 1 : 0, IdOrNull(c, QStringLiteral("@FromOfficeID"))};
                          // Comparing with null would be true for no row and empty the report, so
                          // a missing sender becomes -1, which leaves out no office unless one has
                          // that ID.
                          QString rows = StockLevelRows(QString()) + QStringLiteral(" where l.OfficeID <> coalesce(?, -1)");
                          const QVariantList to = IdListArg(c, QStringLiteral("@ToOfficeIDs"));
                          // Without a list every office but the sender is a receiver.
                          if (!to.isEmpty()) {
                              rows += QStringLiteral(" and l.OfficeID in (%1)").arg(Placeholders(to.size()));
                              values << to;
                          }
                          // Put first because the subselect for OfficeFrom opens the statement.
                          // Sender 2, receivers 5 and 6 and faulty units counted give the values
                          // 2, 0, 2, 5, 6.
                          values.prepend(IdOrNull(c, QStringLiteral("@FromOfficeID")));
                          // OfficeTo, Supplier and Office all carry the receiving office's name.
                          // UnitsRequired is worked out from the receiver's units and levels
                          // alone; what the sender has in stock is not looked at, so the total can
                          // be more than it holds.
                          const QString sql = QStringLiteral("select coalesce((select description from dbo.office where officeID = ?), '') as OfficeFrom, "
                                                             "r.Office as OfficeTo, r.Office as Supplier, r.Description, r.Office, r.UnitsOnHand, "
                                                             "r.UnitsFaulty, r.holdLevel, r.reorderLevel, %1 as UnitsRequired from (%2) r "
                                                             "order by r.Office, r.Description")
                                                  .arg(UnitsRequired, rows);
                          ColumnTypes types{TextColumn("OfficeFrom"), TextColumn("OfficeTo"), TextColumn("Supplier")};
                          for (const auto& t : StockLevelTypes())
                              types.push_back(t);
                          c.Select(sql, values, types);
                      });
}
