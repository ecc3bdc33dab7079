// The calls data on a fresh database: the orphaned calls console's grouping,
// filters and holders, allocation and write-off, the moves of calls to the
// written-off table, the carrier search, and the usage-tracking records with
// their hunt-group queue.
#include "testing/CallsFixture.h"
#include "testing/ErrorText.h"
#include "testing/FreshDatabase.h"
#include "dbengine/EngineApi.h"
#include "platform/data/DataSet.h"
#include "platform/data/DatabaseError.h"
#include "platform/rtl/DateTime.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

using orvotest::CallState;
using orvotest::FixtureCall;

// Every test starts from the same state: the base class's database, a server clock fixed in time,
// the companies and lines of Made, and a current user. Ids in the expected results, such as
// CallsID 1 to 4, count up in the order a test adds its calls, so inserting an AddCall before
// others shifts the numbers expected further down.
class CallsProcTest : public OrvoDbTest {
protected:
    void SetUp() override
    {
        // The base comes first because the calls fixture below is built on Db().
        OrvoDbTest::SetUp();
        // With the clock fixed, nothing that reads the server's time depends on the day of the
        // run. The time chosen lies after every call date used in these tests.
        dbengine::SetServerClock([] { return rtl::EncodeDateTime(2026, 12, 16, 10, 0, 0, 0); });
        FCalls = std::make_unique<orvotest::CallsFixture>(Db());
        Made = Calls().Make({.Companies = 2, .LinesPerOffice = 3});
        // The allocation and write-off procedures refuse a user without the right, so a user must
        // be set before any of them runs. Tests that don't call ActAs again act as this one.
        Calls().ActAs(77, {0});
    }
    void TearDown() override
    {
        // The clock is set through a free function and isn't owned by this object, so it is
        // replaced here or it would outlast the test.
        dbengine::SetServerClock({});
        OrvoDbTest::TearDown();
    }
    // toInt() gives 0 for a result that isn't a number, so this suits counts, where a number is
    // certain to come back.
    int Scalar(const QString& Sql) { return Db().ExecSQLScalar(Sql).toInt(); }
    // One text a row: the fields named, "/"-separated.
    QStringList Rows(const QString& Sql, const QStringList& Fields)
    {
        QStringList rows;
        auto q = Open(Sql);
        // Rows keep the order in which the server returns them, so a test of several rows needs an
        // "order by" or a procedure that sorts. A query without rows gives an empty list.
        for (q->First(); !q->Eof(); q->Next()) {
            QStringList cells;
            // A null is written out as "null" to keep it distinct from an empty text. Dates carry
            // slashes of their own, so a joined row is meant to be compared whole and not split
            // again.
            for (const QString& f : Fields)
                cells << (q->FieldByName(f).IsNull() ? QStringLiteral("null") : q->FieldByName(f).AsString());
            rows << cells.join(QLatin1Char('/'));
        }
        return rows;
    }
    // The index isn't checked against the lines made in SetUp, and a negative one would turn into
    // a huge unsigned value.
    const orvotest::FixtureLine& Line(int I) const { return Made.Lines[std::size_t(I)]; }
    orvotest::CallsFixture& Calls() { return *FCalls; }
    // Built in SetUp and not at construction, as it needs the open database. Calls() dereferences
    // it, so it can be used only after that point.
    std::unique_ptr<orvotest::CallsFixture> FCalls;
    orvotest::CallsFixture::Made Made;
};

