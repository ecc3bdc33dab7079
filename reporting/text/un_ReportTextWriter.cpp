/*
 * Collects encoded lines in one buffer and passes it to the file whenever it reaches the piece
 * size, with Close writing the rest.
 */
#include "un_ReportTextWriter.h"
#include "platform/rtl/AnsiText.h"
#include "platform/rtl/Exception.h"

namespace {
// Bytes held before they are written.
constexpr qsizetype PieceBytes = 1 << 16;
} // namespace

TReportTextWriter::TReportTextWriter(const QString& FileName) : FFile(FileName)
{
    if (!FFile.open(QIODevice::WriteOnly | QIODevice::Truncate))
        Fail();
    // The extra room lets a line run past the limit without a reallocation.
    FPending.reserve(PieceBytes + 1024);
}

void TReportTextWriter::Fail()
{
    throw rtl::EStreamError(QStringLiteral("Cannot create file \"%1\". %2").arg(FFile.fileName(), FFile.errorString()));
}

void TReportTextWriter::WriteLine(const QString& Line)
{
    rtl::AppendAnsiBytes(FPending, Line);
    FPending += "\r\n";
    if (FPending.size() >= PieceBytes)
        Flush();
}

void TReportTextWriter::WriteLines(const QStringList& Lines)
{
    for (const QString& l : Lines)
        WriteLine(l);
}

void TReportTextWriter::Flush()
{
    if (FPending.isEmpty())
        return;
    // A short write counts as a failure too.
    if (FFile.write(FPending) != FPending.size())
        Fail();
    FPending.resize(0);   // keeps its room
}

void TReportTextWriter::Close()
{
    Flush();
    // QFile buffers as well, so flushing here brings a late disk error out as an exception before
    // the close.
    if (!FFile.flush())
        Fail();
    FFile.close();
}
