#pragma once
// Formatting and conversion with the original runtime's semantics.
#include "Currency.h"
#include "DateTime.h"
#include <QString>
#include <QStringList>
#include <QVariant>
#include <initializer_list>

namespace rtl {

struct TFormatSettings {
    QChar DecimalSeparator = '.';
    QChar ThousandSeparator = ',';
    int CurrencyDecimals = 2;
    QString CurrencyString = QStringLiteral("R");
    int CurrencyFormat = 0;      // 0 = "$1"
    int NegCurrFormat = 1;       // 1 = "-$1"
    QChar DateSeparator = '/';
    QChar TimeSeparator = ':';
    QString ShortDateFormat = QStringLiteral("yyyy/MM/dd");
    QString LongDateFormat = QStringLiteral("yyyy/MM/dd");
    QString ShortTimeFormat = QStringLiteral("HH:mm");
    QString LongTimeFormat = QStringLiteral("HH:mm:ss");
    QString TimeAMString = QStringLiteral("AM");
    QString TimePMString = QStringLiteral("PM");
    QStringList ShortMonthNames{"Jan","Feb","Mar","Apr","May","Jun","Jul","Aug","Sep","Oct","Nov","Dec"};
    QStringList LongMonthNames{"January","February","March","April","May","June","July","August",
                               "September","October","November","December"};
    QStringList ShortDayNames{"Sun","Mon","Tue","Wed","Thu","Fri","Sat"};
    QStringList LongDayNames{"Sunday","Monday","Tuesday","Wednesday","Thursday","Friday","Saturday"};
    int TwoDigitYearCenturyWindow = 50;
};

// The process format settings (fixed at start-up, see the Conventions).
TFormatSettings& FormatSettings();
// The invariant settings ('.' decimal, no grouping) for locale-independent text.
const TFormatSettings& InvariantFormatSettings();

// ---- numbers
QString IntToStr(std::int64_t v);
QString IntToHex(std::int64_t v, int digits);
int StrToInt(const QString& s);                         // EConvertError: "'x' is not a valid integer value"
std::int64_t StrToInt64(const QString& s);
bool TryStrToInt(const QString& s, int& out);
bool TryStrToInt64(const QString& s, std::int64_t& out);
int StrToIntDef(const QString& s, int def);
std::int64_t StrToInt64Def(const QString& s, std::int64_t def);

// Float masks: '#', '0', '.', ',', 'E+'/'E-'/'e+'/'e-', quoted literals, ';' sections.
QString FormatFloat(const QString& format, long double value, const TFormatSettings& fs = FormatSettings());
QString FormatCurr(const QString& format, Currency value, const TFormatSettings& fs = FormatSettings());
// General format (15 significant digits), as the original FloatToStr.
QString FloatToStr(long double value, const TFormatSettings& fs = FormatSettings());
QString CurrToStrF(Currency value, int digits, const TFormatSettings& fs = FormatSettings()); // ffFixed
long double StrToFloat(const QString& s, const TFormatSettings& fs = FormatSettings()); // EConvertError: "'x' is not a valid floating point value"
bool TryStrToFloat(const QString& s, long double& out, const TFormatSettings& fs = FormatSettings());
bool TryStrToFloat(const QString& s, double& out, const TFormatSettings& fs = FormatSettings());
long double StrToFloatDef(const QString& s, long double def, const TFormatSettings& fs = FormatSettings());

// ---- dates
// Patterns: d dd ddd dddd ddddd dddddd, m mm mmm mmmm (minutes after h), yy yyyy,
// h hh, n nn, s ss, z zzz, t tt, c, am/pm a/p ampm, '/' ':' separators, quoted literals.
// Qt-style "MM" and "HH" in the settings are read as the same letters.
QString FormatDateTime(const QString& format, TDateTime dt, const TFormatSettings& fs = FormatSettings());
QString DateToStr(TDateTime dt, const TFormatSettings& fs = FormatSettings());
QString TimeToStr(TDateTime dt, const TFormatSettings& fs = FormatSettings());
QString DateTimeToStr(TDateTime dt, const TFormatSettings& fs = FormatSettings()); // time only when not midnight
TDateTime StrToDate(const QString& s, const TFormatSettings& fs = FormatSettings());      // EConvertError: "'x' is not a valid date"
TDateTime StrToTime(const QString& s, const TFormatSettings& fs = FormatSettings());      // "'x' is not a valid time"
TDateTime StrToDateTime(const QString& s, const TFormatSettings& fs = FormatSettings());  // "'x' is not a valid date and time"
bool TryStrToDate(const QString& s, TDateTime& out, const TFormatSettings& fs = FormatSettings());
bool TryStrToTime(const QString& s, TDateTime& out, const TFormatSettings& fs = FormatSettings());
bool TryStrToDateTime(const QString& s, TDateTime& out, const TFormatSettings& fs = FormatSettings());
TDateTime StrToDateDef(const QString& s, TDateTime def, const TFormatSettings& fs = FormatSettings());
TDateTime StrToDateTimeDef(const QString& s, TDateTime def, const TFormatSettings& fs = FormatSettings());

// ---- Format: %[index:][-][width][.prec]type with d u e f g n m p s x; %% for '%'.
// Arguments are QVariants (int, qint64, double, QString, rtl::Currency, bool, pointers as qulonglong).
// A missing or mismatched argument raises EConvertError: "Format 'x' invalid or incompatible with argument".
QString Format(const QString& format, const QVariantList& args, const TFormatSettings& fs = FormatSettings());
inline QString Format(const QString& format, std::initializer_list<QVariant> args) {
    return Format(format, QVariantList(args));
}

// ---- text helpers as the original
QString Trim(const QString& s);          // removes chars <= ' ' at both ends
QString TrimLeft(const QString& s);
QString TrimRight(const QString& s);
QString QuotedStr(const QString& s, QChar quote = '\'');
QString AnsiDequotedStr(const QString& s, QChar quote);
bool SameText(const QString& a, const QString& b);
int CompareText(const QString& a, const QString& b);
QString StringOfChar(QChar c, int count);
QString StringReplaceAll(const QString& s, const QString& from, const QString& to, bool ignoreCase = false);
QString BoolToStr(bool b, bool useBoolStrs = false);   // "-1"/"0" or "True"/"False"

} // namespace rtl
