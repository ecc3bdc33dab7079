// View: dbo.OfficeCompany, the company-office links (dbo.CompanyOffice) as
// the office picker names them.
#include "database/procedures/parties/CompanyPickersDatabase.h"
#include "dbengine/EngineApi.h"

void RegisterCompanyPickersSchema()
{
    dbengine::RegisterSchemaScript(QStringLiteral("parties"), QStringLiteral("company_pickers"), QStringLiteral(R"(
        CREATE VIEW OfficeCompany AS SELECT l.officeID AS OfficeID, l.companyID AS companyID FROM dbo.CompanyOffice l;
    )"));
}
