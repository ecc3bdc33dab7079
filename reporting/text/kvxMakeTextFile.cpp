#include "kvxMakeTextFile.h"
#include "un_ReportText.h"
#include "platform/rtl/Exception.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>

void TkvxMakeTextFile::SetFileName(const QString& Value)
{
    const QString folder = QFileInfo(Value).absolutePath();
    if (!QDir(folder).exists())
        throw rtl::Exception(QStringLiteral("Path <") + folder + QStringLiteral("> does not exist."));
    FFileName = Value;
}

void TkvxMakeTextFile::Write(const TNotifyEvent& Before, const QStringList& Part, const TNotifyEvent& After)
{
    if (Before)
        Before(*this);
    FLines += Part;
    if (After)
        After(*this);
}

void TkvxMakeTextFile::WriteHeader() { Write(OnBeforeWriteHeader, FHeader, OnAfterWriteHeader); }
void TkvxMakeTextFile::WriteDetail() { Write(OnBeforeWriteDetail, FDetail, OnAfterWriteDetail); }
void TkvxMakeTextFile::WriteFooter() { Write(OnBeforeWriteFooter, FFooter, OnAfterWriteFooter); }

void TkvxMakeTextFile::SaveToFile()
{
    QString text;
    for (const QString& l : FLines)
        text += l + QStringLiteral("\r\n");
    const QByteArray bytes = AnsiBytes(text);
    QFile f(FFileName);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        throw rtl::EStreamError(QStringLiteral("Cannot create file \"%1\". %2").arg(FFileName, f.errorString()));
}

bool TkvxMakeTextFile::DeleteFile() { return QFile::exists(FFileName) && QFile::remove(FFileName); }

void TkvxMakeTextFile::Execute()
{
    WriteHeader();
    WriteDetail();
    WriteFooter();
    SaveToFile();
}
