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

// The file an embedded database of that name lives in (the folder is made
// with owner-only permissions).
QString DatabaseFilePath(const QString& databaseName, const QString& folder = {});

} // namespace dbengine
