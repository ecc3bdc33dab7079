// fn: rounding, number text, variant and enumeration conversions, time spans.
#include "un_functions.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "platform/ui/ui_EditKeys.h"
#include "core/domain/un_Exceptions.h"
#include <QDate>
#include <QDateTime>
#include <QLineEdit>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace {

// An empty string counts as empty here although such a variant is not null. Text made of blanks
// does not, so callers go on to convert it.
bool fnVarIsNullOrEmpty(const QVariant& V)
{
    if (!V.isValid() || V.isNull()) return true;
    return V.typeId() == QMetaType::QString && V.toString().isEmpty();
}

// Bool is left out on purpose of the list: fnVarToExtended gives it its own branch, where true
// becomes -1 and not 1.
bool fnVarIsNumber(const QVariant& V)
{
    switch (V.typeId()) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Double: case QMetaType::Float: case QMetaType::Short: case QMetaType::UShort:
    case QMetaType::Long: case QMetaType::ULong: case QMetaType::Char: case QMetaType::SChar:
    case QMetaType::UChar:
        return true;
    default:
        return false;
    }
}

// The variant as a float, the way the original's variants converted: booleans
// give -1 and 0, dates their day count, text is read as a number.
bool fnVarToExtended(const QVariant& V, long double& out)
{
    if (!V.isValid() || V.isNull()) return false;
    if (fnVarIsNumber(V)) {
        if (V.typeId() == QMetaType::LongLong) out = (long double)V.toLongLong();
        else if (V.typeId() == QMetaType::ULongLong) out = (long double)V.toULongLong();
        else out = V.toDouble();
        return true;
    }
    if (V.typeId() == QMetaType::Bool) {
        out = V.toBool() ? -1 : 0;
        return true;
    }
    if (V.metaType() == QMetaType::fromType<rtl::Currency>()) {
        out = V.value<rtl::Currency>().ToExtended();
        return true;
    }
    if (V.metaType() == QMetaType::fromType<rtl::TDateTime>()) {
        out = V.value<rtl::TDateTime>().Value;
        return true;
    }
    if (V.typeId() == QMetaType::QDateTime) {
        out = rtl::FromQDateTime(V.toDateTime()).Value;
        return true;
    }
    if (V.typeId() == QMetaType::QDate) {
        out = rtl::FromQDate(V.toDate()).Value;
        return true;
    }
    if (V.typeId() == QMetaType::QString) {
        const QString s = V.toString().trimmed();
        // Whole numbers are tried as 64-bit integers first, so long digit strings keep their exact
        // value; other text falls through to the float parser.
        std::int64_t i = 0;
        if (rtl::TryStrToInt64(s, i)) {
            out = (long double)i;
            return true;
        }
        return rtl::TryStrToFloat(s, out);
    }
    return false;
}

// Returns false and leaves the Qt date branches without a result when the date is invalid. A plain
// number is taken as a day count, the reverse of what fnVarToExtended does with dates.
bool fnVarToDateTime(const QVariant& V, rtl::TDateTime& out)
{
    if (V.metaType() == QMetaType::fromType<rtl::TDateTime>()) {
        out = V.value<rtl::TDateTime>();
        return true;
    }
    if (V.typeId() == QMetaType::QDateTime) {
        if (!V.toDateTime().isValid()) return false;
        out = rtl::FromQDateTime(V.toDateTime());
        return true;
    }
    if (V.typeId() == QMetaType::QDate) {
        if (!V.toDate().isValid()) return false;
        out = rtl::FromQDate(V.toDate());
        return true;
    }
    if (V.typeId() == QMetaType::QString) return rtl::TryStrToDateTime(V.toString(), out);
    if (fnVarIsNumber(V)) {
        out = V.toDouble();
        return true;
    }
    return false;
}

QString fnPad2(int v)
{
    // As "%.2d": at least two digits, the sign in front.
    const QString digits = QString::number(std::abs(qint64(v))).rightJustified(2, u'0');
    return v < 0 ? u'-' + digits : digits;
}

QString fnWithoutCommas(const QString& s)
{
    QString r = s;
    r.remove(u',');
    return r;
}

} // namespace

// ---- rounding and arithmetic