TEST_F(CallsProcTest, OrphanedCallsAreGroupedByServiceLineImsiCallerAndRawKindWithTheirHoldersAndCost)
{
    // The three lines cover the holder cases: the first has a current customer, the second only a
    // previous and a later one, the third none at all.
    const QString held = Line(0).LineNo, moved = Line(1).LineNo, nobody = Line(2).LineNo;
    // This call and the next share a group: minutes 2 + 3 = 5, cost 1.25 + 0.5 = 1.75, and the
    // dates run from the earlier call to the later.
    Calls().AddCall({.LineNo = held, .CallDateTime = "2026-11-02T10:00:00.000", .Minutes = 2, .SupplierCost = 1.25});
    Calls().AddCall({.LineNo = held, .CallDateTime = "2026-11-03T11:00:00.000", .Minutes = 3, .SupplierCost = 0.5});
    // The same line again, but from a raw record, which puts it in a group of its own. No cost is
    // given, so the 0.5 in its expected row is the fixture's default.
    Calls().AddCall({.LineNo = held, .CallDateTime = "2026-11-04T12:00:00.000", .Minutes = 1, .FromRawCdr = true});
    // A message counts in Parts and not in Minutes. Its time is midnight, which AsString shows as
    // the date alone, hence "2026/11/05" with no time.
    Calls().AddCall({.LineNo = moved, .CallDateTime = "2026-11-05T00:00:00.000", .Minutes = 0, .SmsParts = 2});
    Calls().AddCall({.LineNo = nobody, .CallDateTime = "2026-11-05T00:00:00.000"});
    // A rated call is no orphan. If it were let in, the first group would show three calls instead
    // of two.
    Calls().AddCall({.LineNo = held, .State = CallState::Rated});
    const QStringList fields = {"Company", "Office", "InService", "LineNo", "FromRawCdr", "DateFrom", "DateTo", "NoCalls", "Minutes",
                                "Parts", "Cost", "CurrentlyAt", "PreviouslyAt", "AfterAt", "Status"};
    const QString c1 = QString::number(Made.CompanyIDs[0]);
    // Status follows the current holder only: the second line has customers before and after, yet
    // reads "Not allocated".
    EXPECT_EQ(Rows("exec dbo.spViewOrphanedCallsForConsole @CompanyList = '" + c1 + "'", fields),
              (QStringList{"Company 1/Office 1/Supplier 1/" + held + "/False/2026/11/02 10:00:00/2026/11/03 11:00:00/2/5/0/1.75/"
                           "Customer 100001 (AC100001)/null/null/Allocated",
                           "Company 1/Office 1/Supplier 1/" + held + "/True/2026/11/04 12:00:00/2026/11/04 12:00:00/1/1/0/0.5/"
                           "Customer 100001 (AC100001)/null/null/Allocated",
                           "Company 1/Office 1/Supplier 1/" + moved + "/False/2026/11/05/2026/11/05/1/0/2/0.5/null/"
                           "Customer 100003 (AC100003)/Customer 100004 (AC100004)/Not allocated",
                           "Company 1/Office 1/Supplier 1/" + nobody + "/False/2026/11/05/2026/11/05/1/1/0/0.5/null/null/null/Not allocated"}));
}

TEST_F(CallsProcTest, TheConsoleFiltersNarrowTheOrphansAndACompanyListMustHoldIntegers)
{
    Calls().AddCall({.LineNo = Line(0).LineNo});
    Calls().AddCall({.LineNo = Line(1).LineNo, .FromRawCdr = true});
    Calls().AddCall({.LineNo = Line(3).LineNo});
    // This counts groups and not calls. The two agree here because each of the three orphans is on
    // a different line.
    const auto count = [this](const QString& Args) {
        return Rows("exec dbo.spViewOrphanedCallsForConsole " + Args, {"LineNo"}).size();
    };
    EXPECT_EQ(count(""), 3);
    // An empty list filters nothing, just like leaving the parameter out.
    EXPECT_EQ(count("@CompanyList = ''"), 3);
    EXPECT_EQ(count(QStringLiteral("@CompanyList = '%1,%2'").arg(Made.CompanyIDs[0]).arg(Made.CompanyIDs[1])), 3);
    EXPECT_EQ(count(QStringLiteral("@InServiceID = %1").arg(Made.InServiceIDs[1])), 1);
    // For the service, -1 stands for no filter.
    EXPECT_EQ(count("@InServiceID = -1"), 3);
    EXPECT_EQ(count("@FromRawCdr = 1"), 1);
    EXPECT_EQ(count("@FromRawCdr = 0"), 2);
    EXPECT_EQ(count("@LineNoLike = '" + Line(0).LineNo + "\r\n" + Line(3).LineNo + "'"), 2);
    // The list is split at commas only, so this text is a single element and the error quotes it
    // in full.
    EXPECT_EQ(orvotest::ErrorOf([&] { count("@CompanyList = '100;drop table Calls'"); }),
              "Conversion failed when converting the varchar value '100;drop table Calls' to data type int.");
}

