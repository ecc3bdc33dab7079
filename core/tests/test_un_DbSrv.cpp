/*
 * Checks which server, database and service addresses GetDbSrv settles on, given the install
 * config, a FireDAC.cfg in the program folder and the command-line switches. The fixture points
 * the program's root at a temporary folder, writes the host names there and empties the argument
 * list. Each test then changes one or more of these inputs, calls GetDbSrv and compares the result
 * with BuiltInDbSrvs or with literal values. The file takes precedence over the switches, and a
 * missing install config leads to the embedded database.
 */
#include "core/session/un_CommandLine.h"
#include "core/session/un_DbSrv.h"
#include "core/session/un_InstallConfig.h"
#include "core/system/un_Paths.h"
#include "testing/ScopedHook.h"
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
struct CommandLineError : std::runtime_error { using std::runtime_error::runtime_error; };

class DbSrvTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    rtl::TSeamToken FRootToken; // after the folder: goes before it
    void SetUp() override {
        // Has to precede the SetValue calls, so that they write to the temporary folder and not to
        // a real installation.
        FRootToken = TOrvoPaths::SetRootForTests(dir.path());
        TInstallConfig::SetValue("Profiles/ProductionDbServer", "prod-sql.corp.example");
        TInstallConfig::SetValue("Profiles/TestDbServer", "qa-sql.lab.example");
        TInstallConfig::SetValue("Profiles/ProductionWebHost", "www.example");
        TInstallConfig::SetValue("Profiles/TestWebHost", "test.example");
        TCommandLine::SetArguments({});
    }
    // Throwing ends GetDbSrv at the point of the error and hands the message to the test, which
    // can catch this type apart from others.
    orvotest::ScopedHook<decltype(OnDbSrvCommandLineError)> FError{
        OnDbSrvCommandLineError, [](const QString& m) { throw CommandLineError(m.toStdString()); }};
    void TearDown() override {
        TCommandLine::ResetArguments();
        FRootToken.Release();
    }
    void writeCfg(const QByteArray& text) {
        QFile f(TOrvoPaths::ProgramFolder() + "/FireDAC.cfg");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
};
} // namespace

// The first built-in profile is the live one, and a live result has an empty caption.
TEST_F(DbSrvTest, NoFileNoSwitchesGivesProductionComplete) {
    const TDbSrv s = GetDbSrv();
    EXPECT_EQ(s, BuiltInDbSrvs()[0]);
    EXPECT_TRUE(s.IsLive);
    EXPECT_EQ(s.Database, "DRMQ");
    EXPECT_EQ(s.RestLoginURL, "https://www.example/Vosk/authentication");
    EXPECT_EQ(s.AttachmentDownloadURL, "https://www.example/Vosk/customer/attachmentsNew/download");
    EXPECT_EQ(GetDbSrvCaption(s), "");
}

TEST_F(DbSrvTest, ProfileSwitches) {
    // The profile is an index into BuiltInDbSrvs. The cases cover "/" and "-" as lead, either
    // letter case, a value as the next argument or after a colon, and names with or without
    // brackets. The caption keeps the server name up to its first dot: qa-sql.lab.example becomes
    // [qa-sql].
    struct Case { QStringList args; int profile; QString caption; };
    const Case cases[] = {
        {{"/MOCK"}, 1, "[qa-sql].[Orvo_QA]"},
        {{"-mock"}, 1, "[qa-sql].[Orvo_QA]"},
        {{"-ORVO_TEST"}, 2, "[qa-sql].[Orvo_TEST]"},
        {{"/LIVE"}, 0, ""},
        {{"-server_database", "[qa-sql.lab.example].[Orvo_TEST]"}, 2, "[qa-sql].[Orvo_TEST]"},
        {{"-server_database:[qa-sql.lab.example].[Orvo_QA]"}, 1, "[qa-sql].[Orvo_QA]"},
        {{"-server", "[prod-sql.corp.example]", "-database", "DRMQ"}, 0, ""},
    };
    for (const Case& c : cases) {
        TCommandLine::SetArguments(c.args);
        const TDbSrv s = GetDbSrv();
        EXPECT_EQ(s, BuiltInDbSrvs()[c.profile]) << c.args.join(' ').toStdString();
        EXPECT_EQ(GetDbSrvCaption(s), c.caption) << c.args.join(' ').toStdString();
    }
    const TDbSrv qa = BuiltInDbSrvs()[1];
    EXPECT_EQ(qa.RestLoginURL, "https://test.example:8080/Vosk/authentication");
    // This address keeps the production web host even in the test profile, while the two beside it
    // use the test host.
    EXPECT_EQ(qa.RecaptchaLoginURL, "https://www.example:8080/OrvoOnline/login");
    EXPECT_EQ(qa.AttachmentUploadURL, "https://test.example:8443/Vosk/customer/attachmentsNew");
}

