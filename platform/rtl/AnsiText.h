#pragma once
// Text in the workstation's ANSI code page of the original platform, which is
// Windows-1252 here. Every text and CSV file the program writes goes through
// AnsiBytes, so that a character the code page lacks is written the same way
// everywhere: as the nearest character the code page has, else as "?".
//
//   rtl::AnsiBytes("Zoë Łódź")     // "Zo\xEB L\xF3dz": ë and ó are in the page, Ł and ź are not
//   rtl::AnsiBytes("٠١٢")          // "012": other decimal digits become 0-9
//   rtl::AnsiBytes("中")           // "?": nothing near in the page
#include <QByteArray>
#include <QString>
#include <QStringView>

namespace rtl {

// The text as Windows-1252 bytes. A character outside the page becomes, in
// this order: the digit 0-9 of a decimal digit of another script; the base
// letter of an accented letter (its compatibility decomposition without the
// marks, when that is one character of the page); the plain letter of a few
// letters that have no decomposition (Ł, Đ, Ħ, ı, Ŧ); "-" for the dashes and
// the minus sign; else "?". One character (code point) gives one byte.
QByteArray AnsiBytes(const QString& Text);
// The same bytes appended to Out (writers encode line by line into one buffer).
void AppendAnsiBytes(QByteArray& Out, QStringView Text);

} // namespace rtl
