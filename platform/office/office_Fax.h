#pragma once
// Fax-server objects: one interface with the calls a fax job is built through
// (reset, resolution, cover page, recipients, schedule, attachments, send) and
// two adapters behind it. The spool adapter, the default, files every job in
// a folder of the user's; the HylaFAX adapter hands it to `sendfax` (run with
// an argument list, never a shell).
//
// A report reaches the server through its capture printer: between
// AddAttachment("wait.print.setup") and AddAttachment("wait.print.close") a
// print to CapturePrinterName() is written to CaptureFileName(), and
// AddAttachment("wait.print.") takes that file into the job.
#include "platform/rtl/Exception.h"
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

namespace office {

// The server cannot be made (its client program is missing).
class EFaxServerUnavailable : public rtl::Exception {
public:
    using rtl::Exception::Exception;
    QString ClassName() const override { return QStringLiteral("EFaxServerUnavailable"); }
};

struct FaxRecipient {
    QString firstName, lastName, company, department, faxNo, phoneNo, emailAddr;
    bool operator==(const FaxRecipient&) const = default;
};

// What a job holds when it is sent.
struct FaxJob {
    std::vector<FaxRecipient> recipients;
    bool highRes = true;
    QString coverPage;
    QString subject;
    std::optional<QDateTime> schedule;   // to the minute; none: at once
    QStringList attachments;             // PDF files
};

// The calls are virtual so that a recording server can stand in.
class FaxServer {
public:
    static inline const QString CaptureSetup = QStringLiteral("wait.print.setup");
    static inline const QString CaptureWait = QStringLiteral("wait.print.");
    static inline const QString CaptureClose = QStringLiteral("wait.print.close");
    // The printer a server's captured prints go to.
    static inline const QString DefaultCapturePrinter = QStringLiteral("Orvo Fax");

    virtual ~FaxServer();

    virtual void Reset(int Flags);
    virtual void SetHighRes(bool Value) { FJob.highRes = Value; }
    virtual void SetCoverPage(const QString& Value) { FJob.coverPage = Value; }
    virtual void SetSubject(const QString& Value) { FJob.subject = Value; }
    // False for a recipient without a fax number.
    virtual bool AddRecipient(const QString& FirstName, const QString& LastName, const QString& Company, const QString& Department,
                      const QString& FaxNo, const QString& PhoneNo, const QString& EmailAddr);
    virtual void SetSchedule(bool Value) { FSchedule = Value; }
    virtual void SetYear(int Value) { FYear = Value; }
    virtual void SetMonth(int Value) { FMonth = Value; }
    virtual void SetDay(int Value) { FDay = Value; }
    virtual void SetHour(int Value) { FHour = Value; }
    virtual void SetMinutes(int Value) { FMinutes = Value; }
    // The capture commands above, or the path of a file to send.
    virtual bool AddAttachment(const QString& NameOrPath);
    virtual int GetAttachmentCount() const { return int(FJob.attachments.size()); }
    // Submits the job; false when the server refused it (LastError tells why).
    virtual bool SendFax();

    // Folder of the capture files (private to the user); the system's temp folder when empty.
    QString CaptureFolder;
    QString CapturePrinterName() const { return FCapturePrinter; }
    void SetCapturePrinterName(const QString& Value) { FCapturePrinter = Value; }
    bool Capturing() const { return !FCaptureFile.isEmpty(); }
    // Where a print to the capture printer goes while capturing; empty otherwise.
    QString CaptureFileName() const { return FCaptureFile; }

    // The job as it stands (schedule applied).
    FaxJob Job() const;
    int LastResultCode() const { return FResultCode; }
    QString LastError() const { return FLastError; }

protected:
    // Sends the job; the result code, 0 when accepted. Failures raise or set Error.
    virtual int Submit(const FaxJob& Job, QString& Error) = 0;

private:
    FaxJob FJob;
    bool FSchedule = false;
    int FYear = 0, FMonth = 0, FDay = 0, FHour = 0, FMinutes = 0;
    QString FCapturePrinter = DefaultCapturePrinter;
    QString FCaptureFile;
    QStringList FCaptureFiles;   // made by this server; removed with it
    int FResultCode = 0;
    QString FLastError;
};
using FaxServerPtr = std::shared_ptr<FaxServer>;

// Files each job as a folder "<yyyyMMdd-hhmmss>-<n>" under the spool folder:
// the PDF files and "job.txt" (subject, resolution, schedule, cover page,
// recipients, files), one line per field whatever a field holds: in a
// value a backslash, CR and LF are written as a backslash followed by
// itself, "r" and "n", another control character as a backslash, "u" and
// four hex digits, and a ";" inside a recipient's fields (which the line
// separates by "; ") as a backslash and ";".
class SpoolFaxServer : public FaxServer {
public:
    explicit SpoolFaxServer(QString SpoolFolder);
    QString SpoolFolder() const { return FFolder; }
    QString LastJobFolder() const { return FLastJob; }
    // The text of job.txt.
    static QString JobText(const FaxJob& Job, const QStringList& FileNames);
    // A value as job.txt holds it.
    static QString JobValue(const QString& Value, bool InRecipient = false);

protected:
    int Submit(const FaxJob& Job, QString& Error) override;

private:
    QString FFolder;
    QString FLastJob;
};

// Runs `sendfax` once per job; the result code is its exit status.
class HylaFaxServer : public FaxServer {
public:
    // Program: "sendfax" (found on PATH) or a path. EFaxServerUnavailable when
    // it cannot be found.
    HylaFaxServer(QString Host, QString Program = QStringLiteral("sendfax"));
    // The argument list of a job (without the program).
    static QStringList Arguments(const FaxJob& Job, const QString& Host);
    QString Program() const { return FProgram; }
    int TimeoutMs = 120000;

protected:
    int Submit(const FaxJob& Job, QString& Error) override;

private:
    QString FHost;
    QString FProgram;
};

} // namespace office
