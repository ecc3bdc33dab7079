// The session: connect, contact tagging, log-on / log-off audits, the
// computer-information log, the connection definition and the global variables.
#include "core_db_fixture.h"
#include "core/data/dm_DataBaseManager.h"
#include "core/data/dm_Orvo.h"
#include "core/session/un_CommandLine.h"
#include "core/session/un_Default.h"
#include "core/session/un_Global.h"
#include "core/session/un_Orvo.h"
#include "core/system/un_Paths.h"
#include "core/data/un_dbProcedures.h"
#include "platform/data/Connection.h"
#include "platform/data/DatabaseError.h"
#include "testing/ScopedHook.h"
#include <QDir>
#include <QFile>
#include <QSysInfo>
#include <QTemporaryDir>

namespace {

// Registered for the user interface in SetUp, so that a session can make its current user from a
// plain object that carries an ID.
class TTestUser : public TOrvoVanillaPersistentObject {};

void WriteFile(const QString& path, const QByteArray& data)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    // ASSERT macros return from the function they stand in, so this helper has to stay void.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
}

// Runs a session against the test database and a temporary folder tree. SetUp moves the program's
// paths and empties the command line before the database fixture starts; TearDown frees the global
// variables and defaults first, as doing so can still log a session off in the database.
class SessionTest : public CoreDbTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(FRoot.isValid());
        FRootToken = TOrvoPaths::SetRootForTests(FRoot.path());
        TCommandLine::SetArguments({});
        CoreDbTest::SetUp();
        TOrvoDomainObjectFactory::RegisterImplementation(IID_IOrvoUser, OrvoClassOf<TTestUser>());
        OrvoGlobals().LoginType = TLoginType::Orvo;
        OrvoGlobals().LoginMethod = TLoginMethod::REST;
    }
    void TearDown() override
    {
        FinalizeGlobalUnit();
        FinalizeDefaultsUnit();   // the log-on took the server's time
        CoreDbTest::TearDown();
        TCommandLine::ResetArguments();
        FRootToken.Release();
    }
    // The contact belongs to the connection asked, so the session's own has to be passed: Db()
    // would answer for another one.
    int ContextOf(db::Connection& c) { return c.ExecSQLScalar(QStringLiteral("select dbo.fnContextContactID()")).toInt(); }
    int Count(const QString& where)
    {
        return Scalar(QStringLiteral("select count(*) from dbo.Audit where ") + where).toInt();
    }
    QTemporaryDir FRoot;
    rtl::TSeamToken FRootToken; // after the folder: goes before it
};

} // namespace

TEST_F(SessionTest, ContextInfoIsSentOnlyForPositiveIDs)
{
    TOrvo orvo;
    db::Connection& c = orvo.DatabaseConnection();
    c.Open();
    orvo.SetDataBaseContextInfoForCustContact(c, 7);
    EXPECT_EQ(ContextOf(c), 7);
    for (int id : {0, -1}) {
        orvo.SetDataBaseContextInfoForCustContact(c, id);
        EXPECT_EQ(ContextOf(c), 7) << id;
    }
    // Clearing does not reset what the server holds, so 7 still reads back.
    orvo.ClearConnectionContactID(c);
    EXPECT_EQ(ContextOf(c), 7);
}

TEST_F(SessionTest, ConnectTagsTheConnectionWithTheCurrentUser)
{
    TOrvo orvo;
    // The ID has to be there before the connection is set up, as that step tags the connection
    // with it.
    orvo.getCurrentUser()->SetID(42);
    EXPECT_EQ(orvo.getCurrentUser(), orvo.getCurrentUser());
    orvo.SetupAlternativeDataBaseConnections();
    ASSERT_TRUE(orvo.DatabaseConnection().Connected());
    EXPECT_EQ(ContextOf(orvo.DatabaseConnection()), 42);
    orvo.AuditCurrentUserLogOn(false);
    // The server completes the entry's user from the connection's contact.
    EXPECT_EQ(Scalar(QStringLiteral("select contactID from dbo.Audit where AuditTypeID = 5")).toInt(), 42);
    EXPECT_TRUE(dbproc::SetupConnectionContactIDProc != nullptr);
}

