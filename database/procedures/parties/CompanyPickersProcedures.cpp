// The companies of the orphaned-calls console's company picker.
#include "CompanyPickersDatabase.h"
#include "dbengine/ProcToolkit.h"

using namespace dbengine;
using namespace dbengine::proc;

void RegisterCompanyPickersProcedures()
{
    // Every company, disabled ones included (the picker shows them as disconnected).
    RegisterProcedure(QStringLiteral("dbo.spViewCompaniesForOrphanedCallsConsole"), {}, [](ProcContext& c) {
        c.Select(QStringLiteral("select CompanyName, companyID as CompanyId, enabled from dbo.company order by CompanyName, companyID"),
                 {}, {BitColumn("enabled")});
    });
}
