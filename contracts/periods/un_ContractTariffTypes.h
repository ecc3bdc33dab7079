#pragma once
// A contract's main tariff periods and their call-rate routes. A period
// (IOrvoContractTariffTypeItem) names an outbound tariff type, its activation
// and optional disconnection, the discounts granted on it and the routes whose
// rates this contract overrides. TOrvoContractTariffType holds the values
// behind overridable accessors, so that a grid row or a dialog can serve the
// same interface over its own cells or controls (TOrvoContractTariffTypeOf<T>
// keeps a plain pointer to that owner). TOrvoContractTariffTypeList keeps the
// periods of one contract with the chain rules the contract's checks rely on.
//
//   auto periods = std::make_shared<TOrvoContractTariffTypeList>();
//   auto p = std::make_shared<TOrvoContractTariffTypeItem>();
//   p->SetActiveDate(start);
//   periods->Add(p);
//   periods->CheckOverlapsAndGaps();   // EOrvoException "Tariff @... : Gap in dates", ...
#include "core/domain/un_Interfaces.h"
#include "core/domain/un_NullDateTime.h"
#include "core/lists/un_InterfaceListEx.h"
#include "platform/rtl/Currency.h"
#include "platform/rtl/DateTime.h"
#include <QString>
#include <QUuid>
#include <memory>

class IOrvoRateItem;
class IOrvoRateItemList;
class IOrvoContractTariffTypeItem;
class IOrvoContractTariffTypeList;
using IOrvoRateItemPtr = std::shared_ptr<IOrvoRateItem>;
using IOrvoRateItemListPtr = std::shared_ptr<IOrvoRateItemList>;
using IOrvoContractTariffTypeItemPtr = std::shared_ptr<IOrvoContractTariffTypeItem>;
using IOrvoContractTariffTypeListPtr = std::shared_ptr<IOrvoContractTariffTypeList>;

// One call-rate route of a period; rate and upsell in cents. An unchecked
// route is offered but not applied.
class IOrvoRateItem : public virtual IInterface {
public:
    static inline const QUuid IID{QStringLiteral("{F64E2363-E608-47AE-9DE0-D863628DC55B}")};
    virtual bool GetChecked() const = 0;
    virtual void SetChecked(bool Value) = 0;
    virtual int GetCommsRoutingId() const = 0;
    virtual void SetCommsRoutingId(int Value) = 0;
    virtual rtl::Currency GetRate() const = 0;
    virtual void SetRate(rtl::Currency Value) = 0;
    virtual QString GetRoute() const = 0;
    virtual void SetRoute(const QString& Value) = 0;
    virtual rtl::Currency GetUpsell() const = 0;
    virtual void SetUpsell(rtl::Currency Value) = 0;
    virtual void Assign(const IOrvoRateItemPtr& Source) = 0;
};

class IOrvoRateItemList : public virtual IInterfaceListEx<IOrvoRateItem> {
public:
    // Empties the list, then adds a copy of every source route in order.
    virtual void Assign(const IOrvoRateItemListPtr& Source) = 0;
};

class IOrvoContractTariffTypeItem : public virtual IInterface {
public:
    static inline const QUuid IID{QStringLiteral("{9E4E2E23-54DB-41A7-A65C-D801A5A7A706}")};
    // The discounts as loaded from the database.
    virtual void SetSavedMgtFeeDiscount(rtl::Currency Value) = 0;
    virtual void SetSavedPackageDiscount(rtl::Currency Value) = 0;
    virtual rtl::Currency GetSavedMgtFeeDiscount() const = 0;
    virtual rtl::Currency GetSavedPackageDiscount() const = 0;
    virtual void SetSavedUsageDiscount(rtl::Currency Value) = 0;
    virtual rtl::Currency GetSavedUsageDiscount() const = 0;
    virtual void SetCallRateApplicable(bool Value) = 0;
    virtual void SetActiveDate(rtl::TDateTime Value) = 0;
    virtual void SetContractOutTariffTypeId(int Value) = 0;
    virtual void SetDisconDate(const INullDateTimePtr& Value) = 0;
    virtual void SetDiscountApplyToItemised(bool Value) = 0;
    virtual void SetLastModifiedBy(const QString& Value) = 0;
    virtual void SetLastModifiedByDate(const INullDateTimePtr& Value) = 0;
    virtual void SetMgtFeeDiscount(rtl::Currency Value) = 0;
    virtual void SetPackageDiscount(rtl::Currency Value) = 0;
    virtual void SetTariffTypeDescription(const QString& Value) = 0;
    virtual void SetTariffTypeID(int Value) = 0;
    virtual void SetTariffTypeMaximumDiscount(rtl::Currency Value) = 0;
    virtual void SetUsageDiscount(rtl::Currency Value) = 0;
    virtual rtl::TDateTime GetActiveDate() const = 0;
    virtual bool GetCallRateApplicable() const = 0;
    virtual int GetContractOutTariffTypeId() const = 0;
    virtual INullDateTimePtr GetDisconDate() = 0;
    virtual bool GetDiscountApplyToItemised() const = 0;
    virtual QString GetLastModifiedBy() const = 0;
    virtual INullDateTimePtr GetLastModifiedByDate() = 0;
    virtual rtl::Currency GetMgtFeeDiscount() const = 0;
    virtual rtl::Currency GetPackageDiscount() const = 0;
    virtual QString GetTariffTypeDescription() const = 0;
    virtual int GetTariffTypeID() const = 0;
    virtual rtl::Currency GetTariffTypeMaximumDiscount() const = 0;
    virtual rtl::Currency GetUsageDiscount() const = 0;
    virtual IOrvoRateItemListPtr GetRateList() = 0;
    virtual void SetRateList(const IOrvoRateItemListPtr& Value) = 0;
    virtual void Assign(const IOrvoContractTariffTypeItemPtr& Source) = 0;
};

