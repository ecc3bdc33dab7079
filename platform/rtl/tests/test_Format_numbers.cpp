/*
 * Covers numbers as text in both directions: FormatFloat and FormatCurr under a mask, FloatToStr
 * in general form, and the strict readers for floats and integers. Masks are kept after parsing,
 * and plain ones take a shorter way, so several tests compare repeated or differently routed calls
 * that must agree to the character. Rounding takes halves away from zero on the exact binary
 * value, or on the exact ten-thousandths for a Currency. The last tests cover small string helpers
 * and the text of an assignment error.
 */
#include "platform/rtl/Format.h"
#include "platform/rtl/Exception.h"

#include "testing/QtPrint.h"

#include <gtest/gtest.h>
#include <cmath>
#include <vector>

using namespace rtl;

namespace {

struct MaskCase {
    const char* Mask;
    // The literals in the table are doubles widened to this type, so they keep their binary error:
    // 2.675 stays slightly below the half and gives 2.67.
    long double Value;
    const char* Expected;
};

// A 0 forces a digit and a # shows one only if needed, so "#,###" writes zero as nothing. Sections
// are for positive, negative and zero values, and the negative one adds no minus of its own. A
// value that rounds to zero counts as zero: -0.001 takes the third section, or the first without a
// minus if there is no third. An empty negative section falls back to the first with a minus. A
// percent sign is a literal and does not multiply by 100. E- shows the exponent's sign only when
// it is negative.
const MaskCase kMaskCases[] = {
    {"#,##0.00", 1234567.891, "1,234,567.89"},
    {"###,##0", 1234.5, "1,235"},
    {"#0%", 45, "45%"},
    {"#,##0.000", 1234.5, "1,234.500"},
    {"0.00", -0.001, "0.00"},
    {"#,##0.00;(#,##0.00)", -5, "(5.00)"},
    {"#,##0.#", 1536 / 1024.0, "1.5"},
    {"#,##0.#", 2, "2"},
    {"00", 7, "07"},
    {"'R' #,##0.00", 12, "R 12.00"},
    // grouping with small numbers and zero
    {"#,##0.00", 5, "5.00"},
    {"#,##0.00", 0.5, "0.50"},
    {"#,##0.00", 999.995, "1,000.00"},
    {"#,##0", 0, "0"},
    {"#,###", 0, ""},
    {"#,##0.00", -1234.5, "-1,234.50"},
    {"#,##0", 1000000, "1,000,000"},
    {"0000", 12345, "12345"},
    // rounding halves away from zero on the exact value
    {"0.00", 0.125, "0.13"},
    {"0.00", -0.125, "-0.13"},
    {"0.00", 2.675, "2.67"},   // binary 2.67499999...
    {"0", 2.5, "3"},
    {"0", -2.5, "-3"},
    {"0.0", 0.05, "0.1"},      // binary 0.05000000000000000277
    {"#.##", 0.004, ""},
    // sections
    {"0.00;(0.00);'nil'", 0, "nil"},
    {"0.00;(0.00);'nil'", -0.001, "nil"},
    {"0.00;;'nil'", -3, "-3.00"},
    {"#,##0.00;(#,##0.00)", 5, "5.00"},
    {"#,##0.00;(#,##0.00)", -0.001, "0.00"},
    // literals
    {"\"Total: \"0.00", 1.5, "Total: 1.50"},
    {"0.00 'kg'", 3, "3.00 kg"},
    {"'#'0", 4, "#4"},
    {"'R' #,##0.00", -12, "-R 12.00"},
    // scientific
    {"0.00E+00", 1234.5, "1.23E+03"},
    {"0.00E+00", 0.00012345, "1.23E-04"},
    {"0.###E-0", 0.000123, "1.23E-4"},
    {"0.00e-00", 12345, "1.23e04"},
    {"0.00E+00", 0, "0.00E+00"},
    {"0.0E+0", -5e10, "-5.0E+10"},
    // a second point is dropped, ',' after the point is ignored
    {"0.0.0", 1.25, "1.25"},
    {".00", 12.5, "12.50"},
};

} // namespace

TEST(FormatFloat, Masks)
{
    for (const MaskCase& c : kMaskCases)
        EXPECT_EQ(FormatFloat(QString::fromUtf8(c.Mask), c.Value), QString::fromUtf8(c.Expected))
            << "mask " << c.Mask << " value " << double(c.Value);
}

