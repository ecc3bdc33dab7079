#pragma once
// The session facade: owns the session data module and forwards to it. Made
// on first use by the global variables; while it lives, every data module's
// connection is tagged with the current user's contact ID.
#include "core/data/dm_Orvo.h"
#include "core/data/un_DataInterface.h"

class TOrvo : public TDatabaseInterface {
public:
    TOrvo();
    ~TOrvo() override;

    TdmOrvo& DataModule() const { return *FdmOrvo; }
    db::Connection& DatabaseConnection() const { return FdmOrvo->DatabaseConnection(); }
    db::Connection& GetDatabaseConnection() const { return DatabaseConnection(); }

    void SetupAlternativeDataBaseConnections() { FdmOrvo->SetupAlternativeDataBaseConnections(); }
    void SetDataBaseContextInfoForCustContact(db::Connection& AConnection, int AContactID)
    {
        FdmOrvo->SetDataBaseContextInfoForCustContact(AConnection, AContactID);
    }
    void SetupConnectionContactID(db::Connection& AConnection) { FdmOrvo->SetupConnectionContactID(AConnection); }
    void ClearConnectionContactID(db::Connection& AConnection) { FdmOrvo->ClearConnectionContactID(AConnection); }
    IOrvoPersistentObjectPtr getCurrentUser() { return FdmOrvo->getCurrentUser(); }
    // The log-on audit entry; the log-in time is then taken from the server.
    void AuditCurrentUserLogOn(bool IncludeWindowsVersion);
    void Logoff() { FdmOrvo->Logoff(); }
    void LogOrvoComputerInfo() { FdmOrvo->LogOrvoComputerInfo(); }
    int GetMainSPID() { return FdmOrvo->GetMainSPID(); }
    bool IsNonUnlockableEmailDomain(const QString& ADomain) { return FdmOrvo->IsNonUnlockableEmailDomain(ADomain); }
    int GetCustContactIdFromLogin(const QString& ALogin) { return FdmOrvo->GetCustContactIdFromLogin(ALogin); }
    QString GetServerName() const { return FdmOrvo->GetServerName(); }
    QString GetDatabaseName() const { return FdmOrvo->GetDatabaseName(); }
    QString GetParameters() const { return FdmOrvo->GetParameters(); }
    bool IsLoggedIn() const { return FdmOrvo->IsLoggedIn(); }
    db::ConnectionManager& getFDManager() const { return FdmOrvo->getFDManager(); }

private:
    std::unique_ptr<TdmOrvo> FdmOrvo;
};
