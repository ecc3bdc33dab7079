/*
 * Moves attachment contents between local files and the database on worker threads, so the user
 * interface stays responsive. Each worker starts in its constructor, opens its own connection and
 * works either in one piece or, when a chunk size is given, block by block. Its procedures run on
 * the user-interface thread through TAttachmentThreadSync, and the worker blocks until they
 * return. An upload stages a row, fills it and then completes or discards it; a download writes to
 * the temp file only. Destroying a worker interrupts it, releases a blocked call and then joins
 * it, in that order.
 */
#include "un_AttachmentThreads.h"
#include "un_CustAttachments.h"
#include "core/data/un_dbProcedures.h"
#include "core/functions/un_functions.h"
#include "core/session/un_Global.h"
#include "core/session/un_Orvo.h"
#include "platform/data/Connection.h"
#include "platform/data/DataSet.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exception.h"
#include "platform/ui/ui_Modal.h"
#include "core/data/un_ParamNames.h"
#include "platform/ui/ui_Boundary.h"

#include <QCoreApplication>
#include <QFile>

namespace AttachmentThreadsParam {
// These names must match the colon placeholders in the statements below; the customer and contact
// placeholders take theirs from ParamName instead.
const QString FileName = QStringLiteral("FileName");
const QString TypeId = QStringLiteral("typeId");
const QString Subject = QStringLiteral("subject");
const QString CompressTypeId = QStringLiteral("CompressTypeId");
const QString AttachID = QStringLiteral("AttachID");
const QString BlobChunk = QStringLiteral("BlobChunk");
const QString Year = QStringLiteral("Year");
const QString OffSet = QStringLiteral("OffSet");
const QString EndBlock = QStringLiteral("EndBlock");
} // namespace AttachmentThreadsParam

