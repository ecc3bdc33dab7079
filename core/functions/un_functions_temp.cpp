// Temporary files: the instance temp folder and free names in it.
#include "core/system/un_TempFileDeleter.h"
#include "core/system/un_Paths.h"
#include "un_functions.h"
#include "platform/rtl/Exception.h"
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSaveFile>
#include <cerrno>
#include <signal.h>

namespace {

// Changes once per start of the system.
QString BootID()
{
    QFile f(QStringLiteral("/proc/sys/kernel/random/boot_id"));
    return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()).trimmed() : QString();
}

// Signal 0 delivers nothing and only tests for the process. EPERM means it exists under another
// user. Zero and negative numbers are refused because kill would address process groups.
bool ProcessRuns(qint64 Pid)
{
    return Pid > 0 && (::kill(pid_t(Pid), 0) == 0 || errno == EPERM);
}

// Keeps two instances from writing the list at once.
class TPurgeListLock {
public:
    // Waits up to ten seconds for the lock, then gives up, so callers must ask Locked() before
    // touching the list. QLockFile releases a held lock when the object goes out of scope.
    TPurgeListLock() : FLock(fn::PurgeListFileName() + QStringLiteral(".lock")) { FLocked = FLock.tryLock(10000); }
    bool Locked() const { return FLocked; }

private:
    QLockFile FLock;
    bool FLocked = false;
};

} // namespace

// Creates the folder on demand and throws if that fails, so a returned path can be used at once.
QString fn::GetOrvoInstanceManagedTempFolderName()
{
    const QString folder = TOrvoPaths::UserTempFolder() + QStringLiteral("/ORVO_TEMP");
    if (!TOrvoPaths::EnsurePrivateFolder(folder))
        throw rtl::EOSError(QStringLiteral("Cannot create the folder \"%1\"").arg(folder));
    return folder;
}

// Proposes a free path without creating the file, unlike GetTmpFileName. Any directory in
// ABaseFileName is dropped. An empty AnExt or "*" keeps the file's own extension, and "csv" is
// turned into ".csv".
QString fn::GetOrvoManagedTempFileName(const QString& ABaseFileName, const QString& AnExt)
{
    QString name = QFileInfo(ABaseFileName).fileName();
    QString ownExt;
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot >= 0) {
        ownExt = name.mid(dot);
        name.truncate(dot);
    }
    QString ext = AnExt.isEmpty() || AnExt == QLatin1String("*") ? ownExt : AnExt;
    if (!ext.startsWith(QLatin1Char('.')))
        ext.prepend(QLatin1Char('.'));
    const QString folder = GetOrvoInstanceManagedTempFolderName() + QLatin1Char('/');
    QString candidate = folder + name + ext;
    while (QFileInfo::exists(candidate))
        candidate = folder + name + GetRandomStr() + ext;
    return candidate;
}

// Creates an empty file and returns its path, so the caller owns a file that already exists. Taken
// names go on as name_1_, name_2_ and so forth. TempExt is appended unchanged and must bring its
// own dot.
QString fn::GetTmpFileName(const QString& TempPath, const QString& TempFileName, const QString& TempExt)
{
    QString folder = TempPath;
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    const QString name = FixFilenameIllegalChars(TempFileName);
    // Creating the file exclusively takes the name even against a racing caller.
    for (int n = 0;; ++n) {
        const QString candidate = n == 0 ? folder + name + TempExt
                                         : folder + name + QLatin1Char('_') + QString::number(n) + QLatin1Char('_') + TempExt;
        if (QFileInfo::exists(candidate))
            continue;
        QFile f(candidate);
        if (f.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            f.close();
            return candidate;
        }
        // If the file exists now, another caller took the name and the loop tries the next number.
        // If not, creation itself failed, and without the throw the loop would never end.
        if (!QFileInfo::exists(candidate))
            throw rtl::EStreamError(QStringLiteral("Cannot create file \"%1\". %2").arg(candidate, f.errorString()));
    }
}

