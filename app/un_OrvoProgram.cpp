/*
 * Holds the program's entry point, its command-line tools and the services it runs for itself when
 * the database is embedded. OrvoMain picks a tool or the normal start from the arguments,
 * initializes the units, and keeps the services alive in a scope that ends before the units are
 * finalized. The services are reached through global hooks and addresses, which are set when they
 * start and cleared before they are destroyed. The scripted start, the sample load and the normal
 * start also hold a lock file, so that one of them at a time uses an embedded database.
 */
#include "un_OrvoProgram.h"
#include "core/session/un_CommandLine.h"
#include "core/session/un_DbSrv.h"
#include "core/system/un_Paths.h"
#include "core/domain/un_Exceptions.h"
#include "shell/startup/fm_FirstAdministrator.h"
#include "shell/startup/fm_Login.h"
#include "shell/browser/fm_RecaptchaLogin.h"
#include "services/un_LoginPages.h"
#include "services/un_AttachmentStandIn.h"
#include "services/un_LoginStandIn.h"
#include "services/un_ReportingStandIn.h"
#include "un_GuiThreadWork.h"
#include "un_Subsystems.h"
#include "customers/attachrest/un_AttachmentREST.h"
#include "customers/workbench/fm_CustomerServices.h"
#include "reports/printer/un_ReportRenderer.h"
#include "tasks_comms/sms/un_ZavSmsHelper.h"
#include "sample/un_SampleBackOffice.h"
#include "platform/data/Connection.h"
#include "platform/net/net_Rest.h"
#include "database/procedures/reporting/ReportingDatabase.h"
#include "services/un_SmsServiceStandIn.h"
#include "shell/startup/un_Application.h"
#include "shell/startup/un_Startup.h"
#include "shell/startup/un_UnitLifecycle.h"
#include "core/functions/un_functions.h"
#include "shell/startup/fm_Main.h"
#include "platform/ui/ui_Modal.h"
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QFile>
#include <QTextStream>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

// Called by the reporting service for a requested document. The rendering is passed to the GUI
// thread through TGuiThreadWork, and the lambda fills d by reference. That works because Run
// returns true only after the lambda has ended.
TReportingStandInDocument RenderForReportingService(const TReportingStandInRequest& ARequest)
{
    TReportingStandInDocument d;
    // The GUI thread is the reports' thread; a thread busy elsewhere for long gets a refusal, not a hang.
    const auto render = [&] {
        const TReportRenderRequest request{ARequest.ReportTypeID, ARequest.CustID, ARequest.Query, ARequest.FormatCode};
        const TReportRenderResult r = TOrvoReportRenderer::Render(request);
        d = {r.Status, r.Body, r.FileName, r.ContentType, r.Error};
    };
    // The 30000 ms limit the wait for the rendering to start, not its length: a report that starts
    // after 5 seconds and takes a minute is still delivered. On a timeout the job is dropped and
    // the caller gets status 503.
    if (!TGuiThreadWork::Run(render, 30000))
        return {503, {}, {}, {}, QStringLiteral("The program is busy; try again.")};
    return d;
}

TEmbeddedLoginService::TEmbeddedLoginService() = default;

TEmbeddedLoginService::~TEmbeddedLoginService() { Stop(); }

