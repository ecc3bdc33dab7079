/*
 * Runs the session on one unpooled connection: the constructor creates it with its statements,
 * SetupAlternativeDataBaseConnections configures and opens it, and AuditCurrentUserLogOn then
 * marks the session as logged in. Logoff reverses this by writing its audit entry while the
 * connection is still open and closing it afterwards; the destructor and a reconnect both go
 * through it. FIsLoggedIn ties these steps together, while FCurrentUser supplies the contact ID
 * for tagging connections and for the computer log. The functions at the end hold the process-wide
 * manager of the pooled definition, which is separate from this connection.
 */
#include "dm_Orvo.h"
#include "core/data/un_ParamNames.h"
#include "core/domain/un_AuditEntries.h"
#include "core/domain/un_DomainObjectFactory.h"
#include "core/session/un_Global.h"
#include "core/session/un_InstallConfig.h"
#include "core/system/un_Paths.h"
#include "un_dbProcedures.h"
#include "platform/data/Connection.h"
#include "platform/data/DataSet.h"
#include "platform/data/DatabaseError.h"
#include "platform/rtl/DateTime.h"
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMetaEnum>
#include <QSysInfo>
#include <QTextStream>

using db::FieldType;
using db::ParamDirection;

// Parameters set after their statements are declared.
namespace OrvoParam {
const QString Domain = QStringLiteral("domain");
const QString Login = QStringLiteral("login");
const QString Manufacturer = QStringLiteral("Manufacturer");
const QString Model = QStringLiteral("Model");
const QString SerialNo = QStringLiteral("SerialNo");
const QString ComputerName = QStringLiteral("ComputerName");
const QString LastRebooted = QStringLiteral("LastRebooted");
} // namespace OrvoParam

TdmOrvo::TdmOrvo()
{
    FDConnectionOrvo = AddConnection(dbproc::MainConnectionName);
    FDConnectionOrvo->AutoReconnect = true;
    FDConnectionOrvo->CountUpdatedRecords = false;
    // Opens nothing yet; SetupAlternativeDataBaseConnections sets the password again before it
    // opens the connection.
    FDConnectionOrvo->Params().SetValues(QStringLiteral("Password"), TInstallConfig::SqlPassword());

    // Bound to the module's own connection: the session module is made while
    // the session facade is being made.
    qryGetMainSPID = AddQuery(QStringLiteral("qryGetMainSPID"), QStringLiteral("select spid = @@spid"), *FDConnectionOrvo);
    qryIsNonUnlockableEmailDomain = AddQuery(QStringLiteral("qryIsNonUnlockableEmailDomain"),
                                             QStringLiteral("select Unlockable = dbo.fnIsNonUnlockableEmailDomain(:domain)"),
                                             {{OrvoParam::Domain, FieldType::WideString}}, *FDConnectionOrvo);

    spGetCustContactIdFromLogin = AddStoredProc(QStringLiteral("spGetCustContactIdFromLogin"),
                                                QStringLiteral("dbo.spGetCustContactIdFromLogin"),
                                                {db::ReturnValue,
                                                 {OrvoParam::Login, FieldType::WideString, ParamDirection::Input, 100},
                                                 {ParamName::ContactID, FieldType::Integer, ParamDirection::InputOutput}},
                                                *FDConnectionOrvo);
    spGetCustContactIdFromLogin->SetCachedUpdates(true);

    spLogOrvoComputerInfo = AddStoredProc(QStringLiteral("spLogOrvoComputerInfo"), QStringLiteral("[dbo].[spLogOrvoComputerInfo]"),
                                          {{ParamName::ContactID, FieldType::Integer},
                                           {OrvoParam::Manufacturer, FieldType::WideString, ParamDirection::Input, 256},
                                           {OrvoParam::Model, FieldType::WideString, ParamDirection::Input, 256},
                                           {OrvoParam::SerialNo, FieldType::WideString, ParamDirection::Input, 256},
                                           {OrvoParam::ComputerName, FieldType::WideString, ParamDirection::Input, 256},
                                           {OrvoParam::LastRebooted, FieldType::DateTime}},
                                          *FDConnectionOrvo);

    // Read once here and sent later by LogOrvoComputerInfo.
    ComputerName = QSysInfo::machineHostName();
}

// Open transactions are committed first, nested ones by repeating until none is left, because
// Logoff closes the connection. Each step has its own try block: an exception must not leave a
// destructor, and a failed commit must not stop the log-off.
TdmOrvo::~TdmOrvo()
{
    try {
        if (FDConnectionOrvo->Connected())
            while (FDConnectionOrvo->InTransaction())
                FDConnectionOrvo->Commit();
    } catch (...) {
    }
    try {
        if (FIsLoggedIn)
            Logoff();
    } catch (...) {
    }
    FCurrentUser.reset();
}

