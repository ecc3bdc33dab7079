/*
 * Checks that colours survive the trip to text and back. ColorToString writes a name where the
 * value has one and otherwise a dollar sign with eight hex digits, and StringToColor reads both
 * forms. Other text gives an empty optional, which StringToColorDef turns into the caller's
 * default.
 */
#include "platform/rtl/ColorText.h"

#include "testing/QtPrint.h"

#include <gtest/gtest.h>

#include <set>

using namespace rtl;

TEST(ColorText, EveryNamedColourRoundTripsThroughItsName)
{
    std::set<TColor> values;
    for (const ColorName& c : ColorNames()) {
        SCOPED_TRACE(c.Name);
        EXPECT_TRUE(values.insert(c.Value).second) << "a value with two names would not round-trip";
        EXPECT_EQ(ColorToString(c.Value), QLatin1String(c.Name));
        EXPECT_EQ(StringToColor(QLatin1String(c.Name)), c.Value);
    }
    // Adding or dropping a named colour must change this count too.
    EXPECT_EQ(ColorNames().size(), 52u);
}

TEST(ColorText, ValuesWithoutANameAreWrittenAsDollarAndEightDigits)
{
    const struct {
        TColor Value;
        const char* Text;
    } cases[] = {
        {0x00123456, "$00123456"},
        {0x00ABCDEF, "$00ABCDEF"},
        {0x00000001, "$00000001"},
        {TColor(0xFF0000FFu), "$FF0000FF"},   // past the last system colour
        {TColor(0x80000000u), "$80000000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        EXPECT_EQ(ColorToString(c.Value), QLatin1String(c.Text));
        EXPECT_EQ(StringToColor(QLatin1String(c.Text)), c.Value);
    }
}

TEST(ColorText, ReadingTakesNamesInAnyCaseAndLowerCaseDigits)
{
    EXPECT_EQ(StringToColor(QStringLiteral("CLRED")), clRed);
    // System colours carry FF in the top byte, so the value needs the cast from unsigned.
    EXPECT_EQ(StringToColor(QStringLiteral("clbtnface")), TColor(0xFF00000Fu));
    EXPECT_EQ(StringToColor(QStringLiteral("$00abcdef")), 0x00ABCDEF);
    EXPECT_EQ(StringToColor(QStringLiteral(" clWhite ")), clWhite);
}

TEST(ColorText, TextThatIsNeitherANameNorDollarAndEightDigitsReadsAsTheDefault)
{
    // The dollar form needs exactly eight hex digits: six or nine fail, and so does a sign that
    // fills a digit's place.
    for (const char* text : {"", "red", "clReddish", "$123456", "$0012345G", "$001234567", "#00FF0000", "255", "0x000000FF",
                             "$-0000001", "$+0000001", "cl Red"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(StringToColor(QLatin1String(text)).has_value());
        EXPECT_EQ(StringToColorDef(QLatin1String(text), clBlack), clBlack);
    }
    EXPECT_EQ(StringToColorDef(QStringLiteral("$00FF00FF"), clBlack), 0x00FF00FF);
}
