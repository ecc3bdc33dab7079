/*
 * Exports a small table as CSV and checks the result, byte for byte where a file is written, and
 * then drives the grid helpers on a QTableView over the same rows. The rows are chosen for their
 * awkward values: quotes, commas, NULLs, a line break, dates with and without a time. In the grid
 * tests, data flows from the query Data through Model to Grid, and the helpers work back from the
 * grid to the dataset. Exports must close the dataset even when they fail, and row actions must
 * restore the current record and the controls.
 */
#include "dbproc_fixture.h"
#include "platform/data/DataSetModel.h"
#include <QHeaderView>
#include <QFile>
#include <QTableView>
#include <QTemporaryDir>

namespace {

class DbprocCsvTest : public DbprocDatabaseTest {
protected:
    void SetUp() override
    {
        DbprocDatabaseTest::SetUp();
        Main->ExecSQL(QStringLiteral("create table dbo.CsvRow (ID INT, Name NVARCHAR(50), Amount MONEY, "
                                     "Stamp DATETIME, Flag BIT)"));
        const QString insert = QStringLiteral("insert into dbo.CsvRow values (:ID, :Name, :Amount, :Stamp, :Flag)");
        Main->ExecSQL(insert, {1234, QStringLiteral("Smith, \"J\""), 1234.5, QStringLiteral("2024-03-05 00:00:00"), true});
        Main->ExecSQL(insert, {2, QStringLiteral("say \"hi\""), QVariant(), QVariant(), false});
        Main->ExecSQL(insert, {3, QStringLiteral(" a\nb   c "), 5, QStringLiteral("2024-03-05 10:30:00"), QVariant()});
    }
};

TEST_F(DbprocCsvTest, FileIsWrittenByteForByte)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out.csv"));
    // Sorting 1234 as 0 puts it ahead of 2 and 3.
    auto q = Q(QStringLiteral("select * from dbo.CsvRow order by case when ID = 1234 then 0 else ID end"));
    dbproc::SaveDataSetAsCsvFile(*q, true, path);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // A field with a comma is enclosed in quotes, which includes numbers such as "1,234", and
    // inner quotes are doubled. In the last row the line break and the run of spaces shrink to
    // single spaces and the ends are trimmed, which leaves "a b c". NULL gives an empty field.
    EXPECT_EQ(f.readAll(), QByteArray("ID,Name,Amount,Stamp,Flag\r\n"
                                      "\"1,234\",\"Smith, \"\"J\"\"\",\"1,234.50\",2024/03/05,Yes\r\n"
                                      "2,say \"\"hi\"\",,,No\r\n"
                                      "3,a b c,5.00,2024/03/05 10:30,\r\n"));
    EXPECT_FALSE(q->Active());
}

TEST_F(DbprocCsvTest, TheFileIsInTheCodePageWithTheNearestCharacterForOneItLacks)
{
    Main->ExecSQL(QStringLiteral("insert into dbo.CsvRow (ID, Name) values (4, :n)"), {QStringLiteral("Zo\u00EB \u0141\u00F3d\u017A \u0661\u0662")});
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out.csv"));
    auto q = Q(QStringLiteral("select ID, Name from dbo.CsvRow where ID = 4"));
    dbproc::SaveDataSetAsCsvFile(*q, false, path);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The accented e and o exist in the code page and take one byte each; the marked L and z and
    // the two Arabic digits become L, z, 1 and 2. The literal is split because the d after \xF3
    // would otherwise be read as part of the hex escape.
    EXPECT_EQ(f.readAll(), QByteArray("4,Zo\xEB L\xF3" "dz 12\r\n"));
}

TEST_F(DbprocCsvTest, EmptyDataSetGivesOnlyTheHeader)
{
    auto q = Q(QStringLiteral("select ID, Name from dbo.CsvRow where ID < 0"));
    QStringList lines;
    dbproc::GetDataSetAsCsv(*q, true, [&](const QString& l) { lines << l; });
    EXPECT_EQ(lines, QStringList{QStringLiteral("ID,Name")});
    lines.clear();
    dbproc::GetDataSetAsCsv(*q, false, [&](const QString& l) { lines << l; });
    EXPECT_TRUE(lines.isEmpty());
    dbproc::GetDataSetAsCsv(*q, true, {});   // no receiver: nothing happens
}

