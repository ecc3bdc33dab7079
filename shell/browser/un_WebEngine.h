#pragma once
// The web engine on first use: prepares the process for it, loads the browser
// module (orvo_webengine, see un_WebView.h) and makes views. Nothing here
// loads the engine until a view is asked for, so start-up does not pay for it.
//
//   QString why;
//   if (IOrvoWebView* v = TOrvoWebEngine::CreateView(this, TWebViewKind::Shared, events, &why))
//       layout()->addWidget(v->Widget());
//   else
//       lblProblem->setText(why);
#include "un_WebView.h"
#include <QString>

class TOrvoWebEngine {
public:
    TOrvoWebEngine() = delete;
    // The browser module (tests name a missing one).
    static inline QString ModuleName = QStringLiteral("orvo_webengine");

    // Whether pages can be shown: the module and the engine's helper program
    // are installed. Loads nothing; the reason in AProblem when not.
    static bool RuntimePresent(QString* AProblem = nullptr);
    // Whether the browser module is installed at all (a build without the
    // engine has none). Loads nothing.
    static bool ModuleInstalled();
    // A new view owned by AParent, or nullptr with the reason in AProblem.
    static IOrvoWebView* CreateView(QWidget* AParent, TWebViewKind AKind, TWebViewEvents AEvents,
                                    QString* AProblem = nullptr);
    // The engine refuses to run its sandbox as root and ends the process:
    // for root the sandbox is switched off, for everyone else it stays. Must
    // run before the engine's first view.
    static void PrepareSandbox(uint AEffectiveUser);
};
