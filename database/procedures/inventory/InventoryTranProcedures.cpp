// Procedures of the inventory transactions: the header row (written by the
// client's generic save into dbo.InventoryTran), the list, the transaction
// number, the transfer check, the hardware contracts of a customer, and the
// entries, whose insert moves the item.
//
// Rules the server keeps: every call of spGetTransactionNo hands out a number
// no other call gets; an entry moves its item to the transaction's
// destination account (current account, grouping, In Transit, Faulty) and the
// grouping must belong to that account; a written-off item moves only for a
// session user who holds the right to move written-off items; updating a
// stored entry (receiving an item in transit) updates its flags, reason and
// grouping and the item's.
#include "InventoryRecordsDatabase.h"
#include "dbengine/ProcToolkit.h"
#include "database/procedures/contracts/ContractRights.h"
#include "database/procedures/shell/ViewPermissionProcedures.h"

using namespace dbengine;
using namespace dbengine::proc;

namespace {

// Gives the account the header sends its items to. Both entry procedures take the destination from
// here, as neither has a parameter for it, so an entry can't name an account other than its
// header's.
QVariant InventoryTranDestination(ProcContext& c, const QVariant& TranID)
{
    const db::RowStore tran = c.Query(QStringLiteral("select DestCustID from dbo.InventoryTran where InvTranID = ?"), {TranID});
    // A null ID and an ID without a header row end the same way. The read of row 0 below relies on
    // RaiseError not returning.
    if (TranID.isNull() || tran.RowCount() == 0)
        c.RaiseError(QStringLiteral("Inventory transaction %1 does not exist.").arg(TranID.toString()));
    return tran.Value(0, 0);
}

// An item that has moved before is transferred: it must be at the source,
// and the transfer rules apply to the person the session acts for, never to
// the header's user. An item's opening move from its supplier is part of
// making the item and not a transfer.
void InventoryTranCheckTransfer(ProcContext& c, const QVariant& Tran, const QVariant& Item)
{
    // Counts the item's stored entries, so this check has to run before the new entry is inserted;
    // afterwards an opening move would count itself and be judged as a transfer.
    if (c.Scalar(QStringLiteral("select count(*) from dbo.InventoryTranEntry where InventoryID = ?"), {Item}).toInt() == 0)
        return;
    // The row count isn't tested here. The caller has already been through
    // InventoryTranDestination, which raises when the header is missing.
    const db::RowStore tran = c.Query(QStringLiteral("select SrcCustID, DestCustID from dbo.InventoryTran where InvTranID = ?"), {Tran});
    const QVariant source = tran.Value(0, 0);
    const QVariant here = c.Scalar(QStringLiteral("select CurrentCustID from dbo.Inventory where InventoryID = ?"), {Item});
    // The null tests matter because toInt turns null into 0: without them an item at no account
    // would match a header with no source. With source 12, an item now at 15 is refused.
    if (source.isNull() || here.isNull() || here.toInt() != source.toInt())
        c.RaiseError(QStringLiteral("Inventory item %1 is not at the source account.").arg(Item.toString()));
    // The rules sit in InventoryTransferRefusal, which spCheckValidInvTrans asks too, so form and
    // insert judge alike. It answers with the text to show, and empty text means the move is
    // allowed.
    const QString refusal = InventoryTransferRefusal(c, source, tran.Value(0, 1), c.GetSession().ContextContactId());
    if (!refusal.isEmpty())
        c.RaiseError(refusal);
}

// Asked only for an item that is written off, on top of the rights that admit the caller to the
// insert.
constexpr int MoveWrittenOffPermission = 442;
// Admits a caller to the update of a stored entry but not to the insert of a new one.
constexpr int InventoryTransactionsPermission = 131;
// Accepted by the insert and by the update, as is the next but one of this group's rights,
// MoveInventoryPermission.
constexpr int NewInventoryTransactionPermission = 132;
constexpr int MoveInventoryPermission = 199;
const QString MoveInventoryRefusal = QStringLiteral("You do not have permission to move inventory.");

// Read in the transaction that moves the item, so a write-off that commits
// first is seen here.
void InventoryTranCheckWrittenOff(ProcContext& c, const QVariant& Item)
{
    // Restoring an item sets its status to null, which coalesce reads as 0, the same as never
    // written off. An item without a row also passes here and is refused by InventoryTranMoveItem,
    // whose update then finds nothing.
    const QVariant status = c.Scalar(QStringLiteral("select coalesce(WriteOffStatusID, 0) from dbo.Inventory where InventoryID = ?"), {Item});
    // The status is tested first, so the right is looked up only for written-off items.
    if (status.toInt() == InventoryWrittenOffStatus
        && !HoldsViewPermission(c, c.GetSession().ContextContactId(), MoveWrittenOffPermission))
        c.RaiseError(QStringLiteral("%1 is written off; only a user allowed to move written-off items may move it.")
                         .arg(InventoryItemText(c, Item)));
}

// The item goes where the entry sends it.
void InventoryTranMoveItem(ProcContext& c, const QVariant& Item, const QVariant& Destination, const QVariant& Entity, bool InTransit,
                           bool Faulty)
{
    // The number of changed rows doubles as the existence test: 0 means there is no such item.
    // Account and grouping are set together, so a null Entity clears the old grouping instead of
    // leaving the item in one that belongs to its former account.
    if (c.Exec(QStringLiteral("update dbo.Inventory set CurrentCustID = ?, EntityID = ?, InTransit = ?, faulty = ?, "
                              "Timestamped = getdate() where InventoryID = ?"),
               {Destination, Entity, InTransit ? 1 : 0, Faulty ? 1 : 0, Item})
        == 0)
        c.RaiseError(QStringLiteral("Inventory item %1 does not exist.").arg(Item.toString()));
}

} // namespace

