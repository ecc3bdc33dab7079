/*
 * Converts RTF bytes into a QTextDocument and a QTextDocument back into RTF. When reading, braces
 * push and pop a Group of formatting, control words change it, and text bytes pile up until
 * FlushBytes decodes them into runs of the open paragraph. Finished paragraphs go straight into
 * the document, while those of a table are gathered into cells and rows and inserted as grids once
 * the table ends. When writing, fonts and colours are collected first, then the frames are walked
 * to build the body, and the header tables are put in front of it last.
 */
#include "ui_Rtf.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <QVector>

#include <iconv.h>

#include <cerrno>
#include <map>
#include <vector>

namespace ui {

namespace {

constexpr double kTwipsPerPixel = 15.0; // 1440 twips per inch at 96 pixels per inch
// Bounds FStack, which grows by one with each '{': the 1001st group open at once is refused with
// an error.
constexpr int kMaxDepth = 1000;
// 24 half-points are 12 points. \plain and \fs0 come back to this size too.
constexpr int kDefaultHalfPoints = 24;
// Cells the reader builds for one table and for all tables of a document. A
// letter or report has a few hundred; a few bytes of \cell or \cellx can ask
// for far more, so beyond these the conversion is refused.
constexpr qint64 kMaxTableCells = 50'000;
// Counts the tables already built plus the one being read, so two tables of the full 50,000 cells
// still pass and one more cell does not.
constexpr qint64 kMaxDocumentCells = 100'000;
// A run of rows shares one grid while padding its narrower rows costs at most
// as many cells as the rows hold (small grids always stay whole).
constexpr qint64 kSmallGridCells = 64;

double TwipsToPx(int twips) { return twips / kTwipsPerPixel; }
// Rounding restores whole twips after TwipsToPx: 100 twips become 6.67 pixels, and 6.67 times 15
// rounds to 100 again.
int PxToTwips(double px) { return qRound(px * kTwipsPerPixel); }

// ---------------------------------------------------------------------------
// Code pages

// Windows code page of an RTF font character set (\fcharsetN); 0 when the
// document's code page applies.
int CodePageOfCharset(int charset)
{
    switch (charset) {
    case 77: return 10000;
    case 128: return 932;
    case 129: return 949;
    case 134: return 936;
    case 136: return 950;
    case 161: return 1253;
    case 162: return 1254;
    case 163: return 1258;
    case 177: return 1255;
    case 178: return 1256;
    case 186: return 1257;
    case 204: return 1251;
    case 222: return 874;
    case 238: return 1250;
    // Also reached by charset 0 and by the -1 of a font that had no \fcharset.
    default: return 0;
    }
}

// Turns bytes of a Windows code page into text through iconv, keeping one open converter per page.
// It owns the converters and closes them in the destructor, so a copy would close them twice;
// hence no copying.
class ByteDecoder {
public:
    ByteDecoder() = default;
    ByteDecoder(const ByteDecoder&) = delete;
    ByteDecoder& operator=(const ByteDecoder&) = delete;
    ~ByteDecoder()
    {
        for (auto& [cp, h] : FHandles)
            if (h != iconv_t(-1))
                iconv_close(h);
    }

    QString Decode(int codePage, const QByteArray& bytes)
    {
        // Bytes below 0x80 are taken as ASCII whatever the code page, so plain text does not need
        // a converter at all.
        bool ascii = true;
        for (char c : bytes)
            if (uchar(c) >= 0x80) {
                ascii = false;
                break;
            }
        if (ascii)
            return QString::fromLatin1(bytes);
        if (codePage == 65001)
            return QString::fromUtf8(bytes);
        iconv_t h = Handle(codePage);
        // A page iconv does not know is read as 1252, and if that cannot be opened either, as
        // Latin-1, so some text always comes out.
        if (h == iconv_t(-1))
            h = Handle(1252);
        if (h == iconv_t(-1))
            return QString::fromLatin1(bytes);
        // The converter is reused between calls; this puts it back in its initial state so that a
        // sequence cut off in an earlier call cannot affect this one.
        iconv(h, nullptr, nullptr, nullptr, nullptr);
        QString out;
        // Scratch space for one round of the loop. It need not hold the whole result, because each
        // round empties it into out.
        QVector<char16_t> buf(bytes.size() * 2 + 8);
        char* in = const_cast<char*>(bytes.constData());
        size_t inLeft = size_t(bytes.size());
        while (inLeft > 0) {
            char* o = reinterpret_cast<char*>(buf.data());
            size_t outLeft = size_t(buf.size()) * sizeof(char16_t);
            // iconv moves in, inLeft and o forward even when it fails, so whatever was converted
            // before the failure is appended first and keeps its place.
            const size_t r = iconv(h, &in, &inLeft, &o, &outLeft);
            out.append(reinterpret_cast<const QChar*>(buf.constData()),
                       qsizetype((reinterpret_cast<char16_t*>(o) - buf.data())));
            if (r == size_t(-1)) {
                // The buffer was merely full: in already points at the unread rest, and the next
                // round goes on from there.
                if (errno == E2BIG)
                    continue;
                // An invalid or truncated sequence: one replacement per byte.
                out.append(QChar::ReplacementCharacter);
                ++in;
                --inLeft;
            }
        }
        return out;
    }

    // Byte of code page 1252 for a character, or 0 when it has none.
    char Cp1252Byte(char16_t ch)
    {
        if (ch < 0x80)
            return char(ch);
        // The reverse table is built on first need by decoding each byte from 0x80 to 0xFF. A byte
        // that does not decode comes back as U+FFFD and is left out, so it is never offered as a
        // fallback.
        if (FCp1252.isEmpty()) {
            for (int b = 0x80; b <= 0xFF; ++b) {
                const QString s = Decode(1252, QByteArray(1, char(b)));
                if (s.size() == 1 && s[0] != QChar::ReplacementCharacter)
                    FCp1252.insert(s[0].unicode(), char(b));
            }
        }
        return FCp1252.value(ch, 0);
    }

private:
    iconv_t Handle(int codePage)
    {
        auto it = FHandles.find(codePage);
        if (it != FHandles.end())
            return it->second;
        // Other pages are asked for by number, such as CP1251 for 1251.
        const QByteArray name = codePage == 10000 ? QByteArray("MACINTOSH") : "CP" + QByteArray::number(codePage);
        iconv_t h = iconv_open("UTF-16LE", name.constData());
        // A failed open is stored as well, so an unknown page is tried once per decoder; the
        // destructor skips such entries.
        FHandles.emplace(codePage, h);
        return h;
    }

