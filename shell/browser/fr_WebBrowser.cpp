#include "fr_WebBrowser.h"
#include "shell/dialogs/un_CustomEditPopupMenu.h"
#include "shell/base/un_SecureAction.h"
#include "shell/base/un_ShellOpen.h"
#include "core/system/un_Paths.h"
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLibraryInfo>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QVBoxLayout>
#ifdef ORVO_HAVE_WEBENGINE
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>
#endif

namespace {

#ifdef ORVO_HAVE_WEBENGINE
// One browser profile for every frame of the process, kept in the user's own
// data folder (cookies and cache survive the session, as the users expect).
QWebEngineProfile* WebBrowserProfile()
{
    static QPointer<QWebEngineProfile> profile;
    if (!profile) {
        profile = new QWebEngineProfile(QStringLiteral("OrvoBrowser"), qApp);
        const QString folder = TOrvoPaths::UserDataFolder() + QStringLiteral("/browser");
        TOrvoPaths::EnsurePrivateFolder(folder);
        profile->setPersistentStoragePath(folder);
        profile->setCachePath(folder + QStringLiteral("/cache"));
    }
    return profile;
}
#endif

} // namespace

TfrWebBrowser::TfrWebBrowser(QWidget* AOwner) : TfrBasic(AOwner)
{
    setObjectName(QStringLiteral("frWebBrowser"));
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    lblEdgeWebViewWarning = new QLabel(QStringLiteral("Microsoft\u00AE WebView2 Runtime must be installed to view this."), this);
    lblEdgeWebViewWarning->setObjectName(QStringLiteral("lblEdgeWebViewWarning"));
    lblEdgeWebViewWarning->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    lblEdgeWebViewWarning->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    lblEdgeWebViewWarning->hide();
    lblOpenInBrowser = new QLabel(QStringLiteral("<a href=\"open\">Open In Browser</a>"), this);
    lblOpenInBrowser->setObjectName(QStringLiteral("lblOpenInBrowser"));
    lblOpenInBrowser->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    lblOpenInBrowser->hide();
    l->addWidget(lblEdgeWebViewWarning);
    l->addWidget(lblOpenInBrowser);
    l->addStretch(1);

    secaCopyUrl = new TSecureAction(QStringLiteral("Copy URL to clipboard"), this);
    secaCopyUrl->setObjectName(QStringLiteral("secaCopyUrl"));
    secaCopyUrl->SetSecurityID(289);
    secaCopyUrl->OnExecute = [this](TSecureAction&) { QApplication::clipboard()->setText(FLastUrl); };
    secaCopyUrl->Loaded();
    secaOpenInBrowser = new TSecureAction(QStringLiteral("Open in browser"), this);
    secaOpenInBrowser->setObjectName(QStringLiteral("secaOpenInBrowser"));
    secaOpenInBrowser->SetSecurityID(491);
    secaOpenInBrowser->OnExecute = [this](TSecureAction&) { TShellOpen::OpenURL(FLastUrl); };
    secaOpenInBrowser->Loaded();
    pumCopyUrl = new QMenu(this);
    pumCopyUrl->setObjectName(QStringLiteral("pumCopyUrl"));
    pumCopyUrl->addAction(secaCopyUrl);
    pumCopyUrl->addAction(secaOpenInBrowser);
    connect(pumCopyUrl, &QMenu::aboutToShow, this, [this] { UpdateOpenInBrowser(); });
    connect(lblOpenInBrowser, &QLabel::linkActivated, this, [this] {
        UpdateOpenInBrowser();
        TfrBasic::ExecuteAction(secaOpenInBrowser);
    });
    UpdateOpenInBrowser();
}

TfrWebBrowser::~TfrWebBrowser()
{
    // The view goes while the frame is still whole.
    delete FWebBrowser;
}

TfrWebBrowser* TfrWebBrowser::CreateWithoutName(QWidget* AOwner)
{
    auto* f = TfrBasic::Create<TfrWebBrowser>(AOwner);
    f->setObjectName(QString());
    return f;
}

void TfrWebBrowser::DoAfterConstruction()
{
    TfrBasic::DoAfterConstruction();
    // The base checks only frames without a parent; this frame always checks.
    if (parent())
        CheckViewPerm();
}

bool TfrWebBrowser::BrowserRuntimePresent()
{
    if (BrowserRuntimeCheck)
        return BrowserRuntimeCheck();
#ifdef ORVO_HAVE_WEBENGINE
    // The engine renders in a helper process; without it no page ever shows.
    const QString fromEnv = qEnvironmentVariable("QTWEBENGINEPROCESS_PATH");
    if (!fromEnv.isEmpty())
        return QFileInfo(fromEnv).isExecutable();
    const QString name = QStringLiteral("QtWebEngineProcess");
    for (const QString& dir : {QLibraryInfo::path(QLibraryInfo::LibraryExecutablesPath), QCoreApplication::applicationDirPath()})
        if (QFileInfo(QDir(dir).filePath(name)).isExecutable())
            return true;
    return false;
#else
    return false;
#endif
}

