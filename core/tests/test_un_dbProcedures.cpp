/*
 * Runs the dbproc helpers against a small dbo.Item table and a few procedures that the fixture
 * registers itself. Values are written through a helper, sent to the database or an echo
 * procedure, and read back, so a check sees what was really stored or received, including whether
 * it was NULL. Other tests follow a dataset through refreshing, listing and saving via a
 * procedure, and look at its cursor, its open state and its controls afterwards. SetUp has to run
 * first, since it creates the table and registers the procedures.
 */
#include "dbproc_fixture.h"
#include "core/domain/un_Exceptions.h"
#include "core/lists/un_IDStringList.h"
#include "core/lists/un_ItemList.h"
#include "platform/data/Variants.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/StringList.h"

namespace {

using db::FieldType;

db::ColumnDesc EchoColumn(const QString& name, FieldType type)
{
    db::ColumnDesc c;
    c.Name = name;
    c.Type = type;
    return c;
}

// Test procedures, registered once per process.
void RegisterDbprocTestProcedures()
{
    // SetUp calls this for each test, but the registrations outlast a test, so the flag lets only
    // the first call through.
    static bool done = false;
    if (done)
        return;
    done = true;
    // Echoes its argument with its null state.
    for (auto [name, type] : {std::pair{"dbo.spTestDbprocEchoInt", FieldType::Integer},
                              std::pair{"dbo.spTestDbprocEchoText", FieldType::WideString},
                              std::pair{"dbo.spTestDbprocEchoBit", FieldType::Boolean},
                              std::pair{"dbo.spTestDbprocEchoDate", FieldType::DateTime}}) {
        // A structured binding cannot be captured by a lambda before C++20, hence the plain copy.
        const FieldType t = type;
        dbengine::RegisterProcedure(QString::fromLatin1(name), {dbengine::InOpt(QStringLiteral("@Value"), t)},
                                    [t](dbengine::ProcContext& c) {
                                        // One row comes back with the value in its declared type
                                        // and a separate null flag, so that a NULL can be told
                                        // from 0, false or empty text.
                                        db::RowStore& rs = c.AddResultSet(
                                            {EchoColumn(QStringLiteral("Value"), t),
                                             EchoColumn(QStringLiteral("WasNull"), FieldType::Boolean)});
                                        const int row = rs.AppendRow();
                                        rs.SetValue(row, 0, c.Arg(QStringLiteral("@Value")));
                                        rs.SetValue(row, 1, c.IsNull(QStringLiteral("@Value")));
                                    });
    }
    // Saves an item: inserts when @ID is NULL, else updates; hands back the ID.
    dbengine::RegisterProcedure(
        QStringLiteral("dbo.spTestDbprocSaveItem"),
        {dbengine::InOut(QStringLiteral("@ID"), FieldType::Integer),
         dbengine::In(QStringLiteral("@Name"), FieldType::WideString, 50)},
        [](dbengine::ProcContext& c) {
            if (c.IsNull(QStringLiteral("@ID"))) {
                // The statement's :Name is filled from the procedure's own @Name argument.
                c.Exec(QStringLiteral("insert into dbo.Item (Name) values (:Name)"));
                c.SetOutput(QStringLiteral("@ID"), int(c.LastIdentity()));
            } else {
                c.Exec(QStringLiteral("update dbo.Item set Name = :Name where ID = :ID"));
                // Returned unchanged, so a caller may copy @ID back without knowing which branch
                // ran.
                c.SetOutput(QStringLiteral("@ID"), c.ArgInt(QStringLiteral("@ID")));
            }
        });
}

class DbprocTest : public DbprocDatabaseTest {
protected:
    void SetUp() override
    {
        DbprocDatabaseTest::SetUp();
        RegisterDbprocTestProcedures();
        Main->ExecSQL(QStringLiteral("create table dbo.Item (ID INTEGER PRIMARY KEY, Name NVARCHAR(50))"));
    }
    // Names restart at "Item 1" on each call while the IDs go on counting: after AddItems(10),
    // AddItems(1) adds a second "Item 1" with ID 11.
    void AddItems(int n)
    {
        for (int i = 1; i <= n; ++i)
            Main->ExecSQL(QStringLiteral("insert into dbo.Item (Name) values (:Name)"), {QStringLiteral("Item %1").arg(i)});
    }
};

// A dataset class that is neither a query nor a stored procedure.
class TestMemTable : public db::DataSet {
public:
    QString ClassName() const override { return QStringLiteral("TFDMemTable"); }

protected:
    void Execute(db::CommandResult&) override {}
};

// ---- fields

struct FieldCase {
    const char* What;
    const char* Column;
    std::function<void(db::Field&)> Write;
    // Whether the database must hold NULL after Post, checked apart from what the reading helpers
    // return.
    bool StoredNull;
    // Runs twice for each case: on the record just posted and again after the table is read anew.
    std::function<void(const db::Field&)> CheckRead;
};

TEST_F(DbprocTest, FieldWritesFollowTheNullConventions)
{
    // Offers a column for each kind of storage the cases write to; a case fills its own column and
    // the ID, and the others stay unset.
    Main->ExecSQL(QStringLiteral("create table dbo.NullRow (ID INTEGER PRIMARY KEY, RefID INT, Name NVARCHAR(50), "
                                 "Flag BIT, IntFlag INT, Notes NTEXT, Data BLOB, Stamp DATETIME)"));
    const rtl::TDateTime stamp = rtl::EncodeDate(2024, 3, 5) + rtl::EncodeTime(10, 30, 0, 0);
    const std::vector<FieldCase> cases = {
        {"ID -1 is NULL", "RefID", [](db::Field& f) { dbproc::SetDBFieldValue(f, -1); }, true,
         [](const db::Field& f) { EXPECT_EQ(dbproc::GetDBIntFieldValue(f), -1); }},
        {"an ID is kept", "RefID", [](db::Field& f) { dbproc::SetDBFieldValue(f, 7); }, false,
         [](const db::Field& f) { EXPECT_EQ(dbproc::GetDBIntFieldValue(f), 7); }},
        {"blank text is NULL", "Name", [](db::Field& f) { dbproc::SetDBFieldValue(f, "   "); }, true,
         [](const db::Field& f) { EXPECT_TRUE(f.IsNull()); }},
        {"text is kept untrimmed", "Name", [](db::Field& f) { dbproc::SetDBFieldValue(f, QStringLiteral(" a ")); }, false,
         [](const db::Field& f) { EXPECT_EQ(f.AsString(), QStringLiteral(" a ")); }},
        {"true into an integer is 1", "IntFlag", [](db::Field& f) { dbproc::SetDBFieldValue(f, true); }, false,
         [](const db::Field& f) {
             // 1 in an INT column stands for true, and the boolean reader accepts it although the
             // column is not a bit.
             EXPECT_EQ(f.AsInteger(), 1);
             EXPECT_TRUE(dbproc::GetDBBooleanFieldValue(f));
         }},
        {"false into a bit", "Flag", [](db::Field& f) { dbproc::SetDBFieldValue(f, false); }, false,
         [](const db::Field& f) {
             EXPECT_FALSE(dbproc::GetDBBooleanFieldValue(f));
             // A TNullBoolean is -1 for NULL, 0 for false and 1 for true, so a stored false must
             // give 0 and not -1.
             EXPECT_EQ(int(dbproc::GetDbFieldAsNullBoolean(f)), 0);
         }},
        {"null boolean -1 is NULL", "Flag", [](db::Field& f) { dbproc::SetDbFieldAsNullBoolean(f, TNullBoolean(-1)); },
         true,
         [](const db::Field& f) {
             EXPECT_EQ(int(dbproc::GetDbFieldAsNullBoolean(f)), -1);
             // A plain boolean has no third state; NULL becomes false here, and the null boolean
             // above keeps the difference.
             EXPECT_FALSE(dbproc::GetDBFieldAsBoolean(f));
         }},
        {"null boolean 1 is true", "Flag", [](db::Field& f) { dbproc::SetDbFieldAsNullBoolean(f, TNullBoolean(1)); },
         false,
         [](const db::Field& f) {
             EXPECT_EQ(int(dbproc::GetDbFieldAsNullBoolean(f)), 1);
             EXPECT_TRUE(dbproc::GetDBFieldAsBoolean(f));
         }},
        {"memo text gets CR LF after every line", "Notes",
         [](db::Field& f) { dbproc::SetDBFieldValue(f, QStringLiteral("a\nb")); }, false,
         [](const db::Field& f) { EXPECT_EQ(dbproc::GetDBBobFieldValueAsString(f), QStringLiteral("a\r\nb\r\n")); }},
        {"empty memo is NULL", "Notes", [](db::Field& f) { dbproc::SetDBMemoNullableFieldValue(f, QString()); }, true,
         [](const db::Field& f) { EXPECT_EQ(dbproc::GetDBMemoFieldValue(f), QString()); }},
        {"text into a BLOB", "Data", [](db::Field& f) { dbproc::SetDBMemoFieldValue(f, QStringLiteral("x")); }, false,
         [](const db::Field& f) { EXPECT_EQ(dbproc::GetDBMemoFieldValue(f), QStringLiteral("x\r\n")); }},
        {"null date", "Stamp", [](db::Field& f) { dbproc::SetDbFieldAsNullDateTime(f, CreateNullDateTime()); }, true,
         [](const db::Field& f) {
             EXPECT_FALSE(dbproc::GetDbFieldAsNullableDateTime(f).HasValue());
             EXPECT_EQ(dbproc::GetDBDateTimeFieldAsCompactString(f), QString());
         }},
        {"date through the bound nullable date", "Stamp",
         [stamp](db::Field& f) { dbproc::GetDbFieldAsNullDateTime(f)->SetDateTime(false, stamp); }, false,
         [](const db::Field& f) {
             EXPECT_EQ(dbproc::GetDBDateTimeFieldAsCompactString(f), QStringLiteral("2024/03/05 10:30"));
             // Starts out null, so a false GetIsNull afterwards must come from the field's value.
             const INullDateTimePtr ndt = CreateNullDateTime();
             dbproc::SetNullDateTimeFromDbField(ndt, f);
             EXPECT_FALSE(ndt->GetIsNull());
         }},
    };
    auto q = Q(QStringLiteral("select * from dbo.NullRow"));
    // Names the table to which the appended rows are written.
    q->GetUpdateOptions().UpdateTableName = QStringLiteral("dbo.NullRow");
    dbproc::RefreshIt(*q, false);
    // Raised before each use, so the first case gets ID 1. The second loop counts the same way and
    // thereby finds each case's row again.
    int id = 0;
    for (const FieldCase& c : cases) {
        SCOPED_TRACE(c.What);
        ++id;
        q->Append();
        q->FieldByName(QStringLiteral("ID")).SetAsInteger(id);
        db::Field& f = q->FieldByName(QString::fromLatin1(c.Column));
        c.Write(f);
        q->Post();
        // Asks the database itself instead of the dataset. The ID picks one row, so the count is 1
        // for a stored NULL and 0 for a value.
        EXPECT_EQ(Scalar(QStringLiteral("select count(*) from dbo.NullRow where ID = :ID and %1 is null")
                             .arg(QString::fromLatin1(c.Column)),
                         {id})
                      .toInt(),
                  c.StoredNull ? 1 : 0);
        c.CheckRead(f);
    }
    // The same rows read back from the database.
    dbproc::RefreshIt(*q, false);
    id = 0;
    for (const FieldCase& c : cases) {
        SCOPED_TRACE(c.What);
        // An assertion, because after a failed Locate the reads would examine some other case's
        // row.
        ASSERT_TRUE(q->Locate(QStringLiteral("ID"), ++id));
        c.CheckRead(q->FieldByName(QString::fromLatin1(c.Column)));
    }
    // Name is an NVARCHAR, not a memo or BLOB, and the BLOB reader refuses such a field instead of
    // converting it.
    EXPECT_THROW(dbproc::GetDBBobFieldValueAsString(q->FieldByName(QStringLiteral("Name"))), rtl::EInvalidCast);
}

TEST_F(DbprocTest, DefaultFormattingOfFields)
{
    Main->ExecSQL(QStringLiteral("create table dbo.Formats (ID INT, Amount MONEY, Flag BIT, Noon DATETIME, "
                                 "Midnight DATETIME, Secs DATETIME, Missing INT, Txt NVARCHAR(10))"));
    // Secs is seven seconds past noon, so it alone needs seconds in its text; Midnight has no time
    // part and is shown as a bare date.
    Main->ExecSQL(QStringLiteral("insert into dbo.Formats values (1234567, 1234.5, 1, '2024-03-05 12:00:00', "
                                 "'2024-03-05 00:00:00', '2024-03-05 12:00:07', null, 'abc')"));
    auto q = Q(QStringLiteral("select * from dbo.Formats"));
    dbproc::RefreshIt(*q, false);
    const std::vector<std::pair<const char*, const char*>> expected = {
        {"ID", "1,234,567"}, {"Amount", "1,234.50"}, {"Flag", "Yes"}, {"Noon", "2024/03/05 12:00"},
        {"Midnight", "2024/03/05"}, {"Secs", "2024/03/05 12:00:07"}, {"Missing", ""}, {"Txt", "abc"},
    };
    for (const auto& [field, text] : expected)
        EXPECT_EQ(dbproc::GetDefaultFormatedFieldAsString(q->FieldByName(QString::fromLatin1(field))),
                  QString::fromLatin1(text))
            << field;
    // The mask alone decides the format: 1234.5 gets three decimals and no thousands separator,
    // unlike the default "1,234.50".
    EXPECT_EQ(dbproc::GetDBFloatFieldAsString(QStringLiteral("0.000"), q->FieldByName(QStringLiteral("Amount"))),
              QStringLiteral("1234.500"));
    EXPECT_EQ(dbproc::GetDBDateTimeFieldAsString(q->FieldByName(QStringLiteral("Noon")), QStringLiteral("dd/mm/yyyy")),
              QStringLiteral("05/03/2024"));
    EXPECT_TRUE(dbproc::IsNumericColumn(&q->FieldByName(QStringLiteral("Amount"))));
    EXPECT_FALSE(dbproc::IsNumericColumn(&q->FieldByName(QStringLiteral("Txt"))));
    // A null pointer counts as not numeric, so callers need no null check of their own.
    EXPECT_FALSE(dbproc::IsNumericColumn(nullptr));
}

// ---- parameters

struct ParamCase {
    const char* What;
    const char* Proc;
    std::function<void(db::Param&)> Write;
    QVariant Expected;   // invalid = NULL
};

// Parameters treat text differently from fields: three spaces and even empty text are sent as they
// are, while a blank field value is stored as NULL. The -1 and "both" cases do become NULL.
TEST_F(DbprocTest, ParameterWritesFollowTheNullConventions)
{
    const rtl::TDateTime day = rtl::EncodeDate(2024, 3, 5);
    INullDateTimePtr setDate = CreateNullDateTime();
    setDate->SetDateTime(false, day);
    const std::vector<ParamCase> cases = {
        {"ID -1", "dbo.spTestDbprocEchoInt", [](db::Param& p) { dbproc::SetDbParamValue(p, -1); }, {}},
        {"ID 5", "dbo.spTestDbprocEchoInt", [](db::Param& p) { dbproc::SetDBIntParamValue(p, 5); }, 5},
        {"three spaces stay", "dbo.spTestDbprocEchoText", [](db::Param& p) { dbproc::SetDbParamValue(p, "   "); },
         QStringLiteral("   ")},
        {"empty text stays", "dbo.spTestDbprocEchoText",
         [](db::Param& p) { dbproc::SetVarcharMaxParam(p, QString()); }, QStringLiteral("")},
        {"yes", "dbo.spTestDbprocEchoBit", [](db::Param& p) { dbproc::SetDbParamValue(p, TOrvoYesNoBoth::ynbYes); }, true},
        {"no", "dbo.spTestDbprocEchoBit", [](db::Param& p) { dbproc::SetDbParamValue(p, TOrvoYesNoBoth::ynbNo); }, false},
        {"both", "dbo.spTestDbprocEchoBit", [](db::Param& p) { dbproc::SetDbParamValue(p, TOrvoYesNoBoth::ynbBoth); }, {}},
        {"null boolean -1", "dbo.spTestDbprocEchoBit", [](db::Param& p) { dbproc::SetDbParamValue(p, TNullBoolean(-1)); }, {}},
        {"null boolean 0", "dbo.spTestDbprocEchoBit", [](db::Param& p) { dbproc::SetDbParamValue(p, TNullBoolean(0)); }, false},
        {"null boolean 1", "dbo.spTestDbprocEchoBit", [](db::Param& p) { dbproc::SetDbParamValue(p, TNullBoolean(1)); }, true},
        {"yes-no-none null", "dbo.spTestDbprocEchoBit",
         [](db::Param& p) { dbproc::SetDbParamValue(p, TOrvoYesNoNone::Null_); }, {}},
        {"yes-no-none true", "dbo.spTestDbprocEchoBit",
         [](db::Param& p) { dbproc::SetDbParamValue(p, TOrvoYesNoNone::True_); }, true},
        {"missing date", "dbo.spTestDbprocEchoDate",
         [](db::Param& p) { dbproc::SetDbParamValue(p, INullDateTimePtr()); }, {}},
        {"null date", "dbo.spTestDbprocEchoDate",
         [](db::Param& p) { dbproc::SetDBParamNullDateTimeValue(p, CreateNullDateTime()); }, {}},
        {"date", "dbo.spTestDbprocEchoDate", [setDate](db::Param& p) { dbproc::SetDbParamValue(p, setDate); },
         QVariant::fromValue(day)},
    };
    for (const ParamCase& c : cases) {
        SCOPED_TRACE(c.What);
        db::StoredProc sp(Main);
        sp.SetStoredProcName(QString::fromLatin1(c.Proc));
        sp.Prepare();
        db::Param& p = sp.ParamByName(QStringLiteral("@Value"));
        // A leftover value. If a helper skipped the write instead of clearing the parameter, the
        // procedure would not receive NULL and the case would fail.
        p.SetValue(QStringLiteral("stale"));
        c.Write(p);
        dbproc::RefreshIt(sp, false);
        const db::Field& value = sp.FieldByName(QStringLiteral("Value"));
        // The flag is computed inside the procedure, so it tells what arrived there. An invalid
        // Expected means that NULL is due.
        EXPECT_EQ(sp.FieldByName(QStringLiteral("WasNull")).AsBoolean(), !c.Expected.isValid());
        if (c.Expected.isValid()) {
            EXPECT_TRUE(db::VarSame(value.Value(), c.Expected)) << qPrintable(value.AsString());
        }
    }
}

TEST_F(DbprocTest, ParameterReadsAndInvalidValues)
{
    // A bare parameter list: these reads and writes need no procedure or connection.
    db::Params ps;
    db::Param& p = ps.Add(QStringLiteral("@P"));
    // Never assigned, so it is NULL, and each reader gives its own sign for that: -1, ynbBoth, -1
    // and a null date.
    EXPECT_EQ(dbproc::GetDBIntParamValue(p), -1);
    EXPECT_EQ(dbproc::GetDbParamAsYesNoBoth(p), TOrvoYesNoBoth::ynbBoth);
    EXPECT_EQ(int(dbproc::GetDbParamAsNullBoolean(p)), -1);
    INullDateTimePtr ndt = CreateNullDateTime();
    // Given a date first, so the null found afterwards shows that the read cleared it.
    ndt->SetDateTime(false, rtl::TDateTime(1.0));
    dbproc::GetDBParamNullDateTimeValue(p, ndt);
    EXPECT_TRUE(ndt->GetIsNull());
    p.SetValue(true);
    EXPECT_EQ(dbproc::GetDbParamAsYesNoBoth(p), TOrvoYesNoBoth::ynbYes);
    EXPECT_EQ(int(dbproc::GetDbParamAsNullBoolean(p)), 1);
    // The number 0 reads as No and as the integer 0, so it stays apart from NULL, which gives -1.
    p.SetValue(0);
    EXPECT_EQ(dbproc::GetDbParamAsYesNoBoth(p), TOrvoYesNoBoth::ynbNo);
    EXPECT_EQ(dbproc::GetDBIntParamValue(p), 0);

    // Returns empty text when nothing is thrown, so a missing exception fails the comparison with
    // the expected message.
    auto message = [&](const std::function<void()>& f) {
        try {
            f();
        } catch (const EOrvoException& e) {
            return e.Message();
        }
        return QString();
    };
    EXPECT_EQ(message([&] { dbproc::SetDbParamValue(p, TNullBoolean(2)); }),
              QStringLiteral("dbproc.SetDbParamValue: invalid Value (TNullBoolean)"));
    EXPECT_EQ(message([&] { dbproc::SetDbParamValue(p, static_cast<TOrvoYesNoBoth>(7)); }),
              QStringLiteral("dbproc.SetDbParamValue: invalid Value (TOrvoYesNoBoth)"));
}

// ---- rerunning

TEST_F(DbprocTest, RefreshItReturnsToTheRecordWhileItExists)
{
    AddItems(10);
    auto q = Q(QStringLiteral("select * from dbo.Item order by ID"));
    dbproc::RefreshIt(*q, false);
    q->SetRecNo(7);
    AddItems(1);
    // Record 7 still exists, so the cursor returns to it although the row count has grown from 10
    // to 11.
    dbproc::RefreshIt(*q, true);
    EXPECT_EQ(q->RecNo(), 7);
    EXPECT_EQ(q->RecordCount(), 11);
    dbproc::RefreshIt(*q, false);
    EXPECT_EQ(q->RecNo(), 1);

    q->SetRecNo(7);
    // Removes the row under the cursor. With record 7 gone, the refresh falls back to the first of
    // the five remaining rows instead of failing.
    Main->ExecSQL(QStringLiteral("delete from dbo.Item where ID > 5"));
    dbproc::RefreshIt(*q, true);
    EXPECT_EQ(q->RecordCount(), 5);
    EXPECT_EQ(q->RecNo(), 1);
    // RefreshIt leaves no field marked as required or read-only, not even the primary key ID.
    for (int i = 0; i < q->FieldCount(); ++i) {
        EXPECT_FALSE(q->Fields(i).Required);
        EXPECT_FALSE(q->Fields(i).ReadOnly);
    }
    EXPECT_FALSE(q->ControlsDisabled());
}

TEST_F(DbprocTest, RefreshItExecutesCommandsWithoutRowsAndRefusesOtherDataSets)
{
    // An insert returns no rows, so there is nothing to open: the command runs once and the
    // dataset stays closed.
    auto q = Q(QStringLiteral("insert into dbo.Item (Name) values (:Name)"));
    q->ParamByName(QStringLiteral("Name")).SetValue(QStringLiteral("via refresh"));
    dbproc::RefreshIt(*q, true);
    EXPECT_FALSE(q->Active());
    EXPECT_EQ(Count(QStringLiteral("dbo.Item")), 1);

    TestMemTable mem;
    try {
        dbproc::RefreshIt(mem, false);
        FAIL();
    } catch (const EOrvoException& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("dbproc.RefreshIt, invalid class of TDataSet: TFDMemTable"));
    }

