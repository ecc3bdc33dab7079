// What a session refuses and what it keeps: integer arguments out of their
// parameter's range, comments inside EXEC, handles of a failed connect, and
// result columns that follow the statement's current shape.
#include "testing/FreshDatabase.h"
#include "dbengine/EmbeddedDriver.h"
#include "dbengine/EngineApi.h"
#include "platform/data/DataSet.h"
#include "platform/data/DatabaseError.h"
#include <QFile>
#include <QTemporaryDir>
#include <sqlite3.h>

namespace {

using db::FieldType;

// SQLite counts its memory only when told so before its first use.
const bool SqliteCountsMemory = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 1) == SQLITE_OK;

// Registers the procedures used by the SessionLimits tests. Their SQL names tables such as
// dbo.Sized that do not exist yet at this point; the test that calls them creates the table first.
void RegisterLimitProcedures()
{
    using namespace dbengine;
    // SetUp calls this before each test of the fixture; when BeginModule returns false the
    // registrations are skipped.
    if (!BeginModule(QStringLiteral("sessionlimits")))
        return;
    // Renames a company by its ID: a wrapped ID would rename another one.
    RegisterProcedure(QStringLiteral("dbo.spTestRenameCompany"),
                      {In("@CompanyID", FieldType::Integer), In("@Name", FieldType::WideString, 100)},
                      [](ProcContext& c) {
                          // The statement refers to the procedure's own parameters by name, so no
                          // separate argument list is passed.
                          c.Exec(QStringLiteral("update dbo.company set CompanyName = @Name where CompanyID = @CompanyID"));
                          // The ID is read and returned as 64 bits. A 32-bit column here could
                          // hide a wrap, since 4294967297 would look like 1.
                          c.Select(QStringLiteral("select ? as Seen"), {c.ArgInt64("@CompanyID")},
                                   {{QStringLiteral("Seen"), FieldType::LargeInt}});
                      });
    // The same statement with and without a declared type for its column.
    RegisterProcedure(QStringLiteral("dbo.spTestSizesAsFloat"), {}, [](ProcContext& c) {
        c.Select(QStringLiteral("select Size from dbo.Sized"), {}, {{QStringLiteral("Size"), FieldType::Float}});
    });
    // The SQL text must stay identical to the one in spTestSizesAsFloat. Only then do both calls
    // concern the same statement, differing in nothing but the declared column type.
    RegisterProcedure(QStringLiteral("dbo.spTestSizes"), {}, [](ProcContext& c) {
        c.Select(QStringLiteral("select Size from dbo.Sized"));
    });
    // @ID is required, while @Text may be left out and is then NULL. That lets the comment tests
    // tell a missing text from an empty one.
    RegisterProcedure(QStringLiteral("dbo.spTestEcho"),
                      {In("@ID", FieldType::Integer), InOpt("@Text", FieldType::WideString, QVariant(), 100)},
                      [](ProcContext& c) {
                          c.Select(QStringLiteral("select ? as ID, ? as Txt"), {c.ArgInt("@ID"), c.Arg("@Text")},
                                   {{QStringLiteral("ID"), FieldType::Integer}, {QStringLiteral("Txt"), FieldType::WideString}});
                      });
}

// Adds the test procedures to the engine before the base set-up runs.
class SessionLimits : public OrvoDbTest {
protected:
    void SetUp() override
    {
        RegisterLimitProcedures();
        OrvoDbTest::SetUp();
    }
};

// The ways a caller can hand over the ID: written into the SQL, bound as a 64-bit number, set
// through the typed setter of a stored procedure, or bound as a string. Each may take its own
// conversion path, so the range check is tried on each.
enum class Form { Literal, BoundInt64, SetAsLargeInt, Text };

