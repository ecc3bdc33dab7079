/*
 * Runs the linked GoogleTest cases under a single application object that outlives them.
 */
#include "testing/StateListener.h"
#include "testing/watch/ReportsState.h"
#include "testing/watch/MonitoringState.h"
#include "testing/watch/CommsconsoleState.h"
#include "shell/startup/un_Application.h"
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    // Must come before the application is constructed, when Qt picks its platform plugin; a
    // non-empty value already set wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    TOrvoApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    orvotest::InstallStateListener();
    orvotest::watch::Reports();
    orvotest::watch::Monitoring();
    orvotest::watch::Commsconsole();
    return RUN_ALL_TESTS();
}