    // Database errors pass unchanged and leave the controls enabled.
    auto bad = Q(QStringLiteral("exec dbo.spTestDbprocNoSuchProc"));
    EXPECT_THROW(dbproc::RefreshIt(*bad, false), db::EDatabaseError);
    EXPECT_FALSE(bad->ControlsDisabled());
}

// ---- SQL on the main connection

TEST_F(DbprocTest, TooManyValuesAreRefusedBeforeAnythingRuns)
{
    const QString insert = QStringLiteral("insert into dbo.Item (Name) values (:Name)");
    auto message = [](const std::function<void()>& f) {
        try {
            f();
        } catch (const EOrvoException& e) {
            return e.Message();
        }
        return QString();
    };
    // The statement has one placeholder, :Name, and two values are offered.
    const QString expected = QStringLiteral("max 1 params allowed but 2 supplied");
    EXPECT_EQ(message([&] { dbproc::QueryDatabase(insert, {QStringLiteral("a"), 2}, {}); }), expected);
    EXPECT_EQ(message([&] { dbproc::ExecSQL(insert, {QStringLiteral("a"), 2}); }), expected);
    EXPECT_EQ(message([&] { dbproc::QueryDatabaseToVariantArray(insert, {QStringLiteral("a"), 2}); }), expected);
    EXPECT_EQ(Count(QStringLiteral("dbo.Item")), 0);

    EXPECT_EQ(dbproc::ExecSQL(insert, {QStringLiteral("one")}), 1);
    EXPECT_EQ(Count(QStringLiteral("dbo.Item")), 1);
}

