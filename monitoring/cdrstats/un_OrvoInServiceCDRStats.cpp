/*
 * Holds the values of the service, week and day statistics and reports each change. The setters
 * store first and then call ValuesChanged, a hook that is empty in these classes; a descendant
 * overrides it and so reads the new values through the getters. Parents are weak links, so a
 * lookup from day to week to service can come back empty at either step. AddCDRStatDay sorts days
 * into weeks but leaves the making of both to descendants.
 */
#include "un_OrvoInServiceCDRStats.h"

rtl::TDateTime CDRStatWeekStart(rtl::TDateTime Date)
{
    const rtl::TDateTime day = rtl::DateOf(Date);
    // DayOfTheWeek runs from 1 for Monday to 7 for Sunday: a Wednesday (3) goes back two days, a
    // Sunday (7) six, and a Monday stays.
    return day - rtl::DayOfTheWeek(day) + 1;
}

void TOrvoCDRStatBase::Assign(const IOrvoServiceCDRStatBasePtr& /*Source*/)
{
    rtl::RaiseAssignError(QStringLiteral("IOrvoServiceCDRStatBase"), ClassName());
}

// ---- service statistic

void TOrvoInServicesCDRStatMemoryAbstract::Assign(const IOrvoServiceCDRStatBasePtr& Source)
{
    // A null Source fails the cast as well, so it ends in the same assign error as a wrong kind.
    const auto stat = std::dynamic_pointer_cast<IOrvoInServicesCDRStat>(Source);
    if (!stat) {
        TOrvoInServicesCDRStatAbstract::Assign(Source);
        return;
    }
    // Copies through the setters, not the fields, so that a descendant's ValuesChanged runs for
    // each value.
    SetInServiceID(stat->GetInServiceID());
    SetInService(stat->GetInService());
    SetServiceIncompleteDropPercent(stat->GetServiceIncompleteDropPercent());
    SetContractAlertableDropPercent(stat->GetContractAlertableDropPercent());
    SetProviderName(stat->GetProviderName());
    SetProviderEmail(stat->GetProviderEmail());
    SetCCEmail(stat->GetCCEmail());
    SetBCCEmail(stat->GetBCCEmail());
    SetAcceptableTimeLagDays(stat->GetAcceptableTimeLagDays());
    SetEnableSupplierAlerts(stat->GetEnableSupplierAlerts());
    for (int dow = 1; dow <= 7; ++dow)
        SetAvgWeekdayUsage(dow, stat->GetAvgWeekdayUsage(dow));
}

void TOrvoInServicesCDRStatMemoryAbstract::SetInService(const QString& Value)
{
    // No setter skips the hook for an equal value, so setting the same value again still makes a
    // descendant rewrite what it shows.
    FInService = Value;
    ValuesChanged();
}

void TOrvoInServicesCDRStatMemoryAbstract::SetInServiceID(int Value)
{
    FInServiceID = Value;
    ValuesChanged();
}

void TOrvoInServicesCDRStatMemoryAbstract::SetContractAlertableDropPercent(int Value)
{
    FContractAlertableDropPercent = Value;
    ValuesChanged();
}

void TOrvoInServicesCDRStatMemoryAbstract::SetServiceIncompleteDropPercent(int Value)
{
    FServiceIncompleteDropPercent = Value;
    ValuesChanged();
}

void TOrvoInServicesCDRStatMemoryAbstract::SetProviderName(const QString& Value)
{
    FProviderName = Value;
    ValuesChanged();
}

void TOrvoInServicesCDRStatMemoryAbstract::SetCCEmail(const QString& Value)
{
    FCCEmail = Value;
    ValuesChanged();
}

void TOrvoInServicesCDRStatMemoryAbstract::SetBCCEmail(const QString& Value)
{
    FBCCEmail = Value;
    ValuesChanged();
}

void TOrvoInServicesCDRStatMemoryAbstract::SetProviderEmail(const QString& Value)
{
    FProviderEmail = Value;
    ValuesChanged();
}

