// Values at the edge of what the server's types hold: money outside its range
// (as text, as a number, from SQL), dates that do not exist or lie outside the
// datetime range, texts longer than their column. Refused with the server's
// message and nothing stored; the limits themselves stored exactly.
#include "testing/FreshDatabase.h"
#include "testing/SqlRefusal.h"
#include "dbengine/EngineApi.h"
#include "platform/data/DataSet.h"
#include "platform/data/DatabaseError.h"
#include "platform/rtl/DateTime.h"
#include "testing/QtPrint.h"
#include <QDateTime>
#include <cmath>
#include <limits>

namespace {

using db::FieldType;
using rtl::Currency;

// Money is a 64-bit count of ten-thousandths, so the largest raw value, 9223372036854775807, is
// the amount 922337203685477.5807. The smallest ends in .5808, one step further from zero.
constexpr std::int64_t MaxRaw = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t MinRaw = std::numeric_limits<std::int64_t>::min();
const char* const Overflow = "Arithmetic overflow error converting expression to data type money.";

// The procedures pass their argument straight into an insert, so a refusal comes from converting
// the argument to the declared parameter type or from the column, not from logic in the body.
void RegisterBoundaryProcedures()
{
    using namespace dbengine;
    // SetUp calls this before each test, so BeginModule's answer decides whether the procedures
    // are registered on this call or left as they are.
    if (!BeginModule(QStringLiteral("boundaryvalues")))
        return;
    RegisterProcedure(QStringLiteral("dbo.spBoundSaveAmount"), {In("@Amount", FieldType::Currency)}, [](ProcContext& c) {
        c.Exec(QStringLiteral("insert into dbo.Bounded (Amount) values (@Amount)"));
    });
    RegisterProcedure(QStringLiteral("dbo.spBoundSaveDate"), {In("@DT", FieldType::DateTime)}, [](ProcContext& c) {
        c.Exec(QStringLiteral("insert into dbo.Bounded (DT) values (@DT)"));
    });
    // The parameter has no size, so a long text reaches the insert whole and it is the column that
    // refuses it.
    RegisterProcedure(QStringLiteral("dbo.spBoundSaveText"), {In("@Txt", FieldType::WideString)}, [](ProcContext& c) {
        c.Exec(QStringLiteral("insert into dbo.Bounded (Txt) values (@Txt)"));
    });
    // Here the parameter has a size of 5 and no table is involved, so what comes back shows what
    // the parameter itself did to the text.
    RegisterProcedure(QStringLiteral("dbo.spBoundEchoSized"), {In("@Txt", FieldType::String, 5)}, [](ProcContext& c) {
        c.Select(QStringLiteral("select @Txt as Txt"), {}, {{QStringLiteral("Txt"), FieldType::String}});
    });
}

// Each test works on the table dbo.Bounded, with one column for each kind of limit. The helpers
// give the number of rows, the error of a statement, and the stored money in raw form.
class BoundaryValues : public OrvoDbTest {
protected:
    void SetUp() override
    {
        // The table can be created only after the base class's SetUp, because that needs the
        // connection, while the procedures are registered ahead of both.
        RegisterBoundaryProcedures();
        OrvoDbTest::SetUp();
        // The inserts mostly leave out ID, which SQLite fills in for an INTEGER PRIMARY KEY. The
        // declared types MONEY, DATETIME and NVARCHAR(5) matter, because they are what the writes
        // are held to.
        Db().ExecSQL(QStringLiteral("create table dbo.Bounded (ID INTEGER PRIMARY KEY, Amount MONEY, DT DATETIME, Txt NVARCHAR(5))"));
    }
    int Rows() { return Db().ExecSQLScalar(QStringLiteral("select count(*) from dbo.Bounded")).toInt(); }
    // Gives the error number and message of a statement, or 0 and an empty text if it was
    // accepted, so accepted and refused cases can share the same comparisons.
    std::pair<int, QString> Refusal(const QString& sql, const QVariantList& values = {})
    {
        return orvotest::SqlRefusal(Db(), sql, values);
    }
    // Reads the first row, so there must be one. The raw value is compared because a double cannot
    // hold the largest amounts to four decimals.
    std::int64_t StoredRaw() { return Open(QStringLiteral("select Amount from dbo.Bounded"))->Fields(0).AsCurrency().Raw(); }
};

// Raw has a meaning only when Code is 0, since a refused value leaves nothing to read.
struct MoneyCase {
    const char* Name;
    QVariant Value;          // bound to @Amount
    int Code;                // 0: stored
    const char* Message;
    std::int64_t Raw;        // as stored
};

TEST_F(BoundaryValues, MoneyArgumentsOutsideTheTypeAreRefusedInEveryForm)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Near this limit doubles lie 0.125 apart, so 922337203685477.5807 is held as
    // 922337203685477.625, slightly above the largest amount, and still has to be stored as
    // MaxRaw. The same holds for the smallest. The text ending in .5808 is exact and is refused.
    // As a whole number, 922337203685477 gives 9223372036854770000, which is 5807 below the
    // maximum. NaN is a conversion error, while infinity counts as overflow.
    const MoneyCase cases[] = {
        {"text 1e300", QStringLiteral("1e300"), 8115, Overflow, 0},
        {"text NaN", QStringLiteral("NaN"), 8114, "Error converting data type nvarchar to money.", 0},
        {"text -inf", QStringLiteral("-inf"), 8115, Overflow, 0},
        {"text one past", QStringLiteral("922337203685477.5808"), 8115, Overflow, 0},
        {"text whole past", QStringLiteral("922337203685478"), 8115, Overflow, 0},
        {"text below", QStringLiteral("-922337203685477.5809"), 8115, Overflow, 0},
        {"text largest", QStringLiteral("922337203685477.5807"), 0, "", MaxRaw},
        {"text smallest", QStringLiteral("-922337203685477.5808"), 0, "", MinRaw},
        {"double 1e16", 1e16, 8115, Overflow, 0},
        {"double NaN", nan, 8114, "Error converting data type float to money.", 0},
        {"double inf", inf, 8115, Overflow, 0},
        {"double -inf", -inf, 8115, Overflow, 0},
        {"double largest", 922337203685477.5807, 0, "", MaxRaw},
        {"double smallest", -922337203685477.5808, 0, "", MinRaw},
        {"bigint past", QVariant(qint64(922337203685478)), 8115, Overflow, 0},
        {"bigint largest", QVariant(qint64(922337203685477)), 0, "", 9223372036854770000},
        {"money largest", QVariant::fromValue(Currency::FromRaw(MaxRaw)), 0, "", MaxRaw},
        {"money smallest", QVariant::fromValue(Currency::FromRaw(MinRaw)), 0, "", MinRaw},
        {"money cents", QVariant::fromValue(Currency::FromRaw(123456)), 0, "", 123456},
    };
    for (const MoneyCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Starting each case from an empty table lets the row count tell stored (1) from refused
        // (0).
        Db().ExecSQL(QStringLiteral("delete from dbo.Bounded"));
        const auto [code, message] = Refusal(QStringLiteral("exec dbo.spBoundSaveAmount @Amount = :A"), {c.Value});
        EXPECT_EQ(code, c.Code);
        EXPECT_EQ(message, QString::fromLatin1(c.Message));
        // An ASSERT, because reading the stored amount below needs a row to be there.
        ASSERT_EQ(Rows(), c.Code ? 0 : 1);
        if (!c.Code) {
            EXPECT_EQ(StoredRaw(), c.Raw);
        }
    }
    // Written as literals in the call.
    EXPECT_EQ(Refusal(QStringLiteral("exec dbo.spBoundSaveAmount @Amount = '1e300'")).first, 8115);
    // 922337203685478 is less than one unit above the largest amount, so this catches a check that
    // allows for rounding.
    EXPECT_EQ(Refusal(QStringLiteral("exec dbo.spBoundSaveAmount @Amount = 922337203685478")).first, 8115);
    // The one row is the last accepted case of the loop, so neither literal added anything.
    EXPECT_EQ(Rows(), 1);
}