TEST_F(DbprocTest, QueriesHandEveryRowAndCloseTheirDataSets)
{
    AddItems(3);
    QStringList seen;
    // The handler is called for each row in query order; IDs 2 and 3 match, so two names arrive.
    dbproc::QueryDatabase(QStringLiteral("select Name from dbo.Item where ID >= :ID order by ID"), {2},
                          [&](db::DataSet& ds) { seen << ds.FieldByName(QStringLiteral("Name")).AsString(); });
    EXPECT_EQ(seen, (QStringList{QStringLiteral("Item 2"), QStringLiteral("Item 3")}));

    rtl::TStringList strings;
    // Already in the list, so a count of 3 instead of 4 shows that the helper clears it first.
    strings.Add(QStringLiteral("old"));
    dbproc::QueryDataBaseIdentityAndDescriptionsToStrings(QStringLiteral("select ID, Name from dbo.Item order by ID"),
                                                          strings);
    ASSERT_EQ(strings.Count(), 3);
    EXPECT_EQ(strings[2], QStringLiteral("Item 3"));
    EXPECT_EQ(strings.ObjectAsInt(2), 3);

    // The array is indexed by column and then by row: rs[0][2] is the ID of the third row,
    // rs[1][0] the Name of the first.
    TResultset rs = dbproc::QueryDatabaseToVariantArray(QStringLiteral("select ID, Name from dbo.Item order by ID"), {});
    ASSERT_EQ(rs.size(), 2);
    ASSERT_EQ(rs[1].size(), 3);
    EXPECT_EQ(rs[0][2].toInt(), 3);
    EXPECT_EQ(rs[1][0].toString(), QStringLiteral("Item 1"));

    auto empty = Q(QStringLiteral("select ID, Name from dbo.Item where ID = :ID"));
    TResultset none;
    dbproc::GetResultset(*empty, {-5}, none);
    // No row matches -5, but both columns are present, each empty, so callers can index a column
    // without checking for rows.
    ASSERT_EQ(none.size(), 2);
    EXPECT_TRUE(none[0].isEmpty());
    EXPECT_FALSE(empty->Active());
}

