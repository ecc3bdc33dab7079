/*
 * Converts date-times to the program's standard text and back; parsing ends in FmtStrToDateTime,
 * which adjusts a copy of the shared format settings.
 */
#include "un_DataInterface.h"
#include "platform/rtl/Format.h"

static const QString DataInterfaceStdDateTimeFormat = QStringLiteral("yyyy/mm/dd hh:nn:ss");

QString DateTimeToStdStr(rtl::TDateTime Value) { return rtl::FormatDateTime(DataInterfaceStdDateTimeFormat, Value); }

rtl::TDateTime StdStrToDateTime(const QString& Value)
{
    return FmtStrToDateTime(QStringLiteral("yyyy/mm/dd hh:nn:ss"), Value);
}

rtl::TDateTime FmtStrToDateTime(const QString& Format, const QString& Value)
{
    // "yyyy/mm/dd hh:nn:ss" splits at index 10 into date and time formats; without a blank, the
    // time format is empty.
    const int blank = Format.indexOf(QLatin1Char(' '));
    rtl::TFormatSettings fs = rtl::FormatSettings();
    fs.ShortDateFormat = blank < 0 ? Format : Format.left(blank);
    fs.LongTimeFormat = blank < 0 ? QString() : Format.mid(blank + 1);
    fs.ShortTimeFormat = fs.LongTimeFormat;
    if (fs.ShortDateFormat.contains(QLatin1Char('/')))
        fs.DateSeparator = QLatin1Char('/');
    else if (fs.ShortDateFormat.contains(QLatin1Char('-')))
        fs.DateSeparator = QLatin1Char('-');
    return rtl::StrToDateTime(Value, fs);
}
