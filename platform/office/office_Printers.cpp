/*
 * Answers from PrinterNamesSource when it is set, otherwise from Qt's list of system printers.
 */
#include "office_Printers.h"
#include <QPrinterInfo>

namespace office {

QStringList PrinterNames()
{
    return PrinterNamesSource ? PrinterNamesSource() : QPrinterInfo::availablePrinterNames();
}

QString DefaultPrinterName()
{
    // The first name counts as the default; an empty list gives an empty string.
    if (PrinterNamesSource)
        return PrinterNamesSource().value(0);
    return QPrinterInfo::defaultPrinterName();
}

bool HasPrinter() { return !PrinterNames().isEmpty(); }

void RequirePrinter()
{
    if (!HasPrinter())
        throw ENoPrinter();
}

} // namespace office
