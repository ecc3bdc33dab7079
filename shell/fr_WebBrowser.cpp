/*
 * Shows a web page or an HTML string in an embedded view, or offers to open the address outside
 * when the view is not compiled in. The view is created on first need by EnsureBrowser, which both
 * navigation methods and the permission step call. FLastUrl records the last target and is shared
 * by the copy action, the open action and the check that enables opening. PermissionAndMenuStep
 * decides which actions show and whether the frame offers its own menu; it runs with the view
 * permission check and again whenever the frame changes parent.
 */
#include "fr_WebBrowser.h"
#include "un_SecureAction.h"
#include "un_ShellOpen.h"
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QVBoxLayout>
#ifdef ORVO_HAVE_WEBENGINE
#include <QWebEngineView>
#endif

TfrWebBrowser::TfrWebBrowser(QWidget* AOwner) : TfrBasic(AOwner)
{
    setObjectName(QStringLiteral("frWebBrowser"));
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    lblEdgeWebViewWarning = new QLabel(QStringLiteral("Microsoft\u00AE WebView2 Runtime must be installed to view this."), this);
    lblEdgeWebViewWarning->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    lblEdgeWebViewWarning->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    lblEdgeWebViewWarning->hide();
    lblOpenInBrowser = new QLabel(QStringLiteral("<a href=\"open\">Open In Browser</a>"), this);
    lblOpenInBrowser->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    lblOpenInBrowser->hide();
    l->addWidget(lblEdgeWebViewWarning);
    l->addWidget(lblOpenInBrowser);
    l->addStretch(1);

    secaCopyUrl = new TSecureAction(QStringLiteral("Copy URL to clipboard"), this);
    secaCopyUrl->setObjectName(QStringLiteral("secaCopyUrl"));
    secaCopyUrl->SetSecurityID(289);
    // FLastUrl is read when the action runs, so it gives the latest target and not the one at
    // construction.
    secaCopyUrl->OnExecute = [this](TSecureAction&) { QGuiApplication::clipboard()->setText(FLastUrl); };
    secaCopyUrl->Loaded();
    secaOpenInBrowser = new TSecureAction(QStringLiteral("Open in browser"), this);
    secaOpenInBrowser->setObjectName(QStringLiteral("secaOpenInBrowser"));
    secaOpenInBrowser->SetSecurityID(491);
    secaOpenInBrowser->OnExecute = [this](TSecureAction&) { TShellOpen::OpenURL(FLastUrl); };
    secaOpenInBrowser->Loaded();
    pumCopyUrl = new QMenu(this);
    pumCopyUrl->addAction(secaCopyUrl);
    pumCopyUrl->addAction(secaOpenInBrowser);
    // The enabled state is worked out again just before the menu appears.
    connect(pumCopyUrl, &QMenu::aboutToShow, this, [this] { UpdateOpenInBrowser(); });
    connect(lblOpenInBrowser, &QLabel::linkActivated, this, [this] {
        UpdateOpenInBrowser();
        TfrBasic::ExecuteAction(secaOpenInBrowser);
    });
    UpdateOpenInBrowser();
}

// The constructor names every instance "frWebBrowser"; clearing the name keeps several frames
// under one owner from sharing it.
TfrWebBrowser* TfrWebBrowser::CreateWithoutName(QWidget* AOwner)
{
    auto* f = TfrBasic::Create<TfrWebBrowser>(AOwner);
    f->setObjectName(QString());
    return f;
}

// "HTML" is the marker NavigateToString stores in place of an address. It can't be opened outside,
// so it disables the action just as an empty address does.
void TfrWebBrowser::UpdateOpenInBrowser()
{
    secaOpenInBrowser->SetEnabled(!FLastUrl.isEmpty() && FLastUrl.compare(QStringLiteral("HTML"), Qt::CaseInsensitive) != 0);
}

// Tests isHidden and not isVisible, so a view whose window has not been shown yet still counts.
bool TfrWebBrowser::BrowserVisible() const
{
    return FWebBrowser && !FWebBrowser->isHidden();
}

