// Date and time text: FormatDateTime and the StrToDate family.
#include "Exception.h"
#include "Format.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace rtl {

namespace {

// Filled once per FormatDateTime call and passed by reference into the nested formats, so the
// value is decoded a single time.
struct DateParts {
    TSystemTime T;
    TDateTime Value;
    int Dow() const { return DayOfWeek(Value); }   // 1 = Sunday; only day names need it
};

// Appends v with leading zeros to `width`, straight into the text: grids and
// exports format every date cell.
void AppendPadded(QString& out, int v, int width)
{
    // A negative v would give negative remainders in the digit loop, and a width above 12 would
    // not fit the buffer; both take the slower way.
    if (v < 0 || width > 12) {
        out += QString::number(v).rightJustified(width, QLatin1Char('0'));
        return;
    }
    // Written backwards into a buffer wide enough for any int and its padding, then appended at once.
    char16_t buf[12];
    char16_t* p = buf + sizeof buf / sizeof buf[0];
    char16_t* const end = p;
    // do-while, so that 0 still writes one digit. 7 with width 2 writes '7', then the padding '0',
    // giving "07". A number longer than the width is kept whole.
    do {
        *--p = char16_t(u'0' + v % 10);
        v /= 10;
    } while (v != 0);
    while (end - p < width)
        *--p = u'0';
    out.append(reinterpret_cast<const QChar*>(p), end - p);
}

void AppendRepeated(QString& out, QChar c, int count)
{
    for (int i = 0; i < count; ++i)
        out += c;
}

// Only the ASCII letters change. Other letters come back as they are, so the format parser copies
// them as literal text.
char16_t Upper(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 'a' && u <= 'z') ? char16_t(u - 32) : u;
}

// `what` must be Latin-1 text. At the end of the string the view is empty and nothing matches.
bool StartsWithNoCase(const QString& s, int pos, const char* what)
{
    return QStringView(s).mid(pos).startsWith(QLatin1String(what), Qt::CaseInsensitive);
}

// Whether an am/pm marker follows before the next hour specifier.
bool TwelveHourAhead(const QString& fmt, int pos)
{
    // The first unquoted 'a' settles it, even if it starts no marker. In "hh:nn am/pm" the hour is
    // on the 12-hour clock; in "h hh am/pm" only the second hour is, since the scan for the first
    // one stops at the next 'h'.
    bool quoted = false;
    for (; pos < fmt.size(); ++pos) {
        const char16_t c = fmt[pos].unicode();
        if (c == '\'' || c == '"') {
            quoted = !quoted;
        } else if (!quoted && (c == 'a' || c == 'A')) {
            // True only for the three spellings that ParseDateFormat also turns into a marker
            // step; the two lists must stay in step.
            return StartsWithNoCase(fmt, pos, "am/pm") || StartsWithNoCase(fmt, pos, "a/p") ||
                   StartsWithNoCase(fmt, pos, "ampm");
        } else if (!quoted && (c == 'h' || c == 'H')) {
            return false;
        }
    }
    return false;
}

// A format text read once into the steps that write it: a bill or a grid
// formats every date of a column with the same few formats. What the
// settings give (separators, names, the nested formats) is read when written,
// so one parse serves any settings.
struct DateStep {
    enum Kind : std::uint8_t {
        Literal, Year2, Year4, MonthNumber, MonthShort, MonthLong, DayNumber, DayShort, DayLong, Hour, Minute, Second,
        MSec, DateSeparator, TimeSeparator, AmPmFixed, AmPmSettings, ShortDate, LongDate, ShortTime, LongTime, DateAndTime
    };
    Kind K = Literal;
    int Count = 0;          // digits, or separators repeated
    bool Twelve = false;    // an hour on the 12-hour clock
    QString Text;           // a literal, or the morning marker
    QString AfterNoon;      // the afternoon marker
};

