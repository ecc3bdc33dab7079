/*
 * Copies contract tariff periods and their call-rate routes, and answers questions about a
 * contract's periods as a set. Copying goes through the interface getters and setters, so a period
 * backed by a tree row or a dialog can be source or destination just like a plain one. Nullable
 * dates and the route list are created on first read, which lets callers use them without a null
 * check. The list methods work out the earliest activation, latest disconnection and latest
 * period, and pass the chain check to a temporary TDateRangeList.
 */
#include "un_ContractTariffTypes.h"
#include "un_DateRangeList.h"
#include "core/types/un_Types.h"

// Source is not const because reading its dates or routes may create them. Disconnection and
// routes are copied by value in the period classes here, while the last-modified date object ends
// up shared by both periods. A value added to the interface must be added here too, or Assign and
// AssignFrom will drop it.
void CopyOrvoContractTariffTypeItem(IOrvoContractTariffTypeItem& Source, IOrvoContractTariffTypeItem& Destination)
{
    Destination.SetContractOutTariffTypeId(Source.GetContractOutTariffTypeId());
    Destination.SetTariffTypeDescription(Source.GetTariffTypeDescription());
    Destination.SetTariffTypeID(Source.GetTariffTypeID());
    Destination.SetActiveDate(Source.GetActiveDate());
    Destination.SetDisconDate(Source.GetDisconDate());
    Destination.SetDiscountApplyToItemised(Source.GetDiscountApplyToItemised());
    Destination.SetLastModifiedBy(Source.GetLastModifiedBy());
    Destination.SetLastModifiedByDate(Source.GetLastModifiedByDate());
    Destination.SetPackageDiscount(Source.GetPackageDiscount());
    Destination.SetUsageDiscount(Source.GetUsageDiscount());
    Destination.SetMgtFeeDiscount(Source.GetMgtFeeDiscount());
    Destination.SetTariffTypeMaximumDiscount(Source.GetTariffTypeMaximumDiscount());
    Destination.SetCallRateApplicable(Source.GetCallRateApplicable());
    Destination.SetRateList(Source.GetRateList());
}

void CopyOrvoRateItem(const IOrvoRateItem& Source, IOrvoRateItem& Destination)
{
    Destination.SetCommsRoutingId(Source.GetCommsRoutingId());
    Destination.SetChecked(Source.GetChecked());
    Destination.SetRoute(Source.GetRoute());
    Destination.SetRate(Source.GetRate());
    Destination.SetUpsell(Source.GetUpsell());
}

// ---- routes

void TOrvoRateItem::Assign(const IOrvoRateItemPtr& Source)
{
    if (Source)
        CopyOrvoRateItem(*Source, *this);
}

void TOrvoRateItemList::Assign(const IOrvoRateItemListPtr& Source)
{
    // Assigning a list to itself must stop here, as Clear would empty the source before it is
    // read. A null source, by contrast, leaves the list empty.
    if (Source.get() == static_cast<IOrvoRateItemList*>(this))
        return;
    Clear();
    if (!Source)
        return;
    for (const IOrvoRateItemPtr& route : *Source) {
        auto copy = std::make_shared<TOrvoRateItem>();
        copy->Assign(route);
        Add(copy);
    }
}

// ---- TOrvoContractTariffType

TOrvoContractTariffType::TOrvoContractTariffType() = default;

// Writes into the existing date object instead of replacing it, so pointers handed out earlier by
// GetDisconDate see the new value. The virtual getter also lets a descendant supply its own date
// object.
void TOrvoContractTariffType::SetDisconDate(const INullDateTimePtr& Value)
{
    GetDisconDate()->Assign(Value);
}

INullDateTimePtr TOrvoContractTariffType::GetDisconDate()
{
    if (!FDisconDate)
        FDisconDate = CreateNullDateTime();
    return FDisconDate;
}

INullDateTimePtr TOrvoContractTariffType::GetLastModifiedByDate()
{
    if (!FLastModifiedByDate)
        FLastModifiedByDate = CreateNullDateTime();
    return FLastModifiedByDate;
}

IOrvoRateItemListPtr TOrvoContractTariffType::GetRateList()
{
    if (!FRateList)
        FRateList = std::make_shared<TOrvoRateItemList>();
    return FRateList;
}

// Passing the period's own list back in changes nothing, because the list's Assign ignores itself.
void TOrvoContractTariffType::SetRateList(const IOrvoRateItemListPtr& Value)
{
    GetRateList()->Assign(Value);
}