TEST_F(CallsProcTest, AllocationHandsTheLinesOrphansToTheChosenHolderToBeRated)
{
    const auto& line = Line(1);
    Calls().AddCall({.LineNo = line.LineNo, .CallDateTime = "2026-11-02T10:00:00.000"});
    // The differing IMSI doesn't keep this call out: allocation is given only the service and the
    // line number, so both calls must move.
    Calls().AddCall({.LineNo = line.LineNo, .CallDateTime = "2026-11-03T10:00:00.000", .IMSI = "1"});
    // Two arguments are filled in here, leaving %3 as the only placeholder for exec.arg(1) and
    // exec.arg(3) below.
    const QString exec = QStringLiteral("exec dbo.spAllocateOrphanedCdr @serviceId = %1, @lineNo = '%2', @allocationType = %3")
                             .arg(line.InServiceID)
                             .arg(line.LineNo);
    // Type 1 finds nobody to allocate to. The refusal leaves both calls as they were, and type 3
    // then takes them.
    EXPECT_EQ(orvotest::ErrorOf([&] { Db().ExecSQL(exec.arg(1)); }),
              "No line holder to allocate the orphaned calls of " + line.LineNo + " to.");
    Db().ExecSQL(exec.arg(3));
    // Two identical rows are expected, each with the customer who held the line afterwards.
    EXPECT_EQ(Rows("select CustID, LineID, RateStatus from dbo.Calls order by CallsID", {"CustID", "LineID", "RateStatus"}),
              QStringList(2, QStringLiteral("%1/%2/3").arg(line.AfterCustID).arg(line.LineID)));
}

// The console's list and its write-off take the calls between two times as
// the server compares them: a date alone is its midnight, and neither the
// bounds' form nor the form a call was written in changes which calls lie between.
TEST_F(CallsProcTest, TheLinesCallsBetweenTwoTimesAreThoseTheServerTakesWhateverFormTheTimesAreIn)
{
    const auto& line = Line(0);
    for (const char* at : {"2026-11-02 00:00:00", "2026-11-02T10:00:00.000", "2026-11-03 10:00", "2026-11-03T10:00:00.001"})
        Calls().AddCall({.LineNo = line.LineNo, .CallDateTime = QString::fromLatin1(at)});
    // Appending an empty text makes the column a string, so the stored form itself is compared and
    // not AsString's rendering of a date. All four spellings are stored with a "T" and
    // milliseconds.
    EXPECT_EQ(Rows("select CallDateTime || '' as T from dbo.Calls order by CallsID", {"T"}),
              (QStringList{"2026-11-02T00:00:00.000", "2026-11-02T10:00:00.000", "2026-11-03T10:00:00.000", "2026-11-03T10:00:00.001"}));
    // Both bounds are inclusive. Call 1 lies exactly on the first midnight and call 3 exactly on
    // 10:00, while call 4 is one millisecond too late.
    const QString list = QStringLiteral("exec dbo.spViewCallsForOrpanedCallConsoleLine @InServiceID = %1, @LineNo = '%2', "
                                        "@FromDT = '2026-11-02', @ToDT = '2026-11-03 10:00'")
                             .arg(line.InServiceID)
                             .arg(line.LineNo);
    EXPECT_EQ(Rows(list, {"CallsID"}), (QStringList{"1", "2", "3"}));
    // %2 appears twice, so the line number also serves as the caller, which matches the fixture's
    // calls when no CallFrom is given. The bounds are the same times as above, written
    // differently.
    Db().ExecSQL(QStringLiteral("exec dbo.spAllocOrphanedCdrToWriteOffAccount @InServiceId = %1, @LineNo = '%2', @IMSI = '%3', "
                                "@CallFrom = '%2', @FromDT = '2026/11/02', @ToDT = '2026-11-03 10:00:00', @WriteOffReason = 'Wrong line'")
                     .arg(line.InServiceID)
                     .arg(line.LineNo, line.IMSI));
    EXPECT_EQ(Rows("select CallsID from dbo.Calls_writtenOff_or_invalid order by CallsID", {"CallsID"}), (QStringList{"1", "2", "3"}));
    EXPECT_EQ(Rows("select CallsID from dbo.Calls", {"CallsID"}), QStringList{"4"});
}