TEST_F(BoundaryValues, MoneyFromSqlOutsideTheTypeIsRefusedAtTheWrite)
{
    // These amounts skip the procedure parameter and meet the type at the column. The product of
    // 1e300 values leaves the range of a double and becomes an infinity before the write. A text
    // that is no number has a code of its own here, 235 instead of the 8114 a parameter gives.
    // '12.5' is stored as 125000 ten-thousandths.
    const struct { const char* Sql; int Code; std::int64_t Raw; } cases[] = {
        {"insert into dbo.Bounded (Amount) values (1e300)", 8115, 0},
        {"insert into dbo.Bounded (Amount) values (-1e300 * 1e300)", 8115, 0},
        {"insert into dbo.Bounded (Amount) values (922337203685478)", 8115, 0},
        {"insert into dbo.Bounded (Amount) values ('1e300')", 8115, 0},
        {"insert into dbo.Bounded (Amount) values ('abc')", 235, 0},
        {"insert into dbo.Bounded (Amount) values (922337203685477.5807)", 0, MaxRaw},
        {"insert into dbo.Bounded (Amount) values (-922337203685477.5808)", 0, MinRaw},
        {"insert into dbo.Bounded (Amount) values ('12.5')", 0, 125000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Sql);
        Db().ExecSQL(QStringLiteral("delete from dbo.Bounded"));
        const auto [code, message] = Refusal(QString::fromLatin1(c.Sql));
        // The message is not compared in this loop, only printed when the code differs.
        EXPECT_EQ(code, c.Code) << message.toStdString();
        ASSERT_EQ(Rows(), c.Code ? 0 : 1);
        if (!c.Code) {
            EXPECT_EQ(StoredRaw(), c.Raw);
        }
    }
    // An update that overflows leaves the row as it was.
    Db().ExecSQL(QStringLiteral("delete from dbo.Bounded"));
    Db().ExecSQL(QStringLiteral("insert into dbo.Bounded (Amount) values (100)"));
    // The second update overflows only after calculation: 100 times 1e13 is 1e15, above the limit
    // of about 9.22e14. The stored value is therefore checked as well as the given one.
    for (const char* update : {"update dbo.Bounded set Amount = 1e300", "update dbo.Bounded set Amount = Amount * 1e13"}) {
        SCOPED_TRACE(update);
        const auto [code, message] = Refusal(QString::fromLatin1(update));
        EXPECT_EQ(code, 8115);
        EXPECT_EQ(message, QString::fromLatin1(Overflow));
        // The row keeps its 100, which is 1000000 in raw form.
        EXPECT_EQ(StoredRaw(), 1000000);
    }
    // A computed value read as money.
    for (const char* select : {"select cast(1e300 as money) as A", "select cast(922337203685478 as money) as A"}) {
        SCOPED_TRACE(select);
        try {
            // No column is written here, so the range has to be enforced when the result is read.
            // Getting past Open without an exception is the failure.
            Open(QString::fromLatin1(select));
            ADD_FAILURE() << "read";
        } catch (const db::EDatabaseError& e) {
            EXPECT_EQ(e.ErrorCode(), 8115);
        }
    }
}

