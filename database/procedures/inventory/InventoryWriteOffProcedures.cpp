// Procedures of the write-off list and the SIM codes' reveal: an item's
// holder, grouping, service and write-off status, the write-off reasons, the
// write-off and its restore, and the reveal that checks the acting user's
// right, logs the reveal and returns the stored (sealed) codes.
//
// A write-off or restore acts for the session's user, who must hold the
// list's right and the action's. Each item changes in one conditional
// update: it must still be in the state the list showed (not written off,
// or written off) and, when the caller names them, at the account the list
// showed, so of a write-off and a transfer racing for one item exactly one
// wins; the loser's call changes nothing and names the item.
#include "InventoryRecordsDatabase.h"
#include "database/procedures/shell/ViewPermissionProcedures.h"
#include "dbengine/ProcToolkit.h"

#include <QSet>
#include <algorithm>
#include <vector>

using namespace dbengine;
using namespace dbengine::proc;

namespace {
constexpr int RevealSimCodesPermission = 481;
constexpr int WriteOffListPermission = 219;
constexpr int WriteOffPermission = 220;
constexpr int RestoreWrittenOffPermission = 238;

struct TWriteOffAction {
    int Permission;
    QString Refusal;          // without the right
    QString StateRefusal;     // %1: the item
    QString Update;           // the item's ID, then its account when one is named, come after the values
    bool WrittenOffBefore;    // the state the list showed
};

QString AccountText(ProcContext& c, const QVariant& CustID)
{
    const db::RowStore row = c.Query(QStringLiteral("select coalesce(AcctName, '') || '(' || coalesce(AcctNo, '') || ')' "
                                                    "from dbo.Customer where CustID = ?"),
                                     {CustID});
    if (row.RowCount() == 0)
        return CustID.toInt() > 0 ? CustID.toString() : QStringLiteral("(none)");
    return row.Value(0, 0).toString();
}

// Each item once, with the account the caller saw it at (NULL: not named).
std::vector<std::pair<QVariant, QVariant>> ListedItems(ProcContext& c)
{
    const QVariantList ids = IdListArg(c, QStringLiteral("@InventoryIds"));
    const QVariantList accounts = IdListArg(c, QStringLiteral("@CustIDs"));
    if (!accounts.isEmpty() && accounts.size() != ids.size())
        c.RaiseError(QStringLiteral("The list names %1 inventory items but %2 accounts.").arg(ids.size()).arg(accounts.size()));
    std::vector<std::pair<QVariant, QVariant>> items;
    QSet<qint64> seen;
    for (qsizetype i = 0; i < ids.size(); ++i) {
        if (seen.contains(ids[i].toLongLong()))
            continue;
        seen.insert(ids[i].toLongLong());
        items.emplace_back(ids[i], accounts.isEmpty() ? QVariant() : accounts[i]);
    }
    return items;
}

void ChangeWriteOff(ProcContext& c, const TWriteOffAction& Action, const QVariantList& Values)
{
    const auto items = ListedItems(c);
    if (items.empty())
        return;
    const int contact = c.GetSession().ContextContactId();
    if (!HoldsViewPermission(c, contact, WriteOffListPermission) || !HoldsViewPermission(c, contact, Action.Permission))
        c.RaiseError(Action.Refusal);
    for (const auto& [item, account] : items) {
        QVariantList values = Values;
        values << item;
        QString sql = Action.Update + QStringLiteral(" where InventoryID = ? and coalesce(WriteOffStatusID, 0) %1 %2")
                                          .arg(Action.WrittenOffBefore ? QStringLiteral("=") : QStringLiteral("<>"))
                                          .arg(InventoryWrittenOffStatus);
        // An account below 1: the list showed the item at none.
        if (!account.isNull()) {
            sql += QStringLiteral(" and coalesce(CurrentCustID, 0) = ?");
            values << std::max(account.toInt(), 0);
        }
        if (c.Exec(sql, values) == 1)
            continue;
        // Nothing changed: say why, and the whole list stays as it was.
        const db::RowStore now = c.Query(QStringLiteral("select coalesce(WriteOffStatusID, 0), CurrentCustID from dbo.Inventory "
                                                        "where InventoryID = ?"),
                                         {item});
        if (now.RowCount() == 0)
            c.RaiseError(QStringLiteral("Inventory item %1 does not exist.").arg(item.toString()));
        const bool writtenOff = now.Value(0, 0).toInt() == InventoryWrittenOffStatus;
        if (writtenOff != Action.WrittenOffBefore)
            c.RaiseError(Action.StateRefusal.arg(InventoryItemText(c, item)));
        c.RaiseError(QStringLiteral("%1 is no longer at account %2; it is at account %3 now.")
                         .arg(InventoryItemText(c, item), AccountText(c, account), AccountText(c, now.Value(0, 1))));
    }
}

QVariant Acting(ProcContext& c)
{
    const int contact = c.GetSession().ContextContactId();
    return contact > 0 ? QVariant(contact) : QVariant();
}
} // namespace

QString InventoryItemText(ProcContext& c, const QVariant& Item)
{
    const QString serial = c.Scalar(QStringLiteral("select SerialNo from dbo.Inventory where InventoryID = ?"), {Item}).toString();
    return serial.isEmpty() ? QStringLiteral("Inventory item %1").arg(Item.toString())
                            : QStringLiteral("Inventory item %1 (S/N %2)").arg(Item.toString(), serial);
}

