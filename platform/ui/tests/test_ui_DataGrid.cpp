/*
 * Runs a data grid over a small dataset held in memory and checks column layout, current record,
 * column widths and cell tips. Closing and opening the dataset plays the part of a refresh, after
 * which the grid must still have its layout; it is also how a test brings changed rows into the
 * grid. Fitting a column to its values happens when events are processed, so the tests on value
 * widths let them run before they measure.
 */
#include "platform/ui/ui_DataGrid.h"
#include "platform/ui/ui_HeaderTitles.h"
#include "platform/data/DataDriver.h"
#include "platform/data/DataSet.h"
#include "platform/data/RowStore.h"
#include <QApplication>
#include <QHeaderView>
#include <QHelpEvent>
#include <QToolTip>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// A dataset over rows made in the test.
class MemoryDataSet : public db::DataSet {
public:
    db::RowStore Rows;
protected:
    // Hands over Rows as they stand when the data is fetched, which is why they are filled before
    // Open.
    void Execute(db::CommandResult& result) override { result.ResultSets.push_back(Rows); }
};

struct GridOverData : ::testing::Test {
    // Declared before the grid, so it is destroyed after the grid that shows it.
    MemoryDataSet ds;
    ui::DataGrid grid;
    void SetUp() override
    {
        std::vector<db::ColumnDesc> cols(3);
        cols[0].Name = "ID";
        cols[0].Type = db::FieldType::Integer;
        cols[1].Name = "Name";
        cols[1].Type = db::FieldType::String;
        cols[2].Name = "City";
        cols[2].Type = db::FieldType::String;
        ds.Rows = db::RowStore(cols);
        // Row i holds i, "n" and i, "c" and i: row 2 is 2, "n2", "c2".
        for (int i = 0; i < 5; ++i) {
            const int r = ds.Rows.AppendRow();
            ds.Rows.SetInt(r, 0, i);
            ds.Rows.SetText(r, 1, QStringLiteral("n%1").arg(i));
            ds.Rows.SetText(r, 2, QStringLiteral("c%1").arg(i));
        }
        ds.Open();
        grid.SetDataSet(&ds);
        grid.resize(400, 300);
        grid.show();
    }
    // Detaches the grid while both objects still exist.
    void TearDown() override { grid.SetDataSet(nullptr); }
};

} // namespace

TEST_F(GridOverData, ColumnLayoutSavedAndRestored)
{
    ASSERT_EQ(grid.ColumnCount(), 3);
    const QString initial = grid.SaveColumnLayout();
    // The field is called "Name"; the lookup must find it whatever the case of the letters.
    grid.SetColumnVisible(grid.ColumnOfField("name"), false);
    grid.SetColumnWidth(0, 123);
    // Moving changes the place on screen only. City keeps its column number 2, which is why it is
    // asked for by 2 below.
    grid.MoveColumn(grid.ColumnOfField("City"), 0);
    // The title holds a colon and a semicolon, the very signs that separate the parts of the saved
    // text, so it comes back whole only if they are kept apart from the separators.
    grid.SetColumnTitle(0, "Key: id;x");
    const QString changed = grid.SaveColumnLayout();
    // The saved text lists columns in screen order, so City, moved to the front, comes first.
    EXPECT_TRUE(changed.startsWith("v1;City:"));

    ASSERT_TRUE(grid.RestoreColumnLayout(initial));
    EXPECT_TRUE(grid.ColumnVisible(1));
    EXPECT_EQ(grid.ColumnPosition(2), 2);
    EXPECT_EQ(grid.ColumnTitle(0), "ID");

    ASSERT_TRUE(grid.RestoreColumnLayout(changed));
    EXPECT_FALSE(grid.ColumnVisible(1));
    EXPECT_EQ(grid.ColumnWidth(0), 123);
    EXPECT_EQ(grid.ColumnPosition(2), 0);
    EXPECT_EQ(grid.ColumnTitle(0), "Key: id;x");

    // Each text breaks one thing: nothing at all, another version mark, a width that is no number,
    // a visibility other than 0 or 1, and an entry that ends too early.
    for (const char* bad : {"", "v2;ID:10:1:", "v1;ID:x:1:", "v1;ID:10:2:", "v1;ID:10"})
        EXPECT_FALSE(grid.RestoreColumnLayout(bad)) << bad;
    // Refused texts leave the grid as it was: Name is still hidden from the last good layout.
    EXPECT_FALSE(grid.ColumnVisible(1));
    EXPECT_TRUE(grid.RestoreColumnLayout("v1;Unknown:10:0:"));   // unknown fields are skipped
}

