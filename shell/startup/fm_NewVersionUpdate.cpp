/*
 * Carries out the update on the window's own thread: the Update action makes a temporary file, a
 * blocking transfer fills it, its hash is compared with the announced one, and only then is it
 * run. libcurl's callbacks lead back into Progress, which pumps the event loop so that the window
 * repaints and Cancel is heard during the transfer. FDownloading and Cancelled tie these together:
 * Cancel closes an idle dialog but only leaves a mark on a busy one. Failing to make the file ends
 * the action early, while later failures are shown and then join the path that closes the client.
 */
#include "fm_NewVersionUpdate.h"
#include "core/domain/un_Exceptions.h"
#include "core/functions/un_HelperSeams.h"
#include "core/session/un_InstallConfig.h"
#include "core/system/un_Paths.h"
#include "core/functions/un_functions.h"
#include "platform/rtl/Exception.h"
#include "platform/ui/ui_Layout.h"
#include "platform/ui/ui_Modal.h"
#include "un_Application.h"
#include "shell/base/un_ShellOpen.h"
#include "platform/ui/ui_Boundary.h"
#include <QAction>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QUrl>
#include <curl/curl.h>

TUpdateServer TUpdateServer::FromConfiguration()
{
    // Port and ReadTimeOutMs keep their defaults of 21 and 60000. An empty host is not refused
    // here but in FtpDownload.
    TUpdateServer s;
    s.Host = TInstallConfig::Value(QStringLiteral("Update/FtpHost"), TInstallConfig::Value(QStringLiteral("Update/Host")));
    s.UserName = TInstallConfig::Value(QStringLiteral("Update/FtpUserName"));
    s.Password = TInstallConfig::Value(QStringLiteral("Update/FtpPassword"));
    return s;
}

TfmNewVersionUpdate::TfmNewVersionUpdate(QWidget* AOwner) : TfmBasic(AOwner)
{
    setObjectName(QStringLiteral("fmNewVersionUpdate"));
    setWindowTitle(QStringLiteral("New version"));
    actGetUpdate = new QAction(QStringLiteral("Update"), this);
    actGetUpdate->setToolTip(QStringLiteral("Download the update"));
    ui::Connect(actGetUpdate, &QAction::triggered, this, &TfmNewVersionUpdate::actGetUpdateExecute);
    actCancelDownload = new QAction(QStringLiteral("Cancel"), this);
    actCancelDownload->setToolTip(QStringLiteral("Cancel download"));
    actCancelDownload->setShortcut(QKeySequence(QStringLiteral("Alt+F4")));
    // The button only triggers the action through a lambda, so the window itself must hold the
    // action for its shortcut to work.
    addAction(actCancelDownload);
    ui::Connect(actCancelDownload, &QAction::triggered, this, &TfmNewVersionUpdate::actCancelDownloadExecute);

    using namespace ui::layout;
    Column{Label{&lblNewVersion, nullptr, "A new version of The Orvo is available."},
           Label{&lblOptional, nullptr, "If you would like to upgrade to the latest version, please select ''Update'' below."},
           Label{&lblForced, nullptr, "The old version may not be used anymore."},
           Memo{&memNote, nullptr}.ReadOnly().Text("Please Note:\n * You must be connected to the Vosk VPN for this to work.\n"
                                                   " * After \"Update\" the Orvo installer will be downloaded and run."),
           Widget{&ProgressBar, nullptr}.Setup([](QProgressBar& Bar) { Bar.setValue(0); }),
           Row{Stretch(),
               Button{&btnUpdate, nullptr, actGetUpdate->text(), [this] { actGetUpdate->trigger(); }}
                   .Hint(actGetUpdate->toolTip())
                   .Default(),
               Button{&btnCancel, nullptr, actCancelDownload->text(), [this] { actCancelDownload->trigger(); }}
                   .Hint(actCancelDownload->toolTip())}}
        .AttachTo(this);
    // Must follow the layout, which fills the two label pointers SetForced dereferences.
    SetForced(false);
}

void TfmNewVersionUpdate::SetForced(bool Value)
{
    FForced = Value;
    lblForced->setVisible(Value);
    lblOptional->setVisible(!Value);
}

void TfmNewVersionUpdate::actCancelDownloadExecute()
{
    // While a transfer runs the dialog has to stay, because actGetUpdateExecute is still working
    // on it further up the stack; Progress picks the flag up instead.
    Cancelled = true;
    if (!FDownloading)
        ui::CloseModal(*this, ui::ModalResult::mrCancel);
}