    std::map<int, iconv_t> FHandles;
    QHash<char16_t, char> FCp1252;
};

// ---------------------------------------------------------------------------
// Reader

struct CharState {
    int Font = -1; // -1: the document's default font
    int HalfPoints = kDefaultHalfPoints;
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool Strike = false;
    int Fore = 0; // colour table index, 0 = automatic
    int Back = 0;
    // AddText compares with this to extend the last run instead of starting a new one for each
    // piece of text.
    bool operator==(const CharState&) const = default;
};

struct ParaState {
    Qt::Alignment Align = Qt::AlignLeft;
    int Left = 0, Right = 0, First = 0, Before = 0, After = 0; // twips
    QList<QTextOption::Tab> Tabs;
    // Set by \tqr, \tqc or \tqdec and used up by the next \tx, which puts it back to a left tab.
    QTextOption::TabType NextTabType = QTextOption::LeftTab;
    bool InTable = false;
};

// Where the text of a group goes: into paragraphs, into the font or colour table, or nowhere.
// Inner groups inherit it, so one skipped destination drops everything nested in it.
enum class Dest { Text, FontTable, ColorTable, Skip };

struct Group {
    CharState Char;
    ParaState Para;
    int Uc = 1;
    Dest D = Dest::Text;
};

struct Run {
    CharState Char;
    QString Text;
};

struct Paragraph {
    ParaState Para;
    CharState Mark; // format of the paragraph mark: gives an empty line its height
    QVector<Run> Runs;
    // Set by \page before the paragraph has text; BlockFormat turns it into a break before the
    // block.
    bool PageBreak = false;
    bool HasContent() const { return !Runs.isEmpty(); }
};

struct Cell {
    QVector<Paragraph> Paras;
};

// Serves both as the row definition being read (FRowDef: boundaries, gap, border) and as a row
// being filled with cells (FRow). EndRow copies the definition into the filled row.
struct TableRow {
    QVector<Cell> Cells;
    QVector<int> Right; // \cellx boundaries, twips
    int Gap = 0;        // \trgaph, twips
    bool Border = false;
};

enum class Kw {
    Par, Sect, Page, Line, Tab, Pard, Plain, Bold, Italic, Ul, UlNone, Strike, Font, FontSize, Fore, Back,
    Ql, Qr, Qc, Qj, Li, Ri, Fi, Sb, Sa, Tx, Tqr, Tqc, Tqdec, InTbl, Trowd, Cellx, Cell, Row, Trgaph, Border,
    U, Uc, Deff, AnsiCpg, Ansi, Mac, Pc, Pca, FontTbl, ColorTbl, SkipDest, FCharset, Red, Green, Blue,
    Emdash, Endash, Bullet, LQuote, RQuote, LDblQuote, RDblQuote, EmSpace, EnSpace,
};

const QHash<QByteArray, Kw>& Keywords()
{
    // Built once, on the first call. Lookup is case-sensitive, and Word ignores a word that is not
    // in the table while its group's text is still read.
    static const QHash<QByteArray, Kw> map = [] {
        QHash<QByteArray, Kw> m{
            {"par", Kw::Par}, {"sect", Kw::Sect}, {"page", Kw::Page}, {"line", Kw::Line}, {"tab", Kw::Tab},
            {"pard", Kw::Pard}, {"plain", Kw::Plain}, {"b", Kw::Bold}, {"i", Kw::Italic}, {"ul", Kw::Ul},
            {"uld", Kw::Ul}, {"uldb", Kw::Ul}, {"ulw", Kw::Ul}, {"uldash", Kw::Ul}, {"ulth", Kw::Ul},
            {"ulwave", Kw::Ul}, {"ulnone", Kw::UlNone}, {"strike", Kw::Strike}, {"striked", Kw::Strike},
            {"f", Kw::Font}, {"fs", Kw::FontSize}, {"cf", Kw::Fore}, {"highlight", Kw::Back}, {"cb", Kw::Back},
            {"ql", Kw::Ql}, {"qr", Kw::Qr}, {"qc", Kw::Qc}, {"qj", Kw::Qj}, {"li", Kw::Li}, {"ri", Kw::Ri},
            {"fi", Kw::Fi}, {"sb", Kw::Sb}, {"sa", Kw::Sa}, {"tx", Kw::Tx}, {"tqr", Kw::Tqr}, {"tqc", Kw::Tqc},
            {"tqdec", Kw::Tqdec}, {"intbl", Kw::InTbl}, {"trowd", Kw::Trowd}, {"cellx", Kw::Cellx},
            {"cell", Kw::Cell}, {"row", Kw::Row}, {"trgaph", Kw::Trgaph}, {"u", Kw::U}, {"uc", Kw::Uc},
            {"deff", Kw::Deff}, {"ansicpg", Kw::AnsiCpg}, {"ansi", Kw::Ansi}, {"mac", Kw::Mac}, {"pc", Kw::Pc},
            {"pca", Kw::Pca}, {"fonttbl", Kw::FontTbl}, {"colortbl", Kw::ColorTbl}, {"fcharset", Kw::FCharset},
            {"red", Kw::Red}, {"green", Kw::Green}, {"blue", Kw::Blue}, {"emdash", Kw::Emdash},
            {"endash", Kw::Endash}, {"bullet", Kw::Bullet}, {"lquote", Kw::LQuote}, {"rquote", Kw::RQuote},
            {"ldblquote", Kw::LDblQuote}, {"rdblquote", Kw::RDblQuote}, {"emspace", Kw::EmSpace},
            {"enspace", Kw::EnSpace},
        };
        // Any one of these on a cell or a row marks the whole row as bordered; which side it was
        // is not kept.
        for (const char* b : {"clbrdrt", "clbrdrl", "clbrdrb", "clbrdrr", "trbrdrt", "trbrdrl", "trbrdrb", "trbrdrr"})
            m.insert(b, Kw::Border);
        // Destinations whose content is not document text.
        for (const char* d :
             {"info", "stylesheet", "pict", "header", "headerl", "headerr", "headerf", "footer", "footerl", "footerr",
              "footerf", "footnote", "fldinst", "object", "nonshppict", "shp", "listtable", "listoverridetable",
              "revtbl", "rsidtbl", "generator", "xmlnstbl", "themedata", "colorschememapping", "latentstyles",
              "datastore", "filetbl", "userprops", "docvar", "bkmkstart", "bkmkend", "annotation", "atnid",
              "atnauthor", "private", "pn", "pntxta", "pntxtb", "template", "xe", "tc", "txe", "rxe", "comment",
              "author", "operator", "title", "subject", "keywords", "doccomm", "company", "category"})
            m.insert(d, Kw::SkipDest);
        return m;
    }();
    return map;
}

// Reads one RTF text into one document. It holds references to both, so they must outlive it, and
// its state is not reset, so each reader is good for a single Parse.
class RtfReader {
public:
    RtfReader(const QByteArray& data, QTextDocument& doc) : FData(data), FDoc(doc) {}

