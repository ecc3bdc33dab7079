#pragma once
// The CDR import statistics as four levels of objects: the list of inbound
// services, one service with its import settings and expected weekday usage,
// the weeks (Monday to Sunday) of a service, and the call days of a week. The
// server computes every figure; the client groups days into weeks, shows
// them and saves a day's completion or a service's settings.
//
// The "memory" classes keep the values; the operations that make, list or
// clear children are left to the classes that keep the children somewhere
// (the console's tree nodes, the editors' controls):
//
//   auto week = stat->AddInServicesCDRStatWeek();
//   week->SetWeekStart(CDRStatWeekStart(callDate));
//   auto day = week->AddInServicesCDRStatItem();
//   day->SetCallDate(callDate);
//
// A child keeps its parent as a weak reference: the parent owns its children.
#include "core/domain/un_Interfaces.h"
#include "core/domain/un_NullDateTime.h"
#include "platform/rtl/Currency.h"
#include "platform/rtl/DateTime.h"

#include <QString>
#include <QUuid>
#include <array>
#include <memory>

class IOrvoInServicesCDRStats;
class IOrvoInServicesCDRStat;
class IOrvoInServicesCDRStatWeek;
class IOrvoInServicesCDRStatItem;
using IOrvoInServicesCDRStatsPtr = std::shared_ptr<IOrvoInServicesCDRStats>;
using IOrvoInServicesCDRStatPtr = std::shared_ptr<IOrvoInServicesCDRStat>;
using IOrvoInServicesCDRStatWeekPtr = std::shared_ptr<IOrvoInServicesCDRStatWeek>;
using IOrvoInServicesCDRStatItemPtr = std::shared_ptr<IOrvoInServicesCDRStatItem>;

// The Monday on or before the date (its time cut off).
rtl::TDateTime CDRStatWeekStart(rtl::TDateTime Date);

class IOrvoServiceCDRStatBase : public virtual IInterface {
public:
    static inline const QUuid IID{QStringLiteral("{8B59176C-4CED-40FB-9300-404438FCD7C3}")};
    virtual void Assign(const std::shared_ptr<IOrvoServiceCDRStatBase>& Source) = 0;
};
using IOrvoServiceCDRStatBasePtr = std::shared_ptr<IOrvoServiceCDRStatBase>;

class IOrvoInServicesCDRStats : public virtual IOrvoServiceCDRStatBase {
public:
    static inline const QUuid IID{QStringLiteral("{7AC7EE86-9131-4A41-A243-DABFEF4D67D9}")};
    virtual IOrvoInServicesCDRStatPtr GetInServicesCDRStat(int Index) const = 0;
    virtual int Count() const = 0;
    // A new service statistic at the end.
    virtual IOrvoInServicesCDRStatPtr Add() = 0;
    virtual void Clear() = 0;
};

class IOrvoInServicesCDRStat : public virtual IOrvoServiceCDRStatBase {
public:
    static inline const QUuid IID{QStringLiteral("{48D78B9A-4DD1-4547-8DA1-01774DDA6424}")};
    virtual QString GetInService() const = 0;
    virtual void SetInService(const QString& Value) = 0;
    virtual int GetInServiceID() const = 0;
    virtual void SetInServiceID(int Value) = 0;
    virtual IOrvoInServicesCDRStatWeekPtr AddInServicesCDRStatWeek() = 0;
    virtual IOrvoInServicesCDRStatWeekPtr GetInServicesCDRStatWeek(int Index) const = 0;
    virtual int GetInServicesCDRStatWeekCount() const = 0;
    virtual void ClearWeeks() = 0;
    virtual int GetContractAlertableDropPercent() const = 0;
    virtual void SetContractAlertableDropPercent(int Value) = 0;
    virtual int GetServiceIncompleteDropPercent() const = 0;
    virtual void SetServiceIncompleteDropPercent(int Value) = 0;
    virtual QString GetProviderName() const = 0;
    virtual void SetProviderName(const QString& Value) = 0;
    virtual QString GetCCEmail() const = 0;
    virtual void SetCCEmail(const QString& Value) = 0;
    virtual QString GetBCCEmail() const = 0;
    virtual void SetBCCEmail(const QString& Value) = 0;
    virtual QString GetProviderEmail() const = 0;
    virtual void SetProviderEmail(const QString& Value) = 0;
    virtual int GetAcceptableTimeLagDays() const = 0;
    virtual void SetAcceptableTimeLagDays(int Value) = 0;
    virtual bool GetEnableSupplierAlerts() const = 0;
    virtual void SetEnableSupplierAlerts(bool Value) = 0;
    // DayOfWeek 1 Sunday .. 7 Saturday; others raise rtl::ERangeError.
    virtual double GetAvgWeekdayUsage(int DayOfWeek) const = 0;
    virtual void SetAvgWeekdayUsage(int DayOfWeek, double Value) = 0;
};

