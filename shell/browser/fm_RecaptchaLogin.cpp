/*
 * Runs a log-in through a web page and turns the page's JSON message into a modal result. The
 * constructor builds the notices and the status bar, settles the page address in FRecaptchaURL,
 * creates the view and starts loading. From then on the view's events drive the window:
 * NavigationStarting filters addresses, NavigationCompleted dresses the loaded page, and
 * WebMessageReceived checks the sender against FRecaptchaURL before it acts on the content. The
 * functions at the end check the browser runtime and hook this window into the start-up and the
 * password dialog.
 */
#include "fm_RecaptchaLogin.h"
#include "shell/startup/fm_Login.h"
#include "fr_WebBrowser.h"
#include "un_WebEngine.h"
#include "shell/startup/fm_Prerequisites.h"
#include "shell/startup/un_Application.h"
#include "shell/base/un_SecureAction.h"
#include "shell/base/un_ShellOpen.h"
#include "shell/startup/un_Startup.h"
#include "core/session/un_CommandLine.h"
#include "core/session/un_DbSrv.h"
#include "core/domain/un_Exceptions.h"
#include "core/functions/un_functions.h"
#include "platform/rtl/Exception.h"
#include "platform/ui/ui_Layout.h"
#include "platform/ui/ui_Boundary.h"
#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QStatusBar>
#include <QVBoxLayout>
#include <cmath>

namespace {

// Names the JSON type for the conversion errors below. An absent member reads as Undefined and is
// reported as "missing", which sets it apart from an explicit null.
QString RecaptchaJsonTypeName(const QJsonValue& v)
{
    switch (v.type()) {
    case QJsonValue::Null: return QStringLiteral("null");
    case QJsonValue::Bool: return QStringLiteral("Boolean");
    case QJsonValue::Double: return QStringLiteral("number");
    case QJsonValue::String: return QStringLiteral("string");
    case QJsonValue::Array: return QStringLiteral("array");
    case QJsonValue::Object: return QStringLiteral("object");
    case QJsonValue::Undefined: break;
    }
    return QStringLiteral("missing");
}

} // namespace