TEST_F(CallsProcTest, WriteOffMovesTheLinesOrphansInTheRangeWithReasonAndOrigin)
{
    const auto& line = Line(0);
    // The first two calls sit exactly on the bounds, the third is days past the end, and the
    // fourth is in range but has another caller.
    Calls().AddCall({.LineNo = line.LineNo, .CallDateTime = "2026-11-02T10:00:00.000"});
    Calls().AddCall({.LineNo = line.LineNo, .CallDateTime = "2026-11-03T10:00:00.000"});
    Calls().AddCall({.LineNo = line.LineNo, .CallDateTime = "2026-11-09T10:00:00.000"});
    Calls().AddCall({.LineNo = line.LineNo, .CallDateTime = "2026-11-03T10:00:00.000", .CallFrom = "other"});
    const auto writeOff = [&](const QString& Reason) {
        // The values go in as typed parameters here, so the bounds arrive as date-times and not as
        // text, unlike in the test before.
        db::StoredProc sp(&Db());
        sp.SetStoredProcName(QStringLiteral("dbo.spAllocOrphanedCdrToWriteOffAccount"));
        sp.Prepare();
        sp.ParamByName(QStringLiteral("@InServiceId")).SetAsInteger(line.InServiceID);
        sp.ParamByName(QStringLiteral("@LineNo")).SetAsString(line.LineNo);
        sp.ParamByName(QStringLiteral("@IMSI")).SetAsString(line.IMSI);
        sp.ParamByName(QStringLiteral("@CallFrom")).SetAsString(line.LineNo);
        sp.ParamByName(QStringLiteral("@FromDT")).SetAsDateTime(rtl::EncodeDateTime(2026, 11, 2, 10, 0, 0, 0));
        sp.ParamByName(QStringLiteral("@ToDT")).SetAsDateTime(rtl::EncodeDateTime(2026, 11, 3, 10, 0, 0, 0));
        sp.ParamByName(QStringLiteral("@WriteOffReason")).SetAsString(Reason);
        sp.ParamByName(QStringLiteral("@WriteOffFrom")).SetAsString(QStringLiteral("Orphaned Calls"));
        sp.ExecProc();
    };
    // "four" is one character short and "fiver" has exactly the five required, so the limit is
    // tested from both sides. The refused attempt must move nothing.
    EXPECT_EQ(orvotest::ErrorOf([&] { writeOff(QStringLiteral("four")); }), "A write-off reason of at least 5 characters is required.");
    writeOff(QStringLiteral("fiver"));
    EXPECT_EQ(Rows("select CallsID, WriteOffReason, WriteOffFrom from dbo.Calls_writtenOff_or_invalid order by CallsID",
                   {"CallsID", "WriteOffReason", "WriteOffFrom"}),
              (QStringList{"1/fiver/Orphaned Calls", "2/fiver/Orphaned Calls"}));
    // Call 3 stays because of its date, call 4 because of its caller.
    EXPECT_EQ(Rows("select CallsID from dbo.Calls order by CallsID", {"CallsID"}), (QStringList{"3", "4"}));
}

TEST_F(CallsProcTest, CallsMoveToTheWrittenOffTableByOneIdOrAnIntegerList)
{
    // These calls are unrated and not orphaned, and the single-id procedure with "Orphaned" in its
    // name moves one all the same.
    for (int i = 0; i < 4; ++i)
        Calls().AddCall({.LineNo = Line(0).LineNo, .State = CallState::Unrated});
    Db().ExecSQL("exec dbo.spMoveOrphanedCallTo_calls_writtenOff_or_invalid_Table @callsID = 1, @WriteOffReason = 'Late CDR', "
                 "@WriteOffFrom = 'Late CDR console'");
    // The blank after the comma is accepted, so "2, 3" reads as two ids.
    Db().ExecSQL("exec dbo.spMoveCallsTo_calls_writtenOff_or_invalid_Table @callsIDs = '2, 3', @WriteOffReason = 'Unratable', "
                 "@WriteOffFrom = 'Unrated'");
    // One bad element refuses the whole list: call 4 is valid, yet it must still be in dbo.Calls
    // at the end.
    EXPECT_EQ(orvotest::ErrorOf([&] {
                  Db().ExecSQL("exec dbo.spMoveCallsTo_calls_writtenOff_or_invalid_Table @callsIDs = '4,x', "
                               "@WriteOffReason = 'Unratable'");
              }),
              "Conversion failed when converting the varchar value 'x' to data type int.");
    EXPECT_EQ(Rows("select CallsID, WriteOffFrom from dbo.Calls_writtenOff_or_invalid order by CallsID", {"CallsID", "WriteOffFrom"}),
              (QStringList{"1/Late CDR console", "2/Unrated", "3/Unrated"}));
    EXPECT_EQ(Scalar("select count(*) from dbo.Calls"), 1);
}

