// Procedures of the bulk work on inventory items: the insert of an imported
// item and of a whole import batch, the extended finder across accounts, and
// the four mass changes (grouping, stock type, faulty, in transit) a client
// sends as one array.
//
// Rules the server keeps: a serial number names one item; a mass change is
// refused to a user without its right, whatever the client showed; a
// grouping change keeps the item at its account.
#include "InventoryRecordsDatabase.h"
#include "database/procedures/contracts/ContractRights.h"
#include "database/procedures/shell/ViewPermissionProcedures.h"
#include "dbengine/ProcToolkit.h"
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>

using namespace dbengine;
using namespace dbengine::proc;

namespace {

// One right per mass change, so a user can hold one of them without the others.
constexpr int ChangeGroupingPermission = 513;
constexpr int ChangeStockPermission = 515;
constexpr int ChangeFaultyPermission = 522;
constexpr int ChangeInTransitPermission = 523;
// The WriteOffStatusID that counts as written off in the finder's filter. The select list of
// dbo.spViewInventoryEx spells the same 2 inside its SQL text, so the two must change together or
// the filter and the WrittenOff column will disagree.
constexpr int BulkWrittenOffStatus = 2;

// Tests the session's contact, not a parameter of the call. What is dropped into the message, so
// it has to read well there: "faulty flag" gives "change the faulty flag of inventory items".
void RequireRight(ProcContext& c, int PermissionID, const QString& What)
{
    if (!HoldsViewPermission(c, c.GetSession().ContextContactId(), PermissionID))
        c.RaiseError(QStringLiteral("You do not have permission to change the %1 of inventory items.").arg(What));
}

// Import Inventory's right; @contactID of the import is kept for the client,
// the session's user is the one who received the batch.
void RequireImportRight(ProcContext& c)
{
    constexpr int ImportInventoryPermission = 175;
    RequireSessionViewPermission(c, ImportInventoryPermission, QStringLiteral("You do not have permission to import inventory."));
}

// Reads @InventoryID and hands it back once its row is known to exist. The mass changes need this
// because an update that matches no row is not an error in SQL and would look like success. A null
// ID matches nothing under "=", so it is refused in the same way.
QVariant RequireItem(ProcContext& c)
{
    const QVariant item = IdOrNull(c, QStringLiteral("@InventoryID"));
    RequireRow(c, QStringLiteral("select 1 from dbo.Inventory where InventoryID = ?"), {item},
               QStringLiteral("Inventory item %1 does not exist.").arg(item.toString()));
    return item;
}

// Null, empty and all-blank text become one null value, and other text comes back trimmed: "  A12
// " gives "A12". Inserts therefore store NULL instead of an empty string, and AddLike can take
// null to mean that no filter was given.
QVariant TextOrNull(ProcContext& c, const QString& Name)
{
    return c.IsNull(Name) || c.ArgStr(Name).trimmed().isEmpty() ? QVariant() : QVariant(c.ArgStr(Name).trimmed());
}

// The serial number of a new item, trimmed; refused when blank.
QString RequireSerial(ProcContext& c, const QString& Text)
{
    // Trimmed before the test, so a serial number made of spaces is refused too. Callers go on
    // with the returned text, which keeps the value looked up and the value stored the same.
    const QString serial = Text.trimmed();
    if (serial.isEmpty())
        c.RaiseError(QStringLiteral("An inventory item must have a serial number."));
    return serial;
}

// Expects the trimmed text from RequireSerial, since the comparison is with serial numbers as they
// are stored. In a batch it runs after the earlier rows have been inserted, so a serial number
// listed twice in one batch is refused at its second row.
void RequireSerialFree(ProcContext& c, const QString& Serial)
{
    if (c.Scalar(QStringLiteral("select count(*) from dbo.Inventory where SerialNo = ?"), {Serial}).toInt() > 0)
        c.RaiseError(QStringLiteral("An inventory item with serial number '%1' already exists.").arg(Serial));
}

// A unit cost of nothing is not known.
QVariant ImportCost(ProcContext& c)
{
    // The float serves for the zero test alone; what is returned is the argument's own value. A
    // cost of 0 is stored as NULL, so a later reader can't mistake an unknown cost for a free
    // item.
    return c.IsNull(QStringLiteral("@ActualCost")) || c.ArgFloat(QStringLiteral("@ActualCost")) == 0 ? QVariant()
                                                                                                       : c.Arg(QStringLiteral("@ActualCost"));
}

// Adds a pattern condition to the query, or nothing when the filter is blank. Placeholders are
// bound by position, so the text and its value have to be added together. Column goes into the SQL
// as it stands and must be a fixed name from the code. Rows whose column is null, such as items
// without an account, drop out once the filter is set.
void AddLike(ProcContext& c, const QString& Arg, const QString& Column, QString& Sql, QVariantList& Values)
{
    const QVariant text = TextOrNull(c, Arg);
    if (text.isNull())
        return;
    Sql += QStringLiteral(" and %1 like ?").arg(Column);
    Values << LikePattern(text.toString());
}

// The flag has three states: null adds no condition, false asks for 0 and true asks for 1. A null
// in Expression would match neither, so callers wrap columns that may be missing.
void AddFlag(ProcContext& c, const QString& Arg, const QString& Expression, QString& Sql, QVariantList& Values)
{
    if (c.IsNull(Arg))
        return;
    Sql += QStringLiteral(" and %1 = ?").arg(Expression);
    Values << (c.ArgBool(Arg) ? 1 : 0);
}

// An ID that HasId turns down adds no condition, so it widens the result instead of emptying it.
void AddId(ProcContext& c, const QString& Arg, const QString& Column, QString& Sql, QVariantList& Values)
{
    if (!HasId(c, Arg))
        return;
    Sql += QStringLiteral(" and %1 = ?").arg(Column);
    Values << c.Arg(Arg);
}

} // namespace

