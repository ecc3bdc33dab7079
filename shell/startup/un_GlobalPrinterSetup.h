#pragma once
// The shared printer set-up as a member of the global variables: made from the
// default printer on first request and freed with them, after the session.
// Installed, it is the set-up every report, batch and "Printer Setup" uses.
#include "core/session/un_Global.h"
#include "platform/report/report_PrinterSetup.h"

class TOrvoGlobalPrinterSetup : public TOrvoGlobalMember {
public:
    report::PrinterSetup Setup = report::PrinterSetup::FromDefaultPrinter();
};

void InstallGlobalPrinterSetup();
void UninstallGlobalPrinterSetup();
