/*
 * Runs the monitoring tests under one QApplication, with the back-office database registered and
 * the state listener and monitoring watch installed first.
 */
#include "testing/StateListener.h"
#include "testing/watch/MonitoringState.h"
#include "database/BackOfficeDatabase.h"
#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    RegisterBackOfficeDatabase();
    ::testing::InitGoogleTest(&argc, argv);
    orvotest::InstallStateListener();
    orvotest::watch::Monitoring();
    return RUN_ALL_TESTS();
}
