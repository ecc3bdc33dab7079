// Tables: dbo.CdrToCustContactFTP (an FTP destination of a person or of a
// customer group; the password column holds the client's sealed text, longer
// than the 50 characters of the clear password), dbo.ServiceCdrToCustContactFTP
// (an outbound service exported to a destination, with its two file flags).
#include "database/procedures/monitoring/CdrExportFtpDatabase.h"
#include "dbengine/EngineApi.h"

void RegisterCdrExportFtpSchema()
{
    dbengine::RegisterSchemaScript(QStringLiteral("monitoring"), QStringLiteral("cdr_export_ftp"), QStringLiteral(R"(
        CREATE TABLE CdrToCustContactFTP (ID INTEGER PRIMARY KEY, contactID INT, custGroupID INT,
            ftpAddress NVARCHAR(50), ftpPort INT, ftpUsername NVARCHAR(50), ftpPassword NVARCHAR(400),
            ftpFolder NVARCHAR(50), ftpActiveMode BIT NOT NULL DEFAULT 0);
        CREATE INDEX ixCdrToCustContactFTPContact ON dbo.CdrToCustContactFTP (contactID);
        CREATE INDEX ixCdrToCustContactFTPGroup ON dbo.CdrToCustContactFTP (custGroupID);
        CREATE TABLE ServiceCdrToCustContactFTP (Id INTEGER PRIMARY KEY, cdrToCustContactFTPId INT NOT NULL,
            outServiceID INT NOT NULL, Recon BIT NOT NULL DEFAULT 0, Daily BIT NOT NULL DEFAULT 0);
        CREATE INDEX ixServiceCdrToCustContactFTP ON dbo.ServiceCdrToCustContactFTP (cdrToCustContactFTPId);
    )"));
}
