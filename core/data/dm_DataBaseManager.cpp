/*
 * Turns the current server profile into one named, pooled connection definition and places it in
 * the shared connection register. Constructing the object is enough to do this:
 * RegisterConnectionDef takes the profile once and passes it to both DriverIdFor and
 * ConnectionDefParams, so the driver and its parameters agree on whether the server is embedded.
 * The object adds no state of its own; the definition lives in db::ConnectionManager, and the
 * static helpers work without an instance.
 */
#include "dm_DataBaseManager.h"
#include "core/functions/un_functions.h"
#include "core/system/VersionInfo.h"
#include "core/session/un_InstallConfig.h"
#include "core/system/un_Paths.h"
#include "un_dbProcedures.h"
#include "platform/data/Connection.h"
#include "platform/data/DataSet.h"
#include "platform/odbc/OdbcDriver.h"
#include "platform/rtl/Format.h"
#include <QCoreApplication>
#include <QSysInfo>

namespace {
constexpr const char* DbManagerEmbeddedDriverId = "embedded";
constexpr const char* DbManagerMssqlDriverId = "MSSQL";
} // namespace

TdmDataBaseManager::TdmDataBaseManager() { RegisterConnectionDef(); }

db::ConnectionManager& TdmDataBaseManager::FDManagerOrvo() const { return db::ConnectionManager::Instance(); }

bool TdmDataBaseManager::IsOdbcDriverInstalled()
{
    return db::odbc::IsDriverInstalled(QString::fromLatin1(OdbcDriverMask));
}

QString TdmDataBaseManager::DriverIdFor(const TDbSrv& Srv)
{
    return QString::fromLatin1(Srv.IsEmbedded() ? DbManagerEmbeddedDriverId : DbManagerMssqlDriverId);
}

QStringList TdmDataBaseManager::ConnectionDefParams(const TDbSrv& Srv)
{
    const TVersionInfo version(QCoreApplication::applicationFilePath());
    const std::int64_t v = version.FileVersion();
    // The file version packs four 16-bit numbers, highest first, and the lowest is left out:
    // 0x0002000500070009 gives "2.5.7".
    const QString appVersion = QStringLiteral("%1.%2.%3").arg(int((v >> 48) & 0xFFFF)).arg(int((v >> 32) & 0xFFFF)).arg(int((v >> 16) & 0xFFFF));
    QStringList p;
    // The Workstation text is built here once, so connections opened from one definition carry the
    // time it was built, not the time they were opened.
    p << QStringLiteral("Server=") + Srv.Server
      << QStringLiteral("Database=") + Srv.Database
      << QStringLiteral("User_Name=") + TInstallConfig::SqlUserName()
      << QStringLiteral("Password=") + TInstallConfig::SqlPassword()
      << QStringLiteral("OSAuthent=No")
      << QStringLiteral("MARS=Yes")
      << QStringLiteral("ApplicationName=TheOrvo ") + appVersion
      << QStringLiteral("Workstation=") + QSysInfo::machineHostName() + QStringLiteral(" @ ")
             + rtl::FormatDateTime(QStringLiteral("yyyymmdd hh:nn:ss"), rtl::Now())
      << QStringLiteral("Pooled=True")
      << QStringLiteral("POOL_CleanupTimeout=30000")
      << QStringLiteral("POOL_ExpireTimeout=90000")
      << QStringLiteral("POOL_MaximumItems=100");
    if (Srv.IsEmbedded()) {
        p << QStringLiteral("Storage=file") << QStringLiteral("Folder=") + TOrvoPaths::UserDataFolder();
    } else {
        // A server that does not answer must not hang the program.
        p << QStringLiteral("ODBCDriver=") + QString::fromLatin1(OdbcDriverName)
          << QStringLiteral("LoginTimeout=%1").arg(LoginTimeoutSecs);
    }
    return p;
}

void TdmDataBaseManager::RegisterConnectionDef()
{
    const TDbSrv srv = GetDbSrv();
    db::ConnectionManager& mgr = db::ConnectionManager::Instance();
    // Registering can be repeated. The pool under this name is closed before the definition is
    // added, so that connections made with earlier parameters are not handed out under the new
    // ones.
    mgr.ClosePool(dbproc::PooledConnectionDefName);
    db::ConnectionDef& def = mgr.AddConnectionDef(dbproc::PooledConnectionDefName, DriverIdFor(srv), ConnectionDefParams(srv));
    def.Pooled = true;
}

db::StoredProc& TdmDataBaseManager::SetStoredProcParam(db::StoredProc& AStoredProc, const QString& AParamName,
                                                       const QVariant& AValue)
{
    // Returning the procedure lets calls be chained.
    AStoredProc.ParamByName(AParamName).SetValue(AValue);
    return AStoredProc;
}

db::DataSet& TdmDataBaseManager::RefreshDataSet(db::DataSet& ADataSet)
{
    dbproc::RefreshIt(ADataSet, false);
    return ADataSet;
}

bool TdmDataBaseManager::isNewVersionAvailable(QString& AVersion)
{
    // AVersion gets the running program's own version whatever the result, not the newer one.
    AVersion = fn::GetAppVersionStr();
    // The check's message is its own: passing the version text in would read as a failed check.
    QString msg;
    return !fn::OrvoCheckVersion(msg);
}
