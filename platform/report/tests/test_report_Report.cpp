/*
 * Runs small reports through Report::Generate and checks the Document that comes back: its page
 * count, and the texts, boxes and drawings on its pages. NumberReport gives a bare report with one
 * number a row and ExampleReport a grouped one; other tests lay out their own bands or call the
 * chart, font and measuring functions directly. TextsOf and CommandsOf pick out an object's output
 * by its name, so the names given to Add are the keys the expectations rest on. Reports take their
 * pipelines as plain pointers and handlers capture locals by reference, so both must live until
 * Generate returns. A report makes two passes unless twoPass is turned off, which is why handler
 * counts come out doubled.
 */
#include "ExampleReport.h"
#include "platform/report/report_Fonts.h"
#include "platform/report/report_Paint.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "testing/ScopedHook.h"
#include <QFontInfo>
#include <QImage>
#include <QPainter>
#include <QtMath>
#include <QRegularExpression>
#include <QSvgRenderer>
#include <QTextBlock>
#include <QTextDocument>
#include <gtest/gtest.h>

using namespace report;
using reporttest::ExampleReport;

namespace {

// Texts of one object on a page, in order.
QStringList TextsOf(const Page& p, const QString& objectName) {
    QStringList out;
    // Empty texts are kept: a suppressed value is still a command, and row counts rely on that.
    for (const auto& c : p.commands)
        if (c.kind == DrawKind::Text && c.objectName == objectName) out << c.text;
    return out;
}

std::vector<const DrawCommand*> CommandsOf(const Page& p, const QString& objectName) {
    // The pointers lead into the page's own commands, so the Document must stay alive and
    // unchanged while they are used.
    std::vector<const DrawCommand*> out;
    for (const auto& c : p.commands)
        if (c.objectName == objectName) out.push_back(&c);
    return out;
}

std::unique_ptr<MemoryPipeline> Numbers(int n) {
    auto p = std::make_unique<MemoryPipeline>(QStringList{"N"});
    // Values run from 1, so a printed number is also the row's place in the data; with n = 0 the
    // pipeline has the field but no rows.
    for (int i = 1; i <= n; ++i) p->AddRow({i});
    return p;
}

// A bare report: detail of 10 mm printing N, margins 10 mm all round.
struct NumberReport {
    Report report;
    std::unique_ptr<MemoryPipeline> data;
    // Points to the object that Add put in the detail band, kept so that tests can change its
    // field, format or handlers.
    DataText* text;
    explicit NumberReport(int rows) : data(Numbers(rows)) {
        // Just the side margins are set. The 10 mm above and below are the page's defaults, while
        // the default left margin is 12.7 mm, which tests on a bare Report see in their boxes.
        report.page.marginLeftMm = report.page.marginRightMm = 10;
        report.SetPipeline(data.get());
        // The band's 10 mm, not the text's 5 mm, is what fills the page, so the row counts below
        // follow from the band height.
        report.Detail().height = 10;
        text = &report.Detail().Add<DataText>("dbtN");
        text->fieldName = "N";
        text->SetBounds(0, 0, 30, 5);
    }
};

} // namespace

TEST(ReportEngine, PagesBreakWhenTheContentAreaIsFull) {
    // 297 - 20 mm margins = 277 mm: 27 rows of 10 mm per page.
    struct Case { int rows; int pages; int lastPageRows; } cases[] = {{0, 1, 0}, {1, 1, 1}, {27, 1, 27}, {28, 2, 1}, {100, 4, 19}};
    // No rows still give one page. 27 rows fill a page exactly and must not open a second; 100
    // rows make three pages of 27, which is 81, and leave 19 for the fourth.
    for (const auto& c : cases) {
        NumberReport r(c.rows);
        const Document d = r.report.Generate();
        ASSERT_EQ(d.PageCount(), c.pages) << c.rows;
        EXPECT_EQ(TextsOf(d.pages.back(), "dbtN").size(), c.lastPageRows) << c.rows;
        EXPECT_EQ(r.report.PageCount(), c.pages);
    }
    NumberReport r(28);
    const Document d = r.report.Generate();
    EXPECT_EQ(TextsOf(d.pages[1], "dbtN"), QStringList{"28"});
    // Row 28 starts again at the top margin instead of carrying on from the 280 mm it would have
    // reached on one long sheet.
    EXPECT_DOUBLE_EQ(CommandsOf(d.pages[1], "dbtN")[0]->rect.top(), 10.0);
    EXPECT_DOUBLE_EQ(CommandsOf(d.pages[1], "dbtN")[0]->rect.left(), 10.0);
}

TEST(ReportEngine, LandscapeSwapsTheSheet) {
    NumberReport r(20);
    r.report.page.orientation = Orientation::Landscape;
    const Document d = r.report.Generate();
    // The margins stay 10 mm on the turned sheet, so the height lost is what moves row 20 to a
    // second page.
    ASSERT_EQ(d.PageCount(), 2);   // 210 - 20 = 190 mm: 19 rows per page
    EXPECT_EQ(d.pages[0].sizeMm, QSizeF(297, 210));
    EXPECT_EQ(TextsOf(d.pages[1], "dbtN"), QStringList{"20"});
}

TEST(ReportEngine, PageNOfMNeedsTwoPasses) {
    ExampleReport ex(150);
    std::vector<int> passes;
    ex.report.OnStartPass = [&](Report&, int pass) { passes.push_back(pass); };
    const Document d = ex.report.Generate();
    ASSERT_GT(d.PageCount(), 2);
    EXPECT_EQ(passes, (std::vector<int>{1, 2}));
    for (int i = 0; i < d.PageCount(); ++i) {
        // The first pass finds the page count and the second prints it, so page 1 can already name
        // the total.
        EXPECT_EQ(TextsOf(d.pages[size_t(i)], "ppSystemVariablePageNumber"),
                  QStringList{QStringLiteral("Page %1 of %2").arg(i + 1).arg(d.PageCount())});
        EXPECT_EQ(TextsOf(d.pages[size_t(i)], "ppSystemVariablePrintTimestamp"), QStringList{"2024/03/05 14:07:09"});
    }
    // With one pass the total is not known while page 1 is drawn, and a question mark stands in
    // its place.
    ex.report.twoPass = false;
    const Document one = ex.report.Generate();
    EXPECT_EQ(TextsOf(one.pages[0], "ppSystemVariablePageNumber"), QStringList{"Page 1 of ?"});
}

TEST(ReportEngine, EachPagesHeaderSeesTheRecordItIsDrawnAtInEveryPass) {
    // A heading shown while rows are left: on the first page too, where the counting pass left the data at its end.
    NumberReport r(40);
    r.report.PageHeader().height = 10;
    auto& heading = r.report.PageHeader().Add<Label>("lblHeading");
    heading.caption = "N";
    heading.SetBounds(0, 0, 30, 5);
    // The handler sets visible both ways on each call, because the flag stays on the object: once
    // hidden by one page, the heading would otherwise remain hidden on the next.
    heading.OnPrint = [&r](ReportObject& o) { o.visible = !r.data->Eof(); };
    auto& first = r.report.PageHeader().Add<DataText>("dbtFirst");
    first.fieldName = "N";
    first.SetBounds(40, 0, 30, 5);
    // Moves the data away from its first record before the run. A header drawn ahead of the rewind
    // would then miss record 1.
    r.data->GotoBookmark(r.data->RecordCount());
    for (const bool twoPass : {true, false}) {
        r.report.twoPass = twoPass;
        const Document d = r.report.Generate();
        ASSERT_EQ(d.PageCount(), 2) << twoPass;
        EXPECT_EQ(TextsOf(d.pages[0], "lblHeading"), QStringList{"N"}) << twoPass;
        EXPECT_EQ(TextsOf(d.pages[1], "lblHeading"), QStringList{"N"}) << twoPass;
        // The record each page starts at.
        EXPECT_EQ(TextsOf(d.pages[0], "dbtFirst"), QStringList{"1"}) << twoPass;
        // The 10 mm header leaves 267 mm, room for 26 rows, so the second page starts at record
        // 27.
        EXPECT_EQ(TextsOf(d.pages[1], "dbtFirst"), QStringList{"27"}) << twoPass;
    }
}

