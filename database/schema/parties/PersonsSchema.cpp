// Tables: dbo.CustContact (persons: customers' contacts and the reseller's
// own staff, who log in as users), dbo.NonUnlockableEmailDomain (e-mail
// domains whose addresses may not be unlocked on a person),
// dbo.PersonIdNumberType (kinds of a person's identity number; 1 is the
// 13-digit national identity number), dbo.CustRole and
// dbo.CustContactCustRole (the customer roles, 1 BRM and 2 sales admin, and
// the persons who may hold each).
#include "database/procedures/parties/PersonsDatabase.h"
#include "dbengine/EngineApi.h"

void RegisterPersonsSchema()
{
    dbengine::RegisterSchemaScript(QStringLiteral("parties"), QStringLiteral("persons"), QStringLiteral(R"(
        CREATE TABLE CustContact (
            contactID INTEGER PRIMARY KEY,
            CustID INT,
            OfficeID INT,
            FirstName NVARCHAR(50),
            LastName NVARCHAR(50),
            login NVARCHAR(50),
            EMailAddr NVARCHAR(255),
            CSMQueueEmail NVARCHAR(255),
            Note NVARCHAR(4000),
            Active BIT NOT NULL DEFAULT 1,
            allowOwnedCustomers BIT NOT NULL DEFAULT 0,
            Birthday DATETIME,
            Gender NVARCHAR(1),
            getNotifications BIT NOT NULL DEFAULT 0,
            JobTitleID INT,
            LoginStatusID INT,
            LoginStatus NVARCHAR(50),
            LoginStatusExplanation NVARCHAR(1000),
            PersonTitleID INT,
            receivePromotions BIT NOT NULL DEFAULT 0,
            idNo NVARCHAR(50),
            idNoTypeID INT,
            publishToWebSite BIT NOT NULL DEFAULT 0,
            pic VARBINARY(MAX),
            IsCustomerAccountsManager BIT,
            suppressFromIntranet BIT NOT NULL DEFAULT 0,
            SendSMSdebitOrderNotifications BIT NOT NULL DEFAULT 0,
            ZipBilling BIT NOT NULL DEFAULT 1,
            lastLoggedInDate DATETIME,
            MainContact BIT NOT NULL DEFAULT 0,
            TechContact BIT NOT NULL DEFAULT 0,
            AccountingContact BIT NOT NULL DEFAULT 0,
            passWordChangedDT DATETIME
        );
        CREATE INDEX ixCustContactCust ON dbo.CustContact (CustID);
        CREATE INDEX ixCustContactOffice ON dbo.CustContact (OfficeID);
        CREATE INDEX ixCustContactName ON dbo.CustContact (LastName, FirstName);
        CREATE TABLE NonUnlockableEmailDomain (Domain NVARCHAR(255) NOT NULL PRIMARY KEY);
        CREATE TABLE PersonIdNumberType (id TINYINT NOT NULL PRIMARY KEY, Description NVARCHAR(50) NOT NULL);
    )"));
    // One person per log-in name, whatever its case: the log-in resolves a
    // name to one contact.
    dbengine::RegisterSchemaScript(QStringLiteral("parties"), QStringLiteral("persons_login"), QStringLiteral(R"(
        CREATE UNIQUE INDEX uxCustContactLogin ON dbo.CustContact (login COLLATE ORVO_CI) WHERE login IS NOT NULL AND login <> '';
    )"));
    dbengine::RegisterSchemaScript(QStringLiteral("parties"), QStringLiteral("persons_roles"), QStringLiteral(R"(
        CREATE TABLE CustRole (CustRoleID INTEGER PRIMARY KEY, Description NVARCHAR(50) NOT NULL);
        CREATE TABLE CustContactCustRole (
            CustRoleID INT NOT NULL REFERENCES CustRole (CustRoleID) ON DELETE CASCADE,
            ContactID INT NOT NULL,
            PRIMARY KEY (CustRoleID, ContactID)
        );
        INSERT INTO CustRole (CustRoleID, Description) VALUES (1, 'BRM'), (2, 'Sales Admin');
    )"));
}
