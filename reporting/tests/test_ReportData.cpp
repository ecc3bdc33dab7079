// Report data modules: the parameters each family sends, the date check, and
// which view datasets count as empty; the text helpers of the outputs.
#include "report_test.h"
#include "reporting/text/un_ReportText.h"
#include "core/functions/un_functions.h"
#include "core/domain/un_Exceptions.h"
#include "platform/data/Variants.h"

using namespace rpttest;

namespace {

// Answers its arguments as one row.
void RegisterProbe()
{
    using namespace dbengine::proc;
    // The procedure selects its own parameters back, so a test can read from the view dataset
    // exactly what the module bound to each one.
    dbengine::RegisterProcedure(QStringLiteral("dbo.spRptProbe"),
                                {Int("@AccID"), DateTime("@StartDate"), DateTime("@EndDate"), Int("@ServiceID")},
                                [](dbengine::ProcContext& c) {
                                    c.Select(QStringLiteral("select ? as AccID, ? as StartDate, ? as EndDate, ? as ServiceID"),
                                             {c.Arg(QStringLiteral("@AccID")), c.Arg(QStringLiteral("@StartDate")),
                                              c.Arg(QStringLiteral("@EndDate")), c.Arg(QStringLiteral("@ServiceID"))},
                                             {IntColumn("AccID"), TextColumn("StartDate"), TextColumn("EndDate"),
                                              IntColumn("ServiceID")});
                                });
    // The "where 0" yields a result set that has its column X but no row, which is different from
    // a procedure that returns no result set at all.
    dbengine::RegisterProcedure(QStringLiteral("dbo.spRptNoRows"), {}, [](dbengine::ProcContext& c) {
        c.Select(QStringLiteral("select 1 as X where 0"), {}, {IntColumn("X")});
    });
}

// A module on the account, date range and service family with a query of its own. It hands out no
// values itself, so whatever the probe row shows came in through the setters of the wrapper below
// and was bound at Load.
class TdmProbe : public TdmAccDateRangeService {
public:
    TdmProbe()
    {
        // Each name after a colon in the text has its entry in the typed list. A parameter added
        // to one has to be added to the other, and to the probe procedure registered above.
        qryView = AddQuery(QStringLiteral("qryView"),
                           QStringLiteral("EXEC dbo.spRptProbe @AccID = :AccID, @StartDate = :StartDate, @EndDate = :EndDate, "
                                          "@ServiceID = :ServiceID"),
                           {{"AccID", db::FieldType::Integer},
                            {"StartDate", db::FieldType::DateTime},
                            {"EndDate", db::FieldType::DateTime},
                            {"ServiceID", db::FieldType::Integer}});
    }
    db::DataSet* GetViewDataset() override { return qryView; }
    QString GetReportName() const override { return QStringLiteral("Probe"); }
    db::Query* qryView = nullptr;
};

// Takes ownership of a fresh module, so the tests drive it through the family's interface and read
// the result through ViewDataset().
class TOrvoProbe : public TOrvoAccDateRangeServiceInterface {
public:
    TOrvoProbe() : TOrvoAccDateRangeServiceInterface(std::make_unique<TdmProbe>()) {}
};

// The view here is a stored procedure instead of a query, the case for which an empty result has
// to be let through.
class TdmNoRowsProc : public TdmReport {
public:
    TdmNoRowsProc() { spView = AddStoredProc(QStringLiteral("spView"), QStringLiteral("dbo.spRptNoRows")); }
    db::DataSet* GetViewDataset() override { return spView; }
    QString GetReportName() const override { return QStringLiteral("No rows"); }
    db::StoredProc* spView = nullptr;
};

INullDateTimePtr Date(int y, int m, int d)
{
    // Each call makes a new object, so a test may set one date to null without changing another.
    auto n = std::make_shared<TNullDateTime>();
    n->SetDateTime(false, rtl::EncodeDate(y, m, d));
    return n;
}

class ReportDataTest : public ReportTest {
protected:
    static void SetUpTestSuite()
    {
        // The base set-up comes first, then the two procedures are registered. This runs once for
        // the suite, so all its tests share the registrations.
        ReportTest::SetUpTestSuite();
        RegisterProbe();
    }
};

TEST_F(ReportDataTest, TheAccountAndDateRangeFamilySendsByOption)
{
    TOrvoProbe probe;
    probe.SetAccountID(42);
    // The -1 is passed on as it stands: the probe row is expected to show -1 for the service, not
    // null.
    probe.SetServiceID(-1);
    probe.SetOption(TOrvoGenerationOption::goDateRange);
    probe.SetStartDate(Date(2024, 1, 1));
    probe.SetEndDate(Date(2024, 1, 31));
    probe.Load();
    // The reference is taken once and read again after the second Load, so that load has to refill
    // the same dataset, not replace it.
    db::DataSet& ds = *probe.ViewDataset();
    EXPECT_EQ(ds.FieldByName(QStringLiteral("AccID")).AsInteger(), -1);   // by date range: no account
    EXPECT_EQ(ds.FieldByName(QStringLiteral("ServiceID")).AsInteger(), -1);
    EXPECT_FALSE(ds.FieldByName(QStringLiteral("EndDate")).IsNull());
    probe.SetOption(TOrvoGenerationOption::goBillingPeriod);
    // The getter hands out the module's live date, so setting null on it reaches the next Load and
    // arrives as a null parameter. The setter works the other way, as the last step shows.
    probe.GetStartDate()->SetIsNull(true);
    probe.Load();
    EXPECT_EQ(ds.FieldByName(QStringLiteral("AccID")).AsInteger(), 42);
    EXPECT_TRUE(ds.FieldByName(QStringLiteral("StartDate")).IsNull());
    // The module keeps its own dates: the caller's object is not shared.
    auto mine = Date(2024, 2, 1);
    probe.SetStartDate(mine);
    mine->SetIsNull(true);
    EXPECT_FALSE(probe.GetStartDate()->GetIsNull());
}

TEST_F(ReportDataTest, AnEndDateBeforeTheStartIsRefusedAndLeftUnchanged)
{
    TOrvoProbe probe;
    probe.SetStartDate(Date(2024, 3, 10));
    // The check allows equality: a range that starts and ends on 10 March is valid, while 9 March,
    // one day earlier, raises the error.
    EXPECT_NO_THROW(probe.SetEndDate(Date(2024, 3, 10)));
    EXPECT_EQ(orvotest::ErrorOf([&] { probe.SetEndDate(Date(2024, 3, 9)); }), QStringLiteral("end date must be >= Start date"));
    // The refused call must not have stored its value first, so the end is still 10 March.
    EXPECT_DOUBLE_EQ(probe.GetEndDate()->GetDateTime().Value, rtl::EncodeDate(2024, 3, 10).Value);
}

TEST_F(ReportDataTest, AStoredProcedureViewWithoutRowsIsNotRefused)
{
    TdmNoRowsProc m;
    // Nothing is queued on the responder, because the load is expected to pass without a dialog.
    uitest::ModalResponder none;
    EXPECT_NO_THROW(m.Load());
    EXPECT_TRUE(m.GetViewDataset()->IsEmpty());
}

TEST(ReportText, FormatUsageByCallTypeGroup)
{
    // Data amounts count in kB: 1536 / 1024 gives 1.5 MB, and 1048576 is 1024 * 1024, so 1 GB. SMS
    // amounts from 60 up are divided by 60 and a half goes to the even number: 150 gives 2.5 and
    // prints 2, 210 gives 3.5 and prints 4. Voice is in seconds: 90 is 1.50 minutes, and 3725 is
    // 3600 + 2 * 60 + 5.
    const struct {
        CallTypeGroup Group;
        bool Minutes;
        qint64 Amount;
        const char* Text;
    } cases[] = {
        {CallTypeGroup::Data, false, 0, ""},           {CallTypeGroup::Data, false, 1023, "1,023 kB"},
        {CallTypeGroup::Data, false, 1024, "1 MB"},    {CallTypeGroup::Data, false, 1536, "1.5 MB"},
        {CallTypeGroup::Data, false, 1048576, "1 GB"}, {CallTypeGroup::Data, false, -5, "-5 B"},
        {CallTypeGroup::SMS, false, 59, "59"},         {CallTypeGroup::SMS, false, 60, "1"},
        {CallTypeGroup::SMS, false, 150, "2"},         {CallTypeGroup::SMS, false, 210, "4"},
        {CallTypeGroup::Voice, true, 90, "1.50"},      {CallTypeGroup::Voice, false, 3725, "01:02:05"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatUsage(c.Group, c.Minutes, false, c.Amount), QString::fromUtf8(c.Text)) << c.Amount;
}

// Voice usage is made at once for the counts a bill prints: the text of the
// general helper, trimmed or not, on both sides of every carry.
TEST(ReportText, VoiceUsageAsTheHoursMinutesSecondsHelperWritesIt)
{
    // The pairs sit on either side of a carry: 59 and 60 for the minute, 3599 and 3600 for the
    // hour, 35999 and 36000 where the hours grow to two digits, 359999 and 360000 where they grow
    // to three.
    const qint64 amounts[] = {0, 1, 9, 10, 59, 60, 61, 599, 600, 3599, 3600, 3601, 35999, 36000, 359999, 360000, 86399, 2147483647,
                              -1, -61, -3601, 2147483648LL};
    // The helper takes an int, so 2147483648, one past the largest, is narrowed to the smallest
    // int before the comparison. FormatUsage has to give the text of that narrowed value too.
    for (const qint64 a : amounts)
        for (const bool trim : {false, true})
            EXPECT_EQ(FormatUsage(CallTypeGroup::Voice, false, trim, a), fn::SecondsToStrHMS(int(a), trim)) << a << " " << trim;
    // Trimming drops the leading zero of the first part and an hour part of zero: 65 seconds print
    // as 1:05, not 00:01:05. The seconds keep their two digits.
    EXPECT_EQ(FormatUsage(CallTypeGroup::Voice, false, true, 65), QStringLiteral("1:05"));
    EXPECT_EQ(FormatUsage(CallTypeGroup::Other, false, true, 3725), QStringLiteral("1:02:05"));
}

TEST(ReportText, TextFilesAreWindows1252AndNeedAnExistingFolder)
{
    // In Windows-1252 the e acute is the byte E9 and the euro sign 80. The literal is split before
    // the 5 because a hex escape takes every hex digit that follows, and would swallow it.
    EXPECT_EQ(AnsiBytes(QStringLiteral("caf\u00e9 \u20ac5")), QByteArray("caf\xe9 \x80" "5"));
    TkvxMakeTextFile t;
    // The folder is checked as soon as the name is set, before any text is added or written.
    EXPECT_EQ(orvotest::ErrorOf([&] { t.SetFileName(QStringLiteral("/nonexistent/dir/x.txt")); }),
              QStringLiteral("Path </nonexistent/dir> does not exist."));
    QTemporaryDir dir;
    t.SetFileName(dir.filePath(QStringLiteral("x.txt")));
    QStringList order;
    // Both hooks append to one list, so the comparison after Execute checks their order as well as
    // that each fired once.
    t.OnBeforeWriteDetail = [&](TkvxMakeTextFile&) { order << QStringLiteral("before detail"); };
    t.OnAfterWriteFooter = [&](TkvxMakeTextFile&) { order << QStringLiteral("after footer"); };
    t.Header() << QStringLiteral("H");
    t.Detail() << QStringLiteral("D\u00e9");
    t.Footer() << QStringLiteral("F");
    t.Execute();
    EXPECT_EQ(order, (QStringList{QStringLiteral("before detail"), QStringLiteral("after footer")}));
    // The sections come out as header, detail, footer, and each line ends in CR LF, the last one
    // included.
    EXPECT_EQ(ReadAll(t.GetFileName()), QByteArray("H\r\nD\xe9\r\nF\r\n"));
    // The first call removes the file and answers true; the second finds nothing to remove and
    // answers false without raising.
    EXPECT_TRUE(t.DeleteFile());
    EXPECT_FALSE(t.DeleteFile());
}

} // namespace
