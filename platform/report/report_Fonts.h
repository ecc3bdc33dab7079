#pragma once
// Report fonts: the faces report layouts name are mapped onto metric-compatible
// free fonts, and symbol-font characters onto Unicode symbols.
#include "report_Page.h"
#include <QFont>

namespace report {

// The installed family used for a face a layout names ("Arial" -> "Liberation Sans").
// Faces not in the table are returned unchanged.
QString MapFontFamily(const QString& family);
// True for the symbol faces whose characters are mapped to Unicode.
bool IsSymbolFont(const QString& family);
// Text of a symbol face in Unicode (Wingdings 0xFC -> U+2714 ...); other text unchanged.
QString MapSymbolText(const QString& family, const QString& text);
// The family that draws mapped symbol characters.
QString SymbolFallbackFamily();

// A QFont for a font spec, family mapped, size in points.
QFont MakeFont(const FontSpec& spec);

} // namespace report
