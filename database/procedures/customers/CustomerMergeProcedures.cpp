// The delete and the merge of customers. Both work over every column that
// holds a customer's ID, found in the catalogue, so that a table added later
// is neither orphaned by a delete nor left behind by a merge.
#include "CustomerRecordDatabase.h"
#include "database/procedures/shell/ViewPermissionProcedures.h"
#include "dbengine/ProcToolkit.h"

#include <QSet>

using namespace dbengine;
using namespace dbengine::proc;

// Named, so that nothing here meets a helper of another procedure file.
namespace custmerge {

// The workbench's Delete and Merge.
constexpr int DeletePermission = 119;
constexpr int MergePermission = 120;

struct CustomerKey {
    QString Table;
    QString Column;
};

// Columns named CustID, or ending in it, other than a table's own key and the
// key of the customer statuses' lookup.
std::vector<CustomerKey> CustomerKeys(ProcContext& c)
{
    const db::RowStore rows = c.Query(QStringLiteral(
        "select m.name, p.name, p.pk, (select count(*) from pragma_table_info(m.name, 'dbo') k where k.pk > 0) "
        "from dbo.sqlite_master m join pragma_table_info(m.name, 'dbo') p "
        "where m.type = 'table' and lower(p.name) like '%custid' and lower(m.name) <> 'customer' "
        "and lower(p.name) <> 'statuscustid' order by m.name, p.cid"));
    std::vector<CustomerKey> keys;
    for (int r = 0; r < rows.RowCount(); ++r) {
        const QString column = rows.Value(r, 1).toString();
        const bool ownKey = rows.Int(r, 2) == 1 && rows.Int(r, 3) == 1;
        if (ownKey && column.compare(QLatin1String("CustID"), Qt::CaseInsensitive) != 0)
            continue;
        keys.push_back({rows.Value(r, 0).toString(), column});
    }
    return keys;
}

QString Lower(const QString& table) { return table.toLower(); }

// Facts of the account itself, one set per customer: the kept account's set
// stands; the duplicate's is taken over only where the kept one has none.
const QSet<QString> AccountFacts{
    QStringLiteral("customerlinkcusttype"), QStringLiteral("custlinkstatus"), QStringLiteral("custtaskfilter"),
    QStringLiteral("bpagreement"), QStringLiteral("custtrafficflags"), QStringLiteral("custavailabletrunkport"),
    QStringLiteral("custscannedtrunk"), QStringLiteral("custcallrouting"), QStringLiteral("custpbxoption"),
    QStringLiteral("customergeocoding"), QStringLiteral("businesspartnerbillingcustomise")};

// Settings and links that go with the customer when it is deleted.
const QSet<QString> OwnedRows{
    QStringLiteral("custoutservicecharge"), QStringLiteral("custtarifftypemaxdiscount"), QStringLiteral("import_cust"),
    QStringLiteral("custpabxmodel"), QStringLiteral("custpabxtechnician"), QStringLiteral("custcustgroup"),
    QStringLiteral("profdatacust"), QStringLiteral("billingreportrecipient"), QStringLiteral("viewpermcust"),
    QStringLiteral("custaccountrelationship")};

// The customer's history: its task links. A completed task linked to this
// customer alone goes with it (the "Record Created" task of its first save
// among them); a task shared with other customers only loses the link. Open
// tasks of its own refuse the delete.
const QString HistoryLinks = QStringLiteral("taskcust");
constexpr int TaskComplete = 4;

bool GoesWithTheCustomer(const QString& table)
{
    return AccountFacts.contains(Lower(table)) || OwnedRows.contains(Lower(table)) || Lower(table) == HistoryLinks;
}

QString OwnTasks()
{
    return QStringLiteral("select tc.TaskID from dbo.TaskCust tc where tc.CustID = ? and not exists "
                          "(select 1 from dbo.TaskCust o where o.TaskID = tc.TaskID and o.CustID <> ?)");
}

QStringList OpenOwnTasks(ProcContext& c, int cust)
{
    const db::RowStore rows = c.Query(QStringLiteral("select TaskID from dbo.Task where TaskID in (%1) "
                                                     "and coalesce(StatusID, 0) <> ? order by TaskID")
                                          .arg(OwnTasks()),
                                      {cust, cust, TaskComplete});
    QStringList ids;
    for (int r = 0; r < rows.RowCount(); ++r)
        ids << rows.Value(r, 0).toString();
    return ids;
}

// A task that a remaining task names as its parent stays, and so do its own
// parents, so that no task points at a removed one.
void DeleteOwnHistory(ProcContext& c, int cust)
{
    const QString removed = QStringLiteral(
        "with recursive own(TaskID) as (%1), "
        "kept(TaskID) as (select t.TaskParentID from dbo.Task t where t.TaskParentID in (select TaskID from own) "
        "and t.TaskID not in (select TaskID from own) "
        "union select p.TaskParentID from dbo.Task p join kept k on p.TaskID = k.TaskID "
        "where p.TaskParentID in (select TaskID from own)) "
        "select TaskID from own where TaskID not in (select TaskID from kept where TaskID is not null)")
                                .arg(OwnTasks());
    const db::RowStore rows = c.Query(removed, {cust, cust});
    QVariantList ids;
    for (int r = 0; r < rows.RowCount(); ++r)
        ids << rows.Value(r, 0);
    if (ids.isEmpty())
        return;
    c.Exec(QStringLiteral("delete from dbo.TaskNote where TaskID in (%1)").arg(Placeholders(ids.size())), ids);
    c.Exec(QStringLiteral("delete from dbo.Task where TaskID in (%1)").arg(Placeholders(ids.size())), ids);
}

// What the delete's refusal calls the rows that still hang off a customer.
QString DependentName(const QString& table)
{
    static const QHash<QString, QString> names{
        {QStringLiteral("contract"), QStringLiteral("contracts")},
        {QStringLiteral("customerentity"), QStringLiteral("groupings")},
        {QStringLiteral("custcontact"), QStringLiteral("persons")},
        {QStringLiteral("inventory"), QStringLiteral("stock items")},
        {QStringLiteral("inventorytran"), QStringLiteral("stock transactions")},
        {QStringLiteral("stocksupplier"), QStringLiteral("stock types it supplies")},
        {QStringLiteral("attachments"), QStringLiteral("attachments")},
        {QStringLiteral("bill"), QStringLiteral("bills")},
        {QStringLiteral("custprepayment"), QStringLiteral("prepayments")},
        {QStringLiteral("custcug"), QStringLiteral("closed user groups")},
        {QStringLiteral("technicianlog"), QStringLiteral("technician log entries")},
        {QStringLiteral("custbandwidth"), QStringLiteral("bandwidth records")},
        {QStringLiteral("office"), QStringLiteral("offices whose regional stock account it is")}};
    return names.value(Lower(table), QStringLiteral("rows in %1").arg(table));
}

QString JoinedWithAnd(const QStringList& parts)
{
    if (parts.size() < 2)
        return parts.join(QString());
    return parts.mid(0, parts.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" and ") + parts.last();
}

bool HasRows(ProcContext& c, const CustomerKey& key, int cust)
{
    return c.Scalar(QStringLiteral("select count(*) from dbo.%1 where %2 = ?").arg(QuotedName(key.Table), QuotedName(key.Column)), {cust})
               .toInt()
        > 0;
}

void DeleteRows(ProcContext& c, const CustomerKey& key, int cust)
{
    c.Exec(QStringLiteral("delete from dbo.%1 where %2 = ?").arg(QuotedName(key.Table), QuotedName(key.Column)), {cust});
}

// Rows the kept account already holds stay single: the duplicate's copy of
// such a row is dropped.
void MoveRows(ProcContext& c, const CustomerKey& key, int from, int to)
{
    c.Exec(QStringLiteral("update or ignore dbo.%1 set %2 = ? where %2 = ?").arg(QuotedName(key.Table), QuotedName(key.Column)), {to, from});
    DeleteRows(c, key, from);
}

// The pays-for history: the accounts the duplicate paid for are paid for by
// the kept account; the duplicate's own payers are taken over only when the
// kept account has no payment history of its own. A row that would have the
// kept account pay for itself ends the payment instead.
void MergeRelationships(ProcContext& c, int parent, int child)
{
    const QVariant contact = IdOrNull(c, QStringLiteral("@ContactID"));
    c.Exec(QStringLiteral("update dbo.CustAccountRelationship set MasterCustID = case when SlaveCustID = ? then null else ? end, "
                          "ModifiedByID = ? where MasterCustID = ?"),
           {parent, parent, contact, child});
    const bool keptHasPayers =
        c.Scalar(QStringLiteral("select count(*) from dbo.CustAccountRelationship where SlaveCustID = ?"), {parent}).toInt() > 0;
    if (keptHasPayers)
        c.Exec(QStringLiteral("delete from dbo.CustAccountRelationship where SlaveCustID = ?"), {child});
    else
        c.Exec(QStringLiteral("update dbo.CustAccountRelationship set SlaveCustID = ?, ModifiedByID = ? where SlaveCustID = ?"),
               {parent, contact, child});
    c.Exec(QStringLiteral("update dbo.CustAccountRelationship set MasterCustID = null, ModifiedByID = ? "
                          "where SlaveCustID = ? and MasterCustID = ?"),
           {contact, parent, parent});
}

// The duplicates merged away in this session, for the delete that ends the
// merge. A temporary table is the session's own and goes back with a rolled
// back merge.
void RememberMergedAway(ProcContext& c, int cust)
{
    c.Exec(QStringLiteral("create temp table if not exists MergedAwayCustomer (CustID integer primary key)"));
    c.Exec(QStringLiteral("insert or ignore into temp.MergedAwayCustomer (CustID) values (?)"), {cust});
}

bool MergedAway(ProcContext& c, int cust)
{
    return c.Scalar(QStringLiteral("select count(*) from temp.sqlite_master where type = 'table' and name = 'MergedAwayCustomer'")).toInt() > 0
        && c.Scalar(QStringLiteral("select count(*) from temp.MergedAwayCustomer where CustID = ?"), {cust}).toInt() > 0;
}

} // namespace custmerge

