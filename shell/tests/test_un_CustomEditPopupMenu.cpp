/*
 * Checks the edit menu that TCustomEditPopupMenu gives a control, from its item order to the
 * effect of its commands. Items work on the component named by SetPopupComponent, so the tests set
 * that before they call Update() or trigger an item. Update() then sets visibility and enabled
 * states from the target and the clipboard. The clipboard is shared by the whole process, so tests
 * that depend on its content fill or clear it first.
 */
#include "shell/base/un_CustomEditPopupMenu.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

// Turns a menu into a flat list with "-" for each separator, so one comparison covers captions,
// order and grouping.
QStringList Captions(const QMenu& menu)
{
    QStringList out;
    for (QAction* a : menu.actions())
        out << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return out;
}

TEST(CustomEditPopupMenu, ControlWithoutMenuGetsOneWithTheStandardItems)
{
    QLineEdit edit;
    TCustomEditPopupMenu pm(&edit);
    QMenu* menu = GetPopupMenu(&edit);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->parent(), &edit);
    // With this policy Qt asks for a custom menu by signal instead of showing the widget's
    // built-in one.
    EXPECT_EQ(edit.contextMenuPolicy(), Qt::CustomContextMenu);
    EXPECT_EQ(Captions(*menu), (QStringList{"&Undo", "-", "Cu&t", "&Copy", "&Paste", "&Delete", "-", "Select &All"}));
    EXPECT_EQ(pm.miUndo->shortcut(), QKeySequence(QStringLiteral("Ctrl+Z")));
    EXPECT_EQ(pm.miDelete->shortcut(), QKeySequence(QStringLiteral("Del")));
    EXPECT_EQ(pm.miSelectAll->shortcut(), QKeySequence(QStringLiteral("Ctrl+A")));
}

TEST(CustomEditPopupMenu, OwnItemsFollowAfterASeparator)
{
    QLineEdit edit;
    // A child of the edit, so it is freed with it. The standard items are put in front of the
    // existing ones in this same menu object; it is not replaced.
    auto* own = new QMenu(&edit);
    own->addAction(QStringLiteral("Mine 1"));
    own->addAction(QStringLiteral("Mine 2"));
    SetPopupMenu(&edit, own);
    TCustomEditPopupMenu pm(&edit);
    EXPECT_EQ(GetPopupMenu(&edit), own);
    EXPECT_EQ(Captions(*own), (QStringList{"&Undo", "-", "Cu&t", "&Copy", "&Paste", "&Delete", "-", "Select &All", "-",
                                          "Mine 1", "Mine 2"}));
}

// One row: the state of the edit and the clipboard, then the items expected to be enabled. Copy
// and Undo have no column because they are the same in each row.
struct StateCase {
    const char* name;
    bool readOnly;
    QString text;
    bool clipboardText;
    bool cut, paste, del, selectAll;
};

TEST(CustomEditPopupMenu, ItemStatesFollowTheTarget)
{
    const StateCase cases[] = {
        {"writable with text, clipboard text", false, "abc", true, true, true, true, true},
        {"writable, empty clipboard", false, "abc", false, true, false, true, true},
        {"read-only with text", true, "abc", true, false, false, false, true},
        {"read-only, empty", true, "", true, false, false, false, false},
    };
    for (const StateCase& c : cases) {
        SCOPED_TRACE(c.name);
        QLineEdit edit(c.text);
        edit.setReadOnly(c.readOnly);
        TCustomEditPopupMenu pm(&edit);
        SetPopupComponent(GetPopupMenu(&edit), &edit);
        if (c.clipboardText)
            QApplication::clipboard()->setText(QStringLiteral("clip"));
        else
            QApplication::clipboard()->clear();
        pm.Update();
        // Copy stays enabled even for an empty, read-only edit, where Cut, Delete and Select All
        // are off.
        EXPECT_TRUE(pm.miCopy->isEnabled());
        EXPECT_EQ(pm.miCut->isEnabled(), c.cut);
        EXPECT_EQ(pm.miPaste->isEnabled(), c.paste);
        EXPECT_EQ(pm.miDelete->isEnabled(), c.del);
        EXPECT_EQ(pm.miSelectAll->isEnabled(), c.selectAll);
        EXPECT_FALSE(pm.miUndo->isEnabled()) << "nothing typed yet";
        EXPECT_TRUE(pm.miUndo->isVisible());
    }
}