    // Fills the document and returns true, or empties it and returns false with the reason in
    // *error, which may be null. The document is emptied even when the data turns out not to be
    // RTF.
    bool Parse(QString* error)
    {
        qsizetype i = 0;
        const qsizetype n = FData.size();
        while (i < n && (FData[i] == ' ' || FData[i] == '\t' || FData[i] == '\r' || FData[i] == '\n'))
            ++i;
        if (!FData.mid(i, 5).startsWith("{\\rtf"))
            return Fail(error, QStringLiteral("Not rich text: the data does not start with {\\rtf."));

        FDoc.clear();
        FCursor = QTextCursor(&FDoc);
        FCursor.beginEditBlock();
        bool closed = false;
        while (i < n && !closed && FLimitError.isEmpty()) {
            const char c = FData[i];
            switch (c) {
            case '{':
                FlushBytes();
                FSkip = 0;
                if (int(FStack.size()) >= kMaxDepth) {
                    // The edit block must be closed before Fail clears the document; the same goes
                    // for the other early return.
                    FCursor.endEditBlock();
                    return Fail(error, QStringLiteral("Groups nested too deeply at offset %1.").arg(i));
                }
                FStack.push_back(FStack.empty() ? Group() : FStack.back());
                ++i;
                break;
            case '}':
                FlushBytes();
                FSkip = 0;
                if (FStack.empty()) {
                    FCursor.endEditBlock();
                    return Fail(error, QStringLiteral("Unbalanced braces: unexpected '}' at offset %1.").arg(i));
                }
                // Runs before the pop because a font name may still be pending in the group being
                // closed.
                CloseGroup();
                if (FStack.size() == 1) {
                    // The outermost group is still on the stack here, and Finish needs it for the
                    // format of a last paragraph that has no \par.
                    Finish();
                    closed = true; // whatever follows the document's group is not part of it
                }
                FStack.pop_back();
                ++i;
                break;
            case '\\':
                i = Control(i + 1);
                break;
            case '\r':
            case '\n':
                // Raw line ends only wrap the source. They do not flush the collected bytes, so a
                // two-byte character split across lines still decodes as one.
                ++i;
                break;
            default:
                TextByte(c);
                ++i;
                break;
            }
        }
        FCursor.endEditBlock();
        // Comes before the brace checks: a stop at the cell limit leaves groups open, which would
        // otherwise be reported as unbalanced braces.
        if (!FLimitError.isEmpty())
            return Fail(error, FLimitError);
        // Bytes after the document's group are ignored, except that a further '}' makes the whole
        // text invalid.
        for (; closed && i < n; ++i)
            if (FData[i] == '}')
                return Fail(error, QStringLiteral("Unbalanced braces: unexpected '}' at offset %1.").arg(i));
        if (!closed)
            return Fail(error,
                        QStringLiteral("Unbalanced braces: %1 group(s) not closed at end of data.").arg(FStack.size()));
        if (error)
            error->clear();
        return true;
    }

private:
    Group& G() { return FStack.back(); }

    bool Fail(QString* error, const QString& message)
    {
        FDoc.clear();
        if (error)
            *error = message;
        return false;
    }

    // Reads the control word or symbol after a backslash; returns the index
    // of the next unread byte.
    qsizetype Control(qsizetype i)
    {
        const qsizetype n = FData.size();
        if (i >= n)
            return i;
        const char c = FData[i];
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
            const qsizetype start = i;
            while (i < n && i - start < 32 && ((FData[i] >= 'a' && FData[i] <= 'z') || (FData[i] >= 'A' && FData[i] <= 'Z')))
                ++i;
            const QByteArray word = FData.mid(start, i - start);
            bool hasParam = false;
            bool negative = false;
            qint64 value = 0;
            // The minus belongs to the number only when a digit follows; otherwise it is left to
            // be read as text.
            if (i + 1 < n && FData[i] == '-' && FData[i + 1] >= '0' && FData[i + 1] <= '9') {
                negative = true;
                ++i;
            }
            while (i < n && FData[i] >= '0' && FData[i] <= '9') {
                // Further digits are consumed but ignored, so the value stays at or below
                // 999,999,999 and fits an int with either sign.
                if (value < 100000000)
                    value = value * 10 + (FData[i] - '0');
                hasParam = true;
                ++i;
            }
            // One space after a control word is its delimiter, not text. In "\b  x" the second
            // space is kept.
            if (i < n && FData[i] == ' ')
                ++i;
            const int param = int(negative ? -value : value);
            if (word == "bin") { // raw bytes follow: never interpret them
                FlushBytes();
                // Jumps over the announced number of bytes, which may hold braces and backslashes.
                // A negative count skips nothing, and one that is too large stops at the end of
                // the data.
                return std::min<qsizetype>(n, i + std::max(0, param));
            }
            // Text before the word must be stored under the old format: in "one\b two" the bytes
            // of "one" are decoded before bold is switched on.
            FlushBytes();
            // A whole control word counts as one fallback character and is not carried out.
            if (FSkip > 0) {
                --FSkip;
                return i;
            }
            Word(word, hasParam, param);
            return i;
        }
        if (c == '\'') {
            int b = 0, digits = 0;
            ++i;
            // Takes up to two hex digits: \'e9 gives 14 * 16 + 9 = 233. A character that is no hex
            // digit ends the number and is left for the caller.
            while (digits < 2 && i < n) {
                const char d = FData[i];
                int h;
                if (d >= '0' && d <= '9')
                    h = d - '0';
                else if (d >= 'a' && d <= 'f')
                    h = d - 'a' + 10;
                else if (d >= 'A' && d <= 'F')
                    h = d - 'A' + 10;
                else
                    break;
                b = b * 16 + h;
                ++digits;
                ++i;
            }
            // No flush on this path: \'82\'a0 has to reach the decoder as one pair to become a
            // single character in code page 932.
            if (FSkip > 0)
                --FSkip;
            else if (digits > 0)
                PushByte(char(b));
            return i;
        }
        FlushBytes();
        if (c == '*') {
            // Marks the current group before its keyword is read, so that keyword and all that
            // follows in the group are dropped.
            G().D = Dest::Skip; // an optional destination: none of them is document text here
            return i + 1;
        }
        if (FSkip > 0) {
            --FSkip;
            return i + 1;
        }
        switch (c) {
        case '\\':
        case '{':
        case '}':
            AddText(QString(QChar::fromLatin1(c)));
            break;
        case '~':
            AddText(QString(QChar::Nbsp));
            break;
        case '_':
            AddText(QString(QChar(0x2011)));
            break;
        // A backslash before a line end works like \par. For a CR LF pair only the CR is taken
        // here and Parse passes over the LF, so one paragraph ends, not two.
        case '\r':
        case '\n':
            if (G().D == Dest::Text)
                EndParagraph();
            break;
        case '\t':
            AddText(QStringLiteral("\t"));
            break;
        default: // \- optional hyphen, \| \: index marks
            break;
        }
        return i + 1;
    }

