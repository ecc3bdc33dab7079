// Procedures of the groupings inside a customer: the customer's groupings,
// the groupings with their contracts and inventory items, insert, rename,
// delete, the lookup by description, and the moves of a contract or an
// inventory item into a grouping.
//
// Rules the server keeps: a grouping belongs to one existing customer and has
// a description; a contract or an item moves only into a grouping of its own
// customer; a grouping that still holds contracts or items (shown or not) is
// not deleted.
#include "GroupingsDatabase.h"
#include "dbengine/ProcToolkit.h"

using namespace dbengine;
using namespace dbengine::proc;

namespace {

// Declared width of @Description in the insert, the rename and the lookup; keep it shared, so that
// a description that can be saved can also be searched for in full.
constexpr int GroupingDescriptionSize = 50;

// Returns the trimmed @Description, so "  Floor 2 " is stored as "Floor 2". A null and a text of
// blanks only are both refused. Insert and rename both go through here, which keeps the stored
// descriptions free of outer blanks; the lookup by description trims its argument for the same
// reason.
QString GroupingDescriptionArg(ProcContext& c)
{
    const QString description = c.ArgStr(QStringLiteral("@Description")).trimmed();
    if (c.IsNull(QStringLiteral("@Description")) || description.isEmpty())
        c.RaiseError(QStringLiteral("A grouping must have a description."));
    return description;
}

// Raises an error unless @CustID names an existing customer. The null test comes first and
// short-circuits, so the count runs only for a real value.
void GroupingCheckCustomer(ProcContext& c)
{
    if (c.IsNull(QStringLiteral("@CustID"))
        || c.Scalar(QStringLiteral("select count(*) from dbo.Customer where CustID = ?"), {c.Arg(QStringLiteral("@CustID"))})
                   .toInt()
               == 0)
        c.RaiseError(QStringLiteral("Customer %1 does not exist.").arg(c.ArgStr(QStringLiteral("@CustID"))));
}

// Moves one row of `table` (keyed by `keyColumn`, its customer in
// `custColumn`) into the grouping @EntityID; a null grouping takes it out of
// every grouping.
void MoveIntoGrouping(ProcContext& c, const QString& table, const QString& keyColumn, const QString& custColumn,
                      const QString& keyArg, const QString& what)
{
    // The key stays a bound value throughout; only table and column names are put into the SQL
    // text, because identifiers cannot be bound. The two callers pass those names as literals, and
    // they must never come from an argument.
    const QVariant key = c.Arg(keyArg);
    // For a contract this becomes "select CustID from dbo.Contract where ContractID = ?". The
    // single column fetched is the row's customer, which is compared with the grouping's owner
    // further down.
    const db::RowStore row = c.Query(QStringLiteral("select %1 from dbo.%2 where %3 = ?").arg(custColumn, table, keyColumn), {key});
    // This has to come before row.Value(0, 0) is read, since an empty result has no first row.
    if (c.IsNull(keyArg) || row.RowCount() == 0)
        c.RaiseError(QStringLiteral("%1 %2 does not exist.").arg(what, c.ArgStr(keyArg)));
    // A null here skips both grouping checks, and the update then writes null, which takes the row
    // out of its grouping.
    const QVariant entity = IdOrNull(c, QStringLiteral("@EntityID"));
    if (!entity.isNull()) {
        // The owner serves two checks: null means that there is no such grouping, and any other
        // value must equal the row's customer.
        const QVariant owner = c.Scalar(QStringLiteral("select CustID from dbo.CustomerEntity where ID = ?"), {entity});
        if (owner.isNull())
            c.RaiseError(QStringLiteral("Grouping %1 does not exist.").arg(entity.toInt()));
        // A contract of customer 9 cannot go into a grouping of customer 7: 7 differs from 9, and
        // the error leaves the row as it was. A row without a customer reads as 0 here, so it does
        // not match a grouping of a real customer either.
        if (owner.toInt() != row.Value(0, 0).toInt())
            c.RaiseError(QStringLiteral("Grouping %1 belongs to another customer than %2 %3.")
                             .arg(QString::number(entity.toInt()), what.toLower(), key.toString()));
    }
    // Bound in the order of the placeholders: the new grouping first, then the key.
    c.Exec(QStringLiteral("update dbo.%1 set EntityID = ? where %2 = ?").arg(table, keyColumn), {entity, key});
}

} // namespace

