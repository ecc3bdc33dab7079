/*
 * Turns a field or parameter value held in a QVariant into one wanted type, and compares two such
 * values. A conversion answers NULL first, with zero, false or an empty value, and only then looks
 * at the type actually held. What it does not handle itself it may pass on: VarToBool and
 * VarToCurrency fall back to VarToDouble, and VarToBytes goes through VarToString. VarAsType picks
 * the conversion from a field type but keeps NULL as NULL, and VarSame brings both values to a
 * common type before comparing them.
 */
#include "Variants.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include <QDateTime>
#include <climits>
#include <cmath>

namespace db {

namespace {

// Types outside Qt's built-in set get their metatype id at run time, so they cannot be case
// labels; the conversions compare against these metatypes before they switch on the id.
const QMetaType& CurrencyMetaType() { static const QMetaType t = QMetaType::fromType<rtl::Currency>(); return t; }
const QMetaType& DateTimeMetaType() { static const QMetaType t = QMetaType::fromType<rtl::TDateTime>(); return t; }

[[noreturn]] void RaiseConvert(const QVariant& v, const char* target)
{
    throw rtl::EConvertError(QStringLiteral("Could not convert variant of type (%1) into type (%2)")
                                 .arg(QString::fromLatin1(v.typeName() ? v.typeName() : "Null"),
                                      QString::fromLatin1(target)));
}

// "yyyy-mm-dd", optionally followed by 'T' or ' ' and "hh:nn[:ss[.zzz]]".
bool FastIsoToDateTime(const QString& s, double& out)
{
    const int n = int(s.size());
    if (n < 10)
        return false;
    const QChar* p = s.constData();
    // Reads exactly `count` ASCII digits at `i`, checking the end of the text before each one. On
    // false, v may hold a partial number, so callers give up at once.
    auto dig = [&](int i, int count, int& v) {
        v = 0;
        for (int k = 0; k < count; ++k) {
            if (i + k >= n) return false;
            const char16_t c = p[i + k].unicode();
            if (c < u'0' || c > u'9') return false;
            v = v * 10 + (c - u'0');
        }
        return true;
    };
    int y, m, d, h = 0, mi = 0, sec = 0, ms = 0;
    if (!dig(0, 4, y) || p[4] != u'-' || !dig(5, 2, m) || p[7] != u'-' || !dig(8, 2, d))
        return false;
    int i = 10;
    if (i < n) {
        if (p[i] != u'T' && p[i] != u' ')
            return false;
        // Minutes are required once there is a time: "2024-01-05T10" is refused here. The length
        // is tested before p[i + 3] is read.
        if (!dig(i + 1, 2, h) || i + 3 >= n || p[i + 3] != u':' || !dig(i + 4, 2, mi))
            return false;
        i += 6;
        if (i < n) {
            if (p[i] != u':' || !dig(i + 1, 2, sec))
                return false;
            i += 3;
            if (i < n) {
                if (p[i] != u'.')
                    return false;
                int digits = 0, frac = 0;
                for (++i; i < n && p[i].isDigit(); ++i, ++digits)
                    if (digits < 3) frac = frac * 10 + (p[i].unicode() - u'0');
                if (digits == 0 || i != n)
                    return false;
                // Scales a short fraction to milliseconds: ".5" leaves frac at 5 and becomes 500.
                // Digits past the third were counted but not added, so ".1239" is cut to 123.
                for (int k = digits; k < 3; ++k) frac *= 10;
                ms = frac;
            }
        }
    }
    const QDate date(y, m, d);
    // The digits were only checked for form, so a date such as 2023-02-30 is refused here.
    if (!date.isValid() || h > 23 || mi > 59 || sec > 59)
        return false;
    const double days = double(date.toJulianDay() - 2415019);   // 1899-12-30
    const double frac = (h * 3600000.0 + mi * 60000.0 + sec * 1000.0 + ms) / 86400000.0;
    // The time of day always counts away from zero, so before the base date it is subtracted:
    // 1899-12-29 06:00 is day -1 with fraction 0.25, giving -1.25, not -0.75.
    out = days >= 0 ? days + frac : days - frac;
    return true;
}

} // namespace

// A QVariant holding an empty QString is not NULL in Qt 6, so empty text and NULL stay distinct.
bool VarIsNull(const QVariant& v) { return !v.isValid() || v.isNull(); }

// Fractions are treated by source type: a date-time loses its time of day, a floating-point number
// is rounded, and text must be a whole number.
std::int64_t VarToInt64(const QVariant& v)
{
    if (VarIsNull(v))
        return 0;
    const QMetaType t = v.metaType();
    if (t == CurrencyMetaType())
        return v.value<rtl::Currency>().Trunc();
    if (t == DateTimeMetaType())
        return std::int64_t(v.value<rtl::TDateTime>().Value);
    switch (t.id()) {
    case QMetaType::Bool: return v.toBool() ? 1 : 0;
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = v.toDouble();
        // llround takes halves away from zero: 2.5 gives 3 and -2.5 gives -3.
        return std::int64_t(std::llround(d));
    }
    case QMetaType::QString: {
        bool ok = false;
        // Spaces around the number are accepted, but "2.5" or empty text raises the error.
        const qint64 r = v.toString().trimmed().toLongLong(&ok);
        if (!ok)
            throw rtl::EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(v.toString()));
        return r;
    }
    default: break;
    }
    bool ok = false;
    const qint64 r = v.toLongLong(&ok);
    if (!ok)
        RaiseConvert(v, "Int64");
    return r;
}

