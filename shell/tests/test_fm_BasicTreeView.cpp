/*
 * Checks a tree window in two parts: a title panel that is visible only while its text is not
 * empty, and the way from a data tree to a running action. The items are built in a TDataTreeComp,
 * handed over with ShowDataTree and then reached through grid rows. Focusing a row selects its
 * item and reports the change, and Enter executes the item's action.
 */
#include "shell/trees/fm_BasicTreeView.h"
#include "shell/trees/un_DataTree.h"
#include "shell/base/un_SecureAction.h"
#include "platform/ui/ui_GridTree.h"

#include <QAction>
#include <QLabel>
#include <QSplitter>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

TEST(BasicTreeView, TitleShowsOnlyWhenNotEmpty)
{
    std::unique_ptr<TfmBasicTreeView> f(TfmBasic::Create<TfmBasicTreeView>());
    // A child widget counts as visible only when its window is shown, so the checks below depend
    // on this call.
    f->show();
    EXPECT_EQ(f->GetTreeViewTitle(), "");
    EXPECT_FALSE(f->pnlTreeViewTitle->isVisible());
    f->SetTreeViewTitle(QStringLiteral("Reports"));
    EXPECT_EQ(f->pnlTreeViewTitle->text(), "Reports");
    EXPECT_TRUE(f->pnlTreeViewTitle->isVisible());
    f->SetTreeViewTitle(QString());
    EXPECT_FALSE(f->pnlTreeViewTitle->isVisible());
    EXPECT_EQ(f->Splitter1->handleWidth(), 4);
    EXPECT_EQ(f->ElXTreeLeft->indentation(), 18);
    EXPECT_EQ(f->StoragePath, "\\Tree");
}

TEST(BasicTreeView, ShowsTheDataTreeAndOpensEntries)
{
    std::unique_ptr<TfmBasicTreeView> f(TfmBasic::Create<TfmBasicTreeView>());
    auto* open = new TSecureAction(QStringLiteral("Daily"), f.get());
    open->setObjectName(QStringLiteral("actRptDailyUsage"));
    open->SetHint(QStringLiteral("Daily usage report"));
    int runs = 0;
    open->OnExecute = [&runs](TSecureAction&) { ++runs; };

    TDataTreeComp comp(f.get());
    auto& folder = comp.GetDataTree().AddItem();
    folder.SetText(QStringLiteral("Usage"));
    auto& daily = static_cast<TElXTreeDataTreeItem&>(folder.GetChildList().Add());
    daily.SetText(QStringLiteral("Daily"));
    daily.SetAction(open);

    TElXTreeDataTreeItem* changed = nullptr;
    f->OnDataTreeItemChanged = [&changed](TElXTreeDataTreeItem* item) { changed = item; };
    f->ShowDataTree(comp.GetDataTree());
    f->show();
    ASSERT_EQ(f->ElXTreeLeft->TopCount(), 1);
    ui::GridRow* row = f->ElXTreeLeft->TopRow(0)->Child(0);
    EXPECT_EQ(row->CellText(0), "Daily");
    // The hint comes from the action attached to the item, not from the item's own text.
    EXPECT_EQ(f->RowHint(row), "Daily usage report");

    f->ElXTreeLeft->SetItemFocused(row);
    EXPECT_EQ(f->SelectedDataTreeItem(), &daily);
    EXPECT_EQ(changed, &daily);

    f->ElXTreeLeft->setFocus();
    QTest::keyClick(f->ElXTreeLeft, Qt::Key_Return);
    EXPECT_EQ(runs, 1);

    // A folder has no action; a refused action does not run.
    EXPECT_FALSE(f->ExecuteDataTreeItem(&folder));
    // The action is still attached, but it is no longer allowed, so executing the item has to
    // return false.
    open->SetAllowEnabled(false);
    EXPECT_FALSE(f->ExecuteDataTreeItem(&daily));
    // Still the single run from the Enter key; neither refused call added one.
    EXPECT_EQ(runs, 1);
}
