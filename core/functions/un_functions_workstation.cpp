// Workstation, process and file helpers of fn, over Linux and Qt.
#include "core/system/un_CurlGet.h"
#include "core/session/un_DbSrv.h"
#include "core/system/un_Paths.h"
#include "un_functions.h"
#include "core/domain/un_Exceptions.h"
#include "platform/report/report_Printers.h"
#include "platform/rtl/Format.h"
#include "platform/ui/ui_Boundary.h"
#include <QBuffer>
#include <QCoreApplication>
#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QSysInfo>
#include <QTextStream>
#include <QUrl>
#include <pwd.h>
#include <time.h>
#include <unistd.h>

namespace {
// Input events seen by the program, for the idle time.
class WsIdleWatcher : public QObject {
public:
    QElapsedTimer sinceInput;
    // The clock starts with the watcher, so idle time is defined before the first input arrives.
    WsIdleWatcher() { sinceInput.start(); }
    // Installed on the application object, the filter sees events before their receivers do. It
    // only observes: the base class answers false, and the event goes on to its target.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        return ui::GuardedEvent(event, [&]() -> bool {
            // Only keyboard, mouse, wheel and touch events restart the clock; timers, repaints and
            // the like also pass through here and would otherwise hide that the user is away.
            switch (event->type()) {
            case QEvent::KeyPress:
            case QEvent::KeyRelease:
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonRelease:
            case QEvent::MouseButtonDblClick:
            case QEvent::MouseMove:
            case QEvent::Wheel:
            case QEvent::TouchBegin:
                sinceInput.restart();
                break;
            default:
                break;
            }
            return QObject::eventFilter(watched, event);
        });
    }
};
// Hands out a reference to the one shared pointer, so that InstallIdleWatcher can set it and the
// handler for the watcher's destruction can reset it.
WsIdleWatcher*& wsIdleWatcher()
{
    static WsIdleWatcher* watcher = nullptr;
    return watcher;
}

// A missing or unreadable file gives the same empty string as an empty one; GetSystemInfo takes
// that as "not known".
QString wsReadSysFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll()).trimmed();
}

// Goes by the name of the architecture: "x86_64" and "arm64" both match, "i386" does not.
bool wsIs64BitArch(const QString& arch) { return arch.contains(QLatin1String("64")); }

[[noreturn]] void wsRaiseOpen(const QString& name, const QString& reason)
{
    throw rtl::EStreamError(QStringLiteral("Cannot open file \"%1\". %2").arg(name, reason));
}

// A file the system would run rather than show: a binary, a script or a
// launcher. A document with the executable bit (as on some mounted drives)
// is still a document.
bool wsIsProgramFile(const QFileInfo& info)
{
    if (!info.isFile())
        return false;
    // A launcher counts as a program even without the executable bit, so this test must come
    // before the one for that bit.
    if (info.suffix().compare(QLatin1String("desktop"), Qt::CaseInsensitive) == 0)
        return true;
    if (!info.isExecutable())
        return false;
    QFile f(info.absoluteFilePath());
    // An executable that cannot be read cannot be shown to be a document, so it is treated as a
    // program.
    if (!f.open(QIODevice::ReadOnly))
        return true;
    const QByteArray head = f.read(4);
    // The literal is split because E is a hexadecimal digit and would otherwise become part of the
    // \x escape. A file shorter than the marks simply matches neither.
    return head.startsWith("\x7f" "ELF") || head.startsWith("#!");
}

// "open": a document or an address goes to the desktop's handler; a program
// file is never started this way.
bool wsOpenDocument(const QString& file, const QString& folder, const QString& params)
{
    // The desktop's handler receives a single address and has no place for arguments, so a call
    // with parameters is refused rather than run without them.
    if (!params.isEmpty())
        return false;
    // A relative name is resolved against the folder, or the current directory when none is given;
    // an absolute name ignores both.
    const QFileInfo info(QDir(folder.isEmpty() ? QDir::currentPath() : folder), file);
    if (wsIsProgramFile(info))
        return false;
    const QUrl url = info.exists() ? QUrl::fromLocalFile(info.absoluteFilePath()) : QUrl(file);
    if (!url.isValid() || url.scheme().isEmpty())
        return false;
    return QDesktopServices::openUrl(url);
}

