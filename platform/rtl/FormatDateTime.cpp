// Date and time text: FormatDateTime and the StrToDate family.
#include "Exception.h"
#include "Format.h"

namespace rtl {

namespace {

struct DateParts {
    TSystemTime T;
    int Dow = 1;   // 1 = Sunday
};

// Appends v with leading zeros to `width`, straight into the text: grids and
// exports format every date cell.
void AppendPadded(QString& out, int v, int width)
{
    if (v < 0) {
        out += QString::number(v).rightJustified(width, QLatin1Char('0'));
        return;
    }
    char16_t buf[12];
    int len = 0;
    do {
        buf[len++] = char16_t(u'0' + v % 10);
        v /= 10;
    } while (v != 0);
    for (int i = len; i < width; ++i)
        out += QLatin1Char('0');
    while (len > 0)
        out += QChar(buf[--len]);
}

void AppendRepeated(QString& out, QChar c, int count)
{
    for (int i = 0; i < count; ++i)
        out += c;
}

char16_t Upper(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 'a' && u <= 'z') ? char16_t(u - 32) : u;
}

bool StartsWithNoCase(const QString& s, int pos, const char* what)
{
    return QStringView(s).mid(pos).startsWith(QLatin1String(what), Qt::CaseInsensitive);
}

// Whether an am/pm marker follows before the next hour specifier.
bool TwelveHourAhead(const QString& fmt, int pos)
{
    bool quoted = false;
    for (; pos < fmt.size(); ++pos) {
        const char16_t c = fmt[pos].unicode();
        if (c == '\'' || c == '"') {
            quoted = !quoted;
        } else if (!quoted && (c == 'a' || c == 'A')) {
            return StartsWithNoCase(fmt, pos, "am/pm") || StartsWithNoCase(fmt, pos, "a/p") ||
                   StartsWithNoCase(fmt, pos, "ampm");
        } else if (!quoted && (c == 'h' || c == 'H')) {
            return false;
        }
    }
    return false;
}

void AppendFormat(QString& out, const QString& fmt, const DateParts& p, const TFormatSettings& fs, int level)
{
    const TSystemTime& t = p.T;
    char16_t lastToken = 0;
    const int len = int(fmt.size());
    int i = 0;
    while (i < len) {
        const QChar ch = fmt[i];
        int count = 1;
        while (i + count < len && fmt[i + count] == ch)
            ++count;
        char16_t token = Upper(ch);
        if (token >= 'A' && token <= 'Z') {
            // m right after an hour is the minute; 'M' and 'H' (the settings'
            // own spelling) read as the same letters.
            if (token == 'M' && lastToken == 'H')
                token = 'N';
            lastToken = token;
        }
        switch (token) {
        case 'Y':
            AppendPadded(out, count <= 2 ? t.Year % 100 : t.Year, count <= 2 ? 2 : 4);
            break;
        case 'M':
            if (t.Month < 1)
                out += QStringLiteral("0");
            else if (count <= 2)
                AppendPadded(out, t.Month, count);
            else if (count == 3)
                out += fs.ShortMonthNames.value(t.Month - 1);
            else
                out += fs.LongMonthNames.value(t.Month - 1);
            break;
        case 'D':
            if (count <= 2)
                AppendPadded(out, t.Day, count);
            else if (count == 3)
                out += fs.ShortDayNames.value(p.Dow - 1);
            else if (count == 4)
                out += fs.LongDayNames.value(p.Dow - 1);
            else if (level < 2)
                AppendFormat(out, count == 5 ? fs.ShortDateFormat : fs.LongDateFormat, p, fs, level + 1);
            break;
        case 'H': {
            int h = t.Hour;
            if (TwelveHourAhead(fmt, i + count)) {
                if (h == 0)
                    h = 12;
                else if (h > 12)
                    h -= 12;
            }
            AppendPadded(out, h, std::min(count, 2));
            break;
        }
        case 'N':
            AppendPadded(out, t.Minute, std::min(count, 2));
            break;
        case 'S':
            AppendPadded(out, t.Second, std::min(count, 2));
            break;
        case 'Z':
            AppendPadded(out, t.MSec, std::min(count, 3));
            break;
        case 'T':
            if (level < 2)
                AppendFormat(out, count == 1 ? fs.ShortTimeFormat : fs.LongTimeFormat, p, fs, level + 1);
            break;
        case 'C':
            if (level < 2) {
                AppendFormat(out, fs.ShortDateFormat, p, fs, level + 1);
                if (t.Hour || t.Minute || t.Second || t.MSec) {
                    out += QLatin1Char(' ');
                    AppendFormat(out, fs.LongTimeFormat, p, fs, level + 1);
                }
            }
            break;
        case 'A':
            count = 1;
            if (StartsWithNoCase(fmt, i, "am/pm")) {
                out += fmt.mid(t.Hour >= 12 ? i + 3 : i, 2);
                count = 5;
            } else if (StartsWithNoCase(fmt, i, "a/p")) {
                out += fmt[t.Hour >= 12 ? i + 2 : i];
                count = 3;
            } else if (StartsWithNoCase(fmt, i, "ampm")) {
                out += t.Hour >= 12 ? fs.TimePMString : fs.TimeAMString;
                count = 4;
            } else {
                out += ch;
            }
            break;
        case '/':
            AppendRepeated(out, fs.DateSeparator, count);
            break;
        case ':':
            AppendRepeated(out, fs.TimeSeparator, count);
            break;
        case '\'':
        case '"': {
            const int end = int(fmt.indexOf(ch, i + 1));
            out += fmt.mid(i + 1, end < 0 ? -1 : end - i - 1);
            count = (end < 0 ? len : end + 1) - i;
            break;
        }
        default:
            AppendRepeated(out, ch, count);
            break;
        }
        i += count;
    }
}

DateParts PartsOf(TDateTime dt)
{
    DateParts p;
    p.T = DecodeDateTime(dt);
    p.Dow = DayOfWeek(dt);
    return p;
}

// ---- parsing

enum class DateOrder { MDY, DMY, YMD };

DateOrder OrderOf(const QString& shortDateFormat)
{
    for (const QChar c : shortDateFormat) {
        switch (Upper(c)) {
        case 'Y': return DateOrder::YMD;
        case 'M': return DateOrder::MDY;
        case 'D': return DateOrder::DMY;
        default: break;
        }
    }
    return DateOrder::MDY;
}

struct Scanner {
    const QString& S;
    int Pos = 0;