TEST_F(DbprocCsvTest, FailingExportClosesTheDataSet)
{
    auto q = Q(QStringLiteral("select * from dbo.CsvRow"));
    EXPECT_THROW(dbproc::GetDataSetAsCsv(*q, false, [](const QString&) { throw rtl::EAbort(QStringLiteral("stop")); }),
                 rtl::EAbort);
    EXPECT_FALSE(q->Active());
    EXPECT_THROW(dbproc::SaveDataSetAsCsvFile(*q, false, QStringLiteral("/nonexistent-dir/x.csv")), rtl::EStreamError);
}

TEST_F(DbprocCsvTest, FieldsAsCsvLineUsesPlainTextAndTheCompactDate)
{
    auto q = Q(QStringLiteral("select * from dbo.CsvRow where ID = 1234"));
    dbproc::RefreshIt(*q, false);
    // Here numbers are plain text, so ID is 1234 without the separator and needs no quotes. The
    // fields follow the order asked for, not that of the query.
    EXPECT_EQ(dbproc::GetDataSetFieldsAsCsvLine(*q, {QStringLiteral("Stamp"), QStringLiteral("ID"), QStringLiteral("Name")}),
              QStringLiteral("2024/03/05,1234,\"Smith, \"\"J\"\"\""));
    EXPECT_THROW(dbproc::GetDataSetFieldsAsCsvLine(*q, {QStringLiteral("Nope")}), db::EDataSetError);
}

// ---- grids

class DbprocGridTest : public DbprocCsvTest {
protected:
    void SetUp() override
    {
        DbprocCsvTest::SetUp();
        Data = Q(QStringLiteral("select ID, Name from dbo.CsvRow order by ID"));
        dbproc::RefreshIt(*Data, false);
        Model = std::make_unique<db::DataSetModel>(Data.get());
        Grid.setModel(Model.get());
        Grid.setSelectionMode(QAbstractItemView::ExtendedSelection);
        Grid.setSelectionBehavior(QAbstractItemView::SelectRows);
    }
    // Keep this order: members are destroyed in reverse, so Grid goes first, then Model, then
    // Data, and neither view nor model outlives what it points to.
    std::unique_ptr<db::Query> Data;
    std::unique_ptr<db::DataSetModel> Model;
    QTableView Grid;
};

TEST_F(DbprocGridTest, SelectedRowsDefaultToTheCurrentRowAndStayMarked)
{
    // Rows are ordered by ID as 2, 3, 1234, so record 2 holds ID 3. Nothing is selected, so the
    // action gets this one row, which then stays marked.
    Data->SetRecNo(2);
    QList<int> ids;
    dbproc::DoForDBGridSelectedRows(&Grid, [&](db::DataSet& ds) { ids << ds.FieldByName(QStringLiteral("ID")).AsInteger(); });
    EXPECT_EQ(ids, QList<int>{3});
    EXPECT_TRUE(dbproc::GridRowIsMultiSelected(&Grid));
    EXPECT_EQ(Data->RecNo(), 2);

    dbproc::DBGridSelectAll(&Grid);
    ids.clear();
    dbproc::DoForDBGridSelectedRows(&Grid, [&](db::DataSet& ds) { ids << ds.FieldByName(QStringLiteral("ID")).AsInteger(); });
    EXPECT_EQ(ids, (QList<int>{2, 3, 1234}));
    EXPECT_EQ(Data->RecNo(), 2);
    EXPECT_FALSE(Data->ControlsDisabled());

    // A failing action still restores the row and the controls.
    EXPECT_THROW(dbproc::DoForDBGridSelectedRows(&Grid, [](db::DataSet&) { throw rtl::EAbort(QStringLiteral("x")); }),
                 rtl::EAbort);
    EXPECT_EQ(Data->RecNo(), 2);
    EXPECT_FALSE(Data->ControlsDisabled());

    Grid.setSelectionMode(QAbstractItemView::SingleSelection);
    EXPECT_FALSE(dbproc::GridRowIsMultiSelected(&Grid));
}

TEST_F(DbprocGridTest, FieldNameFromColumnTitleIsCaseSensitive)
{
    Data->FieldByName(QStringLiteral("Name")).DisplayLabel = QStringLiteral("Customer");
    // Set again so that the model takes over the new title.
    Model->SetDataSet(Data.get());
    EXPECT_EQ(dbproc::GetFieldNameFromDBGridCol(&Grid, QStringLiteral("Customer")), QStringLiteral("Name"));
    EXPECT_EQ(dbproc::GetFieldNameFromDBGridCol(&Grid, QStringLiteral("customer")), QString());
}

