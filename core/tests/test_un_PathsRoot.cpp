// The tests' folder root is a seam: the latest root whose token lives is the
// one every folder lies below, and each token's end puts back the one before.
#include "core/system/un_Paths.h"
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(PathsRoot, ReleasedOutOfOrderTheLatestLiveRootStaysAndTheFirstComesBack)
{
    QTemporaryDir first, second;
    const QString before = TOrvoPaths::RootForTests();
    rtl::TSeamToken a = TOrvoPaths::SetRootForTests(first.path());
    rtl::TSeamToken b = TOrvoPaths::SetRootForTests(second.path());
    EXPECT_TRUE(TOrvoPaths::UserDataFolder().startsWith(second.path()));
    a.Release();
    EXPECT_EQ(TOrvoPaths::RootForTests(), second.path());
    EXPECT_TRUE(TOrvoPaths::UserDataFolder().startsWith(second.path()));
    b.Release();
    EXPECT_EQ(TOrvoPaths::RootForTests(), before);
}
