#pragma once
// The raw side of a paired benchmark: a plain SQLite handle on the same
// in-memory database the project's side works on.
#include "dbengine/EngineApi.h"
#include "dbengine/EngineInternal.h"
#include <QString>
#include <sqlite3.h>

inline sqlite3* OpenRawDatabase(const QString& DatabaseName)
{
    sqlite3* h = nullptr;
    const QByteArray uri = dbengine::InMemoryDatabaseUri(DatabaseName).toUtf8();
    sqlite3_open_v2(uri.constData(), &h, SQLITE_OPEN_READWRITE | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
    // The tables' checks call them on every write.
    dbengine::RegisterColumnCheckFunctions(h);
    return h;
}

// The same database as the engine's session holds it: attached as "dbo" to
// an empty in-memory main database (large groupings and sorts run faster
// so than with the database as main), with the engine's collation and
// functions, so that text compares as the engine's does.
inline sqlite3* OpenRawDatabaseAttached(const QString& DatabaseName)
{
    sqlite3* h = nullptr;
    sqlite3_open_v2(":memory:", &h, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
    dbengine::RegisterSqlFunctions(h, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(h, "ATTACH DATABASE ? AS dbo", -1, &st, nullptr);
    const QByteArray uri = dbengine::InMemoryDatabaseUri(DatabaseName).toUtf8();
    sqlite3_bind_text(st, 1, uri.constData(), int(uri.size()), SQLITE_TRANSIENT);
    sqlite3_step(st);
    sqlite3_finalize(st);
    return h;
}

// Steps through every row of Sql and reads every value, as a client that
// shows them would; the number of rows.
inline int StepAllRows(sqlite3* h, const char* Sql, double& Checksum)
{
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(h, Sql, -1, &st, nullptr);
    int rows = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
        for (int c = 0; c < sqlite3_column_count(st); ++c)
            Checksum += sqlite3_column_type(st, c) == SQLITE_TEXT ? sqlite3_column_bytes(st, c) : sqlite3_column_double(st, c);
        ++rows;
    }
    sqlite3_finalize(st);
    return rows;
}