// Steps together with the text they were read from, which is the key ParsedDate looks them up by.
struct ParsedDateFormat {
    QString Format;
    std::vector<DateStep> Steps;
};

// Text next to a literal is joined to it, so a run of plain characters costs one step when
// written. Empty text, as from '', adds nothing.
void AddLiteral(std::vector<DateStep>& steps, QStringView text)
{
    if (text.isEmpty())
        return;
    if (!steps.empty() && steps.back().K == DateStep::Literal)
        steps.back().Text += text;
    else
        steps.push_back({DateStep::Literal, 0, false, text.toString(), {}});
}

// Reads the format in runs of one repeated character, where the length of the run picks the form.
// "dd/mm/yyyy" becomes day number, date separator, month number, date separator, four-digit year.
// A run compares characters exactly, so "Mm" is two runs. By the end of the switch `count` must be
// the number of characters used up, because the loop advances by it.
std::vector<DateStep> ParseDateFormat(const QString& fmt)
{
    std::vector<DateStep> steps;
    const auto add = [&](DateStep::Kind k, int count = 0, bool twelve = false) { steps.push_back({k, count, twelve, {}, {}}); };
    // The last letter token seen. Separators do not change it, so in "hh:mm" the colon does not
    // hide the hour from the m.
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
            // Stored after the change to 'N', so in "hh:mm mm" the first mm is the minute and the
            // second one the month.
            lastToken = token;
        }
        switch (token) {
        case 'Y': add(count <= 2 ? DateStep::Year2 : DateStep::Year4); break;
        case 'M': add(count <= 2 ? DateStep::MonthNumber : count == 3 ? DateStep::MonthShort : DateStep::MonthLong, count); break;
        case 'D':
            // One or two d give the number, three the short name, four the long name, five the
            // settings' short date and six or more the long date. DateToStr relies on the five.
            add(count <= 2   ? DateStep::DayNumber
                : count == 3 ? DateStep::DayShort
                : count == 4 ? DateStep::DayLong
                : count == 5 ? DateStep::ShortDate
                             : DateStep::LongDate,
                count);
            break;
        // The marker comes later in the text than the hour, so the clock has to be settled by
        // looking ahead from the end of this run.
        case 'H': add(DateStep::Hour, std::min(count, 2), TwelveHourAhead(fmt, i + count)); break;
        case 'N': add(DateStep::Minute, std::min(count, 2)); break;
        case 'S': add(DateStep::Second, std::min(count, 2)); break;
        // The count is only a minimum width: 7 milliseconds print as "7" under z and as "007"
        // under zzz.
        case 'Z': add(DateStep::MSec, std::min(count, 3)); break;
        case 'T': add(count == 1 ? DateStep::ShortTime : DateStep::LongTime); break;
        case 'C': add(DateStep::DateAndTime); break;
        case 'A':
            // The length of a run of 'a' means nothing here; each branch sets how much its marker
            // uses up.
            count = 1;
            if (StartsWithNoCase(fmt, i, "am/pm")) {
                // Both halves are copied from the format, so their letter case is kept: "AM/PM"
                // writes AM or PM, "am/pm" writes am or pm. The text after the slash starts three
                // characters in.
                steps.push_back({DateStep::AmPmFixed, 0, false, fmt.mid(i, 2), fmt.mid(i + 3, 2)});
                count = 5;
            } else if (StartsWithNoCase(fmt, i, "a/p")) {
                steps.push_back({DateStep::AmPmFixed, 0, false, QString(fmt[i]), QString(fmt[i + 2])});
                count = 3;
            } else if (StartsWithNoCase(fmt, i, "ampm")) {
                // This spelling takes its texts from the settings when the step is written.
                add(DateStep::AmPmSettings);
                count = 4;
            } else {
                AddLiteral(steps, QStringView(&fmt.constData()[i], 1));
            }
            break;
        case '/': add(DateStep::DateSeparator, count); break;
        case ':': add(DateStep::TimeSeparator, count); break;
        case '\'':
        case '"': {
            // Everything up to the matching quote is literal. For 'at' at position 0 the end is 3,
            // the text is two characters long and four are used up. Without a closing quote the
            // rest of the format is literal: the length -1 means "to the end".
            const int end = int(fmt.indexOf(ch, i + 1));
            AddLiteral(steps, QStringView(fmt).mid(i + 1, end < 0 ? -1 : end - i - 1));
            count = (end < 0 ? len : end + 1) - i;
            break;
        }
        // A run with no meaning, letters included, is copied as it stands.
        default: AddLiteral(steps, QStringView(fmt).mid(i, count)); break;
        }
        i += count;
    }
    return steps;
}

