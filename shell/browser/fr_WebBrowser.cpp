/*
 * Hosts one web view in a frame and falls back to notices and a link when no view can be made.
 * Navigation and the permission step both go through EnsureBrowser, which makes the view or a
 * plain placeholder once and passes the outcome to ShowProblem and WebViewCreated. The requested
 * address is stored before it is known whether the page can be shown, so the link can still open
 * it outside the program. For content given as a string the field holds the word "HTML", which
 * switches the open action off.
 */
#include "fr_WebBrowser.h"
#include "shell/base/un_CustomEditPopupMenu.h"
#include "shell/base/fm_Basic.h"
#include "shell/base/un_SecureAction.h"
#include "shell/base/un_ShellOpen.h"
#include "un_WebEngine.h"
#include "platform/ui/ui_Layout.h"
#include "platform/ui/ui_Boundary.h"
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QVBoxLayout>

TfrWebBrowser::TfrWebBrowser(QWidget* AOwner) : TfrBasic(AOwner)
{
    setObjectName(QStringLiteral("frWebBrowser"));
    // The notices stay hidden until the browser is made; it goes under them (EnsureBrowser).
    const auto notice = [](QLabel& Notice) {
        Notice.setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        Notice.hide();
    };
    using namespace ui::layout;
    Column{Label{&lblEdgeWebViewWarning, "lblEdgeWebViewWarning",
                 QStringLiteral("Microsoft\u00AE WebView2 Runtime must be installed to view this.")}
               .Setup([&notice](QLabel& Notice) {
                   Notice.setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
                   notice(Notice);
               }),
           Label{&lblBrowserProblem, "lblBrowserProblem", QString()}.Setup([&notice](QLabel& Notice) {
               Notice.setWordWrap(true);
               notice(Notice);
           }),
           Label{&lblOpenInBrowser, "lblOpenInBrowser", QStringLiteral("<a href=\"open\">Open In Browser</a>")}.Setup(notice),
           Stretch(1)}
        .Margins(0)
        .AttachTo(this);

    secaCopyUrl = TfmBasic::NewSecureAction(this, "secaCopyUrl", QStringLiteral("Copy URL to clipboard"), {}, 289,
                                            [this] { QApplication::clipboard()->setText(FLastUrl); });
    secaCopyUrl->Loaded();
    secaOpenInBrowser = TfmBasic::NewSecureAction(this, "secaOpenInBrowser", QStringLiteral("Open in browser"), {}, 491,
                                                  [this] { TShellOpen::OpenURL(FLastUrl); });
    secaOpenInBrowser->Loaded();
    pumCopyUrl = new QMenu(this);
    pumCopyUrl->setObjectName(QStringLiteral("pumCopyUrl"));
    pumCopyUrl->addAction(secaCopyUrl);
    pumCopyUrl->addAction(secaOpenInBrowser);
    ui::Connect(pumCopyUrl, &QMenu::aboutToShow, this, [this] { UpdateOpenInBrowser(); });
    // The link works without the menu ever opening, so it refreshes the action's enabled state
    // itself before running it.
    ui::Connect(lblOpenInBrowser, &QLabel::linkActivated, this, [this] {
        UpdateOpenInBrowser();
        TfrBasic::ExecuteAction(secaOpenInBrowser);
    });
    UpdateOpenInBrowser();
}

TfrWebBrowser::~TfrWebBrowser()
{
    // The view goes while the frame is still whole.
    FWebView = nullptr;
    // The view's callbacks capture this frame and write to its labels. Left to Qt, the child would
    // die in the base destructor, after this class's members are gone. Deleting the widget deletes
    // the view with it, so FWebView is only cleared.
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
    // A replacement answers alone here, but CreateView does its own check of the module and the
    // helper, so answering true cannot force a view into being.
    if (BrowserRuntimeCheck)
        return BrowserRuntimeCheck();
    return TOrvoWebEngine::RuntimePresent();
}

void TfrWebBrowser::UpdateOpenInBrowser()
{
    secaOpenInBrowser->SetEnabled(!FLastUrl.isEmpty() && FLastUrl.compare(QStringLiteral("HTML"), Qt::CaseInsensitive) != 0);
}

bool TfrWebBrowser::BrowserVisible() const
{
    // isHidden looks at this widget's own state; isVisible would also be false while the frame or
    // its window is not yet on screen.
    return FWebBrowser && !FWebBrowser->isHidden();
}

