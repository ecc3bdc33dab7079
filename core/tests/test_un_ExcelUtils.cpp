/*
 * Checks the spreadsheet helpers in both directions: a query result written to an XLSX file, and
 * XLSX or XLS files read back as nested variant lists or as a matrix of strings. Input files are
 * made on the spot, with libxlsxwriter for XLSX and a test writer for XLS, inside temporary
 * folders that vanish with their QTemporaryDir. Each workbook must be closed or saved before the
 * reader opens it. Failures are told apart too: some calls return false, others throw.
 */
#include "dbproc_fixture.h"
#include "core/system/un_ExcelUtils.h"
#include "platform/office/office_Xls.h"
#include "platform/office/office_Xlsx.h"
#include "platform/office/tests/xls_fixture.h"
#include <QDateTime>
#include <QTemporaryDir>
#include <xlsxwriter.h>

namespace {
class ExcelUtilsTest : public DbprocDatabaseTest {
protected:
    // Each test gets a new fixture object, so each has its own folder, removed with its files when
    // the fixture is destroyed.
    QTemporaryDir FDir;
};
} // namespace

TEST_F(ExcelUtilsTest, QueryRowsBecomeATextSheetWithABoldHeader)
{
    Main->ExecSQL("create table xl_t (ID int, Name varchar(20), Amount decimal(10,2))");
    Main->ExecSQL("insert into xl_t values (1, 'Alpha', 12.5)");
    Main->ExecSQL("insert into xl_t values (2, 'Beta', 3)");
    const QString file = FDir.filePath("out.xlsx");
    ASSERT_TRUE(ExcelUtils::QueryToSpreadsheet(file, "Cancellations",
                                               "select ID, Name, Amount from xl_t where ID >= :ID order by ID", {1}));
    // The sheet is read without the helper under test, since cell types and number formats are
    // lost once the values are strings in a matrix.
    const office::XlsxSheet sheet = office::ReadXlsxFirstSheet(file);
    EXPECT_EQ(sheet.Name, "Cancellations");
    // One header row and two data rows: the bound value 1 lets both IDs through the condition.
    ASSERT_EQ(sheet.RowCount, 3);
    ASSERT_EQ(sheet.ColCount, 3);
    EXPECT_EQ(sheet.Value(0, 0).toString(), "ID");
    EXPECT_EQ(sheet.Value(0, 2).toString(), "Amount");
    EXPECT_EQ(sheet.Value(1, 1).toString(), "Alpha");
    EXPECT_EQ(sheet.Value(2, 0).typeId(), QMetaType::QString);   // text, not number
    EXPECT_EQ(sheet.Value(2, 0).toString(), "2");
    EXPECT_EQ(sheet.NumFmtId(1, 0), 49);                          // "@"

    TGenericMatrix<QString> m;
    ExcelUtils::LoadToMatrix(m, file);
    ASSERT_EQ(m.RowCount(), 3u);
    ASSERT_EQ(m.ColCount(), 3u);
    // The matrix is indexed by row, then column, and the header counts as row 0, so [2][1] is the
    // name in the second record.
    EXPECT_EQ(m.Matrix[2][1], "Beta");
}

TEST_F(ExcelUtilsTest, EmptyResultLeavesAnEmptySheetAndQueryErrorsPropagate)
{
    Main->ExecSQL("create table xl_e (ID int)");
    const QString file = FDir.filePath("empty.xlsx");
    ASSERT_TRUE(ExcelUtils::QueryToSpreadsheet(file, "Empty", "select ID from xl_e", {}));
    TGenericMatrix<QString> m;
    // Starting from a 2 by 2 matrix shows that loading an empty sheet shrinks the target instead
    // of leaving its former size.
    m.SetSize(2, 2);
    ExcelUtils::LoadToMatrix(m, file);
    // The column name is not written either when the query has no rows; a header alone would make
    // this 1.
    EXPECT_EQ(m.RowCount(), 0u);
    EXPECT_EQ(m.ColCount(), 0u);

    const QString bad = FDir.filePath("bad.xlsx");
    EXPECT_ANY_THROW(ExcelUtils::QueryToSpreadsheet(bad, "Bad", "select nothing from no_such_table", {}));
    // A failed query must not leave a file behind that could pass for a finished export.
    EXPECT_FALSE(QFile::exists(bad));
    // The query is valid here and only the folder is missing. That is reported by a false result,
    // whereas a query error is thrown.
    EXPECT_FALSE(ExcelUtils::QueryToSpreadsheet(FDir.filePath("no/such/folder/x.xlsx"), "S", "select ID from xl_e", {}));
}

