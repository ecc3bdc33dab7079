/*
 * Runs the tests inside a QApplication; QT_QPA_PLATFORM must be set before that object is built,
 * and a value already given is kept.
 */
#include "testing/StateListener.h"
#include "testing/watch/CoreState.h"
#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    orvotest::InstallStateListener();
    orvotest::watch::Core();
    return RUN_ALL_TESTS();
}
