#include "ReportingDatabase.h"
#include "BillingReportRecipientsDatabase.h"
#include "database/engine/EngineApi.h"

void RegisterReportingDatabase()
{
    if (!dbengine::BeginModule(QStringLiteral("reporting")))
        return;
    RegisterReportingSchema();
    RegisterReportingProcedures();
    RegisterBillingReportRecipientsDatabasePart();
}