    // Carries out one control word on the innermost group. The checks run in a fixed order: a
    // skipped group ignores everything, then come the words valid in any destination, then those
    // of the font and colour tables, and only then formatting and text.
    void Word(const QByteArray& word, bool hasParam, int param)
    {
        const auto it = Keywords().constFind(word);
        if (it == Keywords().constEnd())
            return;
        const Kw kw = *it;
        Group& g = G();
        // For toggles: \b and \b1 switch on, \b0 switches off.
        const bool on = !hasParam || param != 0;

        if (g.D == Dest::Skip)
            return;
        if (kw == Kw::SkipDest) {
            g.D = Dest::Skip;
            return;
        }
        if (kw == Kw::U) { // also in font names
            // The parameter is a signed 16-bit number, so -10179 stands for 65536 - 10179 = 55357,
            // or U+D83D. A character beyond U+FFFF arrives as two such halves, which join up in
            // the run's text.
            AddText(QString(QChar(char16_t(param < 0 ? param + 65536 : param))));
            FSkip = g.Uc;
            return;
        }
        if (kw == Kw::Uc) {
            g.Uc = std::max(0, param);
            return;
        }
        if (g.D == Dest::FontTable) {
            if (kw == Kw::Font) {
                // A new \f number may come without a ';' or '}' after the last name, so that name
                // is stored under the old number first.
                CommitFont();
                FFontCurrent = param;
            } else if (kw == Kw::FCharset) {
                FFonts[FFontCurrent].Charset = param;
            }
            return;
        }
        if (g.D == Dest::ColorTable) {
            if (kw == Kw::Red || kw == Kw::Green || kw == Kw::Blue) {
                (kw == Kw::Red ? FRed : kw == Kw::Green ? FGreen : FBlue) = param;
                FColorSet = true;
            }
            return;
        }

        CharState& ch = g.Char;
        ParaState& pa = g.Para;
        switch (kw) {
        case Kw::Par:
        case Kw::Sect:
            EndParagraph();
            break;
        case Kw::Page:
            // Inside a table the break is ignored. Elsewhere pending text becomes a paragraph of
            // its own and the break goes to the one that follows; without pending text it goes to
            // the paragraph now starting.
            if (!pa.InTable) {
                if (FPara.HasContent())
                    EndParagraph();
                FPara.PageBreak = true;
            }
            break;
        case Kw::Line: AddText(QString(QChar::LineSeparator)); break;
        case Kw::Tab: AddText(QStringLiteral("\t")); break;
        // Clears InTable along with the rest, so each table paragraph needs its own \intbl after
        // \pard.
        case Kw::Pard: pa = ParaState(); break;
        // Font goes back to -1, which means whatever \deff names, and the size to 12 points.
        case Kw::Plain: ch = CharState(); break;
        case Kw::Bold: ch.Bold = on; break;
        case Kw::Italic: ch.Italic = on; break;
        case Kw::Ul: ch.Underline = on; break;
        case Kw::UlNone: ch.Underline = false; break;
        case Kw::Strike: ch.Strike = on; break;
        case Kw::Font: ch.Font = param; break;
        case Kw::FontSize: ch.HalfPoints = param > 0 ? param : kDefaultHalfPoints; break;
        case Kw::Fore: ch.Fore = param; break;
        case Kw::Back: ch.Back = param; break;
        case Kw::Ql: pa.Align = Qt::AlignLeft; break;
        case Kw::Qr: pa.Align = Qt::AlignRight; break;
        case Kw::Qc: pa.Align = Qt::AlignHCenter; break;
        case Kw::Qj: pa.Align = Qt::AlignJustify; break;
        case Kw::Li: pa.Left = param; break;
        case Kw::Ri: pa.Right = param; break;
        case Kw::Fi: pa.First = param; break;
        case Kw::Sb: pa.Before = param; break;
        case Kw::Sa: pa.After = param; break;
        case Kw::Tqr: pa.NextTabType = QTextOption::RightTab; break;
        case Kw::Tqc: pa.NextTabType = QTextOption::CenterTab; break;
        case Kw::Tqdec: pa.NextTabType = QTextOption::DelimiterTab; break;
        // \tqr\tx9000 gives a right tab at 9000 / 15 = 600 pixels.
        case Kw::Tx: {
            QTextOption::Tab tab(TwipsToPx(param), pa.NextTabType);
            if (pa.NextTabType == QTextOption::DelimiterTab)
                tab.delimiter = QLatin1Char('.');
            pa.Tabs.append(tab);
            pa.NextTabType = QTextOption::LeftTab;
            break;
        }
        case Kw::InTbl: pa.InTable = true; break;
        case Kw::Trowd:
            // The definition lasts until the next \trowd, so a row that comes without one takes
            // the boundaries of the row before.
            FRowDef = TableRow();
            break;
        case Kw::Cellx: FRowDef.Right.append(param); break;
        case Kw::Trgaph: FRowDef.Gap = param; break;
        case Kw::Border: FRowDef.Border = true; break;
        case Kw::Cell: EndCell(); break;
        case Kw::Row: EndRow(); break;
        case Kw::Deff: FDefFont = param; break;
        // \ansicpg usually follows \ansi and replaces the 1252 that word has just set; zero or a
        // negative number keeps 1252.
        case Kw::AnsiCpg: FDocCodePage = param > 0 ? param : 1252; break;
        case Kw::Ansi: FDocCodePage = 1252; break;
        case Kw::Mac: FDocCodePage = 10000; break;
        case Kw::Pc: FDocCodePage = 437; break;
        case Kw::Pca: FDocCodePage = 850; break;
        // No font is current until the first \f, and CommitFont drops a name found before it.
        case Kw::FontTbl: g.D = Dest::FontTable; FFontCurrent = -1; break;
        case Kw::ColorTbl: g.D = Dest::ColorTable; break;
        case Kw::Emdash: AddText(QString(QChar(0x2014))); break;
        case Kw::Endash: AddText(QString(QChar(0x2013))); break;
        case Kw::Bullet: AddText(QString(QChar(0x2022))); break;
        case Kw::LQuote: AddText(QString(QChar(0x2018))); break;
        case Kw::RQuote: AddText(QString(QChar(0x2019))); break;
        case Kw::LDblQuote: AddText(QString(QChar(0x201C))); break;
        case Kw::RDblQuote: AddText(QString(QChar(0x201D))); break;
        case Kw::EmSpace: AddText(QString(QChar(0x2003))); break;
        case Kw::EnSpace: AddText(QString(QChar(0x2002))); break;
        default: break;
        }
    }