TfmRecaptchaLogin::TfmRecaptchaLogin(QWidget* AOwner, const QString& ARecaptchaURL)
    : TfmBasic(AOwner)
{
    setObjectName(QStringLiteral("fmRecaptchaLogin"));
    setWindowTitle(QGuiApplication::applicationDisplayName() + QStringLiteral(" login"));
    // With this switch, resizeEvent shows the window's outer size in the status bar.
    FDoShowFormDimensions = TCommandLine::FindCmdLineSwitch(QStringLiteral("RecaptchaLoginDebug"));
    const QSize screen = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->availableSize()
                                                          : QSize(701, 840);
    setMinimumSize(471, 620);
    // The window wants 701 x 840, shrinks to the available screen and stops at the minimum of 471
    // x 620. An available area of 1366 x 728 gives 701 x 728. Without a primary screen the
    // fallback size yields the full 701 x 840.
    resize(std::min(701, std::max(471, screen.width())), std::min(840, std::max(620, screen.height())));

    // Ends with done(), as the page's log-in does: a log-in window that is not
    // shown modally keeps its result for the caller instead of freeing itself.
    secaAlternativeLogin = NewSecureAction(this, "secaAlternativeLogin", "Alternative Login", {}, [this] {
        // A replaced ShowPasswordLogin goes first; otherwise the password dialog runs modally and
        // is deleted once its result is in hand. This window then closes with that same result,
        // whatever it is.
        const ui::ModalResult r = ShowPasswordLogin ? ShowPasswordLogin() : [] {
            auto* f = TfmBasic::Create<TfmLogin>();
            const ui::ModalResult res = f->ShowModal();
            delete f;
            return res;
        }();
        ui::CloseModal(*this, r);
    });
    secaAlternativeLogin->Loaded();

    const auto panel = [](QLabel& Shown) {
        Shown.setAlignment(Qt::AlignCenter);
        Shown.hide();
    };
    // The browser, when there is one, goes between the notices and "Loading".
    using namespace ui::layout;
    Column{Label{&pnlEdgeWarning, "pnlEdgeWarning", QStringLiteral("Edge Chromium WebView2 must be installed to view this.")}
               .Setup([&panel](QLabel& Notice) {
                   Notice.setStyleSheet(QStringLiteral("color: red; font-weight: bold; padding: 8px;"));
                   panel(Notice);
               }),
           Label{&pnlBrowserProblem, "pnlBrowserProblem", QString()}.Setup([&panel](QLabel& Notice) {
               Notice.setWordWrap(true);
               Notice.setStyleSheet(QStringLiteral("padding: 8px;"));
               panel(Notice);
           }),
           Label{&pnlLoading, "pnlLoading", QStringLiteral("Loading....")}.Setup(panel).Grow(1),
           Panel{&pnlAlternative, nullptr,
                 Row{Button{&btnAlternativeLogin, nullptr, "Alternative Login", [this] { secaAlternativeLogin->trigger(); }}}}
               .Setup([](QWidget& Alternative) { Alternative.hide(); }),
           Widget{&StatusBar, nullptr}.Setup([this](QStatusBar& Bar) {
               Bar.setSizeGripEnabled(false);
               pnlVersion = new QLabel(QStringLiteral("Version: ") + fn::GetAppBuildVersionStr(), &Bar);
               pnlServer = new QLabel(GetDbSrvCaption(GetDbSrv()), &Bar);
               pnlStatus = new QLabel(&Bar);
               Bar.addWidget(pnlVersion);
               Bar.addWidget(pnlServer);
               Bar.addWidget(pnlStatus, 1);
           })}
        .Margins(0)
        .Spacing(0)
        .AttachTo(this);
    pumLoading = new QMenu(this);
    pumLoading->addAction(secaAlternativeLogin);
    // The label has no menu of its own: this policy makes a right click emit the signal, whose
    // position is relative to the label and has to be mapped to the screen for the popup.
    pnlLoading->setContextMenuPolicy(Qt::CustomContextMenu);
    ui::Connect(pnlLoading, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { pumLoading->popup(pnlLoading->mapToGlobal(p)); });

    // The first address that is not empty wins. It is more than the start page: WebMessageReceived
    // accepts messages from this address alone.
    FRecaptchaURL = !ARecaptchaURL.isEmpty() ? ARecaptchaURL
                    : !LoginPageURL.isEmpty() ? LoginPageURL
                                              : GetDbSrv().RecaptchaLoginURL;

    QString problem;
    if (TfrWebBrowser::BrowserRuntimePresent()) {
        TWebViewEvents events;
        // Errors from a refused or malformed message end here and go to the application's handler,
        // so they do not pass up into the view that raised the event.
        events.HostMessage = [this](const std::optional<QString>& src, const QString& m) {
            try {
                WebMessageReceived(src, m);
            } catch (const std::exception& e) {
                TOrvoApplication::HandleException(e);
            }
        };
        // The returned value tells the view whether it may go to the address.
        events.NavigationRequested = [this](const QUrl& url) { return NavigationStarting(url.toString()); };
        events.LoadFinished = [this](bool ok, int) { NavigationCompleted(ok); };
        events.PageProcessEnded = [this](const QString& reason) { ShowBrowserProblem(reason); };
        FView = TOrvoWebEngine::CreateView(this, TWebViewKind::Host, std::move(events), &problem);
    } else {
        TOrvoWebEngine::RuntimePresent(&problem);   // the reason; none when a test replaced the check
    }
    if (FView) {
        EdgeBrowser = FView->Widget();
        EdgeBrowser->setObjectName(QStringLiteral("EdgeBrowser"));
        EdgeBrowser->setContextMenuPolicy(Qt::NoContextMenu);
        // Index 2 counts the layout's items: the two notices hold 0 and 1, so the view pushes
        // "Loading" to 3. A new item above them needs a new index here.
        static_cast<QBoxLayout*>(layout())->insertWidget(2, EdgeBrowser, 1);
    }
    WebViewCreated(FView != nullptr);
    // With an empty problem this only keeps the notice hidden.
    ShowBrowserProblem(problem);
    // Loading starts after the events, the layout and FRecaptchaURL are in place, since the page's
    // messages depend on all of them.
    if (FView && !FRecaptchaURL.isEmpty())
        FView->SetUrl(QUrl(FRecaptchaURL));

    // Esc closes the window even while the page has the keyboard: the engine
    // does not hand every key the page leaves alone back to the window.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setContext(Qt::WindowShortcut);
    // Only a modal run is ended by Esc; a window shown in another way ignores the key.
    ui::Connect(escape, &QShortcut::activated, this, [this] {
        if (IsShownModal())
            reject();
    });
    SizePanels();
}

TfmRecaptchaLogin::~TfmRecaptchaLogin()
{
    // The view goes while the window is still whole.
    FView = nullptr;
    delete EdgeBrowser;
}

ui::ModalResult TfmRecaptchaLogin::ShowModal()
{
    raise();
    activateWindow();
    return TfmBasic::ShowModal();
}

void TfmRecaptchaLogin::SizePanels()
{
    // The width follows the current text plus 20 pixels, so a label can shrink again after a long
    // message. SetStatus calls this after each change of text.
    for (QLabel* l : {pnlVersion, pnlServer, pnlStatus})
        l->setMinimumWidth(l->fontMetrics().horizontalAdvance(l->text()) + 20);
}

