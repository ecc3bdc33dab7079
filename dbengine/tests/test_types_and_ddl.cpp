// Result column types of computed columns, the "X = expr" select form, DDL sent
// by the client, replaced procedures, and generated statements of cached updates.
#include "testing/FreshDatabase.h"
#include "platform/data/DataSet.h"
#include "platform/data/DatabaseError.h"
#include "platform/data/Variants.h"
#include "dbengine/EngineApi.h"

namespace {

using db::FieldType;

// Queries of these tests find their connection by the name DRMQ, while Db() is used for direct
// commands.
class EngineFixes : public OrvoDbTest {
protected:
    // Hands the open query to the caller, who must keep it for as long as its fields are read; a
    // reference such as the one from FieldByName belongs to the query.
    std::unique_ptr<db::Query> Open(const QString& sql)
    {
        auto q = std::make_unique<db::Query>();
        q->SetConnectionName(QStringLiteral("DRMQ"));
        q->SetSQL(sql);
        q->Open();
        return q;
    }
};

TEST_F(EngineFixes, ReplacedProcedureDefinitionStaysValid)
{
    auto token = std::make_shared<int>(1);
    // The lambda holds a copy of token, so the use count tells whether the body still exists: 2
    // while it does, 1 once it has been destroyed.
    dbengine::RegisterProcedure(QStringLiteral("dbo.spReplacedLater"), {}, [token](dbengine::ProcContext& c) {
        c.Select(QStringLiteral("select 1 as V"));
    });
    // Registered with the dbo. prefix but looked up without it. The pointer is kept across the
    // second registration to show that a definition someone still holds does not go away.
    const dbengine::ProcedureDef* old = dbengine::FindProcedure(QStringLiteral("spReplacedLater"));
    ASSERT_NE(old, nullptr);
    dbengine::RegisterProcedure(QStringLiteral("dbo.spReplacedLater"), {}, [](dbengine::ProcContext& c) {
        c.Select(QStringLiteral("select 2 as V"));
    });
    EXPECT_EQ(token.use_count(), 2);   // the old body (and its captures) is still alive
    EXPECT_EQ(old->Name, QStringLiteral("spReplacedLater"));
    // The replacement is a separate object, so the old one was not overwritten in place. Calls by
    // name get the new body, hence the 2 below.
    EXPECT_NE(dbengine::FindProcedure(QStringLiteral("spReplacedLater")), old);
    EXPECT_EQ(Db().ExecSQLScalar(QStringLiteral("exec dbo.spReplacedLater")).toInt(), 2);
}

// Expr is placed in a select over the row of dbo.Audit with AuditID 1, so it may use that table's
// columns.
struct CastCase {
    const char* Expr;
    FieldType Type;
    QVariant Value;   // invalid = NULL
};

TEST_F(EngineFixes, CastGivesComputedColumnsTheirType)
{
    // The casts of NULL matter most: such a column has no value to take a type from, so only the
    // cast can supply it.
    const CastCase cases[] = {
        {"cast(null as int)", FieldType::Integer, {}},
        {"cast(12.5 as money)", FieldType::Currency, QVariant::fromValue(rtl::Currency::FromRaw(125000))},
        {"CAST(Amount AS MONEY)", FieldType::Currency, QVariant::fromValue(rtl::Currency::FromRaw(123456))},
        {"cast('2024-03-01T10:30:00.000' as datetime)", FieldType::DateTime,
         QVariant::fromValue(rtl::EncodeDateTime(2024, 3, 1, 10, 30, 0, 0))},
        {"cast(TimeStamped as datetime)", FieldType::DateTime, QVariant::fromValue(rtl::EncodeDateTime(2024, 3, 1, 10, 30, 0, 0))},
        {"cast(null as datetime)", FieldType::DateTime, {}},
        {"cast(1 as bit)", FieldType::Boolean, true},
        {"cast(AuditID as bigint)", FieldType::LargeInt, qint64(1)},
        {"cast(7 as nvarchar(10))", FieldType::WideString, QStringLiteral("7")},
        {"cast(7 as int) + 1", FieldType::Integer, 8},   // not a cast as a whole: typed by its value
    };
    for (const CastCase& c : cases) {
        SCOPED_TRACE(c.Expr);
        // Each expression runs once with "as X" and once as "X = expr". Type and value must not
        // depend on which way the column got its name.
        for (const char* form : {"select %1 as X from dbo.Audit where AuditID = 1", "select X = %1 from dbo.Audit where AuditID = 1"}) {
            auto q = Open(QString::fromLatin1(form).arg(QString::fromLatin1(c.Expr)));
            ASSERT_EQ(q->RecordCount(), 1);
            const db::Field& f = q->FieldByName(QStringLiteral("X"));
            EXPECT_EQ(f.DataType(), c.Type);
            if (!c.Value.isValid())
                EXPECT_TRUE(f.IsNull());
            else
                EXPECT_TRUE(db::VarSame(f.Value(), db::VarAsType(c.Value, c.Type))) << f.AsString().toStdString();
        }
    }
}

// The procedure declares only Latest, and the columns it leaves out must still get a sensible
// type: Total from its cast, Nothing and Seen from their values.
TEST_F(EngineFixes, ProceduresTypeComputedColumnsByCastOrDeclaration)
{
    dbengine::RegisterProcedure(QStringLiteral("dbo.spTypedTotals"), {dbengine::In(QStringLiteral("@ID"), FieldType::Integer)},
                                [](dbengine::ProcContext& c) {
                                    // max(TimeStamped) is neither a cast nor a plain column, so
                                    // its DateTime type has to come from the declaration in the
                                    // last argument.
                                    c.Select(QStringLiteral("select Nothing = @ID + 1, Total = cast(sum(Amount) as money), "
                                                            "Latest = max(TimeStamped), Seen = count(*) from dbo.Audit"),
                                             {}, {{QStringLiteral("Latest"), FieldType::DateTime}});
                                });
    auto q = Open(QStringLiteral("exec dbo.spTypedTotals @ID = 41"));
    EXPECT_EQ(q->FieldByName(QStringLiteral("Nothing")).AsInteger(), 42);
    EXPECT_EQ(q->FieldByName(QStringLiteral("Total")).DataType(), FieldType::Currency);
    EXPECT_EQ(q->FieldByName(QStringLiteral("Total")).AsCurrency(), rtl::Currency::FromRaw(123456));
    EXPECT_EQ(q->FieldByName(QStringLiteral("Latest")).DataType(), FieldType::DateTime);
    EXPECT_EQ(rtl::DateTimeToISO(q->FieldByName(QStringLiteral("Latest")).AsDateTime()), QStringLiteral("2024-03-01T10:30:00.000"));
    // The count of 1 also explains Total: the sum covers one row, so it equals that row's amount,
    // 12.3456.
    EXPECT_EQ(q->FieldByName(QStringLiteral("Seen")).AsInteger(), 1);
}

TEST_F(EngineFixes, SelectAliasTakesAnyIdentifier)
{
    // Nothing and Order are SQL keywords used as names, the second in brackets that do not become
    // part of the field name. The equals sign in 'a = b' sits inside a literal and must not be
    // taken for an alias.
    auto q = Open(QStringLiteral("select Nothing = 1, [Order] = 2, Value = 'a = b', Plain = isnull(null, 3)"));
    EXPECT_EQ(q->FieldNames(), (QStringList{"Nothing", "Order", "Value", "Plain"}));
    EXPECT_EQ(q->Fields(0).AsInteger(), 1);
    EXPECT_EQ(q->Fields(1).AsInteger(), 2);
    EXPECT_EQ(q->Fields(2).AsString(), QStringLiteral("a = b"));
    EXPECT_EQ(q->Fields(3).AsInteger(), 3);
}

TEST_F(EngineFixes, ClientCreateTableGetsTheSchemaRewrites)
{
    // Created without a schema prefix but used as dbo.Gadget afterwards, so both spellings must
    // lead to the same table.
    Db().ExecSQL(QStringLiteral("CREATE TABLE Gadget (GadgetID INTEGER PRIMARY KEY, Code NVARCHAR(20) UNIQUE, "
                                "Notes NVARCHAR(MAX), Raw VARBINARY(MAX))"));
    Db().ExecSQL(QStringLiteral("insert into dbo.Gadget (Code, Notes) values ('Abc', 'long')"));
    // The row was stored as 'Abc'; finding it by 'aBC' shows that the column compares without
    // regard to case.
    EXPECT_EQ(Db().ExecSQLScalar(QStringLiteral("select count(*) from dbo.Gadget where Code = 'aBC'")).toInt(), 1);
    auto q = Open(QStringLiteral("select * from dbo.Gadget"));
    // The length decides the field type: NVARCHAR(MAX) becomes WideMemo, while NVARCHAR(20) stays
    // WideString.
    EXPECT_EQ(q->FieldByName(QStringLiteral("Notes")).DataType(), FieldType::WideMemo);
    EXPECT_EQ(q->FieldByName(QStringLiteral("Raw")).DataType(), FieldType::Blob);
    EXPECT_EQ(q->FieldByName(QStringLiteral("Code")).DataType(), FieldType::WideString);

    // A trigger body's statements stay inside the CREATE TRIGGER.
    Db().ExecSQL(QStringLiteral("create trigger dbo.trGadget before insert on Gadget when NEW.Code = 'no' begin "
                                "select raise(abort, 'refused; by test'); select case when 1 = 1 then 1 end; end"));
    // The trigger text holds a semicolon inside a string and an end that closes only the case.
    // Cutting the statement at either would break the trigger. Its abort must reach the client as
    // an exception and leave the row count at 1.
    EXPECT_THROW(Db().ExecSQL(QStringLiteral("insert into dbo.Gadget (Code) values ('no')")), db::EDatabaseError);
    EXPECT_EQ(Db().ExecSQLScalar(QStringLiteral("select count(*) from dbo.Gadget")).toInt(), 1);
}

// Cached inserts write only non-NULL fields: rows with different fields use
// different statements; a failing row names its statement.
TEST_F(EngineFixes, CachedInsertsWithVaryingFieldsAndAFailingRow)
{
    // The default on Notes makes an omitted field visible: the row then reads 'none', whereas an
    // explicit NULL would stay NULL.
    Db().ExecSQL(QStringLiteral("CREATE TABLE Gadget (GadgetID INTEGER PRIMARY KEY, Code NVARCHAR(20) UNIQUE, "
                                "Notes NVARCHAR(MAX) DEFAULT 'none', Price MONEY, Seen DATETIME)"));
    db::Query q;
    q.SetConnectionName(QStringLiteral("DRMQ"));
    // No row has ID -1, so the query delivers the columns with an empty result, and the rows added
    // below are the only ones in it.
    q.SetSQL(QStringLiteral("select * from dbo.Gadget where GadgetID = -1"));
    q.GetUpdateOptions().UpdateTableName = QStringLiteral("dbo.Gadget");
    q.SetCachedUpdates(true);
    q.Open();
    // An invalid variant as notes leaves the field NULL, so that row's INSERT has no Notes column.
    // Price and Seen are the same in each row: raw 25000 is 2.5.
    auto add = [&](const QString& code, const QVariant& notes) {
        q.Append();
        q.FieldByName(QStringLiteral("Code")).SetAsString(code);
        q.FieldByName(QStringLiteral("Notes")).SetValue(notes);
        q.FieldByName(QStringLiteral("Price")).SetAsCurrency(rtl::Currency::FromRaw(25000));
        q.FieldByName(QStringLiteral("Seen")).SetAsDateTime(rtl::EncodeDateTime(2024, 5, 6, 7, 8, 9, 10));
        q.Post();
    };
    add(QStringLiteral("a"), {});
    add(QStringLiteral("b"), QStringLiteral("b's"));
    add(QStringLiteral("c"), {});
    // The three inserts are applied inside one transaction and committed in the database before
    // CommitUpdates is called on the query.
    Db().StartTransaction();
    EXPECT_EQ(q.ApplyUpdates(), 3);
    Db().Commit();
    q.CommitUpdates();
    // Joining with || gives NULL as soon as one part is NULL, and group_concat leaves such rows
    // out. Rows a and c therefore appear only because the default filled their Notes. The quote in
    // b's shows that values survive unchanged.
    EXPECT_EQ(Db().ExecSQLScalar(QStringLiteral("select group_concat(Code || ':' || Notes || ':' || Price || ':' || Seen, ' ') "
                                                "from dbo.Gadget")).toString(),
              QStringLiteral("a:none:2.5:2024-05-06T07:08:09.010 b:b's:2.5:2024-05-06T07:08:09.010 "
                             "c:none:2.5:2024-05-06T07:08:09.010"));
    // The key was assigned by the database and never set here, so the insert must have brought it
    // back into the cached row.
    q.Last();
    EXPECT_EQ(q.FieldByName(QStringLiteral("GadgetID")).AsInteger(),
              Db().ExecSQLScalar(QStringLiteral("select GadgetID from dbo.Gadget where Code = 'c'")).toInt());

    // Edit and delete run prepared too.
    q.First();
    q.Edit();
    q.FieldByName(QStringLiteral("Notes")).SetAsString(QStringLiteral("edited"));
    q.Post();
    q.Next();
    q.Delete();
    // Code is UNIQUE and compares without case, so 'A' clashes with the stored 'a'.
    add(QStringLiteral("A"), {});   // the same code without regard to case
    try {
        q.ApplyUpdates();
        FAIL() << "the duplicate code was written";
    } catch (const db::EDatabaseError& e) {
        // The statement in the error lists just the fields that had a value: GadgetID and Notes
        // were NULL and are absent, which identifies the inserted row as the failing one.
        EXPECT_TRUE(e.CommandText().startsWith(QStringLiteral("INSERT INTO dbo.Gadget ([Code], [Price], [Seen]) VALUES"))) << e.CommandText().toStdString();
    }
    // The refused insert stays pending. This time no transaction was started, so the edit of a and
    // the delete of b, made before it, remain in the table.
    EXPECT_TRUE(q.UpdatesPending());
    EXPECT_EQ(Db().ExecSQLScalar(QStringLiteral("select Notes from dbo.Gadget where Code = 'a'")).toString(), QStringLiteral("edited"));
    EXPECT_EQ(Db().ExecSQLScalar(QStringLiteral("select count(*) from dbo.Gadget where Code = 'b'")).toInt(), 0);
}

} // namespace
