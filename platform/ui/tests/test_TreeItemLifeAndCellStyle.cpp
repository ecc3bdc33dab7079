/*
 * Checks that the weak token of a tree item expires once the item is deleted, and that a cell
 * given its own style no longer inherits from its row until the style is reset.
 */
#include "platform/ui/ui_GridTree.h"
#include "platform/ui/ui_TreeControl.h"
#include <gtest/gtest.h>

TEST(TreeItemLifeToken, ExpiresWhenTheItemGoes)
{
    ui::TreeControl tree;
    ui::TreeItem* item = tree.AddItem();
    // Held weakly, the token can be asked after the item is gone.
    std::weak_ptr<void> token = item->LifeToken();
    EXPECT_FALSE(token.expired());
    EXPECT_FALSE(tree.AddItem()->LifeToken().expired());
    tree.DeleteItem(item);
    EXPECT_TRUE(token.expired());
}

TEST(GridCellOwnStyle, UnsetPartsStopFollowingTheRow)
{
    ui::GridTreeControl grid;
    grid.AddColumn("A");
    ui::GridRow* row = grid.AddRow();
    row->SetBold(true);
    ui::GridCell& cell = row->Cell(0);
    EXPECT_TRUE(cell.Bold());
    cell.UseOwnStyle();
    EXPECT_TRUE(cell.OwnStyle());
    EXPECT_FALSE(cell.Bold());
    cell.ResetStyle();
    EXPECT_TRUE(cell.Bold());
}