// A document or address goes to the desktop's default handler; a program is started
// directly with its arguments, never through a shell.
bool wsStart(const QString& file, const QString& folder, const QString& params, bool wait)
{
    const QFileInfo info(QDir(folder.isEmpty() ? QDir::currentPath() : folder), file);
    if (!(info.isFile() && info.isExecutable()))
        return wsOpenDocument(file, folder, params);
    // Splits at spaces and keeps double-quoted text together: -f "a b" becomes the two arguments
    // -f and a b.
    const QStringList args = QProcess::splitCommand(params);
    if (!wait)
        return QProcess::startDetached(info.absoluteFilePath(), args, folder);
    QProcess p;
    if (!folder.isEmpty())
        p.setWorkingDirectory(folder);
    p.start(info.absoluteFilePath(), args);
    if (!p.waitForStarted())
        return false;
    // -1 means no time limit, so the calling thread blocks until the program ends. The true that
    // follows says that the program was started, not that it succeeded.
    p.waitForFinished(-1);
    return true;
}
} // namespace

QString fn::GetComputerName()
{
    return QSysInfo::machineHostName().left(256).trimmed();
}

QString fn::GetWindowsUserName()
{
    struct passwd pwd {};
    struct passwd* result = nullptr;
    char buffer[4096];
    // There are two ways to fail: a non-zero code is an error of the lookup, while code 0 with a
    // null result means that the user id has no entry, and the exception then carries code 0. The
    // name points into the local buffer, so it must be converted before returning.
    const int rc = getpwuid_r(geteuid(), &pwd, buffer, sizeof buffer, &result);
    if (rc != 0 || !result)
        throw rtl::EOSError(QStringLiteral("System Error. Code: %1.").arg(rc));
    return QString::fromLocal8Bit(result->pw_name);
}

void fn::GetSystemInfo(TOrvoComputerInfo& AComputerInfo)
{
    const QString dmi = QStringLiteral("/sys/class/dmi/id/");
    const QString serial = wsReadSysFile(dmi + QStringLiteral("product_serial"));
    // An empty reading leaves the caller's value as it was, so defaults set beforehand survive.
    if (!serial.isEmpty())
        AComputerInfo.SerialNo = serial;
    const QString maker = wsReadSysFile(dmi + QStringLiteral("sys_vendor"));
    const QString model = wsReadSysFile(dmi + QStringLiteral("product_name"));
    // Maker and model are replaced together as soon as one of them is known, so the other may
    // become empty; old and new values are not mixed.
    if (!maker.isEmpty() || !model.isEmpty()) {
        AComputerInfo.Manufacturer = maker;
        AComputerInfo.Model = model;
    }
}

rtl::TDateTime fn::GetLastBootDateTime()
{
    // CLOCK_BOOTTIME also counts the time spent suspended, which a monotonic clock leaves out on
    // Linux; without it the boot time would come out too late after a sleep.
    timespec ts{};
    clock_gettime(CLOCK_BOOTTIME, &ts);
    const double up = double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
    // TDateTime counts in days, so the seconds are converted first: twelve hours of uptime
    // subtract 0.5.
    return rtl::TDateTime(rtl::FromQDateTime(QDateTime::currentDateTime()).Value - up / rtl::SecsPerDay);
}