TEST(ExcelUtilsRead, OneCellSheetIsAOneByOneMatrixAndLeadingRowsStayEmpty)
{
    QTemporaryDir dir;
    const QString one = dir.filePath("one.xlsx");
    {
        lxw_workbook* wb = workbook_new(one.toUtf8().constData());
        lxw_worksheet* ws = workbook_add_worksheet(wb, nullptr);
        worksheet_write_number(ws, 0, 0, 42, nullptr);
        ASSERT_EQ(workbook_close(wb), LXW_NO_ERROR);
    }
    QVariant range;
    ASSERT_TRUE(ExcelUtils::Xls_To_VariantArray(range, one));
    // Even a single cell comes back as a list of rows that are lists of cells, so callers need no
    // special case for it.
    ASSERT_EQ(range.toList().size(), 1);
    EXPECT_EQ(range.toList().at(0).toList().at(0).toDouble(), 42.0);
    TGenericMatrix<QString> m;
    ExcelUtils::LoadToMatrix(m, one);
    ASSERT_EQ(m.RowCount(), 1u);
    ASSERT_EQ(m.ColCount(), 1u);
    // The number is read as the double 42.0 but turns into text without decimals.
    EXPECT_EQ(m.Matrix[0][0], "42");

    const QString low = dir.filePath("low.xlsx");
    {
        lxw_workbook* wb = workbook_new(low.toUtf8().constData());
        lxw_worksheet* ws = workbook_add_worksheet(wb, nullptr);
        // Row and column count from zero, so (2, 1) is cell B3.
        worksheet_write_string(ws, 2, 1, "B3", nullptr);
        ASSERT_EQ(workbook_close(wb), LXW_NO_ERROR);
    }
    ExcelUtils::LoadToMatrix(m, low);
    // The matrix starts at A1 and not at the first used cell: B3 gives 3 rows and 2 columns, with
    // empty strings before it. It also replaces the 1 by 1 content left from the first load.
    ASSERT_EQ(m.RowCount(), 3u);
    ASSERT_EQ(m.ColCount(), 2u);
    EXPECT_EQ(m.Matrix[0][0], "");
    EXPECT_EQ(m.Matrix[2][1], "B3");

    // A file that cannot be found is thrown as an error, not returned as false.
    EXPECT_THROW(ExcelUtils::Xls_To_VariantArray(range, dir.filePath("missing.xlsx")), rtl::Exception);
}