class IOrvoContractTariffTypeList : public virtual IInterfaceListEx<IOrvoContractTariffTypeItem> {
public:
    // Every open period gets this disconnection; closed ones keep theirs.
    virtual void DisconnectAll(rtl::TDateTime DateTime) = 0;
    // The periods as one chain ("Tariff"), at one-second resolution.
    virtual void CheckOverlapsAndGaps() = 0;
    // The earliest activation without milliseconds; 9999/12/31 23:59:59 when empty.
    virtual rtl::TDateTime CalcEarliestActiveDate() const = 0;
    // The latest disconnection, or null while any period is open (or none exists).
    virtual void CalcLatestDisconDate(const INullDateTimePtr& LatestDisconDate) const = 0;
    // The period activated last (the first of equal ones); null when empty.
    virtual IOrvoContractTariffTypeItemPtr GetLatestTariffType() const = 0;
    // Empties the list, then adds a plain copy of every source period in order.
    virtual void AssignFrom(const IOrvoContractTariffTypeListPtr& Source) = 0;
};

// Copies every value of the interface, in its order, through the destination's setters.
void CopyOrvoContractTariffTypeItem(IOrvoContractTariffTypeItem& Source, IOrvoContractTariffTypeItem& Destination);
void CopyOrvoRateItem(const IOrvoRateItem& Source, IOrvoRateItem& Destination);

class TOrvoRateItem : public TInterfacedObject, public virtual IOrvoRateItem {
public:
    bool GetChecked() const override { return FChecked; }
    void SetChecked(bool Value) override { FChecked = Value; }
    int GetCommsRoutingId() const override { return FCommsRoutingId; }
    void SetCommsRoutingId(int Value) override { FCommsRoutingId = Value; }
    rtl::Currency GetRate() const override { return FRate; }
    void SetRate(rtl::Currency Value) override { FRate = Value; }
    QString GetRoute() const override { return FRoute; }
    void SetRoute(const QString& Value) override { FRoute = Value; }
    rtl::Currency GetUpsell() const override { return FUpsell; }
    void SetUpsell(rtl::Currency Value) override { FUpsell = Value; }
    void Assign(const IOrvoRateItemPtr& Source) override;

private:
    bool FChecked = false;
    int FCommsRoutingId = 0;
    rtl::Currency FRate;
    QString FRoute;
    rtl::Currency FUpsell;
};

class TOrvoRateItemList : public TInterfaceListEx<IOrvoRateItem>, public virtual IOrvoRateItemList {
public:
    void Assign(const IOrvoRateItemListPtr& Source) override;
};

// The values of a period. The accessors are virtual so that a descendant can
// show each value where it lives (a grid row's cells, a dialog's controls).
class TOrvoContractTariffType : public TInterfacedObject, public virtual IOrvoContractTariffTypeItem {
public:
    TOrvoContractTariffType();

    // Kept for the tariff tree; no loader sets them yet, and Assign does not copy them.
    virtual void SetCallRateFixed(rtl::Currency Value) { FCallRateFixed = Value; }
    virtual void SetCallRateMobile(rtl::Currency Value) { FCallRateMobile = Value; }
    virtual rtl::Currency GetCallRateFixed() const { return FCallRateFixed; }
    virtual rtl::Currency GetCallRateMobile() const { return FCallRateMobile; }

    void SetSavedMgtFeeDiscount(rtl::Currency Value) override { FSavedMgtFeeDiscount = Value; }
    void SetSavedPackageDiscount(rtl::Currency Value) override { FSavedPackageDiscount = Value; }
    rtl::Currency GetSavedMgtFeeDiscount() const override { return FSavedMgtFeeDiscount; }
    rtl::Currency GetSavedPackageDiscount() const override { return FSavedPackageDiscount; }
    void SetSavedUsageDiscount(rtl::Currency Value) override { FSavedUsageDiscount = Value; }
    rtl::Currency GetSavedUsageDiscount() const override { return FSavedUsageDiscount; }

