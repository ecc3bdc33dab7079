#pragma once
// A private driver-manager configuration for the tests: odbcinst.ini and
// odbc.ini in a temporary folder, set before the first ODBC call.
#include <QString>

namespace odbctest {

// The SQLite ODBC driver library, or empty when it is not installed.
QString SqliteDriverLibrary();
QString ConfigDir();
// Rewrites odbcinst.ini: "SQLite3 Test" always, and a driver named
// "ODBC Driver 17 for SQL Server" (the SQLite library again) when asked.
void WriteOdbcInst(bool withFakeSqlServer);

} // namespace odbctest