TEST_F(GridOverData, LayoutSurvivesTheModelReset)
{
    grid.SetColumnVisible(2, false);
    grid.SetColumnWidth(0, 77);
    ds.Edit();
    ds.FieldByName("Name").SetAsString("changed");
    ds.Post();
    EXPECT_FALSE(grid.ColumnVisible(2));
    EXPECT_EQ(grid.ColumnWidth(0), 77);

    // A refresh closes and opens the data again: places, widths, hidden
    // columns and own titles are as they were.
    grid.SetColumnVisible(2, true);
    grid.MoveColumn(grid.ColumnOfField("City"), 0);
    grid.SetColumnWidth(0, 91);
    grid.SetColumnVisible(1, false);
    grid.SetColumnTitle(0, "Key");
    const QString before = grid.SaveColumnLayout();
    // The second round starts from a layout that was itself carried over a refresh, so a loss that
    // builds up would show.
    for (int refresh = 0; refresh < 2; ++refresh) {
        ds.Close();
        ds.Open();
        EXPECT_EQ(grid.SaveColumnLayout(), before) << refresh;
        EXPECT_EQ(grid.ColumnPosition(grid.ColumnOfField("City")), 0);
        EXPECT_FALSE(grid.ColumnVisible(1));
        EXPECT_EQ(grid.ColumnWidth(0), 91);
        EXPECT_EQ(grid.ColumnTitle(0), "Key");
    }
}

TEST_F(GridOverData, CurrentRowFollowsTheRecordAndBack)
{
    ds.SetRecNo(3);
    // Records count from 1 and grid rows from 0: record 3 is row 2, and row 4 below is record 5.
    EXPECT_EQ(grid.CurrentRow(), 2);
    grid.setCurrentIndex(grid.model()->index(4, 1));
    EXPECT_EQ(ds.RecNo(), 5);
    grid.SetMultiSelect(true);
    grid.SelectRow(1, true);
    grid.SelectRow(3, true);
    // Row 4 is in the list because it was made current before multiple selection was switched on.
    EXPECT_EQ(grid.SelectedRows(), (std::vector<int>{1, 3, 4}));
    grid.SetSortIndicator(1, Qt::DescendingOrder);
    EXPECT_TRUE(grid.horizontalHeader()->isSortIndicatorShown());
    EXPECT_EQ(grid.horizontalHeader()->sortIndicatorSection(), 1);
}

TEST_F(GridOverData, AColumnIsNeverNarrowerThanItsTitleWhateverWidthOrTitleComesLast)
{
    QHeaderView* h = grid.horizontalHeader();
    const int name = grid.ColumnOfField("Name"), city = grid.ColumnOfField("City");
    // A title set after the width, and a width set after the title.
    grid.SetColumnWidth(name, 20);
    grid.SetColumnTitle(name, "A title much wider than twenty pixels");
    grid.SetColumnTitle(city, "Another long column title");
    grid.SetColumnWidth(city, 15);
    for (const int c : {name, city}) {
        // The header's size hint includes the room around the title; the next check compares with
        // the bare text and so asks for strictly more.
        EXPECT_GE(grid.ColumnWidth(c), h->sectionSizeHint(c)) << c;
        EXPECT_GT(grid.ColumnWidth(c), h->fontMetrics().horizontalAdvance(grid.ColumnTitle(c))) << c;
    }
    // A short title lets a column be narrow.
    grid.SetColumnWidth(0, 30);
    // The expected width depends on the font: 30 if the title "ID" fits into it, otherwise what
    // the title needs.
    EXPECT_EQ(grid.ColumnWidth(0), std::max(30, h->sectionSizeHint(0)));
    // A refresh of the data keeps them whole.
    ds.Close();
    ds.Open();
    EXPECT_GE(grid.ColumnWidth(city), h->sectionSizeHint(city));
}