TEST(ReportEngine, ABandsHandlersRunOnceARowInEachPassAndWhatTheyRaiseCountsInBoth) {
    // 60 rows of 10 mm, every third hidden by the band: 27 rows a page, 13 on the second.
    NumberReport r(60);
    Band& detail = r.report.Detail();
    int beforePrint = 0, onPrint = 0, onGetText = 0;
    bool lastRowSeen = false;
    // Decides afresh for each row. Rows 3, 6, 9 and so on up to 60 are hidden and take no room, so
    // 40 of the 60 rows print.
    detail.BeforePrint = [&](Band& b) {
        ++beforePrint;
        b.visible = r.data->Value(QStringLiteral("N")).toInt() % 3 != 0;
    };
    r.text->OnPrint = [&](ReportObject&) { ++onPrint; };
    auto& mark = detail.Add<Label>("lblMark");
    mark.SetBounds(40, 0, 30, 5);
    mark.OnGetText = [&](QString& t) {
        ++onGetText;
        t = QStringLiteral("*");
        // Row 60 is hidden, so 59 is the last row whose text is asked for. The flag is a side
        // effect of printing: the summary depends on this handler having run before it.
        if (r.data->Value(QStringLiteral("N")).toInt() == 59) lastRowSeen = true;
    };
    r.report.PageFooter().height = 5;
    auto& pageNo = r.report.PageFooter().Add<SystemVariable>("ppPageNo");
    pageNo.variable = SystemVariableKind::PageSetDesc;
    pageNo.SetBounds(0, 0, 50, 4);
    // A legend the last row's text raises: too long for the second page's foot.
    Band& summary = r.report.Summary();
    // The summary grows with its memo. The 5 mm footer leaves 272 mm a page and 13 rows use 130 mm
    // of the second, so 142 mm remain for the legend.
    summary.stretch = true;
    auto& legend = summary.Add<Memo>("memLegend");
    legend.SetBounds(0, 0, 100, 5);
    legend.stretch = true;
    legend.OnPrint = [&](ReportObject& o) {
        auto& m = static_cast<Memo&>(o);
        // The lines stay on the memo from one pass to the next, so without clearing, the second
        // pass would add 40 more to the first 40.
        m.lines.clear();
        for (int i = 0; lastRowSeen && i < 40; ++i) m.lines << QStringLiteral("Legend line %1").arg(i + 1);
        m.visible = lastRowSeen;
    };
    // Runs once a run, ahead of both passes, so the flag raised in the first pass is still up in
    // the second.
    r.report.BeforePrint = [&](Report&) { lastRowSeen = false; };

    const Document d = r.report.Generate();
    ASSERT_EQ(d.PageCount(), 3);
    // The third page exists because of the legend alone. A counting pass that skipped the handlers
    // would end at two pages and print a wrong total here.
    for (int i = 0; i < d.PageCount(); ++i)
        EXPECT_EQ(TextsOf(d.pages[size_t(i)], "ppPageNo"), QStringList{QStringLiteral("Page %1 of 3").arg(i + 1)}) << i;
    EXPECT_EQ(TextsOf(d.pages[0], "dbtN").size(), 27u);
    EXPECT_EQ(TextsOf(d.pages[1], "dbtN").size(), 13u);
    EXPECT_EQ(TextsOf(d.pages[1], "dbtN").back(), QStringLiteral("59"));
    // The legend moves to the third page whole: its 40 lines are all there, none at the foot of
    // the second.
    EXPECT_EQ(TextsOf(d.pages[2], "memLegend").size(), 40u);
    // The band's handler runs for hidden rows too, as it is what hides them: 60 a pass. The
    // objects' handlers run for the 40 rows shown. Measuring a row for a page break must not call
    // them again, or the counts would rise.
    EXPECT_EQ(beforePrint, 2 * 60);
    EXPECT_EQ(onPrint, 2 * 40);
    EXPECT_EQ(onGetText, 2 * 40);
}

TEST(ReportEngine, GroupsBreakAndLookAheadTotalsPrintBeforeTheirRows) {
    ExampleReport ex(8);   // East: 1-2, North: 3-4, South: 5-6, West: 7-8
    const Document d = ex.report.Generate();
    ASSERT_EQ(d.PageCount(), 1);
    const QStringList texts = d.PageTexts(0);
    // Each region prints its total twice, in the heading before its rows are reached and again
    // after them. For East that is 10.50 + 21.00 = 31.50 in both places. The four regions, 31.50,
    // 73.50, 115.50 and 84.00, add up to 304.50.
    const QStringList expected = {
        "Sales by region", "Customer", "Amount",
        "East", "31.50", "Customer 0001", "10.50", "Customer 0002", "21.00", "31.50",
        "North", "73.50", "Customer 0003", "31.50", "Customer 0004", "42.00", "73.50",
        "South", "115.50", "Customer 0005", "52.50", "Customer 0006", "63.00", "115.50",
        "West", "84.00", "Customer 0007", "73.50", "Customer 0008", "10.50", "84.00",
        "Total:", "304.50", "2024/03/05 14:07:09", "Page 1 of 1"};
    EXPECT_EQ(texts, expected);
}

TEST(ReportEngine, BreakOnPrintedTextAndOnHook) {
    auto data = std::make_unique<MemoryPipeline>(QStringList{"Name", "Depth"});
    for (auto [n, depth] : {std::pair{"alpha", 0}, {"ALPHA", 1}, {"beta", 1}, {"Beta", 0}}) data->AddRow({n, depth});
    Report r;
    r.SetPipeline(data.get());
    r.Detail().Add<DataText>("dbtName").fieldName = "Name";
    auto& key = r.Detail().Add<DataText>("dbtKey");
    key.fieldName = "Name";
    // The group compares this changed text and not the field, so alpha and ALPHA both read ALPHA
    // and share a group.
    key.OnGetText = [](QString& t) { t = t.toUpper(); };
    // A hidden object still gives its text to the group, so a key can steer the breaks without
    // being printed.
    key.visible = false;
    Group& g = r.AddGroup("grpPrinted");
    g.breakObject = &key;
    auto& hdr = g.Header().Add<Label>("lblHeader");
    hdr.caption = "H";
    g.Header().height = 5;
    Document d = r.Generate();
    EXPECT_EQ(TextsOf(d.pages[0], "lblHeader").size(), 2);   // ALPHA, BETA

    // The hook keeps the current value while Depth is 1: no break on those rows.
    g.breakObject = nullptr;
    g.breakField = "Name";
    g.OnGetBreakValue = [&](Group& grp, QString& v) {
        // The value arrives from the field and may be replaced. Occurrence is tested because the
        // first row has no current value to keep. ALPHA and beta, at depth 1, keep alpha; Beta, at
        // depth 0, brings its own value and opens the second group.
        if (data->Value("Depth").toInt() == 1 && grp.Occurrence() > 0) v = grp.CurrentValue();
    };
    d = r.Generate();
    EXPECT_EQ(TextsOf(d.pages[0], "lblHeader").size(), 2);   // alpha (+ALPHA, beta), Beta
}

TEST(ReportEngine, HiddenBandsObjectsAndRegions) {
    ExampleReport ex(8);
    // The handler reads the current record from the pipeline, so the pipeline must already stand
    // on the row whose band is about to print.
    ex.report.Detail().BeforePrint = [&](Band& b) {
        b.visible = ex.data->Value("Customer").toString() != "Customer 0002";
    };
    ex.report.AddGroup("unused");   // groups created at run time (no break field: one group)
    // A hidden footer drops its printed total, but the group itself goes on working. FindGroup
    // gives a pointer that is used here unchecked, so the name must match the one in
    // ExampleReport.
    ex.report.FindGroup("grpRegion")->Footer().visible = false;
    auto& region = ex.report.Summary().Add<Region>("rgnTotals");
    region.SetBounds(0, 0, 100, 6);
    region.brushColor = Qt::gray;
    // The label belongs to the region, not to the summary band, so it is placed and shown along
    // with the region.
    auto& inner = region.Add<Label>("lblInner");
    inner.caption = "inside";
    Document d = ex.report.Generate();
    QStringList cust = TextsOf(d.pages[0], "dbtCustomer");
    EXPECT_FALSE(cust.contains("Customer 0002"));
    EXPECT_EQ(cust.size(), 7);
    EXPECT_TRUE(TextsOf(d.pages[0], "dbcRegionTotal").isEmpty());
    EXPECT_EQ(TextsOf(d.pages[0], "dbcTotal"), QStringList{"304.50"});   // hidden rows still count
    EXPECT_EQ(TextsOf(d.pages[0], "lblInner"), QStringList{"inside"});
    // Hiding the region takes its own box and the label inside it off the page, though the label's
    // own flag is not touched.
    region.visible = false;
    d = ex.report.Generate();
    EXPECT_TRUE(TextsOf(d.pages[0], "lblInner").isEmpty());
    EXPECT_TRUE(CommandsOf(d.pages[0], "rgnTotals").empty());
}