QString TdmOrvo::InstanceTempFolder()
{
    const QString folder = TOrvoPaths::UserTempFolder() + QStringLiteral("/ORVO_TEMP");
    // Runs on every call, so callers can rely on the folder being there even if it was removed
    // meanwhile.
    TOrvoPaths::EnsurePrivateFolder(folder);
    return folder;
}

void TdmOrvo::DeleteInstanceTempEntries()
{
    // Only the program's own folder: the user's temp folder holds other programs' files.
    QDir dir(InstanceTempFolder());
    // Hidden and System widen the listing; on Unix, System is what makes Qt list broken links,
    // sockets and pipes too.
    const QFileInfoList entries =
        dir.entryInfoList({QStringLiteral("*.tmp")}, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    for (const QFileInfo& e : entries) {
        // isDir follows links, so a link to a folder also reports true. The isSymLink test sends
        // it to QFile::remove, which deletes the link itself and leaves the contents of its target
        // alone.
        if (e.isDir() && !e.isSymLink())
            QDir(e.absoluteFilePath()).removeRecursively();
        else
            QFile::remove(e.absoluteFilePath());
    }
}

// Reconnects the session. The log-off comes first because its audit entry must go out over the old
// connection, and the connection is closed before its parameters change. On success the connection
// is open but FIsLoggedIn is still false; AuditCurrentUserLogOn sets it.
void TdmOrvo::SetupAlternativeDataBaseConnections()
{
    if (FIsLoggedIn)
        Logoff();
    db::Connection& conn = *FDConnectionOrvo;
    conn.Close();
    try {
        const QString cfg = TOrvoPaths::ProgramFolder() + QStringLiteral("/FireDAC.cfg");
        if (QFileInfo::exists(cfg)) {
            QFile f(cfg);
            if (f.open(QIODevice::ReadOnly | QIODevice::Text)) {
                QTextStream in(&f);
                while (!in.atEnd()) {
                    const QString line = in.readLine();
                    const int eq = line.indexOf(QLatin1Char('='));
                    // Splits at the first '=' only, so "Key = a=b" gives "Key" and "a=b". Lines
                    // with no '=' or with nothing before it are skipped.
                    if (eq > 0)
                        conn.Params().SetValues(line.left(eq).trimmed(), line.mid(eq + 1).trimmed());
                }
            }
        }
        dbproc::SetupFDConnectionForOrvo(conn);
        DeleteInstanceTempEntries();
        // Set after the file's values and the common setup, so a Password line in the file does
        // not take effect.
        conn.Params().SetValues(QStringLiteral("Password"), TInstallConfig::SqlPassword());
        conn.Open();
    } catch (...) {
        FIsLoggedIn = false;
        // The inner try keeps a failing Close from replacing the error that stopped the connect;
        // the throw below passes on that first error.
        try {
            conn.Close();
        } catch (...) {
        }
        throw;
    }
}

void TdmOrvo::SetDataBaseContextInfoForCustContact(db::Connection& AConnection, int AContactID)
{
    if (AContactID <= 0)
        return;
    AConnection.ExecSQL(QStringLiteral("exec [dbo].[spSetUserContactIdToContextInfo] @contactID = :contactID"), {AContactID});
}

// Does not create the user object, unlike getCurrentUser, so asking for the ID has no side effect.
int TdmOrvo::CurrentUserID() const { return FCurrentUser ? FCurrentUser->GetID() : -1; }

void TdmOrvo::SetupConnectionContactID(db::Connection& AConnection)
{
    // Before a user object exists the ID is -1, and nothing is sent to the server.
    SetDataBaseContextInfoForCustContact(AConnection, CurrentUserID());
}

void TdmOrvo::ClearConnectionContactID(db::Connection& AConnection) { SetDataBaseContextInfoForCustContact(AConnection, -1); }

IOrvoPersistentObjectPtr TdmOrvo::getCurrentUser()
{
    // Made once and then shared: callers receive the same object, so what one of them loads into
    // it is what CurrentUserID reports.
    if (!FCurrentUser)
        FCurrentUser = TOrvoDomainObjectFactory::GetInstance().CreatePersistentObject(IID_IOrvoUser);
    return FCurrentUser;
}

template <class E> static QString DmOrvoEnumName(E value)
{
    // Works only for enums registered with Qt's meta-object system. A value without a key gives a
    // null pointer, which becomes an empty string.
    return QString::fromLatin1(QMetaEnum::fromType<E>().valueToKey(int(value)));
}

QString TdmOrvo::OperatingSystemText()
{
    return QSysInfo::prettyProductName() + QStringLiteral(" (") + QSysInfo::productType() + QLatin1Char(' ')
        + QSysInfo::productVersion() + QStringLiteral(", kernel ") + QSysInfo::kernelVersion() + QStringLiteral(", ")
        + QSysInfo::currentCpuArchitecture() + QLatin1Char(')');
}

QString TdmOrvo::LogOnDescription(TLoginType ALoginType, TLoginMethod ALoginMethod, bool IncludeWindowsVersion)
{
    QString d = QStringLiteral("Login Type: ") + DmOrvoEnumName(ALoginType) + QLatin1Char('/') + DmOrvoEnumName(ALoginMethod);
    if (IncludeWindowsVersion)
        d += QStringLiteral("\r\n") + OperatingSystemText();
    return d;
}

void TdmOrvo::WriteAudit(const QString& ADesc, int AAuditTypeID, const QString& AEntityName)
{
    TOrvoAuditEntries audit;
    // Uses the session's own connection, so an entry must be written before Logoff closes it.
    audit.SetDatabaseConnection(FDConnectionOrvo);
    audit.InsertAuditEntity(ADesc, AAuditTypeID, AEntityName);
}

void TdmOrvo::AuditCurrentUserLogOn(bool IncludeWindowsVersion)
{
    // Set before the audit is written: if that throws, the error reaches the caller, but a later
    // Logoff still closes the session.
    FIsLoggedIn = true;
    const TOrvoGlobalVariables& g = OrvoGlobals();
    WriteAudit(LogOnDescription(g.LoginType, g.LoginMethod, IncludeWindowsVersion), atLoggedOn, QStringLiteral("Logged on"));
}

// Does nothing unless logged in, so a second call writes no second entry. An audit failure is
// swallowed so that the flag is still reset and the connection still closed.
void TdmOrvo::Logoff()
{
    if (!FIsLoggedIn)
        return;
    try {
        // The globals may not exist at this point; the text then falls back to "Login Type: Orvo".
        const TOrvoGlobalVariables* g = OrvoGlobalsIfCreated();
        WriteAudit(QStringLiteral("Login Type: ") + DmOrvoEnumName(g ? g->LoginType : TLoginType::Orvo), atLoggedOff,
                   QStringLiteral("Logged off"));
    } catch (...) {
    }
    CurrUserName.clear();
    FIsLoggedIn = false;
    FDConnectionOrvo->Close();
}

TOrvoComputerInfo TdmOrvo::ReadComputerInfo(const QString& DmiFolder)
{
    auto read = [&](const char* name) {
        QFile f(DmiFolder + QLatin1Char('/') + QLatin1String(name));
        if (!f.open(QIODevice::ReadOnly))
            return QString();   // the serial number is readable by root only
        // These files end in a line break, which trimmed removes; at most 4096 bytes are read.
        return QString::fromUtf8(f.read(4096)).trimmed();
    };
    TOrvoComputerInfo info;
    info.Manufacturer = read("sys_vendor");
    info.Model = read("product_name");
    info.SerialNo = read("product_serial");
    return info;
}

// Tries the absolute boot time first and falls back to counting back from now. A result of 0 means
// that neither source could be read, and LogOrvoComputerInfo turns it into a null parameter.
rtl::TDateTime TdmOrvo::ReadLastRebooted(const QString& ProcFolder)
{
    QDateTime boot;
    QFile stat(ProcFolder + QStringLiteral("/stat"));
    if (stat.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : stat.readAll().split('\n'))
            if (line.startsWith("btime ")) {
                bool ok = false;
                // Skips the six characters of "btime "; the rest is seconds since 1970 in UTC. If
                // the number is bad, boot stays invalid and the uptime file is tried.
                const qint64 secs = line.mid(6).trimmed().toLongLong(&ok);
                if (ok)
                    boot = QDateTime::fromSecsSinceEpoch(secs);
                break;
            }
    }
    if (!boot.isValid()) {
        QFile up(ProcFolder + QStringLiteral("/uptime"));
        if (up.open(QIODevice::ReadOnly)) {
            bool ok = false;
            // The first number is the seconds since boot: "3600.50 7000.00" gives 3600.5, so
            // 3600500 milliseconds are taken off the current time.
            const double secs = up.readAll().split(' ').value(0).toDouble(&ok);
            if (ok)
                boot = QDateTime::currentDateTime().addMSecs(-qint64(secs * 1000.0));
        }
    }
    if (!boot.isValid())
        return rtl::TDateTime(0);
    return rtl::FromQDateTime(boot.toLocalTime());
}

