#include "un_ReportText.h"
#include "core/functions/un_functions.h"
#include "platform/rtl/Format.h"
#include <cmath>
#include <limits>

QString TDataUnit::ToString() const
{
    return rtl::FormatFloat(QStringLiteral("#0,.#"), Units) + QLatin1Char(' ') + UnitName;
}

namespace {

// fn::SecondsToStrHMS of a count that is not negative, made at once: a bill
// prints one a call. Trimmed, the hours go when there are none and the
// leading figure takes no zero.
QString HoursMinutesSeconds(int Seconds, bool Trim)
{
    char buf[24];
    char* p = buf + sizeof buf;
    const auto two = [&p](int v) {
        *--p = char('0' + v % 10);
        *--p = char('0' + v / 10);
    };
    const int h = Seconds / 3600, m = Seconds % 3600 / 60;
    two(Seconds % 60);
    *--p = ':';
    if (Trim && h == 0) {
        if (m >= 10)
            two(m);
        else
            *--p = char('0' + m);
    } else {
        two(m);
        *--p = ':';
        int rest = h;
        do {
            *--p = char('0' + rest % 10);
            rest /= 10;
        } while (rest);
        if (!Trim && h < 10)
            *--p = '0';
    }
    return QString::fromLatin1(p, buf + sizeof buf - p);
}

} // namespace

QString FormatUsage(CallTypeGroup AGroup, bool AMinutes, bool ATrim, qint64 AAmount)
{
    switch (AGroup) {
    case CallTypeGroup::Data: {
        if (AAmount == 0)
            return {};
        if (AAmount < 0)
            return TDataUnit{double(AAmount), QStringLiteral("B")}.ToString();
        const long double bytes = (long double)AAmount * 1024;
        if (bytes < 1048576.0L)
            return TDataUnit{double(bytes / 1024), QStringLiteral("kB")}.ToString();
        if (bytes < 1073741824.0L)
            return TDataUnit{double(bytes / 1048576), QStringLiteral("MB")}.ToString();
        return TDataUnit{double(bytes / 1073741824), QStringLiteral("GB")}.ToString();
    }
    case CallTypeGroup::SMS:
        if (AAmount < 60)
            return rtl::FormatFloat(QStringLiteral("#0,.##"), AAmount);
        // Half to even, as the billing rounds message counts.
        return rtl::FormatFloat(QStringLiteral("#0,.##"), std::nearbyint(double(AAmount) / 60.0));
    default:
        if (AMinutes)
            return rtl::FormatFloat(QStringLiteral("#0,.00"), fn::SecondsToMinutesDecimal(int(AAmount)));
        if (AAmount >= 0 && AAmount <= std::numeric_limits<int>::max())
            return HoursMinutesSeconds(int(AAmount), ATrim);
        return fn::SecondsToStrHMS(int(AAmount), ATrim);
    }
}
