// The browser module: IOrvoWebEngine over Qt WebEngine. Everything that
// touches the engine is here; the program reaches it only through
// shell/browser/un_WebView.h.
#include "shell/browser/un_WebView.h"
#include <QFile>
#include <QHash>
#include <QPointer>
#include <QWebChannel>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QWebEngineView>
#include <memory>
#include <QCoreApplication>
#include <functional>

namespace {

// The object a host page reaches as window.orvoHost.
class TOrvoHostObject : public QObject {
    Q_OBJECT
public:
    // The callback is taken by value and moved in, so the object holds its own copy for as long as
    // it lives.
    TOrvoHostObject(QObject* AParent, std::function<void(const QString&)> AOnMessage)
        : QObject(AParent), FOnMessage(std::move(AOnMessage))
    {
    }
    // Q_INVOKABLE lets the web channel call this from JavaScript. The name is part of the contract
    // with HostBootstrap, which calls host.postMessage for each queued text, oldest first.
    Q_INVOKABLE void postMessage(const QString& message)
    {
        if (FOnMessage)
            FOnMessage(message);
    }

private:
    std::function<void(const QString&)> FOnMessage;
};

class TOrvoPage : public QWebEnginePage {
public:
    TOrvoPage(QWebEngineProfile* AProfile, QObject* AParent, std::function<bool(const QUrl&)> AOnNavigate)
        : QWebEnginePage(AProfile, AParent), FOnNavigate(std::move(AOnNavigate))
    {
    }

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType, bool isMainFrame) override
    {
        // Only a main-frame navigation is put to the callback; frames inside the page load without
        // a question. With no callback set everything is accepted, so a navigation is refused only
        // when the callback returns false.
        return !isMainFrame || !FOnNavigate || FOnNavigate(url);
    }

private:
    std::function<bool(const QUrl&)> FOnNavigate;
};

// window.orvoHost.postMessage(text) queues until the channel is up.
const char* const HostBootstrap = R"JS(
(function () {
  var queue = [], host = null;
  function flush() { while (host && queue.length) host.postMessage(queue.shift()); }
  window.orvoHost = { postMessage: function (m) { queue.push(String(m)); flush(); } };
  new QWebChannel(qt.webChannelTransport, function (channel) { host = channel.objects.orvoHost; flush(); });
})();
)JS";

// Turns the end of a page process into a sentence for the user. An empty result means there is
// nothing to report, and the caller tests for that. A crash with code 5 gives "The browser's page
// process crashed (exit code 5)."
QString PageProcessEndReason(QWebEnginePage::RenderProcessTerminationStatus AStatus, int AExitCode)
{
    switch (AStatus) {
    case QWebEnginePage::NormalTerminationStatus:
        break;
    case QWebEnginePage::AbnormalTerminationStatus:
        return QStringLiteral("The browser's page process ended with exit code %1.").arg(AExitCode);
    case QWebEnginePage::CrashedTerminationStatus:
        return QStringLiteral("The browser's page process crashed (exit code %1).").arg(AExitCode);
    case QWebEnginePage::KilledTerminationStatus:
        return QStringLiteral("The browser's page process was killed (exit code %1).").arg(AExitCode);
    }
    // Reached by a normal end, and by a status the switch does not list.
    return {};
}

// Both the Qt widget and the interface the program holds. It turns the page's signals into the
// callbacks in FEvents, each of which may be empty and is tested before use.
class TOrvoWebView final : public QWebEngineView, public IOrvoWebView {
public:
    TOrvoWebView(QWidget* AParent, QWebEngineProfile* AProfile, bool AOwnsProfile, TWebViewEvents AEvents)
        : QWebEngineView(AParent), FEvents(std::move(AEvents))
    {
        // Reads FEvents and not AEvents, which was moved from in the initialiser list and no
        // longer holds the callbacks.
        auto* page = new TOrvoPage(AProfile, this, FEvents.NavigationRequested);
        // A private profile goes with its page, after it.
        if (AOwnsProfile)
            AProfile->setParent(page);
        setPage(page);
        // Uses requestedUrl() because url() can still be that of the previous document when a load
        // starts.
        connect(page, &QWebEnginePage::loadStarted, this, [this, page] {
            if (FEvents.LoadStarted)
                FEvents.LoadStarted(page->requestedUrl());
        });
        // The signal also reports loads that start or are stopped. Those statuses match neither
        // branch, so they give no LoadFinished. Success passes 0 as its code, failure the engine's
        // own error code.
        connect(page, &QWebEnginePage::loadingChanged, this, [this](const QWebEngineLoadingInfo& info) {
            if (!FEvents.LoadFinished)
                return;
            if (info.status() == QWebEngineLoadingInfo::LoadSucceededStatus)
                FEvents.LoadFinished(true, 0);
            else if (info.status() == QWebEngineLoadingInfo::LoadFailedStatus)
                FEvents.LoadFinished(false, info.errorCode());
        });
        connect(page, &QWebEnginePage::urlChanged, this, [this](const QUrl& u) {
            if (FEvents.UrlChanged)
                FEvents.UrlChanged(u);
        });
        connect(page, &QWebEnginePage::titleChanged, this, [this](const QString& t) {
            if (FEvents.TitleChanged)
                FEvents.TitleChanged(t);
        });
        connect(page, &QWebEnginePage::renderProcessTerminated, this,
                [this](QWebEnginePage::RenderProcessTerminationStatus status, int code) {
                    const QString reason = PageProcessEndReason(status, code);
                    if (!reason.isEmpty() && FEvents.PageProcessEnded)
                        FEvents.PageProcessEnded(reason);
                });
        // The channel is built only if a callback is set at construction. A message whose page URL
        // is not valid is passed on with nullopt as its source.
        if (FEvents.HostMessage) {
            // The page owns the channel and the channel owns the host object, so both go with the
            // page. The registered name has to equal the one HostBootstrap reads from
            // channel.objects, or its queue is never sent.
            auto* channel = new QWebChannel(page);
            channel->registerObject(QStringLiteral("orvoHost"), new TOrvoHostObject(channel, [this, page](const QString& m) {
                // The main frame's document is the message's source.
                const QUrl src = page->url();
                if (FEvents.HostMessage)
                    FEvents.HostMessage(src.isValid() ? std::optional<QString>(src.toString()) : std::nullopt, m);
            }));
            page->setWebChannel(channel);
        }
    }
    ~TOrvoWebView() override
    {
        // Nothing calls back into a view that is half gone: the page, freed
        // after this, answers pending scripts from its destructor.
        *FAlive = false;
        disconnect(page(), nullptr, this, nullptr);
        FEvents = {};
    }

