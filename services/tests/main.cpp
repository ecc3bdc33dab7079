#include "services/un_LoginStandIn.h"
#include <QCoreApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    RegisterLoginStandInSchema();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
