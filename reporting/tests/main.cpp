/*
 * Starts the report tests: it creates the QApplication that widgets need and registers the
 * database and fixture procedure before any test runs.
 */
#include "testing/StateListener.h"
#include "testing/watch/ReportingState.h"
#include "ReportFixture.h"
#include "database/BackOfficeDatabase.h"
#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    RegisterBackOfficeDatabase();
    rpttest::RegisterFixtureProcedure();
    ::testing::InitGoogleTest(&argc, argv);
    orvotest::InstallStateListener();
    orvotest::watch::Reporting();
    return RUN_ALL_TESTS();
}
