#pragma once
// The password log-in dialog: checks the user through the log-in web service,
// then binds the session to the user. mrOk after a successful log-in, mrNo
// when the attempt ended for good, mrCancel when the user cancelled.
#include "platform/ui/ui_Modal.h"
#include "un_LoginService.h"
#include "shell/base/fm_Basic.h"
#include <exception>
#include <functional>
#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QStatusBar;
class TSecureAction;

class TfmLogin : public TfmBasic {
    Q_OBJECT
public:
    // Raises rtl::EOSError when the account name of the user cannot be read.
    explicit TfmLogin(QWidget* AOwner = nullptr);

    // Brings the application to the front, then shows the dialog modally.
    ui::ModalResult ShowModal() override;

    // Work the log-in needs before it can be used that the user need not wait
    // for to see the window: run once the window painted (before a responder
    // answers it, when one does). False, or an exception, ends the dialog
    // with Cancel; ShowModal rethrows the exception.
    std::function<bool(TfmLogin&)> WhenOnScreen;

    // One log-in attempt with the typed name and password (the "&Login" action).
    void actLoginExecute();
    void UpdateLoginEnabled();
    QString ForgotPasswordURL() const { return FForgotPasswordURL; }
    // Ctrl+Alt+F shows the hidden "Force Orvo Update" entry.
    void FormKeyDown(QKeyEvent* Key) override;

    // The log-in service this run talks to; empty: the server profile's.
    static inline TLoginServiceOptions ServiceOptions;
    // Shows the web-page log-in modally and gives its result (installed by the
    // embedded browser); without it "Alternative Login" is never offered.
    // Installed by: the embedded browser (shell/browser/fm_RecaptchaLogin.cpp).
    static inline std::function<ui::ModalResult()> ShowRecaptchaLogin;

    // The log-in name the dialog offers: the last one that logged in on this
    // installation (or its new administrator), else the account name.
    static QString RememberedUserName();
    static void RememberUserName(const QString& AName);

    // The steps after the service accepted the user, shared with the web-page
    // log-in: session reconnect, context info, current user, globals, audit.
    // APassword empty (nullopt): the kept password is left as it was.
    static void LoginSucceeded(int AContactID, const std::optional<QString>& APassword, TLoginType ALoginType,
                               TLoginMethod ALoginMethod);

    QLineEdit* edtUserName = nullptr;
    QLineEdit* edtPassword = nullptr;
    QCheckBox* cbShowPassword = nullptr;
    QLabel* lblForgotPassword = nullptr;
    QPushButton* btnLogin = nullptr;
    QPushButton* btnCancel = nullptr;
    QPushButton* btnAlternativeLogin = nullptr;
    QStatusBar* StatusBar = nullptr;
    QLabel* pnlVersion = nullptr;
    QLabel* pnlServer = nullptr;
    QAction* actLogin = nullptr;
    TSecureAction* secaUseLoginPage = nullptr;
    QAction* actForceOrvoUpdate = nullptr;
    QMenu* pmPopup = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void PlaceButtons();
    void Finish(ui::ModalResult AResult);
    bool RunWhenOnScreen();
    QString FForgotPasswordURL;
    bool FAwaitingPaint = false;
    std::exception_ptr FWhenOnScreenError;
};
