/*
 * Checks the RTF reader and writer by comparing QTextDocument contents with expected values.
 * Reader tests feed literal RTF to RtfToDocument and inspect the result through small helpers that
 * turn text offsets into character formats, blocks and table cells. Broken braces and tables over
 * the cell limits must instead give an exact message and an emptied document. Writer tests send a
 * document through DocumentToRtf and back through RtfToDocument, then compare the two. Lengths are
 * expected at 15 twips to the pixel, since 1440 twips and 96 pixels both make an inch.
 */
#include "platform/ui/ui_Rtf.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextFrame>
#include <QTextTable>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Takes the zero-based position of a character. A cursor reports the format of the character
// before it, so it is placed one further on: for position 0 it stands at 1. The const_cast is
// there because QTextCursor wants a mutable document; nothing is changed through it.
QTextCharFormat CharAt(const QTextDocument& doc, int pos)
{
    QTextCursor c(const_cast<QTextDocument*>(&doc));
    c.setPosition(pos + 1);
    return c.charFormat();
}

// Text with line separators and no-break spaces kept, paragraphs as "\n".
QString Text(const QTextDocument& doc)
{
    // The replacement is one character for one, so an index into this string is also a document
    // position. PosOf and the round-trip loop depend on that.
    return doc.toRawText().replace(QChar::ParagraphSeparator, u'\n');
}

// Finds the first match only, so a test must look up letters that occur once in its text. The
// result is -1 when the text is absent.
int PosOf(const QTextDocument& doc, const QString& text)
{
    return int(Text(doc).indexOf(text));
}

QTextBlockFormat BlockFormat(const QTextDocument& doc, int blockNumber)
{
    return doc.findBlockByNumber(blockNumber).blockFormat();
}

// Looks at direct children of the root frame, so a table nested in a cell would not be listed.
QList<QTextTable*> Tables(const QTextDocument& doc)
{
    QList<QTextTable*> tables;
    for (QTextFrame* f : doc.rootFrame()->childFrames())
        if (auto* t = qobject_cast<QTextTable*>(f))
            tables.append(t);
    return tables;
}

// Selects from the first to the last cursor position of the cell. Paragraphs inside the cell come
// out separated by a newline, which is how a cell with two paragraphs reads as "C\nC2".
QString CellText(QTextTable* t, int r, int c)
{
    QTextCursor cur = t->cellAt(r, c).firstCursorPosition();
    cur.setPosition(t->cellAt(r, c).lastCursorPosition().position(), QTextCursor::KeepAnchor);
    return cur.selection().toPlainText();
}

// One row of the snippet table: the RTF, the text it must give, and an optional look at formats.
// An empty check means that the text alone is compared.
struct ParseCase {
    const char* name;
    QByteArray rtf;
    QString text;
    std::function<void(const QTextDocument&)> check;
};

