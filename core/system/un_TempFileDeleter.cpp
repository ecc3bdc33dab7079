/*
 * Runs the background clean-up of the instance temp folder and keeps the list of files held open.
 * The deleter thread wakes once per wait period and does a round unless paused; Terminate sets a
 * flag under FEventLock and wakes it. Both singletons are created on demand under instanceLock and
 * freed by a Qt post routine.
 */
#include "un_TempFileDeleter.h"
#include "platform/rtl/Exception.h"
#include "core/functions/un_functions.h"
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutexLocker>

namespace {
// The deleter thread may ask for the locker first.
QMutex& instanceLock()
{
    static QMutex lock;
    return lock;
}
std::unique_ptr<TTempFileDeleter>& deleterInstance()
{
    static std::unique_ptr<TTempFileDeleter> instance;
    return instance;
}
std::unique_ptr<TFileLocker>& lockerInstance()
{
    static std::unique_ptr<TFileLocker> instance;
    return instance;
}
// At program end: stop and free the deleter first, then close the held files.
void freeTempFileObjects()
{
    if (auto& d = deleterInstance()) {
        d->Terminate();
        d.reset();
    }
    lockerInstance().reset();
}
// Both getters call this with instanceLock held, which guards the flag; the flag keeps the second
// object from adding the routine again.
void registerCleanup()
{
    static bool registered = false;
    if (!registered && QCoreApplication::instance()) {
        qAddPostRoutine(freeTempFileObjects);
        registered = true;
    }
}
} // namespace

TTempFileDeleter::TTempFileDeleter() = default;

// Terminate waits for a limited time only, and a QThread must not be destroyed while running, so
// the destructor then waits without limit.
TTempFileDeleter::~TTempFileDeleter()
{
    Terminate();
    if (isRunning())
        wait();
}

void TTempFileDeleter::Terminate()
{
    FTerminated.store(true);
    {
        // FSignalled is never cleared, so a thread started after this leaves its loop at once.
        QMutexLocker lock(&FEventLock);
        FSignalled = true;
        FEvent.wakeAll();
    }
    if (isRunning())
        wait(WaitPeriodMs);
}

void TTempFileDeleter::run()
{
    for (;;) {
        {
            QMutexLocker lock(&FEventLock);
            // The flag is tested under the lock before waiting, so a Terminate that came during
            // the last round is not missed. The lock is released before the next round, so
            // Terminate need not wait for the deletions to set it.
            if (!FSignalled)
                FEvent.wait(&FEventLock, WaitPeriodMs);
            if (FSignalled || FTerminated.load())
                break;
        }
        if (!FPauseDelete.load())
            DeleteStaleFiles();
    }
    FTerminated.store(true);
}

void TTempFileDeleter::DeleteStaleFiles(const QDateTime& Now)
{
    // Absolute paths throughout: the process's current folder is never changed.
    const QString folder = fn::GetOrvoInstanceManagedTempFolderName();
    const QFileInfoList files = QDir(folder).entryInfoList(
        QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot | QDir::NoSymLinks);
    for (const QFileInfo& info : files) {
        try {
            // Strictly more than 300 whole seconds: a file aged 300 stays, one aged 301 goes. A
            // modification time in the future gives a negative age and stays.
            if (info.lastModified().secsTo(Now) > MaxAgeSeconds) {
                const QString path = folder + QLatin1Char('/') + info.fileName();
                if (!fn::FileInUse(path))
                    QFile::remove(path);
            }
        } catch (...) {
            // one file's trouble never ends the round
        }
        if (FTerminated.load())
            break;
    }
}

TTempFileDeleter& GetTempFileDeleter()
{
    QMutexLocker lock(&instanceLock());
    auto& d = deleterInstance();
    if (!d) {
        d = std::make_unique<TTempFileDeleter>();
        registerCleanup();
    }
    return *d;
}

TFileLocker::TFileLocker() = default;
TFileLocker::~TFileLocker() = default;

// Textual only: "/tmp/a/../b.txt" becomes "/tmp/b.txt", but symbolic links are not resolved, so a
// file reached by two link names has two keys.
QString TFileLocker::Key(const QString& FileName)
{
    return QDir::cleanPath(QFileInfo(FileName).absoluteFilePath());
}

bool TFileLocker::AddFile(const QString& FileName)
{
    const QString key = Key(FileName);
    QMutexLocker lock(&FLock);
    // Holds are not counted: after a second AddFile returned false, one RemoveFile still releases
    // the file.
    if (FFileLockList.contains(key))
        return false;
    auto file = std::make_shared<QFile>(key);
    if (!file->open(QIODevice::ReadOnly))
        throw rtl::EStreamError(QStringLiteral("Cannot open file \"%1\". %2").arg(FileName, file->errorString()));
    // Inserted only once open, so a failed open leaves the list unchanged.
    FFileLockList.insert(key, file);
    return true;
}

void TFileLocker::RemoveFile(const QString& FileName)
{
    QMutexLocker lock(&FLock);
    FFileLockList.remove(Key(FileName));
}

bool TFileLocker::IsLocked(const QString& FileName) const
{
    const QString key = Key(FileName);
    QMutexLocker lock(&FLock);
    return FFileLockList.contains(key);
}

TFileLocker& GetFileLocker()
{
    QMutexLocker lock(&instanceLock());
    auto& l = lockerInstance();
    if (!l) {
        l = std::make_unique<TFileLocker>();
        registerCleanup();
    }
    return *l;
}