void RegisterCustomerMergeProcedures()
{
    using namespace custmerge;
    // Refused while anything but the account's own settings and history hangs
    // off it (contracts, bills, stock, persons, groupings, ...), naming what.
    RegisterProcedure(QStringLiteral("dbo.spCust_Delete"), {Int("@CustID")}, [](ProcContext& c) {
        const int cust = c.ArgInt(QStringLiteral("@CustID"));
        // The duplicate a merge emptied in this session goes with the merge right.
        if (!SessionHoldsViewPermission(c, DeletePermission)
            && !(SessionHoldsViewPermission(c, MergePermission) && MergedAway(c, cust)))
            c.RaiseError(QStringLiteral("You do not have permission to delete customers."));
        const std::vector<CustomerKey> keys = CustomerKeys(c);
        QStringList dependents;
        for (const CustomerKey& key : keys)
            if (!GoesWithTheCustomer(key.Table) && HasRows(c, key, cust) && !dependents.contains(DependentName(key.Table)))
                dependents << DependentName(key.Table);
        if (const QStringList open = OpenOwnTasks(c, cust); !open.isEmpty())
            dependents << QStringLiteral("%1 %2").arg(open.size() == 1 ? QStringLiteral("open task") : QStringLiteral("open tasks"),
                                                     open.join(QStringLiteral(", ")));
        if (!dependents.isEmpty())
            c.RaiseError(QStringLiteral("The customer cannot be deleted while it still has %1.").arg(JoinedWithAnd(dependents)));
        for (const CustomerKey& key : keys)
            if (Lower(key.Table) == HistoryLinks)
                DeleteOwnHistory(c, cust);
        for (const CustomerKey& key : keys)
            DeleteRows(c, key, cust);
        c.Exec(QStringLiteral("delete from dbo.Customer where CustID = ?"), {cust});
        if (MergedAway(c, cust))
            c.Exec(QStringLiteral("delete from temp.MergedAwayCustomer where CustID = ?"), {cust});
    });

    // Everything keyed by the duplicate moves to the kept account; the
    // duplicate itself is deleted by the client afterwards.
    RegisterProcedure(QStringLiteral("dbo.spMergeCustomer"), {Int("@ParentCustID"), Int("@ChildCustID"), Int("@ContactID").Opt()},
                      [](ProcContext& c) {
                          RequireSessionViewPermission(c, MergePermission,
                                                       QStringLiteral("You do not have permission to merge customers."));
                          const int parent = c.ArgInt(QStringLiteral("@ParentCustID"));
                          const int child = c.ArgInt(QStringLiteral("@ChildCustID"));
                          if (parent == child)
                              c.RaiseError(QStringLiteral("An account cannot be merged into itself."));
                          RequireCustomer(c, parent);
                          RequireCustomer(c, child);
                          MergeRelationships(c, parent, child);
                          for (const CustomerKey& key : CustomerKeys(c)) {
                              const QString table = Lower(key.Table);
                              if (table == QLatin1String("custaccountrelationship"))
                                  continue;
                              // Who may see an account is not widened by a merge.
                              if (table == QLatin1String("viewpermcust"))
                                  DeleteRows(c, key, child);
                              else if (AccountFacts.contains(table) && HasRows(c, key, parent))
                                  DeleteRows(c, key, child);
                              else
                                  MoveRows(c, key, child, parent);
                          }
                          RememberMergedAway(c, child);
                      });
}