double VarToDouble(const QVariant& v)
{
    if (VarIsNull(v))
        return 0;
    const QMetaType t = v.metaType();
    if (t == CurrencyMetaType())
        return v.value<rtl::Currency>().ToDouble();
    if (t == DateTimeMetaType())
        return v.value<rtl::TDateTime>().Value;
    if (t.id() == QMetaType::QString)
        return double(rtl::StrToFloat(v.toString()));
    if (t.id() == QMetaType::Bool)
        return v.toBool() ? 1 : 0;
    bool ok = false;
    const double d = v.toDouble(&ok);
    if (!ok)
        RaiseConvert(v, "Double");
    return d;
}

rtl::Currency VarToCurrency(const QVariant& v)
{
    if (VarIsNull(v))
        return {};
    const QMetaType t = v.metaType();
    if (t == CurrencyMetaType())
        return v.value<rtl::Currency>();
    switch (t.id()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        // Integers reach Currency as whole numbers, and text below is parsed as currency; neither
        // passes through a double.
        return rtl::Currency(std::int64_t(v.toLongLong()));
    case QMetaType::QString:
        return rtl::StrToCurr(v.toString().trimmed());
    default:
        return rtl::Currency(VarToDouble(v));
    }
}

bool VarToBool(const QVariant& v)
{
    if (VarIsNull(v))
        return false;
    const QMetaType t = v.metaType();
    if (t.id() == QMetaType::Bool)
        return v.toBool();
    // Tests the raw value rather than a truncated one, so an amount below one still counts as
    // true.
    if (t == CurrencyMetaType())
        return v.value<rtl::Currency>().Raw() != 0;
    if (t.id() == QMetaType::QString) {
        const QString s = v.toString().trimmed();
        if (s.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) return true;
        if (s.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0) return false;
        bool ok = false;
        // Text other than true or false must be a number: "2" is true, "0" is false, and "yes" or
        // empty text raises.
        const double d = s.toDouble(&ok);
        if (ok) return d != 0;
        throw rtl::EConvertError(QStringLiteral("Could not convert variant of type (String) into type (Boolean)"));
    }
    return VarToDouble(v) != 0;
}

