#pragma once
// The input controls of a shown window that the user cannot use as laid out:
// visible ones smaller than their minimum size, or lying outside the window
// (a control inside a scroll area may lie beyond its view: it scrolls). The
// parts of a compound control (the edit of a spin box or combo box) count as
// the control itself.
#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QStringList>
#include <QTextEdit>
#include <QWidget>

namespace uitest {

inline bool IsInputControl(const QWidget& W)
{
    if (qobject_cast<const QLineEdit*>(&W))
        return !qobject_cast<QAbstractSpinBox*>(W.parentWidget()) && !qobject_cast<QComboBox*>(W.parentWidget());
    return qobject_cast<const QAbstractSpinBox*>(&W) || qobject_cast<const QComboBox*>(&W) ||
           qobject_cast<const QPlainTextEdit*>(&W) || qobject_cast<const QTextEdit*>(&W) ||
           (qobject_cast<const QAbstractButton*>(&W) && W.parentWidget() && !W.parentWidget()->inherits("QTabBar") &&
            !W.parentWidget()->inherits("QAbstractScrollArea") && !W.inherits("QHeaderView"));
}

// The smallest size its layout would give the control.
inline QSize LeastSize(const QWidget& W)
{
    QSize least = W.minimumSizeHint();
    if (W.minimumWidth() > 0)
        least.setWidth(W.minimumWidth());
    if (W.minimumHeight() > 0)
        least.setHeight(W.minimumHeight());
    if (W.sizePolicy().horizontalPolicy() == QSizePolicy::Ignored)
        least.setWidth(0);
    if (W.sizePolicy().verticalPolicy() == QSizePolicy::Ignored)
        least.setHeight(0);
    return least.boundedTo(W.maximumSize());
}

inline bool InsideScrollArea(const QWidget& W, const QWidget& Window)
{
    for (const QWidget* p = W.parentWidget(); p && p != &Window; p = p->parentWidget())
        if (qobject_cast<const QAbstractScrollArea*>(p))
            return true;
    return false;
}

// One line per faulty control: its object name (or class), its size, and why.
inline QStringList ClippedInputs(const QWidget& Window)
{
    QStringList faults;
    const QRect room = Window.rect();
    for (const QWidget* w : Window.findChildren<QWidget*>()) {
        if (!w->isVisibleTo(&Window) || !IsInputControl(*w))
            continue;
        const QString name = w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
        const QString size = QStringLiteral("%1x%2").arg(w->width()).arg(w->height());
        const QSize least = LeastSize(*w);
        if (w->width() + 1 < least.width() || w->height() + 1 < least.height())
            faults << QStringLiteral("%1 %2 smaller than %3x%4").arg(name, size).arg(least.width()).arg(least.height());
        const QRect at(w->mapTo(&Window, QPoint(0, 0)), w->size());
        if (!InsideScrollArea(*w, Window) && !room.contains(at))
            faults << QStringLiteral("%1 %2 outside the window").arg(name, size);
    }
    return faults;
}

} // namespace uitest