// May be called repeatedly: a second call finds the watcher and returns. Before the application
// object exists nothing is installed, and a later call can still do it.
void fn::InstallIdleWatcher()
{
    auto& w = wsIdleWatcher();
    if (w || !QCoreApplication::instance())
        return;
    w = new WsIdleWatcher;
    // The application owns the watcher and deletes it at its end.
    w->setParent(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(w);
    // Resets the shared pointer when the watcher is destroyed, so that SecondsIdle does not read a
    // deleted object afterwards.
    ui::Connect(w, &QObject::destroyed, [] { wsIdleWatcher() = nullptr; });
}

std::uint32_t fn::SecondsIdle()
{
    // Installs the watcher on demand. If nobody did so earlier, counting begins with this call and
    // the first answer is 0.
    InstallIdleWatcher();
    auto* w = wsIdleWatcher();
    // Whole seconds, rounded down: 59999 ms gives 59. Without an application object the answer is
    // 0.
    return w ? std::uint32_t(w->sinceInput.elapsed() / 1000) : 0;
}

bool fn::IsWindows64()
{
    // True only for a 32-bit build running on a 64-bit system; a 64-bit build gets false.
    return !wsIs64BitArch(QSysInfo::buildCpuArchitecture()) && wsIs64BitArch(QSysInfo::currentCpuArchitecture());
}

QString fn::MyVersionString()
{
    return QSysInfo::prettyProductName() + QStringLiteral("\nVersion ") + QSysInfo::productVersion() +
           QStringLiteral("\nOS Build ") + QSysInfo::kernelVersion() +
           (wsIs64BitArch(QSysInfo::currentCpuArchitecture()) ? QStringLiteral("\n64-bit Edition")
                                                              : QStringLiteral("\n32-bit Edition"));
}

QString fn::GetForgotPasswordURL()
{
    return GetDbSrv().ForgotPasswordURL;
}

void fn::Download(const QString& URL, const QString& FileName)
{
    // The file is local, so it is flushed and closed on return; ForceOrvoUpdate relies on this
    // when it reads the file right after.
    QFile f(FileName);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw rtl::EStreamError(QStringLiteral("Cannot create file \"%1\". %2").arg(FileName, f.errorString()));
    CurlGet(URL, f);
}

QString fn::GetTextFromURL(const QString& URL)
{
    QBuffer body;
    body.open(QIODevice::WriteOnly);
    TCurlGetOptions options;
    options.ConnectTimeoutMs = 10000;
    options.ResponseTimeoutMs = 10000;
    const QString contentType = CurlGet(URL, body, options);
    QString charset = QStringLiteral("UTF-8");
    const qsizetype at = contentType.indexOf(QLatin1String("charset="), 0, Qt::CaseInsensitive);
    // Skips the 8 characters of "charset=" and cuts at the next semicolon: from text/html;
    // charset="ISO-8859-1"; a=b remains ISO-8859-1.
    if (at >= 0)
        charset = contentType.mid(at + 8).section(QLatin1Char(';'), 0, 0).remove(QLatin1Char('"')).trimmed();
    QStringDecoder decoder(charset.toLatin1().constData());
    // A charset name that Qt does not know falls back to UTF-8, the same as when the server names
    // none.
    if (!decoder.isValid())
        return QString::fromUtf8(body.data());
    return decoder.decode(body.data());
}

bool fn::ShellExecUsingRunAction(const QString& FileName, const QString& Directory, const QString& Operation,
                                 const QString& Parameters, TShowCmd ShowCmd)
{
    // The verb is matched without regard to case, and an empty one means "open". A verb other than
    // open, print or printto does nothing and returns false.
    const QString verb = Operation.toLower();
    if (verb.isEmpty() || verb == QLatin1String("open"))
        return wsOpenDocument(FileName, Directory, Parameters);
    if (verb == QLatin1String("printto") || verb == QLatin1String("print")) {
        // The path is made absolute with the same folder rule as in wsOpenDocument. A refused
        // print job arrives as an exception from PrintDocument, not as false.
        PrintDocument(QFileInfo(QDir(Directory.isEmpty() ? QDir::currentPath() : Directory), FileName).absoluteFilePath());
        return true;
    }
    Q_UNUSED(ShowCmd);
    return false;
}

bool fn::ShellExecute(const QString& shFileName, const QString& shFolder, const QString& shParams, bool Show,
                      bool Wait)
{
    Q_UNUSED(Show);
    // Unlike ShellExecUsingRunAction, this route can start an executable file; Wait matters only
    // in that case.
    return wsStart(shFileName, shFolder, shParams, Wait);
}

bool fn::RunAsAdmin(QWidget* /*Handle*/, const QString& /*Path*/, const QString& /*Params*/)
{
    // Nothing is started here, so callers must be ready for false.
    return false;
}

bool fn::RunProcess(const QString& ACommand)
{
    // No shell is involved: the first word is the program and the rest are plain arguments, so
    // pipes, redirections and variables in the command are not interpreted.
    QStringList args = QProcess::splitCommand(ACommand);
    if (args.isEmpty())
        return false;
    const QString program = args.takeFirst();
    return QProcess::startDetached(program, args);
}

void fn::PrintDocuments(const QStringList& documentsToPrint) { PrintDocuments(documentsToPrint, QString()); }

void fn::PrintDocument(const QString& documentToPrint) { PrintDocument(documentToPrint, QString()); }

void fn::PrintDocuments(const QStringList& documentsToPrint, const QString& printerName)
{
    if (documentsToPrint.isEmpty())
        return;
    // Checked once ahead of the loop, so that a lacking printer shows before the first document;
    // an empty list returns earlier and needs no printer. An exception on one document ends the
    // loop, with those before it already submitted.
    report::RequirePrinter();
    for (const QString& doc : documentsToPrint)
        PrintDocument(doc, printerName);
}

void fn::PrintDocument(const QString& documentToPrint, const QString& printerName)
{
    // The print system answers the submission itself: a refusal is the
    // error's text. The job is queued when the call returns, so the file may go then.
    try {
        report::PrintFile(documentToPrint, printerName);
    } catch (const report::EPrintRefused& e) {
        // Passes the refusal on as the program's own exception type with the same text; other
        // exceptions go through unchanged.
        throw EOrvoException(e.Message());
    }
}

QString fn::FindFileInEnvironmentPath(const QString& fn)
{
    if (fn.isEmpty())
        return {};
    // A name with a slash is a path, not something to search for: it is checked where it points,
    // relative to the current directory if need be.
    if (fn.contains(QLatin1Char('/'))) {
        const QFileInfo info(fn);
        return info.isFile() ? info.absoluteFilePath() : QString();
    }
    // The current directory comes before the PATH folders, so a file there wins over one of the
    // same name further on.
    QStringList folders{QDir::currentPath()};
    folders += qEnvironmentVariable("PATH").split(QLatin1Char(':'), Qt::SkipEmptyParts);
    for (const QString& folder : std::as_const(folders)) {
        const QFileInfo info(QDir(folder), fn);
        // The first regular file wins; whether it is executable is not tested.
        if (info.isFile())
            return info.absoluteFilePath();
    }
    return {};
}

QString fn::GetShortcutTarget(const QString& LinkFileName)
{
    // For another extension the result is this text, not a path, so callers must tell the two
    // apart. A .lnk file that is no symbolic link gives an empty string.
    if (QFileInfo(LinkFileName).suffix().compare(QLatin1String("lnk"), Qt::CaseInsensitive) != 0)
        return QStringLiteral("NOT a shortuct by extension!");
    return QFileInfo(LinkFileName).symLinkTarget();
}

void fn::ListRegisteredBrowsers(rtl::TStringList& List)
{
    const QStringList folders = QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation);
    for (const QString& folder : folders) {
        QDirIterator it(folder, {QStringLiteral("*.desktop")}, QDir::Files);
        while (it.hasNext()) {
            QFile f(it.next());
            if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
                continue;
            QString name;
            bool browser = false, inEntry = false;
            QTextStream in(&f);
            while (!in.atEnd()) {
                const QString line = in.readLine().trimmed();
                if (line.startsWith(QLatin1Char('['))) {
                    // Only the main group counts: other groups, such as those for actions, have
                    // their own Name= lines, which would be mistaken for the program's name.
                    inEntry = line == QLatin1String("[Desktop Entry]");
                    continue;
                }
                if (!inEntry)
                    continue;
                // Translated names begin with "Name[" and do not match, so the plain name is
                // taken. In the MimeType test the closing semicolon keeps
                // "x-scheme-handler/https;" from passing as http.
                if (line.startsWith(QLatin1String("Name=")) && name.isEmpty())
                    name = line.mid(5);
                else if ((line.startsWith(QLatin1String("Categories=")) && line.contains(QLatin1String("WebBrowser"))) ||
                         (line.startsWith(QLatin1String("MimeType=")) && line.contains(QLatin1String("x-scheme-handler/http;"))))
                    browser = true;
            }
            // The same browser may be described in several folders; its name is added once. List
            // is not cleared, so names already in it stay and also count as duplicates.
            if (browser && !name.isEmpty() && List.IndexOf(name) < 0)
                List.Add(name);
        }
    }
}

