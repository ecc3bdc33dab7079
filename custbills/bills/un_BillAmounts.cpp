#include "un_BillAmounts.h"

namespace {

using Wide = __int128;

// Numerator / Denominator rounded to the nearest integer, halves away from zero.
Wide DivideHalfAway(Wide Numerator, Wide Denominator)
{
    const bool negative = (Numerator < 0) != (Denominator < 0);
    const Wide n = Numerator < 0 ? -Numerator : Numerator;
    const Wide d = Denominator < 0 ? -Denominator : Denominator;
    const Wide q = (n + d / 2) / d;
    return negative ? -q : q;
}

} // namespace

rtl::Currency PercentOf(rtl::Currency Amount, rtl::Currency Percent)
{
    // Raw × raw carries 10^8; a percentage divides by 100 more; cents are 100 raw.
    const Wide cents = DivideHalfAway(Wide(Amount.Raw()) * Percent.Raw(), Wide(rtl::Currency::Scale) * rtl::Currency::Scale);
    return rtl::Currency::FromRaw(std::int64_t(cents * 100));
}

bool ExclOfIncl(rtl::Currency Incl, rtl::Currency Percent, rtl::Currency& Excl)
{
    const Wide divisor = Wide(100) * rtl::Currency::Scale + Percent.Raw();   // (100 + p) in raw
    if (divisor == 0) {
        Excl = rtl::Currency();
        return false;
    }
    // Incl × 100 / (100 + p), in cents.
    const Wide cents = DivideHalfAway(Wide(Incl.Raw()) * 100 * 100, divisor);
    Excl = rtl::Currency::FromRaw(std::int64_t(cents * 100));
    return true;
}

bool PercentBetween(rtl::Currency Excl, rtl::Currency Incl, rtl::Currency& Percent)
{
    if (Excl.Raw() == 0) {
        Percent = rtl::Currency();
        return false;
    }
    const Wide raw = DivideHalfAway((Wide(Incl.Raw()) - Excl.Raw()) * 100 * rtl::Currency::Scale, Excl.Raw());
    Percent = rtl::Currency::FromRaw(std::int64_t(raw));
    return true;
}
