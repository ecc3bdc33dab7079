#include "un_ShellOpen.h"
#include "core/system/un_Paths.h"
#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

bool TShellOpen::OpenURL(const QString& AURL)
{
    if (OpenURLHook)
        return OpenURLHook(AURL);
    const QUrl url = QFileInfo::exists(AURL) ? QUrl::fromLocalFile(AURL) : QUrl(AURL, QUrl::StrictMode);
    return url.isValid() && QDesktopServices::openUrl(url);
}

bool TShellOpen::StartProgram(const QString& AProgram, const QStringList& AArguments)
{
    if (StartProgramHook)
        return StartProgramHook(AProgram, AArguments);
    return QProcess::startDetached(AProgram, AArguments);
}

bool TShellOpen::OpenHelpFile(const QString& AFileName)
{
    return OpenURL(TOrvoPaths::ProgramFolder() + QLatin1Char('/') + AFileName);
}
