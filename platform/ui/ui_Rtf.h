#pragma once
// Rich Text Format to and from QTextDocument, for the letter editor and the
// report documents. The subset covers what the program's documents use:
// paragraphs with alignment, indents, spacing and tab stops; fonts, sizes,
// bold, italic, underline, strike-out, text and background colours; line and
// page breaks; simple tables. Lengths map at 15 twips per document pixel
// (96 pixels per inch); font sizes are in points.
#include <QByteArray>
#include <QString>

class QTextDocument;

namespace ui {

// Replaces the content of doc with the parsed document. On malformed input
// (no RTF header, unbalanced braces, nesting too deep) or tables of more cells
// than a document holds, returns false, leaves doc empty and puts the reason
// into *error.
bool RtfToDocument(const QByteArray& rtf, QTextDocument& doc, QString* error = nullptr);

// The whole document as RTF (code page 1252, other characters as \u).
QByteArray DocumentToRtf(const QTextDocument& doc);

// Whether data starts like an RTF document ("{\rtf", leading blanks allowed).
bool LooksLikeRtf(const QByteArray& data);

} // namespace ui
