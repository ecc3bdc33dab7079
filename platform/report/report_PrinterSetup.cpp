#include "report_PrinterSetup.h"
#include <QPrinterInfo>
#include <optional>

namespace report {

PrinterSetup PrinterSetup::FromPrinter(const QPrinter& APrinter)
{
    PrinterSetup s;
    s.PrinterName = APrinter.printerName();
    s.Bin = APrinter.paperSource();
    s.Paper = APrinter.pageLayout().pageSize();
    s.Collate = APrinter.collateCopies();
    s.Copies = APrinter.copyCount();
    s.Duplex = APrinter.duplex();
    return s;
}

PrinterSetup PrinterSetup::FromDefaultPrinter()
{
    const QPrinter printer;
    PrinterSetup s = FromPrinter(printer);
    // Which printer is the default is asked at each print: printers come and go while the program runs.
    s.PrinterName.clear();
    return s;
}

void PrinterSetup::ApplyTo(QPrinter& APrinter) const
{
    if (!PrinterName.isEmpty() && !QPrinterInfo::printerInfo(PrinterName).isNull())
        APrinter.setPrinterName(PrinterName);
    APrinter.setPaperSource(Bin);
    if (Paper.isValid())
        APrinter.setPageSize(Paper);
    APrinter.setCollateCopies(Collate);
    APrinter.setCopyCount(Copies < 1 ? 1 : Copies);
    APrinter.setDuplex(Duplex);
}

bool PrinterSetup::operator==(const PrinterSetup& AOther) const
{
    return PrinterName == AOther.PrinterName && Bin == AOther.Bin && Paper.isEquivalentTo(AOther.Paper) &&
           Collate == AOther.Collate && Copies == AOther.Copies && Duplex == AOther.Duplex;
}

PrinterSetup& SharedPrinterSetup()
{
    if (SharedPrinterSetupSource)
        if (PrinterSetup* owned = SharedPrinterSetupSource())
            return *owned;
    static std::optional<PrinterSetup> shared;
    if (!shared)
        shared = PrinterSetup::FromDefaultPrinter();
    return *shared;
}

} // namespace report
