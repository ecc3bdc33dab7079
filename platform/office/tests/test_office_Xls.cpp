/*
 * Checks the .xls reader against workbooks that the tests build themselves. Each test fills a
 * BiffWorkbook, saves it to a temporary folder and compares the sheet read back with what was put
 * in. Values, dates and formula results are covered first, then storage of a small stream, an
 * empty sheet, and files that must be refused with an exact message.
 */
#include "platform/office/office_Xls.h"
#include "xls_fixture.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using office::ReadXlsFirstSheet;
using xlstest::BiffWorkbook;

namespace {

// GoogleTest creates a new fixture for each test, so every test has its own folder and file names
// cannot clash. The folder is removed with the fixture.
class XlsTest : public ::testing::Test {
protected:
    QString PathOf(const char* name) const { return FDir.filePath(QString::fromLatin1(name)); }
    QTemporaryDir FDir;
};

// Row 0 holds plain values and dates, rows 1 and 2 mostly booleans, errors and formula results.
// The dates are written in several formats, because only the format tells a date from a number.
TEST_F(XlsTest, ReadsValuesAndDatesOfTheFirstSheetUpToItsLastValue)
{
    BiffWorkbook wb;
    wb.AddSheet(QStringLiteral("Data"))
        .Text(0, 0, QStringLiteral("Name"))
        .Number(0, 1, 12.5)
        .Integer(0, 2, -42)
        .Number(0, 3, 45351, xlstest::Date)          // 2024-02-29
        .Number(0, 4, 45291.78159722222, xlstest::DateTime)
        .Number(0, 5, 0.34375, xlstest::Time)         // 08:15:00
        .Integer(0, 6, 45000, xlstest::CustomDate)
        .Boolean(1, 0, true)
        .Number(1, 1, 60, xlstest::Date)              // the 29 February 1900 of Excel's calendar
        .Error(1, 3, 0x07)
        .FormulaNumber(1, 4, 20.5)
        .FormulaNumber(1, 5, 45351, xlstest::Date)
        .FormulaText(1, 6, QStringLiteral("joined \u20AC"))
        .Text(2, 2, QStringLiteral("\u010Ca\u0161a \u20AC5"))
        .FormulaBoolean(2, 3, false)
        .FormulaError(2, 4, 0x2A)
        .Blank(5, 9, xlstest::Date);                  // formatted but empty: not part of the matrix
    // Has a value at row 10, column 10, so reading the wrong sheet, or both, would change the size
    // expected below.
    wb.AddSheet(QStringLiteral("Other")).Text(10, 10, QStringLiteral("elsewhere"));
    const QString path = PathOf("mixed.xls");
    ASSERT_TRUE(wb.Save(path));
    ASSERT_TRUE(office::LooksLikeXls(path));

    const office::XlsxSheet s = ReadXlsFirstSheet(path);
    EXPECT_EQ(s.Name, "Data");
    // Values reach row 2 and column 6, hence 3 x 7. The formatted blank at (5, 9) would make it 6
    // x 10 if it counted.
    ASSERT_EQ(s.RowCount, 3);
    ASSERT_EQ(s.ColCount, 7);
    ASSERT_EQ(s.Cells.size(), 3);
    ASSERT_EQ(s.NumFmt.size(), 3);
    EXPECT_EQ(s.Value(0, 0), QVariant(QStringLiteral("Name")));
    EXPECT_EQ(s.Value(0, 1), QVariant(12.5));
    // Written as an integer but expected as a double, the one numeric type the reader gives.
    EXPECT_EQ(s.Value(0, 2), QVariant(-42.0));
    EXPECT_FALSE(s.IsDate(0, 1));
    const struct {
        int col;
        double serial;
    } dates[] = {{3, 45351}, {4, 45291.78159722222}, {5, 0.34375}, {6, 45000}};
    for (const auto& d : dates) {
        SCOPED_TRACE(d.col);
        EXPECT_EQ(s.Value(0, d.col).typeId(), QMetaType::Double);
        // Serials are in days, so 0.5 / 86400 is half a second. The fraction .78159722222 is 67530
        // seconds, or 18:45:30, and has no exact binary form.
        EXPECT_NEAR(s.Value(0, d.col).toDouble(), d.serial, 0.5 / 86400);
        EXPECT_TRUE(s.IsDate(0, d.col));
    }
    EXPECT_EQ(s.Value(1, 0), QVariant(true));
    EXPECT_EQ(s.Value(1, 1), QVariant(60.0));
    EXPECT_TRUE(s.IsDate(1, 1));
    EXPECT_EQ(s.Value(1, 3), QVariant(QStringLiteral("#DIV/0!")));
    // Formulas give the result kept with them, dates by their cell format.
    EXPECT_EQ(s.Value(1, 4), QVariant(20.5));
    EXPECT_FALSE(s.IsDate(1, 4));
    EXPECT_EQ(s.Value(1, 5), QVariant(45351.0));
    EXPECT_TRUE(s.IsDate(1, 5));
    EXPECT_EQ(s.Value(1, 6), QVariant(QStringLiteral("joined \u20AC")));
    EXPECT_EQ(s.Value(2, 3), QVariant(false));
    EXPECT_EQ(s.Value(2, 4), QVariant(QStringLiteral("#N/A")));
    EXPECT_EQ(s.Value(2, 2), QVariant(QStringLiteral("\u010Ca\u0161a \u20AC5")));
    // This cell lies inside the matrix but was never written; the next one lies outside it. Both
    // give an invalid value.
    EXPECT_FALSE(s.Value(1, 2).isValid());
    EXPECT_FALSE(s.Value(5, 9).isValid());
}

// A compound document keeps streams under 4096 bytes in 64-byte mini sectors, which are found
// through a separate allocation table. Formula results and booleans are included so that they are
// read from such a stream too.
TEST_F(XlsTest, ASmallWorkbookInTheMiniStreamReadsTheSame)
{
    BiffWorkbook wb;
    wb.Mini = true;
    wb.AddSheet(QStringLiteral("Small"))
        .Text(0, 0, QStringLiteral("SIM"))
        .Integer(1, 0, 7)
        .FormulaText(1, 1, QStringLiteral("x7"))
        .Boolean(2, 1, true);
    // Guards the premise of the test: a larger stream would be stored in ordinary sectors.
    ASSERT_LT(wb.WorkbookStream().size(), 4096);
    const QString path = PathOf("small.xls");
    ASSERT_TRUE(wb.Save(path));
    const office::XlsxSheet s = ReadXlsFirstSheet(path);
    EXPECT_EQ(s.Name, "Small");
    ASSERT_EQ(s.RowCount, 3);
    ASSERT_EQ(s.ColCount, 2);
    EXPECT_EQ(s.Value(0, 0), QVariant(QStringLiteral("SIM")));
    EXPECT_EQ(s.Value(1, 0), QVariant(7.0));
    EXPECT_EQ(s.Value(1, 1), QVariant(QStringLiteral("x7")));
    EXPECT_EQ(s.Value(2, 1), QVariant(true));
}

// A sheet without cells is no error: its name is still read and the matrix is 0 x 0.
TEST_F(XlsTest, EmptySheetGivesAnEmptyMatrix)
{
    BiffWorkbook wb;
    wb.AddSheet(QStringLiteral("Sheet1"));
    const QString path = PathOf("empty.xls");
    ASSERT_TRUE(wb.Save(path));
    const office::XlsxSheet s = ReadXlsFirstSheet(path);
    EXPECT_EQ(s.Name, "Sheet1");
    EXPECT_EQ(s.RowCount, 0);
    EXPECT_EQ(s.ColCount, 0);
    EXPECT_TRUE(s.Cells.isEmpty());
}

// Each file is refused for a different reason, and the full message is compared, so wording and
// file name are both fixed here.
TEST_F(XlsTest, FilesItCannotReadRaiseNamingTheFile)
{
    const QString text = PathOf("notes.xls");
    {
        QFile f(text);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(2000, 'x'));
    }
    const QString locked = PathOf("locked.xls");
    {
        BiffWorkbook wb;
        wb.Password = true;
        wb.AddSheet(QStringLiteral("S")).Number(0, 0, 1);
        ASSERT_TRUE(wb.Save(locked));
    }
    const QString cut = PathOf("cut.xls");
    {
        BiffWorkbook wb;
        wb.AddSheet(QStringLiteral("S")).Number(0, 0, 1);
        const QByteArray whole = BiffWorkbook::CompoundDocument(wb.WorkbookStream());
        QFile f(cut);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(whole.left(1024)); // header and two sectors: no directory, no allocation table
    }
    const QString large = PathOf("large.xls");
    {
        BiffWorkbook wb;
        // Only two cells, but they span 10000 x 256 = 2,560,000 places, above the limit of
        // 1,000,000. The limit therefore applies to the matrix, not just to the cells stored.
        wb.AddSheet(QStringLiteral("S")).Number(0, 0, 1).Number(9999, 255, 2);
        ASSERT_TRUE(wb.Save(large));
    }
    // This file is never created.
    const QString missing = PathOf("missing.xls");
    const struct {
        QString path;
        QString message;
    } cases[] = {
        {missing, QStringLiteral("Cannot open \"%1\": the file does not exist.").arg(missing)},
        {text, QStringLiteral("\"%1\" is not an XLS workbook: it is not a compound document.").arg(text)},
        {locked, QStringLiteral("\"%1\" is protected by a password and cannot be read.").arg(locked)},
        {cut, QStringLiteral("\"%1\" is damaged: its compound document structure is broken.").arg(cut)},
        {large, QStringLiteral("\"%1\": the first worksheet is too large to read (10000 rows x 256 columns).").arg(large)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        try {
            ReadXlsFirstSheet(c.path);
            // Reached only when the call returns normally. An exception of another type is not
            // caught here and fails the test as well.
            ADD_FAILURE() << "no exception";
        } catch (const office::EXlsError& e) {
            EXPECT_EQ(e.Message(), c.message);
            EXPECT_EQ(e.ClassName(), "EXlsError");
        }
    }
}

} // namespace
