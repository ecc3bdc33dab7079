/*
 * Checks a typed name and password with the log-in service and turns the answer into the dialog's
 * modal result. ShowModal first arranges for WhenOnScreen to run, either before the window is
 * shown or queued by its first paint, and passes an exception from it on to its own caller. The
 * Login action then leads to actLoginExecute, which on success binds the session in LoginSucceeded
 * before the dialog closes. That step is static and takes all it needs as parameters, so it works
 * without this window.
 */
#include "fm_Login.h"
#include "core/session/un_DbSrv.h"
#include "core/session/un_CommandLine.h"
#include "core/session/un_Global.h"
#include "core/session/un_InstallConfig.h"
#include "core/functions/un_HelperSeams.h"
#include "core/session/un_Orvo.h"
#include "core/controls/un_ResourceHelper.h"
#include "core/controls/un_TempCursor.h"
#include "core/functions/un_functions.h"
#include "platform/data/Connection.h"
#include "un_Application.h"
#include "shell/base/un_SecureAction.h"
#include "shell/base/un_ShellOpen.h"
#include "shell/users/un_UserLoginName.h"
#include "platform/ui/ui_Layout.h"
#include "platform/ui/ui_Boundary.h"
#include <QAction>
#include <QPaintEvent>
#include <utility>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStatusBar>

namespace {
void loginSizePanel(QLabel* panel)
{
    // Each panel is as wide as its text plus 10.
    panel->setMinimumWidth(panel->fontMetrics().horizontalAdvance(panel->text()) + 10);
}
} // namespace

