/*
 * Sets up the audit trail and a log of the computers in use. An audit row names a type, which
 * leads to its category; after the insert a trigger fills in a missing contact or time and keeps
 * what was sent. The seed supplies the categories and types that audit rows refer to.
 */
#include "database/procedures/core/CoreDatabase.h"
#include "dbengine/EngineApi.h"

using namespace dbengine;

void RegisterCoreSchema()
{
    const QString module = QStringLiteral("core");
    // WSID defaults to the host name only when the insert leaves the column out; an explicit null
    // stays null, as the trigger does not fill it. AuditTypeID has no REFERENCES, so an unknown
    // type is accepted.
    RegisterSchemaScript(module, QStringLiteral("audit"), QStringLiteral(R"(
        CREATE TABLE AuditCategory (AuditCatID INTEGER PRIMARY KEY, Description NVARCHAR(50) NOT NULL);
        CREATE TABLE AuditType (AuditTypeID INTEGER PRIMARY KEY, AuditCatID INT REFERENCES AuditCategory (AuditCatID),
            Description NVARCHAR(50) NOT NULL);
        CREATE TABLE Audit (AuditID INTEGER PRIMARY KEY, AuditTypeID INT, Description NVARCHAR(4000),
            EntityName NVARCHAR(256), TimeStamped DATETIME, contactID INT,
            WSID NVARCHAR(128) DEFAULT (host_name()));
        CREATE INDEX ixAuditType ON dbo.Audit (AuditTypeID);
        CREATE INDEX ixAuditTimeStamped ON dbo.Audit (TimeStamped);
    )"));
    // The server completes what the client does not send: the user from the
    // connection's context contact and the time stamp from the server clock.
    RegisterSchemaScript(module, QStringLiteral("audit_complete"), QStringLiteral(R"(
        CREATE TRIGGER trAuditComplete AFTER INSERT ON Audit
        WHEN NEW.contactID IS NULL OR NEW.TimeStamped IS NULL
        BEGIN
            UPDATE Audit SET contactID = coalesce(NEW.contactID, fnContextContactID()),
                TimeStamped = coalesce(NEW.TimeStamped, getdate())
            WHERE AuditID = NEW.AuditID;
        END
    )"));
    // Logged has no default and no trigger completes it, so the insert must supply it.
    RegisterSchemaScript(module, QStringLiteral("computer_info"), QStringLiteral(R"(
        CREATE TABLE OrvoComputerInfoLog (OrvoComputerInfoLogID INTEGER PRIMARY KEY, contactID INT,
            Manufacturer NVARCHAR(256), Model NVARCHAR(256), SerialNo NVARCHAR(256), ComputerName NVARCHAR(256),
            LastRebooted DATETIME, Logged DATETIME NOT NULL);
    )"));
    // Categories go in first because AuditType references them. Audit rows store only the type id,
    // so renumbering a type would relabel history: 5 leads to category 1, Session.
    RegisterSeedScript(module, QStringLiteral("audit_types"), QStringLiteral(R"(
        INSERT INTO dbo.AuditCategory (AuditCatID, Description) VALUES (1, N'Session'), (2, N'Reports');
        INSERT INTO dbo.AuditType (AuditTypeID, AuditCatID, Description) VALUES
            (4, 2, N'Report printed'), (5, 1, N'Logged on'), (6, 1, N'Logged off'), (7, 2, N'Report viewed'),
            (8, 2, N'Report faxed'), (9, 2, N'Report e-mailed'), (11, 2, N'Report written to a file'),
            (12, 1, N'Communications console opt-in filter deselected');
    )"));
}