void TfrWebBrowser::EnsureBrowser()
{
    // The placeholder counts as a browser too, so a failed creation is not tried again for this
    // frame.
    if (FWebBrowser)
        return;
    QString problem;
    if (BrowserRuntimePresent()) {
        TWebViewEvents events;
        // A good load clears the message left by an ended page process; a failed load leaves the
        // label as it is.
        events.LoadFinished = [this](bool ok, int) {
            if (ok)
                ShowProblem({});
        };
        events.PageProcessEnded = [this](const QString& reason) { ShowProblem(reason); };
        FWebView = TOrvoWebEngine::CreateView(this, TWebViewKind::Shared, std::move(events), &problem);
    } else {
        TOrvoWebEngine::RuntimePresent(&problem);   // the reason; none when a test replaced the check
    }
    if (FWebView) {
        FWebBrowser = FWebView->Widget();
    } else {
        FWebBrowser = new QWidget(this);   // holds the place of the missing browser
        if (!problem.isEmpty())
            qWarning("Web pages cannot be shown: %s", qPrintable(problem));
    }
    FWebBrowser->setObjectName(QStringLiteral("WebBrowser"));
    FWebBrowser->hide();
    // The stretch under the notices keeps them at the top while no browser is
    // shown; a shown browser takes all the room, not a share of it.
    auto* column = static_cast<QVBoxLayout*>(layout());
    // The stretch is the last item only until the browser is added, so its factor must be cleared
    // first.
    column->setStretch(column->count() - 1, 0);
    column->addWidget(FWebBrowser, 1);
    lblEdgeWebViewWarning->hide();
    lblOpenInBrowser->hide();
    // The text is set first because WebViewCreated reads it to decide about the link. On success
    // without a problem, that call hides the link again, which ShowProblem had shown while the
    // browser was still hidden.
    ShowProblem(problem);
    WebViewCreated(FWebView != nullptr);
}

void TfrWebBrowser::ShowProblem(const QString& AText)
{
    lblBrowserProblem->setText(AText);
    lblBrowserProblem->setVisible(!AText.isEmpty());
    lblOpenInBrowser->setVisible(!AText.isEmpty() || !BrowserVisible());
}

void TfrWebBrowser::WebViewCreated(bool ASucceeded)
{
    FWebViewReady = ASucceeded;
    if (FWebBrowser)
        FWebBrowser->setVisible(ASucceeded);
    const bool shown = BrowserVisible();
    lblEdgeWebViewWarning->setVisible(!shown);
    lblOpenInBrowser->setVisible(!shown || !lblBrowserProblem->text().isEmpty());
}

bool TfrWebBrowser::Navigate(const QString& url)
{
    EnsureBrowser();
    FLastUrl = url;
    UpdateOpenInBrowser();
    if (!FWebView || !FWebViewReady)
        return false;
    // A bare host name is completed with a scheme here, while FLastUrl keeps the text as given.
    // Empty text yields an invalid address and thus false.
    const QUrl target = QUrl::fromUserInput(url);
    if (!target.isValid())
        return false;
    FWebView->SetUrl(target);
    return true;
}

bool TfrWebBrowser::NavigateToString(const QString& AHTMLContent)
{
    EnsureBrowser();
    FLastUrl = QStringLiteral("HTML");
    UpdateOpenInBrowser();
    if (!FWebView || !FWebViewReady)
        return false;
    FWebView->SetHtml(AHTMLContent);
    return true;
}

void TfrWebBrowser::CloseBrowser()
{
    if (!FWebView)
        return;
    // An empty or already blank page is left alone, which avoids a needless load. FLastUrl is
    // kept, so the actions still offer the page that was closed.
    const QString cur = FWebView->Url().toString();
    if (!cur.isEmpty() && cur != QLatin1String("about:blank"))
        FWebView->SetUrl(QUrl(QStringLiteral("about:blank")));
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
    lblOpenInBrowser->setVisible(!BrowserVisible() || !lblBrowserProblem->text().isEmpty());
}

bool TfrWebBrowser::event(QEvent* e)
{
    return ui::GuardedEvent(e, [&] {
        // The menu is attached to the parent, so a frame that moves to another parent has to go
        // through the step again.
        if (e->type() == QEvent::ParentChange)
            PermissionAndMenuStep();
        return TfrBasic::event(e);
    });
}

void TfrWebBrowser::mouseDoubleClickEvent(QMouseEvent* e)
{
    TfrBasic::ExecuteAction(secaCopyUrl);
    e->accept();
}