TEST_F(DbprocTest, IdAndItemListsFromDataSets)
{
    AddItems(3);
    auto q = Q(QStringLiteral("select ID, Name from dbo.Item order by ID desc"));
    TOrvoIDStringList ids;
    // Column 1 gives the description and column 0 the ID; the descending query puts ID 3 first and
    // the list keeps that order.
    dbproc::GetIDListFromDB(ids, *q, 1, 0);
    ASSERT_EQ(ids.Count(), 3);
    EXPECT_EQ(ids.GetObjectID(0), 3);
    EXPECT_EQ(ids.GetDescriptionValue(0), QStringLiteral("Item 3"));
    EXPECT_FALSE(q->Active());
    // By name: the closed dataset still knows its fields.
    dbproc::GetIDListFromDB(ids, *q, QStringLiteral("Name"), QStringLiteral("ID"));
    EXPECT_EQ(ids.Count(), 3);

    dbproc::RefreshIt(*q, false);
    // The cursor stands on the last row, yet all three are collected, so the helper must begin at
    // the first row by itself.
    q->Last();
    TOrvoItemList items;
    dbproc::GetItemListFromDB(items, *q, QStringLiteral("Name"), QStringLiteral("ID"));
    ASSERT_EQ(items.Count(), 3);
    EXPECT_EQ(items.GetItem(2)->GetID(), 1);
    EXPECT_EQ(items.GetItem(2)->GetDescription(), QStringLiteral("Item 1"));
    EXPECT_FALSE(items.GetItem(0)->GetSelected());
    // It was open before the call and stays open, whereas the closed dataset above was closed
    // again.
    EXPECT_TRUE(q->Active());
}