    void TextByte(char c)
    {
        if (FSkip > 0) {
            --FSkip;
            return;
        }
        PushByte(c);
    }

    void PushByte(char c)
    {
        if (FStack.empty() || G().D == Dest::Skip)
            return;
        // The page is fixed at the first byte of a batch. This holds for the whole batch because a
        // change of font, group or destination flushes it first.
        if (FBytes.isEmpty())
            FBytesCodePage = CurrentCodePage();
        FBytes.append(c);
    }

    int CurrentCodePage() const
    {
        const Group& g = FStack.back();
        if (g.D == Dest::Text) {
            // The font's character set decides for document text: with \fcharset204 the bytes are
            // read as 1251 even under \ansicpg1252. Font names and fonts without a known set use
            // the document's page.
            const auto it = FFonts.constFind(g.Char.Font >= 0 ? g.Char.Font : FDefFont);
            if (it != FFonts.constEnd()) {
                if (const int cp = CodePageOfCharset(it->Charset))
                    return cp;
            }
        }
        return FDocCodePage;
    }

    void FlushBytes()
    {
        if (FBytes.isEmpty())
            return;
        const QString text = FDecoder.Decode(FBytesCodePage, FBytes);
        // Cleared before AddText, so the next byte starts a batch with its own code page.
        FBytes.clear();
        AddText(text);
    }

    void AddText(const QString& text)
    {
        if (FStack.empty())
            return;
        Group& g = G();
        switch (g.D) {
        case Dest::Text:
            // Text in the same format extends the last run, so a line broken up by control words
            // of no effect still gives one run.
            if (!FPara.Runs.isEmpty() && FPara.Runs.back().Char == g.Char)
                FPara.Runs.back().Text += text;
            else
                FPara.Runs.append(Run{g.Char, text});
            break;
        case Dest::FontTable:
            for (QChar ch : text) {
                // A semicolon ends a name. The text can arrive in pieces, so the rest is kept in
                // FFontName until then.
                if (ch == u';')
                    CommitFont();
                else
                    FFontName += ch;
            }
            break;
        case Dest::ColorTable:
            for (QChar ch : text) {
                if (ch != u';')
                    continue;
                // Each ';' closes one entry. An entry with no \red, \green or \blue becomes an
                // invalid colour, so the usual ";" at the start makes index 0 automatic;
                // components are clamped to 0..255.
                FColors.append(FColorSet ? QColor(std::clamp(FRed, 0, 255), std::clamp(FGreen, 0, 255),
                                                  std::clamp(FBlue, 0, 255))
                                         : QColor());
                FRed = FGreen = FBlue = 0;
                FColorSet = false;
            }
            break;
        case Dest::Skip:
            break;
        }
    }

    void CommitFont()
    {
        const QString name = FFontName.trimmed();
        FFontName.clear();
        // An empty name changes nothing. That matters because the closing brace commits again
        // after the ';' has already stored the name.
        if (FFontCurrent >= 0 && !name.isEmpty())
            FFonts[FFontCurrent].Name = name;
    }

    void CloseGroup()
    {
        if (G().D == Dest::FontTable)
            CommitFont();
    }

    Paragraph TakeParagraph()
    {
        Paragraph p = std::move(FPara);
        FPara = Paragraph();
        // The properties in force at the end of the paragraph apply to all of it, not those at its
        // start.
        p.Para = G().Para;
        p.Mark = G().Char;
        return p;
    }

    void EndParagraph()
    {
        // Taken before CloseTable, whose EndCell would otherwise pull this text into the last cell
        // of the table.
        Paragraph p = TakeParagraph();
        if (p.Para.InTable) {
            FCell.Paras.append(std::move(p));
            return;
        }
        // The first paragraph outside a table ends the table before it, which must be in the
        // document before this text.
        CloseTable();
        EmitParagraph(p);
    }

    void EndCell()
    {
        // Taken even when it has no text, so an empty cell still holds one paragraph carrying the
        // format of its mark.
        FCell.Paras.append(TakeParagraph());
        FRow.Cells.append(std::move(FCell));
        FCell = Cell();
        // Checked cell by cell, so a row that never reaches \row cannot grow past the limit
        // either.
        CheckCells(FRow.Cells.size());
    }

    void EndRow()
    {
        // Text that runs into \row without a \cell still becomes the last cell.
        if (!FCell.Paras.isEmpty() || FPara.HasContent())
            EndCell();
        // Also the way out after EndCell has hit the limit, since CheckCells then empties FRow.
        if (FRow.Cells.isEmpty())
            return;
        // A row has a cell for each of its boundaries even when fewer are written.
        const qint64 width = std::max(FRow.Cells.size(), FRowDef.Right.size());
        if (!CheckCells(width))
            return;
        FRow.Right = FRowDef.Right;
        FRow.Gap = FRowDef.Gap;
        FRow.Border = FRowDef.Border;
        FTable.append(std::move(FRow));
        FRow = TableRow();
        FTableCells += width;
    }

    // Whether the table being read may grow by this many cells; if not, the
    // reading stops with the reason and what was gathered is dropped.
    bool CheckCells(qint64 more)
    {
        // Once a limit is hit the answer stays no, and the first message is kept.
        if (!FLimitError.isEmpty())
            return false;
        // With 49,998 cells gathered, a row of 2 reaches exactly 50,000 and passes, while a row of
        // 3 is refused.
        if (FTableCells + more > kMaxTableCells)
            FLimitError = QStringLiteral("Table too large: more than %1 cells in one table.").arg(kMaxTableCells);
        else if (FDocumentCells + FTableCells + more > kMaxDocumentCells)
            FLimitError = QStringLiteral("Tables too large: more than %1 cells in the document.").arg(kMaxDocumentCells);
        else
            return true;
        FTable.clear();
        FRow = TableRow();
        FCell = Cell();
        FTableCells = 0;
        return false;
    }

    // A row left open by malformed input still ends up in the table.
    void CloseTable()
    {
        if (!FCell.Paras.isEmpty())
            EndCell();
        if (!FRow.Cells.isEmpty())
            EndRow();
        FlushTable();
    }