int fn::GetFileSize(const QString& AFileName)
{
    QFile f(AFileName);
    // A file that cannot be opened raises here, whereas FileSize answers -1 for the same case.
    if (!f.open(QIODevice::ReadOnly))
        wsRaiseOpen(AFileName, f.errorString());
    return int(f.size());
}

int fn::FileSize(const QString& FileName)
{
    QFile f(FileName);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    return int(f.size());
}

void fn::SaveRawBytesToFile(const QByteArray& RawBytes, const QString& FileName)
{
    QFile f(FileName);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw rtl::EStreamError(QStringLiteral("Cannot create file \"%1\". %2").arg(FileName, f.errorString()));
    if (f.write(RawBytes) != RawBytes.size())
        throw rtl::EStreamError(QStringLiteral("Stream write error: %1").arg(f.errorString()));
}

int fn::SafeCopyStreamToStream(QIODevice& ASourceStream, QIODevice& ADestStream, int ABytesToCopy)
{
    // A sequential device such as a pipe or socket has no size or position, so only the bytes
    // already waiting there count as available.
    const qint64 remaining = ASourceStream.isSequential() ? ASourceStream.bytesAvailable()
                                                          : ASourceStream.size() - ASourceStream.pos();
    // Asked for 100 bytes with 40 left, this copies 40 and returns 40. A zero or negative count
    // returns as it is, with nothing read or written.
    const qint64 toCopy = qMin<qint64>(ABytesToCopy, remaining);
    if (toCopy <= 0)
        return int(toCopy);
    // The buffer holds at most 1 MiB, which bounds memory for large streams. It can stay
    // uninitialized because only bytes just read into it are written out.
    QByteArray buf(qMin<qint64>(toCopy, 1048576), Qt::Uninitialized);
    qint64 left = toCopy;
    while (left > 0) {
        const qint64 n = ASourceStream.read(buf.data(), qMin<qint64>(left, buf.size()));
        // A read may deliver less than asked and the loop then goes on, but zero bytes before the
        // end must raise, or the loop would not finish.
        if (n <= 0)
            throw rtl::EStreamError(QStringLiteral("Stream read error"));
        if (ADestStream.write(buf.constData(), n) != n)
            throw rtl::EStreamError(QStringLiteral("Stream write error: %1").arg(ADestStream.errorString()));
        left -= n;
    }
    return int(toCopy);
}

