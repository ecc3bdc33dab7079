/*
 * Drives a control made of a label, an edit and a button, and watches what its inner widgets and
 * its callbacks do. Settings go in through LabelControl(), EditControl() and ButtonControl() and
 * are read back from the Qt widgets. In the other direction, events sent to those widgets must
 * come out as callbacks that name the whole control as sender. A click on the button, Enter in the
 * edit and a double-click on the edit all end in the same click callback, which the fixture
 * counts.
 */
#include "shell/frames/kvxLabelEditButton_X.h"
#include "shell/base/un_SecureAction.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// Key press and release as the keyboard would send them.
void KeyClick(QWidget* w, int key, const QString& text = {})
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    // Delivered at once and straight to the widget, so neither focus nor a running event loop is
    // needed. The events may live on the stack because sendEvent does not take ownership.
    QApplication::sendEvent(w, &press);
    QApplication::sendEvent(w, &release);
}

void DoubleClick(QWidget* w)
{
    // Halved as floating point, so a width of 125 gives 62.5 and the point stays in the middle.
    const QPointF pos(w->width() / 2.0, w->height() / 2.0);
    QMouseEvent e(QEvent::MouseButtonDblClick, pos, w->mapToGlobal(pos), Qt::LeftButton, Qt::LeftButton,
                  Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

class LabelEditButtonTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Checks the sender on every click, so each test that counts clicks also proves that
        // handlers see the whole control and not the inner button.
        ctl.OnButtonClick = [this](QObject* sender) {
            EXPECT_EQ(sender, &ctl);
            ++clicks;
        };
    }
    TkvxLabelEditButtonXID ctl;
    int clicks = 0;
};

TEST_F(LabelEditButtonTest, Defaults)
{
    EXPECT_EQ(ctl.Label()->text(), QStringLiteral("Label1: "));
    EXPECT_EQ(ctl.Label()->buddy(), ctl.Edit());
    EXPECT_TRUE(ctl.Edit()->isReadOnly());
    EXPECT_EQ(ctl.EditControl().GetWidth(), 125);
    EXPECT_TRUE(ctl.GetEditControlKeyDownReturn());
    EXPECT_EQ(ctl.SpeedButton()->height(), ctl.Edit()->sizeHint().height() + 2);
    // A read-only edit is painted in the button colour. SettingsReachTheControls shows the normal
    // base colour returning once it becomes writable.
    EXPECT_EQ(ctl.Edit()->palette().color(QPalette::Base), QApplication::palette().color(QPalette::Button));
}

TEST_F(LabelEditButtonTest, SettingsReachTheControls)
{
    ctl.LabelControl().SetCaption(QStringLiteral("Customer: "));
    EXPECT_EQ(ctl.Label()->text(), QStringLiteral("Customer: "));
    ctl.EditControl().SetText(QStringLiteral("Acme"));
    EXPECT_EQ(ctl.Edit()->text(), QStringLiteral("Acme"));
    ctl.EditControl().SetTextHint(QStringLiteral("pick one"));
    EXPECT_EQ(ctl.Edit()->placeholderText(), QStringLiteral("pick one"));
    ctl.EditControl().SetReadOnly(false);
    EXPECT_FALSE(ctl.Edit()->isReadOnly());
    EXPECT_EQ(ctl.Edit()->palette().color(QPalette::Base), QApplication::palette().color(QPalette::Base));
    ctl.ButtonControl().SetCaption(QStringLiteral("..."));
    EXPECT_EQ(ctl.SpeedButton()->text(), QStringLiteral("..."));
    ctl.ButtonControl().SetEnabled(false);
    EXPECT_FALSE(ctl.SpeedButton()->isEnabled());
}

TEST_F(LabelEditButtonTest, TypedTextIsTheTextSettingAndRaisesChange)
{
    int changes = 0;
    ctl.OnEditControlChange = [&](QObject*) { ++changes; };
    // The edit is read-only by default and would ignore the typed characters.
    ctl.EditControl().SetReadOnly(false);
    ctl.show();
    KeyClick(ctl.Edit(), Qt::Key_A, QStringLiteral("a"));
    KeyClick(ctl.Edit(), Qt::Key_B, QStringLiteral("b"));
    EXPECT_EQ(ctl.EditControl().GetText(), QStringLiteral("ab"));
    // One change for each character: first "a", then "ab".
    EXPECT_EQ(changes, 2);
}

