// The upload and download workers: round trips through their own
// connections for the chunk sizes that matter and every compression type,
// cancel and failure leaving no attachment, and an owner going mid-transfer.
#include "attachment_files.h"
#include "testing/ActingUser.h"
#include "testing/FreshDatabase.h"
#include "testing/ui/ModalResponder.h"
#include "core/data/dm_Orvo.h"
#include "core/domain/un_DomainObjectFactory.h"
#include "core/functions/un_functions.h"
#include "core/session/un_Global.h"
#include "core/session/un_Orvo.h"
#include "core/system/un_OrvoCompressionUtils.h"
#include "customers/attachments/un_AttachmentThreads.h"
#include "customers/attachments/un_CustAttachments.h"
#include "customers/un_CustomersInit.h"
#include "parties/un_PartiesInit.h"

#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace attachmentthreadtest {

// Each round trip sends a file through an upload worker, loads the stored row as an attachment
// object and fetches its content back through a download worker into a temp file, which must hold
// the source's bytes. The workers start when constructed and report through callbacks that run
// while the test's own thread processes events, so WaitFor has to follow before results are read.
// The fixture prepares the customer, the person and the rights that an upload needs. The empty
// user class here gives the object factory something to create for IOrvoUser.
class TThreadTestUser : public TOrvoVanillaPersistentObject {};

constexpr int UserID = 77;
constexpr int CustID = 11;
// In bytes. File sizes are written as multiples of it so the chunk count can be read off: 2 * 1024
// + 300 = 2348 bytes makes three chunks, the last one short.
constexpr int Chunk = 1024;

// Waits by running an event loop rather than blocking, because the worker's callbacks need this
// thread to process events.
void WaitFor(QThread& Thread)
{
    QEventLoop loop;
    // Queued, so a finish that falls between the check below and exec() stays pending and ends the
    // loop. A direct quit before exec() would be lost.
    QObject::connect(&Thread, &QThread::finished, &loop, &QEventLoop::quit, Qt::QueuedConnection);
    // A worker that finished before the connection was made sends no further signal, and exec()
    // would then not return.
    if (!Thread.isFinished())
        loop.exec();
}

class AttachmentThreadTest : public OrvoDbTest {
protected:
    // Runs once for the suite. Without the registrations the factory has no class to create for
    // IOrvoCustAttachment or IOrvoUser.
    static void SetUpTestSuite()
    {
        RegisterPartiesDomainClasses();
        RegisterCustomersDomainClasses();
        TOrvoDomainObjectFactory::RegisterImplementation(IID_IOrvoUser, OrvoClassOf<TThreadTestUser>());
    }
    void SetUp() override
    {
        OrvoDbTest::SetUp();
        OrvoGlobals().DBOrvo().DataModule().getCurrentUser()->SetID(UserID);
        // Customer 11 is the one stored here. The failure test relies on there being no customer
        // 99.
        Db().ExecSQL(QStringLiteral("insert into dbo.Customer (CustID, AcctName) values (11, 'Acme')"));
        // The uploading user may add attachments, as the workbench's Add asks.
        Db().ExecSQL(QStringLiteral("insert into dbo.CustContact (contactID, FirstName, LastName) values (:id, 'Ann', 'Upload')"), {UserID});
        orvotest::GrantRights(Db(), UserID, {125});
        ASSERT_TRUE(FDir.isValid());
    }
    QString WriteFile(const QString& name, const QByteArray& bytes) { return attachmenttesting::WriteFile(FDir, name, bytes); }
    static QByteArray ReadFile(const QString& path) { return attachmenttesting::ReadFile(path); }
    static QByteArray Pattern(int size) { return attachmenttesting::Pattern(size); }
    // Counts the whole table, so 0 means that nothing was left behind by anybody.
    int Rows() { return Db().ExecSQLScalar(QStringLiteral("select count(*) from dbo.Attachments")).toInt(); }

    // AttachId stays at -1 when no row was inserted. The counters show how often each callback
    // ran.
    struct TUploadResult {
        int AttachId = -1;
        int AfterExecuteCalls = 0;
        int AfterCommitCalls = 0;
    };
    // Sends the file at raw as it is, so it must already be packed according to compressType. The
    // stored name is "offer.pdf" whatever raw is called. The callbacks write into result, which is
    // declared before the thread and so outlives it.
    TUploadResult Upload(const QString& raw, TNullableBlobChunkSize chunk, int custID = CustID, int compressType = 1)
    {
        TUploadResult result;
        TAttachmentUploadThread thread(QStringLiteral("offer.pdf"), 0, custID, QStringLiteral("Offer"), UserID, compressType, raw,
                                       chunk, [&] { ++result.AfterCommitCalls; }, [&] { ++result.AfterExecuteCalls; });
        WaitFor(thread);
        result.AttachId = thread.GetAttachId();
        return result;
    }
    IOrvoCustAttachmentPtr Stored(int id)
    {
        IOrvoCustAttachmentPtr a = TOrvoDomainObjectFactory::GetInstance().Create<IOrvoCustAttachment>();
        a->Load(id);
        return a;
    }
    // Returns the path of the temp file, which the caller has to remove. The path is empty if the
    // callback did not run.
    QString Download(const IOrvoCustAttachmentPtr& a, TNullableBlobChunkSize chunk, int* afterExecuteCalls = nullptr)
    {
        int calls = 0;
        QString tempFile;
        TAttachmentDownloadThread* self = nullptr;
        TAttachmentDownloadThread thread(a->GetFileName(), *a, chunk, [&] {
            ++calls;
            tempFile = self->GetTempFileName();
        });
        // The callback needs the thread it was passed to. Setting the pointer here is early
        // enough, as callbacks wait for the event loop in WaitFor.
        self = &thread;
        WaitFor(thread);
        if (afterExecuteCalls)
            *afterExecuteCalls = calls;
        return tempFile;
    }