// Passes silently or raises. It compares the grouping's owner with the destination, so the
// destination must have been read before the call. For destination 12, a grouping owned by 15 is
// refused.
void InventoryTranCheckGrouping(ProcContext& c, const QVariant& Entity, const QVariant& Destination)
{
    // An entry need not name a grouping; the item then arrives at the account with none.
    if (Entity.isNull())
        return;
    // A null owner is taken as a missing grouping, and is tested before the comparison because
    // toInt would make it account 0.
    const QVariant owner = c.Scalar(QStringLiteral("select CustID from dbo.CustomerEntity where ID = ?"), {Entity});
    if (owner.isNull())
        c.RaiseError(QStringLiteral("Grouping %1 does not exist.").arg(Entity.toInt()));
    if (owner.toInt() != Destination.toInt())
        c.RaiseError(QStringLiteral("Grouping %1 does not belong to the destination account.").arg(Entity.toInt()));
}

// Registers the procedures by name, each with its parameter list and its body. A body gets its
// arguments, session and database through the ProcContext it is handed, so nothing is kept here
// between calls.
void RegisterInventoryTranProcedures()
{
    // An unknown ID gives an empty result and not an error.
    RegisterProcedure(QStringLiteral("dbo.spGetInventoryTran"), {Int("@InvTranID")}, [](ProcContext& c) {
        c.Select(QStringLiteral("select InvTranID, TransactionNo, SrcCustID, DestCustID, contactID, Timestamped "
                                "from dbo.InventoryTran where InvTranID = ?"),
                 {c.Arg(QStringLiteral("@InvTranID"))},
                 {IntColumn("InvTranID"), TextColumn("TransactionNo"), IntColumn("SrcCustID"), IntColumn("DestCustID"),
                  IntColumn("contactID"), DateColumn("Timestamped")});
    });

    // Left joins keep a transaction in the list when its contact or an account is missing. Both
    // counts come from the entries: if 5 items were sent in transit and 2 received since, NoItems
    // is 5 and NoInTransit is 3. The searchable names map to columns with their alias, because
    // AcctName exists on both the source and the destination join. InvTranID settles the order of
    // equal timestamps.
    RegisterSearchView({.Name = QStringLiteral("dbo.spViewInventoryTrans"),
                        .Select = QStringLiteral(
                            "select t.InvTranID, t.TransactionNo, trim(coalesce(p.FirstName, '') || ' ' || coalesce(p.LastName, '')) "
                            "as FullName, s.AcctName as SrcAcctName, s.AcctNo as SrcAcctNo, d.AcctName as DestAcctName, "
                            "d.AcctNo as DestAcctNo, (select count(*) from dbo.InventoryTranEntry e where e.InvTranID = t.InvTranID "
                            "and e.InTransit = 1) as NoInTransit, (select count(*) from dbo.InventoryTranEntry e "
                            "where e.InvTranID = t.InvTranID) as NoItems, t.Timestamped from dbo.InventoryTran t "
                            "left join dbo.CustContact p on p.ContactID = t.contactID left join dbo.Customer s on s.CustID = t.SrcCustID "
                            "left join dbo.Customer d on d.CustID = t.DestCustID where 1 = 1"),
                        .Columns = {{QStringLiteral("TransactionNo"), QStringLiteral("t.TransactionNo")},
                                    {QStringLiteral("SrcAcctName"), QStringLiteral("s.AcctName")},
                                    {QStringLiteral("DestAcctName"), QStringLiteral("d.AcctName")}},
                        .OrderBy = QStringLiteral("order by t.Timestamped desc, t.InvTranID desc")});

    // Each call uses up a number, even if no header is saved with it afterwards, so gaps in the
    // sequence are normal.
    RegisterProcedure(QStringLiteral("dbo.spGetTransactionNo"), {Text("@InvTranNo", 100).Output().Opt()}, [](ProcContext& c) {
        // The inserted row exists for its identity value. InventoryRecordMove draws from the same
        // table, so its numbers and these share one sequence.
        c.Exec(QStringLiteral("insert into dbo.InventoryTranNumber default values"));
        // Pads to at least six digits: identity 42 gives IT000042, and 1234567 gives IT1234567,
        // uncut. InventoryRecordMove builds the same format, so a change here belongs there too.
        c.SetOutput(QStringLiteral("@InvTranNo"), QStringLiteral("IT%1").arg(c.LastIdentity(), 6, 10, QLatin1Char('0')));
    });

    // The transfer form's question, judged for the session's user; @contactID
    // is kept for the client and not asked.
    RegisterProcedure(QStringLiteral("dbo.spCheckValidInvTrans"),
                      {Int("@SourceCustId").Opt(), Int("@DestCustID").Opt(), Int("@contactID").Opt(), Memo("@error").Output().Opt()},
                      [](ProcContext& c) {
                          // A refusal is handed back as output text and raises nothing, unlike in
                          // the entry insert. Empty text means allowed, or that one of the
                          // accounts is still null.
                          c.SetOutput(QStringLiteral("@error"),
                                      InventoryTransferRefusal(c, IdOrNull(c, QStringLiteral("@SourceCustId")),
                                                               IdOrNull(c, QStringLiteral("@DestCustID")), c.GetSession().ContextContactId()));
                      });

    RegisterProcedure(QStringLiteral("dbo.spViewActiveHardwareContractsForCust"), {Int("@custID")}, [](ProcContext& c) {
        // The contract's conditions stand in the join and not in the where clause, so a grouping
        // without an active contract still appears, with a null ContractID. One with two active
        // contracts gives two rows. A contract whose DisconDate lies in the future still counts as
        // active.
        c.Select(QStringLiteral("select e.ID as EntityID, e.Description as EntityDescr, k.ContractID, "
                                "case when k.ContractID is null then null else 'Contract ' || k.ContractID end as Description "
                                "from dbo.CustomerEntity e left join dbo.Contract k on k.EntityID = e.ID and k.CustID = e.CustID "
                                "and (k.DisconDate is null or k.DisconDate > getdate()) where e.CustID = ? "
                                "order by e.Description, e.ID, k.ContractID"),
                 {c.Arg(QStringLiteral("@custID"))},
                 {IntColumn("EntityID"), TextColumn("EntityDescr"), IntColumn("ContractID"), TextColumn("Description")});
    });

    // Ends before the where clause, with a trailing space, so that a caller can append its own.
    // Account is the item's holder now, which may differ from this transaction's destination after
    // later moves, while InTransit and Faulty are those stored on the entry. IMEIs joins the
    // item's non-null InventoryIMEI values, one to a line; with none, group_concat gives null and
    // the item's own IMEI is used.
    const QString entryColumns = QStringLiteral(
        "select e.InvTranID, e.InvTranEntryID, e.InventoryID, cu.AcctName as Account, i.SerialNo, e.DescID, r.Description, "
        "s.description as Item, e.EntityID, g.Description as EntityDescription, e.InTransit, coalesce(s.Allocatable, 0) as Allocatable, "
        "e.HardwareContractID, case when e.HardwareContractID is null then null else 'Contract ' || e.HardwareContractID end "
        "as DestHardwareContract, e.Faulty, e.CtrLeaseActiveDT, i.HTbarcodeNumber, "
        "coalesce((select group_concat(m.IMEI, char(13) || char(10)) from dbo.InventoryIMEI m where m.InventoryID = e.InventoryID "
        "and m.IMEI is not null), i.IMEI) as IMEIs from dbo.InventoryTranEntry e "
        "join dbo.InventoryTran t on t.InvTranID = e.InvTranID left join dbo.Inventory i on i.InventoryID = e.InventoryID "
        "left join dbo.Customer cu on cu.CustID = i.CurrentCustID left join dbo.InventoryTranEntryDesc r on r.DescID = e.DescID "
        "left join dbo.Stock s on s.stockID = i.StockID left join dbo.CustomerEntity g on g.ID = e.EntityID ");
    // Names follow the aliases of the select above, so an alias renamed there has to be renamed
    // here.
    const ColumnTypes entryTypes{IntColumn("InvTranID"), IntColumn("InvTranEntryID"), IntColumn("InventoryID"), TextColumn("Account"),
                                 TextColumn("SerialNo"), IntColumn("DescID"), TextColumn("Description"), TextColumn("Item"),
                                 IntColumn("EntityID"), TextColumn("EntityDescription"), BitColumn("InTransit"), BitColumn("Allocatable"),
                                 IntColumn("HardwareContractID"), TextColumn("DestHardwareContract"), BitColumn("Faulty"),
                                 DateColumn("CtrLeaseActiveDT"),
                                 TextColumn("HTbarcodeNumber"), TextColumn("IMEIs")};
    // Captures by value because entryColumns and entryTypes are locals that are gone once
    // registration returns, while the body runs later.
    RegisterProcedure(QStringLiteral("dbo.spViewInventoryTranEntriesForTran"), {Int("@InvTranID")}, [=](ProcContext& c) {
        // Entry IDs rise with each insert, so this shows the entries in the order they were added.
        c.Select(entryColumns + QStringLiteral("where e.InvTranID = ? order by e.InvTranEntryID"), {c.Arg(QStringLiteral("@InvTranID"))},
                 entryTypes);
    });
    RegisterProcedure(QStringLiteral("dbo.spGetInventoryTranEntry"), {Int("@InvTranEntryID")}, [](ProcContext& c) {
        // Some columns go by other names than in the list: EntityID is DestEntityID here,
        // CtrLeaseActiveDT is ContractLeaseActiveDate, and the reason's Description is Reason.
        c.Select(QStringLiteral("select e.InvTranEntryID, e.DescID, r.Description as Reason, e.EntityID as DestEntityID, e.InventoryID, "
                                "i.SerialNo, e.InvTranID, e.HardwareContractID, e.CtrLeaseActiveDT as ContractLeaseActiveDate, "
                                "coalesce(s.Allocatable, 0) as Allocatable, e.InTransit, s.description as StockDescr "
                                "from dbo.InventoryTranEntry e left join dbo.Inventory i on i.InventoryID = e.InventoryID "
                                "left join dbo.InventoryTranEntryDesc r on r.DescID = e.DescID left join dbo.Stock s on s.stockID = i.StockID "
                                "where e.InvTranEntryID = ?"),
                 {c.Arg(QStringLiteral("@InvTranEntryID"))},
                 {IntColumn("InvTranEntryID"), IntColumn("DescID"), TextColumn("Reason"), IntColumn("DestEntityID"),
                  IntColumn("InventoryID"), TextColumn("SerialNo"), IntColumn("InvTranID"), IntColumn("HardwareContractID"),
                  DateColumn("ContractLeaseActiveDate"), BitColumn("Allocatable"), BitColumn("InTransit"), TextColumn("StockDescr")});
    });

    // Runs the checks first, then moves the item, then stores the entry. The checks read the
    // item's current account and its earlier entries, both of which the later steps change, so
    // they can't be put after them.
    RegisterProcedure(QStringLiteral("dbo.spInsertInventoryTranEntriesForTran"),
                      {Int("@InventoryID"), Int("@DescID").Opt(), Int("@InvTranID"), Int("@EntityID").Opt(),
                       Int("@HardwareContractID").Opt(), DateTime("@CtrLeaseActiveDT").Opt(), Bit("@InTransit").Opt(false),
                       Int("@InvTranEntryID").Output().Opt(), Bit("@Faulty").Opt(false)},
                      [](ProcContext& c) {
                          // A new transaction, Move Inventory, an item's opening move from its
                          // form, and a contract's save returning or transferring its SIM.
                          RequireAnySessionViewPermission(c, {NewInventoryTransactionPermission, MoveInventoryPermission,
                                                              ContractSavePermission, CloneContractPermission},
                                                          MoveInventoryRefusal);
                          const QVariant tran = c.Arg(QStringLiteral("@InvTranID"));
                          // Raises for an unknown header, which the grouping and transfer checks
                          // below take as settled.
                          const QVariant destination = InventoryTranDestination(c, tran);
                          const QVariant item = c.Arg(QStringLiteral("@InventoryID"));
                          const QVariant entity = IdOrNull(c, QStringLiteral("@EntityID"));
                          InventoryTranCheckGrouping(c, entity, destination);
                          // Must come before the move: afterwards the item stands at the
                          // destination and would no longer be found at the source.
                          InventoryTranCheckTransfer(c, tran, item);
                          InventoryTranCheckWrittenOff(c, item);
                          const bool inTransit = c.ArgBool(QStringLiteral("@InTransit"));
                          const bool faulty = c.ArgBool(QStringLiteral("@Faulty"));
                          // Comes before the entry is written, so an unknown item raises here and
                          // gets no entry.
                          InventoryTranMoveItem(c, item, destination, entity, inTransit, faulty);
                          // Stores the same grouping and flags the item has just been given, so
                          // item and latest entry agree.
                          c.Exec(QStringLiteral("insert into dbo.InventoryTranEntry (InvTranID, InventoryID, DescID, EntityID, "
                                                "HardwareContractID, CtrLeaseActiveDT, InTransit, Faulty) values (?, ?, ?, ?, ?, ?, ?, ?)"),
                                 {tran, item, IdOrNull(c, QStringLiteral("@DescID")), entity, IdOrNull(c, QStringLiteral("@HardwareContractID")),
                                  c.Arg(QStringLiteral("@CtrLeaseActiveDT")), inTransit ? 1 : 0, faulty ? 1 : 0});
                          // Read directly after the insert, since another insert in between would
                          // replace the identity.
                          c.SetOutput(QStringLiteral("@InvTranEntryID"), c.LastIdentity());
                      });

    // Changes an entry in place and adds none. @InTransit and @Faulty default to false, so a call
    // that leaves them out marks the item as received and not faulty.
    RegisterProcedure(QStringLiteral("dbo.spUpdateInventoryTranEntriesForTran"),
                      {Int("@InvTranEntryID"), Int("@InventoryID"), Int("@DescID").Opt(), Int("@InvTranID"), Int("@EntityID").Opt(),
                       Bit("@InTransit").Opt(false), Bit("@Faulty").Opt(false)},
                      [](ProcContext& c) {
                          // A stored transaction opened from its list (receiving), or saved again by the
                          // windows that made it.
                          RequireAnySessionViewPermission(c, {InventoryTransactionsPermission, NewInventoryTransactionPermission,
                                                              MoveInventoryPermission},
                                                          MoveInventoryRefusal);
                          const QVariant entry = c.Arg(QStringLiteral("@InvTranEntryID"));
                          const QVariant tran = c.Arg(QStringLiteral("@InvTranID"));
                          const QVariant item = c.Arg(QStringLiteral("@InventoryID"));
                          // All three IDs must meet in one row. The transaction decides the
                          // destination and the item decides which inventory row is changed, so a
                          // mismatched set would move an item by another entry's header.
                          if (c.Scalar(QStringLiteral("select count(*) from dbo.InventoryTranEntry where InvTranEntryID = ? and InvTranID = ? "
                                                      "and InventoryID = ?"),
                                       {entry, tran, item})
                                  .toInt()
                              == 0)
                              c.RaiseError(QStringLiteral("Inventory transaction entry %1 does not exist.").arg(entry.toString()));
                          const QVariant destination = InventoryTranDestination(c, tran);
                          const QVariant entity = IdOrNull(c, QStringLiteral("@EntityID"));
                          // The grouping may have changed since the entry was stored, so it is
                          // checked against the destination again.
                          InventoryTranCheckGrouping(c, entity, destination);
                          const bool inTransit = c.ArgBool(QStringLiteral("@InTransit"));
                          const bool faulty = c.ArgBool(QStringLiteral("@Faulty"));
                          // HardwareContractID and CtrLeaseActiveDT are not parameters of this
                          // procedure and keep the values the insert gave them.
                          c.Exec(QStringLiteral("update dbo.InventoryTranEntry set DescID = ?, EntityID = ?, InTransit = ?, Faulty = ? "
                                                "where InvTranEntryID = ?"),
                                 {IdOrNull(c, QStringLiteral("@DescID")), entity, inTransit ? 1 : 0, faulty ? 1 : 0, entry});
                          // Only the item's latest move speaks for where it is.
                          const QVariant latest = c.Scalar(QStringLiteral("select max(InvTranEntryID) from dbo.InventoryTranEntry "
                                                                          "where InventoryID = ?"),
                                                           {item});
                          // If an item has entries 10 and 14, saving 10 again changes that entry
                          // alone, while saving 14 updates the item as well. Without the test,
                          // saving 10 would pull the item back to the older destination.
                          if (latest.toInt() == entry.toInt())
                              InventoryTranMoveItem(c, item, destination, entity, inTransit, faulty);
                      });
}
