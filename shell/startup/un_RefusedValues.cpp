#include "un_RefusedValues.h"
#include "platform/data/Connection.h"
#include "platform/data/DataSet.h"
#include "platform/ui/ui_Modal.h"
#include <cstdio>

QString TRefusedValues::Text() const
{
    return QStringLiteral("The database holds %1 stored value(s) that its rules refuse, kept from an earlier version: %2. "
                          "They stay as they are until they are written again; SQLite's own tool lists each row "
                          "(pragma integrity_check, see the README).")
        .arg(Count)
        .arg(Tables.join(QLatin1String(", ")));
}

TRefusedValues CountRefusedValues(db::Connection& AConnection)
{
    TRefusedValues result;
    // A database from before the count, or another server's, has no such table.
    if (AConnection.ExecSQLScalar(QStringLiteral("select count(*) from dbo.sqlite_master where type = 'table' and name = 'EngineRefusedValues'"))
            .toInt()
        == 0)
        return result;
    db::Query q;
    q.SetConnection(&AConnection);
    q.SetSQL(QStringLiteral("select TableName, Shown from dbo.EngineRefusedValues where Refused > 0 order by TableName"));
    q.Open();
    QList<std::pair<QString, bool>> listed;
    for (; !q.Eof(); q.Next())
        listed.append({q.Fields(0).AsString(), q.Fields(1).AsInteger() != 0});
    q.Close();
    for (const auto& [table, shown] : listed) {
        // Rows written again since are right now: count what is left.
        const int now = AConnection
                            .ExecSQLScalar(QStringLiteral("select count(*) from pragma_quick_check(:t, 'dbo') "
                                                          "where quick_check like 'CHECK constraint failed in %'"),
                                           {table})
                            .toInt();
        AConnection.ExecSQL(QStringLiteral("update dbo.EngineRefusedValues set Refused = :n where TableName = :t"), {now, table});
        if (now == 0)
            continue;
        result.Count += now;
        result.Tables << QStringLiteral("%1 (%2)").arg(table).arg(now);
        result.Shown = result.Shown && shown;
    }
    return result;
}

void MarkRefusedValuesShown(db::Connection& AConnection)
{
    AConnection.ExecSQL(QStringLiteral("update dbo.EngineRefusedValues set Shown = 1"));
}

bool IsAdministrator(db::Connection& AConnection, int AContactID)
{
    return AConnection
               .ExecSQLScalar(QStringLiteral("select count(*) from dbo.GroupContactControlContact m join dbo.GroupViewPermission g on g.GroupID = m.GroupID "
                                             "where m.ContactID = :c and g.ViewPermissionID = 0"),
                              {AContactID})
               .toInt()
           > 0;
}

void ReportRefusedValues(db::Connection& AConnection, int AContactID)
{
    const TRefusedValues found = CountRefusedValues(AConnection);
    if (found.Count == 0)
        return;
    std::fprintf(stderr, "%s\n", found.Text().toLocal8Bit().constData());
    if (found.Shown || !IsAdministrator(AConnection, AContactID))
        return;
    ui::ShowMessage(found.Text());
    MarkRefusedValuesShown(AConnection);
}