// Starts the services in order of dependence: the log-in service first, because the attachment and
// reporting services are built on a reference to it. Returns false, with nothing started, when the
// database is not embedded. A repeated call finds FService set and returns true without starting
// anything twice.
bool TEmbeddedLoginService::StartIfEmbedded()
{
    if (!GetDbSrv().IsEmbedded())
        return false;
    if (FService)
        return true;
    FService = std::make_unique<TLoginStandIn>();
    // The web-page log-in shows the stand-in's own page: the profile's
    // address is a server that does not exist here.
    TLoginPages::Install(*FService);
    FService->Start(0);
    // The address is taken once the service has been started, and the log-in windows read it from
    // these globals.
    TfmLogin::ServiceOptions.BaseURL = FService->BaseURL();
    TfmRecaptchaLogin::LoginPageURL = TLoginPages::LoginPageURL(*FService);
    // The hook below keeps a plain pointer, not ownership. Stop must therefore clear PasswordStore
    // before it destroys FService.
    TLoginStandIn* service = FService.get();
    TfmFirstAdministrator::PasswordStore = [service](const QString& name, int contactID, const QString& password) {
        service->SetPassword(name, contactID, password);
    };
    FAttachments = std::make_unique<TAttachmentStandIn>(*FService);
    FAttachments->Start(0);
    // The two addresses are copied into the lambda, while the rest of the profile is fetched anew
    // on each call. A later change to GetDbSrv's other settings is thus still seen.
    TAttachmentREST::ServerProfile = [upload = FAttachments->UploadURL(), download = FAttachments->DownloadURL()] {
        TDbSrv profile = GetDbSrv();
        profile.AttachmentUploadURL = upload;
        profile.AttachmentDownloadURL = download;
        return profile;
    };
    // The reporting service too: dbo.fnGetReportingMainURL() answers its address.
    FReporting = std::make_unique<TReportingStandIn>(*FService);
    FReporting->SetRenderer(&RenderForReportingService);
    // Needed when the GUI thread itself fetches a report from this service. It would wait for the
    // transfer while the service waits for the GUI thread to render, and the request would end in
    // the 503 after 30 seconds. Running pending work during the wait breaks that circle.
    net::WhileTransferWaits = [] { TGuiThreadWork::RunPending(); };
    FReporting->Start(0);
    SetEmbeddedReportingMainURL(FReporting->BaseURL());
    // The outside SMS service's e-mail-in-use check answers from here too.
    FSmsService = std::make_unique<TSmsServiceStandIn>();
    FSmsService->Start(0);
    TZavSmsHelper::ServiceBaseURL = [url = FSmsService->BaseURL()] { return url; };
    return true;
}

// Undoes StartIfEmbedded in reverse. Each hook is cleared before the object it leads to is
// destroyed, and FService goes last because the attachment and reporting services refer to it.
// Each part is tested on its own, so a second call, such as the destructor's, does nothing.
void TEmbeddedLoginService::Stop()
{
    if (FSmsService) {
        TZavSmsHelper::ServiceBaseURL = nullptr;
        FSmsService.reset();
    }
    if (FReporting) {
        SetEmbeddedReportingMainURL({});
        net::WhileTransferWaits = nullptr;
        FReporting.reset();
    }
    if (FAttachments) {
        TAttachmentREST::ServerProfile = nullptr;
        FAttachments.reset();
    }
    if (!FService)
        return;
    TfmFirstAdministrator::PasswordStore = nullptr;
    TfmLogin::ServiceOptions.BaseURL.clear();
    TfmRecaptchaLogin::LoginPageURL.clear();
    FService.reset();
}

// Returns 0 when the administrator was created and 1 otherwise, with the result on standard error
// either way. A database that already has a user is refused before the password is looked at; a
// password that breaks the rules arrives as an exception, whose text is printed.
int CreateAdminFromCommandLine(const QString& ALoginName, const QString& APassword)
{
    try {
        if (!TfmFirstAdministrator::IsNeeded()) {
            std::fprintf(stderr, "The database already has a user.\n");
            return 1;
        }
        // One line of input: nothing to confirm it against but itself.
        const int id = TfmFirstAdministrator::CreateAdministrator(ALoginName, APassword, APassword);
        std::fprintf(stderr, "Administrator %s created (contact ID %d).\n", ALoginName.toLocal8Bit().constData(), id);
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", EOrvoException::ExceptionMessage(e).toLocal8Bit().constData());
        return 1;
    }
}

// Unlike CreateAdminFromCommandLine this has no check for an empty database: it works on a user
// that exists. An unknown log-in name, like a password that breaks the rules, comes back as an
// exception and gives exit code 1.
int SetPasswordFromCommandLine(const QString& ALoginName, const QString& APassword)
{
    try {
        const int id = TfmFirstAdministrator::SetUserPassword(ALoginName, APassword);
        std::fprintf(stderr, "Password of %s set (contact ID %d).\n", ALoginName.toLocal8Bit().constData(), id);
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", EOrvoException::ExceptionMessage(e).toLocal8Bit().constData());
        return 1;
    }
}

namespace {
constexpr int AdministratorsGroupID = 1;   // the seed's "Administrators"
} // namespace

