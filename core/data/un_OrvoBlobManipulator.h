#pragma once
// Moves a large binary value between a stream or file and the database in
// chunks. The event handlers do the database side: the read handler fills the
// chunk stream with the requested slice, the save handler writes the chunk.
// Progress goes through the same events; AbortOperation stops the transfer
// before its next chunk.
#include <QIODevice>
#include <QString>
#include <cstdint>
#include <functional>

class TOrvoBlobManipulator;

// (sender, offset: bytes already read, chunk size, chunk stream to fill, total size)
using TkvxOnStatusReadBlobEvent =
    std::function<void(TOrvoBlobManipulator* Sender, qint64 Offset, qint64 ChunkSize, QIODevice& Chunk, qint64 TotalSize)>;
// (sender, offset: bytes already written, chunk size, the chunk's bytes, total size)
using TkvxOnStatusSaveBlobEvent =
    std::function<void(TOrvoBlobManipulator* Sender, qint64 Offset, qint64 ChunkSize, const char* Chunk, qint64 TotalSize)>;
using TkvxBlobNotifyEvent = std::function<void(TOrvoBlobManipulator* Sender)>;

class TOrvoBlobManipulator {
public:
    static constexpr std::uint32_t MinBufferSize = 8192;
    static constexpr std::uint32_t MaxBufferSize = 8388608;
    static constexpr std::uint32_t DefaultBufferSize = 1048576;

    std::uint32_t GetReadBufferSize() const { return FReadBufferSize; }
    // EOrvoException "Buffer size must be between 8192 and 8388608" outside that range.
    void SetReadBufferSize(std::uint32_t Value);
    std::uint32_t GetWriteBufferSize() const { return FWriteBufferSize; }
    void SetWriteBufferSize(std::uint32_t Value);
    bool GetCancelOperation() const { return FCancelOperation; }

    // Reads ASize bytes into Target, one chunk per OnStatusReadBlob call. A
    // handler that supplies other than the requested slice raises EOrvoException.
    void ReadBlob(QIODevice& Target, qint64 ASize);
    // Reads into memory and, unless cancelled, writes the file.
    void ReadBlob(const QString& FileName, qint64 ASize);
    void SaveBlob(QIODevice& Source);
    void SaveBlob(const QString& FileName);
    void AbortOperation() { FCancelOperation = true; }

    TkvxOnStatusReadBlobEvent OnStatusReadBlob;
    TkvxOnStatusSaveBlobEvent OnStatusSaveBlob;
    TkvxBlobNotifyEvent OnStatusReadBlobComplete;
    TkvxBlobNotifyEvent OnStatusSaveBlobComplete;
    TkvxBlobNotifyEvent OnCancelSaveBlob;

private:
    static void CheckBufferSize(std::uint32_t Value);
    std::uint32_t FReadBufferSize = DefaultBufferSize;
    std::uint32_t FWriteBufferSize = DefaultBufferSize;
    bool FCancelOperation = false;
};