void RegisterInventoryWriteOffProcedures()
{
    // The item's holder and grouping now, and the OUT service of its open
    // hardware-contract allocation (empty when it has none).
    RegisterProcedure(QStringLiteral("dbo.spViewInventoryItemAllocationDetail"), {Int("@InventoryID"), DateTime("@AsOnDate").Opt()},
                      [](ProcContext& c) {
                          c.Select(QStringLiteral(
                                       "select i.SerialNo, i.CurrentCustID as CustID, cu.AcctName, i.EntityID, e.Description as Grouping, "
                                       "ct.OutServiceID, sv.Description as OutService, i.StockID, s.description as StockDescr, "
                                       "coalesce(i.WriteOffStatusID, 0) as WriteOffStatusID, "
                                       "case when i.WriteOffStatusID = 2 then 'Written Off' else 'Not Written Off' end as WriteOffStatus "
                                       "from dbo.Inventory i left join dbo.Customer cu on cu.CustID = i.CurrentCustID "
                                       "left join dbo.CustomerEntity e on e.ID = i.EntityID left join dbo.Stock s on s.stockID = i.StockID "
                                       "left join dbo.ContractLease l on l.Id = (select max(x.Id) from dbo.ContractLease x where "
                                       "x.InventoryID = i.InventoryID and x.ActiveDate <= coalesce(?, getdate()) and (x.DisconDate is null "
                                       "or x.DisconDate > coalesce(?, getdate()))) "
                                       "left join dbo.Contract ct on ct.ContractID = l.ContractID "
                                       "left join dbo.Service sv on sv.serviceID = ct.OutServiceID where i.InventoryID = ?"),
                                   {c.Arg(QStringLiteral("@AsOnDate")), c.Arg(QStringLiteral("@AsOnDate")), c.Arg(QStringLiteral("@InventoryID"))},
                                   {TextColumn("SerialNo"), IntColumn("CustID"), TextColumn("AcctName"), IntColumn("EntityID"),
                                    TextColumn("Grouping"), IntColumn("OutServiceID"), TextColumn("OutService"), IntColumn("StockID"),
                                    TextColumn("StockDescr"), IntColumn("WriteOffStatusID"), TextColumn("WriteOffStatus")});
                      });

    // @contactID is the client's; the engine records the session's user.
    RegisterProcedure(QStringLiteral("dbo.spWriteOffInventory"),
                      {Memo("@InventoryIds"), Int("@contactID").Opt(), Memo("@notes").Opt(), DateTime("@timeStamped").Opt(),
                       Int("@WriteOffReasonId").Opt(), Memo("@CustIDs").Opt(QString())},
                      [](ProcContext& c) {
                          ChangeWriteOff(c,
                                         {WriteOffPermission, QStringLiteral("You do not have permission to write off inventory items."),
                                          QStringLiteral("%1 is written off already."),
                                          QStringLiteral("update dbo.Inventory set WriteOffStatusID = ?, WriteOffReasonID = ?, WriteOffNote = ?, "
                                                         "WrittenOffDate = coalesce(?, getdate()), WrittenOffByContactID = ?"),
                                          false},
                                         {InventoryWrittenOffStatus, IdOrNull(c, QStringLiteral("@WriteOffReasonId")),
                                          c.Arg(QStringLiteral("@notes")), c.Arg(QStringLiteral("@timeStamped")), Acting(c)});
                      });
    RegisterProcedure(QStringLiteral("dbo.spRestoreWrittenOffInventory"),
                      {Memo("@InventoryIds"), Int("@contactID").Opt(), Memo("@notes").Opt(), DateTime("@timeStamped").Opt(),
                       Memo("@CustIDs").Opt(QString())},
                      [](ProcContext& c) {
                          ChangeWriteOff(c,
                                         {RestoreWrittenOffPermission,
                                          QStringLiteral("You do not have permission to restore written-off inventory items."),
                                          QStringLiteral("%1 is not written off."),
                                          QStringLiteral("update dbo.Inventory set WriteOffStatusID = null, WriteOffReasonID = null, "
                                                         "WriteOffNote = ?, WrittenOffDate = null, WrittenOffByContactID = null"),
                                          true},
                                         {c.Arg(QStringLiteral("@notes"))});
                      });

    RegisterProcedure(QStringLiteral("dbo.spViewWriteOffReasons"), {}, [](ProcContext& c) {
        c.Select(QStringLiteral("select id, Description from dbo.WriteOffReason order by Description"), {},
                 {IntColumn("id"), TextColumn("Description")});
    });

    // Refused without the reveal right; every allowed call is logged.
    RegisterProcedure(QStringLiteral("dbo.spLogInventoryPukAndPinRevealed"), {Int("@InventoryId")}, [](ProcContext& c) {
        const int contact = c.GetSession().ContextContactId();
        const QVariant item = c.Arg(QStringLiteral("@InventoryId"));
        if (!HoldsViewPermission(c, contact, RevealSimCodesPermission))
            c.RaiseError(QStringLiteral("You do not have permission to reveal the PIN and PUK codes."));
        RequireRow(c, QStringLiteral("select 1 from dbo.Inventory where InventoryID = ?"), {item}, QStringLiteral("Inventory item %1 does not exist.").arg(item.toString()));
        c.Exec(QStringLiteral("insert into dbo.InventoryPinPukReveal (InventoryID, ContactID, RevealedDT) values (?, ?, getdate())"),
               {item, contact > 0 ? QVariant(contact) : QVariant()});
        c.Select(QStringLiteral("select Pin1, Puk1, Pin2, Puk2 from dbo.Inventory where InventoryID = ?"), {item},
                 {TextColumn("Pin1"), TextColumn("Puk1"), TextColumn("Pin2"), TextColumn("Puk2")});
    });
}