TEST(ReportEngine, CalculationsAndResets) {
    auto data = std::make_unique<MemoryPipeline>(QStringList{"G", "V"});
    for (auto [g, v] : {std::pair{"a", 4.0}, {"a", 1.0}, {"a", 7.0}, {"b", 2.5}}) data->AddRow({g, v});
    Report r;
    r.SetPipeline(data.get());
    Group& grp = r.AddGroup("g");
    grp.breakField = "G";
    grp.Footer().height = 5;
    struct Case { CalcKind kind; QString fmt; QStringList group; QString report; } cases[] = {
        {CalcKind::Sum, "0.0", {"12.0", "2.5"}, "14.5"},
        {CalcKind::Count, "", {"3", "1"}, "4"},
        {CalcKind::Min, "0.0", {"1.0", "2.5"}, "1.0"},
        {CalcKind::Max, "0.0", {"7.0", "2.5"}, "7.0"},
        {CalcKind::Average, "0.00", {"4.00", "2.50"}, "3.63"},
    };
    // Each kind is added twice. The one with a reset group starts over at each group; the other
    // has none and runs through the whole report. Group a holds 4, 1 and 7: sum 12, average 4. The
    // report's average is 14.5 / 4 = 3.625, printed as 3.63, and not the mean of the two group
    // averages, which would be 3.25.
    for (const auto& c : cases) {
        // The number of the kind makes the name unique, and the checks below build the same name
        // to find the texts.
        auto& gc = grp.Footer().Add<Calc>("gc" + QString::number(int(c.kind)));
        gc.calc = c.kind; gc.fieldName = "V"; gc.resetGroup = &grp; gc.displayFormat = c.fmt;
        auto& rc = r.Summary().Add<Calc>("rc" + QString::number(int(c.kind)));
        rc.calc = c.kind; rc.fieldName = "V"; rc.displayFormat = c.fmt;
    }
    auto& var = r.Summary().Add<Variable>("varRows");
    // The start value has to be put back at each pass. Four rows of 10 give 40; carried over from
    // the counting pass, the result would be 80.
    var.initialValue = 0;
    var.OnCalc = [](Variable&, QVariant& v) { v = v.toInt() + 10; };
    r.Summary().height = 5;
    const Document d = r.Generate();
    for (const auto& c : cases) {
        EXPECT_EQ(TextsOf(d.pages[0], "gc" + QString::number(int(c.kind))), c.group) << int(c.kind);
        EXPECT_EQ(TextsOf(d.pages[0], "rc" + QString::number(int(c.kind))), QStringList{c.report}) << int(c.kind);
    }
    EXPECT_EQ(TextsOf(d.pages[0], "varRows"), QStringList{"40"});
}

TEST(ReportEngine, CurrencySumsStayExact) {
    auto data = std::make_unique<MemoryPipeline>(QStringList{"C"});
    // The raw number counts ten-thousandths, so ten times 1001 is exactly 10010, or 1.0010. Summed
    // as binary fractions, 0.1001 would collect rounding errors.
    for (int i = 0; i < 10; ++i) data->AddRow({QVariant::fromValue(rtl::Currency::FromRaw(1001))});   // 0.1001
    Report r;
    r.SetPipeline(data.get());
    auto& c = r.Summary().Add<Calc>("sum");
    c.fieldName = "C";
    c.displayFormat = "0.0000";
    r.Summary().height = 5;
    EXPECT_EQ(TextsOf(r.Generate().pages[0], "sum"), QStringList{"1.0010"});
    // The sum still holds its value after Generate and is still money, not a floating-point
    // number.
    EXPECT_EQ(c.Value().value<rtl::Currency>().Raw(), 10010);
}

TEST(ReportEngine, DisplayFormatsAgreeWithTheRuntime) {
    struct Case { QVariant v; QString fmt; } cases[] = {
        {1234.5, "#,##0.00"}, {-0.004, "0.00;(0.00)"}, {42, "000"},
        {QVariant::fromValue(rtl::TDateTime(rtl::EncodeDate(2023, 12, 31))), "dd mmm yyyy"},
        {QVariant::fromValue(rtl::Currency(12)), "#,##0.00"}};
    for (const auto& c : cases) {
        auto data = std::make_unique<MemoryPipeline>(QStringList{"X"});
        data->AddRow({c.v});
        NumberReport r(0);
        // Replaces the empty pipeline that NumberReport set up. The new one is declared before the
        // report, so it outlives it.
        r.report.SetPipeline(data.get());
        // The lower-case name finds the field X, as field names ignore case.
        r.text->fieldName = "x";
        r.text->displayFormat = c.fmt;
        const QString printed = TextsOf(r.report.Generate().pages[0], "dbtN").value(0);
        EXPECT_EQ(printed, FormatValue(c.v, c.fmt));
        // FormatFloat is compared for floating-point values alone; the whole number, the date and
        // the money go through FormatValue without this second check.
        if (c.v.metaType().id() == QMetaType::Double) {
            EXPECT_EQ(printed, rtl::FormatFloat(c.fmt, c.v.toDouble()));
        }
    }
    // A value that is missing prints as nothing, not as 0.00.
    EXPECT_EQ(FormatValue(QVariant(), "#,##0.00"), "");
}

TEST(ReportEngine, RepeatedValuesAreSuppressedUntilTheNextPage) {
    auto data = std::make_unique<MemoryPipeline>(QStringList{"N"});
    for (int i = 0; i < 30; ++i) data->AddRow({i < 29 ? "same" : "other"});
    NumberReport r(0);
    r.report.SetPipeline(data.get());
    r.text->suppressRepeatedValues = true;
    const Document d = r.report.Generate();
    ASSERT_EQ(d.PageCount(), 2);
    QStringList p1 = TextsOf(d.pages[0], "dbtN");
    // Suppressed rows still count as texts: 27 commands, of which the first says same and 26 are
    // empty.
    EXPECT_EQ(p1.size(), 27);
    EXPECT_EQ(p1.count("same"), 1);
    EXPECT_EQ(p1[0], "same");
    // Rows 28 to 30 land here. The first repeats the value although row 27 had it too, because
    // suppression starts over on a new page; row 29 is blank again and row 30 differs.
    EXPECT_EQ(TextsOf(d.pages[1], "dbtN"), (QStringList{"same", "", "other"}));
}

TEST(ReportEngine, StretchingMemoPushesObjectsBelowAndSplitsAcrossPages) {
    Report r;
    r.Detail().height = 10;
    r.Detail().stretch = true;
    auto& memo = r.Detail().Add<Memo>("memo");
    memo.SetBounds(0, 0, 100, 5);
    // The memo is given 5 mm and grows to its lines. The band has to stretch as well, or it would
    // stay at 10 mm.
    memo.stretch = true;
    for (int i = 1; i <= 3; ++i) memo.lines << QStringLiteral("line %1").arg(i);
    auto& below = r.Detail().Add<Label>("below");
    below.caption = "below";
    // Starts 1 mm below the memo's designed bottom of 5 mm; that gap is what must survive when the
    // memo grows.
    below.SetBounds(0, 6, 30, 4);
    Document d = r.Generate();
    const auto lines = CommandsOf(d.pages[0], "memo");
    ASSERT_EQ(lines.size(), 3u);
    const double memoBottom = lines.back()->rect.bottom();
    EXPECT_NEAR(CommandsOf(d.pages[0], "below")[0]->rect.top(), memoBottom + 1, 1e-6);   // keeps its 1 mm gap

    memo.lines.clear();
    for (int i = 1; i <= 200; ++i) memo.lines << QStringLiteral("line %1").arg(i);
    d = r.Generate();
    ASSERT_GE(d.PageCount(), 2);
    // Joining the pages' lines and comparing them with the source shows that a page break neither
    // loses a line nor prints one twice.
    QStringList all;
    for (const auto& p : d.pages) all += TextsOf(p, "memo");
    EXPECT_EQ(all, memo.lines);
    // No line may reach past 287 mm, where the bottom margin begins; the tiny allowance is for
    // rounding.
    for (const auto& p : d.pages)
        for (auto c : CommandsOf(p, "memo")) EXPECT_LE(c->rect.bottom(), 297 - 10 + 1e-6);
    // The label waits for the whole memo, so it appears on the page where the memo ends.
    EXPECT_EQ(TextsOf(d.pages.back(), "below"), QStringList{"below"});
}

