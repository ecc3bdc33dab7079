// The ODBC plumbing through the real driver manager, against the SQLite ODBC
// driver registered in the private odbcinst.ini of main.cpp.
#include "platform/odbc/OdbcConnection.h"
#include "platform/odbc/OdbcDriver.h"
#include "OdbcTestEnv.h"
#include "platform/data/Connection.h"
#include "platform/data/DatabaseError.h"
#include "platform/rtl/Currency.h"
#include "platform/rtl/DateTime.h"
#include <QDir>
#include <QFile>
#include "testing/QtPrint.h"

#include <gtest/gtest.h>
#include <ostream>


using namespace db;
using namespace db::odbc;

namespace {

// An empty QVariant, written {} by the callers, is bound as NULL; the type is still given, because
// a NULL has none of its own.
CommandParam P(const QString& name, FieldType type, const QVariant& value,
               ParamDirection dir = ParamDirection::Input)
{
    CommandParam p;
    p.Name = name;
    p.Type = type;
    p.Value = value;
    p.Direction = dir;
    return p;
}

// Gives each test a database file of its own and a connection to it. Open() without arguments
// makes a further connection to the same file, which is how a test sees what has really been
// committed.
class SqliteOdbc : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The skip returns from SetUp, so FConn stays null; gtest then does not run the test body
        // that would use it.
        if (odbctest::SqliteDriverLibrary().isEmpty())
            GTEST_SKIP() << "the SQLite ODBC driver is not installed";
        // gtest builds a new fixture object for each test, so the counter has to be static for the
        // names to go t1.db, t2.db and so on.
        FFile = QDir(odbctest::ConfigDir()).filePath(QStringLiteral("t%1.db").arg(++s_counter));
        QFile::remove(FFile);
        FConn = Open();
    }

    DriverParams Params(const QString& extra = {}) const
    {
        // The key is lower case because parameters are looked up by lower-case names. The whole
        // string is used as is, so extra can add attributes after the last semicolon.
        DriverParams p;
        p.insert(QStringLiteral("odbcconnectionstring"),
                 QStringLiteral("Driver={SQLite3 Test};Database=%1;%2").arg(FFile, extra));
        return p;
    }
    std::unique_ptr<OdbcConnection> Open(const DriverParams& p) { return std::make_unique<OdbcConnection>(p); }
    std::unique_ptr<OdbcConnection> Open() { return Open(Params()); }

    // A null c means the fixture's own connection. The result starts fresh on each call, so a test
    // that sets a limit in it beforehand has to call Execute itself.
    CommandResult Exec(const QString& sql, std::vector<CommandParam> params = {}, OdbcConnection* c = nullptr)
    {
        CommandResult r;
        (c ? c : FConn.get())->Execute(sql, params, r);
        return r;
    }
    // The command must return at least one row, since cell (0, 0) is read without a check.
    QVariant Scalar(const QString& sql, OdbcConnection* c = nullptr)
    {
        const CommandResult r = Exec(sql, {}, c);
        return r.ResultSets.at(0).Value(0, 0);
    }

    static inline int s_counter = 0;
    QString FFile;
    std::unique_ptr<OdbcConnection> FConn;
};

// The inserts leave out id, so SQLite numbers the rows itself and "order by id" gives them back in
// the order of insertion.
const char* const CreateAll =
    "create table T (id integer primary key, i integer, b bigint, f float, m decimal(19,4), bt bit, "
    "s varchar(50), w nvarchar(50), memo text, dt datetime, bin blob)";