TEST(ExcelUtilsRead, AnXlsWorkbookGivesTheMatrixOfItsXlsxTwin)
{
    QTemporaryDir dir;
    // Row by row: texts, numbers, dates with built-in and custom formats, a
    // time, a boolean, results of formulas, a gap, and a second sheet that is
    // not read.
    const QString xlsx = dir.filePath("twin.xlsx");
    {
        lxw_workbook* wb = workbook_new(xlsx.toUtf8().constData());
        lxw_worksheet* ws = workbook_add_worksheet(wb, "Moves");
        // A date cell stores a plain serial number, and only its number format marks it as a date.
        // Built-in formats are set by index and the custom one by its pattern, so the reader has
        // to recognise both kinds.
        lxw_format* date = workbook_add_format(wb);
        format_set_num_format_index(date, 14);
        lxw_format* dateTime = workbook_add_format(wb);
        format_set_num_format_index(dateTime, 22);
        lxw_format* time = workbook_add_format(wb);
        format_set_num_format_index(time, 21);
        lxw_format* custom = workbook_add_format(wb);
        format_set_num_format(custom, "yyyy-mm-dd");
        worksheet_write_string(ws, 0, 0, "SIM", nullptr);
        worksheet_write_string(ws, 0, 1, "Amount", nullptr);
        worksheet_write_string(ws, 0, 2, "From", nullptr);
        worksheet_write_string(ws, 0, 3, "At", nullptr);
        worksheet_write_string(ws, 1, 0, "8927 0001", nullptr);
        worksheet_write_number(ws, 1, 1, 12.75, nullptr);
        worksheet_write_number(ws, 1, 2, 45351, date);
        worksheet_write_number(ws, 1, 3, 45291.78159722222, dateTime);
        // The literal is split because a hex escape takes in as many hex digits as follow; without
        // the break the letter a would become part of \xB1.
        worksheet_write_string(ws, 2, 0, "Ca\xC3\xB1" "a \xE2\x82\xAC", nullptr);
        worksheet_write_number(ws, 2, 1, 42, nullptr);
        worksheet_write_number(ws, 2, 2, 45000, custom);
        worksheet_write_number(ws, 2, 3, 0.34375, time);
        worksheet_write_boolean(ws, 3, 1, 1, nullptr);
        // The last argument is the stored result. libxlsxwriter does not calculate formulas, so
        // this value is what a reader finds in the file.
        worksheet_write_formula_str(ws, 3, 2, "=A2&\"!\"", nullptr, "8927 0001!");
        worksheet_write_formula_num(ws, 3, 3, "=C2", date, 45351);
        worksheet_write_number(ws, 4, 1, -3, nullptr);
        worksheet_write_formula_num(ws, 4, 2, "=B2*2", nullptr, 25.5);
        // A cell this far out would stretch the result to 10 rows if the second sheet were read,
        // so the row count of 5 checked below rules that out.
        worksheet_write_string(workbook_add_worksheet(wb, "Other"), 9, 9, "elsewhere", nullptr);
        ASSERT_EQ(workbook_close(wb), LXW_NO_ERROR);
    }
    const QString xls = dir.filePath("twin.xls");
    {
        // The same cells again, written as XLS. Some whole numbers go through Integer() here,
        // while the XLSX side uses one call for all numbers; both must still be read alike.
        xlstest::BiffWorkbook wb;
        wb.AddSheet("Moves")
            .Text(0, 0, "SIM").Text(0, 1, "Amount").Text(0, 2, "From").Text(0, 3, "At")
            .Text(1, 0, "8927 0001").Number(1, 1, 12.75).Number(1, 2, 45351, xlstest::Date)
            .Number(1, 3, 45291.78159722222, xlstest::DateTime)
            .Text(2, 0, QStringLiteral("Ca\u00F1a \u20AC")).Integer(2, 1, 42).Integer(2, 2, 45000, xlstest::CustomDate)
            .Number(2, 3, 0.34375, xlstest::Time)
            .Boolean(3, 1, true).FormulaText(3, 2, "8927 0001!").FormulaNumber(3, 3, 45351, xlstest::Date)
            .Integer(4, 1, -3).FormulaNumber(4, 2, 25.5);
        wb.AddSheet("Other").Text(9, 9, "elsewhere");
        ASSERT_TRUE(wb.Save(xls));
    }

    QVariant fromXlsx, fromXls;
    ASSERT_TRUE(ExcelUtils::Xls_To_VariantArray(fromXlsx, xlsx));
    ASSERT_TRUE(ExcelUtils::Xls_To_VariantArray(fromXls, xls));
    const QVariantList a = fromXlsx.toList(), b = fromXls.toList();
    ASSERT_EQ(a.size(), 5);
    ASSERT_EQ(b.size(), 5);
    for (int r = 0; r < 5; ++r) {
        const QVariantList ra = a[r].toList(), rb = b[r].toList();
        ASSERT_EQ(ra.size(), 4);
        ASSERT_EQ(rb.size(), 4);
        for (int c = 0; c < 4; ++c) {
            SCOPED_TRACE(testing::Message() << "row " << r << " column " << c);
            // The type is compared separately because QVariant treats an int and a double of equal
            // value as equal.
            EXPECT_EQ(rb[c].typeId(), ra[c].typeId());
            EXPECT_EQ(rb[c], ra[c]);
        }
    }
    // Serial 45292 is 1 January 2024; 59 days later, 45351 is 29 February.
    EXPECT_EQ(b[1].toList()[2].toDateTime(), QDateTime(QDate(2024, 2, 29), QTime(0, 0)));
    // The fraction 0.78159722222 of 86400 seconds is 67530 seconds, which is 18:45:30.
    EXPECT_EQ(b[1].toList()[3].toDateTime(), QDateTime(QDate(2023, 12, 31), QTime(18, 45, 30)));
    // 0.34375 of 24 hours is 8.25 hours. The value has no day part, so only the time is compared.
    EXPECT_EQ(b[2].toList()[3].toDateTime().time(), QTime(8, 15));
    // This cell was written with Integer() and must still arrive as a double.
    EXPECT_EQ(b[2].toList()[1].typeId(), QMetaType::Double);
    // Nothing was written to this cell: a gap inside the range is an invalid QVariant, not an
    // empty string.
    EXPECT_FALSE(b[3].toList()[0].isValid());
    EXPECT_EQ(b[3].toList()[1], QVariant(true));
    EXPECT_EQ(b[3].toList()[3].toDateTime(), QDateTime(QDate(2024, 2, 29), QTime(0, 0)));

    // The comparison is repeated on the string matrices, so the conversion to text must agree for
    // both formats as well.
    TGenericMatrix<QString> ma, mb;
    ExcelUtils::LoadToMatrix(ma, xlsx);
    ExcelUtils::LoadToMatrix(mb, xls);
    ASSERT_EQ(mb.RowCount(), 5u);
    ASSERT_EQ(mb.ColCount(), 4u);
    for (int r = 0; r < 5; ++r)
        EXPECT_EQ(mb.Matrix[r], ma.Matrix[r]) << r;
}

