// fn: comma-separated and CSV lines.
#include "un_functions.h"
#include <QRegularExpression>

namespace {

QString fnCsvQuoted(const QString& s)
{
    QString v = s;
    v.replace(u'"', QStringLiteral("''"));
    return u'"' + v + u'"';
}

// RAII bracket around a string list's updates.
class TFnUpdateBracket {
public:
    // Pairs BeginUpdate with the EndUpdate in the destructor, so the list leaves its update state
    // even if parsing throws.
    explicit TFnUpdateBracket(rtl::TStringList& l) : FList(l) { FList.BeginUpdate(); }
    ~TFnUpdateBracket() { FList.EndUpdate(); }
    // Copying is barred because a copy would call EndUpdate a second time for one BeginUpdate.
    TFnUpdateBracket(const TFnUpdateBracket&) = delete;
    TFnUpdateBracket& operator=(const TFnUpdateBracket&) = delete;

private:
    // Held by reference, so the list must outlive the bracket.
    rtl::TStringList& FList;
};

} // namespace

// Every value is quoted, even an empty one, so the number of fields stays equal to the number of
// strings.
QString fn::MakeCSVLine(const QStringList& AStrings)
{
    QStringList quoted;
    quoted.reserve(AStrings.size());
    for (const QString& s : AStrings) quoted.append(fnCsvQuoted(s));
    return quoted.join(u',');
}

QString fn::QuoteCsvValueIfNeeded(const QString& s)
{
    const bool hasComma = s.contains(u',');
    QString v = s;
    v.replace(u'"', QStringLiteral("\"\""));
    if (hasComma) v = u'"' + v + u'"';
    // Tabs and line breaks become plain spaces first, so the trimming and collapsing below catch
    // them too: a tab and a line break between two words end up as one space.
    for (QChar& c : v)
        if (c.isSpace()) c = u' ';
    qsizetype first = 0, last = v.size();
    while (first < last && v[first] == u' ') ++first;
    while (last > first && v[last - 1] == u' ') --last;
    v = v.mid(first, last - first);
    while (v.contains(QStringLiteral("  "))) v.replace(QStringLiteral("  "), QStringLiteral(" "));
    return v;
}

QString fn::CommaCatenate(const rtl::TStringList& AStrList)
{
    QStringList parts;
    for (int i = 0; i < AStrList.Count(); ++i) {
        QString s = AStrList.Strings(i);
        if (s.isEmpty()) continue;
        // Only values with a comma or quote are wrapped, and inner quotes are doubled: the strings
        // a,b and c join as "a,b",c.
        if (s.contains(u',') || s.contains(u'"')) {
            s.replace(u'"', QStringLiteral("\"\""));
            s = u'"' + s + u'"';
        }
        parts.append(s);
    }
    return parts.join(u',');
}

// Blank strings are dropped, but kept ones are neither trimmed nor quoted, so a comma inside a
// value looks like a separator.
QString fn::CommaCatenate(const QStringList& AStrings)
{
    QStringList parts;
    for (const QString& s : AStrings)
        if (!s.trimmed().isEmpty()) parts.append(s);
    return parts.join(u',');
}

QString fn::LinesToCommaSeperated(const QString& s)
{
    // The two-character break is tried first so that it counts as one break, not two.
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    return CommaCatenate(rtl::TStringList(s.split(lineBreak)));
}

void fn::ConvertStrToList(const QString& pStr, QChar pDelimiter, rtl::TStringList& pStrList)
{
    TFnUpdateBracket bracket(pStrList);
    pStrList.Clear();
    // The delimiter must be set before the text, which is split by it.
    pStrList.Delimiter = pDelimiter;
    pStrList.SetDelimitedText(pStr);
}

void fn::ParseCSVString(const QString& s, rtl::TStringList& Result, QChar delimiter, QChar enclosure)
{
    // These settings must precede the parsing and are not put back afterwards.
    Result.StrictDelimiter = true;
    Result.Delimiter = delimiter;
    Result.QuoteChar = enclosure;
    Result.SetDelimitedText(s);
}
