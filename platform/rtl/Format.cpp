// Number conversions, float masks and the text helpers.
#include "Format.h"
#include <algorithm>
#include "Exception.h"
#include "NumText.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <vector>

namespace rtl {

using detail::Decimal;

// The settings sit in a function-local static, built on the first call. The reference is writable,
// and the conversions declared with FormatSettings() as default argument fetch it at each call, so
// a change made through it reaches later calls that pass no settings.
TFormatSettings& FormatSettings()
{
    static TFormatSettings settings;
    return settings;
}

const TFormatSettings& InvariantFormatSettings()
{
    // The lambda fills in an ordinary object once, before it becomes the const static. Fields it
    // leaves alone keep the defaults of TFormatSettings.
    static const TFormatSettings settings = [] {
        TFormatSettings fs;
        fs.DecimalSeparator = QLatin1Char('.');
        fs.ThousandSeparator = QChar();   // a null separator turns grouping off
        return fs;
    }();
    return settings;
}

// ---------------------------------------------------------------- integers

QString IntToStr(std::int64_t v) { return QString::number(v); }

// The width is a minimum: 10 with 4 digits gives "000A", and longer text is not cut. The unsigned
// cast spells a negative number in 64-bit two's complement, so -1 gives sixteen F's even when 4
// digits are asked for.
QString IntToHex(std::int64_t v, int digits)
{
    return QString::number(std::uint64_t(v), 16).toUpper().rightJustified(digits, QLatin1Char('0'));
}

namespace {

// The original's integer scan: leading blanks, a sign, decimal digits or a
// hexadecimal number after '$' or '0x'; nothing may follow. Hex text may
// spell a negative number in two's complement of the target width.
bool ScanInteger(const QString& s, int bits, std::int64_t& out)
{
    int pos = 0;
    const int len = int(s.size());
    while (pos < len && s[pos] == QLatin1Char(' '))
        ++pos;
    bool negative = false;
    if (pos < len && (s[pos] == QLatin1Char('-') || s[pos] == QLatin1Char('+')))
        negative = s[pos++] == QLatin1Char('-');
    int base = 10;
    // The prefix is looked for after the sign, so "-$10" reads as -16 while "$-10" fails at the
    // minus.
    if (pos < len && s[pos] == QLatin1Char('$')) {
        base = 16;
        ++pos;
    } else if (pos + 1 < len && s[pos] == QLatin1Char('0') &&
               (s[pos + 1] == QLatin1Char('x') || s[pos + 1] == QLatin1Char('X'))) {
        base = 16;
        pos += 2;
    }
    const int start = pos;
    unsigned __int128 value = 0;
    for (; pos < len; ++pos) {
        const char16_t c = s[pos].unicode();
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (base == 16 && c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (base == 16 && c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            return false;
        value = value * unsigned(base) + unsigned(digit);
        // Stopping just past 2^64 keeps the 128-bit accumulator from overflowing on long digit
        // strings. The exact range for the target width is tested after the loop.
        if (value > ((unsigned __int128)1 << 64))
            return false;
    }
    // No digit was read: empty text, a lone sign, or a bare "$" or "0x".
    if (pos == start)
        return false;
    const __int128 max = ((__int128)1 << (bits - 1)) - 1;
    const __int128 min = -max - 1;
    __int128 v = negative ? -(__int128)value : (__int128)value;
    // Unsigned hex text above the signed maximum wraps to its negative. With 32 bits "$FFFFFFFF"
    // is 4294967295, and taking off 2^32 gives -1. Decimal text and hex text with a minus do not
    // wrap and must lie in range as written.
    if (base == 16 && !negative && v > max && v <= 2 * max + 1)
        v -= 2 * max + 2;
    if (v < min || v > max)
        return false;
    // The result is stored only here, so a failed scan leaves the caller's variable untouched.
    out = std::int64_t(v);
    return true;
}

// Being noreturn, it lets StrToInt and StrToInt64 leave their local unset on the failing path,
// since control does not come back to the return.
[[noreturn]] void RaiseInteger(const QString& s)
{
    throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(s));
}

} // namespace

bool TryStrToInt64(const QString& s, std::int64_t& out) { return ScanInteger(s, 64, out); }

// Scanning with 32 bits bounds the value to the range of int, so the cast below loses nothing.
bool TryStrToInt(const QString& s, int& out)
{
    std::int64_t v;
    if (!ScanInteger(s, 32, v))
        return false;
    out = int(v);
    return true;
}

int StrToInt(const QString& s)
{
    int v;
    if (!TryStrToInt(s, v))
        RaiseInteger(s);
    return v;
}

std::int64_t StrToInt64(const QString& s)
{
    std::int64_t v;
    if (!TryStrToInt64(s, v))
        RaiseInteger(s);
    return v;
}

// Unlike StrToInt this does not throw for bad text: syntax errors and values out of range both
// give the default.
int StrToIntDef(const QString& s, int def)
{
    int v;
    return TryStrToInt(s, v) ? v : def;
}

std::int64_t StrToInt64Def(const QString& s, std::int64_t def)
{
    std::int64_t v;
    return TryStrToInt64(s, v) ? v : def;
}

// ---------------------------------------------------------------- float masks
//
// Rounding: the original rounded the digits of the value printed to 18
// significant digits, halves away from zero. We round the exact decimal
// expansion of the binary value instead, halves away from zero: 0.125 with
// "0.00" gives "0.13", and 2.675 (really 2.67499999...) gives "2.67" as the
// original did. The two differ only for values within 1e-18 of a half.

namespace {

// One piece of a mask, in print order. Type decides which of the other fields mean something. A
// comma makes no token, because grouping applies to the mask as a whole.
struct MaskToken {
    enum Kind { Literal, Digit, Point, Exponent } Type = Literal;
    QString Text;          // Literal
    bool Zero = false;     // Digit: '0' rather than '#'
    bool Fraction = false; // Digit: after the decimal point
    bool PlusSign = false; // Exponent: "E+" rather than "E-"
    int ExpDigits = 0;     // Exponent: minimum digits
    QChar ExpChar;         // Exponent: 'E' or 'e'

