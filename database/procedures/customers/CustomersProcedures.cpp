// View procedures of the customers subsystem that the lookup registry reads.
#include "CustomersDatabase.h"
#include "dbengine/EngineApi.h"

using namespace dbengine;

void RegisterCustomersProcedures()
{
    RegisterProcedure(QStringLiteral("dbo.spViewCustStrategyTypes"), {}, [](ProcContext& c) {
        c.Select(QStringLiteral("select custStrategyTypeID, description from dbo.CustStrategyType order by description"));
    });
}
