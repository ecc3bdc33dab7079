#include "un_WebEngine.h"
#include "platform/modules/un_ModuleLoader.h"
#include "core/system/un_Paths.h"
#include "platform/ui/ui_Boundary.h"
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace {

// The engine shares its OpenGL context with the application's, which must be
// asked for before the application object exists; the engine's library did
// this itself while it was linked into the program.
void WebEngineShareOpenGLContexts()
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
}
Q_CONSTRUCTOR_FUNCTION(WebEngineShareOpenGLContexts)

// The engine renders in a helper process; without it no page ever shows.
bool WebEngineHelperPresent()
{
    const QString fromEnv = qEnvironmentVariable("QTWEBENGINEPROCESS_PATH");
    if (!fromEnv.isEmpty())
        return QFileInfo(fromEnv).isExecutable();
    const QString name = QStringLiteral("QtWebEngineProcess");
    for (const QString& dir : {QLibraryInfo::path(QLibraryInfo::LibraryExecutablesPath), QCoreApplication::applicationDirPath()})
        if (QFileInfo(QDir(dir).filePath(name)).isExecutable())
            return true;
    return false;
}

void SetProblem(QString* AProblem, const QString& AText)
{
    if (AProblem)
        *AProblem = AText;
}

} // namespace

bool TOrvoWebEngine::RuntimePresent(QString* AProblem)
{
    QString problem;
    if (TOrvoModules::Find(ModuleName, &problem).isEmpty()) {
        SetProblem(AProblem, problem);
        return false;
    }
    if (!WebEngineHelperPresent()) {
        SetProblem(AProblem, QStringLiteral("The web engine's helper program QtWebEngineProcess is not installed."));
        return false;
    }
    SetProblem(AProblem, {});
    return true;
}

bool TOrvoWebEngine::ModuleInstalled()
{
    return !TOrvoModules::Find(ModuleName).isEmpty();
}

void TOrvoWebEngine::PrepareSandbox(uint AEffectiveUser)
{
    if (AEffectiveUser == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
}

namespace {

// The module calls the events from Qt's signal delivery: each runs inside ui::Guarded.
template <class... A>
void GuardWebViewEvent(std::function<void(A...)>& Fn)
{
    if (Fn)
        Fn = [inner = std::move(Fn)](A... Args) { ui::Guarded([&] { inner(Args...); }); };
}

TWebViewEvents GuardedWebViewEvents(TWebViewEvents E)
{
    GuardWebViewEvent(E.LoadStarted);
    GuardWebViewEvent(E.LoadFinished);
    GuardWebViewEvent(E.UrlChanged);
    GuardWebViewEvent(E.TitleChanged);
    GuardWebViewEvent(E.HostMessage);
    GuardWebViewEvent(E.PageProcessEnded);
    // A navigation whose check failed is refused.
    if (E.NavigationRequested)
        E.NavigationRequested = [inner = std::move(E.NavigationRequested)](const QUrl& AUrl) {
            return ui::Guarded(false, [&] { return inner(AUrl); });
        };
    return E;
}

} // namespace

IOrvoWebView* TOrvoWebEngine::CreateView(QWidget* AParent, TWebViewKind AKind, TWebViewEvents AEvents, QString* AProblem)
{
    if (!RuntimePresent(AProblem))
        return nullptr;
#ifdef Q_OS_UNIX
    PrepareSandbox(geteuid());
#endif
    QString problem;
    IOrvoWebEngine* engine = TOrvoModules::Load<IOrvoWebEngine>(ModuleName, &problem);
    if (!engine) {
        SetProblem(AProblem, problem);
        return nullptr;
    }
    QString folder;
    if (AKind == TWebViewKind::Shared) {
        folder = TOrvoPaths::UserDataFolder() + QStringLiteral("/browser");
        TOrvoPaths::EnsurePrivateFolder(folder);
    }
    SetProblem(AProblem, {});
    return engine->CreateView(AParent, AKind, folder, GuardedWebViewEvents(std::move(AEvents)));
}
