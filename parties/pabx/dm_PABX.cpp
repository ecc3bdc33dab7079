#include "dm_PABX.h"
#include "un_PABX.h"
#include "platform/data/DataSet.h"

TdmPABXManufacturers::TdmPABXManufacturers()
    : TdmLookup({LookupClassOf<TOrvoPABXManufacturer>(), QStringLiteral("PABXManufacturer"),
                 QStringLiteral("EXEC dbo.spGetPABXManufacturer @ID = :ID"), QStringLiteral("ID"),
                 QStringLiteral("EXEC dbo.spViewPABXManufacturers @SearchColumn = :SearchColumn, @SearchText = :SearchText"),
                 QStringLiteral("TdmPABXManufacturers")})
{
}

TdmPABXModels::TdmPABXModels()
    : TdmLookup({LookupClassOf<TOrvoPABXModel>(), QStringLiteral("PABXModel"), QStringLiteral("EXEC dbo.spGetPABXModel @ID = :ID"),
                 QStringLiteral("ID"),
                 QStringLiteral("EXEC dbo.spViewPABXModels @SearchColumn = :SearchColumn, @SearchText = :SearchText"),
                 QStringLiteral("TdmPABXModels")})
{
    qryViewPABXModelsForManufacturer = AddQuery(QStringLiteral("qryViewPABXModelsForManufacturer"),
                                                QStringLiteral("exec dbo.spViewPABXModelsForManufacturer @ManID = :ID"), QStringLiteral("DRMQ"));
    qryViewPABXModelsForManufacturer->ParamByName(QStringLiteral("ID")).SetDataType(db::FieldType::Integer);
    spMergePABXModels = AddStoredProc(QStringLiteral("spMergePABXModels"), QStringLiteral("dbo.spMergePABXModels"));
    spMergePABXModels->Params().Add(QStringLiteral("@RETURN_VALUE"), db::FieldType::Integer, db::ParamDirection::Result);
    spMergePABXModels->Params().Add(QStringLiteral("@MainModelID"), db::FieldType::Integer);
    spMergePABXModels->Params().Add(QStringLiteral("@ModelIDs"), db::FieldType::String, db::ParamDirection::Input, 8000);
}
