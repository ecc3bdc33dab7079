/*
 * Opens a column menu on a grid's header, toggles columns through its actions and checks the grid,
 * the callback and the menu that opens again.
 */
#include "platform/ui/ui_ColumnChooser.h"
#include "platform/ui/ui_GridTree.h"
#include <QApplication>
#include <QHeaderView>
#include <QMenu>
#include <gtest/gtest.h>

TEST(ColumnChooser, TogglesColumnsAndOpensAgain)
{
    ui::GridTreeControl grid;
    for (const char* c : {"A", "B<br />two", "C"})
        grid.AddColumn(c);
    grid.show();
    ui::ColumnChooser chooser(grid.header());
    chooser.ExcludedColumns = {0};
    std::vector<std::pair<int, bool>> toggled;
    chooser.OnColumnToggled = [&](int c, bool v) { toggled.emplace_back(c, v); };
    chooser.OnMenuFooter = [](QMenu& m) { m.addSeparator(); m.addAction("Restore Columns"); };

    chooser.Popup(QPoint(10, 10));
    QList<QAction*> actions = chooser.Menu()->actions();
    ASSERT_EQ(actions.size(), 4);                 // B, C, separator, Restore Columns
    // The line break in the title is shown as a space.
    EXPECT_EQ(actions[0]->text(), "B two");
    EXPECT_TRUE(actions[0]->isChecked());

    // Column 0 is excluded, so action 0 stands for column 1.
    actions[0]->trigger();                        // hide B
    EXPECT_FALSE(grid.ColumnVisible(1));
    QApplication::processEvents();                // the list opens again, rebuilt
    // The list was rebuilt, so the actions are fetched anew instead of using the earlier pointers.
    actions = chooser.Menu()->actions();
    EXPECT_FALSE(actions[0]->isChecked());
    actions[1]->trigger();                        // hide C in the same run
    EXPECT_FALSE(grid.ColumnVisible(2));
    EXPECT_TRUE(grid.ColumnVisible(0));           // excluded: untouched
    EXPECT_EQ(chooser.PopupPos(), QPoint(10, 10));
    EXPECT_EQ(toggled, (std::vector<std::pair<int, bool>>{{1, false}, {2, false}}));
}