// The log is optional: a failure in reading or in the database call is swallowed and does not
// reach the caller.
void TdmOrvo::LogOrvoComputerInfo()
{
    try {
        const TOrvoComputerInfo info = ReadComputerInfo();
        auto& p = spLogOrvoComputerInfo->Params();
        dbproc::SetDbParamValue(p.ParamByName(ParamName::ContactID), CurrentUserID());
        p.ParamByName(OrvoParam::Manufacturer).SetAsString(info.Manufacturer);
        p.ParamByName(OrvoParam::Model).SetAsString(info.Model);
        p.ParamByName(OrvoParam::SerialNo).SetAsString(info.SerialNo);
        p.ParamByName(OrvoParam::ComputerName).SetAsString(ComputerName);
        const rtl::TDateTime rebooted = ReadLastRebooted();
        if (rebooted.Value == 0)
            p.ParamByName(OrvoParam::LastRebooted).Clear();
        else
            p.ParamByName(OrvoParam::LastRebooted).SetAsDateTime(rebooted);
        spLogOrvoComputerInfo->ExecProc();
    } catch (...) {
    }
}

int TdmOrvo::GetMainSPID()
{
    // Closing first makes Open run the statement again instead of keeping an earlier result. The
    // number belongs to the current server session and can differ after a reconnect, so it is not
    // cached.
    qryGetMainSPID->Close();
    qryGetMainSPID->Open();
    const int spid = qryGetMainSPID->FieldByName(QStringLiteral("spid")).AsInteger();
    qryGetMainSPID->Close();
    return spid;
}

