// File databases: owner-only files, WAL, a process killed inside a
// transaction leaves the database as before it, and a procedure waits for
// another connection's write instead of failing.
#include "TestDatabase.h"
#include "testing/SqlRefusal.h"
#include "dbengine/ColumnRules.h"
#include "dbengine/EmbeddedDriver.h"
#include "dbengine/EngineApi.h"
#include "platform/data/Connection.h"
#include "platform/data/DataSet.h"
#include "platform/data/DatabaseError.h"
#include <QSysInfo>
#include <QTemporaryDir>
#include <sqlite3.h>
#include <gtest/gtest.h>
#include <chrono>
#include <thread>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Runs inside spTestReadThenWrite between its read and its write.
std::function<void()>& BetweenReadAndWrite()
{
    // The function-local static is created on first use and shared by every caller in the process.
    // It starts empty, and the procedure then runs straight through from its read to its write.
    static std::function<void()> hook;
    return hook;
}

// Sets the hook for one scope. The destructor clears it, so a lambda that captures locals by
// reference is no longer reachable once those locals are gone. Scopes do not nest: the end of an
// inner one leaves the hook empty instead of bringing back the outer one.
struct HookScope {
    explicit HookScope(std::function<void()> f) { BetweenReadAndWrite() = std::move(f); }
    ~HookScope() { BetweenReadAndWrite() = nullptr; }
};

// Both tests that run the procedure call this first. When BeginModule returns false, nothing is
// registered again.
void RegisterReadThenWrite()
{
    using namespace dbengine;
    if (!BeginModule(QStringLiteral("filedbtests")))
        return;
    RegisterProcedure(QStringLiteral("dbo.spTestReadThenWrite"), {In("@Name", db::FieldType::WideString, 100)},
                      [](ProcContext& c) {
                          // The read has to come before the hook: the tests are about a procedure
                          // that has already looked at the table when another connection changes
                          // it.
                          const int before = c.Scalar(QStringLiteral("select count(*) from dbo.company")).toInt();
                          // Calling an empty std::function throws std::bad_function_call, so the
                          // hook is tested first.
                          if (BetweenReadAndWrite())
                              BetweenReadAndWrite()();
                          c.Exec(QStringLiteral("insert into dbo.company (CompanyName) values (@Name)"));
                          // Returns the count taken before the insert, so the new row is not in
                          // it. The select also gives the caller's Open a result set.
                          c.Select(QStringLiteral("select ? as Before"), {before});
                      });
}

// Runs the procedure once on the given connection. Nothing is caught here: a database error
// reaches the test, which either expects none or counts it.
void ReadThenWrite(db::Connection& c, const QString& name)
{
    db::StoredProc sp(&c);
    sp.SetStoredProcName(QStringLiteral("dbo.spTestReadThenWrite"));
    sp.Prepare();
    sp.ParamByName(QStringLiteral("@Name")).SetAsString(name);
    sp.Open();
}