    static MaskToken Make(Kind k, const QString& text = {})
    {
        MaskToken t;
        t.Type = k;
        t.Text = text;
        return t;
    }
};

// A parsed section. Places count the placeholders on each side of the point, and the minimums say
// how many digits are printed even when they are zeros. "#,##0.0#" gives IntPlaces 4, MinInt 1,
// FracPlaces 2 and MinFrac 1, with Grouping on.
struct MaskLayout {
    std::vector<MaskToken> Tokens;
    int IntPlaces = 0, FracPlaces = 0;
    int MinInt = 0, MinFrac = 0;
    bool Grouping = false, Scientific = false;
    bool Plain = false;    // placeholders and at most one point, nothing else
};

// Splits at semicolons outside quotes. The result holds at least one section, even for an empty
// format, so FormatDecimal can index section 0 without a test.
QStringList SplitSections(const QString& format)
{
    QStringList sections;
    QString current;
    // Null while outside quotes, else the character that must close the literal. The other kind of
    // quote is plain text inside it.
    QChar quote;
    for (const QChar c : format) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quote = c;
        } else if (c == QLatin1Char(';')) {
            sections << current;
            current.clear();
            continue;
        }
        // Quotes are copied along with the text, because ParseMask needs them to tell literals
        // from placeholders.
        current += c;
    }
    sections << current;
    return sections;
}

MaskLayout ParseMask(const QString& section)
{
    MaskLayout m;
    bool seenPoint = false;
    int firstIntZero = -1;
    const int len = int(section.size());
    // Neighbouring literal text is merged into one token.
    auto literal = [&m](const QString& t) {
        if (!m.Tokens.empty() && m.Tokens.back().Type == MaskToken::Literal)
            m.Tokens.back().Text += t;
        else
            m.Tokens.push_back(MaskToken::Make(MaskToken::Literal, t));
    };
    for (int i = 0; i < len; ++i) {
        const QChar c = section[i];
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            // A quote that is not closed takes the rest of the section as literal text and ends
            // the loop.
            const int end = int(section.indexOf(c, i + 1));
            literal(section.mid(i + 1, end < 0 ? -1 : end - i - 1));
            i = end < 0 ? len : end;
        } else if ((c == QLatin1Char('#') || c == QLatin1Char('0')) && !m.Scientific) {
            MaskToken t;
            t.Type = MaskToken::Digit;
            t.Zero = c == QLatin1Char('0');
            t.Fraction = seenPoint;
            if (seenPoint) {
                ++m.FracPlaces;
                // The last '0' after the point fixes the minimum, so '#' places before it are
                // printed too: "0.#0" prints two decimals at least.
                if (t.Zero)
                    m.MinFrac = m.FracPlaces;
            } else {
                if (t.Zero && firstIntZero < 0)
                    firstIntZero = m.IntPlaces;
                ++m.IntPlaces;
            }
            m.Tokens.push_back(t);
        } else if (c == QLatin1Char('.') && !m.Scientific) {
            if (!seenPoint)
                m.Tokens.push_back(MaskToken::Make(MaskToken::Point));
            seenPoint = true;   // later points are dropped
        } else if (c == QLatin1Char(',') && !m.Scientific) {
            if (!seenPoint)
                m.Grouping = true;
        } else if ((c == QLatin1Char('E') || c == QLatin1Char('e')) && !m.Scientific && i + 1 < len &&
                   (section[i + 1] == QLatin1Char('+') || section[i + 1] == QLatin1Char('-'))) {
            MaskToken t;
            t.Type = MaskToken::Exponent;
            t.ExpChar = c;
            t.PlusSign = section[i + 1] == QLatin1Char('+');
            // Skips the letter and its sign, then counts up to four zeros as the minimum exponent
            // width. The step back after the loop makes up for the increment of the for. From here
            // on '#', '0', '.' and ',' are literals, since Scientific is set.
            i += 2;
            while (i < len && section[i] == QLatin1Char('0') && t.ExpDigits < 4) {
                ++t.ExpDigits;
                ++i;
            }
            --i;
            m.Scientific = true;
            m.Tokens.push_back(t);
        } else {
            literal(QString(c));
        }
    }
    // Integer places from the first '0' up to the point are obligatory, '#' or not: "#0##" has
    // four places and pads to three digits.
    m.MinInt = firstIntZero < 0 ? 0 : m.IntPlaces - firstIntZero;
    // Marks the masks PlainCurrency can print. It writes no literals and no exponent, and it puts
    // the integer digits in one run, which needs at least one integer place.
    m.Plain = !m.Scientific && m.IntPlaces > 0
        && std::all_of(m.Tokens.begin(), m.Tokens.end(), [](const MaskToken& t) { return t.Type != MaskToken::Literal && t.Type != MaskToken::Exponent; });
    return m;
}

