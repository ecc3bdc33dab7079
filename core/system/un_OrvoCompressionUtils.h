#pragma once
// Zip files (libzip, deflated entries stored under their bare file names) and
// gzip files and buffers (zlib, window bits 31, default level). Compression
// types as the attachment records keep them: 1 none, 2 zip, 3 gzip.
#include "platform/rtl/Exception.h"
#include <QByteArray>
#include <QString>
#include <QStringList>

class QIODevice;

// Damaged or unreadable compressed data.
class EZCompressionError : public rtl::Exception {
public:
    using Exception::Exception;
    QString ClassName() const override { return QStringLiteral("EZCompressionError"); }
};
class EZDecompressionError : public rtl::Exception {
public:
    using Exception::Exception;
    QString ClassName() const override { return QStringLiteral("EZDecompressionError"); }
};
// Zip file errors, an entry index beyond the file among them.
class EZipException : public rtl::Exception {
public:
    using Exception::Exception;
    QString ClassName() const override { return QStringLiteral("EZipException"); }
};

class OrvoCompressionUtils {
public:
    OrvoCompressionUtils() = delete;

    static constexpr int CompressionNone = 1;
    static constexpr int CompressionZip = 2;
    static constexpr int CompressionGzip = 3;
    static constexpr qint64 CopyBufferSize = 1048576;

    static void zipUpFile(const QString& AFileName, const QString& AZipFileName);
    static void zipUpFiles(const QString& AZipFileName, const QStringList& AFileNames);
    // Writes a complete zip file into AStream from its current position.
    static void zipUpFilesToStream(const QStringList& AFileNames, QIODevice& AStream);

    // Type 1 copies (failing when AComprFile exists), 2 zips, 3 gzips; others do nothing.
    static void CompressFile(const QString& AUncompressedFile, const QString& AComprFile, int ACompressionType);
    // Compresses into a free name of the instance temp folder and returns it.
    static QString CompressFile(const QString& AFileName, int ACompressionType);
    // Type 1 copies (replacing), 2 extracts entry 0, 3 un-gzips; others do nothing.
    static void DecompressFile(const QString& AComprFile, const QString& AUncompressedFile, int ACompressionType);

    static void ZipDecompressFile(int ZippedFileIndex, const QString& InputFile, const QString& OutputFile);
    // Reads the whole zip file from DownloadedStream; writes the entry to OutputStream from position 0.
    static void ZipDecompressStream(int ZippedFileIndex, QIODevice& DownloadedStream, QIODevice& OutputStream);

    static void ZLibCompressGzipFile(const QString& InputFile, const QString& OutputFile);
    static void ZLibDecompressGzipFile(const QString& InputFile, const QString& OutputFile);
    static void DecompressGZipBytesToFile(const QByteArray& Bytes, const QString& FileName);

    // The file name with the extension of the compression type ("zip", "gz"; others keep theirs).
    static QString GetCompressTypeFileName(const QString& AFileName, int ACompressionType);
};