void TfrWebBrowser::EnsureBrowser()
{
    // Once created, the view is reused. Without web engine support the pointer stays null, so each
    // call shows the two labels again.
    if (FWebBrowser) return;
#ifdef ORVO_HAVE_WEBENGINE
    auto* v = new QWebEngineView(this);
    layout()->addWidget(v);
    FWebBrowser = v;
    static_cast<QVBoxLayout*>(layout())->setStretchFactor(v, 1);
    lblEdgeWebViewWarning->hide();
    lblOpenInBrowser->hide();
    v->show();
#else
    lblEdgeWebViewWarning->show();
    lblOpenInBrowser->show();
#endif
}

// Returns false when there is no embedded view, but the address is kept even then, so the link and
// the menu can still open it outside.
bool TfrWebBrowser::Navigate(const QString& url)
{
    EnsureBrowser();
    // Must come before UpdateOpenInBrowser, which judges the new value.
    FLastUrl = url;
    UpdateOpenInBrowser();
#ifdef ORVO_HAVE_WEBENGINE
    if (auto* v = qobject_cast<QWebEngineView*>(FWebBrowser)) {
        v->setUrl(QUrl(url));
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
    if (auto* v = qobject_cast<QWebEngineView*>(FWebBrowser)) {
        v->setHtml(AHTMLContent);
        return true;
    }
#else
    Q_UNUSED(AHTMLContent);
#endif
    return false;
}

// Loads a blank page to unload the current one, unless the view is empty or already blank. The
// view and FLastUrl are kept, so copying and opening still refer to the last target.
void TfrWebBrowser::CloseBrowser()
{
#ifdef ORVO_HAVE_WEBENGINE
    if (auto* v = qobject_cast<QWebEngineView*>(FWebBrowser)) {
        const QString cur = v->url().toString();
        if (!cur.isEmpty() && cur != QLatin1String("about:blank")) v->setUrl(QUrl(QStringLiteral("about:blank")));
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
    // The menu is announced on the parent, so without one there is nothing to set up; the
    // ParentChange event brings the call back later.
    if (!parent) return;
    TSecureActionList* list = TSecureAction::GetSecureActionList();
    // A missing action list counts as no permission for either action.
    const bool copyOk = list && list->HasPermission(secaCopyUrl->GetSecurityID());
    const bool openOk = list && list->HasPermission(secaOpenInBrowser->GetSecurityID());
    const QVariant parentMenu = parent->property("orvoPopupMenu");
    // A parent that already carries this frame's own menu does not count as having another, so the
    // step can be repeated after permissions change.
    const bool parentHasOwn = parentMenu.isValid() && parentMenu.value<QObject*>() != pumCopyUrl;
    if (!parentHasOwn) {
        if (copyOk || openOk) {
            setContextMenuPolicy(Qt::CustomContextMenu);
            parent->setProperty("orvoPopupMenu", QVariant::fromValue<QObject*>(pumCopyUrl));
        } else {
            setContextMenuPolicy(Qt::NoContextMenu);
        }
    }
    secaCopyUrl->SetVisible(copyOk);
    secaOpenInBrowser->SetVisible(openOk);
    EnsureBrowser();
    // Has to follow EnsureBrowser, which may have just created the view that makes the link
    // needless.
    lblOpenInBrowser->setVisible(!BrowserVisible());
}

bool TfrWebBrowser::event(QEvent* e)
{
    if (e->type() == QEvent::ParentChange) PermissionAndMenuStep();
    // The menu is opened here and the event ends here, so the base class does not emit
    // customContextMenuRequested for it.
    if (e->type() == QEvent::ContextMenu && contextMenuPolicy() == Qt::CustomContextMenu) {
        UpdateOpenInBrowser();
        pumCopyUrl->popup(static_cast<QContextMenuEvent*>(e)->globalPos());
        return true;
    }
    return TfrBasic::event(e);
}

void TfrWebBrowser::mouseDoubleClickEvent(QMouseEvent* e)
{
    TfrBasic::ExecuteAction(secaCopyUrl);
    // Accepting the event keeps the double click from travelling on to the parent widget.
    e->accept();
}
