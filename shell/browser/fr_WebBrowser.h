#pragma once
// The embedded browser frame: the browser is made when first needed, the
// frame remembers the last address it showed and offers it for copying or
// for the system's browser; without the browser runtime it shows a notice and
// the "Open In Browser" link.
#include "shell/base/fr_basic.h"
#include <QString>
#include <functional>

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
    // Whether this program can show web pages (the engine and its helper
    // process are installed).
    static bool BrowserRuntimePresent();
    // Replaces BrowserRuntimePresent (tests).
    // Installed by: none in the program (BrowserRuntimePresent is used); tests replace it.
    static inline std::function<bool()> BrowserRuntimeCheck;

    QString LastUrl() const { return FLastUrl; }
    bool BrowserCreated() const { return FWebBrowser != nullptr; }
    bool BrowserVisible() const;
    // The browser widget (a web view, or a bare placeholder without the engine).
    QWidget* WebBrowser() const { return FWebBrowser; }
    // The update handler of "Open in browser".
    void UpdateOpenInBrowser();

    QLabel* lblEdgeWebViewWarning = nullptr;
    QLabel* lblOpenInBrowser = nullptr;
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
    QWidget* FWebBrowser = nullptr;
    bool FWebViewReady = false;
    QString FLastUrl;
};