// The last few formats parsed on this thread. Shared so that a nested
// format parsed while writing cannot free the steps being written.
std::shared_ptr<const ParsedDateFormat> ParsedDate(const QString& format)
{
    // Eight entries filled in a ring: a new format replaces the one stored longest ago, however
    // often that one is used. Being per thread, the entries need no lock.
    constexpr int Kept = 8;
    thread_local std::shared_ptr<const ParsedDateFormat> kept[Kept];
    thread_local int next = 0;
    for (const auto& p : kept)
        if (p && p->Format == format)
            return p;
    auto parsed = std::make_shared<ParsedDateFormat>();
    // The key is the exact text, so formats that differ only in letter case are parsed separately.
    parsed->Format = format;
    parsed->Steps = ParseDateFormat(format);
    kept[next] = parsed;
    next = (next + 1) % Kept;
    return parsed;
}

// Writes the steps one after another to the end of `out`. The steps for the settings' own formats
// call this function again with a higher level.
void AppendFormat(QString& out, const QString& fmt, const DateParts& p, const TFormatSettings& fs, int level)
{
    const TSystemTime& t = p.T;
    const std::shared_ptr<const ParsedDateFormat> parsed = ParsedDate(fmt);
    for (const DateStep& s : parsed->Steps) {
        switch (s.K) {
        case DateStep::Literal: out += s.Text; break;
        case DateStep::Year2: AppendPadded(out, t.Year % 100, 2); break;
        case DateStep::Year4: AppendPadded(out, t.Year, 4); break;
        case DateStep::MonthNumber:
        case DateStep::MonthShort:
        case DateStep::MonthLong:
            // A month below 1 has no name to look up; every month form then writes a single '0'.
            if (t.Month < 1)
                out += QLatin1Char('0');
            else if (s.K == DateStep::MonthNumber)
                AppendPadded(out, t.Month, s.Count);
            else
                out += (s.K == DateStep::MonthShort ? fs.ShortMonthNames : fs.LongMonthNames).value(t.Month - 1);
            break;
        case DateStep::DayNumber: AppendPadded(out, t.Day, s.Count); break;
        // Dow() counts from 1 for Sunday, so the name lists must start with Sunday at index 0.
        case DateStep::DayShort: out += fs.ShortDayNames.value(p.Dow() - 1); break;
        case DateStep::DayLong: out += fs.LongDayNames.value(p.Dow() - 1); break;
        case DateStep::Hour: {
            int h = t.Hour;
            // On the 12-hour clock 0 becomes 12, 13 becomes 1, and 12 stays as it is.
            if (s.Twelve) {
                if (h == 0)
                    h = 12;
                else if (h > 12)
                    h -= 12;
            }
            AppendPadded(out, h, s.Count);
            break;
        }
        case DateStep::Minute: AppendPadded(out, t.Minute, s.Count); break;
        case DateStep::Second: AppendPadded(out, t.Second, s.Count); break;
        case DateStep::MSec: AppendPadded(out, t.MSec, s.Count); break;
        case DateStep::DateSeparator: AppendRepeated(out, fs.DateSeparator, s.Count); break;
        case DateStep::TimeSeparator: AppendRepeated(out, fs.TimeSeparator, s.Count); break;
        case DateStep::AmPmFixed: out += t.Hour >= 12 ? s.AfterNoon : s.Text; break;
        case DateStep::AmPmSettings: out += t.Hour >= 12 ? fs.TimePMString : fs.TimeAMString; break;
        case DateStep::ShortDate:
        case DateStep::LongDate:
            // The top format is level 0, so formats may nest two deep and a deeper reference
            // writes nothing. This ends the recursion when a ShortDateFormat itself contains
            // "ddddd".
            if (level < 2)
                AppendFormat(out, s.K == DateStep::ShortDate ? fs.ShortDateFormat : fs.LongDateFormat, p, fs, level + 1);
            break;
        case DateStep::ShortTime:
        case DateStep::LongTime:
            if (level < 2)
                AppendFormat(out, s.K == DateStep::ShortTime ? fs.ShortTimeFormat : fs.LongTimeFormat, p, fs, level + 1);
            break;
        case DateStep::DateAndTime:
            if (level < 2) {
                AppendFormat(out, fs.ShortDateFormat, p, fs, level + 1);
                // At exactly midnight only the date is written, without the blank.
                if (t.Hour || t.Minute || t.Second || t.MSec) {
                    out += QLatin1Char(' ');
                    AppendFormat(out, fs.LongTimeFormat, p, fs, level + 1);
                }
            }
            break;
        }
    }
}