    QWidget* Widget() override { return this; }
    void SetUrl(const QUrl& AUrl) override { setUrl(AUrl); }
    void SetHtml(const QString& AHtml) override { setHtml(AHtml); }
    QUrl Url() const override { return url(); }
    QString Title() const override { return title(); }
    bool IsLoading() const override { return page()->isLoading(); }
    void Stop() override { stop(); }
    double ZoomFactor() const override { return zoomFactor(); }
    void SetZoomFactor(double AFactor) override { setZoomFactor(AFactor); }
    bool ErrorPageEnabled() const override { return settings()->testAttribute(QWebEngineSettings::ErrorPageEnabled); }
    void RunJavaScript(const QString& AScript, std::function<void(const QVariant&)> AResult) override
    {
        // The lambda holds its own share of the flag, so it can read it after the view is gone. A
        // script still pending at that time has its answer dropped, and AResult is not called.
        page()->runJavaScript(AScript, [alive = FAlive, AResult = std::move(AResult)](const QVariant& v) {
            if (*alive && AResult)
                AResult(v);
        });
    }

private:
    TWebViewEvents FEvents;
    std::shared_ptr<bool> FAlive = std::make_shared<bool>(true);
};

// A private profile whose main-frame documents get window.orvoHost.
QWebEngineProfile* HostProfile()
{
    // Without a storage name the profile is off the record, and each call makes a new one. It has
    // no parent here: the view takes it over through AOwnsProfile. If the script resource can't be
    // opened, the profile is returned without window.orvoHost.
    auto* profile = new QWebEngineProfile();
    QFile channelJs(QStringLiteral(":/qtwebchannel/qwebchannel.js"));
    if (channelJs.open(QIODevice::ReadOnly)) {
        QWebEngineScript script;
        script.setName(QStringLiteral("orvoHost"));
        // Injected before the page's own scripts run, and below into the main world, where those
        // scripts live. Later, or in an isolated world, they would not find window.orvoHost.
        script.setInjectionPoint(QWebEngineScript::DocumentCreation);
        script.setWorldId(QWebEngineScript::MainWorld);
        script.setRunsOnSubFrames(false);
        // The library must come first, because the bootstrap calls QWebChannel as soon as it runs.
        script.setSourceCode(QString::fromUtf8(channelJs.readAll()) + QString::fromLatin1(HostBootstrap));
        profile->scripts()->insert(script);
    }
    return profile;
}

// One shared profile per storage folder for the process.
QWebEngineProfile* SharedProfile(const QString& AFolder)
{
    static QHash<QString, QPointer<QWebEngineProfile>> profiles;
    // A reference to the slot in the table, so the assignment below stores the new profile there.
    // A new folder starts with a null pointer, and QPointer turns null again when a profile is
    // deleted, so both cases create one. Folders are compared as plain text: "D:/web" and
    // "D:/web/" get two profiles.
    QPointer<QWebEngineProfile>& profile = profiles[AFolder];
    if (!profile) {
        // The storage name makes this profile keep its data on disk. The application owns it, so
        // it outlives the views that share it. For "D:/web" the cache goes to "D:/web/cache".
        profile = new QWebEngineProfile(QStringLiteral("OrvoBrowser"), qApp);
        profile->setPersistentStoragePath(AFolder);
        profile->setCachePath(AFolder + QStringLiteral("/cache"));
    }
    return profile;
}

} // namespace

// The plugin's root object. Q_INTERFACES lets qobject_cast find IOrvoWebEngine on the loaded
// instance.
class TOrvoWebEngineModule : public QObject, public IOrvoWebEngine {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID IOrvoWebEngine_iid)
    Q_INTERFACES(IOrvoWebEngine)
public:
    // The new view is a child of AParent and is deleted with it; without a parent the caller has
    // to delete it. AStorageFolder is not used for a Host view.
    IOrvoWebView* CreateView(QWidget* AParent, TWebViewKind AKind, const QString& AStorageFolder,
                             TWebViewEvents AEvents) override
    {
        if (AKind == TWebViewKind::Host)
            return new TOrvoWebView(AParent, HostProfile(), true, std::move(AEvents));
        // Cleared before the view is built, so its constructor makes no channel: pages on a shared
        // profile can't send host messages, even if the caller passed a callback.
        AEvents.HostMessage = nullptr;
        return new TOrvoWebView(AParent, SharedProfile(AStorageFolder), false, std::move(AEvents));
    }
};

#include "un_WebEngineModule.moc"
