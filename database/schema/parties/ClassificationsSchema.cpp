// Tables: dbo.CustomerOrigin (where a customer came from), dbo.CustProfileBusiness
// and dbo.CustProfileVolume (profile grades, each pointing to a precedence),
// dbo.custProfilePrecedence (read only: call frequency, precedence and the due
// days of service-call tasks), dbo.CPAConsumerType and dbo.companyType (read
// only). The profiles and precedences are kept outside the client.
#include "database/procedures/parties/ClassificationsDatabase.h"
#include "dbengine/EngineApi.h"

void RegisterClassificationsSchema()
{
    dbengine::RegisterSchemaScript(QStringLiteral("parties"), QStringLiteral("classifications"), QStringLiteral(R"(
        CREATE TABLE CustomerOrigin (CustomerOriginID INTEGER PRIMARY KEY, description NVARCHAR(50));
        CREATE TABLE custProfilePrecedence (ID INTEGER PRIMARY KEY, freqCSCalls INT, precedence INT, serviceCallTaskDueDays INT);
        CREATE TABLE CustProfileBusiness (ID INTEGER PRIMARY KEY, Description NVARCHAR(50), Precedence INT,
            custProfilePrecedenceId INT);
        CREATE TABLE CustProfileVolume (ID INTEGER PRIMARY KEY, amountFrom MONEY, amountTo MONEY, description NVARCHAR(50),
            custProfilePrecedenceId INT);
        CREATE TABLE CPAConsumerType (id INTEGER PRIMARY KEY, Description NVARCHAR(50) NOT NULL, UseCPA BIT NOT NULL DEFAULT 0);
        CREATE TABLE companyType (id INTEGER PRIMARY KEY, description NVARCHAR(50) NOT NULL);
    )"));
}
