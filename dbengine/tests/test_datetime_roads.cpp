// A date-time read one way on every road: a procedure's parameter, a bound
// or literal value of plain SQL, a record save, a cast, a comparison and
// SQLite's own tool with the engine's extension. The forms the server's
// datetime takes in a us_english session are stored in one form, the rest
// and every value that is no date-time refused with the same message; date
// arithmetic and functions of a date-time column give the server's answers.
#include "testing/FreshDatabase.h"
#include "testing/SqlRefusal.h"
#include "testing/SqliteTool.h"
#include "testing/QtPrint.h"
#include "dbengine/EngineApi.h"
#include "dbengine/EmbeddedDriver.h"
#include "platform/data/DataSet.h"
#include "platform/data/DatabaseError.h"
#include "platform/rtl/DateTime.h"
#include <QDateTime>
#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <sqlite3.h>
#include <cmath>
#include <limits>

namespace {

// Sends one value down many routes into a DATETIME column, or past one in a cast or comparison,
// and demands the same Answer each time: the stored text, or an error code with its message. The
// DateTimeRoads fixture gives each test a fresh database with dbo.Dated, and its helpers turn each
// route into an Answer. Write, RecordSave, Compared and ToolWrite empty the table first, so cases
// do not lean on each other. Two tests at the end stand outside the fixture: one builds an older
// file by hand, the other holds two databases open at once.
const QString NotADate = QStringLiteral("Conversion failed when converting date and/or time from character string.");
// For a text that reads as a date but lies before 1753, such as 1752-12-31. It comes with code
// 242, while a text that is no date at all gives 241.
const QString TextRange = QStringLiteral("The conversion of a nvarchar data type to a datetime data type resulted in an out-of-range value.");
// The same range rule and the same code 242, met by a bound date-time value instead of a text:
// 1752-12-31 gives this message as a TDateTime and TextRange as a string.
const QString BoundRange = QStringLiteral("The conversion of a datetime2 data type to a datetime data type resulted in an out-of-range value.");
// For bound values that name no date-time at all: NaN, the infinities, day counts out of range and
// invalid Qt dates. It comes with code 0.
const QString NoDateTime = QStringLiteral("Datetime field overflow");
const QString DateOverflow = QStringLiteral("Arithmetic overflow error converting expression to data type datetime.");

// SetUp calls this before each test of the fixture, so it has to stand being called again: when
// BeginModule answers false, nothing is registered.
void RegisterRoadProcedures()
{
    using namespace dbengine;
    if (!BeginModule(QStringLiteral("datetimeroads")))
        return;
    // The value passes the declared DateTime type of @DT on its way to the insert, which is what
    // sets this road apart from a plain bound insert.
    RegisterProcedure(QStringLiteral("dbo.spDatedSave"), {In("@DT", db::FieldType::DateTime)}, [](ProcContext& c) {
        c.Exec(QStringLiteral("insert into dbo.Dated (DT) values (@DT)"));
    });
}

// What a road gave: the stored text (or "NULL"), else the refusal.
struct Answer {
    // Empty in an expected refusal. Stored() also gives an empty text for an empty table, so a
    // refused write matches only when it left no row behind.
    QString Stored;
    // Zero on success, but also for the NoDateTime refusal, so an empty Message and not a zero
    // Code is the sign of success.
    int Code = 0;
    QString Message;
    // Compares all three members: the right message with the wrong code, or with a row left
    // behind, is still a mismatch.
    bool operator==(const Answer&) const = default;
};

// GoogleTest finds this by argument-dependent lookup and uses it when a comparison fails, so the
// log shows the stored text or the code and message instead of raw bytes.
void PrintTo(const Answer& a, std::ostream* os)
{
    *os << (a.Message.isEmpty() ? a.Stored.toStdString() : std::to_string(a.Code) + " " + a.Message.toStdString());
}

class DateTimeRoads : public ::testing::Test {
protected:
    // The ASSERT leaves SetUp before an invalid folder is used. Note is there so that a statement
    // can set DT together with another column.
    void SetUp() override
    {
        ASSERT_TRUE(FDir.isValid());
        RegisterRoadProcedures();
        FDb = std::make_unique<orvotest::ScopedFreshDatabase>(FDir.path());
        Db().ExecSQL(QStringLiteral("create table dbo.Dated (ID INTEGER PRIMARY KEY, DT DATETIME, Note VARCHAR(20))"));
    }
    // Lets go of the database before the temporary folder that holds its file is removed.
    void TearDown() override { FDb.reset(); }
    db::Connection& Db() { return FDb->Session(); }
    // The tool opens the database by path, so this must name the very file the session works on.
    QString File() const { return QDir(FDir.path()).filePath(FDb->DatabaseName() + QLatin1String(".db")); }
    // The session stays connected to the file while the tool works on it. A write transaction left
    // open in the session would lock the tool's writes out.
    orvotest::SqliteToolRun Tool(const QString& sql)
    {
        return orvotest::RunSqliteTool(QStringLiteral(ORVO_SQLITE_EXTENSION_FILE), File(), sql);
    }
    // Puts all rows in one text, so an extra row shows up as a second value. A null is spelled
    // NULL because group_concat would skip it, and an empty table gives an empty text.
    QString Stored() { return Db().ExecSQLScalar(QStringLiteral("select group_concat(ifnull(DT, 'NULL'), ',') from dbo.Dated")).toString(); }
    // Adds SQLite's storage class, so a date kept as a number cannot pass for the text form. The
    // inner select fixes the row order. A null DT makes the joined value null, and group_concat
    // drops that row.
    QString StoredWithType()
    {
        return Db()
            .ExecSQLScalar(QStringLiteral("select group_concat(DT || '|' || typeof(DT), ',') from (select DT from dbo.Dated order by ID)"))
            .toString();
    }
    // A write: what it stored, or its refusal (and nothing stored).
    Answer Write(const QString& sql, const QVariantList& values = {})
    {
        Db().ExecSQL(QStringLiteral("delete from dbo.Dated"));
        const auto [code, message] = orvotest::SqlRefusal(Db(), sql, values);
        // The table is read after a refusal too. Refused() expects an empty text here, so a
        // statement that reports an error but keeps a row fails the comparison.
        if (!message.isEmpty())
            return {Stored(), code, message};
        return {Stored(), 0, {}};
    }
    Answer Scalar(const QString& sql, const QVariantList& values = {})
    {
        try {
            const QVariant v = Db().ExecSQLScalar(sql, values);
            // A result that arrives as a date-time value is written in the ISO form the column
            // stores, so Stores() can state the expected answer for both kinds of result.
            if (v.metaType() == QMetaType::fromType<rtl::TDateTime>())
                return {rtl::DateTimeToISO(v.value<rtl::TDateTime>()), 0, {}};
            return {v.toString(), 0, {}};
        } catch (const db::EDatabaseError& e) {
            return {QString(), e.ErrorCode(), e.Message()};
        }
    }
    // The dataset's generated INSERT.
    Answer RecordSave(const QVariant& v)
    {
        Db().ExecSQL(QStringLiteral("delete from dbo.Dated"));
        db::Query q;
        q.SetConnection(&Db());
        q.SetSQL(QStringLiteral("select ID, DT from dbo.Dated"));
        // The generated INSERT takes its table from here. Cached updates are not switched on, so
        // Post sends the record at once and the refusal surfaces there.
        q.GetUpdateOptions().UpdateTableName = QStringLiteral("dbo.Dated");
        q.Open();
        q.Append();
        if (v.metaType() == QMetaType::fromType<rtl::TDateTime>())
            q.FieldByName(QStringLiteral("DT")).SetAsDateTime(v.value<rtl::TDateTime>());
        else
            q.FieldByName(QStringLiteral("DT")).SetValue(v);
        // Only Post is guarded. An error thrown while the field is being set would leave this
        // helper and fail the test instead of counting as the road's answer.
        try {
            q.Post();
        } catch (const db::EDatabaseError& e) {
            // The refused record stays in the window's hands.
            EXPECT_EQ(q.State(), db::DataSetState::Insert);
            return {Stored(), e.ErrorCode(), e.Message()};
        }
        return {Stored(), 0, {}};
    }
    // The row compared with the value: found when it names the stored date-time.
    Answer Compared(const Answer& expected, const QString& where, const QVariantList& values = {})
    {
        Db().ExecSQL(QStringLiteral("delete from dbo.Dated"));
        // A value expected to be refused has no stored form, so a plain valid date stands in the
        // row. The comparison then has a row to work on, and the error can come only from the
        // value compared with it.
        Db().ExecSQL(QStringLiteral("insert into dbo.Dated (DT) values (:V)"),
                     {expected.Message.isEmpty() ? expected.Stored : QStringLiteral("2000-01-01")});
        const Answer found = Scalar(QStringLiteral("select count(*) from dbo.Dated where ") + where, values);
        if (!found.Message.isEmpty())
            return {QString(), found.Code, found.Message};
        // One matching row hands back the expected text, so a hit equals the case's own Answer.
        // Any other count turns into not found, which equals no stored date.
        return {found.Stored == QLatin1String("1") ? expected.Stored : QStringLiteral("not found"), 0, {}};
    }
    // The literal is pasted between quotes, so it must contain none itself. The delete comes first
    // in the same run, which leaves the select with just the new row to print.
    Answer ToolWrite(const QString& literal)
    {
        const auto run = Tool(QStringLiteral("delete from Dated; insert into Dated (DT) values ('%1'); select DT from Dated;").arg(literal));
        // The tool gives no error number of the engine's, so 241 or 242 is chosen here from the
        // message found in its output. Any other failure keeps the whole error text under code -1.
        if (run.Exit != 0) {
            // The tool prints the server's message inside its own words.
            for (const QString& m : {NotADate, TextRange})
                if (run.Err.contains(m))
                    return {QString(), m == NotADate ? 241 : 242, m};
            return {QString(), -1, run.Err};
        }
        return {run.Out, 0, {}};
    }

