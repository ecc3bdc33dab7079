/*
 * Runs each part through the same three steps, handler, append, handler, and gathers the lines in
 * memory until the save writes them all.
 */
#include "kvxMakeTextFile.h"
#include "un_ReportTextWriter.h"
#include "platform/rtl/Exception.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>

void TkvxMakeTextFile::SetFileName(const QString& Value)
{
    // A relative name is resolved against the current directory. The check comes before the
    // assignment, so a refused name leaves the former one in place.
    const QString folder = QFileInfo(Value).absolutePath();
    if (!QDir(folder).exists())
        throw rtl::Exception(QStringLiteral("Path <") + folder + QStringLiteral("> does not exist."));
    FFileName = Value;
}

void TkvxMakeTextFile::Write(const TNotifyEvent& Before, const QStringList& Part, const TNotifyEvent& After)
{
    if (Before)
        Before(*this);
    // Part refers to the member list itself, so lines the Before handler adds to that part are
    // still included.
    FLines += Part;
    if (After)
        After(*this);
}

void TkvxMakeTextFile::WriteHeader() { Write(OnBeforeWriteHeader, FHeader, OnAfterWriteHeader); }
void TkvxMakeTextFile::WriteDetail() { Write(OnBeforeWriteDetail, FDetail, OnAfterWriteDetail); }
void TkvxMakeTextFile::WriteFooter() { Write(OnBeforeWriteFooter, FFooter, OnAfterWriteFooter); }

void TkvxMakeTextFile::SaveToFile()
{
    TReportTextWriter out(FFileName);
    out.WriteLines(FLines);
    out.Close();
}

bool TkvxMakeTextFile::DeleteFile() { return QFile::exists(FFileName) && QFile::remove(FFileName); }

void TkvxMakeTextFile::Execute()
{
    WriteHeader();
    WriteDetail();
    WriteFooter();
    SaveToFile();
}