TEST_F(SqliteOdbc, BoundParametersOfEachTypeRoundTripWithColumnTypes)
{
    Exec(QString::fromLatin1(CreateAll));
    const rtl::TDateTime when = rtl::EncodeDateTime(2024, 2, 29, 13, 45, 6, 789);
    // The literal is split after \xff because a hex escape swallows every hex digit that follows,
    // and a, b and c are such digits. The explicit length of 6 keeps the zero byte at the front
    // from ending the array.
    const QByteArray bytes("\x00\x01\xff" "abc", 6);
    const CommandResult ins = Exec(
        QStringLiteral("insert into T (i, b, f, m, bt, s, w, memo, dt, bin) values (:I, :B, :F, :M, :BT, :S, :W, :MEMO, :DT, :BIN)"),
        {P("I", FieldType::Integer, -42), P("B", FieldType::LargeInt, qint64(9007199254740993LL)),
         P("F", FieldType::Float, 2.5), P("M", FieldType::Currency, QVariant::fromValue(rtl::Currency::FromRaw(-1234567))),
         P("BT", FieldType::Boolean, true), P("S", FieldType::String, QStringLiteral("plain")),
         P("W", FieldType::WideString, QStringLiteral("Grüße ✓")), P("MEMO", FieldType::WideMemo, QStringLiteral("line1\nline2")),
         P("DT", FieldType::DateTime, QVariant::fromValue(when)), P("BIN", FieldType::Blob, bytes)});
    EXPECT_EQ(ins.RowsAffected, 1);
    // The second row binds NULL once for each field type, as the driver needs a type even where
    // there is no value.
    Exec(QStringLiteral("insert into T (i, b, f, m, bt, s, w, memo, dt, bin) values (:I, :B, :F, :M, :BT, :S, :W, :MEMO, :DT, :BIN)"),
         {P("I", FieldType::Integer, {}), P("B", FieldType::LargeInt, {}), P("F", FieldType::Float, {}),
          P("M", FieldType::Currency, {}), P("BT", FieldType::Boolean, {}), P("S", FieldType::String, {}),
          P("W", FieldType::WideString, {}), P("MEMO", FieldType::WideMemo, {}), P("DT", FieldType::DateTime, {}),
          P("BIN", FieldType::Blob, {})});

    const CommandResult r = Exec(QStringLiteral("select i, b, f, m, bt, s, w, memo, dt, bin from T order by id"));
    // An assertion that ends the test, because the reference below needs the result set to exist.
    ASSERT_EQ(r.ResultSets.size(), 1u);
    const RowStore& rs = r.ResultSets[0];
    ASSERT_EQ(rs.RowCount(), 2);
    // As this driver reports them: decimal and nvarchar come as varchar, text
    // as long varchar. The SQL Server types are mapped in test_OdbcText.
    const FieldType types[] = {FieldType::Integer, FieldType::LargeInt, FieldType::Float, FieldType::String,
                               FieldType::Boolean, FieldType::String, FieldType::String, FieldType::Memo,
                               FieldType::DateTime, FieldType::Blob};
    // Columns are counted from zero in the select list, which has no id: 0 is i and 9 is bin. Row
    // 1 is the NULL row.
    for (int c = 0; c < 10; ++c) {
        EXPECT_EQ(rs.Column(c).Type, types[c]) << rs.Column(c).Name.toStdString() << " " << FieldTypeName(rs.Column(c).Type).toStdString();
        EXPECT_TRUE(rs.IsNull(1, c)) << c;
    }
    // Column 5 is s, declared as varchar(50).
    EXPECT_EQ(rs.Column(5).Size, 50);
    EXPECT_EQ(rs.Value(0, 0).toInt(), -42);
    // The value is 2^53 + 1, which a double cannot hold; a route through floating point would give
    // back a number ending in 992.
    EXPECT_EQ(rs.Value(0, 1).toLongLong(), 9007199254740993LL);
    EXPECT_DOUBLE_EQ(rs.Value(0, 2).toDouble(), 2.5);
    // Currency counts ten-thousandths, so the raw value -1234567 is -123.4567. It is compared as
    // text because this driver reports the decimal column as a string.
    EXPECT_EQ(rs.Value(0, 3).toString(), QStringLiteral("-123.4567"));
    EXPECT_TRUE(rs.Value(0, 4).toBool());
    EXPECT_EQ(rs.Value(0, 5).toString(), QStringLiteral("plain"));
    EXPECT_EQ(rs.Value(0, 6).toString(), QStringLiteral("Grüße ✓"));
    EXPECT_EQ(rs.Value(0, 7).toString(), QStringLiteral("line1\nline2"));
    // The ISO text shows the milliseconds, so a fraction lost in binding or in reading would be
    // seen.
    EXPECT_EQ(rtl::DateTimeToISO(rs.Value(0, 8).value<rtl::TDateTime>()), QStringLiteral("2024-02-29T13:45:06.789"));
    EXPECT_EQ(rs.Value(0, 9).toByteArray(), bytes);
}

