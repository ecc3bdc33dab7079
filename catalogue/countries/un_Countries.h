#pragma once
// Countries: a country's name, currency, VAT percentage and main telecom
// suppliers. The record, its copy procedure and the data-access front;
// customers, companies, PTTs and addresses refer to a country by ID.
//
//   auto country = TOrvoDomainObjectFactory::GetInstance().Create<IOrvoCountry>();
//   country->Load(27);                 // EDataSetIsEmpty for an unknown ID
//   QString name = country->GetDescription();
#include "core/data/un_DataInterface.h"
#include "core/domain/un_OrvoID.h"
#include "platform/rtl/Currency.h"

class IOrvoCountry : public virtual IOrvoPersistentObject {
public:
    static inline const QUuid IID{QStringLiteral("{A6C42CED-0805-4150-9CAB-2BB335632DC7}")};
    virtual QString GetDescription() const = 0;
    virtual void SetDescription(const QString& Value) = 0;
    // The currency's symbol.
    virtual QString GetCurrencyCode() const = 0;
    virtual void SetCurrencyCode(const QString& Value) = 0;
    // The currency's name.
    virtual QString GetCurrencyDesc() const = 0;
    virtual void SetCurrencyDesc(const QString& Value) = 0;
    // VAT as a percentage.
    virtual rtl::Currency GetVatPercent() const = 0;
    virtual void SetVatPercent(rtl::Currency Value) = 0;
    virtual QString GetMainComparativeTelecomSupplier() const = 0;
    virtual void SetMainComparativeTelecomSupplier(const QString& Value) = 0;
    virtual QString GetMainCellularTelecomSupplier() const = 0;
    virtual void SetMainCellularTelecomSupplier(const QString& Value) = 0;
};
using IOrvoCountryPtr = std::shared_ptr<IOrvoCountry>;

// Description, CurrencyCode, CurrencyDesc, VatPercent,
// MainComparativeTelecomSupplier, MainCellularTelecomSupplier.
void CopyOrvoCountry(const IOrvoCountry& Source, IOrvoCountry& Destination);

// A row of dbo.Country, written back by the generic save. The name and the
// currency's texts store null when blank; the suppliers are kept as given.
class TOrvoCountry : public TOrvoID, public virtual IOrvoCountry {
public:
    TOrvoCountry();
    ORVO_FIELD_STR(Description, "description")
    ORVO_FIELD_STR(CurrencyCode, "currencyCode")
    ORVO_FIELD_STR(CurrencyDesc, "currencyDesc")
    ORVO_FIELD_CURR(VatPercent, "vatPercent")
    ORVO_FIELD_STR_ASIS(MainComparativeTelecomSupplier, "mainComparativeTelecomSupplier")
    ORVO_FIELD_STR_ASIS(MainCellularTelecomSupplier, "mainCellularTelecomSupplier")
    void Copy_(const IOrvoPersistentObject& Source) override;
};

// The data-access front of the countries, with the standard operations.
class TOrvoCountries : public TDataInterface {
public:
    TOrvoCountries();
};
