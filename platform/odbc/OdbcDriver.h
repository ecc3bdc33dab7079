#pragma once
// The "MSSQL" driver of platform/data: SQL Server through the unixODBC driver
// manager.
//
// Definition parameters: Server, Database, User_Name, Password, OSAuthent,
// MARS, ApplicationName, Workstation (see BuildConnectionString), ODBCDriver
// (default "ODBC Driver 17 for SQL Server"), LoginTimeout (seconds, default
// 15), QueryTimeout (seconds, default 0 = none), ODBCConnectionString (a full
// connection string used as is; for tests). Pooling parameters belong to the
// connection manager.
#include "platform/data/DataDriver.h"
#include <QString>
#include <QStringList>
#include <memory>

namespace db::odbc {

inline constexpr const char* OdbcDriverId = "MSSQL";

class OdbcDriver : public IDriver {
public:
    QString Id() const override;
    // Raises EDatabaseError (without the connection string) when the connect fails.
    std::unique_ptr<IDriverConnection> Connect(const DriverParams& params) override;
};

// Registers OdbcDriver with db::ConnectionManager. Safe to call more than once.
void RegisterOdbcDriver();

// The driver names the driver manager knows (its odbcinst.ini).
QStringList InstalledDrivers();
// True when an installed driver's name matches the mask ('*' wildcards, case-insensitive).
bool IsDriverInstalled(const QString& mask);

} // namespace db::odbc