TEST_F(DbprocGridTest, ColumnWidthsFollowTitlesAndContentsUpToTheMaximum)
{
    std::vector<int> widths;
    EXPECT_TRUE(dbproc::GetDbGridColumnWidthsBasedOnContents(&Grid, widths, 50, 150));
    ASSERT_EQ(widths.size(), 2u);
    const QFontMetrics fm(Grid.font());
    // The wider of title and contents, plus 10. The next column follows the same sum but is cut
    // off at 150, the maximum passed in.
    EXPECT_EQ(widths[0], std::max(fm.horizontalAdvance(QStringLiteral("ID")), fm.horizontalAdvance(QStringLiteral("1234"))) + 10);
    EXPECT_EQ(widths[1], std::min(150, fm.horizontalAdvance(QStringLiteral("Smith, \"J\"")) + 10));
    Grid.setColumnHidden(0, true);
    EXPECT_TRUE(dbproc::GetDbGridColumnWidthsBasedOnContents(&Grid, widths, 50, 150));
    // A hidden column keeps its place in the list with width 0, so indexes still match the grid's
    // columns.
    EXPECT_EQ(widths[0], 0);

    Data->Close();
    EXPECT_FALSE(dbproc::GetDbGridColumnWidthsBasedOnContents(&Grid, widths, 50, 150));
}

TEST_F(DbprocGridTest, SizeGridColumnsFitsTheVisibleColumnsToTheWidth)
{
    Grid.resize(400, 200);
    Grid.show();
    Grid.setColumnWidth(0, 100);
    Grid.setColumnWidth(1, 300);
    const int client = Grid.viewport()->width();
    dbproc::SizeGridColumns(&Grid, {});
    // The old widths 100 and 300 give shares of 25 and 75 percent. With a viewport of 380 the
    // first column gets 359 * 25 / 100 = 89.75, rounded to 90, and the second the remainder, 380 -
    // 90 - 30 = 260.
    const int first = int(std::nearbyint((client - 21) * 25 / 100.0));
    EXPECT_EQ(Grid.columnWidth(0), first);
    EXPECT_EQ(Grid.columnWidth(1), client - first - 30);

    Grid.setColumnWidth(0, 100);
    // Column 0 is listed as fixed: it keeps its 100 and the other column takes what is left.
    dbproc::SizeGridColumns(&Grid, {0});
    EXPECT_EQ(Grid.columnWidth(0), 100);
    EXPECT_EQ(Grid.columnWidth(1), client - 100 - 30);

    // A title wider than its column's share takes its width from the other
    // column: both titles whole, and the columns end within the grid.
    Data->FieldByName(QStringLiteral("Name")).DisplayLabel = QStringLiteral("Estimated Turnover");
    Model->SetDataSet(Data.get());
    // By these widths the second column's share would be 10 / 400, far too little for its title.
    Grid.setColumnWidth(0, 390);
    Grid.setColumnWidth(1, 10);
    dbproc::SizeGridColumns(&Grid, {});
    EXPECT_GE(Grid.columnWidth(0), Grid.horizontalHeader()->sectionSizeHint(0));
    EXPECT_GE(Grid.columnWidth(1), Grid.horizontalHeader()->sectionSizeHint(1));
    EXPECT_LE(Grid.columnWidth(0) + Grid.columnWidth(1), client - 30);

    // Too narrow a grid for its titles: each column keeps its title whole.
    Data->FieldByName(QStringLiteral("ID")).DisplayLabel = QStringLiteral("Estimated Turnover");
    Data->FieldByName(QStringLiteral("Name")).DisplayLabel = QStringLiteral("Own Customers?");
    Model->SetDataSet(Data.get());
    Grid.resize(120, 200);
    Grid.setColumnWidth(0, 100);
    Grid.setColumnWidth(1, 300);
    dbproc::SizeGridColumns(&Grid, {});
    for (int c = 0; c < 2; ++c) {
        const QString title = Grid.model()->headerData(c, Qt::Horizontal).toString();
        EXPECT_GE(Grid.columnWidth(c), Grid.fontMetrics().horizontalAdvance(title)) << title.toStdString();
    }
}

} // namespace
