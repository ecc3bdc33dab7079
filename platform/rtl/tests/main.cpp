/*
 * Runs the linked GoogleTest cases with a Qt core application alive and the state listener
 * installed beforehand.
 */
#include "testing/StateListener.h"
#include "testing/watch/PlatformRtlState.h"
#include <QCoreApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    orvotest::InstallStateListener();
    orvotest::watch::PlatformRtl();
    return RUN_ALL_TESTS();
}