namespace {

// Whether a text painted at pxPerMm, its box not clipping it, puts ink outside
// its box (grown by a pixel for the edges' antialiasing).
bool InkOutsideItsBox(const DrawCommand& c, double pxPerMm) {
    Page page;
    page.sizeMm = {210, 297};
    DrawCommand unclipped = c;
    // Painting would otherwise cut the text at its box and hide the very overflow being looked
    // for.
    unclipped.alignment |= Qt::TextDontClip;
    page.commands.push_back(unclipped);
    // Leaves 5 mm around the box and 10 mm below it, where a line broken off by a wider glyph run
    // would land. Ink beyond this area would go unseen.
    const QRectF area = c.rect.adjusted(-5, -5, 5, 10);
    QImage image(qCeil(area.width() * pxPerMm), qCeil(area.height() * pxPerMm), QImage::Format_RGB32);
    // The image states its density so that point sizes come out at the same scale as the
    // millimetres: 8 pixels a millimetre is 8000 a metre.
    image.setDotsPerMeterX(qRound(pxPerMm * 1000));
    image.setDotsPerMeterY(qRound(pxPerMm * 1000));
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::TextAntialiasing);
    // Shifts the page so that the area's top left corner falls on the image's first pixel. The box
    // below is worked out with the same shift.
    p.translate(-area.left() * pxPerMm, -area.top() * pxPerMm);
    PaintPage(p, page, pxPerMm);
    // Painting is ended before the pixels are read back.
    p.end();
    const QRectF box = QRectF((c.rect.left() - area.left()) * pxPerMm, (c.rect.top() - area.top()) * pxPerMm,
                              c.rect.width() * pxPerMm, c.rect.height() * pxPerMm).adjusted(-1, -1, 1, 1);
    // Any pixel that is not pure white counts as ink, however faint, and its centre decides
    // whether it lies in the box.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != qRgb(255, 255, 255) && !box.contains(QPointF(x + 0.5, y + 0.5))) return true;
    return false;
}

} // namespace

TEST(ReportEngine, ATextHoldsEveryLineItPaintsOnEveryDevice) {
    // Wrapped widths close to where a line breaks: a device whose glyphs come
    // out wider than the measure's would break, or stack its lines, below the
    // box. Italic lines that start with a p or j reach left of where they are
    // set. A one-line text sized to its measured width has no room to spare on
    // a device whose glyphs come out wider.
    enum Kind { Wrapped, MemoLines, OneLine, SizedToText };
    struct Case { const char* text; double widthMm; FontSpec font; Kind kind; int alignment = Qt::AlignLeft | Qt::AlignTop; } cases[] = {
        {"Savings Analysis", 21.4, {"Arial", 8}, Wrapped},
        {"Route Usage Summary", 21.4, {"Arial", 8}, Wrapped},
        {"Email XLSX Report", 25.4, {"Arial", 8, true}, Wrapped},
        {"A tariff name long enough to take three lines or more here", 30, {"Arial", 9}, Wrapped},
        {"just past its left edge, jumping", 40, {"Arial", 9, false, true}, Wrapped},
        {"Savings Analysis", 40, {"Arial", 8}, Wrapped},
        {"A note long enough to wrap: person's phone, just prior to paying", 40, {"Arial", 8, false, true}, MemoLines},
        {"Total Due for Line:", 40, {"Arial", 8, true}, OneLine},
        {"jumping just past its left edge", 80, {"Arial", 9, false, true}, OneLine},
        {"0821234567 - Johannesburg", 0, {"Arial", 8}, SizedToText},
        {"Account Total (ZAR):", 0, {"Arial", 8, true}, SizedToText, Qt::AlignRight | Qt::AlignTop},
        {"12,345.67", 0, {"Arial", 8}, SizedToText, Qt::AlignHCenter | Qt::AlignVCenter},
        {"jolly jumpers", 0, {"Arial", 10, false, true}, SizedToText},
        {"Page 1 of 1668", 0, {"Helvetica LT Std", 7, true}, SizedToText, Qt::AlignRight | Qt::AlignBottom},
        {"fluffy office", 0, {"Tahoma", 9}, SizedToText},
        {"\u00C5ngstr\u00F6m caf\u00E9 \u2714", 0, {"Arial", 9}, SizedToText},
    };
    // Four densities in pixels a millimetre: 96 dpi is about 3.8, 8 is 203.2 dpi, and 300 and 600
    // dpi are about 11.8 and 23.6. Glyph widths round differently on each, while the layout was
    // measured once.
    const double pxPerMm[] = {96 / 25.4, 8, 300 / 25.4, 600 / 25.4};
    for (const auto& c : cases) {
        Report r;
        r.Detail().height = 5;
        r.Detail().stretch = true;
        TextObject* t;
        if (c.kind == MemoLines) {
            auto& m = r.Detail().Add<Memo>("txt");
            m.lines = QStringList{QString::fromUtf8(c.text)};
            t = &m;
        } else {
            auto& l = r.Detail().Add<Label>("txt");
            l.caption = QString::fromUtf8(c.text);
            // Sizing to the text is for one kind alone. Its table width of 0 is not used: the
            // label starts from a 10 mm box, and the engine sets the width.
            l.autoSize = c.kind == SizedToText;
            t = &l;
        }
        t->font = c.font;
        t->alignment = c.alignment;
        // Wrapped texts start at 4 mm and stretch from there; one-line texts get a fixed 5 mm.
        t->SetBounds(50, 0, c.kind == SizedToText ? 10 : c.widthMm, c.kind == OneLine || c.kind == SizedToText ? 5 : 4);
        t->wordWrap = t->stretch = c.kind == Wrapped || c.kind == MemoLines;
        const Document d = r.Generate();
        // A memo gives one command a line, so each line is checked against its own box, at each of
        // the densities.
        const auto cmds = CommandsOf(d.pages[0], "txt");
        ASSERT_FALSE(cmds.empty()) << c.text;
        for (const DrawCommand* cmd : cmds)
            for (double k : pxPerMm)
                EXPECT_FALSE(InkOutsideItsBox(*cmd, k))
                    << c.text << ": \"" << cmd->text.toStdString() << "\" cut by its " << cmd->rect.width() << " x "
                    << cmd->rect.height() << " mm box at " << k * 25.4 << " dpi";
    }
}

TEST(ReportEngine, ATextBreaksWhereItsMeasureBreaksIt) {
    // A text that fits on one line is measured and painted without a layout of
    // its own (a tab sends one through the layout): its line stands as high as
    // the layout's. The lines a memo breaks into, set one to a line, stack to
    // the height a wrapped text is measured at, whatever the width, on either
    // side of a break.
    const struct { const char* text; FontSpec font; int alignment; } texts[] = {
        {"Savings Analysis", {"Arial", 8}, Qt::AlignLeft},
        {"jumping just past its left edge", {"Arial", 9, false, true}, Qt::AlignLeft},
        {"Email XLSX Report of the office", {"Arial", 8, true}, Qt::AlignRight},
        {"fluffy office files", {"Tahoma", 9}, Qt::AlignLeft},
    };
    for (const auto& t : texts) {
        const QString text = QString::fromLatin1(t.text);
        // Gives the height the layout itself finds for a number of lines. Several lines are joined
        // by line breaks, so 3 measures x three times over, in a width of 1000 mm where nothing
        // wraps. A single line carries a tab, which keeps it off the shorter way that is under
        // test.
        const auto laidOut = [&](qsizetype lines) {
            return TextHeightMm(t.font, lines == 1 ? QStringLiteral("x\tx") : QStringList(lines, QStringLiteral("x")).join(u'\n'), 1000,
                                t.alignment);
        };
        EXPECT_NEAR(TextHeightMm(t.font, QStringLiteral("x"), 1000, t.alignment), laidOut(1), 1e-9) << t.text;
        // Steps of 0.05 mm, close to 900 widths for each text, come near both sides of the points
        // where a word drops to the next line.
        for (double w = 16; w <= 60; w += 0.05) {
            const QStringList lines = WrapTextLines(t.font, text, w, t.alignment);
            ASSERT_FALSE(lines.isEmpty());
            const double height = TextHeightMm(t.font, text, w, t.alignment);
            // The two functions wrap the text separately. If one broke it at a width where the
            // other did not, the height would be off by a whole line, far more than the allowance.
            EXPECT_NEAR(height, laidOut(lines.size()), 1e-9) << t.text << " at " << w << " mm: " << lines.join(u'|').toStdString();
            // A text that fits must come back as it was, with no space trimmed and no character
            // changed.
            if (lines.size() == 1) EXPECT_EQ(lines[0], text) << w;
        }
    }
}

