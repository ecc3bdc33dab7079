// Tables: dbo.Industry and dbo.SubIndustry (the second level; a customer
// stores one sub-industry, dbo.Customer.SubIndustryId, and its industry
// follows from here).
#include "database/procedures/parties/IndustriesDatabase.h"
#include "dbengine/EngineApi.h"

void RegisterIndustriesSchema()
{
    dbengine::RegisterSchemaScript(QStringLiteral("parties"), QStringLiteral("industries"), QStringLiteral(R"(
        CREATE TABLE Industry (ID INTEGER PRIMARY KEY, Description NVARCHAR(50) NOT NULL);
        CREATE TABLE SubIndustry (ID INTEGER PRIMARY KEY, Description NVARCHAR(50) NOT NULL,
            IndustryID INT NOT NULL REFERENCES Industry (ID));
        CREATE INDEX ixSubIndustryIndustry ON dbo.SubIndustry (IndustryID);
    )"));
}
