#pragma once
// The developer's bench for the web-page log-in: shows the log-in page, logs
// every browser event as one line, and parses the page's messages without
// logging anybody in. Opened modally from the developer bench:
//   auto* f = TfmBasic::Create<TfmEdgeRecaptchaLoginTestWindow>();
//   f->ShowModal();
//   delete f;
#include "shell/base/fm_Basic.h"
#include <QByteArray>
#include <QVariantList>

class IOrvoWebView;
class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;

struct TUserLogin {
    QString success;
    bool useWindows = false;
    int id = 0;
};

class TfmEdgeRecaptchaLoginTestWindow : public TfmBasic {
    Q_OBJECT
public:
    // An empty address takes the server profile's web log-in address.
    explicit TfmEdgeRecaptchaLoginTestWindow(QWidget* AOwner = nullptr, const QString& ALoginURL = {});
    ~TfmEdgeRecaptchaLoginTestWindow() override;

    // Clears the log, writes "--  Loading" and navigates to the log-in page.
    void Login();
    // Appends the line made from AFormat and AArgs; a format error puts its
    // text in place of the line.
    void LogEvent(const QString& AFormat, const QVariantList& AArgs);

    // The browser's events (the view's signals land here).
    void NavigationStarting(const QString& AUri);
    void SourceChanged(bool AIsNewDocument);
    void NavigationCompleted(bool AIsSuccess, int AWebErrorStatus);
    void DocumentTitleChanged(const QString& ATitle);
    void WebMessageReceived(const QString& ASource, const QString& AMessage);

    void RunScript();
    void ShowDocumentTitle();
    void CopyContentAsJson();
    void CapturePreview();

    bool PageLoaded() const { return FPageLoaded; }
    const TUserLogin& UserLogin() const { return FUserLogin; }
    QString LoginURL() const { return FLoginURL; }
    QStringList LogLines() const;
    QByteArray PreviewJpeg() const { return FPreviewJpeg; }

    QTabWidget* pgcPages = nullptr;
    QWidget* EdgeBrowser = nullptr;   // null without the browser
    IOrvoWebView* WebView() const { return FView; }
    QLabel* lblEdgeWarning = nullptr;
    QPushButton* btnLogin = nullptr;
    QSpinBox* speZoom = nullptr;
    QCheckBox* chkCloseOnSuccess = nullptr;
    QPlainTextEdit* memEventLog = nullptr;
    QPlainTextEdit* memScript = nullptr;
    QPlainTextEdit* memScriptResult = nullptr;
    QPushButton* btnRunScript = nullptr;
    QPushButton* btnDocumentTitle = nullptr;
    QPushButton* btnCopyContent = nullptr;
    QPlainTextEdit* memContent = nullptr;
    QPushButton* btnCapturePreview = nullptr;
    QLabel* imgPreview = nullptr;

private:
    void Navigate();
    void RunJavaScript(const QString& AScript, std::function<void(const QVariant&)> AResult);
    IOrvoWebView* FView = nullptr;
    QString FLoginURL;
    bool FPageLoaded = false;
    int FLastErrorCode = 0;
    TUserLogin FUserLogin;
    QByteArray FPreviewJpeg;
};
