/*
 * Starts the Qt core application, registers the tests' database schema, then hands control to
 * GoogleTest, whose result becomes the exit code of the process.
 */
#include "testing/StateListener.h"
#include "testing/watch/PlatformDataState.h"
#include "TestDatabase.h"
#include <QCoreApplication>
#include <gtest/gtest.h>
#include <cstring>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("orvo_dbengine_tests"));
    RegisterEngineTestDatabase();
    ::testing::InitGoogleTest(&argc, argv);
    orvotest::InstallStateListener();
    orvotest::watch::PlatformData();
    return RUN_ALL_TESTS();
}
