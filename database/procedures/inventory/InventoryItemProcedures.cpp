// Procedures of the inventory items: the row, its save, the look-ups by serial
// number, account and line, line association, the item's history and its
// per-channel IMEIs (write-off and restore are the write-off list's).
//
// Rules the server keeps: a serial number names one item; an actual cost or a
// provisioning position of 0 is stored as null; where an item is follows only
// from the transactions (the save never writes CurrentCustID); ID lists are
// parsed and bound, never put into the SQL text.
#include "InventoryRecordsDatabase.h"
#include "database/procedures/contracts/ContractRights.h"
#include "database/procedures/shell/ViewPermissionProcedures.h"
#include "dbengine/ProcToolkit.h"

using namespace dbengine;
using namespace dbengine::proc;

namespace {

// The float serves just for the test against 0; any other value is passed on as the original
// argument, so a cost is not rounded on its way through. A cost of 0 becomes null, 12.50 stays
// 12.50.
QVariant ZeroAsNull(ProcContext& c, const QString& Name)
{
    return c.IsNull(Name) || c.ArgFloat(Name) == 0 ? QVariant() : c.Arg(Name);
}

// Tests for an empty text without trimming: "" becomes null, while a text of spaces counts as
// filled in and is bound as it is.
QVariant BlankAsNull(ProcContext& c, const QString& Name)
{
    return c.IsNull(Name) || c.ArgStr(Name).isEmpty() ? QVariant() : c.Arg(Name);
}

// The SIM codes leave the server only through the logged reveal; the item's
// row shows a stored code as the mask, and a save that sends the mask back
// keeps the stored code.
const QString SimCodeMask = QStringLiteral("********");
// Asked for on top of the save right, and just when an update would write a SIM code; see the loop
// in dbo.spUpdateInventory.
constexpr int EditSimCodesPermission = 463;
// One of three rights that allow the item's save and its line association, but the single one that
// dbo.spUpdateInventoryIMEI accepts.
constexpr int InventorySavePermission = 132;

// The item form's Save; a contract's save also regroups the SIM it returns to
// stock, through the item's own save.
void RequireItemSaveRight(ProcContext& c)
{
    // Holding one of the listed rights is enough. Taking the contract rights out would make a
    // contract's save fail when it reaches the item's save.
    RequireAnySessionViewPermission(c, {InventorySavePermission, ContractSavePermission, CloneContractPermission},
                                    QStringLiteral("You do not have permission to save inventory items."));
}
// Each name serves as column, as result alias and, with an @ in front, as parameter. The save
// pairs this list by index with the last four entries of its values, so the order here and there
// must stay the same.
const QStringList SimCodeColumns{QStringLiteral("Pin1"), QStringLiteral("Puk1"), QStringLiteral("Pin2"), QStringLiteral("Puk2")};

// Builds one expression for each code, for Pin1 "case when i.Pin1 is null then null else
// '********' end as Pin1". A missing code stays null, so the form can tell it from a hidden one.
// The query that takes this text must use the alias i for dbo.Inventory.
QString MaskedSimCodes()
{
    QStringList r;
    for (const QString& col : SimCodeColumns)
        r << QStringLiteral("case when i.%1 is null then null else '%2' end as %1").arg(col, SimCodeMask);
    return r.join(QStringLiteral(", "));
}

// The match is exact, and null is not the mask: null asks the save to clear the code, the mask
// asks it to keep the code. It follows that an update cannot store eight asterisks as a real code.
bool IsMask(ProcContext& c, const QString& Name) { return !c.IsNull(Name) && c.ArgStr(Name) == SimCodeMask; }

// Turns an unknown ID into an error before anything is written. Without it an update for that ID
// would change no row and still look like a success.
void CheckItemExists(ProcContext& c, const QVariant& ID)
{
    RequireRow(c, QStringLiteral("select 1 from dbo.Inventory where InventoryID = ?"), {ID}, QStringLiteral("Inventory item %1 does not exist.").arg(ID.toString()));
}

} // namespace

