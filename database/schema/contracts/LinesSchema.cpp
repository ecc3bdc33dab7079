// Tables: Line (one numbered line of an inbound service), LineTariffType (its
// dated tariff periods), LineRenewal (its renewal dates), LineFutureStatus (the
// statuses a line may be heading for; the view LineStatus is the same list, so
// the line form's picker and the maintenance windows agree), HuntGroupCancelStatus
// and HuntGroupCancel (at most one cancellation record per line).
#include "database/procedures/contracts/LinesDatabase.h"
#include "dbengine/EngineApi.h"

void RegisterLinesSchema()
{
    dbengine::RegisterSchemaScript(QStringLiteral("contracts"), QStringLiteral("lines"), QStringLiteral(R"(
        CREATE TABLE Line (LineID INTEGER PRIMARY KEY, ServiceID INT, LineNo NVARCHAR(20), ReceivedDate DATETIME,
            ActiveDate DATETIME, DisconDate DATETIME, ExpiryDate DATETIME, Note NVARCHAR(MAX), SimCardNo NVARCHAR(20),
            PhoneSerialNo NVARCHAR(20), TriggerNo NVARCHAR(20), NormalisedTriggerNo NVARCHAR(20), Ported BIT,
            grouping NVARCHAR(10), CrdbPortId NVARCHAR(40), softLocked BIT, mnp BIT, HuntGroupName NVARCHAR(50),
            CallForwardedTo NVARCHAR(15), ForwardedAfterSeconds SMALLINT, HuntGroupCancelApply BIT,
            NetworkCreditLimit MONEY, LineFutureStatusID INT, lastModifiedDate DATETIME, lastModifiedByContactID INT);
        CREATE INDEX ixLineNo ON dbo.Line (LineNo, ServiceID);
        CREATE INDEX ixLineNormalisedTriggerNo ON dbo.Line (NormalisedTriggerNo);
        CREATE TABLE LineTariffType (ID INTEGER PRIMARY KEY, LineID INT NOT NULL, TariffTypeID INT NOT NULL,
            ActiveDate DATETIME NOT NULL, DisconDate DATETIME);
        CREATE INDEX ixLineTariffTypeLine ON dbo.LineTariffType (LineID, ActiveDate);
        CREATE TABLE LineRenewal (ID INTEGER PRIMARY KEY, LineID INT NOT NULL, RenewalDate DATETIME NOT NULL);
        CREATE INDEX ixLineRenewalLine ON dbo.LineRenewal (LineID, RenewalDate);
        CREATE TABLE LineFutureStatus (ID INTEGER PRIMARY KEY, description NVARCHAR(50));
        CREATE VIEW LineStatus AS SELECT ID AS id, description AS Description FROM LineFutureStatus;
        CREATE TABLE HuntGroupCancelStatus (Id INTEGER PRIMARY KEY, Description NVARCHAR(50), seq INT);
        CREATE TABLE HuntGroupCancel (id INTEGER PRIMARY KEY, LineID INT NOT NULL UNIQUE,
            ExcelSpreadsheetName NVARCHAR(200), StatusID INT, RefNo NVARCHAR(50), TimeStamped DATETIME);
    )"));
}
