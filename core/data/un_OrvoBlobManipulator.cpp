/*
 * Cuts a transfer into slices and hands each one to an event handler, which does the database
 * side. Reading asks the handler to fill a memory buffer and then writes that to the target;
 * saving reads the source and passes the bytes on. The file overloads wrap the stream ones. Both
 * directions share the cancel flag, which is cleared at the start and tested before each slice.
 */
#include "un_OrvoBlobManipulator.h"
#include "core/domain/un_Exceptions.h"
#include "platform/rtl/Format.h"
#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QSaveFile>

void TOrvoBlobManipulator::CheckBufferSize(std::uint32_t Value)
{
    if (Value < MinBufferSize || Value > MaxBufferSize)
        throw EOrvoException(rtl::Format(QStringLiteral("Buffer size must be between %u and %u"),
                                         {qulonglong(MinBufferSize), qulonglong(MaxBufferSize)}));
}

void TOrvoBlobManipulator::SetReadBufferSize(std::uint32_t Value)
{
    CheckBufferSize(Value);
    FReadBufferSize = Value;
}

void TOrvoBlobManipulator::SetWriteBufferSize(std::uint32_t Value)
{
    CheckBufferSize(Value);
    FWriteBufferSize = Value;
}

void TOrvoBlobManipulator::ReadBlob(QIODevice& Target, qint64 ASize)
{
    // An abort requested before the transfer starts is forgotten here; it has to come from a
    // handler while the loop runs.
    FCancelOperation = false;
    QByteArray bytes;
    QBuffer chunk(&bytes);
    qint64 offset = 0;
    // The end test uses the target's position while slices are counted from zero, so the target
    // should start at position 0.
    while (Target.pos() < ASize) {
        if (FCancelOperation)
            return;
        const qint64 remaining = ASize - offset;
        // With the default buffer and 2500000 bytes the slices are 1048576, 1048576 and 402848.
        const qint64 chunkSize = remaining < qint64(FReadBufferSize) ? remaining : qint64(FReadBufferSize);
        if (chunkSize <= 0)
            break;
        // Reopening over an emptied array puts the handler at position 0, so its bytes do not
        // follow the previous slice.
        chunk.close();
        bytes.clear();
        chunk.open(QIODevice::ReadWrite);
        if (OnStatusReadBlob)
            OnStatusReadBlob(this, offset, chunkSize, chunk, ASize);
        // A short or long slice would misplace every later byte, and an empty
        // one would never reach the end.
        if (bytes.size() != chunkSize)
            throw EOrvoException(rtl::Format(QStringLiteral("ReadBlob: %d bytes were supplied at offset %d, %d expected"),
                                             {qlonglong(bytes.size()), offset, chunkSize}));
        if (Target.write(bytes) != bytes.size())
            throw rtl::EStreamError(QStringLiteral("ReadBlob: writing the target failed. %1").arg(Target.errorString()));
        offset += chunkSize;
    }
    if (OnStatusReadBlobComplete)
        OnStatusReadBlobComplete(this);
}

void TOrvoBlobManipulator::ReadBlob(const QString& FileName, qint64 ASize)
{
    QByteArray bytes;
    QBuffer memory(&bytes);
    memory.open(QIODevice::ReadWrite);
    ReadBlob(memory, ASize);
    if (FCancelOperation)
        return;
    // QSaveFile replaces the named file only on commit, so a failed write leaves an existing file
    // as it was.
    QSaveFile file(FileName);
    if (!file.open(QIODevice::WriteOnly))
        throw rtl::EStreamError(QStringLiteral("Cannot create file \"%1\". %2").arg(FileName, file.errorString()));
    if (file.write(bytes) != bytes.size() || !file.commit())
        throw rtl::EStreamError(QStringLiteral("Error writing file \"%1\". %2").arg(FileName, file.errorString()));
}

void TOrvoBlobManipulator::SaveBlob(QIODevice& Source)
{
    FCancelOperation = false;
    QByteArray buffer(qsizetype(FWriteBufferSize), Qt::Uninitialized);
    qint64 offset = 0;
    const qint64 total = Source.size();
    while (Source.pos() < total) {
        if (FCancelOperation) {
            if (OnCancelSaveBlob)
                OnCancelSaveBlob(this);
            return;
        }
        const qint64 count = Source.read(buffer.data(), buffer.size());
        // A read of nothing before the end is treated as an error, as the position would not move
        // and the loop would not finish.
        if (count <= 0)
            throw rtl::EStreamError(QStringLiteral("SaveBlob: reading the source failed. %1").arg(Source.errorString()));
        if (OnStatusSaveBlob)
            OnStatusSaveBlob(this, offset, count, buffer.constData(), total);
        if (count < buffer.size())
            buffer.truncate(qsizetype(count));
        offset += count;
    }
    buffer.clear();
    if (OnStatusSaveBlobComplete)
        OnStatusSaveBlobComplete(this);
}

void TOrvoBlobManipulator::SaveBlob(const QString& FileName)
{
    QFile file(FileName);
    if (!file.open(QIODevice::ReadOnly))
        throw rtl::EStreamError(QStringLiteral("Cannot open file \"%1\". %2").arg(FileName, file.errorString()));
    SaveBlob(file);
}