TfmLogin::TfmLogin(QWidget* AOwner) : TfmBasic(AOwner)
{
    setObjectName(QStringLiteral("fmLogin"));
    setWindowTitle(QGuiApplication::applicationDisplayName() + QStringLiteral(" login"));

    // The function's address wins; the server profile's is used only when it gives none.
    FForgotPasswordURL = fn::GetForgotPasswordURL();
    if (FForgotPasswordURL.isEmpty())
        FForgotPasswordURL = GetDbSrv().ForgotPasswordURL;

    actLogin = new QAction(QStringLiteral("&Login"), this);
    ui::Connect(actLogin, &QAction::triggered, this, [this] { actLoginExecute(); });
    // The dialog ends with whatever result the web page gives, so cancelling there cancels here as
    // well.
    secaUseLoginPage = NewSecureAction(this, "secaUseLoginPage", "Use Login Page", {}, [this] {
        if (ShowRecaptchaLogin)
            Finish(ShowRecaptchaLogin());
    });

    using namespace ui::layout;
    Column{Form{{"User name", Edit{&edtUserName, "edtUserName"}.Placeholder("<required>")},
                {"Password", Edit{&edtPassword, "edtPassword"}.Placeholder("<required>").Password()},
                {"", Check{&cbShowPassword, nullptr, "Sh&ow Password?"}},
                {"", Label{&lblForgotPassword, nullptr, "<a href=\"#\">Forgot / Change Password</a>"}}},
           Row{Button{&btnLogin, nullptr, actLogin->text(), [this] { actLogin->trigger(); }}.Default(),
               Stretch(),
               Button{&btnAlternativeLogin, nullptr, "Alternative Login", [this] { secaUseLoginPage->trigger(); }},
               Stretch(),
               Button{&btnCancel, nullptr, "Cancel", [this] { Finish(ui::ModalResult::mrCancel); }}.Hint("Exit The Orvo")},
           Widget{&StatusBar, nullptr}.Setup([](QStatusBar& Bar) { Bar.setSizeGripEnabled(false); })}
        .AttachTo(this);
    ui::Connect(cbShowPassword, &QCheckBox::toggled, this,
            [this](bool on) { edtPassword->setEchoMode(on ? QLineEdit::Normal : QLineEdit::Password); });
    ui::Connect(lblForgotPassword, &QLabel::linkActivated, this, [this] { TShellOpen::OpenURL(FForgotPasswordURL); });
    // Offered only when the server profile has an address for the page and a browser hook is
    // installed; either one alone is not enough.
    btnAlternativeLogin->setVisible(!GetDbSrv().RecaptchaLoginURL.isEmpty() && ShowRecaptchaLogin != nullptr);

    // A hidden pop-up entry, made visible by Ctrl+Alt+F.
    pmPopup = new QMenu(this);
    actForceOrvoUpdate = pmPopup->addAction(QStringLiteral("Force Orvo Update"));
    actForceOrvoUpdate->setVisible(false);
    ui::Connect(actForceOrvoUpdate, &QAction::triggered, this, [] {
        try {
            fn::ForceOrvoUpdate(true);
        } catch (...) {
            TOrvoApplication::HandleCurrentException();
        }
    });
    setContextMenuPolicy(Qt::CustomContextMenu);
    ui::Connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { pmPopup->popup(mapToGlobal(p)); });

    pnlVersion = new QLabel(QStringLiteral("Version: ") + fn::GetAppBuildVersionStr(), StatusBar);
    pnlServer = new QLabel(GetDbSrvCaption(GetDbSrv()), StatusBar);
    StatusBar->addWidget(pnlVersion);
    StatusBar->addWidget(pnlServer, 1);
    loginSizePanel(pnlVersion);
    loginSizePanel(pnlServer);

    QImage img;
    ResourceHelper::LoadGraphicFromResource(img, QStringLiteral("Login"));
    if (!img.isNull())
        btnLogin->setIcon(QIcon(QPixmap::fromImage(img)));
    ResourceHelper::LoadGraphicFromResource(img, QStringLiteral("Cancel"));
    if (!img.isNull())
        btnCancel->setIcon(QIcon(QPixmap::fromImage(img)));

    // The account name of the user; an unreadable one stops the dialog here.
    edtUserName->setText(RememberedUserName());
    // Connected after the name is filled in, so UpdateLoginEnabled is called once by hand to set
    // the first state. The password is still empty then, and Login starts disabled.
    ui::Connect(edtUserName, &QLineEdit::textChanged, this, &TfmLogin::UpdateLoginEnabled);
    ui::Connect(edtPassword, &QLineEdit::textChanged, this, &TfmLogin::UpdateLoginEnabled);
    UpdateLoginEnabled();

    // The two status panels must fit side by side: widths of 120 and 200 give a window of 320,
    // while 90 and 100 fall back to the minimum of 276.
    const int panels = pnlVersion->minimumWidth() + pnlServer->minimumWidth();
    resize(std::max(276, panels), sizeHint().height());
}

// The button is not bound to the action, it merely triggers it, so both have to be switched
// together. A disabled action would ignore the trigger and leave a button that seems to do
// nothing.
void TfmLogin::UpdateLoginEnabled()
{
    const bool enabled = !edtUserName->text().isEmpty() && !edtPassword->text().isEmpty();
    actLogin->setEnabled(enabled);
    btnLogin->setEnabled(enabled);
}

ui::ModalResult TfmLogin::ShowModal()
{
    raise();
    activateWindow();
    // Drops an error kept from an earlier showing, which would otherwise be rethrown for this one.
    FWhenOnScreenError = nullptr;
    if (WhenOnScreen) {
        // A responder answers without a paint: the work comes first.
        if (ui::CurrentResponder()) {
            // On this route the window has not been shown yet, so a failure returns at once: the
            // exception if there was one, else mrCancel.
            if (!RunWhenOnScreen()) {
                if (FWhenOnScreenError)
                    std::rethrow_exception(FWhenOnScreenError);
                return ui::ModalResult::mrCancel;
            }
        } else {
            FAwaitingPaint = true;
        }
    }
    const ui::ModalResult result = TfmBasic::ShowModal();
    // The dialog may have closed without a paint; a later paint must not start the work then.
    FAwaitingPaint = false;
    if (FWhenOnScreenError)
        std::rethrow_exception(std::exchange(FWhenOnScreenError, nullptr));
    return result;
}