// Builds the integer and fraction digits first, then walks the tokens and hands the digits out to
// the placeholders. The number must already be rounded to the mask, since digits beyond its places
// are just left out here.
QString ApplyMask(const MaskLayout& m, const Decimal& d, bool withSign, const TFormatSettings& fs)
{
    // Integer and fraction digits as the layout prints them.
    QString intDigits, fracDigits;
    int exponent = 0;
    const int n = int(d.Digits.size());
    // Digits are read as if a point stood in front of them and Exponent moved it right: 12.5 is
    // "125" with exponent 2, 0.05 is "5" with exponent -1. Indexes outside the stored digits give
    // '0', which supplies the zeros after the point in 0.05 and those that end 1200.
    auto digitAt = [&](int i) { return QLatin1Char(i >= 0 && i < n ? d.Digits[std::size_t(i)] : '0'); };
    int intCount = 0;
    if (m.Scientific) {
        if (!d.IsZero()) {
            // The mantissa fills all integer places, and the exponent makes up for them. 12345 has
            // exponent 5, so "0.00E+00" with one integer place prints "1.23E+04". Zero keeps
            // exponent 0 and takes its integer digits from the padding below.
            exponent = d.Exponent - m.IntPlaces;
            intCount = m.IntPlaces;
        }
        for (int i = 0; i < intCount; ++i)
            intDigits += digitAt(i);
        for (int i = 0; i < m.FracPlaces; ++i)
            fracDigits += digitAt(intCount + i);
    } else {
        intCount = std::max(0, d.Exponent);
        for (int i = 0; i < intCount; ++i)
            intDigits += digitAt(i);
        for (int i = 0; i < m.FracPlaces; ++i)
            fracDigits += digitAt(d.Exponent + i);
    }
    // Leading zeros are stripped before padding, so the mask alone decides how many appear: 0.5
    // gives ".50" under "#.00" and "0.50" under "0.00".
    while (intDigits.startsWith(QLatin1Char('0')))
        intDigits.remove(0, 1);
    if (intDigits.size() < m.MinInt)
        intDigits = intDigits.rightJustified(m.MinInt, QLatin1Char('0'));
    // Trailing zeros go only down to the last obligatory place: 1.5 under "0.0##" prints "1.5",
    // and 1 prints "1.0".
    while (fracDigits.size() > m.MinFrac && fracDigits.endsWith(QLatin1Char('0')))
        fracDigits.chop(1);

    QString out;
    if (withSign)
        out += QLatin1Char('-');
    const int digits = int(intDigits.size());
    // Negative when the number has more digits than the mask has places.
    const int offset = m.IntPlaces - digits;   // placeholders left of the first digit
    const bool groups = m.Grouping && !fs.ThousandSeparator.isNull();
    // Out-of-range bounds are clipped, so a placeholder left of the first digit prints nothing. A
    // separator follows a digit when a multiple of three digits remains to its right.
    auto putInt = [&](int from, int to) {     // digits [from, to]
        for (int j = std::max(from, 0); j <= to && j < digits; ++j) {
            out += intDigits[j];
            const int left = digits - 1 - j;
            if (groups && left > 0 && left % 3 == 0)
                out += fs.ThousandSeparator;
        }
    };
    int intIndex = 0, fracIndex = 0;
    // Without integer placeholders the integer digits go in front of the
    // first other placeholder; a mask of literals prints no number.
    bool intPlaced = m.IntPlaces > 0;
    for (const MaskToken& t : m.Tokens) {
        // Handles masks such as ".00", where 12.5 must still print as "12.50".
        if (!intPlaced && t.Type != MaskToken::Literal) {
            putInt(0, digits - 1);
            intPlaced = true;
        }
        switch (t.Type) {
        case MaskToken::Literal:
            out += t.Text;
            break;
        case MaskToken::Digit:
            if (!t.Fraction) {
                const int k = intIndex++;
                // The first placeholder also prints the digits the mask has no room for, so no
                // integer digit is lost. 12345 under "##-##" has offset -1: the first place prints
                // "12", the second "3", and the result is "123-45".
                putInt(k == 0 ? 0 : k - offset, k - offset);
            } else {
                const int k = fracIndex++;
                if (k < fracDigits.size())
                    out += fracDigits[k];
            }
            break;
        case MaskToken::Point:
            // The separator is left out when no fraction digit remains: 5 under "0.##" prints "5".
            if (!fracDigits.isEmpty())
                out += fs.DecimalSeparator;
            break;
        case MaskToken::Exponent:
            out += t.ExpChar;
            if (exponent < 0)
                out += QLatin1Char('-');
            else if (t.PlusSign)
                out += QLatin1Char('+');
            out += QString::number(std::abs(exponent)).rightJustified(t.ExpDigits, QLatin1Char('0'));
            break;
        }
    }
    return out;
}