// Binding has to keep a value apart from the SQL around it, and the placeholder scan has to look
// at the SQL only, not at the values.
TEST_F(SqliteOdbc, TextWithQuotesCommentsAndSemicolonsIsDataNotSql)
{
    Exec(QStringLiteral("create table T (id integer primary key, s nvarchar(200))"));
    // The quote, the comment marks, the semicolon and the :S would each change the statement if
    // the value were pasted into the text.
    const QString nasty = QStringLiteral("O'Brien -- x'; drop table T; /* :S */ [a]");
    // The same name twice binds twice; a ':Name' inside quotes stays text.
    Exec(QStringLiteral("insert into T (s) values (:S || ':S' || :s)"), {P("S", FieldType::WideString, nasty)});
    // The pattern is bound as well, so its single quote needs no doubling.
    const CommandResult r = Exec(QStringLiteral("select s from T where s like :P"), {P("P", FieldType::WideString, QStringLiteral("O'%"))});
    ASSERT_EQ(r.ResultSets.at(0).RowCount(), 1);
    // One parameter S serves both :S and :s, so names are matched without regard to case. The
    // quoted ':S' in the middle comes through as two plain characters.
    EXPECT_EQ(r.ResultSets[0].Value(0, 0).toString(), nasty + QStringLiteral(":S") + nasty);
}

TEST_F(SqliteOdbc, LongValuesAreReadInChunks)
{
    Exec(QStringLiteral("create table T (memo text, bin blob)"));
    QString text;
    // The letters run from a to z over and over, so a piece lost or read twice changes the length
    // and usually breaks the sequence too.
    for (int i = 0; i < 30000; ++i)
        text += QChar(u'a' + i % 26);
    // These two characters take two and three bytes in UTF-8, so the text has 30002 characters but
    // 30005 bytes. Code that mixes up the two counts would cut the end or add to it.
    text += QStringLiteral("é✓");
    QByteArray bytes(100000, '\0');
    // As 7 is odd, i * 7 runs through all 256 byte values before it repeats. The first byte is
    // already zero, so a reader that stops at a terminator would return nothing.
    for (int i = 0; i < bytes.size(); ++i)
        bytes[i] = char(i * 7);
    Exec(QStringLiteral("insert into T values (:T, :B)"), {P("T", FieldType::WideMemo, text), P("B", FieldType::Blob, bytes)});
    const CommandResult r = Exec(QStringLiteral("select memo, bin from T"));
    EXPECT_EQ(r.ResultSets.at(0).Value(0, 0).toString(), text);
    EXPECT_EQ(r.ResultSets.at(0).Value(0, 1).toByteArray(), bytes);
}

TEST_F(SqliteOdbc, MaxRowsAndRowsAffected)
{
    Exec(QStringLiteral("create table T (id integer)"));
    for (int i = 0; i < 5; ++i)
        Exec(QStringLiteral("insert into T values (:I)"), {P("I", FieldType::Integer, i)});
    CommandResult r;
    // MaxRows is an input that travels in the result object, so it has to be set before Execute.
    // Exec cannot be used here because it makes its own result.
    r.MaxRows = 2;
    std::vector<CommandParam> none;
    FConn->Execute(QStringLiteral("select id from T order by id"), none, r);
    EXPECT_EQ(r.ResultSets.at(0).RowCount(), 2);
    // The ids are 0 to 4, so "id >= 2" meets 2, 3 and 4. The update counts all three, untouched by
    // the row limit of the earlier command.
    EXPECT_EQ(Exec(QStringLiteral("update T set id = id + 10 where id >= :L"), {P("L", FieldType::Integer, 2)}).RowsAffected, 3);
    // A statement that finds no row reports 0 and raises no error.
    EXPECT_EQ(Exec(QStringLiteral("delete from T where id = 99")).RowsAffected, 0);
}