    QTemporaryDir FDir;
};

TEST_F(AttachmentThreadTest, ContentMakesTheRoundTripThroughTheWorkersForEveryChunkCount)
{
    struct Case {
        const char* Name;
        int Size;
        TNullableBlobChunkSize UploadChunk;
        int AfterExecuteCalls;
    };
    // With a chunk size the after-execute callback runs once per chunk, a short one included, and
    // once more at the end: 3072 bytes give 3 + 1 = 4, 2348 bytes also give 3 + 1 = 4, and 700
    // bytes in one chunk give 1 + 1 = 2. Without a chunk size it runs once.
    const Case cases[] = {
        {"one chunk exactly", Chunk, Chunk, 2},
        {"a multiple of the chunk size", 3 * Chunk, Chunk, 4},
        {"several chunks", 2 * Chunk + 300, Chunk, 4},
        {"the whole file in one statement", 2 * Chunk + 300, std::nullopt, 1},
        {"the chunk equal to the size", 700, 700, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const QByteArray bytes = Pattern(c.Size);
        const TUploadResult up = Upload(WriteFile(QStringLiteral("raw.bin"), bytes), c.UploadChunk);
        ASSERT_GT(up.AttachId, 0);
        EXPECT_EQ(up.AfterExecuteCalls, c.AfterExecuteCalls);
        EXPECT_EQ(up.AfterCommitCalls, 1);
        const IOrvoCustAttachmentPtr stored = Stored(up.AttachId);
        EXPECT_EQ(stored->GetFileName(), QStringLiteral("offer.pdf"));
        EXPECT_EQ(stored->GetUserID(), UserID);
        EXPECT_EQ(stored->GetTypeID(), -1) << "a type of 0 is sent as null";
        // Each stored file is fetched both in chunks and whole, however it was uploaded, so the
        // two directions need not agree on a chunk size.
        for (const TNullableBlobChunkSize chunk : {TNullableBlobChunkSize(Chunk), TNullableBlobChunkSize()}) {
            int calls = 0;
            const QString temp = Download(stored, chunk, &calls);
            EXPECT_EQ(calls, 1);
            EXPECT_EQ(ReadFile(temp), bytes);
            EXPECT_EQ(QFileInfo(temp).absolutePath(), QFileInfo(fn::GetOrvoInstanceManagedTempFolderName()).absoluteFilePath());
            const QFileDevice::Permissions mode = QFile::permissions(temp);
            // testFlags asks for both owner bits together, while the mask below fails on a single
            // unwanted one.
            EXPECT_TRUE(mode.testFlags(QFileDevice::ReadOwner | QFileDevice::WriteOwner));
            EXPECT_FALSE(mode & (QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther
                                 | QFileDevice::WriteOther | QFileDevice::ExeOther | QFileDevice::ExeOwner))
                << "mode 0600";
            QFile::remove(temp);
        }
    }
}

TEST_F(AttachmentThreadTest, AChunkSizeBelowOneFetchesTheWholeContentInOneStatement)
{
    // 3077 bytes, uploaded in ordinary chunks so that the download's chunk size is the one thing
    // that varies.
    const QByteArray bytes = Pattern(3 * Chunk + 5);
    const TUploadResult up = Upload(WriteFile(QStringLiteral("raw.bin"), bytes), Chunk);
    ASSERT_GT(up.AttachId, 0);
    const IOrvoCustAttachmentPtr stored = Stored(up.AttachId);
    for (const int chunk : {0, -1}) {
        SCOPED_TRACE(chunk);
        int calls = 0;
        const QString temp = Download(stored, chunk, &calls);
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(ReadFile(temp), bytes);
        QFile::remove(temp);
    }
}

// No chunk means no insert, so the id keeps its -1. The counts follow the same rule as for full
// files: 0 chunks + 1 final call, then the commit.
TEST_F(AttachmentThreadTest, AnEmptyFileRunsNoStatementButStillCommits)
{
    const TUploadResult up = Upload(WriteFile(QStringLiteral("empty.bin"), {}), Chunk);
    EXPECT_EQ(up.AttachId, -1);
    EXPECT_EQ(up.AfterExecuteCalls, 1);
    EXPECT_EQ(up.AfterCommitCalls, 1);
    EXPECT_EQ(Rows(), 0);
}

TEST_F(AttachmentThreadTest, EveryCompressionTypeComesBackAsItsSource)
{
    const QByteArray bytes = Pattern(5 * Chunk + 17);
    const QString source = WriteFile(QStringLiteral("offer.pdf"), bytes);
    for (const int type : {1, 2, 3}) {
        SCOPED_TRACE(type);
        // The packing is done here because the worker stores and returns packed bytes. It records
        // the type but leaves compressing and decompressing to its caller.
        const QString packed = GetCompressTypeTempFileName(source, type);
        OrvoCompressionUtils::CompressFile(source, packed, type);
        const TUploadResult up = Upload(packed, Chunk, CustID, type);
        // Upload returns after the worker has finished, so the packed copy is no longer being
        // read.
        QFile::remove(packed);
        ASSERT_GT(up.AttachId, 0);
        const IOrvoCustAttachmentPtr stored = Stored(up.AttachId);
        EXPECT_EQ(stored->GetCompressTypeId(), type);
        const QString temp = Download(stored, Chunk);
        // The temp file's suffix follows the stored compression type, and for type 1 the stored
        // name "offer.pdf".
        EXPECT_EQ(QFileInfo(temp).suffix(), type == 2 ? QStringLiteral("zip") : type == 3 ? QStringLiteral("gz") : QStringLiteral("pdf"));
        const QString plain = FDir.filePath(QStringLiteral("plain%1.pdf").arg(type));
        OrvoCompressionUtils::DecompressFile(temp, plain, type);
        EXPECT_EQ(ReadFile(plain), bytes);
        QFile::remove(temp);
    }
}

TEST_F(AttachmentThreadTest, CancelAtAnAfterExecuteLeavesNoRowAndNoCommit)
{
    // Four chunks, so the interruption requested after the first one still has work to stop.
    const QString raw = WriteFile(QStringLiteral("raw.bin"), Pattern(4 * Chunk));
    int commits = 0;
    TAttachmentUploadThread* self = nullptr;
    TAttachmentUploadThread thread(QStringLiteral("raw.bin"), 0, CustID, QStringLiteral("Offer"), UserID, 1, raw, Chunk,
                                   [&] { ++commits; }, [&] { self->requestInterruption(); });
    self = &thread;
    WaitFor(thread);
    // An id is therefore no proof of a stored attachment: it is set by the first insert and
    // survives the rollback. The commit callback is what tells.
    EXPECT_GT(thread.GetAttachId(), 0) << "the first chunk was stored before the cancel";
    EXPECT_EQ(commits, 0);
    EXPECT_EQ(Rows(), 0);
}

TEST_F(AttachmentThreadTest, AFailedStatementShowsItsMessageAndCallsNothingFurther)
{
    uitest::ModalResponder modal;
    // The expectation must be in place before the upload, as the message appears while Upload is
    // waiting. The text carries the exception's class name on a second line.
    modal.ExpectMessage("Unknown customer 99.\r\nEDatabaseError", ui::ModalResult::mrOk);
    const TUploadResult up = Upload(WriteFile(QStringLiteral("raw.bin"), Pattern(3 * Chunk)), Chunk, 99);
    EXPECT_EQ(up.AfterExecuteCalls, 0);
    EXPECT_EQ(up.AfterCommitCalls, 0);
    EXPECT_EQ(Rows(), 0);
}

// Differs from an empty file, which does get its final callback and its commit. Here neither
// callback runs.
TEST_F(AttachmentThreadTest, ARawFileThatCannotBeOpenedEndsTheUploadSilently)
{
    const TUploadResult up = Upload(FDir.filePath(QStringLiteral("missing.bin")), Chunk);
    EXPECT_EQ(up.AfterExecuteCalls, 0);
    EXPECT_EQ(up.AfterCommitCalls, 0);
    EXPECT_EQ(Rows(), 0);
}

TEST_F(AttachmentThreadTest, AWorkerDestroyedMidTransferRunsNoProcedureAndLeavesNoRow)
{
    const QString raw = WriteFile(QStringLiteral("raw.bin"), Pattern(8 * Chunk));
    int calls = 0;
    {
        // No events are processed: the worker waits for its first
        // after-execute when its owner goes.
        TAttachmentUploadThread thread(QStringLiteral("raw.bin"), 0, CustID, QStringLiteral("Offer"), UserID, 1, raw, Chunk,
                                       [&] { ++calls; }, [&] { ++calls; });
    }
    {
        // An attachment that was never saved is enough, since the worker is destroyed before its
        // callback could run.
        const IOrvoCustAttachmentPtr none = TOrvoDomainObjectFactory::GetInstance().Create<IOrvoCustAttachment>();
        TAttachmentDownloadThread thread(QStringLiteral("x.bin"), *none, Chunk, [&] { ++calls; });
    }
    // Delivers whatever the destroyed workers may have left queued. A callback that outlived its
    // worker would raise the count here.
    QCoreApplication::processEvents();
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(Rows(), 0);
}

} // namespace attachmentthreadtest