void TfmRecaptchaLogin::SetStatus(const QString& AText)
{
    pnlStatus->setText(AText);
    SizePanels();
}

QString TfmRecaptchaLogin::StatusText() const
{
    return pnlStatus->text();
}

bool TfmRecaptchaLogin::BrowserVisible() const
{
    // isHidden() tells whether the view itself was hidden. isVisible() would also be false while
    // the window has not been shown yet.
    return EdgeBrowser && !EdgeBrowser->isHidden();
}

void TfmRecaptchaLogin::resizeEvent(QResizeEvent* event)
{
    TfmBasic::resizeEvent(event);
    // An event can come before the constructor has made the labels. pnlStatus is made last of the
    // three, so this one test also covers pnlVersion and pnlServer, which SizePanels uses. Without
    // the debug switch a resize empties the status text.
    if (!pnlStatus) return;
    if (FDoShowFormDimensions)
        SetStatus(QStringLiteral("W x H: %1 x %2").arg(frameGeometry().width()).arg(frameGeometry().height()));
    else
        SetStatus(QString());
}

void TfmRecaptchaLogin::WebViewCreated(bool ASucceeded)
{
    pnlEdgeWarning->setVisible(!ASucceeded);
    // The page's context menu stays off until NavigationCompleted turns it on after a successful
    // load.
    if (EdgeBrowser)
        EdgeBrowser->setContextMenuPolicy(ASucceeded ? Qt::NoContextMenu : Qt::DefaultContextMenu);
}

void TfmRecaptchaLogin::ShowBrowserProblem(const QString& AText)
{
    // Empty text is the way to take the notice away; only a real problem is written to the log.
    if (!AText.isEmpty())
        qWarning("The log-in page cannot be shown: %s", qPrintable(AText));
    pnlBrowserProblem->setText(AText);
    pnlBrowserProblem->setVisible(!AText.isEmpty());
}

bool TfmRecaptchaLogin::NavigationStarting(const QString& AUrl)
{
    // The match must have something before it: -1 means not found, and 0 would be an address that
    // starts with the fragment. A match opens in the system's browser, and false keeps the log-in
    // page in the view.
    if (AUrl.indexOf(QStringLiteral("/#forgotPassword")) > 0) {
        TShellOpen::OpenURL(AUrl);
        return false;
    }
    return true;
}

void TfmRecaptchaLogin::NavigationCompleted(bool AIsSuccess)
{
    // A failed load leaves an earlier problem notice and the context menu as they are.
    if (!AIsSuccess) return;
    SizePanels();
    ShowBrowserProblem({});
    if (FView) {
        // The page can still scroll but its scroll bars are not drawn. The style belongs to the
        // loaded document, so it is added again after each successful load.
        FView->RunJavaScript(QStringLiteral("document.body.style.overflow = 'scroll';"
                                            "var s = document.createElement('style');"
                                            "s.textContent = '::-webkit-scrollbar { display: none; }';"
                                            "document.head.appendChild(s);"),
                             {});
        FView->SetZoomFactor(1.0);
        EdgeBrowser->setContextMenuPolicy(Qt::DefaultContextMenu);
    }
}

void TfmRecaptchaLogin::StopBrowser()
{
    if (FView)
        FView->Stop();
}

