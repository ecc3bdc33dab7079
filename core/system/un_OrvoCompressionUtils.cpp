/*
 * Packs files into zip archives with libzip and into gzip data with zlib, and unpacks both. The
 * public methods open the files or wrap the streams and hand over to the helpers at the top:
 * zipAddFiles and zipClose build an archive, zipExtract copies one entry out, and the two gzip
 * functions pump data between devices in blocks of CopyBufferSize. CompressFile and DecompressFile
 * choose among these by type and do the plain copy themselves. An open archive is held by a
 * ZipPtr, so an exception discards it. File and stream trouble surfaces as rtl::EStreamError,
 * libzip trouble mostly as EZipException.
 */
#include "un_OrvoCompressionUtils.h"
#include "core/functions/un_functions.h"
#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <memory>
#include <zip.h>
#include <zlib.h>

namespace {
[[noreturn]] void raiseOpen(const QString& name, const QString& reason)
{
    throw rtl::EStreamError(QStringLiteral("Cannot open file \"%1\". %2").arg(name, reason));
}
[[noreturn]] void raiseCreate(const QString& name, const QString& reason)
{
    throw rtl::EStreamError(QStringLiteral("Cannot create file \"%1\". %2").arg(name, reason));
}
void openForRead(QFile& f)
{
    if (!f.open(QIODevice::ReadOnly))
        raiseOpen(f.fileName(), f.errorString());
}
void openForWrite(QFile& f)
{
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        raiseCreate(f.fileName(), f.errorString());
}
// A short count is taken as failure, not as a partial write to resume. A size of 0 passes, which
// happens when a deflate or inflate call produces no output.
void writeAll(QIODevice& out, const char* data, qint64 size)
{
    if (out.write(data, size) != size)
        throw rtl::EStreamError(QStringLiteral("Stream write error: %1").arg(out.errorString()));
}

// The text belongs to the error object, so it is copied into a QString here; callers may then run
// zip_error_fini.
QString zipErrorText(zip_error_t* err)
{
    return QString::fromLocal8Bit(zip_error_strerror(err));
}
QString zipErrorText(zip_t* za) { return zipErrorText(zip_get_error(za)); }

// Adds the files to an open archive, each deflated under its bare name.
void zipAddFiles(zip_t* za, const QStringList& files)
{
    for (const QString& name : files) {
        QFile probe(name);
        openForRead(probe);      // the usual file error for a missing or unreadable file
        probe.close();
        const QByteArray path = QFile::encodeName(name);
        // Offset 0 and length -1 take the whole file. libzip reads the contents in zip_close, not
        // here, so the files must stay in place until zipClose has returned.
        zip_source_t* src = zip_source_file(za, path.constData(), 0, -1);
        if (!src)
            throw EZipException(zipErrorText(za));
        const QByteArray entry = QFileInfo(name).fileName().toUtf8();
        // Entry names drop the folder, so two files can collide; the later one then replaces the
        // earlier. Adding a/x.txt and then b/x.txt leaves a single entry x.txt with the contents
        // of b/x.txt.
        const zip_int64_t idx = zip_file_add(za, entry.constData(), src, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8);
        if (idx < 0) {
            // The archive takes src over only when zip_file_add succeeds; after a failure it still
            // has to be freed here.
            zip_source_free(src);
            throw EZipException(zipErrorText(za));
        }
        if (zip_set_file_compression(za, zip_uint64_t(idx), ZIP_CM_DEFLATE, 0) < 0)
            throw EZipException(zipErrorText(za));
    }
}

// Drops the archive without writing its changes, so an exception while entries are being added
// leaves the target file unwritten.
struct ZipDiscard {
    void operator()(zip_t* za) const { zip_discard(za); }
};
using ZipPtr = std::unique_ptr<zip_t, ZipDiscard>;

// The sources are read, compressed and written inside zip_close. When that fails the archive stays
// allocated, so za keeps it: the error text is read from it first, and ZipDiscard frees it
// afterwards.
void zipClose(ZipPtr& za)
{
    if (zip_close(za.get()) < 0)
        throw EZipException(zipErrorText(za.get()));
    za.release();   // closed and freed by zip_close
}

// Copies entry `index` of an open archive into `out`.
void zipExtract(zip_t* za, int index, QIODevice& out)
{
    const zip_int64_t count = zip_get_num_entries(za, 0);
    if (index < 0 || index >= count)
        throw EZipException(QStringLiteral("Zip entry index out of range (%1)").arg(index));
    zip_file_t* zf = zip_fopen_index(za, zip_uint64_t(index), 0);
    if (!zf)
        throw EZipException(zipErrorText(za));
    // Closes the entry on every way out, before the caller's ZipPtr discards the archive it
    // belongs to.
    std::unique_ptr<zip_file_t, int (*)(zip_file_t*)> guard(zf, zip_fclose);
    QByteArray buf(OrvoCompressionUtils::CopyBufferSize, Qt::Uninitialized);
    for (;;) {
        // Reading goes on until a count of 0 because libzip compares the entry's CRC at the end of
        // the data; a mismatch arrives as a negative count, like any other damage.
        const zip_int64_t n = zip_fread(zf, buf.data(), zip_uint64_t(buf.size()));
        if (n < 0)
            throw EZDecompressionError(zipErrorText(zip_file_get_error(zf)));
        if (n == 0)
            break;
        writeAll(out, buf.constData(), n);
    }
}

// Feeds each block read to deflate. A read of 0 bytes switches to Z_FINISH, which writes what zlib
// still holds and the gzip trailer, so empty input yields a valid gzip stream of no data.
void gzipCompress(QIODevice& in, QIODevice& out)
{
    z_stream zs{};
    // 31 is 15 + 16: the largest window (32 KiB), with 16 added to get a gzip header and trailer
    // instead of the zlib ones.
    if (deflateInit2(&zs, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 31, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw EZCompressionError(QStringLiteral("zlib: cannot start compression"));
    std::unique_ptr<z_stream, int (*)(z_stream*)> guard(&zs, deflateEnd);
    QByteArray inBuf(OrvoCompressionUtils::CopyBufferSize, Qt::Uninitialized);
    QByteArray outBuf(OrvoCompressionUtils::CopyBufferSize, Qt::Uninitialized);
    int flush = Z_NO_FLUSH;
    do {
        const qint64 n = in.read(inBuf.data(), inBuf.size());
        if (n < 0)
            throw rtl::EStreamError(QStringLiteral("Stream read error: %1").arg(in.errorString()));
        flush = n == 0 ? Z_FINISH : Z_NO_FLUSH;
        zs.next_in = reinterpret_cast<Bytef*>(inBuf.data());
        zs.avail_in = uInt(n);
        // A completely filled output block means deflate may hold more, so it is called again
        // until it leaves room. Only then is the input block used up and inBuf free for the next
        // read.
        do {
            zs.next_out = reinterpret_cast<Bytef*>(outBuf.data());
            zs.avail_out = uInt(outBuf.size());
            // Z_BUF_ERROR is let through: it can come when the previous call filled the output
            // block exactly and nothing is left to write.
            if (deflate(&zs, flush) == Z_STREAM_ERROR)
                throw EZCompressionError(QStringLiteral("zlib: compression error"));
            writeAll(out, outBuf.constData(), outBuf.size() - zs.avail_out);
        } while (zs.avail_out == 0);
    } while (flush != Z_FINISH);
}

// Inflates one or more gzip members into `out`. `ended` lives across input blocks, so a member may
// finish exactly at a block boundary. Bytes after a member are taken as the start of the next one,
// so trailing data that is not gzip raises an error.
void gzipDecompress(QIODevice& in, QIODevice& out)
{
    z_stream zs{};
    if (inflateInit2(&zs, 31) != Z_OK)
        throw EZDecompressionError(QStringLiteral("zlib: cannot start decompression"));
    std::unique_ptr<z_stream, int (*)(z_stream*)> guard(&zs, inflateEnd);
    QByteArray inBuf(OrvoCompressionUtils::CopyBufferSize, Qt::Uninitialized);
    QByteArray outBuf(OrvoCompressionUtils::CopyBufferSize, Qt::Uninitialized);
    bool ended = false;    // at the end of a gzip member
    bool any = false;
    for (;;) {
        const qint64 n = in.read(inBuf.data(), inBuf.size());
        if (n < 0)
            throw rtl::EStreamError(QStringLiteral("Stream read error: %1").arg(in.errorString()));
        if (n == 0)
            break;
        any = true;
        zs.next_in = reinterpret_cast<Bytef*>(inBuf.data());
        zs.avail_in = uInt(n);
        // One input block can expand into many output blocks, so outBuf is emptied and reused
        // until the input is consumed.
        while (zs.avail_in > 0) {
            // The reset waits until more input is there. Done as soon as a member finished, it
            // would clear `ended` for a complete file too, and the check after the loop would
            // reject it.
            if (ended) {
                // gzip allows several members one after the other
                inflateReset(&zs);
                ended = false;
            }
            zs.next_out = reinterpret_cast<Bytef*>(outBuf.data());
            zs.avail_out = uInt(outBuf.size());
            const int rc = inflate(&zs, Z_NO_FLUSH);
            if (rc != Z_OK && rc != Z_STREAM_END && rc != Z_BUF_ERROR)
                throw EZDecompressionError(QStringLiteral("zlib: %1").arg(QString::fromLatin1(zs.msg ? zs.msg : "data error")));
            writeAll(out, outBuf.constData(), outBuf.size() - zs.avail_out);
            if (rc == Z_STREAM_END)
                ended = true;
            else if (rc == Z_BUF_ERROR && zs.avail_out != 0)
                break;
        }
    }
    // Reached with `ended` false when the input was empty or stopped inside a member. The blocks
    // inflated up to then have already been written to `out`.
    if (!any || !ended)
        throw EZDecompressionError(QStringLiteral("zlib: unexpected end of compressed data"));
}
} // namespace

void OrvoCompressionUtils::zipUpFile(const QString& AFileName, const QString& AZipFileName)
{
    zipUpFiles(AZipFileName, {AFileName});
}

void OrvoCompressionUtils::zipUpFiles(const QString& AZipFileName, const QStringList& AFileNames)
{
    int errorp = 0;
    const QByteArray path = QFile::encodeName(AZipFileName);
    // ZIP_TRUNCATE disregards the entries of an existing file, so the archive is built anew and
    // not extended.
    ZipPtr za(zip_open(path.constData(), ZIP_CREATE | ZIP_TRUNCATE, &errorp));
    if (!za) {
        zip_error_t err;
        zip_error_init_with_code(&err, errorp);
        // Copied before zip_error_fini, which frees the text.
        const QString text = zipErrorText(&err);
        zip_error_fini(&err);
        raiseCreate(AZipFileName, text);
    }
    zipAddFiles(za.get(), AFileNames);
    zipClose(za);
    if (AFileNames.isEmpty()) {
        // libzip writes nothing for an empty archive; keep an empty zip file all the same
        QFile f(AZipFileName);
        openForWrite(f);
        static const char emptyZip[22] = {'P', 'K', 5, 6};
        writeAll(f, emptyZip, sizeof emptyZip);
    }
}

void OrvoCompressionUtils::zipUpFilesToStream(const QStringList& AFileNames, QIODevice& AStream)
{
    zip_error_t err;
    zip_error_init(&err);
    // A null buffer of length 0 gives an in-memory source that zip_close fills with the archive.
    zip_source_t* src = zip_source_buffer_create(nullptr, 0, 0, &err);
    if (!src) {
        const QString text = zipErrorText(&err);
        zip_error_fini(&err);
        throw EZipException(text);
    }
    // Frees one reference to src at the end. A successful open hands the original reference to the
    // archive, so zip_source_keep adds the one freed here; after a failed open the original is
    // still the one to free.
    std::unique_ptr<zip_source_t, void (*)(zip_source_t*)> srcGuard(src, zip_source_free);
    ZipPtr za(zip_open_from_source(src, ZIP_TRUNCATE, &err));
    if (!za) {
        const QString text = zipErrorText(&err);
        zip_error_fini(&err);
        throw EZipException(text);
    }
    zip_error_fini(&err);
    zip_source_keep(src);      // kept past zip_close to read the result
    zipAddFiles(za.get(), AFileNames);
    zipClose(za);

    // After zipClose the source holds the finished archive, and opening it starts reading at its
    // first byte. Without entries there is nothing to open, and the bytes of an empty zip are
    // written instead.
    if (zip_source_open(src) < 0) {
        if (AFileNames.isEmpty()) {
            static const char emptyZip[22] = {'P', 'K', 5, 6};
            writeAll(AStream, emptyZip, sizeof emptyZip);
            return;
        }
        throw EZipException(zipErrorText(zip_source_error(src)));
    }
    QByteArray buf(CopyBufferSize, Qt::Uninitialized);
    for (;;) {
        const zip_int64_t n = zip_source_read(src, buf.data(), zip_uint64_t(buf.size()));
        if (n < 0) {
            zip_source_close(src);
            throw EZipException(zipErrorText(zip_source_error(src)));
        }
        if (n == 0)
            break;
        writeAll(AStream, buf.constData(), n);
    }
    zip_source_close(src);
}

QString OrvoCompressionUtils::GetCompressTypeFileName(const QString& AFileName, int ACompressionType)
{
    QString ext;
    if (ACompressionType == CompressionZip)
        ext = QStringLiteral(".zip");
    else if (ACompressionType == CompressionGzip)
        ext = QStringLiteral(".gz");
    else
        return AFileName;
    // Only the bare name is searched for a dot, so dots in folder names stay, and only the last
    // extension is replaced: "/tmp/report.final.txt" with type 2 splits into "/tmp/" and
    // "report.final.txt" and gives "/tmp/report.final.zip".
    const QFileInfo info(AFileName);
    QString name = info.fileName();
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot >= 0)
        name.truncate(dot);
    // Cut by length to keep the folder exactly as the caller wrote it; for a plain "a.txt" it is
    // empty.
    const QString folder = AFileName.left(AFileName.size() - info.fileName().size());
    return folder + name + ext;
}

void OrvoCompressionUtils::CompressFile(const QString& AUncompressedFile, const QString& AComprFile,
                                        int ACompressionType)
{
    switch (ACompressionType) {
    case CompressionNone: {
        QFile src(AUncompressedFile);
        // Opened only so that a missing or unreadable source is reported as such before the target
        // is looked at.
        openForRead(src);
        src.close();
        // QFile::copy does not overwrite, so an existing target would fail anyway; the check gives
        // that case its own message.
        if (QFileInfo::exists(AComprFile))
            raiseCreate(AComprFile, QStringLiteral("The file exists."));
        if (!QFile::copy(AUncompressedFile, AComprFile))
            raiseCreate(AComprFile, src.errorString());
        break;
    }
    case CompressionZip:
        zipUpFile(AUncompressedFile, AComprFile);
        break;
    case CompressionGzip:
        ZLibCompressGzipFile(AUncompressedFile, AComprFile);
        break;
    default:
        break;
    }
}

QString OrvoCompressionUtils::CompressFile(const QString& AFileName, int ACompressionType)
{
    // The extension is swapped before the temp name is requested: for report.txt and type 2 the
    // request is based on report.zip.
    const QString target = fn::GetOrvoManagedTempFileName(GetCompressTypeFileName(AFileName, ACompressionType),
                                                          QStringLiteral("*"));
    CompressFile(AFileName, target, ACompressionType);
    return target;
}

void OrvoCompressionUtils::DecompressFile(const QString& AComprFile, const QString& AUncompressedFile,
                                          int ACompressionType)
{
    switch (ACompressionType) {
    case CompressionNone: {
        QFile src(AComprFile);
        // The source comes first, so a missing one is reported before openForWrite truncates the
        // target.
        openForRead(src);
        QFile dst(AUncompressedFile);
        openForWrite(dst);
        QByteArray buf(CopyBufferSize, Qt::Uninitialized);
        for (qint64 n; (n = src.read(buf.data(), buf.size())) > 0;)
            writeAll(dst, buf.constData(), n);
        break;
    }
    case CompressionZip:
        // Takes the first entry, which is the only one in an archive made by zipUpFile.
        ZipDecompressFile(0, AComprFile, AUncompressedFile);
        break;
    case CompressionGzip:
        ZLibDecompressGzipFile(AComprFile, AUncompressedFile);
        break;
    default:
        break;
    }
}

void OrvoCompressionUtils::ZipDecompressFile(int ZippedFileIndex, const QString& InputFile, const QString& OutputFile)
{
    int errorp = 0;
    const QByteArray path = QFile::encodeName(InputFile);
    ZipPtr za(zip_open(path.constData(), ZIP_RDONLY, &errorp));
    if (!za) {
        zip_error_t err;
        zip_error_init_with_code(&err, errorp);
        const QString text = zipErrorText(&err);
        zip_error_fini(&err);
        raiseOpen(InputFile, text);
    }
    // zipExtract checks the index too, but here a bad one is reported before openForWrite creates
    // or truncates OutputFile.
    const zip_int64_t count = zip_get_num_entries(za.get(), 0);
    if (ZippedFileIndex < 0 || ZippedFileIndex >= count)
        throw EZipException(QStringLiteral("Zip entry index out of range (%1)").arg(ZippedFileIndex));
    QFile out(OutputFile);
    openForWrite(out);
    zipExtract(za.get(), ZippedFileIndex, out);
}

void OrvoCompressionUtils::ZipDecompressStream(int ZippedFileIndex, QIODevice& DownloadedStream,
                                               QIODevice& OutputStream)
{
    // A stream that has just been written stands at its end, hence the rewind. A sequential device
    // cannot seek and is read from where it is.
    if (!DownloadedStream.isSequential())
        DownloadedStream.seek(0);
    const QByteArray data = DownloadedStream.readAll();
    zip_error_t err;
    zip_error_init(&err);
    // The 0 leaves ownership of the buffer here, and libzip reads straight from it. `data` must
    // therefore outlive `za`, which its earlier declaration ensures.
    zip_source_t* src = zip_source_buffer_create(data.constData(), zip_uint64_t(data.size()), 0, &err);
    if (!src) {
        const QString text = zipErrorText(&err);
        zip_error_fini(&err);
        throw EZipException(text);
    }
    ZipPtr za(zip_open_from_source(src, ZIP_RDONLY, &err));
    if (!za) {
        // A failed open does not take src over, so it is freed here; after a successful one `za`
        // owns it.
        zip_source_free(src);
        const QString text = zipErrorText(&err);
        zip_error_fini(&err);
        throw EZipException(text);
    }
    zip_error_fini(&err);
    if (!OutputStream.isSequential())
        OutputStream.seek(0);
    zipExtract(za.get(), ZippedFileIndex, OutputStream);
}

void OrvoCompressionUtils::ZLibCompressGzipFile(const QString& InputFile, const QString& OutputFile)
{
    QFile in(InputFile);
    openForRead(in);
    QFile out(OutputFile);
    openForWrite(out);
    gzipCompress(in, out);
}

void OrvoCompressionUtils::ZLibDecompressGzipFile(const QString& InputFile, const QString& OutputFile)
{
    QFile in(InputFile);
    openForRead(in);
    QFile out(OutputFile);
    openForWrite(out);
    gzipDecompress(in, out);
}

void OrvoCompressionUtils::DecompressGZipBytesToFile(const QByteArray& Bytes, const QString& FileName)
{
    // The buffer lets the bytes take the same path as a file. Empty Bytes raise the unexpected-end
    // error, at which point FileName has already been created.
    QBuffer in;
    in.setData(Bytes);
    in.open(QIODevice::ReadOnly);
    QFile out(FileName);
    openForWrite(out);
    gzipDecompress(in, out);
}
