#pragma once
// The shared printer set-up's contents, for the state listener: a test that
// leaves the printer, bin, paper, collation, copies or duplex changed fails,
// naming what changed, and the set-up is put back.
#include "platform/report/report_PrinterSetup.h"
#include "testing/StateListener.h"
#include <QCoreApplication>
#include <QGuiApplication>
#include <string>

namespace orvotest {

inline std::string PrinterSetupText(const report::PrinterSetup& s)
{
    return QStringLiteral("printer \"%1\", bin %2, paper %3, %4, copies %5, duplex %6")
        .arg(s.PrinterName)
        .arg(int(s.Bin))
        .arg(s.Paper.isValid() ? s.Paper.key() : QStringLiteral("none"))
        .arg(s.Collate ? QStringLiteral("collated") : QStringLiteral("not collated"))
        .arg(s.Copies)
        .arg(int(s.Duplex))
        .toStdString();
}

inline void WatchSharedPrinterSetup()
{
    // Without a GUI application there is no printer to set up.
    auto gui = [] { return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr; };
    Watch("the shared printer set-up", [gui] { return gui() ? PrinterSetupText(report::SharedPrinterSetup()) : std::string("none"); },
          [gui]() -> std::function<void()> {
              if (!gui())
                  return {};
              return [was = report::SharedPrinterSetup()] { report::SharedPrinterSetup() = was; };
          });
}

} // namespace orvotest