void TfrWebBrowser::UpdateOpenInBrowser()
{
    secaOpenInBrowser->SetEnabled(!FLastUrl.isEmpty() && FLastUrl.compare(QStringLiteral("HTML"), Qt::CaseInsensitive) != 0);
}

bool TfrWebBrowser::BrowserVisible() const
{
    return FWebBrowser && !FWebBrowser->isHidden();
}

void TfrWebBrowser::EnsureBrowser()
{
    if (FWebBrowser)
        return;
    bool created = false;
#ifdef ORVO_HAVE_WEBENGINE
    if (BrowserRuntimePresent()) {
        auto* v = new QWebEngineView(this);
        v->setPage(new QWebEnginePage(WebBrowserProfile(), v));
        FWebBrowser = v;
        created = true;
    }
#endif
    if (!FWebBrowser)
        FWebBrowser = new QWidget(this);   // holds the place of the missing browser
    FWebBrowser->setObjectName(QStringLiteral("WebBrowser"));
    FWebBrowser->hide();
    static_cast<QVBoxLayout*>(layout())->addWidget(FWebBrowser, 1);
    lblEdgeWebViewWarning->hide();
    lblOpenInBrowser->hide();
    WebViewCreated(created);
}

void TfrWebBrowser::WebViewCreated(bool ASucceeded)
{
    FWebViewReady = ASucceeded;
    if (FWebBrowser)
        FWebBrowser->setVisible(ASucceeded);
    const bool shown = BrowserVisible();
    lblEdgeWebViewWarning->setVisible(!shown);
    lblOpenInBrowser->setVisible(!shown);
}

bool TfrWebBrowser::Navigate(const QString& url)
{
    EnsureBrowser();
    FLastUrl = url;
    UpdateOpenInBrowser();
#ifdef ORVO_HAVE_WEBENGINE
    if (auto* v = qobject_cast<QWebEngineView*>(FWebBrowser); v && FWebViewReady) {
        const QUrl target = QUrl::fromUserInput(url);
        if (!target.isValid())
            return false;
        v->setUrl(target);
        return true;
    }
#endif
    return false;
}

bool TfrWebBrowser::NavigateToString(const QString& AHTMLContent)
{
    EnsureBrowser();
    FLastUrl = QStringLiteral("HTML");
    UpdateOpenInBrowser();
#ifdef ORVO_HAVE_WEBENGINE
    if (auto* v = qobject_cast<QWebEngineView*>(FWebBrowser); v && FWebViewReady) {
        v->setHtml(AHTMLContent);
        return true;
    }
#else
    Q_UNUSED(AHTMLContent);
#endif
    return false;
}

void TfrWebBrowser::CloseBrowser()
{
#ifdef ORVO_HAVE_WEBENGINE
    if (auto* v = qobject_cast<QWebEngineView*>(FWebBrowser)) {
        const QString cur = v->url().toString();
        if (!cur.isEmpty() && cur != QLatin1String("about:blank"))
            v->setUrl(QUrl(QStringLiteral("about:blank")));
    }
#endif
}

void TfrWebBrowser::CheckViewPerm()
{
    TfrBasic::CheckViewPerm();
    PermissionAndMenuStep();
}

void TfrWebBrowser::PermissionAndMenuStep()
{
    QWidget* parent = parentWidget();
    if (!parent)
        return;
    TSecureActionList* list = TSecureAction::GetSecureActionList();
    const bool copyOk = list && list->HasPermission(secaCopyUrl->GetSecurityID());
    const bool openOk = list && list->HasPermission(secaOpenInBrowser->GetSecurityID());
    // Once set on the parent, the frame's menu is the parent's own.
    if (!GetPopupMenu(parent)) {
        if (copyOk || openOk) {
            SetPopupMenu(this, pumCopyUrl);
            SetPopupMenu(parent, pumCopyUrl);
        } else {
            SetPopupMenu(this, nullptr);
        }
    }
    secaCopyUrl->SetVisible(copyOk);
    secaOpenInBrowser->SetVisible(openOk);
    EnsureBrowser();
    lblOpenInBrowser->setVisible(!BrowserVisible());
}

bool TfrWebBrowser::event(QEvent* e)
{
    if (e->type() == QEvent::ParentChange)
        PermissionAndMenuStep();
    return TfrBasic::event(e);
}

void TfrWebBrowser::mouseDoubleClickEvent(QMouseEvent* e)
{
    TfrBasic::ExecuteAction(secaCopyUrl);
    e->accept();
}
