// The line procedures: the server stamps who changed a line and when, derives
// the normalised trigger number and numbers an automatically numbered line;
// the tariff-period, renewal and status writes refuse what does not exist.
#include "dbengine/EngineApi.h"
#include "platform/data/DatabaseError.h"
#include "platform/rtl/DateTime.h"
#include "testing/ActingUser.h"
#include "testing/FreshDatabase.h"
#include "testing/QtPrint.h"

#include <gtest/gtest.h>

namespace {

// Runs the line procedures and reads their effect back from dbo.Line. SetUp pins the server clock,
// seeds service 1 without automatic numbering and service 9 with it, and acts as contact 42, so
// the stamps a procedure writes have known values. Accepted calls are checked with a scalar query
// through Text, refused ones with the exception message that ErrorOf returns.
class LinesProceduresTest : public OrvoDbTest {
protected:
    void SetUp() override
    {
        OrvoDbTest::SetUp();
        dbengine::SetServerClock([] { return rtl::EncodeDateTime(2024, 6, 15, 10, 0, 0, 0); });
        Db().ExecSQL(QStringLiteral("insert into dbo.Service (serviceID, Description, AutoLineNo) values (1, 'Fixed lines', 0), "
                                    "(9, 'Numbered', 1)"));
        // The line form's user.
        orvotest::GrantRights(Db(), LineClerk, {53});
        orvotest::ActAs(Db(), LineClerk);
    }
    static constexpr int LineClerk = 42;
    void TearDown() override
    {
        // The clock is set through a free function and not on Db(), so an empty function clears it
        // here before the next test.
        dbengine::SetServerClock({});
        OrvoDbTest::TearDown();
    }
    QString Text(const QString& SQL) { return Db().ExecSQLScalar(SQL).toString(); }
    // Gives the message of the database error, or a null string when the statement succeeds. A
    // write that wrongly goes through therefore fails the comparison too, while other exception
    // types reach the test runner.
    QString ErrorOf(const QString& SQL)
    {
        try {
            Db().ExecSQL(SQL);
        } catch (const db::EDatabaseError& e) {
            return e.Message();
        }
        return {};
    }
};

TEST_F(LinesProceduresTest, AnInsertIsStampedWithTheSessionsContactAndTheServerClock)
{
    Db().ExecSQL(QStringLiteral("exec dbo.spInsertLine @ServiceID = 1, @LineNo = '0215550001', "
                                "@triggerNo = ' +27 (82) 123-4567'"));
    EXPECT_EQ(Text(QStringLiteral("select lastModifiedByContactID from dbo.Line")), "42");
    EXPECT_EQ(Text(QStringLiteral("select datetime(lastModifiedDate) from dbo.Line")), "2024-06-15 10:00:00");
    // Blanks, brackets and the hyphen go, the leading plus stays.
    EXPECT_EQ(Text(QStringLiteral("select NormalisedTriggerNo from dbo.Line")), "+27821234567");
}

TEST_F(LinesProceduresTest, OnlyAnAutomaticallyNumberedServiceGivesAnEmptyNumberTheLinesID)
{
    Db().ExecSQL(QStringLiteral("exec dbo.spInsertLine @ServiceID = 9, @LineNo = ''"));
    Db().ExecSQL(QStringLiteral("exec dbo.spInsertLine @ServiceID = 1, @LineNo = ''"));
    // The inner select fixes the order by LineID. Coalesce would print a null number as 'null', so
    // "@1" proves that service 1 stored an empty string, while the first line took its own ID, 1.
    EXPECT_EQ(Text(QStringLiteral("select group_concat(coalesce(LineNo, 'null') || '@' || ServiceID, ' ') from "
                                  "(select LineNo, ServiceID from dbo.Line order by LineID)")),
              "1@9 @1");
}

TEST_F(LinesProceduresTest, WritesForALineThatDoesNotExistAreRefused)
{
    // No line is inserted in this test, so ID 5 is missing for all four writes.
    const QString missing = QStringLiteral("Line 5 does not exist.");
    EXPECT_EQ(ErrorOf(QStringLiteral("exec dbo.spSaveLineStatus @LineID = 5, @StatusID = null")), missing);
    EXPECT_EQ(ErrorOf(QStringLiteral("exec dbo.spAddLineRenewal @LineID = 5, @renewalDate = '2024-01-01'")), missing);
    EXPECT_EQ(ErrorOf(QStringLiteral("exec dbo.spUpdateLineTariffType @LineID = 5, @LineTariffTypeID = -1, @TariffTypeID = 1, "
                                     "@ActiveDate = '2024-01-01'")),
              missing);
    EXPECT_EQ(ErrorOf(QStringLiteral("exec dbo.spUpdateHuntGroupCancelForLine @LineID = 5")), missing);
}

} // namespace
