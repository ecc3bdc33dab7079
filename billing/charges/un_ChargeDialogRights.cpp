/*
 * Mirrors an action's enabled state onto a control, now and on each later change signal.
 */
#include "un_ChargeDialogRights.h"
#include "shell/base/un_SecureAction.h"
#include "platform/ui/ui_Boundary.h"

#include <QPointer>
#include <QWidget>

void FollowActionEnabled(QWidget& Control, TSecureAction& Action)
{
    QPointer<QWidget> control(&Control);
    ui::Connect(&Action, &QAction::changed, &Control, [control, &Action] {
        if (control)
            control->setEnabled(Action.isEnabled());
    });
    // The signal reports changes only, so the starting state is copied here.
    Control.setEnabled(Action.isEnabled());
}