TEST_F(SessionTest, LogOnAndLogOffEntries)
{
    TOrvo orvo;
    orvo.Logoff();   // not logged in: nothing
    EXPECT_EQ(AuditCount(), 0);
    orvo.SetupAlternativeDataBaseConnections();
    orvo.AuditCurrentUserLogOn(false);
    EXPECT_TRUE(orvo.IsLoggedIn());
    EXPECT_EQ(Scalar(QStringLiteral("select Description from dbo.Audit where AuditTypeID = 5 and EntityName = 'Logged on'")).toString(),
              QStringLiteral("Login Type: Orvo/REST"));
    // The first of these calls logs the running session off and writes the entry; the second finds
    // nobody logged in, so the count stays at 1.
    orvo.SetupAlternativeDataBaseConnections();
    orvo.SetupAlternativeDataBaseConnections();
    EXPECT_FALSE(orvo.IsLoggedIn());
    EXPECT_EQ(Count(QStringLiteral("AuditTypeID = 6")), 1);
    EXPECT_EQ(Scalar(QStringLiteral("select Description from dbo.Audit where AuditTypeID = 6 and EntityName = 'Logged off'")).toString(),
              QStringLiteral("Login Type: Orvo"));

    orvo.AuditCurrentUserLogOn(true);
    // Two log-on entries exist by now; the descending order puts the newest first, which is the
    // row Scalar reads.
    const QString withOs = Scalar(QStringLiteral("select Description from dbo.Audit where AuditTypeID = 5 order by AuditID desc")).toString();
    EXPECT_EQ(withOs, QStringLiteral("Login Type: Orvo/REST\r\n") + TdmOrvo::OperatingSystemText());
    orvo.Logoff();
    EXPECT_FALSE(orvo.DatabaseConnection().Connected());
    EXPECT_EQ(Count(QStringLiteral("AuditTypeID = 6")), 2);
}

TEST_F(SessionTest, FailingLogOffAuditIsIgnored)
{
    TOrvo orvo;
    orvo.SetupAlternativeDataBaseConnections();
    orvo.AuditCurrentUserLogOn(false);
    // Without its table the log-off entry cannot be written, yet the session must still end and
    // the connection close.
    Db().ExecSQL(QStringLiteral("drop table dbo.Audit"));
    EXPECT_NO_THROW(orvo.Logoff());
    EXPECT_FALSE(orvo.IsLoggedIn());
    EXPECT_FALSE(orvo.DatabaseConnection().Connected());
}

TEST_F(SessionTest, FailedConnectLeavesTheSessionLoggedOffWithTheErrorUnchanged)
{
    TOrvo orvo;
    orvo.SetupAlternativeDataBaseConnections();
    orvo.AuditCurrentUserLogOn(false);
    const QStringList bad{QStringLiteral("Database=no such db!"), QStringLiteral("Storage=memory")};
    // Adding a definition under the name in use replaces it, so the next connect of the session
    // meets a database that cannot be opened.
    db::ConnectionManager::Instance().AddConnectionDef(QString::fromLatin1(orvotest::PooledDefinitionName),
                                                       QStringLiteral("embedded"), bad);
    // The error is first taken from a plain connection with the same definition. The session has
    // to pass on the same text, so the test does not depend on the driver's wording.
    QString direct;
    try {
        db::Connection probe;
        probe.SetConnectionDefName(QString::fromLatin1(orvotest::PooledDefinitionName));
        probe.Open();
    } catch (const db::EDatabaseError& e) {
        direct = e.Message();
    }
    ASSERT_FALSE(direct.isEmpty());
    try {
        orvo.SetupAlternativeDataBaseConnections();
        FAIL() << "no error";
    } catch (const db::EDatabaseError& e) {
        EXPECT_EQ(e.Message(), direct);
    }
    EXPECT_FALSE(orvo.IsLoggedIn());
    EXPECT_FALSE(orvo.DatabaseConnection().Connected());
    EXPECT_EQ(Count(QStringLiteral("AuditTypeID = 6")), 1);   // the log-off ran first
}

