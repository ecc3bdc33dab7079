#pragma once
// The raw side of a paired benchmark: a plain SQLite handle on the same
// in-memory database the project's side works on, and the statements run on
// it, whose every failure fails the bench (un_Paired.h).
#include "bench/un_Paired.h"
#include "dbengine/ColumnRules.h"
#include "dbengine/EngineApi.h"
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <sqlite3.h>
#include <algorithm>
#include <cstring>

// The two text orders the schema's columns name, as plain code: text without
// case by its bytes (the benches' texts are ASCII), date-times by their bytes
// (the stored form sorts as the instants it names). A handle needs them to
// prepare any statement on those columns or their indexes.
inline void RegisterPlainCollations(sqlite3* h)
{
    sqlite3_create_collation(h, dbengine::CollationName, SQLITE_UTF8, nullptr, [](void*, int an, const void* a, int bn, const void* b) {
        const int r = sqlite3_strnicmp(static_cast<const char*>(a), static_cast<const char*>(b), std::min(an, bn));
        return r != 0 ? r : an - bn;
    });
    sqlite3_create_collation(h, dbengine::DateCollationName, SQLITE_UTF8, nullptr, [](void*, int an, const void* a, int bn, const void* b) {
        const int r = std::memcmp(a, b, std::size_t(std::min(an, bn)));
        return r != 0 ? r : an - bn;
    });
}

// The engine reads a text compared with a date-time column as the instant it
// names (orvo_datetime_value); the benches' texts are "yyyy-MM-dd[ T]HH:mm:ss[.zzz]",
// so plain code puts them in the stored form. A statement captured from the
// engine that compares a date-time with a value needs it to prepare.
inline void RegisterPlainDateValue(sqlite3* h)
{
    sqlite3_create_function(
        h, "orvo_datetime_value", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
        [](sqlite3_context* ctx, int, sqlite3_value** v) {
            if (sqlite3_value_type(v[0]) != SQLITE_TEXT) {
                sqlite3_result_value(ctx, v[0]);
                return;
            }
            QByteArray t(reinterpret_cast<const char*>(sqlite3_value_text(v[0])), sqlite3_value_bytes(v[0]));
            if (t.size() == 10)
                t += "T00:00:00.000";
            else if (t.size() >= 19 && t[10] == ' ')
                t[10] = 'T';
            if (t.size() == 19)
                t += ".000";
            sqlite3_result_text(ctx, t.constData(), int(t.size()), SQLITE_TRANSIENT);
        },
        nullptr, nullptr);
}

// What the schema's triggers call, as plain code: getdate() (the time in the
// stored form) and fnContextContactID() (no user: the raw sides write the
// user's ID where the program's procedures do). A write that fires a
// trigger needs them to prepare.
inline void RegisterPlainTriggerFunctions(sqlite3* h)
{
    sqlite3_create_function(
        h, "getdate", 0, SQLITE_UTF8, nullptr,
        [](sqlite3_context* ctx, int, sqlite3_value**) {
            const QByteArray now = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")).toUtf8();
            sqlite3_result_text(ctx, now.constData(), int(now.size()), SQLITE_TRANSIENT);
        },
        nullptr, nullptr);
    sqlite3_create_function(
        h, "fnContextContactID", 0, SQLITE_UTF8, nullptr, [](sqlite3_context* ctx, int, sqlite3_value**) { sqlite3_result_null(ctx); },
        nullptr, nullptr);
}

// Plain SQLite on the database: the collations, and no value checks (the
// columns' length, money and date checks are the engine's work, not SQLite's).
inline sqlite3* OpenRawDatabase(const QString& DatabaseName)
{
    sqlite3* h = nullptr;
    const QByteArray uri = dbengine::InMemoryDatabaseUri(DatabaseName).toUtf8();
    if (sqlite3_open_v2(uri.constData(), &h, SQLITE_OPEN_READWRITE | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK)
        bench::Fail(std::string("raw handle: ") + sqlite3_errmsg(h));
    RegisterPlainCollations(h);
    sqlite3_exec(h, "PRAGMA ignore_check_constraints = ON", nullptr, nullptr, nullptr);
    return h;
}

// The same database as the engine's session holds it: attached as "dbo" to
// an empty in-memory main database (large groupings and sorts run faster
// so than with the database as main), with the plain collations.
inline sqlite3* OpenRawDatabaseAttached(const QString& DatabaseName)
{
    sqlite3* h = nullptr;
    sqlite3_open_v2(":memory:", &h, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
    RegisterPlainCollations(h);
    sqlite3_exec(h, "PRAGMA ignore_check_constraints = ON", nullptr, nullptr, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(h, "ATTACH DATABASE ? AS dbo", -1, &st, nullptr);
    const QByteArray uri = dbengine::InMemoryDatabaseUri(DatabaseName).toUtf8();
    sqlite3_bind_text(st, 1, uri.constData(), int(uri.size()), SQLITE_TRANSIENT);
    if (sqlite3_step(st) != SQLITE_DONE)
        bench::Fail(std::string("raw handle: ") + sqlite3_errmsg(h));
    sqlite3_finalize(st);
    return h;
}

// A raw statement, or null when it does not prepare (the bench fails, with
// SQLite's message and the statement's start).
inline sqlite3_stmt* RawPrepare(sqlite3* h, const QByteArray& Sql)
{
    const QByteArray text = bench::BreakRaw() ? "broken " + Sql : Sql;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(h, text.constData(), int(text.size()), &st, nullptr) != SQLITE_OK) {
        bench::Fail(std::string("raw statement: ") + sqlite3_errmsg(h) + " (" + text.left(60).toStdString() + "...)");
        sqlite3_finalize(st);
        return nullptr;
    }
    return st;
}

// One step of a raw statement: a row, or done; anything else fails the bench.
inline int RawStep(sqlite3* h, sqlite3_stmt* St)
{
    const int rc = St ? sqlite3_step(St) : SQLITE_MISUSE;   // a statement that did not prepare failed already
    if (rc != SQLITE_ROW && rc != SQLITE_DONE)
        bench::Fail(std::string("raw step: ") + (St ? sqlite3_errmsg(h) : "the statement did not prepare"));
    return rc;
}

inline int RawStep(sqlite3_stmt* St) { return RawStep(sqlite3_db_handle(St), St); }

// Statements without rows (begin, commit, ...); false when one fails.
inline bool RawExec(sqlite3* h, const char* Sql)
{
    char* error = nullptr;
    const QByteArray text = bench::BreakRaw() ? QByteArray("broken ") + Sql : QByteArray(Sql);
    if (sqlite3_exec(h, text.constData(), nullptr, nullptr, &error) != SQLITE_OK) {
        bench::Fail(std::string("raw statement: ") + (error ? error : "?") + " (" + text.left(60).toStdString() + ")");
        sqlite3_free(error);
        return false;
    }
    return true;
}

// Steps through every row of Sql and reads every value, as a client that
// shows them would; the number of rows.
inline int StepAllRows(sqlite3* h, const char* Sql, double& Checksum)
{
    sqlite3_stmt* st = RawPrepare(h, Sql);
    int rows = 0;
    while (RawStep(h, st) == SQLITE_ROW) {
        for (int c = 0; c < sqlite3_column_count(st); ++c)
            Checksum += sqlite3_column_type(st, c) == SQLITE_TEXT ? sqlite3_column_bytes(st, c) : sqlite3_column_double(st, c);
        ++rows;
    }
    sqlite3_finalize(st);
    return rows;
}
