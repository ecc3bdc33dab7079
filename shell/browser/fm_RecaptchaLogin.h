#pragma once
// The web-page log-in: shows the log-in page of the server profile in the
// embedded browser and takes the outcome from the page as a JSON web message.
// Only messages from the page's own address are accepted. mrOk after a
// successful log-in.
#include "shell/base/fm_Basic.h"
#include "shell/startup/un_Startup.h"
#include "core/types/un_TypesEnums.h"
#include <functional>
#include <optional>

class IOrvoWebView;
class QLabel;
class QMenu;
class QPushButton;
class QStatusBar;
class TSecureAction;

class TfmRecaptchaLogin : public TfmBasic {
    Q_OBJECT
public:
    // An empty address takes LoginPageURL, else the server profile's web
    // log-in address.
    explicit TfmRecaptchaLogin(QWidget* AOwner = nullptr, const QString& ARecaptchaURL = {});
    ~TfmRecaptchaLogin() override;

    ui::ModalResult ShowModal() override;

    // A web message of the page. Raises EOrvoException for a foreign or
    // unreadable source (the message is ignored), rtl::EConvertError for an
    // acceptance with missing or mistyped members (nobody is logged in).
    void WebMessageReceived(const std::optional<QString>& ASource, const QString& AMessage);
    // Whether the browser may go to the address; "/#forgotPassword" opens in
    // the system's browser instead.
    bool NavigationStarting(const QString& AUrl);
    void NavigationCompleted(bool AIsSuccess);
    void WebViewCreated(bool ASucceeded);

    QString RecaptchaURL() const { return FRecaptchaURL; }
    QString StatusText() const;
    bool BrowserVisible() const;

    // The steps after acceptance (the password dialog's, Part of the shell);
    // tests replace them.
    // Installed by: none in the program (the password dialog's steps are used); tests replace it.
    static inline std::function<void(int AContactID, const std::optional<QString>& APassword, TLoginType ALoginType)>
        LoginSucceeded;
    // Shows the password dialog modally for "Alternative Login".
    // Installed by: none in the program (the password dialog is used); tests replace it.
    static inline std::function<ui::ModalResult()> ShowPasswordLogin;
    // The log-in page when it is not the server profile's: the embedded
    // installation's log-in stand-in listens on a port of its own
    // (TEmbeddedLoginService, app/, sets this while the stand-in runs).
    static inline QString LoginPageURL;

    QStatusBar* StatusBar = nullptr;
    QLabel* pnlVersion = nullptr;
    QLabel* pnlServer = nullptr;
    QLabel* pnlStatus = nullptr;
    QLabel* pnlEdgeWarning = nullptr;
    QLabel* pnlBrowserProblem = nullptr;   // why the browser cannot show the page, when known
    QLabel* pnlLoading = nullptr;
    QWidget* pnlAlternative = nullptr;
    QPushButton* btnAlternativeLogin = nullptr;
    QMenu* pumLoading = nullptr;
    TSecureAction* secaAlternativeLogin = nullptr;
    QWidget* EdgeBrowser = nullptr;   // the browser view (null without the browser)
    IOrvoWebView* WebView() const { return FView; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void SetStatus(const QString& AText);
    void SizePanels();
    void StopBrowser();
    void ShowBrowserProblem(const QString& AText);
    QString FRecaptchaURL;
    bool FDoShowFormDimensions = false;
    IOrvoWebView* FView = nullptr;
};

// The start-up's browser-runtime check: Installed when pages can be shown;
// Ignored without the browser module (as with noedgeinstall); else the user
// chooses to go on without (Ignored) or to stop (Cancelled). Loads nothing.
TEdgeInstResult CheckWebBrowserRuntime();

// Installs the web-page log-in as the start-up's and the password dialog's
// alternative (module start-up); shutdown removes it.
void InitializeRecaptchaLoginUnit();
void FinalizeRecaptchaLoginUnit();
