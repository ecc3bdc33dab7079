#pragma once
// The maintained customer classification lookups, members of the
// lookup-table pattern: the origin (with its windows in fm_CustOrigins.h),
// the business profile and the volume profile (kept outside the client; read
// here). Their records, copy procedures and fronts.
#include "shell/lookups/un_Lookups.h"
#include "platform/rtl/Currency.h"

class IOrvoCustOrigin : public virtual IOrvoLookupDescription {
public:
    static inline const QUuid IID{QStringLiteral("{99DF8912-0248-4CF7-828E-043D4E1A95B0}")};
};
using IOrvoCustOriginPtr = std::shared_ptr<IOrvoCustOrigin>;

class IOrvoCustProfileBusiness : public virtual IOrvoLookupDescription {
public:
    static inline const QUuid IID{QStringLiteral("{8A12A413-5B07-4954-A6D8-4B60E80447F6}")};
    virtual int GetPrecedence() const = 0;
    virtual void SetPrecedence(int Value) = 0;
};
using IOrvoCustProfileBusinessPtr = std::shared_ptr<IOrvoCustProfileBusiness>;

class IOrvoCustProfileVolume : public virtual IOrvoLookupDescription {
public:
    static inline const QUuid IID{QStringLiteral("{D3EC09F9-1558-44E1-A477-8E9D2BB78C2C}")};
    virtual rtl::Currency GetAmountFrom() const = 0;
    virtual void SetAmountFrom(rtl::Currency Value) = 0;
    virtual rtl::Currency GetAmountTo() const = 0;
    virtual void SetAmountTo(rtl::Currency Value) = 0;
};
using IOrvoCustProfileVolumePtr = std::shared_ptr<IOrvoCustProfileVolume>;

// Description.
void CopyOrvoCustOrigin(const IOrvoCustOrigin& Source, IOrvoCustOrigin& Destination);
// Description, Precedence.
void CopyOrvoCustProfileBusiness(const IOrvoCustProfileBusiness& Source, IOrvoCustProfileBusiness& Destination);
// AmountFrom, AmountTo, Description.
void CopyOrvoCustProfileVolume(const IOrvoCustProfileVolume& Source, IOrvoCustProfileVolume& Destination);

// None of them validates anything; a blank description is stored as null.
class TOrvoCustOrigin : public TOrvoLookupID<IOrvoCustOrigin> {
public:
    TOrvoCustOrigin();
};

class TOrvoCustProfileBusiness : public TOrvoLookupID<IOrvoCustProfileBusiness> {
public:
    TOrvoCustProfileBusiness();
    ORVO_FIELD_INT(Precedence, "Precedence")
    void Copy_(const IOrvoPersistentObject& Source) override;
};

class TOrvoCustProfileVolume : public TOrvoLookupID<IOrvoCustProfileVolume> {
public:
    TOrvoCustProfileVolume();
    ORVO_FIELD_CURR(AmountFrom, "amountFrom")
    ORVO_FIELD_CURR(AmountTo, "amountTo")
    void Copy_(const IOrvoPersistentObject& Source) override;
};

class TOrvoCustOrigins : public TDataInterface {
public:
    TOrvoCustOrigins();
};

class TOrvoCustProfileBusinesses : public TDataInterface {
public:
    TOrvoCustProfileBusinesses();
};