long double fn::RoundUp(long double AValue)
{
    if (!std::isfinite(AValue)) return AValue;
    const int sign = AValue < 0 ? -1 : 1;
    // Decide on the decimal text: "d.dddddddddddddde±x", 15 significant digits.
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.14Le", std::fabs(AValue));
    char digits[16];
    digits[0] = buf[0];
    for (int i = 0; i < 14; ++i) digits[i + 1] = buf[i + 2];
    // The text has one digit, a point and 14 decimals, which puts the "e" at index 16 and the
    // signed exponent at 17.
    const int exponent = std::atoi(buf + 17);
    // The digits to keep for two decimals.
    const int keep = exponent + 3;
    // Below 0.001 not even the rounding digit lies within the text, so the result is 0. With keep
    // at 0, as for 0.005, the first digit alone decides and gives 0.01.
    if (keep < 0) return 0;
    // From 1e12 up, the 15 digits end at or before the second decimal. There is no digit left to
    // round on, and digits[keep] would lie outside the digits read.
    if (keep >= 15) return AValue;
    std::int64_t cents = 0;
    for (int i = 0; i < keep; ++i) cents = cents * 10 + (digits[i] - '0');
    if (digits[keep] >= '5') ++cents;
    // Returns a plain zero; multiplying by the sign would turn -0.004 into negative zero.
    if (cents == 0) return 0;
    return sign * ((long double)cents / 100.0L);
}

// Rounds to a multiple of Nearest; a step of zero or less leaves the number alone and avoids the
// division. Under the default rounding mode ties go to the even multiple: 12.5 with step 5 gives
// 2.5, then 2, then 10.
long double fn::RoundToNearest(long double number, long double Nearest)
{
    if (Nearest <= 0) return number;
    return Nearest * std::nearbyint(number / Nearest);
}

// From 80 to 100 gives 20 / 80 * 100 = 25. A start of zero has no defined percentage and yields 0.
long double fn::PercentIncrease(long double number, long double IncrNumber)
{
    if (number == 0) return 0;
    return (IncrNumber - number) / number * 100;
}

// 90 seconds give 30 / 60 + 1 = 1.5. The second division is an integer one and supplies the whole
// minutes.
double fn::SecondsToMinutesDecimal(int ASeconds)
{
    return double(ASeconds % 60) / 60 + ASeconds / 60;
}

// ---- parsing and formatting numbers

long double fn::StrToFloatDef(const QString& s, long double Default)
{
    long double v = 0;
    if (rtl::TryStrToFloat(fnWithoutCommas(s), v, rtl::InvariantFormatSettings())) return v;
    return Default;
}

// Lets the conversion error out to the caller; StrToCurrDef is the variant that swallows it.
long double fn::StrToCurr(const QString& s)
{
    return rtl::StrToCurr(fnWithoutCommas(s)).ToExtended();
}

rtl::Currency fn::StrToCurrDef(const QString& s, rtl::Currency DefaultVal)
{
    try {
        return rtl::StrToCurr(fnWithoutCommas(s));
    } catch (const rtl::EConvertError&) {
        return DefaultVal;
    }
}

// Shows three decimals when the third one counts and two otherwise: 1.255 stays, 1.250 becomes
// 1.25. One zero at most is cut, so 1.200 ends as 1.20.
QString fn::FormatCurrencyForCellularBilling(rtl::Currency Value)
{
    QString s = rtl::FormatCurr(QStringLiteral("#,##0.000"), Value);
    if (s.endsWith(u'0')) s.chop(1);
    return s;
}

QString fn::GetFormatSize(std::uint32_t AValue, TOrvoBytesFormattedType FormatType)
{
    try {
        // The enumeration's ordinal is the power of 1024, so the order of its members matters.
        // With ordinal 1, 1536 bytes give 1.5; the caller adds the unit.
        const long double value = AValue / std::pow(1024.0L, int(FormatType));
        return rtl::FormatFloat(QStringLiteral("#,##0.#"), value);
    } catch (const std::exception&) {
        return QStringLiteral("0");
    }
}

QString fn::ConvertBytes(std::uint32_t Bytes, const QString& Format)
{
    if (Bytes < 1024) return rtl::FormatFloat(Format, Bytes) + QStringLiteral(" B");
    // The limits are one below 1024² and 1024³, so exactly 1048576 bytes already shows as 1 MiB. A
    // 32-bit count stays below 4 GiB, which is why no larger unit follows.
    if (Bytes <= 1048575) return rtl::FormatFloat(Format, Bytes / 1024.0L) + QStringLiteral(" kiB");
    if (Bytes <= 1073741823) return rtl::FormatFloat(Format, Bytes / 1048576.0L) + QStringLiteral(" MiB");
    return rtl::FormatFloat(Format, Bytes / 1073741824.0L) + QStringLiteral(" GiB");
}

// Text that does not parse counts as 0. The amount passes through the same TruncCents as in
// SetEditAmount, so both sides agree on the cents.
rtl::Currency fn::GetEditAmount(const QLineEdit* AEdit)
{
    return StrToCurrDef(AEdit->text(), rtl::Currency(0)).TruncCents();
}

