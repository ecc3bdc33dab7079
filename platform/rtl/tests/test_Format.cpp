/*
 * Exercises Format, which fills a text's percent specifiers from a list of QVariants. The tables
 * cover the conversions with their width, precision and argument index, the layouts of money
 * amounts, and the error raised when a specifier and its argument do not match. The argument's own
 * type matters, since no conversion between numbers and strings takes place.
 */
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"

#include "testing/QtPrint.h"

#include <gtest/gtest.h>

using namespace rtl;

namespace {

struct FormatCase {
    const char* Fmt;
    QVariantList Args;
    const char* Expected;
};

} // namespace

TEST(Format, Conversions)
{
    // The integer's type sets the hex width: an int -1 gives eight digits, a qint64 -1 sixteen. An
    // explicit index also moves the place from which later specifiers go on, so after %0:s a plain
    // %s takes argument 1. A star takes its number from the list, so {8, 1, 2.25} means width 8,
    // precision 1 and the value 2.25, which rounds away from zero to 2.3.
    const FormatCase cases[] = {
        {"%d items", {42}, "42 items"},
        {"%d", {qint64(-9000000000LL)}, "-9000000000"},
        {"%.3d", {5}, "005"},
        {"%.3d", {-5}, "-005"},
        {"[%5d]", {42}, "[   42]"},
        {"[%-5d]", {42}, "[42   ]"},
        {"%u", {-1}, "4294967295"},
        {"%x", {255}, "FF"},
        {"%.4x", {255}, "00FF"},
        {"%x", {-1}, "FFFFFFFF"},
        {"%x", {qint64(-1)}, "FFFFFFFFFFFFFFFF"},
        {"%p", {qulonglong(0x1234)}, "0000000000001234"},
        {"%f", {1234.5}, "1234.50"},
        {"%.3f", {2.0005}, "2.001"},
        {"%.0f", {2.5}, "3"},
        {"%.2f", {-0.001}, "0.00"},
        {"%f", {7}, "7.00"},
        {"%n", {1234567.891}, "1,234,567.89"},
        {"%.0n", {1234567.891}, "1,234,568"},
        {"%e", {1234.5}, "1.23450000000000E+003"},
        {"%.3e", {-0.00012345}, "-1.23E-004"},
        {"%g", {0.5}, "0.5"},
        {"%g", {1e20}, "1E20"},
        {"%m", {1234.5}, "R1,234.50"},
        {"%m", {-5}, "-R5.00"},
        {"%m", {QVariant::fromValue(Currency::FromRaw(123455))}, "R12.35"},
        {"%.2f", {QVariant::fromValue(Currency::FromRaw(-123455))}, "-12.35"},
        {"%s", {QString("abc")}, "abc"},
        {"[%5s]", {QString("ab")}, "[   ab]"},
        {"[%-5s]", {QString("ab")}, "[ab   ]"},
        {"%.2s", {QString("abcdef")}, "ab"},
        {"%s%%", {QString("50")}, "50%"},
        {"%1:s %0:s %s", {QString("a"), QString("b")}, "b a b"},
        {"%0:s-%0:s", {QString("x")}, "x-x"},
        {"%*d", {4, 7}, "   7"},
        {"%-*.*f|", {8, 1, 2.25}, "2.3     |"},
        {"%S and %D", {QString("up"), 3}, "up and 3"},
        {"no args", {}, "no args"},
    };
    for (const FormatCase& c : cases)
        EXPECT_EQ(Format(c.Fmt, c.Args), QString::fromUtf8(c.Expected)) << c.Fmt;
}

TEST(Format, MoneyPatterns)
{
    TFormatSettings fs;
    fs.CurrencyString = "$";
    // Pos and Neg are the numbers of layouts for positive and negative amounts. The two are
    // independent settings, and each row overwrites both in the shared fs.
    const struct { int Pos, Neg; const char* P; const char* N; } cases[] = {
        {0, 0, "$1.50", "($1.50)"}, {1, 1, "1.50$", "-$1.50"}, {2, 8, "$ 1.50", "-1.50 $"}, {3, 15, "1.50 $", "(1.50 $)"},
    };
    for (const auto& c : cases) {
        fs.CurrencyFormat = c.Pos;
        fs.NegCurrFormat = c.Neg;
        EXPECT_EQ(Format("%m", {1.5}, fs), c.P);
        EXPECT_EQ(Format("%m", {-1.5}, fs), c.N);
    }
}

TEST(Format, ErrorsNameTheFormat)
{
    const struct { const char* Fmt; QVariantList Args; } cases[] = {
        {"%d", {1.5}},                  // %d takes integers only
        {"%d", {QString("1")}},
        {"%s", {5}},                    // a number is no string
        {"%s", {1.5}},
        {"%f", {QString("1.5")}},
        {"%d %d", {1}},                 // missing argument
        {"%5:d", {1}},
        {"%k", {1}},                    // unknown type
        {"100%", {}},                   // lone percent at the end
        {"%d", {true}},
        {"%*d", {QString("x"), 1}},
    };
    for (const auto& c : cases) {
        try {
            Format(c.Fmt, c.Args);
            // ADD_FAILURE records the miss and lets the remaining rows run, where FAIL would end
            // the test.
            ADD_FAILURE() << "no error for " << c.Fmt;
        } catch (const EConvertError& e) {
            // The message quotes the whole format text, not just the specifier that failed.
            EXPECT_EQ(e.Message(), QString("Format '%1' invalid or incompatible with argument").arg(c.Fmt));
        }
    }
}
