/*
 * Keeps lines of text, each with an object slot, in one vector, and turns them into whole text,
 * delimited text or a file and back. The parsers clear the list and hand each piece to Add, so
 * AddObject applies sorting and the duplicate rule to loaded text just as to single lines. While
 * FSorted is set the lines must stay in CompareStrings order, because Find searches them by
 * halves. Edits end in Changed, which calls OnChange unless an update is open; the bulk loads open
 * one, so a listener hears of each load once.
 */
#include "StringList.h"

#include <QFile>
#include <QStringDecoder>

#include <algorithm>

namespace rtl {

namespace {

[[noreturn]] void RaiseSortedList()
{
    throw EListError(QStringLiteral("Operation not allowed on sorted list"));
}

// True for a line that SetDelimitedText would otherwise cut up. With strict off blanks split too,
// so "a b" needs quotes; with strict on it goes out bare.
bool NeedsQuotes(const QString& s, QChar delimiter, QChar quote, bool strict)
{
    for (const QChar c : s) {
        if (c == delimiter || c == quote || c.unicode() == 0 || (!strict && c.unicode() <= ' '))
            return true;
    }
    return false;
}

// Keeps Begin/EndUpdate paired when an Add in a bulk load raises.
struct UpdateScope {
    TStringList& L;
    explicit UpdateScope(TStringList& l) : L(l) { L.BeginUpdate(); }
    ~UpdateScope() { L.EndUpdate(); }
    UpdateScope(const UpdateScope&) = delete;
    UpdateScope& operator=(const UpdateScope&) = delete;
};

} // namespace

TStringList::TStringList(const QStringList& lines)
{
    FItems.reserve(std::size_t(lines.size()));
    for (const QString& s : lines)
        FItems.push_back({s, 0});
}

// OwnsObjects, ObjectDeleter and OnChange keep their defaults and the update count starts at zero:
// the copy holds the same slot values, but freeing them stays with the source list.
TStringList::TStringList(const TStringList& other)
    : NameValueSeparator(other.NameValueSeparator), Delimiter(other.Delimiter), QuoteChar(other.QuoteChar),
      StrictDelimiter(other.StrictDelimiter), LineBreak(other.LineBreak), Duplicates(other.Duplicates),
      CaseSensitive(other.CaseSensitive), FItems(other.FItems), FSorted(other.FSorted)
{
}

TStringList& TStringList::operator=(const TStringList& other)
{
    if (this != &other) {
        // The copy shares the other list's objects; it must never free them.
        Clear();
        // Must follow Clear, which frees this list's own objects only while the flag is still set.
        OwnsObjects = false;
        Assign(other);
    }
    return *this;
}

TStringList::~TStringList()
{
    if (OwnsObjects && ObjectDeleter) {
        for (const Item& it : FItems)
            FreeObject(it.Obj);
    }
}

void TStringList::Changed()
{
    if (FUpdateCount == 0 && OnChange)
        OnChange();
}

// Updates nest, and the outermost end reports once, whether or not a line changed in between. A
// surplus call at count zero does nothing.
void TStringList::EndUpdate()
{
    if (FUpdateCount > 0 && --FUpdateCount == 0)
        Changed();
}

// The one comparison behind sorting, Find and the name lookup. CaseSensitive must not change while
// the list is sorted, or Find would search lines that were ordered by the other rule.
int TStringList::CompareStrings(const QString& a, const QString& b) const
{
    return a.compare(b, CaseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive);
}

void TStringList::CheckIndex(int index) const
{
    if (index < 0 || index >= Count())
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(index));
}

void TStringList::FreeObject(ObjectSlot obj)
{
    if (OwnsObjects && ObjectDeleter && obj)
        ObjectDeleter(obj);
}

int TStringList::Add(const QString& s) { return AddObject(s, 0); }

// On a sorted list Find supplies the position: the place that keeps the order, or the line already
// there. With dupIgnore that line stays as it is, its index is returned and obj is not stored;
// with dupAccept the new line goes in before its equals. An unsorted list appends and does not
// look for duplicates.
int TStringList::AddObject(const QString& s, ObjectSlot obj)
{
    int index = Count();
    if (FSorted) {
        if (Find(s, index)) {
            switch (Duplicates) {
            case TDuplicates::dupIgnore:
                return index;
            case TDuplicates::dupError:
                throw EListError(QStringLiteral("String list does not allow duplicates"));
            case TDuplicates::dupAccept:
                break;
            }
        }
    }
    FItems.insert(FItems.begin() + index, Item{s, obj});
    Changed();
    return index;
}

void TStringList::AddStrings(const TStringList& other)
{
    const UpdateScope scope(*this);
    const std::vector<Item> items = other.FItems;   // other may be this list
    for (const Item& it : items)
        AddObject(it.S, it.Obj);
}