TEST(ExcelUtilsRead, TheReaderFollowsTheContentAndAnXlsNameThatIsNoWorkbookSaysSo)
{
    QTemporaryDir dir;
    // An Open XML workbook saved under an .xls name is read all the same.
    const QString renamed = dir.filePath("renamed.xls");
    {
        lxw_workbook* wb = workbook_new(renamed.toUtf8().constData());
        worksheet_write_string(workbook_add_worksheet(wb, nullptr), 0, 0, "zip inside", nullptr);
        ASSERT_EQ(workbook_close(wb), LXW_NO_ERROR);
    }
    TGenericMatrix<QString> m;
    ExcelUtils::LoadToMatrix(m, renamed);
    ASSERT_EQ(m.RowCount(), 1u);
    EXPECT_EQ(m.Matrix[0][0], "zip inside");

    const QString page = dir.filePath("export.xls");
    {
        QFile f(page);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // HTML under an .xls name is neither kind of workbook, so the reader must refuse it.
        f.write("<html><table><tr><td>1</td></tr></table></html>");
    }
    QVariant range;
    // The error is caught by hand because its message is checked too, including the full path of
    // the file.
    try {
        ExcelUtils::Xls_To_VariantArray(range, page);
        ADD_FAILURE() << "read";
    } catch (const office::EXlsError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("\"%1\" is not an XLS workbook: it is not a compound document.").arg(page));
    }
}

TEST(GenericMatrix, ResizingKeepsCells)
{
    TGenericMatrix<QString> m;
    EXPECT_EQ(m.RowCount(), 0u);
    m.SetSize(1, 2);
    m.Matrix[0][1] = "x";
    m.SetSize(3, 3);
    EXPECT_EQ(m.Matrix[0][1], "x");
    // Rows added by a resize have the full new width, so their cells can be used at once.
    EXPECT_EQ(m.Matrix[2].size(), 3);
}