// Calls spTestRenameCompany with the ID in the given form; returns the ID the procedure saw.
qint64 RenameWith(db::Connection& c, Form form, qint64 id)
{
    // A refusal leaves this function as an exception, so a returned value means the call was
    // accepted.
    switch (form) {
    case Form::Literal: {
        db::Query q;
        q.SetConnection(&c);
        q.SetSQL(QStringLiteral("EXEC dbo.spTestRenameCompany @CompanyID = %1, @Name = 'renamed'").arg(id));
        q.Open();
        return q.Fields(0).AsLargeInt();
    }
    // Both forms send the same statement and differ only in the variant bound to CompanyID: a
    // string such as "2147483648" or the qint64 itself.
    case Form::BoundInt64:
    case Form::Text: {
        db::Query q;
        q.SetConnection(&c);
        q.SetSQL(QStringLiteral("EXEC dbo.spTestRenameCompany @CompanyID = :CompanyID, @Name = :Name"));
        q.ParamByName(QStringLiteral("CompanyID")).SetValue(form == Form::Text ? QVariant(QString::number(id)) : QVariant(id));
        q.ParamByName(QStringLiteral("Name")).SetValue(QStringLiteral("renamed"));
        q.Open();
        return q.Fields(0).AsLargeInt();
    }
    case Form::SetAsLargeInt: {
        db::StoredProc sp;
        sp.SetConnection(&c);
        sp.SetStoredProcName(QStringLiteral("dbo.spTestRenameCompany"));
        // No parameter is added by hand here, so Prepare has to come before the ParamByName calls.
        // The names carry the procedure's @, unlike the :CompanyID placeholder of the query form.
        sp.Prepare();
        sp.ParamByName(QStringLiteral("@CompanyID")).SetAsLargeInt(id);
        sp.ParamByName(QStringLiteral("@Name")).SetAsString(QStringLiteral("renamed"));
        sp.Open();
        return sp.Fields(0).AsLargeInt();
    }
    }
    // Each enumerator returns inside the switch; this only gives the function a value on its
    // remaining path.
    return 0;
}

TEST_F(SessionLimits, IntegerArgumentsOutsideTheParameterRangeAreRefusedInEveryForm)
{
    // The message names the type the value came from: bigint for the three numeric forms, nvarchar
    // for the string, while the error number stays the same.
    const struct { Form F; const char* Name; const char* Refusal; } forms[] = {
        {Form::Literal, "literal", "Error converting data type bigint to int."},
        {Form::BoundInt64, "bound qint64", "Error converting data type bigint to int."},
        {Form::SetAsLargeInt, "SetAsLargeInt", "Error converting data type bigint to int."},
        {Form::Text, "text", "Error converting data type nvarchar to int."},
    };
    // Both ends of the 32-bit range are paired with their first neighbour outside it. 4294967297
    // is 2^32 + 1, whose low 32 bits are 1, so cutting it off would silently hit an existing
    // company.
    const struct { qint64 Id; bool Fits; } values[] = {
        {2147483647LL, true}, {2147483648LL, false}, {-2147483648LL, true}, {-2147483649LL, false},
        {4294967297LL, false},   // would wrap to company 1
    };
    for (const auto& f : forms)
        for (const auto& v : values) {
            SCOPED_TRACE(std::string(f.Name) + " " + std::to_string(v.Id));
            try {
                const qint64 seen = RenameWith(Db(), f.F, v.Id);
                // Reaching this line means no error was raised, which is right only for a value
                // that fits. The catch block checks the reverse.
                EXPECT_TRUE(v.Fits) << "accepted";
                EXPECT_EQ(seen, v.Id);
            } catch (const db::EDatabaseError& e) {
                EXPECT_FALSE(v.Fits) << e.Message().toStdString();
                EXPECT_EQ(e.ErrorCode(), 8114);
                EXPECT_EQ(e.Message(), QString::fromUtf8(f.Refusal));
            }
        }
    // The two IDs that fit, 2147483647 and -2147483648, belong to no company, so their updates
    // change nothing. A renamed row could only come from a refused ID that ran anyway.
    EXPECT_EQ(Db().ExecSQLScalar("select count(*) from dbo.company where CompanyName = 'renamed'").toInt(), 0);
    // In range still reaches the row.
    EXPECT_EQ(RenameWith(Db(), Form::BoundInt64, 1), 1);
    EXPECT_EQ(Db().ExecSQLScalar("select CompanyName from dbo.company where CompanyID = 1").toString(), "renamed");
}