class IOrvoInServicesCDRStatWeek : public virtual IOrvoServiceCDRStatBase {
public:
    static inline const QUuid IID{QStringLiteral("{221E0A56-AB1D-42F4-AA57-526424E59024}")};
    virtual IOrvoInServicesCDRStatPtr GetInServicesCDRStat() const = 0;
    virtual IOrvoInServicesCDRStatItemPtr AddInServicesCDRStatItem() = 0;
    virtual IOrvoInServicesCDRStatItemPtr GetInServicesCDRStatItem(int Index) const = 0;
    // A new day item with the values Assign copies from Source.
    virtual IOrvoInServicesCDRStatItemPtr AddCopy(const IOrvoInServicesCDRStatItemPtr& Source) = 0;
    virtual int Count() const = 0;
    virtual void Clear() = 0;
    virtual rtl::TDateTime GetWeekStart() const = 0;
    virtual void SetWeekStart(rtl::TDateTime Value) = 0;
};

class IOrvoInServicesCDRStatItem : public virtual IOrvoServiceCDRStatBase {
public:
    static inline const QUuid IID{QStringLiteral("{A56FC919-0657-4BFC-A4FA-4277B3F43752}")};
    virtual IOrvoInServicesCDRStatWeekPtr GetInServicesCDRStatWeek() const = 0;
    virtual bool GetComplete() const = 0;
    virtual void SetComplete(bool Value) = 0;
    // Never nullptr; null while no completion date is held.
    virtual INullDateTimePtr GetCompleteDT() const = 0;
    virtual void SetCompleteDT(const INullDateTimePtr& Value) = 0;
    virtual bool GetOverdue() const = 0;
    virtual void SetOverdue(bool Value) = 0;
    virtual double GetUsageMinutes() const = 0;
    virtual void SetUsageMinutes(double Value) = 0;
    virtual double GetUsagePercentage() const = 0;
    virtual void SetUsagePercentage(double Value) = 0;
    virtual int GetNoCalls() const = 0;
    virtual void SetNoCalls(int Value) = 0;
    virtual double GetNoCallsPercent() const = 0;
    virtual void SetNoCallsPercent(double Value) = 0;
    virtual rtl::TDateTime GetCallDate() const = 0;
    virtual void SetCallDate(rtl::TDateTime Value) = 0;
    virtual INullDateTimePtr GetFromReceivedDate() const = 0;
    virtual void SetFromReceivedDate(const INullDateTimePtr& Value) = 0;
    virtual INullDateTimePtr GetToReceivedDate() const = 0;
    virtual void SetToReceivedDate(const INullDateTimePtr& Value) = 0;
    virtual int GetRatedPercent() const = 0;
    virtual void SetRatedPercent(int Value) = 0;
    virtual QString GetReason() const = 0;
    virtual void SetReason(const QString& Value) = 0;
    virtual QString GetHoliday() const = 0;
    virtual void SetHoliday(const QString& Value) = 0;
    virtual bool GetHasPending() const = 0;
    virtual void SetHasPending(bool Value) = 0;
    virtual rtl::Currency GetInboundCost() const = 0;
    virtual void SetInboundCost(rtl::Currency Value) = 0;
};

// ---- classes