// Nested starts only raise a counter: the outermost Commit writes to the database, while a single
// Rollback ends all levels at once.
TEST_F(SqliteOdbc, TransactionsCommitRollbackAndNesting)
{
    Exec(QStringLiteral("create table T (id integer)"));
    // A second connection does not see uncommitted rows, so its count tells what has reached the
    // file.
    auto other = Open();
    // A null connection falls through to FConn, as in Exec.
    auto count = [&](OdbcConnection* c) { return Scalar(QStringLiteral("select count(*) from T"), c).toInt(); };

    FConn->StartTransaction();
    EXPECT_EQ(FConn->TransactionCount(), 1);
    Exec(QStringLiteral("insert into T values (1)"));
    FConn->Rollback();
    EXPECT_EQ(FConn->TransactionCount(), 0);
    EXPECT_EQ(count(nullptr), 0);

    FConn->StartTransaction();
    FConn->StartTransaction();
    EXPECT_EQ(FConn->TransactionCount(), 2);
    Exec(QStringLiteral("insert into T values (2)"));
    FConn->Commit();   // inner: nothing reaches the database yet
    EXPECT_EQ(FConn->TransactionCount(), 1);
    FConn->Commit();
    EXPECT_EQ(FConn->TransactionCount(), 0);
    // Only row 2 is there, since row 1 was rolled back. Asking FConn would prove less, because a
    // connection also sees its own uncommitted rows.
    EXPECT_EQ(count(other.get()), 1);

    // Rollback ends every level; autocommit is back afterwards.
    FConn->StartTransaction();
    FConn->StartTransaction();
    Exec(QStringLiteral("insert into T values (3)"));
    FConn->Rollback();
    EXPECT_EQ(FConn->TransactionCount(), 0);
    // Written with no transaction open. Were autocommit still off after the rollback, the other
    // connection would count one row instead of two (2 and 4).
    Exec(QStringLiteral("insert into T values (4)"));
    EXPECT_EQ(count(other.get()), 2);
    FConn->Commit();   // nothing open: no-op
    EXPECT_EQ(FConn->TransactionCount(), 0);

    // Reset before pooling drops an open transaction.
    FConn->StartTransaction();
    Exec(QStringLiteral("insert into T values (5)"));
    // Row 5 must not survive, or the next user of a pooled connection would inherit a transaction
    // it never started. The count therefore stays at two.
    FConn->Reset();
    EXPECT_EQ(FConn->TransactionCount(), 0);
    EXPECT_EQ(count(other.get()), 2);
}

TEST_F(SqliteOdbc, ErrorsCarryTheDiagnosticAndTheCommandText)
{
    const QString sql = QStringLiteral("select * from NoSuchTable");
    try {
        Exec(sql);
        // FAIL returns from the test, so a missing exception is reported here and cannot be taken
        // for a caught one.
        FAIL() << "no error";
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.CommandText(), sql);
        // Has to stop the test when it fails, because First() is read next.
        ASSERT_GE(e.ErrorCount(), 1);
        // Only the server's messages lose their bracketed prefix.
        EXPECT_EQ(e.First().Message, QStringLiteral("[SQLite]no such table: NoSuchTable (1)"));
        EXPECT_EQ(e.Message(), e.First().Message);
    }
    const QString unbound = QStringLiteral("select :Missing");
    try {
        Exec(unbound);
        FAIL() << "no error";
    } catch (const EDatabaseError& e) {
        // The placeholder has no parameter to go with it. The error uses the SQL Server wording,
        // with '@' in place of the ':' in the command.
        EXPECT_EQ(e.Message(), QStringLiteral("Must declare the scalar variable \"@Missing\"."));
        EXPECT_EQ(e.Kind(), ErrorKind::ParamMismatch);
        EXPECT_EQ(e.CommandText(), unbound);
    }
    try {
        FConn->DescribeProc(QStringLiteral("dbo.spNope"));
        FAIL() << "no error";
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Could not find stored procedure 'dbo.spNope'."));
        // 2812 is the number SQL Server itself gives for a procedure it cannot find, so callers
        // can handle both cases alike.
        EXPECT_EQ(e.ErrorCode(), 2812);
        EXPECT_EQ(e.Kind(), ErrorKind::ObjectNotFound);
    }
}

TEST_F(SqliteOdbc, LoginAndQueryTimeOutsAreSet)
{
    // Params() names no login timeout, so this is DefaultLoginTimeoutSecs.
    EXPECT_EQ(FConn->LoginTimeout(), 15);
    DriverParams p = Params();
    p.insert(QStringLiteral("logintimeout"), QStringLiteral("7"));
    p.insert(QStringLiteral("querytimeout"), QStringLiteral("30"));
    auto c = Open(p);
    EXPECT_EQ(c->LoginTimeout(), 7);
    EXPECT_EQ(c->QueryTimeout(), 30);
    // A real query shows that the connection still works with both limits set.
    EXPECT_EQ(Scalar(QStringLiteral("select 1"), c.get()).toInt(), 1);
}

