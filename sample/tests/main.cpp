/*
 * Starts Qt, registers the database and installs the state watchers, in that order, before
 * GoogleTest runs the tests.
 */
#include "testing/StateListener.h"
#include "testing/watch/PlatformDataState.h"
#include "database/BackOfficeDatabase.h"
#include <QCoreApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    RegisterBackOfficeDatabase();
    ::testing::InitGoogleTest(&argc, argv);
    orvotest::InstallStateListener();
    orvotest::watch::PlatformData();
    return RUN_ALL_TESTS();
}