// A server outside the profiles inherits only the login address of profile 0. The other addresses
// stay empty, so they cannot point at a system that does not belong to it.
TEST_F(DbSrvTest, UnknownServerKeepsOnlyServerDatabaseAndLoginUrl) {
    writeCfg("Server=[other.host]\nDatabase=[Other]\n");
    const TDbSrv s = GetDbSrv();
    EXPECT_EQ(s.Server, "other.host");
    EXPECT_EQ(s.Database, "Other");
    EXPECT_FALSE(s.IsLive);
    EXPECT_EQ(s.RestLoginURL, BuiltInDbSrvs()[0].RestLoginURL);
    EXPECT_TRUE(s.RecaptchaLoginURL.isEmpty());
    EXPECT_TRUE(s.ForgotPasswordURL.isEmpty());
    EXPECT_TRUE(s.AttachmentUploadURL.isEmpty());
    EXPECT_EQ(GetDbSrvCaption(s), "[other].[Other]");
}

// The switch alone would select Orvo_TEST. The file names just a server, so the database falls
// back to DRMQ; that name does not make the result live, since the server is not the production
// one.
TEST_F(DbSrvTest, FileWinsOverSwitchesAndDefaultsDatabase) {
    writeCfg("Server=qa-sql.lab.example\n");
    TCommandLine::SetArguments({"/ORVO_TEST"});
    const TDbSrv s = GetDbSrv();
    EXPECT_EQ(s.Server, "qa-sql.lab.example");
    EXPECT_EQ(s.Database, "DRMQ");
    EXPECT_FALSE(s.IsLive);
}

TEST_F(DbSrvTest, BadSplitIsIgnoredAndIncompletePairEnds) {
    // Three bracketed parts do not split into a server and a database, so the switch counts as not
    // given and no error is raised.
    TCommandLine::SetArguments({"-server_database", "[a].[b].[c]"});
    EXPECT_EQ(GetDbSrv(), BuiltInDbSrvs()[0]);

    // A switch is not taken as the value of the one before it: the server stays empty, the
    // database is X, and half a pair is an error.
    TCommandLine::SetArguments({"-server", "-database", "X"});
    try {
        GetDbSrv();
        FAIL() << "expected the command-line error";
    } catch (const CommandLineError& e) {
        EXPECT_STREQ(e.what(),
                     "Command line error: Invalid server and / or database [Server].[Database] specified: [].[X]");
    }
}

TEST_F(DbSrvTest, FreshInstallationUsesEmbeddedDatabase) {
    // SetUp has created this file through SetValue; without it the folder looks like a fresh
    // installation.
    QFile::remove(TInstallConfig::FilePath());
    const TDbSrv s = GetDbSrv();
    EXPECT_TRUE(s.IsEmbedded());
    EXPECT_TRUE(s.IsLive);
}

TEST_F(DbSrvTest, ConfigFileIsOwnerOnly) {
    const auto perms = QFile::permissions(TInstallConfig::FilePath());
    EXPECT_TRUE(perms & QFileDevice::ReadOwner);
    EXPECT_FALSE(perms & (QFileDevice::ReadGroup | QFileDevice::ReadOther));
}