TEST(CustomEditPopupMenu, ItemsHiddenForControlsThatAreNoEdits)
{
    QMenu menu;
    TCustomEditPopupMenu pm(&menu);
    QPushButton button;
    SetPopupComponent(&menu, &button);
    pm.Update();
    for (QAction* a : pm.MenuItems())
        EXPECT_FALSE(a->isVisible());

    // A drop-down list shows the items, Undo disabled.
    QComboBox list;
    // The first item added becomes the current one, so the list has a text for Select All to work
    // on.
    list.addItem(QStringLiteral("x"));
    SetPopupComponent(&menu, &list);
    pm.Update();
    EXPECT_TRUE(pm.miCut->isVisible());
    EXPECT_FALSE(pm.miUndo->isEnabled());
    EXPECT_TRUE(pm.miSelectAll->isEnabled());
}

TEST(CustomEditPopupMenu, CommandsWorkOnTheLineEdit)
{
    QLineEdit edit(QStringLiteral("hello world"));
    TCustomEditPopupMenu pm(&edit);
    SetPopupComponent(GetPopupMenu(&edit), &edit);

    pm.miSelectAll->trigger();
    EXPECT_EQ(edit.selectedText(), QStringLiteral("hello world"));
    pm.miCopy->trigger();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("hello world"));

    // Six characters include the blank, so "hello " goes to the clipboard and "world" remains.
    edit.setSelection(0, 6);
    pm.miCut->trigger();
    EXPECT_EQ(edit.text(), QStringLiteral("world"));
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("hello "));

    // Position 5 is the end of "world", so the pasted text is appended.
    edit.setCursorPosition(5);
    pm.miPaste->trigger();
    EXPECT_EQ(edit.text(), QStringLiteral("worldhello "));

    // With nothing selected, Delete removes the character after the cursor, here the "w".
    edit.setCursorPosition(0);
    pm.miDelete->trigger();
    EXPECT_EQ(edit.text(), QStringLiteral("orldhello "));

    pm.Update();
    EXPECT_TRUE(pm.miUndo->isEnabled());
    // Takes back only the last step, the deletion; the pasted text stays.
    pm.miUndo->trigger();
    EXPECT_EQ(edit.text(), QStringLiteral("worldhello "));

    // Read-only: changing commands do nothing, Copy still works.
    edit.setReadOnly(true);
    // All text is selected and the clipboard still holds "hello ", so only the read-only state can
    // keep the commands from changing the text.
    edit.selectAll();
    pm.miCut->trigger();
    pm.miDelete->trigger();
    pm.miPaste->trigger();
    EXPECT_EQ(edit.text(), QStringLiteral("worldhello "));
}

TEST(CustomEditPopupMenu, EditableComboBoxAndMemo)
{
    QComboBox combo;
    combo.setEditable(true);
    combo.setEditText(QStringLiteral("abc"));
    TCustomEditPopupMenu pm(&combo);
    SetPopupComponent(GetPopupMenu(&combo), &combo);
    // Right-clicks land on the inner line edit of an editable combo box, so the policy has to be
    // set there as well.
    EXPECT_EQ(combo.lineEdit()->contextMenuPolicy(), Qt::CustomContextMenu);
    pm.miSelectAll->trigger();
    EXPECT_EQ(combo.lineEdit()->selectedText(), QStringLiteral("abc"));

    QPlainTextEdit memo(QStringLiteral("line"));
    TCustomEditPopupMenu pm2(&memo);
    SetPopupComponent(GetPopupMenu(&memo), &memo);
    pm2.Update();
    EXPECT_TRUE(pm2.miSelectAll->isEnabled());
    pm2.miSelectAll->trigger();
    // Everything is selected by now, so Delete empties the memo instead of removing one character.
    pm2.miDelete->trigger();
    EXPECT_TRUE(memo.toPlainText().isEmpty());
}

} // namespace
