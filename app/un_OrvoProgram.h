#pragma once
// The program around the start-up: the in-process log-in and attachment services of an embedded
// installation, and the command line's --create-admin and --load-sample.
#include <QByteArray>
#include <QString>
#include <functional>
#include <iosfwd>
#include <memory>

class TAttachmentStandIn;
class TLoginStandIn;
class TReportingStandIn;
class TSmsServiceStandIn;
class TUnitLifecycle;
struct TReportingStandInDocument;
struct TReportingStandInRequest;

// The reporting service's renderer: the system's report forms, on the GUI thread.
TReportingStandInDocument RenderForReportingService(const TReportingStandInRequest& ARequest);

// On an embedded installation the log-in service runs inside the program on a
// free loopback port, and the log-in window talks to it; so does the
// attachment web service, which the attachment client is pointed at, the
// reporting web service, and the SMS service's e-mail-in-use check.
class TEmbeddedLoginService {
public:
    TEmbeddedLoginService();
    ~TEmbeddedLoginService();
    // Starts the service when the server profile is embedded; true when it runs.
    bool StartIfEmbedded();
    void Stop();
    TLoginStandIn* Service() const { return FService.get(); }
    TAttachmentStandIn* AttachmentService() const { return FAttachments.get(); }
    TSmsServiceStandIn* SmsService() const { return FSmsService.get(); }
    // Renders its documents with this system's report forms.
    TReportingStandIn* ReportingService() const { return FReporting.get(); }

private:
    std::unique_ptr<TLoginStandIn> FService;
    // Checks its credentials with FService: goes first.
    std::unique_ptr<TAttachmentStandIn> FAttachments;
    std::unique_ptr<TReportingStandIn> FReporting;
    std::unique_ptr<TSmsServiceStandIn> FSmsService;
};

// "--create-admin NAME": the password is read from the first line of
// standard input. Returns the exit code (0 on success) and writes the
// outcome to standard error; a password that breaks the password rules is
// refused with the rule's text.
int CreateAdminFromCommandLine(const QString& ALoginName, const QString& APassword);
// "--set-password NAME": gives the user with that log-in name the password (the
// first line of standard input) in the embedded log-in service, so that an
// administrator can hand out the first passwords of an embedded installation;
// 0 when set, else 1 with the reason on standard error.
int SetPasswordFromCommandLine(const QString& ALoginName, const QString& APassword);
// The first line of the input as UTF-8, without its line end: "\n" or "\r\n"
// (a file written on Windows), so the "\r" never becomes part of a password.
QString ReadPasswordLine(std::istream& AInput);

// "--load-sample": fills a new embedded database with the sample back office
// (sample/un_SampleBackOffice.h) as its first administrator, and
// exits. A database without a user asks for the first administrator first
// when ACanShowWindows (without a display the message names --create-admin).
// Returns 0 when loaded; a refusal or failure is written to standard error.
int LoadSampleFromCommandLine(bool ACanShowWindows);
inline const QString LoadSampleNotEmbeddedText =
    QStringLiteral("The sample back office is loaded only into the embedded database; this installation uses a database server.");
inline const QString LoadSampleNoAdministratorText =
    QStringLiteral("The database has no administrator yet: create one first with --create-admin NAME, then load the sample.");

// "--check-start NAME": the whole start-up on this installation without a
// person at the screen: logs NAME in with the password read like
// --create-admin's, opens the main window and the workbench, then closes them.
// Returns 0 when every step came through; a message the start-up put up on the
// way is written to standard error and fails the check. AStartServices runs
// once the log-in window is up, as the program's (TOrvoStartup::StartServices).
int CheckStartFromCommandLine(const QString& ALoginName, const QString& APassword,
                              std::function<void()> AStartServices = {});

// True when the program can show windows: a display, or a Qt platform that
// needs none (QT_QPA_PLATFORM). The command-line tools need no display and
// run on the offscreen platform without one.
bool HasDisplay();

// One program at a time on an embedded database: an exclusive lock on a file
// beside the database, held for the program's run. The system drops it with
// the process however that ends, so a lock is never stale; taking it writes
// the holder's process ID into the file and waits for no disk. The file goes
// when the lock is let go.
class TEmbeddedDatabaseLock {
public:
    TEmbeddedDatabaseLock() = default;   // holds nothing: a database server
    TEmbeddedDatabaseLock(int AFile, QByteArray APath) : FFile(AFile), FPath(std::move(APath)) {}
    ~TEmbeddedDatabaseLock();
    TEmbeddedDatabaseLock(const TEmbeddedDatabaseLock&) = delete;
    TEmbeddedDatabaseLock& operator=(const TEmbeddedDatabaseLock&) = delete;

private:
    int FFile = -1;
    QByteArray FPath;
};

// The lock, or null with AMessage saying who holds it. Always a lock (an
// empty one) when the profile is not embedded.
std::unique_ptr<TEmbeddedDatabaseLock> LockEmbeddedDatabase(QString& AMessage);

// The whole program; main() only calls this.
int OrvoMain(int argc, char** argv);