TEST_F(BoundaryValues, DatesThatDoNotExistOrLieOutsideTheRangeAreRefused)
{
    const char* const notADate = "Conversion failed when converting date and/or time from character string.";
    // Code 241 means the text is no date at all, and 242 that the date exists but lies before
    // 1753, the first year of datetime. 2023 is no leap year, while 2000 is one because it divides
    // by 400. The accepted rows include both ends of the range. Stored is looked at only for
    // accepted rows.
    const struct { const char* Text; int Code; const char* Message; const char* Stored; } cases[] = {
        {"2024-02-30", 241, notADate, ""},
        {"2023-02-29", 241, notADate, ""},
        {"2024-04-31", 241, notADate, ""},
        {"2024-13-01", 241, notADate, ""},
        {"2024-02-30T10:00:00", 241, notADate, ""},
        {"20240230", 241, notADate, ""},
        {"tomorrow", 241, notADate, ""},
        {"1752-12-31", 242, "The conversion of a nvarchar data type to a datetime data type resulted in an out-of-range value.", ""},
        {"2024-02-29", 0, "", "2024-02-29T00:00:00.000"},
        {"2000-02-29", 0, "", "2000-02-29T00:00:00.000"},
        {"1753-01-01", 0, "", "1753-01-01T00:00:00.000"},
        {"1753-01-01T12:30:00", 0, "", "1753-01-01T12:30:00.000"},
        {"9999-12-31T23:59:59.997", 0, "", "9999-12-31T23:59:59.997"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        Db().ExecSQL(QStringLiteral("delete from dbo.Bounded"));
        const auto [code, message] = Refusal(QStringLiteral("exec dbo.spBoundSaveDate @DT = :D"), {QString::fromLatin1(c.Text)});
        EXPECT_EQ(code, c.Code);
        EXPECT_EQ(message, QString::fromLatin1(c.Message));
        ASSERT_EQ(Rows(), c.Code ? 0 : 1);
        if (!c.Code) {
            // The ISO form shows the time down to the millisecond, so a date given alone has to
            // come back as midnight and the last moment of 9999 has to keep its .997.
            EXPECT_EQ(rtl::DateTimeToISO(Open(QStringLiteral("select DT from dbo.Bounded"))->Fields(0).AsDateTime()),
                      QString::fromLatin1(c.Stored));
        }
    }
    // A date value before the range.
    Db().ExecSQL(QStringLiteral("delete from dbo.Bounded"));
    // The same day as the refused text above, but bound as a date value. The code is again 242,
    // and the message names datetime2 instead of nvarchar as the source type.
    const auto [code, message] =
        Refusal(QStringLiteral("exec dbo.spBoundSaveDate @DT = :D"), {QVariant::fromValue(rtl::EncodeDate(1752, 12, 31))});
    EXPECT_EQ(code, 242);
    EXPECT_EQ(message, "The conversion of a datetime2 data type to a datetime data type resulted in an out-of-range value.");
    EXPECT_EQ(Rows(), 0);
}

// The plain-write road (a record save's statements, a data module's SQL) holds
// a datetime column as the procedures' parameters do: bound as text, written
// as a literal or bound as a date-time, by an insert or an update.
TEST_F(BoundaryValues, DatesTheColumnRefusesAreRefusedOnThePlainWrite)
{
    const QString notADate = QStringLiteral("Conversion failed when converting date and/or time from character string.");
    const QString range = QStringLiteral("The conversion of a nvarchar data type to a datetime data type resulted in an out-of-range value.");
    const QString boundRange =
        QStringLiteral("The conversion of a datetime2 data type to a datetime data type resulted in an out-of-range value.");
    // The name is there for the trace. Texts get the nvarchar message and date values the
    // datetime2 one, whether they come as the library's own date-time, a QDateTime or a QDate.
    const struct { const char* Name; QVariant Value; int Code; QString Message; } cases[] = {
        {"2024-02-30", QStringLiteral("2024-02-30"), 241, notADate},
        {"0000-00-00", QStringLiteral("0000-00-00"), 241, notADate},
        {"2023-02-29 10:00", QStringLiteral("2023-02-29 10:00"), 241, notADate},
        {"2024-06-01 24:00", QStringLiteral("2024-06-01 24:00"), 241, notADate},
        {"tomorrow", QStringLiteral("tomorrow"), 241, notADate},
        {"1752-12-31", QStringLiteral("1752-12-31"), 242, range},
        {"date-time 1752-12-31", QVariant::fromValue(rtl::EncodeDate(1752, 12, 31)), 242, boundRange},
        {"QDateTime 1600-01-01", QDateTime(QDate(1600, 1, 1), QTime(8, 0)), 242, boundRange},
        {"QDate 1752-12-31", QDate(1752, 12, 31), 242, boundRange},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Db().ExecSQL(QStringLiteral("delete from dbo.Bounded"));
        // Comparing the pair checks code and message at once, and a failure prints both.
        EXPECT_EQ(Refusal(QStringLiteral("insert into dbo.Bounded (DT) values (:D)"), {c.Value}), std::make_pair(c.Code, c.Message));
        EXPECT_EQ(Rows(), 0);
        // The update below needs a row with a valid date, which must survive the refusal.
        Db().ExecSQL(QStringLiteral("insert into dbo.Bounded (DT) values ('2024-01-01')"));
        EXPECT_EQ(Refusal(QStringLiteral("update dbo.Bounded set DT = :D"), {c.Value}), std::make_pair(c.Code, c.Message));
        // Joining an empty text turns the column into plain text, so the test sees the characters
        // as stored and not a value converted on reading.
        EXPECT_EQ(Db().ExecSQLScalar(QStringLiteral("select DT || '' from dbo.Bounded")).toString(), "2024-01-01T00:00:00.000");
        // Only texts can be written as a literal between quotes. In that form they have to give
        // the same code and message as when bound.
        if (c.Value.metaType().id() == QMetaType::QString) {
            const QString literal = c.Value.toString();
            EXPECT_EQ(Refusal(QStringLiteral("update dbo.Bounded set DT = '%1'").arg(literal)), std::make_pair(c.Code, c.Message));
            EXPECT_EQ(Refusal(QStringLiteral("insert into dbo.Bounded (DT) values ('%1')").arg(literal)),
                      std::make_pair(c.Code, c.Message));
            // The row the updates were aimed at is still the only one, so the refused insert added
            // nothing.
            EXPECT_EQ(Rows(), 1);
        }
    }
}

// SQLite binds a NaN as NULL, which every nullable column took; the server
// takes neither a NaN nor an infinity as a float parameter.
TEST_F(BoundaryValues, ANaNOrAnInfinityBoundAsADoubleIsRefusedAtTheBind)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // The message names the parameter with @, although the statement writes it as :A.
    const QString refused = QStringLiteral(
        "The incoming tabular data stream (TDS) remote procedure call (RPC) protocol stream is incorrect. Parameter 1 (\"@A\"): "
        "The supplied value is not a valid instance of data type float. Check the source data for invalid values. An example of "
        "an invalid value is data of numeric type with scale greater than precision.");
    // A row to aim the update at. Its 5 is 50000 in raw form and has to be unchanged after each
    // refusal.
    Db().ExecSQL(QStringLiteral("insert into dbo.Bounded (Amount) values (5)"));
    for (const double d : {nan, inf, -inf}) {
        SCOPED_TRACE(d);
        // The code is 8023 and not the 8114 or 8115 the same doubles give as a procedure's money
        // argument: here the value is bound as a float and is refused before any conversion to
        // money.
        EXPECT_EQ(Refusal(QStringLiteral("insert into dbo.Bounded (Amount) values (:A)"), {d}), std::make_pair(8023, refused));
        EXPECT_EQ(Refusal(QStringLiteral("update dbo.Bounded set Amount = :A"), {d}), std::make_pair(8023, refused));
        // Without the refusal a NaN would have gone in as a null row, which this count would show.
        EXPECT_EQ(Rows(), 1);
        EXPECT_EQ(StoredRaw(), 50000);
    }
}

