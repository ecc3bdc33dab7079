#pragma once
// The program's start-up: the module start-up and shutdown list, the checks
// of the workstation's prerequisites, the choice of the log-in window and the
// fixed sequence from the first step to the message loop.
#include "platform/ui/ui_Modal.h"
#include <QString>
#include <functional>
#include <memory>

class TUnitLifecycle;
class TfmLogin;
class TfmMain;
class QWidget;

// Result of the browser-runtime check; only Cancelled stops the program.
enum class TEdgeInstResult { Installed, Cancelled, Ignored, NotInstalled, NoDLL };

enum class TLoginFormKind { PasswordDialog, RecaptchaLogin };

// The shell's modules in their start-up order (shutdown runs in reverse).
// AAddPartiesUnits adds the parties subsystem's modules at their place, after
// the lookup registry (the program passes AddPartiesUnits; none when empty).
void AddShellUnits(TUnitLifecycle& AUnits, const std::function<void(TUnitLifecycle&)>& AAddPartiesUnits = {});

// "Accessing the database.." on screen while its owner waits for the first
// connection to open.
class TDatabaseAccessNotice {
public:
    static inline const QString Caption = QStringLiteral("Accessing the database..");
    TDatabaseAccessNotice();
    ~TDatabaseAccessNotice();
    TDatabaseAccessNotice(const TDatabaseAccessNotice&) = delete;
    TDatabaseAccessNotice& operator=(const TDatabaseAccessNotice&) = delete;
    // Called with the notice once it is shown.
    // Installed by: none in the program; tests look at the notice.
    static inline std::function<void(QWidget&)> OnShown;

private:
    std::unique_ptr<QWidget> FWindow;
};

class TOrvoStartup {
public:
    // The web-page log-in for RecaptchaLogin, RecaptchaLoginDebug or
    // LogInStyle "Recaptcha"; the password dialog otherwise.
    static TLoginFormKind ChooseLoginForm();
    // True when this run needs no ODBC driver (an embedded database) or has one;
    // otherwise TfmSqlDriversPrerequisites decides.
    static bool CheckOdbcDriver();
    // A wrong server/database switch is shown in a message box, then AEnd runs
    // (the program passes its exit). The command-line tools keep the default,
    // which writes to standard error.
    static void InstallCommandLineErrorMessage(std::function<void()> AEnd);
    // The switch ReportMemoryLeaksOnShutdown: in a build with the leak checker
    // the leaks are reported at exit. The text says what the switch did (empty
    // without the switch).
    static QString ApplyLeakReportSwitch();
    // True in a build with the leak checker (the address sanitizer's).
    static bool LeakCheckerBuilt();
    static TEdgeInstResult CheckEdgeRuntime();
    // Shows the log-in window modally; true only when it returns OK. The
    // services start and the first administrator is asked for once the
    // window is on screen (before the web-page log-in, which needs them).
    bool LoginWith(TLoginFormKind AKind);

    // Steps 1 to 16; false when the program is to end before the main window.
    bool Start();
    // After the log-in, on the embedded database: the stored values its rules
    // refuse, in the log and once on an administrator's screen (un_RefusedValues.h).
    static void ReportStoredRefusals();
    // Start, then the message loop; the program's exit code.
    int Run();

    TfmMain* MainWindow() const { return FMainWindow; }

    // The browser-runtime check of the embedded browser; without it the
    // runtime counts as present when the program has the browser.
    // Installed by: the embedded browser (shell/browser/fm_RecaptchaLogin.cpp).
    static inline std::function<TEdgeInstResult()> EdgeRuntimeCheck;
    // The web-page log-in window (the embedded browser installs it).
    // Installed by: the embedded browser (shell/browser/fm_RecaptchaLogin.cpp).
    static inline std::function<ui::ModalResult()> ShowRecaptchaLogin;
    // Creates the customer services workbench after the main window.
    // Installed by: the customers subsystem (customers/un_CustomersInit.cpp).
    static inline std::function<void(TfmMain&)> CreateCustomerServices;
    // Names each step as it starts ("title", "odbc", "login", ...).
    std::function<void(const QString& AStep)> OnStep;
    // Starts what the log-in talks to (the embedded database's services);
    // run after the log-in window painted. Empty: nothing to start.
    std::function<void()> StartServices;

private:
    void Step(const char* AName);
    // The services, then the first administrator when the database has no
    // user (its dialog over ALogin); false when that dialog is cancelled.
    bool PrepareLogin(TfmLogin* ALogin);
    TfmMain* FMainWindow = nullptr;
};
