#pragma once
// The workstation's printers: the print queues of the CUPS scheduler that
// CUPS_SERVER names (else the local one). Every road that prints asks here
// before it starts, so that a workstation without a printer hears so in plain
// words and nothing the user made is used up.
#include "platform/rtl/Exception.h"
#include <QString>
#include <QStringList>
#include <functional>

namespace office {

inline const QString NoPrinterText = QStringLiteral(
    "No printer is set up on this computer, so nothing was printed. Add a printer in the system's printer "
    "settings (or ask your administrator to), then print again.");

class ENoPrinter : public rtl::Exception {
public:
    ENoPrinter() : rtl::Exception(NoPrinterText) {}
    QString ClassName() const override { return QStringLiteral("ENoPrinter"); }
};

// The printers' names, as the print dialog lists them.
QStringList PrinterNames();
// The default printer's name; empty without printers.
QString DefaultPrinterName();
bool HasPrinter();
// Raises ENoPrinter without a printer.
void RequirePrinter();

// The printers instead of the system's queues (an empty list: none set up).
// Installed by: none in the program; tests replace it.
inline std::function<QStringList()> PrinterNamesSource;

} // namespace office
