// The statement of account over a customer's bills. A transaction is current
// (1), pending (2: its billing run is not closed off yet) or archived (3: the
// bill is history). The statement lists all of them (@StatementOption 0),
// those from @PrintFromDate on (1), or the ones not archived (2); the ageing
// puts the unarchived bills into 30-day buckets by whole days since the
// transaction date, a bill dated after the statement date into the current
// one, so that the buckets add up to the total now due.
#include "ReportingDatabase.h"
#include "dbengine/ProcToolkit.h"

using namespace dbengine;
using namespace dbengine::proc;

namespace {
enum TStatementOption { PrintAll = 0, PrintFrom = 1, PrintCurrent = 2 };
} // namespace

void RegisterStatementProcedures()
{
    RegisterProcedure(QStringLiteral("dbo.spViewAccknowledgeStatementDetail"),
                      {Int("@custID").Opt(-1), DateTime("@PrintFromDate").Opt(), Int("@StatementOption").Opt(int(PrintAll))},
                      [](ProcContext& c) {
                          QString sql = QStringLiteral(
                              "select coalesce(b.InvNo, '') as InvNo, b.TransactionDate, coalesce(b.Description, '') as FullDescription, "
                              "coalesce(b.Amount, 0) + coalesce(b.VAT, 0) as TotalDue, "
                              "case when b.History = 1 then 3 when a.closedOff = 0 then 2 else 1 end as TransactionType, "
                              "? as StatementDate from dbo.Bill b left join dbo.AccountCode a on a.accID = b.AccID where b.CustID = ?");
                          QVariantList values{QVariant::fromValue(ServerNow()), c.Arg(QStringLiteral("@custID"))};
                          const int option = c.ArgInt(QStringLiteral("@StatementOption"));
                          if (option == PrintCurrent) {
                              sql += QStringLiteral(" and b.History = 0");
                          } else if (option == PrintFrom && !c.IsNull(QStringLiteral("@PrintFromDate"))) {
                              sql += QStringLiteral(" and date(b.TransactionDate) >= date(?)");
                              values << c.Arg(QStringLiteral("@PrintFromDate"));
                          }
                          c.Select(sql + QStringLiteral(" order by b.TransactionDate, b.BillID"), values,
                                   {TextColumn("InvNo"), TextColumn("FullDescription"), {QStringLiteral("TotalDue"), db::FieldType::Currency},
                                    IntColumn("TransactionType"), DateColumn("StatementDate")});
                      });

    RegisterProcedure(QStringLiteral("dbo.spViewCustAccknowledgeBalance"), {Int("@custID").Opt(-1)}, [](ProcContext& c) {
        // Bucket n holds the bills aged 30n to 30n + 29 days; the first also those
        // not yet due (a negative age), the last those of 180 days and more.
        QString buckets;
        const QStringList names{QStringLiteral("Bal_Current"), QStringLiteral("Bal_30"), QStringLiteral("Bal_60"), QStringLiteral("Bal_90"),
                                QStringLiteral("Bal_120"), QStringLiteral("Bal_150"), QStringLiteral("Bal_180")};
        ColumnTypes types;
        for (int n = 0; n < names.size(); ++n) {
            QStringList bounds;
            if (n > 0)
                bounds << QStringLiteral("k.Days >= %1").arg(30 * n);
            if (n + 1 < names.size())
                bounds << QStringLiteral("k.Days < %1").arg(30 * (n + 1));
            buckets += QStringLiteral("coalesce(sum(case when %1 then k.Total end), 0) as %2, ").arg(bounds.join(QStringLiteral(" and ")), names[n]);
            types.push_back({names[n], db::FieldType::Currency});
        }
        types.push_back({QStringLiteral("TotalNowDue"), db::FieldType::Currency});
        c.Select(QStringLiteral("select ") + buckets
                     + QStringLiteral("coalesce(sum(k.Total), 0) as TotalNowDue from (select coalesce(b.Amount, 0) + coalesce(b.VAT, 0) as Total, "
                                      "julianday(date(?)) - julianday(date(b.TransactionDate)) as Days from dbo.Bill b "
                                      "where b.CustID = ? and b.History = 0) k"),
                 {QVariant::fromValue(ServerNow()), c.Arg(QStringLiteral("@custID"))}, types);
    });
}
