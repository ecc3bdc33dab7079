#include "testing/StateListener.h"
#include "testing/watch/ShellState.h"
#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    orvotest::InstallStateListener();
    orvotest::watch::Shell();
    return RUN_ALL_TESTS();
}
