// The shared printer set-up as a member of the global variables.
#include "core/session/un_Global.h"
#include "core/session/un_Orvo.h"
#include "platform/report/report_PrinterSetup.h"
#include "shell/startup/un_GlobalPrinterSetup.h"
#include "testing/ScopedHook.h"
#include <gtest/gtest.h>

namespace {

TEST(GlobalPrinterSetup, IsMadeFromTheDefaultPrinterOnFirstReadKeptAndFreedWithTheGlobalVariables)
{
    // Both hooks are taken before the install, so that they hold the earlier values and put them
    // back when the test ends.
    orvotest::ScopedHook keptClass(TOrvoGlobalVariables::PrinterSetupClass);
    orvotest::ScopedHook keptSource(report::SharedPrinterSetupSource);
    InstallGlobalPrinterSetup();
    const report::PrinterSetup fromDefault = report::PrinterSetup::FromDefaultPrinter();

    TOrvoGlobalVariables globals;
    auto& first = static_cast<TOrvoGlobalPrinterSetup&>(globals.PrinterSetup());
    EXPECT_EQ(first.Setup, fromDefault);
    // Two more copies than the default makes this object distinguishable: a set-up created afresh
    // on the second read would show the default number.
    first.Setup.Copies = fromDefault.Copies + 2;
    EXPECT_EQ(&globals.PrinterSetup(), &first);
    EXPECT_EQ(static_cast<TOrvoGlobalPrinterSetup&>(globals.PrinterSetup()).Setup.Copies, fromDefault.Copies + 2);
    globals.FreeMembers();
    // FreeMembers() ends the life of the object behind first, so the set-up is read anew here, and
    // the changed number of copies is gone.
    EXPECT_EQ(static_cast<TOrvoGlobalPrinterSetup&>(globals.PrinterSetup()).Setup, fromDefault);
}

TEST(GlobalPrinterSetup, TheReportLibrarysSharedSetUpIsTheProgramGlobalsOne)
{
    orvotest::ScopedHook keptClass(TOrvoGlobalVariables::PrinterSetupClass);
    orvotest::ScopedHook keptSource(report::SharedPrinterSetupSource);
    InstallGlobalPrinterSetup();
    // Compares addresses, not contents: a change made through either path must be seen through the
    // other.
    EXPECT_EQ(&report::SharedPrinterSetup(), &static_cast<TOrvoGlobalPrinterSetup&>(OrvoGlobals().PrinterSetup()).Setup);
    UninstallGlobalPrinterSetup();
    EXPECT_FALSE(TOrvoGlobalVariables::PrinterSetupClass);
    EXPECT_NE(&report::SharedPrinterSetup(), nullptr);
}

} // namespace
