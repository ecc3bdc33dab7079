// Tables: dbo.CustPABXModel (the PABX models a customer runs) and
// dbo.CustPABXTechnician (the technicians, persons of PABX supplier
// customers, who serve a customer).
#include "database/procedures/parties/CustPabxDatabase.h"
#include "dbengine/EngineApi.h"

void RegisterCustPabxSchema()
{
    dbengine::RegisterSchemaScript(QStringLiteral("parties"), QStringLiteral("cust_pabx"), QStringLiteral(R"(
        CREATE TABLE CustPABXModel (CustID INT NOT NULL, PABXModelID INT NOT NULL REFERENCES PABXModel (ID),
            PRIMARY KEY (CustID, PABXModelID));
        CREATE TABLE CustPABXTechnician (CustID INT NOT NULL, TechID INT NOT NULL, PRIMARY KEY (CustID, TechID));
    )"));
}