rtl::TDateTime VarToDateTime(const QVariant& v)
{
    if (VarIsNull(v))
        return {};
    const QMetaType t = v.metaType();
    if (t == DateTimeMetaType())
        return v.value<rtl::TDateTime>();
    switch (t.id()) {
    case QMetaType::QDateTime: return rtl::FromQDateTime(v.toDateTime());
    case QMetaType::QDate: return rtl::FromQDate(v.toDate());
    case QMetaType::QString: {
        const QString s = v.toString().trimmed();
        double d = 0;
        // Parsers run from the strictest to the loosest; the fast one refuses whatever is not
        // plain ISO form, leaving it to the next two.
        if (FastIsoToDateTime(s, d))
            return d;
        rtl::TDateTime r;
        if (rtl::TryISOToDateTime(s, r))
            return r;
        return rtl::StrToDateTime(s);
    }
    // A plain number is taken as a day count: 1.5 is noon on 1899-12-31.
    default: return VarToDouble(v);
    }
}

QString VarToString(const QVariant& v)
{
    if (VarIsNull(v))
        return {};
    const QMetaType t = v.metaType();
    if (t == CurrencyMetaType())
        return rtl::CurrToStr(v.value<rtl::Currency>());
    if (t == DateTimeMetaType())
        return rtl::DateTimeToStr(v.value<rtl::TDateTime>());
    switch (t.id()) {
    case QMetaType::QString: return v.toString();
    case QMetaType::Bool: return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::Double:
    case QMetaType::Float: return rtl::FloatToStr(v.toDouble());
    // Bytes are read as UTF-8, so binary data that is not valid UTF-8 does not survive a round
    // trip through text.
    case QMetaType::QByteArray: return QString::fromUtf8(v.toByteArray());
    case QMetaType::QDateTime: return rtl::DateTimeToStr(rtl::FromQDateTime(v.toDateTime()));
    default: return v.toString();
    }
}

// Only a QByteArray passes unchanged; anything else becomes the UTF-8 of its text, so the integer
// 12 gives the two characters "12".
QByteArray VarToBytes(const QVariant& v)
{
    if (VarIsNull(v))
        return {};
    if (v.metaType().id() == QMetaType::QByteArray)
        return v.toByteArray();
    return VarToString(v).toUtf8();
}

QVariant VarAsType(const QVariant& v, FieldType t)
{
    if (VarIsNull(v))
        return {};
    switch (t) {
    case FieldType::Integer: {
        // Past an int the value stays whole, for the server to refuse rather than a wrapped number to be saved.
        const qint64 i = VarToInt64(v);
        // 3000000000, for example, comes back as a qint64, so callers cannot count on an int for
        // an Integer field.
        return i >= INT_MIN && i <= INT_MAX ? QVariant(int(i)) : QVariant(i);
    }
    case FieldType::LargeInt: return QVariant(qint64(VarToInt64(v)));
    case FieldType::Float: return QVariant(VarToDouble(v));
    case FieldType::Currency: return QVariant::fromValue(VarToCurrency(v));
    case FieldType::Boolean: return QVariant(VarToBool(v));
    case FieldType::DateTime: return QVariant::fromValue(VarToDateTime(v));
    case FieldType::Blob: return QVariant(VarToBytes(v));
    case FieldType::String:
    case FieldType::WideString:
    case FieldType::Memo:
    case FieldType::WideMemo: return QVariant(VarToString(v));
    case FieldType::Unknown: return v;
    }
    return v;
}

bool VarSame(const QVariant& a, const QVariant& b)
{
    // Two NULLs are the same, and NULL differs from every real value, zero and empty text
    // included.
    const bool an = VarIsNull(a), bn = VarIsNull(b);
    if (an || bn)
        return an == bn;
    const QMetaType t = a.metaType();
    // One Currency side is enough to convert the other, which can raise EConvertError if that side
    // is text that is no amount.
    if (t == CurrencyMetaType() || b.metaType() == CurrencyMetaType())
        return VarToCurrency(a) == VarToCurrency(b);
    if (t == DateTimeMetaType() || b.metaType() == DateTimeMetaType())
        return VarToDateTime(a).Value == VarToDateTime(b).Value;
    // Mixed types compare by text: int 5 equals qint64 5, but true gives "True" and so differs
    // from the integer 1.
    if (t != b.metaType())
        return VarToString(a) == VarToString(b);
    return a == b;
}

} // namespace db
