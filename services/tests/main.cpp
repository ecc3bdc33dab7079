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
    return RUN_ALL_TESTS();
}
