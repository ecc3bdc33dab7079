#pragma once
// The embedded browser frame: the browser is made when first needed, the
// frame remembers the last address it showed and offers it for copying or
// for the system's browser; without the browser it shows a notice and the
// "Open In Browser" link.
#include "fr_basic.h"
#include <QString>

class QLabel;
class QMenu;
class TSecureAction;

class TfrWebBrowser : public TfrBasic {
    Q_OBJECT
public:
    explicit TfrWebBrowser(QWidget* AOwner = nullptr);
    // As the constructor, without a component name (several frames on one window).
    static TfrWebBrowser* CreateWithoutName(QWidget* AOwner);

    bool Navigate(const QString& url);
    bool NavigateToString(const QString& AHTMLContent);
    void CloseBrowser();
    void CheckViewPerm() override;

    QString LastUrl() const { return FLastUrl; }
    bool BrowserCreated() const { return FWebBrowser != nullptr; }
    bool BrowserVisible() const;
    void UpdateOpenInBrowser();

    QLabel* lblEdgeWebViewWarning = nullptr;
    QLabel* lblOpenInBrowser = nullptr;
    TSecureAction* secaCopyUrl = nullptr;
    TSecureAction* secaOpenInBrowser = nullptr;
    QMenu* pumCopyUrl = nullptr;

protected:
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    bool event(QEvent* e) override;

private:
    void EnsureBrowser();
    void PermissionAndMenuStep();
    QWidget* FWebBrowser = nullptr;
    QString FLastUrl;
};
