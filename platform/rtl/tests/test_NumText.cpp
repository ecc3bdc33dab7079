// The float texts against the reference they must keep: the exact decimal
// expansion printed in full and rounded halves away from zero. The reference
// is slow on purpose and lives only here.
#include "platform/rtl/Format.h"
#include "platform/rtl/NumText.h"

#include "testing/QtPrint.h"

#include <gtest/gtest.h>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

namespace numtext_oracle {

using rtl::detail::Decimal;

// Brings a decimal to the one form Same can compare: no outer zeros, and zero as empty digits with
// exponent 0. The value is 0.Digits times ten to Exponent, so a dropped leading zero lowers
// Exponent by one while a trailing zero costs nothing: "00125" with exponent 1 becomes "125" with
// exponent -1, both 0.0125.
void Normalize(Decimal& d)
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

// Keeps the first keep digits, judging by the first dropped digit alone. That is enough because
// the digits are exact: '5' or more there means at least half. keep may be 0: 0.7 is "7" with
// exponent 0 and rounds to "1" with exponent 1.
void RoundKeep(Decimal& d, long keep)
{
    if (d.Digits.empty() || keep >= long(d.Digits.size()))
        return;
    // The rounding place lies more than one place above the leading digit, so the value is under a
    // tenth of a unit: 0.001 at one place gives keep -1 and becomes zero. The sign stays.
    if (keep < 0) {
        d.Digits.clear();
        d.Exponent = 0;
        return;
    }
    const bool up = d.Digits[std::size_t(keep)] >= '5';
    d.Digits.resize(std::size_t(keep));
    if (up) {
        // The carry runs left over nines. If it passes the first digit, a new '1' goes in front
        // and the point moves: "9995" with exponent 0 kept to three becomes "1000" with exponent
        // 1.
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
    // Both the cut and the carry can leave zeros at the end, such as "1004" kept to three digits.
    Normalize(d);
}

// Reads the digits from a printout long enough to hold the whole binary value, so the C library
// has nothing to round.
Decimal Exact(long double v)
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
    int e2 = 0;
    std::frexp(v, &e2);
    // frexp puts |v| in [0.5, 1) times 2^e2, so the lowest bit of a 64-bit significand is
    // 2^(e2-64), which needs 64-e2 decimal places. For 0.125 e2 is -2, giving 66 places; from e2 =
    // 64 up the value is an integer.
    const int frac = std::max(0, 64 - e2);
    const long double a = std::fabs(v);
    const int size = std::snprintf(nullptr, 0, "%.*Lf", frac, a);
    if (size <= 0)
        return d;
    std::vector<char> buf(std::size_t(size) + 1);
    std::snprintf(buf.data(), buf.size(), "%.*Lf", frac, a);
    // The first character that is no digit is taken as the decimal separator, whatever the locale
    // prints. The digits before it give the exponent: "12.5" has two, so 0.125 times 10^2.
    int intLen = -1;
    for (int i = 0; i < size; ++i) {
        const char c = buf[std::size_t(i)];
        if (c >= '0' && c <= '9')
            d.Digits.push_back(c);
        else if (intLen < 0)
            intLen = int(d.Digits.size());
    }
    d.Exponent = intLen < 0 ? int(d.Digits.size()) : intLen;
    Normalize(d);
    return d;
}

QString FloatToStr(long double v, QChar point)
{
    Decimal d = Exact(v);
    if (d.Type == Decimal::NaN)
        return QStringLiteral("NAN");
    if (d.Type == Decimal::Inf)
        return d.Negative ? QStringLiteral("-INF") : QStringLiteral("INF");
    // Rounding comes before the choice of notation because a carry can change it:
    // 999999999999999.5 has exponent 15, but rounds to "1" with exponent 16 and prints as 1E15.
    RoundKeep(d, 15);
    // Tested before the sign is written, so negative zero is "0" too.
    if (d.Digits.empty())
        return QStringLiteral("0");
    QString r = d.Negative ? QStringLiteral("-") : QString();
    const int n = int(d.Digits.size());
    // Exponent counts from 0.ddd, so 0.0001 has -3 and is still written out, while 9.9995e-5 has
    // -4 and becomes 9.9995E-5.
    if (d.Exponent > 15 || d.Exponent < -3) {
        r += QLatin1Char(d.Digits[0]);
        if (n > 1)
            r += point + QString::fromLatin1(d.Digits.data() + 1, n - 1);
        const int exp = d.Exponent - 1;
        r += QStringLiteral("E") + (exp < 0 ? QStringLiteral("-") : QString()) + QString::number(std::abs(exp));
        return r;
    }
    if (d.Exponent <= 0)
        return r + QStringLiteral("0") + point + QString(-d.Exponent, QLatin1Char('0')) +
               QString::fromLatin1(d.Digits.data(), n);
    // Places beyond the stored digits are zeros that Normalize took off: "12" with exponent 4 is
    // 1200.
    for (int i = 0; i < d.Exponent; ++i)
        r += QLatin1Char(i < n ? d.Digits[std::size_t(i)] : '0');
    if (n > d.Exponent)
        r += point + QString::fromLatin1(d.Digits.data() + d.Exponent, n - d.Exponent);
    return r;
}

// Doubles of every kind the formatters meet, and some long doubles that are
// not doubles.
std::vector<long double> Values()
{
    std::vector<long double> v;
    auto both = [&v](long double x) {
        v.push_back(x);
        v.push_back(-x);
    };
    // strtod yields the nearest double, so "2.675" enters as a value slightly below the decimal it
    // spells.
    for (const char* s : {"0.125", "2.675", "1.005", "0.5", "1.5", "2.5", "0.05", "0.045", "999.995", "0.1", "0.2",
                          "0.3", "1e-4", "9.9995e-5", "123456789012345.5", "1234567890123.125", "0.1234567890123455",
                          "9.999999999999995", "99999999999999.95", "999999999999999.5", "1.000000000000005",
                          "4.35", "1.15", "0.285", "1e15", "1e16", "1e21", "1e22", "1e23", "123456.789",
                          "3.14159265358979", "2.718281828459045", "1e-300", "1e300", "5e-324", "1.7976931348623157e308",
                          "2.2250738585072014e-308", "4.9406564584124654e-320"})
        both(std::strtod(s, nullptr));
    v.push_back(0.0L);
    v.push_back(-0.0L);
    v.push_back(std::numeric_limits<double>::quiet_NaN());
    both(std::numeric_limits<double>::infinity());
    for (int i = 0; i <= 2000; ++i)
        both(i);
    for (int i = 0; i <= 1100; ++i)
        both(double(i) / 8);   // halves and eighths: exact ties
    // The powers of two that a finite double can hold, from the smallest subnormal up.
    for (int e = -1074; e <= 1023; e += 1)
        both(std::ldexp(1.0, e));
    for (int k = -25; k <= 25; ++k) {
        // Powers of ten are where the digit count changes and five times one is where rounding
        // turns; the neighbouring doubles test both sides.
        const double p = std::pow(10.0, k);
        both(p);
        both(std::nextafter(p, 0.0));
        both(std::nextafter(p, 1e300));
        both(5 * p);
        both(std::nextafter(5 * p, 0.0));
    }
    // Integers near 2^53 and short decimals that end in 5 at the sixteenth digit.
    for (long long i = (1LL << 53) - 20; i <= (1LL << 53) + 20; ++i)
        both(double(i));
    for (long long m = 1000000000000005LL; m < 1000000000000005LL + 100 * 10; m += 10)
        for (int k = -20; k <= 5; ++k)
            both(double(m) * std::pow(10.0, k));
    std::mt19937_64 rng(20240517);
    std::uniform_real_distribution<double> unit(1.0, 10.0);
    std::uniform_int_distribution<int> exp10(-320, 308);
    std::uniform_int_distribution<int> places(0, 17);
    for (int i = 0; i < 12000; ++i) {
        // Near the top exponent the product can overflow to infinity, which Exact handles.
        both(unit(rng) * std::pow(10.0, exp10(rng)));
        // A decimal with a few places, as money and rates are typed.
        const double scale = std::pow(10.0, places(rng));
        both(std::round(unit(rng) * scale * 1000) / scale);
        // Any bit pattern.
        const std::uint64_t bits = rng();
        double d;
        std::memcpy(&d, &bits, sizeof d);
        // Not mirrored by both, since the random bits include the sign; NaN and infinity can turn
        // up here.
        v.push_back(d);
    }
    for (int i = 0; i < 3000; ++i) {
        // Dividing by three in long double fills the low bits that a double would lose, where long
        // double is wider.
        const long double x = (long double)(unit(rng)) * std::pow(10.0L, exp10(rng) / 4) / 3.0L;
        both(x);
    }
    return v;
}

// Built on first use and shared by the tests.
const std::vector<long double>& Table()
{
    static const std::vector<long double> table = Values();
    return table;
}

std::string Show(long double v)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%La (%.21Lg)", v, v);
    return buf;
}