// Whichever road writes a date-time, it is stored in the procedures' form.
TEST_F(BoundaryValues, ADateTimeIsStoredInOneFormWhicheverRoadWritesIt)
{
    // Every line writes nine o'clock on 1 June 2024, with different separators, missing seconds, a
    // month and day without leading zeros, or spaces around the text. The last two are batches in
    // which the second statement has to be normalised too, once with a literal and once with a
    // bound value.
    const struct { const char* Sql; QVariant Value; } writes[] = {
        {"insert into dbo.Bounded (DT) values ('2024-06-01 09:00:00')", {}},
        {"insert into dbo.Bounded (DT) values ('2024/06/01 09:00')", {}},
        {"insert into dbo.Bounded (DT) values ('20240601 09:00:00.000')", {}},
        {"insert into dbo.Bounded (DT) values ('  2024-6-1T09:00:00  ')", {}},
        {"insert into dbo.Bounded (DT) values (:D)", QStringLiteral("2024-06-01 09:00:00")},
        {"insert into dbo.Bounded (DT) values (:D)", QDateTime(QDate(2024, 6, 1), QTime(9, 0))},
        {"insert into dbo.Bounded (DT) values (:D)", QVariant::fromValue(rtl::EncodeDateTime(2024, 6, 1, 9, 0, 0, 0))},
        {"exec dbo.spBoundSaveDate @DT = :D", QStringLiteral("2024-06-01 09:00")},
        {"insert into dbo.Bounded (DT) values ('2024-01-01'); update dbo.Bounded set DT = '2024-06-01 09:00:00'", {}},
        {"insert into dbo.Bounded (DT) values ('2024-01-01'); update dbo.Bounded set DT = :D", QStringLiteral("2024-06-01 09:00")},
    };
    for (const auto& w : writes) {
        SCOPED_TRACE(w.Sql);
        Db().ExecSQL(QStringLiteral("delete from dbo.Bounded"));
        // An invalid QVariant means that the statement has no placeholder, so an empty list is
        // passed instead of one null value.
        Db().ExecSQL(QString::fromLatin1(w.Sql), w.Value.isValid() ? QVariantList{w.Value} : QVariantList{});
        // typeof gives SQLite's storage class, so one comparison shows both the exact characters
        // and that they are kept as text, not as a number.
        EXPECT_EQ(Db().ExecSQLScalar(QStringLiteral("select DT || '|' || typeof(DT) from dbo.Bounded")).toString(),
                  "2024-06-01T09:00:00.000|text");
    }
}