void fn::SetEditAmount(QLineEdit* AEdit, rtl::Currency AValue)
{
    QString text;
    try {
        text = rtl::CurrToStrF(AValue.TruncCents(), 2);
    } catch (const std::exception&) {
        text = QStringLiteral("0.00");
    }
    AEdit->setText(text);
    ui::SelectAllOnEntry(*AEdit);
}

// ---- variant and enumeration conversions

QVariant fn::IfThen(bool ACondition, const QVariant& ATrue, const QVariant& AFalse)
{
    return ACondition ? ATrue : AFalse;
}

bool fn::IsIntegerInList(int AnInt, const QList<int>& List)
{
    return List.contains(AnInt);
}

// The words True and False are matched first, in any case; other text must read as a number, and
// non-zero is true. Null or unreadable input gives false without an error.
bool fn::VarToBool(const QVariant& V)
{
    if (!V.isValid() || V.isNull()) return false;
    if (V.typeId() == QMetaType::Bool) return V.toBool();
    if (V.typeId() == QMetaType::QString) {
        const QString s = V.toString().trimmed();
        if (s.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) return true;
        if (s.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0) return false;
    }
    long double v = 0;
    return fnVarToExtended(V, v) && v != 0;
}

// Null or empty gives emptyval; unreadable or out of range gives errorval. Fractions are rounded,
// with halves to even by default, so 2.5 gives 2. A Bool true arrives as -1.
int fn::VarToIntDef(const QVariant& V, int emptyval, int errorval)
{
    if (fnVarIsNullOrEmpty(V)) return emptyval;
    long double v = 0;
    if (!fnVarToExtended(V, v)) return errorval;
    v = std::nearbyint(v);
    // Written as a negated range test so that NaN, which fails both comparisons, also ends in
    // errorval instead of reaching the cast.
    if (!(v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max())) return errorval;
    return int(v);
}

double fn::VarToFloatDef(const QVariant& V, double emptyval, double errorval)
{
    if (fnVarIsNullOrEmpty(V)) return emptyval;
    long double v = 0;
    if (!fnVarToExtended(V, v)) return errorval;
    return double(v);
}

// Def covers null and empty input; an unreadable or out-of-range value gives -1.
std::int64_t fn::VarToInt64Def(const QVariant& V, std::int64_t Def)
{
    const double v = std::nearbyint(VarToFloatDef(V, double(Def), -1));
    // The upper bound is excluded because 2^63 itself does not fit, while -2^63 does.
    if (!(v >= -9.2233720368547758e18 && v < 9.2233720368547758e18)) return -1;
    return std::int64_t(v);
}

// Failure comes back as display text, not as an exception, so the result is meant for showing and
// not for parsing back.
QString fn::VariantToStdDate(const QVariant& DT, const QString& Format)
{
    if (fnVarIsNullOrEmpty(DT)) return {};
    rtl::TDateTime dt;
    if (!fnVarToDateTime(DT, dt)) return QStringLiteral("<invalid date/time>");
    return rtl::FormatDateTime(Format.isEmpty() ? QStringLiteral("yyyy/mm/dd") : Format, dt);
}

QString fn::VariantToNumber(const QVariant& number, const QString& Format)
{
    if (fnVarIsNullOrEmpty(number)) return {};
    long double v = 0;
    if (!fnVarToExtended(number, v)) return QStringLiteral("<invalid number>");
    return rtl::FormatFloat(Format, v);
}

// -1 stands for "no value" and becomes an invalid variant; other integers, 0 included, pass
// through.
QVariant fn::DbIntToVariant(int AnInteger)
{
    return AnInteger == -1 ? QVariant() : QVariant(AnInteger);
}

// An empty string is a value here and is kept, unlike in the VarTo...Def functions.
QVariant fn::ReplaceNullWith(const QVariant& Value, const QVariant& Replacement)
{
    return (!Value.isValid() || Value.isNull()) ? Replacement : Value;
}

QString fn::BoolToStr(bool ABoolean)
{
    return ABoolean ? QStringLiteral("True") : QStringLiteral("False");
}

int fn::CompareValue(bool A, bool B)
{
    return A == B ? 0 : (A ? 1 : -1);
}

// The grey middle state maps to -1. The throw after the switch catches a number cast to the
// enumeration that matches no member.
TNullBoolean fn::CheckBoxStateToTNullBoolean(Qt::CheckState Value)
{
    switch (Value) {
    case Qt::Unchecked: return 0;
    case Qt::Checked: return 1;
    case Qt::PartiallyChecked: return -1;
    }
    throw EOrvoException(QStringLiteral("fn.CheckBoxStateToTNullBoolean: invalid Value (TNullBoolean)"));
}

