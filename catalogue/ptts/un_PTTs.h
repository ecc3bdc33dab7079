#pragma once
// PTTs: the network operators, one per country, whose price plans are the
// tariff types. The record, its copy procedure, its data module (the lookup
// pattern's get and list queries) and the data-access front.
//
//   auto ptt = TOrvoDomainObjectFactory::GetInstance().Create<IOrvoPTT>();
//   ptt->SetDescription("Netco");
//   ptt->SetCountryID(27);
//   ptt->Save();          // "Country must be selected." without a country
#include "shell/lookups/un_Lookups.h"

class IOrvoPTT : public virtual IOrvoLookupDescription {
public:
    static inline const QUuid IID{QStringLiteral("{4267C4A7-9554-4083-A09B-8F507BD561B4}")};
    // -1: none.
    virtual int GetCountryID() const = 0;
    virtual void SetCountryID(int Value) = 0;
};
using IOrvoPTTPtr = std::shared_ptr<IOrvoPTT>;

// CountryID, Description.
void CopyOrvoPTT(const IOrvoPTT& Source, IOrvoPTT& Destination);

class TOrvoPTT : public TOrvoLookupID<IOrvoPTT> {
public:
    TOrvoPTT();
    ORVO_FIELD_INT(CountryID, "countryId")
    void Copy_(const IOrvoPersistentObject& Source) override;
    // EMustBeSelected "Country" for no country.
    void Validate() override;
};

class TdmPTTs : public TdmLookup {
public:
    TdmPTTs();
    db::Query* const qryGetPTT;
    db::Query* const qryViewPTTs;
};

class TOrvoPTTs : public TDataInterface {
public:
    TOrvoPTTs() : TDataInterface(std::make_unique<TdmPTTs>()) {}
};