void TfmNewVersionUpdate::Progress(std::int64_t AReceived, std::int64_t ATotal)
{
    // The transfer blocks this thread, so clicks and repaints are handled only here.
    QCoreApplication::processEvents();
    // The bar counts in int, so larger sizes are capped: a total of 3000000000 gives a maximum of
    // 2147483647. An unknown total (0) leaves the maximum as it was.
    if (ATotal > 0 && ProgressBar->maximum() != int(std::min<std::int64_t>(ATotal, INT_MAX)))
        ProgressBar->setMaximum(int(std::min<std::int64_t>(ATotal, INT_MAX)));
    ProgressBar->setValue(int(std::min<std::int64_t>(AReceived, ProgressBar->maximum())));
    // The transfer goes on; only the dialog's result changes.
    if (Cancelled)
        setResult(int(ui::ModalResult::mrCancel));
}

// Reads the file through to its end and returns 64 lower-case hex digits, the form the caller
// compares with.
QString TfmNewVersionUpdate::FileSha256(const QString& AFileName)
{
    QFile f(AFileName);
    if (!f.open(QIODevice::ReadOnly))
        throw rtl::EStreamError(QStringLiteral("Cannot open file \"%1\". %2").arg(AFileName, f.errorString()));
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(&f);
    return QString::fromLatin1(hash.result().toHex());
}

void TfmNewVersionUpdate::actGetUpdateExecute()
{
    // Provisional: a cancel during the transfer changes it in Progress, and the final CloseModal
    // sets the result that counts.
    setResult(int(ui::ModalResult::mrOk));
    QString target;
    QFile sink;
    try {
        // A fresh name in the private instance temp folder, created empty.
        QString folder = fn::GetOrvoInstanceManagedTempFolderName();
        // Without an instance folder the user's general temp folder serves.
        if (folder.isEmpty())
            folder = TOrvoPaths::UserTempFolder();
        target = fn::GetTmpFileName(folder + QLatin1Char('/'), QStringLiteral("duPRAVELO_update"), QStringLiteral(".exe"));
        sink.setFileName(target);
        if (!sink.open(QIODevice::WriteOnly | QIODevice::Truncate))
            throw rtl::EStreamError(QStringLiteral("Cannot create file \"%1\". %2").arg(target, sink.errorString()));
    } catch (...) {
        // Nothing was fetched yet: the client stays open and the dialog ends with OK.
        TOrvoApplication::HandleCurrentException();
        ui::CloseModal(*this, ui::ModalResult::mrOk);
        return;
    }

    // From the connection attempt on the client closes whatever happens: the
    // installer replaces it, or the old version is not to be used on.
    FDownloading = true;
    try {
        ProgressBar->setValue(0);
        // The conditional yields a temporary std::function, which the const reference keeps alive
        // to the end of the block.
        const auto& download = Downloader ? Downloader : FtpDownload;
        download(TUpdateServer::FromConfiguration(), QString::fromLatin1(RemoteFileName), sink,
                 [this](std::int64_t r, std::int64_t t) { Progress(r, t); });
        // Closing flushes QFile's buffer, so the hash below sees the whole file; Linux also
        // refuses to run a file that is still open for writing.
        sink.close();
        ProgressBar->setValue(0);
        // Started only when it is the installer the database announced.
        const QString expected = THelperSeams::Setting(QStringLiteral("duPRAVELO_UpdateSHA256")).trimmed().toLower();
        // A missing checksum counts as a failure, so an installer that cannot be checked is never
        // started.
        if (expected.isEmpty())
            throw EOrvoException(QStringLiteral(
                "The update was not started: the database announces no SHA-256 checksum for the installer."));
        if (FileSha256(target) != expected)
            throw EOrvoException(QStringLiteral("The update was not started: the downloaded installer does not match "
                                                "the SHA-256 checksum announced by the database."));
        // A newly written file has no execute permission; the owner gets it only after the
        // checksum has matched.
        QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        if (!TShellOpen::StartProgram(target, {}))
            throw EOrvoException(QStringLiteral("The update was not started: the installer could not be run."));
    } catch (...) {
        // The error may have come before the close above, and a second close does nothing. The
        // file is then removed so that no partial or refused installer stays behind.
        sink.close();
        QFile::remove(target);
        ProgressBar->setValue(0);
        // Said before the client goes.
        TOrvoApplication::HandleCurrentException();
    }
    FDownloading = false;
    // Reached after success and failure alike; the hook may be unset.
    if (THelperSeams::CloseMainWindowWithoutWarning)
        THelperSeams::CloseMainWindowWithoutWarning();
    // A started installer ends with mrCancel too, so the result does not tell whether the update
    // succeeded.
    ui::CloseModal(*this, ui::ModalResult::mrCancel);
}

