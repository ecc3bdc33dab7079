/*
 * Reads one inventory item's allocation details and the write-off reasons through two
 * stored-procedure queries that the constructor registers once. A read closes its query, opens it,
 * passes the field values to an object supplied by the caller and closes the query again. The
 * query objects are reused from call to call, so parameters and open state have to be reset before
 * each run.
 */
#include "dm_InventoyCart.h"
#include "platform/data/DataSet.h"

using db::FieldType;

namespace InventoyCartParam {
const QString InventoryID = QStringLiteral("InventoryID");
const QString AsOnDate = QStringLiteral("AsOnDate");
} // namespace InventoyCartParam

TdmInventoyCart::TdmInventoyCart()
{
    using namespace InventoyCartParam;
    qryViewInventoryItemAllocationDetail =
        AddQuery(QStringLiteral("qryViewInventoryItemAllocationDetail"),
                 QStringLiteral("exec dbo.spViewInventoryItemAllocationDetail @InventoryID = :InventoryID, @AsOnDate = :AsOnDate"),
                 {{InventoryID, FieldType::Integer}, {AsOnDate, FieldType::DateTime}});
    qryViewWriteOffReasons = AddQuery(QStringLiteral("qryViewWriteOffReasons"), QStringLiteral("exec dbo.spViewWriteOffReasons"));
}

// Uses only the first row of the result. Without a row, just the inventory ID is set and the rest
// of Detail keeps what it held, so callers pass a fresh object to get zeros and empty texts.
void TdmInventoyCart::GetInventoryItemDetail(int InventoryID, IOrvoInventoryItemDetail& Detail)
{
    db::Query& q = *qryViewInventoryItemAllocationDetail;
    q.Close();
    q.ParamByName(InventoyCartParam::InventoryID).SetAsInteger(InventoryID);
    // The query object outlives the call, so the date is cleared each time rather than left as it
    // was.
    q.ParamByName(InventoyCartParam::AsOnDate).Clear();
    Detail.SetInventoryID(InventoryID);
    q.Open();
    const auto intOf = [&](const char* Name) { return q.FieldByName(QLatin1String(Name)).AsInteger(); };
    const auto textOf = [&](const char* Name) { return q.FieldByName(QLatin1String(Name)).AsString(); };
    if (!q.Eof()) {
        Detail.SetSerialNo(textOf("SerialNo"));
        Detail.SetCustID(intOf("CustID"));
        Detail.SetAcctName(textOf("AcctName"));
        Detail.SetEntityID(intOf("EntityID"));
        Detail.SetGrouping(textOf("Grouping"));
        Detail.SetOutServiceID(intOf("OutServiceID"));
        Detail.SetOutService(textOf("OutService"));
        Detail.SetStockID(intOf("StockID"));
        Detail.SetStockDescr(textOf("StockDescr"));
        Detail.SetWriteOffStatusID(intOf("WriteOffStatusID"));
        Detail.SetWriteOffStatus(textOf("WriteOffStatus"));
    }
    q.Close();
}

// The list is emptied before the query runs, so after a failure it is empty or partly filled and
// does not show earlier reasons.
void TdmInventoyCart::GetWriteOffReasons(TOrvoIDStringList& List)
{
    List.Clear();
    db::Query& q = *qryViewWriteOffReasons;
    q.Close();
    try {
        q.Open();
        for (; !q.Eof(); q.Next())
            List.Add(q.FieldByName(QStringLiteral("Description")).AsString(), q.FieldByName(QStringLiteral("id")).AsInteger());
    } catch (...) {
        // Closes the reused query before the exception goes on to the caller, so the next call
        // does not start from an open one.
        q.Close();
        throw;
    }
    q.Close();
}