    bool AtEnd() const { return Pos >= S.size(); }
    bool Blanks()
    {
        const int start = Pos;
        while (Pos < S.size() && S[Pos] == QLatin1Char(' '))
            ++Pos;
        return Pos > start;
    }
    bool Char(QChar c)
    {
        if (Pos < S.size() && S[Pos] == c) {
            ++Pos;
            return true;
        }
        return false;
    }
    // Up to four digits, as the original read a date or time number.
    bool Number(int& value, int& length)
    {
        value = 0;
        length = 0;
        while (Pos < S.size() && S[Pos].unicode() >= '0' && S[Pos].unicode() <= '9' && length < 4) {
            value = value * 10 + (S[Pos].unicode() - '0');
            ++length;
            ++Pos;
        }
        return length > 0;
    }
    bool Text(const QString& what)
    {
        if (!what.isEmpty() && QStringView(S).mid(Pos).startsWith(what, Qt::CaseInsensitive)) {
            Pos += int(what.size());
            return true;
        }
        return false;
    }
};

bool ScanDate(Scanner& sc, TDateTime& out, const TFormatSettings& fs)
{
    sc.Blanks();
    int n1, n2, n3, l1, l2, l3 = 0;
    if (!sc.Number(n1, l1) || !sc.Char(fs.DateSeparator) || !sc.Number(n2, l2))
        return false;
    const DateOrder order = OrderOf(fs.ShortDateFormat);
    int y, m, d, yearLen;
    if (sc.Char(fs.DateSeparator)) {
        if (!sc.Number(n3, l3))
            return false;
        switch (order) {
        case DateOrder::MDY: y = n3; yearLen = l3; m = n1; d = n2; break;
        case DateOrder::DMY: y = n3; yearLen = l3; m = n2; d = n1; break;
        default: y = n1; yearLen = l1; m = n2; d = n3; break;
        }
    } else {
        // Day and month only: the current year.
        y = YearOf(Now());
        yearLen = 4;
        if (order == DateOrder::DMY) {
            d = n1;
            m = n2;
        } else {
            m = n1;
            d = n2;
        }
    }
    if (yearLen <= 2) {
        const int base = YearOf(Now()) - fs.TwoDigitYearCenturyWindow;
        y += base / 100 * 100;
        if (fs.TwoDigitYearCenturyWindow > 0 && y < base)
            y += 100;
    }
    return TryEncodeDate(y, m, d, out);
}

bool ScanTime(Scanner& sc, TDateTime& out, const TFormatSettings& fs)
{
    sc.Blanks();
    int h, n = 0, s = 0, ms = 0, l;
    if (!sc.Number(h, l))
        return false;
    if (sc.Char(fs.TimeSeparator)) {
        if (!sc.Number(n, l))
            return false;
        if (sc.Char(fs.TimeSeparator)) {
            if (!sc.Number(s, l))
                return false;
            if (sc.Char(fs.DecimalSeparator) && !sc.Number(ms, l))
                return false;
        }
    }
    sc.Blanks();
    int baseHour = -1;
    if (sc.Text(fs.TimeAMString) || sc.Text(QStringLiteral("AM")))
        baseHour = 0;
    else if (sc.Text(fs.TimePMString) || sc.Text(QStringLiteral("PM")))
        baseHour = 12;
    if (baseHour >= 0) {
        if (h == 0 || h > 12)
            return false;
        if (h == 12)
            h = 0;
        h += baseHour;
    }
    sc.Blanks();
    return TryEncodeTime(h, n, s, ms, out);
}

TDateTime Join(TDateTime date, TDateTime time)
{
    return TDateTime(date.Value >= 0 ? date.Value + time.Value : date.Value - time.Value);
}

} // namespace