    // Called once, when the document's group closes. It completes a cell and a row left open, then
    // a last paragraph without \par, but only if it has text, so a closing \par does not leave an
    // extra empty paragraph.
    void Finish()
    {
        FlushBytes();
        if (!FCell.Paras.isEmpty() || (G().Para.InTable && FPara.HasContent()))
            EndCell();
        if (!FRow.Cells.isEmpty())
            EndRow();
        if (FPara.HasContent())
            EndParagraph();
        FlushTable();
    }

    QTextCharFormat CharFormat(const CharState& s) const
    {
        QTextCharFormat f;
        const auto font = FFonts.constFind(s.Font >= 0 ? s.Font : FDefFont);
        if (font != FFonts.constEnd() && !font->Name.isEmpty())
            f.setFontFamilies(QStringList{font->Name});
        f.setFontPointSize(s.HalfPoints / 2.0);
        f.setFontWeight(s.Bold ? QFont::Bold : QFont::Normal);
        f.setFontItalic(s.Italic);
        f.setFontUnderline(s.Underline);
        f.setFontStrikeOut(s.Strike);
        // Index 0, an index beyond the table and an automatic entry all leave the colour unset, so
        // the document's own colour shows.
        if (s.Fore > 0 && s.Fore < FColors.size() && FColors[s.Fore].isValid())
            f.setForeground(FColors[s.Fore]);
        if (s.Back > 0 && s.Back < FColors.size() && FColors[s.Back].isValid())
            f.setBackground(FColors[s.Back]);
        return f;
    }

    static QTextBlockFormat BlockFormat(const Paragraph& p)
    {
        QTextBlockFormat f;
        f.setAlignment(p.Para.Align);
        f.setLeftMargin(TwipsToPx(p.Para.Left));
        f.setRightMargin(TwipsToPx(p.Para.Right));
        f.setTextIndent(TwipsToPx(p.Para.First));
        f.setTopMargin(TwipsToPx(p.Para.Before));
        f.setBottomMargin(TwipsToPx(p.Para.After));
        if (!p.Para.Tabs.isEmpty())
            f.setTabPositions(p.Para.Tabs);
        if (p.PageBreak)
            f.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
        return f;
    }

    void WriteParagraph(QTextCursor& c, const Paragraph& p, bool fresh) const
    {
        const QTextCharFormat mark = CharFormat(p.Mark);
        // A fresh block is one that is already there and still empty: at the start of the
        // document, after a table and in each new cell. It is formatted in place, because
        // insertBlock would leave an empty paragraph ahead of the text.
        if (fresh) {
            c.setBlockFormat(BlockFormat(p));
            c.setBlockCharFormat(mark);
        } else {
            c.insertBlock(BlockFormat(p), mark);
        }
        for (const Run& r : p.Runs)
            c.insertText(r.Text, CharFormat(r.Char));
    }

    void EmitParagraph(const Paragraph& p)
    {
        WriteParagraph(FCursor, p, FFreshBlock);
        FFreshBlock = false;
    }

    static int RowWidth(const TableRow& r) { return int(std::max(r.Cells.size(), r.Right.size())); }

    void FlushTable()
    {
        // FLimitError is tested too, so that nothing is built for input that is being refused.
        if (FTable.isEmpty() || !FLimitError.isEmpty())
            return;
        // Rows of different widths: a wide row among narrow ones gets a grid
        // of its own rather than widening every row of the table.
        qsizetype start = 0;
        while (start < FTable.size()) {
            int cols = RowWidth(FTable[start]);
            // held sums the cells the rows really have; built below is what the grid would need
            // with the next row in it.
            qint64 held = cols;
            qsizetype end = start + 1;
            for (; end < FTable.size(); ++end) {
                const int width = RowWidth(FTable[end]);
                const qint64 built = qint64(end - start + 1) * std::max(cols, width);
                // After ten rows of 2 cells, a row of 60 would need 11 * 60 = 660 cells against a
                // limit of 2 * (20 + 60) = 160, so the grid ends before it. One row of 2 and one
                // of 30 need 60 cells, which is within the small size, and stay together.
                if (built > kSmallGridCells && built > 2 * (held + width))
                    break;
                cols = std::max(cols, width);
                held += width;
            }
            InsertGrid(start, end, cols);
            start = end;
        }
        // The cursor now stands in the block that follows the table, and the next paragraph must
        // use it rather than add another.
        FFreshBlock = true;
        FTable.clear();
        FDocumentCells += FTableCells;
        FTableCells = 0;
    }

    // Rows [start, end) of the table as one grid of cols columns.
    void InsertGrid(qsizetype start, qsizetype end, int cols)
    {
        // Border, padding and column widths are taken from the first row and hold for the whole
        // grid.
        const TableRow& first = FTable[start];
        QTextTableFormat tf;
        tf.setCellSpacing(0);
        tf.setBorderCollapse(true);
        tf.setBorder(first.Border ? 1 : 0);
        tf.setCellPadding(TwipsToPx(first.Gap));
        tf.setAlignment(Qt::AlignLeft);
        QList<QTextLength> widths;
        int prev = 0;
        for (int c = 0; c < cols; ++c) {
            // Boundaries are distances from the left edge, so each width is the step from the last
            // one: 1500 and 4500 give 1500 and 3000 twips, or 100 and 200 pixels. A missing
            // boundary, or one that does not increase, leaves the column variable.
            if (c < first.Right.size() && first.Right[c] > prev) {
                widths.append(QTextLength(QTextLength::FixedLength, TwipsToPx(first.Right[c] - prev)));
                prev = first.Right[c];
            } else {
                widths.append(QTextLength(QTextLength::VariableLength, 0));
            }
        }
        tf.setColumnWidthConstraints(widths);

        QTextTable* table = FCursor.insertTable(int(end - start), cols, tf);
        for (qsizetype r = start; r < end; ++r) {
            // Only written cells are filled; a row narrower than the grid leaves its last cells
            // empty.
            for (int c = 0; c < FTable[r].Cells.size(); ++c) {
                QTextCursor cc = table->cellAt(int(r - start), c).firstCursorPosition();
                bool fresh = true;
                for (const Paragraph& p : FTable[r].Cells[c].Paras) {
                    WriteParagraph(cc, p, fresh);
                    fresh = false;
                }
            }
        }
        // Moves past the end of the table, so that what follows does not land in its last cell.
        FCursor.setPosition(table->lastPosition() + 1);
    }

    struct FontDef {
        QString Name;
        int Charset = -1;
    };

    const QByteArray& FData;
    QTextDocument& FDoc;
    QTextCursor FCursor;
    bool FFreshBlock = true;
    std::vector<Group> FStack;
    int FSkip = 0; // fallback characters still to skip after \uN

