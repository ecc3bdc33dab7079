/*
 * Watches the print system's printer configuration file through Qt's file watcher and passes each
 * reported change on as a SettingChanged signal from one shared object.
 */
#include "report_SettingChange.h"
#include "platform/ui/ui_Boundary.h"
#include <QCoreApplication>
#include <QFileSystemWatcher>
#include <QPointer>

namespace report {

SettingChangeNotice::SettingChangeNotice(QObject* AParent) : QObject(AParent)
{
    auto* watcher = new QFileSystemWatcher(this);
    const QString file = QString::fromLatin1(PrintersFile);
    watcher->addPath(file);
    ui::Connect(watcher, &QFileSystemWatcher::fileChanged, this, [this, watcher, file] {
        // The print system rewrites the file under a new inode: watch it again.
        if (!watcher->files().contains(file))
            watcher->addPath(file);
        Post(Printers);
    });
}

SettingChangeNotice& SettingChangeNotice::Instance()
{
    // QPointer turns null when the application object deletes its child, so a later call makes a
    // new notice instead of returning a dangling reference.
    static QPointer<SettingChangeNotice> instance;
    if (!instance)
        instance = new SettingChangeNotice(QCoreApplication::instance());
    return *instance;
}

} // namespace report
