#pragma once
// Presses what a user could press in a window: a button or an action found by
// its caption (ampersands ignored) that is visible and enabled in that window.
// A hidden or disabled one is refused with a test failure that lists what the
// user could have pressed instead, so a test cannot reach a road no user has.
//
//   modal.ExpectDialog<TfmCountry>([](TfmCountry& d) {
//       d.edDescription->setText("Norway");
//       uitest::Press(d, "OK");
//   });
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QPushButton>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>
#include <functional>

namespace uitest {

inline QString PlainCaption(QString caption)
{
    caption.remove(QRegularExpression(QStringLiteral("&(?!&)")));
    return caption.replace(QStringLiteral("&&"), QStringLiteral("&")).trimmed();
}

// An action is pressable when it is enabled and visible and some widget of the
// window that shows it (a tool button, a menu, the window itself for a
// shortcut) is visible to the window.
inline bool ActionPressable(QAction& a, const QWidget& window)
{
    if (!a.isEnabled() || !a.isVisible())
        return false;
    for (QObject* o : a.associatedObjects()) {
        auto* w = qobject_cast<QWidget*>(o);
        if (!w)
            continue;
        if (w == &window || w->isVisibleTo(&window) || w->inherits("QMenu"))
            return true;
    }
    return false;
}

// What the user could press in the window, by caption.
inline QStringList PressableCaptions(QWidget& window)
{
    QStringList out;
    for (QAbstractButton* b : window.findChildren<QAbstractButton*>())
        if (b->isVisibleTo(&window) && b->isEnabled() && !PlainCaption(b->text()).isEmpty())
            out << PlainCaption(b->text());
    for (QAction* a : window.findChildren<QAction*>())
        if (ActionPressable(*a, window) && !PlainCaption(a->text()).isEmpty())
            out << PlainCaption(a->text());
    out.removeDuplicates();
    return out;
}

namespace detail {

// Runs a press as the event loop delivers a user's click: through the
// application's notify, so that what a command throws reaches the program's
// own error handling (its message) as it does for the user.
class TUserInput : public QObject {
public:
    explicit TUserInput(std::function<void()> Act) : FAct(std::move(Act)) {}
    static QEvent::Type Type()
    {
        static const auto type = QEvent::Type(QEvent::registerEventType());
        return type;
    }
    bool event(QEvent* e) override
    {
        if (e->type() != Type())
            return QObject::event(e);
        FAct();
        return true;
    }

private:
    std::function<void()> FAct;
};

inline void AsUserInput(std::function<void()> Act)
{
    TUserInput input(std::move(Act));
    QEvent e(TUserInput::Type());
    QCoreApplication::sendEvent(&input, &e);
}

} // namespace detail

// Clicks the visible, enabled button (else triggers the pressable action) of
// that caption; false and a failure when the user could not press it.
inline bool Press(QWidget& window, const QString& caption)
{
    const QString wanted = PlainCaption(caption);
    bool seenHidden = false;
    for (QAbstractButton* b : window.findChildren<QAbstractButton*>()) {
        if (PlainCaption(b->text()) != wanted)
            continue;
        if (b->isVisibleTo(&window) && b->isEnabled()) {
            detail::AsUserInput([b] { b->click(); });
            return true;
        }
        seenHidden = true;
    }
    for (QAction* a : window.findChildren<QAction*>()) {
        if (PlainCaption(a->text()) != wanted)
            continue;
        if (ActionPressable(*a, window)) {
            detail::AsUserInput([a] { a->trigger(); });
            return true;
        }
        seenHidden = true;
    }
    ADD_FAILURE() << "\"" << wanted.toStdString() << "\" cannot be pressed in "
                  << window.metaObject()->className() << " \"" << window.windowTitle().toStdString() << "\" ("
                  << (seenHidden ? "it is hidden or disabled" : "there is no such button") << "); the user could press: "
                  << PressableCaptions(window).join(", ").toStdString();
    return false;
}

namespace detail {

inline bool CanPress(QWidget& window, const QString& caption)
{
    return PressableCaptions(window).contains(PlainCaption(caption));
}

} // namespace detail

// What a user presses to answer a window without more ado: its default push
// button, else the first of OK, Save, Select and Yes that it offers; a
// failure when it offers none of them.
inline bool PressDefault(QWidget& window)
{
    for (QPushButton* b : window.findChildren<QPushButton*>())
        if (b->isDefault() && b->isVisibleTo(&window) && b->isEnabled() && !PlainCaption(b->text()).isEmpty())
            return Press(window, b->text());
    for (const char* caption : {"OK", "Save", "Select", "Yes"})
        if (detail::CanPress(window, QString::fromLatin1(caption)))
            return Press(window, QString::fromLatin1(caption));
    ADD_FAILURE() << window.metaObject()->className() << " \"" << window.windowTitle().toStdString()
                  << "\" has no default button to press; the user could press: " << PressableCaptions(window).join(", ").toStdString();
    return false;
}

// Types a key as the user does with the focus on the control: the key reaches
// the window that holds it (the window's key preview and tool-bar letters see
// it there), which hands it to the control and, when not taken, to its
// parents. A window not shown cannot be typed into: a failure.
inline void TypeKey(QWidget& control, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWidget* top = control.window();
    if (!top->isVisible() || !top->windowHandle()) {
        ADD_FAILURE() << "a key typed into " << top->metaObject()->className() << ", which is not shown";
        return;
    }
    if (!top->isActiveWindow())
        QApplication::setActiveWindow(top);
    control.setFocus(Qt::OtherFocusReason);
    QTest::keyClick(top->windowHandle(), key, modifiers);
}

// What a user does to turn a window down: Cancel, else Close, else Esc.
inline void PressCancel(QWidget& window)
{
    for (const char* caption : {"Cancel", "Close"})
        if (detail::CanPress(window, QString::fromLatin1(caption))) {
            Press(window, QString::fromLatin1(caption));
            return;
        }
    QWidget* focus = window.focusWidget();
    TypeKey(focus ? *focus : window, Qt::Key_Escape);
}

} // namespace uitest
