#pragma once
// Fixed-point money: 64-bit count of ten-thousandths.
#include <QMetaType>
#include <QString>
#include <compare>
#include <cstdint>

namespace rtl {

class Currency {
public:
    static constexpr std::int64_t Scale = 10000;

    constexpr Currency() = default;
    // Conversions from floating values round to the nearest ten-thousandth,
    // halves to even, as the original's floating unit did.
    Currency(double v);
    Currency(long double v);
    constexpr Currency(int v) : FValue(std::int64_t(v) * Scale) {}
    // Whole units past the range raise EOverflow.
    constexpr Currency(std::int64_t v) : FValue(ScaledUnits(v)) {}

    static constexpr Currency FromRaw(std::int64_t raw) { Currency c; c.FValue = raw; return c; }
    // Halves away from zero.
    static Currency FromDoubleHalfAway(long double v);
    constexpr std::int64_t Raw() const { return FValue; }

    double ToDouble() const { return double(FValue) / Scale; }
    long double ToExtended() const { return (long double)FValue / Scale; }
    explicit operator double() const { return ToDouble(); }

    // Truncate toward zero to whole cents (two decimals).
    Currency TruncCents() const { return FromRaw(FValue / 100 * 100); }
    // Round to `decimals` (0..4) decimals, halves away from zero.
    Currency RoundHalfAway(int decimals) const;
    std::int64_t Trunc() const { return FValue / Scale; }

    constexpr Currency operator-() const { return FromRaw(-FValue); }
    constexpr Currency operator+(Currency o) const { return FromRaw(FValue + o.FValue); }
    constexpr Currency operator-(Currency o) const { return FromRaw(FValue - o.FValue); }
    Currency operator*(Currency o) const;  // rounded to 4 decimals, halves to even
    Currency operator/(Currency o) const;  // raises EZeroDivide on zero
    Currency operator*(int n) const { return FromRaw(FValue * n); }
    Currency& operator+=(Currency o) { FValue += o.FValue; return *this; }
    Currency& operator-=(Currency o) { FValue -= o.FValue; return *this; }
    constexpr auto operator<=>(const Currency&) const = default;
    constexpr bool operator==(const Currency&) const = default;

private:
    [[noreturn]] static void RaiseOverflow();
    static constexpr std::int64_t ScaledUnits(std::int64_t v)
    {
        std::int64_t r = 0;
        if (__builtin_mul_overflow(v, Scale, &r))
            RaiseOverflow();
        return r;
    }
    std::int64_t FValue = 0;
};

// Plain text with up to four decimals and no grouping, e.g. "1234.5", "-0.0001", "2".
QString CurrToStr(Currency c);
Currency StrToCurr(const QString& s);            // raises EConvertError
bool TryStrToCurr(const QString& s, Currency& out);
Currency StrToCurrDef(const QString& s, Currency def);

} // namespace rtl

Q_DECLARE_METATYPE(rtl::Currency)
