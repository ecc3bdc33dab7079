/*
 * Sets up the database statements of the PABX catalogue. Both modules hand TdmLookup their domain
 * class, a query for one row by ID and a searchable list query; the models' module adds two
 * statements of its own, which TOrvoPABXModels fills with parameters and runs.
 */
#include "dm_PABX.h"
#include "un_PABX.h"
#include "platform/data/DataSet.h"

using db::FieldType;
using db::ParamDirection;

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
    // The parameter is called ID but carries a manufacturer's ID, passed to the procedure as
    // @ManID. Its name must match :ID in the statement text.
    qryViewPABXModelsForManufacturer = AddQuery(QStringLiteral("qryViewPABXModelsForManufacturer"),
                                                QStringLiteral("exec dbo.spViewPABXModelsForManufacturer @ManID = :ID"),
                                                {{PABXModelsParam::ID, FieldType::Integer}});
    // ModelIDs takes all the IDs as one comma-separated string, such as 4,7,9, declared with size
    // 8000. A ten-digit ID and its comma take 11 characters, so 727 such IDs fit.
    spMergePABXModels = AddStoredProc(QStringLiteral("spMergePABXModels"), QStringLiteral("dbo.spMergePABXModels"),
                                      {db::ReturnValue,
                                       {PABXModelsParam::MainModelID, FieldType::Integer},
                                       {PABXModelsParam::ModelIDs, FieldType::String, ParamDirection::Input, 8000}});
}
