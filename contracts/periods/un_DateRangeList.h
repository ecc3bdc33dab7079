#pragma once
// Date ranges and their consistency checks. A TDateRangeList is filled with
// copies of some periods (start, optional end) and then asked whether they
// form one unbroken chain (CheckContinous: each next start exactly one
// Resolution unit after the previous end, only the last one open) or, for the
// value-added-service groups, merely do not overlap (CheckVASGroups). Both
// sort the list itself first, so fill a temporary list, not the caller's:
//
//   TDateRangeList ranges;
//   auto* r = static_cast<TDateRangeItem*>(ranges.Add());
//   r->SetStartDate(start); r->SetEndDate(end);
//   ranges.CheckContinous(QStringLiteral("Tariff"));   // EOrvoException on a gap or overlap
#include "core/domain/un_NullDateTime.h"
#include "core/lists/un_ItemList.h"
#include "core/types/un_TypesEnums.h"
#include "platform/rtl/DateTime.h"
#include <QString>

// The length of one unit in milliseconds (a day and finer).
qint64 DayDateTimeUnitMilliSeconds(TDayDateTimeUnit Unit);
// The date-time with its milliseconds cleared.
rtl::TDateTime WithoutMilliSeconds(rtl::TDateTime Value);
// Clears the milliseconds of the stored date-time; the null flag is kept.
void ClearMilliSeconds(const INullDateTimePtr& Value);
// "yyyy/mm/dd hh:mm:ss", less a midnight time, less zero seconds.
QString DateTimeToCompactStr(rtl::TDateTime Value);

// Both dates are kept without milliseconds, so that periods meet to the
// second whichever list they come from (a contract's 23:59:59.999 end and
// 00:00:00.000 start are as contiguous as a line's).
class TDateRangeItem : public TOrvoItem {
public:
    rtl::TDateTime GetStartDate() const { return FStartDate; }
    void SetStartDate(rtl::TDateTime Value) { FStartDate = WithoutMilliSeconds(Value); }
    // Null while open-ended; made on first read.
    INullDateTimePtr GetEndDate() const;
    // Copies the value into the item's own instance, then clears its milliseconds.
    void SetEndDate(const INullDateTimePtr& Value);

    using TOrvoItem::Assign;
    void Assign(const TOrvoItem& Source) override;
    QString ClassName() const override { return QStringLiteral("TDateRangeItem"); }

private:
    rtl::TDateTime FStartDate = 0.0;
    mutable INullDateTimePtr FEndDate;
};

class TDateRangeList : public TOrvoItemList {
public:
    TDateRangeList();

    TDayDateTimeUnit GetResolution() const { return FResolution; }
    void SetResolution(TDayDateTimeUnit Value) { FResolution = Value; }
    TDateRangeItem* Range(int Index) const { return static_cast<TDateRangeItem*>(GetItem(Index)); }

    // Sorts the list, then raises EOrvoException at the first period that
    // ends before it starts, is open but not last, or does not meet the next
    // one exactly one unit later.
    void CheckContinous(const QString& DatesDescription);
    // Sorts the list, then raises EOrvoException at the first period that
    // ends before it starts or overlaps the next one; gaps pass.
    void CheckVASGroups(const QString& DatesDescription);

    QString ClassName() const override { return QStringLiteral("TDateRangeList"); }

private:
    // Start ascending; equal starts: closed before open, then end ascending.
    void Order();
    // Units between this end and the next start, halves to even.
    qint64 UnitsBetween(rtl::TDateTime End, rtl::TDateTime NextStart) const;
    TDayDateTimeUnit FResolution = TDayDateTimeUnit::dtuSec;
};