TEST_F(CallsProcTest, TheCarrierSearchListsTheCustomersCallsToANumberFromADate)
{
    const auto& line = Line(0);
    // The only call to match on everything. The next one differs by being a month too early, and
    // the last by its number.
    Calls().AddCall({.LineNo = line.LineNo, .State = CallState::Rated, .CallDateTime = "2026-11-02T10:00:00.000", .CallTo = "0214440000",
                   .CustomerCost = 12.5});
    Calls().AddCall({.LineNo = line.LineNo, .State = CallState::Rated, .CallDateTime = "2026-10-02T10:00:00.000", .CallTo = "0214440000"});
    Calls().AddCall({.LineNo = line.LineNo, .State = CallState::Rated, .CallDateTime = "2026-11-02T11:00:00.000", .CallTo = "0119990000"});
    // @to is matched as the start of the number, so 021444 finds 0214440000. %2 stays open so that
    // the outgoing service can vary.
    const QString exec = QStringLiteral("exec dbo.spViewCallsByRouteAndSupplier @custId = %1, @OUTserviceid = %2, "
                                        "@date = '2026-11-01T00:00:00.000', @to = '021444', @accID = null")
                             .arg(line.CurrentCustID);
    // CallCost is the customer's cost of 12.5 given above.
    EXPECT_EQ(Rows(exec.arg(line.OutServiceID), {"LineNo", "CallTo", "inServiceDescription", "CallCost"}),
              QStringList{line.LineNo + "/0214440000/Supplier 1/12.5"});
    EXPECT_TRUE(Rows(exec.arg(Made.OutServiceIDs[1]), {"LineNo"}).isEmpty());
}

TEST_F(CallsProcTest, UsageTrackingKeepsOneRowPerCustomerAndServiceAndQueuesATriggerOnce)
{
    const auto& line = Line(0);
    const QString insert = QStringLiteral("insert into dbo.CustomerTracking_Usage (CustID, ServiceID, ServiceLevelAgreement) values (%1, %2, 2.5)")
                               .arg(line.CurrentCustID)
                               .arg(line.OutServiceID);
    Db().ExecSQL(insert);
    // The error code is wanted here, so the exception is caught by hand. ADD_FAILURE makes the
    // test fail if the second insert goes through without one.
    try {
        Db().ExecSQL(insert);
        ADD_FAILURE() << "a duplicate was stored";
    } catch (const db::EDatabaseError& e) {
        // 2627 is SQL Server's number for a violated unique or primary key constraint.
        EXPECT_EQ(e.ErrorCode(), 2627);
    }
    const QStringList fields = {"id", "TriggerNo", "NormalisedTriggerNo", "Checked"};
    // The leading digit gives way to 27, so 0800000001 would become 27800000001.
    const QString normal = "27" + line.LineNo.mid(1);
    // Before queueing, the trigger has no queue id and is unchecked. After it, the same query
    // gives id 1 and True.
    EXPECT_EQ(Rows("exec dbo.spGetTriggerNumbersForCustTrackingUsage @ID = 1", fields), QStringList{"null/" + line.LineNo + "/" + normal + "/False"});
    Db().ExecSQL("exec dbo.spQueueMtnHuntGroup @id = 1, @TriggerNo = '" + normal + "'");
    // Repeating the request is no error and adds no second row.
    Db().ExecSQL("exec dbo.spQueueMtnHuntGroup @id = 1, @TriggerNo = '" + normal + "'");
    EXPECT_EQ(Scalar("select count(*) from dbo.MtnHuntGroupQueue"), 1);
    EXPECT_EQ(Rows("exec dbo.spGetTriggerNumbersForCustTrackingUsage @ID = 1", fields), QStringList{"1/" + line.LineNo + "/" + normal + "/True"});
    EXPECT_EQ(Rows("exec dbo.spGetCustTracking_Usage @ID = 1", {"ServiceLevelAgreement"}), QStringList{"2.5"});
    EXPECT_EQ(Rows(QStringLiteral("exec dbo.spViewCustTracking_Usage @CustID = %1").arg(line.CurrentCustID), {"ServiceDesc"}),
              QStringList{"Cellular 1"});
}

} // namespace

