/*
 * Supplies the stored procedures and the record factory that the base data module works with: one
 * query reads a single view permission by its ID, the other searches the list by a column and a
 * text.
 */
#include "dm_ViewPermissions.h"
#include "core/data/un_dbProcedures.h"
#include "un_ViewPermissions.h"
#include "platform/data/DataSet.h"

TdmViewPermissions::TdmViewPermissions()
{
    qryGetViewPermission = AddQuery(QStringLiteral("qryGetViewPermission"), QStringLiteral("EXEC dbo.spGetViewPermission @ID = :ID"),
                                    {{"ID", db::FieldType::Integer}}, dbproc::MainConnectionName);
    // The rows come from a procedure, so the table that receives the updates has to be named here.
    qryGetViewPermission->GetUpdateOptions().UpdateTableName = QStringLiteral("dbo.ViewPermission");
    qryViewViewPermissions = AddQuery(
        QStringLiteral("qryViewViewPermissions"),
        QStringLiteral("exec dbo.spViewViewPermissions @SearchColumn = :SearchColumn, @SearchText = :SearchText"),
        {SearchColumnParam, SearchTextParam}, dbproc::MainConnectionName);
}

TdmDataDef TdmViewPermissions::GetDataDef() const
{
    return {[] { return IOrvoPersistentObjectPtr(std::make_shared<TOrvoViewPermission>()); }, QStringLiteral("ViewPermission")};
}

db::DataSet* TdmViewPermissions::GetDataSet() { return qryGetViewPermission; }
db::DataSet* TdmViewPermissions::GetViewDataset() { return qryViewViewPermissions; }
