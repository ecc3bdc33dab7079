// A batch as the server runs it: compiled whole before any of it runs, and a
// statement's error ending that statement or the whole batch as the server's
// error does.
#include "testing/FreshDatabase.h"
#include "testing/SqlRefusal.h"
#include "platform/data/DatabaseError.h"
#include <QStringList>

#include <gtest/gtest.h>

namespace {

// The tests share one description, 'Day', and two holidays. A batch that ran too far or stopped
// too soon therefore shows as a changed holiday count or a changed list of descriptions. The
// description goes in before the holidays because both of them refer to its ID 1.
class BatchTest : public OrvoDbTest {
protected:
    void SetUp() override
    {
        OrvoDbTest::SetUp();
        Db().ExecSQL(QStringLiteral("insert into dbo.HolidayDescription (HolidayDescriptionId, Description) values (1, 'Day')"));
        Db().ExecSQL(QStringLiteral("insert into dbo.Holiday (DT, HolidayDescriptionId) values ('2024-01-01', 1), ('2024-12-25', 1)"));
    }
    // Gives the error number and message of the batch. A batch that runs without error gives an
    // empty message, which is what the tests for success compare with.
    std::pair<int, QString> Refusal(const QString& sql) { return orvotest::SqlRefusal(Db(), sql); }
    int Holidays() { return Db().ExecSQLScalar(QStringLiteral("select count(*) from dbo.Holiday")).toInt(); }
    QString Descriptions()
    {
        // The inner select sorts by ID so that the joined text follows the key: with rows 1 'Day'
        // and 2 'before' the result is "Day,before".
        return Db().ExecSQLScalar(QStringLiteral("select group_concat(Description, ',') from (select Description from "
                                                 "dbo.HolidayDescription order by HolidayDescriptionId)"))
            .toString();
    }
};

TEST_F(BatchTest, ASyntaxErrorAnywhereRunsNothing)
{
    // The batches open with a valid delete of the holidays. If statements were run as they were
    // parsed, that delete would leave 0 holidays before the bad one was reached.
    const struct { const char* Batch; const char* Message; } cases[] = {
        {"delete from dbo.Holiday; selec 1", "Incorrect syntax near 'selec'."},
        {"delete from dbo.Holiday; delete from dbo.HolidayDescription; select 1 from", "Incorrect syntax near 'from'."},
        {"delete from dbo.Holiday; update dbo.Holiday set DT = where HolidayID = 1", "Incorrect syntax near 'where'."},
        {"delete from dbo.Holiday; select 1e999", "The floating point value '1e999' is out of the range of computer representation (8 bytes)."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Batch);
        const auto [code, message] = Refusal(QString::fromLatin1(c.Batch));
        // The out-of-range literal has its own number, 168. The other three cases are plain syntax
        // errors, 102.
        EXPECT_EQ(code, QByteArray(c.Message).startsWith("The floating") ? 168 : 102);
        EXPECT_EQ(message, QString::fromLatin1(c.Message));
        // Since nothing ran, the fixture's rows are still there and serve the next case without
        // being loaded again.
        EXPECT_EQ(Holidays(), 2);
        EXPECT_EQ(Descriptions(), QStringLiteral("Day"));
    }
}

TEST_F(BatchTest, AStatementMayNameWhatAnEarlierOneMakes)
{
    // dbo.Later does not exist when the batch is compiled, so its name may be resolved no earlier
    // than when the insert runs.
    EXPECT_EQ(Refusal(QStringLiteral("create table dbo.Later (ID int); insert into dbo.Later (ID) values (7)")).second, QString());
    EXPECT_EQ(Db().ExecSQLScalar(QStringLiteral("select ID from dbo.Later")).toInt(), 7);
}

TEST_F(BatchTest, ACommentAfterTheLastStatementIsAComment)
{
    // The apostrophes inside the comments matter: read as the start of a string they would leave
    // it unclosed. The third batch also puts the semicolon on a line of its own between two
    // comments.
    for (const char* batch : {"delete from dbo.Holiday where HolidayID = 1; -- the holiday's row goes",
                              "delete from dbo.Holiday where HolidayID = 1; /* the holiday's row goes */",
                              "delete from dbo.Holiday where HolidayID = 1 -- it's gone\n;\n-- and 'this' too"}) {
        SCOPED_TRACE(batch);
        EXPECT_EQ(Refusal(QString::fromLatin1(batch)).second, QString());
        EXPECT_EQ(Holidays(), 1);
        // Puts back holiday 1 under its own ID, so that the next batch again finds it and again
        // leaves one row of two.
        Db().ExecSQL(QStringLiteral("insert into dbo.Holiday (HolidayID, DT, HolidayDescriptionId) values (1, '2024-01-01', 1)"));
    }
}

// Between two inserts that run, a statement that fails: a key, NULL,
// truncation or constraint error ends that statement and the batch goes on;
// a conversion, an overflow or a name the server cannot resolve ends the
// batch. The client is told of the error either way.
TEST_F(BatchTest, ARuntimeErrorEndsTheStatementOrTheBatchAsTheServersDoes)
{
    // BatchGoesOn tells whether the insert after the failing statement is expected to have run. In
    // the truncation case, hex(zeroblob(26)) is 52 zeros, made into 52 letters, which is longer
    // than the column. 4e9 is past the largest int, 2147483647.
    const struct { const char* Failing; int Code; bool BatchGoesOn; } cases[] = {
        {"insert into dbo.HolidayDescription (HolidayDescriptionId, Description) values (1, 'again')", 2627, true},
        {"insert into dbo.Holiday (DT) values ('2024-05-01')", 515, true},
        {"update dbo.HolidayDescription set Description = replace(hex(zeroblob(26)), '0', 'x') where HolidayDescriptionId = 1",
         2628, true},
        {"update dbo.Holiday set HolidayDescriptionId = 'one'", 245, false},
        {"update dbo.Holiday set HolidayDescriptionId = 4e9", 8115, false},
        {"update dbo.Holiday set DT = '2024-02-30'", 241, false},
        {"delete from dbo.NoSuchTable", 208, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Failing);
        // Clears rows 2 and 3 of the case before. Left in place, they would make the two
        // surrounding inserts fail on their own keys.
        Db().ExecSQL(QStringLiteral("delete from dbo.HolidayDescription where HolidayDescriptionId > 1"));
        const auto [code, message] = Refusal(QStringLiteral("insert into dbo.HolidayDescription (HolidayDescriptionId, Description) "
                                                            "values (2, 'before'); %1; insert into dbo.HolidayDescription "
                                                            "(HolidayDescriptionId, Description) values (3, 'after')")
                                                 .arg(QString::fromLatin1(c.Failing)));
        EXPECT_EQ(code, c.Code) << message.toStdString();
        // 'before' is expected in both outcomes: ending the batch does not take back what an
        // earlier statement wrote.
        EXPECT_EQ(Descriptions(), c.BatchGoesOn ? QStringLiteral("Day,before,after") : QStringLiteral("Day,before"));
        EXPECT_EQ(Holidays(), 2);
    }
}

TEST_F(BatchTest, EachStatementThatEndedAloneIsReported)
{
    try {
        // The first insert repeats key 1, the second leaves out the holiday's required
        // description, and the third is valid.
        Db().ExecSQL(QStringLiteral("insert into dbo.HolidayDescription (HolidayDescriptionId) values (1); "
                                    "insert into dbo.Holiday (DT) values ('2024-05-01'); "
                                    "insert into dbo.HolidayDescription (HolidayDescriptionId, Description) values (2, 'after')"));
        // Records the failure without leaving the test, so the descriptions below are still
        // checked.
        ADD_FAILURE() << "the batch reported no error";
    } catch (const db::EDatabaseError& e) {
        QList<int> codes;
        for (const db::ErrorItem& item : e.Errors())
            codes << item.Code;
        // The codes are compared as a list, so both the number of errors and their order, that of
        // the statements, must match.
        EXPECT_EQ(codes, (QList<int>{2627, 515}));
    }
    EXPECT_EQ(Descriptions(), QStringLiteral("Day,after"));
}

} // namespace