// ---- FTP with explicit TLS over libcurl

namespace {
// Handed to libcurl's C callbacks as their user pointer. It owns nothing: sink and progress belong
// to FtpDownload's caller and outlive the blocking transfer.
struct TUpdateFtpState {
    QIODevice* Sink = nullptr;
    const TfmNewVersionUpdate::TProgress* Progress = nullptr;
    bool WriteFailed = false;
};

// Returning fewer bytes than were handed over is libcurl's signal to abort, so a short write, as
// on a full disk, ends the transfer.
size_t updateFtpWrite(char* data, size_t size, size_t count, void* user)
{
    auto* st = static_cast<TUpdateFtpState*>(user);
    const qint64 n = qint64(size * count);
    if (st->Sink->write(data, n) != n) {
        st->WriteFailed = true;
        return 0;
    }
    return size_t(n);
}

// Passes on the download counters, swapped into TProgress's order of received before total; the
// upload counters are ignored. Zero tells libcurl to go on, so a cancel does not break the
// transfer off.
int updateFtpProgress(void* user, curl_off_t total, curl_off_t now, curl_off_t, curl_off_t)
{
    auto* st = static_cast<TUpdateFtpState*>(user);
    if (st->Progress && *st->Progress)
        (*st->Progress)(std::int64_t(now), std::int64_t(total));
    return 0;
}
} // namespace

void TfmNewVersionUpdate::FtpDownload(const TUpdateServer& AServer, const QString& ARemoteFile, QIODevice& ASink,
                                      const TProgress& AProgress)
{
    if (AServer.Host.trimmed().isEmpty())
        throw EOrvoException(QStringLiteral("No update server is configured."));
    // QUrl encodes the parts and checks them. User name and password are given to libcurl
    // separately, so they never become part of the address.
    QUrl url;
    url.setScheme(QStringLiteral("ftp"));
    url.setHost(AServer.Host.trimmed());
    url.setPort(AServer.Port);
    url.setPath(QLatin1Char('/') + ARemoteFile);
    if (!url.isValid())
        throw EOrvoException(QStringLiteral("The update server address is not valid."));

    CURL* curl = curl_easy_init();
    if (!curl)
        throw EOrvoException(QStringLiteral("The download could not be started."));
    TUpdateFtpState st{&ASink, &AProgress};
    // libcurl keeps a pointer to this buffer, so it must live until the handle is cleaned up. It
    // starts empty to show below whether a message was written.
    char errorText[CURL_ERROR_SIZE] = {};
    const QByteArray urlText = url.toEncoded();
    const QByteArray user = AServer.UserName.toUtf8();
    const QByteArray password = AServer.Password.toUtf8();
    curl_easy_setopt(curl, CURLOPT_URL, urlText.constData());
    // Explicit TLS starts as plain ftp and is upgraded on the same connection, so no other scheme
    // is needed.
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "ftp");
    curl_easy_setopt(curl, CURLOPT_USERNAME, user.constData());
    curl_easy_setopt(curl, CURLOPT_PASSWORD, password.constData());
    // Explicit TLS for the whole session; a server without it is refused.
    curl_easy_setopt(curl, CURLOPT_USE_SSL, long(CURLUSESSL_ALL));
    // The certificate must lead to a trusted authority and, with the value 2, name this host.
    // Without both checks the login could go to another server.
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(curl, CURLOPT_FTP_USE_EPSV, 1L);   // passive
    curl_easy_setopt(curl, CURLOPT_TRANSFERTEXT, 0L);   // binary
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, long(AServer.ReadTimeOutMs));
    // The read time-out: no data for that long ends the transfer.
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    // libcurl takes whole seconds here: 60000 ms gives 60, and 500 ms would give 0, which switches
    // the check off, hence the minimum of 1.
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, long(std::max(1, AServer.ReadTimeOutMs / 1000)));
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, updateFtpWrite);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &st);
    // libcurl calls no progress function until this is turned off.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, updateFtpProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &st);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
    const CURLcode rc = curl_easy_perform(curl);
    // Freed before the result is looked at, so the throws below do not leak the handle.
    curl_easy_cleanup(curl);
    if (rc != CURLE_OK) {
        // The buffer's text is more specific than the general one for the code, but libcurl does
        // not fill it for every error.
        const QString detail = errorText[0] ? QString::fromLocal8Bit(errorText) : QString::fromLatin1(curl_easy_strerror(rc));
        throw EOrvoException(QStringLiteral("The update could not be downloaded: %1").arg(detail));
    }
    if (st.WriteFailed)
        throw EOrvoException(QStringLiteral("The update could not be written to the disk."));
}
