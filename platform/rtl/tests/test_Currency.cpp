/*
 * Pins the arithmetic of an amount kept as a 64-bit count of ten-thousandths, so that 1.999 is raw
 * 19990. Doubles, products and quotients are rounded to that unit with halves going to the even
 * neighbour, while the HalfAway functions and CurrToStrF send halves away from zero. Results that
 * do not fit raise an error instead of wrapping. Most checks compare Raw(), which leaves no room
 * for binary error in the comparison.
 */
#include "platform/rtl/Currency.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"

#include "testing/QtPrint.h"

#include <gtest/gtest.h>
#include <cmath>

using namespace rtl;

TEST(Currency, FromFloatRoundsHalvesToEven)
{
    // Exact binary halves of a ten-thousandth go to the even neighbour.
    EXPECT_EQ(Currency(0.03125).Raw(), 312);      // 312.5
    EXPECT_EQ(Currency(0.09375).Raw(), 938);      // 937.5
    // The rule works on the magnitude: -312.5 goes to the even -312.
    EXPECT_EQ(Currency(-0.03125).Raw(), -312);
    // 0.00005 is a little above the half in binary, so it rounds up, as the
    // floating unit did with its extended product.
    EXPECT_EQ(Currency(0.00005).Raw(), 1);
    EXPECT_EQ(Currency(0.00015).Raw(), 1);        // binary 0.000149999...
    EXPECT_EQ(Currency(1234.5678).Raw(), 12345678);
    EXPECT_EQ(Currency(0.1).Raw(), 1000);
    // The binary product is not exactly 59.97, but rounding to four decimals removes the
    // difference.
    EXPECT_EQ(Currency(19.99 * 3).Raw(), 599700);
    EXPECT_EQ(Currency(5).Raw(), 50000);
    EXPECT_EQ(Currency(std::int64_t(-2)).Raw(), -20000);
    // 1e16 would need raw 1e20, and 64 signed bits end near 9.22e18.
    EXPECT_THROW(Currency(1e16), EOverflow);
    // This is the largest whole amount: one more would need raw 9223372036854780000, which is past
    // INT64_MAX at 9223372036854775807.
    EXPECT_EQ(Currency(std::int64_t(922337203685477)).Raw(), 9223372036854770000);
    EXPECT_THROW(Currency(std::int64_t(922337203685478)), EOverflow);
    EXPECT_THROW(Currency(std::int64_t(-922337203685478)), EOverflow);
    EXPECT_THROW(Currency(std::nan("")), EInvalidOp);
}

TEST(Currency, HalfAwayAndTruncation)
{
    // The same 312.5 that goes to the even 312 in the constructor goes up to 313 here.
    EXPECT_EQ(Currency::FromDoubleHalfAway(0.03125).Raw(), 313);
    EXPECT_EQ(Currency::FromDoubleHalfAway(-0.03125).Raw(), -313);
    EXPECT_EQ(Currency::FromDoubleHalfAway(0.09375).Raw(), 938);
    // Decimals counts the places kept: raw 12350 is 123.5 hundredths, which becomes 124 and so raw
    // 12400. With four places there is nothing left to round.
    const struct { std::int64_t Raw; int Decimals; std::int64_t Expected; } cases[] = {
        {12345, 2, 12300}, {12350, 2, 12400}, {-12350, 2, -12400}, {12349, 2, 12300},
        {15000, 0, 20000}, {-25000, 0, -30000}, {14999, 0, 10000}, {12345, 4, 12345}, {12345, 3, 12350},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Currency::FromRaw(c.Raw).RoundHalfAway(c.Decimals).Raw(), c.Expected) << c.Raw << "/" << c.Decimals;
    EXPECT_EQ(Currency::FromRaw(12399).TruncCents().Raw(), 12300);
    // Truncation goes towards zero, so -1.2399 becomes -1.23 and its whole part is -1, not -2.
    EXPECT_EQ(Currency::FromRaw(-12399).TruncCents().Raw(), -12300);
    EXPECT_EQ(Currency::FromRaw(-12399).Trunc(), -1);
}