TEST_F(SessionTest, ReconnectDeletesOnlyTheProgramsOwnTempEntries)
{
    const QString userTemp = TOrvoPaths::UserTempFolder();
    const QString own = TdmOrvo::InstanceTempFolder();
    // The slash matters: it shows that the program's folder lies inside the user's temp folder and
    // is not a neighbour whose name begins alike.
    ASSERT_TRUE(own.startsWith(userTemp + QLatin1Char('/')));
    WriteFile(userTemp + QStringLiteral("/other.tmp"), "other program");
    WriteFile(own + QStringLiteral("/a.tmp"), "a");
    // An entry can be a folder: b.tmp goes with the file in it, although inner.txt itself does not
    // end in .tmp.
    WriteFile(own + QStringLiteral("/b.tmp/inner.txt"), "b");
    WriteFile(own + QStringLiteral("/keep.txt"), "k");
    TOrvo orvo;
    orvo.SetupAlternativeDataBaseConnections();
    EXPECT_TRUE(QFile::exists(userTemp + QStringLiteral("/other.tmp")));
    EXPECT_FALSE(QFile::exists(own + QStringLiteral("/a.tmp")));
    EXPECT_FALSE(QFileInfo::exists(own + QStringLiteral("/b.tmp")));
    EXPECT_TRUE(QFile::exists(own + QStringLiteral("/keep.txt")));
}

TEST_F(SessionTest, ConfigFileBesideTheProgramFeedsTheConnection)
{
    WriteFile(TOrvoPaths::ProgramFolder() + QStringLiteral("/FireDAC.cfg"),
              "Server=myhost\nDatabase=" + Database().DatabaseName().toUtf8() + "\n");
    TOrvo orvo;
    orvo.DatabaseConnection().Params().SetValues(QStringLiteral("Password"), QStringLiteral("s3cret"));
    orvo.SetupAlternativeDataBaseConnections();
    EXPECT_EQ(orvo.GetServerName(), QStringLiteral("myhost"));
    EXPECT_EQ(orvo.GetDatabaseName(), Database().DatabaseName());
    const QString params = orvo.GetParameters();
    EXPECT_FALSE(params.contains(QStringLiteral("s3cret")));
    EXPECT_EQ(orvo.GetMainSPID(), orvo.DatabaseConnection().ExecSQLScalar(QStringLiteral("select @@spid")).toInt());
}

TEST_F(SessionTest, ComputerInformationLog)
{
    TOrvo orvo;
    orvo.getCurrentUser()->SetID(42);
    orvo.SetupAlternativeDataBaseConnections();
    // As the log-in does: the session acts for the user before the log.
    orvo.SetDataBaseContextInfoForCustContact(orvo.DatabaseConnection(), 42);
    orvo.LogOrvoComputerInfo();
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from dbo.OrvoComputerInfoLog")).toInt(), 1);
    EXPECT_EQ(Scalar(QStringLiteral("select ComputerName from dbo.OrvoComputerInfoLog")).toString(), QSysInfo::machineHostName());
    EXPECT_EQ(Scalar(QStringLiteral("select contactID from dbo.OrvoComputerInfoLog")).toInt(), 42);
    // Errors are swallowed.
    Db().ExecSQL(QStringLiteral("drop table dbo.OrvoComputerInfoLog"));
    EXPECT_NO_THROW(orvo.LogOrvoComputerInfo());
}

TEST_F(SessionTest, WorkstationInformationFromSysAndProc)
{
    const QString dmi = FRoot.path() + QStringLiteral("/dmi");
    WriteFile(dmi + QStringLiteral("/sys_vendor"), "Acme Computers\n");
    WriteFile(dmi + QStringLiteral("/product_name"), "Model 7\n");
    TOrvoComputerInfo info = TdmOrvo::ReadComputerInfo(dmi);
    EXPECT_EQ(info.Manufacturer, QStringLiteral("Acme Computers"));
    EXPECT_EQ(info.Model, QStringLiteral("Model 7"));
    EXPECT_EQ(info.SerialNo, QString());   // unreadable or absent

    const QString proc = FRoot.path() + QStringLiteral("/proc");
    // btime holds the start of the system in seconds since 1970, so the number goes through
    // unchanged; the lines around it show that it is found by its key.
    WriteFile(proc + QStringLiteral("/stat"), "cpu 1 2 3\nbtime 1709288400\nprocesses 5\n");
    EXPECT_EQ(rtl::ToQDateTime(TdmOrvo::ReadLastRebooted(proc)).toSecsSinceEpoch(), 1709288400);
    // Without stat the reader falls back to uptime, whose first number is the seconds since the
    // start: 3600 gives now minus one hour. The 5 seconds allowed below cover the time between the
    // two clock readings and the half second cut off.
    QFile::remove(proc + QStringLiteral("/stat"));
    WriteFile(proc + QStringLiteral("/uptime"), "3600.50 100.00\n");
    const qint64 expected = QDateTime::currentSecsSinceEpoch() - 3600;
    EXPECT_NEAR(double(rtl::ToQDateTime(TdmOrvo::ReadLastRebooted(proc)).toSecsSinceEpoch()), double(expected), 5.0);
}

