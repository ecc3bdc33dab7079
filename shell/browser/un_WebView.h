#pragma once
// The embedded browser as the shell uses it: a web view behind a small
// interface. The web engine lives in the module orvo_webengine (a Qt plugin,
// webengine/), loaded on the first view (un_WebEngine.h) so that
// the program does not load the engine's libraries at start. Header only: the
// module shares nothing else with the program.
#include <QString>
#include <QUrl>
#include <QVariant>
#include <QtPlugin>
#include <functional>
#include <optional>

class QWidget;

// What a view tells its owner; any member may be empty.
struct TWebViewEvents {
    std::function<void(const QUrl& AUrl)> LoadStarted;
    // A finished load: true, 0 on success; false and the network or HTTP error
    // code on failure (a stopped load reports nothing).
    std::function<void(bool AOk, int AErrorCode)> LoadFinished;
    std::function<void(const QUrl& AUrl)> UrlChanged;
    std::function<void(const QString& ATitle)> TitleChanged;
    // A navigation of the main frame; false refuses it.
    std::function<bool(const QUrl& AUrl)> NavigationRequested;
    // window.orvoHost.postMessage(text) of the main frame's document, with
    // that document's address (none when unreadable). Host views only.
    std::function<void(const std::optional<QString>& ASource, const QString& AMessage)> HostMessage;
    // The page's process ended abnormally; the reason in words.
    std::function<void(const QString& AReason)> PageProcessEnded;
};

enum class TWebViewKind {
    // The frames' browser: one profile for the process, kept in a folder of
    // the user's (cookies and cache survive the session).
    Shared,
    // The log-in pages: a private profile (nothing typed outlives the view)
    // and window.orvoHost for the page's messages.
    Host,
};

// One web view. Its widget is owned by the parent given to CreateView;
// deleting the widget deletes the view.
class IOrvoWebView {
public:
    virtual ~IOrvoWebView() = default;
    virtual QWidget* Widget() = 0;
    virtual void SetUrl(const QUrl& AUrl) = 0;
    virtual void SetHtml(const QString& AHtml) = 0;
    virtual QUrl Url() const = 0;
    virtual QString Title() const = 0;
    virtual bool IsLoading() const = 0;
    virtual void Stop() = 0;
    virtual double ZoomFactor() const = 0;
    virtual void SetZoomFactor(double AFactor) = 0;
    virtual bool ErrorPageEnabled() const = 0;
    // The result goes to AResult on the user-interface thread, unless the view is gone.
    virtual void RunJavaScript(const QString& AScript, std::function<void(const QVariant&)> AResult) = 0;
};

class IOrvoWebEngine {
public:
    virtual ~IOrvoWebEngine() = default;
    // AStorageFolder: where a Shared profile keeps its data (made by the caller).
    virtual IOrvoWebView* CreateView(QWidget* AParent, TWebViewKind AKind, const QString& AStorageFolder,
                                     TWebViewEvents AEvents) = 0;
};

// Changes of the interface change the number: an older module is refused.
#define IOrvoWebEngine_iid "orvo.IOrvoWebEngine/1"
Q_DECLARE_INTERFACE(IOrvoWebEngine, IOrvoWebEngine_iid)
