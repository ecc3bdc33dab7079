// Tables: dbo.Attachments (one row per file kept against a customer, its
// content in column content, null until its first chunk), dbo.AttachmentType and dbo.CompressType
// (1 none, 2 zip, 3 gzip). A row written by an upload worker stays Staged
// until the worker's last chunk is in: staged rows are invisible to every
// reader, so the chunks can be committed one short transaction at a time.
#include "database/procedures/customers/CustAttachmentsDatabase.h"
#include "dbengine/EngineApi.h"

void RegisterCustAttachmentsSchema()
{
    dbengine::RegisterSchemaScript(QStringLiteral("customers"), QStringLiteral("attachments"), QStringLiteral(R"(
        CREATE TABLE AttachmentType (id INTEGER PRIMARY KEY, Description NVARCHAR(50) NOT NULL);
        CREATE TABLE CompressType (id INTEGER PRIMARY KEY, description NVARCHAR(50) NOT NULL);
        CREATE TABLE Attachments (
            AttachID INTEGER PRIMARY KEY,
            FileName NVARCHAR(255),
            TypeID INT REFERENCES AttachmentType (id),
            AttachmentSize INT,
            CustID INT NOT NULL REFERENCES Customer (CustID) ON DELETE CASCADE,
            Subject NVARCHAR(255),
            Timestamped DATETIME DEFAULT (getdate()),
            contactID INT,
            CompressTypeId INT REFERENCES CompressType (id),
            content BLOB,
            Staged BIT NOT NULL DEFAULT 0);
        CREATE INDEX IX_Attachments_CustID ON Attachments (CustID);
    )"));
    dbengine::RegisterSeedScript(QStringLiteral("customers"), QStringLiteral("attachment_types"), QStringLiteral(R"(
        INSERT INTO dbo.CompressType (id, description) VALUES (1, 'None'), (2, 'Zip'), (3, 'GZip');
    )"));
}
