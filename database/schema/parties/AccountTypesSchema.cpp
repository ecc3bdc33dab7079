// Table: dbo.customerLinkCustType, the account types a customer holds. The
// types (dbo.CustType) are in the parties schema; the seed gives the types
// whose IDs the client tests.
#include "database/procedures/parties/AccountTypesDatabase.h"
#include "dbengine/EngineApi.h"

void RegisterAccountTypesSchema()
{
    dbengine::RegisterSchemaScript(QStringLiteral("parties"), QStringLiteral("accounttypes"), QStringLiteral(R"(
        CREATE TABLE customerLinkCustType (
            custID INT NOT NULL,
            custTypeID INT NOT NULL REFERENCES CustType (custTypeID),
            PRIMARY KEY (custID, custTypeID));
        CREATE INDEX ixCustomerLinkCustTypeType ON dbo.customerLinkCustType (custTypeID);
    )"));
}

void RegisterAccountTypesSeed()
{
    dbengine::RegisterSeedScript(QStringLiteral("parties"), QStringLiteral("accounttypes"), QStringLiteral(R"(
        INSERT INTO dbo.CustType (custTypeID, description, AcctOwnerFlag) VALUES
            (1, N'Own Branch', 0), (2, N'Hardware Supplier', 0), (3, N'PABX Supplier', 0), (5, N'Stock Account', 0),
            (6, N'Business Partner', 0), (10, N'Direct Sales', 0);
    )"));
}