std::string Show(const Decimal& d)
{
    return (d.Negative ? "-0." : "0.") + d.Digits + "E" + std::to_string(d.Exponent) + " kind " +
           std::to_string(int(d.Type));
}

// Compares digit strings, so both sides must be normalized. The sign counts even for zero.
bool Same(const Decimal& a, const Decimal& b)
{
    return a.Type == b.Type && a.Negative == b.Negative && a.Digits == b.Digits && a.Exponent == b.Exponent;
}

} // namespace numtext_oracle

TEST(FloatTextOracle, FloatToStrGivesTheReferenceTextForEveryValueInTheTable)
{
    using namespace numtext_oracle;
    rtl::TFormatSettings comma;
    comma.DecimalSeparator = QLatin1Char(',');
    int failures = 0;
    for (const long double v : Table()) {
        const QString expected = FloatToStr(v, QLatin1Char('.'));
        const QString got = rtl::FloatToStr(v);
        // The counter moves only on a mismatch, and just the first 20 are printed; the final check
        // still reports the full count.
        if (got != expected && ++failures <= 20)
            ADD_FAILURE() << Show(v) << ": got " << got.toStdString() << ", expected " << expected.toStdString();
        const QString gotComma = rtl::FloatToStr(v, comma);
        const QString expectedComma = FloatToStr(v, QLatin1Char(','));
        if (gotComma != expectedComma && ++failures <= 20)
            ADD_FAILURE() << Show(v) << " with ',': got " << gotComma.toStdString();
    }
    EXPECT_EQ(failures, 0);
}

