/*
 * Checks that a set of date ranges forms a proper sequence, and supplies the date helpers this
 * needs. Both checks first sort the ranges by start date, then compare each range with its
 * successor. The distance from one end to the next start is counted in units of the list's
 * resolution, and a distance of exactly one unit means the ranges adjoin. CheckContinous rejects
 * gaps and overlaps, whereas CheckVASGroups lets gaps pass. The first problem found is thrown as
 * an EOrvoException, and the list stays sorted afterwards.
 */
#include "un_DateRangeList.h"
#include "core/data/un_DataInterface.h"
#include "core/domain/un_Exceptions.h"
#include "platform/rtl/Format.h"

#include <utility>

qint64 DayDateTimeUnitMilliSeconds(TDayDateTimeUnit Unit)
{
    switch (Unit) {
    case TDayDateTimeUnit::dtuDay: return 86400000;
    case TDayDateTimeUnit::dtuHour: return 3600000;
    case TDayDateTimeUnit::dtuMin: return 60000;
    case TDayDateTimeUnit::dtuSec: return 1000;
    default: break;
    }
    // UnitsBetween divides by this result, so an unsupported unit has to throw instead of yielding
    // a number.
    throw EOrvoException(QStringLiteral("Resolution must lie between a day and a second"));
}

rtl::TDateTime WithoutMilliSeconds(rtl::TDateTime Value)
{
    // Cuts off the fraction and never rounds up: 10:00:00.900 becomes 10:00:00.
    return rtl::IncMilliSecond(Value, -rtl::MilliSecondOf(Value));
}

void ClearMilliSeconds(const INullDateTimePtr& Value)
{
    Value->SetDateTime(WithoutMilliSeconds(Value->GetDateTime()));
}

QString DateTimeToCompactStr(rtl::TDateTime Value)
{
    const QString s = DateTimeToStdStr(Value);
    // Midnight must be tested first, because it also ends in "00". A time of 00:00:00 leaves the
    // date alone, 08:30:00 is cut to 08:30, and 08:30:15 stays whole. The lengths 10 and 16 rely
    // on the fixed width of the standard text.
    if (s.endsWith(QStringLiteral("00:00:00")))
        return s.left(10);
    if (s.endsWith(QStringLiteral("00")))
        return s.left(16);
    return s;
}

// ---- TDateRangeItem

INullDateTimePtr TDateRangeItem::GetEndDate() const
{
    if (!FEndDate)
        FEndDate = CreateNullDateTime();
    return FEndDate;
}

void TDateRangeItem::SetEndDate(const INullDateTimePtr& Value)
{
    // The range copies into its own date object, so cutting the milliseconds does not touch the
    // caller's date.
    const INullDateTimePtr own = GetEndDate();
    own->Assign(Value);
    ClearMilliSeconds(own);
}

void TDateRangeItem::Assign(const TOrvoItem& Source)
{
    TOrvoItem::Assign(Source);
    // A source that is not a range supplies just the base item's values; the dates here then stay
    // as they were.
    if (const auto* range = dynamic_cast<const TDateRangeItem*>(&Source)) {
        SetStartDate(range->GetStartDate());
        SetEndDate(range->GetEndDate());
    }
}

// ---- TDateRangeList

TDateRangeList::TDateRangeList() : TOrvoItemList(TOrvoItemClass::Of<TDateRangeItem>()) {}

namespace {

// True when A belongs after B.
bool OutOfOrder(const TDateRangeItem& A, const TDateRangeItem& B)
{
    // Start dates decide first. On equal starts a closed range comes before an open one, and two
    // closed ranges go by end date. Equal ranges must give false, otherwise Order would keep
    // swapping them and never finish.
    const int byStart = rtl::CompareDateTime(A.GetStartDate(), B.GetStartDate());
    if (byStart != 0)
        return byStart > 0;
    const bool aOpen = A.GetEndDate()->GetIsNull();
    const bool bOpen = B.GetEndDate()->GetIsNull();
    if (aOpen != bOpen)
        return aOpen;
    if (aOpen)
        return false;
    return rtl::CompareDateTime(A.GetEndDate()->GetDateTime(), B.GetEndDate()->GetDateTime()) > 0;
}

// Swaps the whole contents of two entries, so that an ID travels with its dates.
void Exchange(TDateRangeItem& A, TDateRangeItem& B)
{
    // The temporary entry holds its own copy of the end date, so overwriting A does not alter it.
    // The changed and disabled flags are set after Assign, so they have the last word over
    // anything Assign does to them.
    TDateRangeItem keep;
    keep.Assign(static_cast<const TOrvoItem&>(A));
    keep.SetHasChanged(A.GetHasChanged());
    keep.SetIsDisabled(A.GetIsDisabled());
    A.Assign(static_cast<const TOrvoItem&>(B));
    A.SetSelected(B.GetSelected());
    A.SetHasChanged(B.GetHasChanged());
    A.SetIsDisabled(B.GetIsDisabled());
    B.Assign(static_cast<const TOrvoItem&>(keep));
    B.SetSelected(keep.GetSelected());
    B.SetHasChanged(keep.GetHasChanged());
    B.SetIsDisabled(keep.GetIsDisabled());
}

} // namespace

