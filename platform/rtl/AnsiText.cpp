#include "AnsiText.h"

#include <QChar>
#include <QList>

namespace rtl {

namespace {

// The characters of bytes 0x80-0x9F; 0 where the byte has none. The five
// bytes without a character stand for the control of their own number.
constexpr char16_t HighHalf[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// The byte of a character of the page, or 0 when the page lacks it (the NUL
// character itself is handled by the caller).
unsigned char PageByte(char32_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return static_cast<unsigned char>(c);
    for (int i = 0; i < 32; ++i)
        if (HighHalf[i] == c)
            return static_cast<unsigned char>(0x80 + i);
    return 0;
}

// Letters that decompose to nothing but are read as a plain letter, and the
// dashes that read as a hyphen.
struct TNearest {
    char32_t Char;
    char Byte;
};
constexpr TNearest Nearest[] = {
    {0x0110, 'D'}, {0x0111, 'd'}, {0x0126, 'H'}, {0x0127, 'h'}, {0x0131, 'i'}, {0x0141, 'L'}, {0x0142, 'l'},
    {0x0166, 'T'}, {0x0167, 't'}, {0x2010, '-'}, {0x2011, '-'}, {0x2012, '-'}, {0x2212, '-'},
};

bool IsMark(char32_t c)
{
    switch (QChar::category(c)) {
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing: return true;
    default: return false;
    }
}

char Fallback(char32_t c)
{
    if (QChar::category(c) == QChar::Number_DecimalDigit) {
        const int digit = QChar::digitValue(c);
        if (digit >= 0 && digit <= 9)
            return char('0' + digit);
    }
    for (const TNearest& n : Nearest)
        if (n.Char == c)
            return n.Byte;
    if (QChar::decompositionTag(c) != QChar::NoDecomposition) {
        const QString decomposed = QString::fromUcs4(&c, 1).normalized(QString::NormalizationForm_KD);
        char32_t base = 0;
        int bases = 0;
        for (const char32_t d : decomposed.toUcs4())
            if (!IsMark(d)) {
                base = d;
                ++bases;
            }
        if (bases == 1) {
            if (const unsigned char b = PageByte(base); b != 0)
                return char(b);
            for (const TNearest& n : Nearest)
                if (n.Char == base)
                    return n.Byte;
        }
    }
    return '?';
}

} // namespace

void AppendAnsiBytes(QByteArray& Out, QStringView Text)
{
    // One code point gives one byte: the bytes never outnumber the UTF-16 units.
    const qsizetype start = Out.size();
    Out.resize(start + Text.size());
    char* const first = Out.data() + start;
    char* o = first;
    const char16_t* p = Text.utf16();
    const char16_t* const end = p + Text.size();
    while (p < end) {
        char32_t c = *p++;
        if (c < 0x80) {
            *o++ = char(c);
            continue;
        }
        if (QChar::isHighSurrogate(c) && p < end && QChar::isLowSurrogate(*p))
            c = QChar::surrogateToUcs4(char16_t(c), *p++);
        else if (QChar::isSurrogate(c))
            c = 0xFFFD;   // a broken pair has no character
        const unsigned char b = PageByte(c);
        *o++ = b != 0 ? char(b) : Fallback(c);
    }
    Out.truncate(start + (o - first));
}

QByteArray AnsiBytes(const QString& Text)
{
    QByteArray out;
    AppendAnsiBytes(out, Text);
    return out;
}

} // namespace rtl