TEST_F(GridOverData, AColumnTheUserNarrowsStaysNarrowAfterARefresh)
{
    QHeaderView* h = grid.horizontalHeader();
    const int city = grid.ColumnOfField("City");
    grid.SetColumnTitle(city, "Another long column title");
    const int whole = grid.ColumnWidth(city);
    // The user drags the column's right edge 40 pixels to the left.
    const int edge = h->sectionViewportPosition(city) + h->sectionSize(city) - 1;
    const int y = h->height() / 2;
    // The drag is made with mouse events on the header, because a width set by code is raised to
    // fit the title and only the user may go below it.
    QTest::mousePress(h->viewport(), Qt::LeftButton, {}, QPoint(edge, y));
    QTest::mouseMove(h->viewport(), QPoint(edge - 20, y));
    QTest::mouseMove(h->viewport(), QPoint(edge - 40, y));
    QTest::mouseRelease(h->viewport(), Qt::LeftButton, {}, QPoint(edge - 40, y));
    // Without this the last check would hold even if the drag had changed nothing.
    ASSERT_LT(grid.ColumnWidth(city), whole);
    const int narrowed = grid.ColumnWidth(city);
    ds.Close();
    ds.Open();
    EXPECT_EQ(grid.ColumnWidth(city), narrowed);
}

namespace {

// Changes a City value, which is column 2, between closing and opening, so that the grid meets it
// as fresh data.
void SetCity(MemoryDataSet& Ds, int Row, const QString& Text)
{
    Ds.Close();
    Ds.Rows.SetText(Row, 2, Text);
    Ds.Open();
}

} // namespace

TEST_F(GridOverData, AColumnWidensToItsValuesUpToTheLimitAndTipsAWiderOne)
{
    const int city = grid.ColumnOfField("City");
    const QString value = QStringLiteral("Business Cellular Contract, Example Street 12");
    SetCity(ds, 1, value);
    QApplication::processEvents();
    const int text = grid.fontMetrics().horizontalAdvance(value);
    // The value has to stay under the limit, or the column would stop there and the next check
    // would not show that it fits the text.
    ASSERT_LT(text, ui::ValueWidthLimit(grid));
    EXPECT_GT(grid.ColumnWidth(city), text);

    // A value wider than the limit stops the column there; its cell shows it whole as its tip.
    const QString longer = QString(value + QLatin1Char(' ')).repeated(6).trimmed();
    SetCity(ds, 2, longer);
    QApplication::processEvents();
    EXPECT_EQ(grid.ColumnWidth(city), ui::ValueWidthLimit(grid));
    // Asks for the tip as if the mouse rested on the middle of the cell, and gives an empty text
    // when none is up. Row 1 is asked before row 2, so that no earlier tip is taken for its own.
    const auto tipOf = [&](int Row) {
        const QRect cell = grid.visualRect(grid.model()->index(Row, city));
        QHelpEvent tip(QEvent::ToolTip, cell.center(), grid.viewport()->mapToGlobal(cell.center()));
        QApplication::sendEvent(grid.viewport(), &tip);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    };
    // A value the cell shows whole has no tip.
    EXPECT_EQ(tipOf(1), QString());
    EXPECT_EQ(tipOf(2), longer);
    // The tip belongs to the application, not to this grid, and would otherwise stay up into the
    // next test.
    QToolTip::hideText();
}

TEST_F(GridOverData, AColumnTheWindowResizesDuringAClickElsewhereStaysFitted)
{
    const int city = grid.ColumnOfField("City");
    grid.SetColumnTitle(city, "Another long column title");
    SetCity(ds, 0, QStringLiteral("A city name longer than its title"));
    QApplication::processEvents();
    const int fitted = grid.ColumnWidth(city);
    // A click on a row makes the window lay the grid out again while the button is down.
    grid.OnSelectionChanged = [&] { grid.SetColumnWidth(city, 20); };
    const QRect row = grid.visualRect(grid.model()->index(3, 0));
    // The press selects row 3, and the hook then sets the width to 20 while the button is down.
    // That must not pass for the user dragging a column edge, whose narrow width would be kept.
    QTest::mousePress(grid.viewport(), Qt::LeftButton, {}, row.center());
    QApplication::processEvents();
    QTest::mouseRelease(grid.viewport(), Qt::LeftButton, {}, row.center());
    // Taken out so that only the explicit call below narrows the column again.
    grid.OnSelectionChanged = nullptr;
    QApplication::processEvents();
    EXPECT_EQ(grid.ColumnWidth(city), fitted);
    // And so it stays after the next one.
    grid.SetColumnWidth(city, 20);
    QApplication::processEvents();
    EXPECT_EQ(grid.ColumnWidth(city), fitted);
}