void TDateRangeList::Order()
{
    if (Count() < 2)
        return;
    bool exchanged = true;
    // Passes repeat until one makes no swap. Only neighbours are exchanged, so equal ranges keep
    // their relative order. The contents move while the objects stay, so a pointer to an entry may
    // show another range afterwards.
    while (exchanged) {
        exchanged = false;
        for (int i = 0; i + 1 < Count(); ++i) {
            if (OutOfOrder(*Range(i), *Range(i + 1))) {
                Exchange(*Range(i), *Range(i + 1));
                exchanged = true;
            }
        }
    }
}

qint64 TDateRangeList::UnitsBetween(rtl::TDateTime End, rtl::TDateTime NextStart) const
{
    // The distance comes without a sign, so it is made negative when the next range starts before
    // this one ends; CheckContinous and CheckVASGroups need that to see an overlap.
    qint64 ms = rtl::MilliSecondsBetween(NextStart, End);
    if (rtl::CompareDateTime(NextStart, End) < 0)
        ms = -ms;
    const qint64 unit = DayDateTimeUnitMilliSeconds(FResolution);
    // Integer halves-to-even, so that 1.5 units is 2 and 0.5 units is 0 exactly.
    qint64 q = ms / unit;
    qint64 r = ms % unit;
    // C++ division rounds towards zero, so a negative remainder is shifted to make q the floor.
    // For -1500 ms at one second, q = -1 and r = -500 become q = -2 and r = 500; the tie then
    // stays at the even -2.
    if (r < 0) {
        r += unit;
        --q;
    }
    if (2 * r > unit || (2 * r == unit && (q % 2 != 0)))
        ++q;
    return q;
}

void TDateRangeList::CheckContinous(const QString& DatesDescription)
{
    Order();
    for (int i = 0; i < Count(); ++i) {
        const TDateRangeItem& range = *Range(i);
        const INullDateTimePtr end = range.GetEndDate();
        if (!end->GetIsNull() && rtl::CompareDateTime(end->GetDateTime(), range.GetStartDate()) < 0)
            throw EOrvoException(rtl::Format(QStringLiteral("%s @ %s - %s: end Date must be at or after Start Date"),
                                             {DatesDescription, DateTimeToCompactStr(range.GetStartDate()),
                                              end->GetAsCompactString()}));
        if (i + 1 >= Count())
            continue;
        // After sorting, another range follows this one, so an open end here must overlap it. Only
        // the last range may be open.
        if (end->GetIsNull())
            throw EOrvoException(rtl::Format(QStringLiteral("%s Overlapping Dates"), {DatesDescription}));
        const TDateRangeItem& next = *Range(i + 1);
        const qint64 n = UnitsBetween(end->GetDateTime(), next.GetStartDate());
        const QVariantList args{DatesDescription, DateTimeToCompactStr(next.GetStartDate()),
                                DateTimeToCompactStr(range.GetStartDate())};
        // At one-second resolution, an end of 23:59:59 followed by 00:00:00 gives 1 and passes. A
        // next start of 00:00:01 gives 2, a gap; a next start equal to the end gives 0, an
        // overlap.
        if (n > 1)
            throw EOrvoException(rtl::Format(QStringLiteral("%s @%s & %s: Gap in dates"), args));
        if (n < 1)
            throw EOrvoException(rtl::Format(QStringLiteral("%s @%s & %s: overlapping dates"), args));
    }
}

void TDateRangeList::CheckVASGroups(const QString& DatesDescription)
{
    Order();
    for (int i = 0; i < Count(); ++i) {
        const TDateRangeItem& range = *Range(i);
        const INullDateTimePtr end = range.GetEndDate();
        if (!end->GetIsNull() && rtl::CompareDateTime(end->GetDateTime(), range.GetStartDate()) < 0)
            throw EOrvoException(QStringLiteral("end Date must be at or after Start Date"));
        if (i + 1 >= Count())
            continue;
        // The open end is tested first, so that a null date is not measured. Distances above one
        // unit pass, since groups may have gaps between them.
        if (end->GetIsNull() || UnitsBetween(end->GetDateTime(), Range(i + 1)->GetStartDate()) < 1)
            throw EOrvoException(rtl::Format(QStringLiteral("Overlapping %s Dates"), {DatesDescription}));
    }
}
