// A file an earlier version made, brought to this version's rules once at
// start: each step under the write lock, checked again there, and its
// version written in the same transaction.
#include "SessionParts.h"

namespace dbengine {

void SqliteSession::UpgradeFile()
{
    struct Step { int Version; std::function<void()> Run; };
    const Step steps[] = {
        // The accent-aware text order: the text indexes rebuilt in it.
        {1, [this] { ExecSimple("REINDEX ORVO_CI"); }},
        // The columns' checks; a new file has them from its schema scripts.
        {2, [this] { AddColumnChecks(TextAndMoneyChecks); }},
        // The date checks, the date-times' order and their one stored form. Its
        // rows stay: a date the check would refuse is kept as it is, and
        // refused only when it is written again.
        {3, [this] {
             AddColumnChecks(DateChecks);
             const db::RowStore dates = Query(
                 QStringLiteral("select m.name, c.name from dbo.sqlite_master m, pragma_table_info(m.name, 'dbo') c "
                                "where m.type = 'table' and m.name not like 'sqlite%' and upper(c.type) = 'DATETIME'"),
                 {});
             for (int r = 0; r < dates.RowCount(); ++r) {
                 const QString table = dates.Value(r, 0).toString(), column = dates.Value(r, 1).toString();
                 ExecSimple(QStringLiteral("UPDATE dbo.\"%1\" SET \"%2\" = orvo_datetime(\"%2\") WHERE orvo_datetime_odd(\"%2\")")
                                .arg(table, column)
                                .toUtf8()
                                .constData());
             }
         }},
        // The numeric checks, and the N texts' checks counting UTF-16 units. Its
        // rows stay as they are: a value the new rules refuse is refused only
        // when it is written again.
        {4, [this] { AddColumnChecks(NumericChecks); }},
        // What the rules would refuse of the values kept above, counted by table
        // for the program's start to report (RefusedValuesTable). Last, so that
        // it counts what every earlier step's checks refuse.
        {5, [this] {
             const db::RowStore found = Query(QStringLiteral("select substr(quick_check, 28), count(*) from pragma_quick_check(1000000, 'dbo') "
                                                             "where quick_check like 'CHECK constraint failed in %' group by 1"),
                                              {});
             // Only a file that holds some has the table: a new one stays empty for its schema scripts.
             if (found.RowCount() == 0)
                 return;
             ExecSimple("CREATE TABLE IF NOT EXISTS dbo.EngineRefusedValues (TableName TEXT PRIMARY KEY, Refused INTEGER NOT NULL, "
                        "Shown INTEGER NOT NULL DEFAULT 0)");
             ExecSimple("DELETE FROM dbo.EngineRefusedValues");
             for (int r = 0; r < found.RowCount(); ++r)
                 Exec(QStringLiteral("INSERT INTO dbo.EngineRefusedValues (TableName, Refused) VALUES (?, ?)"),
                      {found.Value(r, 0), found.Value(r, 1)});
         }},
    };
    const auto version = [this] { return SessionScalar(this, "PRAGMA dbo.user_version").toInt(); };
    for (const Step& step : steps) {
        if (version() >= step.Version)
            continue;
        ExecSimple("BEGIN IMMEDIATE");
        try {
            if (version() < step.Version) {
                step.Run();
                ExecSimple(QStringLiteral("PRAGMA dbo.user_version = %1").arg(step.Version).toUtf8().constData());
            }
            ExecSimple("COMMIT");
        } catch (...) {
            sqlite3_exec(FDb, "PRAGMA writable_schema = OFF", nullptr, nullptr, nullptr);
            sqlite3_exec(FDb, "ROLLBACK", nullptr, nullptr, nullptr);
            throw;
        }
    }
}

void SqliteSession::AddColumnChecks(int checks)
{
    const db::RowStore tables = Query(QStringLiteral("select name, sql from dbo.sqlite_master where type = 'table' and sql is not null "
                                                     "and name not like 'sqlite%'"),
                                      {});
    std::vector<std::pair<QString, QString>> changed;
    // Each new definition is tried on a scratch database first: a definition
    // SQLite could not read back would leave the file unreadable.
    sqlite3* scratch = nullptr;
    sqlite3_open_v2(":memory:", &scratch, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    RegisterSqlFunctions(scratch, this);
    for (int r = 0; r < tables.RowCount(); ++r) {
        const QString sql = tables.Value(r, 1).toString();
        const bool had = checks & DateChecks      ? sql.contains(QLatin1String("orvo_datetime_ok("))
                         : checks & NumericChecks ? sql.contains(QLatin1String("orvo_bad_number("))
                                                  : sql.contains(QLatin1String("orvo_too_long(")) || sql.contains(QLatin1String("orvo_bad_money("));
        QString checked = WithColumnChecks(checks & DateChecks ? WithDateCollation(sql) : sql, checks);
        if (checks & NumericChecks)
            checked = WithTextBytesPrefilters(checked);
        if (checked == sql || had)
            continue;
        if (sqlite3_exec(scratch, checked.toUtf8().constData(), nullptr, nullptr, nullptr) == SQLITE_OK)
            changed.emplace_back(tables.Value(r, 0).toString(), checked);
    }
    sqlite3_close(scratch);
    if (changed.empty())
        return;
    // The documented way to change constraints in place; the file's format stays as it is.
    const qint64 version = SessionScalar(this, "PRAGMA dbo.schema_version").toLongLong();
    ExecSimple("PRAGMA writable_schema = ON");
    sqlite3_stmt* st = nullptr;
    const char* update = "update dbo.sqlite_master set sql = ? where type = 'table' and name = ?";
    if (sqlite3_prepare_v2(FDb, update, -1, &st, nullptr) != SQLITE_OK)
        RaiseSqlite(FDb, SQLITE_ERROR, QString::fromLatin1(update));
    for (const auto& [name, sql] : changed) {
        const QByteArray s = sql.toUtf8(), n = name.toUtf8();
        sqlite3_bind_text(st, 1, s.constData(), int(s.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 2, n.constData(), int(n.size()), SQLITE_TRANSIENT);
        const int rc = sqlite3_step(st);
        sqlite3_reset(st);
        if (rc != SQLITE_DONE) {
            sqlite3_finalize(st);
            RaiseSqlite(FDb, rc, QString::fromLatin1(update));
        }
    }
    sqlite3_finalize(st);
    ExecSimple(QStringLiteral("PRAGMA dbo.schema_version = %1").arg(version + 1).toUtf8().constData());
    ExecSimple("PRAGMA writable_schema = OFF");
    FinalizeStatements();
    // The indexes on date-times in their new order, once the new definitions
    // are read (a statement that reads the schema reloads it).
    if (checks & DateChecks) {
        ExecSimple("SELECT count(*) FROM dbo.sqlite_master");
        ExecSimple("REINDEX ORVO_DT");
    }
}

} // namespace dbengine
