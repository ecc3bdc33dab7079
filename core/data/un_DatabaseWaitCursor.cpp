/*
 * Shows a wait cursor from the start of a database command until the event loop runs, with one
 * flag keeping override and restore paired.
 */
#include "un_DatabaseWaitCursor.h"
#include "platform/data/Connection.h"
#include "platform/ui/ui_Boundary.h"
#include <QGuiApplication>
#include <QThread>
#include <QTimer>

namespace {
bool WaitCursorShown = false;

void ShowWaitCursorUntilIdle()
{
    if (WaitCursorShown)
        return;
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    // Cursor calls belong to the GUI thread; a command on a worker thread changes nothing.
    if (!app || QThread::currentThread() != app->thread())
        return;
    WaitCursorShown = true;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    ui::SingleShot(0, app, [] {
        QGuiApplication::restoreOverrideCursor();
        WaitCursorShown = false;
    });
}
} // namespace

rtl::TSeamToken InstallDatabaseWaitCursor()
{
    return db::Connection::SetCommandStartHook(ShowWaitCursorUntilIdle);
}