// Masks are kept once parsed: more masks than are kept, each used again
// after the others, still format as the first time.
TEST(FormatFloat, MasksUsedInTurnKeepTheirResults)
{
    // The inner loop puts one fixed mask between all the others, so that a mix-up between kept
    // entries would show at once.
    for (int round = 0; round < 3; ++round)
        for (const MaskCase& c : kMaskCases) {
            EXPECT_EQ(FormatFloat(QString::fromUtf8(c.Mask), c.Value), QString::fromUtf8(c.Expected))
                << "mask " << c.Mask << " round " << round;
            // Its sections for zero and negatives, from the same kept mask.
            EXPECT_EQ(FormatFloat(QStringLiteral("0.0;(0.0);'nil'"), -2.5), QStringLiteral("(2.5)"));
            EXPECT_EQ(FormatFloat(QStringLiteral("0.0;(0.0);'nil'"), 0), QStringLiteral("nil"));
            // 0.01 is not zero, but at one decimal it rounds to 0.0 and so takes the zero section.
            EXPECT_EQ(FormatFloat(QStringLiteral("0.0;(0.0);'nil'"), 0.01), QStringLiteral("nil"));
        }
    // Both arrays are read by the same index, so a mask and its expected text have to be added or
    // moved together.
    const QString many[] = {"0", "0.0", "0.00", "0.000", "#,##0", "#,##0.0", "#,##0.00", "00000", "0%", "0.0E+0"};
    const char* expected[] = {"1235", "1234.6", "1234.57", "1234.568", "1,235", "1,234.6", "1,234.57", "01235", "1235%", "1.2E+3"};
    for (int round = 0; round < 2; ++round)
        for (size_t i = 0; i < std::size(many); ++i)
            EXPECT_EQ(FormatFloat(many[i], 1234.5678), QString::fromLatin1(expected[i])) << many[i].toStdString();
}

TEST(FormatFloat, EmptyMaskAndSpecials)
{
    EXPECT_EQ(FormatFloat("", 1.5), "1.5");
    // Values that are not finite have no digits to place, so the mask is passed over and a fixed
    // word is written.
    EXPECT_EQ(FormatFloat("0.00", NAN), "NAN");
    EXPECT_EQ(FormatFloat("0.00", -INFINITY), "-INF");
}

TEST(FormatFloat, UsesSettingsSeparators)
{
    TFormatSettings fs;
    fs.DecimalSeparator = ',';
    fs.ThousandSeparator = '.';
    EXPECT_EQ(FormatFloat("#,##0.00", 1234.5, fs), "1.234,50");
    // The comma in a mask groups digits only if the settings have a thousand separator. The
    // invariant settings print none here.
    EXPECT_EQ(FormatFloat("#,##0.00", 1234.5, InvariantFormatSettings()), "1234.50");
}

TEST(FormatCurr, ExactDigits)
{
    EXPECT_EQ(FormatCurr("#,##0.00", Currency::FromRaw(12345678905)), "1,234,567.89");   // .8905 -> .89
    EXPECT_EQ(FormatCurr("#,##0.00", Currency::FromRaw(12345678950)), "1,234,567.90");   // half away
    // -0.0050 is half a cent and goes away from zero to -0.01, while -0.0049 goes to zero and
    // loses its sign.
    EXPECT_EQ(FormatCurr("#,##0.00", Currency::FromRaw(-50)), "-0.01");
    EXPECT_EQ(FormatCurr("#,##0.00", Currency::FromRaw(-49)), "0.00");
    // These 19 digits are more than a double can hold, so the amount has to be formatted from its
    // integer.
    EXPECT_EQ(FormatCurr("0.0000", Currency::FromRaw(INT64_MAX)), "922337203685477.5807");
}

// A plain mask (placeholders and a point) takes a short way for amounts: it
// must print what the mask machinery prints, which a trailing literal forces.
TEST(FormatCurr, PlainMasksPrintAsTheFullMaskRules)
{
    TFormatSettings comma;
    comma.DecimalSeparator = ',';
    comma.ThousandSeparator = '.';
    // Copied from the invariant settings, under which masks with a comma print ungrouped, so the
    // short way is tried without groups as well.
    TFormatSettings noGroups = InvariantFormatSettings();
    const char* masks[] = {"#,##0.00", "#,##0.000", "0.00", "#0.##", "#,##0.0#", "000,000.0000", "#,###", "0", "#.00000", "#,##0."};
    // The values sit next to rounding borders, such as 49 and 50 for cents or 4999 and 5000 for
    // whole units. Raw 99995 is 9.9995, which has to carry over to 10.000 at three decimals. The
    // lowest value is INT64_MIN + 1, whose magnitude still fits in 64 bits.
    const std::int64_t raws[] = {0, 1, 49, 50, -50, -49, 4999, 5000, 12345, -12345, 99995, 1000000, -1234567890, 12345678950,
                                 999999995000, INT64_MAX, INT64_MIN + 1};
    for (const TFormatSettings* fs : {&FormatSettings(), &comma, &noGroups})
        for (const char* mask : masks)
            for (const std::int64_t raw : raws) {
                const Currency c = Currency::FromRaw(raw);
                QString general = FormatCurr(QString::fromLatin1(mask) + QStringLiteral("'|'"), c, *fs);
                // The bar has to be there before the last character is cut off, or a digit would
                // be lost and the comparison would mean nothing.
                ASSERT_TRUE(general.endsWith(u'|'));
                general.chop(1);
                EXPECT_EQ(FormatCurr(QString::fromLatin1(mask), c, *fs), general) << mask << " " << raw;
            }
}

