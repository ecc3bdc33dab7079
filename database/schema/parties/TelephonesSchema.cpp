// Tables: dbo.TelephoneType (the kinds of telephone number; other parts of
// the system select type 5 by number) and dbo.CustContactTelephoneType (one
// typed number of a person, as typed or as the entry dialog wrote it).
#include "database/procedures/parties/TelephonesDatabase.h"
#include "dbengine/EngineApi.h"

void RegisterTelephonesSchema()
{
    dbengine::RegisterSchemaScript(QStringLiteral("parties"), QStringLiteral("telephones"), QStringLiteral(R"(
        CREATE TABLE TelephoneType (TelephoneTypeID INTEGER PRIMARY KEY, description NVARCHAR(50) NOT NULL DEFAULT '',
            ShortDesc NVARCHAR(15));
        CREATE TABLE CustContactTelephoneType (
            CustContactTelephoneTypeID INTEGER PRIMARY KEY,
            ContactID INT,
            Number NVARCHAR(30),
            TelephoneTypeID INT);
        CREATE INDEX ixCustContactTelephoneTypeContact ON dbo.CustContactTelephoneType (ContactID);
    )"));
}