QString FormatDateTime(const QString& format, TDateTime dt, const TFormatSettings& fs)
{
    QString out;
    out.reserve(32);
    AppendFormat(out, format.isEmpty() ? QStringLiteral("c") : format, PartsOf(dt), fs, 0);
    return out;
}

QString DateToStr(TDateTime dt, const TFormatSettings& fs) { return FormatDateTime(QStringLiteral("ddddd"), dt, fs); }
QString TimeToStr(TDateTime dt, const TFormatSettings& fs) { return FormatDateTime(QStringLiteral("tt"), dt, fs); }
QString DateTimeToStr(TDateTime dt, const TFormatSettings& fs) { return FormatDateTime(QStringLiteral("c"), dt, fs); }

bool TryStrToDate(const QString& s, TDateTime& out, const TFormatSettings& fs)
{
    Scanner sc{s};
    TDateTime d;
    if (!ScanDate(sc, d, fs))
        return false;
    sc.Char(fs.DateSeparator);
    sc.Blanks();
    if (!sc.AtEnd())
        return false;
    out = d;
    return true;
}

bool TryStrToTime(const QString& s, TDateTime& out, const TFormatSettings& fs)
{
    Scanner sc{s};
    TDateTime t;
    if (!ScanTime(sc, t, fs) || !sc.AtEnd())
        return false;
    out = t;
    return true;
}

bool TryStrToDateTime(const QString& s, TDateTime& out, const TFormatSettings& fs)
{
    Scanner sc{s};
    TDateTime d, t;
    if (ScanDate(sc, d, fs)) {
        sc.Char(fs.DateSeparator);
        const bool blank = sc.Blanks();
        if (sc.AtEnd()) {
            out = d;
            return true;
        }
        if (blank && ScanTime(sc, t, fs) && sc.AtEnd()) {
            out = Join(d, t);
            return true;
        }
    }
    return TryStrToTime(s, out, fs);
}

TDateTime StrToDate(const QString& s, const TFormatSettings& fs)
{
    TDateTime r;
    if (!TryStrToDate(s, r, fs))
        throw EConvertError(QStringLiteral("'%1' is not a valid date").arg(s));
    return r;
}

TDateTime StrToTime(const QString& s, const TFormatSettings& fs)
{
    TDateTime r;
    if (!TryStrToTime(s, r, fs))
        throw EConvertError(QStringLiteral("'%1' is not a valid time").arg(s));
    return r;
}

TDateTime StrToDateTime(const QString& s, const TFormatSettings& fs)
{
    TDateTime r;
    if (!TryStrToDateTime(s, r, fs))
        throw EConvertError(QStringLiteral("'%1' is not a valid date and time").arg(s));
    return r;
}

TDateTime StrToDateDef(const QString& s, TDateTime def, const TFormatSettings& fs)
{
    TDateTime r;
    return TryStrToDate(s, r, fs) ? r : def;
}

TDateTime StrToDateTimeDef(const QString& s, TDateTime def, const TFormatSettings& fs)
{
    TDateTime r;
    return TryStrToDateTime(s, r, fs) ? r : def;
}

} // namespace rtl