// A stored date-time compared as the server converts the other side:
// literals in the server's forms, a cast, bound texts and date-times, a date
// alone as its midnight.
TEST_F(BoundaryValues, ComparisonsWithAStoredDateTimeGiveTheServersAnswers)
{
    // Row 1 is nine o'clock and row 2 midnight of the same day, so a comparison that looked at the
    // date alone would mix them up.
    Db().ExecSQL(QStringLiteral("insert into dbo.Bounded (ID, DT) values (1, '2024-06-01T09:00:00.000'), (2, '2024-06-01')"));
    // With an index on the column a comparison may be answered from the index, and it has to give
    // the same rows.
    Db().ExecSQL(QStringLiteral("create index dbo.ixBoundedDT on Bounded (DT)"));
    const QVariant none;
    // Compared as plain text many of these would go wrong. The stored form has a T where the
    // literal has a space, and T sorts after a space, so row 1 would not count as earlier than
    // '2024-06-01 09:00:01'. A bare '2024-06-01' would not equal the stored midnight either,
    // because that text is longer.
    const struct { const char* Where; QVariant Value; const char* Ids; } cases[] = {
        {"DT = '2024-06-01 09:00:00'", none, "1"},
        {"DT < '2024-06-01 09:00:01'", none, "1,2"},
        {"DT > '2024-06-01 08:59:59'", none, "1"},
        {"DT between '2024-06-01 09:00:00' and '2024-06-01 10:00:00'", none, "1"},
        {"DT > '2024/01/01'", none, "1,2"},
        {"DT = '2024/06/01 09:00'", none, "1"},
        {"DT = cast('2024-06-01 09:00' as datetime)", none, "1"},
        {"cast('2024-06-01 09:00:00.000' as datetime) = DT", none, "1"},
        {"DT = :V", QStringLiteral("2024-06-01 09:00:00"), "1"},
        {"DT >= :V", QStringLiteral("2024-06-01 09:00"), "1"},
        {"DT = :V", QDateTime(QDate(2024, 6, 1), QTime(9, 0)), "1"},
        {"DT = '20240601 09:00'", none, "1"},
        {"DT <> '2024-06-01 09:00'", none, "2"},
        {"DT in ('2024-06-01 09:00:00', '2024-06-02')", none, "1"},
        {"DT = '2024-06-01T09:00:00'", none, "1"},
        {"DT < '2024-06-02'", none, "1,2"},
        // A date alone is its midnight.
        {"DT = '2024-06-01'", none, "2"},
        {"DT <= '2024-06-01'", none, "2"},
        {"DT > '2024-06-01'", none, "1"},
        {"DT between '2024-05-31' and '2024-06-01'", none, "2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Where);
        auto q = std::make_unique<db::Query>();
        q->SetConnection(&Db());
        // Ordering by ID makes the joined list of ids predictable, so it can be compared with the
        // expected text.
        q->SetSQL(QStringLiteral("select ID from dbo.Bounded where %1 order by ID").arg(QString::fromLatin1(c.Where)));
        // The parameter V exists only in conditions that mention :V, so it is set only when the
        // case brings a value.
        if (c.Value.isValid())
            q->ParamByName(QStringLiteral("V")).SetValue(c.Value);
        q->Open();
        QStringList ids;
        for (; !q->Eof(); q->Next())
            ids << q->Fields(0).AsString();
        EXPECT_EQ(ids.join(QLatin1Char(',')), QString::fromLatin1(c.Ids));
    }
    // Sorting goes by the stored form: newest first puts nine o'clock (row 1) before midnight (row
    // 2).
    EXPECT_EQ(Db().ExecSQLScalar(QStringLiteral("select group_concat(ID) from (select ID from dbo.Bounded order by DT desc)")).toString(),
              "1,2");
}

TEST_F(BoundaryValues, TextsLongerThanTheirColumnAreRefusedAtTheWrite)
{
    // The placeholder takes the part of the text that would have fitted, not the whole value.
    const QString truncated = QStringLiteral("String or binary data would be truncated in table 'dbo.Bounded', column 'Txt'. "
                                             "Truncated value: '%1'.");
    // Length is counted in characters and not in bytes: five é take ten bytes in UTF-8 and still
    // fit. The null text stands for a null value, which has no length to exceed.
    const struct { QString Text; bool Fits; } cases[] = {
        {QStringLiteral("abcde"), true},
        {QStringLiteral("abcdef"), false},
        {QStringLiteral("\u00e9\u00e9\u00e9\u00e9\u00e9"), true},
        {QStringLiteral("\u00e9\u00e9\u00e9\u00e9\u00e9\u20ac"), false},
        {QString(), true},
    };
    const struct { const char* Name; const char* Sql; } writes[] = {
        {"insert", "insert into dbo.Bounded (Txt) values (:T)"},
        {"procedure", "exec dbo.spBoundSaveText @Txt = :T"},
        {"update", "update dbo.Bounded set Txt = :T"},
    };
    for (const auto& w : writes)
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(w.Name) + " " + c.Text.toStdString());
            Db().ExecSQL(QStringLiteral("delete from dbo.Bounded"));
            // The update needs a row to change, so each round starts with 'x'. For the two
            // inserting forms it is removed again, so that their row count starts at 0.
            Db().ExecSQL(QStringLiteral("insert into dbo.Bounded (Txt) values ('x')"));
            if (std::string_view(w.Name) != "update")
                Db().ExecSQL(QStringLiteral("delete from dbo.Bounded"));
            // A null text is bound as an invalid QVariant, so the column receives NULL and not an
            // empty string.
            const auto [code, message] = Refusal(QString::fromLatin1(w.Sql), {c.Text.isNull() ? QVariant() : QVariant(c.Text)});
            EXPECT_EQ(code, c.Fits ? 0 : 2628);
            // For "abcdef" the message has to quote "abcde", the first five characters.
            EXPECT_EQ(message, c.Fits ? QString() : truncated.arg(c.Text.left(5)));
            auto q = Open(QStringLiteral("select Txt from dbo.Bounded"));
            if (std::string_view(w.Name) == "update") {
                // A refused update leaves 'x' in place. For the null case the column reads as an
                // empty string, which compares equal to the null text.
                EXPECT_EQ(q->Fields(0).AsString(), c.Fits ? c.Text : QStringLiteral("x"));
            } else {
                // For the inserting forms, a refusal has to leave the table empty.
                EXPECT_EQ(q->RecordCount(), c.Fits ? 1 : 0);
            }
        }
    // A column added later is held to its length too.
    Db().ExecSQL(QStringLiteral("alter table dbo.Bounded add column Code NVARCHAR(2)"));
    // The last round above was an accepted update, so there is one row left for this statement to
    // act on. The limit of 2 comes from the column just added, and the message quotes 'ab'.
    EXPECT_EQ(Refusal(QStringLiteral("update dbo.Bounded set Code = 'abc'")).second,
              QStringLiteral("String or binary data would be truncated in table 'dbo.Bounded', column 'Code'. Truncated value: 'ab'."));
}

TEST_F(BoundaryValues, ASizedTextParameterKeepsItsSize)
{
    // The server cuts such a value to the parameter's size without a word.
    const struct { const char* Given; const char* Seen; } cases[] = {{"abc", "abc"}, {"abcde", "abcde"}, {"abcdefgh", "abcde"}};
    // The third case is eight characters long and comes back as the first five with no error,
    // whereas a column of the same length refuses the write with code 2628.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Given);
        auto q = Open(QStringLiteral("exec dbo.spBoundEchoSized @Txt = '%1'").arg(QString::fromLatin1(c.Given)));
        EXPECT_EQ(q->Fields(0).AsString(), QString::fromLatin1(c.Seen));
    }
}

} // namespace