TEST_F(LabelEditButtonTest, ButtonEnterAndDoubleClickRaiseButtonClick)
{
    int keyDowns = 0;
    ctl.OnEditControlKeyDown = [&](QObject* sender, int&, Qt::KeyboardModifiers) {
        EXPECT_EQ(sender, &ctl);
        ++keyDowns;
    };
    ctl.show();
    ctl.SpeedButton()->click();
    EXPECT_EQ(clicks, 1);
    KeyClick(ctl.Edit(), Qt::Key_Return);
    EXPECT_EQ(clicks, 2);
    // Only the key press counts, not the release, and Enter reaches the key handler as well as the
    // click handler.
    EXPECT_EQ(keyDowns, 1);
    DoubleClick(ctl.Edit());
    EXPECT_EQ(clicks, 3);

    // A disabled button setting: Enter and double-click do nothing.
    ctl.ButtonControl().SetEnabled(false);
    KeyClick(ctl.Edit(), Qt::Key_Return);
    DoubleClick(ctl.Edit());
    EXPECT_EQ(clicks, 3);
    // The key handler still hears Enter while the button is disabled; only the click is held back.
    EXPECT_EQ(keyDowns, 2);

    // Switched off: Enter is just a key.
    ctl.ButtonControl().SetEnabled(true);
    ctl.SetEditControlKeyDownReturn(false);
    KeyClick(ctl.Edit(), Qt::Key_Return);
    EXPECT_EQ(clicks, 3);
}

TEST_F(LabelEditButtonTest, EnabledGoesToEditAndButton)
{
    ctl.SetEnabled(false);
    EXPECT_FALSE(ctl.Edit()->isEnabled());
    EXPECT_FALSE(ctl.SpeedButton()->isEnabled());
    ctl.SetEnabled(true);
    EXPECT_TRUE(ctl.Edit()->isEnabled());
    EXPECT_TRUE(ctl.SpeedButton()->isEnabled());
}

TEST(LabelEditButtonAction, ActionGivesHandlerAndHintAndTheButtonShowsThreeDots)
{
    const struct {
        const char* Case;
        const char* Caption;   // set before the action
        const char* Shown;
    } cases[] = {{"no caption", "", "..."}, {"a caption of its own", "Go", "Go"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Case);
        TkvxLabelEditButtonX ctl;
        ctl.LabelControl().SetCaption(QStringLiteral("PTT: "));
        // Must come before SetAction, which fills in the three dots only where it finds no
        // caption.
        ctl.ButtonControl().SetCaption(QString::fromLatin1(c.Caption));
        TSecureAction act(QStringLiteral("PTT: "), nullptr);
        int runs = 0;
        act.OnExecute = [&](TSecureAction&) { ++runs; };
        ctl.SetAction(&act);
        EXPECT_EQ(ctl.ButtonControl().GetCaption(), QString::fromLatin1(c.Shown));
        EXPECT_EQ(ctl.SpeedButton()->text(), QString::fromLatin1(c.Shown));
        // The tool tip loses the trailing blank of the action's text, while the label keeps its
        // own caption unchanged.
        EXPECT_EQ(ctl.SpeedButton()->toolTip(), QStringLiteral("PTT:"));
        EXPECT_EQ(ctl.Label()->text(), QStringLiteral("PTT: "));
        // No OnButtonClick is set here, so the run counted below comes from the action alone.
        ctl.ButtonClick();
        EXPECT_EQ(runs, 1);
    }
}

TEST(LabelEditButtonID, IdStored)
{
    TkvxLabelEditButtonXID ctl;
    // -1 is the value before any id has been set.
    EXPECT_EQ(ctl.GetID(), -1);
    ctl.SetID(17);
    EXPECT_EQ(ctl.GetID(), 17);
}

} // namespace
