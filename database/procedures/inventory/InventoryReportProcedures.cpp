// Procedures that feed the inventory reports: where items are (by office,
// account and stock type, with the cost price only when asked for), and the
// items at a customer or at the customers of a customer group.
//
// Rules the server keeps: written-off items are left out; a null filter
// matches every row; the Show* flags of the location report shape the
// report's layout and leave the rows as they are, except that the cost
// column is null unless @ShowCostPrice is set.
#include "InventoryRecordsDatabase.h"
#include "dbengine/ProcToolkit.h"

using namespace dbengine;
using namespace dbengine::proc;

namespace {

// Has to stay equal to InventoryWrittenOffStatus in the included header. It is bound to the ? at
// the end of InventoryReportFrom.
constexpr int InventoryReportWrittenOffStatus = 2;

// Shared by both reports. The aliases are the names InventoryReportTypes gives types to, so a
// column added or renamed here needs the same change there, at the same place in the list.
const QString InventoryReportColumns = QStringLiteral(
    "o.officeID as OfficeID, o.description as Office, cu.CustID, cu.AcctNo, cu.AcctName, g.Description as Grouping, "
    "s.stockID as StockID, s.description as StockDescription, i.InventoryID, i.SerialNo, i.IMEI, i.InTransit, i.faulty as Faulty, "
    "i.CompanyID, co.CompanyName as Company, i.PurchaseDate");

// Ends inside the where clause, so filters are appended as " and ...", and its ? must receive the
// first value of the list. Only the stock join is an inner one: an item without an account,
// grouping or company still gives a row, with nulls in those columns. The coalesce keeps items
// with no write-off status, because null compared with 2 would drop them.
const QString InventoryReportFrom = QStringLiteral(
    " from dbo.Inventory i join dbo.Stock s on s.stockID = i.StockID left join dbo.Customer cu on cu.CustID = i.CurrentCustID "
    "left join dbo.office o on o.officeID = cu.OfficeID left join dbo.CustomerEntity g on g.ID = i.EntityID "
    "left join dbo.company co on co.companyID = i.CompanyID where coalesce(i.WriteOffStatusID, 0) <> ?");

// Builds a new list on each call, which the callers then extend with the types of their own extra
// columns.
ColumnTypes InventoryReportTypes()
{
    return {IntColumn("OfficeID"), TextColumn("Office"),       IntColumn("CustID"),    TextColumn("AcctNo"),
            TextColumn("AcctName"), TextColumn("Grouping"),    IntColumn("StockID"),   TextColumn("StockDescription"),
            IntColumn("InventoryID"), TextColumn("SerialNo"),  TextColumn("IMEI"),     BitColumn("InTransit"),
            BitColumn("Faulty"),    IntColumn("CompanyID"),    TextColumn("Company"), DateColumn("PurchaseDate")};
}

// What the location report's layout reads beside the shared columns: one
// unit a row, valued at the retail price or, when asked, at cost (%1).
const QString LocationLayoutColumns = QStringLiteral(
    "cu.AcctName || ' (' || cu.AcctNo || ')' as acctNoName, s.description as description, i.Timestamped as timestamped, "
    "i.HTbarcodeNumber as HTN, %1 as AvgPrice, %1 as TotalPrice, 1 as NoItems, s.Obsolete as Obsolete, "
    "coalesce((select group_concat(m.IMEI, char(13) || char(10)) from dbo.InventoryIMEI m where m.InventoryID = i.InventoryID "
    "and m.IMEI is not null), i.IMEI) as IMEIs");

// Types of LocationLayoutColumns, in the same order. As each row is one unit, the average and the
// total are the same figure: an item priced 250 shows AvgPrice 250, TotalPrice 250 and NoItems 1.
// IMEIs holds the item's InventoryIMEI entries, one to a line, and falls back to the item's own
// IMEI when there are none.
ColumnTypes LocationLayoutTypes()
{
    return {TextColumn("acctNoName"), TextColumn("description"), DateColumn("timestamped"), TextColumn("HTN"),
            {QStringLiteral("AvgPrice"), db::FieldType::Currency}, {QStringLiteral("TotalPrice"), db::FieldType::Currency},
            IntColumn("NoItems"), BitColumn("Obsolete"), TextColumn("IMEIs")};
}

// What the customer inventory report's layout reads beside the shared
// columns: the stock and its prices, the expiry of the contract the item is
// allocated on now, the owner's display name, and one group level.
const QString CustomerInventoryLayoutColumns = QStringLiteral(
    "s.description as StockDesc, i.InvoiceNo, s.Price, i.ActualCost, "
    "(select k.ExpiryDate from dbo.ContractLease l join dbo.Contract k on k.ContractID = l.ContractID where l.InventoryID = i.InventoryID "
    "and l.DisconDate is null order by l.ActiveDate desc limit 1) as ExpiryDate, co.DisplayAs as displayAs, 0 as Depth, "
    "cu.AcctName as GroupName");

// Types of CustomerInventoryLayoutColumns, in the same order. ExpiryDate is null for an item
// without an open lease of its own, and Depth is 0 on every row, with the account name as the
// group.
ColumnTypes CustomerInventoryLayoutTypes()
{
    return {TextColumn("StockDesc"), TextColumn("InvoiceNo"), {QStringLiteral("Price"), db::FieldType::Currency},
            {QStringLiteral("ActualCost"), db::FieldType::Currency}, DateColumn("ExpiryDate"), TextColumn("displayAs"),
            IntColumn("Depth"), TextColumn("GroupName")};
}

// Adds the condition and its value together, which keeps the positional ? marks and the value list
// in step. Condition must therefore hold exactly one ?, and Sql must already be inside a where
// clause.
void AddIdFilter(ProcContext& c, const QString& Arg, const QString& Condition, QString& Sql, QVariantList& Values)
{
    if (!HasId(c, Arg))
        return;
    Sql += QStringLiteral(" and ") + Condition;
    Values << c.Arg(Arg);
}

// A flag has three states: null leaves the rows unfiltered, false asks for 0 and true asks for 1.
// With @Faulty true the text gains " and i.faulty = ?" and the list gains 1; with false the value
// is 0.
void AddFlagFilter(ProcContext& c, const QString& Arg, const QString& Column, QString& Sql, QVariantList& Values)
{
    if (c.IsNull(Arg))
        return;
    Sql += QStringLiteral(" and %1 = ?").arg(Column);
    Values << (c.ArgBool(Arg) ? 1 : 0);
}

} // namespace