// A format's sections and their masks, parsed once: a report or a grid
// formats every value of a column with the same few formats.
struct ParsedFormat {
    QString Format;
    QStringList Sections;
    std::vector<MaskLayout> Masks;
};

// Looks the format up in a small ring kept per thread, so no lock is needed. When the format is
// not found, the slot filled longest ago is overwritten. The returned reference points into the
// ring, so use it before parsing other formats and do not store it.
const ParsedFormat& Parsed(const QString& format)
{
    constexpr int Kept = 8;
    thread_local ParsedFormat kept[Kept];
    thread_local int next = 0;
    // A null Format marks a slot not yet filled. Qt compares null and empty strings as equal, so
    // the null test keeps an empty format from matching such a slot.
    for (const ParsedFormat& p : kept)
        if (!p.Format.isNull() && p.Format == format)
            return p;
    // The entry is completed in a local and moved in last, so an exception while parsing leaves
    // the ring as it was.
    ParsedFormat parsed;
    parsed.Sections = SplitSections(format);
    // Empty sections get a default layout to keep Masks and Sections at the same indexes.
    for (const QString& section : parsed.Sections)
        parsed.Masks.push_back(section.isEmpty() ? MaskLayout() : ParseMask(section));
    parsed.Format = format;
    ParsedFormat& p = kept[next];
    next = (next + 1) % Kept;
    p = std::move(parsed);
    return p;
}

