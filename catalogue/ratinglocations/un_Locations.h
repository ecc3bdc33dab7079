#pragma once
// The records of the rating locations: a location (a country, a route or
// another place calls are rated by) with its dialling codes held in memory,
// one location code with the country and route codes above it, and a
// location group type. Each reads and writes one row of its data module.
//
//   auto loc = TOrvoDomainObjectFactory::GetInstance().Create<IOrvoLocation>();
//   loc->LoadByDescription("South Africa");   // unchanged when nothing matches
//   loc->SetDescription("South Africa");
//   loc->Save();
#include "core/domain/un_OrvoID.h"
#include "core/lists/un_OrvoLists.h"

// What the paged location search looks in; the ordinals go to the server.
enum class TLocSearchCol { lscName = 0, lscCode = 1 };

class IOrvoLocation : public virtual IOrvoPersistentObject {
public:
    static inline const QUuid IID{QStringLiteral("{03266D8B-8CA8-4262-9BC1-21BE6E92BF07}")};
    virtual QString GetDescription() const = 0;
    virtual void SetDescription(const QString& Value) = 0;
    // Loads the location of that name; nothing matching leaves the record as it was.
    virtual void LoadByDescription(const QString& Description) = 0;
};
using IOrvoLocationPtr = std::shared_ptr<IOrvoLocation>;

class IOrvoLocationCode : public virtual IOrvoPersistentObject {
public:
    static inline const QUuid IID{QStringLiteral("{80513899-B73E-4B46-A715-DC2E48C192AB}")};
    virtual QString GetLocCode() const = 0;
    virtual void SetLocCode(const QString& Value) = 0;
    virtual int GetLocID() const = 0;
    virtual void SetLocID(int Value) = 0;
    virtual int GetCountryLocCodeID() const = 0;
    virtual void SetCountryLocCodeID(int Value) = 0;
    virtual QString GetCountryLocCode() const = 0;
    virtual void SetCountryLocCode(const QString& Value) = 0;
    virtual int GetCountryLocID() const = 0;
    virtual void SetCountryLocID(int Value) = 0;
    virtual QString GetCountry() const = 0;
    virtual void SetCountry(const QString& Value) = 0;
    virtual int GetRouteLocCodeID() const = 0;
    virtual void SetRouteLocCodeID(int Value) = 0;
    virtual void SetRouteLocCode(const QString& Value) = 0;
    virtual QString GetRouteLocCode() const = 0;
    virtual int GetRouteLocID() const = 0;
    virtual void SetRouteLocID(int Value) = 0;
    virtual void SetRoute(const QString& Value) = 0;
    virtual QString GetRoute() const = 0;
    virtual bool GetIsCountry() const = 0;
    virtual void SetIsCountry(bool Value) = 0;
    virtual bool GetIsRoute() const = 0;
    virtual void SetIsRoute(bool Value) = 0;
};
using IOrvoLocationCodePtr = std::shared_ptr<IOrvoLocationCode>;

class IOrvoLocationGroupType : public virtual IOrvoPersistentObject {
public:
    static inline const QUuid IID{QStringLiteral("{5C0E7A21-94B3-4D8E-A6F2-3B71C9D04E58}")};
    virtual QString GetDescription() const = 0;
    virtual void SetDescription(const QString& Value) = 0;
};
using IOrvoLocationGroupTypePtr = std::shared_ptr<IOrvoLocationGroupType>;

// Description.
void CopyOrvoLocation(const IOrvoLocation& Source, IOrvoLocation& Destination);
// The twelve properties, LocCode to IsRoute.
void CopyOrvoLocationCode(const IOrvoLocationCode& Source, IOrvoLocationCode& Destination);
// Description.
void CopyOrvoLocationGroupType(const IOrvoLocationGroupType& Source, IOrvoLocationGroupType& Destination);

class TOrvoLocation : public TOrvoID, public virtual IOrvoLocation {
public:
    TOrvoLocation();
    ORVO_FIELD_STR(Description, "Location")
    void LoadByDescription(const QString& Description) override;
    void Copy_(const IOrvoPersistentObject& Source) override;
    // The trimmed description is required; every code must be digits only.
    void Validate() override;

    // The location's codes as ID/description items (ID = code ID, text = the
    // code); kept in memory only, never saved with the location.
    IOwnedItemListPtr GetLocCodes();
    // Replaces the codes with copies of the given items' IDs and texts.
    void SetLocCodes(const IOwnedItemListPtr& Value);

private:
    IOwnedItemListPtr FLocCodes;
};

class TOrvoLocationCode : public TOrvoID, public virtual IOrvoLocationCode {
public:
    TOrvoLocationCode();
    ORVO_FIELD_STR_ASIS(LocCode, "LocCode")
    ORVO_FIELD_INT(LocID, "LocID")
    ORVO_FIELD_INT(CountryLocCodeID, "CountryLocCodeID")
    ORVO_FIELD_STR(CountryLocCode, "CountryLocCode")
    ORVO_FIELD_INT(CountryLocID, "CountryLocID")
    ORVO_FIELD_STR(Country, "Country")
    ORVO_FIELD_INT(RouteLocCodeID, "RouteLocCodeID")
    ORVO_FIELD_STR(RouteLocCode, "RouteLocCode")
    ORVO_FIELD_INT(RouteLocID, "RouteLocID")
    ORVO_FIELD_STR(Route, "Route")
    ORVO_FIELD_BOOL(IsCountry, "IsCountry")
    ORVO_FIELD_BOOL(IsRoute, "IsRoute")
    void Copy_(const IOrvoPersistentObject& Source) override;
    // The code must be digits only and not empty.
    void Validate() override;
};

class TOrvoLocationGroupType : public TOrvoID, public virtual IOrvoLocationGroupType {
public:
    TOrvoLocationGroupType();
    ORVO_FIELD_STR(Description, "Description")
    void Copy_(const IOrvoPersistentObject& Source) override;
    void Validate() override;
};

// Whether a text is a non-empty run of the decimal digits 0-9.
bool IsLocationCodeText(const QString& Code);
