// The back office's tables take values as the server's types hold them: every
// sized text column refuses one character past its length and keeps its length
// whole, every money column keeps its limits and refuses what lies past them;
// the procedures refuse money outside the type and dates that do not exist.
#include "testing/ActingUser.h"
#include "testing/FreshDatabase.h"
#include "testing/SampleFixture.h"
#include "testing/SqlRefusal.h"
#include "platform/data/DataSet.h"
#include "platform/data/DatabaseError.h"
#include "platform/rtl/DateTime.h"
#include "testing/QtPrint.h"
#include <QDateTime>
#include <QRegularExpression>
#include <array>
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

namespace {

// An amount of money is a 64-bit whole number of ten-thousandths, so these two limits stand for
// 922337203685477.5807 and -922337203685477.5808.
constexpr std::int64_t MaxRaw = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t MinRaw = std::numeric_limits<std::int64_t>::min();

// Several tests walk the whole schema: Columns reads a table's definition and AddRow makes a row
// to write to, so a new table or column is covered without being named here. The other tests take
// one table or procedure and check its limits in detail.
class BoundaryWritesTest : public OrvoDbTest {
protected:
    // Runs one statement with its bound values and gives the error number and message. Success is
    // number 0 with an empty message.
    std::pair<int, QString> Refusal(const QString& sql, const QVariantList& values = {})
    {
        return orvotest::SqlRefusal(Db(), sql, values);
    }
    QVariant Cell(const QString& sql) { return Db().ExecSQLScalar(sql); }

