/*
 * Checks TVersionInfo against the running test executable, which carries version data, and against
 * files that have none.
 */
#include "core/system/VersionInfo.h"
#include "platform/rtl/Exception.h"
#include <QCoreApplication>
#include <QTemporaryFile>
#include <gtest/gtest.h>

namespace {

TEST(TVersionInfo, OwnExecutableCarriesTheBuildVersion)
{
    TVersionInfo vi(QCoreApplication::applicationFilePath());
    ASSERT_TRUE(vi.Valid());
    EXPECT_EQ(TVersionInfo::VersionToString(vi.FileVersion()), QStringLiteral(ORVO_VERSION ".0"));
    EXPECT_EQ(vi.ProductVersion(), vi.FileVersion());
    EXPECT_EQ(vi.GetLanguage(0), 0x0409);
    EXPECT_EQ(vi.GetCharset(0), 0x04B0);
    EXPECT_EQ(vi.GetLanguageName(0), "English (United States)");
    EXPECT_EQ(vi.DoGetString("FileVersion"), QStringLiteral(ORVO_VERSION ".0"));
    // The numeric pair 0x0409, 0x04B0 and the hex key "040904b0" name the same string table.
    EXPECT_EQ(vi.GetString("FileVersion", 0x0409, 0x04B0), vi.GetString("FileVersion", "040904b0"));
    EXPECT_EQ(vi.GetString("NoSuchKey", 0), "");
    // Index 0 is the only translation, so 1 is already out of bounds.
    EXPECT_THROW(vi.GetLanguage(1), rtl::EListError);
}

// Without version data the getters return 0 or empty text, but access by index still throws.
TEST(TVersionInfo, FileWithoutVersion)
{
    QTemporaryFile f;
    ASSERT_TRUE(f.open());
    TVersionInfo vi(f.fileName());
    EXPECT_FALSE(vi.Valid());
    EXPECT_EQ(vi.FileVersion(), 0);
    EXPECT_EQ(vi.DoGetString("FileVersion"), "");
    EXPECT_EQ(vi.GetString("FileVersion", "040904b0"), "");
    // Caught by hand because the message, with the index in it, is checked too.
    try {
        vi.GetLanguage(0);
        FAIL();
    } catch (const rtl::EListError& e) {
        EXPECT_EQ(e.Message(), "List index out of bounds (0)");
    }
    EXPECT_FALSE(TVersionInfo("/no/such/file").Valid());
}

TEST(TVersionInfo, VersionToString)
{
    const std::int64_t v = (std::int64_t(5) << 48) | (std::int64_t(2) << 32) | (10 << 16) | 1;
    EXPECT_EQ(TVersionInfo::VersionToString(v), "5.2.10.1");
}

} // namespace
