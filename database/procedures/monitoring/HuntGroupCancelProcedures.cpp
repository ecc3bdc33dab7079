// Cancelling a line's hunt group: the details the cancellation workbook lists
// (the line's account, number, hunt group and trigger, with the SIM card
// linked to the line) and the stored request, one record per line of the
// customer that carries the hunt group.
#include "UsageTrackingDatabase.h"
#include "dbengine/ProcToolkit.h"
#include "database/procedures/shell/ViewPermissionProcedures.h"

using namespace dbengine;
using namespace dbengine::proc;

// Registers a table function that lists one line's details and a procedure that stores the
// cancellation request. They share no state: the function only reads, while the procedure checks
// permission, status and matching lines, in that order, before it writes.
void RegisterHuntGroupCancelProcedures()
{
    // No rows for a line that does not exist.
    RegisterTableFunction(QStringLiteral("dbo.fnGetCustLineHuntGroupDetailsForDeactivation"), [](ProcContext& c, const QVariantList& a) {
        // The lease with the highest Id stands for the line's current customer, so a line that has
        // had several leases still gives one row per detail. The left joins keep a line that has
        // no lease; its account number and name then come out empty.
        const QString line = QStringLiteral(
            "from dbo.Line n left join dbo.ContractLease l on l.Id = (select max(x.Id) from dbo.ContractLease x where x.LineID = n.LineID) "
            "left join dbo.Contract k on k.ContractID = l.ContractID left join dbo.Customer cu on cu.CustID = k.CustID "
            "where n.LineID = ?1");
        // Several SIM cards may be linked to one line; min picks one of them, so the subquery
        // stays a single value. With none linked it is null, which the select below turns into
        // empty text.
        const QString sim = QStringLiteral("(select min(i.SerialNo) from dbo.Inventory i where i.LineID = n.LineID)");
        QStringList rows;
        // Label and column expression of each detail, in the order they are listed. Both are
        // pasted into the SQL text, so they must remain fixed literals; only the line's ID is
        // bound.
        const char* const items[][2] = {{"Account No", "cu.AcctNo"},           {"Account Name", "cu.AcctName"},
                                        {"Line No", "n.LineNo"},               {"Hunt Group Name", "n.HuntGroupName"},
                                        {"Trigger No", "n.TriggerNo"},         {"Normalised Trigger No", "n.NormalisedTriggerNo"},
                                        {"Call Forwarded To", "n.CallForwardedTo"}};
        int seq = 0;
        // Each item becomes its own select over the same line. The first one reads: select
        // 'Account No' as Description, coalesce(cu.AcctNo, '') as Value, the SIM serial, 1 as seq.
        for (const auto& item : items)
            rows << QStringLiteral("select '%1' as Description, coalesce(%2, '') as Value, coalesce(%3, '') as SimSerial, %4 as seq %5")
                        .arg(QLatin1String(item[0]), QLatin1String(item[1]), sim, QString::number(++seq), line);
        // A union has no order of its own, hence the sort by seq. Each select refers to ?1, so the
        // single bound value serves them all.
        c.Select(rows.join(QStringLiteral(" union all ")) + QStringLiteral(" order by seq"), {a.value(0)},
                 {TextColumn("Description"), TextColumn("Value"), TextColumn("SimSerial"), IntColumn("seq")});
    });

    // The request: every line allocated to the customer with that hunt-group
    // name and normalised trigger number gets (or keeps) its record with the
    // workbook, status and reference number given.
    RegisterProcedure(QStringLiteral("dbo.spUpdateHuntGroupCancel"),
                      {Int("@CustID"), Text("@huntGroupName", 50), Text("@ExcelSpreadsheetName", 200).Opt(), Int("@StatusID").Opt(),
                       Text("@RefNo", 50).Opt(), Text("@NormalisedTriggerNo", 20).Opt()},
                      [](ProcContext& c) {
                          // The billing presentation's Hunt Group Cancellation.
                          constexpr int HuntGroupCancellationPermission = 500;
                          RequireSessionViewPermission(c, HuntGroupCancellationPermission,
                                                       QStringLiteral("You do not have permission to change hunt group cancellations."));
                          // A null status skips the check and is stored as null.
                          if (!c.IsNull(QStringLiteral("@StatusID")))
                              RequireRow(c, QStringLiteral("select 1 from dbo.HuntGroupCancelStatus where Id = ?"),
                                         {c.Arg(QStringLiteral("@StatusID"))},
                                         QStringLiteral("Hunt group cancellation status %1 does not exist.")
                                             .arg(c.ArgInt(QStringLiteral("@StatusID"))));
                          // Distinct matters because a line can have several leases under the
                          // customer's contracts. Null and empty trigger numbers compare as equal,
                          // so leaving out @NormalisedTriggerNo selects the lines without one, not
                          // every line of the hunt group.
                          const db::RowStore lines = c.Query(
                              QStringLiteral("select distinct n.LineID from dbo.Line n join dbo.ContractLease l on l.LineID = n.LineID "
                                             "join dbo.Contract k on k.ContractID = l.ContractID where k.CustID = ?1 "
                                             "and n.HuntGroupName = ?2 and coalesce(n.NormalisedTriggerNo, '') = coalesce(?3, '') "
                                             "order by n.LineID"),
                              {c.Arg(QStringLiteral("@CustID")), c.ArgStr(QStringLiteral("@huntGroupName")),
                               c.Arg(QStringLiteral("@NormalisedTriggerNo"))});
                          if (lines.RowCount() == 0)
                              c.RaiseError(QStringLiteral("Customer %1 has no line in hunt group \"%2\".")
                                               .arg(c.ArgStr(QStringLiteral("@CustID")), c.ArgStr(QStringLiteral("@huntGroupName"))));
                          for (int r = 0; r < lines.RowCount(); ++r) {
                              // One list serves both statements below: LineID comes last because
                              // it is the update's where value and the insert's last column. Keep
                              // the two column orders the same.
                              const QVariantList values = {c.Arg(QStringLiteral("@ExcelSpreadsheetName")), c.Arg(QStringLiteral("@StatusID")),
                                                           c.Arg(QStringLiteral("@RefNo")), QVariant::fromValue(ServerNow()),
                                                           lines.Value(r, 0)};
                              // The update runs first, and only when it changes no row is a record
                              // inserted, so repeating a request overwrites the line's record.
                              // Null arguments overwrite too: a request without a reference number
                              // clears the stored one.
                              if (c.Exec(QStringLiteral("update dbo.HuntGroupCancel set ExcelSpreadsheetName = ?, StatusID = ?, RefNo = ?, "
                                                        "TimeStamped = ? where LineID = ?"),
                                         values)
                                  == 0)
                                  c.Exec(QStringLiteral("insert into dbo.HuntGroupCancel (ExcelSpreadsheetName, StatusID, RefNo, "
                                                        "TimeStamped, LineID) values (?, ?, ?, ?, ?)"),
                                         values);
                          }
                      });
}
