#pragma once
// The "embedded" driver of platform/data on SQLite.
//
// Connection parameters: Database (name; default "DRMQ"), Storage ("file",
// default, or "memory": a database in memory shared by the connections of the
// process that name it), Folder (file storage; default the user's data folder),
// BusyTimeout (ms, default 5000).
#include <QString>
#include <functional>

namespace dbengine {

inline constexpr const char* EmbeddedDriverId = "embedded";

// Registers the driver with db::ConnectionManager and the engine's own
// procedures (spSetUserContactIdToContextInfo). Safe to call more than once.
void RegisterEmbeddedDriver();

// The program's schema and procedures, registered when the first session
// opens instead of at start-up: the log-in window paints without waiting for
// some thousand registrations. Register runs once; a later call before that
// replaces it. Tests that register directly never set it.
void SetDeferredRegistration(std::function<void()> Register);
// Runs the deferred registration now, if one is waiting (the first session's
// open does this itself).
void RunDeferredRegistration();

// The file an embedded database of that name lives in (the folder is made
// with owner-only permissions).
QString DatabaseFilePath(const QString& databaseName, const QString& folder = {});

} // namespace dbengine
