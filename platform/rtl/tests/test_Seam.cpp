// A seam's overrides: the latest whose token lives wins, and each token's end
// puts back what stood before it, whatever the order the tokens go in.
#include "platform/rtl/Seam.h"
#include <gtest/gtest.h>
#include <QString>
#include <memory>
#include <vector>

namespace {

struct SeamReleaseCase {
    const char* Name;
    std::vector<int> ReleaseOrder;   // indexes into the overrides "a", "b", "c"
    std::vector<QString> AfterEach;  // what stands after each release
};

TEST(Seam, EachReleasePutsBackWhatStandsBeforeItInAnyOrder)
{
    const std::vector<SeamReleaseCase> cases = {
        {"last first", {2, 1, 0}, {"b", "a", "base"}},
        {"first first", {0, 1, 2}, {"c", "c", "base"}},
        {"middle first", {1, 2, 0}, {"c", "a", "base"}},
        {"last, then first", {2, 0, 1}, {"b", "b", "base"}},
    };
    for (const auto& c : cases) {
        rtl::TSeam<QString> seam(QStringLiteral("base"));
        std::vector<rtl::TSeamToken> tokens;
        for (const char* v : {"a", "b", "c"})
            tokens.push_back(seam.Override(QString::fromLatin1(v)));
        ASSERT_EQ(seam.Current(), "c") << c.Name;
        for (std::size_t i = 0; i < c.ReleaseOrder.size(); ++i) {
            tokens[c.ReleaseOrder[i]].Release();
            EXPECT_EQ(seam.Current(), c.AfterEach[i]) << c.Name << ", release " << i;
        }
    }
}

TEST(Seam, ATokenPutsBackOnceWhetherReleasedMovedOrDestroyed)
{
    rtl::TSeam<int> seam(1);
    {
        rtl::TSeamToken outer = seam.Override(2);
        {
            rtl::TSeamToken inner = seam.Override(3);
            rtl::TSeamToken moved = std::move(inner);
            EXPECT_FALSE(inner.Active());
            inner.Release();   // moved from: puts back nothing
            EXPECT_EQ(seam.Current(), 3);
        }
        EXPECT_EQ(seam.Current(), 2);
        // Assigning a token ends the override it held.
        outer = seam.Override(4);
        EXPECT_EQ(seam.Current(), 4);
        EXPECT_EQ(seam.Overrides().size(), 1u);
        outer.Release();
        outer.Release();
        EXPECT_EQ(seam.Current(), 1);
    }
    EXPECT_EQ(seam.Current(), 1);
}

TEST(Seam, KeepOnlyDropsTheLaterOverridesAndTheirTokensPutBackNothing)
{
    rtl::TSeam<int> seam(0);
    rtl::TSeamToken kept = seam.Override(1);
    const auto before = seam.Overrides();
    rtl::TSeamToken left = seam.Override(2);
    seam.KeepOnly(before);
    EXPECT_EQ(seam.Current(), 1);
    left.Release();
    EXPECT_EQ(seam.Current(), 1);
    kept.Release();
    EXPECT_EQ(seam.Current(), 0);
}

} // namespace
