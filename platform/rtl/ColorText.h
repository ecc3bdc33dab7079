#pragma once
// Colours in the text form reference rows store them in: the colour's name
// from the one table of colour names when the value has one ("clRed",
// "clBtnFace"), else "$" and eight hexadecimal digits of the value. A colour
// is a 32-bit value with red in the lowest byte; the system colours carry
// 0xFF in the highest byte and the number of the system colour in the lowest.
//
//   rtl::ColorToString(0x0000FF)                  // "clRed"
//   rtl::ColorToString(0x00123456)                // "$00123456"
//   rtl::StringToColorDef("$00123456", 0)         // 0x00123456
//   rtl::StringToColorDef("red", 0)               // 0: neither a name nor "$" and eight digits
#include <QString>

#include <cstdint>
#include <optional>
#include <span>

namespace rtl {

using TColor = std::int32_t;

inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clRed = 0x0000FF;
inline constexpr TColor clWhite = 0xFFFFFF;
inline constexpr TColor clSystemColor = TColor(0xFF000000u);
inline constexpr TColor clNone = 0x1FFFFFFF;
inline constexpr TColor clDefault = 0x20000000;

struct ColorName {
    TColor Value;
    const char* Name;
};

// The named colours: the sixteen standard ones, four extended ones, the
// system colours, then clNone and clDefault. Every value appears once.
std::span<const ColorName> ColorNames();

QString ColorToString(TColor Value);
// The colour of a name of the table (compared without regard to case) or of
// "$" and eight hexadecimal digits; blanks around the text are ignored.
// Nothing for any other text.
std::optional<TColor> StringToColor(const QString& Text);
TColor StringToColorDef(const QString& Text, TColor Default);

} // namespace rtl