// Chooses the section by sign, rounds to what its mask can show, and may choose again if the
// rounding leaves zero. Values that are not finite bypass the format altogether.
QString FormatDecimal(const QString& format, const Decimal& value, const TFormatSettings& fs)
{
    if (value.Type != Decimal::Finite)
        return detail::SpecialText(value);
    if (format.isEmpty())
        return detail::GeneralText(value, 15, 0, fs);
    const ParsedFormat& parsed = Parsed(format);
    const QStringList& sections = parsed.Sections;
    // An empty section counts as absent, so "0.00;;" prints negatives and zero with the first one.
    auto has = [&](int i) { return i < sections.size() && !sections[i].isEmpty(); };
    int index = 0;
    if (value.IsZero())
        index = has(2) ? 2 : 0;
    else if (value.Negative)
        index = has(1) ? 1 : 0;
    if (sections[index].isEmpty())
        return detail::GeneralText(value, 15, 0, fs);

    const MaskLayout* mask = &parsed.Masks[size_t(index)];
    Decimal rounded = value;
    if (mask->Scientific) {
        // At least one digit is kept, even for a mask whose only content is an exponent.
        detail::RoundSignificant(rounded, std::max(1, mask->IntPlaces + mask->FracPlaces));
    } else {
        // More than 18 integer digits: the original fell back to the general format.
        if (rounded.Exponent > 18)
            return detail::GeneralText(value, 15, 0, fs);
        detail::RoundDecimals(rounded, mask->FracPlaces);
    }
    if (rounded.IsZero() && !value.IsZero()) {
        // Rounded away to nothing: print as zero, never "-0".
        rounded = Decimal();
        if (has(2)) {
            index = 2;
            mask = &parsed.Masks[2];
        } else if (index == 1) {
            // A tiny negative leaves the negative section: -0.001 under "0.00;(0.00)" prints
            // "0.00", not "(0.00)". The new mask needs no rounding of its own, as the value is now
            // zero.
            index = 0;
            mask = &parsed.Masks[0];
        }
    }
    // Only the first section gets an automatic minus. The second supplies its own marks, so -5
    // under "0.00;(0.00)" prints "(5.00)".
    const bool sign = index == 0 && rounded.Negative && !rounded.IsZero();
    return ApplyMask(*mask, rounded, sign, fs);
}

