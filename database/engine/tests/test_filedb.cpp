// File databases: owner-only files, WAL, and a process killed inside a
// transaction leaves the database as before it.
#include "TestDatabase.h"
#include "database/engine/EmbeddedDriver.h"
#include "platform/data/Connection.h"
#include "platform/data/DatabaseError.h"
#include <QSysInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Every test gets its own temporary folder and a connection definition that points into its data
// subfolder. The definition is registered under a fixed name, so TearDown has to remove it before
// the next test adds its own with another path.
class FileDatabase : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal assertion ends SetUp here, so no definition is built on an unusable path.
        ASSERT_TRUE(FDir.isValid());
        dbengine::RegisterEmbeddedDriver();
        db::ConnectionManager::Instance().AddConnectionDef(
            "OrvoFileTest", dbengine::EmbeddedDriverId,
            {"Database=CrashTest", "Folder=" + FDir.path() + "/data", "BusyTimeout=2000"});
    }
    void TearDown() override { db::ConnectionManager::Instance().RemoveConnectionDef("OrvoFileTest"); }
    // Each call opens a new connection to the same file by way of the definition's name. The
    // caller owns it, and it goes away with the pointer.
    std::unique_ptr<db::Connection> Connect()
    {
        auto c = std::make_unique<db::Connection>();
        c->SetConnectionDefName("OrvoFileTest");
        c->Open();
        return c;
    }
    QTemporaryDir FDir;
};

TEST_F(FileDatabase, OwnerOnlyFilesInWalMode)
{
    auto c = Connect();
    EXPECT_EQ(c->ExecSQLScalar("pragma dbo.journal_mode").toString(), "wal");
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(FDir.path() + "/data/CrashTest.db").constData(), &st), 0);
    // The mask drops the file type bits and keeps the permissions: 0600 is read and write for the
    // owner, nothing for group and others.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ASSERT_EQ(::stat(QFile::encodeName(FDir.path() + "/data").constData(), &st), 0);
    // The folder also needs the execute bit to be entered, hence 0700 where the file has 0600.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    // Schema and seed were loaded into the new file.
    EXPECT_EQ(c->ExecSQLScalar("select count(*) from dbo.Customer").toInt(), 3);
    // The database name becomes part of a path, so a name that climbs out of the folder must
    // throw.
    EXPECT_THROW(dbengine::DatabaseFilePath("../escape"), db::EDatabaseError);
}

TEST_F(FileDatabase, KilledInsideATransactionLeavesTheDatabaseAsBefore)
{
    // The temporary connection is destroyed at the end of this statement, so it is no longer open
    // when the process forks. The child opens one of its own.
    Connect()->ExecSQL("insert into dbo.company (CompanyName) values ('committed')");
    // The child reports over this pipe that its changes are made but not committed, so the kill
    // cannot come too early.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(ready[0]);
        // No exception may leave the child, or it would go on running the test program as a second
        // copy. _exit also skips the exit handlers inherited from the parent.
        try {
            auto c = Connect();
            c->StartTransaction();
            for (int i = 0; i < 200; ++i)
                c->ExecSQL("insert into dbo.company (CompanyName) values (:n)", {QStringLiteral("doomed %1").arg(i)});
            c->ExecSQL("delete from dbo.Customer");
        } catch (...) {
            ::_exit(3);
        }
        const char ok = 'k';
        (void)!::write(ready[1], &ok, 1);
        ::pause();   // killed here, mid-transaction
        ::_exit(0);
    }
    ::close(ready[1]);
    char got = 0;
    // Blocks until the child's byte arrives. If the child fails and exits with 3, the last write
    // end closes, read returns 0 and the test stops here instead of hanging; that needs the
    // parent's own write end closed first.
    ASSERT_EQ(::read(ready[0], &got, 1), 1);
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    // Proves that the child died by the signal and did not leave through one of its _exit calls.
    EXPECT_TRUE(WIFSIGNALED(status));
    auto c = Connect();
    // The inserted rows must be gone, the row committed before the fork must remain, and the three
    // customers must be back although the child deleted them.
    EXPECT_EQ(c->ExecSQLScalar("select count(*) from dbo.company where CompanyName like 'doomed%'").toInt(), 0);
    EXPECT_EQ(c->ExecSQLScalar("select count(*) from dbo.company where CompanyName = 'committed'").toInt(), 1);
    EXPECT_EQ(c->ExecSQLScalar("select count(*) from dbo.Customer").toInt(), 3);
}

} // namespace

TEST(EngineSession, HostNameIsTheWorkstationOfTheConnection)
{
    dbengine::RegisterEmbeddedDriver();
    struct Case { QString Param; QString Expected; };
    // The name ends before the "@" and is trimmed, so "pc-17 @ 20240506 07:08:09" gives "pc-17".
    // An empty parameter falls back to the name of the machine.
    const Case cases[] = {
        {"Workstation=pc-17 @ 20240506 07:08:09", "pc-17"},
        {"Workstation=  pc-18  ", "pc-18"},
        {"Workstation=", QSysInfo::machineHostName()},
    };
    // The rounds share one definition name, so each closes its connection and removes the
    // definition before the next one adds it with other parameters.
    for (const Case& c : cases) {
        db::ConnectionManager::Instance().AddConnectionDef("OrvoHostTest", dbengine::EmbeddedDriverId,
                                                           {"Database=HostTest", "Storage=memory", c.Param});
        db::Connection conn;
        conn.SetConnectionDefName("OrvoHostTest");
        conn.Open();
        EXPECT_EQ(conn.ExecSQLScalar("select HOST_NAME()").toString(), c.Expected) << c.Param.toStdString();
        conn.Close();
        db::ConnectionManager::Instance().RemoveConnectionDef("OrvoHostTest");
    }
}
