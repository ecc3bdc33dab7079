#include "helpers_fixture.h"
#include "core/functions/un_functions.h"
#include <QBuffer>
#include <QUrl>

TEST(FnWorkstation, IdentityAndClock)
{
    EXPECT_FALSE(fn::GetComputerName().isEmpty());
    EXPECT_FALSE(fn::GetWindowsUserName().isEmpty());
    TOrvoComputerInfo info{"keepM", "keepModel", "keepSerial"};
    fn::GetSystemInfo(info);
    EXPECT_FALSE(info.SerialNo.isEmpty());
    EXPECT_LE(double(fn::GetLastBootDateTime()), double(rtl::FromQDateTime(QDateTime::currentDateTime())));
    EXPECT_EQ(fn::MyVersionString().count('\n'), 3);
    EXPECT_FALSE(fn::RunAsAdmin(nullptr, "/bin/true", ""));
    fn::InstallIdleWatcher();
    EXPECT_LT(fn::SecondsIdle(), 100000u);
}

TEST_F(HelpersTempRootTest, FileAndStreamHelpers)
{
    const QString f = Root() + "/raw.bin";
    fn::SaveRawBytesToFile(QByteArray("\x00\x01\x02", 3), f);
    EXPECT_EQ(ReadFile(f), QByteArray("\x00\x01\x02", 3));
    EXPECT_EQ(fn::GetFileSize(f), 3);
    EXPECT_EQ(fn::FileSize(f), 3);
    EXPECT_EQ(fn::FileSize(Root() + "/missing"), -1);
    EXPECT_THROW(fn::GetFileSize(Root() + "/missing"), rtl::EStreamError);

    QBuffer src;
    src.setData(QByteArray(50, 'a'));
    src.open(QIODevice::ReadOnly);
    src.seek(20);
    QBuffer dst;
    dst.open(QIODevice::WriteOnly);
    EXPECT_EQ(fn::SafeCopyStreamToStream(src, dst, 100), 30);
    EXPECT_EQ(dst.data().size(), 30);
    EXPECT_EQ(fn::SafeCopyStreamToStream(src, dst, 100), 0);
    EXPECT_EQ(dst.data().size(), 30);

    EXPECT_EQ(fn::GetShortcutTarget(Root() + "/a.txt"), "NOT a shortuct by extension!");
    QFile::link(f, Root() + "/raw.LNK");
    EXPECT_EQ(fn::GetShortcutTarget(Root() + "/raw.LNK"), f);
    EXPECT_FALSE(fn::FindFileInEnvironmentPath("sh").isEmpty());
    EXPECT_EQ(fn::FindFileInEnvironmentPath("no_such_program_here"), "");
    fn::PrintDocuments({});    // an empty list never reaches the printer
}

TEST_F(HelpersTempRootTest, DownloadAndTextFetchOverFileUrls)
{
    const QString src = Root() + "/page.txt";
    WriteFile(src, "hello \xc3\xa9");
    const QString target = Root() + "/got.txt";
    WriteFile(target, "old longer content");
    fn::Download(QUrl::fromLocalFile(src).toString(), target);
    EXPECT_EQ(ReadFile(target), "hello \xc3\xa9");
    EXPECT_EQ(fn::GetTextFromURL(QUrl::fromLocalFile(src).toString()), QString::fromUtf8("hello \xc3\xa9"));
    EXPECT_THROW(fn::Download(QUrl::fromLocalFile(Root() + "/none").toString(), target), rtl::Exception);
    EXPECT_TRUE(QFile::exists(target));
    EXPECT_THROW(fn::Download("gopher://example.invalid/x", target), rtl::Exception);
}

TEST_F(HelpersTempRootTest, DebugLogAppendsTabSeparatedLines)
{
    QObject owner;
    owner.setObjectName("ownerName");
    QObject child(&owner);
    child.setObjectName("childName");
    fn::DebugLog("first", &child);
    fn::DebugLog("second", nullptr);
    const QStringList logs = QDir(TOrvoPaths::UserTempFolder()).entryList({"orvo_audit_log_*.txt"});
    ASSERT_EQ(logs.size(), 1);
    const QStringList lines = QString::fromUtf8(ReadFile(TOrvoPaths::UserTempFolder() + "/" + logs[0])).split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2);
    const QStringList f = lines[0].split('\t');
    ASSERT_EQ(f.size(), 9);
    EXPECT_EQ(f[1], "first");
    EXPECT_EQ(f[3], "QObject");
    EXPECT_EQ(f[4], "childName");
    EXPECT_EQ(f[7], "ownerName");
    EXPECT_EQ(f[8], "");
    EXPECT_EQ(lines[1].split('\t').size(), 9);
}
