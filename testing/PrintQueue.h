#pragma once
// Printing as a Linux desktop prints, for tests: a CUPS scheduler of the
// test's own (its configuration, spool and logs in a temporary folder, a
// private socket, stopped at the end and with the test process) with one PDF
// queue made by Debian's cups-pdf, the default printer. cups-pdf reads its
// settings from /etc/cups/cups-pdf-<queue>.conf: the scheduler sees its own
// folder there (a mount of its own), so the system's CUPS folder is never
// written. The process (libcups, so Qt's printer list and print jobs, and the
// lp it starts) is pointed at the socket while the queue runs. It renders
// PostScript through poppler's cairo renderer, which keeps the pages' texts
// readable.
//
// A process that links this never meets the machine's print system: before
// main its libcups is given a server nobody listens on, a client folder and a
// home of its own (no client.conf, lpoptions or default printer of the
// machine's or the user's), and LPDEST and PRINTER are dropped.
//
//   orvotest::PdfPrintQueue queue;
//   ORVO_START_PRINT_QUEUE(queue);        // skips, or fails in CI, when it cannot start
//   ... print ...
//   const QStringList pdfs = queue.WaitForPdfs(1);
//   orvotest::PdfPages(pdfs[0]);          // each page's text
//
// Without a printer: orvotest::NoPrinters none;  (a print system with no
// printer, for the scope). With the print system stopped:
// orvotest::PrintSystemStopped stopped;, or queue.StopScheduler().
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <memory>

class QProcess;

namespace orvotest {

class PdfPrintQueue {
public:
    static inline const QString QueueName = QStringLiteral("Orvo_Test_PDF");
    PdfPrintQueue();
    ~PdfPrintQueue();
    PdfPrintQueue(const PdfPrintQueue&) = delete;
    PdfPrintQueue& operator=(const PdfPrintQueue&) = delete;

    // Empty when the queue runs, else why it cannot.
    QString Start();
    void Stop();
    // The PDFs the queue wrote once Count jobs are done, in job order; fewer
    // after a minute.
    QStringList WaitForPdfs(int Count);
    // The jobs the scheduler has finished or still holds for a queue.
    int JobCount(const QString& Queue = QueueName) const;
    // The queue refuses new jobs (as cupsreject does) or takes them again.
    bool Reject(const QString& Queue = QueueName);
    bool Accept(const QString& Queue = QueueName);
    // Another cups-pdf queue (its PDFs go where the first one's go); Default: made the default.
    bool AddQueue(const QString& Queue, bool Default = false);
    bool RemoveQueue(const QString& Queue);
    // The scheduler ends; the process stays pointed at its socket.
    void StopScheduler();
    // The scheduler's error log.
    QString Log() const;

private:
    QString Fail(const QString& Why);
    bool Run(const QString& Program, const QStringList& Args, QString* Output = nullptr) const;
    bool Admin(const QStringList& Args, QString* Output = nullptr) const;
    std::unique_ptr<QTemporaryDir> FDir;
    std::unique_ptr<QProcess> FCupsd;
    QString FDevice;
    bool FHadServer = false;
};

// Points libcups (and so Qt's printers and lp) at a scheduler's socket;
// an empty name: at the socket nobody listens on that the process started with.
void PointCupsAt(const QString& Socket);

// A print system without printers for the scope: it answers, with no queue.
class NoPrinters {
public:
    NoPrinters();
    ~NoPrinters();
    NoPrinters(const NoPrinters&) = delete;
    NoPrinters& operator=(const NoPrinters&) = delete;

private:
    std::function<QStringList()> FSaved;
};

// The print system stopped for the scope: its socket has nobody listening.
class PrintSystemStopped {
public:
    PrintSystemStopped();
    ~PrintSystemStopped();
    PrintSystemStopped(const PrintSystemStopped&) = delete;
    PrintSystemStopped& operator=(const PrintSystemStopped&) = delete;

private:
    QTemporaryDir FDir;
};

// Each page's text (pdftotext -layout), in order.
QStringList PdfPages(const QString& Pdf);
// A page's words, blanks and line breaks taken out, for comparing renderings.
QString Squeezed(const QString& Text);

} // namespace orvotest

// In CI a queue that cannot start fails the test; a developer without the
// packages sees it skipped.
#define ORVO_START_PRINT_QUEUE(Queue)                                                        \
    do {                                                                                     \
        const QString why_ = (Queue).Start();                                                \
        if (!why_.isEmpty()) {                                                               \
            if (qEnvironmentVariableIsSet("CI"))                                             \
                FAIL() << "The print queue cannot start: " << why_.toStdString();            \
            else                                                                             \
                GTEST_SKIP() << "The print queue cannot start: " << why_.toStdString();      \
        }                                                                                    \
    } while (false)
