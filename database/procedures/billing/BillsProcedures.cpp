// Procedures of bills and invoice lines: one bill, a customer's bill list,
// the outstanding balance, the bills a payment or an adjustment takes its
// amounts from, one line, the lines of a bill with their totals, the bill of
// an invoice number, and the customer's VAT percentage.
#include "BillsDatabase.h"
#include "dbengine/ProcToolkit.h"

using namespace dbengine;
using namespace dbengine::proc;

namespace {

// The prefixes tie this list to the alias b, which a query using it must give to dbo.Bill.
const QString BillColumns = QStringLiteral(
    "b.BillID, b.AccID, b.AccTransID, b.Amount, b.VAT, b.DueDate, b.CustID, b.Description, b.History, b.InvNo, "
    "b.Reference, b.ServiceID, b.TransactionDate, b.BillTypeID");
// Shared by the queries that return whole invoice lines, which must use the alias i for
// dbo.Invoice. A column added here shows up in all of them.
const QString LineColumns = QStringLiteral("i.InvoiceID, i.BillID, i.StockID, i.Desc2, i.Description, i.Qty, i.Price, i.VAT");
// Total is calculated in the select and is no table column, so its type is stated here. The
// procedures that mix it with other typed columns take the entry as MoneyTotal[0].
const ColumnTypes MoneyTotal = {{QStringLiteral("Total"), db::FieldType::Currency}};

// The kinds a payment or an adjustment may take its amounts from.
enum TTransactionType { DirectDebits = 0, Invoices = 1 };

} // namespace