void TStringList::Insert(int index, const QString& s) { InsertObject(index, s, 0); }

void TStringList::InsertObject(int index, const QString& s, ObjectSlot obj)
{
    if (FSorted)
        RaiseSortedList();
    // An index equal to Count is allowed here, unlike in CheckIndex, and appends.
    if (index < 0 || index > Count())
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(index));
    FItems.insert(FItems.begin() + index, Item{s, obj});
    Changed();
}

void TStringList::Delete(int index)
{
    CheckIndex(index);
    const ObjectSlot obj = FItems[std::size_t(index)].Obj;
    FItems.erase(FItems.begin() + index);
    // Freed after the erase, so a deleter that looks at the list no longer finds the line.
    FreeObject(obj);
    Changed();
}

void TStringList::Clear()
{
    if (FItems.empty())
        return;
    // The lines move to a local vector first, so the list is already empty while the deleter runs.
    std::vector<Item> old;
    old.swap(FItems);
    for (const Item& it : old)
        FreeObject(it.Obj);
    Changed();
}

void TStringList::Exchange(int a, int b)
{
    CheckIndex(a);
    CheckIndex(b);
    std::swap(FItems[std::size_t(a)], FItems[std::size_t(b)]);
    Changed();
}

// The target index counts after the removal, so the line ends up exactly there: moving 0 to 2 in
// a, b, c, d leaves b, c, d, then gives b, c, a, d.
void TStringList::Move(int from, int to)
{
    if (from == to)
        return;
    CheckIndex(from);
    CheckIndex(to);
    if (FSorted)
        RaiseSortedList();
    const Item it = FItems[std::size_t(from)];
    FItems.erase(FItems.begin() + from);
    FItems.insert(FItems.begin() + to, it);
    Changed();
}

// The lines are copied as they stand, without Add. That keeps a sorted list valid because FSorted,
// CaseSensitive and Duplicates come over with them.
void TStringList::Assign(const TStringList& other)
{
    if (this == &other)
        return;
    const UpdateScope scope(*this);
    Clear();
    NameValueSeparator = other.NameValueSeparator;
    Delimiter = other.Delimiter;
    QuoteChar = other.QuoteChar;
    StrictDelimiter = other.StrictDelimiter;
    LineBreak = other.LineBreak;
    Duplicates = other.Duplicates;
    CaseSensitive = other.CaseSensitive;
    FSorted = other.FSorted;
    FItems = other.FItems;
}

QString TStringList::Strings(int index) const
{
    CheckIndex(index);
    return FItems[std::size_t(index)].S;
}

void TStringList::SetStrings(int index, const QString& s)
{
    // New text could break the order that Find relies on, so a sorted list refuses it; SetObjects
    // needs no such check, as slots play no part in the order.
    if (FSorted)
        RaiseSortedList();
    CheckIndex(index);
    FItems[std::size_t(index)].S = s;
    Changed();
}

TStringList::ObjectSlot TStringList::Objects(int index) const
{
    CheckIndex(index);
    return FItems[std::size_t(index)].Obj;
}

void TStringList::SetObjects(int index, ObjectSlot obj)
{
    CheckIndex(index);
    FItems[std::size_t(index)].Obj = obj;
    Changed();
}

int TStringList::IndexOf(const QString& s) const
{
    if (FSorted) {
        int index;
        return Find(s, index) ? index : -1;
    }
    for (int i = 0; i < Count(); ++i) {
        if (CompareStrings(FItems[std::size_t(i)].S, s) == 0)
            return i;
    }
    return -1;
}

int TStringList::IndexOfObject(ObjectSlot obj) const
{
    for (int i = 0; i < Count(); ++i) {
        if (FItems[std::size_t(i)].Obj == obj)
            return i;
    }
    return -1;
}

// Scans every line even when the list is sorted. The name ends at the first separator, so "a=b=c"
// has the name "a" and the value "b=c"; lines without a separator are passed over.
int TStringList::IndexOfName(const QString& name) const
{
    for (int i = 0; i < Count(); ++i) {
        const QString& s = FItems[std::size_t(i)].S;
        const int p = int(s.indexOf(NameValueSeparator));
        if (p >= 0 && CompareStrings(s.left(p), name) == 0)
            return i;
    }
    return -1;
}