class TOrvoCDRStatBase : public TInterfacedObject, public virtual IOrvoServiceCDRStatBase {
public:
    // Parent: nullptr for a list or a stand-alone object.
    explicit TOrvoCDRStatBase(const IOrvoServiceCDRStatBasePtr& Parent = nullptr) : FParent(Parent) {}
    // Raises "Cannot assign a IOrvoServiceCDRStatBase to a <class>"; each kind
    // takes what it knows and passes anything else here.
    void Assign(const IOrvoServiceCDRStatBasePtr& Source) override;
    IOrvoServiceCDRStatBasePtr GetParent() const { return FParent.lock(); }

private:
    std::weak_ptr<IOrvoServiceCDRStatBase> FParent;
};

class TOrvoInServicesCDRStatsAbstract : public TOrvoCDRStatBase, public virtual IOrvoInServicesCDRStats {
public:
    TOrvoInServicesCDRStatsAbstract() = default;
};

class TOrvoInServicesCDRStatAbstract : public TOrvoCDRStatBase, public virtual IOrvoInServicesCDRStat {
public:
    using TOrvoCDRStatBase::TOrvoCDRStatBase;
};

// A service statistic's values in fields. Every setter ends in ValuesChanged.
class TOrvoInServicesCDRStatMemoryAbstract : public TOrvoInServicesCDRStatAbstract {
public:
    using TOrvoInServicesCDRStatAbstract::TOrvoInServicesCDRStatAbstract;
    // A service statistic: its settings and weekday averages, not its weeks.
    void Assign(const IOrvoServiceCDRStatBasePtr& Source) override;

    QString GetInService() const override { return FInService; }
    void SetInService(const QString& Value) override;
    int GetInServiceID() const override { return FInServiceID; }
    void SetInServiceID(int Value) override;
    int GetContractAlertableDropPercent() const override { return FContractAlertableDropPercent; }
    void SetContractAlertableDropPercent(int Value) override;
    int GetServiceIncompleteDropPercent() const override { return FServiceIncompleteDropPercent; }
    void SetServiceIncompleteDropPercent(int Value) override;
    QString GetProviderName() const override { return FProviderName; }
    void SetProviderName(const QString& Value) override;
    QString GetCCEmail() const override { return FCCEmail; }
    void SetCCEmail(const QString& Value) override;
    QString GetBCCEmail() const override { return FBCCEmail; }
    void SetBCCEmail(const QString& Value) override;
    QString GetProviderEmail() const override { return FProviderEmail; }
    void SetProviderEmail(const QString& Value) override;
    int GetAcceptableTimeLagDays() const override { return FAcceptableTimeLagDays; }
    void SetAcceptableTimeLagDays(int Value) override;
    bool GetEnableSupplierAlerts() const override { return FEnableSupplierAlerts; }
    void SetEnableSupplierAlerts(bool Value) override;
    double GetAvgWeekdayUsage(int DayOfWeek) const override;
    void SetAvgWeekdayUsage(int DayOfWeek, double Value) override;

protected:
    virtual void ValuesChanged() {}

private:
    QString FInService;
    int FInServiceID = -1;
    int FContractAlertableDropPercent = 0;
    int FServiceIncompleteDropPercent = 0;
    QString FProviderName, FCCEmail, FBCCEmail, FProviderEmail;
    int FAcceptableTimeLagDays = 0;
    bool FEnableSupplierAlerts = false;
    std::array<double, 7> FAvgWeekdayUsage{};
};

// A week's start in a field; its days are kept by a descendant.
class TOrvoInServicesStatWeek : public TOrvoCDRStatBase, public virtual IOrvoInServicesCDRStatWeek {
public:
    using TOrvoCDRStatBase::TOrvoCDRStatBase;
    IOrvoInServicesCDRStatPtr GetInServicesCDRStat() const override;
    IOrvoInServicesCDRStatItemPtr AddCopy(const IOrvoInServicesCDRStatItemPtr& Source) override;
    rtl::TDateTime GetWeekStart() const override { return FWeekStart; }
    void SetWeekStart(rtl::TDateTime Value) override;

protected:
    virtual void ValuesChanged() {}

private:
    rtl::TDateTime FWeekStart = 0;
};