    // Declared before FDb, so it is destroyed after it: the folder outlives the database inside
    // it.
    QTemporaryDir FDir;
    std::unique_ptr<orvotest::ScopedFreshDatabase> FDb;
};

Answer Stores(const char* text) { return {QString::fromLatin1(text), 0, {}}; }
// Leaves Stored empty, so it claims two things at once: this error, and nothing written.
Answer Refused(int code, const QString& message) { return {QString(), code, message}; }

TEST_F(DateTimeRoads, EachTextFormAndEachValueThatIsNoDateGivesTheSameAnswerOnEveryRoad)
{
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    // The type of Value decides which roads a case takes: a QString also runs as a literal and
    // through the tool, and a TDateTime also as a record save. Two-digit years turn at 50, so
    // 1/5/24 is 2024 and 1/5/50 is 1950. After a period .5 is half a second, .500, but after a
    // colon :5 is five thousandths, .005. The day count 2958466 is one past 9999-12-31.
    const struct { const char* Name; QVariant Value; Answer Expected; } cases[] = {
        {"yyyy-MM-dd", QStringLiteral("2024-01-05"), Stores("2024-01-05T00:00:00.000")},
        {"yyyy-M-d", QStringLiteral("2024-1-5"), Stores("2024-01-05T00:00:00.000")},
        {"yyyy/MM/dd", QStringLiteral("2024/01/05"), Stores("2024-01-05T00:00:00.000")},
        {"yyyy.MM.dd", QStringLiteral("2024.01.05"), Stores("2024-01-05T00:00:00.000")},
        {"yyyyMMdd", QStringLiteral("20240105"), Stores("2024-01-05T00:00:00.000")},
        {"MM/dd/yyyy", QStringLiteral("01/05/2024"), Stores("2024-01-05T00:00:00.000")},
        {"M/d/yyyy", QStringLiteral("1/5/2024"), Stores("2024-01-05T00:00:00.000")},
        {"MM-dd-yyyy", QStringLiteral("01-05-2024"), Stores("2024-01-05T00:00:00.000")},
        {"MM.dd.yyyy", QStringLiteral("01.05.2024"), Stores("2024-01-05T00:00:00.000")},
        {"M/d/yy", QStringLiteral("1/5/24"), Stores("2024-01-05T00:00:00.000")},
        {"M/d/yy before 1950", QStringLiteral("1/5/50"), Stores("1950-01-05T00:00:00.000")},
        {"Mon d yyyy", QStringLiteral("Jan 5 2024"), Stores("2024-01-05T00:00:00.000")},
        {"Month d, yyyy", QStringLiteral("January 5, 2024"), Stores("2024-01-05T00:00:00.000")},
        {"d Mon yyyy", QStringLiteral("5 jan 2024"), Stores("2024-01-05T00:00:00.000")},
        {"blanks around", QStringLiteral("  2024-01-05  "), Stores("2024-01-05T00:00:00.000")},
        {"ISO with T", QStringLiteral("2024-01-05T10:30:00"), Stores("2024-01-05T10:30:00.000")},
        {"tenths after a period", QStringLiteral("2024-01-05 10:30:15.5"), Stores("2024-01-05T10:30:15.500")},
        {"thousandths after a colon", QStringLiteral("2024-01-05 10:30:15:5"), Stores("2024-01-05T10:30:15.005")},
        {"PM", QStringLiteral("1/5/2024 2:30 PM"), Stores("2024-01-05T14:30:00.000")},
        {"12 AM", QStringLiteral("Jan 5 2024 12:00AM"), Stores("2024-01-05T00:00:00.000")},
        {"yyyyMMdd HH:mm", QStringLiteral("20240105 10:30"), Stores("2024-01-05T10:30:00.000")},
        {"a time alone", QStringLiteral("10:30"), Stores("1900-01-01T10:30:00.000")},
        {"the stored form", QStringLiteral("2024-01-05T10:30:00.250"), Stores("2024-01-05T10:30:00.250")},
        {"empty", QString(QLatin1String("")), Refused(241, NotADate)},
        {"blank", QStringLiteral("   "), Refused(241, NotADate)},
        {"a word", QStringLiteral("tomorrow"), Refused(241, NotADate)},
        {"no such day", QStringLiteral("2024-02-30"), Refused(241, NotADate)},
        {"day-month order", QStringLiteral("13/05/2024"), Refused(241, NotADate)},
        {"four decimals", QStringLiteral("2024-01-05 10:30:15.1234"), Refused(241, NotADate)},
        {"hour 25", QStringLiteral("2024-01-05 25:00"), Refused(241, NotADate)},
        {"13 PM", QStringLiteral("2024-01-05 13:00 PM"), Refused(241, NotADate)},
        {"T after slashes", QStringLiteral("2024/01/05T10:30:00"), Refused(241, NotADate)},
        {"before 1753", QStringLiteral("1752-12-31"), Refused(242, TextRange)},
        {"date-time", QVariant::fromValue(rtl::EncodeDateTime(2024, 1, 5, 10, 30, 0, 0)), Stores("2024-01-05T10:30:00.000")},
        {"date-time before 1899", QVariant::fromValue(rtl::EncodeDateTime(1850, 3, 4, 6, 0, 0, 0)), Stores("1850-03-04T06:00:00.000")},
        {"QDateTime", QDateTime(QDate(2024, 1, 5), QTime(10, 30)), Stores("2024-01-05T10:30:00.000")},
        {"QDate", QDate(2024, 1, 5), Stores("2024-01-05T00:00:00.000")},
        {"date-time before 1753", QVariant::fromValue(rtl::EncodeDate(1752, 12, 31)), Refused(242, BoundRange)},
        {"NaN", QVariant::fromValue(rtl::TDateTime(nan)), Refused(0, NoDateTime)},
        {"infinity", QVariant::fromValue(rtl::TDateTime(inf)), Refused(0, NoDateTime)},
        {"minus infinity", QVariant::fromValue(rtl::TDateTime(-inf)), Refused(0, NoDateTime)},
        {"1e300", QVariant::fromValue(rtl::TDateTime(1e300)), Refused(0, NoDateTime)},
        {"past 9999", QVariant::fromValue(rtl::TDateTime(2958466.0)), Refused(0, NoDateTime)},
        {"invalid QDateTime", QDateTime(QDate(2024, 2, 30), QTime(9, 0)), Refused(0, NoDateTime)},
        {"invalid QDate", QDate(2024, 2, 30), Refused(0, NoDateTime)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // Separates the texts, which can be written into SQL as literals, from typed values, which
        // can only be bound.
        const bool text = c.Value.metaType().id() == QMetaType::QString;
        const Answer& want = c.Expected;
        EXPECT_EQ(Write(QStringLiteral("exec dbo.spDatedSave @DT = :D"), {c.Value}), want) << "procedure parameter";
        EXPECT_EQ(Write(QStringLiteral("insert into dbo.Dated (DT) values (:D)"), {c.Value}), want) << "bound insert";
        Db().ExecSQL(QStringLiteral("delete from dbo.Dated"));
        // An update needs a row to act on. It starts as null, so a date found there afterwards can
        // come only from the update.
        Db().ExecSQL(QStringLiteral("insert into dbo.Dated (DT) values (null)"));
        const auto update = orvotest::SqlRefusal(Db(), QStringLiteral("update dbo.Dated set DT = :D"), {c.Value});
        // A refused update puts the fixed text NULL on both sides, so code and message decide that
        // case; a successful one is judged by the text in the table.
        EXPECT_EQ((Answer{update.second.isEmpty() ? Stored() : QStringLiteral("NULL"), update.first, update.second}),
                  (Answer{want.Message.isEmpty() ? want.Stored : QStringLiteral("NULL"), want.Code, want.Message}))
            << "bound update";
        // The concatenation makes the result a text, so the comparison sees the form the cast
        // produced and not a date-time value formatted by Scalar.
        const Answer cast = Scalar(QStringLiteral("select cast(:D as datetime) || ''"), {c.Value});
        EXPECT_EQ(cast, want.Message.isEmpty() ? want : Refused(want.Code, want.Message)) << "cast";
        // Compared, an empty text is the server's 1900-01-01 (only a write refuses it).
        const bool blank = text && c.Value.toString().trimmed().isEmpty();
        // A blank text is refused on a write, so Compared puts 2000-01-01 in the row. Read as
        // 1900-01-01 the blank does not match it, and the answer is not found with no error.
        const Answer compared = blank ? Stores("not found") : want.Message.isEmpty() ? want : Refused(want.Code, want.Message);
        EXPECT_EQ(Compared(want, QStringLiteral("DT = :D"), {c.Value}), compared) << "bound comparison";
        if (!text) {
            // The Qt date types skip the record save, which is tried with TDateTime values and
            // with no others.
            if (c.Value.metaType() == QMetaType::fromType<rtl::TDateTime>()) {
                EXPECT_EQ(RecordSave(c.Value), want) << "record save";
            }
            continue;
        }
        // Goes into the SQL between quotes from here on, so a text added to the cases must not
        // hold a quote.
        const QString literal = c.Value.toString();
        EXPECT_EQ(Write(QStringLiteral("insert into dbo.Dated (DT) values ('%1')").arg(literal)), want) << "literal insert";
        EXPECT_EQ(Scalar(QStringLiteral("select cast('%1' as datetime) || ''").arg(literal)),
                  want.Message.isEmpty() ? want : Refused(want.Code, want.Message))
            << "literal cast";
        EXPECT_EQ(Compared(want, QStringLiteral("DT = '%1'").arg(literal)), compared) << "literal comparison";
        // An all-digit text reaches the tool's check as the number the column's numeric affinity made of it.
        const bool digits = QRegularExpression(QStringLiteral("^\\d+$")).match(literal).hasMatch();
        // For 20240105 the check sees the number 20240105, far more days than a datetime can hold,
        // so the overflow message comes back. ToolWrite does not look for that message and returns
        // it whole with code -1. The text 20240105 10:30 has a blank and colon, so it is still
        // read as a date.
        EXPECT_EQ(ToolWrite(literal), digits ? Refused(-1, QStringLiteral("Error: stepping, ") + DateOverflow)
                                             : want.Message.isEmpty() ? want : Refused(want.Code, want.Message))
            << "the sqlite3 tool";
    }
    // A null stays null.
    EXPECT_EQ(Write(QStringLiteral("exec dbo.spDatedSave @DT = :D"), {QVariant()}), Stores("NULL"));
    EXPECT_EQ(Write(QStringLiteral("insert into dbo.Dated (DT) values (:D)"), {QVariant()}), Stores("NULL"));
}

// Every statement that writes a date-time stores the one form, whichever way it names the table and gives the value.
TEST_F(DateTimeRoads, EveryRoadThatWritesADateTimeStoresTheOneForm)
{
    // Every statement below writes 9:00 on 5 January 2024 in some accepted spelling, so one
    // expected text serves nearly all of them. The part after the bar is the storage class.
    const char* const stored = "2024-01-05T09:00:00.000|text";
    // The spellings matter less here than the shapes of the statements: quoted names, an alias, a
    // select or union as the source, replace, upsert, a common table expression and a column list
    // in set. In each, the engine has to find out which value lands in DT.
    const struct { const char* Sql; const char* Stored; } writes[] = {
        {R"(insert into dbo."Dated" (DT) values ('2024-1-5 9:00'))", stored},
        {R"(insert into "dbo"."Dated" ("DT") values ('1/5/2024 9:00'))", stored},
        {R"(update "Dated" set "DT" = '2024/1/5 9:00')", stored},
        {"update dbo.Dated as d set DT = 'Jan 5 2024 9:00AM'", stored},
        {"insert into dbo.Dated (DT) select '2024-1-5 9:00'", stored},
        {"insert into dbo.Dated (DT) select '2024-1-5 9:00' union all select '1/5/2024 9:00'", "2024-01-05T09:00:00.000|text,2024-01-05T09:00:00.000|text"},
        {"replace into dbo.Dated (ID, DT) values (1, '2024-1-5 9:00')", stored},
        {"insert or replace into dbo.Dated (ID, DT) values (1, '2024-1-5 9:00')", stored},
        {"insert into dbo.Dated (ID, DT) values (1, '2024-1-5 9:00') on conflict (ID) do update set DT = '01/05/2024 09:00'", stored},
        {"with v as (select '2024-1-5 9:00' as d) update dbo.Dated set DT = (select d from v)", stored},
        {"with v (d) as (select '2024-1-5 9:00') insert into dbo.Dated (DT) select d from v", stored},
        {"update dbo.Dated set (DT) = ('2024-1-5 9:00')", stored},
        {"update dbo.Dated set (Note, DT) = ('x', '2024-1-5 9:00')", stored},
    };
    for (const auto& w : writes) {
        SCOPED_TRACE(w.Sql);
        // Updates and upserts find a row to change; inserts an empty table.
        Db().ExecSQL(QStringLiteral("delete from dbo.Dated"));
        const QString sql = QString::fromLatin1(w.Sql);
        // The test is on the word itself, so it also catches the upsert's do update. Row 1 then
        // makes its insert collide, and the conflict branch is the one that runs. The replace
        // statements do not match and meet an empty table.
        if (sql.contains(QLatin1String("update")))
            Db().ExecSQL(QStringLiteral("insert into dbo.Dated (ID, DT) values (1, '2024-01-01')"));
        Db().ExecSQL(QString::fromLatin1(w.Sql));
        EXPECT_EQ(StoredWithType(), QString::fromLatin1(w.Stored));
    }
    // SQLite's own tool with the extension.
    for (const char* sql : {"delete from Dated; insert into Dated (DT) values ('2024-1-5 9:00')",
                            "delete from Dated; insert into Dated (ID, DT) values (1, '2024-01-01'); update Dated set DT = '1/5/2024 9:00'",
                            "delete from Dated; insert into Dated (DT) select 'Jan 5 2024 9:00AM'",
                            "delete from Dated; insert into Dated (ID, DT) values (1, '2024-01-01'); "
                            "insert into Dated (ID, DT) values (1, '2024-01-02') on conflict (ID) do update set DT = '2024.01.05 09:00'"}) {
        SCOPED_TRACE(sql);
        const auto run = Tool(QString::fromLatin1(sql));
        EXPECT_EQ(run.Exit, 0) << run.Err.toStdString();
        // The tool wrote the file and the session reads it back. Just one row is expected, so an
        // upsert that added a row instead of changing row 1 would fail.
        EXPECT_EQ(StoredWithType(), QString::fromLatin1(stored));
    }
}

// The same roads convert a number as its column's type takes it: a non-zero number into a bit
// is 1, a fraction into an int is cut, a decimal is rounded to its scale.
TEST_F(DateTimeRoads, EveryRoadThatWritesANumberConvertsItAsTheColumnsType)
{
    Db().ExecSQL(QStringLiteral("create table dbo.Counted (ID INTEGER PRIMARY KEY, Done BIT, Qty INT, Share DECIMAL(6, 2))"));
    // The values 5, 1.5 and 1.239 become 1 in the bit, 1 in the int and 1.24 at two decimals.
    const char* const once = "1|1|1.24";
    // In the union the second row, 7, 2.5 and 2.5, becomes 1, 2 and 2.5, so the conversion has to
    // reach each branch. The except case reads the table just emptied, so nothing is taken away
    // from its one row.
    const struct { const char* Sql; const char* Stored; } writes[] = {
        {R"(insert into dbo."Counted" (Done, Qty, Share) values (5, 1.5, 1.239))", once},
        {R"(insert into "dbo"."Counted" ("Done", "Qty", "Share") values (5, 1.5, 1.239))", once},
        {R"(update "Counted" set "Done" = 5, "Qty" = 1.5, "Share" = 1.239)", once},
        {"update dbo.Counted as c set Done = 5, Qty = 1.5, Share = 1.239", once},
        {"insert into dbo.Counted (Done, Qty, Share) select 5, 1.5, 1.239", once},
        {"insert into dbo.Counted (Done, Qty, Share) select 5 as Done, 1.5 as [Qty], 1.239 as \"Share\"", once},
        {"insert into dbo.Counted (Done, Qty, Share) select 5, 1.5, 1.239 union all select 7, 2.5, 2.5", "1|1|1.24,1|2|2.5"},
        {"insert into dbo.Counted (Done, Qty, Share) select 5, 1.5, 1.239 except select Done, Qty, Share from dbo.Counted", once},
        {"replace into dbo.Counted (ID, Done, Qty, Share) values (1, 5, 1.5, 1.239)", once},
        {"insert or replace into dbo.Counted (ID, Done, Qty, Share) values (1, 5, 1.5, 1.239)", once},
        {"insert into dbo.Counted (ID, Done) values (1, 0) on conflict (ID) do update set Done = 5, Qty = 1.5, Share = 1.239", once},
        {"with v as (select 5 as d) update dbo.Counted set Done = (select d from v), Qty = 1.5, Share = 1.239", once},
        {"with v (d) as (select 5) insert into dbo.Counted (Done, Qty, Share) select d, 1.5, 1.239 from v", once},
        {"update dbo.Counted set (Done, Qty, Share) = (5, 1.5, 1.239)", once},
    };
    for (const auto& w : writes) {
        SCOPED_TRACE(w.Sql);
        Db().ExecSQL(QStringLiteral("delete from dbo.Counted"));
        const QString sql = QString::fromLatin1(w.Sql);
        // The row starts with zeros, which none of the expected values equal, so a column the
        // statement failed to set shows up. For the upsert it also provides the collision on ID 1.
        if (sql.contains(QLatin1String("update")))
            Db().ExecSQL(QStringLiteral("insert into dbo.Counted (ID, Done, Qty, Share) values (1, 0, 0, 0)"));
        Db().ExecSQL(sql);
        // A null in any of the three columns would make the joined text null and drop the row, so
        // each statement has to end with all three filled.
        EXPECT_EQ(Db().ExecSQLScalar(QStringLiteral("select group_concat(Done || '|' || Qty || '|' || Share, ',') "
                                                    "from (select * from dbo.Counted order by ID)"))
                      .toString(),
                  QString::fromLatin1(w.Stored));
    }
}

// Each case starts from 10:00 on 18 July 2024. Adding counts in days, so 0.5 gives 22:00, and a
// month added to 31 January stops at 29 February. The function datediff counts boundaries crossed,
// not time elapsed: one minute over New Year is 1 year, and Saturday 13 July to Sunday 14 July is
// 1 week.
TEST_F(DateTimeRoads, DateArithmeticAndFunctionsGiveTheServersAnswerOrNameWhatTheyRefuse)
{
    const struct { const char* Sql; Answer Expected; } cases[] = {
        {"update dbo.Dated set DT = DT + 1", Stores("2024-07-19T10:00:00.000")},
        {"update dbo.Dated set DT = DT - 1", Stores("2024-07-17T10:00:00.000")},
        {"update dbo.Dated set DT = DT + 0.5", Stores("2024-07-18T22:00:00.000")},
        {"update dbo.Dated set DT = DT + 2 * 3", Stores("2024-07-24T10:00:00.000")},
        {"update dbo.Dated set DT = DT + 1 - 3", Stores("2024-07-16T10:00:00.000")},
        {"update dbo.Dated set DT = DT + :N", Stores("2024-07-28T10:00:00.000")},
        {"update dbo.Dated set DT = dateadd(day, 1, DT)", Stores("2024-07-19T10:00:00.000")},
        {"update dbo.Dated set DT = dateadd(hh, -11, DT)", Stores("2024-07-17T23:00:00.000")},
        {"update dbo.Dated set DT = dateadd(month, 1, '2024-01-31')", Stores("2024-02-29T00:00:00.000")},
        {"update dbo.Dated set DT = dateadd(yy, 1, DT)", Stores("2025-07-18T10:00:00.000")},
        {"update dbo.Dated set DT = DT + 3000000", Refused(8115, QStringLiteral("Arithmetic overflow error converting expression to data type datetime."))},
        {"update dbo.Dated set DT = dateadd(year, 8000, DT)", Refused(517, QStringLiteral("Adding a value to a 'datetime' column caused an overflow."))},
        {"select dateadd(fortnight, 1, DT) from dbo.Dated", Refused(155, QStringLiteral("'fortnight' is not a recognized dateadd option."))},
        {"select datediff(fortnight, DT, DT) from dbo.Dated", Refused(155, QStringLiteral("'fortnight' is not a recognized datediff option."))},
        {"select DT * 2 from dbo.Dated", Refused(8117, QStringLiteral("Operand data type datetime is invalid for multiply operator."))},
        {"select DT / 2 from dbo.Dated", Refused(8117, QStringLiteral("Operand data type datetime is invalid for divide operator."))},
        {"select DT - DT from dbo.Dated",
         Refused(402, QStringLiteral("The data types datetime and datetime are incompatible in the subtract operator."))},
        {"select DT + 1 from dbo.Dated", Stores("2024-07-19T10:00:00.000")},
        {"select datediff(day, '2024-07-01', DT) from dbo.Dated", Stores("17")},
        {"select datediff(month, '2023-12-31', DT) from dbo.Dated", Stores("7")},
        {"select datediff(year, '2023-12-31 23:59', '2024-01-01')", Stores("1")},
        {"select datediff(hour, DT, '2024-07-19') from dbo.Dated", Stores("14")},
        {"select datediff(week, '2024-07-13', '2024-07-14')", Stores("1")},
        {"select datediff(dd, DT, DT + 3) from dbo.Dated", Stores("3")},
        {"select convert(varchar(10), DT, 120) from dbo.Dated", Stores("2024-07-18")},
        {"select convert(varchar(19), DT, 120) from dbo.Dated", Stores("2024-07-18 10:00:00")},
        {"select convert(varchar, DT, 103) from dbo.Dated", Stores("18/07/2024")},
        {"select convert(varchar(20), DT) from dbo.Dated", Stores("Jul 18 2024 10:00AM")},
        {"select convert(char(8), dateadd(day, 1, DT), 112) from dbo.Dated", Stores("20240719")},
        {"select convert(varchar(10), DT, 999) from dbo.Dated",
         Refused(281, QStringLiteral("999 is not a valid style number when converting from datetime to a character string."))},
        {"select convert(datetime, '18/07/2024', 103) || ''", Stores("2024-07-18T00:00:00.000")},
        {"select count(*) from dbo.Dated where convert(datetime, '07/18/2024 10:00') = DT", Stores("1")},
        {"select count(*) from dbo.Dated where dateadd(day, 1, DT) = '2024-07-19 10:00'", Stores("1")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Sql);
        Db().ExecSQL(QStringLiteral("delete from dbo.Dated"));
        Db().ExecSQL(QStringLiteral("insert into dbo.Dated (ID, DT) values (1, '2024-07-18T10:00:00.000')"));
        const QString sql = QString::fromLatin1(c.Sql);
        // Only the statement with :N gets a value. Ten days bound to it move 18 July to 28 July.
        const QVariantList values = sql.contains(QLatin1String(":N")) ? QVariantList{10} : QVariantList{};
        if (sql.startsWith(QLatin1String("update"))) {
            const auto [code, message] = orvotest::SqlRefusal(Db(), sql, values);
            EXPECT_EQ((Answer{message.isEmpty() ? Stored() : QString(), code, message}), c.Expected);
            // On a refusal the Answer above leaves the table out, so the starting row is checked
            // here: a failed update must not have changed it.
            if (!message.isEmpty()) {
                EXPECT_EQ(Stored(), "2024-07-18T10:00:00.000");
            }
        } else {
            EXPECT_EQ(Scalar(sql, values), c.Expected);
        }
    }
}

// A date-time column inside isnull, coalesce or "+ 0" compares as a date-time, not as its text.
TEST_F(DateTimeRoads, ADateTimeColumnInsideAFunctionComparesAsTheServerCompares)
{
    // Row 1 is at midnight, row 2 is null and row 3 has a time of day. Compared as texts, the
    // stored 2024-07-01T00:00:00.000 would not equal 2024-07-01, so row 1 is found only when both
    // sides are read as date-times.
    Db().ExecSQL(QStringLiteral("insert into dbo.Dated (ID, DT) values (1, '2024-07-01'), (2, null), (3, '2024-07-02 09:30')"));
    // Ids lists the matching rows in order. For DT - 1 >= '2024-07-01', row 3 becomes 1 July 09:30
    // and passes, row 1 becomes 30 June and fails, and the null in row 2 matches nothing.
    const struct { const char* Where; const char* Ids; } cases[] = {
        {"isnull(DT, '2099-01-01') = '2024-07-01'", "1"},
        {"isnull(DT, '2099-01-01') = '2099-01-01'", "2"},
        {"isnull(DT, '2099-01-01') > '2024-07-01'", "2,3"},
        {"isnull(DT, '1/1/2099') in ('2024-07-01', '2099-01-01')", "1,2"},
        {"coalesce(DT, '2099-01-01') < '2024-07-02'", "1"},
        {"coalesce(null, DT) = '7/2/2024 9:30'", "3"},
        {"ifnull(DT, '1900-01-01') < '2024-07-02'", "1,2"},
        {"DT + 0 = '2024-07-01'", "1"},
        {"DT + 0 between '2024-07-01' and '2024-07-02 10:00'", "1,3"},
        {"DT - 1 >= '2024-07-01'", "3"},
        {"DT = '7/1/2024'", "1"},
        {"DT = 'Jul 2 2024 9:30AM'", "3"},
        {"DT between '6/30/2024' and '7/1/2024 23:59'", "1"},
        {"DT in ('7/1/2024', '2024.07.02 09:30')", "1,3"},
        {"'2024-07-02 09:30' = DT", "3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Where);
        // The inner select orders the ids before they are joined, so the expected list does not
        // depend on how the rows are scanned.
        const Answer ids = Scalar(QStringLiteral("select group_concat(ID) from (select ID from dbo.Dated where %1 order by ID)")
                                      .arg(QString::fromLatin1(c.Where)));
        EXPECT_EQ(ids, Stores(c.Ids));
    }
    // The null counts as the year 2099 and comes first in descending order. Sorted as a text,
    // 1/1/2099 would fall behind the values that start with 2024, and row 2 would come last.
    EXPECT_EQ(Scalar(QStringLiteral("select group_concat(ID) from (select ID from dbo.Dated order by isnull(DT, '1/1/2099') desc)")),
              Stores("2,3,1"));
    // An empty text compared with one is the server's 1900-01-01.
    EXPECT_EQ(Scalar(QStringLiteral("select group_concat(ID) from dbo.Dated where DT > ''")), Stores("1,3"));
    // A text that is no date, compared with one, is refused as the server refuses it.
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from dbo.Dated where DT = 'tomorrow'")), Refused(241, NotADate));
}

// A file an earlier version made keeps the dates and numbers the rules would
// refuse; the integrity check lists each, in the engine and in SQLite's own tool.
TEST(DateTimeFile, TheIntegrityCheckOfAnUpgradedFileListsTheRefusedDates)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The driver is registered before a connection definition refers to it by its id.
    dbengine::RegisterEmbeddedDriver();
    // The definition goes into the shared connection manager and outlives this scope, so the test
    // removes it by name at the end.
    db::ConnectionManager::Instance().AddConnectionDef("OrvoUpgradedDates", dbengine::EmbeddedDriverId,
                                                       {"Database=Upgraded", "Folder=" + dir.path()});
    const QString file = dir.filePath(QStringLiteral("Upgraded.db"));
    auto connect = [] {
        auto c = std::make_unique<db::Connection>();
        c->SetConnectionDefName("OrvoUpgradedDates");
        c->Open();
        return c;
    };
    // The returned connection is dropped at once. This call is there to let the engine create the
    // file and close it again before plain SQLite opens it.
    connect();
    {
        sqlite3* raw = nullptr;
        // Opened through SQLite's own interface, without the engine, so the bad values below can
        // be put in the file as they are.
        ASSERT_EQ(sqlite3_open(QFile::encodeName(file).constData(), &raw), SQLITE_OK);
        // Row 1 is good. Row 2 names no such day, row 3 lies before 1753, row 4 is a word, and row
        // 5 has a good date but a text in Qty. The last statement sets the version number in the
        // file's header, which the engine finds on the next open.
        for (const char* sql : {"CREATE TABLE Earlier (ID INTEGER PRIMARY KEY, DT DATETIME, Amount MONEY, Qty INT)",
                                "INSERT INTO Earlier (ID, DT) VALUES (1, '2024-06-01 09:00:00'), (2, '2024-02-30'), "
                                "(3, '1700-01-01'), (4, 'soon')",
                                // A number the numeric rules refuse is kept and listed too.
                                "INSERT INTO Earlier (ID, DT, Qty) VALUES (5, '2024-06-01 09:00:00', 'many')",
                                "PRAGMA user_version = 2"})
            EXPECT_EQ(sqlite3_exec(raw, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql;
        sqlite3_close(raw);
    }
    // One entry for each of the rows 2 to 5. The message names the table and not the row, so the
    // four are alike.
    const QStringList refused(4, QStringLiteral("CHECK constraint failed in Earlier"));
    {
        // This open meets the file as an older one and upgrades it. The block closes the query and
        // then the connection before the tool reads the file.
        auto c = connect();
        db::Query q;
        q.SetConnection(c.get());
        q.SetSQL(QStringLiteral("pragma dbo.integrity_check"));
        q.Open();
        QStringList rows;
        for (; !q.Eof(); q.Next())
            rows << q.Fields(0).AsString();
        EXPECT_EQ(rows, refused);
        // The upgrade counted them for the program's start.
        EXPECT_EQ(c->ExecSQLScalar(QStringLiteral("select TableName || '=' || Refused from dbo.EngineRefusedValues")).toString(), "Earlier=4");
        // A write still refuses what the check lists.
        EXPECT_EQ(orvotest::SqlRefusal(*c, QStringLiteral("update dbo.Earlier set DT = DT where ID = 2")).first, 241);
        // Setting the column to itself still sends the old value through the check, so a kept
        // value cannot be written back. The text in an int column gives code 245, where the date
        // in row 2 gives 241.
        EXPECT_EQ(orvotest::SqlRefusal(*c, QStringLiteral("update dbo.Earlier set Qty = Qty where ID = 5")).first, 245);
    }
    // Run after the engine has closed the file, so the result rests on what the upgrade left in
    // it: the tool must print the same four lines.
    const auto run = orvotest::RunSqliteTool(QStringLiteral(ORVO_SQLITE_EXTENSION_FILE), file, QStringLiteral("pragma integrity_check"));
    EXPECT_EQ(run.Out, refused.join(QLatin1Char('\n'))) << run.Err.toStdString();
    db::ConnectionManager::Instance().RemoveConnectionDef("OrvoUpgradedDates");
}

} // namespace

namespace {

// What dbo.Shaped holds, read as text outside the engine's conversions.
QString ShapedText(db::Connection& Db)
{
    // The cast hands back the characters as stored, so a datetime column is not turned into a
    // date-time value on the way out. The storage class follows the bar.
    return Db.ExecSQLScalar(QStringLiteral("select group_concat(cast(V as text) || '|' || typeof(V)) from dbo.Shaped")).toString();
}

} // namespace

// Databases whose tables of one name differ: the same statement, prepared in
// each, is written for that database's columns, whichever was first.
TEST(DateTimeRoadsSchemas, TheSameStatementIsWrittenForEachDatabasesOwnColumns)
{
    const QString insert = QStringLiteral("insert into dbo.Shaped (V) values ('2024-1-5 9:00')");
    // Both stay open together in one process, so anything kept per statement text and shared
    // between databases would be met by the second insert.
    orvotest::ScopedFreshDatabase dated, texted;
    dated.Session().ExecSQL(QStringLiteral("create table dbo.Shaped (V datetime)"));
    texted.Session().ExecSQL(QStringLiteral("create table dbo.Shaped (V nvarchar(30))"));
    // The datetime table goes first. If its rewritten statement were used again for the other
    // database, the nvarchar column would receive the converted date.
    dated.Session().ExecSQL(insert);
    texted.Session().ExecSQL(insert);
    EXPECT_EQ(ShapedText(dated.Session()), QStringLiteral("2024-01-05T09:00:00.000|text"));
    // A text column keeps the characters as given, without padding the month and day or adding a
    // T.
    EXPECT_EQ(ShapedText(texted.Session()), QStringLiteral("2024-1-5 9:00|text"));
}
