// The usage documents of the sample, printed as the report printer and the
// report module make them and read back from their pages: each document's
// printed totals are the sum of the rows the page prints above them, the
// totals stand out on their bar, the averages and the bill's totals are the
// stored calls', and the billing totals report reads the sample's months.
#include "billing/un_BillingInit.h"
#include "catalogue/un_CatalogueInit.h"
#include "contracts/un_ContractsInit.h"
#include "custbills/un_CustBillsInit.h"
#include "reporting/tests/report_test.h"
#include "PageContrast.h"
#include "reports/printer/un_OrvoReportPrinter.h"
#include "reports/stock/rpt_Stock.h"
#include "reports/usage/rpt_CallProfiling.h"
#include "reports/usage/rpt_CountryUsage.h"
#include "reports/usage/rpt_DailyUsage.h"
#include "reports/usage/rpt_SavingsAnalysis.h"
#include "reports/usage/rpt_TopCalls.h"
#include "reports/usage/rpt_UsageSummary.h"
#include "platform/report/report_Paint.h"
#include "platform/rtl/Format.h"
#include "testing/SampleFixture.h"
#include <functional>

namespace usagedocs {
namespace {

using rtl::Currency;
using pagecolours::Contrast;

// A printed figure as a number: grouping, currency signs, percent signs and
// brackets left out; empty or "No Data" reads as none.
std::optional<Currency> Figure(QString Text)
{
    // The brackets go without leaving a minus sign, so a figure printed as "(12.5%)" reads as 12.5
    // and "1,234.50" as 1234.50.
    Text.remove(QLatin1Char(',')).remove(QLatin1Char('%')).remove(QLatin1Char('(')).remove(QLatin1Char(')')).remove(QLatin1Char(' '));
    Currency c;
    // Text that does not parse gives no value instead of zero, so a caller can tell a missing
    // figure from a printed 0.00.
    if (Text.isEmpty() || !rtl::TryStrToCurr(Text, c))
        return std::nullopt;
    return c;
}

// The texts of a document in the order they print, with their page.
struct TPrinted {
    // Counted from zero; the messages of the tests add 1 to it.
    int Page = 0;
    // Position among all the commands of the page, shapes included, so that Behind can walk back
    // from the text to what was drawn before it.
    size_t Index = 0;
    // Points into the document the texts were taken from and owns nothing. The document must
    // outlive the list, which is why the tests keep it in a local or pass it on within one
    // expression.
    const report::DrawCommand* Command = nullptr;
};
// Walks the pages and their commands in stored order, and the running sums below rely on that
// order. Texts of blanks alone are left out, so a figure printed as spaces does not appear in the
// list at all.
std::vector<TPrinted> Texts(const report::Document& Doc)
{
    std::vector<TPrinted> out;
    for (size_t p = 0; p < Doc.pages.size(); ++p)
        for (size_t i = 0; i < Doc.pages[p].commands.size(); ++i)
            if (Doc.pages[p].commands[i].kind == report::DrawKind::Text && !Doc.pages[p].commands[i].text.trimmed().isEmpty())
                out.push_back({int(p), i, &Doc.pages[p].commands[i]});
    return out;
}

bool Named(const QString& Name, const QString& Prefix)
{
    // What follows the prefix must be digits or nothing: "dbtNet" takes "dbtNet" and "dbtNet3" but
    // not "dbtNetTotal". This lets one name stand for the numbered copies of a control without
    // catching longer names that begin alike.
    return Name.startsWith(Prefix) && QStringView(Name).mid(Prefix.size()).toString().contains(QRegularExpression(QStringLiteral("^\\d*$")));
}

// A column of rows and the total printed under them: the rows printed since
// the last such total add up to it, to within the rounding of each printed
// figure (half the last decimal a row).
struct TColumnTotal {
    // Row and Total are name prefixes, matched through Named, so numbered copies of a control
    // count as the same column.
    const char* Row;
    const char* Total;
    // The most that rounding can shift one printed row. CheckTotals multiplies it by the number of
    // rows added.
    double RowRounding = 0; // 0: whole numbers, exact
};

// Rows and Totals run over all the columns of a document. They let a test notice that nothing
// matched, as a document without matching names would otherwise show no faults.
struct TTotalsCheck {
    int Rows = 0, Totals = 0;
    QStringList Faults;
};

// Goes through the texts once for each column, so a row may be listed under two totals, such as a
// group's and its owner's, and each keeps its own sum. Rows printed 10.00 and 2.50 followed by a
// total of 12.50 pass, and the next row starts again from zero. The sum carries over page breaks.
TTotalsCheck CheckTotals(const report::Document& Doc, const std::vector<TColumnTotal>& Columns)
{
    TTotalsCheck out;
    const std::vector<TPrinted> texts = Texts(Doc);
    for (const TColumnTotal& c : Columns) {
        long double sum = 0;
        int rows = 0;
        for (const TPrinted& t : texts) {
            const QString& name = t.Command->objectName;
            if (Named(name, QString::fromLatin1(c.Row))) {
                // A row without a readable figure adds nothing and is not counted, so it does not
                // widen the slack either.
                if (const auto v = Figure(t.Command->text)) {
                    sum += v->ToExtended();
                    ++rows;
                    ++out.Rows;
                }
            } else if (Named(name, QString::fromLatin1(c.Total))) {
                ++out.Totals;
                const auto v = Figure(t.Command->text);
                // Four rows of minutes at 0.005 each allow 0.02. With a rounding of 0 just the
                // 1e-9 is left, which absorbs the floating point error of the sum.
                const long double slack = c.RowRounding * rows + 1e-9;
                // A total that cannot be read as a number is a fault too, whatever the rows add up
                // to.
                if (!v || std::fabs(double(v->ToExtended() - sum)) > double(slack))
                    out.Faults << QStringLiteral("page %1, %2 prints %3 under %4 rows of %5 adding to %6")
                                      .arg(t.Page + 1)
                                      .arg(name, t.Command->text)
                                      .arg(rows)
                                      .arg(QString::fromLatin1(c.Row))
                                      .arg(double(sum), 0, 'f', 4);
                // Cleared after a faulty total as well, so one wrong group does not make the
                // following groups fail.
                sum = 0;
                rows = 0;
            }
        }
    }
    return out;
}

// The colour under a text: the last filled shape drawn before it that holds its box.
QColor Behind(const report::Page& Page, size_t Index)
{
    // The decrement happens in the test, so the walk starts at the command just before the text
    // and ends at 0 without the unsigned index wrapping. For Index 0 the body never runs.
    for (size_t i = Index; i-- > 0;) {
        const report::DrawCommand& c = Page.commands[i];
        // The centre of the text's box decides, so a text that sticks out over the edge of its bar
        // still counts as standing on it. The hundredth added on each side absorbs rounding in the
        // coordinates, and shapes without a valid fill are passed over.
        if ((c.kind == report::DrawKind::Rect || c.kind == report::DrawKind::RoundRect) && c.brushColor.isValid() &&
            c.rect.adjusted(-0.01, -0.01, 0.01, 0.01).contains(Page.commands[Index].rect.center()))
            return c.brushColor;
    }
    // No filled shape lies under the text, so it stands on the bare page. The bar test reads white
    // as "off its bar".
    return Qt::white;
}

// Holds what the tests share: the customer, the service and the closed billing runs of the sample,
// and one function per document that prepares its report with them. Those functions only set the
// report up; Pages loads and prints it.
class SampleUsageDocuments : public rpttest::ReportTest {
protected:
    // The registrations are made once for the whole suite, before the first SetUp loads the
    // sample.
    static void SetUpTestSuite()
    {
        rpttest::ReportTest::SetUpTestSuite();
        RegisterCatalogueDomainClasses();
        RegisterContractsDomainClasses();
        RegisterBillingDomainClasses();
        RegisterCustBillsDomainClasses();
    }
    void SetUp() override
    {
        rpttest::ReportTest::SetUp();
        orvotest::LoadSampleAsAdministrator(Db());
        // Dropped after the sample is loaded and before the printer is made, so that neither the
        // printer nor a report is handed an instance from before the load.
        TOrvoRegistry::FreeInstance();
        FPrinter = std::make_unique<TOrvoReportPrinter>();
        // A lookup that finds no row turns into 0, not -1, so the first test asks for ids greater
        // than 0.
        Cust = Scalar("select CustID from dbo.Customer where AcctNo = 'SMP016'").toInt();
        Service = Scalar("select serviceID from dbo.Service where Description = 'Business Cellular'").toInt();
        // The order by billing date matters: LastRun is the last entry, and UsageSummary takes the
        // last three as consecutive columns.
        auto runs = Open(QStringLiteral("select accID from dbo.AccountCode where closedOff = 1 order by billingDate"));
        for (runs->First(); !runs->Eof(); runs->Next())
            Runs.push_back(runs->Fields(0).AsInteger());
        // Needs at least one closed run in the sample, since back() on an empty vector is
        // undefined.
        LastRun = Runs.back();
        // One request serves both the savings and the billing analysis, and it covers every closed
        // run with the run's number as its caption.
        Analysis.CustID = Cust;
        Analysis.OUTserviceID = Service;
        Analysis.ServiceDesc = QStringLiteral("Business Cellular");
        for (int run : Runs)
            Analysis.AccountCodes.Add(QString::number(run), run);
    }
    void TearDown() override
    {
        // The printer goes before the base fixture takes down what it was built on. Reports
        // obtained from it as plain pointers must not be used after this.
        FPrinter.reset();
        rpttest::ReportTest::TearDown();
    }
    QVariant Scalar(const char* Sql, const QVariantList& Values = {}) { return Db().ExecSQLScalar(QString::fromLatin1(Sql), Values); }
    // The customer's rated calls of the service in the last closed run.
    QString CallsOf(const char* Columns, const char* Extra = "")
    {
        // Columns and Extra are put into the statement as they stand. Columns goes in first, so it
        // must not hold a place marker such as %2, which the later arguments would fill. The left
        // join keeps calls whose type is not listed.
        return QStringLiteral("select %1 from dbo.Calls c join dbo.LinkService k on k.INServiceID = c.InServiceID "
                              "left join dbo.CallType t on t.CallTypeID = c.CallTypeID "
                              "where c.CustID = %2 and k.OUTServiceID = %3 and c.AccID = %4 and c.RateStatus = 1 %5")
            .arg(QString::fromLatin1(Columns))
            .arg(Cust)
            .arg(Service)
            .arg(LastRun)
            .arg(QString::fromLatin1(Extra));
    }
    // Runs a report through its fixed sequence: load the data, prepare the layout, generate the
    // pages. The document comes back by value, so a report made just for the call may be destroyed
    // afterwards.
    static report::Document Pages(TrptBasic& Report)
    {
        Report.SetSilentExceptions(true);
        Report.LoadData();
        Report.PrepareReport();
        return Report.Report().Generate();
    }
    // The printer hands out a plain pointer, which the tests never delete. The report has no data
    // until Pages has run on it.
    TrptCustomerDailyUsage* DailyUsage()
    {
        TCustomerDailyUsageRequest r;
        r.CustID = Cust;
        r.OUTserviceID = Service;
        r.AccID = LastRun;
        r.ServiceDesc = QStringLiteral("Business Cellular");
        return Printer().PrepareCustomerDailyUsage(r);
    }
    TrptTopCallsReport* TopCalls()
    {
        TTopCallsRequest r;
        r.CustID = Cust;
        r.AccountCodeID = LastRun;
        r.OUTserviceID = Service;
        r.ServiceDesc = QStringLiteral("Business Cellular");
        return Printer().PrepareTopCalls(r);
    }
    TrptCountryUsage* RouteUsage()
    {
        TRouteUsageSummaryRequest r;
        r.CustID = Cust;
        r.AccountCodeID = LastRun;
        r.OUTserviceID = Service;
        r.ServiceDesc = QStringLiteral("Business Cellular");
        return Printer().PrepareRouteUsageSummary(r);
    }
    TrptCallProfilingCallDurations* CallProfiling()
    {
        TCallProfilingRequest r;
        r.CustID = Cust;
        r.OUTserviceID = Service;
        QStringList runs;
        for (int run : Runs)
            runs << QString::number(run);
        // The runs travel as one comma separated text, for example "3,4,5", in billing date order.
        r.AccIDs = runs.join(QLatin1Char(','));
        return Printer().PrepareCallProfilingCallDurations(r);
    }
    std::unique_ptr<TrptUsageSummary> UsageSummary()
    {
        // Made directly and not through the printer, so the caller owns it.
        std::unique_ptr<TrptUsageSummary> r(TfmBasic::Create<TrptUsageSummary>());
        r->SetServiceID(Service);
        // Fills the three period slots with the last three closed runs, oldest first. With 5 runs
        // the indexes are 2, 3 and 4; with 3 runs they are 0, 1 and 2. Fewer than three runs would
        // index outside the vector.
        for (int n = 1; n <= 3; ++n)
            r->SetAccountCodeID(n, Runs[size_t(Runs.size()) - 4 + n]);
        return r;
    }
    std::unique_ptr<TrptDailyUsage> DailyUsageSummary()
    {
        std::unique_ptr<TrptDailyUsage> r(TfmBasic::Create<TrptDailyUsage>());
        // Narrows the report to one service, one customer and one billing period, the last closed
        // run.
        r->SetViewFor(TOrvoDailyUsageOption::duoService);
        r->SetServiceID(Service);
        r->SetCustID(Cust);
        r->SetOption(TOrvoGenerationOption::goBillingPeriod);
        r->SetAccountID(LastRun);
        return r;
    }
    std::unique_ptr<TOrvoReportPrinter> FPrinter;
    TOrvoReportPrinter& Printer() { return *FPrinter; }
    TSavingsAnalysisRequest Analysis;
    int Cust = -1, Service = -1, LastRun = -1;
    std::vector<int> Runs;
};

// The calls are charged in whole cents, so money adds up exactly; minutes print
// rounded to the hundredth.
constexpr double Cent = 0;
// Half of the last printed decimal: 1.234 prints as 1.23 and is off by 0.004, which stays under
// 0.005.
constexpr double Minute = 0.005;

TEST_F(SampleUsageDocuments, EachDocumentsTotalsAreTheSumOfTheRowsItPrintsAboveThem)
{
    // These stop the test before any report is made from ids that were not found. Three runs are
    // the least that UsageSummary can index.
    ASSERT_GT(Cust, 0);
    ASSERT_GT(Service, 0);
    ASSERT_GE(Runs.size(), 3u);
    const struct {
        const char* Document;
        std::function<report::Document()> Print;
        // Each entry names a row, its total and the rounding of one row. Entries with 0.05 allow
        // half of a first decimal, and those without a rounding are counts that must match
        // exactly.
        std::vector<TColumnTotal> Columns;
    } documents[] = {
        {"customer daily usage",
         [this] { return Pages(*DailyUsage()); },
         {{"dbtCallCost", "clcSumCallCost", Cent}, {"dbtTotalCalls", "clcSumTotalCalls"}}},
        {"savings analysis",
         [this] { return Pages(*Printer().PrepareSavingsAnalysis(Analysis)); },
         {{"dbtTotal_Calls", "clcSumTotal_Calls"},
          {"dbtusage", "clcSumusage", Minute},
          {"dbtcallcost_cust", "clcSumcallcost_cust", Cent},
          {"dbtcallcost_cmp", "clcSumcallcost_cmp", Cent},
          {"dbtSavings", "clcSumSavings", Cent}}},
        {"billing analysis",
         [this] { return Pages(*Printer().PrepareBillingAnalysis(Analysis)); },
         {{"dbtTotal_Calls", "clcSumTotal_Calls"}, {"dbtcallcost_cust", "clcSumcallcost_cust", Cent}, {"dbtSavings", "clcSumSavings", Cent}}},
        {"route usage summary",
         [this] { return Pages(*RouteUsage()); },
         {{"dbtCallCount", "clcSumCallCount"},
          {"dbtDuration", "clcSumDuration", 0.05},
          {"dbtCost_CUST", "clcSumCost_CUST", Cent},
          {"dbtCost_CMP", "clcSumCost_CMP", Cent},
          {"dbtSavings", "clcSumSavings", Cent}}},
        {"top calls",
         [this] { return Pages(*TopCalls()); },
         {{"dbtTotalCalls", "clcSumTotalCalls"},
          {"dbtTotalCallDuration", "clcSumTotalCallDuration", Minute},
          {"dbtTotalCallCost", "clcSumTotalCallCost", Cent},
          {"varPercentTotalCalls", "varTotalPercent0", 0.05},
          {"varPercentTotalCallDuration", "varTotalPercent1", 0.05},
          {"varPercentTotalCallCost", "varTotalPercent2", 0.05}}},
        {"usage summary",
         [this] { return Pages(*UsageSummary()); },
         {{"dbtSumMoney1", "dbcAccountSumMoney1", Cent},
          {"dbtSumMoney3", "dbcAccountSumMoney3", Cent},
          {"dbtCallCount3", "dbcAccountCallCount3"},
          {"dbtSumMoney3", "dbcOwnerSumMoney3", Cent},
          {"dbtCallCount3", "dbcOwnerCallCount3"}}},
        {"daily usage summary",
         [this] { return Pages(*DailyUsageSummary()); },
         {{"dbtCallCost5", "clcCallCost", Cent}, {"dbtTotalCalls8", "clcTotalCalls"}}},
    };
    for (const auto& d : documents) {
        SCOPED_TRACE(d.Document);
        // The printed document is a temporary that lives until CheckTotals returns, so the text
        // pointers taken inside it stay valid. The result holds none of them.
        const TTotalsCheck check = CheckTotals(d.Print(), d.Columns);
        // Without this a renamed control would match nothing, and the document would pass with no
        // fault found.
        EXPECT_GT(check.Rows, 0) << "no rows printed";
        // Totals are counted over all the columns together, so this asks for at least as many
        // printed totals as there are columns.
        EXPECT_GE(check.Totals, int(d.Columns.size())) << "a total is not printed";
        EXPECT_TRUE(check.Faults.isEmpty()) << check.Faults.join(QLatin1Char('\n')).toStdString();
    }
}

// Reads the operands back from the page and repeats the calculation on them, so a figure derived
// from unrounded or different totals than the reader sees would show up as a difference.
TEST_F(SampleUsageDocuments, EachFigureWorkedOutOfTotalsIsWorkedOutOfThePrintedTotals)
{
    using TWork = std::function<QString(const std::vector<Currency>&)>;
    const struct {
        const char* Document;
        std::function<report::Document()> Print;
        // Compared as the whole object name, unlike the operands, which may carry a trailing
        // number.
        const char* Result;
        // The order is the contract with Work: the first name arrives as v[0], the second as v[1].
        std::vector<const char*> From; // the totals printed beside it
        TWork Work;
    } figures[] = {
        {"usage summary", [this] { return Pages(*UsageSummary()); }, "dbcAccountGrowth1", {"dbcAccountSumMoney1", "dbcAccountSumMoney2"},
         [](const std::vector<Currency>& v) { return UsageGrowthText(v[0].ToDouble(), v[1].ToDouble()); }},
        {"usage summary", [this] { return Pages(*UsageSummary()); }, "dbcOwnerGrowth2", {"dbcOwnerSumMoney2", "dbcOwnerSumMoney3"},
         [](const std::vector<Currency>& v) { return UsageGrowthText(v[0].ToDouble(), v[1].ToDouble()); }},
        {"daily usage summary", [this] { return Pages(*DailyUsageSummary()); }, "lblAvgCost", {"clcCallCost", "clcTotalCalls"},
         [](const std::vector<Currency>& v) { return rtl::FormatFloat(QStringLiteral("#,##0.00"), v[0].ToExtended() / v[1].ToExtended()); }},
        {"route usage summary", [this] { return Pages(*RouteUsage()); }, "ppRegionSummaryTotalsBarSavingsPercent",
         {"clcSumCost_CUST", "clcSumCost_CMP"},
         [](const std::vector<Currency>& v) {
             // The saving as a whole percentage of v[1]: 80 against 100 gives 20%. nearbyint
             // rounds a half to the even number in the default mode, so 12.5 becomes 12. The
             // sections of the format for negative and zero values hold just a space.
             return rtl::FormatFloat(QStringLiteral("#0%; ; "), std::nearbyint((v[1] - v[0]).ToDouble() * 100 / v[1].ToDouble()));
         }},
    };
    for (const auto& f : figures) {
        SCOPED_TRACE(std::string(f.Document) + " " + f.Result);
        // Kept in a local for the whole round because the texts point into it.
        const report::Document doc = f.Print();
        const std::vector<TPrinted> texts = Texts(doc);
        int seen = 0;
        for (const TPrinted& t : texts) {
            if (t.Command->objectName != QLatin1String(f.Result))
                continue;
            ++seen;
            // The totals of its line: on its page at its height.
            std::vector<Currency> totals(f.From.size());
            // Looks over the whole list again because an operand may be printed before or after
            // the result. Tops less than 1 apart count as the same line, which keeps the totals of
            // another group on the page out of it. An operand that is not found or not readable
            // stays zero.
            for (const TPrinted& o : texts)
                for (size_t i = 0; i < f.From.size(); ++i)
                    if (o.Page == t.Page && std::fabs(o.Command->rect.top() - t.Command->rect.top()) < 1 &&
                        Named(o.Command->objectName, QString::fromLatin1(f.From[i])))
                        totals[i] = Figure(o.Command->text).value_or(Currency());
            // The texts are compared, not the values, so the number of decimals and the grouping
            // are checked along with the calculation.
            EXPECT_EQ(t.Command->text, f.Work(totals)) << "page " << t.Page + 1;
        }
        // Fails when the figure is not printed at all, in which case the loop has compared
        // nothing.
        EXPECT_GT(seen, 0);
    }
}

TEST_F(SampleUsageDocuments, CallProfilingsAverageOfEachPeriodCountsTheCallsAndMinutesOfItsNetworks)
{
    const report::Document doc = Pages(*CallProfiling());
    // The rows as printed, period by period: each period closes with its "Average".
    std::map<int, std::pair<long double, long double>> networks; // calls and minutes since the last average
    // The number of averages passed so far doubles as the key of the period being added up; rows
    // counts the networks in that period.
    int periods = 0, rows = 0;
    // The name and the call count are held here until the duration of the same row arrives, which
    // completes the row. This relies on the three being printed in that order.
    QString net;
    std::optional<Currency> calls;
    for (const TPrinted& t : Texts(doc)) {
        const QString& name = t.Command->objectName;
        if (Named(name, QStringLiteral("dbtNet")))
            net = t.Command->text;
        else if (Named(name, QStringLiteral("dbtcallCount")))
            calls = Figure(t.Command->text);
        else if (Named(name, QStringLiteral("dbtduration"))) {
            // A count that is missing or unreadable ends the test here, before it is dereferenced.
            ASSERT_TRUE(calls) << net.toStdString();
            const auto minutes = Figure(t.Command->text);
            ASSERT_TRUE(minutes) << net.toStdString();
            if (net.compare(QStringLiteral("Average"), Qt::CaseInsensitive) == 0) {
                // Calls are whole numbers, so nothing is allowed for rounding.
                EXPECT_EQ(calls->ToExtended(), networks[periods].first) << "period " << periods;
                // Allows 0.01 for each network row, twice the rounding of one printed figure;
                // three networks may differ by 0.03.
                EXPECT_NEAR(double(minutes->ToExtended()), double(networks[periods].second), Minute * 2 * rows + 1e-9) << "period " << periods;
                ++periods;
                rows = 0;
            } else {
                // The first network of a period creates its entry, which starts at zero calls and
                // zero minutes.
                networks[periods].first += calls->ToExtended();
                networks[periods].second += minutes->ToExtended();
                ++rows;
            }
        }
    }
    // CallProfiling asks for every closed run, so there must be one average for each. This also
    // fails if no average was recognised.
    EXPECT_EQ(periods, int(Runs.size()));
}

TEST_F(SampleUsageDocuments, DailyUsagesAverageCostIsTheGroupsCostOverItsCalls)
{
    // Per call-type group, the customer's calls of the run.
    std::vector<QString> expected;
    // The groups are sorted because the comparison below goes by position: the report has to print
    // its averages in the same order.
    auto q = Open(CallsOf("t.GroupCallTypeId, count(*), sum(c.CustomerCost)", "group by t.GroupCallTypeId order by t.GroupCallTypeId"));
    for (q->First(); !q->Eof(); q->Next())
        // Divided exactly and rounded to the cent as the day rows are (a half cent up).
        expected.push_back(rtl::FormatCurr(QStringLiteral("#,##0.00"), q->Fields(2).AsCurrency() / Currency(std::int64_t(q->Fields(1).AsInteger()))));
    ASSERT_EQ(expected.size(), 3u) << "voice, data and text messages";
    const report::Document doc = Pages(*DailyUsage());
    QStringList printed;
    for (const TPrinted& t : Texts(doc))
        if (t.Command->objectName == QLatin1String("lblAvgCost"))
            printed << t.Command->text;
    // Comparing the whole lists also catches a group that is missing or printed twice.
    EXPECT_EQ(printed, QStringList(expected.begin(), expected.end()));
    // Makes sure the first average is a real amount, so the match above is not one of zeros.
    EXPECT_NE(printed.value(0), QStringLiteral("0.00"));
}

TEST_F(SampleUsageDocuments, TopCallsPrintsTheBillsTotalsAndTheShareTheRankedNumbersHaveOfThem)
{
    // An aggregate without grouping returns a single row, so the fields are read without a loop.
    auto q = Open(CallsOf("count(*), sum(c.Minutes), sum(c.CustomerCost)"));
    const qint64 calls = q->Fields(0).AsInteger();
    const double minutes = q->Fields(1).AsFloat();
    const Currency cost = q->Fields(2).AsCurrency();
    ASSERT_GT(calls, 30) << "more numbers than are ranked";
    TrptTopCallsReport* r = TopCalls();
    const report::Document doc = Pages(*r);
    // Collects every text under its exact object name, so a list also shows how often a label was
    // printed.
    std::map<QString, QStringList> printed;
    Currency ranked;
    for (const TPrinted& t : Texts(doc)) {
        printed[t.Command->objectName] << t.Command->text;
        // The charges are summed as printed, to compare the share with what the reader can add up.
        // The figure is dereferenced directly, so each of these rows must hold a number.
        if (Named(t.Command->objectName, QStringLiteral("dbtTotalCallCost")))
            ranked += *Figure(t.Command->text);
    }
    // Comparing with a list of one entry also demands that the label is printed exactly once.
    EXPECT_EQ(printed[QStringLiteral("lblBillTotalCalls")], QStringList{rtl::FormatFloat(QStringLiteral("###,###,###"), calls)});
    // The minutes are a floating point sum, rounded to the hundredth before formatting: 1234.567
    // becomes 1234.57.
    EXPECT_EQ(printed[QStringLiteral("lblBillTotalDuration")],
              QStringList{rtl::FormatFloat(QStringLiteral("###,###,###,###.00"), std::round(minutes * 100) / 100)});
    EXPECT_EQ(printed[QStringLiteral("lblBillTotalCost")], QStringList{rtl::FormatCurr(QStringLiteral("###,###,###,###.00"), cost)});
    // The ranked numbers' share of the bill's charge, to the rounding of their printed charges.
    const auto share = Figure(printed[QStringLiteral("varTotalPercent2")].value(0));
    ASSERT_TRUE(share) << printed[QStringLiteral("varTotalPercent2")].join(QLatin1Char('|')).toStdString();
    // Keeps the comparison below from passing on a share close to zero.
    EXPECT_GT(share->ToDouble(), 10);
    // Ranked charges of 250.00 on a bill of 1,000.00 make 25, and anything printed from 24.9 to
    // 25.1 is accepted.
    EXPECT_NEAR(share->ToDouble(), ranked.ToDouble() / cost.ToDouble() * 100, 0.1);
}

TEST_F(SampleUsageDocuments, TheTotalsStandOutOnTheBarTheyArePrintedOn)
{
    const struct {
        const char* Document;
        std::function<report::Document()> Print;
        const char* Total; // a total of the document
    } documents[] = {
        {"customer daily usage", [this] { return Pages(*DailyUsage()); }, "clcSumCallCost"},
        {"customer daily usage", [this] { return Pages(*DailyUsage()); }, "lblAvgCost"},
        {"savings analysis", [this] { return Pages(*Printer().PrepareSavingsAnalysis(Analysis)); }, "clcSumSavings"},
        {"billing analysis", [this] { return Pages(*Printer().PrepareBillingAnalysis(Analysis)); }, "clcSumcallcost_cust"},
        {"billing analysis", [this] { return Pages(*Printer().PrepareBillingAnalysis(Analysis)); }, "lblAverageSavingsPercent"},
        {"route usage summary", [this] { return Pages(*RouteUsage()); }, "clcSumCost_CUST"},
        {"top calls", [this] { return Pages(*TopCalls()); }, "clcSumTotalCallCost"},
        {"top calls", [this] { return Pages(*TopCalls()); }, "lblTotal"},
    };
    for (const auto& d : documents) {
        SCOPED_TRACE(std::string(d.Document) + " " + d.Total);
        const report::Document doc = d.Print();
        int seen = 0;
        for (const TPrinted& t : Texts(doc)) {
            if (!Named(t.Command->objectName, QString::fromLatin1(d.Total)))
                continue;
            ++seen;
            // The index belongs to the page the text was found on, so both have to come from the
            // same entry.
            const QColor under = Behind(doc.pages[size_t(t.Page)], t.Index);
            // White is what Behind returns when it finds no filled shape, so this tells a
            // misplaced total from a badly coloured one.
            EXPECT_NE(under, QColor(Qt::white)) << "printed off its bar";
            // The contrast is measured against the fill found under the text, not against the
            // paper.
            EXPECT_GE(Contrast(t.Command->font.color, under), 3.0) << t.Command->font.color.name().toStdString() << " on "
                                                                   << under.name().toStdString();
        }
        EXPECT_GT(seen, 0);
    }
}

TEST_F(SampleUsageDocuments, CallProfilingsTitleFitsItsBar)
{
    const report::Document doc = Pages(*CallProfiling());
    // Searched on the first page alone, by the exact object name.
    const auto title = std::find_if(doc.pages[0].commands.begin(), doc.pages[0].commands.end(),
                                    [](const report::DrawCommand& c) { return c.objectName == QLatin1String("rblReportType"); });
    // Ends the test when the title is missing, since the iterator is dereferenced below.
    ASSERT_NE(title, doc.pages[0].commands.end());
    EXPECT_EQ(title->text.trimmed(), QStringLiteral("Call Profiling - Average Call Durations"));
    // The width is measured in pixels and converted to millimetres to compare it with the box. The
    // untrimmed text is measured, so blanks around the title count as well.
    EXPECT_LE(report::MeasureMetrics(title->font).horizontalAdvance(title->text) * report::MmPerMeasurePx, title->rect.width());
}

TEST_F(SampleUsageDocuments, DailyUsagesChartHasADaysCostADayNamedWhole)
{
    // The report is kept as well as its document, because the chart model is read from it after
    // Pages has loaded it.
    TrptCustomerDailyUsage* r = DailyUsage();
    const report::Document doc = Pages(*r);
    const auto chart = std::find_if(doc.pages[0].commands.begin(), doc.pages[0].commands.end(),
                                    [](const report::DrawCommand& c) { return c.objectName == QLatin1String("ppChart"); });
    ASSERT_NE(chart, doc.pages[0].commands.end());
    const QString svg = QString::fromUtf8(chart->svg);
    // These two guard the indexing of the first series below; ten days make sure there are enough
    // labels to crowd the axis.
    ASSERT_FALSE(r->ChartModel().series.isEmpty());
    ASSERT_GE(r->ChartModel().series[0].points.size(), 10);
    // One bar a day, in date order, for the day's cost over every kind of call.
    QStringList days, printed;
    // The date is turned into the form of the labels, as 2026/11/03. Year, month and day in that
    // order sort as text in date order, so the expected list can be compared by position.
    auto q = Open(CallsOf("replace(date(c.CallDateTime), '-', '/'), sum(c.CustomerCost)", "group by 1 order by 1"));
    for (q->First(); !q->Eof(); q->Next())
        days << q->Fields(0).AsString() + QLatin1Char(' ') + rtl::FormatCurr(QStringLiteral("0.00"), q->Fields(1).AsCurrency());
    // Label and cost are joined into one text for each day, so a cost under the wrong day fails
    // even when both values occur somewhere in the chart.
    for (const report::ChartPoint& p : r->ChartModel().series[0].points)
        printed << p.label + QLatin1Char(' ') + rtl::FormatCurr(QStringLiteral("0.00"), Currency(p.value));
    EXPECT_EQ(printed, days);
    // The character is the ellipsis, the mark of a shortened label. The loop below then looks for
    // each label in full.
    EXPECT_FALSE(svg.contains(QChar(0x2026))) << "a label is cut short";
    for (const report::ChartPoint& p : r->ChartModel().series[0].points)
        EXPECT_TRUE(svg.contains(p.label)) << p.label.toStdString();
}

TEST_F(SampleUsageDocuments, TheBillingTotalsReportReadsTheSamplesBillingMonths)
{
    std::unique_ptr<TrptStock> r(TfmBasic::Create<TrptStock>());
    r->SetSilentExceptions(true);
    r->SetAccountID(LastRun);
    // The company is that of the sample customer, so the report is asked for a company that has
    // data in the run.
    r->SetCompanyID(Scalar("select CompanyID from dbo.Customer where CustID = :c", {Cust}).toInt());
    // The short description holds year and month, as 2026/11; adding a day makes it a complete
    // date to count months back from.
    const QDate month = QDate::fromString(Scalar("select shortDesc from dbo.AccountCode where accID = :a", {LastRun}).toString() +
                                              QStringLiteral("/01"),
                                          QStringLiteral("yyyy/MM/dd"));
    ASSERT_TRUE(month.isValid());
    QStringList months;
    // Counts down so the oldest month comes first: a run of 2026/11 gives Sep 2026, Oct 2026 and
    // Nov 2026. The C locale keeps the month names in English on every machine.
    for (int back = 2; back >= 0; --back)
        months << QLocale::c().toString(month.addMonths(-back), QStringLiteral("MMM yyyy"));
    // Read before Pages loads anything, so the captions have to follow from the ids set above.
    EXPECT_EQ(r->MonthCaptions(), months);
    report::Document doc;
    // Caught here so that the failure shows the type and message of the exception. The document is
    // declared outside the block because the page count is still checked afterwards.
    try { doc = Pages(*r); } catch (const std::exception& e) { ADD_FAILURE() << typeid(e).name() << " " << e.what(); }
    EXPECT_GE(doc.PageCount(), 1);
}

} // namespace
} // namespace usagedocs