TEST_F(SqliteOdbc, FailedConnectNamesNeitherPasswordNorConnectionString)
{
    DriverParams p;
    p.insert(QStringLiteral("odbcdriver"), QStringLiteral("No Such Driver"));
    p.insert(QStringLiteral("server"), QStringLiteral("db.example"));
    // The semicolon forces braces around the value, and the text after it looks like a second PWD
    // attribute. Scrubbing has to treat the whole as one password.
    p.insert(QStringLiteral("password"), QStringLiteral("S3cret;PWD=x"));
    try {
        OdbcDriver().Connect(p);
        FAIL() << "no error";
    } catch (const EDatabaseError& e) {
        // No command was running. The connection string must not appear in its place, since it
        // holds the password.
        EXPECT_TRUE(e.CommandText().isEmpty());
        EXPECT_FALSE(e.Message().contains(QStringLiteral("S3cret"))) << e.Message().toStdString();
        // The driver manager's message stays whole, with its prefix, because it has no "[SQL
        // Server]" group.
        EXPECT_EQ(e.Message(), QStringLiteral("[unixODBC][Driver Manager]Can't open lib 'No Such Driver' : file not found"));
    }
}

TEST_F(SqliteOdbc, ThroughTheConnectionManagerWithDefinitionParameters)
{
    // The definition below names this driver by its id, so the driver has to be registered before
    // the connection opens.
    RegisterOdbcDriver();
    // The stand-in "ODBC Driver 17 for SQL Server" is the SQLite library: the
    // built connection string reaches it through the driver manager.
    ConnectionManager::Instance().AddConnectionDef(
        QStringLiteral("OdbcTestDef"), QString::fromLatin1(OdbcDriverId),
        {QStringLiteral("Server=localhost"), QStringLiteral("Database=") + FFile, QStringLiteral("User_Name=orvo"),
         QStringLiteral("Password=pw;x}"), QStringLiteral("OSAuthent=No"), QStringLiteral("MARS=Yes"),
         QStringLiteral("ApplicationName=TheOrvo 1.0.0"), QStringLiteral("Workstation=PC @ 20240101 10:00:00"),
         QStringLiteral("Pooled=True")});
    Connection c(QStringLiteral("OdbcTest"));
    c.SetConnectionDefName(QStringLiteral("OdbcTestDef"));
    // The connection string is built from the definition here. The password pw;x} has to be
    // written as {pw;x}}}, or its semicolon would end the attribute early.
    c.Open();
    c.ExecSQL(QStringLiteral("create table T (id integer, s nvarchar(10))"));
    // The values are given by position: 7 goes to :A and x to :B. The return value is the number
    // of rows affected.
    EXPECT_EQ(c.ExecSQL(QStringLiteral("insert into T values (:A, :B)"), {7, QStringLiteral("x")}), 1);
    EXPECT_EQ(c.ExecSQLScalar(QStringLiteral("select s from T where id = :A"), {7}).toString(), QStringLiteral("x"));
    c.Close();
    // The manager is shared by the whole process, so the definition is taken out again to keep it
    // away from other tests.
    ConnectionManager::Instance().RemoveConnectionDef(QStringLiteral("OdbcTestDef"));
}

// Works on the driver list alone and needs no connection, so it does not use the fixture and has
// to check for the library itself.
TEST(OdbcDriverList, MaskMatchesOnlyWhenTheDriverIsRegistered)
{
    if (odbctest::SqliteDriverLibrary().isEmpty())
        GTEST_SKIP() << "the SQLite ODBC driver is not installed";
    const QString mask = QStringLiteral("ODBC Driver * for SQL Server");
    // Written again here so that the test does not depend on what ran before it.
    odbctest::WriteOdbcInst(true);
    EXPECT_TRUE(InstalledDrivers().contains(QStringLiteral("SQLite3 Test")));
    EXPECT_TRUE(InstalledDrivers().contains(QStringLiteral("ODBC Driver 17 for SQL Server")));
    EXPECT_TRUE(IsDriverInstalled(mask));
    EXPECT_TRUE(IsDriverInstalled(QStringLiteral("odbc driver * FOR sql server")));
    odbctest::WriteOdbcInst(false);
    // The whole list is compared, which also shows that no drivers from the system's own
    // configuration get in.
    EXPECT_EQ(InstalledDrivers(), QStringList{QStringLiteral("SQLite3 Test")});
    EXPECT_FALSE(IsDriverInstalled(mask));
    // Puts the second driver back, because the connection manager test needs it and may run later.
    // The checks above do not return on failure, so this line is still reached.
    odbctest::WriteOdbcInst(true);
}

} // namespace
