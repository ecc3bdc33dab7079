/*
 * Finds optional plugin libraries by name in a list of folders, checks on Unix who may have
 * written them, and loads each at most once in the process. Load turns to Find on the first
 * request for a name; Find goes through SearchFolders in order and returns the first existing file
 * that IsTrusted accepts. Success or failure is then kept in a table under a mutex, so later
 * requests get the same object or the same problem text. Failure is an empty path or a null
 * object, with the reason in AProblem if given.
 */
#include "un_ModuleLoader.h"
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QPluginLoader>
#include <memory>
#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace {

// Root is null exactly when the load failed, and Problem then says why; after a success Problem is
// empty.
struct TLoadedModule {
    QObject* Root = nullptr;
    QString Problem;
    QPluginLoader* Loader = nullptr;   // a loaded module's, held for the process
};

// Who may have put the file there: its owner, and anybody who may write to it.
QString ModuleTrustProblem(const QFileInfo& AInfo, const QString& AWhat)
{
#ifdef Q_OS_UNIX
    const uint user = geteuid();
    if (AInfo.ownerId() != user && AInfo.ownerId() != 0)
        return QStringLiteral("%1 belongs to another user").arg(AWhat);
    const QFile::Permissions p = AInfo.permissions();
    // A group-writable file is fine in the user's own group (the usual umask 002).
    if ((p & QFileDevice::WriteOther) || ((p & QFileDevice::WriteGroup) && AInfo.groupId() != uint(getegid())))
        return QStringLiteral("other users may write to %1").arg(AWhat);
#else
    Q_UNUSED(AInfo);
    Q_UNUSED(AWhat);
#endif
    return {};
}

} // namespace

QString TOrvoModules::FileName(const QString& AName)
{
#ifdef Q_OS_WIN
    return AName + QStringLiteral(".dll");
#else
    return AName + QStringLiteral(".so");
#endif
}

QStringList TOrvoModules::SearchFolders()
{
    // A non-empty override replaces the usual folders altogether and is not added to them.
    if (!FoldersOverride.isEmpty())
        return FoldersOverride;
    QStringList folders;
    if (QCoreApplication::instance())
        folders << QCoreApplication::applicationDirPath();
#ifdef ORVO_BUILD_MODULE_DIR
    folders << QStringLiteral(ORVO_BUILD_MODULE_DIR);
#endif
    return folders;
}

bool TOrvoModules::IsTrusted(const QString& AFile, QString* AProblem)
{
    // Links are resolved first, so the owner, mode and folder examined are those of the real file.
    // A missing file has an empty canonical path and ends as "is not a file".
    const QFileInfo file(QFileInfo(AFile).canonicalFilePath());
    QString problem;
    if (!file.exists() || !file.isFile())
        problem = QStringLiteral("%1 is not a file").arg(AFile);
    else {
        problem = ModuleTrustProblem(file, QStringLiteral("the file"));
        if (problem.isEmpty())
            problem = ModuleTrustProblem(QFileInfo(file.absolutePath()), QStringLiteral("its folder"));
        if (!problem.isEmpty())
            problem = QStringLiteral("%1 is not loaded: %2").arg(file.filePath(), problem);
    }
    if (AProblem)
        *AProblem = problem;
    return problem.isEmpty();
}

QString TOrvoModules::Find(const QString& AName, QString* AProblem)
{
    // A refused file does not end the search: a later folder may still supply an acceptable one.
    // If none does, the first refusal is reported in place of "not found".
    QString refused;
    QStringList searched;
    for (const QString& folder : SearchFolders()) {
        // Only fixed places: a relative folder would be the current directory's.
        if (folder.isEmpty() || QDir::isRelativePath(folder))
            continue;
        searched << QDir::toNativeSeparators(folder);
        const QString path = QDir(folder).filePath(FileName(AName));
        if (!QFileInfo::exists(path))
            continue;
        QString why;
        if (IsTrusted(path, &why))
            return path;
        if (refused.isEmpty())
            refused = why;
    }
    if (AProblem)
        *AProblem = !refused.isEmpty() ? refused + QLatin1Char('.')
                                       : QStringLiteral("The module %1 was not found (looked in %2).")
                                             .arg(FileName(AName), searched.join(QStringLiteral(", ")));
    return {};
}

QObject* TOrvoModules::Load(const QString& AName, QString* AProblem)
{
    static QMutex lock;
    // Never destroyed: the loaders it holds live as long as the process.
    static auto& loaded = *new QHash<QString, TLoadedModule>;
    // Held through the search and the load, so two threads asking for the same name cannot both
    // load it.
    QMutexLocker guard(&lock);
    auto it = loaded.find(AName);
    if (it == loaded.end()) {
        TLoadedModule m;
        const QString path = Find(AName, &m.Problem);
        if (!path.isEmpty()) {
            // Kept for the process: the libraries behind a module cannot be unloaded safely.
            auto loader = std::make_unique<QPluginLoader>(path);
            m.Root = loader->instance();
            if (m.Root)
                m.Loader = loader.release();
            else
                m.Problem = QStringLiteral("The module %1 could not be loaded: %2").arg(path, loader->errorString());
        }
        it = loaded.insert(AName, m);
    }
    if (AProblem)
        *AProblem = it->Problem;
    return it->Root;
}
