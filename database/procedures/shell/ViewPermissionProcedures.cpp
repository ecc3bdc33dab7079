#include "ViewPermissionProcedures.h"
#include "database/engine/ProcToolkit.h"

using namespace dbengine;
using namespace dbengine::proc;

void RegisterViewPermissionProcedures()
{
    static bool registered = false;
    if (registered)
        return;
    registered = true;

    RegisterProcedure(QStringLiteral("dbo.spGetViewPermission"), {Int("@ID")},
                      [](ProcContext& c) {
                          c.Select(QStringLiteral("select v.ViewPermissionID, v.Description, v.TestDatabaseOnly "
                                                  "from dbo.ViewPermission v where v.ViewPermissionID = @ID"));
                      });

    RegisterSearchView({.Name = QStringLiteral("dbo.spViewViewPermissions"),
                        .Select = QStringLiteral("select v.ViewPermissionID, v.Description, v.TestDatabaseOnly "
                                                 "from dbo.ViewPermission v where 1 = 1"),
                        .Columns = {{QStringLiteral("ViewPermissionID"), QStringLiteral("v.ViewPermissionID")},
                                    {QStringLiteral("Description"), QStringLiteral("v.Description")},
                                    {QStringLiteral("TestDatabaseOnly"), QStringLiteral("v.TestDatabaseOnly")}},
                        .OrderBy = QStringLiteral("order by v.ViewPermissionID"),
                        .ColumnSize = 100,
                        .TextSize = 255});
}