void RegisterInventoryReportProcedures()
{
    // Of the layout flags the handler reads only @ShowCostPrice. @CompanyForInventory, like the
    // other Show* flags, is accepted without changing the rows.
    RegisterProcedure(
        QStringLiteral("dbo.spViewEquipmentLocationReport"),
        {Int("@officeID").Opt(), Int("@custTypeID").Opt(), Int("@custID").Opt(), Bit("@inTransit").Opt(), Int("@StockID").Opt(),
         Int("@StockClassificationID").Opt(), Bit("@Obsolete").Opt(), Bit("@Faulty").Opt(), Bit("@ShowCostPrice").Opt(false),
         Int("@CompanyID").Opt(), Int("@SupplierCustID").Opt(), DateTime("@PurchaseDateFrom").Opt(), DateTime("@PurchaseDateTo").Opt(),
         Bit("@ShowOffices").Opt(false), Bit("@ShowLocations").Opt(false), Bit("@ShowStockDescription").Opt(false),
         Bit("@ShowInventoryItem").Opt(false), Bit("@CompanyForInventory").Opt(false)},
        [](ProcContext& c) {
            // The default of false covers a left-out argument, but a caller can still pass null,
            // which counts as not asked for.
            const bool cost = !c.IsNull(QStringLiteral("@ShowCostPrice")) && c.ArgBool(QStringLiteral("@ShowCostPrice"));
            // For an item with no ActualCost, a stock CostPrice of 80 and a Price of 120, the flag
            // gives 80 in CostPrice, AvgPrice and TotalPrice. Without it CostPrice is null and the
            // other two are 120.
            const QString value = cost ? QStringLiteral("coalesce(i.ActualCost, s.CostPrice)") : QStringLiteral("s.Price");
            // The arg call is applied to LocationLayoutColumns alone and fills both of its %1
            // marks with the same expression. The select list has no ? marks, so the first value
            // still belongs to InventoryReportFrom.
            QString sql = QStringLiteral("select ") + InventoryReportColumns
                + (cost ? QStringLiteral(", coalesce(i.ActualCost, s.CostPrice) as CostPrice") : QStringLiteral(", null as CostPrice"))
                + QStringLiteral(", ") + LocationLayoutColumns.arg(value) + InventoryReportFrom;
            QVariantList values{InventoryReportWrittenOffStatus};
            AddIdFilter(c, QStringLiteral("@officeID"), QStringLiteral("cu.OfficeID = ?"), sql, values);
            // An exists test, here and for the stock classification below, keeps one row per item;
            // a join would repeat the item for each matching link.
            AddIdFilter(c, QStringLiteral("@custTypeID"),
                        QStringLiteral("exists (select 1 from dbo.customerLinkCustType t where t.custID = cu.CustID and t.custTypeID = ?)"), sql,
                        values);
            AddIdFilter(c, QStringLiteral("@custID"), QStringLiteral("i.CurrentCustID = ?"), sql, values);
            AddFlagFilter(c, QStringLiteral("@inTransit"), QStringLiteral("i.InTransit"), sql, values);
            AddIdFilter(c, QStringLiteral("@StockID"), QStringLiteral("i.StockID = ?"), sql, values);
            AddIdFilter(c, QStringLiteral("@StockClassificationID"),
                        QStringLiteral("exists (select 1 from dbo.StockClassificationLink l where l.StockID = i.StockID "
                                       "and l.stockClassificationID = ?)"),
                        sql, values);
            AddFlagFilter(c, QStringLiteral("@Obsolete"), QStringLiteral("s.Obsolete"), sql, values);
            AddFlagFilter(c, QStringLiteral("@Faulty"), QStringLiteral("i.faulty"), sql, values);
            AddIdFilter(c, QStringLiteral("@CompanyID"), QStringLiteral("i.CompanyID = ?"), sql, values);
            // The supplier an item came from is the source of its opening move.
            AddIdFilter(c, QStringLiteral("@SupplierCustID"),
                        QStringLiteral("(select t.SrcCustID from dbo.InventoryTranEntry e join dbo.InventoryTran t on t.InvTranID = e.InvTranID "
                                       "where e.InventoryID = i.InventoryID order by e.InvTranEntryID limit 1) = ?"),
                        sql, values);
            // Both bounds are inclusive and work independently. Items without a purchase date drop
            // out as soon as either is given, since a null date satisfies no comparison.
            if (!c.IsNull(QStringLiteral("@PurchaseDateFrom"))) {
                sql += QStringLiteral(" and i.PurchaseDate >= ?");
                values << c.Arg(QStringLiteral("@PurchaseDateFrom"));
            }
            if (!c.IsNull(QStringLiteral("@PurchaseDateTo"))) {
                sql += QStringLiteral(" and i.PurchaseDate <= ?");
                values << c.Arg(QStringLiteral("@PurchaseDateTo"));
            }
            // Must be added after the last filter, because no condition may follow the order by.
            sql += QStringLiteral(" order by o.description, cu.AcctName, s.description, i.SerialNo");
            // The types are put together in the order of the select list: shared columns,
            // CostPrice, then the layout columns.
            ColumnTypes types = InventoryReportTypes();
            types.push_back({QStringLiteral("CostPrice"), db::FieldType::Currency});
            for (const auto& t : LocationLayoutTypes())
                types.push_back(t);
            c.Select(sql, values, types);
        });

    RegisterProcedure(QStringLiteral("dbo.spViewInventoryForCustGroup"), {Int("@custGroupId").Opt(), Int("@custId").Opt()},
                      [](ProcContext& c) {
                          QString sql = QStringLiteral("select ") + InventoryReportColumns + QStringLiteral(", ") + CustomerInventoryLayoutColumns
                              + InventoryReportFrom;
                          QVariantList values{InventoryReportWrittenOffStatus};
                          // The two filters combine with "and": when both are given, an item shows
                          // only if it is at that customer and the customer belongs to the group.
                          AddIdFilter(c, QStringLiteral("@custId"), QStringLiteral("i.CurrentCustID = ?"), sql, values);
                          // Using "in" rather than a join lists an item once even if its customer
                          // were linked to the group twice.
                          AddIdFilter(c, QStringLiteral("@custGroupId"),
                                      QStringLiteral("i.CurrentCustID in (select CustID from dbo.CustCustGroup where CustGroupID = ?)"), sql,
                                      values);
                          // Without a customer or a group there is nothing to report.
                          if (!HasId(c, QStringLiteral("@custId")) && !HasId(c, QStringLiteral("@custGroupId")))
                              sql += QStringLiteral(" and 1 = 0");
                          sql += QStringLiteral(" order by cu.AcctName, s.description, i.SerialNo");
                          ColumnTypes types = InventoryReportTypes();
                          for (const auto& t : CustomerInventoryLayoutTypes())
                              types.push_back(t);
                          c.Select(sql, values, types);
                      });
}
