#include "ViewPermissionProcedures.h"
#include "database/engine/EngineApi.h"

using namespace dbengine;
using db::FieldType;

void RegisterViewPermissionProcedures()
{
    static bool registered = false;
    if (registered)
        return;
    registered = true;

    RegisterProcedure(QStringLiteral("dbo.spGetViewPermission"), {In(QStringLiteral("@ID"), FieldType::Integer)},
                      [](ProcContext& c) {
                          c.Select(QStringLiteral("select v.ViewPermissionID, v.Description, v.TestDatabaseOnly "
                                                  "from dbo.ViewPermission v where v.ViewPermissionID = @ID"));
                      });

    RegisterProcedure(QStringLiteral("dbo.spViewViewPermissions"),
                      {InOpt(QStringLiteral("@SearchColumn"), FieldType::WideString, QString(), 100),
                       InOpt(QStringLiteral("@SearchText"), FieldType::WideString, QString(), 255)},
                      [](ProcContext& c) {
                          static const SearchColumns columns{
                              {QStringLiteral("ViewPermissionID"), QStringLiteral("v.ViewPermissionID")},
                              {QStringLiteral("Description"), QStringLiteral("v.Description")},
                              {QStringLiteral("TestDatabaseOnly"), QStringLiteral("v.TestDatabaseOnly")},
                          };
                          QString sql = QStringLiteral("select v.ViewPermissionID, v.Description, v.TestDatabaseOnly "
                                                       "from dbo.ViewPermission v");
                          QVariantList values;
                          const QString column = c.ArgStr(QStringLiteral("@SearchColumn")).trimmed();
                          if (!column.isEmpty()) {
                              sql += QStringLiteral(" where ") + columns.Column(column) + QStringLiteral(" like ?");
                              values << c.ArgStr(QStringLiteral("@SearchText"));
                          }
                          c.Select(sql + QStringLiteral(" order by v.ViewPermissionID"), values);
                      });
}