QString fn::GetTmpFileName(const QString& FileName)
{
    QString folder = GetOrvoInstanceManagedTempFolderName();
    if (folder.isEmpty())
        folder = TOrvoPaths::UserTempFolder();
    const QFileInfo info(FileName);
    QString name = info.fileName();
    QString ext;
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot >= 0) {
        ext = name.mid(dot);
        name.truncate(dot);
    }
    // Fills in what the name lacks: "report" becomes "report.tmp", and an empty name becomes
    // "~.tmp".
    if (name.isEmpty())
        name = QStringLiteral("~");
    if (ext.isEmpty() || ext == QLatin1String("."))
        ext = QStringLiteral(".tmp");
    return GetTmpFileName(folder, name, ext);
}

bool fn::FileInUse(const QString& AFileName)
{
    return QFileInfo::exists(AFileName) && GetFileLocker().IsLocked(AFileName);
}

// Ensures the folder as well, which the lock needs because its file lies beside the list.
QString fn::PurgeListFileName()
{
    const QString folder = TOrvoPaths::UserDataFolder();
    TOrvoPaths::EnsurePrivateFolder(folder);
    return folder + QStringLiteral("/purge-list.txt");
}

// Deletes nothing itself: it appends an entry that a later RunPurgeList acts on. False means that
// the file was not listed.
bool fn::DeleteFileOnReboot(const QString& FileName)
{
    if (FileName.isEmpty()) return false;
    // Stored as an absolute path, since the run that reads the list may have another working
    // directory.
    const QString path = QFileInfo(FileName).absoluteFilePath();
    // A line break or tab would split the entry: such a name is not listed.
    if (path.contains(QLatin1Char('\n')) || path.contains(QLatin1Char('\r')) || path.contains(QLatin1Char('\t')))
        return false;
    TPurgeListLock lock;
    if (!lock.Locked()) return false;
    QFile list(PurgeListFileName());
    if (!list.open(QIODevice::WriteOnly | QIODevice::Append)) return false;
    // The path is filled in last, so a "%1" within a file name is not taken for a placeholder.
    const QString line = QStringLiteral("%1\t%2\t%3\n").arg(BootID()).arg(QCoreApplication::applicationPid()).arg(path);
    return list.write(line.toUtf8()) > 0 && list.flush();
}

int fn::RunPurgeList()
{
    // Most starts have no list: no lock (a synced lock file) for them. A list
    // made meanwhile waits for the next start, as one appended after the read.
    if (!QFileInfo::exists(PurgeListFileName()))
        return 0;
    // Held until the function returns, so no entry can be appended between reading the list and
    // replacing it.
    TPurgeListLock lock;
    if (!lock.Locked()) return 0;
    const QString name = PurgeListFileName();
    QFile list(name);
    if (!list.open(QIODevice::ReadOnly)) return 0;
    const QList<QByteArray> lines = list.readAll().split('\n');
    list.close();

    const QString boot = BootID();
    const qint64 self = QCoreApplication::applicationPid();
    int deleted = 0;
    QByteArray kept;
    for (const QByteArray& raw : lines) {
        const QStringList parts = QString::fromUtf8(raw).split(QLatin1Char('\t'));
        bool pidOk = false;
        const qint64 pid = parts.size() == 3 ? parts[1].toLongLong(&pidOk) : 0;
        if (!pidOk || !QFileInfo(parts[2]).isAbsolute()) continue;   // not an entry of ours
        // Due when the system has restarted, or the process that listed the file is gone. An entry
        // with our own number is due too, as numbers are reused; hence run this before listing
        // files still needed.
        const bool due = parts[0] != boot || pid == self || !ProcessRuns(pid);
        if (!due) {
            kept += raw + '\n';
            continue;
        }
        const QFileInfo file(parts[2]);
        // A file already gone just loses its entry. The link test is needed because exists()
        // follows links and reports false for a dangling one.
        if (!file.exists() && !file.isSymLink()) continue;
        if (file.isDir() && !file.isSymLink()) continue;   // only files are ever listed
        if (QFile::remove(parts[2]))
            ++deleted;
        else
            kept += raw + '\n';
    }
    if (kept.isEmpty()) {
        // With no list left, the next start returns at the first check without taking the lock.
        QFile::remove(name);
        return deleted;
    }
    // QSaveFile replaces the old list on commit, so a failed write leaves the old one whole.
    // Entries of files deleted here are then dropped on the next run.
    QSaveFile out(name);
    if (out.open(QIODevice::WriteOnly)) {
        out.write(kept);
        out.commit();
    }
    return deleted;
}