DateParts PartsOf(TDateTime dt)
{
    DateParts p;
    p.T = DecodeDateTime(dt);
    p.Value = dt;
    return p;
}

// ---- parsing

enum class DateOrder { MDY, DMY, YMD };

// The first y, m or d in the format decides the order: "dd/mm/yyyy" is DMY, "yyyy-mm-dd" is YMD. A
// format with none of them reads as MDY.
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

// A cursor over the text being parsed. It keeps a reference, so the text must outlive it. A method
// that returns false leaves Pos where it was, which lets callers try one thing after another.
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
        // The limit also keeps the value at 9999 or below. A fifth digit stays in the text and has
        // to be dealt with by whatever is read next.
        while (Pos < S.size() && S[Pos].unicode() >= '0' && S[Pos].unicode() <= '9' && length < 4) {
            value = value * 10 + (S[Pos].unicode() - '0');
            ++length;
            ++Pos;
        }
        return length > 0;
    }
    bool Text(const QString& what)
    {
        // Empty text would match everywhere, so an unset am or pm string must not count as found.
        if (!what.isEmpty() && QStringView(S).mid(Pos).startsWith(what, Qt::CaseInsensitive)) {
            Pos += int(what.size());
            return true;
        }
        return false;
    }
};

// On failure the scanner is left somewhere inside the text, so a caller that wants to try another
// reading starts with a new one.
bool ScanDate(Scanner& sc, TDateTime& out, const TFormatSettings& fs)
{
    sc.Blanks();
    int n1, n2, n3, l1, l2, l3 = 0;
    if (!sc.Number(n1, l1) || !sc.Char(fs.DateSeparator) || !sc.Number(n2, l2))
        return false;
    const DateOrder order = OrderOf(fs.ShortDateFormat);
    int y, m, d, yearLen;
    // A second separator promises a third number: "3/4" is a date in the current year, "3/4/" is
    // refused.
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
            // MDY and YMD both put the month before the day, so they share this branch.
            m = n1;
            d = n2;
        }
    }
    // The digits typed count, not the value: "0005" is year 5, while "05" gets a century.
    if (yearLen <= 2) {
        // Picks the century so that the year falls in the hundred years starting at `base`. In
        // 2030 with a window of 50 the base is 1980: 85 becomes 1985, while 75 becomes 1975, lies
        // below the base and moves to 2075. With a window of 0 every year stays in the current
        // century.
        const int base = YearOf(Now()) - fs.TwoDigitYearCenturyWindow;
        y += base / 100 * 100;
        if (fs.TwoDigitYearCenturyWindow > 0 && y < base)
            y += 100;
    }
    return TryEncodeDate(y, m, d, out);
}

