// Tables: dbo.MailOutbox (one row per queued message: its addresses one per
// line, subject, body and attached file paths; StatusID 0 queued, 1 being
// sent, 2 sent, 3 failed with its error text).
#include "database/procedures/tasks/MailOutboxDatabase.h"
#include "dbengine/EngineApi.h"

void RegisterMailOutboxSchema()
{
    dbengine::RegisterSchemaScript(QStringLiteral("tasks"), QStringLiteral("mailoutbox"), QStringLiteral(R"(
        CREATE TABLE MailOutbox (
            MailOutboxID INTEGER PRIMARY KEY,
            QueuedDT DATETIME NOT NULL,
            QueuedBy INT,
            FromAddress NVARCHAR(255),
            Recipients NVARCHAR(MAX),
            CCList NVARCHAR(MAX),
            BccList NVARCHAR(MAX),
            Subject NVARCHAR(1000),
            Body NVARCHAR(MAX),
            Attachments NVARCHAR(MAX),
            StatusID INT NOT NULL DEFAULT 0,
            SentDT DATETIME,
            ErrorText NVARCHAR(1000)
        );
        CREATE INDEX ixMailOutboxStatus ON dbo.MailOutbox (StatusID, MailOutboxID);
    )"));
}
