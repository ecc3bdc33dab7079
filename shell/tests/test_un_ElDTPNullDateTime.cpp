/*
 * Exercises two pieces of user interface code: a date value bound to a picker whose tick box
 * decides whether the value is null, and a column chooser that fills a menu from a grid. Both
 * tests of the value click the real tick box and read the result back through the value object or
 * the picker. The chooser test runs on a fixture that opens a data set of three columns, attaches
 * it to the grid and detaches it at the end. It calls Rebuild() before reading the menu again,
 * because the entries show the state of the grid at that moment.
 */
#include "shell/frames/un_DbGridColumnSelector.h"
#include "shell/frames/un_ElDTPNullDateTime.h"
#include "platform/data/DataDriver.h"
#include "platform/data/DataSet.h"
#include "platform/data/RowStore.h"
#include "platform/ui/ui_DataGrid.h"
#include "testing/ScopedHook.h"
#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QMenu>
#include <gtest/gtest.h>

TEST(ElDTPNullDateTime, TickIsTheNullFlag)
{
    ui::NullDateTimePicker picker;
    auto value = std::make_shared<TElDTPNullDateTime>(&picker);
    value->SetDateTime(rtl::FromQDateTime(QDateTime(QDate(2024, 3, 1), QTime(10, 15, 30, 789))));
    value->SetIsNull(false);
    EXPECT_FALSE(value->GetIsNull());
    // The 789 milliseconds set above are dropped: 10:15:30.789 reads back as 10:15:30.
    EXPECT_EQ(rtl::ToQDateTime(value->GetDateTime()), QDateTime(QDate(2024, 3, 1), QTime(10, 15, 30)));
    EXPECT_FALSE(picker.Text().isEmpty());

    picker.CheckBox()->click();   // the user unticks
    EXPECT_TRUE(value->GetIsNull());
    EXPECT_TRUE(picker.Text().isEmpty());
    // Unticking blanked the text but did not lose the date, so a second click brings 1 March 2024
    // back.
    picker.CheckBox()->click();
    EXPECT_FALSE(value->GetIsNull());
    EXPECT_EQ(picker.Date(), QDate(2024, 3, 1));
}

TEST(ElDTPNullDateTime, EarlierHandlerRunsAndComesBack)
{
    ui::NullDateTimePicker picker;
    int earlier = 0;
    // Set before the value object exists, so that the value finds a handler it must go on calling
    // and later restore.
    picker.OnCheckBoxChange = [&](ui::NullDateTimePicker*) { ++earlier; };
    {
        TElDTPNullDateTime value(&picker);
        picker.CheckBox()->click();
        EXPECT_EQ(earlier, 1);
    }
    picker.CheckBox()->click();   // freed before the form: the old handler is back
    EXPECT_EQ(earlier, 2);

    auto* doomed = new ui::NullDateTimePicker;
    // Here the picker dies first. The value must then answer null instead of reading a deleted
    // control, and its own destructor runs later still, at the end of the test.
    TElDTPNullDateTime outlives(doomed);
    delete doomed;
    EXPECT_TRUE(outlives.GetIsNull());
}

namespace {

class ChooserDataSet : public db::DataSet {
public:
    db::RowStore Rows;
protected:
    // Open() gets its rows from here, so Rows must be filled before the data set is opened.
    void Execute(db::CommandResult& result) override { result.ResultSets.push_back(Rows); }
};

struct ColumnSelector : ::testing::Test {
    ChooserDataSet ds;
    ui::DataGrid grid;
    QAction columnsItem{"Columns"};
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
        ds.Rows.AppendRow();
        ds.Open();
        grid.SetDataSet(&ds);
        grid.resize(400, 200);
    }
    // Detaches while both objects are still whole, because the grid and the data set are members
    // that are destroyed right after this.
    void TearDown() override { grid.SetDataSet(nullptr); }
    static QStringList Captions(QMenu* menu)
    {
        QStringList out;
        for (QAction* a : menu->actions())
            out << (a->isSeparator() ? "-" : a->text());
        return out;
    }
    // Gives the first action with this exact text, or null. The test calls straight through the
    // result, so a missing entry would crash it.
    static QAction* Find(QMenu* menu, const QString& text)
    {
        for (QAction* a : menu->actions())
            if (a->text() == text)
                return a;
        return nullptr;
    }
};

} // namespace

TEST_F(ColumnSelector, MenuRestoreAndProgrammerEntry)
{
    auto* chooser = new TDbGridColumnSelector(&grid, &columnsItem);
    chooser->Rebuild();
    EXPECT_EQ(Captions(chooser->Menu()), (QStringList{"- Show / Hide columns", "ID", "Name", "City", "-", "Restore Columns",
                                                      "Autosize Proportional", "Autosize Fit Contents"}));
    EXPECT_FALSE(chooser->Menu()->actions().first()->isEnabled());

    Find(chooser->Menu(), "Name")->trigger();   // unticks it
    Find(chooser->Menu(), "City")->trigger();
    EXPECT_FALSE(grid.ColumnVisible(1));
    EXPECT_FALSE(grid.ColumnVisible(2));
    QCoreApplication::processEvents();          // the chooser opens again
    chooser->Rebuild();
    EXPECT_FALSE(Find(chooser->Menu(), "Name")->isChecked());
    Find(chooser->Menu(), "Restore Columns")->trigger();
    EXPECT_TRUE(grid.ColumnVisible(1));
    EXPECT_TRUE(grid.ColumnVisible(2));

    chooser->SetAutoSizeColumns(true);
    chooser->Rebuild();
    EXPECT_TRUE(chooser->miAutoSizeProportional->isChecked());

    {
        // The hook lasts for this block, yet the extra entry is still there afterwards: the
        // question is put during Rebuild(), not when the menu is read.
        orvotest::ScopedHook programmer(TDbGridColumnSelector::UserIsOrvoProgrammer, [] { return true; });
        chooser->Rebuild();
    }
    EXPECT_EQ(Captions(chooser->Menu()).last(), "Show Column Info");
    chooser->Menu()->hide();
}
