#pragma once
// Printing as a Linux desktop prints, for tests: a CUPS scheduler of the
// test's own (its configuration, spool and logs in a temporary folder, a
// private socket, stopped at the end) with one PDF queue made by Debian's
// cups-pdf, the default printer. cups-pdf reads its settings from
// /etc/cups/cups-pdf-<queue>.conf; the queue's own file there sends its PDFs
// into the test's folder and goes with the scheduler. The process (libcups,
// so Qt's printer list and print jobs, and the lp it starts) is pointed at the
// socket while the queue runs. It renders PostScript through
// poppler's cairo renderer, which keeps the pages' texts readable.
//
//   orvotest::PdfPrintQueue queue;
//   ORVO_START_PRINT_QUEUE(queue);        // skips, or fails in CI, when it cannot start
//   ... print ...
//   const QStringList pdfs = queue.WaitForPdfs(1);
//   orvotest::PdfPages(pdfs[0]);          // each page's text
//
// Without a printer: orvotest::NoPrinters none;  (points the process at a
// scheduler that is not there, for the scope).
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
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
    // The jobs the scheduler has finished or still holds.
    int JobCount() const;

private:
    QString Fail(const QString& Why);
    bool Run(const QString& Program, const QStringList& Args, QString* Output = nullptr) const;
    std::unique_ptr<QTemporaryDir> FDir;
    std::unique_ptr<QProcess> FCupsd;
    QString FConf;
    QString FSavedServer;
    bool FHadServer = false;
};

// Points libcups (and so Qt's printers and lp) at a scheduler's socket;
// an empty name: at what CUPS_SERVER said when the first test began.
void PointCupsAt(const QString& Socket);

// No printer for the scope: a scheduler socket that nobody listens on.
class NoPrinters {
public:
    NoPrinters();
    ~NoPrinters();
    NoPrinters(const NoPrinters&) = delete;
    NoPrinters& operator=(const NoPrinters&) = delete;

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