void TfmLogin::paintEvent(QPaintEvent* event)
{
    TfmBasic::paintEvent(event);
    if (!FAwaitingPaint)
        return;
    // Cleared before queuing, so a second paint that comes before the queued call does not queue
    // the work again.
    FAwaitingPaint = false;
    // After this paint reached the screen.
    ui::InvokeMethod(
        this,
        [this] {
            // Closing with mrCancel ends the modal loop in ShowModal, which then rethrows the kept
            // exception, if any.
            if (!RunWhenOnScreen())
                SetModalResult(ui::ModalResult::mrCancel);
        },
        Qt::QueuedConnection);
}

// Runs the hook and keeps its exception instead of letting it out, because on the paint route the
// caller is the event loop and not ShowModal. Both routes get here only when WhenOnScreen is set.
bool TfmLogin::RunWhenOnScreen()
{
    try {
        return WhenOnScreen(*this);
    } catch (...) {
        FWhenOnScreenError = std::current_exception();
        return false;
    }
}

void TfmLogin::Finish(ui::ModalResult AResult)
{
    ui::CloseModal(*this, AResult);
}

void TfmLogin::resizeEvent(QResizeEvent* event)
{
    TfmBasic::resizeEvent(event);
    PlaceButtons();
}

void TfmLogin::PlaceButtons()
{
    // The button row's stretches keep Cancel as far from the right edge as
    // Login is from the left, with "Alternative Login" centred between.
}

void TfmLogin::FormKeyDown(QKeyEvent* Key)
{
    // Only Ctrl and Alt are tested, so Ctrl+Alt+Shift+F works too. The entry stays visible until
    // the dialog is destroyed.
    const auto mods = Key->modifiers();
    if (Key->key() == Qt::Key_F && (mods & Qt::ControlModifier) && (mods & Qt::AltModifier)) {
        actForceOrvoUpdate->setVisible(true);
        Key->accept();
        return;
    }
    TfmBasic::FormKeyDown(Key);
}

// Makes one attempt and sorts the answers into three groups. Success closes with mrOk. A wrong
// password, or an expired one the user agrees to change, returns and leaves the dialog open for
// another try. The answers that leave the switch by break have shown their message and close with
// mrNo.
void TfmLogin::actLoginExecute()
{
    // Guards against direct calls, which do not pass through the action's own enabled check.
    if (!actLogin->isEnabled())
        return;
    try {
        ITempCursorPtr wait = CreateTempCursor(Qt::WaitCursor);
        const TAuthenticationScheme scheme = TCommandLine::FindCmdLineSwitch(QStringLiteral("UseAuthenticateEx"))
            ? TAuthenticationScheme::OAuth2
            : TAuthenticationScheme::Basic;
        int contactID = -1;
        const LoginAttemptResult result = Authentication::Authenticate(edtUserName->text(), edtPassword->text(),
                                                                       TLoginType::Orvo, contactID, scheme, ServiceOptions);
        const QString desk = QStringLiteral("Please contact the Information Services Desk.");
        const QString gap = QStringLiteral("\r\n\r\n");
        switch (result) {
        case LoginAttemptResult::PasswordCorrect:
            // The session is bound before the dialog closes: if this throws, the handler below
            // shows the error and mrOk is not reported for a half-finished log-in.
            LoginSucceeded(contactID, edtPassword->text(), TLoginType::Orvo, TLoginMethod::REST);
            Finish(ui::ModalResult::mrOk);
            return;
        case LoginAttemptResult::PassIncorrect:
            ui::MessageDlg(QStringLiteral("Username or password incorrect."), ui::MsgDlgType::mtWarning, ui::MsgDlgBtn::mbOK);
            return;
        case LoginAttemptResult::PasswordCorrectButExpired:
            if (ui::MessageDlg(QStringLiteral("Your password expired.\r\nDo you want to change it?"), ui::MsgDlgType::mtWarning,
                               ui::mbYesNo) == ui::ModalResult::mrYes) {
                // The dialog stays open, so the user can come back from the web page and log in
                // with the new password.
                TShellOpen::OpenURL(FForgotPasswordURL);
                return;
            }
            Finish(ui::ModalResult::mrNo);
            return;
        case LoginAttemptResult::InvalidLoginStatus:
            ui::MessageDlg(QStringLiteral("Account locked due to sign in attempts with incorrect password") + gap +
                               QStringLiteral("Please contact the Information Services Desk and request a password reset. "
                                              "Please include your Orvo user name."),
                           ui::MsgDlgType::mtWarning, ui::MsgDlgBtn::mbOK);
            break;
        case LoginAttemptResult::ServiceUnavailable:
            ui::MessageDlg(QStringLiteral("The login service is currently unavailable") + gap + desk, ui::MsgDlgType::mtWarning,
                           ui::MsgDlgBtn::mbOK);
            break;
        case LoginAttemptResult::TimedOut:
            ui::MessageDlg(QStringLiteral("Timeout attempting to contact login service.") + gap + desk,
                           ui::MsgDlgType::mtWarning, ui::MsgDlgBtn::mbOK);
            break;
        case LoginAttemptResult::Unknown:
        default:
            ui::MessageDlg(QStringLiteral("An Unknow error occured.") + gap + desk, ui::MsgDlgType::mtWarning,
                           ui::MsgDlgBtn::mbOK);
            break;
        }
        Finish(ui::ModalResult::mrNo);
    } catch (...) {
        // Shown by the application's error display; the dialog stays open.
        TOrvoApplication::HandleCurrentException();
    }
}

