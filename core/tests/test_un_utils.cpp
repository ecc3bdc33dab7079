/*
 * Checks the text line formatter and the column properties object. Columns collect in the
 * formatter until GetLine or GetCSVLine joins them and empties it, so every expected line belongs
 * to the Add calls just before it.
 */
#include "core/functions/un_utils.h"
#include <gtest/gtest.h>

namespace {

TEST(TLineFormatter, FixedWidthLine)
{
    TLineFormatter f;
    f.Add(QStringLiteral("Name"), 10, TAlignment::taLeftJustify);
    // The number is a tab stop counted from the start of the line, not a width: 20 after a stop at
    // 10 leaves 10 characters for "12.50".
    f.Add(12.5, 20, TAlignment::taRightJustify);
    EXPECT_EQ(f.ColumnCount(), 2);
    EXPECT_EQ(f.GetLine(), "Name      " "     12.50");
    EXPECT_EQ(f.ColumnCount(), 0);
    EXPECT_EQ(f.GetLine(), "");
}

TEST(TLineFormatter, CuttingCentringAndFill)
{
    // Text that is too long keeps its left end whatever the alignment. When centring leaves an odd
    // space it goes to the left: 7 - 2 = 5 gives three before and two after.
    const struct { const char* Text; int Width; TAlignment Align; const char* Out; } cases[] = {
        {"abcdefghijkl", 10, TAlignment::taRightJustify, "abcdefghij"},
        {"abcdefghijkl", 10, TAlignment::taCenter, "abcdefghij"},
        {"ab", 6, TAlignment::taCenter, "  ab  "},
        {"ab", 7, TAlignment::taCenter, "   ab  "},
        {"ab", 0, TAlignment::taLeftJustify, ""},
    };
    for (const auto& c : cases) {
        TLineFormatter f;
        f.Add(QString::fromLatin1(c.Text), c.Width, c.Align);
        EXPECT_EQ(f.GetLine(), QString::fromLatin1(c.Out)) << c.Text << " " << c.Width;
    }
    TLineFormatter f;
    f.SetFillChar(u'.');
    f.SetMask(QStringLiteral("0.0"));
    f.Add(QStringLiteral("x"), 3, TAlignment::taLeftJustify);
    // Each stop is measured from the one before: 3 gives "x..", 4 leaves one character, "2". The
    // stop at 2 prints nothing but moves the position back, so 5 - 2 = 3 gives "..z".
    f.Add(2.25, 4, TAlignment::taRightJustify);   // a 1-wide column keeps the left end
    f.Add(QStringLiteral("y"), 2, TAlignment::taLeftJustify);   // tab stop behind: nothing
    f.Add(QStringLiteral("z"), 5, TAlignment::taRightJustify);
    EXPECT_EQ(f.GetLine(), "x..2..z");
}

TEST(TLineFormatter, CSVLineAndClear)
{
    TLineFormatter f;
    // In CSV the stops do not pad or cut, and double quotes inside a text become two apostrophes.
    f.Add(QStringLiteral("a \"b\" c"), 10, TAlignment::taLeftJustify);
    f.Add(1234.5, 20, TAlignment::taRightJustify);
    EXPECT_EQ(f.GetCSVLine(), "\"a ''b'' c\",\"1,234.50\"");
    EXPECT_EQ(f.ColumnCount(), 0);
    f.Add(QStringLiteral("x"), 1, TAlignment::taLeftJustify);
    f.SetMaxLength(5);
    f.Clear();
    EXPECT_EQ(f.ColumnCount(), 0);
    EXPECT_EQ(f.GetMaxLength(), 5);
    EXPECT_EQ(f.GetMask(), "#,##0.00");
}

} // namespace

TEST(TColumnProps, ANewColumnIsEmptyAndEachPropertyKeepsWhatWasSet)
{
    EXPECT_EQ(IColumnProps::IID, QUuid(QStringLiteral("{C732D1EC-28B4-44D0-A389-93DA522F1719}")));
    const IColumnPropsPtr column = std::make_shared<TColumnProps>();
    EXPECT_EQ(column->GetCaption(), QString());
    EXPECT_EQ(column->GetWidth(), 0);
    EXPECT_EQ(column->GetAlignment(), TAlignment::taLeftJustify);
    EXPECT_EQ(column->GetFieldType(), db::FieldType::Unknown);
    // All four are set before any is read back, so a setter that disturbed another property would
    // show.
    column->SetCaption(QStringLiteral("Amount"));
    column->SetWidth(12);
    column->SetAlignment(TAlignment::taRightJustify);
    column->SetFieldType(db::FieldType::Currency);
    EXPECT_EQ(column->GetCaption(), QStringLiteral("Amount"));
    EXPECT_EQ(column->GetWidth(), 12);
    EXPECT_EQ(column->GetAlignment(), TAlignment::taRightJustify);
    EXPECT_EQ(column->GetFieldType(), db::FieldType::Currency);
}

