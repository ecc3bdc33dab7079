#pragma once
// The workstation's printers: the print queues of the CUPS scheduler that
// CUPS_SERVER names (else the local one). Every road that prints asks here
// before it starts, so that a workstation without a printer, or whose print
// system is not running, hears so in plain words and nothing the user made is
// used up. After a job is handed over, PrintAnswer tells whether the print
// system took it: a refused job is never reported as printed.
//
//   report::RequirePrinter();
//   report::PrintAnswer answer(printerName);   // before the job is submitted
//   ... painter.end() ...                      // Qt submits the job
//   answer.Check();                            // EPrintRefused when it was refused
#include "platform/rtl/Exception.h"
#include <QString>
#include <QStringList>
#include <functional>

namespace report {

inline const QString NoPrinterText = QStringLiteral(
    "No printer is set up on this computer, so nothing was printed. Add a printer in the system's printer "
    "settings (or ask your administrator to), then print again.");
inline const QString PrintSystemStoppedText = QStringLiteral(
    "The print system is not running, so nothing was printed. Start the print system (CUPS) or ask your "
    "administrator to, then print again.");

class ENoPrinter : public rtl::Exception {
public:
    explicit ENoPrinter(const QString& AText = NoPrinterText) : rtl::Exception(AText) {}
    QString ClassName() const override { return QStringLiteral("ENoPrinter"); }
};

// The print system did not take a job.
class EPrintRefused : public rtl::Exception {
public:
    EPrintRefused(const QString& APrinter, const QString& AReason, const QString& ADocument = QString());
    QString ClassName() const override { return QStringLiteral("EPrintRefused"); }
    QString Printer;
    QString Reason;
};

// "Printing [<document> ]on \"<printer>\" failed: <reason> Nothing was printed."
QString PrintRefusedText(const QString& Printer, const QString& Reason, const QString& Document = QString());
// What the status bar says of a job the print system took: "Printed 2 pages on \"PDF\"."
QString PrintedText(const QString& Printer, int Pages);

// The printers' names, as the print dialog lists them.
QStringList PrinterNames();
// The default printer's name; empty without printers or without a default.
QString DefaultPrinterName();
// The printer a print goes to: Name when one is given (a name the system
// does not know fails the print with the system's word, never prints
// elsewhere), else the default, else the first printer; empty without printers.
QString ResolvePrinterName(const QString& Name);
bool HasPrinter();
// Whether the scheduler answers at all.
bool PrintSystemRunning();
// Raises ENoPrinter without a printer, with its own text when the print
// system is not running.
void RequirePrinter();

// Hands a file (PDF, PostScript, text) to the print system as one job on
// Printer (empty: as ResolvePrinterName); raises EPrintRefused, naming the
// file, when the print system does not take it.
void PrintFile(const QString& FileName, const QString& Printer);

// The print system's answer to the next job this thread submits through Qt
// (libcups keeps the last answer per thread): made before the job is
// submitted, checked after.
class PrintAnswer {
public:
    explicit PrintAnswer(QString APrinter);
    // Raises EPrintRefused when the print system did not take the job.
    void Check() const;

private:
    QString FPrinter;
};

// What the status bar of the window at work says of a job that went through:
// a print the print system took (printer and pages, pages 0: not counted),
// or where a fax was filed (Printer empty).
struct StatusNote {
    QString Text;
    QString Printer;
    int Pages = 0;
};

// The window that prints or faxes listens for the scope of its work; the
// innermost listener hears each note. Each job starts with an empty note:
// what was said of an earlier one no longer holds.
class StatusListener {
public:
    explicit StatusListener(std::function<void(const StatusNote& Note)> AHeard);
    ~StatusListener();
    StatusListener(const StatusListener&) = delete;
    StatusListener& operator=(const StatusListener&) = delete;

private:
    friend void AnnounceStatus(const StatusNote& Note);
    std::function<void(const StatusNote&)> FHeard;
    StatusListener* FOuter = nullptr;
};
void AnnounceStatus(const StatusNote& Note);
// A job the print system took: PrintedText.
void AnnouncePrintTaken(const QString& Printer, int Pages);

// The printers instead of the system's queues (an empty list: none set up,
// the print system running). Installed by: none in the program; tests replace it.
inline std::function<QStringList()> PrinterNamesSource;

} // namespace report