TEST(ReportEngine, RichTextMergesTagsAndStretchesAcrossPages) {
    auto data = std::make_unique<MemoryPipeline>(QStringList{"CustName"});
    data->AddRow({"Acme"});
    Report r;
    r.SetPipeline(data.get());
    r.Detail().height = 5;
    r.Detail().stretch = true;
    auto& rt = r.Detail().Add<RichText>("rtLetter");
    rt.SetBounds(0, 0, 150, 5);
    rt.mergeTags = true;
    // The tag is written with escaped brackets, since a bare one would be read as markup and never
    // reach the text. Merging puts the field's value, Acme, in its place.
    QString html = "<p>Dear <b>&lt;CustName&gt;</b>,</p>";
    for (int i = 0; i < 120; ++i) html += QStringLiteral("<p>Paragraph %1</p>").arg(i);
    rt.SetHtml(html);
    const Document d = r.Generate();
    ASSERT_GE(d.PageCount(), 2);
    auto first = CommandsOf(d.pages[0], "rtLetter");
    ASSERT_EQ(first.size(), 1u);   // the lines of one page join into one command
    EXPECT_TRUE(first[0]->text.startsWith("Dear Acme,\nParagraph 0"));
    EXPECT_TRUE(first[0]->html.contains("Acme"));
    auto second = CommandsOf(d.pages[1], "rtLetter");
    ASSERT_EQ(second.size(), 1u);
    // The second page shows the same text further down: more than 200 mm of it were used up on the
    // first page. Its box starts at the top margin, so the offset is held apart from the position.
    EXPECT_GT(second[0]->clipTopMm, 200);
    EXPECT_DOUBLE_EQ(second[0]->rect.top(), 10);
    // Taking the first command of the last page relies on the text reaching that page; the ending
    // then shows that nothing was cut off.
    QString last = CommandsOf(d.pages.back(), "rtLetter")[0]->text;
    EXPECT_TRUE(last.endsWith("Paragraph 119"));
}

TEST(ReportEngine, KeepTogetherMovesAWholeGroupToTheNextPage) {
    auto data = std::make_unique<MemoryPipeline>(QStringList{"G", "N"});
    for (int i = 0; i < 20; ++i) data->AddRow({"a", i});
    for (int i = 0; i < 10; ++i) data->AddRow({"b", i});
    NumberReport r(0);
    r.report.SetPipeline(data.get());
    Group& g = r.report.AddGroup("g");
    g.breakField = "G";
    g.Header().height = 10;
    g.Header().Add<DataText>("hdr").fieldName = "G";
    // Group a takes 10 + 200 = 210 mm and leaves 67. Group b needs 10 + 100 = 110, which fits on a
    // page but not in the rest of this one, so it moves with its heading.
    g.keepTogether = true;
    Document d = r.report.Generate();
    ASSERT_EQ(d.PageCount(), 2);
    EXPECT_EQ(TextsOf(d.pages[0], "dbtN").size(), 20u);
    EXPECT_EQ(TextsOf(d.pages[1], "hdr"), QStringList{"b"});
    // Without the rule b starts in the 67 mm left, and its rows run on to the next page.
    g.keepTogether = false;
    d = r.report.Generate();
    EXPECT_EQ(TextsOf(d.pages[0], "hdr"), (QStringList{"a", "b"}));
    // Starts b on a new page although there is room for its heading and some rows on the first.
    g.newPage = true;
    d = r.report.Generate();
    EXPECT_EQ(TextsOf(d.pages[1], "hdr"), QStringList{"b"});
}

