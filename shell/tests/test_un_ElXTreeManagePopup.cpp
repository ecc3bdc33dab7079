/*
 * Drives the options menu that is hung on an action for a tree or grid control, and checks what
 * its commands do to the control, the clipboard and a file. The fixture builds a control with
 * three columns, a top row and one child row; each test then creates the popup on it and triggers
 * the menu's actions directly. The third constructor argument chooses between the tree menu and
 * the shorter grid menu.
 */
#include "shell/trees/un_ElXTreeManagePopup.h"
#include "shell/dialogs/fm_WriteToFile.h"
#include "core/controls/kvxWriteToFile.h"
#include "platform/ui/ui_GridTree.h"
#include "testing/ui/ModalResponder.h"
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QMenu>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

QStringList MenuTexts(QMenu* menu)
{
    QStringList out;
    for (QAction* a : menu->actions())
        out << a->text();
    return out;
}

struct ManagePopup : ::testing::Test {
    ui::GridTreeControl tree;
    QMenu owner;
    QAction* item = nullptr;
    void SetUp() override
    {
        item = owner.addAction("Options");
        tree.AddColumn("Name");
        // The markup tells three outputs apart: the column list shows "Line OneTwo", the clipboard
        // "LineOneTwo", and the text file keeps the tags as they are.
        tree.AddColumn("Line<br />One<br />Two");
        tree.AddColumn("Key");
        ui::GridRow* top = tree.AddRow();
        top->SetCellText(0, "top");
        tree.AddRow(top)->SetCellText(0, "child");
    }
};

} // namespace

TEST_F(ManagePopup, GridMenuHasNoTreeCommands)
{
    auto* popup = new TElXTreeManagePopup(&tree, item, false);
    EXPECT_EQ(item->text(), "Grid View Options");
    EXPECT_EQ(MenuTexts(item->menu()), (QStringList{"Copy", "Columns", "Select All", "Save information to text file..."}));
    EXPECT_EQ(MenuTexts(item->menu()->actions().first()->menu()),
              (QStringList{"All", "Selected Rows", "Selected Cells Only"}));
    // Without tree commands the pointer stays null, so code using it must know which kind of menu
    // was built.
    EXPECT_EQ(popup->miExpandAll, nullptr);
}

TEST_F(ManagePopup, TreeMenuExpandsAndCopies)
{
    auto* popup = new TElXTreeManagePopup(&tree, item, true);
    EXPECT_EQ(item->text(), "Tree View options");
    EXPECT_EQ(MenuTexts(item->menu()), (QStringList{"Copy", "Collapse All", "Expand All", "Fully Expand Selected",
                                                    "Columns", "Select All", "Save information to text file..."}));
    popup->miExpandAll->trigger();
    EXPECT_TRUE(tree.TopRow(0)->Expanded());
    popup->miCollapseAll->trigger();
    EXPECT_FALSE(tree.TopRow(0)->Expanded());
    // The tree was collapsed just before, yet the child row is in the text, so copying does not
    // depend on what is expanded. Empty cells keep their tabs: "top" is followed by two.
    popup->miCopyAll->trigger();
    EXPECT_EQ(QApplication::clipboard()->text(), "Name\tLineOneTwo\tKey\r\ntop\t\t\r\nchild\t\t\r\n");
}

TEST_F(ManagePopup, ColumnListCaptionsExclusionsAndToggling)
{
    // The first break becomes a space and the second one vanishes, hence "Line OneTwo".
    EXPECT_EQ(TElXTreeManagePopup::ColumnListCaption("Line<br />One<br />Two"), "Line OneTwo");
    auto* popup = new TElXTreeManagePopup(&tree, item, false);
    // Exclusions take effect at the next RebuildColumnList(). The excluded column keeps a hidden
    // entry, so entry 2 still stands for column 2, and the column itself stays visible in the
    // grid.
    popup->ColsToExludeFromShowHide() << 2;
    popup->RebuildColumnList();
    QList<QAction*> entries = popup->ColumnsMenu()->actions();
    ASSERT_EQ(entries.size(), 3);
    EXPECT_EQ(entries[1]->text(), "Line OneTwo");
    EXPECT_FALSE(entries[2]->isVisible());
    EXPECT_TRUE(tree.ColumnVisible(2));

    entries[0]->trigger();
    EXPECT_FALSE(tree.ColumnVisible(0));
    // Uses the list fetched before the first trigger, so toggling one column must not replace the
    // entries while the menu is open.
    entries[1]->trigger();   // a second column in the same opening
    EXPECT_FALSE(tree.ColumnVisible(1));
    QCoreApplication::processEvents();
    popup->ColumnsMenu()->hide();
}

TEST_F(ManagePopup, AutosizeRunsOnceAfterTheTimer)
{
    auto* popup = new TElXTreeManagePopup(&tree, item, false);
    popup->miAutosize->trigger();
    popup->miAutosize->trigger();
    // No events are processed in between, so the timer is still waiting after the second trigger.
    EXPECT_TRUE(popup->AutosizeTimer()->isActive());
    EXPECT_EQ(popup->AutosizeTimer()->interval(), 100);
}

TEST_F(ManagePopup, SaveWritesTheTreeThroughTheDialog)
{
    QTemporaryDir dir;
    auto* popup = new TElXTreeManagePopup(&tree, item, false);
    popup->WriteToFile()->SetFileName(dir.path() + "/tree.csv");
    uitest::ModalResponder modal;
    // The expected dialog is announced before the trigger, because the modal dialog holds up the
    // test until these steps have pressed its buttons.
    modal.ExpectDialog<TfmWriteToFile>([](TfmWriteToFile& form) {
        form.SetUseQuotes(false);
        uitest::Press(form, "Write");
        uitest::Press(form, "Close");
    });
    popup->miSaveToFile->trigger();
    QFile f(dir.path() + "/tree.csv");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "Name,Line<br />One<br />Two,Key\r\ntop,,\r\nchild,,\r\n");
}