void TOrvoContractTariffType::Assign(const IOrvoContractTariffTypeItemPtr& Source)
{
    // A null source leaves the period unchanged, unlike the list assignments, which empty the
    // list.
    if (Source && Source.get() != static_cast<IOrvoContractTariffTypeItem*>(this))
        CopyOrvoContractTariffTypeItem(*Source, *this);
}

// ---- TOrvoContractTariffTypeList

void TOrvoContractTariffTypeList::DisconnectAll(rtl::TDateTime DateTime)
{
    for (const IOrvoContractTariffTypeItemPtr& period : *this) {
        if (!period->GetDisconDate()->GetIsNull())
            continue;
        // Setting the date through the period's setter lets a row show it. The date is not
        // compared with the activation; a period starting later ends before it starts, which
        // CheckOverlapsAndGaps reports.
        auto discon = CreateNullDateTime();
        discon->SetDateTime(false, DateTime);
        period->SetDisconDate(discon);
    }
}

void TOrvoContractTariffTypeList::CheckOverlapsAndGaps()
{
    // The check sorts its ranges and cuts milliseconds from the end dates, so it runs on copies;
    // the periods keep their order and their dates.
    TDateRangeList ranges;
    int position = 0;
    for (const IOrvoContractTariffTypeItemPtr& period : *this) {
        auto* range = static_cast<TDateRangeItem*>(ranges.Add());
        range->SetID(position++);
        range->SetStartDate(period->GetActiveDate());
        range->SetEndDate(period->GetDisconDate());
    }
    // The resolution decides what counts as adjoining: at one second, a period ending 23:59:59 is
    // followed correctly by one starting 00:00:00.
    ranges.SetResolution(TDayDateTimeUnit::dtuSec);
    ranges.CheckContinous(QStringLiteral("Tariff"));
}

rtl::TDateTime TOrvoContractTariffTypeList::CalcEarliestActiveDate() const
{
    rtl::TDateTime earliest = MaxDate;
    for (const IOrvoContractTariffTypeItemPtr& period : *this)
        if (rtl::CompareDateTime(period->GetActiveDate(), earliest) < 0)
            earliest = period->GetActiveDate();
    return WithoutMilliSeconds(earliest);
}

void TOrvoContractTariffTypeList::CalcLatestDisconDate(const INullDateTimePtr& LatestDisconDate) const
{
    // Null here means that no disconnection has been found yet. The caller must pass a date object
    // of its own, not one belonging to a period, since it is cleared before the periods are read.
    LatestDisconDate->SetIsNull(true);
    for (const IOrvoContractTariffTypeItemPtr& period : *this) {
        const INullDateTimePtr discon = period->GetDisconDate();
        if (discon->GetIsNull()) {
            // One open period outweighs the ends found so far: ends of 31 March and 30 June give
            // 30 June, but adding an open period gives null.
            LatestDisconDate->SetIsNull(true);
            return;
        }
        if (LatestDisconDate->GetIsNull()
            || rtl::CompareDateTime(LatestDisconDate->GetDateTime(), discon->GetDateTime()) < 0)
            LatestDisconDate->SetDateTime(false, discon->GetDateTime());
    }
}

IOrvoContractTariffTypeItemPtr TOrvoContractTariffTypeList::GetLatestTariffType() const
{
    IOrvoContractTariffTypeItemPtr latest;
    // Returns the list's own element, not a copy, so changes to it change the contract's period.
    for (const IOrvoContractTariffTypeItemPtr& period : *this)
        if (!latest || rtl::CompareDateTime(period->GetActiveDate(), latest->GetActiveDate()) > 0)
            latest = period;
    return latest;
}

void TOrvoContractTariffTypeList::AssignFrom(const IOrvoContractTariffTypeListPtr& Source)
{
    if (Source.get() == static_cast<IOrvoContractTariffTypeList*>(this))
        return;
    Clear();
    if (!Source)
        return;
    for (const IOrvoContractTariffTypeItemPtr& period : *Source) {
        // Each copy is a plain period even when the source is a tree row, so it does not depend on
        // the row. Its saved discounts keep their defaults, as Assign leaves them out.
        auto copy = std::make_shared<TOrvoContractTariffTypeItem>();
        copy->Assign(period);
        Add(copy);
    }
}
