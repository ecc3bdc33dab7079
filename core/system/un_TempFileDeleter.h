#pragma once
// The instance temp folder's cleaner: a background thread that deletes files
// older than five minutes unless the program holds them through the file
// locker. Linux has no mandatory locks, so "in use" means held by TFileLocker.
#include <QHash>
#include <QMutex>
#include <QString>
#include <QThread>
#include <QWaitCondition>
#include <QDateTime>
#include <atomic>
#include <memory>

class QFile;

class TTempFileDeleter : public QThread {
public:
    TTempFileDeleter();
    ~TTempFileDeleter() override;

    bool GetPauseDelete() const { return FPauseDelete.load(); }
    void SetPauseDelete(bool Value) { FPauseDelete.store(Value); }

    // One clean-up round over the instance temp folder, as of Now.
    void DeleteStaleFiles(const QDateTime& Now = QDateTime::currentDateTime());
    // Ends the loop and waits for the thread (at most one wait period).
    void Terminate();

    static constexpr int WaitPeriodMs = 1000;
    static constexpr qint64 MaxAgeSeconds = 300;

protected:
    void run() override;

private:
    QMutex FEventLock;
    QWaitCondition FEvent;
    bool FSignalled = false;
    std::atomic<bool> FTerminated{false};
    std::atomic<bool> FPauseDelete{false};
};

// The single deleter, created on the first call and not started (the start-up starts it).
TTempFileDeleter& GetTempFileDeleter();

// Files the program keeps open read-only so that the deleter leaves them alone.
class TFileLocker {
public:
    TFileLocker();
    ~TFileLocker();
    TFileLocker(const TFileLocker&) = delete;
    TFileLocker& operator=(const TFileLocker&) = delete;

    // False when the name is already held; rtl::EStreamError when the file cannot be opened.
    bool AddFile(const QString& FileName);
    void RemoveFile(const QString& FileName);
    // Whether the file is held (names compared as absolute clean paths). Any thread.
    bool IsLocked(const QString& FileName) const;

private:
    static QString Key(const QString& FileName);
    mutable QMutex FLock;   // the deleter thread asks IsLocked
    QHash<QString, std::shared_ptr<QFile>> FFileLockList;
};

// The single locker, created on the first call.
TFileLocker& GetFileLocker();
