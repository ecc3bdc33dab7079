#pragma once
// Tariffs: the dated money records of a tariff type (free minutes, charges,
// rental, the channel management fee and the supplier discounts). The record
// saved into dbo.Tariff, the in-memory tariff that the lookup by date answers
// with, and the data-access front.
//
//   auto tariff = TOrvoDomainObjectFactory::GetInstance().Create<IOrvoTariff>();
//   tariff->SetTariffTypeID(typeID);            // dated this month of the server's date
//   tariff->SetSupplierCallDiscount(0);         // no discount: stored as null
//   tariff->Save();
//   TOrvoTariffs().findTariffByTariffTypeAndDate(typeID, day);   // nullptr: none in force
#include "core/data/un_DataInterface.h"
#include "core/domain/un_Exceptions.h"
#include "core/domain/un_Identity.h"
#include "core/domain/un_NullDateTime.h"
#include "core/domain/un_OrvoID.h"
#include "platform/rtl/Currency.h"
#include "platform/rtl/DateTime.h"

#include <memory>

class TdmTariffs;
namespace db { class DataSet; }

class IOrvoTariff : public virtual IOrvoPersistentObject {
public:
    static inline const QUuid IID{QStringLiteral("{F369C22E-8A83-492F-A505-4AB099579057}")};
    virtual INullDateTimePtr GetEndDate() const = 0;
    virtual void SetEndDate(const INullDateTimePtr& Value) = 0;
    virtual int GetFreeMinutes() const = 0;
    virtual void SetFreeMinutes(int Value) = 0;
    virtual rtl::Currency GetMinMonthlyCharge() const = 0;
    virtual void SetMinMonthlyCharge(rtl::Currency Value) = 0;
    virtual rtl::Currency GetMinUsageDiscount() const = 0;
    virtual void SetMinUsageDiscount(rtl::Currency Value) = 0;
    virtual rtl::Currency GetMonthlyRental() const = 0;
    virtual void SetMonthlyRental(rtl::Currency Value) = 0;
    virtual rtl::TDateTime GetStartDate() const = 0;
    virtual void SetStartDate(rtl::TDateTime Value) = 0;
    // -1: none.
    virtual int GetTariffTypeID() const = 0;
    virtual void SetTariffTypeID(int Value) = 0;
    virtual rtl::Currency getChannelManagementFee() const = 0;
    virtual void setChannelManagementFee(rtl::Currency Value) = 0;
    virtual rtl::Currency getChannelManagementFeeMaxDiscount() const = 0;
    virtual void setChannelManagementFeeMaxDiscount(rtl::Currency Value) = 0;
    // Percentages; 0 is "no discount".
    virtual rtl::Currency GetSupplierCallDiscount() const = 0;
    virtual void SetSupplierCallDiscount(rtl::Currency Value) = 0;
    virtual rtl::Currency GetSupplierSubsDiscount() const = 0;
    virtual void SetSupplierSubsDiscount(rtl::Currency Value) = 0;
};
using IOrvoTariffPtr = std::shared_ptr<IOrvoTariff>;

// EndDate, FreeMinutes, MinMonthlyCharge, MinUsageDiscount, MonthlyRental,
// StartDate, TariffTypeID, ChannelManagementFee, ChannelManagementFeeMaxDiscount,
// SupplierCallDiscount, SupplierSubsDiscount (not the set-up cost).
void CopyOrvoTariff(const IOrvoTariff& Source, IOrvoTariff& Destination);

class TOrvoTariff : public TOrvoID, public virtual IOrvoTariff {
public:
    // A new tariff runs from the first to the last day of the server's month.
    TOrvoTariff();
    ~TOrvoTariff() override;

    // The one object the tariff keeps, refreshed from the column on every read.
    INullDateTimePtr GetEndDate() const override;
    // Null clears the column; dates are stored as whole days.
    void SetEndDate(const INullDateTimePtr& Value) override;
    int GetFreeMinutes() const override;
    void SetFreeMinutes(int Value) override;
    rtl::Currency GetMinMonthlyCharge() const override { return CurrOrZero(QStringLiteral("MinMonthlyCharge")); }
    void SetMinMonthlyCharge(rtl::Currency Value) override { SetFieldCurr(QStringLiteral("MinMonthlyCharge"), Value); }
    rtl::Currency GetMinUsageDiscount() const override { return CurrOrZero(QStringLiteral("MinUsageDiscount")); }
    void SetMinUsageDiscount(rtl::Currency Value) override { SetFieldCurr(QStringLiteral("MinUsageDiscount"), Value); }
    rtl::Currency GetMonthlyRental() const override { return CurrOrZero(QStringLiteral("MonthlyRental")); }
    void SetMonthlyRental(rtl::Currency Value) override { SetFieldCurr(QStringLiteral("MonthlyRental"), Value); }
    rtl::TDateTime GetStartDate() const override { return GetFieldDateTime(QStringLiteral("StartDate")); }
    // Stored as a whole day; day 0 for anything not after it.
    void SetStartDate(rtl::TDateTime Value) override;
    // 0 and null read -1.
    int GetTariffTypeID() const override;
    void SetTariffTypeID(int Value) override { SetFieldInt(QStringLiteral("TariffTypeID"), Value); }
    rtl::Currency getChannelManagementFee() const override { return CurrOrZero(QStringLiteral("channelManagementFee")); }
    void setChannelManagementFee(rtl::Currency Value) override { SetFieldCurr(QStringLiteral("channelManagementFee"), Value); }
    rtl::Currency getChannelManagementFeeMaxDiscount() const override { return CurrOrZero(QStringLiteral("maxChannelManagementFeeDisc")); }
    void setChannelManagementFeeMaxDiscount(rtl::Currency Value) override
    {
        SetFieldCurr(QStringLiteral("maxChannelManagementFeeDisc"), Value);
    }
    rtl::Currency GetSupplierCallDiscount() const override { return CurrOrZero(QStringLiteral("supplierCallDiscount")); }
    // 0 stores null; outside 0..100.00: "Supplier Call Discount must be between 0.00 and 100.00%".
    void SetSupplierCallDiscount(rtl::Currency Value) override;
    rtl::Currency GetSupplierSubsDiscount() const override { return CurrOrZero(QStringLiteral("supplierSubsDiscount")); }
    // As the call discount, "Supplier Subs Discount must be ...".
    void SetSupplierSubsDiscount(rtl::Currency Value) override;
    rtl::Currency GetSetupCost() const { return CurrOrZero(QStringLiteral("SetupCost")); }
    void SetSetupCost(rtl::Currency Value) { SetFieldCurr(QStringLiteral("SetupCost"), Value); }

