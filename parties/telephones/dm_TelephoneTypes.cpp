/*
 * Hands the lookup base the record class, the get and list statements and the key name of the
 * telephone types, so that loading and listing run in inherited code.
 */
#include "dm_TelephoneTypes.h"
#include "un_TelephoneTypes.h"

TdmTelephoneTypes::TdmTelephoneTypes()
    : TdmLookup({LookupClassOf<TOrvoTelephoneType>(), QStringLiteral("TelephoneType"),
                 QStringLiteral("exec dbo.spGetTelephoneType @TelephoneTypeID = :TelephoneTypeID"), QStringLiteral("TelephoneTypeID"),
                 QStringLiteral("exec dbo.spViewTelephoneTypes @SearchColumn = :SearchColumn, @SearchText = :SearchText"),
                 QStringLiteral("TdmTelephoneTypes")})
{
}

void TdmTelephoneTypes::GetTelephoneTypes(TOrvoIDStringList& List) { GetEntities(List); }
