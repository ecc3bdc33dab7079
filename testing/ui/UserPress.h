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
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <gtest/gtest.h>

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
            b->click();
            return true;
        }
        seenHidden = true;
    }
    for (QAction* a : window.findChildren<QAction*>()) {
        if (PlainCaption(a->text()) != wanted)
            continue;
        if (ActionPressable(*a, window)) {
            a->trigger();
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

} // namespace uitest
