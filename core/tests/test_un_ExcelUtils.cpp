#include "dbproc_fixture.h"
#include "core/system/un_ExcelUtils.h"
#include "platform/office/office_Xlsx.h"
#include <QTemporaryDir>
#include <xlsxwriter.h>

namespace {
class ExcelUtilsTest : public DbprocDatabaseTest {
protected:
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
    const office::XlsxSheet sheet = office::ReadXlsxFirstSheet(file);
    EXPECT_EQ(sheet.Name, "Cancellations");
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
    EXPECT_EQ(m.Matrix[2][1], "Beta");
}

TEST_F(ExcelUtilsTest, EmptyResultLeavesAnEmptySheetAndQueryErrorsPropagate)
{
    Main->ExecSQL("create table xl_e (ID int)");
    const QString file = FDir.filePath("empty.xlsx");
    ASSERT_TRUE(ExcelUtils::QueryToSpreadsheet(file, "Empty", "select ID from xl_e", {}));
    TGenericMatrix<QString> m;
    m.SetSize(2, 2);
    ExcelUtils::LoadToMatrix(m, file);
    EXPECT_EQ(m.RowCount(), 0u);
    EXPECT_EQ(m.ColCount(), 0u);

    const QString bad = FDir.filePath("bad.xlsx");
    EXPECT_ANY_THROW(ExcelUtils::QueryToSpreadsheet(bad, "Bad", "select nothing from no_such_table", {}));
    EXPECT_FALSE(QFile::exists(bad));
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
    ASSERT_EQ(range.toList().size(), 1);
    EXPECT_EQ(range.toList().at(0).toList().at(0).toDouble(), 42.0);
    TGenericMatrix<QString> m;
    ExcelUtils::LoadToMatrix(m, one);
    ASSERT_EQ(m.RowCount(), 1u);
    ASSERT_EQ(m.ColCount(), 1u);
    EXPECT_EQ(m.Matrix[0][0], "42");

    const QString low = dir.filePath("low.xlsx");
    {
        lxw_workbook* wb = workbook_new(low.toUtf8().constData());
        lxw_worksheet* ws = workbook_add_worksheet(wb, nullptr);
        worksheet_write_string(ws, 2, 1, "B3", nullptr);
        ASSERT_EQ(workbook_close(wb), LXW_NO_ERROR);
    }
    ExcelUtils::LoadToMatrix(m, low);
    ASSERT_EQ(m.RowCount(), 3u);
    ASSERT_EQ(m.ColCount(), 2u);
    EXPECT_EQ(m.Matrix[0][0], "");
    EXPECT_EQ(m.Matrix[2][1], "B3");

    EXPECT_THROW(ExcelUtils::Xls_To_VariantArray(range, dir.filePath("missing.xlsx")), rtl::Exception);
}

TEST(GenericMatrix, ResizingKeepsCells)
{
    TGenericMatrix<QString> m;
    EXPECT_EQ(m.RowCount(), 0u);
    m.SetSize(1, 2);
    m.Matrix[0][1] = "x";
    m.SetSize(3, 3);
    EXPECT_EQ(m.Matrix[0][1], "x");
    EXPECT_EQ(m.Matrix[2].size(), 3);
}
