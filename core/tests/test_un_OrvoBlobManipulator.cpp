/*
 * Checks the object that moves large binary values in chunks between a stream or file and handlers
 * supplied by the caller. Saving reads the source and passes each chunk to a handler; reading asks
 * a handler to fill each chunk until the announced total is reached. The manipulator knows nothing
 * of the database: the last test connects it to one through two stored procedures. Buffer limits,
 * cancelling from inside a handler and a handler that delivers too little are covered as well.
 */
#include "dbproc_fixture.h"
#include "core/domain/un_Exceptions.h"
#include "core/data/un_OrvoBlobManipulator.h"
#include <QBuffer>
#include <QTemporaryDir>

namespace {

// The numbers passed to one save handler call, kept so they can be checked after the transfer.
struct Call {
    qint64 Offset, Size, Total;
};

// Repeatable test data. With i * 31 alone the bytes would repeat every 256, making every 8192-byte
// chunk alike; adding i / 7 stretches the period to 896. That divides neither 8192 nor 1048576, so
// neighbouring chunks differ and swapping them would show.
QByteArray Pattern(qint64 size)
{
    QByteArray b(qsizetype(size), Qt::Uninitialized);
    for (qsizetype i = 0; i < b.size(); ++i)
        b[i] = char((i * 31 + i / 7) & 0xff);
    return b;
}

TEST(OrvoBlobManipulator, SaveCallsOnePerBufferWithOffsets)
{
    const QByteArray data = Pattern(2621440);   // 2.5 MB
    QBuffer source;
    source.setData(data);
    source.open(QIODevice::ReadOnly);
    TOrvoBlobManipulator m;
    std::vector<Call> calls;
    QByteArray written;
    bool complete = false;
    m.OnStatusSaveBlob = [&](TOrvoBlobManipulator*, qint64 offset, qint64 size, const char* bytes, qint64 total) {
        calls.push_back({offset, size, total});
        // The bytes are copied during the call, so the test does not depend on the buffer staying
        // valid afterwards.
        written.append(bytes, qsizetype(size));
    };
    m.OnStatusSaveBlobComplete = [&](TOrvoBlobManipulator*) { complete = true; };
    // No buffer size was set, so the default of 1048576 applies: two full chunks, then 2621440 -
    // 2097152 = 524288 bytes.
    m.SaveBlob(source);
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].Offset, 0);
    EXPECT_EQ(calls[1].Offset, 1048576);
    EXPECT_EQ(calls[2].Offset, 2097152);
    EXPECT_EQ(calls[1].Size, 1048576);
    EXPECT_EQ(calls[2].Size, 2621440 - 2097152);
    EXPECT_EQ(calls[2].Total, 2621440);
    EXPECT_EQ(written, data);
    EXPECT_TRUE(complete);
}

TEST(OrvoBlobManipulator, BufferSizesOutsideTheRangeAreRefused)
{
    TOrvoBlobManipulator m;
    // One size below the range and one above it. Both setters share the limits, and the limits
    // themselves are allowed, as the two calls after the loop show.
    for (std::uint32_t bad : {4096u, 16777216u}) {
        try {
            m.SetReadBufferSize(bad);
            FAIL() << bad;
        } catch (const EOrvoException& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("Buffer size must be between 8192 and 8388608"));
        }
        EXPECT_THROW(m.SetWriteBufferSize(bad), EOrvoException);
    }
    m.SetReadBufferSize(8192);
    m.SetWriteBufferSize(8388608);
    EXPECT_EQ(m.GetReadBufferSize(), 8192u);
    EXPECT_EQ(m.GetWriteBufferSize(), 8388608u);
}

TEST(OrvoBlobManipulator, CancelStopsBeforeTheNextChunk)
{
    QBuffer source;
    source.setData(Pattern(100000));
    source.open(QIODevice::ReadOnly);
    TOrvoBlobManipulator m;
    m.SetWriteBufferSize(8192);
    int saves = 0, cancels = 0, completes = 0;
    m.OnStatusSaveBlob = [&](TOrvoBlobManipulator* s, qint64, qint64, const char*, qint64) {
        // The abort is requested from inside the second call and takes effect when the next chunk
        // is due. The 100000 bytes would otherwise need 13 calls.
        if (++saves == 2)
            s->AbortOperation();
    };
    m.OnCancelSaveBlob = [&](TOrvoBlobManipulator*) { ++cancels; };
    m.OnStatusSaveBlobComplete = [&](TOrvoBlobManipulator*) { ++completes; };
    m.SaveBlob(source);
    EXPECT_EQ(saves, 2);
    EXPECT_EQ(cancels, 1);
    // A cancelled save reports through the cancel handler alone; the completion handler is not
    // called as well.
    EXPECT_EQ(completes, 0);

    // A cancelled read writes no file.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("never"));
    m.SetReadBufferSize(8192);
    m.OnStatusReadBlob = [](TOrvoBlobManipulator* s, qint64, qint64 size, QIODevice& chunk, qint64) {
        chunk.write(QByteArray(qsizetype(size), 'x'));
        // The first chunk is delivered in full before the abort. At 8192 bytes per chunk, 20000
        // bytes would take three, so the transfer stops partway.
        s->AbortOperation();
    };
    m.ReadBlob(path, 20000);
    EXPECT_FALSE(QFile::exists(path));
}