namespace {

const QString ContextInfoSQL = QStringLiteral("exec dbo.spSetUserContactIdToContextInfo @contactID = :contactID");
// AttachID travels both ways: NULL with the first chunk, then the ID that came back, so later
// chunks name the same row.
const QString UploadSQL = QStringLiteral(
    "EXEC [dbo].[spInsertAttachmentWithBlobInChunks] @FileName = :FileName, @BlobChunk = :BlobChunk, @typeId = :typeId, "
    "@CustID = :custID, @Subject = :subject,  @contactid = :contactid, @CompressTypeId = :CompressTypeId, "
    "@AttachID = :AttachID OUT");
const QString WholeDownloadSQL = QStringLiteral("EXEC [dbo].[spGetCustAttachmentBlob] @AttachID = :AttachID, @Year = :Year");
const QString ChunkDownloadSQL =
    QStringLiteral("EXEC [dbo].[spReadAttachment] @OffSet = :OffSet, @EndBlock = :EndBlock, @AttachID = :AttachID, @Year = :Year");

// Both workers call this in their constructors, so the session is read on the creating thread and
// not from the worker.
int SessionUserID() { return OrvoGlobals().DBOrvo().getCurrentUser()->GetID(); }

// The worker's own connection, tagged with the acting user by a bound parameter.
std::unique_ptr<db::Connection> OpenWorkerConnection(int ContactID)
{
    auto connection = std::make_unique<db::Connection>();
    dbproc::SetupAdoConnection(*connection);
    connection->Open();
    connection->ExecSQL(ContextInfoSQL, {ContactID});
    return connection;
}

void SetIdOrNull(db::Param& Param, int Value)
{
    if (Value > 0)
        Param.SetAsInteger(Value);
    else {
        Param.SetDataType(db::FieldType::Integer);
        Param.Clear();
    }
}

// Gives the message and the class name on two lines; exceptions from outside the rtl hierarchy are
// all labelled "Exception".
QString ExceptionText(const std::exception& E)
{
    if (const auto* e = dynamic_cast<const rtl::Exception*>(&E))
        return e->Message() + QStringLiteral("\r\n") + e->ClassName();
    return QString::fromLocal8Bit(E.what()) + QStringLiteral("\r\nException");
}

// Earlier content of the file is dropped. On false the caller can still read the reason from
// File.errorString().
bool OpenPrivateFile(QFile& File)
{
    if (!File.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    // Narrowed to the owner straight after opening, before any content is written.
    File.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return true;
}

} // namespace

// ---- TAttachmentThreadSync

TAttachmentThreadSync::TAttachmentThreadSync() : FContext(std::make_unique<QObject>()) {}

TAttachmentThreadSync::~TAttachmentThreadSync() = default;

// Runs Proc on the user-interface thread and blocks the calling worker until it has finished or
// Stop is called. An empty Proc, or a call after Stop, returns at once.
void TAttachmentThreadSync::Call(const TAttachmentThreadProc& Proc)
{
    if (FStopped || !Proc)
        return;
    // Shared and not a plain local: after Stop this function may return while the queued call
    // still holds the flag.
    auto done = std::make_shared<bool>(false);
    // The context lives on the user-interface thread; destroyed with this
    // object, it takes calls not yet run with it.
    ui::InvokeMethod(
        FContext.get(),
        [this, Proc, done] {
            // The waiting thread is released after an error too.
            if (!FStopped)
                ui::Guarded(Proc);
            // The flag changes under the mutex so the wake-up cannot fall between the waiter's
            // check and its sleep. Proc has already run by then, because Stop needs the same
            // mutex.
            std::lock_guard lock(FMutex);
            *done = true;
            FDone.notify_all();
        },
        Qt::QueuedConnection);
    std::unique_lock lock(FMutex);
    // The condition is checked again after each wake-up, so a spurious one does not let the worker
    // go early.
    FDone.wait(lock, [&] { return *done || FStopped; });
}

// Final, as nothing resets the flag: a waiting Call returns, later ones do nothing, and a queued
// procedure that has not begun is skipped.
void TAttachmentThreadSync::Stop()
{
    std::lock_guard lock(FMutex);
    FStopped = true;
    FDone.notify_all();
}

// ---- TAttachmentUploadThread

TAttachmentUploadThread::TAttachmentUploadThread(const QString& AFileName, int ATypeID, int ACustID, const QString& ASubject,
                                                 int AContactId, int ACompressTypeId, const QString& ARawFileName,
                                                 TAttachmentThreadProc AAfterCommit, TAttachmentThreadProc AFterExecute)
    : TAttachmentUploadThread(AFileName, ATypeID, ACustID, ASubject, AContactId, ACompressTypeId, ARawFileName, std::nullopt,
                              std::move(AAfterCommit), std::move(AFterExecute))
{
}

// The other constructor ends here with no chunk size, which means the file is sent in one
// statement. AContactId goes into the upload statement, while the session user only tags the
// connection.
TAttachmentUploadThread::TAttachmentUploadThread(const QString& AFileName, int ATypeID, int ACustID, const QString& ASubject,
                                                 int AContactId, int ACompressTypeId, const QString& ARawFileName,
                                                 TNullableBlobChunkSize ACunkSize, TAttachmentThreadProc AAfterCommit,
                                                 TAttachmentThreadProc AFterExecute)
    : FFileName(AFileName), FTypeID(ATypeID), FCustID(ACustID), FSubject(ASubject), FContactId(AContactId),
      FRawFileName(ARawFileName), FAFterExecute(std::move(AFterExecute)), FCompressTypeId(ACompressTypeId), FChunkSize(ACunkSize),
      FAfterCommit(std::move(AAfterCommit)), FSessionUserID(SessionUserID())
{
    // Comes last because the worker reads the fields set above as soon as it runs.
    start();
}

TAttachmentUploadThread::~TAttachmentUploadThread()
{
    // The order matters. The flag and the interruption keep further progress calls from starting,
    // and Stop frees a worker blocked in FSync.Call. Without Stop, wait() on the user-interface
    // thread would wait for a worker that is itself waiting for that thread.
    FDontCallAFterExecute = true;
    requestInterruption();
    FSync.Stop();
    wait();
}

// The worker writes the text while other threads may ask for it, hence the lock. It stays empty
// when the upload ended early without a message.
QString TAttachmentUploadThread::GetErrorText() const
{
    std::lock_guard lock(FErrorMutex);
    return FException;
}

void TAttachmentUploadThread::ShowError(const QString& Text) { ui::ShowMessage(Text); }

void TAttachmentUploadThread::run()
{
    try {
        Upload();
    } catch (...) {
        // Failures before the statements (no connection, unreadable file) end
        // the worker without a message; the connection goes with its staged row.
    }
    FDontCallAFterExecute = true;
}

// Reports progress after each pass of the upload. The first check spares a needless round trip to
// the other thread.
void TAttachmentUploadThread::CallAfterExecute()
{
    if (FDontCallAFterExecute || isInterruptionRequested())
        return;
    FSync.Call([this] {
        // Checked again because a cancel may have come in while the call was queued.
        if (FAFterExecute && !FDontCallAFterExecute && !isInterruptionRequested())
            FAFterExecute();
    });
}

// The text is stored before the call, so GetErrorText has it even if Stop keeps the message from
// being shown.
void TAttachmentUploadThread::Fail(const QString& Text)
{
    {
        std::lock_guard lock(FErrorMutex);
        FException = Text;
    }
    FSync.Call([this, Text] {
        // Cleared on the user-interface thread, where the procedure also runs, so it cannot vanish
        // in the middle of a call.
        FAFterExecute = nullptr;
        FDontCallAFterExecute = true;
        ShowError(Text);
    });
}

void TAttachmentUploadThread::Upload()
{
    // Declared before the query so that it outlives it; the discard and completion statements use
    // it too.
    std::unique_ptr<db::Connection> connection = OpenWorkerConnection(FSessionUserID);
    db::Query query(connection.get());
    query.SetSQL(UploadSQL);
    // FFileName is only recorded with the attachment; the bytes come from FRawFileName.
    query.ParamByName(AttachmentThreadsParam::FileName).SetAsWideString(FFileName);
    SetIdOrNull(query.ParamByName(AttachmentThreadsParam::TypeId), FTypeID);
    query.ParamByName(ParamName::CustID).SetAsInteger(FCustID);
    query.ParamByName(AttachmentThreadsParam::Subject).SetAsWideString(FSubject);
    query.ParamByName(ParamName::ContactID).SetAsInteger(FContactId);
    SetIdOrNull(query.ParamByName(AttachmentThreadsParam::CompressTypeId), FCompressTypeId);
    db::Param& attachID = query.ParamByName(AttachmentThreadsParam::AttachID);
    attachID.SetDataType(db::FieldType::Integer);
    attachID.SetParamType(db::ParamDirection::InputOutput);
    attachID.Clear();
    db::Param& chunk = query.ParamByName(AttachmentThreadsParam::BlobChunk);

    QFile raw(FRawFileName);
    // Opened before the first statement, so giving up here leaves no row to discard.
    if (!raw.open(QIODevice::ReadOnly))
        return;
    // A staged row that did not become an attachment goes.
    auto discard = [&] {
        if (FAttachId > 0)
            connection->ExecSQL(QStringLiteral("exec dbo.spDiscardAttachmentUpload @AttachID = :AttachID"), {int(FAttachId)});
    };
    try {
        if (!FChunkSize) {
            const QByteArray bytes = raw.readAll();
            // Nothing has been sent yet, so a plain return is enough; the chunked branch throws
            // instead, as earlier chunks may already be staged.
            if (raw.error() != QFileDevice::NoError)
                return;
            chunk.SetAsBytes(bytes);
            query.ExecSQL();
            FAttachId = dbproc::GetDBIntParamValue(attachID);
            CallAfterExecute();
        } else {
            QByteArray buffer;
            // Reads until an empty block. With chunks of 10485760 bytes, a file of 25000000 bytes
            // gives two full blocks, one of 4028480 and an empty one: three statements, but four
            // progress calls.
            for (;;) {
                buffer = raw.read(*FChunkSize);
                if (raw.error() != QFileDevice::NoError)
                    throw rtl::Exception(raw.errorString());
                if (!buffer.isEmpty()) {
                    chunk.SetAsBytes(buffer);
                    query.ExecSQL();
                    FAttachId = dbproc::GetDBIntParamValue(attachID);
                    // Sent back with the next chunk, which would otherwise go out without the
                    // row's ID.
                    attachID.SetAsInteger(FAttachId);
                }
                CallAfterExecute();
                // Leaves the loop instead of returning, so that the check below discards the
                // staged row.
                if (isInterruptionRequested())
                    break;
                if (buffer.isEmpty())
                    break;
            }
        }
        // Last point at which a cancel counts, also for a file sent in one piece. Once the
        // completion statement has run, the attachment stays.
        if (isInterruptionRequested()) {
            discard();
            return;
        }
        if (FAttachId > 0)
            connection->ExecSQL(QStringLiteral("exec dbo.spCompleteAttachmentUpload @AttachID = :AttachID"), {int(FAttachId)});
    } catch (const std::exception& e) {
        // A discard that fails too, perhaps because the connection is what broke, must not replace
        // the first error, which is the one reported.
        try {
            discard();
        } catch (...) {
        }
        Fail(ExceptionText(e));
        return;
    }
    // Reached only when no error or cancel ended the upload; after Stop the call does nothing.
    if (FAfterCommit)
        FSync.Call(FAfterCommit);
}

// ---- TAttachmentDownloadThread

TAttachmentDownloadThread::TAttachmentDownloadThread(const QString& AFileName, const IOrvoCustAttachment& AnAttachment,
                                                     TAttachmentThreadProc AfterExecute)
    : TAttachmentDownloadThread(AFileName, QString(), AnAttachment, std::nullopt, std::move(AfterExecute))
{
}

TAttachmentDownloadThread::TAttachmentDownloadThread(const QString& AFileName, const IOrvoCustAttachment& AnAttachment,
                                                     TNullableBlobChunkSize ACunkSize, TAttachmentThreadProc AfterExecute)
    : TAttachmentDownloadThread(AFileName, QString(), AnAttachment, ACunkSize, std::move(AfterExecute))
{
}

TAttachmentDownloadThread::TAttachmentDownloadThread(const QString& AFileName, const QString& ATempFileName,
                                                     const IOrvoCustAttachment& AnAttachment, TAttachmentThreadProc AfterExecute)
    : TAttachmentDownloadThread(AFileName, ATempFileName, AnAttachment, std::nullopt, std::move(AfterExecute))
{
}

// All other constructors end here. ID, year and compression type are copied out of AnAttachment
// before the thread starts, so the worker does not touch the attachment object itself.
TAttachmentDownloadThread::TAttachmentDownloadThread(const QString& AFileName, const QString& ATempFileName,
                                                     const IOrvoCustAttachment& AnAttachment, TNullableBlobChunkSize ACunkSize,
                                                     TAttachmentThreadProc AfterExecute)
    : FFileName(AFileName), FAttachID(AnAttachment.GetID()), FYear(rtl::YearOf(AnAttachment.GetTimeStamped())),
      FCompressTypeId(AnAttachment.GetCompressTypeId()), FAfterExecute(std::move(AfterExecute)), FTempFileName(ATempFileName),
      FContactID(SessionUserID()), FChunkSize(ACunkSize)
{
    // Chunks of nothing would read nothing: an empty attachment's size as chunk size.
    if (FChunkSize && *FChunkSize < 1)
        FChunkSize.reset();
    // A temp file name given by the caller is used as it is; otherwise one is built from the
    // target name and the compression type.
    if (FTempFileName.isEmpty())
        FTempFileName = fn::GetOrvoManagedTempFileName(GetCompressTypeTempFileName(FFileName, FCompressTypeId),
                                                       GetCompressTypeExtension(FCompressTypeId));
    start();
}

TAttachmentDownloadThread::~TAttachmentDownloadThread()
{
    // A chunked download stops after the block in hand. The whole download does not look at the
    // request while fetching, so wait() lasts until its query and write are done.
    requestInterruption();
    FSync.Stop();
    wait();
}

QString TAttachmentDownloadThread::GetTempFileName() const
{
    std::lock_guard lock(FNameMutex);
    return FTempFileName;
}

// An empty text does not prove a complete file: a failure that is not a std::exception leaves
// none.
QString TAttachmentDownloadThread::GetErrorText() const
{
    std::lock_guard lock(FNameMutex);
    return FException;
}

void TAttachmentDownloadThread::run()
{
    // The two modes differ on failure: the whole download skips its procedure, so the caller has
    // to notice the thread's end, while the chunked one calls it and the procedure has to ask
    // GetErrorText.
    if (!FChunkSize) {
        try {
            Download();
        } catch (const std::exception& e) {
            // The whole road ends without its procedure on failure.
            std::lock_guard lock(FNameMutex);
            FException = ExceptionText(e);
            return;
        } catch (...) {
            return;
        }
        if (!isInterruptionRequested())
            FSync.Call(FAfterExecute);
        return;
    }
    try {
        Download();
    } catch (const std::exception& e) {
        // The chunked road reports either way; the file may be incomplete.
        std::lock_guard lock(FNameMutex);
        FException = ExceptionText(e);
    } catch (...) {
        // Nothing to tell; the file may be incomplete.
    }
    if (!isInterruptionRequested())
        FSync.Call(FAfterExecute);
}

void TAttachmentDownloadThread::Download()
{
    std::unique_ptr<db::Connection> connection = OpenWorkerConnection(FContactID);
    db::Query query(connection.get());
    QFile file(GetTempFileName());
    if (!FChunkSize) {
        query.SetSQL(WholeDownloadSQL);
        query.ParamByName(AttachmentThreadsParam::AttachID).SetAsInteger(FAttachID);
        query.ParamByName(AttachmentThreadsParam::Year).SetAsInteger(FYear);
        query.Open();
        // A missing row is an error here, whereas a row with an empty blob just gives an empty
        // file.
        if (query.IsEmpty())
            throw rtl::Exception(QStringLiteral("Attachment %1 not found").arg(FAttachID));
        const QByteArray bytes = query.FieldByName(QStringLiteral("BLOB")).AsBytes();
        if (!OpenPrivateFile(file) || file.write(bytes) != bytes.size())
            throw rtl::Exception(file.errorString());
        return;
    }
    query.SetSQL(ChunkDownloadSQL);
    query.ParamByName(AttachmentThreadsParam::AttachID).SetAsInteger(FAttachID);
    query.ParamByName(AttachmentThreadsParam::Year).SetAsInteger(FYear);
    // Prepared once, then reopened for each block with only the parameters changed.
    query.Prepare();
    if (!OpenPrivateFile(file))
        throw rtl::Exception(file.errorString());
    // Offsets count from 1 and advance by the size asked for, not the size received. With chunks
    // of 32768 they run 1, 32769, 65537, so a short last block is followed by a read that finds
    // nothing and ends the loop.
    qint64 offset = 1;
    // An interruption ends the loop without an error and leaves a partial file; run then skips the
    // procedure.
    while (!isInterruptionRequested()) {
        query.ParamByName(AttachmentThreadsParam::OffSet).SetAsInteger(int(offset));
        query.ParamByName(AttachmentThreadsParam::EndBlock).SetAsInteger(*FChunkSize);
        query.Open();
        const QByteArray bytes = query.IsEmpty() ? QByteArray() : query.FieldByName(QStringLiteral("BLOB")).AsBytes();
        // Closed on each pass so the query can be opened again at the next offset; the bytes have
        // been taken out before.
        query.Close();
        if (bytes.isEmpty())
            break;
        if (file.write(bytes) != bytes.size())
            throw rtl::Exception(file.errorString());
        offset += *FChunkSize;
    }
}