TEST_F(SessionLimits, CommentsAnywhereInAnExecButNotInsideItsLiterals)
{
    const struct { const char* Text; int Id; QVariant Txt; } cases[] = {
        {"EXEC dbo.spTestEcho 1 -- note", 1, QVariant()},
        {"EXEC dbo.spTestEcho 2 /* note */", 2, QVariant()},
        {"exec /* lead */ dbo.spTestEcho 3", 3, QVariant()},
        {"exec dbo.spTestEcho /* a */ @ID /* b */ = /* c */ 4 /* d */, @Text = N'x' -- e", 4, "x"},
        {"exec dbo.spTestEcho\n  @ID = 5, -- the id\n  @Text = 'a -- not a comment' /* the text */\n", 5,
         "a -- not a comment"},
        {"exec dbo.spTestEcho @ID = 6, @Text = 'x /* kept */ y''s' --", 6, "x /* kept */ y's"},
        {"exec dbo.spTestEcho 7, '-- kept'", 7, "-- kept"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        db::Query q;
        q.SetConnection(&Db());
        q.SetSQL(QString::fromUtf8(c.Text));
        ASSERT_NO_THROW(q.Open());
        EXPECT_EQ(q.FieldByName("ID").AsInteger(), c.Id);
        // NULL is compared on its own because a NULL field and an empty string would look the same
        // in the string comparison that follows.
        EXPECT_EQ(q.FieldByName("Txt").IsNull(), c.Txt.isNull());
        EXPECT_EQ(q.FieldByName("Txt").AsString(), c.Txt.toString());
    }
    // A comment does not hide an argument that is not there.
    try {
        // With the comment taken out nothing is left after the name, so the 1 must not count as
        // @ID. The required parameter is then missing, which is error 201.
        Db().ExecSQL("exec dbo.spTestEcho -- 1");
        ADD_FAILURE() << "no error";
    } catch (const db::EDatabaseError& e) {
        EXPECT_EQ(e.ErrorCode(), 201);
    }
}

TEST_F(SessionLimits, ResultColumnsFollowTheStatementWhenTheSchemaChanges)
{
    Db().ExecSQL("create table dbo.Shape (A INT, B NVARCHAR(10))");
    Db().ExecSQL("insert into dbo.Shape (A, B) values (1, 'b')");
    // Opens the same text anew on each call, so columns remembered from an earlier run of the
    // statement would show up as a wrong shape.
    auto shape = [&] {
        auto q = Open("select * from dbo.Shape");
        std::vector<std::pair<QString, FieldType>> r;
        for (int i = 0; i < q->FieldCount(); ++i)
            r.emplace_back(q->Fields(i).FieldName(), q->Fields(i).DataType());
        return r;
    };
    using Shape = std::vector<std::pair<QString, FieldType>>;
    EXPECT_EQ(shape(), (Shape{{"A", FieldType::Integer}, {"B", FieldType::WideString}}));
    // The table returns under its old name with three columns instead of two, and A turns from INT
    // into DATETIME. Remembering either the column count or the types would fail.
    Db().ExecSQL("drop table dbo.Shape");
    Db().ExecSQL("create table dbo.Shape (A DATETIME, C MONEY, D BIT)");
    Db().ExecSQL("insert into dbo.Shape (A, C, D) values ('2024-01-02T00:00:00.000', 1.5, 1)");
    EXPECT_EQ(shape(), (Shape{{"A", FieldType::DateTime}, {"C", FieldType::Currency}, {"D", FieldType::Boolean}}));

    // A computed column takes its type from each call's first row.
    db::Query q(&Db());
    // The text is set once and only the parameter changes. The column has no table behind it, so
    // its type can come only from the value: Integer for 5, WideString for "five", Float for 5.5.
    q.SetSQL(QStringLiteral("select :v as V"));
    const struct { QVariant Value; FieldType Type; } computed[] = {
        {5, FieldType::Integer}, {QStringLiteral("five"), FieldType::WideString}, {5.5, FieldType::Float}};
    for (const auto& c : computed) {
        // The result of the previous round has to be closed before the new value is bound, so that
        // Open runs the statement again.
        q.Close();
        q.ParamByName(QStringLiteral("v")).SetValue(c.Value);
        q.Open();
        EXPECT_EQ(q.Fields(0).DataType(), c.Type) << c.Value.toString().toStdString();
        EXPECT_EQ(q.Fields(0).AsString(), c.Value.toString());
    }
}

TEST_F(SessionLimits, ATypeOneCallDeclaresIsNotKeptForTheNextCallOfTheSameStatement)
{
    Db().ExecSQL("create table dbo.Sized (Size INT)");
    Db().ExecSQL("insert into dbo.Sized (Size) values (3)");
    // The order alternates, so each variant runs after the other. A Float kept from one call would
    // show in the next undeclared call, and a kept Integer in the next declared one.
    for (const char* proc : {"spTestSizes", "spTestSizesAsFloat", "spTestSizes", "spTestSizesAsFloat"}) {
        auto q = Open(QStringLiteral("exec dbo.%1").arg(QLatin1String(proc)));
        const bool asFloat = QByteArray(proc).endsWith("AsFloat");
        EXPECT_EQ(q->Fields(0).DataType(), asFloat ? FieldType::Float : FieldType::Integer) << proc;
        EXPECT_EQ(q->Fields(0).AsString(), QStringLiteral("3")) << proc;
    }
}

} // namespace

