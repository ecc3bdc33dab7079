/*
 * Specialises the shared lookup classes for holiday names and adds no field of its own: the copy
 * helper hands straight on to the lookup's, and TOrvoHolidayDescriptions gives its base a new
 * TdmHolidayDescriptions to own.
 */
#pragma once
// Holiday names: the list of names a holiday is given, kept as a lookup table.
#include "shell/lookups/un_Lookups.h"

class IOrvoHolidayDescription : public virtual IOrvoLookupDescription {
public:
    static inline const QUuid IID{QStringLiteral("{F81FB729-760E-4957-B8D6-7870596A4B19}")};
};
using IOrvoHolidayDescriptionPtr = std::shared_ptr<IOrvoHolidayDescription>;

// Description.
inline void CopyOrvoHolidayDescription(const IOrvoHolidayDescription& Source, IOrvoHolidayDescription& Destination)
{
    // A field added to IOrvoHolidayDescription would have to be copied here as well.
    CopyOrvoLookupDescription(Source, Destination);
}

class TOrvoHolidayDescription : public TOrvoLookupID<IOrvoHolidayDescription> {
public:
    TOrvoHolidayDescription();
};

class TdmHolidayDescriptions : public TdmLookup {
public:
    TdmHolidayDescriptions();
};

class TOrvoHolidayDescriptions : public TDataInterface {
public:
    TOrvoHolidayDescriptions() : TDataInterface(std::make_unique<TdmHolidayDescriptions>()) {}
};
