/*
 * Passes addresses, help files and programs to the desktop, asking the matching hook first so that
 * nothing real opens when one is installed. Failing to open an address or find a help file shows a
 * message; a failed program start is only returned as false.
 */
#include "un_ShellOpen.h"
#include "core/system/un_Paths.h"
#include "platform/ui/ui_Modal.h"
#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

bool TShellOpen::OpenURL(const QString& AURL)
{
    if (OpenURLHook)
        return OpenURLHook(AURL);
    // An existing path must become a file URL, or the drive letter of "C:/a.txt" would be read as
    // a scheme.
    const QUrl url = QFileInfo::exists(AURL) ? QUrl::fromLocalFile(AURL) : QUrl(AURL, QUrl::StrictMode);
    if (url.isValid() && QDesktopServices::openUrl(url))
        return true;
    // Without a desktop browser the click would otherwise do nothing at all.
    ui::MessageDlg(QStringLiteral("No program on this computer opens this address; open it in a web browser:\r\n%1").arg(AURL),
                   ui::MsgDlgType::mtWarning, ui::MsgDlgBtn::mbOK);
    return false;
}

bool TShellOpen::StartProgram(const QString& AProgram, const QStringList& AArguments)
{
    if (StartProgramHook)
        return StartProgramHook(AProgram, AArguments);
    return QProcess::startDetached(AProgram, AArguments);
}

bool TShellOpen::OpenHelpFile(const QString& AFileName, const QString& ATopic)
{
    const QString path = TOrvoPaths::ProgramFolder() + QLatin1Char('/') + AFileName;
    // Comes before the existence check, so the hook sees the reference even when the file is
    // absent.
    if (OpenURLHook)
        return OpenURLHook(ATopic.isEmpty() ? path : path + QStringLiteral("::") + ATopic);
    if (!QFileInfo::exists(path)) {
        ui::MessageDlg(QStringLiteral("The help file \"%1\" is not installed with the program.").arg(AFileName),
                       ui::MsgDlgType::mtInformation, ui::MsgDlgBtn::mbOK);
        return false;
    }
    if (ATopic.isEmpty())
        return OpenURL(path);
    // The viewer gets the page as the file address's fragment.
    QUrl url = QUrl::fromLocalFile(path);
    url.setFragment(ATopic);
    if (QDesktopServices::openUrl(url))
        return true;
    // When the address with the fragment is refused, the file is opened without its topic.
    return OpenURL(path);
}