// Each test gets its own temporary directory and so its own CrashTest file. Each Connect is a
// separate connection to that file, and the upgrade tests rely on this: they alter the file, let
// go of it and look at what the next Connect made of it.
class FileDatabase : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps gtest from running the test body, so no test works
        // without a directory.
        ASSERT_TRUE(FDir.isValid());
        dbengine::RegisterEmbeddedDriver();
        // The data folder is not created here. The first Connect of a test has to bring it about,
        // which is why its mode can be checked and why tests connect before they open the file
        // directly.
        db::ConnectionManager::Instance().AddConnectionDef(
            "OrvoFileTest", dbengine::EmbeddedDriverId,
            {"Database=CrashTest", "Folder=" + FDir.path() + "/data", "BusyTimeout=2000"});
    }
    void TearDown() override { db::ConnectionManager::Instance().RemoveConnectionDef("OrvoFileTest"); }
    std::unique_ptr<db::Connection> Connect()
    {
        // The caller owns the connection. Where the result is dropped or used in a single
        // expression, the connection is destroyed at the end of that statement, so the file is
        // free for the next step.
        auto c = std::make_unique<db::Connection>();
        c->SetConnectionDefName("OrvoFileTest");
        c->Open();
        return c;
    }
    // Writes the file straight, as an earlier version left it (with the rules' functions when its checks name them).
    void WriteAsEarlierVersion(std::initializer_list<const char*> statements, bool withRules = false)
    {
        sqlite3* raw = nullptr;
        // sqlite3_open can create a missing file but not a missing folder, so a Connect must have
        // come first. A failed ASSERT leaves this helper, not the calling test.
        ASSERT_EQ(sqlite3_open(QFile::encodeName(FDir.path() + "/data/CrashTest.db").constData(), &raw), SQLITE_OK);
        // SQL functions belong to a SQLite handle and not to the file. A fresh raw handle needs
        // them before an insert can evaluate a CHECK that calls them.
        if (withRules)
            dbengine::RegisterColumnRules(raw);
        // EXPECT instead of ASSERT lets the loop run on after a failed statement, so the handle is
        // still closed below.
        for (const char* sql : statements)
            EXPECT_EQ(sqlite3_exec(raw, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql;
        sqlite3_close(raw);
    }
    QTemporaryDir FDir;
};

TEST_F(FileDatabase, OwnerOnlyFilesInWalMode)
{
    auto c = Connect();
    // The dbo prefix asks for the journal mode of the schema that holds the file's tables.
    EXPECT_EQ(c->ExecSQLScalar("pragma dbo.journal_mode").toString(), "wal");
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(FDir.path() + "/data/CrashTest.db").constData(), &st), 0);
    // st_mode also carries the file type, so the mask keeps just the permission bits.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ASSERT_EQ(::stat(QFile::encodeName(FDir.path() + "/data").constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    // Schema and seed were loaded into the new file.
    EXPECT_EQ(c->ExecSQLScalar("select count(*) from dbo.Customer").toInt(), 3);
    // A database name that climbs out of the folder has to be refused with an exception, not
    // turned into a path.
    EXPECT_THROW(dbengine::DatabaseFilePath("../escape"), db::EDatabaseError);
}

TEST_F(FileDatabase, AFileFromBeforeTheAccentAwareOrderHasItsTextIndexesRebuiltOnce)
{
    {
        auto c = Connect();
        EXPECT_EQ(c->ExecSQLScalar("pragma dbo.user_version").toInt(), 5) << "a new file is in the current order";
        c->ExecSQL("create index dbo.ixCompanyName on company (CompanyName collate ORVO_CI)");
        c->ExecSQL("insert into dbo.company (CompanyName) values ('zeta'), ('\u00e9lan'), ('elan')");
        // Done last, after the index and its rows exist: the lowered number makes the next
        // connection treat the file as an old one. The block then ends and closes this connection
        // before the file is opened again.
        c->ExecSQL("pragma dbo.user_version = 0");
    }
    auto c = Connect();
    EXPECT_EQ(c->ExecSQLScalar("pragma dbo.user_version").toInt(), 5);
    // integrity_check also compares index order with the collation, so an index left in another
    // order would be reported here.
    EXPECT_EQ(c->ExecSQLScalar("pragma dbo.integrity_check").toString(), "ok");
    // The strict bounds leave out 'elan' itself and 'zeta', so the first row is the accented name.
    // In plain byte order its first byte, 0xC3, would sort after 'f' (0x66) and the range would
    // miss it.
    EXPECT_EQ(c->ExecSQLScalar("select CompanyName from dbo.company where CompanyName > 'elan' "
                               "and CompanyName < 'f' order by CompanyName").toString(),
              QString::fromUtf8("\u00e9lan"));
}

