// Every document the program prints, looked at as pages on the sample back
// office: each report of the report module and of the customer console, every
// itemised layout, the statement, invoice, credit note and quote, the task
// report and job sheet, the letter and the fax, made through the program's own
// classes with what its windows pass them, for customers, services and runs
// that give them rows. Every text box of every page must read: drawn, standing
// out from what lies under it, inside its page and its band, whole in its box,
// clear of every other text; no group heading may be left at a page's foot
// without a row of its group. A report class the check does not reach fails it.
#include "PageCheck.h"
#include "billing/un_BillingInit.h"
#include "billing_documents/invoice/rpt_Invoice.h"
#include "billing_documents/itemised/rpt_ItemisedBill.h"
#include "billing_documents/rocloe/rpt_RocLoeQuote.h"
#include "billing_documents/statement/rpt_Statement.h"
#include "billing_documents/un_BillingDocumentsInit.h"
#include "catalogue/services/un_IOrvoService.h"
#include "catalogue/un_CatalogueInit.h"
#include "commsconsole/printforms/rpt_CommsConsoleFax.h"
#include "commsconsole/printforms/rpt_CommsConsoleLetter.h"
#include "commsconsole/un_CommsConsoleInit.h"
#include "contracts/un_ContractsInit.h"
#include "custbills/un_CustBillsInit.h"
#include "customers/record/un_Customers.h"
#include "inventory/un_InventoryInit.h"
#include "reporting/bases/un_ReportLook.h"
#include "reporting/data/dm_Report.h"
#include "reporting/module/un_ReportCatalogue.h"
#include "reporting/params/fm_RPTParams.h"
#include "SampleDocumentsFixture.h"
#include "reporting/tests/report_test.h"
#include "reporting/un_ReportingInit.h"
#include "reports/contracts/fm_RPTContractDetails.h"
#include "reports/inhouse/fm_RPTCallReconServiceProvider.h"
#include "reports/inhouse/fm_RPTFindCalls.h"
#include "reports/jobsheet/rpt_JobSheetGrouped.h"
#include "reports/stock/rpt_InventoryLocation.h"
#include "reports/tasks/fm_RptTasks.h"
#include "reports/tasks/fr_TaskSearch.h"
#include "reports/usage/fm_RPTDailyUsage.h"
#include "tasks_comms/taskfilter/fr_TaskSearchFilter.h"
#include "platform/ui/ui_NullDateTimePicker.h"
#include "reports/usage/rpt_SavingsAnalysis.h"
#include "reports/stock/rpt_InventoryTransaction.h"
#include "reports/printer/un_OrvoReportPrinter.h"
#include "reports/renewaldocs/fm_RPTCustContractRenewals.h"
#include "reports/stock/fm_RPTStockForms.h"
#include "reports/stock/un_StockReportsInit.h"
#include "reports/usage/fm_RPTUsageSummary.h"
#include "reports/un_ReportsInit.h"
#include "billing_documents/financial/fm_RPTFinancialReports.h"
#include "shell/devbench/un_TestBenchClasses.h"
#include "testing/SampleFixture.h"
#include <iostream>
#include <set>
#include <typeinfo>

