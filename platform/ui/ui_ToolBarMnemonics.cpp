#include "ui_ToolBarMnemonics.h"
#include "ui_Boundary.h"
#include "ui_WindowKeys.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMdiSubWindow>
#include <QPointer>
#include <QToolBar>
#include <QToolButton>

namespace ui {

namespace {

// The window a key belongs to: the MDI child of ATop that holds the widget
// (several children of one main window each have their own tool bars with the
// same letters), or ATop itself; null for a widget of another window. Asks Qt
// only, so AWidget may be another library's control.
QWidget* MnemonicScope(QWidget& ATop, const QWidget* AWidget)
{
    if (!ATop.isAncestorOf(AWidget))
        return nullptr;
    QWidget* scope = &ATop;
    for (QMdiSubWindow* sub : ATop.findChildren<QMdiSubWindow*>())
        if (sub->isAncestorOf(AWidget) && scope->isAncestorOf(sub))
            scope = sub;
    return scope;
}

bool IsMnemonicKey(const QKeyEvent& AKey)
{
    if ((AKey.modifiers() & ~Qt::KeypadModifier) != Qt::AltModifier)
        return false;
    const int k = AKey.key();
    return (k >= Qt::Key_A && k <= Qt::Key_Z) || (k >= Qt::Key_0 && k <= Qt::Key_9);
}

// Whether the focused widget (or a parent) asks for the key itself, as Qt
// asks before it runs a shortcut.
bool WidgetClaimsKey(QWidget* AWidget, const QKeyEvent& AKey)
{
    QKeyEvent probe(QEvent::ShortcutOverride, AKey.key(), AKey.modifiers(), AKey.nativeScanCode(),
                    AKey.nativeVirtualKey(), AKey.nativeModifiers(), AKey.text(), AKey.isAutoRepeat(),
                    ushort(AKey.count()));
    probe.ignore();
    QCoreApplication::sendEvent(AWidget, &probe);
    return probe.isAccepted();
}

// On the program's windows only (see ui_WindowKeys.h): it sees each key once,
// before the focused control, and touches no object that is not ours.
class TToolBarMnemonicFilter : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* AWatched, QEvent* AEvent) override
    {
        return ui::GuardedEvent(AEvent, [&]() -> bool {
            if (AEvent->type() != QEvent::KeyPress)
                return false;
            auto* key = static_cast<QKeyEvent*>(AEvent);
            QWidget* top = KeyWindowWidget(AWatched);
            if (!top || !IsMnemonicKey(*key))
                return false;
            QWidget* focus = KeyReceiver(*top);
            QAction* action = focus ? ToolBarMnemonicAction(*top, focus, key->key()) : nullptr;
            if (!action || WidgetClaimsKey(focus, *key))
                return false;
            key->accept();
            action->trigger();
            return true;
        });
    }
};

TToolBarMnemonicFilter* Filter()
{
    static QPointer<TToolBarMnemonicFilter> filter;
    if (!filter && qApp)
        filter = new TToolBarMnemonicFilter(qApp);
    return filter;
}

} // namespace

void InstallToolBarMnemonics(QWidget& AWidget)
{
    if (TToolBarMnemonicFilter* filter = Filter())
        FilterWindowKeys(AWidget, *filter);
}

bool ToolBarMnemonicsInstalled(const QWidget& AWidget)
{
    const TToolBarMnemonicFilter* filter = Filter();
    return filter && WindowKeysFiltered(AWidget, *filter);
}

QAction* ToolBarMnemonicAction(QWidget& ATop, const QWidget* AFocus, int AKey)
{
    QWidget* scope = MnemonicScope(ATop, AFocus);
    if (!scope)
        return nullptr;
    const QKeySequence wanted(QKeyCombination(Qt::AltModifier, Qt::Key(AKey)));
    for (QToolBar* bar : scope->findChildren<QToolBar*>()) {
        if (MnemonicScope(ATop, bar) != scope || !bar->isVisible())
            continue;
        for (QAction* action : bar->actions()) {
            if (!action->isEnabled() || !action->isVisible() || action->isSeparator())
                continue;
            // Only the bar's own buttons; a widget on the bar has its own keys.
            if (!qobject_cast<QToolButton*>(bar->widgetForAction(action)))
                continue;
            if (QKeySequence::mnemonic(action->text()) == wanted)
                return action;
        }
    }
    return nullptr;
}

} // namespace ui