// An amount under a plain mask ("#,##0.00" and the like): what FormatDecimal
// makes of it, from the integer itself. Amounts of a bill go through here line by line.
QString PlainCurrency(const MaskLayout& m, std::int64_t raw, const TFormatSettings& fs)
{
    // Raw counts ten-thousandths. Negating in unsigned arithmetic gives the right magnitude even
    // for the smallest 64-bit value, whose positive counterpart does not fit the signed type.
    std::uint64_t mag = raw < 0 ? std::uint64_t(0) - std::uint64_t(raw) : std::uint64_t(raw);
    int places = m.FracPlaces;
    if (places < 4) {
        std::uint64_t unit = 1;
        for (int i = places; i < 4; ++i)
            unit *= 10;
        // With two places the unit is 100, so raw 12345 (1.2345) becomes (12345 + 50) / 100 = 123,
        // and scale 100 splits that into 1 and 23.
        mag = (mag + unit / 2) / unit;   // halves away from zero
    } else {
        places = 4;                       // further places are zeros
    }
    std::uint64_t scale = 1;
    for (int i = 0; i < places; ++i)
        scale *= 10;
    std::uint64_t whole = mag / scale, part = mag % scale;
    char frac[24];
    int fracLen = 0;
    for (int i = places; i-- > 0; part /= 10)
        frac[i] = char('0' + part % 10);
    fracLen = places;
    while (fracLen < m.FracPlaces)
        frac[fracLen++] = '0';
    while (fracLen > m.MinFrac && frac[fracLen - 1] == '0')
        --fracLen;
    char ints[24];
    int intLen = 0;
    for (; whole; whole /= 10)
        ints[intLen++] = char('0' + whole % 10);   // backwards
    while (intLen < m.MinInt)
        ints[intLen++] = '0';
    QString out;
    out.reserve(intLen + intLen / 3 + fracLen + 2);
    // The sign is tested after rounding, so raw -10 with two places prints "0.00" without a minus.
    if (raw < 0 && mag != 0)
        out += QLatin1Char('-');
    const bool groups = m.Grouping && !fs.ThousandSeparator.isNull();
    // The digits were stored last first, so j is also the number of digits still to come, and a
    // separator goes in when that is a multiple of three.
    for (int j = intLen; j-- > 0;) {
        out += QLatin1Char(ints[j]);
        if (groups && j > 0 && j % 3 == 0)
            out += fs.ThousandSeparator;
    }
    if (fracLen > 0) {
        out += fs.DecimalSeparator;
        out += QLatin1String(frac, fracLen);
    }
    return out;
}

} // namespace

namespace {
// A double's magnitude rounded (halves away from zero, as the exact expansion
// rounds) to `places` decimals, as ten-thousandths with its sign; false when
// the value is no double of moderate size.
bool ScaledRaw(long double value, int places, std::int64_t& raw)
{
    const double v = double(value);
    // A long double with more precision than a double fails the comparison, as does NaN, and the
    // caller then takes the exact route through FormatDecimal. The 1e14 limit keeps the
    // ten-thousandths near 1e18 at most, within a signed 64-bit integer.
    if (places < 0 || places > 4 || (long double)v != value || !std::isfinite(v) || std::fabs(v) >= 1e14)
        return false;
    static constexpr std::uint64_t Pow10[] = {1, 10, 100, 1000, 10000};
    int e2 = 0;
    const double m = std::frexp(std::fabs(v), &e2);
    // frexp gives a fraction from 0.5 up to 1, or 0 for zero, and a double has 53 significant
    // bits, so this product is a whole number.
    const auto mantissa = std::uint64_t(std::ldexp(m, 53));   // |v| = mantissa * 2^(e2 - 53), exactly
    const unsigned __int128 scaled = (unsigned __int128)mantissa * Pow10[places];
    const int shift = 53 - e2;
    std::uint64_t n = 0;
    if (shift <= 0) {
        n = std::uint64_t(scaled << -shift);   // |v| < 1e14: no overflow
    } else if (shift < 127) {
        // The shift divides by a power of two, and the bits shifted out decide the rounding
        // exactly. For 0.125 and two places the quotient is 12 with a remainder of exactly half,
        // giving 13. From a shift of 127 on, the value is far below half a unit and n stays 0.
        const unsigned __int128 one = 1;
        const unsigned __int128 rest = scaled & ((one << shift) - 1);
        n = std::uint64_t(scaled >> shift) + ((rest << 1) >= (one << shift) ? 1 : 0);
    }
    // Scaled back to ten-thousandths, 13 becomes 1300. PlainCurrency rounds again to the same
    // places, which changes nothing.
    const auto mag = std::int64_t(n * Pow10[4 - places]);
    raw = std::signbit(v) ? -mag : mag;
    return true;
}
} // namespace

