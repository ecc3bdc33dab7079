// Alt+letter on tool-bar actions: which action a key reaches, and what keeps
// the key from it (menu bars, a focused widget that wants it, other windows).
#include "platform/ui/ui_ToolBarMnemonics.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QToolBar>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <memory>

namespace {

// A window with a tool bar and an edit, counting what its actions did.
struct TToolWindow {
    // The struct does not delete the window. Without a parent the test has to own it through a
    // unique_ptr; with one, Qt deletes it along with the parent.
    explicit TToolWindow(QWidget* AParent = nullptr)
    {
        Window = new QWidget(AParent);
        auto* layout = new QVBoxLayout(Window);
        Bar = new QToolBar(Window);
        layout->addWidget(Bar);
        Edit = new QLineEdit(Window);
        layout->addWidget(Edit);
    }
    // The handler captures this struct by address, so the struct must stay in place and outlive
    // any triggering. It records the caption as first given, ampersand included, even if the
    // action's text changes later.
    QAction* Add(const QString& ACaption)
    {
        QAction* a = Bar->addAction(ACaption);
        QObject::connect(a, &QAction::triggered, a, [this, ACaption] { Triggered << ACaption; });
        return a;
    }
    QWidget* Window = nullptr;
    QToolBar* Bar = nullptr;
    QLineEdit* Edit = nullptr;
    QStringList Triggered;
};

// Shows the window with the letters, as the base form does when shown.
void ShowFocused(QWidget* ATop, QWidget* AFocus)
{
    ATop->show();
    ui::InstallToolBarMnemonics(*ATop);
    // A widget has focus only while its window is active, so activation comes before setFocus;
    // AltKey asserts the result.
    QApplication::setActiveWindow(ATop);
    AFocus->setFocus();
}

// A key as the user types it: it reaches the window, which hands it to the
// focused control.
void AltKey(QWidget* AFocus, Qt::Key AKey, Qt::KeyboardModifiers AMods = Qt::AltModifier)
{
    ASSERT_TRUE(AFocus->hasFocus());
    // The key goes to the window rather than straight to the widget, so Qt's own dispatch, with
    // its shortcut steps, decides who receives it.
    QTest::keyClick(AFocus->window()->windowHandle(), AKey, AMods);
}

TEST(ToolBarMnemonicsTest, AltLetterTriggersTheEnabledVisibleActionAndTypesNothing)
{
    const struct {
        const char* Name;
        std::function<void(QAction& Save, QToolBar& Bar)> Prepare;
        bool Triggers;
    } cases[] = {
        {"enabled and visible", [](QAction&, QToolBar&) {}, true},
        {"disabled", [](QAction& a, QToolBar&) { a.setEnabled(false); }, false},
        {"hidden", [](QAction& a, QToolBar&) { a.setVisible(false); }, false},
        {"on a hidden tool bar", [](QAction&, QToolBar& b) { b.hide(); }, false},
        {"escaped ampersand", [](QAction& a, QToolBar&) { a.setText(QStringLiteral("&&Save")); }, false},
    };
    for (const auto& c : cases) {
        // Every case gets a fresh window. The owner is declared after the struct, so the window is
        // destroyed first, while its handlers still have a valid target.
        TToolWindow w;
        std::unique_ptr<QWidget> owner(w.Window);
        QAction* save = w.Add(QStringLiteral("&Save"));
        w.Add(QStringLiteral("&Close"));
        ShowFocused(w.Window, w.Edit);
        // Runs after the letters are installed, so changes to an action or bar made later must
        // also be respected. In the hidden-bar case the action itself is untouched, and "&&Save"
        // shows a plain ampersand and has no letter.
        c.Prepare(*save, *w.Bar);
        AltKey(w.Edit, Qt::Key_S);
        EXPECT_EQ(w.Triggered, c.Triggers ? QStringList{QStringLiteral("&Save")} : QStringList()) << c.Name;
        if (c.Triggers) {
            EXPECT_EQ(w.Edit->text(), QString()) << c.Name;
        }
    }
}

// The letter is the one after the ampersand: V for "Pre&view", not its initial P. "Close" has no
// ampersand and so no letter, and adding Ctrl to Alt+V must not match either.
TEST(ToolBarMnemonicsTest, OnlyAltAndTheActionsOwnLetterCount)
{
    TToolWindow w;
    std::unique_ptr<QWidget> owner(w.Window);
    w.Add(QStringLiteral("Pre&view"));
    w.Add(QStringLiteral("Close"));
    ShowFocused(w.Window, w.Edit);
    AltKey(w.Edit, Qt::Key_P);
    AltKey(w.Edit, Qt::Key_C);
    AltKey(w.Edit, Qt::Key_V, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_TRUE(w.Triggered.isEmpty());
    AltKey(w.Edit, Qt::Key_V);
    EXPECT_EQ(w.Triggered, QStringList{QStringLiteral("Pre&view")});
}

// Menu and tool bar both claim S, and the menu must win. The key may open the menu, so any popup
// is closed to keep it from reaching later tests.
TEST(ToolBarMnemonicsTest, MenuBarKeepsItsLetter)
{
    QMainWindow main;
    QMenu* menu = main.menuBar()->addMenu(QStringLiteral("&Settings"));
    menu->addAction(QStringLiteral("Item"));
    TToolWindow w(&main);
    main.setCentralWidget(w.Window);
    w.Add(QStringLiteral("&Save"));
    ShowFocused(&main, w.Edit);
    AltKey(w.Edit, Qt::Key_S);
    EXPECT_TRUE(w.Triggered.isEmpty());
    if (QWidget* popup = QApplication::activePopupWidget())
        popup->close();
}

// An edit that asks for Alt+S itself.
class TAltSEdit : public QLineEdit {
public:
    using QLineEdit::QLineEdit;
    int AltS = 0;

protected:
    bool event(QEvent* e) override
    {
        const bool isKey = e->type() == QEvent::ShortcutOverride || e->type() == QEvent::KeyPress;
        // Only these two event types are cast to QKeyEvent. For others the pointer is null, and
        // the type tests below come first so that it is not used.
        auto* k = isKey ? static_cast<QKeyEvent*>(e) : nullptr;
        // Accepting ShortcutOverride tells Qt that the widget wants the key itself, so it arrives
        // as an ordinary KeyPress, which is counted below.
        if (e->type() == QEvent::ShortcutOverride && k->key() == Qt::Key_S && k->modifiers() == Qt::AltModifier) {
            e->accept();
            return true;
        }
        if (e->type() == QEvent::KeyPress && k->key() == Qt::Key_S && k->modifiers() == Qt::AltModifier) {
            ++AltS;
            return true;
        }
        return QLineEdit::event(e);
    }
};

TEST(ToolBarMnemonicsTest, FocusedWidgetThatAsksForTheKeyKeepsIt)
{
    TToolWindow w;
    std::unique_ptr<QWidget> owner(w.Window);
    w.Add(QStringLiteral("&Save"));
    auto* edit = new TAltSEdit(w.Window);
    w.Window->layout()->addWidget(edit);
    ShowFocused(w.Window, edit);
    AltKey(edit, Qt::Key_S);
    EXPECT_TRUE(w.Triggered.isEmpty());
    EXPECT_EQ(edit->AltS, 1);
}

// Both children live in one top-level window and use the same letter, so the focused widget has to
// decide which bar answers.
TEST(ToolBarMnemonicsTest, EachMdiChildHasItsOwnLetters)
{
    QMainWindow main;
    auto* area = new QMdiArea(&main);
    main.setCentralWidget(area);
    TToolWindow first, second;
    first.Add(QStringLiteral("&Save"));
    second.Add(QStringLiteral("&Save"));
    area->addSubWindow(first.Window)->show();
    area->addSubWindow(second.Window)->show();
    ShowFocused(&main, second.Edit);
    AltKey(second.Edit, Qt::Key_S);
    EXPECT_TRUE(first.Triggered.isEmpty());
    EXPECT_EQ(second.Triggered, QStringList{QStringLiteral("&Save")});
    // Asked directly, the lookup follows the widget it is given: first.Edit finds the first bar
    // although the second child has the focus.
    EXPECT_EQ(ui::ToolBarMnemonicAction(main, first.Edit, Qt::Key_S), first.Bar->actions().value(0));
    EXPECT_EQ(ui::ToolBarMnemonicAction(main, area, Qt::Key_S), nullptr) << "the main window itself has no such tool bar";
}

} // namespace