void TOrvoInServicesCDRStatMemoryAbstract::SetAcceptableTimeLagDays(int Value)
{
    FAcceptableTimeLagDays = Value;
    ValuesChanged();
}

void TOrvoInServicesCDRStatMemoryAbstract::SetEnableSupplierAlerts(bool Value)
{
    FEnableSupplierAlerts = Value;
    ValuesChanged();
}

// Named rather than file-local: the library's files are compiled in batches.
namespace CDRStatModel {
std::size_t WeekdayIndex(int DayOfWeek)
{
    // Here Sunday is 1, unlike the Monday-first count in CDRStatWeekStart: 1 gives slot 0, 7 gives
    // slot 6, and 0 or 8 throws before a value is read or stored.
    if (DayOfWeek < 1 || DayOfWeek > 7)
        throw rtl::ERangeError(QStringLiteral("Range check error"));
    return std::size_t(DayOfWeek - 1);
}
} // namespace CDRStatModel

double TOrvoInServicesCDRStatMemoryAbstract::GetAvgWeekdayUsage(int DayOfWeek) const
{
    return FAvgWeekdayUsage[CDRStatModel::WeekdayIndex(DayOfWeek)];
}

void TOrvoInServicesCDRStatMemoryAbstract::SetAvgWeekdayUsage(int DayOfWeek, double Value)
{
    FAvgWeekdayUsage[CDRStatModel::WeekdayIndex(DayOfWeek)] = Value;
    ValuesChanged();
}

// ---- week

IOrvoInServicesCDRStatPtr TOrvoInServicesStatWeek::GetInServicesCDRStat() const
{
    return std::dynamic_pointer_cast<IOrvoInServicesCDRStat>(GetParent());
}

IOrvoInServicesCDRStatItemPtr TOrvoInServicesStatWeek::AddCopy(const IOrvoInServicesCDRStatItemPtr& Source)
{
    IOrvoInServicesCDRStatItemPtr item = AddInServicesCDRStatItem();
    // The day already stands in the week here, so the copied values go through its own setters and
    // reach whatever a descendant shows for it.
    item->Assign(Source);
    return item;
}

void TOrvoInServicesStatWeek::SetWeekStart(rtl::TDateTime Value)
{
    FWeekStart = Value;
    ValuesChanged();
}

// ---- day item

IOrvoInServicesCDRStatWeekPtr TOrvoInServicesCDRStatItemAbstract::GetInServicesCDRStatWeek() const
{
    return std::dynamic_pointer_cast<IOrvoInServicesCDRStatWeek>(GetParent());
}

void TOrvoInServicesCDRStatItemMemory::Assign(const IOrvoServiceCDRStatBasePtr& Source)
{
    const auto item = std::dynamic_pointer_cast<IOrvoInServicesCDRStatItem>(Source);
    if (!item) {
        TOrvoInServicesCDRStatItemAbstract::Assign(Source);
        return;
    }
    SetComplete(item->GetComplete());
    SetCompleteDT(item->GetCompleteDT());
    SetUsageMinutes(item->GetUsageMinutes());
    SetUsagePercentage(item->GetUsagePercentage());
    SetCallDate(item->GetCallDate());
    SetRatedPercent(item->GetRatedPercent());
    SetReason(item->GetReason());
}

void TOrvoInServicesCDRStatItemMemory::SetComplete(bool Value)
{
    FComplete = Value;
    ValuesChanged();
}

namespace CDRStatModel {
void CopyNullDateTime(const INullDateTimePtr& Source, const INullDateTimePtr& Dest)
{
    // The null flag and the date travel together; a missing Source only sets the flag. Dest has to
    // exist, which holds because the item makes its date objects at construction and never
    // replaces them.
    if (Source)
        Dest->SetDateTime(Source->GetIsNull(), Source->GetDateTime());
    else
        Dest->SetIsNull(true);
}
} // namespace CDRStatModel

