/*
 * Does money arithmetic and text conversion on a 64-bit count of ten-thousandths. Floating input
 * is scaled, rounded and passed through CheckedRaw, while products and quotients are formed in 128
 * bits and passed through Checked128, so in both cases a result out of range raises instead of
 * wrapping. Text goes through ParseCurrText, which works on decimal digits and avoids binary
 * fractions; the three StrToCurr functions differ only in how they report its failure.
 */
#include "Currency.h"
#include "Exception.h"
#include "Format.h"
#include "NumText.h"

#include <cmath>
#include <limits>

namespace rtl {

namespace {

constexpr long double kCurrLimit = 9223372036854775807.0L;

// Expects a value already rounded to a whole count, since the cast at the end would cut off a
// fraction.
std::int64_t CheckedRaw(long double scaled)
{
    if (std::isnan(scaled))
        throw EInvalidOp(QStringLiteral("Invalid floating point operation"));
    // Written as a negated "less than" so that the limit itself and infinities are refused before
    // the cast, which is undefined for them.
    if (!(std::fabs(scaled) < kCurrLimit))
        throw EOverflow(QStringLiteral("Floating point overflow"));
    return std::int64_t(scaled);
}

std::int64_t Checked128(__int128 v)
{
    if (v > std::numeric_limits<std::int64_t>::max() || v < std::numeric_limits<std::int64_t>::min())
        throw EOverflow(QStringLiteral("Floating point overflow"));
    return std::int64_t(v);
}

// Quotient of num / den rounded to the nearest, halves to even.
__int128 DivHalfEven(__int128 num, __int128 den)
{
    __int128 q = num / den;
    __int128 r = num % den;
    if (r != 0) {
        // The remainder takes the sign of num, so sizes are compared. Halves go to the even
        // quotient: 5/2 stays 2, 7/2 becomes 4.
        const __int128 r2 = (r < 0 ? -r : r) * 2;
        const __int128 ad = den < 0 ? -den : den;
        // The sign comes from the operands because q may be 0: -3/4 truncates to 0 and must round
        // to -1.
        const bool negative = (num < 0) != (den < 0);
        if (r2 > ad || (r2 == ad && (q % 2 != 0)))
            q += negative ? -1 : 1;
    }
    return q;
}

// Returns false for text that is not a number or does not fit, and writes out only on success. The
// digits are collected without the point; intDigits and the exponent say where it belongs.
bool ParseCurrText(const QString& text, Currency& out)
{
    const QString s = Trim(text);
    const QChar point = FormatSettings().DecimalSeparator;
    int pos = 0;
    const int len = int(s.size());
    bool negative = false;
    if (pos < len && (s[pos] == QLatin1Char('-') || s[pos] == QLatin1Char('+')))
        negative = s[pos++] == QLatin1Char('-');
    std::string digits;
    int intDigits = 0;
    bool seenPoint = false;
    for (; pos < len; ++pos) {
        const char16_t c = s[pos].unicode();
        if (c >= '0' && c <= '9') {
            digits.push_back(char(c));
            if (!seenPoint)
                ++intDigits;
        } else if (s[pos] == point && !seenPoint) {
            seenPoint = true;
        } else {
            break;
        }
    }
    if (digits.empty())
        return false;
    int exp = 0;
    if (pos < len && (s[pos] == QLatin1Char('e') || s[pos] == QLatin1Char('E'))) {
        ++pos;
        bool expNeg = false;
        if (pos < len && (s[pos] == QLatin1Char('-') || s[pos] == QLatin1Char('+')))
            expNeg = s[pos++] == QLatin1Char('-');
        const int start = pos;
        // The cap stops a long exponent from overflowing the int and bounds the digit loop below.
        for (; pos < len && s[pos].unicode() >= '0' && s[pos].unicode() <= '9'; ++pos)
            exp = std::min(exp * 10 + (s[pos].unicode() - '0'), 100000);
        if (pos == start)
            return false;
        if (expNeg)
            exp = -exp;
    }
    if (pos != len)
        return false;
    // Exact decimal, rounded halves to even at four decimals as the floating
    // unit did when storing into a currency.
    const long keep = long(intDigits) + exp + 4;   // digits forming the raw count
    __int128 raw = 0;
    const long n = long(digits.size());
    // Places past the last digit count as zeros, so "2" gives 20000. The limit is tested at each
    // step, so raw cannot outgrow 128 bits either.
    for (long i = 0; i < keep; ++i) {
        raw = raw * 10 + (i < n ? digits[std::size_t(i)] - '0' : 0);
        if (raw > std::numeric_limits<std::int64_t>::max())
            return false;
    }
    if (keep < n) {
        const long first = std::max(keep, 0L);
        // A negative keep means the first dropped place is a zero ahead of the digits, as in
        // "1e-6", so nothing is rounded up.
        const char d = first == keep ? digits[std::size_t(first)] : '0';
        bool rest = false;
        for (long i = first + 1; i < n; ++i)
            rest = rest || digits[std::size_t(i)] != '0';
        // "12.34565" leaves 123456 and a bare 5, and stays even at 12.3456; "12.34575" leaves
        // 123457 and goes up to 12.3458.
        if (d > '5' || (d == '5' && (rest || raw % 2 != 0)))
            ++raw;
        if (raw > std::numeric_limits<std::int64_t>::max())
            return false;
    }
    out = Currency::FromRaw(std::int64_t(negative ? -raw : raw));
    return true;
}

// A QVariant holding money reads as its number (toDouble); without the
// converter Qt reads it as 0.
const bool CurrencyReadsAsNumber = QMetaType::registerConverter<Currency, double>(&Currency::ToDouble);

} // namespace

// Not constexpr, so an overflowing whole amount in a constant expression fails to compile, while
// at run time it raises.
void Currency::RaiseOverflow() { throw EOverflow(QStringLiteral("Floating point overflow")); }

// The floating unit multiplied in extended precision and stored with
// round-to-nearest-even; long double on this platform is that same format.
Currency::Currency(double v) : Currency((long double)v) {}

Currency::Currency(long double v) : FValue(CheckedRaw(std::nearbyint(v * 10000.0L))) {}

Currency Currency::FromDoubleHalfAway(long double v)
{
    // round ignores the rounding mode: 0.03125 is stored as 313 here.
    return FromRaw(CheckedRaw(std::round(v * 10000.0L)));
}

Currency Currency::RoundHalfAway(int decimals) const
{
    decimals = std::clamp(decimals, 0, 4);
    std::int64_t unit = 1;
    for (int i = decimals; i < 4; ++i)
        unit *= 10;
    std::int64_t q = FValue / unit;
    const std::int64_t r = FValue % unit;
    // To two decimals unit is 100: raw 12350 gives q 123 and r 50, and becomes 12400. The sign is
    // read from FValue because q is 0 for small amounts such as raw -50.
    if ((r < 0 ? -r : r) * 2 >= unit)
        q += FValue < 0 ? -1 : 1;
    return FromRaw(q * unit);
}

Currency Currency::operator*(Currency o) const
{
    // The product carries the scale twice, so one is divided out: 1.5 * 2.5 is 15000 * 25000 /
    // 10000 = 37500.
    return FromRaw(Checked128(DivHalfEven(__int128(FValue) * o.FValue, Scale)));
}

Currency Currency::operator/(Currency o) const
{
    if (o.FValue == 0)
        throw EZeroDivide(QStringLiteral("Floating point division by zero"));
    // Scaling before dividing keeps the four decimals: 2 / 3 is 200000000 / 30000, rounded to
    // 6667.
    return FromRaw(Checked128(DivHalfEven(__int128(FValue) * Scale, o.FValue)));
}

QString CurrToStr(Currency c)
{
    const detail::Decimal d = detail::RawDecimal(c.Raw());
    // Asks for just the digits that lie beyond the exponent: five digits with exponent 4 give one
    // decimal, and a whole amount gives none.
    const int decimals = std::max(0, int(d.Digits.size()) - d.Exponent);
    const QString text = detail::FixedDigits(d, decimals, false, FormatSettings());
    return d.Negative ? QLatin1Char('-') + text : text;
}

bool TryStrToCurr(const QString& s, Currency& out) { return ParseCurrText(s, out); }

Currency StrToCurr(const QString& s)
{
    Currency c;
    if (!ParseCurrText(s, c))
        throw EConvertError(QStringLiteral("'%1' is not a valid floating point value").arg(s));
    return c;
}

Currency StrToCurrDef(const QString& s, Currency def)
{
    Currency c;
    return ParseCurrText(s, c) ? c : def;
}

} // namespace rtl
