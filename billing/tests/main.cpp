/*
 * Runs the billing tests, with the Qt application and the back-office database registration in
 * place before GoogleTest starts.
 */
#include "testing/StateListener.h"
#include "testing/watch/BillingState.h"
#include "database/BackOfficeDatabase.h"
#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    RegisterBackOfficeDatabase();
    ::testing::InitGoogleTest(&argc, argv);
    orvotest::InstallStateListener();
    orvotest::watch::Billing();
    return RUN_ALL_TESTS();
}
