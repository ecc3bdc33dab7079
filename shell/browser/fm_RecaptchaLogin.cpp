#include "fm_RecaptchaLogin.h"
#include "shell/startup/fm_Login.h"
#include "fr_WebBrowser.h"
#include "shell/startup/un_Application.h"
#include "shell/base/un_SecureAction.h"
#include "shell/base/un_ShellOpen.h"
#include "shell/startup/un_Startup.h"
#include "core/session/un_CommandLine.h"
#include "core/session/un_DbSrv.h"
#include "core/domain/un_Exceptions.h"
#include "core/functions/un_functions.h"
#include "platform/rtl/Exception.h"
#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QVBoxLayout>
#include <cmath>

#ifdef ORVO_HAVE_WEBENGINE
#include <QFile>
#include <QWebChannel>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineView>
#endif

namespace {

#ifdef ORVO_HAVE_WEBENGINE
// The object the page reaches as window.orvoHost.
class TRecaptchaHost : public QObject {
    Q_OBJECT
public:
    explicit TRecaptchaHost(QObject* parent, std::function<void(const QString&)> onMessage)
        : QObject(parent), FOnMessage(std::move(onMessage))
    {
    }
    Q_INVOKABLE void postMessage(const QString& message) { FOnMessage(message); }

private:
    std::function<void(const QString&)> FOnMessage;
};

class TRecaptchaPage : public QWebEnginePage {
public:
    TRecaptchaPage(QWebEngineProfile* profile, QObject* parent, std::function<bool(const QString&)> onNavigate)
        : QWebEnginePage(profile, parent), FOnNavigate(std::move(onNavigate))
    {
    }

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType, bool isMainFrame) override
    {
        return !isMainFrame || !FOnNavigate || FOnNavigate(url.toString());
    }

private:
    std::function<bool(const QString&)> FOnNavigate;
};

// window.orvoHost.postMessage(text) queues until the channel is up.
const char* const RecaptchaBootstrap = R"JS(
(function () {
  var queue = [], host = null;
  function flush() { while (host && queue.length) host.postMessage(queue.shift()); }
  window.orvoHost = { postMessage: function (m) { queue.push(String(m)); flush(); } };
  new QWebChannel(qt.webChannelTransport, function (channel) { host = channel.objects.orvoHost; flush(); });
})();
)JS";
#endif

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

QWidget* TOrvoHostView::Create(QWidget* AParent, TOnMessage AOnMessage, TOnNavigate AOnNavigate)
{
#ifdef ORVO_HAVE_WEBENGINE
    auto* view = new QWebEngineView(AParent);
    auto* profile = new QWebEngineProfile();
    QFile channelJs(QStringLiteral(":/qtwebchannel/qwebchannel.js"));
    if (channelJs.open(QIODevice::ReadOnly)) {
        QWebEngineScript script;
        script.setName(QStringLiteral("orvoHost"));
        script.setInjectionPoint(QWebEngineScript::DocumentCreation);
        script.setWorldId(QWebEngineScript::MainWorld);
        script.setRunsOnSubFrames(false);
        script.setSourceCode(QString::fromUtf8(channelJs.readAll()) + QString::fromLatin1(RecaptchaBootstrap));
        profile->scripts()->insert(script);
    }
    auto* page = new TRecaptchaPage(profile, view, std::move(AOnNavigate));
    // The profile goes with the page, after it.
    profile->setParent(page);
    view->setPage(page);
    auto* channel = new QWebChannel(page);
    channel->registerObject(QStringLiteral("orvoHost"),
                            new TRecaptchaHost(channel, [page, onMessage = std::move(AOnMessage)](const QString& m) {
                                // The main frame's document is the message's source.
                                const QUrl src = page->url();
                                onMessage(src.isValid() ? std::optional<QString>(src.toString()) : std::nullopt, m);
                            }));
    page->setWebChannel(channel);
    return view;
#else
    Q_UNUSED(AParent);
    Q_UNUSED(AOnMessage);
    Q_UNUSED(AOnNavigate);
    return nullptr;
#endif
}

