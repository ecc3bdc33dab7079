#include "helpers_fixture.h"
#include "core/domain/un_Exceptions.h"
#include "core/functions/un_HelperSeams.h"
#include "core/functions/un_functions.h"
#include "testing/ScopedHook.h"
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QThread>
#include <QUrl>

TEST(FnVersion, CompareVersionStrings)
{
    // The sign is the reverse of strcmp: -1 when the first version is the newer, 1 when the second
    // is. Parts compare as numbers, so 10 beats 9 where a text comparison would say otherwise, and
    // the part "x" ranks below 10.
    struct { const char* a; const char* b; int expected; } cases[] = {
        {"5.2.10.1", "5.2.9.99", -1}, {"5.2.9.1", "5.2.10.0", 1}, {"5.2.x.1", "5.2.10.0", 1},
        {"1.0.0.0", "1.0.0.0", 0}, {"1.2", "1.10", 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fn::CompareVersionStrings(c.a, c.b), c.expected) << c.a << " vs " << c.b;
    // Three dots against two, then none against three: the dot counts must match before any part
    // is compared.
    for (auto pair : {std::pair{"5.2.9.1", "5.2.10"}, std::pair{"", "1.0.0.0"}}) {
        try {
            fn::CompareVersionStrings(pair.first, pair.second);
            ADD_FAILURE() << pair.first;
        } catch (const EOrvoException& e) {
            EXPECT_EQ(e.Message(), "Uncomparable versions: number of dots differ!");
        }
    }
}

TEST(FnVersion, VersionTexts)
{
    // Four 16-bit parts in one 64-bit number, the major part highest. The first two need the cast
    // because shifting a 32-bit int by 48 or 32 is undefined.
    const std::int64_t v = (std::int64_t(5) << 48) | (std::int64_t(2) << 32) | (10 << 16) | 1;
    EXPECT_EQ(fn::VersionToString(v), "5.2.10.1");
    EXPECT_EQ(fn::VersionToString(0), "0.0.0.0");
    EXPECT_EQ(fn::VersionToString(fn::GetAppVersion()), fn::GetAppVersionStr());
    EXPECT_TRUE(fn::GetAppVersionStr().startsWith(fn::GetAppBuildVersionStr() + "."));
}

namespace {
class VersionSettingsTest : public HelpersTempRootTest {
protected:
    // A key that is not in the map reads as a null string, which is how the tests below express a
    // missing setting.
    orvotest::ScopedHook<decltype(THelperSeams::ReadSetting)> FReadSetting{
        THelperSeams::ReadSetting, [this](const QString& key) { return FSettings.value(key); }};
    orvotest::ScopedHook<decltype(THelperSeams::CloseMainWindowWithoutWarning)> FCloseMain{
        THelperSeams::CloseMainWindowWithoutWarning, [this] {
            ++FClosed;
            return true;
        }};
    // A stand-in installer that leaves a marker when started.
    QString MakeInstaller()
    {
        const QString path = Root() + "/served_installer.sh";
        FMarker = Root() + "/installer_ran";
        // The quotes let the marker path contain spaces; a path with a single quote in it would
        // break the script.
        WriteFile(path, QByteArray("#!/bin/sh\ntouch '") + FMarker.toUtf8() + "'\n");
        return path;
    }
    static QString Sha256(const QString& path)
    {
        return QString::fromLatin1(QCryptographicHash::hash(ReadFile(path), QCryptographicHash::Sha256).toHex());
    }
    QStringList Downloads() const
    {
        return QDir(TOrvoPaths::UserTempFolder()).entryList({"duPRAVELO_update*"}, QDir::Files);
    }
    QHash<QString, QString> FSettings;
    QString FMarker;
    int FClosed = 0;
};
} // namespace

TEST_F(VersionSettingsTest, CheckVersionAgainstTheDatabase)
{
    // 65535 is the largest value a 16-bit part can hold, so the running version counts as older
    // whatever its build.
    FSettings["duPRAVELO_Version"] = "65535.0.0.0";
    QString msg;
    EXPECT_FALSE(fn::OrvoCheckVersion(msg));
    EXPECT_EQ(msg, "Your current version (" + fn::GetAppVersionStr() +
                       ") of The ORVO is too old and has been rendered obsolete.\r\n\r\n"
                       "The latest available version is: 65535.0.0.0\r\n\r\n"
                       "Please log off your workstation and login again, and \"The Orvo\" will be updated automatically.");

    FSettings["duPRAVELO_Version"] = fn::GetAppVersionStr();
    QString empty;
    EXPECT_TRUE(fn::OrvoCheckVersion(empty));
    EXPECT_TRUE(empty.isEmpty());
    // A message that is not empty on entry makes the check return false and stays untouched, even
    // though the versions still match here.
    QString given = "kept";
    EXPECT_FALSE(fn::OrvoCheckVersion(given));
    EXPECT_EQ(given, "kept");

    FSettings.remove("duPRAVELO_Version");
    EXPECT_THROW(fn::OrvoCheckVersion(empty), EOrvoException);
}

TEST_F(VersionSettingsTest, ForcedUpdateRefusesAnInstallerWithTheWrongHash)
{
    const QString served = MakeInstaller();
    FSettings["C_DefaultOrvoUpdateURL"] = QUrl::fromLocalFile(served).toString();
    // It has the length of a SHA-256 hex text, so the refusal has to come from comparing it with
    // the file.
    FSettings["duPRAVELO_UpdateSHA256"] = QString(64, 'a');
    try {
        fn::ForceOrvoUpdate(true);
        FAIL();
    } catch (const EOrvoException& e) {
        EXPECT_TRUE(e.Message().contains("does not match the SHA-256 checksum")) << e.Message().toStdString();
    }
    // With no checksum to compare against, the update is refused as well.
    FSettings.remove("duPRAVELO_UpdateSHA256");
    EXPECT_THROW(fn::ForceOrvoUpdate(true), EOrvoException);
    EXPECT_EQ(FClosed, 0);
    EXPECT_TRUE(Downloads().isEmpty());
    // An installer would run as a process of its own, so it gets time to write the marker before
    // its absence proves anything.
    QThread::msleep(200);
    EXPECT_FALSE(QFile::exists(FMarker));
}

TEST_F(VersionSettingsTest, ForcedUpdateStartsAVerifiedInstallerAndCloses)
{
    const QString served = MakeInstaller();
    FSettings["C_DefaultOrvoUpdateURL"] = QUrl::fromLocalFile(served).toString();
    // The hex text is lower case by default; upper case here requires the comparison to ignore
    // case.
    FSettings["duPRAVELO_UpdateSHA256"] = Sha256(served).toUpper();
    // Takes the usual download name, so the update has to be saved under the numbered name checked
    // below.
    WriteFile(TOrvoPaths::UserTempFolder() + "/duPRAVELO_update.exe", "planted");
    fn::ForceOrvoUpdate(false);
    EXPECT_EQ(FClosed, 1);
    EXPECT_EQ(ReadFile(TOrvoPaths::UserTempFolder() + "/duPRAVELO_update.exe"), "planted");   // never run, never reused
    EXPECT_TRUE(Downloads().contains("duPRAVELO_update_1_.exe"));
    QElapsedTimer t;
    t.start();
    // The installer runs alongside the test, so the marker is polled for up to five seconds and
    // the wait ends as soon as it appears.
    while (!QFile::exists(FMarker) && t.elapsed() < 5000)
        QThread::msleep(20);
    EXPECT_TRUE(QFile::exists(FMarker));
}

TEST_F(VersionSettingsTest, FailedDownloadRaisesAndKeepsRunning)
{
    FSettings["C_DefaultOrvoUpdateURL"] = QUrl::fromLocalFile(Root() + "/nothing_here.exe").toString();
    // A checksum is set so that the exception comes from the failed download and not from a
    // missing setting.
    FSettings["duPRAVELO_UpdateSHA256"] = QString(64, 'a');
    EXPECT_THROW(fn::ForceOrvoUpdate(true), rtl::Exception);
    EXPECT_EQ(FClosed, 0);
}