// Refusals come in a fixed order: a database that is not embedded, then one with customers of its
// own, then a missing administrator that cannot be asked for. Rows are loaded only after all of
// these have passed. Returns 0 when loaded, otherwise 1.
int LoadSampleFromCommandLine(bool ACanShowWindows)
{
    try {
        if (!GetDbSrv().IsEmbedded()) {
            std::fprintf(stderr, "%s\n", LoadSampleNotEmbeddedText.toLocal8Bit().constData());
            return 1;
        }
        // Opens the first session, and with it the program's connection definition.
        const bool needsAdministrator = TfmFirstAdministrator::IsNeeded();
        // The definition named here exists only once the first session has been opened, so
        // IsNeeded has to be called before this connection is opened.
        db::Connection connection(QStringLiteral("SampleLoad"));
        connection.SetConnectionDefName(QStringLiteral("SqlServerPooledForOrvo"));
        connection.Open();
        // Refused before anyone is asked for anything.
        if (orvosample::HoldsOwnCustomers(connection)) {
            std::fprintf(stderr, "%s\n", orvosample::SampleRefusedText.toLocal8Bit().constData());
            return 1;
        }
        if (needsAdministrator) {
            // ExecuteIfNeeded asks in a window. On a platform that shows none, nobody could answer
            // it, so the tool ends with a message instead.
            if (!ACanShowWindows) {
                std::fprintf(stderr, "%s\n", LoadSampleNoAdministratorText.toLocal8Bit().constData());
                return 1;
            }
            // As on any first start; cancelled, nothing is loaded.
            if (!TfmFirstAdministrator::ExecuteIfNeeded())
                return 1;
        }
        // The sample's rows are the first administrator's doing.
        const QVariant admin = connection.ExecSQLScalar(
            QStringLiteral("select min(c.contactID) from dbo.CustContact c join dbo.GroupContactControlContact g "
                           "on g.ContactID = c.contactID where g.GroupID = :g and coalesce(c.login, '') <> ''"),
            {AdministratorsGroupID});
        // Must run before the load and on the same connection, because SQL Server's context info
        // belongs to the session. With administrators 4 and 9 that have log-in names, the query
        // above picks 4.
        connection.ExecSQL(QStringLiteral("exec dbo.spSetUserContactIdToContextInfo @contactID = :id"), {admin});
        const orvosample::TSampleSummary made = orvosample::LoadSampleBackOffice(connection);
        std::fprintf(stderr, "Sample back office loaded: %s.\n", made.Text().toLocal8Bit().constData());
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", EOrvoException::ExceptionMessage(e).toLocal8Bit().constData());
        return 1;
    }
}

// getline has already taken off the "\n", so at most one "\r" is left to remove: "right horse
// 42\r\n" gives "right horse 42". Other spaces stay, as they may belong to the password. The bytes
// are read as UTF-8, and an empty input gives an empty string, which is left to the password rules
// to refuse.
QString ReadPasswordLine(std::istream& AInput)
{
    std::string line;
    std::getline(AInput, line);
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return QString::fromStdString(line);
}

namespace {

// Answers the start-up's windows for --check-start: the log-in with the given
// name and password; every other window or message is a failure, written out.
class TCheckStartResponder : public ui::Responder {
public:
    TCheckStartResponder(QString AName, QString APassword) : FName(std::move(AName)), FPassword(std::move(APassword)) {}
    // Fills in the log-in window and triggers its action directly, as a user would with the
    // keyboard. A different dialog is recorded as a failure and gets no answer.
    void RespondDialog(QDialog& dialog) override
    {
        if (auto* login = qobject_cast<TfmLogin*>(&dialog)) {
            login->edtUserName->setText(FName);
            login->edtPassword->setText(FPassword);
            login->actLoginExecute();
            return;
        }
        Fail(QStringLiteral("unexpected window \"%1\"").arg(dialog.windowTitle()));
    }
    // A message fails the check even if the start-up could go on after it; mrCancel is just the
    // answer that lets the caller continue.
    ui::ModalResult RespondMessage(const ui::MessageRequest& request) override
    {
        Fail(QStringLiteral("message \"%1\"").arg(request.Text));
        return ui::ModalResult::mrCancel;
    }
    QString RespondFile(const ui::FileDialogRequest&, QString*) override
    {
        Fail(QStringLiteral("file dialog"));
        return {};
    }
    // Set by Fail and never reset, so one unexpected window spoils the whole check even when the
    // main window opens afterwards.
    bool Failed = false;

private:
    void Fail(const QString& what)
    {
        Failed = true;
        std::fprintf(stderr, "check-start: %s\n", what.toLocal8Bit().constData());
    }
    QString FName;
    QString FPassword;
};

// The value after the option, or nullopt when the option is absent.
std::optional<QString> programOptionValue(const QStringList& args, const QString& option, bool& missingValue)
{
    // Reset on each call, because OrvoMain passes the same variable for one option after another.
    missingValue = false;
    const qsizetype at = args.indexOf(option);
    if (at < 0)
        return std::nullopt;
    // An option that comes last, as in "orvo --create-admin", has no value. An empty string is
    // returned rather than nullopt, so that the caller still enters that option's branch and can
    // report the missing name.
    if (at + 1 >= args.size()) {
        missingValue = true;
        return QString();
    }
    return args.at(at + 1);
}
} // namespace

