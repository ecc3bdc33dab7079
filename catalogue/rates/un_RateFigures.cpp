#include "un_RateFigures.h"
#include "platform/rtl/Format.h"

#include <cmath>

rtl::Currency RatePerMinute(const QVariant& Value)
{
    if (!Value.isValid() || Value.isNull())
        return NoRate;
    bool ok = false;
    const double v = Value.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return NoRate;
    // Times 10000, to the nearest whole number, halves to the even one.
    return rtl::Currency::FromRaw(std::int64_t(std::nearbyint(v * 10000.0)));
}

rtl::Currency RateInclVAT(rtl::Currency Excl, rtl::Currency VATPercent)
{
    // raw(excl) * (100 + vat) / 100 with both in ten-thousandths, rounded
    // halves to even, so no binary fraction creeps in.
    constexpr __int128 hundred = __int128(100) * rtl::Currency::Scale;
    const __int128 num = __int128(Excl.Raw()) * (hundred + VATPercent.Raw());
    __int128 q = num / hundred;
    const __int128 r = num % hundred;
    const __int128 twice = (r < 0 ? -r : r) * 2;
    if (twice > hundred || (twice == hundred && (q % 2 != 0)))
        q += num < 0 ? -1 : 1;
    return rtl::Currency::FromRaw(std::int64_t(q));
}

long double DiscountedRate(rtl::Currency Excl, long double DiscountPercent)
{
    return (100.0L - DiscountPercent) * Excl.ToExtended() / 100.0L;
}

// Seven decimals with thousands separators (the grouping comma written before
// the point, where the formatter looks for it).
QString RateText(long double Value) { return rtl::FormatFloat(QStringLiteral("#,##0.0000000"), Value); }

bool ReadRateText(const QString& Text, long double& Value)
{
    QString plain = Text;
    plain.remove(QLatin1Char(','));
    return rtl::TryStrToFloat(plain.trimmed(), Value);
}