// ---- chainable accessors and saving through a procedure

TEST_F(DbprocTest, ChainedParametersAndExec)
{
    db::StoredProc sp(Main);
    sp.SetStoredProcName(QStringLiteral("dbo.spTestDbprocSaveItem"));
    // Each call returns something callable, which makes the chain possible. "Name" finds the
    // parameter @Name, and $EXEC is no parameter but runs the procedure, so it must come after the
    // values. The NULL @ID makes it insert.
    dbproc::PutParam(sp)(QStringLiteral("@ID"), QVariant())(QStringLiteral("Name"), QStringLiteral("chained"))(
        QStringLiteral("$EXEC"), QVariant());
    QVariant id;
    dbproc::GetParam(sp)(QStringLiteral("@ID"), id);
    EXPECT_EQ(id.toInt(), 1);
    EXPECT_EQ(Scalar(QStringLiteral("select Name from dbo.Item where ID = 1")).toString(), QStringLiteral("chained"));

    db::Params loose;
    loose.Add(QStringLiteral("X"));
    // A bare list has no procedure behind it to run; an unknown name raises the dataset error
    // instead.
    EXPECT_THROW(dbproc::PutParam(loose)(QStringLiteral("$Exec"), QVariant()), EOrvoException);
    EXPECT_THROW(dbproc::PutParam(loose)(QStringLiteral("Missing"), 1), db::EDataSetError);

    auto q = Q(QStringLiteral("select * from dbo.Item"));
    dbproc::RefreshIt(*q, false);
    q->Edit();
    dbproc::PutFieldValue(*q)(QStringLiteral("Name"), QStringLiteral("edited"));
    QVariant name;
    dbproc::GetFieldToVar(*q)(QStringLiteral("Name"), name);
    EXPECT_EQ(name.toString(), QStringLiteral("edited"));
}