    int FDocCodePage = 1252;
    int FDefFont = 0;
    QHash<int, FontDef> FFonts;
    int FFontCurrent = -1;
    QString FFontName;
    QVector<QColor> FColors;
    int FRed = 0, FGreen = 0, FBlue = 0;
    bool FColorSet = false;

    QByteArray FBytes;
    int FBytesCodePage = 1252;
    ByteDecoder FDecoder;

    Paragraph FPara;
    Cell FCell;
    TableRow FRow;
    TableRow FRowDef;
    QVector<TableRow> FTable;
    qint64 FTableCells = 0;    // cells of the rows in FTable
    qint64 FDocumentCells = 0; // cells of the tables already built
    QString FLimitError;       // set when the input asks for too many cells
};

// ---------------------------------------------------------------------------
// Writer

class RtfWriter {
public:
    // The default family is registered first and so gets index 0, the font that \deff0 in the
    // header names.
    explicit RtfWriter(const QTextDocument& doc) : FDoc(doc)
    {
        const QFont def = doc.defaultFont();
        FDefaultFamily = def.family();
        // A default font sized in pixels reports no point size; 12 points are used then.
        FDefaultSize = def.pointSizeF() > 0 ? def.pointSizeF() : 12.0;
        FontIndex(FDefaultFamily);
    }

    QByteArray Write()
    {
        for (QTextBlock b = FDoc.begin(); b.isValid(); b = b.next())
            for (auto it = b.begin(); !it.atEnd(); ++it) {
                const QTextCharFormat f = it.fragment().charFormat();
                FontIndex(Family(f));
                // NoBrush means the text sets no colour. No entry is made, and CharProps makes the
                // same test and writes no \cf.
                if (f.foreground().style() != Qt::NoBrush)
                    ColorIndex(f.foreground().color());
                if (f.background().style() != Qt::NoBrush)
                    ColorIndex(f.background().color());
            }

        QByteArray body;
        // The body is built before the header, so a font or colour first met here still gets into
        // the tables.
        WriteFrame(body, FDoc.rootFrame());

        QByteArray out = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\r\n{\\fonttbl";
        for (int i = 0; i < FFonts.size(); ++i) {
            out += "{\\f" + QByteArray::number(i) + "\\fnil\\fcharset0 ";
            QString name = FFonts[i];
            // A semicolon would end the font entry early and cut the name short.
            name.remove(u';');
            out += Escape(name);
            out += ";}";
        }
        out += "}\r\n{\\colortbl ;";
        for (const QRgb rgb : FColors)
            out += "\\red" + QByteArray::number(qRed(rgb)) + "\\green" + QByteArray::number(qGreen(rgb)) + "\\blue" +
                   QByteArray::number(qBlue(rgb)) + ';';
        out += "}\r\n";
        out += body;
        out += "}\r\n";
        return out;
    }

private:
    QString Family(const QTextCharFormat& f) const
    {
        const QStringList families = f.fontFamilies().toStringList();
        // Only the first family is written; the alternatives after it are not kept.
        return families.isEmpty() || families.front().isEmpty() ? FDefaultFamily : families.front();
    }

    int FontIndex(const QString& family)
    {
        const int i = int(FFonts.indexOf(family));
        if (i >= 0)
            return i;
        FFonts.append(family);
        return int(FFonts.size()) - 1;
    }

    int ColorIndex(const QColor& c)
    {
        // Transparency is dropped, so colours that differ only in alpha share one entry.
        const QRgb rgb = c.rgb() & 0xFFFFFF;
        const int i = int(FColors.indexOf(rgb));
        // Positions are shifted by one because the table opens with an empty entry for the
        // automatic colour: the first colour is \cf1.
        if (i >= 0)
            return i + 1;
        FColors.append(rgb);
        return int(FColors.size());
    }

    static QByteArray Num(int v) { return QByteArray::number(v); }

    QByteArray Escape(const QString& text)
    {
        QByteArray out;
        out.reserve(text.size());
        for (const QChar qc : text) {
            const char16_t ch = qc.unicode();
            if (ch == '\\' || ch == '{' || ch == '}') {
                out += '\\';
                out += char(ch);
            } else if (ch == '\t') {
                out += "\\tab ";
            } else if (ch == 0x2028 || ch == 0x2029) {
                out += "\\line ";
            } else if (ch == 0x00A0) {
                out += "\\~";
            } else if (ch == 0x00AD) {
                out += "\\-";
            } else if (ch == 0x2011) {
                out += "\\_";
            } else if (ch == 0xFFFC || ch < 0x20) {
                // object placeholders and control characters carry no text
            } else if (ch < 0x80) {
                out += char(ch);
            } else {
                out += "\\u" + Num(ch > 32767 ? int(ch) - 65536 : int(ch));
                const char b = FDecoder.Cp1252Byte(ch);
                if (b) {
                    static const char hex[] = "0123456789abcdef";
                    out += "\\'";
                    out += hex[(uchar(b) >> 4) & 0xF];
                    out += hex[uchar(b) & 0xF];
                } else {
                    out += '?';
                }
            }
        }
        return out;
    }

    QByteArray CharProps(const QTextCharFormat& f)
    {
        QByteArray p = "\\f" + Num(FontIndex(Family(f)));
        const double size = f.fontPointSize() > 0 ? f.fontPointSize() : FDefaultSize;
        // Sizes are in half-points, so 10.5 points become \fs21.
        p += "\\fs" + Num(qRound(size * 2));
        // RTF has only on and off: demi-bold and heavier count as bold, medium does not.
        if (f.fontWeight() > QFont::Medium)
            p += "\\b";
        if (f.fontItalic())
            p += "\\i";
        if (f.fontUnderline())
            p += "\\ul";
        if (f.fontStrikeOut())
            p += "\\strike";
        if (f.foreground().style() != Qt::NoBrush)
            p += "\\cf" + Num(ColorIndex(f.foreground().color()));
        if (f.background().style() != Qt::NoBrush)
            p += "\\highlight" + Num(ColorIndex(f.background().color()));
        return p;
    }

    QByteArray ParaProps(const QTextBlockFormat& f)
    {
        QByteArray p;
        // Left alignment writes nothing, because the \pard before these properties already sets
        // it.
        const Qt::Alignment a = f.alignment() & Qt::AlignHorizontal_Mask;
        if (a & Qt::AlignJustify)
            p += "\\qj";
        else if (a & Qt::AlignHCenter)
            p += "\\qc";
        else if (a & Qt::AlignRight)
            p += "\\qr";
        const auto len = [&p](const char* kw, double px) {
            // Zero is left out for the same reason; 20 pixels on the left become \li300.
            if (const int t = PxToTwips(px))
                p += QByteArray(kw) + Num(t);
        };
        len("\\li", f.leftMargin());
        len("\\ri", f.rightMargin());
        len("\\fi", f.textIndent());
        len("\\sb", f.topMargin());
        len("\\sa", f.bottomMargin());
        for (const QTextOption::Tab& tab : f.tabPositions()) {
            // The type has to come before its \tx, since the reader applies it to the next stop
            // only.
            if (tab.type == QTextOption::RightTab)
                p += "\\tqr";
            else if (tab.type == QTextOption::CenterTab)
                p += "\\tqc";
            else if (tab.type == QTextOption::DelimiterTab)
                p += "\\tqdec";
            p += "\\tx" + Num(PxToTwips(tab.position));
        }
        return p;
    }

    void WriteBlock(QByteArray& out, const QTextBlock& block, bool inTable, const char* end)
    {
        const QTextBlockFormat bf = block.blockFormat();
        // Every block starts from a clean state, so nothing carries over from the one before. As
        // this also ends table membership, \intbl is repeated for each block in a cell.
        out += "\\pard";
        if (inTable)
            out += "\\intbl";
        out += ParaProps(bf);
        // Written before any text of the block, so the reader attaches the break to this paragraph
        // and not to the next.
        if (!inTable && (bf.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore))
            out += "\\page";
        out += ' ';
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment frag = it.fragment();
            const QByteArray text = Escape(frag.text());
            if (text.isEmpty())
                continue;
            // The group keeps the run's format from spreading to the next run. The space ends the
            // last control word: without it, \fs24 followed by the text 12 would read as \fs2412.
            out += '{' + CharProps(frag.charFormat()) + ' ' + text + '}';
        }
        out += end;
        out += "\r\n";
        if (!inTable && (bf.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysAfter))
            out += "\\page\r\n";
    }