bool TdmOrvo::IsNonUnlockableEmailDomain(const QString& ADomain)
{
    qryIsNonUnlockableEmailDomain->Close();
    qryIsNonUnlockableEmailDomain->ParamByName(OrvoParam::Domain).SetAsString(ADomain);
    qryIsNonUnlockableEmailDomain->Open();
    // The database function's answer is passed on as it is, not inverted.
    const bool r = dbproc::GetDBBooleanFieldValue(qryIsNonUnlockableEmailDomain->FieldByName(QStringLiteral("Unlockable")));
    qryIsNonUnlockableEmailDomain->Close();
    return r;
}

int TdmOrvo::GetCustContactIdFromLogin(const QString& ALogin)
{
    spGetCustContactIdFromLogin->ParamByName(OrvoParam::Login).SetAsString(ALogin);
    // ContactID is an input-output parameter, so without clearing it the ID found by the previous
    // call would be sent in with the new login.
    spGetCustContactIdFromLogin->ParamByName(ParamName::ContactID).Clear();
    spGetCustContactIdFromLogin->ExecProc();
    return dbproc::GetDBIntParamValue(spGetCustContactIdFromLogin->ParamByName(ParamName::ContactID));
}

// Names match without regard to case and the first match wins. "Server=host1" yields "host1" for
// "server"; a name that is not found yields an empty string.
static QString DmOrvoEffectiveParam(const db::Connection& c, const QString& name)
{
    for (const QString& line : c.EffectiveParams()) {
        const int eq = line.indexOf(QLatin1Char('='));
        if (line.left(eq).compare(name, Qt::CaseInsensitive) == 0)
            return line.mid(eq + 1);
    }
    return {};
}

QString TdmOrvo::GetServerName() const { return DmOrvoEffectiveParam(*FDConnectionOrvo, QStringLiteral("Server")); }
QString TdmOrvo::GetDatabaseName() const { return DmOrvoEffectiveParam(*FDConnectionOrvo, QStringLiteral("Database")); }

QString TdmOrvo::GetParameters() const
{
    QStringList lines = FDConnectionOrvo->EffectiveParams();
    for (QString& l : lines) {
        const int eq = l.indexOf(QLatin1Char('='));
        // Changes only the local copy, so the connection keeps its real password. The five stars
        // are fixed and do not show its length.
        if (l.left(eq).trimmed().compare(QLatin1String("Password"), Qt::CaseInsensitive) == 0)
            l = l.left(eq + 1) + QStringLiteral("*****");
    }
    return lines.join(QStringLiteral("\r\n"));
}

db::ConnectionManager& TdmOrvo::getFDManager() const { return db::ConnectionManager::Instance(); }

#include "dm_DataBaseManager.h"

// The one holder of the manager. It is empty before InitializeDmOrvoUnit and after
// FinalizeDmOrvoUnit, so DataBaseManager returns null at those times.
static std::unique_ptr<TdmDataBaseManager>& DataBaseManagerInstance()
{
    // The connection register the manager fills outlives it.
    static db::ConnectionManager& connections = db::ConnectionManager::Instance();
    (void)connections;
    static std::unique_ptr<TdmDataBaseManager> m;
    return m;
}

void InitializeDmOrvoUnit()
{
    // A repeated call keeps the existing manager and does not register the definition again.
    if (!DataBaseManagerInstance())
        DataBaseManagerInstance() = std::make_unique<TdmDataBaseManager>();
}

void FinalizeDmOrvoUnit() { DataBaseManagerInstance().reset(); }

TdmDataBaseManager* DataBaseManager() { return DataBaseManagerInstance().get(); }
