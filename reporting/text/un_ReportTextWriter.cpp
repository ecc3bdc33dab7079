#include "un_ReportTextWriter.h"
#include "un_ReportText.h"
#include "platform/rtl/Exception.h"

namespace {
// Characters held before they are encoded and written.
constexpr qsizetype PieceChars = 1 << 15;
} // namespace

TReportTextWriter::TReportTextWriter(const QString& FileName) : FFile(FileName)
{
    if (!FFile.open(QIODevice::WriteOnly | QIODevice::Truncate))
        Fail();
    FPending.reserve(PieceChars + 512);
}

void TReportTextWriter::Fail()
{
    throw rtl::EStreamError(QStringLiteral("Cannot create file \"%1\". %2").arg(FFile.fileName(), FFile.errorString()));
}

void TReportTextWriter::WriteLine(const QString& Line)
{
    FPending += Line;
    FPending += QLatin1String("\r\n");
    if (FPending.size() >= PieceChars)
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
    const QByteArray bytes = AnsiBytes(FPending);
    if (FFile.write(bytes) != bytes.size())
        Fail();
    FPending.clear();
}

void TReportTextWriter::Close()
{
    Flush();
    if (!FFile.flush())
        Fail();
    FFile.close();
}