TEST(RtfRead, SnippetsGiveTextAndFormat)
{
    const QString ls(QChar::LineSeparator);
    const ParseCase cases[] = {
        {"plain", "{\\rtf1 Hello world}", "Hello world", nullptr},
        {"toggles", "{\\rtf1 a\\b b\\b0 c\\i i\\i0 d\\ul u\\ulnone e\\ul v\\ul0 f\\strike s\\strike0 g}",
         "abciduevfsg",
         [](const QTextDocument& d) {
             // Each letter is looked up just after its switch, so a toggle that fails to turn on
             // or off shows up on the letter that follows it.
             EXPECT_EQ(CharAt(d, PosOf(d, "b")).fontWeight(), QFont::Bold);
             EXPECT_EQ(CharAt(d, PosOf(d, "c")).fontWeight(), QFont::Normal);
             EXPECT_TRUE(CharAt(d, PosOf(d, "i")).fontItalic());
             EXPECT_FALSE(CharAt(d, PosOf(d, "d")).fontItalic());
             EXPECT_TRUE(CharAt(d, PosOf(d, "u")).fontUnderline());
             EXPECT_FALSE(CharAt(d, PosOf(d, "e")).fontUnderline());
             EXPECT_TRUE(CharAt(d, PosOf(d, "v")).fontUnderline());
             EXPECT_FALSE(CharAt(d, PosOf(d, "f")).fontUnderline());
             EXPECT_TRUE(CharAt(d, PosOf(d, "s")).fontStrikeOut());
             EXPECT_FALSE(CharAt(d, PosOf(d, "g")).fontStrikeOut());
         }},
        {"groups restore", "{\\rtf1 a{\\b b{\\i c}d}e\\plain f}", "abcdef",
         [](const QTextDocument& d) {
             EXPECT_EQ(CharAt(d, 1).fontWeight(), QFont::Bold);
             EXPECT_TRUE(CharAt(d, 2).fontItalic());
             EXPECT_FALSE(CharAt(d, 3).fontItalic());
             // Closing the inner group drops the italic but returns to the outer group's bold, not
             // to plain text.
             EXPECT_EQ(CharAt(d, 3).fontWeight(), QFont::Bold);
             EXPECT_EQ(CharAt(d, 4).fontWeight(), QFont::Normal);
         }},
        {"fonts and sizes",
         "{\\rtf1\\ansi\\deff1{\\fonttbl{\\f0\\froman\\fcharset0 Times New Roman;}{\\f1\\fswiss{\\*\\panose 0}Arial;}}"
         "x\\f0\\fs20 y{\\fs31 z}}",
         "xyz",
         [](const QTextDocument& d) {
             // No \f precedes the x, so its font comes from \deff1, which names the second entry
             // of the font table.
             EXPECT_EQ(CharAt(d, 0).fontFamilies().toStringList(), QStringList{"Arial"});
             // Sizes in RTF are half-points. With no \fs the standard default of 24 applies,
             // giving 12 points; \fs20 gives 10 and \fs31 gives 15.5.
             EXPECT_EQ(CharAt(d, 0).fontPointSize(), 12.0);
             EXPECT_EQ(CharAt(d, 1).fontFamilies().toStringList(), QStringList{"Times New Roman"});
             EXPECT_EQ(CharAt(d, 1).fontPointSize(), 10.0);
             EXPECT_EQ(CharAt(d, 2).fontPointSize(), 15.5);
         }},
        {"font table without groups", "{\\rtf1{\\fonttbl\\f0 Arial;\\f1 Courier New;}\\f1 m}", "m",
         [](const QTextDocument& d) {
             // Here the entries have no braces of their own, so the semicolon alone has to end one
             // font name before the next begins.
             EXPECT_EQ(CharAt(d, 0).fontFamilies().toStringList(), QStringList{"Courier New"});
         }},
        {"colours", "{\\rtf1{\\colortbl;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}\\cf1 r\\cf0 a\\highlight2 h\\cb0 n}",
         "rahn",
         [](const QTextDocument& d) {
             EXPECT_EQ(CharAt(d, 0).foreground().color(), QColor(255, 0, 0));
             // The colour table opens with an empty entry, so index 0 means the automatic colour.
             // It must clear the brush rather than set black, and that is why the red is index 1
             // and the blue index 2.
             EXPECT_EQ(CharAt(d, 1).foreground().style(), Qt::NoBrush);
             EXPECT_EQ(CharAt(d, 2).background().color(), QColor(0, 0, 255));
             EXPECT_EQ(CharAt(d, 3).background().style(), Qt::NoBrush);
         }},
        {"escapes", "{\\rtf1 a\\\\b\\{c\\}d\\~e}", QStringLiteral("a\\b{c}d\u00A0e"), nullptr},
        {"merge tags", "{\\rtf1 Dear <Salutation> <FullName>,\\par}", "Dear <Salutation> <FullName>,", nullptr},
        {"unicode with fallback", "{\\rtf1 \\u8364?x\\uc2\\u8364\\'80\\'80y{\\uc0\\u1046 z}\\u-3913?}",
         QStringLiteral("\u20ACx\u20ACy\u0416z\uF0B7"), nullptr},
        {"surrogate pair", "{\\rtf1 \\u-10179?\\u-8704?}", QStringLiteral("\U0001F600"), nullptr},
        {"code page 1252 default", "{\\rtf1 caf\\'e9 \\'80\\'96}", QStringLiteral("caf\u00E9 \u20AC\u2013"), nullptr},
        {"code page 1251", "{\\rtf1\\ansi\\ansicpg1251 \\'c0\\'e1\\'e2}", QStringLiteral("\u0410\u0431\u0432"), nullptr},
        {"font charset overrides", "{\\rtf1\\ansicpg1252{\\fonttbl{\\f0 Arial;}{\\f1\\fcharset204 Arial CYR;}}\\'e9\\f1\\'e9}",
         QStringLiteral("\u00E9\u0439"), nullptr},
        {"double-byte code page", "{\\rtf1\\ansicpg932 \\'82\\'a0\\'93\\'fa}", QStringLiteral("\u3042\u65E5"), nullptr},
        {"ignorable destinations",
         "{\\rtf1{\\*\\generator Writer 1.0;}{\\info{\\title T}{\\author A}}{\\stylesheet{\\s0 Normal;}}"
         "{\\pict\\wmetafile8 0123abcd}{\\*\\unknownthing zz}a{\\field{\\*\\fldinst HYPERLINK \"u\"}{\\fldrslt link}}"
         "\\bin3 {}}b}",
         "alinkb", nullptr},
        {"paragraphs, lines and tabs", "{\\rtf1 a\\par b\\line c\\tab d\\par\r\ne\r\n}",
         "a\nb" + ls + "c\td\ne", nullptr},
        {"trailing paragraph mark", "{\\rtf1 a\\par b\\par }", "a\nb", nullptr},
        {"empty paragraphs kept", "{\\rtf1 a\\par\\par\\par b}", "a\n\n\nb", nullptr},
        {"word processor output",
         "{\\rtf1\\ansi\\ansicpg1252\\deff0\\nouicompat\\deflang1033{\\fonttbl{\\f0\\fnil\\fcharset0 Calibri;}}\r\n"
         "{\\*\\generator Riched20 10.0.19041}\\viewkind4\\uc1 \r\n"
         "\\pard\\sa200\\sl276\\slmult1\\f0\\fs22\\lang9 Dear <FullName>\\par\r\n}\r\n\0",
         "Dear <FullName>",
         [](const QTextDocument& d) {
             EXPECT_EQ(CharAt(d, 0).fontFamilies().toStringList(), QStringList{"Calibri"});
             EXPECT_EQ(CharAt(d, 0).fontPointSize(), 11.0);
             // \sa200 is 200 twips, or 13.33 pixels, so the expected value is written as a
             // division instead of a rounded number.
             EXPECT_DOUBLE_EQ(BlockFormat(d, 0).bottomMargin(), 200 / 15.0);
         }},
        {"control symbol newline is par", "{\\rtf1 a\\\nb}", "a\nb", nullptr},
    };
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(c.name);
        QTextDocument doc;
        // Starts with text in it, so the emptiness check below proves that a successful read
        // clears the message.
        QString error = "unchanged";
        ASSERT_TRUE(ui::RtfToDocument(c.rtf, doc, &error)) << error.toStdString();
        EXPECT_TRUE(error.isEmpty());
        EXPECT_EQ(Text(doc), c.text);
        if (c.check)
            c.check(doc);
    }
}

