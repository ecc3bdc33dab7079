/*
 * Connects the location group types to the database: one parameterised query fetches a single row
 * by ID, the other lists rows by search column and text, and the inherited data-module code
 * reaches both through the accessors.
 */
#include "dm_LocationGroupType.h"
#include "un_Locations.h"
#include "core/domain/un_DomainObjectFactory.h"
#include "platform/data/DataSet.h"

// The query members are const pointers, so they can only be filled in the initialiser list.
TdmLocationGroupType::TdmLocationGroupType()
    : qryGetLocationGroupType(AddQuery(QStringLiteral("qryGetLocationGroupType"), QStringLiteral("exec dbo.spGetLocationGroupType @ID = :ID"),
                                       {{QStringLiteral("ID"), db::FieldType::Integer}})),
      qryViewLocationGroupType(AddQuery(QStringLiteral("qryViewLocationGroupType"),
                                        QStringLiteral("EXEC dbo.spViewLocationGroupType @SearchColumn = :SearchColumn, @SearchText = :SearchText"),
                                        {SearchColumnParam, SearchTextParam}))
{
    // Written back by the generic save.
    qryGetLocationGroupType->GetUpdateOptions().UpdateTableName = QStringLiteral("dbo.LocationGroupType");
}

TdmDataDef TdmLocationGroupType::GetDataDef() const
{
    return {OrvoClassOf<TOrvoLocationGroupType>(), QStringLiteral("LocationGroupType")};
}