void RegisterInventoryItemProcedures()
{
    RegisterProcedure(QStringLiteral("dbo.spGetInventory"), {Int("@InventoryID")}, [](ProcContext& c) {
        // The mask expressions are the only text put into this statement; the ID is bound. The
        // left join keeps an item that has no current account, with Account as null.
        c.Select(QStringLiteral("select i.InventoryID, i.SerialNo, i.IMEI, i.StockID, i.EntityID, i.CompanyID, i.CurrentCustID, "
                                "i.faulty, i.InTransit, cu.AcctName as Account, i.ActualCost, i.PurchaseDate, i.InvoiceNo, "
                                "i.miscNumber, i.HTbarcodeNumber, i.imsi, i.ProvisioningGrouping, i.ProvisioningPosition, "
                                "%1 from dbo.Inventory i "
                                "left join dbo.Customer cu on cu.CustID = i.CurrentCustID where i.InventoryID = ?")
                     .arg(MaskedSimCodes()),
                 {c.Arg(QStringLiteral("@InventoryID"))},
                 {IntColumn("InventoryID"), TextColumn("SerialNo"), TextColumn("IMEI"), IntColumn("StockID"), IntColumn("EntityID"),
                  IntColumn("CompanyID"), IntColumn("CurrentCustID"), BitColumn("faulty"), BitColumn("InTransit"),
                  TextColumn("Account"), {QStringLiteral("ActualCost"), db::FieldType::Currency}, DateColumn("PurchaseDate"),
                  TextColumn("InvoiceNo"), TextColumn("miscNumber"), TextColumn("HTbarcodeNumber"), TextColumn("imsi"),
                  TextColumn("ProvisioningGrouping"), IntColumn("ProvisioningPosition"), TextColumn("Pin1"), TextColumn("Puk1"),
                  TextColumn("Pin2"), TextColumn("Puk2")});
    });

    // Inserts when no item ID is given and updates otherwise. An update writes the whole row, so
    // an optional argument left out clears its column or resets its flag to false; a caller sends
    // back everything it wants to keep. Only the SIM codes have a way to say "unchanged", the
    // mask. CurrentCustID and LineID are not among the written columns, so a save leaves the
    // item's account and line as they are.
    RegisterProcedure(
        QStringLiteral("dbo.spUpdateInventory"),
        {Int("@InventoryID").Output().Opt(), Text("@SerialNo", 50), Text("@IMEI", 20).Opt(), Int("@StockID").Opt(),
         Int("@EntityID").Opt(), Int("@CompanyID").Opt(), Bit("@faulty").Opt(false), Bit("@InTransit").Opt(false),
         Money("@ActualCost").Opt(), DateTime("@PurchaseDate").Opt(), Text("@InvoiceNo", 50).Opt(), Text("@miscNumber", 30).Opt(),
         Text("@HTbarcodeNumber", 20).Opt(), Text("@imsi", 15).Opt(), Text("@ProvisioningGrouping", 15).Opt(),
         Int("@ProvisioningPosition").Opt(), Memo("@Pin1").Opt(), Memo("@Puk1").Opt(), Memo("@Pin2").Opt(), Memo("@Puk2").Opt()},
        [](ProcContext& c) {
            RequireItemSaveRight(c);
            // Trimmed once here, and this copy is used for the empty test, the duplicate check and
            // the stored value. " A100 " is therefore stored as "A100" and collides with an
            // existing "A100", and a serial of spaces is refused.
            const QString serial = c.IsNull(QStringLiteral("@SerialNo")) ? QString() : c.ArgStr(QStringLiteral("@SerialNo")).trimmed();
            if (serial.isEmpty())
                c.RaiseError(QStringLiteral("An inventory item must have a serial number."));
            // From here on a null id means a new item; the duplicate check and the choice between
            // insert and update both rest on it.
            const QVariant id = IdOrNull(c, QStringLiteral("@InventoryID"));
            if (!id.isNull())
                CheckItemExists(c, id);
            // The ID is bound twice. For a new item the first test is true and a row with this
            // serial counts at once. For item 7 the second test leaves out row 7, so saving it
            // again under its own serial passes while the same serial on item 8 is refused.
            if (c.Scalar(QStringLiteral("select count(*) from dbo.Inventory where SerialNo = ? and (? is null or InventoryID <> ?)"),
                         {serial, id, id})
                    .toInt()
                > 0)
                c.RaiseError(QStringLiteral("An inventory item with serial number '%1' already exists.").arg(serial));
            // The order is a contract: these 19 values match the insert's column list one for one,
            // and the first 15 match the update's set list. The four SIM codes must stay last, in
            // the order of SimCodeColumns, because the update cuts them off and adds them back
            // singly. A new column goes before them, in both statements.
            const QVariantList values{serial,
                                      BlankAsNull(c, QStringLiteral("@IMEI")),
                                      IdOrNull(c, QStringLiteral("@StockID")),
                                      IdOrNull(c, QStringLiteral("@EntityID")),
                                      IdOrNull(c, QStringLiteral("@CompanyID")),
                                      c.ArgBool(QStringLiteral("@faulty")) ? 1 : 0,
                                      c.ArgBool(QStringLiteral("@InTransit")) ? 1 : 0,
                                      ZeroAsNull(c, QStringLiteral("@ActualCost")),
                                      c.Arg(QStringLiteral("@PurchaseDate")),
                                      BlankAsNull(c, QStringLiteral("@InvoiceNo")),
                                      BlankAsNull(c, QStringLiteral("@miscNumber")),
                                      BlankAsNull(c, QStringLiteral("@HTbarcodeNumber")),
                                      BlankAsNull(c, QStringLiteral("@imsi")),
                                      BlankAsNull(c, QStringLiteral("@ProvisioningGrouping")),
                                      ZeroAsNull(c, QStringLiteral("@ProvisioningPosition")),
                                      BlankAsNull(c, QStringLiteral("@Pin1")),
                                      BlankAsNull(c, QStringLiteral("@Puk1")),
                                      BlankAsNull(c, QStringLiteral("@Pin2")),
                                      BlankAsNull(c, QStringLiteral("@Puk2"))};
            if (id.isNull()) {
                // The creation is the one place here that sets Timestamped; the update below
                // leaves it alone.
                c.Exec(QStringLiteral("insert into dbo.Inventory (SerialNo, IMEI, StockID, EntityID, CompanyID, faulty, InTransit, "
                                      "ActualCost, PurchaseDate, InvoiceNo, miscNumber, HTbarcodeNumber, imsi, ProvisioningGrouping, "
                                      "ProvisioningPosition, Pin1, Puk1, Pin2, Puk2, Timestamped) "
                                      "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, getdate())"),
                       values);
                // Read straight after the insert, since another insert in between would change the
                // last identity.
                c.SetOutput(QStringLiteral("@InventoryID"), c.LastIdentity());
                return;
            }
            // Takes the 15 values ahead of the SIM codes. The loop then adds a code only when it
            // has to be written.
            QVariantList update = values.mid(0, values.size() - SimCodeColumns.size());
            QString codes;
            for (int i = 0; i < SimCodeColumns.size(); ++i) {
                const QString arg = QLatin1Char('@') + SimCodeColumns[i];
                // With 19 values and four codes the codes start at index 15: i = 0 reads Pin1 at
                // 15, i = 3 reads Puk2 at 18.
                const QVariant& value = values[values.size() - SimCodeColumns.size() + i];
                // A code is left out of the update when the mask came back, or when nothing was
                // sent and nothing is stored. The second case lets a user without the code
                // permission save an item that has no codes. A blank sent for a stored code passes
                // this test and goes on as a change that clears it.
                if (IsMask(c, arg)
                    || (value.isNull()
                        && c.Scalar(QStringLiteral("select count(*) from dbo.Inventory where InventoryID = ? and %1 is null")
                                        .arg(SimCodeColumns[i]),
                                    {id})
                               .toInt()
                            > 0))
                    continue;
                // The sent code is not compared with the stored one, so sending the same code in
                // plain text needs the permission too. The check runs before the update, so a
                // refusal leaves the item's other fields unsaved as well.
                if (!HoldsViewPermission(c, c.GetSession().ContextContactId(), EditSimCodesPermission))
                    c.RaiseError(QStringLiteral("You do not have permission to change the PIN and PUK codes."));
                // The set clause and the value list grow together, which keeps placeholders and
                // values in step. If only Puk1 changes, codes is ", Puk1 = ?" and update holds 16
                // values.
                codes += QStringLiteral(", %1 = ?").arg(SimCodeColumns[i]);
                update << value;
            }
            // Goes last because the where clause holds the statement's last placeholder; in the
            // Puk1 case it is the 17th value.
            update << id;
            // The code assignments come right after ProvisioningPosition, where the loop's values
            // begin. Their column names are from the fixed list, so no argument text enters the
            // statement.
            c.Exec(QStringLiteral("update dbo.Inventory set SerialNo = ?, IMEI = ?, StockID = ?, EntityID = ?, CompanyID = ?, faulty = ?, "
                                  "InTransit = ?, ActualCost = ?, PurchaseDate = ?, InvoiceNo = ?, miscNumber = ?, HTbarcodeNumber = ?, "
                                  "imsi = ?, ProvisioningGrouping = ?, ProvisioningPosition = ?%1 where InventoryID = ?")
                       .arg(codes),
                   update);
            // Set for an update too, so a caller can read the item's ID from the output without
            // knowing which branch ran.
            c.SetOutput(QStringLiteral("@InventoryID"), id);
        });

    RegisterProcedure(QStringLiteral("dbo.spGetInventoryIDfromSerialNo"),
                      {Text("@SerialNo", 50), Int("@InventoryID").Output().Opt()}, [](ProcContext& c) {
                          // The serial is compared as it was sent. As the save stores serials
                          // trimmed, a caller should pass it without surrounding spaces.
                          c.SetOutput(QStringLiteral("@InventoryID"),
                                      c.Scalar(QStringLiteral("select InventoryID from dbo.Inventory where SerialNo = ?"),
                                               {c.Arg(QStringLiteral("@SerialNo"))}));
                      });

    RegisterProcedure(QStringLiteral("dbo.spGetAllocatedCustIDForInventory"),
                      {Int("@InventoryID"), Int("@AllocCustID").Output().Opt()}, [](ProcContext& c) {
                          // Reads a column that the item's save does not write, so editing an item
                          // never changes this answer.
                          c.SetOutput(QStringLiteral("@AllocCustID"),
                                      c.Scalar(QStringLiteral("select CurrentCustID from dbo.Inventory where InventoryID = ?"),
                                               {c.Arg(QStringLiteral("@InventoryID"))}));
                      });

    RegisterProcedure(QStringLiteral("dbo.spGetLineInfoForInventoryItem"),
                      {Int("@InventoryID"), Int("@lineID").Output().Opt(), Text("@LineNo", 100).Output().Opt()},
                      [](ProcContext& c) {
                          // The inner join gives no row for an unknown item, an item without a
                          // line, or a line ID that is not in dbo.Line; a caller gets the same
                          // answer for all three.
                          const db::RowStore row = c.Query(QStringLiteral("select l.LineID, l.LineNo from dbo.Inventory i "
                                                                          "join dbo.Line l on l.LineID = i.LineID where i.InventoryID = ?"),
                                                           {c.Arg(QStringLiteral("@InventoryID"))});
                          // Both outputs are set in either case, so a caller finds null rather
                          // than an untouched value when there is no line.
                          c.SetOutput(QStringLiteral("@lineID"), row.RowCount() ? row.Value(0, 0) : QVariant());
                          c.SetOutput(QStringLiteral("@LineNo"), row.RowCount() ? row.Value(0, 1) : QVariant());
                      });

    // Sets, replaces or removes the item's line; without a line ID the association is taken away.
    // It writes LineID alone, which the item's save never touches.
    RegisterProcedure(QStringLiteral("dbo.spAssociateLineWithInventoryItem"), {Int("@InventoryID"), Int("@lineID").Opt()},
                      [](ProcContext& c) {
                          RequireItemSaveRight(c);
                          const QVariant item = c.Arg(QStringLiteral("@InventoryID"));
                          CheckItemExists(c, item);
                          const QVariant line = IdOrNull(c, QStringLiteral("@lineID"));
                          // Checked only when a line is given, since null is the valid request to
                          // remove one. Without the check the item could point to a line that does
                          // not exist, and dbo.spGetLineInfoForInventoryItem would then report
                          // none.
                          if (!line.isNull()
                              && c.Scalar(QStringLiteral("select count(*) from dbo.Line where LineID = ?"), {line}).toInt() == 0)
                              c.RaiseError(QStringLiteral("Line %1 does not exist.").arg(line.toString()));
                          c.Exec(QStringLiteral("update dbo.Inventory set LineID = ? where InventoryID = ?"), {line, item});
                      });

    // Items of a stock type can be tied to a line when some service's lines may carry that type.
    RegisterProcedure(QStringLiteral("dbo.spStockItemIsServiceAssociable"), {Int("@StockID"), Bit("@result").Output().Opt()},
                      [](ProcContext& c) {
                          // One matching row is enough, so the count is reduced to a yes or no: 0
                          // gives false, 1 or 3 gives true. An unknown stock type gives false, not
                          // an error.
                          c.SetOutput(QStringLiteral("@result"),
                                      c.Scalar(QStringLiteral("select count(*) from dbo.ServiceRequiredStock where StockID = ?"),
                                               {c.Arg(QStringLiteral("@StockID"))})
                                              .toInt()
                                          > 0);
                      });
    RegisterProcedure(QStringLiteral("dbo.spInventoryItemIsServiceAssociable"), {Int("@InventoryID"), Bit("@result").Output().Opt()},
                      [](ProcContext& c) {
                          // The same test as for a stock type, reached through the item's own
                          // StockID. An item without a stock type matches no row in the join and
                          // so gives false, as does an unknown item.
                          c.SetOutput(QStringLiteral("@result"),
                                      c.Scalar(QStringLiteral("select count(*) from dbo.Inventory i join dbo.ServiceRequiredStock r "
                                                              "on r.StockID = i.StockID where i.InventoryID = ?"),
                                               {c.Arg(QStringLiteral("@InventoryID"))})
                                              .toInt()
                                          > 0);
                      });

    RegisterProcedure(QStringLiteral("dbo.spViewInventoryHistory"), {Int("@InventoryID")}, [](ProcContext& c) {
        // Walks from the item's entries to their transactions. The accounts are left joined so
        // that a transaction lacking a source or destination still shows in the history, with that
        // name null. The ID as second sort key keeps transactions with the same time in a fixed
        // order.
        c.Select(QStringLiteral("select t.InvTranID, t.TransactionNo, s.AcctName as SrcAcctName, d.AcctName as DestAcctName, "
                                "t.Timestamped from dbo.InventoryTranEntry e join dbo.InventoryTran t on t.InvTranID = e.InvTranID "
                                "left join dbo.Customer s on s.CustID = t.SrcCustID left join dbo.Customer d on d.CustID = t.DestCustID "
                                "where e.InventoryID = ? order by t.Timestamped, t.InvTranID"),
                 {c.Arg(QStringLiteral("@InventoryID"))},
                 {IntColumn("InvTranID"), TextColumn("TransactionNo"), TextColumn("SrcAcctName"), TextColumn("DestAcctName"),
                  DateColumn("Timestamped")});
    });

    RegisterProcedure(QStringLiteral("dbo.spGetInventoryIMEIs"), {Int("@InventoryID")}, [](ProcContext& c) {
        // Spare1 and Spare2 have no stored value behind them and are null in each row; they only
        // keep those two columns in the result. LastCdrDT, Status and CdrAccountNo are read here
        // but are not among the columns that dbo.spUpdateInventoryIMEI writes.
        c.Select(QStringLiteral("select id, InventoryID, Channel, IMEI, SIMserialNo, MSISDN, LastCdrDT, null as Spare1, "
                                "null as Spare2, Status, CdrAccountNo from dbo.InventoryIMEI where InventoryID = ? order by Channel"),
                 {c.Arg(QStringLiteral("@InventoryID"))},
                 {IntColumn("id"), IntColumn("InventoryID"), IntColumn("Channel"), TextColumn("IMEI"), TextColumn("SIMserialNo"),
                  TextColumn("MSISDN"), DateColumn("LastCdrDT"), TextColumn("Spare1"), TextColumn("Spare2"), TextColumn("Status"),
                  TextColumn("CdrAccountNo")});
    });

    // One row per item and channel: a row ID of -1 (or one not stored) writes the channel's row.
    RegisterProcedure(QStringLiteral("dbo.spUpdateInventoryIMEI"),
                      {Int("@id").Opt(), Int("@InventoryID"), Int("@Channel"), Text("@IMEI", 20).Opt(), Text("@SIMserialNo", 50).Opt(),
                       Text("@MSISDN", 20).Opt()},
                      [](ProcContext& c) {
                          // Written by the item form's save only.
                          RequireSessionViewPermission(c, InventorySavePermission,
                                                       QStringLiteral("You do not have permission to save inventory items."));
                          const QVariant item = c.Arg(QStringLiteral("@InventoryID"));
                          // Runs before the delete and the writes below, so no channel row is
                          // stored for an unknown item.
                          CheckItemExists(c, item);
                          const QVariant channel = c.Arg(QStringLiteral("@Channel"));
                          const QVariant id = IdOrNull(c, QStringLiteral("@id"));
                          // Listed in the order in which the update and the insert below both name
                          // these three columns.
                          const QVariantList texts{BlankAsNull(c, QStringLiteral("@IMEI")), BlankAsNull(c, QStringLiteral("@SIMserialNo")),
                                                   BlankAsNull(c, QStringLiteral("@MSISDN"))};
                          if (!id.isNull()) {
                              // Clears the target channel of other rows before the row moves
                              // there, which keeps one row per channel. If row 9 goes from channel
                              // 1 to 2 while row 12 holds 2, row 12 is deleted and row 9 then
                              // takes its place. If the given ID is not stored, the channel's old
                              // row goes here and the insert below writes the new one.
                              c.Exec(QStringLiteral("delete from dbo.InventoryIMEI where InventoryID = ? and Channel = ? and id <> ?"),
                                     {item, channel, id});
                              // Follows the placeholders of the update: the channel, the three
                              // texts, then the row ID and the item for the where clause.
                              QVariantList values{channel};
                              values << texts << id << item;
                              // The item is part of the condition, so a row ID that belongs to
                              // another item changes nothing there. Zero changed rows means the ID
                              // is not a row of this item, and control goes on to the insert.
                              if (c.Exec(QStringLiteral("update dbo.InventoryIMEI set Channel = ?, IMEI = ?, SIMserialNo = ?, MSISDN = ? "
                                                        "where id = ? and InventoryID = ?"),
                                         values)
                                  > 0)
                                  return;
                          }
                          QVariantList values{item, channel};
                          values << texts;
                          // In SQLite "or replace" deletes a row that collides on a unique key and
                          // inserts a fresh one. Columns not named here, such as Status, then
                          // start from their defaults, whereas the update above keeps them.
                          c.Exec(QStringLiteral("insert or replace into dbo.InventoryIMEI (InventoryID, Channel, IMEI, SIMserialNo, MSISDN) "
                                                "values (?, ?, ?, ?, ?)"),
                                 values);
                      });

    // The items' list. A three-way filter is null for both; the sort column
    // is one of the listed columns or the serial number.
    RegisterProcedure(
        QStringLiteral("dbo.spViewInventories"),
        {SearchColumnParam(), SearchTextParam(), Int("@AllocatedCustID").Opt(), Bit("@InTransit").Opt(), Bit("@ExcludeServiceStock").Opt(false),
         Bit("@UnassignedOnly").Opt(false), Bit("@AllocatableOnly").Opt(false), Bit("@IncludeWrittenOff").Opt(), Bit("@IncludeFaulty").Opt(),
         Text("@SortColumn", 50).Opt(), Bit("@Trackable").Opt(), Text("@IMEI", 20).Opt()},
        [](ProcContext& c) {
            // The line status, the write-off reason and the two origin columns are subqueries, so
            // an item with many transactions still gives one row. OriginalImportDate is the
            // earliest transaction time; OriginalSourceAccount comes from the item's lowest entry
            // ID whose transaction has a known source account. The left joins keep items without
            // account, stock type, company or write-off contact. The closing "where 1 = 1" lets
            // each filter below start with " and".
            QString sql = QStringLiteral(
                "select i.InventoryID, cu.AcctName, i.SerialNo, (select fs.description from dbo.Line n "
                "join dbo.LineFutureStatus fs on fs.ID = n.LineFutureStatusID where n.LineID = i.LineID) as LineFutureStatus, i.HTbarcodeNumber, i.IMEI, i.miscNumber, "
                "s.description as Description, s.StockCode, i.InTransit, co.CompanyName as CompanyDescription, i.InvoiceNo, i.ActualCost, "
                "i.WrittenOffDate, trim(coalesce(w.FirstName, '') || ' ' || coalesce(w.LastName, '')) as WrittenOffBy, "
                "(select r.Description from dbo.WriteOffReason r where r.id = i.WriteOffReasonID) as WriteOffReason, (select min(t.Timestamped) from dbo.InventoryTranEntry e join dbo.InventoryTran t "
                "on t.InvTranID = e.InvTranID where e.InventoryID = i.InventoryID) as OriginalImportDate, "
                "(select src.AcctName from dbo.InventoryTranEntry e join dbo.InventoryTran t on t.InvTranID = e.InvTranID "
                "join dbo.Customer src on src.CustID = t.SrcCustID where e.InventoryID = i.InventoryID order by e.InvTranEntryID limit 1) "
                "as OriginalSourceAccount, g.Description as StockGroup, coalesce(s.Trackable, 0) as Trackable, i.StockID, "
                "i.ProvisioningGrouping, i.ProvisioningPosition, coalesce(s.Allocatable, 0) as allocatable, i.faulty "
                "from dbo.Inventory i left join dbo.Customer cu on cu.CustID = i.CurrentCustID left join dbo.Stock s on s.stockID = i.StockID "
                "left join dbo.GroupStock g on g.GroupID = s.GroupID left join dbo.company co on co.companyID = i.CompanyID "
                "left join dbo.CustContact w on w.contactID = i.WrittenOffByContactID where 1 = 1");
            // Values are bound by position: a filter that adds a placeholder to the text must
            // append its value in the same step, before the next filter is added.
            QVariantList values;
            // Pairs the column names a caller may search by with the SQL expressions they stand
            // for. A name shown in the result is not searchable until it has an entry here.
            const SearchColumns columns{{QStringLiteral("SerialNo"), QStringLiteral("i.SerialNo")},
                                        {QStringLiteral("AcctName"), QStringLiteral("cu.AcctName")},
                                        {QStringLiteral("Description"), QStringLiteral("s.description")},
                                        {QStringLiteral("IMEI"), QStringLiteral("i.IMEI")},
                                        {QStringLiteral("HTbarcodeNumber"), QStringLiteral("i.HTbarcodeNumber")},
                                        {QStringLiteral("InvoiceNo"), QStringLiteral("i.InvoiceNo")}};
            AddSearch(c, columns, sql, values);
            if (HasId(c, QStringLiteral("@AllocatedCustID"))) {
                sql += QStringLiteral(" and i.CurrentCustID = ?");
                values << c.Arg(QStringLiteral("@AllocatedCustID"));
            }
            // Null adds no condition, true adds the condition and false its negation: @InTransit
            // as false gives " and not (i.InTransit = 1)". The condition goes straight into the
            // SQL text, so it must be built from constants and never from an argument.
            const auto threeWay = [&](const QString& arg, const QString& condition) {
                if (c.IsNull(arg))
                    return;
                sql += c.ArgBool(arg) ? QStringLiteral(" and (%1)").arg(condition) : QStringLiteral(" and not (%1)").arg(condition);
            };
            threeWay(QStringLiteral("@InTransit"), QStringLiteral("i.InTransit = 1"));
            // True narrows the list to written-off items, despite the "Include" in the name; both
            // kinds are listed when it is null. The coalesce matters for false: with a null status
            // the comparison would be null, its negation too, and items never written off would
            // drop out.
            threeWay(QStringLiteral("@IncludeWrittenOff"), QStringLiteral("coalesce(i.WriteOffStatusID, 0) = %1").arg(InventoryWrittenOffStatus));
            threeWay(QStringLiteral("@IncludeFaulty"), QStringLiteral("i.faulty = 1"));
            // An item without a stock type has no joined stock row; the coalesce counts it as not
            // trackable instead of losing it from both answers.
            threeWay(QStringLiteral("@Trackable"), QStringLiteral("coalesce(s.Trackable, 0) = 1"));
            // An item without a stock type stays in the list, since a null StockID equals no row
            // of the subquery.
            if (c.ArgBool(QStringLiteral("@ExcludeServiceStock")))
                sql += QStringLiteral(" and not exists (select 1 from dbo.ServiceRequiredStock r where r.StockID = i.StockID)");
            // "Unassigned" refers to the line, not to the account: an item that is with a customer
            // but tied to no line still passes.
            if (c.ArgBool(QStringLiteral("@UnassignedOnly")))
                sql += QStringLiteral(" and i.LineID is null");
            if (c.ArgBool(QStringLiteral("@AllocatableOnly")))
                sql += QStringLiteral(" and coalesce(s.Allocatable, 0) = 1");
            // A blank or all-space text counts as no filter, the same as null.
            if (!c.IsNull(QStringLiteral("@IMEI")) && !c.ArgStr(QStringLiteral("@IMEI")).trimmed().isEmpty()) {
                // Finds the item by its own IMEI or by one of its channels. Using exists instead
                // of a join keeps an item with several matching channels to a single row.
                sql += QStringLiteral(" and (i.IMEI like ? or exists (select 1 from dbo.InventoryIMEI m where m.InventoryID = i.InventoryID "
                                      "and m.IMEI like ?))");
                const QString pattern = LikePattern(c.ArgStr(QStringLiteral("@IMEI")));
                // Appended twice, once for each of the two placeholders in the condition.
                values << pattern << pattern;
            }
            const QString sort = c.IsNull(QStringLiteral("@SortColumn")) ? QString() : c.ArgStr(QStringLiteral("@SortColumn")).trimmed();
            QString order = QStringLiteral("i.SerialNo");
            // The caller's text is only compared; what enters the SQL is the listed spelling.
            // "acctname" sorts by AcctName, while an unlisted name leaves the serial number as the
            // order. The names are columns of the select above, so renaming one there means
            // changing it here.
            for (const QString& name : {QStringLiteral("AcctName"), QStringLiteral("Description"), QStringLiteral("IMEI"),
                                        QStringLiteral("InvoiceNo"), QStringLiteral("InventoryID")})
                if (sort.compare(name, Qt::CaseInsensitive) == 0)
                    order = name;
            // The ID as last sort key fixes the order of items that share a value, for instance
            // the many items of one account, so repeated calls list them alike.
            c.Select(sql + QStringLiteral(" order by %1, i.InventoryID").arg(order), values,
                     {IntColumn("InventoryID"), TextColumn("AcctName"), TextColumn("LineFutureStatus"), TextColumn("Description"),
                      BitColumn("InTransit"), TextColumn("CompanyDescription"), TextColumn("WrittenOffBy"), TextColumn("WriteOffReason"),
                      DateColumn("OriginalImportDate"), TextColumn("OriginalSourceAccount"), TextColumn("StockGroup"),
                      BitColumn("Trackable"), BitColumn("allocatable"), BitColumn("faulty")});
        });
}
