// Format(): the original's printf-like formatter over QVariant arguments.
#include "Exception.h"
#include "Format.h"
#include "NumText.h"

namespace rtl {

namespace {

using detail::Decimal;

// Every failure in Format() ends here, with the whole format text in the message rather than the
// specifier that failed. [[noreturn]] lets callers use it as the last step of a branch that has no
// value to return.
[[noreturn]] void RaiseFormat(const QString& format)
{
    throw EConvertError(QStringLiteral("Format '%1' invalid or incompatible with argument").arg(format));
}

// An integer argument split into sign and magnitude, so that the full signed and the full unsigned
// 64-bit ranges fit one type. Valid stays false when the argument is not an integer at all.
struct IntArg {
    bool Valid = false;
    bool Negative = false;
    std::uint64_t Magnitude = 0;
    int Bits = 32;   // width of the two's complement for %u and %x
};

// Strings, doubles, bool and plain char come back with Valid false; the caller decides whether
// that is an error.
IntArg IntegerOf(const QVariant& v)
{
    IntArg a;
    switch (v.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::Long:
    case QMetaType::SChar:
    case QMetaType::LongLong: {
        const qint64 x = v.toLongLong();
        a.Valid = true;
        a.Negative = x < 0;
        // The negation is done in unsigned arithmetic because the lowest qint64 has no positive
        // counterpart: -2^63 gives 2^63 here, where -x would overflow.
        a.Magnitude = x < 0 ? std::uint64_t(0) - std::uint64_t(x) : std::uint64_t(x);
        // The size of long depends on the platform, hence the sizeof test. Short and signed char
        // count as 32 bits, so a short of -1 prints as FFFFFFFF under %x.
        a.Bits = (v.metaType().id() == QMetaType::LongLong || (v.metaType().id() == QMetaType::Long && sizeof(long) == 8)) ? 64 : 32;
        break;
    }
    case QMetaType::UInt:
    case QMetaType::UShort:
    case QMetaType::ULong:
    case QMetaType::UChar:
    case QMetaType::ULongLong:
        a.Valid = true;
        a.Magnitude = v.toULongLong();
        a.Bits = (v.metaType().id() == QMetaType::ULongLong || (v.metaType().id() == QMetaType::ULong && sizeof(long) == 8)) ? 64 : 32;
        break;
    default:
        break;
    }
    return a;
}

// The bit pattern of an integer argument, for %u, %x and %p.
std::uint64_t PatternOf(const IntArg& a)
{
    // An Int of -1 has magnitude 1; 0 - 1 sets all 64 bits and the mask leaves 0xFFFFFFFF, which
    // %u prints as 4294967295. A 64-bit argument skips the mask.
    std::uint64_t p = a.Negative ? std::uint64_t(0) - a.Magnitude : a.Magnitude;
    if (a.Bits == 32)
        p &= 0xFFFFFFFFull;
    return p;
}

bool FloatOf(const QVariant& v, Decimal& out)
{
    // Currency is tested before the switch because its metatype id is not a compile-time constant.
    // It goes through its raw integer, so no binary rounding touches the amount.
    if (v.metaType() == QMetaType::fromType<Currency>()) {
        out = detail::RawDecimal(v.value<Currency>().Raw());
        return true;
    }
    switch (v.metaType().id()) {
    case QMetaType::Double:
    case QMetaType::Float:
        out = detail::DisplayDecimal(v.toDouble());
        return true;
    default:
        break;
    }
    // Integers are taken for the float types too (the original refused them,
    // but no correct caller depends on the refusal).
    const IntArg a = IntegerOf(v);
    if (!a.Valid)
        return false;
    // The conversion to long double comes before the minus sign: negating the unsigned magnitude
    // itself would wrap around.
    out = detail::DisplayDecimal(a.Negative ? -(long double)a.Magnitude : (long double)a.Magnitude);
    return true;
}

// The sign is decided after rounding, so -0.004 with two decimals gives "0.00" and not "-0.00".
// `digits` must come without a sign.
QString SignedText(const Decimal& rounded, const QString& digits)
{
    return rounded.Negative && !rounded.IsZero() ? QLatin1Char('-') + digits : digits;
}

QString FixedText(Decimal d, int decimals, bool grouping, const TFormatSettings& fs)
{
    if (d.Type != Decimal::Finite)
        return detail::SpecialText(d);
    decimals = std::clamp(decimals, 0, 18);
    // An Exponent above 18 means 19 or more digits before the point: 10^18 goes to scientific,
    // 999999999999999999 stays fixed.
    if (d.Exponent > 18)   // beyond the original's 18 digits: scientific
        return detail::ExponentText(d, 18, 3, fs);
    // FixedDigits cuts without rounding, so the rounding has to come first.
    detail::RoundDecimals(d, decimals);
    return SignedText(d, detail::FixedDigits(d, decimals, grouping, fs));
}

// The amount is built without a sign; the chosen pattern supplies a minus or parentheses. In a
// pattern '$' stands for the currency text, '1' for the amount, and other characters are copied.
// With NegCurrFormat 8, "-1 $", the value -1234.5 at two decimals gives "-1,234.50 $" where the
// separators are comma and point.
QString MoneyText(Decimal d, int decimals, const TFormatSettings& fs)
{
    if (d.Type != Decimal::Finite)
        return detail::SpecialText(d);
    decimals = std::clamp(decimals, 0, 18);
    detail::RoundDecimals(d, decimals);
    // The position in these tables is the meaning of CurrencyFormat and NegCurrFormat, so entries
    // must not be reordered. The clamps below match their 4 and 16 entries.
    static const char* const positive[] = {"$1", "1$", "$ 1", "1 $"};
    static const char* const negative[] = {"($1)", "-$1", "$-1", "$1-", "(1$)", "-1$", "1-$", "1$-",
                                           "-1 $", "-$ 1", "1 $-", "$ 1-", "$ -1", "1- $", "($ 1)", "(1 $)"};
    const QString amount = detail::FixedDigits(d, decimals, true, fs);
    // IsZero looks at the rounded value: -0.001 at two decimals takes a positive pattern.
    const char* pattern = d.Negative && !d.IsZero() ? negative[std::clamp(fs.NegCurrFormat, 0, 15)]
                                                    : positive[std::clamp(fs.CurrencyFormat, 0, 3)];
    QString r;
    for (const char* p = pattern; *p; ++p) {
        if (*p == '$')
            r += fs.CurrencyString;
        else if (*p == '1')
            r += amount;
        else
            r += QLatin1Char(*p);
    }
    return r;
}

} // namespace

// One pass over the format: plain characters are copied, and each specifier is parsed, converted
// by its type letter and padded. `next` is the running argument index, shared by '*' and by the
// values themselves. Arguments left over at the end are ignored; a missing one raises
// EConvertError.
QString Format(const QString& format, const QVariantList& args, const TFormatSettings& fs)
{
    QString out;
    int next = 0;
    const int len = int(format.size());
    // The return type is spelled out so that the lambda yields a reference into args and not a
    // copy of the QVariant.
    auto argAt = [&](int index) -> const QVariant& {
        if (index < 0 || index >= args.size())
            RaiseFormat(format);
        return args[index];
    };
    // The limit keeps both the conversion to int and the negation in range.
    auto intArg = [&](int index) {
        const IntArg a = IntegerOf(argAt(index));
        if (!a.Valid || a.Magnitude > 0x7FFFFFFFull)
            RaiseFormat(format);
        return a.Negative ? -int(a.Magnitude) : int(a.Magnitude);
    };

    int i = 0;
    while (i < len) {
        const QChar c = format[i++];
        if (c != QLatin1Char('%')) {
            out += c;
            continue;
        }
        if (i >= len)
            RaiseFormat(format);
        // "%%" writes one percent sign and takes no argument.
        if (format[i] == QLatin1Char('%')) {
            out += QLatin1Char('%');
            ++i;
            continue;
        }
        // %[index:][-][width][.prec]type; '*' takes a number from the arguments.
        auto number = [&](int& value) {
            if (i < len && format[i] == QLatin1Char('*')) {
                ++i;
                // Each '*' advances `next`, so "%*.*f" takes width, precision and value from three
                // arguments in that order.
                value = intArg(next++);
                return true;
            }
            // isDigit() also accepts digits of other scripts, hence the second test. When false is
            // returned `value` is untouched, so a width or precision keeps its -1.
            if (i >= len || !format[i].isDigit() || format[i].unicode() > '9')
                return false;
            value = 0;
            while (i < len && format[i].unicode() >= '0' && format[i].unicode() <= '9') {
                // The cap of 1048576 is applied after every digit, so value * 10 cannot overflow
                // however long the run of digits is.
                value = std::min(value * 10 + (format[i].unicode() - '0'), 1 << 20);
                ++i;
            }
            return true;
        };
        // -1 means "not given", which is different from an explicit 0.
        int width = -1, prec = -1, n = 0;
        bool left = false;
        // The first number is an index or a width, and only the ':' after it tells which. "%1:5d"
        // takes argument 1 with width 5, "%5d" takes the next argument with width 5. After an
        // index, later specifiers go on from there.
        const bool haveNumber = number(n);
        if (haveNumber && i < len && format[i] == QLatin1Char(':')) {
            next = n;
            ++i;
        } else if (haveNumber) {
            width = n;
        }
        if (width < 0) {
            if (i < len && format[i] == QLatin1Char('-')) {
                left = true;
                ++i;
            }
            number(width);
        }
        if (i < len && format[i] == QLatin1Char('.')) {
            ++i;
            if (!number(prec))
                prec = -1;
        }
        if (i >= len)
            RaiseFormat(format);
        const char16_t type = format[i++].toUpper().unicode();
        // The value is fetched only now, after any '*' has taken its own arguments.
        const QVariant& arg = argAt(next++);
        QString text;
        switch (type) {
        case 'D': {
            const IntArg a = IntegerOf(arg);
            if (!a.Valid)
                RaiseFormat(format);
            text = QString::number(a.Magnitude);
            // For integers the precision is a minimum number of digits. The sign is added after
            // the zeros: -5 under "%.4d" becomes "-0005".
            if (prec > text.size())
                text = text.rightJustified(prec, QLatin1Char('0'));
            if (a.Negative)
                text.prepend(QLatin1Char('-'));
            break;
        }
        case 'U': {
            const IntArg a = IntegerOf(arg);
            if (!a.Valid)
                RaiseFormat(format);
            text = QString::number(PatternOf(a));
            if (prec > text.size())
                text = text.rightJustified(prec, QLatin1Char('0'));
            break;
        }
        case 'X': {
            const IntArg a = IntegerOf(arg);
            if (!a.Valid)
                RaiseFormat(format);
            text = QString::number(PatternOf(a), 16).toUpper();
            if (prec > text.size())
                text = text.rightJustified(prec, QLatin1Char('0'));
            break;
        }
        case 'P': {
            std::uint64_t p = 0;
            if (arg.metaType().id() == QMetaType::VoidStar) {
                p = std::uint64_t(reinterpret_cast<std::uintptr_t>(arg.value<void*>()));
            } else {
                IntArg a = IntegerOf(arg);
                if (!a.Valid)
                    RaiseFormat(format);
                // Treating the value as 64 bits wide keeps the sign extension of a negative int:
                // -1 prints as sixteen F digits.
                a.Bits = 64;
                p = PatternOf(a);
            }
            text = QString::number(p, 16).toUpper().rightJustified(16, QLatin1Char('0'));
            break;
        }
        case 'E':
        case 'F':
        case 'G':
        case 'N':
        case 'M': {
            Decimal d;
            if (!FloatOf(arg, d))
                RaiseFormat(format);
            // Without a precision, e and g use 15 significant digits, f and n two decimals, and m
            // the settings. 1234.5 gives "1.23450000000000E+003" under %e and "1234.5" under %g. n
            // differs from f only in grouping.
            if (type == 'E')
                text = detail::ExponentText(d, prec < 0 ? 15 : prec, 3, fs);
            else if (type == 'G')
                text = detail::GeneralText(d, prec < 0 ? 15 : prec, 0, fs);
            else if (type == 'M')
                text = MoneyText(d, prec < 0 ? fs.CurrencyDecimals : prec, fs);
            else
                text = FixedText(d, prec < 0 ? 2 : prec, type == 'N', fs);
            break;
        }
        case 'S': {
            const int id = arg.metaType().id();
            // Numbers are not turned into text here; %s with an integer raises.
            if (id == QMetaType::QString || id == QMetaType::QChar || id == QMetaType::QByteArray)
                text = arg.toString();
            else if (id == QMetaType::Char)
                text = QString(QLatin1Char(arg.value<char>()));
            else
                RaiseFormat(format);
            // For strings the precision is a maximum length, applied before the padding: "abc"
            // under "%5.2s" becomes three blanks and "ab".
            if (prec >= 0 && prec < text.size())
                text.truncate(prec);
            break;
        }
        default:
            RaiseFormat(format);
        }
        // The width is a minimum only; longer text is written whole.
        if (width > text.size())
            text = left ? text.leftJustified(width) : text.rightJustified(width);
        out += text;
    }
    return out;
}

} // namespace rtl