void fn::DebugLog(const QString& Message, const QObject* AnInstance)
{
    // The name is built from the login time, not the current one, so the messages of one session
    // gather in one file.
    const QString name = TOrvoPaths::UserTempFolder() + QStringLiteral("/orvo_audit_log_") +
                         rtl::FormatDateTime(QStringLiteral("yyyymmdd hhnnss.zzzz"), LoggedInDateTime()) +
                         QStringLiteral(".txt");
    // C++ classes carry no unit name: that field stays empty.
    const auto describe = [](const QObject* o) {
        // A null object still yields two tabs, as many as a real one, so the columns after it keep
        // their places.
        if (!o)
            return QStringLiteral("\t\t");
        return QStringLiteral("\t") + QString::fromLatin1(o->metaObject()->className()) + QLatin1Char('\t') +
               o->objectName();
    };
    const QObject* owner = AnInstance ? AnInstance->parent() : nullptr;
    const QString line = rtl::FormatDateTime(QStringLiteral("yyyy-mm-dd hh:nn:ss.zzzz"),
                                             rtl::FromQDateTime(QDateTime::currentDateTime())) +
                         QLatin1Char('\t') + Message + QLatin1Char('\t') + describe(AnInstance) + QLatin1Char('\t') +
                         describe(owner) + QStringLiteral("\t\n");
    // Opened and closed for each message, so a line is handed to the system before the call
    // returns.
    QFile f(name);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append))
        throw rtl::EStreamError(QStringLiteral("Cannot open file \"%1\". %2").arg(name, f.errorString()));
    f.write(line.toUtf8());
}