TEST(OrvoBlobManipulator, AReadHandlerThatSuppliesTooLittleRaisesInsteadOfLooping)
{
    QBuffer target;
    target.open(QIODevice::ReadWrite);
    TOrvoBlobManipulator m;
    // This handler writes nothing, so the transfer could not advance towards its 100 bytes; the
    // shortfall has to end in an exception.
    m.OnStatusReadBlob = [](TOrvoBlobManipulator*, qint64, qint64, QIODevice&, qint64) {};
    EXPECT_THROW(m.ReadBlob(target, 100), EOrvoException);
    // The target position has not moved, so the failed chunk did not reach the stream.
    EXPECT_EQ(target.pos(), 0);
}

class BlobRoundTripTest : public DbprocDatabaseTest {};

// Saves a file into the database in chunks and reads it back in chunks of another size.
TEST_F(BlobRoundTripTest, ChunkedTransferThroughProcedures)
{
    // The static initialiser runs once per process, so repeating the test does not register the
    // procedures again.
    static const bool registered = [] {
        dbengine::RegisterProcedure(
            QStringLiteral("dbo.spTestBlobAppendChunk"),
            {dbengine::In(QStringLiteral("@ID"), db::FieldType::Integer),
             dbengine::In(QStringLiteral("@Chunk"), db::FieldType::Blob)},
            [](dbengine::ProcContext& c) {
                // Reads the stored value, adds the chunk at its end and writes the whole back. No
                // offset is passed, so chunks have to arrive in order.
                QByteArray data = c.Scalar(QStringLiteral("select Data from dbo.Attachment where ID = :ID")).toByteArray();
                data.append(c.Arg(QStringLiteral("@Chunk")).toByteArray());
                c.Exec(QStringLiteral("update dbo.Attachment set Data = ? where ID = ?"), {data, c.ArgInt(QStringLiteral("@ID"))});
            });
        dbengine::RegisterProcedure(
            QStringLiteral("dbo.spTestBlobReadChunk"),
            {dbengine::In(QStringLiteral("@ID"), db::FieldType::Integer),
             dbengine::In(QStringLiteral("@Offset"), db::FieldType::LargeInt),
             dbengine::In(QStringLiteral("@Size"), db::FieldType::Integer)},
            [](dbengine::ProcContext& c) {
                // substr counts from 1 while offsets start at 0, hence the + 1: offset 8192 begins
                // at the 8193rd byte.
                c.Select(QStringLiteral("select substr(Data, :Offset + 1, :Size) as Chunk from dbo.Attachment where ID = :ID"),
                         {}, {{QStringLiteral("Chunk"), db::FieldType::Blob}});
            });
        return true;
    }();
    ASSERT_TRUE(registered);
    Main->ExecSQL(QStringLiteral("create table dbo.Attachment (ID INTEGER PRIMARY KEY, Data BLOB)"));
    // The append procedure only updates, so the row has to exist first. It starts with an empty
    // value for the chunks to be added to.
    Main->ExecSQL(QStringLiteral("insert into dbo.Attachment (ID, Data) values (1, x'')"));

    QTemporaryDir dir;
    const QString in = dir.filePath(QStringLiteral("in.bin")), out = dir.filePath(QStringLiteral("out.bin"));
    const QByteArray data = Pattern(100000);
    {
        // The inner scope closes the file, which flushes it before SaveBlob opens the same path.
        QFile f(in);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(data);
    }
    TOrvoBlobManipulator m;
    // The two sizes differ on purpose of the check: 100000 bytes are saved in four chunks, 30000
    // three times and then 10000, and read back along other boundaries.
    m.SetWriteBufferSize(30000);
    m.SetReadBufferSize(8192);
    db::StoredProc append(Main);
    append.SetStoredProcName(QStringLiteral("dbo.spTestBlobAppendChunk"));
    m.OnStatusSaveBlob = [&](TOrvoBlobManipulator*, qint64, qint64 size, const char* bytes, qint64) {
        // The parameters are set first; the closing "$Exec" entry, which has no value, then runs
        // the procedure.
        dbproc::PutParam(append)(QStringLiteral("@ID"), 1)(QStringLiteral("@Chunk"), QByteArray(bytes, qsizetype(size)))(
            QStringLiteral("$Exec"), {});
    };
    // All the chunks are appended within one transaction, so they are committed together.
    dbproc::DoInTransaction(*Main, [&] { m.SaveBlob(in); });
    EXPECT_EQ(Scalar(QStringLiteral("select length(Data) from dbo.Attachment where ID = 1")).toInt(), data.size());

    db::StoredProc read(Main);
    read.SetStoredProcName(QStringLiteral("dbo.spTestBlobReadChunk"));
    int reads = 0;
    m.OnStatusReadBlob = [&](TOrvoBlobManipulator*, qint64 offset, qint64 size, QIODevice& chunk, qint64) {
        ++reads;
        dbproc::PutParam(read)(QStringLiteral("@ID"), 1)(QStringLiteral("@Offset"), offset)(QStringLiteral("@Size"),
                                                                                           int(size))(QStringLiteral("$Exec"), {});
        // The procedure returns the bytes from the given offset, and the handler has to put them
        // into the chunk itself; fewer than requested would raise, as tested above.
        chunk.write(read.FieldByName(QStringLiteral("Chunk")).AsBytes());
    };
    // The caller passes the total size, which decides how many chunks are requested: 12 * 8192 =
    // 98304, leaving 1696 bytes for the thirteenth.
    m.ReadBlob(out, data.size());
    EXPECT_EQ(reads, 13);   // 12 full chunks of 8192 and the rest
    QFile f(out);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), data);
}

} // namespace
