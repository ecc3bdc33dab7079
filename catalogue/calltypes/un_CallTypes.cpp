/*
 * Supplies the call type's share of the lookup pattern: the record copies its own fields through
 * CopyOrvoCallType, and the data module passes its two statements to TdmLookup.
 */
#include "un_CallTypes.h"

void CopyOrvoCallType(const IOrvoCallType& Source, IOrvoCallType& Destination)
{
    Destination.SetDescription(Source.GetDescription());
    Destination.SetGroupCallTypeId(Source.GetGroupCallTypeId());
    Destination.SetRouteCdrTypeId(Source.GetRouteCdrTypeId());
}

// The description is written as it is given.
TOrvoCallType::TOrvoCallType() : TOrvoLookupID(DataModuleClassOf<TdmCallTypes>(), {QStringLiteral("Description"), false, QString()}) {}

void TOrvoCallType::Copy_(const IOrvoPersistentObject& Source)
{
    // The base part goes first; a source that is not a call type then fails the cast and leaves
    // the group and route type untouched.
    TOrvoID::Copy_(Source);
    if (const auto* src = dynamic_cast<const IOrvoCallType*>(&Source))
        CopyOrvoCallType(*src, *this);
}

// The two query members are second names for the base's qryGet and qryView, which exist by then
// because bases are constructed before members.
TdmCallTypes::TdmCallTypes()
    : TdmLookup({LookupClassOf<TOrvoCallType>(), QStringLiteral("CallType"), QStringLiteral("exec dbo.spGetCallType @CallTypeID = :CallTypeID"),
                 QStringLiteral("CallTypeID"), QStringLiteral("exec dbo.spViewCallTypes @SearchColumn = :SearchColumn, @SearchText = :SearchText"),
                 QStringLiteral("TdmCallTypes")}),
      qryGetCallType(qryGet),
      qryViewCallTypes(qryView)
{
}
