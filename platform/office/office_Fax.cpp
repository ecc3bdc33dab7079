/*
 * Gathers a fax over several calls and hands it over as one job, either to a spool folder that
 * receives the files with a text description or to an external fax client run as a process.
 * SendFax takes a snapshot through Job and passes it to the Submit of the class in use. Submit has
 * to fill its Error text on failure, because SendFax judges success by that text and not by the
 * returned code. Recipients and attachments gather until Reset starts a new job.
 */
#include "office_Fax.h"
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace office {

// Only files made for captured prints are deleted; attachments given by path belong to the caller.
// Copies in the spool folder are not affected.
FaxServer::~FaxServer()
{
    for (const QString& f : FCaptureFiles)
        QFile::remove(f);
}

// Files already captured stay listed in FCaptureFiles, so the destructor still removes them
// although the new job no longer knows them.
void FaxServer::Reset(int)
{
    FJob = FaxJob{};
    FSchedule = false;
    FYear = FMonth = FDay = FHour = FMinutes = 0;
    FCaptureFile.clear();
}

bool FaxServer::AddRecipient(const QString& FirstName, const QString& LastName, const QString& Company,
                             const QString& Department, const QString& FaxNo, const QString& PhoneNo, const QString& EmailAddr)
{
    // The fax number is the one field that has to be there; a blank one refuses the recipient and
    // leaves the job as it was.
    if (FaxNo.trimmed().isEmpty())
        return false;
    FJob.recipients.push_back({FirstName, LastName, Company, Department, FaxNo.trimmed(), PhoneNo, EmailAddr});
    return true;
}

// Three reserved names drive the capture of a print: setup makes the file to print into, wait
// attaches it once it has content, and close ends the capture. Any other text is taken as the path
// of a file.
bool FaxServer::AddAttachment(const QString& NameOrPath)
{
    if (NameOrPath == CaptureSetup) {
        QTemporaryFile f((CaptureFolder.isEmpty() ? QDir::tempPath() : CaptureFolder) + QStringLiteral("/fax-XXXXXX.pdf"));
        // The file has to outlive this object so that the print can write to it; creating it now
        // also reserves its unique name.
        f.setAutoRemove(false);
        if (!f.open())
            return false;
        FCaptureFile = f.fileName();
        FCaptureFiles << FCaptureFile;
        return true;
    }
    if (NameOrPath == CaptureWait) {
        // The printed file, when the print wrote one.
        if (FCaptureFile.isEmpty() || QFileInfo(FCaptureFile).size() == 0)
            return false;
        // Asking again after success must not attach the same print twice.
        if (!FJob.attachments.contains(FCaptureFile))
            FJob.attachments << FCaptureFile;
        return true;
    }
    if (NameOrPath == CaptureClose) {
        // Closing only forgets the current file; a print already attached stays in the job. A
        // second close returns false because no capture is open.
        const bool open = !FCaptureFile.isEmpty();
        FCaptureFile.clear();
        return open;
    }
    if (!QFileInfo(NameOrPath).isFile())
        return false;
    FJob.attachments << NameOrPath;
    return true;
}

// The date and time are put together only here, from parts that are kept separately. Without a
// schedule the job keeps none, which means send now.
FaxJob FaxServer::Job() const
{
    FaxJob j = FJob;
    if (FSchedule)
        j.schedule = QDateTime(QDate(FYear, FMonth, FDay), QTime(FHour, FMinutes));
    return j;
}

bool FaxServer::SendFax()
{
    // Cleared first, since text left from an earlier attempt would make a successful one look
    // failed.
    FLastError.clear();
    FResultCode = Submit(Job(), FLastError);
    return FLastError.isEmpty();
}

// ---- spool

SpoolFaxServer::SpoolFaxServer(QString SpoolFolder) : FFolder(std::move(SpoolFolder)) {}

// Keeps a value on its own line of the job file, where a raw line break could start a false entry.
// In a recipient the field separator is escaped too, so "A;B" becomes "A\;B". Backslashes are
// doubled so that escapes can be told from the text.
QString SpoolFaxServer::JobValue(const QString& Value, bool InRecipient)
{
    QString v;
    v.reserve(Value.size());
    for (const QChar c : Value) {
        if (c == QLatin1Char('\\'))
            v += QStringLiteral("\\\\");
        else if (c == QLatin1Char('\n'))
            v += QStringLiteral("\\n");
        else if (c == QLatin1Char('\r'))
            v += QStringLiteral("\\r");
        else if (c == QLatin1Char(';') && InRecipient)
            v += QStringLiteral("\\;");
        else if (c.category() == QChar::Separator_Line || c.category() == QChar::Separator_Paragraph || c.category() == QChar::Other_Control)
            v += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
        else
            v += c;
    }
    return v;
}

QString SpoolFaxServer::JobText(const FaxJob& Job, const QStringList& FileNames)
{
    QString t;
    t += QStringLiteral("Subject: %1\n").arg(JobValue(Job.subject));
    t += QStringLiteral("Resolution: %1\n").arg(Job.highRes ? QStringLiteral("high") : QStringLiteral("normal"));
    t += QStringLiteral("Schedule: %1\n")
             .arg(Job.schedule ? Job.schedule->toString(QStringLiteral("yyyy-MM-dd hh:mm")) : QStringLiteral("now"));
    t += QStringLiteral("Cover page: %1\n").arg(JobValue(Job.coverPage));
    for (const FaxRecipient& r : Job.recipients) {
        QStringList fields;
        // The order is fixed and empty fields keep their place, so a reader can tell the fields
        // apart by position.
        for (const QString* f : {&r.faxNo, &r.firstName, &r.lastName, &r.company, &r.department, &r.phoneNo, &r.emailAddr})
            fields << JobValue(*f, true);
        t += QStringLiteral("Recipient: %1\n").arg(fields.join(QStringLiteral("; ")));
    }
    for (const QString& f : FileNames)
        t += QStringLiteral("File: %1\n").arg(JobValue(f));
    return t;
}

int SpoolFaxServer::Submit(const FaxJob& Job, QString& Error)
{
    if (Job.recipients.empty()) {
        Error = QStringLiteral("The fax has no recipient.");
        return -1;
    }
    QDir root(FFolder);
    if (!root.mkpath(QStringLiteral("."))) {
        Error = QStringLiteral("Cannot create the fax folder \"%1\".").arg(FFolder);
        return -1;
    }
    // Only the owner may open the folder, because the jobs hold names, numbers and documents.
    QFile::setPermissions(FFolder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmss"));
    QString name;
    for (int n = 1;; ++n) {
        name = QStringLiteral("%1-%2").arg(stamp).arg(n);
        // mkdir also fails when another process takes the name after the check, and the loop then
        // tries the next number, such as 20240305-143700-2.
        if (!root.exists(name) && root.mkdir(name))
            break;
        // Ends the search in a folder that cannot be written to, where every mkdir would fail.
        if (n > 10000) {
            Error = QStringLiteral("Cannot create a job folder in \"%1\".").arg(FFolder);
            return -1;
        }
    }
    const QString folder = root.filePath(name);
    QStringList files;
    for (int i = 0; i < Job.attachments.size(); ++i) {
        // Files are numbered from 1 in job order, so two attachments with the same name from
        // different folders do not clash.
        const QString target = QStringLiteral("fax-%1.pdf").arg(i + 1);
        if (!QFile::copy(Job.attachments[i], folder + QLatin1Char('/') + target)) {
            Error = QStringLiteral("Cannot copy \"%1\" to the fax folder.").arg(Job.attachments[i]);
            return -1;
        }
        files << target;
    }
    // Written after all the copies, so the description lists only files that are already in the
    // folder.
    QFile f(folder + QStringLiteral("/job.txt"));
    if (!f.open(QIODevice::WriteOnly) || f.write(JobText(Job, files).toUtf8()) < 0) {
        Error = QStringLiteral("Cannot write \"%1\".").arg(f.fileName());
        return -1;
    }
    FLastJob = folder;
    return 0;
}

// ---- HylaFAX

HylaFaxServer::HylaFaxServer(QString Host, QString Program) : FHost(std::move(Host))
{
    // A name with a slash is taken as a path and must be executable; a bare name is looked up in
    // PATH. Both leave FProgram empty when nothing is found.
    FProgram = Program.contains(QLatin1Char('/')) ? (QFileInfo(Program).isExecutable() ? Program : QString())
                                                  : QStandardPaths::findExecutable(Program);
    if (FProgram.isEmpty())
        throw EFaxServerUnavailable(QStringLiteral("The fax client \"%1\" was not found.").arg(Program));
}

QStringList HylaFaxServer::Arguments(const FaxJob& Job, const QString& Host)
{
    QStringList a;
    if (!Host.isEmpty())
        a << QStringLiteral("-h") << Host;
    a << (Job.highRes ? QStringLiteral("-m") : QStringLiteral("-l"));
    if (Job.coverPage.isEmpty())
        a << QStringLiteral("-n");
    else
        a << QStringLiteral("-C") << Job.coverPage;
    if (!Job.subject.isEmpty())
        a << QStringLiteral("-r") << Job.subject;
    if (Job.schedule) {
        // sendfax's own time syntax: "14:37 Mar 5, 2024"
        const QLocale c = QLocale::c();
        a << QStringLiteral("-a")
          << QStringLiteral("%1 %2 %3, %4")
                 .arg(Job.schedule->time().toString(QStringLiteral("hh:mm")),
                      c.monthName(Job.schedule->date().month(), QLocale::ShortFormat))
                 .arg(Job.schedule->date().day())
                 .arg(Job.schedule->date().year());
    }
    for (const FaxRecipient& r : Job.recipients) {
        if (!r.company.isEmpty())
            a << QStringLiteral("-x") << r.company;
        // Trimming removes the blank left over when only one of the two names is given.
        const QString person = QStringList{r.firstName, r.lastName}.join(QLatin1Char(' ')).trimmed();
        // The number after the last '@' is the one dialled.
        a << QStringLiteral("-d") << (person.isEmpty() ? r.faxNo : person + QLatin1Char('@') + r.faxNo);
    }
    // Ends the options, so that a file name beginning with '-' is not read as one.
    a << QStringLiteral("--");
    a << Job.attachments;
    return a;
}

int HylaFaxServer::Submit(const FaxJob& Job, QString& Error)
{
    if (Job.recipients.empty()) {
        Error = QStringLiteral("The fax has no recipient.");
        return -1;
    }
    QProcess p;
    p.setProgram(FProgram);
    // The arguments go to the program as a list without a shell, so blanks and quotes in names
    // need no escaping.
    p.setArguments(Arguments(Job, FHost));
    // Error output is read together with normal output, so the client's own complaint can become
    // the error text.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start();
    if (!p.waitForStarted(TimeoutMs)) {
        Error = QStringLiteral("The fax client could not be started: %1").arg(p.errorString());
        return -1;
    }
    // Gives the client an end of file on its input, so it cannot hang waiting for data from there.
    p.closeWriteChannel();
    if (!p.waitForFinished(TimeoutMs)) {
        p.kill();
        // A short wait lets the killed process end before the QProcess object is destroyed.
        p.waitForFinished(1000);
        Error = QStringLiteral("The fax client did not finish.");
        return -1;
    }
    const QString output = QString::fromLocal8Bit(p.readAll()).trimmed();
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        // A client that fails without a word still needs a message here, or SendFax would take the
        // empty text for success.
        Error = output.isEmpty() ? QStringLiteral("The fax client failed with status %1.").arg(p.exitCode()) : output;
        // After a crash the exit code means nothing, so -1 is returned instead.
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    }
    return 0;
}

} // namespace office
