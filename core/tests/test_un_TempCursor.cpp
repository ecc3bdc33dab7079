/*
 * Checks that a temporary cursor sets its shape when created and brings the previous one back when
 * its scope ends, in nested scopes and after an exception. The tests compare with the shape found
 * at their start.
 */
#include "core/controls/un_TempCursor.h"
#include <gtest/gtest.h>

namespace {

TEST(TTempCursor, NestedCursorsComeBack)
{
    const Qt::CursorShape before = TTempCursor::CurrentCursor();
    {
        ITempCursorPtr outer = CreateTempCursor(Qt::WaitCursor);
        EXPECT_EQ(TTempCursor::CurrentCursor(), Qt::WaitCursor);
        {
            ITempCursorPtr inner = CreateTempCursor(Qt::BusyCursor);
            EXPECT_EQ(TTempCursor::CurrentCursor(), Qt::BusyCursor);
            ITempCursorPtr same = CreateTempCursor(Qt::BusyCursor);   // no change, nothing to undo
        }
        EXPECT_EQ(TTempCursor::CurrentCursor(), Qt::WaitCursor);
    }
    EXPECT_EQ(TTempCursor::CurrentCursor(), before);
}

TEST(TTempCursor, ComesBackWhenTheWorkRaises)
{
    const Qt::CursorShape before = TTempCursor::CurrentCursor();
    try {
        ITempCursorPtr c = CreateTempCursor(Qt::WaitCursor);
        // Unwinding destroys the cursor object before the handler runs, so the old shape is
        // already back there.
        throw std::runtime_error("work failed");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(TTempCursor::CurrentCursor(), before);
}

} // namespace