// Works without the database fixture, since it needs connections that fail and a memory count
// undisturbed by an open one. It therefore registers the driver itself.
TEST(EngineSession, AFailedConnectLeavesNoSqliteHandleBehind)
{
    dbengine::RegisterEmbeddedDriver();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    {
        // The inner block closes the file before a connection tries to open it, so the bytes are
        // on disk by then.
        QFile junk(dir.path() + "/Junk.db");
        ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
        // A SQLite database starts with a fixed header text; 8192 times x is no such header, so
        // the file exists but cannot be used as a database.
        junk.write(QByteArray(8192, 'x'));
    }
    // The first two names are refused with 911, one for its path characters and one for its blank.
    // The third is a valid name, and its failure, 4060, comes from the content of the file.
    const struct { QStringList Params; int Code; } cases[] = {
        {{"Database=../escape", "Folder=" + dir.path()}, 911},
        {{"Database=bad name", "Storage=memory"}, 911},
        {{"Database=Junk", "Folder=" + dir.path()}, 4060},
    };
    // sqlite3_config is refused once SQLite has been initialised. Without the statistics
    // sqlite3_memory_used would report 0 both times and the comparison would prove nothing, so the
    // test is skipped.
    if (!SqliteCountsMemory)
        GTEST_SKIP() << "SQLite was used before its memory statistics could be turned on";
    for (int round = 0; round < 2; ++round)
        for (const auto& c : cases) {
            SCOPED_TRACE(c.Params.join(' ').toStdString());
            db::ConnectionManager::Instance().AddConnectionDef("OrvoFailTest", dbengine::EmbeddedDriverId, c.Params);
            // Taken after the definition is added and before the connection exists, so the
            // difference covers just the failed connect and its clean-up.
            const sqlite3_int64 before = sqlite3_memory_used();
            {
                // The connection lives in its own block: it must be destroyed before the memory is
                // read again, or what it still holds would count as a leak.
                db::Connection conn;
                conn.SetConnectionDefName("OrvoFailTest");
                try {
                    conn.Open();
                    ADD_FAILURE() << "connected";
                } catch (const db::EDatabaseError& e) {
                    EXPECT_EQ(e.ErrorCode(), c.Code) << e.Message().toStdString();
                }
            }
            // The same definition name is used for each case with other parameters, so it is
            // removed before the next one is added.
            db::ConnectionManager::Instance().RemoveConnectionDef("OrvoFailTest");
            // The first round may leave SQLite's own one-time allocations.
            if (round == 1) {
                EXPECT_EQ(sqlite3_memory_used(), before);
                sqlite3_int64 now = 0, highest = 0;
                // The last argument 0 leaves the high-water mark as it is. A mark above 0 proves
                // that SQLite was counting, so the equality above is not merely 0 against 0.
                sqlite3_status64(SQLITE_STATUS_MEMORY_USED, &now, &highest, 0);
                EXPECT_GT(highest, 0) << "SQLite counted nothing";
            }
        }
}
