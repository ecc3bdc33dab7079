#include "dm_ViewPermissions.h"
#include "un_ViewPermissions.h"
#include "platform/data/DataSet.h"

TdmViewPermissions::TdmViewPermissions()
{
    qryGetViewPermission = AddQuery(QStringLiteral("qryGetViewPermission"), QStringLiteral("EXEC dbo.spGetViewPermission @ID = :ID"),
                                    {{"ID", db::FieldType::Integer}}, QStringLiteral("DRMQ"));
    qryGetViewPermission->GetUpdateOptions().UpdateTableName = QStringLiteral("dbo.ViewPermission");
    qryViewViewPermissions = AddQuery(
        QStringLiteral("qryViewViewPermissions"),
        QStringLiteral("exec dbo.spViewViewPermissions @SearchColumn = :SearchColumn, @SearchText = :SearchText"),
        {SearchColumnParam, SearchTextParam}, QStringLiteral("DRMQ"));
}

TdmDataDef TdmViewPermissions::GetDataDef() const
{
    return {[] { return IOrvoPersistentObjectPtr(std::make_shared<TOrvoViewPermission>()); }, QStringLiteral("ViewPermission")};
}

db::DataSet* TdmViewPermissions::GetDataSet() { return qryGetViewPermission; }
db::DataSet* TdmViewPermissions::GetViewDataset() { return qryViewViewPermissions; }