TEST_F(SessionTest, ConnectionDefinitionFollowsTheProfile)
{
    TDbSrv embedded;
    // The server name chooses the driver: embedded gives the embedded engine with the user data
    // folder as its Folder, and an ordinary host name, as in the second profile, gives MSSQL.
    embedded.Server = QStringLiteral("embedded");
    embedded.Database = QStringLiteral("DRMQ");
    EXPECT_EQ(TdmDataBaseManager::DriverIdFor(embedded), QStringLiteral("embedded"));
    const QStringList ep = TdmDataBaseManager::ConnectionDefParams(embedded);
    EXPECT_TRUE(ep.contains(QStringLiteral("Database=DRMQ")));
    EXPECT_TRUE(ep.contains(QStringLiteral("Folder=") + TOrvoPaths::UserDataFolder()));

    TDbSrv sql;
    sql.Server = QStringLiteral("db1.example.net");
    sql.Database = QStringLiteral("Orvo_QA");
    EXPECT_EQ(TdmDataBaseManager::DriverIdFor(sql), QStringLiteral("MSSQL"));
    const QStringList sp = TdmDataBaseManager::ConnectionDefParams(sql);
    const QStringList firstNames{"Server", "Database", "User_Name", "Password", "OSAuthent", "MARS", "ApplicationName",
                                 "Workstation", "Pooled", "POOL_CleanupTimeout", "POOL_ExpireTimeout", "POOL_MaximumItems"};
    // value(i) gives an empty string past the end of the list, so a short list fails the check and
    // does not crash. On failure only the part before the equals sign is printed, which keeps the
    // password out of the log.
    for (int i = 0; i < firstNames.size(); ++i)
        EXPECT_TRUE(sp.value(i).startsWith(firstNames[i] + QLatin1Char('='))) << sp.value(i).section('=', 0, 0).toStdString();
    EXPECT_TRUE(sp.contains(QStringLiteral("LoginTimeout=15")));
    EXPECT_TRUE(sp.contains(QStringLiteral("ApplicationName=TheOrvo ") + QStringLiteral(ORVO_VERSION)));
    EXPECT_TRUE(sp.contains(QStringLiteral("OSAuthent=No")));
    EXPECT_TRUE(sp.contains(QStringLiteral("MARS=Yes")));

    // A fresh installation: the production profile on the embedded database.
    InitializeDmOrvoUnit();
    const db::ConnectionDef* def = db::ConnectionManager::Instance().FindConnectionDef(QStringLiteral("SqlServerPooledForOrvo"));
    ASSERT_TRUE(def);
    EXPECT_EQ(def->DriverId, QStringLiteral("embedded"));
    EXPECT_TRUE(def->Pooled);
    EXPECT_EQ(def->Params.Values(QStringLiteral("Database")), QStringLiteral("DRMQ"));
    FinalizeDmOrvoUnit();
}

