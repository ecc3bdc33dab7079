#pragma once
// The session data module: owns the program's main connection ("DRMQ"),
// connects the session after log-in, tags connections with the current
// user's contact ID, writes the log-on / log-off audit entries and the
// computer-information log.
#include "dm_Basic.h"
#include "core/domain/un_OrvoID.h"
#include "core/types/un_Types.h"
#include <QUuid>

namespace db { class ConnectionManager; }

// The user domain interface (a person row); its class is registered by the shell.
inline const QUuid IID_IOrvoUser{QStringLiteral("{3A35525B-CB74-479B-B953-C2C66971DB11}")};

class TdmOrvo : public TdmBasic {
public:
    TdmOrvo();
    ~TdmOrvo() override;

    bool UsePooledConnectionDef() const override { return false; }

    db::Connection* FDConnectionOrvo = nullptr;
    db::Query* qryGetMainSPID = nullptr;
    db::Query* qryIsNonUnlockableEmailDomain = nullptr;
    db::StoredProc* spGetCustContactIdFromLogin = nullptr;
    db::StoredProc* spLogOrvoComputerInfo = nullptr;

    db::Connection& DatabaseConnection() const { return *FDConnectionOrvo; }

    void SetupAlternativeDataBaseConnections();
    // Sends the contact ID to the server for IDs above 0; nothing otherwise.
    void SetDataBaseContextInfoForCustContact(db::Connection& AConnection, int AContactID);
    void SetupConnectionContactID(db::Connection& AConnection);
    void ClearConnectionContactID(db::Connection& AConnection);
    // The current user, made through the factory on first request.
    IOrvoPersistentObjectPtr getCurrentUser();
    // The current user's contact ID; -1 before a user object exists.
    int CurrentUserID() const;
    void AuditCurrentUserLogOn(bool IncludeWindowsVersion);
    void Logoff();
    void LogOrvoComputerInfo();
    int GetMainSPID();
    bool IsNonUnlockableEmailDomain(const QString& ADomain);
    int GetCustContactIdFromLogin(const QString& ALogin);

    QString GetServerName() const;
    QString GetDatabaseName() const;
    // The connection's parameters as name=value lines; the password is masked.
    QString GetParameters() const;
    bool IsLoggedIn() const { return FIsLoggedIn; }
    db::ConnectionManager& getFDManager() const;

    QString CurrUserName;
    QString ComputerName;

    // The program's own temp folder, whose "*.tmp" entries a reconnect removes.
    static QString InstanceTempFolder();
    static void DeleteInstanceTempEntries();
    // Manufacturer, model and serial number from the DMI folder (readable files only).
    static TOrvoComputerInfo ReadComputerInfo(const QString& DmiFolder = QStringLiteral("/sys/class/dmi/id"));
    // The last boot from /proc/stat (btime), else /proc/uptime.
    static rtl::TDateTime ReadLastRebooted(const QString& ProcFolder = QStringLiteral("/proc"));
    static QString LogOnDescription(TLoginType ALoginType, TLoginMethod ALoginMethod, bool IncludeWindowsVersion);
    static QString OperatingSystemText();

private:
    void WriteAudit(const QString& ADesc, int AAuditTypeID, const QString& AEntityName);
    IOrvoPersistentObjectPtr FCurrentUser;
    bool FIsLoggedIn = false;
};

class TdmDataBaseManager;
// Unit start-up: the process-wide database manager (registers the pooled
// definition; opens no connection). Shutdown frees it.
void InitializeDmOrvoUnit();
void FinalizeDmOrvoUnit();
TdmDataBaseManager* DataBaseManager();
