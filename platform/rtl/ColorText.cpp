/*
 * Converts colours to text and back through one constant table that both directions search from
 * the top. ColorToString falls back to a hexadecimal form for a value the table lacks, and
 * StringToColor accepts that same form, so a value written by the one is read back unchanged by
 * the other.
 */
#include "ColorText.h"

#include <array>
#include <cctype>

namespace rtl {

namespace {

// Puts the system mark in the top byte and the index in the lowest: System(15) is 0xFF00000F,
// which is negative as a TColor.
constexpr TColor System(int Index) { return TColor(std::uint32_t(clSystemColor) | std::uint32_t(Index)); }

constexpr auto GColorNames = std::to_array<ColorName>({
    {clBlack, "clBlack"},
    {0x000080, "clMaroon"},
    {0x008000, "clGreen"},
    {0x008080, "clOlive"},
    {0x800000, "clNavy"},
    {0x800080, "clPurple"},
    {0x808000, "clTeal"},
    {0x808080, "clGray"},
    {0xC0C0C0, "clSilver"},
    {clRed, "clRed"},
    {0x00FF00, "clLime"},
    {0x00FFFF, "clYellow"},
    {0xFF0000, "clBlue"},
    {0xFF00FF, "clFuchsia"},
    {0xFFFF00, "clAqua"},
    {clWhite, "clWhite"},
    {0xC0DCC0, "clMoneyGreen"},
    {0xF0CAA6, "clSkyBlue"},
    {0xF0FBFF, "clCream"},
    {0xA4A0A0, "clMedGray"},
    {System(10), "clActiveBorder"},
    {System(2), "clActiveCaption"},
    {System(12), "clAppWorkSpace"},
    {System(1), "clBackground"},
    {System(15), "clBtnFace"},
    {System(20), "clBtnHighlight"},
    {System(16), "clBtnShadow"},
    {System(18), "clBtnText"},
    {System(9), "clCaptionText"},
    {System(27), "clGradientActiveCaption"},
    {System(28), "clGradientInactiveCaption"},
    {System(17), "clGrayText"},
    {System(13), "clHighlight"},
    {System(14), "clHighlightText"},
    {System(26), "clHotLight"},
    {System(11), "clInactiveBorder"},
    {System(3), "clInactiveCaption"},
    {System(19), "clInactiveCaptionText"},
    {System(24), "clInfoBk"},
    {System(23), "clInfoText"},
    {System(4), "clMenu"},
    {System(30), "clMenuBar"},
    {System(29), "clMenuHighlight"},
    {System(7), "clMenuText"},
    {System(0), "clScrollBar"},
    {System(21), "cl3DDkShadow"},
    {System(22), "cl3DLight"},
    {System(5), "clWindow"},
    {System(6), "clWindowFrame"},
    {System(8), "clWindowText"},
    {clNone, "clNone"},
    {clDefault, "clDefault"},
});

} // namespace

std::span<const ColorName> ColorNames() { return GColorNames; }

QString ColorToString(TColor Value)
{
    for (const ColorName& c : GColorNames)
        if (c.Value == Value)
            return QLatin1String(c.Name);
    // The unsigned cast keeps system colours from printing with a minus sign: index 25 has no name
    // here and gives "$FF000019".
    return QStringLiteral("$%1").arg(std::uint32_t(Value), 8, 16, QLatin1Char('0')).toUpper();
}

std::optional<TColor> StringToColor(const QString& Text)
{
    const QString text = Text.trimmed();
    for (const ColorName& c : GColorNames)
        if (text.compare(QLatin1String(c.Name), Qt::CaseInsensitive) == 0)
            return c.Value;
    // Nine characters are "$" and exactly eight digits, so "$FF" is refused rather than padded.
    if (text.size() != 9 || !text.startsWith(QLatin1Char('$')))
        return std::nullopt;
    // toUInt alone would also take a sign or "0x"; only the digits count.
    for (int i = 1; i < text.size(); ++i)
        if (!std::isxdigit(static_cast<unsigned char>(text.at(i).toLatin1())))
            return std::nullopt;
    // Eight digits always fit 32 unsigned bits; the cast then turns "$FF00000F" into the negative
    // value of clBtnFace.
    return TColor(text.mid(1).toUInt(nullptr, 16));
}

TColor StringToColorDef(const QString& Text, TColor Default) { return StringToColor(Text).value_or(Default); }

} // namespace rtl
