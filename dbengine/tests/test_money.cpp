// Money through the engine: amounts come back as they went in, sums keep
// SQLite's result types and are exact, and a sum too large for a double to
// hold to four decimals reaches a money column exactly.
#include "testing/FreshDatabase.h"
#include "platform/data/DataSet.h"
#include "platform/data/DatabaseError.h"
#include "platform/data/Variants.h"
#include "dbengine/EngineApi.h"
#include "testing/QtPrint.h"

namespace {

using db::FieldType;
using rtl::Currency;

// Gives each test a fresh dbo.MoneyCase with one MONEY column. ID is never supplied by the tests,
// so the database assigns it.
class EngineMoney : public OrvoDbTest {
protected:
    void SetUp() override
    {
        // The base set-up has to come first, because the next line already sends SQL through Db().
        OrvoDbTest::SetUp();
        Db().ExecSQL(QStringLiteral("create table dbo.MoneyCase (ID INTEGER PRIMARY KEY, Amount MONEY)"));
    }
    // Replaces the whole content of the table with the given amounts, in order. Each number is a
    // raw Currency value in ten-thousandths, so 1000 stands for 0.1 and -1 for -0.0001. The
    // amounts are bound as Currency values, so they never pass through decimal text or a double on
    // the test's side.
    void Insert(const std::vector<std::int64_t>& raws)
    {
        Db().ExecSQL(QStringLiteral("delete from dbo.MoneyCase"));
        for (std::int64_t raw : raws)
            Db().ExecSQL(QStringLiteral("insert into dbo.MoneyCase (Amount) values (:A)"),
                         {QVariant::fromValue(Currency::FromRaw(raw))});
    }
};

// Just below 2^39 = 549,755,813,888 neighbouring doubles lie 2^-14, about 0.00006, apart, so each
// step of 0.0001 still has its own double. From 2^39 on the gap is about 0.00012 and two amounts
// could share one.
TEST_F(EngineMoney, AmountsComeBackAsTheyWentIn)
{
    // Up to 549,755,813,887.9999, the largest amount a REAL holds to four decimals.
    const std::int64_t raws[] = {0, 1, -1, 5, 1000, 3000, 99999999999, 1234567890123456, 2251799813685247,
                                 4503599627370497, 5497558138879999, -5497558138879999, 5000000000000001};
    for (std::int64_t raw : raws) {
        SCOPED_TRACE(raw);
        Insert({raw});
        auto q = Open(QStringLiteral("select Amount from dbo.MoneyCase"));
        // An assertion rather than an expectation: the raw comparison below proves the round trip
        // only if the column really arrived as money.
        ASSERT_EQ(q->Fields(0).DataType(), FieldType::Currency);
        EXPECT_EQ(q->Fields(0).AsCurrency().Raw(), raw);
    }
}

// The largest case has 19 digits, more than the 53 bits of a double can hold, so a conversion
// through floating point would change the last ones. The other cases cover blanks around the
// number, a sign, an exponent ('1e3' is 1000, raw 10000000) and one number without quotes.
TEST_F(EngineMoney, MoneyArgumentsGivenAsTextAreExact)
{
    dbengine::RegisterProcedure(QStringLiteral("dbo.spEchoMoney"), {dbengine::In(QStringLiteral("@Amount"), FieldType::Currency)},
                                [](dbengine::ProcContext& c) {
                                    db::RowStore& rs = c.AddResultSet({{QStringLiteral("Amount"), FieldType::Currency}});
                                    // The money cell is filled with the raw integer itself, so a
                                    // difference seen by the test can only come from how the
                                    // argument was read or the cell was fetched, not from
                                    // arithmetic here.
                                    rs.SetInt(rs.AppendRow(), 0, c.ArgCurr(QStringLiteral("@Amount")).Raw());
                                });
    const struct { const char* Text; std::int64_t Raw; } cases[] = {
        {"'922337203685477.5807'", 9223372036854775807LL}, {"'-922337203685477.5807'", -9223372036854775807LL},
        {"'12.5'", 125000}, {"' 0.0001 '", 1}, {"'-3'", -30000}, {"'1e3'", 10000000}, {"12.3456", 123456},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        // The text goes into the statement together with its own quotes, so the engine has to
        // parse it as an EXEC literal; nothing is bound.
        auto q = Open(QStringLiteral("exec dbo.spEchoMoney @Amount = %1").arg(QString::fromLatin1(c.Text)));
        EXPECT_EQ(q->Fields(0).AsCurrency().Raw(), c.Raw);
    }
}

// Expr is evaluated over the rows of From, once wrapped in typeof() and once alone. Both are
// pasted into the SQL as they stand, so From must be a complete parenthesised subquery.
struct SumCase {
    const char* Expr;
    const char* From;
    const char* Type;      // typeof() of the result
    QVariant Value;        // invalid = NULL
};

TEST_F(EngineMoney, SumsKeepSqliteTypesAndAreExact)
{
    // Counts i from 1 to 10 and yields 0.1 for each, giving ten rows whose exact sum is 1.
    const char* tenTimes = "(with recursive n(i) as (select 1 union all select i + 1 from n where i < 10) select 0.1 as v from n)";
    const SumCase cases[] = {
        {"sum(v)", "(select 1 as v union all select 2)", "integer", qint64(3)},
        {"sum(v)", "(select '5' as v union all select 2)", "integer", qint64(7)},
        {"sum(v)", "(select 1 as v where 0)", "null", {}},
        {"total(v)", "(select 1 as v where 0)", "real", 0.0},
        {"total(v)", "(select 1 as v union all select 2)", "real", 3.0},
        {"sum(v)", "(select 1 as v union all select 0.5)", "real", 1.5},
        // Added as doubles, ten times 0.1 is 0.9999999999999999.
        {"sum(v) = 1.0", tenTimes, "integer", qint64(1)},
        {"sum(distinct v) = 0.3", "(select 0.1 as v union all select 0.1 union all select 0.2)", "integer", qint64(1)},
        {"sum(v)", "(select 1.0 / 3 as v union all select 1.0 / 3)", "real", 2.0 / 3},
    };
    for (const SumCase& c : cases) {
        SCOPED_TRACE(c.Expr);
        const QString from = QString::fromLatin1(c.From);
        // Both placeholders are filled by one arg() call, so text put in for the first is not
        // searched again for the second. typeof() is asked in the database because it shows
        // SQLite's own result type, whatever type the client gives the column.
        auto t = Open(QStringLiteral("select typeof(%1) from %2").arg(QString::fromLatin1(c.Expr), from));
        EXPECT_EQ(t->Fields(0).AsString(), QString::fromLatin1(c.Type));
        auto q = Open(QStringLiteral("select %1 from %2").arg(QString::fromLatin1(c.Expr), from));
        ASSERT_EQ(q->RecordCount(), 1);
        if (!c.Value.isValid())
            EXPECT_TRUE(q->Fields(0).IsNull());
        else
            EXPECT_TRUE(db::VarSame(q->Fields(0).Value(), c.Value)) << q->Fields(0).AsString().toStdString();
    }
    // Integers that leave the 64-bit range must raise an error and not turn into a rounded real:
    // 9223372036854775807 + 1 has no integer result.
    try {
        Open(QStringLiteral("select sum(v) from (select 9223372036854775807 as v union all select 1)"));
        ADD_FAILURE() << "no overflow";
    } catch (const db::EDatabaseError& e) {
        EXPECT_EQ(e.First().Message, QStringLiteral("integer overflow"));
    }
}

// The frame holds the previous and the current row, so from the third row on one amount must also
// be taken out again. Row 3 is 0.2 + 0.4 = 0.6 after 0.1 has left. The comparisons are exact on
// purpose: adding the doubles 0.1 and 0.2 gives 0.30000000000000004, which would fail on row 2.
TEST_F(EngineMoney, WindowSumsAddAndTakeAway)
{
    Insert({1000, 2000, 4000, 80000000000000});
    auto q = Open(QStringLiteral("select sum(Amount) over (order by ID rows between 1 preceding and current row) as Running, "
                                "sum(Amount) over () as Whole from dbo.MoneyCase order by ID"));
    const double running[] = {0.1, 0.3, 0.6, 8000000000.4};
    ASSERT_EQ(q->RecordCount(), 4);
    // The rows come ordered by ID, which follows the order of insertion, so i picks the matching
    // entry of running.
    for (int i = 0; !q->Eof(); q->Next(), ++i) {
        EXPECT_EQ(q->FieldByName(QStringLiteral("Running")).AsFloat(), running[i]) << i;
        EXPECT_EQ(q->FieldByName(QStringLiteral("Whole")).AsFloat(), 8000000000.7) << i;
    }
}

// Each statement yields a single row whose first column is the same large sum. Type also decides
// how the value is checked: text digit by digit, Float only by closeness.
struct LargeSumCase {
    const char* Sql;
    FieldType Type;   // of the untyped column: text when the exact sum left as its decimal
};

TEST_F(EngineMoney, ASumPastWhatADoubleHoldsLeavesExact)
{
    // Three amounts of 400,000,000,000.0001: 1,200,000,000,000.0003 has no double.
    Insert({4000000000000001, 4000000000000001, 4000000000000001});
    // The first four are a plain sum or total over the table, at most wrapped in a default of
    // zero, and leave as exact text. The others compute further with the sum, use a default other
    // than zero, or add having, order by, a window with limit, a CTE or a subquery; these stay
    // Float.
    const LargeSumCase cases[] = {
        {"select sum(Amount) as T from dbo.MoneyCase", FieldType::WideString},
        {"select coalesce(sum(Amount), 0) as T from dbo.MoneyCase", FieldType::WideString},
        {"select IFNULL(SUM(Amount), 0.0) T from dbo.MoneyCase", FieldType::WideString},
        {"select T = total(Amount) from dbo.MoneyCase", FieldType::WideString},
        {"select sum(Amount) + 0 as T from dbo.MoneyCase", FieldType::Float},
        {"select round(sum(Amount), 2) as T from dbo.MoneyCase", FieldType::Float},
        {"select coalesce(sum(Amount), 1) as T from dbo.MoneyCase", FieldType::Float},
        {"select sum(Amount) as T from dbo.MoneyCase having count(*) > 0", FieldType::Float},
        {"select sum(Amount) as T from dbo.MoneyCase order by 1", FieldType::Float},
        {"select sum(Amount) over () as T from dbo.MoneyCase limit 1", FieldType::Float},
        {"with k as (select Amount from dbo.MoneyCase) select sum(Amount) as T from k", FieldType::Float},
        {"select (select sum(Amount) from dbo.MoneyCase) as T", FieldType::Float},
    };
    for (const LargeSumCase& c : cases) {
        SCOPED_TRACE(c.Sql);
        auto q = Open(QString::fromLatin1(c.Sql));
        EXPECT_EQ(q->Fields(0).DataType(), c.Type);
        // Between 2^40 and 2^41 doubles lie about 0.00024 apart, so the Float cases cannot show
        // .0003 exactly and are only held to within 0.001.
        if (c.Type == FieldType::WideString)
            EXPECT_EQ(q->Fields(0).AsString(), QStringLiteral("1200000000000.0003"));
        else
            EXPECT_NEAR(q->Fields(0).AsFloat(), 1.2e12, 1e-3);
    }
    // A money column, as a procedure declares it, reads the text exactly.
    dbengine::RegisterProcedure(QStringLiteral("dbo.spMoneyCaseTotal"), {}, [](dbengine::ProcContext& c) {
        // The same coalesce form that gave text above now fills a column declared as Currency.
        // Three times raw 4000000000000001 must arrive as 12000000000000003.
        c.Select(QStringLiteral("select coalesce(sum(Amount), 0) as Total from dbo.MoneyCase"), {},
                 {{QStringLiteral("Total"), FieldType::Currency}});
    });
    auto p = Open(QStringLiteral("exec dbo.spMoneyCaseTotal"));
    EXPECT_EQ(p->Fields(0).DataType(), FieldType::Currency);
    EXPECT_EQ(p->Fields(0).AsCurrency().Raw(), 12000000000000003);
    // Below what a double holds the sum stays a number.
    Insert({4000000000000001, -4000000000000000});
    auto small = Open(QStringLiteral("select sum(Amount) as T from dbo.MoneyCase"));
    EXPECT_EQ(small->Fields(0).DataType(), FieldType::Float);
    // The size of the result counts, not that of the amounts. The double nearest to
    // 400,000,000,000.0001 is about 0.00002 too high, so subtracting doubles would give about
    // 0.00012; only an exact sum gives 0.0001.
    EXPECT_EQ(small->Fields(0).AsFloat(), 0.0001);
}

} // namespace