    // Writes each row as definition, cells and the definition again with \row. The reader starts
    // afresh at each \trowd, so the repetition does not double the columns.
    void WriteTable(QByteArray& out, QTextTable* table)
    {
        const QTextTableFormat tf = table->format();
        const int cols = table->columns();
        const QList<QTextLength> constraints = tf.columnWidthConstraints();
        QByteArray rowDef = "\\trowd\\trgaph" + Num(PxToTwips(tf.cellPadding()));
        int right = 0;
        for (int c = 0; c < cols; ++c) {
            // 1800 twips, or 120 pixels, for a column with neither a fixed nor a percentage width.
            int w = 1800;
            if (c < constraints.size()) {
                const QTextLength& l = constraints[c];
                if (l.type() == QTextLength::FixedLength)
                    w = PxToTwips(l.rawValue());
                else if (l.type() == QTextLength::PercentageLength)
                    w = qRound(9360 * l.rawValue() / 100.0); // of a 6.5-inch text width
            }
            // \cellx takes the distance from the left edge, so widths are summed: 1500 and 3000
            // give 1500 and 4500. At least 1 twip keeps the boundaries rising, which InsertGrid
            // needs to see a width.
            right += std::max(w, 1);
            if (tf.border() > 0)
                rowDef += "\\clbrdrt\\brdrs\\brdrw10\\clbrdrl\\brdrs\\brdrw10\\clbrdrb\\brdrs\\brdrw10\\clbrdrr\\brdrs\\brdrw10";
            rowDef += "\\cellx" + Num(right);
        }
        for (int r = 0; r < table->rows(); ++r) {
            out += rowDef + "\r\n";
            for (int c = 0; c < cols; ++c) {
                const QTextTableCell cell = table->cellAt(r, c);
                // cellAt returns the spanning cell for each position it covers. Its text is
                // written once, at its own row and column, and an empty cell elsewhere keeps the
                // count equal to the \cellx boundaries.
                if (cell.row() != r || cell.column() != c) { // covered by a spanning cell
                    out += "\\pard\\intbl \\cell\r\n";
                    continue;
                }
                const QTextBlock last = cell.lastCursorPosition().block();
                for (QTextBlock b = cell.firstCursorPosition().block(); b.isValid(); b = b.next()) {
                    const bool isLast = b == last;
                    // The last block ends with \cell in place of \par; both together would add an
                    // empty paragraph to the cell when read back.
                    WriteBlock(out, b, true, isLast ? "\\cell" : "\\par");
                    if (isLast)
                        break;
                }
            }
            out += rowDef + "\\row\r\n";
        }
    }

    // Walks a frame in document order. Tables go to WriteTable; other child frames are entered in
    // turn, and their paragraphs are written like ordinary ones without the frame's own format.
    void WriteFrame(QByteArray& out, QTextFrame* frame)
    {
        bool afterTable = false;
        for (auto it = frame->begin(); !it.atEnd(); ++it) {
            if (QTextFrame* child = it.currentFrame()) {
                if (auto* table = qobject_cast<QTextTable*>(child))
                    WriteTable(out, table);
                else
                    WriteFrame(out, child);
                afterTable = true;
                continue;
            }
            const QTextBlock block = it.currentBlock();
            // A copy is moved on to find out whether this block is the last, leaving the loop's
            // own iterator in place.
            auto next = it;
            ++next;
            // Qt keeps a block after every table; at the end of the document
            // it is no paragraph of the text.
            if (!(afterTable && next.atEnd() && block.length() <= 1 && frame == FDoc.rootFrame()))
                WriteBlock(out, block, false, "\\par");
            afterTable = false;
        }
    }

    const QTextDocument& FDoc;
    QString FDefaultFamily;
    double FDefaultSize = 12.0;
    QStringList FFonts;
    QList<QRgb> FColors;
    ByteDecoder FDecoder;
};

} // namespace

// Skips the same leading blanks as Parse and compares the same five bytes; empty or shorter data
// gives false. It says nothing about whether the rest can be read.
bool LooksLikeRtf(const QByteArray& data)
{
    qsizetype i = 0;
    while (i < data.size() && (data[i] == ' ' || data[i] == '\t' || data[i] == '\r' || data[i] == '\n'))
        ++i;
    return data.mid(i, 5) == "{\\rtf";
}

bool RtfToDocument(const QByteArray& rtf, QTextDocument& doc, QString* error)
{
    const bool undo = doc.isUndoRedoEnabled();
    // Switching undo off clears the document's history, so the load cannot be undone step by step.
    // The former setting comes back afterwards, on failure as well.
    doc.setUndoRedoEnabled(false);
    RtfReader reader(rtf, doc);
    const bool ok = reader.Parse(error);
    doc.setUndoRedoEnabled(undo);
    return ok;
}

QByteArray DocumentToRtf(const QTextDocument& doc)
{
    // The writer keeps a reference to the document and is gone at the end of this statement; the
    // document itself is only read.
    return RtfWriter(doc).Write();
}

} // namespace ui
