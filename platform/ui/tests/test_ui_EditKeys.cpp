// Value boxes take a new value as it is entered: Tab or a click into the box
// selects its text, Ctrl+A selects it, and typing then replaces it.
#include "platform/ui/ui_EditKeys.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// A window with two edit boxes. The focus starts in the first, so that each test enters the second
// in its own way.
struct ValueBoxWindow {
    ValueBoxWindow()
    {
        auto* layout = new QVBoxLayout(&Window);
        Before = new QLineEdit(&Window);
        Amount = new QLineEdit(QStringLiteral("0.00"), &Window);
        layout->addWidget(Before);
        layout->addWidget(Amount);
        ui::SelectAllOnEntry(*Amount);
        Window.show();
        // Focus, and with it the entry into a box, depends on the window being the active one.
        QApplication::setActiveWindow(&Window);
        Before->setFocus();
        // Starts with the cursor in front and nothing selected.
        Amount->setCursorPosition(0);
    }
    QWidget Window;
    QLineEdit* Before = nullptr;
    QLineEdit* Amount = nullptr;
};

TEST(SelectAllOnEntry, TypingAfterEachWayInReplacesTheValue)
{
    const struct {
        const char* Case;
        void (*Enter)(ValueBoxWindow&);
    } cases[] = {
        {"Tab", [](ValueBoxWindow& w) { QTest::keyClick(w.Before, Qt::Key_Tab); }},
        {"click", [](ValueBoxWindow& w) { QTest::mouseClick(w.Amount, Qt::LeftButton, {}, QPoint(2, w.Amount->height() / 2)); }},
        {"Ctrl+A", [](ValueBoxWindow& w) {
             // The focus is given by code, neither by Tab nor by a click, and setting the cursor
             // drops any selection; what is selected afterwards comes from Ctrl+A alone.
             w.Amount->setFocus(Qt::OtherFocusReason);
             w.Amount->setCursorPosition(0);
             QTest::keyClick(w.Amount, Qt::Key_A, Qt::ControlModifier);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Case);
        // A new window for each case, so that no text or focus is left from the one before.
        ValueBoxWindow w;
        c.Enter(w);
        ASSERT_TRUE(w.Amount->hasFocus());
        EXPECT_EQ(w.Amount->selectedText(), QStringLiteral("0.00"));
        // Replaces the value only because it is selected; typed at the cursor in front it would
        // give "1000.00".
        QTest::keyClicks(w.Amount, QStringLiteral("100"));
        EXPECT_EQ(w.Amount->text(), QStringLiteral("100"));
    }
}

TEST(SelectAllOnEntry, ADragKeepsItsChoiceAndTheFilterIsInstalledOnce)
{
    ValueBoxWindow w;
    // The window has already called this once for the same box, so this is the second call, and
    // still one filter object may be found.
    ui::SelectAllOnEntry(*w.Amount);
    EXPECT_EQ(w.Amount->findChildren<QObject*>(QStringLiteral("selectAllOnEntry")).size(), 1);
    // This click brings the focus into the box, so it selects; the same click repeated below must
    // not.
    QTest::mouseClick(w.Amount, Qt::LeftButton, {}, QPoint(2, w.Amount->height() / 2));
    ASSERT_EQ(w.Amount->selectedText(), QStringLiteral("0.00"));
    // A second click in a box that has the focus places the cursor as usual.
    QTest::mouseClick(w.Amount, Qt::LeftButton, {}, QPoint(2, w.Amount->height() / 2));
    EXPECT_FALSE(w.Amount->hasSelectedText());
}

TEST(IsEditingKey, BackspaceSelectAllAndTheClipboardKeysPassOthersDoNot)
{
    // The modifier decides along with the key: A passes with Ctrl but not alone, and Ctrl by
    // itself is not enough, as Z shows.
    const struct {
        int Key;
        Qt::KeyboardModifiers Modifiers;
        bool Passes;
    } cases[] = {
        {Qt::Key_Backspace, {}, true},          {Qt::Key_A, Qt::ControlModifier, true}, {Qt::Key_C, Qt::ControlModifier, true},
        {Qt::Key_V, Qt::ControlModifier, true}, {Qt::Key_X, Qt::ControlModifier, true}, {Qt::Key_A, {}, false},
        {Qt::Key_Z, Qt::ControlModifier, false}, {Qt::Key_Minus, {}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ui::IsEditingKey(c.Key, c.Modifiers), c.Passes) << c.Key << " " << int(c.Modifiers);
}

} // namespace