TEST(Currency, Arithmetic)
{
    const Currency price = Currency::FromRaw(19990);   // 1.999
    EXPECT_EQ((price * Currency(3)).Raw(), 59970);
    // 0.0005 * 0.5 = 0.00025 -> 0.0002 (even), 0.0015 * 0.5 = 0.00075 -> 0.0008
    EXPECT_EQ((Currency::FromRaw(5) * Currency(0.5)).Raw(), 2);
    EXPECT_EQ((Currency::FromRaw(15) * Currency(0.5)).Raw(), 8);
    EXPECT_EQ((Currency(10) / Currency(3)).Raw(), 33333);
    EXPECT_EQ((Currency(-2) / Currency(3)).Raw(), -6667);
    EXPECT_EQ((Currency::FromRaw(1) / Currency(2)).Raw(), 0);   // 0.5 -> even
    EXPECT_EQ((Currency::FromRaw(3) / Currency(2)).Raw(), 2);   // 1.5 -> even
    try {
        Currency(1) / Currency(0);
        FAIL();
    } catch (const EZeroDivide& e) {
        EXPECT_EQ(e.Message(), "Floating point division by zero");
    }
    // The product must be tested before it is cut to 64 bits, or it would wrap to a wrong amount.
    EXPECT_THROW(Currency::FromRaw(INT64_MAX) * Currency(2), EOverflow);
    EXPECT_EQ((Currency(1) + Currency::FromRaw(5) - Currency::FromRaw(10)).Raw(), 9995);
    EXPECT_LT(Currency(1), Currency(2));
    EXPECT_EQ(Currency(2), Currency::FromRaw(20000));
    EXPECT_DOUBLE_EQ(Currency::FromRaw(12345).ToDouble(), 1.2345);
}

TEST(Currency, Text)
{
    EXPECT_EQ(CurrToStr(Currency::FromRaw(12345000)), "1234.5");
    EXPECT_EQ(CurrToStr(Currency(2)), "2");
    EXPECT_EQ(CurrToStr(Currency::FromRaw(-1)), "-0.0001");
    EXPECT_EQ(CurrToStr(Currency()), "0");
    // INT64_MIN has no positive counterpart in 64 bits, so the digits cannot come from simply
    // negating the raw value.
    EXPECT_EQ(CurrToStr(Currency::FromRaw(INT64_MIN)), "-922337203685477.5808");
    // Text is rounded on its decimal digits, halves to even: "0.00015" is exactly 1.5 units and
    // reads as 2, whereas the double 0.00015 lies just below the half and gives 1.
    const struct { const char* Text; std::int64_t Raw; } good[] = {
        {"1234.5", 12345000}, {" -0.0001 ", -1}, {"2", 20000}, {"0.00005", 0}, {"0.00015", 2},
        {"0.000051", 1}, {"1.5e2", 1500000}, {"+.25", 2500}, {"922337203685477.5807", INT64_MAX},
    };
    for (const auto& c : good)
        EXPECT_EQ(StrToCurr(c.Text).Raw(), c.Raw) << c.Text;
    // The fifth text is one unit past the largest amount, so it is refused and not clamped.
    for (const char* bad : {"", "abc", "1,5", "1.2.3", "922337203685477.5808", "1e", "R5"}) {
        Currency c;
        EXPECT_FALSE(TryStrToCurr(bad, c)) << bad;
    }
    try {
        StrToCurr("R5");
        FAIL();
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), "'R5' is not a valid floating point value");
    }
    EXPECT_EQ(StrToCurrDef("x", Currency(7)).Raw(), 70000);
    EXPECT_EQ(CurrToStrF(Currency::FromRaw(12345), 2), "1.23");
    EXPECT_EQ(CurrToStrF(Currency::FromRaw(-12350), 2), "-1.24");
    // -0.0049 rounds to zero, and a zero result loses its minus sign.
    EXPECT_EQ(CurrToStrF(Currency::FromRaw(-49), 2), "0.00");
    EXPECT_EQ(CurrToStrF(Currency(3), 0), "3");
}

TEST(Currency, InVariant)
{
    const QVariant v = QVariant::fromValue(Currency::FromRaw(5));
    EXPECT_EQ(v.value<Currency>().Raw(), 5);
}
