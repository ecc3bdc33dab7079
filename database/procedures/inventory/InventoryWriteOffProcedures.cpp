// Procedures of the write-off list and the SIM codes' reveal: an item's
// holder, grouping, service and write-off status, the write-off reasons, and
// the reveal that checks the acting user's right, logs the reveal and returns
// the stored (sealed) codes.
#include "InventoryRecordsDatabase.h"
#include "database/procedures/shell/ViewPermissionProcedures.h"
#include "database/engine/ProcToolkit.h"

using namespace dbengine;
using namespace dbengine::proc;

namespace {
constexpr int RevealSimCodesPermission = 481;
} // namespace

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