namespace {

// Report classes that print no document of their own: the bases the documents
// are made from, which the program never prints as they are.
const QSet<QString> Bases{QStringLiteral("TrptItemisedBill"), QStringLiteral("TrptItemisedBillDetailedRoot"),
                          QStringLiteral("TrptStatement_Base")};

// The check itself, on pages made to hold one fault each.
struct TPageFault {
    // Also the test's name through the generator at the end of the suite's list, so it must be
    // unique there and hold letters and digits only, as googletest requires.
    const char* Name;
    // Builds the page into a report whose title band is already 10 mm high. A case that needs
    // another height sets it itself, as Bars does with 80 and HeadingAtTheFoot with 9.
    std::function<void(report::Report&)> Make;
    // Matched as a plain substring of one reported fault, so it may quote just the part that tells
    // this fault from others.
    const char* Says;   // in the fault it reports; empty: none
};

// The cases run as the suite Faults/PageCheckFinds. The TEST(PageCheckFinds, ...) cases further
// down use the bare suite name and the plain googletest fixture, so the two kinds share a name
// without mixing fixtures in one suite.
class PageCheckFinds : public ::testing::TestWithParam<TPageFault> {};

// Positions are millimetres from the corner of the band. The defaults, 40 by 4.5 mm for 8 point
// Arial, leave room for a short caption, so a case gives a size only when the size is its point.
// The label is returned by reference so that a case can go on to change it, as the right-aligned
// "Total" does.
report::Label& Text(report::Band& Band, const char* Caption, double Left, double Top, double Width = 40, double Height = 4.5)
{
    auto& l = Band.Add<report::Label>(QString::fromUtf8(Caption));
    l.caption = QString::fromUtf8(Caption);
    l.SetBounds(Left, Top, Width, Height);
    l.font = {QStringLiteral("Arial"), 8, false};
    return l;
}

// Lays out the one page of the case and reads the faults found on it. The two kinds of case are
// judged differently: one with an empty Says must yield no fault of any kind, while the others
// need their own fault among those reported and may raise more beside it.
TEST_P(PageCheckFinds, TheFaultOfItsPage)
{
    report::Report r;
    // Set before Make runs, so that a case can override it. The band edge matters to the cases: a
    // box at 7 mm that is 4.5 mm high ends at 11.5 mm and leaves this band.
    r.Title().height = 10;
    GetParam().Make(r);
    const QStringList faults = pagecheck::Faults(pagecheck::Generate(r));
    const QString says = QString::fromLatin1(GetParam().Says);
    if (says.isEmpty())
        EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
    else
        EXPECT_FALSE(faults.filter(says).isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
}

// A list whose first group's heading falls at the foot of page 1.
void HeadingAtTheFoot(report::Report& r, bool KeepTogether)
{
    // The report is given only a pointer to the rows and reads them when it is generated, after
    // this function has returned. Being static keeps them alive until then; Clear drops what the
    // previous case that used them left behind.
    static report::MemoryPipeline rows({QStringLiteral("Kind"), QStringLiteral("Item")});
    rows.Clear();
    // Items 0 to 56 are the 57 rows of kind A. Item 57 and the row "last" are kind B, so the
    // second group has two rows that must follow its heading.
    for (int i = 0; i < 58; ++i)
        rows.AddRow({i < 57 ? QStringLiteral("A") : QStringLiteral("B"), QStringLiteral("item %1").arg(i)});
    rows.AddRow({QStringLiteral("B"), QStringLiteral("last")});
    r.SetPipeline(&rows);
    report::Group& g = r.AddGroup(QStringLiteral("grpKind"));
    g.breakField = QStringLiteral("Kind");
    // Both settings are expected to give a page without faults: without keepTogether the heading
    // still has to move on with its first row, and with it the whole of group B goes to the next
    // page.
    g.keepTogether = KeepTogether;
    g.Header().height = 4.5;
    auto& kind = g.Header().Add<report::DataText>(QStringLiteral("dbtKind"));
    kind.fieldName = QStringLiteral("Kind");
    kind.SetBounds(0, 0, 40, 4.5);
    r.Detail().height = 4.5;
    auto& item = r.Detail().Add<report::DataText>(QStringLiteral("dbtItem"));
    item.fieldName = QStringLiteral("Item");
    item.SetBounds(10, 0, 40, 4.5);
    // 277 mm of page: 9 mm of title, the first heading and its 57 rows leave room for the second heading alone.
    r.Title().height = 9;
}

// A paragraph of rich text in the title, its object naming Arial.
void RichLines(report::Report& r, const char* Html)
{
    auto& t = r.Title().Add<report::RichText>(QStringLiteral("rtLetter"));
    // The box runs from 1 to 9 mm, inside the 10 mm title band, and is wide enough for the short
    // sentences used here, so the face or the colour of a run is the one thing that can be wrong.
    t.SetBounds(0, 1, 120, 8);
    // The face the runs are held to. A run with a font-family of its own departs from it, and is
    // reported when it prints in a face that neither it nor this font names.
    t.font = {QStringLiteral("Arial"), 10, false};
    t.SetHtml(QString::fromUtf8(Html));
}

// A chart of a teal series and one in Colour with Edge (a line when Line) on a white chart.
void Bars(report::Report& r, QColor Colour, QColor Edge, bool Line = false)
{
    // The chart is 78 mm high and would stand out of the 10 mm title band the test sets, which
    // would be reported as a fault of its own.
    r.Title().height = 80;
    auto& chart = r.Title().Add<report::Chart>(QStringLiteral("ppChart"));
    chart.SetBounds(0, 0, 140, 78);
    // Called when the report is generated, after Bars has returned, so the colours and the flag
    // are captured by value. Capturing them by reference would leave the callback reading dead
    // parameters.
    chart.OnBuild = [=](report::ChartSpec& c) {
        c.series.push_back({report::ChartSeriesKind::Bar, QStringLiteral("Charge"), QColor(0, 128, 128), {{"Oct", 40}, {"Nov", 44}}});
        // A line runs above the bars, on the chart's white.
        report::ChartSeries other{Line ? report::ChartSeriesKind::Line : report::ChartSeriesKind::Bar, QStringLiteral("Cumulative Saving"),
                                  Colour, {{"Oct", Line ? 55. : 8.}, {"Nov", Line ? 60. : 17.}}};
        // An invalid colour, QColor(), and Qt::transparent are different requests. The first
        // leaves the edge to the chart, and the cases expect one that can be seen; the second asks
        // for no edge, so white on white or yellow on white has nothing to set it off and must be
        // reported.
        other.edge = Edge;
        c.series.push_back(other);
    };
}

// Each case holds its name, the page and the words its fault must contain. In the one-line cases
// the numbers are the fault: a long caption gets a box 20 mm wide, and a box placed at -20 mm
// starts further left than the 12.7 mm margin used on the hand-made pages below, so it begins off
// the paper. Faultless pages stand beside the faulty ones so that a check that reports too much
// fails as well.
INSTANTIATE_TEST_SUITE_P(
    Faults, PageCheckFinds,
    ::testing::Values(
        TPageFault{"AReadablePage", [](report::Report& r) { Text(r.Title(), "Title", 0, 1); }, ""},
        TPageFault{"BlackOnADarkBar",
                   [](report::Report& r) {
                       // The region is added before the label, so it is drawn first and lies under
                       // the text.
                       auto& bar = r.Title().Add<report::Region>(QStringLiteral("bar"));
                       bar.SetBounds(0, 0, 184.6, 10);
                       // This blue has a relative luminance of about 0.041. Against black the
                       // contrast is (0.041 + 0.05) / 0.05, or about 1.8, the figure the fault has
                       // to quote. Another blue here needs another figure there.
                       bar.brushColor = QColor(0x1f, 0x3a, 0x5f);
                       Text(r.Title(), "Total", 1, 1);
                   },
                   "contrast 1.8"},
        TPageFault{"ATextWiderThanItsBox", [](report::Report& r) { Text(r.Title(), "Call Profiling - Average Call Durations", 0, 1, 20); },
                   "cut at its right"},
        TPageFault{"ABoxBelowItsBand", [](report::Report& r) { Text(r.Title(), "Usage", 0, 7); }, "out of its band"},
        TPageFault{"ATextOffThePage", [](report::Report& r) { Text(r.Title(), "Renew?", -20, 1); }, "out of its page"},
        TPageFault{"TwoTextsOverOneAnother",
                   [](report::Report& r) {
                       // The boxes cover 0 to 40 mm and 5 to 45 mm across, 1 to 5.5 mm and 2 to
                       // 6.5 mm down, so the two captions are printed through each other.
                       Text(r.Title(), "Initial here", 0, 1);
                       Text(r.Title(), "Debit order", 5, 2);
                   },
                   "overlap"},
        TPageFault{"TwoHeadingsRunTogether",
                   [](report::Report& r) {
                       // Right alignment puts the last letter at the 20 mm edge of its box and the
                       // next caption starts at 20.3 mm. The boxes are clear of each other, yet
                       // the words read as one, which is why this is reported as touching and not
                       // as overlapping.
                       Text(r.Title(), "Total", 0, 1, 20).alignment = Qt::AlignRight | Qt::AlignTop;
                       Text(r.Title(), "Date Entered", 20.3, 1);
                   },
                   "touch"},
        TPageFault{"ACheckBoxBesideItsCaption",
                   [](report::Report& r) {
                       // The ballot box character has the 4 mm up to its caption and no gap
                       // between the two boxes. A tick box is meant to stand close to its words,
                       // so this must not count as two texts that touch.
                       Text(r.Title(), "\u2610", 0, 1, 4);
                       Text(r.Title(), "Technical Contact", 4, 1);
                   },
                   ""},
        TPageFault{"InkOnADarkStripOfAWhiteBox",
                   [](report::Report& r) {
                       // The strip is 14 mm wide and the text box over it 120 mm, so most of the
                       // box lies on white. The short word starts at 1 mm and falls on the strip,
                       // so the contrast has to be taken where the ink is. Judged over the whole
                       // box, the page would pass.
                       auto& strip = r.Title().Add<report::Region>(QStringLiteral("strip"));
                       strip.SetBounds(0, 1, 14, 4.5);
                       strip.brushColor = QColor(0x1f, 0x3a, 0x5f);
                       Text(r.Title(), "Total", 1, 1, 120, 8);
                   },
                   "on #1f3a5f"},
        TPageFault{"ARichTextRunInAFaceItDoesNotName",
                   [](report::Report& r) {
                       // The face named by the span is not installed, so the font system puts
                       // another in its place. The fault has to name the run and the face it
                       // really prints in.
                       RichLines(r, "<p>Dear customer, <span style=\"font-family:'No Such Face'\">your contract</span> is due.</p>");
                   },
                   "run \"your contract\" prints in"},
        TPageFault{"ARichTextRunWhiteOnWhite",
                   [](report::Report& r) { RichLines(r, "<p>Dear customer, <span style=\"color:#ffffff\">sign here</span>.</p>"); },
                   "run \"sign here\" #ffffff on #ffffff"},
        TPageFault{"ARichTextInItsOwnFace", [](report::Report& r) { RichLines(r, "<p>Dear customer, your contract is due.</p>"); }, ""},
        TPageFault{"AWhiteBarWithoutAnEdge", [](report::Report& r) { Bars(r, QColor(Qt::white), Qt::transparent); },
                   "ppChart series \"Cumulative Saving\": fill #ffffff, edge #ffffff on #ffffff"},
        TPageFault{"AWhiteBarWithItsEdge", [](report::Report& r) { Bars(r, QColor(Qt::white), QColor()); }, ""},
        TPageFault{"AYellowLineWithoutAnEdge", [](report::Report& r) { Bars(r, QColor(Qt::yellow), Qt::transparent, true); },
                   "ppChart series \"Cumulative Saving\": fill #ffff"},
        TPageFault{"AYellowLineWithItsEdge", [](report::Report& r) { Bars(r, QColor(Qt::yellow), QColor(), true); }, ""},
        TPageFault{"AGroupHeadingMovedWithItsFirstRow", [](report::Report& r) { HeadingAtTheFoot(r, false); }, ""},
        TPageFault{"AGroupKeptWithItsRows", [](report::Report& r) { HeadingAtTheFoot(r, true); }, ""}),
    [](const ::testing::TestParamInfo<TPageFault>& i) { return std::string(i.param.Name); });

// The engine moves a heading on with its first row, so the pages of this fault are made by hand.
TEST(PageCheckFinds, AGroupHeadingLeftAtThePageFoot)
{
    // Declared before the pages because the band entries below keep pointers to its detail and
    // group header. Nothing is generated from this report; it only tells the check which kind of
    // band each piece is.
    report::Report r;
    report::Group& g = r.AddGroup(QStringLiteral("grpKind"));
    // Makes one drawn text as the engine would leave it, in page millimetres. All share one object
    // name, so the text is what tells them apart in a fault.
    const auto text = [](const char* Text, double Top) {
        report::DrawCommand c;
        c.objectName = QStringLiteral("dbt");
        c.text = QString::fromLatin1(Text);
        c.font = {QStringLiteral("Arial"), 8, false};
        c.rect = QRectF(12.7, Top, 40, 4.5);
        return c;
    };
    pagecheck::Printed doc;
    doc.doc.pages.resize(2);
    // The first page ends with the last row of the old group and then the heading "B"; the row
    // that belongs to the heading opens the second page.
    doc.doc.pages[0].commands = {text("item 56", 278), text("B", 282.5)};
    doc.doc.pages[1].commands = {text("last", 10)};
    // Each entry gives the band, its page, its area and the range of that page's commands it drew,
    // the end not included: the heading is command 1 and has the range 1 to 2. The heading ends at
    // 282.5 + 4.5 = 287 mm, which is the foot of a 277 mm body that starts at 10 mm.
    doc.bands = {{&r.Detail(), 0, QRectF(12.7, 278, 184.6, 4.5), 0, 1},
                 {&g.Header(), 0, QRectF(12.7, 282.5, 184.6, 4.5), 1, 2},
                 {&r.Detail(), 1, QRectF(12.7, 10, 184.6, 4.5), 0, 1}};
    // The check works from the recorded bands as well as the texts: without them nothing would
    // tell the heading "B" from an ordinary row.
    const QStringList faults = pagecheck::Faults(doc);
    EXPECT_FALSE(faults.filter(QStringLiteral("group heading \"B\" (group header of grpKind): at the page's foot")).isEmpty())
        << faults.join(QLatin1Char('\n')).toStdString();
    // Its first row printed below it, on its page.
    doc.doc.pages[0].commands.push_back(text("first", 287));
    // Put between the heading and the band of page 2, so that the list stays in the order of
    // printing. Its range, 2 to 3, is the command just added. With a row of the group after the
    // heading on the same page, the fault must go.
    doc.bands.insert(doc.bands.begin() + 2, {&r.Detail(), 0, QRectF(12.7, 287, 184.6, 4.5), 2, 3});
    // Only this one fault is looked for, since the added row reaches lower than the body does and
    // the rest of the page is not the point here.
    EXPECT_TRUE(pagecheck::Faults(doc).filter(QStringLiteral("at the page's foot")).isEmpty());
}

// Two lines of one memo set 0.1 mm apart touch as two texts would.
TEST(PageCheckFinds, TwoLinesOfOneTextThatTouch)
{
    report::DrawCommand line;
    line.objectName = QStringLiteral("memNote");
    line.text = QStringLiteral("ABC");
    line.font = {QStringLiteral("Arial"), 8, false};
    line.rect = QRectF(12.7, 20, 40, 4.5);
    // The height of the letters themselves, which is less than the 4.5 mm of the box. The distance
    // between two lines has to be measured from ink to ink, so the second line is placed by this
    // height.
    const std::optional<QRectF> ink = pagecheck::InkOf(line).inBox;
    ASSERT_TRUE(ink);
    pagecheck::Printed doc;
    doc.doc.pages.resize(1);
    doc.doc.pages[0].commands = {line, line};
    // Both lines have the same text and font and so the same ink. Moving one down by the ink
    // height plus 0.1 leaves exactly 0.1 mm of white between them, although their boxes overlap.
    doc.doc.pages[0].commands[1].rect.translate(0, ink->height() + 0.1);
    const QStringList faults = pagecheck::Faults(doc);
    EXPECT_FALSE(faults.filter(QStringLiteral("memNote \"ABC\" and memNote \"ABC\": touch")).isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
    // Added to the earlier shift, this makes the gap 0.6 mm. The boxes may still overlap, but that
    // alone is no fault, and the page must now have none.
    doc.doc.pages[0].commands[1].rect.translate(0, 0.5);
    EXPECT_TRUE(pagecheck::Faults(doc).isEmpty()) << pagecheck::Faults(doc).join(QLatin1Char('\n')).toStdString();
}

// The billing colours the documents are printed under (dark, light, title font; null: never set).
struct TCompanyLook {
    // Names the instance of the test, under the same googletest rule of letters and digits.
    const char* Name;
    // When true the company rows are left alone and the three colours below are not read.
    bool Stored;   // the sample's own, else these
    // Whole numbers as the company table keeps them: 8421504 is 0x808080 and 16777215 is 0xFFFFFF.
    // A null QVariant is written as a database null, which is how a colour that was never set is
    // tried.
    QVariant Dark, Light, TitleFont;
};

// Found by googletest through the namespace of the type. Without it a failing case would show its
// parameter as raw bytes.
void PrintTo(const TCompanyLook& Look, std::ostream* Out) { *Out << Look.Name; }

// Collects documents first and prints them later. Add and AddEntry put an entry into Documents for
// what could be made and also for what could not, so one refusal does not hide the rest; the test
// body then prints the list in a single loop. The whole of it runs once for each company look.
class EveryDocumentPage : public rpttest::SampleDocumentsTest, public ::testing::WithParamInterface<TCompanyLook> {
protected:
    static void SetUpTestSuite()
    {
        // This static function hides the one of the base class, so the base has to be called by
        // name or its set-up would not run.
        rpttest::SampleDocumentsTest::SetUpTestSuite();
        // The sweep at the end of the test looks for report classes among the registered bench
        // classes. A module whose classes are not registered is not seen there, so a new module
        // with documents needs its registration made before the test runs.
        RegisterBillingDocumentsBenchClasses();
        RegisterCommsConsoleBenchClasses();
    }
    void SetUp() override
    {
        // Comes first because the two queries below need the database that Scalar reaches through
        // Db().
        rpttest::SampleDocumentsTest::SetUp();
        // The customer used wherever a document needs just one: the daily usage, the inventory,
        // the contract renewals, the letter and the fax.
        Cust = Scalar("select CustID from dbo.Customer where AcctNo = :a", {orvosample::SampleFirstAcctNo}).toInt();
        // Run numbers grow, so the highest closed one is taken as the last. Open runs are left
        // out.
        LastRun = Scalar("select max(accID) from dbo.AccountCode where closedOff = 1").toInt();
    }
    void TearDown() override
    {
        // Documents holds plain pointers, some into Owned, so it is emptied before the reports are
        // destroyed. Both go before the base tears down what the reports were made under.
        Documents.clear();
        Owned.clear();
        rpttest::SampleDocumentsTest::TearDown();
    }
    QVariant Scalar(const char* Sql, const QVariantList& Values = {}) { return Db().ExecSQLScalar(QString::fromLatin1(Sql), Values); }

    // A document to print: its name and its report (owned by the printer, a batcher or Owned).
    struct TDocument {
        QString Name;
        TrptBasic* Report = nullptr;
        // Filled when Report is null. The printing loop turns each such entry into a failure that
        // quotes this reason.
        QString Refused;   // why it could not be made
    };
    std::vector<TDocument> Documents;
    std::vector<std::unique_ptr<TrptBasic>> Owned;

    template <class T> T* Keep(std::unique_ptr<T> Report)
    {
        // Taken before the move, which leaves the argument empty. The report then lives in Owned
        // until TearDown, and the caller gets the plain pointer that Add stores.
        T* r = Report.get();
        Owned.emplace_back(std::move(Report));
        return r;
    }
    // Make is called here and not kept, so the lambdas handed in may capture locals by reference.
    // It is a callback so that an exception thrown while a document is being made lands in this
    // function and is recorded under the document's name.
    void Add(const QString& Name, const std::function<TrptBasic*()>& Make)
    {
        try {
            Documents.push_back({Name, Make(), {}});
        } catch (const std::exception& e) {
            Documents.push_back({Name, nullptr, QString::fromUtf8(e.what())});
        }
    }
    // The report module's entry as "Go!" runs it on the form Setup filled: the reports it queues.
    template <class F> void AddEntry(const QString& Name, const QString& Action, const std::function<void(F&)>& Setup = {})
    {
        // Entries are found by the name of their action. A renamed or removed action shows up as a
        // failed document and does not go unnoticed.
        const TReportCatalogueFill* fill = TReportCatalogue::Find(Action);
        if (!fill) {
            Documents.push_back({Name, nullptr, QStringLiteral("no catalogue entry ") + Action});
            return;
        }
        TOrvoCustomBatcher& batcher = Printer->GetScreenBatcher();
        // The batcher is shared by the entries and keeps what earlier ones queued, so the reports
        // of this entry are those from this index on. If 3 were queued before and 5 after, reports
        // 3 and 4 belong to it and are listed as "#1" and "#2"; a single report keeps the plain
        // name.
        const int before = batcher.Reports().Count();
        try {
            // Made without a parent, so the pointer is its sole owner. The form is destroyed at
            // the end of this block, before the reports it led to are printed.
            std::unique_ptr<TfmBasic> form(fill->MakeForm(nullptr));
            // Setup is written for one form class, so an entry that now opens another form is
            // refused by name here. Entries listed with TfmBasic accept whatever form the entry
            // makes, as they set nothing on it.
            F* f = dynamic_cast<F*>(form.get());
            if (!f)
                throw std::runtime_error("the entry's form is not the one looked for");
            if (Setup)
                Setup(*f);
            // Runs with the values Setup left on the form and queues its reports in the batcher,
            // which keeps them; they are not put into Owned.
            fill->Run(form.get(), batcher);
        } catch (const std::exception& e) {
            Documents.push_back({Name, nullptr, QString::fromUtf8(e.what())});
            return;
        }
        // An entry that finishes without queueing anything would otherwise leave no trace and pass
        // unseen.
        if (batcher.Reports().Count() == before)
            Documents.push_back({Name, nullptr, QStringLiteral("\"Go!\" queued no report")});
        for (int i = before; i < batcher.Reports().Count(); ++i)
            Documents.push_back({batcher.Reports().Count() - before > 1 ? Name + QStringLiteral(" #%1").arg(i - before + 1) : Name,
                                 batcher.Reports().GetReport(i), {}});
    }
    int Cust = -1, LastRun = -1;

    // A customer and a service it has calls on in a closed run, with the last such run.
    struct TCustomerService {
        int CustID = -1;
        QString AcctNo;
        int ServiceID = -1;
        QString ServiceDesc;
        // The last closed run in which this customer used this service. It can be earlier than the
        // fixture's LastRun, which is the last closed run of all, so the usage documents ask for
        // this one and get rows.
        int LastRun = -1;
        // Makes the test print the invoice and the statement once for a customer, while the usage
        // documents are printed for each service.
        bool First = false;   // the customer's first service of the list
    };
    // The sample's first customer and the next two with calls, each with every service it has calls on.
    std::vector<TCustomerService> CustomerServices()
    {
        std::vector<TCustomerService> out;
        // The inner joins leave out services without calls in a closed run. The order puts the
        // sample's first account at the top and keeps the rows of an account together, and the
        // loop below depends on both.
        auto q = Open(QStringLiteral(
            "select cu.CustID, cu.AcctNo, l.OUTServiceID, s.Description, max(c.AccID) "
            "from dbo.Calls c join dbo.AccountCode a on a.accID = c.AccID and a.closedOff = 1 "
            "join dbo.LinkService l on l.INServiceID = c.InServiceID join dbo.Service s on s.serviceID = l.OUTServiceID "
            "join dbo.Customer cu on cu.CustID = c.CustID group by cu.CustID, cu.AcctNo, l.OUTServiceID, s.Description "
            "order by case when cu.AcctNo = '%1' then 0 else 1 end, cu.AcctNo, s.Description").arg(orvosample::SampleFirstAcctNo));
        QStringList customers;
        for (q->First(); !q->Eof(); q->Next()) {
            const QString acct = q->Fields(1).AsString();
            const bool first = !customers.contains(acct);
            // Stops at the first row of a fourth account. For rows of accounts A, A, B, C, D it
            // returns the first four: D is new and three are already held. A further service of
            // the third account is not new and still gets in.
            if (first && customers.size() == 3)
                break;
            if (first)
                customers << acct;
            out.push_back({q->Fields(0).AsInteger(), acct, q->Fields(2).AsInteger(), q->Fields(3).AsString(), q->Fields(4).AsInteger(), first});
        }
        return out;
    }
};

TEST_P(EveryDocumentPage, EveryDocumentTheProgramPrintsReadsRightAsAPage)
{
    if (!GetParam().Stored)
        Db().ExecSQL(QStringLiteral("update dbo.company set BillingDarkColour = :d, BillingLightColour = :l, TitleFontColour = :t, "
                                    "BillingFontColour = null, CompanyColour = null"),
                     {GetParam().Dark, GetParam().Light, GetParam().TitleFont});
    const QVariant firstClosedRun = Scalar("select min(accID) from dbo.AccountCode where closedOff = 1");
    // Gives 0 when no service has this description, since an empty result converts to 0.
    const auto serviceOf = [this](const char* Description) {
        return Scalar("select min(serviceID) from dbo.Service where Description = :d", {QString::fromLatin1(Description)}).toInt();
    };
    const int cellular = serviceOf("Business Cellular");
    // From before the sample's first day to after its last.
    const auto day = [](int Year, int Month, int Day) {
        INullDateTimePtr d = CreateNullDateTime();
        d->SetDateTime(false, rtl::FromQDateTime(QDateTime(QDate(Year, Month, Day), QTime(0, 0))));
        return d;
    };
    const INullDateTimePtr longAgo = day(2000, 1, 1), farAhead = day(2100, 1, 1);
    // Takes the date range form itself, so the same lambda also fills forms derived from it, such
    // as the one for detailed sales.
    const auto wholeSample = [&](TfmRPTDateRange& f) {
        f.SetStartDate(longAgo);
        f.SetEndDate(farAhead);
    };

    // ---- the customer documents: as the customer console asks the report printer for them
    {
        const QVariant quoteID = Scalar("select min(id) from dbo.Quote");
        Add(QStringLiteral("quotation"), [&] {
            // Held by a unique_ptr from the start, so a setter that throws does not leak the
            // report. Keep takes it over once it is filled. The job sheet, the letter and the fax
            // are made in the same way.
            auto quote = std::unique_ptr<TrptRocLoeQuote>(TfmBasic::Create<TrptRocLoeQuote>());
            quote->SetCustomerID(Scalar("select CustID from dbo.Quote where id = :q", {quoteID}).toInt());
            quote->SetQuoteID(quoteID.toInt());
            return Keep(std::move(quote));
        });
        // Credit notes and tax invoices are both rows of dbo.Bill, told apart here by BillTypeID 4
        // and 2, and both go through PrepareInvoice with the same kind of request. The lowest
        // number is taken so that each run of the test picks the same one.
        const QString credit = Scalar("select min(InvNo) from dbo.Bill where BillTypeID = 4").toString();
        Add(QStringLiteral("credit note"), [&, credit] {
            TInvoiceRequest r;
            r.InvoiceNo = credit;
            r.PrintIfInterestCharged = true;
            return Printer->PrepareInvoice(r);
        });
        // Every closed run, oldest first. The two analyses get the whole list, and call profiling
        // gets its ids as one string.
        TOrvoIDStringList runs;
        auto q = Open(QStringLiteral("select accID, Description from dbo.AccountCode where closedOff = 1 order by accID"));
        for (q->First(); !q->Eof(); q->Next())
            runs.Add(q->Fields(1).AsString(), q->Fields(0).AsInteger());
        // Three customers (the sample's first and the next two with calls), each with every service it has calls on.
        for (const TCustomerService& cs : CustomerServices()) {
            // Left without its closing bracket on purpose, because it is finished in two ways:
            // "statement (SMP001)" for the customer, and "top calls (SMP001, Business Cellular)"
            // for one service.
            const QString who = QStringLiteral(" (%1").arg(cs.AcctNo);
            if (cs.First) {
                // Taken from the run found for the customer's first listed service, so the invoice
                // is one from a run in which the customer had calls.
                const QString invoice = Scalar("select min(InvNo) from dbo.Bill where CustID = :c and BillTypeID = 2 and AccID = :a",
                                               {cs.CustID, cs.LastRun}).toString();
                Add(QStringLiteral("tax invoice") + who + u')', [&, invoice] {
                    TInvoiceRequest r;
                    r.InvoiceNo = invoice;
                    r.PrintIfInterestCharged = true;
                    return Printer->PrepareInvoice(r);
                });
                Add(QStringLiteral("statement") + who + u')', [&, cs] {
                    TStatementRequest r;
                    r.CustID = cs.CustID;
                    r.PrintIfZeroBalance = true;
                    return Printer->PrepareStatement(r);
                });
            }
            // The usage documents of the service, as the console asks for them.
            const QString of = who + QStringLiteral(", ") + cs.ServiceDesc + u')';
            // Fills the fields the usage requests have in common. It is generic because the
            // request types are unrelated, and not all of them have a ServiceDesc: the requires
            // test compiles the assignment only for those that do. In a lambda that is not generic
            // a missing field would be a compile error.
            const auto usage = [cs](auto& Request) {
                Request.CustID = cs.CustID;
                Request.OUTserviceID = cs.ServiceID;
                if constexpr (requires { Request.ServiceDesc; })
                    Request.ServiceDesc = cs.ServiceDesc;
            };
            for (const bool savings : {true, false})
                Add((savings ? QStringLiteral("savings analysis") : QStringLiteral("billing analysis")) + of, [&, usage, savings] {
                    TSavingsAnalysisRequest r;
                    usage(r);
                    r.AccountCodes.Assign(runs);
                    // The cast gives both branches of the conditional one type, the common base,
                    // which is also the type the callback returns.
                    return savings ? static_cast<TrptBasic*>(Printer->PrepareSavingsAnalysis(r)) : Printer->PrepareBillingAnalysis(r);
                });
            Add(QStringLiteral("route usage summary") + of, [&, usage, cs] {
                TRouteUsageSummaryRequest r;
                usage(r);
                r.AccountCodeID = cs.LastRun;
                return Printer->PrepareRouteUsageSummary(r);
            });
            Add(QStringLiteral("top calls") + of, [&, usage, cs] {
                TTopCallsRequest r;
                usage(r);
                r.AccountCodeID = cs.LastRun;
                return Printer->PrepareTopCalls(r);
            });
            Add(QStringLiteral("call profiling") + of, [&, usage] {
                TCallProfilingRequest r;
                usage(r);
                r.AccIDs = runs.GetIDsAsString();
                return Printer->PrepareCallProfilingCallDurations(r);
            });
            Add(QStringLiteral("customer daily usage") + of, [&, usage, cs] {
                TCustomerDailyUsageRequest r;
                usage(r);
                r.AccID = cs.LastRun;
                return Printer->PrepareCustomerDailyUsage(r);
            });
        }
    }

    // ---- every itemised layout, each once, over a bill of the last closed run that takes it
    {
        // The customer and service of each style: the one with the most calls in the run.
        const auto billOf = [this](const char* Where) {
            // Only the first row is read. The order makes that the customer and service with the
            // most calls, with the lower CustID winning a tie, so the choice does not change from
            // run to run.
            auto q = Open(QStringLiteral("select c.CustID, cu.AccountTypeID, l.OUTServiceID, s.GroupID, s.Description, count(*) n "
                                         "from dbo.Calls c join dbo.LinkService l on l.INServiceID = c.InServiceID "
                                         "join dbo.Service s on s.serviceID = l.OUTServiceID join dbo.Customer cu on cu.CustID = c.CustID "
                                         "where c.AccID = %1 and %2 group by c.CustID, cu.AccountTypeID, l.OUTServiceID, s.GroupID, "
                                         "s.Description order by n desc, c.CustID")
                              .arg(LastRun)
                              .arg(QString::fromLatin1(Where)));
            // Returned untouched when no bill matches. The loop over the styles knows this from a
            // CustID below zero, so the request must keep such a default.
            TItemisedBillRequest r;
            if (q->Eof())
                return r;
            r.CustID = q->Fields(0).AsInteger();
            r.AcctTypeID = q->Fields(1).AsInteger();
            r.ServiceID = q->Fields(2).AsInteger();
            r.ServiceGroupID = q->Fields(3).AsInteger();
            r.ServiceDesc = q->Fields(4).AsString();
            r.AccountCodeID = LastRun;
            r.PrintCallDestination = true;
            return r;
        };
        // The conditions are what steers a bill to its layout. SMS bills are those of service
        // group 6, split into prepaid and others by account type 4, and extensions are group 8.
        const std::vector<std::pair<QString, TItemisedBillRequest>> styles{
            {QStringLiteral("cellular"), billOf("s.Description = 'Business Cellular' and cu.AcctNo = 'SMP001'")},
            {QStringLiteral("SMS"), billOf("s.GroupID = 6 and cu.AccountTypeID <> 4")},
            {QStringLiteral("prepaid SMS"), billOf("s.GroupID = 6 and cu.AccountTypeID = 4")},
            {QStringLiteral("extensions"), billOf("s.GroupID = 8")}};
        // Shared by all the styles, so a layout two of them have in common is printed once, under
        // the style that comes first.
        std::set<const void*> made;
        for (const auto& [style, request] : styles) {
            if (request.CustID < 0) {
                Documents.push_back({QStringLiteral("itemised bill (%1)").arg(style), nullptr, QStringLiteral("no such bill in the sample")});
                continue;
            }
            // Two values each for comparative, summary and grouping give 8 combinations for a
            // style and 32 for the four styles, many of which can lead to the same layout. The
            // plain values come first in each loop, so a shared layout is named after its simplest
            // form.
            for (const bool comparative : {false, true})
                for (const bool summary : {false, true})
                    for (const bool byLine : {true, false}) {
                        TItemisedBillRequest r = request;
                        r.Comparative = comparative;
                        r.Summary = summary;
                        r.GroupedByLineNo = byLine;
                        // Asks the printer's own map, so the test follows the program's choice of
                        // layout and keeps no list of its own. A null means that the combination
                        // has no layout, and it is passed over like a repeated one.
                        const void* layout = Printer->ItemisedBillMap().GetItemisedBillClass(ItemisedBillPropertiesOf(r));
                        if (!layout || !made.insert(layout).second)
                            continue;
                        Add(QStringLiteral("itemised bill (%1%2%3%4)")
                                .arg(style, comparative ? QStringLiteral(", comparative") : QString(),
                                     summary ? QStringLiteral(", summary") : QString(), byLine ? QString() : QStringLiteral(", by grouping")),
                            [&, r] { return Printer->PrepareItemisedBill(r); });
                    }
        }
    }

    // ---- the report module's entries, as "Go!" runs them
    AddEntry<TfmRPTAccService>(QStringLiteral("agent commission summary"), QStringLiteral("actRptAgentCommissionSummary"),
                               [&](TfmRPTAccService& f) { f.SetAccountID(LastRun); });
    AddEntry<TfmRPTBillingForUser>(QStringLiteral("billing for a user"), QStringLiteral("actRptBillingForUser"), [&](TfmRPTBillingForUser& f) {
        // The user is the one who owns the sample's first customer, so that the report has billing
        // to show.
        f.SetAccountID(LastRun);
        f.SetUserID(Scalar("select UOwnerID from dbo.Customer where CustID = :c", {Cust}).toInt());
    });
    AddEntry<TfmRPTAccountID>(QStringLiteral("commissions"), QStringLiteral("actRptCommissions"), [&](TfmRPTAccountID& f) { f.SetAccountID(LastRun); });
    AddEntry<TfmRPTDetailedSales>(QStringLiteral("detailed sales"), QStringLiteral("actRPTDetailedSales"), wholeSample);
    AddEntry<TfmRPTFinancialSummary>(QStringLiteral("financial summary"), QStringLiteral("actRptFinancialSummary"), [&](TfmRPTFinancialSummary& f) {
        f.SetAccountID(LastRun);
        // Ticks every account the form lists, since the report is asked for the accounts that are
        // ticked.
        for (int i = 0; i < f.lvAccounts->topLevelItemCount(); ++i)
            f.lvAccounts->topLevelItem(i)->setCheckState(0, Qt::Checked);
    });
    AddEntry<TfmRPTOutstandingBalance>(QStringLiteral("outstanding balance"), QStringLiteral("actRptOutstandingBalance"));
    AddEntry<TfmRptTasks>(QStringLiteral("task report"), QStringLiteral("actRptTasks"), [&](TfmRptTasks& f) {
        // The filter sits two frames deep, inside the search frame of the form. Ticking the first
        // branch of its tree and a period from 2000 to 2100 keeps the sample's tasks within the
        // search.
        TfrTaskSearchFilter& filter = *f.frTaskSearch->frTaskSearchFilter;
        filter.AnElTree->topLevelItem(0)->setCheckState(0, Qt::Checked);
        filter.dtpFrom->SetDate(QDate(2000, 1, 1));
        filter.dtpTo->SetDate(QDate(2100, 1, 1));
    });
    AddEntry<TfmRPTDailyUsage>(QStringLiteral("daily usage"), QStringLiteral("actRptDailyUsage"), [&](TfmRPTDailyUsage& f) {
        f.SetSelection(TOrvoGenerationOption::goBillingPeriod);
        f.SetAccountID(LastRun);
        f.SetCompanyID(-1);
        f.SetOfficeID(-1);
        f.SetCustID(Cust);
    });
    AddEntry<TfmRPTCustContractRenewals>(QStringLiteral("contract renewals"), QStringLiteral("actRptCustContractRenewals"),
                                         [&](TfmRPTCustContractRenewals& f) { f.ForOneService(Cust, cellular); });
    AddEntry<TfmRPTFindCalls>(QStringLiteral("find calls"), QStringLiteral("actRptFindCalls"), [&](TfmRPTFindCalls& f) {
        f.SetAccountID(LastRun);
        f.edtAcctNoFrom->setText(orvosample::SampleFirstAcctNo);
    });
    AddEntry<TfmRPTCallReconServiceProvider>(QStringLiteral("call reconciliation"), QStringLiteral("actRptCallReconServiceProvider"),
                                             [&](TfmRPTCallReconServiceProvider& f) { f.SetAccountID(LastRun); });
    // Disconnections and activations use the same form class, so here the action name alone
    // decides which report is made.
    AddEntry<TfmRPTDateRange>(QStringLiteral("contract disconnections"), QStringLiteral("actContractDisconnectionDetails"), wholeSample);
    AddEntry<TfmRPTDateRange>(QStringLiteral("contract activations"), QStringLiteral("actContractActivationDetails"), wholeSample);
    // Its period is the one the contracts went active in.
    AddEntry<TfmRPTContractActivationDetails>(QStringLiteral("contract activations (ZNF)"), QStringLiteral("secaZNFActivationDetails"),
                                              [&](TfmRPTContractActivationDetails& f) {
                                                  f.dtpActiveFrom->SetDate(QDate(2000, 1, 1));
                                                  f.dtpActiveTo->SetChecked(true);
                                                  f.dtpActiveTo->SetDate(QDate(2100, 1, 1));
                                              });
    AddEntry<TfmRPTUsageSummary>(QStringLiteral("usage summary"), QStringLiteral("actRptUsageSummary"),
                                 [&](TfmRPTUsageSummary& f) { f.Panel(1).SetAccountID(LastRun); });
    AddEntry<TfmRPTStockReport>(QStringLiteral("billing totals"), QStringLiteral("actRptStock"), [&](TfmRPTStockReport& f) { f.SetAccountID(LastRun); });
    AddEntry<TfmBasic>(QStringLiteral("written-off stock"), QStringLiteral("secaStockWrittenOff"));
    AddEntry<TfmRPTCustomerOrCustGroup>(QStringLiteral("inventory"), QStringLiteral("actRptInventory"),
                                        [&](TfmRPTCustomerOrCustGroup& f) { f.SetCustID(Cust); });
    AddEntry<TfmBasic>(QStringLiteral("stock reorder"), QStringLiteral("secaMonthlyStockReorder"));
    AddEntry<TfmBasic>(QStringLiteral("weekly stock distribution"), QStringLiteral("secaWeeklyStockDistributionReport"));
    // The module's inventory location report is the stock window's list by location, over the customer holding the most items.
    Add(QStringLiteral("inventory location"), [&] {
        // The customer with the largest number of items is looked up, the lower id winning a tie,
        // which gives the list as many rows as the sample can offer.
        return Keep(NewListInventoryLocation(Scalar("select CurrentCustID from dbo.Inventory group by CurrentCustID order by count(*) desc, CurrentCustID").toInt(), TOrvoYesNoBoth::ynbBoth));
    });

    // ---- the documents other windows print
    Add(QStringLiteral("job sheet"), [&] {
        auto sheet = std::unique_ptr<TrptJobSheetGrouped>(TfmBasic::Create<TrptJobSheetGrouped>());
        sheet->SetTaskID(Scalar("select min(TaskID) from dbo.Task").toInt());
        sheet->IncludeTaskNotes = true;
        return Keep(std::move(sheet));
    });
    Add(QStringLiteral("inventory transaction note"), [&] {
        return Keep(NewInventoryTransactionNote(Scalar("select min(TransactionNo) from dbo.InventoryTran").toString(),
                                                          QStringLiteral("Inventory Transaction Note"), false, false));
    });
    // One text serves both the letter and the fax. In RTF, fs20 counts half points, so this is
    // Arial at 10 points. The doubled backslashes become single ones in the string, and the braces
    // must stay balanced or the text no longer parses.
    const QByteArray letterRtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 Dear customer,\\par\\par Your contract is due for renewal. "
                                 "Please call us to choose your new handset.\\par\\par Regards,\\par The accounts team}";
    // The letter and the fax are addressed to the same contact, the first one of the sample's
    // first customer.
    const int contact = Scalar("select min(contactID) from dbo.CustContact where CustID = :c", {Cust}).toInt();
    Add(QStringLiteral("letter"), [&] {
        auto letter = std::unique_ptr<TrptCommsConsoleLetter>(TfmBasic::Create<TrptCommsConsoleLetter>());
        letter->SetLetterRtf(letterRtf);
        letter->SetCustomerID(Cust);
        letter->SetContactID(contact);
        return Keep(std::move(letter));
    });
    Add(QStringLiteral("fax"), [&] {
        auto fax = std::unique_ptr<TrptCommsConsoleFax>(TfmBasic::Create<TrptCommsConsoleFax>());
        fax->SetFaxRtf(letterRtf);
        fax->SetCustContactID(contact);
        fax->SetSubject(QStringLiteral("Contract renewal"));
        fax->SetFromName(QStringLiteral("Ann Accounts"));
        fax->SetToName(QStringLiteral("The accounts department"));
        fax->SetAccountName(QStringLiteral("Sample customer"));
        fax->SetFaxNo(QStringLiteral("011 555 0100"));
        return Keep(std::move(fax));
    });

    // ---- each printed once and looked at
    std::set<QString> covered;
    QStringList table;
    for (const TDocument& d : Documents) {
        // Puts the document's name on any failure raised inside this turn of the loop, including
        // those raised by the helpers.
        SCOPED_TRACE(d.Name.toStdString());
        if (!d.Report) {
            // Does not stop the test, so a document that could not be made leaves the others to be
            // looked at.
            ADD_FAILURE() << d.Name.toStdString() << " cannot be made: " << d.Refused.toStdString();
            table << d.Name + QStringLiteral(": not made (") + d.Refused + QStringLiteral(")");
            continue;
        }
        try {
            const pagecheck::Printed printed = pagecheck::Print(*d.Report);
            // Reached only if Print did not throw, so a class whose document fails to print stays
            // uncovered and is named again by the sweep below. The dereference matters: it gives
            // the type of the actual report and not of the TrptBasic pointer.
            covered.insert(QString::fromLatin1(typeid(*d.Report).name()));
            // ORVO_PAGE_IMAGES=<folder> keeps every page as an image to look at.
            if (const QString dir = qEnvironmentVariable("ORVO_PAGE_IMAGES"); !dir.isEmpty())
                pagecheck::SavePages(printed.doc, dir, QString(d.Name).replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]+")), QStringLiteral("_")));
            const QStringList faults = pagecheck::Faults(printed);
            table << QStringLiteral("%1 (%2): %3 pages, %4 faults").arg(d.Name, QString::fromLatin1(typeid(*d.Report).name())).arg(printed.doc.PageCount()).arg(faults.size());
            EXPECT_GE(printed.doc.PageCount(), 1);
            EXPECT_TRUE(faults.isEmpty()) << d.Name.toStdString() << ": " << faults.size() << " faults:\n"
                                          << faults.join(QLatin1Char('\n')).toStdString();
        } catch (const EEmptyReport& e) {
            // Handled apart from other exceptions because the remedy differs: the report works,
            // but the sample or the values chosen above give it no rows.
            ADD_FAILURE() << d.Name.toStdString() << " prints nothing on the sample: " << e.what();
            table << d.Name + QStringLiteral(": empty");
        } catch (const std::exception& e) {
            ADD_FAILURE() << d.Name.toStdString() << " cannot print: " << e.what();
            table << d.Name + QStringLiteral(": fails (") + QString::fromUtf8(e.what()) + QStringLiteral(")");
        }
    }
    // Printed whether or not the test passes, one line for each document with its class, pages and
    // faults, so that a document which suddenly has far fewer pages can be noticed.
    std::cout << table.join(QLatin1Char('\n')).toStdString() << std::endl;
    // What is drawn to be read leaves the stored colours as they were.
    if (!GetParam().Stored)
        EXPECT_EQ(Scalar("select count(*) from dbo.company where BillingDarkColour is :d and BillingLightColour is :l and TitleFontColour is :t",
                         {GetParam().Dark, GetParam().Light, GetParam().TitleFont})
                      .toInt(),
                  Scalar("select count(*) from dbo.company").toInt());

    // ---- no report class left out
    QStringList uncovered;
    // Makes one widget of each registered form class to learn its type, then throws it away;
    // nothing is printed here. A new report class therefore fails the test until a document of
    // that class is added above, or its name is put into Bases if it never prints by itself.
    for (const TTestBenchClass& c : TTestBenchClasses::ClassesOf(TTestBenchClassKind::Form)) {
        std::unique_ptr<QWidget> w(c.CreateWidget());
        // Null for the registered forms that are not reports, and these are passed over.
        auto* report = dynamic_cast<TrptBasic*>(w.get());
        if (report && !Bases.contains(c.ClassName) && !covered.count(QString::fromLatin1(typeid(*report).name())))
            uncovered << c.ClassName;
    }
    EXPECT_TRUE(uncovered.isEmpty()) << "report classes the page check does not print: " << uncovered.join(QStringLiteral(", ")).toStdString();
}

// The sample's own colours; a company made with its form on the first day (the record's grey
// and white, no title colour: it is not saved); one whose colours were never set at all.
INSTANTIATE_TEST_SUITE_P(CompanyLooks, EveryDocumentPage,
                         ::testing::Values(TCompanyLook{"TheSamples", true, {}, {}, {}},
                                           TCompanyLook{"AFirstDayCompanyMadeWithItsForm", false, 8421504, 16777215, QVariant()},
                                           TCompanyLook{"ACompanyWhoseColoursWereNeverSet", false, QVariant(), QVariant(), QVariant()}),
                         [](const ::testing::TestParamInfo<TCompanyLook>& i) { return std::string(i.param.Name); });

} // namespace
