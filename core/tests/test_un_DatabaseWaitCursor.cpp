/*
 * Checks that database commands bring up the wait cursor, that the next pass of the event loop
 * takes it down, and that commands leave the cursor alone once the installed token is released.
 */
#include "core_db_fixture.h"
#include "core/data/un_DatabaseWaitCursor.h"
#include <QCursor>
#include <QGuiApplication>

TEST_F(CoreDbTest, WaitCursorShowsDuringCommandsAndGoesOnceIdle)
{
    rtl::TSeamToken waitCursor = InstallDatabaseWaitCursor();
    // Runs whatever is already queued, so that the test starts without an override cursor.
    QCoreApplication::processEvents();
    ASSERT_EQ(QGuiApplication::overrideCursor(), nullptr);
    Scalar(QStringLiteral("select 1"));
    Scalar(QStringLiteral("select 2"));
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    QCoreApplication::processEvents();
    // One change for the burst: nothing stacked up.
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    waitCursor.Release();
    Scalar(QStringLiteral("select 3"));
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}
