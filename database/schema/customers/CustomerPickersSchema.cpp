// The customers' SVA statuses (the customer row keeps its status in
// Customer.SVAStatusID). The statuses themselves are the reseller's data.
#include "database/procedures/customers/CustomerPickersDatabase.h"
#include "dbengine/EngineApi.h"

void RegisterCustomerPickersSchema()
{
    dbengine::RegisterSchemaScript(QStringLiteral("customers"), QStringLiteral("sva_status"), QStringLiteral(R"(
        CREATE TABLE SVAStatus (id INTEGER PRIMARY KEY, Description NVARCHAR(50) NOT NULL);
    )"));
}
