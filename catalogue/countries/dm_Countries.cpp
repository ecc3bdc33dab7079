/*
 * Declares the two country queries, one row by ID and the searchable list, and names the record
 * class that goes with them.
 */
#include "dm_Countries.h"
#include "un_Countries.h"
#include "core/domain/un_DomainObjectFactory.h"
#include "platform/data/DataSet.h"

using db::FieldType;

TdmCountries::TdmCountries()
{
    qryGetCountry = AddQuery(QStringLiteral("qryGetCountry"), QStringLiteral("exec dbo.spGetCountry @id = :CountryID"),
                             {{QStringLiteral("CountryID"), FieldType::Integer}});
    // The row is read through a stored procedure, so the table that saving writes to is named
    // here.
    qryGetCountry->GetUpdateOptions().UpdateTableName = QStringLiteral("dbo.Country");
    qryViewCountries = AddQuery(QStringLiteral("qryViewCountries"),
                                QStringLiteral("EXEC dbo.spViewCountries @SearchColumn = :SearchColumn, @SearchText = :SearchText"),
                                {SearchColumnParam, SearchTextParam});
}

TdmDataDef TdmCountries::GetDataDef() const { return {OrvoClassOf<TOrvoCountry>(), QStringLiteral("Country")}; }
