// dbo.StatusCust (in the parties schema) keeps its pop-up message in the
// column the client reads and writes, OrvoPopupMessage.
#include "database/procedures/parties/CustStatusesDatabase.h"
#include "dbengine/EngineApi.h"

void RegisterCustStatusesSchema()
{
    dbengine::RegisterSchemaScript(QStringLiteral("parties"), QStringLiteral("custstatuses"), QStringLiteral(R"(
        ALTER TABLE dbo.StatusCust RENAME COLUMN PopupMessage TO OrvoPopupMessage;
    )"));
}
