#include "ui_ToolBarMnemonics.h"
#include "ui_Boundary.h"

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

// The window a key belongs to: the top-level window, or the MDI child that
// holds the widget (several children of one main window each have their own
// tool bars with the same letters).
QWidget* MnemonicScope(QWidget* AWidget)
{
    for (QWidget* w = AWidget; w; w = w->parentWidget())
        if (w->isWindow() || qobject_cast<QMdiSubWindow*>(w))
            return w;
    return nullptr;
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

class TToolBarMnemonicFilter : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* AWatched, QEvent* AEvent) override
    {
        return ui::GuardedEvent(AEvent, [&]() -> bool {
            if (AEvent->type() == QEvent::KeyRelease) {
                FLastEvent = nullptr;
                return false;
            }
            if (AEvent->type() != QEvent::KeyPress || !AWatched->isWidgetType())
                return false;
            auto* w = static_cast<QWidget*>(AWatched);
            // A key nobody took travels up to the parents: it was decided at the
            // widget that got it first.
            if (AEvent == FLastEvent && FLastReceiver && w == FLastReceiver->parentWidget()) {
                FLastReceiver = w;
                return false;
            }
            FLastEvent = AEvent;
            FLastReceiver = w;
            auto* key = static_cast<QKeyEvent*>(AEvent);
            if (!IsMnemonicKey(*key))
                return false;
            QAction* action = ToolBarMnemonicAction(w, key->key());
            if (!action || WidgetClaimsKey(w, *key))
                return false;
            FLastEvent = nullptr;
            key->accept();
            action->trigger();
            return true;
        });
    }

private:
    const QEvent* FLastEvent = nullptr;
    QPointer<QWidget> FLastReceiver;
};

QPointer<TToolBarMnemonicFilter>& InstalledFilter()
{
    static QPointer<TToolBarMnemonicFilter> filter;
    return filter;
}

} // namespace

void InstallToolBarMnemonics()
{
    if (InstalledFilter() || !qApp)
        return;
    auto* filter = new TToolBarMnemonicFilter(qApp);
    qApp->installEventFilter(filter);
    InstalledFilter() = filter;
}

bool ToolBarMnemonicsInstalled() { return !InstalledFilter().isNull(); }

QAction* ToolBarMnemonicAction(QWidget* AFocus, int AKey)
{
    QWidget* scope = MnemonicScope(AFocus);
    if (!scope)
        return nullptr;
    const QKeySequence wanted(QKeyCombination(Qt::AltModifier, Qt::Key(AKey)));
    for (QToolBar* bar : scope->findChildren<QToolBar*>()) {
        if (MnemonicScope(bar) != scope || !bar->isVisible())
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
