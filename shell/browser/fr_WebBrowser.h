#pragma once
// The embedded browser frame: the browser is made when first needed, the
// frame remembers the last address it showed and offers it for copying or
// for the system's browser; without the browser runtime it shows a notice, the
// reason and the "Open In Browser" link. The web engine itself is loaded with
// the first browser of the process (un_WebEngine.h).
#include "shell/base/fr_basic.h"
#include <QString>
#include <functional>

class IOrvoWebView;
class QLabel;
class QMenu;
class TSecureAction;

class TfrWebBrowser : public TfrBasic {
    Q_OBJECT
public:
    explicit TfrWebBrowser(QWidget* AOwner = nullptr);
    ~TfrWebBrowser() override;
    // As TfrBasic::Create<TfrWebBrowser>, without a component name (several
    // frames on one window).
    static TfrWebBrowser* CreateWithoutName(QWidget* AOwner);

    // Makes sure the browser exists; false when it cannot navigate.
    bool Navigate(const QString& url);
    bool NavigateToString(const QString& AHTMLContent);
    // Leaves the page shown (to "about:blank"); nothing without a browser.
    void CloseBrowser();
    void CheckViewPerm() override;

    // Completion of the browser's creation: the browser is shown exactly when
    // it succeeded, the notice and the link exactly when it is not shown.
    void WebViewCreated(bool ASucceeded);
    // Whether this program can show web pages (the browser module and the
    // engine's helper process are installed); loads nothing.
    static bool BrowserRuntimePresent();
    // Replaces BrowserRuntimePresent (tests).
    // Installed by: none in the program (BrowserRuntimePresent is used); tests replace it.
    static inline std::function<bool()> BrowserRuntimeCheck;

    QString LastUrl() const { return FLastUrl; }
    bool BrowserCreated() const { return FWebBrowser != nullptr; }
    bool BrowserVisible() const;
    // The browser widget (a web view, or a bare placeholder without the engine).
    QWidget* WebBrowser() const { return FWebBrowser; }
    // The web view; null without the engine.
    IOrvoWebView* WebView() const { return FWebView; }
    // The update handler of "Open in browser".
    void UpdateOpenInBrowser();

    QLabel* lblEdgeWebViewWarning = nullptr;
    QLabel* lblOpenInBrowser = nullptr;
    QLabel* lblBrowserProblem = nullptr;   // why pages cannot be shown, when known
    TSecureAction* secaCopyUrl = nullptr;
    TSecureAction* secaOpenInBrowser = nullptr;
    QMenu* pumCopyUrl = nullptr;

protected:
    void DoAfterConstruction() override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    bool event(QEvent* e) override;

private:
    void EnsureBrowser();
    void PermissionAndMenuStep();
    void ShowProblem(const QString& AText);
    QWidget* FWebBrowser = nullptr;
    IOrvoWebView* FWebView = nullptr;   // FWebBrowser's view, when it is one
    bool FWebViewReady = false;
    QString FLastUrl;
};