class TOrvoInServicesCDRStatItemAbstract : public TOrvoCDRStatBase, public virtual IOrvoInServicesCDRStatItem {
public:
    using TOrvoCDRStatBase::TOrvoCDRStatBase;
    IOrvoInServicesCDRStatWeekPtr GetInServicesCDRStatWeek() const override;
};

// A day item's values in fields. Every setter ends in ValuesChanged.
class TOrvoInServicesCDRStatItemMemory : public TOrvoInServicesCDRStatItemAbstract {
public:
    using TOrvoInServicesCDRStatItemAbstract::TOrvoInServicesCDRStatItemAbstract;
    // A day item: Complete, CompleteDT, the usage figures, CallDate,
    // RatedPercent and Reason; the rest stays.
    void Assign(const IOrvoServiceCDRStatBasePtr& Source) override;

    bool GetComplete() const override { return FComplete; }
    void SetComplete(bool Value) override;
    INullDateTimePtr GetCompleteDT() const override { return FCompleteDT; }
    // Copies the value into the item's own.
    void SetCompleteDT(const INullDateTimePtr& Value) override;
    bool GetOverdue() const override { return FOverdue; }
    void SetOverdue(bool Value) override;
    double GetUsageMinutes() const override { return FUsageMinutes; }
    void SetUsageMinutes(double Value) override;
    double GetUsagePercentage() const override { return FUsagePercentage; }
    void SetUsagePercentage(double Value) override;
    int GetNoCalls() const override { return FNoCalls; }
    void SetNoCalls(int Value) override;
    double GetNoCallsPercent() const override { return FNoCallsPercent; }
    void SetNoCallsPercent(double Value) override;
    rtl::TDateTime GetCallDate() const override { return FCallDate; }
    void SetCallDate(rtl::TDateTime Value) override;
    INullDateTimePtr GetFromReceivedDate() const override { return FFromReceivedDate; }
    void SetFromReceivedDate(const INullDateTimePtr& Value) override;
    INullDateTimePtr GetToReceivedDate() const override { return FToReceivedDate; }
    void SetToReceivedDate(const INullDateTimePtr& Value) override;
    int GetRatedPercent() const override { return FRatedPercent; }
    void SetRatedPercent(int Value) override;
    QString GetReason() const override { return FReason; }
    void SetReason(const QString& Value) override;
    QString GetHoliday() const override { return FHoliday; }
    void SetHoliday(const QString& Value) override;
    bool GetHasPending() const override { return FHasPending; }
    void SetHasPending(bool Value) override;
    rtl::Currency GetInboundCost() const override { return FInboundCost; }
    void SetInboundCost(rtl::Currency Value) override;

protected:
    virtual void ValuesChanged() {}

private:
    bool FComplete = false;
    INullDateTimePtr FCompleteDT = std::make_shared<TNullDateTime>();
    bool FOverdue = false;
    double FUsageMinutes = 0, FUsagePercentage = 0;
    int FNoCalls = 0;
    double FNoCallsPercent = 0;
    rtl::TDateTime FCallDate = 0;
    INullDateTimePtr FFromReceivedDate = std::make_shared<TNullDateTime>();
    INullDateTimePtr FToReceivedDate = std::make_shared<TNullDateTime>();
    int FRatedPercent = 0;
    QString FReason, FHoliday;
    bool FHasPending = false;
    rtl::Currency FInboundCost;
};

// The service statistic a day item belongs to (through its week); nullptr
// for a stand-alone day.
IOrvoInServicesCDRStatPtr CDRStatItemService(const IOrvoInServicesCDRStatItem& Item);

// Adds the day of CallDate to the service's weeks as the rows come: a new
// week starts when there is none yet or CallDate's week differs from
// CurrentWeek's, so rows out of date order can give a week twice.
IOrvoInServicesCDRStatItemPtr AddCDRStatDay(IOrvoInServicesCDRStat& Stat, IOrvoInServicesCDRStatWeekPtr& CurrentWeek,
                                            rtl::TDateTime CallDate);
