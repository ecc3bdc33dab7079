/*
 * Extends the lookup record with a country: copying and validation add it to what the base classes
 * do, and TdmPTTs names the procedures that read one PTT and list them.
 */
#include "un_PTTs.h"

void CopyOrvoPTT(const IOrvoPTT& Source, IOrvoPTT& Destination)
{
    Destination.SetCountryID(Source.GetCountryID());
    Destination.SetDescription(Source.GetDescription());
}

// The description is written as it is typed.
TOrvoPTT::TOrvoPTT() : TOrvoLookupID(DataModuleClassOf<TdmPTTs>(), {QStringLiteral("description"), false, QString()}) {}

void TOrvoPTT::Copy_(const IOrvoPersistentObject& Source)
{
    // Calls TOrvoID directly; the description is carried by CopyOrvoPTT below.
    TOrvoID::Copy_(Source);
    if (const auto* src = dynamic_cast<const IOrvoPTT*>(&Source))
        CopyOrvoPTT(*src, *this);
}

void TOrvoPTT::Validate()
{
    // The lookup's own checks come first, so their error is the one reported when the country is
    // missing too.
    TOrvoLookupID::Validate();
    if (GetCountryID() == -1)
        throw EMustBeSelected(QStringLiteral("Country"));
}

// The two query members are other names for the base's qryGet and qryView, not further queries.
TdmPTTs::TdmPTTs()
    : TdmLookup({LookupClassOf<TOrvoPTT>(), QStringLiteral("PTT"), QStringLiteral("exec dbo.spGetPTT @PTTID = :PTTID"), QStringLiteral("PTTID"),
                 QStringLiteral("exec dbo.spViewPTTs @SearchColumn = :SearchColumn, @SearchText = :SearchText"), QStringLiteral("TdmPTTs")}),
      qryGetPTT(qryGet),
      qryViewPTTs(qryView)
{
}