TEST_F(FileDatabase, AFileFromBeforeTheColumnChecksGainsThemOnce)
{
    // The temporary connection creates the file and is gone at the end of the statement, before
    // the raw handle opens it.
    EXPECT_EQ(Connect()->ExecSQLScalar("pragma dbo.user_version").toInt(), 5) << "a new file has them";
    {
        // A table as an earlier version made it.
        sqlite3* raw = nullptr;
        ASSERT_EQ(sqlite3_open(QFile::encodeName(FDir.path() + "/data/CrashTest.db").constData(), &raw), SQLITE_OK);
        // The table is made through a handle without the engine's rules, so its definition has no
        // checks. Setting user_version to 1 afterwards marks the file as due for an upgrade.
        for (const char* sql : {"CREATE TABLE Earlier (ID INTEGER PRIMARY KEY, Code NVARCHAR(3), Amount MONEY)",
                                "INSERT INTO Earlier (Code, Amount) VALUES ('abc', 1)", "PRAGMA user_version = 1"})
            EXPECT_EQ(sqlite3_exec(raw, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql;
        sqlite3_close(raw);
    }
    auto c = Connect();
    EXPECT_EQ(c->ExecSQLScalar("pragma dbo.user_version").toInt(), 5);
    EXPECT_EQ(c->ExecSQLScalar("pragma dbo.integrity_check").toString(), "ok");
    EXPECT_EQ(c->ExecSQLScalar("select Code from dbo.Earlier").toString(), "abc");
    // The first member of the pair is the error number, and 0 means that the statement went
    // through.
    const auto refusal = [&](const char* sql) { return orvotest::SqlRefusal(*c, QString::fromLatin1(sql)).first; };
    // Four characters do not fit NVARCHAR(3), and 1e300 is far beyond MONEY. The insert after them
    // fits both columns, which brings the table to two rows.
    EXPECT_EQ(refusal("insert into dbo.Earlier (Code) values ('wxyz')"), 2628);
    EXPECT_EQ(refusal("update dbo.Earlier set Amount = 1e300"), 8115);
    EXPECT_EQ(refusal("insert into dbo.Earlier (Code, Amount) values ('xyz', 2)"), 0);
    // Another connection reads the same definition.
    EXPECT_EQ(Connect()->ExecSQLScalar("select count(*) from dbo.Earlier").toInt(), 2);
}

TEST_F(FileDatabase, AFileFromBeforeTheDateChecksGainsThemKeepingEveryRow)
{
    // Creates the folder and the file in the current state and closes again, so that the raw
    // handle below can add the old table and lower the version.
    Connect();
    // A table as an earlier version made it, with a date-time in another form and a date that does not exist.
    WriteAsEarlierVersion({"CREATE TABLE Earlier (ID INTEGER PRIMARY KEY, DT DATETIME, Note NVARCHAR(10))",
                           "CREATE INDEX ixEarlierDT ON Earlier (DT)",
                           "INSERT INTO Earlier (ID, DT, Note) VALUES (1, '2024-06-01 09:00:00', 'odd'), "
                           "(2, '2024-02-30', 'bad'), (3, '2024-06-01T10:00:00.000', 'engine')",
                           "PRAGMA user_version = 2"});
    auto c = Connect();
    EXPECT_EQ(c->ExecSQLScalar("pragma dbo.user_version").toInt(), 5);
    // Row 1 is rewritten with a T and milliseconds, row 3 already has that form, and row 2 keeps
    // its text because 30 February cannot be converted.
    EXPECT_EQ(c->ExecSQLScalar("select group_concat(ID || '=' || DT, ' ') from (select ID, DT from dbo.Earlier order by ID)").toString(),
              "1=2024-06-01T09:00:00.000 2=2024-02-30 3=2024-06-01T10:00:00.000");
    // Compared as plain text, the T in row 3 would sort after the blank in '2024-06-01 10:00' and
    // the row would drop out. Finding 1 and 3 shows that bounds and column are compared in the
    // same form, with both ends included.
    EXPECT_EQ(c->ExecSQLScalar("select group_concat(ID) from dbo.Earlier where DT between '2024-06-01 09:00' and '2024-06-01 10:00'")
                  .toString(),
              "1,3");
    const auto refusal = [&](const char* sql) { return orvotest::SqlRefusal(*c, QString::fromLatin1(sql)).first; };
    // The kept date is refused only when it is written again.
    EXPECT_EQ(refusal("update dbo.Earlier set Note = 'kept' where ID = 2"), 0);
    // Two different refusals: 31 February does not exist (241), while 1 January 1752 is a real
    // date that lies before 1753, where DATETIME starts (242).
    EXPECT_EQ(refusal("update dbo.Earlier set DT = '2024-02-31' where ID = 2"), 241);
    EXPECT_EQ(refusal("insert into dbo.Earlier (DT) values ('1752-01-01')"), 242);
    // 2024 is a leap year, so 29 February is accepted and replaces the bad date.
    EXPECT_EQ(refusal("update dbo.Earlier set DT = '2024-02-29 08:00' where ID = 2"), 0);
    // Joining an empty string makes the result a plain expression without the column's declared
    // type, so the text is compared as it is stored.
    EXPECT_EQ(c->ExecSQLScalar("select DT || '' from dbo.Earlier where ID = 2").toString(), "2024-02-29T08:00:00.000");
    EXPECT_EQ(c->ExecSQLScalar("pragma dbo.integrity_check").toString(), "ok");
    EXPECT_EQ(c->ExecSQLScalar("select count(*) from dbo.Earlier").toInt(), 3);
}

// Row 1 breaks several of the new checks at once, and row 2 breaks none. SQLite's type affinity
// leaves 'NaN' and '-inf' as text in numeric columns. The Code value is two characters of four
// UTF-8 bytes each, which passes the old check because length() counts 2.
TEST_F(FileDatabase, AFileFromBeforeTheNumericChecksGainsThemKeepingEveryRow)
{
    Connect();
    // A table as the last version made it: its text counted in code points, its numbers unchecked.
    WriteAsEarlierVersion({"CREATE TABLE Earlier (ID INTEGER PRIMARY KEY, Qty INT, Done BIT, Rate FLOAT, Share DECIMAL(6, 2), "
                           "Code NVARCHAR(3) COLLATE ORVO_CI, Note NVARCHAR(10), "
                           "CHECK (\"Code\" IS NULL OR length(\"Code\") <= 3 OR orvo_too_long('Earlier', 'Code', \"Code\", 3)))",
                           "INSERT INTO Earlier (ID, Qty, Done, Rate, Share, Code) VALUES (1, 'NaN', 5, '-inf', 123456, "
                           "'\xF0\x9F\x93\x9E\xF0\x9F\x93\x9E'), (2, 7, 1, 1.5, 12.25, 'abc')",
                           "PRAGMA user_version = 3"},
                          true);
    auto c = Connect();
    EXPECT_EQ(c->ExecSQLScalar("pragma dbo.user_version").toInt(), 5);
    // Reads the stored definition to show that the table itself was changed. Code is now measured
    // in bytes first: up to 3 bytes can never be more than 3 UTF-16 units, so the function is
    // needed just for longer values, such as the 8 bytes in row 1.
    const QString ddl = c->ExecSQLScalar("select sql from dbo.sqlite_master where name = 'Earlier'").toString();
    EXPECT_TRUE(ddl.contains("length(CAST(\"Code\" AS BLOB)) <= 3 OR orvo_too_long(")) << ddl.toStdString();
    EXPECT_TRUE(ddl.contains("orvo_bad_number(\"Share\", 7, 6, 2)")) << ddl.toStdString();
    // Every row stays as it was.
    EXPECT_EQ(c->ExecSQLScalar("select group_concat(quote(Qty) || ' ' || Done || ' ' || quote(Rate) || ' ' || Share, ', ') "
                               "from (select * from dbo.Earlier order by ID)")
                  .toString(),
              "'NaN' 5 '-inf' 123456, 7 1 1.5 12.25");
    const auto refusal = [&](const char* sql) { return orvotest::SqlRefusal(*c, QString::fromUtf8(sql)); };
    // A kept value is refused only when it is written again.
    EXPECT_EQ(refusal("update dbo.Earlier set Note = 'kept' where ID = 1").first, 0);
    // Setting a column to itself counts as a write, so the kept value is checked although it does
    // not change.
    EXPECT_EQ(refusal("update dbo.Earlier set Qty = Qty where ID = 1"),
              std::make_pair(245, QStringLiteral("Conversion failed when converting the varchar value 'NaN' to data type int.")));
    EXPECT_EQ(refusal("update dbo.Earlier set Rate = Rate where ID = 1").first, 8114);
    // DECIMAL(6, 2) leaves four digits before the point, at most 9999.99, so 123456 overflows.
    EXPECT_EQ(refusal("update dbo.Earlier set Share = Share where ID = 1"),
              std::make_pair(8115, QStringLiteral("Arithmetic overflow error converting int to data type numeric.")));
    // Two characters, but four UTF-16 units, which is over the limit of 3.
    EXPECT_EQ(refusal("update dbo.Earlier set Code = Code where ID = 1").first, 2628);
    // A BIT is not refused but brought to 0 or 1: the kept 5 becomes 1 when written back. The same
    // statement replaces the overlong Code with one that fits.
    EXPECT_EQ(refusal("update dbo.Earlier set Done = Done, Code = 'xyz' where ID = 1").first, 0);
    EXPECT_EQ(c->ExecSQLScalar("select Done from dbo.Earlier where ID = 1").toInt(), 1);
    EXPECT_EQ(c->ExecSQLScalar("select count(*) from dbo.Earlier").toInt(), 2);
    // The upgrade's count, after the numeric checks, counted the row they refuse.
    EXPECT_EQ(c->ExecSQLScalar("select TableName || '=' || Refused from dbo.EngineRefusedValues").toString(), "Earlier=1");
}

TEST_F(FileDatabase, ADatabaseOfAnEarlierVersionGainsTheMissingFixedRowsAndKeepsThoseItHas)
{
    // Gives the table as "ID Description" strings in ID order, so a whole state can be compared in
    // one step.
    const auto rows = [](db::Connection& c) {
        QStringList out;
        db::Query q(&c);
        q.SetSQL(QStringLiteral("select ID, Description from dbo.FixedRow order by ID"));
        q.Open();
        for (; !q.Eof(); q.Next())
            out << q.Fields(0).AsString() + QLatin1Char(' ') + q.Fields(1).AsString();
        return out;
    };
    {
        auto c = Connect();
        EXPECT_EQ(rows(*c), (QStringList{"1 one", "2 two"})) << "a new database holds them";
        // One row is changed and one removed, so that filling in a missing row can be told apart
        // from overwriting an existing one.
        c->ExecSQL("update dbo.FixedRow set Description = 'renamed' where ID = 1");
        c->ExecSQL("delete from dbo.FixedRow where ID = 2");
    }
    EXPECT_EQ(rows(*Connect()), (QStringList{"1 renamed"})) << "written again only when the fixed rows changed";
    // What an earlier version left: other fixed rows, or none known at all.
    for (const char* earlier : {"update dbo.EngineFixedRows set Digest = 'earlier'", "drop table dbo.EngineFixedRows"}) {
        // Either statement leaves the stored digest out of step with the current fixed rows. The
        // temporary connection is gone before the next one opens and finds it so.
        Connect()->ExecSQL(QString::fromLatin1(earlier));
        auto c = Connect();
        // Row 2 comes back because it was missing, while row 1 keeps its new description.
        EXPECT_EQ(rows(*c), (QStringList{"1 renamed", "2 two"})) << earlier;
        // One digest row whether the old one was updated or its table had to be made again.
        EXPECT_EQ(c->ExecSQLScalar("select count(*) from dbo.EngineFixedRows").toInt(), 1) << earlier;
        // Removes the row again so that the second round also starts with one missing.
        c->ExecSQL("delete from dbo.FixedRow where ID = 2");
    }
}

TEST_F(FileDatabase, KilledInsideATransactionLeavesTheDatabaseAsBefore)
{
    // The committed row has to survive the kill. Its connection is closed before the fork, since
    // an open SQLite connection must not be carried into a child process.
    Connect()->ExecSQL("insert into dbo.company (CompanyName) values ('committed')");
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(ready[0]);
        // An exception must not unwind into the child's copy of the test runner. _exit also skips
        // the exit handlers inherited from the parent.
        try {
            auto c = Connect();
            c->StartTransaction();
            for (int i = 0; i < 200; ++i)
                c->ExecSQL("insert into dbo.company (CompanyName) values (:n)", {QStringLiteral("doomed %1").arg(i)});
            c->ExecSQL("delete from dbo.Customer");
        } catch (...) {
            ::_exit(3);
        }
        // Sent after the inserts and the delete, so the parent kills the child while that work is
        // done but not committed.
        const char ok = 'k';
        (void)!::write(ready[1], &ok, 1);
        ::pause();   // killed here, mid-transaction
        ::_exit(0);
    }
    ::close(ready[1]);
    char got = 0;
    // Waits until the child is inside its transaction. If the child exits early, read returns 0
    // and the test fails instead of hanging, because the parent has closed its own write end.
    ASSERT_EQ(::read(ready[0], &got, 1), 1);
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    // True for an end by signal alone, which rules out both _exit paths of the child.
    EXPECT_TRUE(WIFSIGNALED(status));
    // Opening the database again goes through WAL recovery, which drops frames that have no
    // commit.
    auto c = Connect();
    EXPECT_EQ(c->ExecSQLScalar("select count(*) from dbo.company where CompanyName like 'doomed%'").toInt(), 0);
    EXPECT_EQ(c->ExecSQLScalar("select count(*) from dbo.company where CompanyName = 'committed'").toInt(), 1);
    EXPECT_EQ(c->ExecSQLScalar("select count(*) from dbo.Customer").toInt(), 3);
}

TEST_F(FileDatabase, AProcedureThatReadsThenWritesWaitsForTheOtherConnectionsWrite)
{
    RegisterReadThenWrite();
    auto a = Connect();
    auto b = Connect();
    {
        // The other connection commits between the read and the write.
        bool done = false;
        // std::exchange returns the old value, so b inserts on the first call and not again, even
        // if the procedure body were run more than once. A second row would break the count of 1
        // at the end.
        HookScope hook([&] {
            if (!std::exchange(done, true))
                b->ExecSQL("insert into dbo.company (CompanyName) values ('b between')");
        });
        EXPECT_NO_THROW(ReadThenWrite(*a, QStringLiteral("a after b")));
    }
    {
        // The other connection holds the write lock at the write and commits a little later.
        b->StartTransaction();
        // SQLite allows one writer at a time, so from here until its commit b blocks the
        // procedure's insert.
        b->ExecSQL("insert into dbo.company (CompanyName) values ('b holding')");
        // The commit needs its own thread because this one is blocked inside the procedure. The
        // pause gives the procedure time to reach its insert, and it is far shorter than the
        // BusyTimeout given in SetUp. Until the join, b is used by that thread alone.
        std::thread committer([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(150));
            b->Commit();
        });
        EXPECT_NO_THROW(ReadThenWrite(*a, QStringLiteral("a waited")));
        // EXPECT_NO_THROW catches what the call throws, so this line is reached either way.
        // Destroying a thread that was not joined would end the process.
        committer.join();
    }
    // Exactly one of each: no write was lost and none was done twice.
    for (const char* name : {"b between", "a after b", "b holding", "a waited"})
        EXPECT_EQ(a->ExecSQLScalar("select count(*) from dbo.company where CompanyName = :n", {QString::fromUtf8(name)}).toInt(), 1)
            << name;
}

