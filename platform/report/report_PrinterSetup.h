#pragma once
// The printer set-up a print job starts from: printer, paper source (bin),
// paper, collation, copies and duplex. One process-wide set-up is shared by
// the program (the main window's "Printer Setup" edits it); reports and
// previews copy it into their own printer before they print:
//
//   QPrinter printer;
//   report::SharedPrinterSetup().ApplyTo(printer);
#include <QPageSize>
#include <QPrinter>
#include <QString>
#include <functional>

namespace report {

struct PrinterSetup {
    QString PrinterName;   // empty: the system's default printer
    QPrinter::PaperSource Bin = QPrinter::Auto;
    QPageSize Paper{QPageSize::A4};
    bool Collate = true;
    int Copies = 1;
    QPrinter::DuplexMode Duplex = QPrinter::DuplexNone;

    // What the printer is set to now.
    static PrinterSetup FromPrinter(const QPrinter& APrinter);
    // The system's default printer with its own defaults; the name stays
    // empty (the default at the time of each print).
    static PrinterSetup FromDefaultPrinter();
    // Sets the printer up; a printer name the system does not know leaves the
    // printer's choice as it is.
    void ApplyTo(QPrinter& APrinter) const;

    bool operator==(const PrinterSetup& AOther) const;
};

// The process-wide set-up: the one SharedPrinterSetupSource hands out (the
// program's global variables own it), else one made here from the default
// printer on first use.
PrinterSetup& SharedPrinterSetup();
// Installed by the program; null when its owner is gone.
inline std::function<PrinterSetup*()> SharedPrinterSetupSource;

} // namespace report