TEST_F(DbprocTest, SaveDataSetViaStoredProcWritesRowsAndTakesTheNewId)
{
    AddItems(1);
    auto q = Q(QStringLiteral("select ID, Name from dbo.Item where ID = :ID"));
    // Matches no row, so the dataset opens empty but with its columns.
    q->ParamByName(QStringLiteral("ID")).SetValue(-1);
    // Post then only keeps the change in the dataset; ApplyUpdates later hands each changed record
    // to OnUpdateRecord.
    q->SetCachedUpdates(true);
    db::StoredProc sp(Main);
    sp.SetStoredProcName(QStringLiteral("dbo.spTestDbprocSaveItem"));
    q->OnUpdateRecord = [&](db::DataSet& ds, db::UpdateRequest request, db::UpdateAction& action) {
        dbproc::SaveDataSetViaStoredProc(ds, sp, request, QStringLiteral("ID"), QStringLiteral("@ID"),
                                         QStringLiteral("customer"));
        // Tells the dataset that the record has been written, so it sends no statement of its own.
        action = db::UpdateAction::Applied;
    };
    dbproc::RefreshIt(*q, false);
    q->Append();
    q->FieldByName(QStringLiteral("Name")).SetAsString(QStringLiteral("new one"));
    q->Post();
    dbproc::DoInTransaction(*Main, [&] {
        q->ApplyUpdates();
        q->CommitUpdates();
    });
    // AddItems took ID 1, so the procedure assigned 2, and its @ID output was put back into the
    // record.
    EXPECT_EQ(q->FieldByName(QStringLiteral("ID")).AsInteger(), 2);
    EXPECT_EQ(Scalar(QStringLiteral("select Name from dbo.Item where ID = 2")).toString(), QStringLiteral("new one"));

    // The record now carries ID 2, so this save takes the update branch. Had the ID not come back,
    // a third row would appear.
    q->Edit();
    q->FieldByName(QStringLiteral("Name")).SetAsString(QStringLiteral("renamed"));
    q->Post();
    q->ApplyUpdates();
    q->CommitUpdates();
    EXPECT_EQ(Scalar(QStringLiteral("select Name from dbo.Item where ID = 2")).toString(), QStringLiteral("renamed"));
    EXPECT_EQ(Count(QStringLiteral("dbo.Item")), 2);

    try {
        dbproc::SaveDataSetViaStoredProc(*q, sp, db::UpdateRequest::Delete, QStringLiteral("ID"),
                                         QStringLiteral("@ID"), QStringLiteral("customer"));
        FAIL();
    } catch (const EOrvoException& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("A customer may not be deleted."));
    }
}