QString TfmLogin::RememberedUserName()
{
    // Until a name has been remembered, the Windows account name stands in for it.
    const QString last = TInstallConfig::Value(QStringLiteral("Login/LastUserName"));
    return last.isEmpty() ? fn::GetWindowsUserName() : last;
}

void TfmLogin::RememberUserName(const QString& AName)
{
    TInstallConfig::SetValue(QStringLiteral("Login/LastUserName"), AName);
}

// Binds the session to the accepted contact. The order matters: the user object has to be loaded
// before its log-in name can be read, and the globals are filled before the log-on is audited.
void TfmLogin::LoginSucceeded(int AContactID, const std::optional<QString>& APassword, TLoginType ALoginType,
                              TLoginMethod ALoginMethod)
{
    TOrvoGlobalVariables& g = OrvoGlobals();
    TOrvo& orvo = g.DBOrvo();
    orvo.SetupAlternativeDataBaseConnections();
    orvo.SetDataBaseContextInfoForCustContact(orvo.DatabaseConnection(), AContactID);
    IOrvoPersistentObjectPtr user = orvo.getCurrentUser();
    user->Load(AContactID);
    // The name comes from the loaded user and not from the typed text, so it also works for a
    // log-in where nothing was typed here.
    g.LoggedInUserName = UserLoginName(*user);
    RememberUserName(g.LoggedInUserName);
    if (APassword)
        g.LoggedInUserPassword = *APassword;
    g.LoginType = ALoginType;
    g.LoginMethod = ALoginMethod;
    // Off by default: only YES, in upper or lower case, adds the Windows version to the audit; an
    // empty setting does not.
    orvo.AuditCurrentUserLogOn(THelperSeams::Setting(QStringLiteral("LoginAuditIncludeWindowsVersion")).toUpper() ==
                               QStringLiteral("YES"));
    // On by default, unlike the setting above: anything but NO, an empty value included, makes
    // this true.
    const bool logInfo = THelperSeams::Setting(QStringLiteral("LogOrvoComputerInfo")).toUpper() != QStringLiteral("NO");
    // The web-page log-in has the rule the other way round.
    if (ALoginMethod == TLoginMethod::Recapcha ? !logInfo : logInfo)
        orvo.LogOrvoComputerInfo();
}
