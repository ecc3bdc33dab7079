#pragma once
// The raw side of a paired benchmark: a plain SQLite handle on the same
// in-memory database the project's side works on.
#include "database/engine/EngineApi.h"
#include <QString>
#include <sqlite3.h>

inline sqlite3* OpenRawDatabase(const QString& DatabaseName)
{
    sqlite3* h = nullptr;
    const QByteArray uri = dbengine::InMemoryDatabaseUri(DatabaseName).toUtf8();
    sqlite3_open_v2(uri.constData(), &h, SQLITE_OPEN_READWRITE | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
    return h;
}
