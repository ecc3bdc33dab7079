#pragma once
// The raw side of a paired benchmark: a plain SQLite handle on the same
// in-memory database the project's side works on.
#include "dbengine/EngineApi.h"
#include <QString>
#include <sqlite3.h>

inline sqlite3* OpenRawDatabase(const QString& DatabaseName)
{
    sqlite3* h = nullptr;
    const QByteArray uri = dbengine::InMemoryDatabaseUri(DatabaseName).toUtf8();
    sqlite3_open_v2(uri.constData(), &h, SQLITE_OPEN_READWRITE | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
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