// Doubles under a plain mask take the amounts' short way: rounded as the
// exact expansion rounds, halves away from zero, as the full mask rules print them.
TEST(FormatFloat, PlainMasksPrintAsTheFullMaskRules)
{
    TFormatSettings comma;
    comma.DecimalSeparator = ',';
    comma.ThousandSeparator = '.';
    const char* masks[] = {"#,##0.00", "#,##0.000", "0.00", "#0.##", "#,##0.0#", "000,000.0000", "#,###", "0", "#,##0.", "#.00000"};
    // The list mixes exact halves such as 0.125, decimals that only look like halves such as
    // 1.005, values that round to zero, and large ones where few bits are left for the fraction.
    std::vector<double> values = {0.0, -0.0, 0.005, 0.015, 0.125, -0.125, 2.675, 1.005, 0.5, 1.5, -2.5, 0.0049999999999999, 1e-300,
                                  -1e-20, 12345.678, 99.995, 99.994999, 1234567.891, -1234567.891, 1e13 + 0.5, 99999999999999.9,
                                  1e14, 1e15, 123456789012.34567, 5e-5, 0.00005, 4.99995};
    // This spreads repeatable amounts below 1000 with a thousandth part from 0 to 0.006, and each
    // third one has its amount negated. For i = 5 it gives 395.95 + 0.005 = 395.955, a near half
    // at two decimals.
    for (int i = 0; i < 2000; ++i)
        values.push_back(((i * 7919) % 100000) / 100.0 * (i % 3 ? 1 : -1) + (i % 7) * 1e-3);
    for (const TFormatSettings* fs : {&FormatSettings(), &comma})
        for (const char* mask : masks)
            for (const double v : values) {
                QString general = FormatFloat(QString::fromLatin1(mask) + QStringLiteral("'|'"), v, *fs);
                ASSERT_TRUE(general.endsWith(u'|'));
                general.chop(1);
                EXPECT_EQ(FormatFloat(QString::fromLatin1(mask), v, *fs), general) << mask << " " << v;
            }
}

TEST(FloatToStr, GeneralFormat)
{
    // Fifteen significant digits are written, which hides the binary error of 0.1 + 0.2. The
    // exponent form begins at 1E15 and below 0.0001, and negative zero loses its sign.
    const struct { long double V; const char* S; } cases[] = {
        {0, "0"}, {1.5, "1.5"}, {-2, "-2"}, {0.1 + 0.2, "0.3"}, {1.0 / 3, "0.333333333333333"},
        {123456789012345.0, "123456789012345"}, {1e15, "1E15"}, {1.5e17, "1.5E17"},
        {0.0001, "0.0001"}, {0.00001, "1E-5"}, {-1.25e-7, "-1.25E-7"}, {2.0 / 3, "0.666666666666667"},
        {1234567.891, "1234567.891"}, {-0.0, "0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FloatToStr(c.V), QString::fromLatin1(c.S)) << double(c.V);
    TFormatSettings fs;
    fs.DecimalSeparator = ',';
    EXPECT_EQ(FloatToStr(1.5, fs), "1,5");
}

TEST(StrToFloat, AcceptsOnlyNumbers)
{
    EXPECT_EQ(StrToFloat("1.5"), 1.5L);
    EXPECT_EQ(StrToFloat("  -2.25e2 "), -225.0L);
    EXPECT_EQ(StrToFloat("+.5"), 0.5L);
    EXPECT_EQ(StrToFloat("3."), 3.0L);
    // Where long double is wider than double, a reader that went through a double would not equal
    // 0.001L.
    EXPECT_EQ(StrToFloat("1E-3"), 0.001L);
    double d = 0;
    EXPECT_TRUE(TryStrToFloat(QString("0.1"), d));
    EXPECT_EQ(d, 0.1);
    // Blanks are allowed around a number but not inside it. Thousand separators, hex and the words
    // for infinity and NaN are refused, although the C library's own parser takes some of them.
    for (const char* bad : {"", " ", "1,5", "1.2.3", "abc", "1e", "1e+", "--1", "1 2", "1,000.00", "0x10", "inf", "nan"}) {
        long double v = 0;
        EXPECT_FALSE(TryStrToFloat(QString(bad), v)) << bad;
    }
    try {
        StrToFloat("12a");
        FAIL();
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), "'12a' is not a valid floating point value");
    }
    TFormatSettings fs;
    fs.DecimalSeparator = ',';
    EXPECT_EQ(StrToFloat("1,5", fs), 1.5L);
    // With a comma as decimal separator the point is not accepted as a second choice, so the
    // default comes back.
    EXPECT_EQ(StrToFloatDef("1.5", -1, fs), -1.0L);
}

