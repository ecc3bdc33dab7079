#include "PrintQueue.h"
#include <QCoreApplication>
#include <algorithm>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>
#include <dlfcn.h>
#include <optional>
#include <unistd.h>

namespace orvotest {

namespace {

const QString Cupsd = QStringLiteral("/usr/sbin/cupsd");
const QString CupsPdfBackend = QStringLiteral("/usr/lib/cups/backend/cups-pdf");
const QString CupsPdfPpd = QStringLiteral("/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd");
const QString CupsPdfConfFolder = QStringLiteral("/etc/cups");

bool WriteText(const QString& Path, const QString& Text)
{
    QFile f(Path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(Text.toUtf8()) == Text.toUtf8().size();
}

// CUPS_SERVER as the process had it before any test pointed it elsewhere.
const std::optional<QByteArray>& FirstServer()
{
    static const std::optional<QByteArray> first =
        qEnvironmentVariableIsSet("CUPS_SERVER") ? std::optional<QByteArray>(qgetenv("CUPS_SERVER")) : std::nullopt;
    return first;
}

int JobNumber(const QString& Pdf)
{
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("job_(\\d+)")).match(QFileInfo(Pdf).fileName());
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

} // namespace

void PointCupsAt(const QString& Socket)
{
    FirstServer();
    if (Socket.isEmpty()) {
        if (FirstServer())
            qputenv("CUPS_SERVER", *FirstServer());
        else
            qunsetenv("CUPS_SERVER");
    } else
        qputenv("CUPS_SERVER", Socket.toLocal8Bit());
    // libcups keeps the server it read first (and its connection); once Qt's
    // printing has loaded it, it is told again.
    if (void* cups = dlopen("libcups.so.2", RTLD_NOW | RTLD_NOLOAD)) {
        using SetServer = void (*)(const char*);
        if (auto set = reinterpret_cast<SetServer>(dlsym(cups, "cupsSetServer")))
            set(nullptr);
        dlclose(cups);
    }
}

PdfPrintQueue::PdfPrintQueue() = default;

PdfPrintQueue::~PdfPrintQueue() { Stop(); }

QString PdfPrintQueue::Fail(const QString& Why)
{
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
    Stop();
    if (!QFileInfo::exists(Cupsd))
        return QStringLiteral("%1 is missing (Debian's cups)").arg(Cupsd);
    if (!QFileInfo::exists(CupsPdfBackend) || !QFileInfo::exists(CupsPdfPpd))
        return QStringLiteral("cups-pdf is missing (Debian's printer-driver-cups-pdf)");
    if (geteuid() != 0)
        return QStringLiteral("the scheduler and cups-pdf need root");
    FDir = std::make_unique<QTemporaryDir>(QDir::temp().filePath(QStringLiteral("orvo-cups-XXXXXX")));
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
    const QString socket = root.filePath(QStringLiteral("cups.sock"));
    const QString files = QStringLiteral(
                              "ServerRoot %1\nRequestRoot %1/spool\nCacheDir %1/cache\nStateDir %1/state\nTempDir %1/tmp\n"
                              "ErrorLog %1/log/error_log\nAccessLog %1/log/access_log\nPageLog %1/log/page_log\n"
                              "User lp\nGroup lp\nSystemGroup root\nPrintcap none\n")
                              .arg(root.path());
    const QString conf = QStringLiteral(
                             "Listen %1\nLogLevel info\nBrowsing No\nWebInterface No\nDefaultAuthType None\n"
                             "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                             "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n")
                             .arg(socket);
    if (!WriteText(root.filePath(QStringLiteral("cups-files.conf")), files) ||
        !WriteText(root.filePath(QStringLiteral("cupsd.conf")), conf))
        return Fail(QStringLiteral("cannot write the scheduler's configuration"));
    // cups-pdf's own settings for this queue only: its PDFs go to out/.
    const QString device = QStringLiteral("orvotest-%1-%2").arg(getpid()).arg(QFileInfo(root.path()).fileName());
    FConf = QDir(CupsPdfConfFolder).filePath(QStringLiteral("cups-pdf-%1.conf").arg(device));
    if (!WriteText(FConf, QStringLiteral("Out %1\nAnonDirName %1\nUserPrefix \nLabel 0\nLog %2\nGrp lp\n")
                              .arg(root.filePath(QStringLiteral("out")), root.filePath(QStringLiteral("log")))))
        return Fail(QStringLiteral("cannot write %1").arg(FConf));

    FCupsd = std::make_unique<QProcess>();
    FCupsd->setProcessChannelMode(QProcess::MergedChannels);
    FCupsd->setStandardOutputFile(root.filePath(QStringLiteral("log/cupsd.out")));
    FCupsd->start(Cupsd, {QStringLiteral("-f"), QStringLiteral("-c"), root.filePath(QStringLiteral("cupsd.conf")),
                          QStringLiteral("-s"), root.filePath(QStringLiteral("cups-files.conf"))});
    if (!FCupsd->waitForStarted(10000))
        return Fail(QStringLiteral("cupsd does not start"));
    PointCupsAt(socket);
    FHadServer = true;
    QDeadlineTimer up(20000);
    QString answer;
    while (!Run(QStringLiteral("lpstat"), {QStringLiteral("-r")}, &answer) || !answer.contains(QLatin1String("is running"))) {
        if (up.hasExpired() || FCupsd->state() != QProcess::Running)
            return Fail(QStringLiteral("the scheduler does not answer: ") + answer.trimmed());
        QThread::msleep(50);
    }
    QString out;
    if (!Run(QStringLiteral("lpadmin"), {QStringLiteral("-p"), QueueName, QStringLiteral("-E"), QStringLiteral("-v"),
                                         QStringLiteral("cups-pdf:/") + device, QStringLiteral("-P"), CupsPdfPpd},
             &out) ||
        // Poppler's cairo renderer keeps the texts of the pages readable (pdftotext) through PostScript.
        !Run(QStringLiteral("lpadmin"), {QStringLiteral("-p"), QueueName, QStringLiteral("-o"),
                                         QStringLiteral("pdftops-renderer-default=pdftocairo")},
             &out) ||
        !Run(QStringLiteral("lpadmin"), {QStringLiteral("-d"), QueueName}, &out))
        return Fail(QStringLiteral("the queue cannot be added: ") + out.trimmed());
    return {};
}

void PdfPrintQueue::Stop()
{
    if (FCupsd) {
        if (FCupsd->state() != QProcess::NotRunning) {
            FCupsd->terminate();
            if (!FCupsd->waitForFinished(10000)) {
                FCupsd->kill();
                FCupsd->waitForFinished(2000);
            }
        }
        FCupsd.reset();
    }
    if (FHadServer) {
        PointCupsAt(QString());
        FHadServer = false;
    }
    if (!FConf.isEmpty()) {
        QFile::remove(FConf);
        FConf.clear();
    }
    FDir.reset();
}

int PdfPrintQueue::JobCount() const
{
    QString out;
    if (!Run(QStringLiteral("lpstat"), {QStringLiteral("-W"), QStringLiteral("all"), QStringLiteral("-o"), QueueName}, &out))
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
        const bool asked = Run(QStringLiteral("lpstat"), {QStringLiteral("-o"), QueueName}, &pending);
        if ((pdfs.size() >= Count && asked && pending.trimmed().isEmpty()) || deadline.hasExpired())
            break;
        QCoreApplication::processEvents();
        QThread::msleep(100);
    }
    std::sort(pdfs.begin(), pdfs.end(), [](const QString& a, const QString& b) { return JobNumber(a) < JobNumber(b); });
    return pdfs;
}

NoPrinters::NoPrinters() { PointCupsAt(FDir.filePath(QStringLiteral("nobody-listens.sock"))); }

NoPrinters::~NoPrinters() { PointCupsAt(QString()); }

QStringList PdfPages(const QString& Pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), Pdf, QStringLiteral("-")});
    p.waitForFinished(30000);
    QStringList pages = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\f'));
    if (!pages.isEmpty() && pages.back().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

QString Squeezed(const QString& Text)
{
    QString s = Text;
    s.remove(QRegularExpression(QStringLiteral("\\s+")));
    return s;
}

} // namespace orvotest