QString FormatFloat(const QString& format, long double value, const TFormatSettings& fs)
{
    // Under a plain mask a column of amounts takes the amounts' short way.
    if (!format.isEmpty()) {
        const ParsedFormat& parsed = Parsed(format);
        // With a single section, positive, negative and zero values share one mask and an
        // automatic minus, which is what PlainCurrency prints. ScaledRaw can still refuse the
        // value, for instance when the mask has more than four decimals.
        if (parsed.Masks.size() == 1 && parsed.Masks.front().Plain)
            if (std::int64_t raw = 0; ScaledRaw(value, parsed.Masks.front().FracPlaces, raw))
                return PlainCurrency(parsed.Masks.front(), raw, fs);
    }
    return FormatDecimal(format, detail::DisplayDecimal(value), fs);
}

QString FormatCurr(const QString& format, Currency value, const TFormatSettings& fs)
{
    // The integer amount is used as it is, without a detour through binary floating point. An
    // empty format skips the parsing and ends in the general format.
    if (!format.isEmpty()) {
        const ParsedFormat& parsed = Parsed(format);
        if (parsed.Masks.size() == 1 && parsed.Masks.front().Plain)
            return PlainCurrency(parsed.Masks.front(), value.Raw(), fs);
    }
    return FormatDecimal(format, detail::RawDecimal(value.Raw()), fs);
}

QString FloatToStr(long double value, const TFormatSettings& fs)
{
    return detail::GeneralText(detail::DisplayDecimal(value), 15, 0, fs);
}

QString CurrToStrF(Currency value, int digits, const TFormatSettings& fs)
{
    Decimal d = detail::RawDecimal(value.Raw());
    // The same limited count serves rounding and printing, so a negative request prints whole
    // units.
    digits = std::clamp(digits, 0, 18);
    detail::RoundDecimals(d, digits);
    const QString text = detail::FixedDigits(d, digits, false, fs);
    // The sign is decided after the rounding: -0.001 with two digits prints "0.00".
    return d.Negative && !d.IsZero() ? QLatin1Char('-') + text : text;
}

// ---------------------------------------------------------------- text to float

namespace {

// Checks the original's float syntax and spells the number for from_chars:
// blanks trimmed, a sign, digits with at most one decimal separator, an
// optional exponent; nothing else.
bool FloatSyntax(const QString& s, const TFormatSettings& fs, std::string& text)
{
    const QString t = Trim(s);
    text.clear();
    text.reserve(std::size_t(t.size()));
    int pos = 0;
    const int len = int(t.size());
    if (pos < len && (t[pos] == QLatin1Char('-') || t[pos] == QLatin1Char('+'))) {
        // A leading plus is checked but not copied, because from_chars accepts a plus only in the
        // exponent.
        if (t[pos] == QLatin1Char('-'))
            text.push_back('-');
        ++pos;
    }
    int mantissa = 0;
    bool point = false;
    for (; pos < len; ++pos) {
        const char16_t c = t[pos].unicode();
        if (c >= '0' && c <= '9') {
            text.push_back(char(c));
            ++mantissa;
        } else if (t[pos] == fs.DecimalSeparator && !point) {
            // from_chars knows only '.', whatever the settings use: with ',' as separator "1,5" is
            // passed on as "1.5". Thousand separators are not accepted and end the scan.
            text.push_back('.');
            point = true;
        } else {
            break;
        }
    }
    // One digit on either side of the separator is enough, so "5." and ".5" pass while "." and "-"
    // fail. Words such as "inf" and "nan" stop here too.
    if (mantissa == 0)
        return false;
    if (pos < len && (t[pos] == QLatin1Char('e') || t[pos] == QLatin1Char('E'))) {
        text.push_back('e');
        ++pos;
        if (pos < len && (t[pos] == QLatin1Char('-') || t[pos] == QLatin1Char('+')))
            text.push_back(char(t[pos++].unicode()));
        const int start = pos;
        for (; pos < len && t[pos].unicode() >= '0' && t[pos].unicode() <= '9'; ++pos)
            text.push_back(char(t[pos].unicode()));
        if (pos == start)
            return false;
    }
    return pos == len;
}

// Parses straight into the requested type, so a double is rounded once rather than by way of long
// double. The output is written only on success.
template <class T>
bool ParseFloat(const QString& s, T& out, const TFormatSettings& fs)
{
    std::string text;
    if (!FloatSyntax(s, fs, text))
        return false;
    T v = 0;
    const auto r = std::from_chars(text.data(), text.data() + text.size(), v);
    // Syntax alone does not settle it: "1e999" is well formed but out of range for a double, and
    // the error code rejects it.
    if (r.ec != std::errc() || r.ptr != text.data() + text.size() || !std::isfinite(v))
        return false;
    out = v;
    return true;
}

} // namespace