// Measures are in twips divided by 15: \li720 gives 48, \fi-360 gives -24 and \tx5760 gives 384.
TEST(RtfRead, ParagraphFormats)
{
    QTextDocument doc;
    ASSERT_TRUE(ui::RtfToDocument("{\\rtf1\\pard\\qc\\li720\\ri360\\fi-360\\sb120\\sa240\\tx1440\\tqr\\tx5760 a\\par"
                                  " b\\par\\pard\\qr c\\par\\pard\\qj d\\page e\\par\\page\\pard\\ql f}",
                                  doc));
    // \page in the middle of a paragraph splits it, while \page straight after \par adds no empty
    // paragraph. That leaves six blocks, numbered 0 to 5.
    EXPECT_EQ(Text(doc), "a\nb\nc\nd\ne\nf");
    const QTextBlockFormat a = BlockFormat(doc, 0);
    EXPECT_EQ(a.alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    EXPECT_DOUBLE_EQ(a.leftMargin(), 48);
    EXPECT_DOUBLE_EQ(a.rightMargin(), 24);
    EXPECT_DOUBLE_EQ(a.textIndent(), -24);
    EXPECT_DOUBLE_EQ(a.topMargin(), 8);
    EXPECT_DOUBLE_EQ(a.bottomMargin(), 16);
    ASSERT_EQ(a.tabPositions().size(), 2);
    EXPECT_DOUBLE_EQ(a.tabPositions()[0].position, 96);
    EXPECT_EQ(a.tabPositions()[0].type, QTextOption::LeftTab);
    EXPECT_DOUBLE_EQ(a.tabPositions()[1].position, 384);
    // \tqr applies to the next \tx only; the stop before it stays a left tab.
    EXPECT_EQ(a.tabPositions()[1].type, QTextOption::RightTab);
    // Paragraph properties carry on until \pard.
    EXPECT_EQ(BlockFormat(doc, 1).alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    EXPECT_EQ(BlockFormat(doc, 2).alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    EXPECT_EQ(BlockFormat(doc, 3).alignment() & Qt::AlignHorizontal_Mask, Qt::AlignJustify);
    // The \pard before c has reset the indents set for a, so only what follows it applies.
    EXPECT_DOUBLE_EQ(BlockFormat(doc, 2).leftMargin(), 0);
    EXPECT_EQ(BlockFormat(doc, 3).pageBreakPolicy(), QTextFormat::PageBreak_Auto);
    // The break belongs to the block after \page, so d stays automatic and e carries it. For f the
    // break must also survive the \pard that stands between \page and the text.
    EXPECT_EQ(BlockFormat(doc, 4).pageBreakPolicy(), QTextFormat::PageBreak_AlwaysBefore);
    EXPECT_EQ(BlockFormat(doc, 5).pageBreakPolicy(), QTextFormat::PageBreak_AlwaysBefore);
}

// The second row repeats its definition after its cells, just before \row. It must still join the
// first row in one table.
TEST(RtfRead, SimpleTable)
{
    QTextDocument doc;
    ASSERT_TRUE(ui::RtfToDocument("{\\rtf1 before\\par"
                                  "\\trowd\\trgaph75\\clbrdrt\\brdrs\\cellx1500\\cellx4500"
                                  "\\pard\\intbl A\\cell {\\b B}\\cell\\row"
                                  "\\trowd\\cellx1500\\cellx4500\\pard\\intbl C\\par C2\\cell D\\cell"
                                  "\\trowd\\cellx1500\\cellx4500\\row"
                                  "\\pard after\\par}",
                                  doc));
    const QList<QTextTable*> tables = Tables(doc);
    ASSERT_EQ(tables.size(), 1);
    QTextTable* t = tables.front();
    ASSERT_EQ(t->rows(), 2);
    ASSERT_EQ(t->columns(), 2);
    EXPECT_EQ(CellText(t, 0, 0), "A");
    EXPECT_EQ(CellText(t, 0, 1), "B");
    EXPECT_EQ(CellText(t, 1, 0), "C\nC2");
    EXPECT_EQ(CellText(t, 1, 1), "D");
    const QList<QTextLength> widths = t->format().columnWidthConstraints();
    ASSERT_EQ(widths.size(), 2);
    // \cellx gives the right edge of a cell, not its width. The edges 1500 and 4500 make widths of
    // 1500 and 3000 twips, or 100 and 200 pixels.
    EXPECT_EQ(widths[0], QTextLength(QTextLength::FixedLength, 100));
    EXPECT_EQ(widths[1], QTextLength(QTextLength::FixedLength, 200));
    // \trgaph75 is 75 twips, or 5 pixels of padding.
    EXPECT_DOUBLE_EQ(t->format().cellPadding(), 5);
    EXPECT_DOUBLE_EQ(t->format().border(), 1);
    EXPECT_EQ(CharAt(doc, t->cellAt(0, 1).firstPosition()).fontWeight(), QFont::Bold);
    EXPECT_EQ(doc.firstBlock().text(), "before");
    // The closing \par must not leave an empty block behind "after".
    EXPECT_EQ(doc.lastBlock().text(), "after");
}

TEST(RtfRead, RaggedRowsBuildOnlyTheCellsTheyHold)
{
    // A title cell over rows of three: one grid, as before.
    {
        QTextDocument doc;
        ASSERT_TRUE(ui::RtfToDocument("{\\rtf1\\trowd\\cellx4500\\pard\\intbl Title\\cell\\row"
                                      "\\trowd\\cellx1500\\cellx3000\\cellx4500\\pard\\intbl a\\cell b\\cell c\\cell\\row"
                                      "\\trowd\\cellx1500\\cellx3000\\cellx4500\\pard\\intbl d\\cell e\\cell f\\cell\\row}",
                                      doc));
        const QList<QTextTable*> tables = Tables(doc);
        ASSERT_EQ(tables.size(), 1);
        EXPECT_EQ(tables[0]->rows(), 3);
        // The grid takes the width of its widest row, so the single title cell sits in a row of
        // three.
        EXPECT_EQ(tables[0]->columns(), 3);
        EXPECT_EQ(CellText(tables[0], 0, 0), "Title");
        EXPECT_EQ(CellText(tables[0], 2, 2), "f");
    }
    // One wide row, then many narrow ones: the narrow rows are not widened.
    const int wide = 2000, narrow = 2000;
    QByteArray rtf = "{\\rtf1\\trowd";
    // Edges rise by 100 twips a cell, so every one of the 2000 boundaries is distinct.
    for (int c = 1; c <= wide; ++c)
        rtf += "\\cellx" + QByteArray::number(c * 100);
    rtf += "\\pard\\intbl ";
    for (int c = 0; c < wide; ++c)
        rtf += "w" + QByteArray::number(c) + "\\cell ";
    rtf += "\\row";
    for (int r = 0; r < narrow; ++r)
        rtf += "\\trowd\\cellx1500\\pard\\intbl n" + QByteArray::number(r) + "\\cell\\row";
    rtf += "\\pard after\\par}";
    QTextDocument doc;
    QString error;
    ASSERT_TRUE(ui::RtfToDocument(rtf, doc, &error)) << error.toStdString();
    const QList<QTextTable*> tables = Tables(doc);
    ASSERT_FALSE(tables.isEmpty());
    // Sums the grid cells over all tables, because the test does not fix how many tables the rows
    // are spread across.
    qint64 built = 0;
    int rows = 0;
    for (QTextTable* t : tables) {
        built += qint64(t->rows()) * t->columns();
        rows += t->rows();
    }
    EXPECT_EQ(rows, 1 + narrow);
    // One shared grid would hold 2001 rows of 2000 columns, about four million cells, for only
    // 4000 with content. The bound of 8000 leaves room for some padding but not for that.
    EXPECT_LE(built, 2 * (wide + narrow));
    EXPECT_EQ(tables.front()->columns(), wide);
    EXPECT_EQ(CellText(tables.front(), 0, wide - 1), "w1999");
    QTextTable* last = tables.back();
    EXPECT_EQ(last->columns(), 1);
    // Checking the last cell of the last table shows that no row was lost or moved where the rows
    // were divided.
    EXPECT_EQ(CellText(last, last->rows() - 1, 0), "n1999");
    EXPECT_EQ(doc.lastBlock().text(), "after");
}

TEST(RtfRead, TablesBeyondTheCellLimitsAreRefused)
{
    // Builds the large inputs by repetition, reserving the full size first so that appending does
    // not reallocate.
    const auto repeat = [](const QByteArray& part, int times) {
        QByteArray out;
        out.reserve(part.size() * times);
        for (int i = 0; i < times; ++i)
            out += part;
        return out;
    };
    const QString tableMessage = QStringLiteral("Table too large: more than 50000 cells in one table.");
    // Each case goes just past a limit. The first has 50001 real cells. The second has two rows
    // with one cell each, but padding both to 25001 boundaries makes 50002. In the third no table
    // is near its own limit: 20 tables of 5000 reach exactly 100000 and the 21st goes over, with
    // the paragraph x keeping the tables apart.
    const struct {
        const char* name;
        QByteArray rtf;
        QString message;
    } cases[] = {
        {"cells of one row", "{\\rtf1\\pard\\intbl " + repeat("\\cell ", 50001) + "\\row}", tableMessage},
        {"rows padded to their boundaries",
         "{\\rtf1\\trowd" + repeat("\\cellx100", 25001) + repeat("\\pard\\intbl\\cell\\row", 2) + "}", tableMessage},
        {"many tables of padded rows",
         "{\\rtf1\\trowd" + repeat("\\cellx100", 5000) + repeat("\\pard\\intbl\\cell\\row\\pard x\\par", 21) + "}",
         QStringLiteral("Tables too large: more than 100000 cells in the document.")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTextDocument doc;
        // Old content is put in first, so the checks below show that a refused read leaves neither
        // this text nor a half-built table.
        doc.setPlainText("old content");
        QString error;
        EXPECT_FALSE(ui::RtfToDocument(c.rtf, doc, &error));
        EXPECT_EQ(error, c.message);
        EXPECT_TRUE(doc.isEmpty());
        EXPECT_TRUE(Tables(doc).isEmpty());
    }
}

TEST(RtfRead, MalformedInputFailsWithMessage)
{
    // Offsets count bytes from zero. In "{\rtf1 abc}}" the group closes at 10 and the stray brace
    // is at 11. In the last case the extra braces begin at 7, so offset 1006 is the thousandth of
    // them.
    const struct {
        QByteArray rtf;
        QString message;
    } cases[] = {
        {"", "Not rich text: the data does not start with {\\rtf."},
        {"plain text", "Not rich text: the data does not start with {\\rtf."},
        {"{\\rtf1 abc", "Unbalanced braces: 1 group(s) not closed at end of data."},
        {"{\\rtf1 {\\b abc}{\\i x", "Unbalanced braces: 2 group(s) not closed at end of data."},
        {"{\\rtf1 abc}}", "Unbalanced braces: unexpected '}' at offset 11."},
        {"{\\rtf1 " + QByteArray(5000, '{'), "Groups nested too deeply at offset 1006."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rtf.left(40).toStdString());
        QTextDocument doc;
        doc.setPlainText("old content");
        QString error;
        EXPECT_FALSE(ui::RtfToDocument(c.rtf, doc, &error));
        EXPECT_EQ(error, c.message);
        EXPECT_TRUE(doc.isEmpty());
        EXPECT_FALSE(ui::RtfToDocument(c.rtf, doc)); // no error text wanted
    }
    // Every truncation of a real document fails cleanly or parses.
    const QByteArray full = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red1\\green2\\blue3;}"
                            "\\trowd\\cellx100\\intbl a\\'e9\\u8364?\\cell\\row\\pard{\\b x}\\bin4 ab}c\\par}";
    for (int n = 0; n < full.size(); ++n) {
        QTextDocument doc;
        EXPECT_FALSE(ui::RtfToDocument(full.left(n), doc)) << n;
    }
    QTextDocument doc;
    EXPECT_TRUE(ui::RtfToDocument(full, doc));
    // White space before the opening brace is accepted, but the backslash of \rtf is required.
    EXPECT_TRUE(ui::LooksLikeRtf("  \r\n{\\rtf1}"));
    EXPECT_FALSE(ui::LooksLikeRtf("{rtf1}"));
}

// A document with every kind of content the writer keeps.
void BuildSample(QTextDocument& doc)
{
    // Runs inserted with the plain format set no font of their own and so depend on this default.
    doc.setDefaultFont(QFont("Tahoma", 10));
    QTextCursor c(&doc);
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    c.setBlockFormat(centred);
    QTextCharFormat title;
    title.setFontFamilies({"Arial"});
    title.setFontPointSize(14);
    title.setFontWeight(QFont::Bold);
    c.insertText("Letter to <FullName>", title);

    QTextBlockFormat indented;
    indented.setLeftMargin(48);
    indented.setRightMargin(12);
    indented.setTextIndent(-24);
    indented.setTopMargin(4);
    indented.setBottomMargin(8);
    indented.setAlignment(Qt::AlignJustify);
    // The stop at 200 is listed after the one at 300, so comparing the lists later also checks
    // that their order is kept.
    indented.setTabPositions({QTextOption::Tab(96, QTextOption::LeftTab), QTextOption::Tab(300, QTextOption::RightTab),
                              QTextOption::Tab(200, QTextOption::CenterTab)});
    c.insertBlock(indented);
    QTextCharFormat plain;
    c.insertText("Amount:\tR 1\u00A0000,00\tend", plain);
    QTextCharFormat styled;
    styled.setFontFamilies({"Times New Roman"});
    styled.setFontItalic(true);
    styled.setFontUnderline(true);
    styled.setForeground(QColor(200, 10, 20));
    c.insertText(" it", styled);
    // The same format object is reused, so the struck run keeps the font family and red text of
    // the run before it.
    styled.setFontItalic(false);
    styled.setFontUnderline(false);
    styled.setFontStrikeOut(true);
    styled.setBackground(QColor(255, 255, 0));
    c.insertText(" struck", styled);

    QTextBlockFormat right;
    right.setAlignment(Qt::AlignRight);
    c.insertBlock(right);
    // Mixes an accented letter, the euro sign, a Cyrillic letter, a surrogate pair and the
    // characters RTF itself uses, so each has to be escaped to survive in 7-bit output.
    c.insertText(QStringLiteral("caf\u00E9 \u20AC \u0416 \U0001F600 back\\slash {braces}") + QChar::LineSeparator +
                     "next line",
                 plain);
    c.insertBlock(QTextBlockFormat());
    c.insertBlock(QTextBlockFormat()); // an empty paragraph

    QTextTableFormat tf;
    // The widths are whole numbers of twips (1500, 900 and 2100), so they can be compared exactly
    // after the round trip.
    tf.setColumnWidthConstraints(
        {QTextLength(QTextLength::FixedLength, 100), QTextLength(QTextLength::FixedLength, 60),
         QTextLength(QTextLength::FixedLength, 140)});
    tf.setCellPadding(5);
    tf.setCellSpacing(0);
    tf.setBorder(1);
    QTextTable* t = c.insertTable(2, 3, tf);
    const char* texts[2][3] = {{"Item", "Qty", "Price"}, {"SIM card", "2", "R 10,00"}};
    for (int r = 0; r < 2; ++r)
        for (int col = 0; col < 3; ++col) {
            QTextCursor cc = t->cellAt(r, col).firstCursorPosition();
            cc.insertText(texts[r][col], r == 0 ? title : plain);
        }
    QTextCursor cc = t->cellAt(1, 0).lastCursorPosition();
    // A second paragraph in a cell checks that a paragraph end inside the cell is kept apart from
    // the end of the cell.
    cc.insertBlock();
    cc.insertText("second line", plain);

    // Moves just past the table, where Qt keeps a block. That block is formatted in place, since
    // inserting another would leave an empty paragraph before "Page two".
    c.setPosition(t->lastPosition() + 1);
    QTextBlockFormat breakBefore;
    breakBefore.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    c.setBlockFormat(breakBefore);
    c.insertText("Page two", plain);
}

// Compares how two runs look, not which properties are set. A run with no font or size takes the
// default font of its own document, so it equals one that names the same font outright.
void ExpectSameCharFormat(const QTextCharFormat& a, const QTextCharFormat& b, const QTextDocument& da,
                          const QTextDocument& db)
{
    auto family = [](const QTextCharFormat& f, const QTextDocument& d) {
        const QStringList l = f.fontFamilies().toStringList();
        return l.isEmpty() ? d.defaultFont().family() : l.front();
    };
    auto size = [](const QTextCharFormat& f, const QTextDocument& d) {
        return f.fontPointSize() > 0 ? f.fontPointSize() : d.defaultFont().pointSizeF();
    };
    EXPECT_EQ(family(a, da), family(b, db));
    EXPECT_EQ(size(a, da), size(b, db));
    // Weights are reduced to bold or not bold, so different weights on the same side of Medium
    // count as equal.
    EXPECT_EQ(a.fontWeight() > QFont::Medium, b.fontWeight() > QFont::Medium);
    EXPECT_EQ(a.fontItalic(), b.fontItalic());
    EXPECT_EQ(a.fontUnderline(), b.fontUnderline());
    EXPECT_EQ(a.fontStrikeOut(), b.fontStrikeOut());
    EXPECT_EQ(a.foreground().style() == Qt::NoBrush, b.foreground().style() == Qt::NoBrush);
    // The colour of an unset brush means nothing, so colours are compared only when there is one.
    if (a.foreground().style() != Qt::NoBrush) {
        EXPECT_EQ(a.foreground().color(), b.foreground().color());
    }
    EXPECT_EQ(a.background().style() == Qt::NoBrush, b.background().style() == Qt::NoBrush);
    if (a.background().style() != Qt::NoBrush) {
        EXPECT_EQ(a.background().color(), b.background().color());
    }
}

TEST(RtfWrite, RoundTripKeepsTextFormatsAndTables)
{
    QTextDocument doc;
    BuildSample(doc);
    const QByteArray rtf = ui::DocumentToRtf(doc);
    for (char ch : rtf)
        ASSERT_LT(uchar(ch), 0x80) << "RTF must be 7-bit";

    QTextDocument back;
    // ExpectSameCharFormat falls back on each document's default font, so both documents need the
    // same one.
    back.setDefaultFont(doc.defaultFont());
    QString error;
    ASSERT_TRUE(ui::RtfToDocument(rtf, back, &error)) << error.toStdString() << "\n" << rtf.toStdString();
    // Has to stop the test on failure: the loops below use one position for both documents and
    // would compare unrelated characters if the texts differed.
    ASSERT_EQ(Text(back), Text(doc)) << rtf.toStdString();
    ASSERT_EQ(back.blockCount(), doc.blockCount());

    for (int pos = 0; pos + 1 < doc.characterCount(); ++pos) {
        // Paragraph marks are skipped, since only the formats of other characters are compared
        // here.
        if (Text(doc).at(pos) == u'\n')
            continue;
        SCOPED_TRACE(pos);
        ExpectSameCharFormat(CharAt(doc, pos), CharAt(back, pos), doc, back);
    }
    // Walks both documents in step, cell paragraphs included. The equal block counts asserted
    // above mean that neither runs out first.
    for (QTextBlock a = doc.begin(), b = back.begin(); a.isValid() && b.isValid(); a = a.next(), b = b.next()) {
        SCOPED_TRACE(a.text().toStdString());
        const QTextBlockFormat fa = a.blockFormat(), fb = b.blockFormat();
        EXPECT_EQ(fa.alignment() & Qt::AlignHorizontal_Mask, fb.alignment() & Qt::AlignHorizontal_Mask);
        EXPECT_DOUBLE_EQ(fa.leftMargin(), fb.leftMargin());
        EXPECT_DOUBLE_EQ(fa.rightMargin(), fb.rightMargin());
        EXPECT_DOUBLE_EQ(fa.textIndent(), fb.textIndent());
        EXPECT_DOUBLE_EQ(fa.topMargin(), fb.topMargin());
        EXPECT_DOUBLE_EQ(fa.bottomMargin(), fb.bottomMargin());
        EXPECT_EQ(fa.tabPositions(), fb.tabPositions());
        EXPECT_EQ(fa.pageBreakPolicy(), fb.pageBreakPolicy());
    }
    const QList<QTextTable*> ta = Tables(doc), tb = Tables(back);
    ASSERT_EQ(tb.size(), 1);
    EXPECT_EQ(tb[0]->rows(), 2);
    EXPECT_EQ(tb[0]->columns(), 3);
    EXPECT_EQ(tb[0]->format().columnWidthConstraints(), ta[0]->format().columnWidthConstraints());
    EXPECT_DOUBLE_EQ(tb[0]->format().cellPadding(), 5);
    EXPECT_DOUBLE_EQ(tb[0]->format().border(), 1);
    EXPECT_EQ(CellText(tb[0], 1, 0), "SIM card\nsecond line");

    // Writing what was read gives the same RTF again.
    EXPECT_EQ(ui::DocumentToRtf(back).toStdString(), rtf.toStdString());
}

// The reader drops the last \par of the data, so the writer must still mark an empty last
// paragraph. "trailing\n" has two blocks and must come back with two.
TEST(RtfWrite, EmptyAndPlainDocuments)
{
    const QString texts[] = {QString(), "one line", "two\nlines", "trailing\n", "\n\nleading"};
    for (const QString& text : texts) {
        SCOPED_TRACE(text.toStdString());
        QTextDocument doc;
        doc.setPlainText(text);
        QTextDocument back;
        ASSERT_TRUE(ui::RtfToDocument(ui::DocumentToRtf(doc), back));
        EXPECT_EQ(back.toPlainText(), text);
        EXPECT_EQ(back.blockCount(), doc.blockCount());
    }
}

} // namespace
