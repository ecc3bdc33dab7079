/*
 * Runs the tests with a QCoreApplication alive, which the timer and event loop checks depend on.
 */
#include "testing/StateListener.h"
#include "testing/watch/PlatformNetState.h"
#include <QCoreApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    orvotest::InstallStateListener();
    orvotest::watch::PlatformNet();
    return RUN_ALL_TESTS();
}