bool TryStrToFloat(const QString& s, long double& out, const TFormatSettings& fs) { return ParseFloat(s, out, fs); }
bool TryStrToFloat(const QString& s, double& out, const TFormatSettings& fs) { return ParseFloat(s, out, fs); }

long double StrToFloat(const QString& s, const TFormatSettings& fs)
{
    long double v;
    if (!TryStrToFloat(s, v, fs))
        throw EConvertError(QStringLiteral("'%1' is not a valid floating point value").arg(s));
    return v;
}

// Covers range errors as well as bad syntax, without throwing.
long double StrToFloatDef(const QString& s, long double def, const TFormatSettings& fs)
{
    long double v;
    return TryStrToFloat(s, v, fs) ? v : def;
}

// ---------------------------------------------------------------- text helpers

QString Trim(const QString& s)
{
    // The test works on character codes, so tabs, line ends and other control characters go too,
    // while a no-break space stays. Text made only of blanks ends with b equal to e and gives an
    // empty string.
    int b = 0, e = int(s.size());
    while (b < e && s[b].unicode() <= ' ')
        ++b;
    while (e > b && s[e - 1].unicode() <= ' ')
        --e;
    return s.mid(b, e - b);
}

QString TrimLeft(const QString& s)
{
    int b = 0;
    while (b < s.size() && s[b].unicode() <= ' ')
        ++b;
    return s.mid(b);
}

QString TrimRight(const QString& s)
{
    int e = int(s.size());
    while (e > 0 && s[e - 1].unicode() <= ' ')
        --e;
    return s.left(e);
}

// Quotes inside the text are doubled, so it's becomes 'it''s', and AnsiDequotedStr with the same
// quote restores it.
QString QuotedStr(const QString& s, QChar quote)
{
    QString r = s;
    r.replace(quote, QString(2, quote));
    return quote + r + quote;
}

// Undoes QuotedStr. Text that does not start with the quote comes back unchanged.
QString AnsiDequotedStr(const QString& s, QChar quote)
{
    if (s.isEmpty() || s[0] != quote)
        return s;
    QString r;
    for (int i = 1; i < s.size(); ++i) {
        if (s[i] == quote) {
            // A doubled quote stands for one quote character, and the extra step skips its second
            // half.
            if (i + 1 < s.size() && s[i + 1] == quote) {
                r += quote;
                ++i;
            } else {
                return r;   // text after the closing quote is dropped, as the original did
            }
        } else {
            r += s[i];
        }
    }
    return s;   // no closing quote: not a quoted string
}

// Case is ignored by Qt's own comparison, without regard to the user's locale. SameText is true
// exactly when CompareText gives 0.
bool SameText(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }
int CompareText(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive); }
QString StringOfChar(QChar c, int count) { return count > 0 ? QString(count, c) : QString(); }

QString StringReplaceAll(const QString& s, const QString& from, const QString& to, bool ignoreCase)
{
    // QString::replace would match empty search text at every position and insert the replacement
    // there, so such a call returns the text as it is.
    if (from.isEmpty())
        return s;
    QString r = s;
    return r.replace(from, to, ignoreCase ? Qt::CaseInsensitive : Qt::CaseSensitive);
}

QString BoolToStr(bool b, bool useBoolStrs)
{
    if (useBoolStrs)
        return b ? QStringLiteral("True") : QStringLiteral("False");
    return b ? QStringLiteral("-1") : QStringLiteral("0");
}

} // namespace rtl
