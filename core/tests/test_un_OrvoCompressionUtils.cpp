/*
 * Checks the gzip and zip helpers in both directions: their output is read back by the helpers
 * themselves and tested by the command-line gzip and unzip, and a file made by gzip is read in
 * turn. SetUp puts the same bytes in FData and in the file FInput, so a round trip ends by
 * comparing an output with FData. Both programs must be installed, or the tool checks fail.
 */
#include "helpers_fixture.h"
#include "core/system/un_OrvoCompressionUtils.h"
#include "core/functions/un_functions.h"
#include <QBuffer>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>

namespace {
// FData is 20 bytes times 40000 plus 300000 noise bytes, 1,100,000 in all. The text lets the size
// check see a gain, while the noise keeps the compressed data large.
class CompressionTest : public HelpersTempRootTest {
protected:
    void SetUp() override
    {
        HelpersTempRootTest::SetUp();
        // compressible text followed by noise, larger than one copy buffer
        FData = QByteArray("line of report text\n").repeated(40000);
        QByteArray noise(300000, Qt::Uninitialized);
        // The fixed seed gives the same noise on each run, so a failure can be repeated.
        QRandomGenerator gen(7);
        for (char& c : noise)
            c = char(gen.bounded(256));
        FData += noise;
        FInput = Root() + "/report.pdf";
        WriteFile(FInput, FData);
    }
    // The standard tool accepts the file (argument list, no shell).
    static int Tool(const QString& program, const QStringList& args)
    {
        QProcess p;
        p.start(program, args);
        // A program that cannot start also ends up here. That, a timeout and a crash all give -1,
        // which cannot be taken for the success code 0.
        if (!p.waitForFinished(30000))
            return -1;
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    }
    static QStringList ZipEntries(const QString& zip)
    {
        QProcess p;
        // -Z1 prints one bare entry name per line. The newline after the last name would leave an
        // empty piece, hence SkipEmptyParts.
        p.start("unzip", {"-Z1", zip});
        p.waitForFinished(30000);
        return QString::fromUtf8(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    }
    QByteArray FData;
    QString FInput;
};
} // namespace

TEST_F(CompressionTest, GzipRoundTripPassesGzipTest)
{
    const QString gz = Root() + "/out.gz";
    const QString back = Root() + "/back.bin";
    OrvoCompressionUtils::ZLibCompressGzipFile(FInput, gz);
    EXPECT_LT(QFileInfo(gz).size(), FData.size());
    EXPECT_EQ(Tool("gzip", {"-t", gz}), 0);
    OrvoCompressionUtils::ZLibDecompressGzipFile(gz, back);
    EXPECT_EQ(ReadFile(back), FData);

    const QString fromBytes = Root() + "/frombytes.bin";
    OrvoCompressionUtils::DecompressGZipBytesToFile(ReadFile(gz), fromBytes);
    EXPECT_EQ(ReadFile(fromBytes), FData);

    // what the standard tool writes reads back too
    const QString toolGz = Root() + "/tool.txt.gz";
    WriteFile(Root() + "/tool.txt", "made by gzip\n");
    ASSERT_EQ(Tool("gzip", {"-k", Root() + "/tool.txt"}), 0);
    OrvoCompressionUtils::ZLibDecompressGzipFile(toolGz, back);
    EXPECT_EQ(ReadFile(back), "made by gzip\n");
}

TEST_F(CompressionTest, DamagedGzipRaises)
{
    const QString gz = Root() + "/out.gz";
    OrvoCompressionUtils::ZLibCompressGzipFile(FInput, gz);
    QByteArray data = ReadFile(gz);
    EXPECT_THROW(OrvoCompressionUtils::DecompressGZipBytesToFile(data.left(data.size() / 2), Root() + "/t"),
                 EZDecompressionError);
    // XOR with a non-zero mask changes a byte whatever it held, so the damage does not depend on
    // the compressor's output.
    data[20] = char(data[20] ^ 0x55);
    data[21] = char(data[21] ^ 0x55);
    EXPECT_THROW(OrvoCompressionUtils::DecompressGZipBytesToFile(data, Root() + "/t"), EZDecompressionError);
    EXPECT_THROW(OrvoCompressionUtils::ZLibDecompressGzipFile(Root() + "/missing.gz", Root() + "/t"),
                 rtl::EStreamError);
}

TEST_F(CompressionTest, ZipFilesRoundTripAndPassUnzipTest)
{
    const QString second = Root() + "/sub/notes.txt";
    QDir().mkpath(Root() + "/sub");
    WriteFile(second, "second entry");
    const QString zip = Root() + "/pack.zip";
    WriteFile(zip, "an older file that is replaced");
    OrvoCompressionUtils::zipUpFiles(zip, {FInput, second});
    EXPECT_EQ(Tool("unzip", {"-t", zip}), 0);
    // Entries follow the order of the list and carry no folder: sub/notes.txt is stored as
    // notes.txt.
    EXPECT_EQ(ZipEntries(zip), (QStringList{"report.pdf", "notes.txt"}));

    const QString out = Root() + "/entry1.txt";
    OrvoCompressionUtils::ZipDecompressFile(1, zip, out);
    EXPECT_EQ(ReadFile(out), "second entry");
    OrvoCompressionUtils::DecompressFile(zip, out, OrvoCompressionUtils::CompressionZip);   // always entry 0
    EXPECT_EQ(ReadFile(out), FData);
    // Entry numbers start at 0, so with two entries 2 is the first one out of range.
    EXPECT_THROW(OrvoCompressionUtils::ZipDecompressFile(2, zip, out), EZipException);

    QBuffer stream;
    stream.open(QIODevice::ReadWrite);
    stream.write("prefix");
    OrvoCompressionUtils::zipUpFilesToStream({second, FInput}, stream);
    // Writing starts at the stream's current position, behind the 6 bytes of "prefix". Cutting
    // those off must leave a complete archive.
    const QByteArray zipBytes = stream.data().mid(6);
    WriteFile(Root() + "/stream.zip", zipBytes);
    EXPECT_EQ(Tool("unzip", {"-t", Root() + "/stream.zip"}), 0);

    QBuffer downloaded;
    downloaded.setData(zipBytes);
    downloaded.open(QIODevice::ReadOnly);
    QBuffer extracted;
    extracted.open(QIODevice::ReadWrite);
    // The files went in as notes, then report, so entry 1 is the report here, the reverse of the
    // archive above.
    OrvoCompressionUtils::ZipDecompressStream(1, downloaded, extracted);
    EXPECT_EQ(extracted.data(), FData);
    EXPECT_THROW(OrvoCompressionUtils::ZipDecompressStream(5, downloaded, extracted), EZipException);
}

TEST_F(CompressionTest, CompressFileByTypeIntoTheInstanceTempFolder)
{
    const QString zipped = OrvoCompressionUtils::CompressFile(FInput, OrvoCompressionUtils::CompressionZip);
    EXPECT_EQ(zipped, fn::GetOrvoInstanceManagedTempFolderName() + "/report.zip");
    EXPECT_EQ(ZipEntries(zipped), QStringList{"report.pdf"});
    // The first report.zip still exists, so the second call has to choose another name instead of
    // overwriting it.
    const QString again = OrvoCompressionUtils::CompressFile(FInput, OrvoCompressionUtils::CompressionZip);
    EXPECT_NE(again, zipped);
    EXPECT_TRUE(again.endsWith(".zip"));

    const QString gz = OrvoCompressionUtils::CompressFile(FInput, OrvoCompressionUtils::CompressionGzip);
    EXPECT_TRUE(gz.endsWith("/report.gz"));
    EXPECT_EQ(Tool("gzip", {"-t", gz}), 0);
    const QString back = Root() + "/back.pdf";
    OrvoCompressionUtils::DecompressFile(gz, back, OrvoCompressionUtils::CompressionGzip);
    EXPECT_EQ(ReadFile(back), FData);
}

TEST_F(CompressionTest, TypeOneCopiesAndUnknownTypesDoNothing)
{
    const QString target = Root() + "/target.pdf";
    WriteFile(target, "keep me");
    // With the target already present, compressing by plain copy raises and keeps its content,
    // whereas decompressing by plain copy replaces it.
    EXPECT_THROW(OrvoCompressionUtils::CompressFile(FInput, target, OrvoCompressionUtils::CompressionNone),
                 rtl::EStreamError);
    EXPECT_EQ(ReadFile(target), "keep me");
    OrvoCompressionUtils::DecompressFile(FInput, target, OrvoCompressionUtils::CompressionNone);
    EXPECT_EQ(ReadFile(target), FData);

    const QString other = Root() + "/other.bin";
    WriteFile(other, "untouched");
    EXPECT_NO_THROW(OrvoCompressionUtils::CompressFile(FInput, other, 9));
    EXPECT_NO_THROW(OrvoCompressionUtils::DecompressFile(FInput, other, 0));
    EXPECT_EQ(ReadFile(other), "untouched");
    // An unknown type returns the name unchanged; type 3 replaces the extension instead of
    // appending to it.
    EXPECT_EQ(OrvoCompressionUtils::GetCompressTypeFileName("/a/b.pdf", 9), "/a/b.pdf");
    EXPECT_EQ(OrvoCompressionUtils::GetCompressTypeFileName("/a/b.pdf", 3), "/a/b.gz");
}
