// The state listener and the shared printer set-up: a test that leaves it
// changed fails, naming what it was and what it is, and it is put back.
#include "platform/report/report_PrinterSetup.h"
#include "testing/PrinterSetupWatch.h"
#include "testing/ScopedHook.h"
#include "testing/StateListener.h"
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace {

TEST(StateListenerPrinterSetup, ASetUpLeftChangedFailsItsTestNamingItAndIsPutBack)
{
    orvotest::WatchSharedPrinterSetup();
    orvotest::ScopedHook ownSetup(report::SharedPrinterSetupSource, nullptr);
    const report::PrinterSetup before = report::SharedPrinterSetup();
    report::PrinterSetup changed = before;
    changed.PrinterName = QStringLiteral("Back Office");
    changed.Copies = before.Copies + 2;
    changed.Duplex = QPrinter::DuplexLongSide;
    const std::string expected = "The test left the shared printer set-up changed: it was [" +
                                 orvotest::PrinterSetupText(before) + "], it is [" + orvotest::PrinterSetupText(changed) + "]";
    const ::testing::TestInfo& info = *::testing::UnitTest::GetInstance()->current_test_info();
    EXPECT_NONFATAL_FAILURE(
        {
            orvotest::StateListener listener;
            listener.OnTestStart(info);
            report::SharedPrinterSetup() = changed;
            listener.OnTestEnd(info);
        },
        expected);
    EXPECT_TRUE(report::SharedPrinterSetup() == before);
}

} // namespace
