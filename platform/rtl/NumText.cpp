/*
 * Turns floating-point values and scaled integers into decimal digits with a point position,
 * rounds them half away from zero, and writes them as fixed, general or exponent text.
 * DisplayDecimal prints a value to 21 digits and marks it Partial, with its Source kept, when
 * these may not be the whole expansion; RoundKeep goes back to ExactDecimal if they cannot settle
 * a rounding. A Partial value must therefore be rounded before its digits are written. GeneralText
 * and ExponentText round their own copy, while FixedDigits expects rounded input and writes no
 * sign.
 */
#include "NumText.h"
#include "Format.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <vector>

namespace rtl::detail {

namespace {

// Significant digits DisplayDecimal prints; rounding needs fewer than these.
constexpr int kLeadDigits = 21;

// The value is 0.DIGITS times 10^Exponent. A leading zero removed lowers the exponent by one, a
// trailing zero changes nothing: "00120" with exponent 3 becomes "12" with exponent 1, both 1.2.
// Zero always ends as no digits and exponent 0.
void NormalizeDecimal(Decimal& d)
{
    std::size_t lead = 0;
    while (lead < d.Digits.size() && d.Digits[lead] == '0')
        ++lead;
    d.Digits.erase(0, lead);
    d.Exponent -= int(lead);
    while (!d.Digits.empty() && d.Digits.back() == '0')
        d.Digits.pop_back();
    if (d.Digits.empty())
        d.Exponent = 0;
}

// Keeps the first `keep` digits, rounding the rest half away from zero.
void RoundKeep(Decimal& d, long keep)
{
    if (d.Partial) {
        // The leading digits round as the expansion does unless they end in
        // the 5 just past the cut (it may stand for 4999...) or stop before it.
        const bool half = long(d.Digits.size()) == keep + 1 && d.Digits.back() == '5';
        if (keep >= kLeadDigits || half)
            d = ExactDecimal(d.Source);
        // From here on the digits are either exact or enough for this cut, so the mark can go.
        d.Partial = false;
    }
    if (d.Digits.empty() || keep >= long(d.Digits.size()))
        return;
    // The cut lies left of the first digit's own tenth, so the value is too small to round up:
    // 0.004 at one decimal has exponent -2, keep is -1, and the result is 0. With keep 0 it can
    // still round up: 0.06 at one decimal gives 0.1.
    if (keep < 0) {
        d.Digits.clear();
        d.Exponent = 0;
        return;
    }
    const bool up = d.Digits[std::size_t(keep)] >= '5';
    d.Digits.resize(std::size_t(keep));
    if (up) {
        // The carry runs left through the nines. 99.96 kept to three digits turns "999" into
        // "000"; no digit is left to raise, so a '1' goes in front and the exponent grows from 2
        // to 3, giving 100.
        long i = keep - 1;
        while (i >= 0 && d.Digits[std::size_t(i)] == '9') {
            d.Digits[std::size_t(i)] = '0';
            --i;
        }
        if (i >= 0) {
            ++d.Digits[std::size_t(i)];
        } else {
            d.Digits.insert(d.Digits.begin(), '1');
            ++d.Exponent;
        }
    }
    NormalizeDecimal(d);
}

} // namespace

Decimal ExactDecimal(long double v)
{
    Decimal d;
    d.Negative = std::signbit(v);
    if (std::isnan(v)) {
        d.Type = Decimal::NaN;
        return d;
    }
    if (std::isinf(v)) {
        d.Type = Decimal::Inf;
        return d;
    }
    // Zero has no digits, but it keeps its sign in Negative.
    if (v == 0)
        return d;
    // A long double is M * 2^(e-64) with a 64-bit M: 64 - e fraction digits
    // make the printed expansion exact (glibc prints long doubles exactly).
    int e2 = 0;
    std::frexp(v, &e2);
    const int frac = std::max(0, 64 - e2);
    const long double a = std::fabs(v);
    // The first call only measures, since the expansion can run to thousands of digits; the second
    // writes into a buffer with room for the terminator.
    const int size = std::snprintf(nullptr, 0, "%.*Lf", frac, a);
    if (size <= 0)
        return d;
    std::vector<char> buf(std::size_t(size) + 1);
    if (std::snprintf(buf.data(), buf.size(), "%.*Lf", frac, a) != size)
        return d;
    int intLen = -1;
    d.Digits.reserve(std::size_t(size));
    for (int i = 0; i < size; ++i) {
        const char c = buf[std::size_t(i)];
        if (c >= '0' && c <= '9')
            d.Digits.push_back(c);
        else if (intLen < 0)
            intLen = int(d.Digits.size());   // the C locale's point, whatever it is
    }
    // With no fraction digits printed there is no point, and all digits stand before it. 0.25
    // prints with a leading "0", so the exponent is 1 until NormalizeDecimal strips that zero and
    // makes it 0.
    d.Exponent = intLen < 0 ? int(d.Digits.size()) : intLen;
    NormalizeDecimal(d);
    return d;
}

// The quick way in: 21 digits are enough for nearly all rounding. Wherever the short print cannot
// be used, the full expansion is returned instead.
Decimal DisplayDecimal(long double v)
{
    Decimal d;
    d.Negative = std::signbit(v);
    if (std::isnan(v)) {
        d.Type = Decimal::NaN;
        return d;
    }
    if (std::isinf(v)) {
        d.Type = Decimal::Inf;
        return d;
    }
    if (v == 0)
        return d;
    // Both printers round correctly; the rounding rule at exact halves does
    // not matter since RoundKeep goes back to the expansion there.
    const long double a = std::fabs(v);
    char buf[80];
    int len = 0;
    const double asDouble = double(a);
    // A value that survives the trip through double can use to_chars, which gives the same digits;
    // other values need the long double printer.
    if ((long double)asDouble == a) {
        const auto r = std::to_chars(buf, buf + sizeof buf, asDouble, std::chars_format::scientific, kLeadDigits - 1);
        if (r.ec != std::errc())
            return ExactDecimal(v);
        len = int(r.ptr - buf);
    } else {
        len = std::snprintf(buf, sizeof buf, "%.*Le", kLeadDigits - 1, a);
        if (len <= 0 || len >= int(sizeof buf))
            return ExactDecimal(v);
    }
    int i = 0;
    d.Digits.reserve(kLeadDigits);
    for (; i < len && buf[i] != 'e'; ++i) {
        if (buf[i] >= '0' && buf[i] <= '9')
            d.Digits.push_back(buf[i]);
    }
    // The loop stopped on the 'e'; this steps past it to the sign of the exponent.
    if (++i >= len)
        return ExactDecimal(v);
    const bool negativeExp = buf[i] == '-';
    if (buf[i] == '-' || buf[i] == '+')
        ++i;
    int exp10 = 0;
    for (; i < len; ++i)
        exp10 = exp10 * 10 + (buf[i] - '0');
    // The printed form has one digit before the point and Decimal has none, hence the + 1: 1.5e+02
    // becomes "15" with exponent 3.
    d.Exponent = (negativeExp ? -exp10 : exp10) + 1;
    NormalizeDecimal(d);
    if (d.Digits.empty())
        return ExactDecimal(v);

    // The expansion ends at the place of the lowest set bit: 10^low when
    // low < 0, the units or above when the value is a whole number.
    bool complete = false;
    constexpr int bits = std::numeric_limits<long double>::digits;
    // The test needs the whole mantissa in 64 bits. With a wider long double `complete` stays
    // false and the value is marked Partial.
    if constexpr (bits <= 64) {
        int e2 = 0;
        const long double m = std::frexp(a, &e2);
        const auto mantissa = std::uint64_t(std::ldexp(m, bits));
        // Each binary place after the point adds one decimal place. 0.375 has its lowest set bit
        // at 2^-3, so it ends after three digits and is complete. The double 0.1 has it at 2^-55,
        // far more than 21 digits, and becomes Partial.
        const int low = e2 - bits + std::countr_zero(mantissa);
        complete = d.Exponent - std::min(low, 0) <= kLeadDigits;
    }
    if (complete)
        return d;
    if (d.Digits == "1")   // may have carried into the next power of ten: the exponent would be off
        return ExactDecimal(v);
    d.Partial = true;
    d.Source = v;
    return d;
}

// `raw` counts ten-thousandths, so the point goes four digits from the right: 12345 is 1.2345, and
// 5 gets exponent -3, which is 0.0005. The digits are exact and never Partial.
Decimal RawDecimal(std::int64_t raw)
{
    Decimal d;
    d.Negative = raw < 0;
    const std::uint64_t mag = raw < 0 ? std::uint64_t(0) - std::uint64_t(raw) : std::uint64_t(raw);
    d.Digits = std::to_string(mag);
    d.Exponent = int(d.Digits.size()) - 4;
    NormalizeDecimal(d);
    return d;
}

// The digits to keep are those before the point plus the decimals: 1234.567 at two decimals keeps
// 4 + 2, giving 1234.57.
void RoundDecimals(Decimal& d, int decimals) { RoundKeep(d, long(d.Exponent) + decimals); }
void RoundSignificant(Decimal& d, int digits) { RoundKeep(d, digits); }

// Only for values whose Type is not Finite; a finite one would come out as INF.
QString SpecialText(const Decimal& d)
{
    if (d.Type == Decimal::NaN)
        return QStringLiteral("NAN");
    return d.Negative ? QStringLiteral("-INF") : QStringLiteral("INF");
}

// Expects digits only, without a sign. A null separator in the settings turns grouping off.
QString GroupDigits(const QString& intDigits, const TFormatSettings& fs)
{
    if (fs.ThousandSeparator.isNull() || intDigits.size() <= 3)
        return intDigits;
    QString r;
    const int n = int(intDigits.size());
    for (int i = 0; i < n; ++i) {
        r += intDigits[i];
        // Counts the digits still to come: in 1234567 six follow the 1 and three follow the 4,
        // giving 1,234,567.
        const int left = n - 1 - i;
        if (left > 0 && left % 3 == 0)
            r += fs.ThousandSeparator;
    }
    return r;
}

QString FixedDigits(const Decimal& d, int decimals, bool grouping, const TFormatSettings& fs)
{
    QString intPart, fracPart;
    const int n = int(d.Digits.size());
    for (int i = 0; i < d.Exponent; ++i)
        intPart += QLatin1Char(i < n ? d.Digits[std::size_t(i)] : '0');
    if (intPart.isEmpty())
        intPart = QStringLiteral("0");
    for (int i = 0; i < decimals; ++i) {
        // A place outside the held digits is a zero. 0.05 is "5" with exponent -1: the first
        // decimal has index -1 and gives '0', the second has index 0 and gives '5'.
        const int idx = d.Exponent + i;
        fracPart += QLatin1Char(idx >= 0 && idx < n ? d.Digits[std::size_t(idx)] : '0');
    }
    QString r = grouping ? GroupDigits(intPart, fs) : intPart;
    if (decimals > 0)
        r += fs.DecimalSeparator + fracPart;
    return r;
}

namespace {

// expDigits is a minimum: exponent 5 gives "E5" with 0, and "E+005" with 3 and the plus sign.
QString ExponentPart(int exp, bool plusSign, int expDigits)
{
    QString r = QStringLiteral("E");
    if (exp < 0)
        r += QLatin1Char('-');
    else if (plusSign)
        r += QLatin1Char('+');
    r += QString::number(std::abs(exp)).rightJustified(expDigits, QLatin1Char('0'));
    return r;
}

} // namespace

QString GeneralText(Decimal d, int precision, int expDigits, const TFormatSettings& fs)
{
    if (d.Type != Decimal::Finite)
        return SpecialText(d);
    precision = std::clamp(precision, 1, 18);
    RoundSignificant(d, precision);
    // Zero leaves here, without a sign, because the code below reads the first digit.
    if (d.IsZero())
        return QStringLiteral("0");
    // Sign, at most 18 digits, a point and three leading zeros: the buffer holds them.
    char16_t buf[32];
    int len = 0;
    const char16_t point = fs.DecimalSeparator.unicode();
    if (d.Negative)
        buf[len++] = u'-';
    const int n = int(d.Digits.size());
    // Plain notation is used for exponents from -3 up to the precision. 0.0001234 stays as it is
    // and 0.00001234 becomes "1.234E-5"; 1234567 at precision 3 becomes "1.23E6".
    if (d.Exponent > precision || d.Exponent < -3) {
        buf[len++] = char16_t(d.Digits[0]);
        if (n > 1) {
            buf[len++] = point;
            for (int i = 1; i < n; ++i)
                buf[len++] = char16_t(d.Digits[std::size_t(i)]);
        }
        return QString(reinterpret_cast<const QChar*>(buf), len) + ExponentPart(d.Exponent - 1, false, expDigits);
    }
    if (d.Exponent <= 0) {
        buf[len++] = u'0';
        buf[len++] = point;
        for (int i = 0; i < -d.Exponent; ++i)
            buf[len++] = u'0';
        for (int i = 0; i < n; ++i)
            buf[len++] = char16_t(d.Digits[std::size_t(i)]);
        return QString(reinterpret_cast<const QChar*>(buf), len);
    }
    // The digits may end before the point does: 1200 is held as "12" with exponent 4 and gets its
    // two zeros back here.
    for (int i = 0; i < d.Exponent; ++i)
        buf[len++] = i < n ? char16_t(d.Digits[std::size_t(i)]) : u'0';
    if (n > d.Exponent) {
        buf[len++] = point;
        for (int i = d.Exponent; i < n; ++i)
            buf[len++] = char16_t(d.Digits[std::size_t(i)]);
    }
    return QString(reinterpret_cast<const QChar*>(buf), len);
}

// `precision` counts all significant digits, the one before the point included, and zeros fill it
// up.
QString ExponentText(Decimal d, int precision, int expDigits, const TFormatSettings& fs)
{
    if (d.Type != Decimal::Finite)
        return SpecialText(d);
    precision = std::clamp(precision, 1, 18);
    RoundSignificant(d, precision);
    QString digits = QString::fromLatin1(d.Digits.data(), int(d.Digits.size()));
    // The padding also gives zero, which has no digits, at least one character, so digits[0]
    // exists.
    digits = digits.leftJustified(precision, QLatin1Char('0'));
    QString r = (d.Negative && !d.IsZero()) ? QStringLiteral("-") : QString();
    r += digits[0];
    if (precision > 1)
        r += fs.DecimalSeparator + digits.mid(1);
    // Zero is stored with exponent 0, which would print as -1 without this case.
    r += ExponentPart(d.IsZero() ? 0 : d.Exponent - 1, true, expDigits);
    return r;
}

} // namespace rtl::detail