// The procedures share no state: the lambdas capture nothing and take their arguments, session and
// database access from the ProcContext.
void RegisterInventoryBulkProcedures()
{
    // One imported item: the row only; its IMEIs, its receipt move and its
    // line come in their own calls of the same database transaction.
    RegisterProcedure(QStringLiteral("dbo.spInsertInventoryItemForImport"),
                      {Int("@CompanyID").Opt(), Int("@EntityID").Opt(), Int("@LineID").Opt(), Int("@stockID"), Text("@SerialNo", 50),
                       Text("@InvoiceNo", 50).Opt(), DateTime("@PurchaseDate").Opt(), Money("@ActualCost").Opt(),
                       Text("@HTbarcodeNumber", 20).Opt(), Text("@IMEI", 20).Opt(), Int("@InventoryID").Output().Opt()},
                      [](ProcContext& c) {
                          RequireImportRight(c);
                          // A null @SerialNo is turned into empty text, so it ends in the same
                          // refusal as a blank one.
                          const QString serial =
                              RequireSerial(c, c.IsNull(QStringLiteral("@SerialNo")) ? QString() : c.ArgStr(QStringLiteral("@SerialNo")));
                          const QVariant stock = IdOrNull(c, QStringLiteral("@stockID"));
                          RequireRow(c, QStringLiteral("select 1 from dbo.Stock where stockID = ?"), {stock},
                                     QStringLiteral("Stock type %1 does not exist.").arg(stock.toString()));
                          RequireSerialFree(c, serial);
                          const QVariant cost = ImportCost(c);
                          // CurrentCustID, InTransit and faulty are not set here, unlike in the
                          // batch import below. The IMEI goes into the item's own column, whereas
                          // the batch writes its IMEIs to dbo.InventoryIMEI.
                          c.Exec(QStringLiteral("insert into dbo.Inventory (SerialNo, IMEI, StockID, EntityID, CompanyID, LineID, ActualCost, "
                                                "PurchaseDate, InvoiceNo, HTbarcodeNumber, Timestamped) "
                                                "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, getdate())"),
                                 {serial, TextOrNull(c, QStringLiteral("@IMEI")), stock, IdOrNull(c, QStringLiteral("@EntityID")),
                                  IdOrNull(c, QStringLiteral("@CompanyID")), IdOrNull(c, QStringLiteral("@LineID")), cost,
                                  c.Arg(QStringLiteral("@PurchaseDate")), TextOrNull(c, QStringLiteral("@InvoiceNo")),
                                  TextOrNull(c, QStringLiteral("@HTbarcodeNumber"))});
                          // Read straight after the insert, before another one can replace the
                          // last identity. The caller needs this ID for the calls that add the
                          // rest of the item.
                          c.SetOutput(QStringLiteral("@InventoryID"), c.LastIdentity());
                      });

    // A whole import batch in one call: the receipt transaction from the
    // supplier, then per row the item (already at the branch, as the
    // receipt entry leaves it), its IMEIs and its entry. The stock type,
    // the grouping and the cost are the batch's, so they are checked once.
    // @Items: a JSON array of [serial, barcode, line ID, [IMEI per channel]].
    RegisterProcedure(
        QStringLiteral("dbo.spImportInventoryItems"),
        {Int("@CompanyID").Opt(), Int("@EntityID").Opt(), Int("@stockID"), Text("@InvoiceNo", 50).Opt(), DateTime("@PurchaseDate").Opt(),
         Money("@ActualCost").Opt(), Int("@SrcCustID"), Int("@DestCustID"), Int("@contactID").Opt(), Int("@DescID").Opt(), Memo("@Items"),
         Int("@InvTranID").Output().Opt()},
        [](ProcContext& c) {
            RequireImportRight(c);
            const QVariant stock = IdOrNull(c, QStringLiteral("@stockID"));
            RequireRow(c, QStringLiteral("select 1 from dbo.Stock where stockID = ?"), {stock},
                       QStringLiteral("Stock type %1 does not exist.").arg(stock.toString()));
            const QVariant destination = IdOrNull(c, QStringLiteral("@DestCustID"));
            const QVariant entity = IdOrNull(c, QStringLiteral("@EntityID"));
            // Every item of the batch is written with this grouping and this account, so the pair
            // is checked once, before any row is inserted.
            InventoryTranCheckGrouping(c, entity, destination);
            const QVariant company = IdOrNull(c, QStringLiteral("@CompanyID"));
            const QVariant invoice = TextOrNull(c, QStringLiteral("@InvoiceNo"));
            const QVariant purchased = c.Arg(QStringLiteral("@PurchaseDate"));
            const QVariant cost = ImportCost(c);
            const QVariant reason = IdOrNull(c, QStringLiteral("@DescID"));
            // Malformed text parses to a null document, which is not an array. Broken JSON, a JSON
            // object and an empty array therefore all end in the refusal below, before a
            // transaction number is used up.
            const QJsonDocument batch = QJsonDocument::fromJson(c.ArgStr(QStringLiteral("@Items")).toUtf8());
            if (!batch.isArray() || batch.array().isEmpty())
                c.RaiseError(QStringLiteral("An import batch must list its items."));
            const QJsonArray rows = batch.array();
            // The batch arrives at one moment; the clock is read once.
            const QVariant now = c.Scalar(QStringLiteral("select getdate()"));

            // The row holds nothing of its own; it is inserted for its identity, which becomes the
            // number in TransactionNo. It is padded to six digits, so 42 gives IT000042, while a
            // longer number such as 1234567 stays whole as IT1234567.
            c.Exec(QStringLiteral("insert into dbo.InventoryTranNumber default values"));
            c.Exec(QStringLiteral("insert into dbo.InventoryTran (TransactionNo, SrcCustID, DestCustID, contactID) values (?, ?, ?, ?)"),
                   {QStringLiteral("IT%1").arg(c.LastIdentity(), 6, 10, QLatin1Char('0')), IdOrNull(c, QStringLiteral("@SrcCustID")),
                    destination, SessionUserOrNull(c)});
            // Kept in a variable because the inserts in the loop below move the last identity on,
            // and every entry has to refer to this transaction.
            const QVariant tran = c.LastIdentity();
            c.SetOutput(QStringLiteral("@InvTranID"), tran);

            for (const QJsonValue& value : rows) {
                // An element that is not an array becomes an empty row. Its serial number then
                // reads as blank and is refused, as is one sent as a JSON number, because toString
                // gives empty text for anything but a string.
                const QJsonArray row = value.toArray();
                const QString serial = RequireSerial(c, row.at(0).toString());
                RequireSerialFree(c, serial);
                // A line ID that is missing, null or not a number reads as -1. Anything below 1
                // means no line and is stored as NULL; a positive ID must exist in dbo.Line.
                const int lineID = row.at(2).toInt(-1);
                const QVariant line = lineID > 0 ? QVariant(lineID) : QVariant();
                if (!line.isNull() && c.Scalar(QStringLiteral("select count(*) from dbo.Line where LineID = ?"), {line}).toInt() == 0)
                    c.RaiseError(QStringLiteral("Line %1 does not exist.").arg(lineID));
                const QString barcode = row.at(1).toString().trimmed();
                // The item starts at the destination account, neither in transit nor faulty, which
                // agrees with the two zeros in its entry below. Stock type, grouping, company,
                // cost, purchase date and invoice are the batch's values, repeated on each item.
                c.Exec(QStringLiteral("insert into dbo.Inventory (SerialNo, StockID, EntityID, CurrentCustID, CompanyID, LineID, ActualCost, "
                                      "PurchaseDate, InvoiceNo, HTbarcodeNumber, InTransit, faulty, Timestamped) "
                                      "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 0, ?)"),
                       {serial, stock, entity, destination, company, line, cost, purchased, invoice,
                        barcode.isEmpty() ? QVariant() : QVariant(barcode), now});
                // Taken before the IMEI inserts, which could replace the last identity; the IMEI
                // rows and the entry both need the item's ID.
                const QVariant item = c.LastIdentity();
                const QJsonArray imeis = row.at(3).toArray();
                // The channel is the position in the list plus one. A blank IMEI writes no row but
                // still takes up its position, so ["", "B"] stores B on channel 2 and nothing on
                // channel 1.
                for (qsizetype p = 0; p < imeis.size(); ++p) {
                    const QString imei = imeis.at(p).toString().trimmed();
                    if (!imei.isEmpty())
                        c.Exec(QStringLiteral("insert or replace into dbo.InventoryIMEI (InventoryID, Channel, IMEI) values (?, ?, ?)"),
                               {item, int(p + 1), imei});
                }
                c.Exec(QStringLiteral("insert into dbo.InventoryTranEntry (InvTranID, InventoryID, DescID, EntityID, InTransit, Faulty) "
                                      "values (?, ?, ?, ?, 0, 0)"),
                       {tran, item, reason, entity});
            }
        });

    // Items across accounts. Text filters match as the lists' patterns do;
    // the serial-number filter is a list, one serial number a line, matched
    // exactly after trimming; a flag left null filters nothing.
    RegisterProcedure(
        QStringLiteral("dbo.spViewInventoryEx"),
        {Int("@MaxRows").Opt(), Int("@CustID").Opt(), Text("@AcctNoFilter", 100).Opt(), Text("@AcctNameFilter", 100).Opt(),
         Int("@GroupingId").Opt(), Text("@GroupingFilter", 100).Opt(), Int("@StockID").Opt(), Text("@StockDescrFilter", 100).Opt(),
         Int("@InventoryID").Opt(), Memo("@SerialNoFilter").Opt(), Bit("@InTransit").Opt(), Bit("@Faulty").Opt(),
         Bit("@Allocatable").Opt(), Bit("@Trackable").Opt(), Bit("@WrittenOff").Opt()},
        [](ProcContext& c) {
            // The left joins keep items that have no account, grouping or stock row. TransactionNo
            // comes from the item's newest entry, but Supplier from its oldest one whose source
            // customer exists: with entry 5 from account A and entry 9 from account B, the number
            // is that of entry 9 and the supplier is A. The closing "where 1 = 1" lets every
            // filter begin with " and", whichever comes first.
            QString sql = QStringLiteral(
                "select i.CurrentCustID as CustID, cu.AcctNo, cu.AcctName, i.EntityID as EntityId, e.Description as Grouping, i.StockID, "
                "s.description as StockDescr, i.InventoryID, i.SerialNo, i.faulty, i.InTransit, coalesce(s.Allocatable, 0) as allocatable, "
                "coalesce(s.Trackable, 0) as Trackable, case when i.WriteOffStatusID = 2 then 1 else 0 end as WrittenOff, "
                "(select r.Description from dbo.WriteOffReason r where r.id = i.WriteOffReasonID) as WriteOffReason, "
                "i.WriteOffNote, (select t.TransactionNo from dbo.InventoryTranEntry x join dbo.InventoryTran t on t.InvTranID = x.InvTranID "
                "where x.InventoryID = i.InventoryID order by x.InvTranEntryID desc limit 1) as TransactionNo, i.InvoiceNo, "
                "(select src.AcctName from dbo.InventoryTranEntry x join dbo.InventoryTran t on t.InvTranID = x.InvTranID "
                "join dbo.Customer src on src.CustID = t.SrcCustID where x.InventoryID = i.InventoryID order by x.InvTranEntryID limit 1) "
                "as Supplier from dbo.Inventory i left join dbo.Customer cu on cu.CustID = i.CurrentCustID "
                "left join dbo.CustomerEntity e on e.ID = i.EntityID left join dbo.Stock s on s.stockID = i.StockID where 1 = 1");
            // Filled in the same order as the question marks are added to the text; moving a
            // filter is harmless as long as its condition and value move together.
            QVariantList values;
            AddId(c, QStringLiteral("@CustID"), QStringLiteral("i.CurrentCustID"), sql, values);
            AddId(c, QStringLiteral("@GroupingId"), QStringLiteral("i.EntityID"), sql, values);
            AddId(c, QStringLiteral("@StockID"), QStringLiteral("i.StockID"), sql, values);
            AddId(c, QStringLiteral("@InventoryID"), QStringLiteral("i.InventoryID"), sql, values);
            AddLike(c, QStringLiteral("@AcctNoFilter"), QStringLiteral("cu.AcctNo"), sql, values);
            AddLike(c, QStringLiteral("@AcctNameFilter"), QStringLiteral("cu.AcctName"), sql, values);
            AddLike(c, QStringLiteral("@GroupingFilter"), QStringLiteral("e.Description"), sql, values);
            AddLike(c, QStringLiteral("@StockDescrFilter"), QStringLiteral("s.description"), sql, values);
            // Splitting on runs of line breaks copes with both Windows and Unix line ends.
            // "A1\r\n\r\n A2 " gives A1 and A2, and the condition becomes "in" with two
            // placeholders.
            if (!c.IsNull(QStringLiteral("@SerialNoFilter"))) {
                QVariantList serials;
                for (const QString& line : c.ArgStr(QStringLiteral("@SerialNoFilter")).split(QRegularExpression(QStringLiteral("[\r\n]+"))))
                    if (!line.trimmed().isEmpty())
                        serials << line.trimmed();
                // A filter of nothing but blank lines leaves the list empty. It then counts as no
                // filter, and no "in" condition with an empty list is built.
                if (!serials.isEmpty()) {
                    sql += QStringLiteral(" and i.SerialNo in (%1)").arg(Placeholders(serials.size()));
                    // Adds the elements of the list one by one, not the list as a single value, so
                    // each placeholder gets its own serial number.
                    values << serials;
                }
            }
            AddFlag(c, QStringLiteral("@InTransit"), QStringLiteral("i.InTransit"), sql, values);
            AddFlag(c, QStringLiteral("@Faulty"), QStringLiteral("i.faulty"), sql, values);
            // The same expression as in the select list, so the filter agrees with the column
            // shown. An item without a stock row counts as 0 and is found when false is asked for;
            // without coalesce it would match neither value.
            AddFlag(c, QStringLiteral("@Allocatable"), QStringLiteral("coalesce(s.Allocatable, 0)"), sql, values);
            AddFlag(c, QStringLiteral("@Trackable"), QStringLiteral("coalesce(s.Trackable, 0)"), sql, values);
            // The case expression turns a null status into 0, so items without a write-off status
            // are found when @WrittenOff is false. A plain "<>" on the status would lose them.
            AddFlag(c, QStringLiteral("@WrittenOff"), QStringLiteral("case when i.WriteOffStatusID = %1 then 1 else 0 end").arg(BulkWrittenOffStatus),
                    sql, values);
            // InventoryID settles ties between equal names and serial numbers, so a row limit cuts
            // the list at the same place for the same data. The order has to come after the last
            // filter and before the limit.
            sql += QStringLiteral(" order by cu.AcctName, i.SerialNo, i.InventoryID");
            // Without a usable @MaxRows no limit is added and all matching items are returned.
            if (HasId(c, QStringLiteral("@MaxRows"))) {
                sql += QStringLiteral(" limit ?");
                values << c.ArgInt(QStringLiteral("@MaxRows"));
            }
            // Lists the result's columns in the order and under the names of the select list; keep
            // the two in step when a column is added or renamed.
            c.Select(sql, values,
                     {IntColumn("CustID"), TextColumn("AcctNo"), TextColumn("AcctName"), IntColumn("EntityId"), TextColumn("Grouping"),
                      IntColumn("StockID"), TextColumn("StockDescr"), IntColumn("InventoryID"), TextColumn("SerialNo"), BitColumn("faulty"),
                      BitColumn("InTransit"), BitColumn("allocatable"), BitColumn("Trackable"), BitColumn("WrittenOff"),
                      TextColumn("WriteOffReason"), TextColumn("WriteOffNote"), TextColumn("TransactionNo"), TextColumn("InvoiceNo"),
                      TextColumn("Supplier")});
        });

    // ---- mass changes: one item per call, the client sends them as one array

    RegisterProcedure(QStringLiteral("dbo.spChangeInventoryEntity"), {Int("@CustID"), Int("@InventoryID"), Int("@EntityID")},
                      [](ProcContext& c) {
                          RequireRight(c, ChangeGroupingPermission, QStringLiteral("grouping"));
                          const QVariant item = RequireItem(c);
                          const QVariant cust = IdOrNull(c, QStringLiteral("@CustID"));
                          const QVariant entity = IdOrNull(c, QStringLiteral("@EntityID"));
                          // Ties the change to the account the client named. If the item has since
                          // moved to another account, the call is refused.
                          RequireRow(c, QStringLiteral("select 1 from dbo.Inventory where InventoryID = ? and CurrentCustID = ?"), {item, cust},
                                     QStringLiteral("Inventory item %1 is not at account %2.").arg(item.toString(), cust.toString()));
                          // The second half of the rule: the new grouping must belong to the
                          // account where the item is. With an item at account 3 and a grouping of
                          // account 5, the first check passes and this one refuses. A null
                          // grouping matches no row, so this procedure can't clear an item's
                          // grouping.
                          RequireRow(c, QStringLiteral("select 1 from dbo.CustomerEntity where ID = ? and CustID = ?"), {entity, cust},
                                     QStringLiteral("Grouping %1 is not a grouping of account %2.").arg(entity.toString(), cust.toString()));
                          c.Exec(QStringLiteral("update dbo.Inventory set EntityID = ? where InventoryID = ?"), {entity, item});
                      });
    RegisterProcedure(QStringLiteral("dbo.spChangeInventoryStockId"), {Int("@InventoryID"), Int("@StockID")}, [](ProcContext& c) {
        RequireRight(c, ChangeStockPermission, QStringLiteral("stock type"));
        const QVariant item = RequireItem(c);
        const QVariant stock = IdOrNull(c, QStringLiteral("@StockID"));
        // Also stops a null stock type, which matches no row, so an item can't lose its type here.
        RequireRow(c, QStringLiteral("select 1 from dbo.Stock where stockID = ?"), {stock},
                   QStringLiteral("Stock type %1 does not exist.").arg(stock.toString()));
        c.Exec(QStringLiteral("update dbo.Inventory set StockID = ? where InventoryID = ?"), {stock, item});
    });
    RegisterProcedure(QStringLiteral("dbo.spChangeInventoryFaulty"), {Int("@InventoryID"), Bit("@Faulty")}, [](ProcContext& c) {
        RequireRight(c, ChangeFaultyPermission, QStringLiteral("faulty flag"));
        const QVariant item = RequireItem(c);
        // Sets the flag to the given value instead of toggling it, so sending the same change
        // twice leaves the same result.
        c.Exec(QStringLiteral("update dbo.Inventory set faulty = ? where InventoryID = ?"), {c.ArgBool(QStringLiteral("@Faulty")) ? 1 : 0, item});
    });
    RegisterProcedure(QStringLiteral("dbo.spChangeInventoryInTransit"), {Int("@InventoryID"), Bit("@InTransit")}, [](ProcContext& c) {
        RequireRight(c, ChangeInTransitPermission, QStringLiteral("in transit flag"));
        const QVariant item = RequireItem(c);
        // Changes the item's own flag; the InTransit value kept on its transaction entries is not
        // touched by this statement.
        c.Exec(QStringLiteral("update dbo.Inventory set InTransit = ? where InventoryID = ?"),
               {c.ArgBool(QStringLiteral("@InTransit")) ? 1 : 0, item});
    });
}