    void Copy_(const IOrvoPersistentObject& Source) override;
    // EDateCompareInvalid when a set end date falls before the start date.
    void Validate() override;

private:
    rtl::Currency CurrOrZero(const QString& Name) const;
    void SetSupplierDiscount(const QString& Name, const QString& Caption, rtl::Currency Value);

    mutable INullDateTimePtr FEndDate;
};

// A tariff in memory only, as the lookup by date answers; it cannot be
// loaded, saved, copied or deleted (EForbiddenAction "Unsupported").
class TTariff : public TIdentity, public virtual IOrvoTariff {
public:
    int GetID() const override { return getId(); }
    void SetID(int Value) override { setId(Value); }
    void Copy_(const IOrvoPersistentObject& Source) override;
    void Delete() override;
    void Load(int ID) override;
    void Save() override;

    // Created on first use; setting assigns into it.
    INullDateTimePtr GetEndDate() const override;
    void SetEndDate(const INullDateTimePtr& Value) override;
    int GetFreeMinutes() const override { return FFreeMinutes; }
    void SetFreeMinutes(int Value) override { FFreeMinutes = Value; }
    rtl::Currency GetMinMonthlyCharge() const override { return FMinMonthlyCharge; }
    void SetMinMonthlyCharge(rtl::Currency Value) override { FMinMonthlyCharge = Value; }
    rtl::Currency GetMinUsageDiscount() const override { return FMinUsageDiscount; }
    void SetMinUsageDiscount(rtl::Currency Value) override { FMinUsageDiscount = Value; }
    rtl::Currency GetMonthlyRental() const override { return FMonthlyRental; }
    void SetMonthlyRental(rtl::Currency Value) override { FMonthlyRental = Value; }
    rtl::TDateTime GetStartDate() const override { return FStartDate; }
    void SetStartDate(rtl::TDateTime Value) override { FStartDate = Value; }
    int GetTariffTypeID() const override { return FTariffTypeID; }
    void SetTariffTypeID(int Value) override { FTariffTypeID = Value; }
    rtl::Currency getChannelManagementFee() const override { return FChannelManagementFee; }
    void setChannelManagementFee(rtl::Currency Value) override { FChannelManagementFee = Value; }
    rtl::Currency getChannelManagementFeeMaxDiscount() const override { return FChannelManagementFeeMaxDiscount; }
    void setChannelManagementFeeMaxDiscount(rtl::Currency Value) override { FChannelManagementFeeMaxDiscount = Value; }
    rtl::Currency GetSupplierCallDiscount() const override { return FSupplierCallDiscount; }
    void SetSupplierCallDiscount(rtl::Currency Value) override { FSupplierCallDiscount = Value; }
    rtl::Currency GetSupplierSubsDiscount() const override { return FSupplierSubsDiscount; }
    void SetSupplierSubsDiscount(rtl::Currency Value) override { FSupplierSubsDiscount = Value; }

private:
    mutable INullDateTimePtr FEndDate;
    int FFreeMinutes = 0;
    rtl::Currency FMinMonthlyCharge;
    rtl::Currency FMinUsageDiscount;
    rtl::Currency FMonthlyRental;
    rtl::TDateTime FStartDate = 0;
    int FTariffTypeID = -1;
    rtl::Currency FChannelManagementFee;
    rtl::Currency FChannelManagementFeeMaxDiscount;
    rtl::Currency FSupplierCallDiscount;
    rtl::Currency FSupplierSubsDiscount;
};

class TOrvoTariffs : public TDataInterface {
public:
    TOrvoTariffs();
    // nullptr when no tariff of the type is in force on the day; EInvalidArgument
    // for a missing or null date.
    IOrvoTariffPtr findTariffByTariffTypeAndDate(int TariffTypeID, const INullDateTimePtr& Date);
    void RefreshTariffDetails(int TariffTypeID);
    db::DataSet* TariffDetails() const;

private:
    TdmTariffs& Dm() const;
};
