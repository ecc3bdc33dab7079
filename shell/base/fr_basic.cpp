#include "fr_basic.h"
#include "platform/ui/ui_HeaderTitles.h"
#include "platform/ui/ui_Boundary.h"
#include "core/functions/un_functions.h"
#include "un_SecureAction.h"

#include <QEvent>

TfrBasic::TfrBasic(QWidget* AOwner) : QWidget(AOwner) {}

TfrBasic::~TfrBasic() = default;

void TfrBasic::CheckViewPerm() { fn::CheckComponentViewPerms(this); }

void TfrBasic::AfterConstruction()
{
    if (FConstructed)
        return;
    FConstructed = true;
    DoAfterConstruction();
}

void TfrBasic::DoAfterConstruction()
{
    // A frame inside a form is reached through the form's own check.
    if (!parent())
        CheckViewPerm();
    fn::SetupOwnedCustomEditPopupMenus(this);
}

bool TfrBasic::event(QEvent* e)
{
    // The frame's own event handlers run here, below Qt's delivery.
    return ui::GuardedEvent(e, [&] {
        if (e->type() == QEvent::Polish)
            AfterConstruction();
        // A frame made or re-laid out after its window showed: its grids' titles whole too.
        if (e->type() == QEvent::Show)
            ui::KeepTitlesWholeIn(*this);
        return QWidget::event(e);
    });
}

bool TfrBasic::ExecuteAction(QAction* Action)
{
    if (!Action || !Action->isEnabled())
        return false;
    if (auto* secure = qobject_cast<TSecureAction*>(Action))
        return secure->Execute();
    Action->trigger();
    return true;
}

