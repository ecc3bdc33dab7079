#pragma once
// Telephone types: the record of one type (a member of the lookup-table
// pattern with a short description beside the description), its copy
// procedure and the front the telephone-type windows and pickers use.
#include "shell/lookups/un_Lookups.h"
#include "core/lists/un_IDStringList.h"

class IOrvoTelephoneType : public virtual IOrvoLookupDescription {
public:
    static inline const QUuid IID{QStringLiteral("{73BC4121-601B-4A22-8108-D54D6B27C37A}")};
    virtual QString GetShortDesc() const = 0;
    virtual void SetShortDesc(const QString& Value) = 0;
};
using IOrvoTelephoneTypePtr = std::shared_ptr<IOrvoTelephoneType>;

// Description, ShortDesc.
void CopyOrvoTelephoneType(const IOrvoTelephoneType& Source, IOrvoTelephoneType& Destination);

// The description is kept as typed (a blank one as the empty text); a blank
// short description is stored as null. Nothing is validated.
class TOrvoTelephoneType : public TOrvoLookupID<IOrvoTelephoneType> {
public:
    TOrvoTelephoneType();
    ORVO_FIELD_STR(ShortDesc, "ShortDesc")
    void Copy_(const IOrvoPersistentObject& Source) override;
};

class TOrvoTelephoneTypes : public TDataInterface {
public:
    TOrvoTelephoneTypes();
    // Every type (or those the search column and text last set select).
    void GetTelephoneTypes(TOrvoIDStringList& List);
};