TEST(ReportEngine, AGroupHeadingGoesToTheNextPageWithItsFirstRow) {
    // 277 mm a page: group a's 5 mm heading and 26 rows of 10 mm leave 12 mm, room for b's heading but not
    // for a row under it. Inside b, a heading of c (rows hidden) keeps to its 5 mm footer.
    struct Case {
        const char* what;
        int rowsOfA;
        bool nested, hideRows;
        QStringList page1Headings, page2Headings;
    } cases[] = {
        {"no room for b's first row", 26, false, false, {"a"}, {"b"}},
        {"room for b's first row", 25, false, false, {"a", "b"}, {}},
        {"nested headings go together", 26, true, false, {"a", "a1"}, {"b", "b1"}},
        {"hidden rows: a heading keeps to its totals", 52, false, true, {"a"}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto data = std::make_unique<MemoryPipeline>(QStringList{"G", "H", "N"});
        for (int i = 0; i < c.rowsOfA; ++i) data->AddRow({"a", "a1", i});
        for (int i = 0; i < 3; ++i) data->AddRow({"b", "b1", i});
        NumberReport r(0);
        r.report.SetPipeline(data.get());
        const auto group = [&](const char* name, const char* field) -> Group& {
            // The groups are added from the outside in: the first one is the outer group, the
            // second breaks within it.
            Group& g = r.report.AddGroup(name);
            g.breakField = field;
            g.Header().height = 5;
            // Both levels name their heading text hdr, so TextsOf returns the headings of a page
            // in print order, outer before inner.
            g.Header().Add<DataText>("hdr").fieldName = field;
            return g;
        };
        // With 26 rows, a uses 265 mm and leaves 12, less than the 5 + 10 that b needs. With 25
        // rows, 22 mm are left, so b's heading and first row both fit.
        group("g", "G");
        if (c.nested) {
            Group& inner = group("h", "H");
            // The outer heading already takes the room: each inner heading stays with its outer one.
            inner.Header().height = 1;
        }
        if (c.hideRows) {
            // Rows hidden: 52 headings of 5 mm a page would leave b's heading at the foot of page 1 without its total.
            r.report.Detail().visible = false;
            // Adds 50 groups of one row each, with names padded to two digits, x00 to x49. With a
            // and b that makes 52 groups; the 52 rows of a are hidden and take no room.
            for (int i = 0; i < 50; ++i) data->AddRow({QStringLiteral("x%1").arg(i, 2, 10, QChar('0')), "x", i});
            Group& g = *r.report.Groups().front();
            g.Footer().height = 2.5;
            g.Footer().Add<Label>("ftr").caption = "total";
        }
        const Document d = r.report.Generate();
        if (c.hideRows) {
            // Each heading with its footer: 7.5 mm a group, 36 groups on page 1 (270 mm), never a heading alone at its foot.
            for (const Page& p : d.pages)
                EXPECT_EQ(TextsOf(p, "hdr").size(), TextsOf(p, "ftr").size());
            // The heading lists in the table are not read for this case, which prints far more
            // headings than they name.
            continue;
        }
        ASSERT_EQ(d.PageCount(), 2);
        EXPECT_EQ(TextsOf(d.pages[0], "hdr"), c.page1Headings);
        EXPECT_EQ(TextsOf(d.pages[1], "hdr"), c.page2Headings);
        // When b already started on the first page, the second begins in the middle of it, so
        // there is no first row to look for.
        if (!c.page2Headings.isEmpty()) {
            EXPECT_EQ(TextsOf(d.pages[1], "dbtN").value(0), "0");
        }
    }
}

TEST(ReportEngine, DetailColumnsFillDownThenAcross) {
    NumberReport r(60);
    r.report.Detail().columnCount = 2;   // 190 mm printable: 95 mm columns
    Document d = r.report.Generate();
    ASSERT_EQ(d.PageCount(), 2);          // 54 rows per page
    auto cmds = CommandsOf(d.pages[0], "dbtN");
    // Two columns of 27 rows. Rows 1 to 27 fill the left one from top to bottom before row 28
    // opens the right one, back at the top margin.
    ASSERT_EQ(cmds.size(), 54u);
    EXPECT_EQ(cmds[26]->text, "27");
    EXPECT_DOUBLE_EQ(cmds[26]->rect.left(), 10);
    EXPECT_EQ(cmds[27]->text, "28");
    // The second column starts one column width in from the margin: 10 + 95 = 105.
    EXPECT_DOUBLE_EQ(cmds[27]->rect.left(), 105);
    EXPECT_DOUBLE_EQ(cmds[27]->rect.top(), 10);
    // The column count can change at run time.
    r.report.BeforePrint = [](Report& rep) { rep.Detail().columnCount = 3; };
    d = r.report.Generate();
    EXPECT_EQ(d.PageCount(), 1);
    // Three columns hold 81 rows, so 60 fit on one page. Row 55, at index 54, is the first of the
    // third column: two widths of 63.33 mm past the margin. The handler's change must reach the
    // layout of the same run.
    EXPECT_NEAR(CommandsOf(d.pages[0], "dbtN")[54]->rect.left(), 10 + 2 * 190.0 / 3, 1e-9);
}

TEST(ReportEngine, SubReportsRunOnTheirOwnPipelines) {
    auto orders = std::make_unique<MemoryPipeline>(QStringList{"OrderID"});
    orders->AddRow({1});
    orders->AddRow({2});
    auto lines = std::make_unique<MemoryPipeline>(QStringList{"OrderID", "Item"});
    for (auto [o, item] : {std::pair{1, "pen"}, {1, "ink"}, {2, "pad"}}) lines->AddRow({o, item});

    Report r;
    r.SetPipeline(orders.get());
    r.Detail().height = 5;
    auto& id = r.Detail().Add<DataText>("dbtOrder");
    id.fieldName = "OrderID";
    auto& sub = r.Detail().Add<SubReport>("subLines");
    // Puts the subreport directly under the 5 mm in which the order number prints.
    sub.top = 5;
    Report& child = sub.Child();
    child.SetPipeline(lines.get());
    child.Detail().height = 4;
    auto& item = child.Detail().Add<DataText>("dbtItem");
    item.fieldName = "Item";
    item.left = 20;
    auto& count = child.Summary().Add<Calc>("dbcItems");
    count.calc = CalcKind::Count;
    child.Summary().height = 4;
    int starts = 0;
    // Called when the subreport starts, before it reads its lines, which makes it the place to
    // narrow them to the order at hand. Two orders in two passes make four calls.
    sub.OnStart = [&](SubReport&) {
        ++starts;
        const int order = orders->Value("OrderID").toInt();
        // The order number is captured by value, since the filter is used after this handler has
        // returned.
        lines->SetFilter([order](const QVariantList& row) { return row[0].toInt() == order; });
    };
    Document d = r.Generate();
    EXPECT_EQ(starts, 4);   // two passes
    // Order 1 prints its number, pen, ink and a count of 2; then order 2, pad and a count of 1.
    // The count starts over with each run of the child report.
    EXPECT_EQ(d.PageTexts(0), (QStringList{"1", "pen", "ink", "2", "2", "pad", "1"}));
    auto items = CommandsOf(d.pages[0], "dbtItem");
    ASSERT_EQ(items.size(), 3u);
    EXPECT_DOUBLE_EQ(items[0]->rect.top(), 10 + 5);
    // The child's objects are placed from the parent's left margin of 12.7 mm, not from the edge
    // of the sheet.
    EXPECT_DOUBLE_EQ(items[0]->rect.left(), 12.7 + 20);
    EXPECT_DOUBLE_EQ(items[1]->rect.top(), 10 + 9);
    // The second order follows everything the first one printed: 5 mm for its band, 8 for two
    // items and 4 for the child's summary, so it starts at 27 mm.
    EXPECT_DOUBLE_EQ(CommandsOf(d.pages[0], "dbtOrder")[1]->rect.top(), 10 + 5 + 8 + 4);

    sub.newPage = true;
    d = r.Generate();
    ASSERT_EQ(d.PageCount(), 3);
    // Each subreport opens a page, but the parent carries on where the child ended. So order 2's
    // number follows order 1's count on page 2, and its own lines go to page 3.
    EXPECT_EQ(d.PageTexts(1), (QStringList{"pen", "ink", "2", "2"}));
    EXPECT_DOUBLE_EQ(CommandsOf(d.pages[1], "dbtItem")[0]->rect.top(), 10);
}

TEST(ReportEngine, EventsFireInOrder) {
    NumberReport r(30);
    QStringList log;
    r.report.BeforePrint = [&](Report&) { log << "before"; };
    r.report.OnStartPass = [&](Report&, int pass) { log << QStringLiteral("pass%1").arg(pass); };
    r.report.OnStartPage = [&](Report& rep) { log << QStringLiteral("page%1").arg(rep.PageNo()); };
    r.report.AfterPrint = [&](Report&) { log << "after"; };
    int prints = 0;
    // The position is set and not added to, so repeated calls leave it at 50, or 60 from the
    // sheet's edge with the margin.
    r.text->OnPrint = [&](ReportObject& o) { ++prints; o.left = 50; };
    const Document d = r.report.Generate();
    // The outer pair fires once a run, while the pass and page events repeat in both passes, with
    // page numbers starting again at 1. Thirty rows make two pages.
    EXPECT_EQ(log, (QStringList{"before", "pass1", "page1", "page2", "pass2", "page1", "page2", "after"}));
    EXPECT_EQ(prints, 60);
    EXPECT_DOUBLE_EQ(CommandsOf(d.pages[0], "dbtN")[0]->rect.left(), 60);
}

TEST(ReportEngine, CancelStopsGeneration) {
    NumberReport r(100);
    // Page 2 is first reached in the counting pass, so the run ends before a page of the second
    // pass is drawn.
    r.report.OnStartPage = [](Report& rep) { if (rep.PageNo() == 2) rep.Cancel(); };
    try {
        r.report.Generate();
        FAIL() << "no abort";
    } catch (const rtl::EAbort& e) {
        EXPECT_EQ(e.Message(), "Report cancelled");
    }
    // The flag must be cleared even though an exception ended the run; otherwise the report would
    // still count as busy.
    EXPECT_FALSE(r.report.Generating());
    r.report.OnStartPage = nullptr;
    EXPECT_EQ(r.report.Generate().PageCount(), 4);   // a new run starts afresh
}

TEST(ReportEngine, ImagesShapesLinesCheckMarksAndGrids) {
    QImage logo(200, 100, QImage::Format_RGB32);
    logo.fill(Qt::red);
    // The resolver is set for the whole program and captures logo by reference, so it is removed
    // below before logo goes out of scope. An unknown name gets an empty image.
    SetImageResolver([&](const QString& name) { return name == "Logo" ? logo : QImage(); });
    Report r;
    r.Detail().height = 40;
    auto& img = r.Detail().Add<Image>("img");
    img.resourceName = "Logo";
    img.SetBounds(0, 0, 50, 50);
    // The picture is twice as wide as high, so within 50 by 50 mm it becomes 50 by 25. It fills
    // the width, which leaves the far alignment nothing to shift.
    img.stretch = true;
    img.hAlign = ImageAlign::Far;
    auto& shp = r.Detail().Add<Shape>("shp");
    shp.SetBounds(60, 0, 20, 10);
    // A circle takes the shorter side of its 20 by 10 box as its diameter and sits in the middle,
    // so its left edge is at 60 + 5 = 65.
    shp.shape = ShapeKind::Circle;
    auto& ln = r.Detail().Add<Line>("ln");
    ln.SetBounds(0, 30, 100, 2);
    // The line runs along the bottom of its box: 10 for the margin, 30 for the top and 2 for the
    // height give 42, with no height of its own.
    ln.position = LinePosition::Bottom;
    auto& chk = r.Detail().Add<CheckMark>("chk");
    chk.checked = true;
    auto& box = r.Detail().Add<CheckMark>("box");
    box.style = CheckStyle::CheckBox;
    auto& grid = r.Detail().Add<TableGrid>("grid");
    grid.SetSize(2, 2, 10, 5);
    grid.top = 33;
    grid.Cell(0, 0).text = "x";
    grid.Cell(1, 1).brushColor = Qt::yellow;
    const Document d = r.Generate();
    SetImageResolver(nullptr);
    const Page& p = d.pages[0];
    auto im = CommandsOf(p, "img");
    ASSERT_EQ(im.size(), 1u);
    EXPECT_EQ(im[0]->rect, QRectF(12.7, 10 + 0, 50, 25));   // aspect kept, top-aligned, right edge
    auto s = CommandsOf(p, "shp");
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(s[0]->kind, DrawKind::Ellipse);
    EXPECT_EQ(s[0]->rect, QRectF(12.7 + 65, 10, 10, 10));
    EXPECT_EQ(CommandsOf(p, "ln")[0]->rect, QRectF(12.7, 42, 100, 0));
    EXPECT_EQ(TextsOf(p, "chk"), QStringList{"\u2714"});
    EXPECT_EQ(TextsOf(p, "box"), QStringList{"\u2610"});
    auto g = CommandsOf(p, "grid");
    EXPECT_EQ(TextsOf(p, "grid"), QStringList{"x"});
    // Four cells with four lines each make 16; an edge shared by two cells counts twice.
    EXPECT_EQ(std::count_if(g.begin(), g.end(), [](auto c) { return c->kind == DrawKind::Line; }), 16);
    EXPECT_EQ(std::count_if(g.begin(), g.end(), [](auto c) { return c->kind == DrawKind::Rect && c->brushColor == Qt::yellow; }), 1);
    // Cells count from 0, so row 2 of a grid of two rows is out of range and must be refused.
    EXPECT_THROW(grid.Cell(2, 0), rtl::EArgumentOutOfRangeException);
}

TEST(ReportEngine, ChartsArePaintedAsVectors) {
    Report r;
    r.Detail().height = 60;
    auto& chart = r.Detail().Add<Chart>("chart");
    chart.SetBounds(0, 0, 120, 60);
    chart.OnBuild = [](ChartSpec& c) { c.title = "Usage"; };
    const Document d = r.Generate();
    auto cmds = CommandsOf(d.pages[0], "chart");
    ASSERT_EQ(cmds.size(), 1u);
    // The chart goes on the page as one SVG picture that fills the object's box, so it is scaled
    // along with the page.
    EXPECT_EQ(cmds[0]->kind, DrawKind::Picture);
    EXPECT_TRUE(cmds[0]->svg.startsWith("<?xml"));
    EXPECT_EQ(cmds[0]->rect, QRectF(12.7, 10, 120, 60));
}

TEST(ReportEngine, ChartsDrawBarsAndLinesOnSharedCategories) {
    Chart chart("chart");
    chart.SetBounds(0, 0, 120, 60);
    // Render calls the handler by itself, so a chart can be checked without a report around it.
    chart.OnBuild = [](ChartSpec& c) {
        c.title = "Savings";
        c.valueAxisTitle = "Rands";
        // The first series has no Mar, the second no Jan and the line no Feb. The axis must merge
        // the three lists into Jan, Feb and Mar, and a series without a point for a month must not
        // break the drawing.
        c.series.push_back({ChartSeriesKind::Bar, "Actual", QColor(0, 128, 128), {{"Jan", 10}, {"Feb", 12}}});
        c.series.push_back({ChartSeriesKind::Bar, "PTT", QColor(Qt::white), {{"Feb", 15}, {"Mar", 9}}});
        c.series.push_back({ChartSeriesKind::Line, "Average", QColor(Qt::red), {{"Jan", 11}, {"Mar", 10}}});
    };
    const QString svg = QString::fromUtf8(chart.Render());
    // Looking for the closing and opening brackets around a word finds a whole text element, not
    // part of a longer one.
    for (const char* text : {"Savings", "Rands", "Jan", "Feb", "Mar", "Actual", "PTT", "Average"})
        EXPECT_TRUE(svg.contains(QString(">%1<").arg(text))) << text;
    // The first series' colour, 0, 128, 128, written in hexadecimal.
    EXPECT_TRUE(svg.contains("#008080"));
}

TEST(ReportEngine, ChartsStackBarsByGroupCapTheAxisAndLeaveSeriesOutOfTheLegend) {
    Chart chart("chart");
    chart.SetBounds(0, 0, 120, 60);
    chart.OnBuild = [](ChartSpec& c) {
        // The highest stack is Cumulative's 22 in Feb, so a label of 50.0 can come from this
        // setting but hardly from the data.
        c.valueAxisMax = 50;
        ChartSeries monthly{ChartSeriesKind::Bar, "Monthly", QColor(Qt::white), {{"Jan", 10}, {"Feb", 12}}};
        monthly.stacked = true;
        ChartSeries charge{ChartSeriesKind::Bar, "Charge", QColor(0, 128, 128), {{"Jan", 5}, {"Feb", 6}}};
        charge.stacked = true;
        ChartSeries cumulative{ChartSeriesKind::Bar, "Cumulative", QColor(Qt::red), {{"Jan", 10}, {"Feb", 22}}};
        cumulative.stacked = true;
        // Monthly and Charge share the default stack and reach 15 in Jan and 18 in Feb. A group of
        // its own stands Cumulative beside them instead of on top.
        cumulative.stackGroup = 1;
        // Drops the name from the legend but not the bars from the chart: the red must still be
        // found below while the name must not.
        cumulative.inLegend = false;
        c.series << monthly << charge << cumulative;
    };
    const QString svg = QString::fromUtf8(chart.Render());
    for (const char* text : {">Monthly<", ">Charge<", ">50.0<", "#008080", "#ff0000"})
        EXPECT_TRUE(svg.contains(QString::fromLatin1(text), Qt::CaseInsensitive)) << text;
    EXPECT_FALSE(svg.contains(">Cumulative<"));
}

// How many pixels of a chart's drawing have Colour (give or take antialiasing's last bit).
static int PixelsOf(const QByteArray& Svg, const QColor& Colour) {
    QSvgRenderer svg(Svg);
    // Drawn at twice the default size, so that thin edges cover enough pixels to be counted.
    QImage image(svg.defaultSize() * 2, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    svg.render(&p);
    p.end();
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // A pixel counts when each of its three channels is within 2 of the colour sought, so
            // blended pixels at an edge mostly fall out.
            n += std::abs(c.red() - Colour.red()) <= 2 && std::abs(c.green() - Colour.green()) <= 2 && std::abs(c.blue() - Colour.blue()) <= 2;
        }
    return n;
}

// A white bar and a yellow line read on a white chart by their darker edges;
// an edge made transparent leaves none.
TEST(ReportEngine, ChartsEdgeEachBarAndLineInADarkerShadeOfItsColour) {
    // Both ways are run so that the dark pixels are shown to come from the edges and not from axes
    // or texts.
    for (const bool edged : {true, false}) {
        Chart chart("chart");
        chart.SetBounds(0, 0, 120, 60);
        chart.OnBuild = [edged](ChartSpec& c) {
            ChartSeries bar{ChartSeriesKind::Bar, "Saving", QColor(Qt::white), {{"Oct", 10}, {"Nov", 12}}};
            ChartSeries line{ChartSeriesKind::Line, "Average", QColor(Qt::yellow), {{"Oct", 15}, {"Nov", 16}}};
            if (!edged) bar.edge = line.edge = Qt::transparent;
            c.series << bar << line;
        };
        const QByteArray svg = chart.Render();
        SCOPED_TRACE(edged ? "edged" : "without edges");
        // A factor of 250 divides the brightness by 2.5, so white turns into a grey of 102. More
        // than 20 pixels are asked for, so that a few stray blended ones do not pass for an edge.
        EXPECT_EQ(PixelsOf(svg, QColor(Qt::white).darker(250)) > 20, edged);
        EXPECT_EQ(PixelsOf(svg, QColor(Qt::yellow).darker(250)) > 20, edged);
    }
}

// In the three-dimensional view a bar shows its right side and its top in
// darker shades of its colour, and the plot stands beside a left wall.
TEST(ReportEngine, ChartsInTheThreeDimensionalViewShowEachBarsSideAndTop) {
    const QColor teal(0, 128, 128);
    for (const bool view3D : {false, true}) {
        Chart chart("chart");
        chart.SetBounds(0, 0, 120, 60);
        chart.OnBuild = [&](ChartSpec& c) {
            c.view3D = view3D;
            // A purple found nowhere else in the chart, set in both runs. In the flat view it must
            // not show, since there is no wall to paint.
            c.leftWallColor = QColor(0x80, 0x00, 0x80);
            c.series.push_back({ChartSeriesKind::Bar, "Charge", teal, {{"Oct", 10}, {"Nov", 12}}});
        };
        const QByteArray svg = chart.Render();
        SCOPED_TRACE(view3D ? "three-dimensional" : "flat");
        EXPECT_GT(PixelsOf(svg, teal), 100);
        // The factors 130 and 112 take the 128 in teal down to about 98 and 114. The two shades
        // are further apart than the tolerance of PixelsOf, so the two faces are told apart.
        EXPECT_EQ(PixelsOf(svg, teal.darker(130)) > 20, view3D);
        EXPECT_EQ(PixelsOf(svg, teal.darker(112)) > 20, view3D);
        EXPECT_EQ(PixelsOf(svg, QColor(0x80, 0x00, 0x80)) > 20, view3D);
    }
}

// A rich text made on the platform's default face (what its HTML's body names)
// prints in the face its object names; a run that names its own face keeps it.
TEST(ReportFonts, RichTextTakesItsObjectsFaceUnlessARunNamesItsOwn) {
    QTextDocument made;
    made.setPlainText("Dear customer");
    QTextDocument doc;
    // toHtml writes the document's default font into the body, so the text arrives naming a face
    // nobody chose for it. That one must give way to the object's.
    SetRichTextHtml(doc, made.toHtml(), {"Courier New", 12});
    const QTextCharFormat plain = doc.begin().begin().fragment().charFormat();
    // QFontInfo tells which installed font is really used, and Courier New is mapped to Liberation
    // Mono.
    EXPECT_TRUE(QFontInfo(plain.font()).family().startsWith("Liberation Mono")) << QFontInfo(plain.font()).family().toStdString();
    EXPECT_DOUBLE_EQ(plain.font().pointSizeF(), 12);
    // Here the body and the span each name a face. The one on the run wins over both the body's
    // and the object's.
    SetRichTextHtml(doc, "<body style=\"font-family:'DejaVu Sans'\"><p><span style=\"font-family:'Liberation Serif'\">Terms</span></p></body>",
                    {"Courier New", 12});
    EXPECT_TRUE(QFontInfo(doc.begin().begin().fragment().charFormat().font()).family().startsWith("Liberation Serif"));
}

TEST(ReportEngine, WithoutTheChartModuleTheChartSaysWhy) {
    QString svg;
    {
        // The inner block limits the life of the hook: the chart is rendered while the wrong
        // module name is in force, and the result is checked after the block has ended.
        orvotest::ScopedHook gone(Chart::ModuleName, QStringLiteral("orvo_charts_gone"));
        Chart chart("chart");
        chart.SetBounds(0, 0, 120, 60);
        svg = QString::fromUtf8(chart.Render());
    }
    // A missing module gives a drawing that carries the notice, not an exception or an empty
    // result, so a report can still be printed.
    EXPECT_TRUE(svg.startsWith("<?xml"));
    // The notice is wrapped into lines, one text element each.
    QStringList lines;
    // Wrapping may split the message at any space, so the lines are joined again before comparing.
    // The start alone is compared, because the folders listed after it differ between machines.
    for (const auto& m : QRegularExpression(">([^<>]*)</text>").globalMatch(svg)) lines << m.captured(1).trimmed();
    EXPECT_TRUE(lines.join(' ').startsWith("The chart cannot be drawn: The module orvo_charts_gone.so was not found (looked in "))
        << lines.join(' ').toStdString();
}

TEST(ReportPipeline, FieldsByNameIgnoreCase) {
    MemoryPipeline p({"AcctNo", "Name"});
    p.AddRow({"A1", "x"});
    p.First();
    EXPECT_EQ(p.FieldIndex("ACCTNO"), 0);
    EXPECT_EQ(p.Value("name").toString(), "x");
    EXPECT_FALSE(p.Eof());
    // One row means that one step from the first record reaches the end.
    p.Next();
    EXPECT_TRUE(p.Eof());
    try {
        // An unknown field raises an error that names it as it was asked for; quietly giving an
        // empty value would hide a misspelt name.
        p.Value("Missing");
        FAIL();
    } catch (const rtl::Exception& e) {
        EXPECT_EQ(e.Message(), "Field 'Missing' not found");
    }
}

TEST(ReportFonts, ProprietaryFacesMapToFreeOnes) {
    struct Case { const char* face; const char* free; } cases[] = {
        {"Helvetica", "Nimbus Sans"}, {"Helvetica LT Std", "Nimbus Sans"}, {"Arial", "Liberation Sans"},
        {"arial", "Liberation Sans"}, {"Courier New", "Liberation Mono"}, {"Times New Roman", "Liberation Serif"},
        {"Liberation Sans", "Liberation Sans"}};
    for (const auto& c : cases) {
        EXPECT_EQ(MapFontFamily(c.face), c.free) << c.face;
        // Checks the font the system really picks, so this needs the free fonts to be installed. A
        // prefix is enough, as the reported name may have an addition.
        EXPECT_TRUE(QFontInfo(MakeFont({c.face})).family().startsWith(c.free)) << c.face;   // installed
    }
    // The same character code is a tick in the symbol font and an ordinary letter elsewhere, so
    // the text is changed for that face alone.
    EXPECT_EQ(MapSymbolText("Wingdings", QString(QChar(0xFC))), "\u2714");
    EXPECT_EQ(MapSymbolText("Arial", QString(QChar(0xFC))), QString(QChar(0xFC)));
}


// Fonts and metrics are kept per face: each attribute tells faces apart, the
// colour does not, and a caller's change to its copy stays its own.
TEST(ReportFonts, KeptFacesDifferInEveryAttribute) {
    const FontSpec base{"Arial", 8};
    // Each copy differs from base in one attribute, so a face confused with base points straight
    // at the attribute left out of the key.
    FontSpec bold = base, italic = base, under = base, strike = base, bigger = base, other = base, red = base;
    bold.bold = true;
    italic.italic = true;
    under.underline = true;
    strike.strikeOut = true;
    bigger.sizePt = 9;
    other.family = "Courier New";
    red.color = Qt::red;
    const QFont b = MakeFont(base);
    // The red one is left out, since a colour does not make another font; it is compared with base
    // after the loop.
    for (const FontSpec* s : {&bold, &italic, &under, &strike, &bigger, &other}) {
        const QFont f = MakeFont(*s);
        EXPECT_NE(f, b) << s->family.toStdString() << s->sizePt;
        EXPECT_EQ(f, MakeFont(*s));
        EXPECT_EQ(f.bold(), s->bold);
        EXPECT_EQ(f.italic(), s->italic);
        EXPECT_EQ(f.underline(), s->underline);
        EXPECT_EQ(f.strikeOut(), s->strikeOut);
        EXPECT_EQ(f.pointSizeF(), s->sizePt);
    }
    EXPECT_EQ(MakeFont(red), b);
    EXPECT_GT(MeasureMetrics(bigger).height(), MeasureMetrics(base).height());
    QFont mine = MakeFont(base);
    // Changing the caller's copy to 20 points must leave the kept font at 8, or later texts in
    // that face would come out too large.
    mine.setPointSizeF(20);
    EXPECT_EQ(MakeFont(base).pointSizeF(), 8);
}
TEST(ReportEngine, RichTextReadsRtf) {
    Report r;
    r.Detail().height = 10;
    auto& rt = r.Detail().Add<RichText>("rt");
    rt.SetBounds(0, 0, 100, 10);
    // The control fs20 counts half points, so the text is 10 points high. The bold word splits the
    // line into three runs that must join into one text, and the closing paragraph mark adds
    // nothing to it.
    ASSERT_TRUE(rt.SetRtf("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 Hello {\\b bold} world\\par}"));
    // Copies the commands, because the Document they come from is gone at the end of this
    // statement.
    const auto texts = r.Generate().pages[0].commands;
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, "Hello bold world");
}
