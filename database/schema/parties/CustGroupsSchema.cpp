// Tables: dbo.CustGroup (a customer group: its company, office and parent,
// null at the top of the tree) and dbo.CustCustGroup (the member accounts of a
// group, one row per customer).
#include "database/procedures/parties/CustGroupsDatabase.h"
#include "dbengine/EngineApi.h"

void RegisterCustGroupsSchema()
{
    dbengine::RegisterSchemaScript(QStringLiteral("parties"), QStringLiteral("custgroups"), QStringLiteral(R"(
        CREATE TABLE CustGroup (ID INTEGER PRIMARY KEY, Description NVARCHAR(50), CompanyID INT, OfficeID INT,
            ParentGroupID INT);
        CREATE INDEX ixCustGroupParent ON dbo.CustGroup (ParentGroupID);
        CREATE TABLE CustCustGroup (
            CustGroupID INT NOT NULL REFERENCES CustGroup (ID) ON DELETE CASCADE,
            CustID INT NOT NULL,
            PRIMARY KEY (CustGroupID, CustID));
        CREATE INDEX ixCustCustGroupCust ON dbo.CustCustGroup (CustID);
    )"));
}