struct TfmRecaptchaLogin::TBrowser {
#ifdef ORVO_HAVE_WEBENGINE
    QWebEngineView* View = nullptr;
#endif
};

TfmRecaptchaLogin::TfmRecaptchaLogin(QWidget* AOwner, const QString& ARecaptchaURL)
    : TfmBasic(AOwner), FBrowser(new TBrowser)
{
    setObjectName(QStringLiteral("fmRecaptchaLogin"));
    setWindowTitle(QGuiApplication::applicationDisplayName() + QStringLiteral(" login"));
    FDoShowFormDimensions = TCommandLine::FindCmdLineSwitch(QStringLiteral("RecaptchaLoginDebug"));
    const QSize screen = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->availableSize()
                                                          : QSize(701, 840);
    setMinimumSize(471, 620);
    resize(std::min(701, std::max(471, screen.width())), std::min(840, std::max(620, screen.height())));

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    pnlEdgeWarning = new QLabel(QStringLiteral("Edge Chromium WebView2 must be installed to view this."), this);
    pnlEdgeWarning->setObjectName(QStringLiteral("pnlEdgeWarning"));
    pnlEdgeWarning->setAlignment(Qt::AlignCenter);
    pnlEdgeWarning->setStyleSheet(QStringLiteral("color: red; font-weight: bold; padding: 8px;"));
    pnlEdgeWarning->hide();
    root->addWidget(pnlEdgeWarning);

    secaAlternativeLogin = new TSecureAction(QStringLiteral("Alternative Login"), this);
    secaAlternativeLogin->setObjectName(QStringLiteral("secaAlternativeLogin"));
    secaAlternativeLogin->OnExecute = [this](TSecureAction&) {
        const ui::ModalResult r = ShowPasswordLogin ? ShowPasswordLogin() : [] {
            auto* f = TfmBasic::Create<TfmLogin>();
            const ui::ModalResult res = f->ShowModal();
            delete f;
            return res;
        }();
        ui::CloseModal(*this, r);
    };
    secaAlternativeLogin->Loaded();

    pnlLoading = new QLabel(QStringLiteral("Loading...."), this);
    pnlLoading->setObjectName(QStringLiteral("pnlLoading"));
    pnlLoading->setAlignment(Qt::AlignCenter);
    pnlLoading->hide();
    pumLoading = new QMenu(this);
    pumLoading->addAction(secaAlternativeLogin);
    pnlLoading->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(pnlLoading, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { pumLoading->popup(pnlLoading->mapToGlobal(p)); });
    root->addWidget(pnlLoading, 1);

    pnlAlternative = new QWidget(this);
    auto* al = new QHBoxLayout(pnlAlternative);
    btnAlternativeLogin = new QPushButton(QStringLiteral("Alternative Login"), pnlAlternative);
    connect(btnAlternativeLogin, &QPushButton::clicked, secaAlternativeLogin, &QAction::trigger);
    al->addWidget(btnAlternativeLogin);
    pnlAlternative->hide();
    root->addWidget(pnlAlternative);

    FRecaptchaURL = ARecaptchaURL.isEmpty() ? GetDbSrv().RecaptchaLoginURL : ARecaptchaURL;

#ifdef ORVO_HAVE_WEBENGINE
    if (TfrWebBrowser::BrowserRuntimePresent()) {
    FBrowser->View = static_cast<QWebEngineView*>(TOrvoHostView::Create(
        this,
        [this](const std::optional<QString>& src, const QString& m) {
            try {
                WebMessageReceived(src, m);
            } catch (const std::exception& e) {
                TOrvoApplication::HandleException(e);
            }
        },
        [this](const QString& url) { return NavigationStarting(url); }));
    FBrowser->View->setObjectName(QStringLiteral("EdgeBrowser"));
    FBrowser->View->setContextMenuPolicy(Qt::NoContextMenu);
    connect(FBrowser->View, &QWebEngineView::loadFinished, this, [this](bool ok) { NavigationCompleted(ok); });
    EdgeBrowser = FBrowser->View;
    root->insertWidget(1, FBrowser->View, 1);
    WebViewCreated(true);
    if (!FRecaptchaURL.isEmpty()) FBrowser->View->setUrl(QUrl(FRecaptchaURL));
    } else {
        WebViewCreated(false);
    }
#else
    WebViewCreated(false);
#endif

    StatusBar = new QStatusBar(this);
    StatusBar->setSizeGripEnabled(false);
    pnlVersion = new QLabel(QStringLiteral("Version: ") + fn::GetAppBuildVersionStr(), StatusBar);
    pnlServer = new QLabel(GetDbSrvCaption(GetDbSrv()), StatusBar);
    pnlStatus = new QLabel(StatusBar);
    StatusBar->addWidget(pnlVersion);
    StatusBar->addWidget(pnlServer);
    StatusBar->addWidget(pnlStatus, 1);
    root->addWidget(StatusBar);
    SizePanels();
}

