#pragma once
// The process-wide database manager: registers the pooled connection
// definition "SqlServerPooledForOrvo" for this run's server profile. An
// "embedded" server selects the embedded database (the profile's database
// name is the file name in the user's data folder); any other server is a SQL
// Server host reached through the MSSQL driver.
#include "dm_Basic.h"
#include "core/session/un_DbSrv.h"
#include <QStringList>
#include <QVariant>

namespace db { class ConnectionManager; }

class TdmDataBaseManager : public TdmBasic {
public:
    static constexpr const char* OdbcDriverMask = "ODBC Driver * for SQL Server";
    static constexpr const char* OdbcDriverName = "ODBC Driver 17 for SQL Server";
    // Seconds a connect waits for a server that does not answer.
    static constexpr int LoginTimeoutSecs = 15;

    // Registers the definition.
    TdmDataBaseManager();

    db::ConnectionManager& FDManagerOrvo() const;

    // True when an installed ODBC driver matches OdbcDriverMask.
    static bool IsOdbcDriverInstalled();

    // The definition's driver and parameters for a profile, in the order they are set.
    static QString DriverIdFor(const TDbSrv& Srv);
    static QStringList ConnectionDefParams(const TDbSrv& Srv);
    // Builds and registers the definition from GetDbSrv.
    static void RegisterConnectionDef();

    static db::StoredProc& SetStoredProcParam(db::StoredProc& AStoredProc, const QString& AParamName, const QVariant& AValue);
    static db::DataSet& RefreshDataSet(db::DataSet& ADataSet);
    // Gives the program's version text; true when the database announces a newer one.
    static bool isNewVersionAvailable(QString& AVersion);
};
