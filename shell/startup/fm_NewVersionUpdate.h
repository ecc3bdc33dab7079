#pragma once
// The update window: downloads the announced installer from the update server
// over FTP with explicit TLS, starts it only when its SHA-256 matches the one
// the database announces, and closes the client so the installer can replace
// it. From the connection attempt on the client closes in every case, a
// failure's error shown first; only a target file that cannot be made keeps
// it open.
#include "shell/base/fm_Basic.h"
#include <QString>
#include <cstdint>
#include <functional>

class QAction;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QIODevice;

struct TUpdateServer {
    QString Host;       // configuration "Update/FtpHost" (else "Update/Host")
    QString UserName;   // configuration "Update/FtpUserName"
    QString Password;   // configuration "Update/FtpPassword"; never logged
    int Port = 21;
    int ReadTimeOutMs = 60000;
    // From the installation's configuration file (readable only by its owner).
    static TUpdateServer FromConfiguration();
};

class TfmNewVersionUpdate : public TfmBasic {
    Q_OBJECT
public:
    static constexpr const char* RemoteFileName = "duPRAVELO_update.exe";

    explicit TfmNewVersionUpdate(QWidget* AOwner = nullptr);

    void SetForced(bool Value);
    bool Forced() const { return FForced; }

    // "Update": download, check and start the installer.
    void actGetUpdateExecute();
    void actCancelDownloadExecute();

    bool Cancelled = false;

    // Progress of a transfer: bytes so far and announced size (0 unknown).
    using TProgress = std::function<void(std::int64_t AReceived, std::int64_t ATotal)>;
    // Fetches the remote file into the sink; raises on any failure. Tests
    // replace it; the default is FTP with explicit TLS over libcurl.
    // Installed by: none in the program (its default is used); tests replace it.
    static inline std::function<void(const TUpdateServer&, const QString& ARemoteFile, QIODevice& ASink,
                                     const TProgress& AProgress)>
        Downloader;
    static void FtpDownload(const TUpdateServer& AServer, const QString& ARemoteFile, QIODevice& ASink,
                            const TProgress& AProgress);
    static QString FileSha256(const QString& AFileName);

    QLabel* lblNewVersion = nullptr;
    QLabel* lblOptional = nullptr;
    QLabel* lblForced = nullptr;
    QPlainTextEdit* memNote = nullptr;
    QProgressBar* ProgressBar = nullptr;
    QPushButton* btnUpdate = nullptr;
    QPushButton* btnCancel = nullptr;
    QAction* actGetUpdate = nullptr;
    QAction* actCancelDownload = nullptr;

private:
    void Progress(std::int64_t AReceived, std::int64_t ATotal);
    bool FForced = false;
    bool FDownloading = false;
};