// Sets index to the match or, without one, to the place where s belongs; an empty list gives 0.
// The list must be in CompareStrings order.
bool TStringList::Find(const QString& s, int& index) const
{
    // Binary search; with duplicates accepted it finds the first equal line.
    int lo = 0, hi = Count() - 1;
    bool found = false;
    while (lo <= hi) {
        const int mid = (lo + hi) / 2;
        const int c = CompareStrings(FItems[std::size_t(mid)].S, s);
        if (c < 0) {
            lo = mid + 1;
        } else {
            // An equal line also lowers hi, so with dupAccept the search goes on to the left: for
            // b in a, b, b, c, mid 1 matches, mid 0 is smaller, and lo ends at 1. Otherwise lo =
            // mid ends the loop at once.
            hi = mid - 1;
            if (c == 0) {
                found = true;
                if (Duplicates != TDuplicates::dupAccept)
                    lo = mid;
            }
        }
    }
    index = lo;
    return found;
}

QString TStringList::Names(int index) const
{
    const QString s = Strings(index);
    const int p = int(s.indexOf(NameValueSeparator));
    return p >= 0 ? s.left(p) : QString();
}

QString TStringList::ValueFromIndex(int index) const
{
    // Lets a caller pass on the -1 of a failed lookup; an index past the end still raises.
    if (index < 0)
        return QString();
    const QString s = Strings(index);
    const int p = int(s.indexOf(NameValueSeparator));
    return p >= 0 ? s.mid(p + 1) : QString();
}

QString TStringList::Values(const QString& name) const
{
    const int i = IndexOfName(name);
    return i >= 0 ? ValueFromIndex(i) : QString();
}

// An empty value removes the line, or does nothing if the name is absent.
void TStringList::SetValues(const QString& name, const QString& value)
{
    const int i = IndexOfName(name);
    if (!value.isEmpty()) {
        const QString line = name + NameValueSeparator + value;
        if (i < 0) {
            Add(line);
        } else if (FSorted) {
            // A sorted list keeps its order: replace by delete and add.
            const ObjectSlot obj = FItems[std::size_t(i)].Obj;
            // Erased directly, since Delete would free an owned object that the new line is about
            // to take over.
            FItems.erase(FItems.begin() + i);
            AddObject(line, obj);
        } else {
            SetStrings(i, line);
        }
    } else if (i >= 0) {
        Delete(i);
    }
}

QString TStringList::Text() const
{
    QString r;
    for (const Item& it : FItems)
        r += it.S + LineBreak;
    return r;
}

// CR LF counts as one break, and a break at the end adds no empty line, so the output of Text
// reads back unchanged with the default LineBreak. "a\r\n\nb" gives a, an empty line and b.
void TStringList::SetText(const QString& text)
{
    const UpdateScope scope(*this);
    Clear();
    const int len = int(text.size());
    int i = 0;
    while (i < len) {
        const int start = i;
        while (i < len && text[i] != QLatin1Char('\r') && text[i] != QLatin1Char('\n'))
            ++i;
        Add(text.mid(start, i - start));
        if (i < len && text[i] == QLatin1Char('\r'))
            ++i;
        if (i < len && text[i] == QLatin1Char('\n'))
            ++i;
    }
}

QString TStringList::DelimitedText() const
{
    // A single empty line is written as a pair of quotes, because empty text reads back as no
    // lines at all.
    if (Count() == 1 && FItems[0].S.isEmpty())
        return QString(2, QuoteChar);
    QString r;
    for (int i = 0; i < Count(); ++i) {
        const QString& s = FItems[std::size_t(i)].S;
        if (i > 0)
            r += Delimiter;
        if (NeedsQuotes(s, Delimiter, QuoteChar, StrictDelimiter)) {
            QString q = s;
            // Inner quotes are doubled before the outer ones go on: say "hi" becomes "say ""hi""".
            q.replace(QuoteChar, QString(2, QuoteChar));
            r += QuoteChar + q + QuoteChar;
        } else {
            r += s;
        }
    }
    return r;
}

// With StrictDelimiter off, blanks separate items as the delimiter does, so "a b, c" gives a, b
// and c. A quote opens a quoted item only at the item's start, and one left unclosed runs to the
// end of the text.
void TStringList::SetDelimitedText(const QString& text)
{
    const UpdateScope scope(*this);
    Clear();
    const int len = int(text.size());
    auto blank = [&](int p) { return p < len && text[p].unicode() >= 1 && text[p].unicode() <= ' '; };
    int p = 0;
    if (!StrictDelimiter)
        while (blank(p))
            ++p;
    while (p < len) {
        QString s;
        if (text[p] == QuoteChar) {
            // Quoted item; a doubled quote stands for one quote.
            ++p;
            while (p < len) {
                if (text[p] == QuoteChar) {
                    if (p + 1 < len && text[p + 1] == QuoteChar) {
                        s += QuoteChar;
                        p += 2;
                        continue;
                    }
                    ++p;
                    break;
                }
                s += text[p++];
            }
        } else {
            const int start = p;
            while (p < len && text[p] != Delimiter && (StrictDelimiter || text[p].unicode() > ' '))
                ++p;
            s = text.mid(start, p - start);
        }
        Add(s);
        if (!StrictDelimiter)
            while (blank(p))
                ++p;
        if (p < len && text[p] == Delimiter) {
            // A delimiter at the very end still announces an item: "a," gives a and an empty line.
            if (p + 1 == len)
                Add(QString());
            ++p;
            if (!StrictDelimiter)
                while (blank(p))
                    ++p;
        }
    }
}