    void SetCallRateApplicable(bool Value) override { FCallRateApplicable = Value; }
    void SetActiveDate(rtl::TDateTime Value) override { FActiveDate = Value; }
    void SetContractOutTariffTypeId(int Value) override { FContractOutTariffTypeId = Value; }
    // Copies the value into the period's own nullable date.
    void SetDisconDate(const INullDateTimePtr& Value) override;
    void SetDiscountApplyToItemised(bool Value) override { FDiscountApplyToItemised = Value; }
    void SetLastModifiedBy(const QString& Value) override { FLastModifiedBy = Value; }
    // Keeps the given value itself (no copy).
    void SetLastModifiedByDate(const INullDateTimePtr& Value) override { FLastModifiedByDate = Value; }
    void SetMgtFeeDiscount(rtl::Currency Value) override { FMgtFeeDiscount = Value; }
    void SetPackageDiscount(rtl::Currency Value) override { FPackageDiscount = Value; }
    void SetTariffTypeDescription(const QString& Value) override { FTariffTypeDescription = Value; }
    void SetTariffTypeID(int Value) override { FTariffTypeID = Value; }
    void SetTariffTypeMaximumDiscount(rtl::Currency Value) override { FTariffTypeMaximumDiscount = Value; }
    void SetUsageDiscount(rtl::Currency Value) override { FUsageDiscount = Value; }
    rtl::TDateTime GetActiveDate() const override { return FActiveDate; }
    bool GetCallRateApplicable() const override { return FCallRateApplicable; }
    int GetContractOutTariffTypeId() const override { return FContractOutTariffTypeId; }
    INullDateTimePtr GetDisconDate() override;
    bool GetDiscountApplyToItemised() const override { return FDiscountApplyToItemised; }
    QString GetLastModifiedBy() const override { return FLastModifiedBy; }
    INullDateTimePtr GetLastModifiedByDate() override;
    rtl::Currency GetMgtFeeDiscount() const override { return FMgtFeeDiscount; }
    rtl::Currency GetPackageDiscount() const override { return FPackageDiscount; }
    QString GetTariffTypeDescription() const override { return FTariffTypeDescription; }
    int GetTariffTypeID() const override { return FTariffTypeID; }
    rtl::Currency GetTariffTypeMaximumDiscount() const override { return FTariffTypeMaximumDiscount; }
    rtl::Currency GetUsageDiscount() const override { return FUsageDiscount; }
    // Made empty on first read.
    IOrvoRateItemListPtr GetRateList() override;
    // Copies the given routes into the own list.
    void SetRateList(const IOrvoRateItemListPtr& Value) override;
    // Every interface value but the saved discounts; the call rates stay.
    void Assign(const IOrvoContractTariffTypeItemPtr& Source) override;

private:
    int FContractOutTariffTypeId = -1;
    int FTariffTypeID = -1;
    QString FTariffTypeDescription;
    rtl::TDateTime FActiveDate = 0.0;
    INullDateTimePtr FDisconDate;
    bool FDiscountApplyToItemised = false;
    QString FLastModifiedBy;
    INullDateTimePtr FLastModifiedByDate;
    rtl::Currency FPackageDiscount, FUsageDiscount, FMgtFeeDiscount, FTariffTypeMaximumDiscount;
    rtl::Currency FSavedPackageDiscount, FSavedUsageDiscount, FSavedMgtFeeDiscount;
    bool FCallRateApplicable = false;
    rtl::Currency FCallRateMobile, FCallRateFixed;
    IOrvoRateItemListPtr FRateList;
};

// A period that lives behind another object (its owner, not counted).
template <class T> class TOrvoContractTariffTypeOf : public TOrvoContractTariffType {
public:
    explicit TOrvoContractTariffTypeOf(T* AOwner) : FOwner(AOwner) {}
    T* GetOwner() const { return FOwner; }
    // The owner is going; the period may outlive it.
    virtual void ReleaseOwner() { FOwner = nullptr; }

protected:
    T* FOwner;
};

// A plain stored period: the element AssignFrom makes.
class TOrvoContractTariffTypeItem : public TOrvoContractTariffTypeOf<TOrvoContractTariffTypeItem> {
public:
    TOrvoContractTariffTypeItem() : TOrvoContractTariffTypeOf(this) {}
};

class TOrvoContractTariffTypeList : public TInterfaceListEx<IOrvoContractTariffTypeItem>,
                                    public virtual IOrvoContractTariffTypeList {
public:
    void DisconnectAll(rtl::TDateTime DateTime) override;
    void CheckOverlapsAndGaps() override;
    rtl::TDateTime CalcEarliestActiveDate() const override;
    void CalcLatestDisconDate(const INullDateTimePtr& LatestDisconDate) const override;
    IOrvoContractTariffTypeItemPtr GetLatestTariffType() const override;
    void AssignFrom(const IOrvoContractTariffTypeListPtr& Source) override;
};
