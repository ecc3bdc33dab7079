#pragma once
// What the window tests read off a window's controls: the order Tab walks
// them in, and the caption and hint each shows.
//
//   EXPECT_EQ(TabOrderOf({form.edtName, form.btnOK, form.btnCancel}),
//             (QList<QWidget*>{form.edtName, form.btnOK, form.btnCancel}));
//   EXPECT_EQ(CaptionOf(form.btnOK), "OK");
#include "shell/base/un_SecureAction.h"

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QList>
#include <QWidget>

// The given controls in the order the focus chain meets them, going round
// once from the first of them; a control the chain never meets is left out.
inline QList<QWidget*> TabOrderOf(const QList<QWidget*>& Controls)
{
    QList<QWidget*> order;
    if (Controls.isEmpty() || !Controls.front())
        return order;
    QWidget* w = Controls.front();
    do {
        if (Controls.contains(w) && !order.contains(w))
            order << w;
        w = w->nextInFocusChain();
    } while (w && w != Controls.front());
    return order;
}

// The text a button, label, group box or action shows; empty for others.
inline QString CaptionOf(const QObject* Control)
{
    if (const auto* button = qobject_cast<const QAbstractButton*>(Control))
        return button->text();
    if (const auto* label = qobject_cast<const QLabel*>(Control))
        return label->text();
    if (const auto* group = qobject_cast<const QGroupBox*>(Control))
        return group->title();
    if (const auto* action = qobject_cast<const QAction*>(Control))
        return action->text();
    return {};
}

// A control's tool tip; a secure action's hint.
inline QString HintOf(const QObject* Control)
{
    if (const auto* secure = qobject_cast<const TSecureAction*>(Control))
        return secure->GetHint();
    if (const auto* action = qobject_cast<const QAction*>(Control))
        return action->toolTip();
    if (const auto* widget = qobject_cast<const QWidget*>(Control))
        return widget->toolTip();
    return {};
}