TEST_F(FileDatabase, TwoProcessesCallingAReadThenWriteProcedureNeverFail)
{
    RegisterReadThenWrite();
    Connect();   // schema and seed exist before both start
    constexpr int Calls = 150;
    // A wide window between read and write makes the other process's commit land in it.
    HookScope hook([] { ::usleep(200); });
    // Runs in both processes and opens its connection there, after the fork. Database errors are
    // counted so that the loop goes on, while other exceptions leave it.
    auto run = [&](const QString& prefix) {
        int failures = 0;
        auto c = Connect();
        for (int i = 0; i < Calls; ++i) {
            try {
                ReadThenWrite(*c, prefix + QString::number(i));
            } catch (const db::EDatabaseError&) {
                ++failures;
            }
        }
        return failures;
    };
    // The child blocks on this pipe until the parent writes, so the two loops start at nearly the
    // same moment and overlap.
    int go[2];
    ASSERT_EQ(::pipe(go), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(go[1]);
        char c = 0;
        // Stays at 99 if the start byte never comes or an exception escapes the loop, so such a
        // child is not taken for a success. The cap at the exit keeps the number within the 8 bits
        // of an exit status.
        int failures = 99;
        if (::read(go[0], &c, 1) == 1) {
            try {
                failures = run(QStringLiteral("child "));
            } catch (...) {
            }
        }
        ::_exit(std::min(failures, 99));
    }
    ::close(go[0]);
    const char start = 'g';
    ASSERT_EQ(::write(go[1], &start, 1), 1);
    ::close(go[1]);
    const int parentFailures = run(QStringLiteral("parent "));
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // WEXITSTATUS has a meaning only after a normal exit, so that is checked first.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "child failures";
    EXPECT_EQ(parentFailures, 0);
    auto c = Connect();
    // The rows confirm what the failure counts say: 150 from each process, none lost and none
    // doubled.
    EXPECT_EQ(c->ExecSQLScalar("select count(*) from dbo.company where CompanyName like 'child %'").toInt(), Calls);
    EXPECT_EQ(c->ExecSQLScalar("select count(*) from dbo.company where CompanyName like 'parent %'").toInt(), Calls);
}

} // namespace

TEST(EngineSession, HostNameIsTheWorkstationOfTheConnection)
{
    dbengine::RegisterEmbeddedDriver();
    struct Case { QString Param; QString Expected; };
    // The part from the @ on is dropped with the blank before it, blanks around a name are
    // trimmed, and an empty name falls back to the name of the machine.
    const Case cases[] = {
        {"Workstation=pc-17 @ 20240506 07:08:09", "pc-17"},
        {"Workstation=  pc-18  ", "pc-18"},
        {"Workstation=", QSysInfo::machineHostName()},
    };
    for (const Case& c : cases) {
        db::ConnectionManager::Instance().AddConnectionDef("OrvoHostTest", dbengine::EmbeddedDriverId,
                                                           {"Database=HostTest", "Storage=memory", c.Param});
        db::Connection conn;
        conn.SetConnectionDefName("OrvoHostTest");
        conn.Open();
        EXPECT_EQ(conn.ExecSQLScalar("select HOST_NAME()").toString(), c.Expected) << c.Param.toStdString();
        conn.Close();
        // Removed in each round so that the same name can be defined again with the next
        // parameter.
        db::ConnectionManager::Instance().RemoveConnectionDef("OrvoHostTest");
    }
}
