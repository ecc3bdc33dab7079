/*
 * Turns usage amounts into display text, choosing the unit and the rounding by call type group.
 */
#include "un_ReportText.h"
#include "core/functions/un_functions.h"
#include "platform/rtl/Format.h"
#include <cmath>

QString TDataUnit::ToString() const
{
    return rtl::FormatFloat(QStringLiteral("#0,.#"), Units) + QLatin1Char(' ') + UnitName;
}

QString FormatUsage(CallTypeGroup AGroup, bool AMinutes, bool ATrim, qint64 AAmount)
{
    switch (AGroup) {
    case CallTypeGroup::Data: {
        // Zero gives an empty text rather than "0 kB", and a negative amount is shown unscaled.
        if (AAmount == 0)
            return {};
        if (AAmount < 0)
            return TDataUnit{double(AAmount), QStringLiteral("B")}.ToString();
        // The amount arrives in kB: 1536 becomes 1572864 bytes, which is below the GB limit and
        // shows as 1.5 MB. The cast comes before the multiplication, so large amounts do not
        // overflow qint64.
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
        return fn::SecondsToStrHMS(int(AAmount), ATrim);
    }
}
