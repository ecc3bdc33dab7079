/*
 * Runs a private CUPS scheduler with cups-pdf queues in a temporary folder, so that tests print
 * for real and read back the PDFs. Before main, a static object points libcups at a socket nobody
 * listens on. Start builds the folder, launches cupsd and turns libcups to its socket; the queue
 * methods then work through the command line tools, and WaitForPdfs collects the output. Stop,
 * which Start, Fail and the destructor also call, ends the scheduler before its folder goes and
 * points libcups back at the dead socket.
 */
#include "PrintQueue.h"
#include "platform/report/report_Printers.h"
#include <QCoreApplication>
#include <algorithm>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <dlfcn.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <unistd.h>

namespace orvotest {

namespace {

// The scheduler's child ends with this when it cannot have its own /etc/cups.
constexpr int ConfFolderRefused = 111;

const QString Cupsd = QStringLiteral("/usr/sbin/cupsd");
const QString CupsPdfBackend = QStringLiteral("/usr/lib/cups/backend/cups-pdf");
const QString CupsPdfPpd = QStringLiteral("/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd");
// Where cups-pdf looks for its settings; the scheduler sees its own folder there.
const char* const CupsPdfConfFolder = "/etc/cups";

bool WriteText(const QString& Path, const QString& Text)
{
    // The sizes compared are UTF-8 bytes, not characters: a path with an accented letter has more
    // bytes than characters.
    QFile f(Path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(Text.toUtf8()) == Text.toUtf8().size();
}

// The folders of a test process that was killed (its scheduler ended with
// it): "orvo-cups-[client-]<pid>-XXXXXX" in the temporary folder, removed by
// the next test process once no process has that id.
void SweepKilledRuns()
{
    // For "orvo-cups-client-4711-aB3xYz" the captured id is 4711, and the folder goes if
    // /proc/4711 is absent. An unrelated process that has taken the id over keeps the folder until
    // a later run.
    static const QRegularExpression own(QStringLiteral("^orvo-cups-(?:client-)?(\\d+)-[A-Za-z0-9]{6}$"));
    const QDir temp = QDir::temp();
    for (const QString& name : temp.entryList({QStringLiteral("orvo-cups-*")}, QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QRegularExpressionMatch m = own.match(name);
        if (m.hasMatch() && !QFileInfo::exists(QStringLiteral("/proc/%1").arg(m.captured(1))))
            QDir(temp.filePath(name)).removeRecursively();
    }
}

// The client side of libcups reads its server, its client.conf and lpoptions
// (and so a default printer) from CUPS_SERVER, CUPS_SERVERROOT and HOME once
// per thread, on first use; LPDEST and PRINTER at every look-up. Before main
// they are made the process's own, so nothing of the machine's print system
// reaches it; HOME is the program's again once libcups has read it.
struct ClientFolders {
    // Empty when no folder could be made; the destructor then removes nothing.
    QByteArray root;
    QByteArray stoppedSocket;
    ClientFolders()
    {
        SweepKilledRuns();
        QByteArray folder = QFile::encodeName(QDir::temp().filePath(QStringLiteral("orvo-cups-client-%1-XXXXXX").arg(getpid())));
        // mkdtemp replaces the X's in place, so folder holds the real name afterwards. On failure
        // the environment stays as it was.
        if (!mkdtemp(folder.data()))
            return;
        root = folder;
        const QByteArray etc = root + "/etc";
        const QByteArray home = root + "/home";
        mkdir(etc.constData(), 0755);
        mkdir(home.constData(), 0755);
        stoppedSocket = root + "/nobody-listens.sock";
        setenv("CUPS_SERVER", stoppedSocket.constData(), 1);
        setenv("CUPS_SERVERROOT", etc.constData(), 1);
        unsetenv("LPDEST");
        unsetenv("PRINTER");
        // The value is copied because setenv may invalidate getenv's pointer. Later the pointer is
        // just tested for null, which tells an unset HOME from an empty one.
        const char* was = getenv("HOME");
        const QByteArray savedHome = was ? QByteArray(was) : QByteArray();
        setenv("HOME", home.constData(), 1);
        // Asking for the server makes libcups read its settings while the variables above are in
        // force. The handle stays open, since unloading the library would lose what it has read.
        if (void* cups = dlopen("libcups.so.2", RTLD_NOW | RTLD_GLOBAL)) {
            using Server = const char* (*)();
            if (auto server = reinterpret_cast<Server>(dlsym(cups, "cupsServer")))
                server();
        }
        if (was)
            setenv("HOME", savedHome.constData(), 1);
        else
            unsetenv("HOME");
    }
    ~ClientFolders()
    {
        if (!root.isEmpty())
            QDir(QString::fromLocal8Bit(root)).removeRecursively();
    }
};

// Built on first use, so a caller that runs during static initialisation finds it ready too.
const ClientFolders& Client()
{
    static const ClientFolders client;
    return client;
}

// Before main, in the thread that prints.
[[maybe_unused]] const bool ClientReady = (Client(), true);

// "report-job_12.pdf" gives 12; a name without a job number gives 0 and sorts first.
int JobNumber(const QString& Pdf)
{
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("job_(\\d+)")).match(QFileInfo(Pdf).fileName());
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

} // namespace

void PointCupsAt(const QString& Socket)
{
    // An empty Socket means the dead socket. The variable also reaches lpstat, lpadmin and the
    // other tools that Run starts, because they inherit this environment.
    const QByteArray server = Socket.isEmpty() ? Client().stoppedSocket : Socket.toLocal8Bit();
    qputenv("CUPS_SERVER", server);
    // libcups keeps the server it read first (and its connection); once Qt's
    // printing has loaded it, it is told again.
    if (void* cups = dlopen("libcups.so.2", RTLD_NOW | RTLD_NOLOAD)) {
        using SetServer = void (*)(const char*);
        // A null server makes libcups look up its default again, so CUPS_SERVER must be set before
        // this call.
        if (auto set = reinterpret_cast<SetServer>(dlsym(cups, "cupsSetServer")))
            set(nullptr);
        // Gives back the reference that dlopen took; the library stays loaded through its other
        // users.
        dlclose(cups);
    }
}

PdfPrintQueue::PdfPrintQueue() = default;

PdfPrintQueue::~PdfPrintQueue() { Stop(); }

QString PdfPrintQueue::Fail(const QString& Why)
{
    // The end of the log is read before Stop, which removes the folder it lies in.
    QString log;
    if (FDir) {
        QFile f(FDir->filePath(QStringLiteral("log/error_log")));
        if (f.open(QIODevice::ReadOnly))
            log = QString::fromUtf8(f.readAll()).right(2000);
    }
    Stop();
    return log.isEmpty() ? Why : Why + QStringLiteral("\n") + log;
}

bool PdfPrintQueue::Run(const QString& Program, const QStringList& Args, QString* Output) const
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(Program, Args);
    // Also false when the program could not start. Output is then left untouched, while a program
    // that ran and failed still fills it, so the caller can show its message.
    if (!p.waitForFinished(30000)) {
        p.kill();
        p.waitForFinished(1000);
        return false;
    }
    if (Output)
        *Output = QString::fromLocal8Bit(p.readAll());
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

QString PdfPrintQueue::Start()
{
    // A second Start begins from nothing. The result is empty on success, otherwise the reason.
    // The checks before the folder exists return directly; later failures go through Fail, which
    // cleans up.
    Stop();
    if (!QFileInfo::exists(Cupsd))
        return QStringLiteral("%1 is missing (Debian's cups)").arg(Cupsd);
    if (!QFileInfo::exists(CupsPdfBackend) || !QFileInfo::exists(CupsPdfPpd))
        return QStringLiteral("cups-pdf is missing (Debian's printer-driver-cups-pdf)");
    if (geteuid() != 0)
        return QStringLiteral("the scheduler and cups-pdf need root");
    // SweepKilledRuns recognises this name by its process id and the six characters that replace
    // the X's.
    FDir = std::make_unique<QTemporaryDir>(QDir::temp().filePath(QStringLiteral("orvo-cups-%1-XXXXXX").arg(getpid())));
    if (!FDir->isValid())
        return Fail(QStringLiteral("no temporary folder"));
    const QDir root(FDir->path());
    for (const char* sub : {"spool", "cache", "state", "log", "out", "tmp"})
        root.mkpath(QString::fromLatin1(sub));
    // The filters run as lp: they go through the folders, and write in tmp.
    QFile::setPermissions(root.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                           QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                           QFileDevice::ExeOther);
    ::chmod(QFile::encodeName(root.filePath(QStringLiteral("tmp"))).constData(), 01777);
    // A socket file instead of a port lets several test processes run schedulers side by side.
    // Linux limits such a path to about a hundred bytes, so a deep temporary folder can make it
    // too long.
    const QString socket = root.filePath(QStringLiteral("cups.sock"));
    // Every file the scheduler writes is named inside its folder (a relative
    // Printcap would land in the working folder).
    const QString files = QStringLiteral(
                              "ServerRoot %1\nRequestRoot %1/spool\nCacheDir %1/cache\nStateDir %1/state\nTempDir %1/tmp\n"
                              "ErrorLog %1/log/error_log\nAccessLog %1/log/access_log\nPageLog %1/log/page_log\n"
                              "User lp\nGroup lp\nSystemGroup root\nPrintcap %1/printcap\n")
                              .arg(root.path());
    // Without authentication, lpadmin, cupsreject and cupsaccept can run with nobody there to type
    // a password.
    const QString conf = QStringLiteral(
                             "Listen %1\nLogLevel info\nBrowsing No\nWebInterface No\nDefaultAuthType None\n"
                             "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                             "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n")
                             .arg(socket);
    if (!WriteText(root.filePath(QStringLiteral("cups-files.conf")), files) ||
        !WriteText(root.filePath(QStringLiteral("cupsd.conf")), conf))
        return Fail(QStringLiteral("cannot write the scheduler's configuration"));
    // cups-pdf's own settings for this queue only: its PDFs go to out/. The
    // file lies in the scheduler's folder, which it sees as /etc/cups.
    FDevice = QStringLiteral("orvotest-%1-%2").arg(getpid()).arg(QFileInfo(root.path()).fileName());
    // The name in this file must equal the one AddQueue puts after "cups-pdf:/", because the
    // backend finds a queue's settings by it.
    if (!WriteText(root.filePath(QStringLiteral("cups-pdf-%1.conf").arg(FDevice)),
                   QStringLiteral("Out %1\nAnonDirName %1\nUserPrefix \nLabel 0\nLog %2\nGrp lp\n")
                       .arg(root.filePath(QStringLiteral("out")), root.filePath(QStringLiteral("log")))))
        return Fail(QStringLiteral("cannot write cups-pdf's settings"));

    FCupsd = std::make_unique<QProcess>();
    FCupsd->setProcessChannelMode(QProcess::MergedChannels);
    // A file, unlike a pipe that nobody reads, cannot fill up and block the scheduler.
    FCupsd->setStandardOutputFile(root.filePath(QStringLiteral("log/cupsd.out")));
    FCupsd->setWorkingDirectory(root.path());
    // Encoded before the fork, so the child has no strings to build between fork and exec. Linux
    // sends the death signal when the thread that started the child ends, so call Start from a
    // thread that outlives the queue.
    const QByteArray own = QFile::encodeName(root.path());
    FCupsd->setChildProcessModifier([own] {
        // The scheduler ends with the test, even a killed one; it and its
        // filters see the test's folder as /etc/cups, in a mount namespace of their own.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        // The mounts are made private before the bind mount; in the other order the bind could
        // spread to the machine's own /etc/cups. _exit skips the exit handlers the child inherited
        // from the test process.
        if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            mount(own.constData(), CupsPdfConfFolder, nullptr, MS_BIND, nullptr) != 0)
            _exit(ConfFolderRefused);
    });
    FCupsd->start(Cupsd, {QStringLiteral("-f"), QStringLiteral("-c"), root.filePath(QStringLiteral("cupsd.conf")),
                          QStringLiteral("-s"), root.filePath(QStringLiteral("cups-files.conf"))});
    if (!FCupsd->waitForStarted(10000))
        return Fail(QStringLiteral("cupsd does not start"));
    // Must come before the loop, whose lpstat finds the scheduler through this setting. The flag
    // makes Stop undo it, also when the start fails further down.
    PointCupsAt(socket);
    FHadServer = true;
    QDeadlineTimer up(20000);
    QString answer;
    // A started process may not be listening yet, so it is asked every 50 ms for up to 20 seconds.
    while (!Run(QStringLiteral("lpstat"), {QStringLiteral("-r")}, &answer) || !answer.contains(QLatin1String("is running"))) {
        // Tested before the general case below, which would also match and hide the reason.
        if (FCupsd->state() != QProcess::Running && FCupsd->exitCode() == ConfFolderRefused)
            return Fail(QStringLiteral("the scheduler cannot have a mount namespace of its own (unshare, mount)"));
        if (up.hasExpired() || FCupsd->state() != QProcess::Running)
            return Fail(QStringLiteral("the scheduler does not answer: ") + answer.trimmed());
        QThread::msleep(50);
    }
    if (!AddQueue(QueueName, true))
        return Fail(QStringLiteral("the queue cannot be added"));
    return {};
}

bool PdfPrintQueue::Admin(const QStringList& Args, QString* Output) const
{
    QString out;
    const bool ok = Run(QStringLiteral("lpadmin"), Args, &out);
    if (Output)
        *Output = out;
    return ok;
}

bool PdfPrintQueue::AddQueue(const QString& Queue, bool Default)
{
    // The calls depend on their order: create and enable the queue, choose its renderer, then make
    // it the default if asked. The first failure ends the chain, and a queue already created
    // stays.
    if (!FCupsd)
        return false;
    // Poppler's cairo renderer keeps the texts of the pages readable (pdftotext) through PostScript.
    return Admin({QStringLiteral("-p"), Queue, QStringLiteral("-E"), QStringLiteral("-v"), QStringLiteral("cups-pdf:/") + FDevice,
                  QStringLiteral("-P"), CupsPdfPpd}) &&
           Admin({QStringLiteral("-p"), Queue, QStringLiteral("-o"), QStringLiteral("pdftops-renderer-default=pdftocairo")}) &&
           (!Default || Admin({QStringLiteral("-d"), Queue}));
}

// Without a started scheduler this and the next two return false at once and run no tool.
bool PdfPrintQueue::RemoveQueue(const QString& Queue) { return FCupsd && Admin({QStringLiteral("-x"), Queue}); }

bool PdfPrintQueue::Reject(const QString& Queue) { return FCupsd && Run(QStringLiteral("cupsreject"), {Queue}); }

bool PdfPrintQueue::Accept(const QString& Queue) { return FCupsd && Run(QStringLiteral("cupsaccept"), {Queue}); }

// Keeps FCupsd, the folder and the server setting, so Log and the finished PDFs can still be read.
// A scheduler that has not ended ten seconds after the polite request is killed.
void PdfPrintQueue::StopScheduler()
{
    if (FCupsd && FCupsd->state() != QProcess::NotRunning) {
        FCupsd->terminate();
        if (!FCupsd->waitForFinished(10000)) {
            FCupsd->kill();
            FCupsd->waitForFinished(2000);
        }
    }
}

// The whole log, where Fail shows its last 2000 characters; empty once Stop has removed the
// folder.
QString PdfPrintQueue::Log() const
{
    if (!FDir)
        return {};
    QFile f(FDir->filePath(QStringLiteral("log/error_log")));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

void PdfPrintQueue::Stop()
{
    // The process must end before its folder is removed, as it writes there. Each step allows for
    // having nothing to do, so Stop may run repeatedly.
    if (FCupsd) {
        StopScheduler();
        FCupsd.reset();
    }
    if (FHadServer) {
        PointCupsAt(QString());
        FHadServer = false;
    }
    FDevice.clear();
    FDir.reset();
}

// Counts output lines, one for each job, finished ones included because of "-W all". A failed
// lpstat also gives 0.
int PdfPrintQueue::JobCount(const QString& Queue) const
{
    QString out;
    if (!Run(QStringLiteral("lpstat"), {QStringLiteral("-W"), QStringLiteral("all"), QStringLiteral("-o"), Queue}, &out))
        return 0;
    return int(out.split(QLatin1Char('\n'), Qt::SkipEmptyParts).size());
}

QStringList PdfPrintQueue::WaitForPdfs(int Count)
{
    if (!FDir)
        return {};
    const QDir out(FDir->filePath(QStringLiteral("out")));
    QDeadlineTimer deadline(60000);
    QStringList pdfs;
    for (;;) {
        pdfs.clear();
        for (const QFileInfo& f : out.entryInfoList({QStringLiteral("*.pdf")}, QDir::Files))
            pdfs << f.absoluteFilePath();
        QString pending;
        const bool asked = Run(QStringLiteral("lpstat"), {QStringLiteral("-o")}, &pending);
        // Enough files are not sufficient, since a PDF may still be being written: with Count 2
        // and two files there, a job still listed keeps the loop going. A failed lpstat counts as
        // unfinished. After 60 seconds whatever exists is returned, so the caller must check the
        // size.
        if ((pdfs.size() >= Count && asked && pending.trimmed().isEmpty()) || deadline.hasExpired())
            break;
        QCoreApplication::processEvents();
        QThread::msleep(100);
    }
    // By number, because by name job_10 would come before job_9.
    std::sort(pdfs.begin(), pdfs.end(), [](const QString& a, const QString& b) { return JobNumber(a) < JobNumber(b); });
    return pdfs;
}

// The source is saved before it is replaced, so nested objects must end in reverse order.
NoPrinters::NoPrinters() : FSaved(report::PrinterNamesSource)
{
    report::PrinterNamesSource = [] { return QStringList(); };
}

NoPrinters::~NoPrinters() { report::PrinterNamesSource = FSaved; }

PrintSystemStopped::PrintSystemStopped() { PointCupsAt(FDir.filePath(QStringLiteral("nobody-listens.sock"))); }

// Goes back to the dead socket, not to a queue that was in use before.
PrintSystemStopped::~PrintSystemStopped() { PointCupsAt(QString()); }

QStringList PdfPages(const QString& Pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), Pdf, QStringLiteral("-")});
    p.waitForFinished(30000);
    // pdftotext ends each page with a form feed: two pages "A\fB\f" split into "A", "B" and an
    // empty rest, which is dropped. No output at all gives an empty list.
    QStringList pages = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\f'));
    if (!pages.isEmpty() && pages.back().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

// "Net  Total 12" becomes "NetTotal12", so texts can be compared whatever spacing the layout gave
// them.
QString Squeezed(const QString& Text)
{
    QString s = Text;
    s.remove(QRegularExpression(QStringLiteral("\\s+")));
    return s;
}

} // namespace orvotest