// Yes is 0 and No is 1, the reverse of the usual boolean numbers. IntToYesNoBoth is the inverse,
// so the two switches must change together.
int fn::YesNoBothToInt(TOrvoYesNoBoth Value)
{
    switch (Value) {
    case TOrvoYesNoBoth::ynbYes: return 0;
    case TOrvoYesNoBoth::ynbNo: return 1;
    case TOrvoYesNoBoth::ynbBoth: return 2;
    }
    throw rtl::EConvertError(QStringLiteral("Cannot convert unknown TOrvoYesNoBoth to Integer"));
}

TOrvoYesNoBoth fn::IntToYesNoBoth(int Value)
{
    switch (Value) {
    case 0: return TOrvoYesNoBoth::ynbYes;
    case 1: return TOrvoYesNoBoth::ynbNo;
    case 2: return TOrvoYesNoBoth::ynbBoth;
    default: break;
    }
    throw rtl::EConvertError(QStringLiteral("Cannot convert \"%1\" to TOrvoYesNoBoth").arg(Value));
}

// ---- time spans and SMS parts

namespace {

// A count that is not negative, written at once: a bill prints one a call.
QString HoursMinutesSeconds(int Seconds, bool Trim)
{
    char buf[24];
    char* p = buf + sizeof buf;
    const auto two = [&p](int v) {
        *--p = char('0' + v % 10);
        *--p = char('0' + v / 10);
    };
    const int h = Seconds / 3600, m = Seconds % 3600 / 60;
    two(Seconds % 60);
    *--p = ':';
    if (Trim && h == 0) {
        if (m >= 10)
            two(m);
        else
            *--p = char('0' + m);
    } else {
        two(m);
        *--p = ':';
        int rest = h;
        // The loop runs at least once, so zero hours still write a digit, which the untrimmed form
        // then pads to "00".
        do {
            *--p = char('0' + rest % 10);
            rest /= 10;
        } while (rest);
        if (!Trim && h < 10)
            *--p = '0';
    }
    return QString::fromLatin1(p, buf + sizeof buf - p);
}

} // namespace

QString fn::SecondsToStrHMS(int ASeconds, bool Trim)
{
    if (ASeconds >= 0)
        return HoursMinutesSeconds(ASeconds, Trim);
    const int h = ASeconds / 3600;
    const int m = (ASeconds % 3600) / 60;
    const int s = ASeconds % 60;
    if (!Trim) return fnPad2(h) + u':' + fnPad2(m) + u':' + fnPad2(s);
    if (h <= 0) return QString::number(m) + u':' + fnPad2(s);
    return QString::number(h) + u':' + fnPad2(m) + u':' + fnPad2(s);
}

QString fn::SecondsToSMSMessageParts(int ASeconds)
{
    if (ASeconds >= 0 && ASeconds <= 59) return QString::number(ASeconds);
    if (ASeconds % 60 == 0) return QString::number(ASeconds / 60);
    return QStringLiteral("??");
}

// Adds the unused share of the first month, the whole months between and the used share of the
// last. From 16 January to 1 March, both at midnight, that is 16/31 + 1 + 0, about 1.52. Reversed
// dates give the negated result.
double fn::DecimalMonthsBetweenDates(rtl::TDateTime DT1, rtl::TDateTime DT2)
{
    if (DT1.Value > DT2.Value) return -DecimalMonthsBetweenDates(DT2, DT1);
    const rtl::TDateTime s1 = rtl::StartOfTheMonth(DT1);
    const rtl::TDateTime n1 = rtl::IncMonth(s1, 1);
    const double l1 = double(rtl::SecondsBetween(s1, n1));
    const double r1 = double(rtl::SecondsBetween(DT1, n1));
    const rtl::TDateTime s2 = rtl::StartOfTheMonth(DT2);
    const double l2 = double(rtl::SecondsBetween(s2, rtl::IncMonth(s2, 1)));
    const double e2 = double(rtl::SecondsBetween(s2, DT2));
    // Within one month the shares at both ends would overlap, so the span is divided by that
    // month's length directly.
    if (rtl::SameDateTime(s1, s2)) return double(rtl::SecondsBetween(DT1, DT2)) / l1;
    // 30.4375 is 365.25 / 12, the mean month in days. Both ends are month starts, so rounding
    // absorbs the uneven lengths: 28 days give 0.92, hence 1.
    const double w = std::nearbyint(std::fabs(s2.Value - n1.Value) / 30.4375);
    return w + r1 / l1 + e2 / l2;
}
