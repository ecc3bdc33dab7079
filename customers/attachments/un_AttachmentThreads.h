#pragma once
// Worker threads that store a new attachment's content and fetch a stored
// one, each on its own database connection tagged with the acting user.
// Results reach the user-interface thread only through the after-execute
// and after-commit procedures, which run there while the worker waits.
//
// Uploads do not hold the database's single writer for their whole length:
// each chunk is its own short statement on a staged row that no reader sees;
// the last step marks it finished, and a failure or cancel deletes it.
//
// The owner holds the worker (std::unique_ptr) and must keep it until it has
// finished or it is destroyed: destroying a worker asks it to stop, wakes it
// if it waits for a procedure, and joins it; procedures not yet run are
// dropped, so nothing runs after the owner has gone.
#include "core/types/un_TypesEnums.h"

#include <QString>
#include <QThread>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

class IOrvoCustAttachment;

// No value: the whole content in one statement; a value: chunks of that many bytes.
using TNullableBlobChunkSize = std::optional<TBlobChunkSizeRange>;
using TAttachmentThreadProc = std::function<void()>;

// Runs procedures on the user-interface thread for a worker; a stopped one runs none.
class TAttachmentThreadSync {
public:
    TAttachmentThreadSync();
    ~TAttachmentThreadSync();
    // From the worker: runs Proc on the user-interface thread and waits for
    // it; returns at once without running it once stopped.
    void Call(const TAttachmentThreadProc& Proc);
    // From the user-interface thread.
    void Stop();
    bool Stopped() const { return FStopped; }

private:
    std::unique_ptr<QObject> FContext;
    std::mutex FMutex;
    std::condition_variable FDone;
    std::atomic<bool> FStopped{false};
};

class TAttachmentUploadThread : public QThread {
public:
    // Starts running. AContactId is recorded as the storing person; the
    // connection is tagged with the session's logged-in user.
    TAttachmentUploadThread(const QString& AFileName, int ATypeID, int ACustID, const QString& ASubject, int AContactId,
                            int ACompressTypeId, const QString& ARawFileName, TAttachmentThreadProc AAfterCommit,
                            TAttachmentThreadProc AFterExecute);
    TAttachmentUploadThread(const QString& AFileName, int ATypeID, int ACustID, const QString& ASubject, int AContactId,
                            int ACompressTypeId, const QString& ARawFileName, TNullableBlobChunkSize ACunkSize,
                            TAttachmentThreadProc AAfterCommit, TAttachmentThreadProc AFterExecute);
    // Stops and joins the worker; no procedure runs afterwards.
    ~TAttachmentUploadThread() override;

    bool GetDontCallAFterExecute() const { return FDontCallAFterExecute; }
    void SetDontCallAFterExecute(bool Value) { FDontCallAFterExecute = Value; }
    TNullableBlobChunkSize GetChunkSize() const { return FChunkSize; }
    // -1 until the server returns one.
    int GetAttachId() const { return FAttachId; }
    // The failure's message and class name, once the worker has failed.
    QString GetErrorText() const;

    // The message box of a failed upload; tests answer it through the modal seam.
    static void ShowError(const QString& Text);

protected:
    void run() override;

private:
    void Upload();
    void CallAfterExecute();
    void Fail(const QString& Text);

    QString FFileName;
    int FTypeID;
    int FCustID;
    QString FSubject;
    int FContactId;
    QString FRawFileName;
    std::atomic<int> FAttachId{-1};
    QString FException;
    TAttachmentThreadProc FAFterExecute;
    std::atomic<bool> FDontCallAFterExecute{false};
    int FCompressTypeId;
    TNullableBlobChunkSize FChunkSize;
    TAttachmentThreadProc FAfterCommit;
    int FSessionUserID;
    mutable std::mutex FErrorMutex;
    TAttachmentThreadSync FSync;
};

class TAttachmentDownloadThread : public QThread {
public:
    // Start running. The attachment's ID, year and compression type are
    // taken now; the temp file is named after AFileName unless given. A chunk
    // size below 1 fetches the whole content in one statement.
    TAttachmentDownloadThread(const QString& AFileName, const IOrvoCustAttachment& AnAttachment, TAttachmentThreadProc AfterExecute);
    TAttachmentDownloadThread(const QString& AFileName, const IOrvoCustAttachment& AnAttachment, TNullableBlobChunkSize ACunkSize,
                              TAttachmentThreadProc AfterExecute);
    TAttachmentDownloadThread(const QString& AFileName, const QString& ATempFileName, const IOrvoCustAttachment& AnAttachment,
                              TAttachmentThreadProc AfterExecute);
    ~TAttachmentDownloadThread() override;

    // The file receiving the stored (still compressed) bytes, mode 0600.
    QString GetTempFileName() const;
    TNullableBlobChunkSize GetChunkSize() const { return FChunkSize; }
    // The failure's message and class name, once the worker has failed.
    QString GetErrorText() const;

protected:
    void run() override;

private:
    TAttachmentDownloadThread(const QString& AFileName, const QString& ATempFileName, const IOrvoCustAttachment& AnAttachment,
                              TNullableBlobChunkSize ACunkSize, TAttachmentThreadProc AfterExecute);
    void Download();

    QString FFileName;
    int FAttachID;
    int FYear;
    int FCompressTypeId;
    TAttachmentThreadProc FAfterExecute;
    QString FTempFileName;
    int FContactID;
    TNullableBlobChunkSize FChunkSize;
    mutable std::mutex FNameMutex;
    QString FException;
    TAttachmentThreadSync FSync;
};