TEST(IntConversions, ParseAndErrors)
{
    EXPECT_EQ(StrToInt("42"), 42);
    EXPECT_EQ(StrToInt(" -17"), -17);
    EXPECT_EQ(StrToInt("$FF"), 255);
    EXPECT_EQ(StrToInt("0x10"), 16);
    // Eight hex digits are taken as a 32-bit pattern, so all ones read as -1.
    EXPECT_EQ(StrToInt("$FFFFFFFF"), -1);
    EXPECT_EQ(StrToInt("2147483647"), 2147483647);
    EXPECT_EQ(StrToInt64("9223372036854775807"), INT64_MAX);
    // A decimal one past the int range is a failure and does not wrap to a negative number.
    EXPECT_EQ(StrToIntDef("2147483648", -5), -5);
    // A leading blank is accepted, as in " -17", but a trailing one is not.
    EXPECT_EQ(StrToIntDef("12 ", -5), -5);
    EXPECT_EQ(StrToIntDef("", -5), -5);
    EXPECT_EQ(StrToIntDef("1.0", -5), -5);
    EXPECT_EQ(StrToInt64Def("x", 7), 7);
    try {
        StrToInt("12x");
        FAIL();
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), "'12x' is not a valid integer value");
    }
    EXPECT_EQ(IntToStr(-12), "-12");
    EXPECT_EQ(IntToHex(255, 4), "00FF");
    // The second argument is a minimum, not a limit: the value is handled as 64 bits, so -1 fills
    // sixteen digits.
    EXPECT_EQ(IntToHex(-1, 2), "FFFFFFFFFFFFFFFF");
}

TEST(TextHelpers, OriginalSemantics)
{
    EXPECT_EQ(Trim(QString("\t a b \r\n")), "a b");
    EXPECT_EQ(TrimLeft(QString("  a ")), "a ");
    // Trimming removes control characters as well as blanks.
    EXPECT_EQ(TrimRight(QString("  a \x01")), "  a");
    EXPECT_EQ(QuotedStr("it's"), "'it''s'");
    EXPECT_EQ(AnsiDequotedStr("'it''s'", '\''), "it's");
    // Text is returned unchanged unless it has both the opening and the closing quote, as the next
    // check shows too.
    EXPECT_EQ(AnsiDequotedStr("plain", '\''), "plain");
    EXPECT_EQ(AnsiDequotedStr("'open", '\''), "'open");
    EXPECT_TRUE(SameText("Abc", "aBC"));
    EXPECT_LT(CompareText("abc", "ABD"), 0);
    EXPECT_EQ(StringOfChar('-', 3), "---");
    EXPECT_EQ(StringReplaceAll("aXbxc", "x", "-", true), "a-b-c");
    // Without the last argument the search minds the case, so the capital X stays.
    EXPECT_EQ(StringReplaceAll("aXbxc", "x", "-"), "aXb-c");
    // True is the number -1 by default, and the second argument asks for words instead.
    EXPECT_EQ(BoolToStr(true), "-1");
    EXPECT_EQ(BoolToStr(false, true), "False");
}

TEST(Exceptions, AssignErrorText)
{
    try {
        // The source class is passed first and the target second, and the message keeps that
        // order.
        RaiseAssignError("TOrvoCustomer", "TOrvoContract");
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), "Cannot assign a TOrvoCustomer to a TOrvoContract");
        EXPECT_EQ(e.ClassName(), "EConvertError");
    }
}