TfmRecaptchaLogin::~TfmRecaptchaLogin()
{
#ifdef ORVO_HAVE_WEBENGINE
    // The page goes before its profile.
    delete FBrowser->View;
#endif
    delete FBrowser;
}

ui::ModalResult TfmRecaptchaLogin::ShowModal()
{
    raise();
    activateWindow();
    return TfmBasic::ShowModal();
}

void TfmRecaptchaLogin::SizePanels()
{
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
    return EdgeBrowser && !EdgeBrowser->isHidden();
}

void TfmRecaptchaLogin::resizeEvent(QResizeEvent* event)
{
    TfmBasic::resizeEvent(event);
    if (!pnlStatus) return;
    if (FDoShowFormDimensions)
        SetStatus(QStringLiteral("W x H: %1 x %2").arg(frameGeometry().width()).arg(frameGeometry().height()));
    else
        SetStatus(QString());
}

void TfmRecaptchaLogin::WebViewCreated(bool ASucceeded)
{
    pnlEdgeWarning->setVisible(!ASucceeded);
#ifdef ORVO_HAVE_WEBENGINE
    if (FBrowser->View)
        FBrowser->View->setContextMenuPolicy(ASucceeded ? Qt::NoContextMenu : Qt::DefaultContextMenu);
#endif
}

bool TfmRecaptchaLogin::NavigationStarting(const QString& AUrl)
{
    if (AUrl.indexOf(QStringLiteral("/#forgotPassword")) > 0) {
        TShellOpen::OpenURL(AUrl);
        return false;
    }
    return true;
}

void TfmRecaptchaLogin::NavigationCompleted(bool AIsSuccess)
{
    if (!AIsSuccess) return;
    SizePanels();
#ifdef ORVO_HAVE_WEBENGINE
    if (FBrowser->View) {
        FBrowser->View->page()->runJavaScript(QStringLiteral(
            "document.body.style.overflow = 'scroll';"
            "var s = document.createElement('style');"
            "s.textContent = '::-webkit-scrollbar { display: none; }';"
            "document.head.appendChild(s);"));
        FBrowser->View->setZoomFactor(1.0);
        FBrowser->View->setContextMenuPolicy(Qt::DefaultContextMenu);
    }
#endif
}

void TfmRecaptchaLogin::StopBrowser()
{
#ifdef ORVO_HAVE_WEBENGINE
    if (FBrowser->View) FBrowser->View->stop();
#endif
}

