#pragma once
// Internal: decimal digit strings of binary and fixed-point values, shared by
// the number formatters. Not part of the public interface.
#include <QString>
#include <cstdint>
#include <string>

namespace rtl {
struct TFormatSettings;

namespace detail {

// value = 0.Digits * 10^Exponent; Digits has no leading or trailing zeros and
// is empty for zero.
struct Decimal {
    bool Negative = false;
    std::string Digits;
    int Exponent = 0;
    enum Kind { Finite, NaN, Inf } Type = Finite;
    // Digits are the leading ones only, correctly rounded; the rounding
    // functions go back to Source's exact expansion when they do not suffice.
    bool Partial = false;
    long double Source = 0;
    bool IsZero() const { return Type == Finite && Digits.empty(); }
};

// Exact decimal expansion of a binary value (every long double has one).
Decimal ExactDecimal(long double v);
// The value for display: rounding it gives the same digits as rounding the
// exact expansion, without printing that expansion. Exponent, sign and zero
// are exact; read Digits only after RoundDecimals or RoundSignificant.
Decimal DisplayDecimal(long double v);
// Exact digits of a count of ten-thousandths.
Decimal RawDecimal(std::int64_t raw);
// Round, halves away from zero, keeping `decimals` digits after the point.
void RoundDecimals(Decimal& d, int decimals);
// Round, halves away from zero, to `digits` significant digits.
void RoundSignificant(Decimal& d, int digits);

// "NAN", "INF", "-INF" as the original printed them.
QString SpecialText(const Decimal& d);
// ffGeneral: shortest of fixed and scientific at `precision` significant digits,
// exponent padded to `expDigits`.
QString GeneralText(Decimal d, int precision, int expDigits, const TFormatSettings& fs);
// ffExponent: "d.ddd" with `precision` digits, "E", sign, at least `expDigits` digits.
QString ExponentText(Decimal d, int precision, int expDigits, const TFormatSettings& fs);
// ffFixed / ffNumber: `decimals` digits after the point, optional grouping; no sign.
QString FixedDigits(const Decimal& rounded, int decimals, bool grouping, const TFormatSettings& fs);
// Integer digits with thousands separators.
QString GroupDigits(const QString& intDigits, const TFormatSettings& fs);

} // namespace detail
} // namespace rtl
