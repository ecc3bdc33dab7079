#include "database/BackOfficeDatabase.h"
#include <QCoreApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    RegisterBackOfficeDatabase();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