void TfmRecaptchaLogin::WebMessageReceived(const std::optional<QString>& ASource, const QString& AMessage)
{
    const bool wasEnabled = updatesEnabled();
    setUpdatesEnabled(false);
    struct Resume {
        QWidget* w;
        bool on;
        ~Resume() { w->setUpdatesEnabled(on); }
    } resume{this, wasEnabled};

    if (!ASource) throw EOrvoException(QStringLiteral("TWebBrowser message Get_Source failed!"));
    if (ASource->compare(FRecaptchaURL, Qt::CaseInsensitive) != 0 || FRecaptchaURL.isEmpty())
        throw EOrvoException(QStringLiteral("Login Security error: Unexpected source"));

    const QJsonObject msg = QJsonDocument::fromJson(AMessage.toUtf8()).object();
    const QString success = msg.value(QStringLiteral("success")).toString();
    const QString upper = success.toUpper();
    if (upper == QLatin1String("OK") || upper == QLatin1String("TRUE")) {
        const QJsonValue id = msg.value(QStringLiteral("id"));
        const QJsonValue useWindows = msg.value(QStringLiteral("useWindows"));
        const QJsonValue password = msg.value(QStringLiteral("password"));
        if (!id.isDouble() || id.toDouble() != std::floor(id.toDouble()) || std::abs(id.toDouble()) > 2147483647.0)
            throw rtl::EConvertError(QStringLiteral("Conversion error: \"id\" is %1, not an integer").arg(RecaptchaJsonTypeName(id)));
        if (!useWindows.isBool())
            throw rtl::EConvertError(
                QStringLiteral("Conversion error: \"useWindows\" is %1, not a Boolean").arg(RecaptchaJsonTypeName(useWindows)));
        if (!password.isUndefined() && !password.isString())
            throw rtl::EConvertError(
                QStringLiteral("Conversion error: \"password\" is %1, not a string").arg(RecaptchaJsonTypeName(password)));
        SetStatus(QStringLiteral("Opening Orvo..."));
        if (EdgeBrowser) EdgeBrowser->hide();
        StopBrowser();
        pnlLoading->show();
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
            if (EdgeBrowser) EdgeBrowser->show();
            throw;
        }
        StopBrowser();
        ui::CloseModal(*this, ui::ModalResult::mrOk);
    } else if (upper == QLatin1String("FAILED") || upper == QLatin1String("FALSE")) {
        SetStatus(QStringLiteral("Login Failed"));
    } else if (upper == QLatin1String("EXPIRED")) {
        SetStatus(QStringLiteral("Your password expired."));
    } else {
        const QString text = QStringLiteral("Unknown error! Login Status \"%1\"").arg(success);
        ui::MessageDlg(text, ui::MsgDlgType::mtWarning, ui::MsgDlgBtn::mbOK, 0, this);
        SetStatus(text);
    }
}

TEdgeInstResult CheckWebBrowserRuntime()
{
#ifdef ORVO_HAVE_WEBENGINE
    if (TfrWebBrowser::BrowserRuntimePresent())
        return TEdgeInstResult::Installed;
    // The engine's helper comes with the system's packages: nothing can be
    // fetched and installed from here, so OK ends in the failure box.
    const ui::ModalResult r =
        ui::MessageDlg(QStringLiteral("The Orvo requires Microsoft\u00AE WebView2 Runtime to be downloaded and installed.\r\n"
                                      "Please select OK to install or Cancel to exit"),
                       ui::MsgDlgType::mtConfirmation, {ui::MsgDlgBtn::mbOK, ui::MsgDlgBtn::mbIgnore, ui::MsgDlgBtn::mbCancel});
    if (r == ui::ModalResult::mrIgnore)
        return TEdgeInstResult::Ignored;
    if (r == ui::ModalResult::mrOk)
        ui::MessageDlg(QStringLiteral("The Orvo cannot be run because Edge Chromium could not be installed."),
                       ui::MsgDlgType::mtError, ui::MsgDlgBtn::mbOK);
    return TEdgeInstResult::Cancelled;
#else
    // Built without the engine: as with noedgeinstall; the windows show their notices.
    return TEdgeInstResult::Ignored;
#endif
}

void InitializeRecaptchaLoginUnit()
{
    TOrvoStartup::EdgeRuntimeCheck = CheckWebBrowserRuntime;
    TOrvoStartup::ShowRecaptchaLogin = [] {
        auto* f = TfmBasic::Create<TfmRecaptchaLogin>();
        const ui::ModalResult r = f->ShowModal();
        delete f;
        return r;
    };
    TfmLogin::ShowRecaptchaLogin = TOrvoStartup::ShowRecaptchaLogin;
}

void FinalizeRecaptchaLoginUnit()
{
    TOrvoStartup::ShowRecaptchaLogin = nullptr;
    TOrvoStartup::EdgeRuntimeCheck = nullptr;
    TfmLogin::ShowRecaptchaLogin = nullptr;
}

#include "fm_RecaptchaLogin.moc"