// Only the hour is required: "7", "7:30", "7:30:15" and "7:30:15.250" are all read. A separator
// must be followed by a number.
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
            // The digits are read as a count of milliseconds and not as a fraction: ".250" is 250
            // and ".5" is 5.
            if (sc.Char(fs.DecimalSeparator) && !sc.Number(ms, l))
                return false;
        }
    }
    sc.Blanks();
    // -1 means no marker was found and the hour is taken on the 24-hour clock.
    int baseHour = -1;
    // The settings' own text is tried first, then the plain English one, so both are understood
    // under any settings.
    if (sc.Text(fs.TimeAMString) || sc.Text(QStringLiteral("AM")))
        baseHour = 0;
    else if (sc.Text(fs.TimePMString) || sc.Text(QStringLiteral("PM")))
        baseHour = 12;
    if (baseHour >= 0) {
        // With a marker the hour must be 1 to 12. 12 counts as 0 before the half day is added: 12
        // AM is 0, 12 PM is 12 and 3 PM is 15.
        if (h == 0 || h > 12)
            return false;
        if (h == 12)
            h = 0;
        h += baseHour;
    }
    // Blanks at the end are used up here, so callers can test AtEnd() directly.
    sc.Blanks();
    return TryEncodeTime(h, n, s, ms, out);
}

// In a negative TDateTime the fraction still counts forward from midnight, so the time is
// subtracted: day -1 at 06:00 is -1.25, not -0.75.
TDateTime Join(TDateTime date, TDateTime time)
{
    return TDateTime(date.Value >= 0 ? date.Value + time.Value : date.Value - time.Value);
}

} // namespace

QString FormatDateTime(const QString& format, TDateTime dt, const TFormatSettings& fs)
{
    QString out;
    out.reserve(32);
    // An empty format means "c", date and time. Level 0 leaves room for the nested formats that
    // "c" needs.
    AppendFormat(out, format.isEmpty() ? QStringLiteral("c") : format, PartsOf(dt), fs, 0);
    return out;
}

QString DateToStr(TDateTime dt, const TFormatSettings& fs) { return FormatDateTime(QStringLiteral("ddddd"), dt, fs); }
QString TimeToStr(TDateTime dt, const TFormatSettings& fs) { return FormatDateTime(QStringLiteral("tt"), dt, fs); }
// Through "c", a value at exactly midnight gives the date alone.
QString DateTimeToStr(TDateTime dt, const TFormatSettings& fs) { return FormatDateTime(QStringLiteral("c"), dt, fs); }

bool TryStrToDate(const QString& s, TDateTime& out, const TFormatSettings& fs)
{
    Scanner sc{s};
    TDateTime d;
    if (!ScanDate(sc, d, fs))
        return false;
    // One separator may close a full date, as in "3/4/2024/". Anything else left over makes the
    // text invalid.
    sc.Char(fs.DateSeparator);
    sc.Blanks();
    if (!sc.AtEnd())
        return false;
    // `out` is assigned only on success; a failed call leaves the caller's value alone.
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

// Tries a date with an optional time after it, and otherwise reads the whole text again as a time.
// "7:30" fails as a date at the first separator, if that is not a colon, and then succeeds as a
// time.
bool TryStrToDateTime(const QString& s, TDateTime& out, const TFormatSettings& fs)
{
    Scanner sc{s};
    TDateTime d, t;
    if (ScanDate(sc, d, fs)) {
        sc.Char(fs.DateSeparator);
        // The result has to be kept, since the blanks are used up here and ScanTime would find
        // none. Without a blank between them, date and time are not accepted.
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

// The throwing form of TryStrToDate; the message quotes the text as it was given.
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

// Text that cannot be read gives `def`, with no sign to the caller that this happened.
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