    // Type is in upper case, as Columns reads it, and the tests compare it with upper-case names.
    // Key marks a column of the primary key, which the tests fill but do not use as a target.
    struct Column {
        QString Name, Type;
        bool NotNull, Key;
    };
    std::vector<Column> Columns(const QString& table)
    {
        std::vector<Column> out;
        // The name "notnull" is quoted because SQLite also has NOTNULL as an operator. The pk
        // column is the position within the primary key, counted from 1, and 0 outside it, so
        // "greater than 0" also covers a key of several columns.
        auto q = Open(QStringLiteral("select name, upper(type), \"notnull\", pk from pragma_table_info('%1', 'dbo')").arg(table));
        for (q->First(); !q->Eof(); q->Next())
            out.push_back({q->Fields(0).AsString(), q->Fields(1).AsString(), q->Fields(2).AsInteger() != 0, q->Fields(3).AsInteger() > 0});
        return out;
    }
    // A row of the table with every column given a value its type takes; its rowid.
    qint64 AddRow(const QString& table, const std::vector<Column>& columns)
    {
        QStringList names, values;
        for (const Column& c : columns) {
            names << QStringLiteral("[%1]").arg(c.Name);
            // The types are told apart by a part of their name, so INT also takes TINYINT and
            // SMALLINT, and DATE takes DATETIME. What matches none of the names, such as MONEY or
            // FLOAT, gets 0. A whole-number key gets the highest value plus one and a text key 'k'
            // with the row count, for example 'k2' in a table of two rows, to keep clear of
            // existing keys.
            if (c.Type.contains(QLatin1String("INT")) || c.Type.contains(QLatin1String("BIT")))
                values << (c.Key ? QStringLiteral("(select coalesce(max([%1]), 0) + 1 from dbo.[%2])").arg(c.Name, table)
                                 : QStringLiteral("0"));
            else if (c.Type.contains(QLatin1String("DATE")))
                values << QStringLiteral("'2024-01-01T00:00:00.000'");
            else if (c.Type.contains(QLatin1String("BLOB")) || c.Type.contains(QLatin1String("BINARY")))
                values << QStringLiteral("x'00'");
            else if (c.Type.contains(QLatin1String("CHAR")) || c.Type.contains(QLatin1String("TEXT"))
                     || c.Type.contains(QLatin1String("IDENTIFIER")))
                values << (c.Key ? QStringLiteral("'k' || (select count(*) from dbo.[%1])").arg(table) : QStringLiteral("'x'"));
            else
                values << QStringLiteral("0");
        }
        Db().ExecSQL(QStringLiteral("insert into dbo.[%1] (%2) values (%3)").arg(table, names.join(QLatin1String(", ")),
                                                                                  values.join(QLatin1String(", "))));
        // SQLite by default gives a new row the highest rowid plus one, so the highest is the row
        // just inserted.
        return Cell(QStringLiteral("select max(rowid) from dbo.[%1]").arg(table)).toLongLong();
    }
};

// Every table of the schema, each of its sized text columns at its length and
// one past it, each of its money columns at its limits and past them.
TEST_F(BoundaryWritesTest, EveryColumnTakesWhatItsTypeHoldsAndRefusesTheRest)
{
    // Takes CHAR, VARCHAR, NCHAR and NVARCHAR with a length in digits and captures that length:
    // NVARCHAR(50) gives 50. A type without a number in the brackets, such as one with MAX, does
    // not match and is passed over.
    static const QRegularExpression sized(QStringLiteral(R"(^N?(?:VAR)?CHAR\s*\(\s*(\d+)\s*\)$)"));
    QStringList tables;
    // The names beginning with sqlite are the engine's own tables and are left out.
    auto q = Open(QStringLiteral("select name from dbo.sqlite_master where type = 'table' and name not like 'sqlite%' order by name"));
    for (q->First(); !q->Eof(); q->Next())
        tables << q->Fields(0).AsString();
    // Stops the test if the list of tables comes back short, since the loops below would then pass
    // with little or nothing checked.
    ASSERT_GT(tables.size(), 100);
    int texts = 0, amounts = 0;
    Db().ExecSQL(QStringLiteral("PRAGMA foreign_keys = OFF"));
    for (const QString& table : tables) {
        SCOPED_TRACE(table.toStdString());
        const std::vector<Column> columns = Columns(table);
        // 0 means that no row has been added yet. The row is made at the first column to be
        // tested, so a table without such columns stays untouched.
        qint64 row = 0;
        // The lambda reads row by reference at the time of the call, so it must be called after
        // AddRow has set it.
        auto where = [&] { return QStringLiteral(" where rowid = %1").arg(row); };
        for (const Column& c : columns) {
            const auto m = sized.match(c.Type);
            const bool money = c.Type == QLatin1String("MONEY");
            // Key columns are skipped along with the other types: their values identify the row.
            if ((!m.hasMatch() && !money) || c.Key)
                continue;
            SCOPED_TRACE(c.Name.toStdString());
            if (!row)
                row = AddRow(table, columns);
            const QString set = QStringLiteral("update dbo.[%1] set [%2] = :V").arg(table, c.Name) + where();
            const QString get = QStringLiteral("select [%1] from dbo.[%2]").arg(c.Name, table) + where();
            if (money) {
                ++amounts;
                // The order counts: the lower limit is written last, and the check after the
                // refused 1e300 expects to find it still in place.
                for (const std::int64_t limit : {MaxRaw, MinRaw}) {
                    EXPECT_EQ(Refusal(set, {QVariant::fromValue(rtl::Currency::FromRaw(limit))}).second, QString());
                    // Compares the raw 64-bit number. A double has about 15 to 17 significant
                    // digits and could not show a difference in the last of these 19.
                    EXPECT_EQ(Open(get)->Fields(0).AsCurrency().Raw(), limit);
                }
                // 1e300 is an ordinary double, so it can be bound; it is the column's type that
                // has no room for it.
                EXPECT_EQ(Refusal(set, {1e300}),
                          std::make_pair(8115, QStringLiteral("Arithmetic overflow error converting expression to data type money.")));
                EXPECT_EQ(Open(get)->Fields(0).AsCurrency().Raw(), MinRaw);
                continue;
            }
            ++texts;
            const int length = m.captured(1).toInt();
            const QString full(length, QLatin1Char('Z'));
            // First the full length is stored, then one character more is refused. For a length of
            // 50 that is 50 times 'Z', then the same with '!' after it.
            EXPECT_EQ(Refusal(set, {full}).second, QString());
            EXPECT_EQ(Cell(get).toString(), full);
            // The message quotes the value cut to the column's length, so the added '!' does not
            // appear in it.
            EXPECT_EQ(Refusal(set, {full + QLatin1Char('!')}),
                      std::make_pair(2628, QStringLiteral("String or binary data would be truncated in table 'dbo.%1', column '%2'. "
                                                          "Truncated value: '%3'.")
                                               .arg(table, c.Name, full)));
            // The refused value must not have been stored in part: the text written before it is
            // still whole.
            EXPECT_EQ(Cell(get).toString(), full);
        }
    }
    Db().ExecSQL(QStringLiteral("PRAGMA foreign_keys = ON"));
    // Lower bounds and not exact counts, so the schema may grow. They fail if the type tests above
    // stop recognising the columns, which would otherwise go unnoticed.
    EXPECT_GT(texts, 300);
    EXPECT_GT(amounts, 50);
}

TEST_F(BoundaryWritesTest, ADescriptionLongerThanItsColumnIsRefusedAndAParameterKeepsItsSize)
{
    orvotest::ActAsAdministrator(Db());
    // Fifty characters is the length of the Description column. The text serves both as the cut
    // value in the message and as what the save is expected to store.
    const QString fifty(50, QLatin1Char('d'));
    // Written straight, a long text is refused whole.
    EXPECT_EQ(Refusal(QStringLiteral("insert into dbo.Industry (Description) values (:D)"), {QString(10000, QLatin1Char('d'))}),
              std::make_pair(2628, QStringLiteral("String or binary data would be truncated in table 'dbo.Industry', column "
                                                  "'Description'. Truncated value: '%1'.")
                                       .arg(fifty)));
    // The refused insert left no row, so the single row read after the save below is the one that
    // the save made.
    EXPECT_EQ(Cell(QStringLiteral("select count(*) from dbo.Industry")).toInt(), 0);
    // The save's parameter holds 50: as on the server, a longer text arrives cut to them.
    Db().ExecSQL(QStringLiteral("exec dbo.spSaveIndustry @id = null, @Description = :D"), {fifty + QStringLiteral("and more")});
    EXPECT_EQ(Cell(QStringLiteral("select Description from dbo.Industry")).toString(), fifty);
    // The common tables' save takes 255; the task status keeps 50 (a users' own status: the seeded ones are fixed).
    Db().ExecSQL(QStringLiteral("insert into dbo.TaskStatus (TaskStatusID, description) values (60, 'Parked')"));
    // Sixty characters pass the parameter, which takes 255, and are refused at the column, which
    // holds 50. This is the opposite of the industry save above, where the parameter itself cuts
    // the text and no error follows.
    const auto [code, message] =
        Refusal(QStringLiteral("exec dbo.spUpdateIdDescrTableData @IdDescrTableId = 1, @id = 60, @Value = :V"), {QString(60, QLatin1Char('s'))});
    EXPECT_EQ(code, 2628);
    EXPECT_EQ(message, QStringLiteral("String or binary data would be truncated in table 'dbo.TaskStatus', column 'description'. "
                                      "Truncated value: '%1'.")
                           .arg(QString(50, QLatin1Char('s'))));
    // The earlier description is still there, so the failed update changed nothing.
    EXPECT_EQ(Cell(QStringLiteral("select description from dbo.TaskStatus where TaskStatusID = 60")).toString(), QStringLiteral("Parked"));
}

TEST_F(BoundaryWritesTest, AChargeOutsideTheMoneyTypeIsRefusedAndItsLimitsAreStoredExactly)
{
    orvotest::ActAsAdministrator(Db());
    // The row's keys stand for themselves here.
    Db().ExecSQL(QStringLiteral("PRAGMA foreign_keys = OFF"));
    // The same three keys are used in each call, so the accepted saves further down concern one
    // and the same charge.
    const QString save = QStringLiteral("exec dbo.spUpdateCustOutserviceCharges @CustID = 1, @ServiceID = 1, @StockID = 1, "
                                        "@Charge = :C, @Selected = 1");
    const QString overflow = QStringLiteral("Arithmetic overflow error converting expression to data type money.");
    // Texts and a double are passed through the same parameter. A text that is no number, NaN, is
    // a failed conversion, 8114; the others are too large or too small, 8115. 922337203685478 is
    // the first whole number past the upper limit.
    const struct { const char* Name; QVariant Value; int Code; } refused[] = {
        {"1e300", QStringLiteral("1e300"), 8115}, {"NaN", QStringLiteral("NaN"), 8114}, {"-inf", QStringLiteral("-inf"), 8115},
        {"922337203685478", QStringLiteral("922337203685478"), 8115}, {"double 1e16", 1e16, 8115},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(Refusal(save, {c.Value}).first, c.Code);
        EXPECT_EQ(Cell(QStringLiteral("select count(*) from dbo.CustOutServiceCharge")).toInt(), 0);
    }
    // The same amount written into the call as a literal has to meet the same refusal as the bound
    // one.
    EXPECT_EQ(Refusal(QStringLiteral("exec dbo.spUpdateCustOutserviceCharges @CustID = 1, @ServiceID = 1, @StockID = 1, "
                                     "@Charge = '1e300', @Selected = 1")),
              std::make_pair(8115, overflow));
    // The limits are passed as text, because a double would round them. The second save replaces
    // the first one's charge, so the lower limit is what the checks after the loop start from.
    for (const char* limit : {"922337203685477.5807", "-922337203685477.5808"}) {
        SCOPED_TRACE(limit);
        EXPECT_EQ(Refusal(save, {QString::fromLatin1(limit)}).second, QString());
        // CurrToStr shows the four decimals, so comparing the texts checks the amount to its last
        // digit.
        EXPECT_EQ(rtl::CurrToStr(Open(QStringLiteral("select Charge from dbo.CustOutServiceCharge"))->Fields(0).AsCurrency()),
                  QString::fromLatin1(limit));
    }
    // An amount the SQL computes past the type is refused at the write.
    EXPECT_EQ(Refusal(QStringLiteral("update dbo.CustOutServiceCharge set Charge = Charge * 2")), std::make_pair(8115, overflow));
    // The literal is refused in a plain update too, with the message that the procedure's
    // parameter gave.
    EXPECT_EQ(Refusal(QStringLiteral("update dbo.CustOutServiceCharge set Charge = 1e300")), std::make_pair(8115, overflow));
    // Neither failed update touched the charge: it still holds the lower limit from the end of the
    // loop.
    EXPECT_EQ(rtl::CurrToStr(Open(QStringLiteral("select Charge from dbo.CustOutServiceCharge"))->Fields(0).AsCurrency()),
              QStringLiteral("-922337203685477.5808"));
    Db().ExecSQL(QStringLiteral("PRAGMA foreign_keys = ON"));
}

TEST_F(BoundaryWritesTest, ADateThatDoesNotExistIsRefusedAndTheDatetimeRangeIsKept)
{
    orvotest::ActAsAdministrator(Db());
    Db().ExecSQL(QStringLiteral("insert into dbo.HolidayDescription (HolidayDescriptionId, Description) values (1, 'Day')"));
    const QString notADate = QStringLiteral("Conversion failed when converting date and/or time from character string.");
    const QString save = QStringLiteral("exec dbo.spSaveHoliday @holidayID = null, @DT = :D, @HolidayDescriptionId = 1, "
                                        "@country_sa = 1, @country_nam = 0");
    // A day missing from the calendar gives 241, while a real day before 1753, where the datetime
    // type begins, gives 242. Code 0 means stored. 2024 is a leap year and 2023 is not, so 29
    // February is accepted in the one and refused in the other. The last case is the final moment
    // that the type can hold.
    const struct { const char* Given; int Code; const char* Stored; } cases[] = {
        {"2024-02-30", 241, ""},
        {"2023-02-29", 241, ""},
        {"1752-12-31", 242, ""},
        {"2024-02-29", 0, "2024-02-29T00:00:00.000"},
        {"1753-01-01", 0, "1753-01-01T00:00:00.000"},
        {"9999-12-31T23:59:59.997", 0, "9999-12-31T23:59:59.997"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Given);
        // Starts from an empty table, so that the row count alone tells whether this case was
        // stored.
        Db().ExecSQL(QStringLiteral("delete from dbo.Holiday"));
        const auto [code, message] = Refusal(save, {QString::fromLatin1(c.Given)});
        EXPECT_EQ(code, c.Code) << message.toStdString();
        // The wording is compared for 241 alone; for a date out of range the number is enough
        // here.
        if (c.Code == 241) {
            EXPECT_EQ(message, notADate);
        }
        auto q = Open(QStringLiteral("select DT from dbo.Holiday"));
        // ASSERT and not EXPECT, because the comparison that follows reads the row's first field
        // and needs a row to be there.
        ASSERT_EQ(q->RecordCount(), c.Code ? 0 : 1);
        if (!c.Code) {
            EXPECT_EQ(rtl::DateTimeToISO(q->Fields(0).AsDateTime()), QString::fromLatin1(c.Stored));
        }
    }
    // A renewal date is refused before the line is looked for.
    EXPECT_EQ(Refusal(QStringLiteral("exec dbo.spAddLineRenewal @LineID = 1, @renewalDate = '2024-02-30'")), std::make_pair(241, notADate));
    // The refused call must not have added a renewal either.
    EXPECT_EQ(Cell(QStringLiteral("select count(*) from dbo.LineRenewal")).toInt(), 0);
}

// The road a record save or a data module's SQL takes, on the sample: every
// date, money and sized text column of every table refuses each value the
// server's column refuses, bound and as a literal, with the server's number
// and message, and keeps what it held. A table the sample fills is updated
// (its first row), an empty one is inserted into with its other columns filled.
TEST_F(BoundaryWritesTest, EveryColumnRefusesOnThePlainWriteWhatTheServersColumnRefuses)
{
    // The sample gives many tables rows to update, while others stay empty, and the test needs
    // both kinds.
    orvotest::LoadSampleAsAdministrator(Db());
    static const QRegularExpression sized(QStringLiteral(R"(^N?(?:VAR)?CHAR\s*\(\s*(\d+)\s*\)$)"));
    const QString notADate = QStringLiteral("Conversion failed when converting date and/or time from character string.");
    const QString range = QStringLiteral("The conversion of a nvarchar data type to a datetime data type resulted in an out-of-range value.");
    // A bound date-time reaches the server as datetime2 and a text as nvarchar, so the same day
    // before 1753 is refused in different words.
    const QString boundRange =
        QStringLiteral("The conversion of a datetime2 data type to a datetime data type resulted in an out-of-range value.");
    const QString overflow = QStringLiteral("Arithmetic overflow error converting expression to data type money.");
    // The message names parameter 1 as "@V", so the statements below must bind the value as :V and
    // as their first parameter.
    const QString notAFloat = QStringLiteral(
        "The incoming tabular data stream (TDS) remote procedure call (RPC) protocol stream is incorrect. Parameter 1 (\"@V\"): "
        "The supplied value is not a valid instance of data type float. Check the source data for invalid values. An example of "
        "an invalid value is data of numeric type with scale greater than precision.");
    // One value to be refused, with the answer expected. A case sets either Bound or Literal: a
    // valid Bound is sent as a parameter, otherwise Literal is written into the statement as it
    // stands, with any quotes it needs.
    struct Hostile {
        const char* Name;
        QVariant Bound;          // bound as :V, or invalid
        QString Literal;         // written into the statement, or empty
        int Code;
        QString Message;
    };
    const double inf = std::numeric_limits<double>::infinity();
    // The two undated days fail as conversions, 241, and the days before 1753 as out of range,
    // 242. The date-time case is a valid QDateTime, so its refusal comes from the column's range
    // and not from reading a text.
    const std::vector<Hostile> dates = {
        {"2024-02-30", QStringLiteral("2024-02-30"), {}, 241, notADate},
        {"0000-00-00", QStringLiteral("0000-00-00"), {}, 241, notADate},
        {"1752-12-31", QStringLiteral("1752-12-31"), {}, 242, range},
        {"date-time 1752-12-31", QDateTime(QDate(1752, 12, 31), QTime(10, 0)), {}, 242, boundRange},
        {"literal 2024-02-30", {}, QStringLiteral("'2024-02-30'"), 241, notADate},
        {"literal 0000-00-00", {}, QStringLiteral("'0000-00-00'"), 241, notADate},
        {"literal 1752-12-31", {}, QStringLiteral("'1752-12-31 23:59'"), 242, range},
    };
    // NaN and the infinities as bound doubles are refused as invalid parameters, 8023, before the
    // column's type comes into it. As a literal, -1e300 * 1e300 becomes minus infinity while the
    // statement runs and is an overflow, 8115.
    const std::vector<Hostile> amounts = {
        {"NaN", std::numeric_limits<double>::quiet_NaN(), {}, 8023, notAFloat},
        {"inf", inf, {}, 8023, notAFloat},
        {"-inf", -inf, {}, 8023, notAFloat},
        {"1e300", 1e300, {}, 8115, overflow},
        {"text past", QStringLiteral("922337203685478"), {}, 8115, overflow},
        {"literal 1e300", {}, QStringLiteral("1e300"), 8115, overflow},
        {"literal -inf", {}, QStringLiteral("-1e300 * 1e300"), 8115, overflow},
        {"literal past", {}, QStringLiteral("922337203685478"), 8115, overflow},
        {"literal text", {}, QStringLiteral("'abc'"), 235,
         QStringLiteral("Cannot convert a char value to money. The char value has incorrect syntax.")},
    };
    QStringList tables;
    auto q = Open(QStringLiteral("select name from dbo.sqlite_master where type = 'table' and name not like 'sqlite%' order by name"));
    for (q->First(); !q->Eof(); q->Next())
        tables << q->Fields(0).AsString();
    int dateColumns = 0, moneyColumns = 0, textColumns = 0, updated = 0, inserted = 0;
    Db().ExecSQL(QStringLiteral("PRAGMA foreign_keys = OFF"));
    for (const QString& table : tables) {
        SCOPED_TRACE(table.toStdString());
        const std::vector<Column> columns = Columns(table);
        // In an empty table min(rowid) is NULL and row becomes 0. That does no harm, because row
        // is used just for tables with rows.
        const qint64 row = Cell(QStringLiteral("select min(rowid) from dbo.[%1]").arg(table)).toLongLong();
        const QString before = Cell(QStringLiteral("select count(*) from dbo.[%1]").arg(table)).toString();
        // Decides the road for the whole table: with rows an update of the first one, without rows
        // an insert. As the values are refused, an empty table stays empty through the loop and
        // the choice remains right.
        const bool filled = before != QLatin1String("0");
        for (const Column& c : columns) {
            const auto m = sized.match(c.Type);
            const bool money = c.Type == QLatin1String("MONEY");
            const bool date = c.Type == QLatin1String("DATETIME");
            if ((!m.hasMatch() && !money && !date) || c.Key)
                continue;
            SCOPED_TRACE(c.Name.toStdString());
            // For a sized text column this first choice is replaced just below, because its values
            // depend on the column's length.
            std::vector<Hostile> hostile = date ? dates : amounts;
            if (m.hasMatch()) {
                const int length = m.captured(1).toInt();
                // One character too many: for a length of 50 this is 51 times 'W', and the message
                // shows the first 50.
                const QString past(length + 1, QLatin1Char('W'));
                const QString message = QStringLiteral("String or binary data would be truncated in table 'dbo.%1', column '%2'. "
                                                       "Truncated value: '%3'.")
                                            .arg(table, c.Name, past.left(length));
                hostile = {{"text past", past, {}, 2628, message}, {"literal past", {}, QLatin1Char('\'') + past + QLatin1Char('\''), 2628, message}};
            }
            (date ? dateColumns : money ? moneyColumns : textColumns)++;
            // The statement with the value in the column and the other columns filled.
            const auto statement = [&](const QString& value) {
                // The arg call with three texts fills %1 to %3 in one go and leaves %4 for the row
                // number.
                if (filled)
                    return QStringLiteral("update dbo.[%1] set [%2] = %3 where rowid = %4").arg(table, c.Name, value).arg(row);
                // The other columns get values that their types accept, so that the tested one is
                // the sole reason for a refusal. Fixed keys, 1 or 'k', are enough here: the table
                // is empty and the refused inserts leave it so.
                QStringList names, values;
                for (const Column& o : columns) {
                    names << QStringLiteral("[%1]").arg(o.Name);
                    if (o.Name == c.Name)
                        values << value;
                    else if (o.Type.contains(QLatin1String("INT")) || o.Type.contains(QLatin1String("BIT")))
                        values << (o.Key ? QStringLiteral("1") : QStringLiteral("0"));
                    else if (o.Type.contains(QLatin1String("DATE")))
                        values << QStringLiteral("'2024-01-01T00:00:00.000'");
                    else if (o.Type.contains(QLatin1String("BLOB")) || o.Type.contains(QLatin1String("BINARY")))
                        values << QStringLiteral("x'00'");
                    else if (o.Type.contains(QLatin1String("CHAR")) || o.Type.contains(QLatin1String("TEXT"))
                             || o.Type.contains(QLatin1String("IDENTIFIER")))
                        values << QStringLiteral("'k'");
                    else
                        values << QStringLiteral("0");
                }
                return QStringLiteral("insert into dbo.[%1] (%2) values (%3)")
                    .arg(table, names.join(QLatin1String(", ")), values.join(QLatin1String(", ")));
            };
            // quote() gives the value as an SQL literal, so NULL, the number 1 and the text '1'
            // remain distinct when the texts are compared before and after.
            const QString held = QStringLiteral("select quote([%1]) from dbo.[%2] where rowid = %3").arg(c.Name, table).arg(row);
            const QString was = filled ? Cell(held).toString() : QString();
            for (const Hostile& h : hostile) {
                SCOPED_TRACE(h.Name);
                const bool bound = h.Bound.isValid();
                // The placeholder and the list of values go together: a literal statement has no
                // :V and gets an empty list.
                const auto [code, message] = Refusal(statement(bound ? QStringLiteral(":V") : h.Literal),
                                                     bound ? QVariantList{h.Bound} : QVariantList{});
                EXPECT_EQ(code, h.Code);
                EXPECT_EQ(message, h.Message);
                // A filled table must still hold the old value in the row, and an empty one must
                // still have no rows.
                if (filled) {
                    EXPECT_EQ(Cell(held).toString(), was);
                } else {
                    EXPECT_EQ(Cell(QStringLiteral("select count(*) from dbo.[%1]").arg(table)).toInt(), 0);
                }
                (filled ? updated : inserted)++;
            }
        }
        // Compares the row count once more after the table's last column, which also covers the
        // tables that were updated.
        EXPECT_EQ(Cell(QStringLiteral("select count(*) from dbo.[%1]").arg(table)).toString(), before);
    }
    Db().ExecSQL(QStringLiteral("PRAGMA foreign_keys = ON"));
    // The first three bounds show that each group of column types was recognised, and the last two
    // that both the update and the insert were used widely.
    EXPECT_GT(dateColumns, 70);
    EXPECT_GT(moneyColumns, 50);
    EXPECT_GT(textColumns, 300);
    EXPECT_GT(updated, 500);
    EXPECT_GT(inserted, 500);
}

// Every whole-number, bit, float and decimal column of every table by the
// plain write, bound and as a literal: each value stored as the server's type
// converts it, or refused with the server's number and message, the column
// keeping what it held.
TEST_F(BoundaryWritesTest, EveryNumericColumnStoresOrRefusesEachValueAsTheServersType)
{
    // The enumerators index the names, answers and counts below, so their order is part of those
    // tables. Kinds, the last, is both the size of the arrays and the mark for a type that is not
    // tested here.
    enum Kind { Int, TinyInt, SmallInt, Bit, Float, Decimal, Kinds };
    const char* names[Kinds] = {"int", "tinyint", "smallint", "bit", "float", "numeric"};
    // The expected outcome for one kind of column. Text has two uses: for code 0 it is the stored
    // value as quote() writes it, otherwise it is the error message.
    struct Answer {
        int Code;          // 0: stored
        QString Text;      // the stored value as quote() shows it, or the message
    };
    const auto stored = [](const char* v) { return Answer{0, QString::fromLatin1(v)}; };
    // Used for the whole-number kinds and for bit, where the message quotes the text that failed.
    // The float and decimal message in the next helper does not quote it and has another number.
    const auto notAnInteger = [&](const char* v, Kind k) {
        return Answer{245, QStringLiteral("Conversion failed when converting the varchar value '%1' to data type %2.")
                               .arg(QString::fromLatin1(v), QString::fromLatin1(names[k]))};
    };
    const auto notANumber = [&](Kind k) {
        return Answer{8114, QStringLiteral("Error converting data type varchar to %1.").arg(QString::fromLatin1(names[k]))};
    };
    const auto overflow = [&](Kind k) {
        return Answer{8115, QStringLiteral("Arithmetic overflow error converting expression to data type %1.").arg(QString::fromLatin1(names[k]))};
    };
    // For a decimal column the overflow names the type that the value came from, so the caller
    // passes it: "float", "int" or "varchar".
    const auto decimalOverflow = [](const char* from) {
        return Answer{8115, QStringLiteral("Arithmetic overflow error converting %1 to data type numeric.").arg(QString::fromLatin1(from))};
    };
    // This literal is refused when the statement is compiled, before any column's type matters, so
    // the answer is the same for the six kinds.
    const Answer pastFloat{168, QStringLiteral("The floating point value '1e999' is out of the range of computer representation (8 bytes).")};
    // One value and its six answers, in the order of the Kind enumerators. As above, an invalid
    // Bound means that Literal is used.
    struct Case {
        const char* Name;
        QVariant Bound;      // bound as :V, or invalid
        QString Literal;     // written into the statement
        Answer Answers[Kinds];
    };
    // Builds the six answers for a text that no kind can read as a number: 245 for the three
    // whole-number kinds and bit, 8114 for float and decimal.
    const auto text = [&](const char* v) {
        return std::array<Answer, Kinds>{notAnInteger(v, Int), notAnInteger(v, TinyInt), notAnInteger(v, SmallInt),
                                         notAnInteger(v, Bit), notANumber(Float), notANumber(Decimal)};
    };
    // '1e300' does read as a float, so its case takes the stored value for that kind and uses
    // these answers for the other five.
    const auto nan = text("NaN"), inf = text("-inf"), e300 = text("1e300"), abc = text("abc");
    // Numbers lose their fraction towards zero in whole-number columns, so -2.75 becomes -2, while
    // a decimal rounds: 9999.994 becomes 9999.99. Tinyint has no negative values and refuses -7.
    // 40000 is past smallint's 32767 and past the 9999.99 that DECIMAL(6, 2) can hold. A bit turns
    // a number other than 0 into 1. The text '1.5' is refused by the whole-number kinds although
    // the number 1.5 is taken.
    const std::vector<Case> cases = {
        {"text NaN", QStringLiteral("NaN"), {}, {nan[0], nan[1], nan[2], nan[3], nan[4], nan[5]}},
        {"text -inf", QStringLiteral("-inf"), {}, {inf[0], inf[1], inf[2], inf[3], inf[4], inf[5]}},
        {"text 1e300", QStringLiteral("1e300"), {}, {e300[0], e300[1], e300[2], e300[3], stored("1.0e+300"), e300[5]}},
        {"literal 'abc'", {}, QStringLiteral("'abc'"), {abc[0], abc[1], abc[2], abc[3], abc[4], abc[5]}},
        {"double 1e300", 1e300, {}, {overflow(Int), overflow(TinyInt), overflow(SmallInt), stored("1"), stored("1.0e+300"), decimalOverflow("float")}},
        {"literal 1e300", {}, QStringLiteral("1e300"),
         {overflow(Int), overflow(TinyInt), overflow(SmallInt), stored("1"), stored("1.0e+300"), decimalOverflow("float")}},
        {"literal -1e999", {}, QStringLiteral("-1e999"), {pastFloat, pastFloat, pastFloat, pastFloat, pastFloat, pastFloat}},
        {"text ' 12 '", QStringLiteral(" 12 "), {}, {stored("12"), stored("12"), stored("12"), stored("1"), stored("12.0"), stored("12")}},
        {"literal '0'", {}, QStringLiteral("'0'"), {stored("0"), stored("0"), stored("0"), stored("0"), stored("0.0"), stored("0")}},
        {"int 5", 5, {}, {stored("5"), stored("5"), stored("5"), stored("1"), stored("5.0"), stored("5")}},
        {"literal -7", {}, QStringLiteral("-7"), {stored("-7"), overflow(TinyInt), stored("-7"), stored("1"), stored("-7.0"), stored("-7")}},
        {"double 1.5", 1.5, {}, {stored("1"), stored("1"), stored("1"), stored("1"), stored("1.5"), stored("1.5")}},
        {"literal -2.75", {}, QStringLiteral("-2.75"), {stored("-2"), overflow(TinyInt), stored("-2"), stored("1"), stored("-2.75"), stored("-2.75")}},
        {"double 9999.994", 9999.994, {}, {stored("9999"), overflow(TinyInt), stored("9999"), stored("1"), stored("9999.994"), stored("9999.99")}},
        {"int 40000", 40000, {}, {stored("40000"), overflow(TinyInt), overflow(SmallInt), stored("1"), stored("40000.0"), decimalOverflow("int")}},
        {"int64 2^31", qint64(1) << 31, {}, {overflow(Int), overflow(TinyInt), overflow(SmallInt), stored("1"), stored("2147483648.0"), decimalOverflow("int")}},
        {"text 2147483648", QStringLiteral("2147483648"), {},
         {{248, QStringLiteral("The conversion of the varchar value '2147483648' overflowed an int column.")},
          {244, QStringLiteral("The conversion of the varchar value '2147483648' overflowed an INT1 column. Use a larger integer column.")},
          {244, QStringLiteral("The conversion of the varchar value '2147483648' overflowed an INT2 column. Use a larger integer column.")},
          stored("1"), stored("2147483648.0"), decimalOverflow("varchar")}},
        {"text 1.5", QStringLiteral("1.5"), {}, {notAnInteger("1.5", Int), notAnInteger("1.5", TinyInt), notAnInteger("1.5", SmallInt),
                                                 notAnInteger("1.5", Bit), stored("1.5"), stored("1.5")}},
        {"literal 'TRUE'", {}, QStringLiteral("'TRUE'"), {notAnInteger("TRUE", Int), notAnInteger("TRUE", TinyInt),
                                                         notAnInteger("TRUE", SmallInt), stored("1"), notANumber(Float), notANumber(Decimal)}},
        {"bool true", true, {}, {stored("1"), stored("1"), stored("1"), stored("1"), stored("1.0"), stored("1")}},
    };
    // Compares the whole type name, so the decimal must be declared exactly as "DECIMAL(6, 2)",
    // with the space. A type that is not listed gives Kinds and its column is skipped.
    const auto kindOf = [](const QString& type) {
        if (type == QLatin1String("INT") || type == QLatin1String("INTEGER")) return Int;
        if (type == QLatin1String("TINYINT")) return TinyInt;
        if (type == QLatin1String("SMALLINT")) return SmallInt;
        if (type == QLatin1String("BIT")) return Bit;
        if (type == QLatin1String("FLOAT")) return Float;
        if (type == QLatin1String("DECIMAL(6, 2)")) return Decimal;
        return Kinds;
    };
    QStringList tables;
    auto q = Open(QStringLiteral("select name from dbo.sqlite_master where type = 'table' and name not like 'sqlite%' order by name"));
    for (q->First(); !q->Eof(); q->Next())
        tables << q->Fields(0).AsString();
    // The empty braces set the counters to 0.
    int columnsOf[Kinds] = {};
    Db().ExecSQL(QStringLiteral("PRAGMA foreign_keys = OFF"));
    for (const QString& table : tables) {
        SCOPED_TRACE(table.toStdString());
        const std::vector<Column> columns = Columns(table);
        qint64 row = 0;
        for (const Column& c : columns) {
            const Kind kind = kindOf(c.Type);
            if (kind == Kinds || c.Key)
                continue;
            SCOPED_TRACE(c.Name.toStdString());
            ++columnsOf[kind];
            // One row per table is enough, made at the first numeric column found. It must exist
            // before the query for the held value is built from its rowid.
            if (!row)
                row = AddRow(table, columns);
            const QString held = QStringLiteral("select quote([%1]) from dbo.[%2] where rowid = %3").arg(c.Name, table).arg(row);
            for (const Case& x : cases) {
                SCOPED_TRACE(x.Name);
                const bool bound = x.Bound.isValid();
                // Read anew for each case, because the cases run one after another on the same
                // cell and a stored one changes what the next refused one must leave in place.
                const QString was = Cell(held).toString();
                const auto [code, message] = Refusal(QStringLiteral("update dbo.[%1] set [%2] = %3 where rowid = %4")
                                                         .arg(table, c.Name, bound ? QStringLiteral(":V") : x.Literal)
                                                         .arg(row),
                                                     bound ? QVariantList{x.Bound} : QVariantList{});
                const Answer& a = x.Answers[kind];
                EXPECT_EQ(code, a.Code) << message.toStdString();
                // Checks the message of a refused value or the content of a stored one, whichever
                // the answer's Text describes.
                EXPECT_EQ(a.Code ? message : Cell(held).toString(), a.Text);
                if (a.Code) {
                    EXPECT_EQ(Cell(held).toString(), was);
                }
            }
        }
    }
    Db().ExecSQL(QStringLiteral("PRAGMA foreign_keys = ON"));
    // Lower bounds for the common kinds. Smallint and decimal are counted exactly, so adding a
    // column of either kind means changing the number here.
    EXPECT_GT(columnsOf[Int], 300);
    EXPECT_GT(columnsOf[Bit], 140);
    EXPECT_GT(columnsOf[Float], 20);
    EXPECT_GT(columnsOf[TinyInt], 5);
    EXPECT_EQ(columnsOf[SmallInt], 1);
    EXPECT_EQ(columnsOf[Decimal], 1);
}

// An N text holds as many UTF-16 units as its length, as the server counts
// them: a character outside the BMP takes two.
TEST_F(BoundaryWritesTest, AnNTextCountsItsLengthInUtf16Units)
{
    // Four bytes in UTF-8, and in a QString a surrogate pair, so its size is 2 and repeating it 25
    // times gives a QString of size 50.
    const QString phone = QString::fromUtf8("\xF0\x9F\x93\x9E");   // two units
    const QString accented = QString(50, QChar(0xE9));              // two bytes each, one unit
    // Shown is how many units of the value the message quotes, and is not used when the value
    // fits. 26 pairs make 52 units and are cut at 50. With 49 letters and one pair there are 51,
    // and cutting at 50 would halve the pair, so 49 are shown. The 50 accented letters fit
    // although they take 100 bytes in UTF-8.
    const struct { const char* Name; QString Value; bool Fits; int Shown; } cases[] = {
        {"25 outside the BMP", phone.repeated(25), true, 0},
        {"26 outside the BMP", phone.repeated(26), false, 50},
        {"49 and one outside", QString(49, QLatin1Char('a')) + phone, false, 49},   // the pair is not split
        {"50 accented", accented, true, 0},
        {"51 accented", accented + QChar(0xE9), false, 50},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        for (const bool bound : {true, false}) {
            // Both roads, bound and literal, start from an empty table, so a row found afterwards
            // comes from this insert.
            Db().ExecSQL(QStringLiteral("delete from dbo.Industry"));
            // Putting quotes around the value is enough here, because none of the values contains
            // an apostrophe.
            const QString literal = QLatin1Char('\'') + c.Value + QLatin1Char('\'');
            const auto [code, message] = Refusal(QStringLiteral("insert into dbo.Industry (Description) values (%1)")
                                                     .arg(bound ? QStringLiteral(":D") : literal),
                                                 bound ? QVariantList{c.Value} : QVariantList{});
            EXPECT_EQ(code, c.Fits ? 0 : 2628);
            if (c.Fits) {
                EXPECT_EQ(Cell(QStringLiteral("select Description from dbo.Industry")).toString(), c.Value);
            } else {
                // left() counts a QString in UTF-16 units, the same measure as the column's
                // length, so Shown can be used directly.
                EXPECT_EQ(message, QStringLiteral("String or binary data would be truncated in table 'dbo.Industry', column "
                                                  "'Description'. Truncated value: '%1'.")
                                       .arg(c.Value.left(c.Shown)));
                EXPECT_EQ(Cell(QStringLiteral("select count(*) from dbo.Industry")).toInt(), 0);
            }
        }
    }
}

// The procedure's parameters and a record save reach the same numeric rules.
TEST_F(BoundaryWritesTest, AProcedureAndARecordSaveWriteNumbersAsTheServerTakesThem)
{
    orvotest::ActAsAdministrator(Db());
    Db().ExecSQL(QStringLiteral("insert into dbo.HolidayDescription (HolidayDescriptionId, Description) values (1, 'Day')"));
    // The description and one country flag are left open, so that an int and a bit can be tried
    // through the same call.
    const QString save = QStringLiteral("exec dbo.spSaveHoliday @holidayID = null, @DT = '2024-03-01', @HolidayDescriptionId = :H, "
                                        "@country_sa = :S, @country_nam = 0");
    // A procedure's parameter converts as the server converts an argument to its declared type.
    EXPECT_EQ(Refusal(save, {QStringLiteral("abc"), 1}), std::make_pair(8114, QStringLiteral("Error converting data type nvarchar to int.")));
    // As an argument of a procedure the number too large for an int is a failed conversion, 8114.
    // Written to a column directly, as in the record save at the end of this test, it is an
    // overflow, 8115.
    EXPECT_EQ(Refusal(save, {1e300, 1}), std::make_pair(8114, QStringLiteral("Error converting data type float to int.")));
    EXPECT_EQ(Refusal(save, {QStringLiteral("NaN"), 1}).first, 8114);
    // The three refused calls stopped before the insert, so the accepted save that follows makes
    // the sole row.
    EXPECT_EQ(Cell(QStringLiteral("select count(*) from dbo.Holiday")).toInt(), 0);
    // The flag 5 is accepted and stored as 1, the way a bit column takes a number other than 0.
    EXPECT_EQ(Refusal(save, {1, 5}).second, QString());
    EXPECT_EQ(Cell(QStringLiteral("select quote(Country_SA) from dbo.Holiday")).toString(), QStringLiteral("1"));

    // A record save: the window's generated UPDATE.
    db::Query q;
    // This query is given its connection by name, unlike the queries that are built on Db(), and
    // it reads the holiday saved just above.
    q.SetConnectionName(QStringLiteral("DRMQ"));
    q.SetSQL(QStringLiteral("select HolidayID, DT, HolidayDescriptionId, Country_SA, Country_Nam from dbo.Holiday"));
    // Names the table for the generated UPDATE. With cached updates, Post keeps the change in the
    // dataset and ApplyUpdates sends it, which is why the error further down is expected from
    // ApplyUpdates and not from Post.
    q.GetUpdateOptions().UpdateTableName = QStringLiteral("dbo.Holiday");
    q.SetCachedUpdates(true);
    q.Open();
    q.Edit();
    q.FieldByName(QStringLiteral("Country_Nam")).SetValue(7);
    q.Post();
    q.ApplyUpdates();
    // Ends the first edit before the second begins, so that the two saves are checked separately.
    q.CommitUpdates();
    // The bit rule also holds on this road: 7 was set in the field and 1 is stored.
    EXPECT_EQ(Cell(QStringLiteral("select quote(Country_Nam) from dbo.Holiday")).toString(), QStringLiteral("1"));
    q.Edit();
    // 2 to the power of 40 fits the field's 64-bit value but not the int column, so the refusal
    // comes when the record is saved.
    q.FieldByName(QStringLiteral("HolidayDescriptionId")).SetValue(qint64(1) << 40);
    q.Post();
    try {
        q.ApplyUpdates();
        ADD_FAILURE() << "an int past its range was saved";
    } catch (const db::EDatabaseError& e) {
        EXPECT_EQ(e.ErrorCode(), 8115);
        EXPECT_EQ(e.Message(), QStringLiteral("Arithmetic overflow error converting expression to data type int."));
    }
    // Drops the refused change from the dataset. The table is then read with a query of its own,
    // which shows that the description's ID is still 1.
    q.CancelUpdates();
    EXPECT_EQ(Cell(QStringLiteral("select HolidayDescriptionId from dbo.Holiday")).toInt(), 1);
}

} // namespace
