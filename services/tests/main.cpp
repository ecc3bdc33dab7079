#include "testing/StateListener.h"
#include "testing/watch/CustomersState.h"
#include "database/BackOfficeDatabase.h"
#include "services/un_LoginStandIn.h"
#include <QCoreApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    RegisterLoginStandInSchema();
    // The attachment stand-in keeps its files in the back office's attachment table.
    RegisterBackOfficeDatabase();
    ::testing::InitGoogleTest(&argc, argv);
    orvotest::InstallStateListener();
    orvotest::watch::Customers();
    return RUN_ALL_TESTS();
}