// FormatFloat and Format round the same decimal at a number of places or of
// significant digits; each rounding must match the exact expansion's.
TEST(FloatTextOracle, RoundingTheDisplayDecimalMatchesRoundingTheExactExpansion)
{
    using namespace numtext_oracle;
    int failures = 0;
    const std::vector<long double>& table = Table();
    // An odd step still meets both signs where the table holds x and -x side by side.
    for (std::size_t i = 0; i < table.size(); i += 3) {
        const long double v = table[i];
        const Decimal exact = Exact(v);
        const Decimal shown = rtl::detail::DisplayDecimal(v);
        // The digits are left out here; the roundings below compare them.
        if (!(shown.Type == exact.Type && shown.Negative == exact.Negative && shown.IsZero() == exact.IsZero() &&
              shown.Exponent == exact.Exponent) &&
            ++failures <= 20)
            ADD_FAILURE() << Show(v) << ": unrounded " << Show(shown) << " vs " << Show(exact);
        for (int places = 0; places <= 20; ++places) {
            Decimal a = shown, b = exact;
            rtl::detail::RoundDecimals(a, places);
            // Digits before the point plus places after it: 12.345 has exponent 2, so one place
            // keeps three digits, 12.3.
            RoundKeep(b, long(b.Exponent) + places);
            if (!Same(a, b) && ++failures <= 20)
                ADD_FAILURE() << Show(v) << " at " << places << " places: " << Show(a) << " vs " << Show(b);
        }
        for (int digits = 1; digits <= 24; ++digits) {
            Decimal a = shown, b = exact;
            rtl::detail::RoundSignificant(a, digits);
            RoundKeep(b, digits);
            if (!Same(a, b) && ++failures <= 20)
                ADD_FAILURE() << Show(v) << " at " << digits << " digits: " << Show(a) << " vs " << Show(b);
        }
    }
    EXPECT_EQ(failures, 0);
}

TEST(FloatTextOracle, MasksAndFormatRoundTiesAwayFromZeroOnTheExactValue)
{
    // 2.675, 1.005 and 0.0001235 lie just below their halves; 0.125 and 2.5 are exact halves.
    EXPECT_EQ(rtl::FormatFloat(QStringLiteral("0.00"), 2.675), QStringLiteral("2.67"));
    EXPECT_EQ(rtl::FormatFloat(QStringLiteral("0.00"), 1.005), QStringLiteral("1.00"));
    EXPECT_EQ(rtl::FormatFloat(QStringLiteral("0.00"), -0.125), QStringLiteral("-0.13"));
    EXPECT_EQ(rtl::FormatFloat(QStringLiteral("#,##0"), 2.5), QStringLiteral("3"));
    EXPECT_EQ(rtl::FormatFloat(QStringLiteral("0.000000000000000000000000"), 0.1),
              QStringLiteral("0.100000000000000005551115"));
    // The precision of %e counts all significant digits: %.3e gives 1.23, not 1.235, and the
    // exponent is padded to three digits.
    EXPECT_EQ(rtl::Format(QStringLiteral("%.2f|%.3e|%.16g"), {0.125, 0.0001235, 1234567890123.125}),
              QStringLiteral("0.13|1.23E-004|1234567890123.125"));
}