TEST_F(SessionTest, ServerTimeIsTheWorkstationsBeforeLogInAndTheServersOrAnErrorAfterIt)
{
    const rtl::TDateTime atLogIn = rtl::EncodeDateTime(2030, 1, 2, 3, 4, 5, 0);
    dbengine::SetServerClock([&] { return atLogIn; });
    TOrvo& orvo = OrvoGlobals().DBOrvo();   // its "DRMQ" connection is not open yet
    const rtl::TDateTime before = TOrvoDefaults::LoggedInDateTime();
    // A TDateTime counts days, so 1.0 / 24 allows one hour.
    EXPECT_LT(std::abs(before.Value - rtl::Now().Value), 1.0 / 24) << "the workstation's clock stands in";
    EXPECT_LT(std::abs(TOrvoDefaults::ServerDateTime().Value - rtl::Now().Value), 1.0 / 24);

    orvo.SetupAlternativeDataBaseConnections();
    orvo.AuditCurrentUserLogOn(false);
    // The server's clock moves on after the log-on, so the next check shows that the log-in time
    // was kept and not read again. Its tolerance of 1e-6 days is about 0.09 seconds.
    dbengine::SetServerClock([] { return rtl::EncodeDateTime(2031, 5, 6, 7, 8, 9, 0); });
    EXPECT_NEAR(TOrvoDefaults::LoggedInDateTime().Value, atLogIn.Value, 1e-6) << "the server's time at the log-in";

    // The link is lost and cannot come back: the read raises, and the next
    // one tries again.
    const QString pooled = QString::fromLatin1(orvotest::PooledDefinitionName);
    const QString driver = db::ConnectionManager::Instance().FindConnectionDef(pooled)->DriverId;
    // Both steps are needed: an open connection would go on working with the old definition, and
    // only a new connect reads the changed one.
    orvo.DatabaseConnection().Close();
    db::ConnectionManager::Instance().AddConnectionDef(pooled, driver,
                                                       {QStringLiteral("Database=no such db!"), QStringLiteral("Storage=memory")});
    // Drops the server time held so far, so the next read has to go to the server and meets the
    // broken link.
    GetOrvoDefaults()->ResyncServerDateTime();
    EXPECT_THROW(TOrvoDefaults::ServerDateTime(), db::EDatabaseError);
    db::ConnectionManager::Instance().AddConnectionDef(
        pooled, driver,
        {QStringLiteral("Database=") + Database().DatabaseName(), QStringLiteral("Storage=memory"),
         QStringLiteral("Pooled=True"), QStringLiteral("POOL_MaximumItems=100")});
    // The failed read left nothing behind: with the definition restored the session connects again
    // and gives the new clock's time to within a second, 1.0 / 86400 of a day.
    EXPECT_NEAR(TOrvoDefaults::ServerDateTime().Value, rtl::EncodeDateTime(2031, 5, 6, 7, 8, 9, 0).Value, 1.0 / 86400);
}

TEST_F(SessionTest, GlobalVariables)
{
    TOrvo* first = &OrvoGlobals().DBOrvo();
    EXPECT_EQ(&OrvoGlobals().DBOrvo(), first);
    EXPECT_THROW(OrvoGlobals().UGViewPerm(), EOrvoException);

    // A failed load is not remembered: the first request calls the loader and throws, the second
    // calls it again and keeps the company, the third is served without a call. That makes 2
    // calls.
    int calls = 0;
    bool fail = true;
    {
        orvotest::ScopedHook loader(TOrvoGlobalVariables::CurrentUserCompanyLoader, [&](int) {
            ++calls;
            if (fail)
                throw EDataSetIsEmpty(3, QStringLiteral("Customers"));
            return IOrvoPersistentObjectPtr(std::make_shared<TOrvoVanillaPersistentObject>());
        });
        EXPECT_THROW(OrvoGlobals().GetCurrentUserCompany(), EDataSetIsEmpty);
        fail = false;
        const auto company = OrvoGlobals().GetCurrentUserCompany();
        EXPECT_EQ(OrvoGlobals().GetCurrentUserCompany(), company);
        EXPECT_EQ(calls, 2);
    }

    // Freeing the variables logs a logged-in session off.
    OrvoGlobals().DBOrvo().SetupAlternativeDataBaseConnections();
    OrvoGlobals().DBOrvo().AuditCurrentUserLogOn(false);
    // Changed after the log-on: the log-off text takes the type that is set when it is written,
    // hence Domain.
    OrvoGlobals().LoginType = TLoginType::Domain;
    FinalizeGlobalUnit();
    EXPECT_EQ(OrvoGlobalsIfCreated(), nullptr);
    EXPECT_EQ(Scalar(QStringLiteral("select Description from dbo.Audit where AuditTypeID = 6")).toString(),
              QStringLiteral("Login Type: Domain"));
    EXPECT_FALSE(dbproc::SetupConnectionContactIDProc);
}

// The variables asked for before anything made the connection register still
// go before it at exit: their session connection closes into a live pool.
TEST(ProcessWideObjects, TheVariablesAskedForFirstAreFreedBeforeTheDatabaseManager)
{
    // This style starts the test program anew for the child, so the objects made by earlier tests
    // do not exist there and the order of creation is the one written below.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child makes the variables first, then the database, and connects. std::exit destroys
    // static objects but not the local database, so the session closes its connection during that
    // phase; a crash there gives another exit code and fails the test.
    EXPECT_EXIT(
        {
            OrvoGlobals();
            orvotest::ScopedFreshDatabase database;
            OrvoGlobals().DBOrvo().DatabaseConnection().Open();
            OrvoGlobals().DBOrvo().DatabaseConnection().ExecSQLScalar(QStringLiteral("select 1"));
            std::fflush(nullptr);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}