QString TStringList::CommaText() const
{
    TStringList view;
    view.FItems = FItems;
    return view.DelimitedText();   // ',' '"' and blanks split, whatever this list uses
}

// SetDelimitedText reads its settings from the members, so they are swapped for the call. The
// handler puts them back too, since Add raises on a duplicate under dupError.
void TStringList::SetCommaText(const QString& text)
{
    const QChar d = Delimiter, q = QuoteChar;
    const bool strict = StrictDelimiter;
    Delimiter = QLatin1Char(',');
    QuoteChar = QLatin1Char('"');
    StrictDelimiter = false;
    try {
        SetDelimitedText(text);
    } catch (...) {
        Delimiter = d;
        QuoteChar = q;
        StrictDelimiter = strict;
        throw;
    }
    Delimiter = d;
    QuoteChar = q;
    StrictDelimiter = strict;
}

void TStringList::SetSorted(bool v)
{
    if (v == FSorted)
        return;
    if (v) {
        FSorted = false;
        Sort();
    }
    // Set after Sort, which returns at once on a list already marked sorted.
    FSorted = v;
}

void TStringList::Sort()
{
    if (FSorted || FItems.size() < 2)
        return;
    // Stable, so lines that compare equal, such as "b" and "B" without CaseSensitive, keep their
    // order.
    std::stable_sort(FItems.begin(), FItems.end(),
                     [this](const Item& a, const Item& b) { return CompareStrings(a.S, b.S) < 0; });
    Changed();
}

// Does nothing on a sorted list, whose order Find needs. The comparer must be consistent, because
// the two inner scans have no bounds check and stop where it says so. Lines that compare equal may
// change places.
void TStringList::CustomSort(const std::function<int(const TStringList&, int, int)>& compare)
{
    if (FSorted || FItems.size() < 2)
        return;
    // The comparer sees positions in the list as it stands, so sort in place.
    std::function<void(int, int)> quick = [&](int l, int r) {
        while (l < r) {
            int i = l, j = r, p = (l + r) / 2;
            while (i <= j) {
                while (compare(*this, i, p) < 0)
                    ++i;
                while (compare(*this, j, p) > 0)
                    --j;
                if (i <= j) {
                    if (i != j)
                        std::swap(FItems[std::size_t(i)], FItems[std::size_t(j)]);
                    // The pivot is known by its position, so p follows when a swap moves it. With
                    // b, c, a the pivot c is at 1; swapping 1 and 2 gives b, a, c, and p becomes
                    // 2.
                    if (p == i)
                        p = j;
                    else if (p == j)
                        p = i;
                    ++i;
                    --j;
                }
            }
            if (l < j)
                quick(l, j);
            // The left part recurses and the right part continues in this loop.
            l = i;
        }
    };
    quick(0, Count() - 1);
    Changed();
}

QStringList TStringList::ToQStringList() const
{
    QStringList r;
    r.reserve(Count());
    for (const Item& it : FItems)
        r << it.S;
    return r;
}

// Returns false with the list untouched if the file cannot be opened. Text marked as UTF-8 by its
// first three bytes is read as such; other text is tried as UTF-8 and, at the first invalid
// sequence, read wholly as Latin-1.
bool TStringList::LoadFromFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    QByteArray data = f.readAll();
    QString text;
    if (data.startsWith("\xEF\xBB\xBF")) {
        text = QString::fromUtf8(data.mid(3));
    } else {
        // Stateless makes a sequence cut off at the end of the data count as an error instead of
        // waiting for more input.
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        text = utf8.decode(data);
        if (utf8.hasError())
            text = QString::fromLatin1(data);
    }
    SetText(text);
    return true;
}

// Raises on failure, where LoadFromFile returns false. The file is not opened in text mode, so
// LineBreak goes out as it stands, and no byte order mark is written.
void TStringList::SaveToFile(const QString& path) const
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw EStreamError(QStringLiteral("Cannot create file \"%1\". %2").arg(path, f.errorString()));
    const QByteArray data = Text().toUtf8();
    if (f.write(data) != data.size())
        throw EStreamError(QStringLiteral("Stream write error"));
}

} // namespace rtl