void TOrvoInServicesCDRStatItemMemory::SetCompleteDT(const INullDateTimePtr& Value)
{
    // GetCompleteDT hands out the item's own object, so a caller can change it in place and pass
    // it back. The copy onto itself is then skipped, but ValuesChanged still runs; changing the
    // object alone does not run it.
    if (Value != FCompleteDT)
        CDRStatModel::CopyNullDateTime(Value, FCompleteDT);
    ValuesChanged();
}

void TOrvoInServicesCDRStatItemMemory::SetOverdue(bool Value)
{
    FOverdue = Value;
    ValuesChanged();
}

void TOrvoInServicesCDRStatItemMemory::SetUsageMinutes(double Value)
{
    FUsageMinutes = Value;
    ValuesChanged();
}

void TOrvoInServicesCDRStatItemMemory::SetUsagePercentage(double Value)
{
    FUsagePercentage = Value;
    ValuesChanged();
}

void TOrvoInServicesCDRStatItemMemory::SetNoCalls(int Value)
{
    FNoCalls = Value;
    ValuesChanged();
}

void TOrvoInServicesCDRStatItemMemory::SetNoCallsPercent(double Value)
{
    FNoCallsPercent = Value;
    ValuesChanged();
}

void TOrvoInServicesCDRStatItemMemory::SetCallDate(rtl::TDateTime Value)
{
    FCallDate = Value;
    ValuesChanged();
}

void TOrvoInServicesCDRStatItemMemory::SetFromReceivedDate(const INullDateTimePtr& Value)
{
    if (Value != FFromReceivedDate)
        CDRStatModel::CopyNullDateTime(Value, FFromReceivedDate);
    ValuesChanged();
}

void TOrvoInServicesCDRStatItemMemory::SetToReceivedDate(const INullDateTimePtr& Value)
{
    if (Value != FToReceivedDate)
        CDRStatModel::CopyNullDateTime(Value, FToReceivedDate);
    ValuesChanged();
}

void TOrvoInServicesCDRStatItemMemory::SetRatedPercent(int Value)
{
    FRatedPercent = Value;
    ValuesChanged();
}

void TOrvoInServicesCDRStatItemMemory::SetReason(const QString& Value)
{
    FReason = Value;
    ValuesChanged();
}

void TOrvoInServicesCDRStatItemMemory::SetHoliday(const QString& Value)
{
    FHoliday = Value;
    ValuesChanged();
}

void TOrvoInServicesCDRStatItemMemory::SetHasPending(bool Value)
{
    FHasPending = Value;
    ValuesChanged();
}

void TOrvoInServicesCDRStatItemMemory::SetInboundCost(rtl::Currency Value)
{
    FInboundCost = Value;
    ValuesChanged();
}

IOrvoInServicesCDRStatPtr CDRStatItemService(const IOrvoInServicesCDRStatItem& Item)
{
    const IOrvoInServicesCDRStatWeekPtr week = Item.GetInServicesCDRStatWeek();
    // Both links are weak, so the result is also nullptr once the week or the service has been
    // freed.
    return week ? week->GetInServicesCDRStat() : nullptr;
}

IOrvoInServicesCDRStatItemPtr AddCDRStatDay(IOrvoInServicesCDRStat& Stat, IOrvoInServicesCDRStatWeekPtr& CurrentWeek,
                                            rtl::TDateTime CallDate)
{
    const rtl::TDateTime weekStart = CDRStatWeekStart(CallDate);
    // In a month that starts on a Monday, calls on the 6th, 7th and 8th have week starts 1, 1 and
    // 8, so the 8th opens a second week. Comparing exactly works as both sides are whole days.
    // CurrentWeek must be null at the first row of each service: the service is not compared, so a
    // week left from another one would take the day.
    if (!CurrentWeek || CurrentWeek->GetWeekStart() != weekStart) {
        CurrentWeek = Stat.AddInServicesCDRStatWeek();
        CurrentWeek->SetWeekStart(weekStart);
    }
    const IOrvoInServicesCDRStatItemPtr day = CurrentWeek->AddInServicesCDRStatItem();
    // The call date is stored as given, with any time it has; only the week start is cut to a day.
    day->SetCallDate(CallDate);
    return day;
}
