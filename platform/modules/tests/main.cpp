/*
 * Keeps a QCoreApplication alive while the tests run and installs the state listener before any of
 * them starts.
 */
#include "testing/StateListener.h"
#include "testing/watch/PlatformModulesState.h"
#include <QCoreApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    orvotest::InstallStateListener();
    orvotest::watch::PlatformModules();
    return RUN_ALL_TESTS();
}