// Values are bound to the ? marks by position. Where a statement is put together in steps, each
// condition and its value must be added in the same order.
void RegisterBillsProcedures()
{
    RegisterProcedure(QStringLiteral("dbo.spGetCustBill"), {Int("@BillID").Opt(-1)}, [](ProcContext& c) {
        c.Select(QStringLiteral("select ") + BillColumns + QStringLiteral(" from dbo.Bill b where b.BillID = ?"),
                 {c.Arg(QStringLiteral("@BillID"))});
    });

    // Every bill of the customer, of one account code or (null) of all.
    RegisterProcedure(QStringLiteral("dbo.spViewCustBills"), {Int("@custID").Opt(), Int("@AccID").Opt()}, [](ProcContext& c) {
        // The left joins keep a bill whose type, service or user is missing. Null with anything
        // added or joined to it gives null, hence the coalesce calls: amount 100 without VAT
        // totals 100, and a user with only a first name still has a name, with trim removing the
        // spare space.
        QString sql = QStringLiteral(
            "select b.BillID, b.BillTypeID, b.Description, t.Description as BillType, s.Description as ServiceDescr, "
            "b.TransactionDate, b.Reference, b.Amount, b.VAT, coalesce(b.Amount, 0) + coalesce(b.VAT, 0) as Total, "
            "trim(coalesce(u.FirstName, '') || ' ' || coalesce(u.LastName, '')) as UserName, b.AccID, b.AccTransID, b.InvNo "
            "from dbo.Bill b left join dbo.BillType t on t.BillTypeID = b.BillTypeID "
            "left join dbo.Service s on s.serviceID = b.ServiceID left join dbo.CustContact u on u.contactID = b.UserID "
            "where b.CustID = ?");
        QVariantList values{c.Arg(QStringLiteral("@custID"))};
        if (HasId(c, QStringLiteral("@AccID"))) {
            sql += QStringLiteral(" and b.AccID = ?");
            values << c.Arg(QStringLiteral("@AccID"));
        }
        // Newest first; BillID fixes the order of bills with the same transaction date.
        c.Select(sql + QStringLiteral(" order by b.TransactionDate desc, b.BillID desc"), values,
                 {TextColumn("BillType"), TextColumn("ServiceDescr"), {QStringLiteral("Total"), db::FieldType::Currency},
                  TextColumn("UserName")});
    });

    // What the customer owes: every bill's signed amount and VAT.
    RegisterProcedure(QStringLiteral("dbo.spGetOutstandingBalance"), {Int("@CustID").Opt()}, [](ProcContext& c) {
        // Only rows with History = 0 count. Signs are kept, so 100 with VAT 15 and a row of -50
        // without VAT leave 65. The outer coalesce gives 0 for a customer without bills, as a sum
        // over no rows is null.
        c.Select(QStringLiteral("select coalesce(sum(coalesce(Amount, 0) + coalesce(VAT, 0)), 0) as Balance from dbo.Bill "
                                "where CustID = ? and History = 0"),
                 {c.Arg(QStringLiteral("@CustID"))}, {{QStringLiteral("Balance"), db::FieldType::Currency}});
    });

    // 0: the customer's debit-order payments not yet rejected (a rejection
    // names the debit's reference); 1: the customer's invoices.
    RegisterProcedure(QStringLiteral("dbo.spViewBillTransactionTypes"), {Int("@CustID").Opt(), Int("@TransactionType").Opt(1)},
                      [](ProcContext& c) {
                          // Each piece of this statement ends in a space, so the next can be
                          // appended directly.
                          QString sql = QStringLiteral(
                              "select b.BillID, s.Description as ServiceDesc, b.Description, b.Amount, b.VAT, "
                              "b.TransactionDate as transactionDate from dbo.Bill b "
                              "left join dbo.Service s on s.serviceID = b.ServiceID where b.CustID = ? ");
                          // Only 0 selects the debits; any other value gives invoices. A debit
                          // with reference "D7" disappears once the same customer has a row with
                          // AccTransID 45 and reference "D7". The test for a blank reference stops
                          // a rejection without one from hiding every debit whose reference is
                          // empty.
                          if (c.ArgInt(QStringLiteral("@TransactionType")) == DirectDebits)
                              sql += QStringLiteral(
                                  "and b.AccTransID in (select AccTransID from dbo.AccTrans where DirectDebit = 1) "
                                  "and not exists (select 1 from dbo.Bill r where r.CustID = b.CustID and r.AccTransID = 45 "
                                  "and coalesce(r.Reference, '') <> '' and r.Reference = b.Reference) ");
                          else
                              sql += QStringLiteral("and b.BillTypeID = 2 ");
                          // Neither branch adds a ? mark, so the customer is the only value in
                          // both cases.
                          c.Select(sql + QStringLiteral("order by b.TransactionDate desc, b.BillID desc"),
                                   {c.Arg(QStringLiteral("@CustID"))}, {TextColumn("ServiceDesc")});
                      });

    RegisterProcedure(QStringLiteral("dbo.spGetBillInvoice"), {Int("@InvoiceID").Opt(-1)}, [](ProcContext& c) {
        c.Select(QStringLiteral("select ") + LineColumns + QStringLiteral(" from dbo.Invoice i where i.InvoiceID = ?"),
                 {c.Arg(QStringLiteral("@InvoiceID"))});
    });

    // The lines with their stock item; a line is VAT-able when it carries VAT.
    RegisterProcedure(QStringLiteral("dbo.spViewInvoicesForBill"), {Int("@BillID").Opt(-1)}, [](ProcContext& c) {
        // Price and VAT are per unit, and abs keeps the sign of the quantity out of the total:
        // price 10, VAT 1.5 and quantity -2 give 11.5 * 2 = 23. A missing quantity counts as 0
        // here, so such a line totals 0.
        c.Select(QStringLiteral("select ") + LineColumns
                     + QStringLiteral(", st.description as StockDescr, case when coalesce(i.VAT, 0) <> 0 then 1 else 0 end as Vatable, "
                                      "(coalesce(i.Price, 0) + coalesce(i.VAT, 0)) * abs(coalesce(i.Qty, 0)) as Total "
                                      "from dbo.Invoice i left join dbo.Stock st on st.stockID = i.StockID "
                                      "where i.BillID = ? order by i.InvoiceID"),
                 {c.Arg(QStringLiteral("@BillID"))}, {TextColumn("StockDescr"), BitColumn("Vatable"), MoneyTotal[0]});
    });

    RegisterProcedure(QStringLiteral("dbo.spBillInvTotals"), {Int("@BillID").Opt(-1)}, [](ProcContext& c) {
        // Returns exactly one row even for a bill without lines, because the query has no group
        // by; the outer coalesce then turns the null sums into 0. Quantities keep their sign, so a
        // line of -2 at price 10 takes 20 off TotPrice.
        c.Select(QStringLiteral("select coalesce(sum(Qty), 0) as TotQty, coalesce(sum(Price * Qty), 0) as TotPrice, "
                                "coalesce(sum(VAT * Qty), 0) as TotVAT, coalesce(sum((Price + VAT) * Qty), 0) as GrandTotal "
                                "from dbo.Invoice where BillID = ?"),
                 {c.Arg(QStringLiteral("@BillID"))},
                 {{QStringLiteral("TotQty"), db::FieldType::Currency}, {QStringLiteral("TotPrice"), db::FieldType::Currency},
                  {QStringLiteral("TotVAT"), db::FieldType::Currency}, {QStringLiteral("GrandTotal"), db::FieldType::Currency}});
    });

    // Only the stored columns, without stock text or totals, in the order of their IDs.
    RegisterProcedure(QStringLiteral("dbo.spGetInvoicesForBill"), {Int("@billID").Opt(-1)}, [](ProcContext& c) {
        c.Select(QStringLiteral("select ") + LineColumns + QStringLiteral(" from dbo.Invoice i where i.BillID = ? order by i.InvoiceID"),
                 {c.Arg(QStringLiteral("@billID"))});
    });

    RegisterProcedure(QStringLiteral("dbo.spGetBillForInvoice"), {Text("@InvoiceNo", 20).Opt(), Bit("@IncludeArchived").Opt(false)},
                      [](ProcContext& c) {
                          // With the flag at 1 the last condition holds for every row; with 0 only
                          // bills with History = 0 pass. There is no limit, so each bill that
                          // carries the number is returned, and a missing number matches none.
                          c.Select(QStringLiteral("select b.BillID, b.CustID, b.BillTypeID, s.Description as ServiceDesc, b.ServiceID, "
                                                  "b.Description, b.TransactionDate, b.DueDate from dbo.Bill b "
                                                  "left join dbo.Service s on s.serviceID = b.ServiceID "
                                                  "where b.InvNo = ? and (? = 1 or b.History = 0)"),
                                   {c.Arg(QStringLiteral("@InvoiceNo")), c.ArgBool(QStringLiteral("@IncludeArchived")) ? 1 : 0},
                                   {TextColumn("ServiceDesc")});
                      });

    // The tax invoice's lines with their stock item, grouped by the line's
    // description; an archived bill's lines only when asked. A blank
    // quantity (0) is one unit, as the invoice prints it.
    RegisterProcedure(QStringLiteral("dbo.spGetInvoicesForBillEntity"), {Int("@billID").Opt(-1), Bit("@IncludeArchived").Opt(false)},
                      [](ProcContext& c) {
                          // nullif turns quantity 0 into null and coalesce turns null into 1, so
                          // both count as one unit: price 50 and VAT 7.5 give 57.5 for quantity 0
                          // and 115 for quantity 2. The Qty column itself is returned as stored.
                          // Sorting by InvDesc puts lines with the same description next to each
                          // other, with a missing one treated as empty text. The join to dbo.Bill
                          // is there for the History test.
                          c.Select(QStringLiteral("select coalesce(i.Desc2, '') as InvDesc, st.description as StockDesc, i.StockID, i.Qty, "
                                                  "i.Price, i.VAT, (coalesce(i.Price, 0) + coalesce(i.VAT, 0)) * coalesce(nullif(i.Qty, 0), 1) as Total "
                                                  "from dbo.Invoice i join dbo.Bill b on b.BillID = i.BillID "
                                                  "left join dbo.Stock st on st.stockID = i.StockID "
                                                  "where i.BillID = ? and (? = 1 or b.History = 0) order by InvDesc, i.InvoiceID"),
                                   {c.Arg(QStringLiteral("@billID")), c.ArgBool(QStringLiteral("@IncludeArchived")) ? 1 : 0},
                                   {TextColumn("InvDesc"), TextColumn("StockDesc"), MoneyTotal[0]});
                      });

    // The customer's invoices of one account code, or of a period (by
    // transaction date); archived ones only when asked.
    RegisterProcedure(QStringLiteral("dbo.spViewInvoicesForPeriod"),
                      {Int("@CustID").Opt(), Int("@AccID").Opt(), DateTime("@DateFrom").Opt(), DateTime("@DateTo").Opt(),
                       Bit("@UseAccID").Opt(false), Bit("@IncludeArchived").Opt(false)},
                      [](ProcContext& c) {
                          QString sql = QStringLiteral(
                              "select b.BillID, b.InvNo, s.Description as Service, b.TransactionDate, b.Amount, b.VAT from dbo.Bill b "
                              "left join dbo.Service s on s.serviceID = b.ServiceID where b.BillTypeID = 2 and b.CustID = ?");
                          QVariantList values{c.Arg(QStringLiteral("@CustID"))};
                          // The account code and the period exclude each other: with @UseAccID set
                          // the dates are ignored, otherwise @AccID is.
                          if (c.ArgBool(QStringLiteral("@UseAccID"))) {
                              sql += QStringLiteral(" and b.AccID = ?");
                              values << c.Arg(QStringLiteral("@AccID"));
                          } else {
                              // Both ends belong to the period and both dates are needed. A
                              // comparison with null is not true, so leaving one out gives an
                              // empty list.
                              sql += QStringLiteral(" and b.TransactionDate >= ? and b.TransactionDate <= ?");
                              values << c.Arg(QStringLiteral("@DateFrom")) << c.Arg(QStringLiteral("@DateTo"));
                          }
                          // Adds no ? mark, so the values collected above still fit.
                          if (!c.ArgBool(QStringLiteral("@IncludeArchived")))
                              sql += QStringLiteral(" and b.History = 0");
                          c.Select(sql + QStringLiteral(" order by b.TransactionDate, b.BillID"), values, {TextColumn("Service")});
                      });

    // A VAT-exempt customer pays none; any other the setting "VATRate" (0
    // when missing or not a number).
    RegisterProcedure(QStringLiteral("dbo.spGetVatPercentForCustomer"), {Int("@custId").Opt(), Money("@vatPercent").Output().Opt()},
                      [](ProcContext& c) {
                          // A null VatExempt counts as not exempt.
                          const QVariant exempt = c.Scalar(QStringLiteral("select coalesce(VatExempt, 0) from dbo.Customer where CustID = ?"),
                                                           {c.Arg(QStringLiteral("@custId"))});
                          // Stays 0 for an exempt customer, for whom the setting is not read at
                          // all.
                          double rate = 0;
                          // A result without a valid value is treated like 0, so the rate then
                          // comes from the setting.
                          if (!exempt.isValid() || exempt.toInt() == 0) {
                              bool ok = false;
                              rate = c.Scalar(QStringLiteral("select Value from dbo.Defaults where description = 'VATRate' collate nocase"))
                                         .toString()
                                         .trimmed()
                                         .toDouble(&ok);
                              if (!ok)
                                  rate = 0;
                          }
                          // The number goes out as the setting holds it, so "15" gives 15 and not
                          // 0.15. The output is set on every path, for exempt customers too.
                          c.SetOutput(QStringLiteral("@vatPercent"), rate);
                          c.SetReturnValue(0);
                      });
}