void RegisterGroupingsProcedures()
{
    // The ID as second sort key keeps groupings with equal descriptions in a stable order.
    RegisterProcedure(QStringLiteral("dbo.spViewEntityForCustomer"), {Int("@custid")}, [](ProcContext& c) {
        c.Select(QStringLiteral("select ID, Description from dbo.CustomerEntity where CustID = ? order by Description, ID"),
                 {c.Arg(QStringLiteral("@custid"))});
    });

    // One row per item, the rows of one grouping together; every grouping
    // also has one row without an item, so that an empty one is listed.
    // A contract counts as disconnected from its disconnection date on.
    RegisterProcedure(QStringLiteral("dbo.spViewEntityItemsForCustomer"),
                      {Int("@custID"), Bit("@showDisconnectedContracts").Opt(false)}, [](ProcContext& c) {
                          const QVariant cust = c.Arg(QStringLiteral("@custID"));
                          // Affects contracts only; inventory items are listed whatever its value.
                          const bool showDisconnected = c.ArgBool(QStringLiteral("@showDisconnectedContracts"));
                          // Three selects are stacked and sorted together. Kind puts a grouping's
                          // own row (0) before its contracts (1) and its inventory items (2), and
                          // ID ahead of Kind keeps two groupings with the same description apart.
                          // Kind and ItemID only sort and are not returned. With the flag off, a
                          // contract disconnected yesterday is left out, while one ending tomorrow
                          // is listed with its activation date; with the flag on, the first one
                          // shows "Discon" and its date. The joins also compare the customer, so a
                          // contract or item that now belongs to another customer is not listed.
                          // ?1 is bound once and used in all three selects.
                          c.Select(QStringLiteral(R"(
            select ID, EntityDesc, ContractID, InventoryID, ItemDesc, ItemDate, ItemDesc2 from (
              select e.ID, e.Description as EntityDesc, null as ContractID, null as InventoryID, null as ItemDesc,
                     null as ItemDate, null as ItemDesc2, 0 as Kind, 0 as ItemID
                from dbo.CustomerEntity e where e.CustID = ?1
              union all
              select e.ID, e.Description, k.ContractID, null, coalesce(s.Description, 'Contract ' || k.ContractID),
                     case when k.DisconDate is not null and k.DisconDate <= getdate()
                          then 'Discon ' || strftime('%Y/%m/%d', k.DisconDate)
                          when k.ActiveDate is null then 'Not active'
                          else strftime('%Y/%m/%d', k.ActiveDate) end,
                     null, 1, k.ContractID
                from dbo.CustomerEntity e
                join dbo.Contract k on k.EntityID = e.ID and k.CustID = e.CustID
                left join dbo.Service s on s.serviceID = k.OutServiceID
               where e.CustID = ?1 and (?2 = 1 or k.DisconDate is null or k.DisconDate > getdate())
              union all
              select e.ID, e.Description, null, i.InventoryID, coalesce(st.description, ''),
                     strftime('%Y/%m/%d', i.Timestamped), i.SerialNo, 2, i.InventoryID
                from dbo.CustomerEntity e
                join dbo.Inventory i on i.EntityID = e.ID and i.CurrentCustID = e.CustID
                left join dbo.Stock st on st.stockID = i.StockID
               where e.CustID = ?1)
            order by EntityDesc, ID, Kind, ItemID)"),
                                   {cust, showDisconnected ? 1 : 0},
                                   {IntColumn("ID"), TextColumn("EntityDesc"), IntColumn("ContractID"), IntColumn("InventoryID"),
                                    TextColumn("ItemDesc"), TextColumn("ItemDate"), TextColumn("ItemDesc2")});
                      });

    // The customer is checked before the description, so a call with both wrong reports the
    // customer. Nothing is written until both checks have passed.
    RegisterProcedure(QStringLiteral("dbo.spInsertEntity"),
                      {Int("@CustID"), Text("@Description", GroupingDescriptionSize), Int("@EntityID").Output().Opt()},
                      [](ProcContext& c) {
                          GroupingCheckCustomer(c);
                          const QString description = GroupingDescriptionArg(c);
                          c.Exec(QStringLiteral("insert into dbo.CustomerEntity (CustID, Description) values (?, ?)"),
                                 {c.Arg(QStringLiteral("@CustID")), description});
                          // Read straight after the insert, because another insert in between
                          // would change the last identity.
                          c.SetOutput(QStringLiteral("@EntityID"), c.LastIdentity());
                      });

    // Changes only the description; @CustID is part of the condition and never written.
    RegisterProcedure(QStringLiteral("dbo.spUpdateEntity"),
                      {Int("@EntityID"), Int("@CustID"), Text("@Description", GroupingDescriptionSize)}, [](ProcContext& c) {
                          const QString description = GroupingDescriptionArg(c);
                          // ID and customer must both match. A grouping of another customer
                          // therefore updates 0 rows and is reported as missing, the same as an
                          // unknown ID.
                          if (c.Exec(QStringLiteral("update dbo.CustomerEntity set Description = ? where ID = ? and CustID = ?"),
                                     {description, c.Arg(QStringLiteral("@EntityID")), c.Arg(QStringLiteral("@CustID"))})
                              == 0)
                              c.RaiseError(QStringLiteral("Grouping %1 of customer %2 does not exist.")
                                               .arg(c.ArgStr(QStringLiteral("@EntityID")), c.ArgStr(QStringLiteral("@CustID"))));
                      });

    RegisterProcedure(QStringLiteral("dbo.spDeleteEntity"), {Int("@EntityID")}, [](ProcContext& c) {
        const QVariant id = c.Arg(QStringLiteral("@EntityID"));
        // Adds both counts, so 2 contracts and 1 inventory item give 3. Neither count looks at the
        // disconnection date or the customer, so contracts that spViewEntityItemsForCustomer
        // leaves out still block the delete.
        const int held = c.Scalar(QStringLiteral("select (select count(*) from dbo.Contract where EntityID = ?1) + "
                                                 "(select count(*) from dbo.Inventory where EntityID = ?1)"),
                                  {id})
                             .toInt();
        if (held > 0)
            c.RaiseError(QStringLiteral("Grouping %1 still holds %2 contract(s) or inventory item(s).")
                             .arg(QString::number(id.toInt()), QString::number(held)));
        // Reached only when nothing points to the grouping any more, so no contract or item keeps
        // the ID of a deleted one. An unknown ID holds nothing, deletes nothing and raises no
        // error.
        c.Exec(QStringLiteral("delete from dbo.CustomerEntity where ID = ?"), {id});
    });

    // A contract's customer is in CustID. A null @EntityID takes the contract out of its grouping.
    RegisterProcedure(QStringLiteral("dbo.spUpdateContractEntityItem"), {Int("@ContractID"), Int("@EntityID")}, [](ProcContext& c) {
        MoveIntoGrouping(c, QStringLiteral("Contract"), QStringLiteral("ContractID"), QStringLiteral("CustID"),
                         QStringLiteral("@ContractID"), QStringLiteral("Contract"));
    });

    // An inventory item's customer is in CurrentCustID, so the item must go into a grouping of the
    // customer who has it now.
    RegisterProcedure(QStringLiteral("dbo.spUpdateInventoryEntityItem"), {Int("@InventoryID"), Int("@EntityID")},
                      [](ProcContext& c) {
                          MoveIntoGrouping(c, QStringLiteral("Inventory"), QStringLiteral("InventoryID"),
                                           QStringLiteral("CurrentCustID"), QStringLiteral("@InventoryID"),
                                           QStringLiteral("Inventory item"));
                      });

    // The first grouping of the customer with that description (compared as
    // the server compares text), in @EntityID with @Description as stored;
    // when there is none both come back as they were sent.
    RegisterProcedure(QStringLiteral("dbo.spGetCustomerEntityByDescription"),
                      {Int("@custID"), Text("@Description", GroupingDescriptionSize).Output(), Int("@EntityID").Output().Opt()},
                      [](ProcContext& c) {
                          // Descriptions need not be unique within a customer, so the lowest ID
                          // wins: with groupings 4 and 9 both called "Office", 4 is returned. The
                          // argument is trimmed because the stored descriptions were trimmed when
                          // saved.
                          const db::RowStore row = c.Query(QStringLiteral("select ID, Description from dbo.CustomerEntity "
                                                                          "where CustID = ? and Description = ? order by ID limit 1"),
                                                           {c.Arg(QStringLiteral("@custID")),
                                                            c.ArgStr(QStringLiteral("@Description")).trimmed()});
                          // No match is an ordinary outcome and not an error; returning before
                          // SetOutput leaves both arguments untouched.
                          if (row.RowCount() == 0)
                              return;
                          c.SetOutput(QStringLiteral("@EntityID"), row.Value(0, 0));
                          c.SetOutput(QStringLiteral("@Description"), row.Value(0, 1));
                      });
}