TEST_F(DbprocTest, CopyFieldsToParamsByNameCopiesInputsIncludingNull)
{
    auto q = Q(QStringLiteral("select ID = cast(null as int), Name = 'n'"));
    dbproc::RefreshIt(*q, false);
    db::Params ps;
    // Holds 9 beforehand, so the NULL found later shows that an empty field overwrites an old
    // value.
    ps.Add(QStringLiteral("@ID"), FieldType::Integer, db::ParamDirection::InputOutput).SetValue(9);
    ps.Add(QStringLiteral("@Name"), FieldType::WideString);
    // The query has no field Other; the copy still succeeds, because output parameters are passed
    // over.
    ps.Add(QStringLiteral("@Other"), FieldType::Integer, db::ParamDirection::Output);
    dbproc::CopyFieldsToParamsByName(ps, *q);
    EXPECT_TRUE(ps[0].IsNull());
    EXPECT_EQ(ps[1].AsString(), QStringLiteral("n"));
    // Added without a direction and counted as an input, so a field of that name is required.
    ps.Add(QStringLiteral("@Missing"));
    EXPECT_THROW(dbproc::CopyFieldsToParamsByName(ps, *q), db::EDataSetError);
}

// ---- the separate connection

TEST_F(DbprocTest, DefaultsReadOverASeparateConnection)
{
    // Other suites may have registered the full schema for every new database.
    Main->ExecSQL(QStringLiteral("drop table if exists dbo.Defaults"));
    Main->ExecSQL(QStringLiteral("create table dbo.Defaults (Description NVARCHAR(100), Value NVARCHAR(100))"));
    Main->ExecSQL(QStringLiteral("insert into dbo.Defaults values ('MaxRows', '250')"));
    EXPECT_EQ(dbproc::GetDefaultValueUsingADO(QStringLiteral("MaxRows"), QStringLiteral("1")), QStringLiteral("250"));
    EXPECT_EQ(dbproc::GetDefaultValueUsingADO(QStringLiteral("Nope"), QStringLiteral("1")), QStringLiteral("1"));
    // A hostile description is only a value.
    EXPECT_EQ(dbproc::GetDefaultValueUsingADO(QStringLiteral("x' or 1=1 --"), QStringLiteral("d")), QStringLiteral("d"));

    int spidSeen = 0;
    // @@spid identifies a session. It must differ from that of Main, which proves that the helper
    // does not share Main's connection; 0 would mean that the handler never ran.
    dbproc::QueryDatabaseUsingADO(QStringLiteral("select spid = @@spid"), {},
                                  [&](db::DataSet& ds) { spidSeen = ds.Fields(0).AsInteger(); });
    EXPECT_NE(spidSeen, 0);
    EXPECT_NE(spidSeen, Scalar(QStringLiteral("select spid = @@spid")).toInt());
}

} // namespace
