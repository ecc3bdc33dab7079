/*
 * Runs the GoogleTest cases under a QApplication, which must exist before a test creates a widget.
 */
#include "testing/StateListener.h"
#include "testing/watch/PlatformUiState.h"
#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    orvotest::InstallStateListener();
    orvotest::watch::PlatformUi();
    return RUN_ALL_TESTS();
}