namespace {

TEST_F(CallsProcTest, ActionsOnCallsAreRefusedWithoutTheirRightInTheEngine)
{
    // One call for each table, as some of the actions below work on pending calls and others on
    // written-off ones.
    const int call = Calls().AddCall({.LineNo = Line(0).LineNo, .State = CallState::Unratable});
    const int written = Calls().AddCall({.LineNo = Line(0).LineNo, .State = CallState::WrittenOff});
    // A user holding only the unrated calls' write-off.
    Calls().ActAs(78, {347});
    struct Case {
        QString Sql;
        const char* Error;
    };
    const QString id = QString::number(call), wid = QString::number(written);
    // Each statement must fail with its own message, which shows that the right is checked action
    // by action.
    for (const Case& c : {
             Case{"exec dbo.spAllocateOrphanedCdr @serviceId = 100, @lineNo = '0800000001', @allocationType = 1",
                  "You do not have permission to allocate orphaned calls."},
             Case{"exec dbo.spAllocOrphanedCdrToWriteOffAccount @InServiceId = 100, @LineNo = '0800000001', "
                  "@FromDT = '2026-11-01', @ToDT = '2026-11-30', @WriteOffReason = 'Wrong line'",
                  "You do not have permission to write off calls."},
             Case{"exec dbo.spMoveOrphanedCallTo_calls_writtenOff_or_invalid_Table @callsID = " + id + ", @WriteOffReason = 'Too late'",
                  "You do not have permission to write off calls."},
             Case{"exec dbo.spLateCDRconsoleMarkCallDone @callsID = " + id, "You do not have permission to mark late calls done."},
             Case{"exec dbo.spWrittenOffCDRsetArchived @callsID = " + wid, "You do not have permission to complete written-off calls."},
             Case{"exec dbo.spMoveWrittenOffCDRbackToPendingCalls @callsID = " + wid,
                  "You do not have permission to restore written-off calls."},
             Case{"exec dbo.spSetWritenOffCallStatusRecovered @callsID = " + wid + ", @recovered = 1",
                  "You do not have permission to mark written-off calls recovered."},
         }) {
        // On a failure, this names the statement that caused it, since all the cases share one
        // assertion.
        SCOPED_TRACE(c.Sql.toStdString());
        EXPECT_EQ(orvotest::ErrorOf([&] { Db().ExecSQL(c.Sql); }), QString::fromLatin1(c.Error));
    }
    // An error message alone doesn't prove that nothing was changed, so the flags these actions
    // would set are checked too.
    EXPECT_EQ(Scalar("select count(*) from dbo.Calls where LateDone = 1"), 0);
    EXPECT_EQ(Scalar("select count(*) from dbo.Calls_writtenOff_or_invalid where Archived = 1 or Recovered = 1"), 0);
    // The right held lets its action through.
    Db().ExecSQL("exec dbo.spMoveCallsTo_calls_writtenOff_or_invalid_Table @callsIDs = '" + id + "', @WriteOffReason = 'Unratable'");
    // The unratable call was the only one in dbo.Calls, so zero shows that it was moved.
    EXPECT_EQ(Scalar("select count(*) from dbo.Calls"), 0);
    // Nobody logged in holds nothing.
    Db().ExecSQL("exec dbo.spSetUserContactIdToContextInfo @contactID = 0");
    EXPECT_EQ(orvotest::ErrorOf([&] { Db().ExecSQL("exec dbo.spMoveWrittenOffCDRbackToPendingCalls @callsID = " + wid); }),
              "You do not have permission to restore written-off calls.");
}

} // namespace
