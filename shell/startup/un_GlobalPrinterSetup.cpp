#include "un_GlobalPrinterSetup.h"

void InstallGlobalPrinterSetup()
{
    TOrvoGlobalVariables::PrinterSetupClass = [] { return std::make_unique<TOrvoGlobalPrinterSetup>(); };
    // Without the global variables (before they are made, after they are
    // freed) the report library keeps its own.
    report::SharedPrinterSetupSource = []() -> report::PrinterSetup* {
        TOrvoGlobalVariables* globals = OrvoGlobalsIfCreated();
        return globals ? &static_cast<TOrvoGlobalPrinterSetup&>(globals->PrinterSetup()).Setup : nullptr;
    };
}

void UninstallGlobalPrinterSetup()
{
    report::SharedPrinterSetupSource = {};
    TOrvoGlobalVariables::PrinterSetupClass = {};
}