// Runs the real start-up with TCheckStartResponder in the user's place, then checks that the main
// window came up with a visible customer services workbench, and closes it again. AStartServices
// is handed to the start-up, which runs it at its own time. Returns 0 only if the start succeeded,
// the workbench was visible and no unexpected window appeared.
int CheckStartFromCommandLine(const QString& ALoginName, const QString& APassword, std::function<void()> AStartServices)
{
    TCheckStartResponder responder(ALoginName, APassword);
    ui::ResponderGuard guard(responder);
    TOrvoStartup startup;
    startup.StartServices = std::move(AStartServices);
    bool started = false;
    try {
        started = startup.Start();
    } catch (const std::exception& e) {
        // Nobody is at the screen to read a message box.
        std::fprintf(stderr, "check-start: %s\n", EOrvoException::ExceptionMessage(e).toLocal8Bit().constData());
        return 1;
    }
    TfmMain* main = startup.MainWindow();
    // Lets events posted during the start-up take effect before the workbench's visibility is
    // read.
    QApplication::processEvents();
    const bool workbench = main && TfmCustomerServices::Instance() && TfmCustomerServices::Instance()->isVisible();
    if (main) {
        // Without this the main window asks "Are you sure you want to exit?" on closing, and the
        // responder would count that question as a failure.
        main->FCloseWithoutWarning = true;
        main->close();
        // Deferred deletions normally wait for an event loop, and none runs here any more, so they
        // are delivered by hand while the start-up object still exists.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Read after closing, so a message raised while the window closes counts too. The reason
    // printed is the earliest stage that failed; "see above" points to the line Fail wrote.
    if (!started || !workbench || responder.Failed) {
        std::fprintf(stderr, "check-start: failed (%s)\n",
                     !started ? "the start-up ended before the main window"
                              : !workbench ? "no customer services workbench" : "see above");
        return 1;
    }
    std::fprintf(stderr, "check-start: %s logged in, main window and workbench opened and closed.\n",
                 ALoginName.toLocal8Bit().constData());
    return 0;
}

// Closing the descriptor releases the lock. A negative FFile means no lock file is held, so
// nothing is removed.
TEmbeddedDatabaseLock::~TEmbeddedDatabaseLock()
{
    if (FFile < 0)
        return;
    // Removed while still held: a program that opened it meanwhile finds,
    // once it has the lock, that the name is no longer its file, and starts over.
    ::unlink(FPath.constData());
    ::close(FFile);
}

namespace {
// True when APath still names the open file AFile.
bool StillNamesFile(const QByteArray& APath, int AFile)
{
    struct stat named{}, open{};
    // Device and inode together identify a file. If the name is gone, stat fails and the answer is
    // false; if another process has made a new file of that name, the inodes differ.
    return ::stat(APath.constData(), &named) == 0 && ::fstat(AFile, &open) == 0 && named.st_dev == open.st_dev &&
           named.st_ino == open.st_ino;
}
} // namespace

// Returns a lock the caller must keep as long as it uses the database, or null with the reason in
// AMessage. A database that is not embedded needs no lock file, so the caller gets an empty lock
// and need not tell the cases apart.
std::unique_ptr<TEmbeddedDatabaseLock> LockEmbeddedDatabase(QString& AMessage)
{
    const TDbSrv srv = GetDbSrv();
    if (!srv.IsEmbedded())
        return std::make_unique<TEmbeddedDatabaseLock>();
    QDir().mkpath(TOrvoPaths::UserDataFolder());
    const QString path = QDir(TOrvoPaths::UserDataFolder()).filePath(srv.Database + QStringLiteral(".db.lock"));
    const QByteArray name = QFile::encodeName(path);
    for (;;) {
        // O_CLOEXEC keeps the descriptor out of programs started from here; one that inherited it
        // would hold the lock after this process has ended.
        const int file = ::open(name.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (file < 0) {
            AMessage = QStringLiteral("The program cannot lock its database (%1): %2.").arg(path, QString::fromLocal8Bit(std::strerror(errno)));
            return nullptr;
        }
        // A lock on the open file, not on the process: a second lock in this
        // process is refused as well.
        if (::flock(file, LOCK_EX | LOCK_NB) == 0) {
            // Say A holds the lock and B has opened the same file. A removes the file and closes
            // it, so B gets a lock on a file without a name, while C could create and lock a new
            // one. B notices here and tries again with the current file.
            if (!StillNamesFile(name, file)) {
                ::close(file);
                continue;
            }
            // The number is only for the message another start shows; the lock does not depend on
            // it. Writing "99\n" over "12345\n" leaves "99\n45\n", which the truncation to 3 bytes
            // cuts to "99\n".
            const QByteArray pid = QByteArray::number(QCoreApplication::applicationPid()) + '\n';
            if (::pwrite(file, pid.constData(), size_t(pid.size()), 0) == pid.size())
                (void)::ftruncate(file, pid.size());
            return std::make_unique<TEmbeddedDatabaseLock>(file, name);
        }
        char held[32] = {};
        const ssize_t got = ::pread(file, held, sizeof held - 1, 0);
        ::close(file);
        // The first line is taken as the process number. An empty or unreadable file, or text that
        // is no number, gives 0, and the message is still shown.
        const qint64 pid = got > 0 ? QByteArray(held, int(got)).split('\n').value(0).trimmed().toLongLong() : 0;
        AMessage = QStringLiteral("The program is already running on this database (process %1). "
                                  "Use that window, or close it before starting again.")
                       .arg(pid);
        return nullptr;
    }
}

// A variable that is set but empty counts as absent. QT_QPA_PLATFORM is enough by itself because
// it names the Qt platform to use, even one without a screen.
bool HasDisplay()
{
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
           !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
}

// Returns the process's exit code: 0 for success, 1 for a failure or refusal, 2 for an option
// without its value. The platform must be settled before the application object is made, the units
// initialized before services start, and the services stopped before the units are finalized.
int OrvoMain(int argc, char** argv)
{
    bool commandLineTool = false;
    bool checkStart = false;
    // The raw arguments are scanned because the application object does not exist yet, and the
    // choice of platform below depends on the result.
    for (int i = 1; i < argc; ++i) {
        for (const char* tool : {"--create-admin", "--set-password", "--check-start", "--load-sample"})
            commandLineTool = commandLineTool || qstrcmp(argv[i], tool) == 0;
        checkStart = checkStart || qstrcmp(argv[i], "--check-start") == 0;
    }
    // The tools need the services at once; the program, and the scripted
    // start that goes its way, once the log-in window is on screen.
    const bool servicesAtOnce = commandLineTool && !checkStart;
    if (!HasDisplay()) {
        if (!commandLineTool) {
            std::fprintf(stderr, "No display to show the program on (DISPLAY is not set). Start it with "
                                 "scripts/run.sh, which uses a virtual display, or set QT_QPA_PLATFORM.\n");
            return 1;
        }
        // The command-line tools show nothing.
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    // Qt reads QT_QPA_PLATFORM while this object is constructed, so the variable has to be set
    // above it.
    TOrvoApplication app(argc, argv);
    // The tools' windows (the first administrator of --load-sample) need a screen someone sees.
    const bool canShowWindows = QGuiApplication::platformName() != QLatin1String("offscreen") &&
                                QGuiApplication::platformName() != QLatin1String("minimal");
    TOrvoApplication::setApplicationName(QStringLiteral("orvo"));
    // The program shows a wrong server switch; the tools write it to standard error.
    if (!commandLineTool)
        TOrvoStartup::InstallCommandLineErrorMessage([] { std::exit(1); });

    TUnitLifecycle units;
    AddProgramUnits(units);
    try {
        units.Initialize();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", EOrvoException::ExceptionMessage(e).toLocal8Bit().constData());
        return 1;
    }

    int exitCode = 0;
    {
        // Declared outside the try but inside its own block: its destructor stops the services
        // after an exception has been handled and before units.Finalize runs.
        TEmbeddedLoginService loginService;
        try {
            bool missingValue = false;
            const QStringList args = TOrvoApplication::arguments().mid(1);
            // The program starts its services once the log-in window is on screen.
            if (servicesAtOnce)
                loginService.StartIfEmbedded();
            // Holds loginService by reference, which outlives the start-up objects that are given
            // this function.
            const auto startServices = [&loginService] { loginService.StartIfEmbedded(); };
            // The first option found in this chain wins, whatever the order on the command line:
            // with both --set-password and --create-admin given, only the administrator is
            // created.
            if (const auto name = programOptionValue(args, QStringLiteral("--create-admin"), missingValue)) {
                if (missingValue) {
                    std::fprintf(stderr, "--create-admin needs the log-in name.\n");
                    exitCode = 2;
                } else {
                    exitCode = CreateAdminFromCommandLine(*name, ReadPasswordLine(std::cin));
                }
            } else if (const auto userName = programOptionValue(args, QStringLiteral("--set-password"), missingValue)) {
                if (missingValue) {
                    std::fprintf(stderr, "--set-password needs the log-in name.\n");
                    exitCode = 2;
                } else {
                    exitCode = SetPasswordFromCommandLine(*userName, ReadPasswordLine(std::cin));
                }
            } else if (const auto checkName = programOptionValue(args, QStringLiteral("--check-start"), missingValue)) {
                if (missingValue) {
                    std::fprintf(stderr, "--check-start needs the log-in name.\n");
                    exitCode = 2;
                } else {
                    QString running;
                    const std::unique_ptr<TEmbeddedDatabaseLock> lock = LockEmbeddedDatabase(running);
                    if (!lock)
                        std::fprintf(stderr, "%s\n", running.toLocal8Bit().constData());
                    // The password is read only once the lock is held, so a refused start does not
                    // wait for input. The lock stays held until the check has closed its windows.
                    exitCode = lock ? CheckStartFromCommandLine(*checkName, ReadPasswordLine(std::cin), startServices) : 1;
                }
            } else if (args.contains(QStringLiteral("--load-sample"))) {
                QString running;
                const std::unique_ptr<TEmbeddedDatabaseLock> lock = LockEmbeddedDatabase(running);
                if (!lock)
                    std::fprintf(stderr, "%s\n", running.toLocal8Bit().constData());
                exitCode = lock ? LoadSampleFromCommandLine(canShowWindows) : 1;
            } else {
                QString running;
                const std::unique_ptr<TEmbeddedDatabaseLock> lock = LockEmbeddedDatabase(running);
                if (!lock) {
                    // In a normal start the refusal goes into a message box, since whoever started
                    // the program from a desktop would not see standard error.
                    ui::MessageDlg(running, ui::MsgDlgType::mtError, ui::MsgDlgBtn::mbOK);
                    exitCode = 1;
                } else {
                    // Declared after the lock and so destroyed before it: the database stays
                    // locked until the start-up object is gone.
                    TOrvoStartup startup;
                    startup.StartServices = startServices;
                    exitCode = startup.Run();
                }
            }
        } catch (...) {
            // Catching here lets the code below still stop the services and finalize the units.
            TOrvoApplication::HandleCurrentException();
            exitCode = 1;
        }
    }
    try {
        units.Finalize();
    } catch (const std::exception& e) {
        // A failure while finalizing is only reported; the exit code stays that of the work
        // already done.
        std::fprintf(stderr, "%s\n", EOrvoException::ExceptionMessage(e).toLocal8Bit().constData());
    }
    return exitCode;
}