void TfmRecaptchaLogin::WebMessageReceived(const std::optional<QString>& ASource, const QString& AMessage)
{
    // Repainting is off while the message is handled. Resume puts back the former state on each
    // way out, exceptions included, and does not switch updates on if they were off before.
    const bool wasEnabled = updatesEnabled();
    setUpdatesEnabled(false);
    struct Resume {
        QWidget* w;
        bool on;
        ~Resume() { w->setUpdatesEnabled(on); }
    } resume{this, wasEnabled};

    if (!ASource) throw EOrvoException(QStringLiteral("TWebBrowser message Get_Source failed!"));
    // The whole address is compared, apart from case, so even an extra slash at the end is
    // refused. The test for an empty FRecaptchaURL is needed because an empty source would
    // otherwise equal it.
    if (ASource->compare(FRecaptchaURL, Qt::CaseInsensitive) != 0 || FRecaptchaURL.isEmpty())
        throw EOrvoException(QStringLiteral("Login Security error: Unexpected source"));

    // Text that is not a JSON object gives an empty object, whose status is empty, and so ends in
    // the "Unknown error!" branch.
    const QJsonObject msg = QJsonDocument::fromJson(AMessage.toUtf8()).object();
    const QString success = msg.value(QStringLiteral("success")).toString();
    const QString upper = success.toUpper();
    if (upper == QLatin1String("OK") || upper == QLatin1String("TRUE")) {
        const QJsonValue id = msg.value(QStringLiteral("id"));
        const QJsonValue useWindows = msg.value(QStringLiteral("useWindows"));
        const QJsonValue password = msg.value(QStringLiteral("password"));
        // JSON has only one number type, so the whole value and the range are tested by hand: 42
        // passes, 42.5 differs from its floor of 42 and fails, and the limit keeps the later cast
        // to int in range. The three members are checked before anything is changed, so a bad
        // message leaves the window as it was.
        if (!id.isDouble() || id.toDouble() != std::floor(id.toDouble()) || std::abs(id.toDouble()) > 2147483647.0)
            throw rtl::EConvertError(QStringLiteral("Conversion error: \"id\" is %1, not an integer").arg(RecaptchaJsonTypeName(id)));
        if (!useWindows.isBool())
            throw rtl::EConvertError(
                QStringLiteral("Conversion error: \"useWindows\" is %1, not a Boolean").arg(RecaptchaJsonTypeName(useWindows)));
        // The password may be left out, but when it is there it must be a string; an explicit null
        // is refused.
        if (!password.isUndefined() && !password.isString())
            throw rtl::EConvertError(
                QStringLiteral("Conversion error: \"password\" is %1, not a string").arg(RecaptchaJsonTypeName(password)));
        SetStatus(QStringLiteral("Opening Orvo..."));
        if (EdgeBrowser) EdgeBrowser->hide();
        StopBrowser();
        pnlLoading->show();
        // An empty password stays an empty string; only an absent one becomes nullopt.
        const std::optional<QString> pw = password.isString() ? std::optional<QString>(password.toString()) : std::nullopt;
        const TLoginType type = useWindows.toBool() ? TLoginType::Domain : TLoginType::Orvo;
        try {
            if (LoginSucceeded)
                LoginSucceeded(int(id.toDouble()), pw, type);
            else
                TfmLogin::LoginSucceeded(int(id.toDouble()), pw, type, TLoginMethod::Recapcha);
        } catch (...) {
            // The window stays for another try.
            pnlLoading->hide();
            // The page comes back in place of "Loading", and the error travels on to the
            // HostMessage handler, which reports it.
            if (EdgeBrowser) EdgeBrowser->show();
            throw;
        }
        StopBrowser();
        ui::CloseModal(*this, ui::ModalResult::mrOk);
    } else if (upper == QLatin1String("FAILED") || upper == QLatin1String("FALSE")) {
        // This and the following branches leave the window open, so the user can try again on the
        // page.
        SetStatus(QStringLiteral("Login Failed"));
    } else if (upper == QLatin1String("EXPIRED")) {
        SetStatus(QStringLiteral("Your password expired."));
    } else {
        const QString text = QStringLiteral("Unknown error! Login Status \"%1\"").arg(success);
        ui::MessageDlg(text, ui::MsgDlgType::mtWarning, ui::MsgDlgBtn::mbOK, 0, this);
        SetStatus(text);
    }
}

// The checks run in a fixed order: a working runtime is Installed, an absent browser module is
// Ignored without asking, and only a module without its runtime brings up the dialog, whose answer
// is returned.
TEdgeInstResult CheckWebBrowserRuntime()
{
    if (TfrWebBrowser::BrowserRuntimePresent())
        return TEdgeInstResult::Installed;
    // Built or installed without the browser module: as with noedgeinstall;
    // the windows show their notices and say why.
    if (!TOrvoWebEngine::ModuleInstalled())
        return TEdgeInstResult::Ignored;
    // The engine's helper comes with the system's packages: the window names
    // the one to install and looks again on OK.
    TfmEdgeChromiumPrerequisites dlg;
    // Gives the dialog the same test as above, so both agree on what counts as installed.
    dlg.Installed = [] { return TfrWebBrowser::BrowserRuntimePresent(); };
    return dlg.Execute();
}

void InitializeRecaptchaLoginUnit()
{
    TOrvoStartup::EdgeRuntimeCheck = CheckWebBrowserRuntime;
    TOrvoStartup::ShowRecaptchaLogin = [] {
        // The result is read before the window is deleted, because the caller gets only the value
        // and never owns the window.
        auto* f = TfmBasic::Create<TfmRecaptchaLogin>();
        const ui::ModalResult r = f->ShowModal();
        delete f;
        return r;
    };
    // Both places share one function, so the page opens the same way from the start-up and from
    // the password dialog.
    TfmLogin::ShowRecaptchaLogin = TOrvoStartup::ShowRecaptchaLogin;
}

void FinalizeRecaptchaLoginUnit()
{
    // Clears the three hooks that InitializeRecaptchaLoginUnit sets; a hook added there has to be
    // cleared here as well.
    TOrvoStartup::ShowRecaptchaLogin = nullptr;
    TOrvoStartup::EdgeRuntimeCheck = nullptr;
    TfmLogin::ShowRecaptchaLogin = nullptr;
}

