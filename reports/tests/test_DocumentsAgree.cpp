// The documents of the sample back office read against each other and against
// what their layouts print: every itemised layout heads its columns on every
// page that prints rows; every document and format the customer console
// offers is made, or refused with the reason its layout rules give; figures
// two documents both show agree for every closed run; and the usage documents
// round, average and name their periods as their day rows and their runs do.
#include "PageCheck.h"
#include "billing/un_BillingInit.h"
#include "billing_documents/financial/rpt_FinancialSummary.h"
#include "billing_documents/financial/rpt_OutstandingBalance.h"
#include "billing_documents/invoice/rpt_Invoice.h"
#include "billing_documents/itemised/rpt_ItemisedBill.h"
#include "billing_documents/statement/rpt_Statement.h"
#include "billing_documents/tests/PageModel.h"
#include "billing_documents/un_BillingDocumentsInit.h"
#include "catalogue/un_CatalogueInit.h"
#include "contracts/un_ContractsInit.h"
#include "custbills/un_CustBillsInit.h"
#include "inventory/un_InventoryInit.h"
#include "platform/office/office_Xlsx.h"
#include "platform/rtl/Currency.h"
#include "SampleDocumentsFixture.h"
#include "reporting/tests/report_test.h"
#include "reports/printer/un_OrvoReportPrinter.h"
#include "reports/printer/un_ReportRenderer.h"
#include "reports/stock/rpt_Stock.h"
#include "reports/un_ReportsInit.h"
#include "reports/usage/rpt_DailyUsage.h"
#include "reports/usage/rpt_SavingsAnalysis.h"
#include "reports/usage/rpt_UsageSummary.h"
#include "testing/SampleFixture.h"
#include <QTemporaryDir>
#include <map>
#include <set>
#include <tuple>

namespace {

using rtl::Currency;

// Amounts are compared as the documents print them, with thousands separators and two decimals:
// 1234.5 becomes "1,234.50". Differences beyond the second decimal therefore do not count.
QString Figure(Currency C) { return rtl::FormatCurr(QStringLiteral("#,##0.00"), C); }

// The way back from Figure: "1,234.50" loses its comma and becomes 1234.5. Text that is no number,
// an empty label among it, counts as zero.
Currency Amount(const QString& Printed) { return rtl::StrToCurrDef(QString(Printed).remove(QLatin1Char(',')).trimmed(), Currency()); }

// The texts drawn by the objects whose names start with Prefix, page after page.
QStringList TextsOf(const report::Document& Doc, const QString& Prefix)
{
    // Keeps page order and, within a page, drawing order, so callers can compare the result with
    // an expected sequence. An object drawn on several pages appears once for each.
    QStringList out;
    for (const report::Page& p : Doc.pages)
        for (const report::DrawCommand& c : p.commands)
            if (c.kind == report::DrawKind::Text && c.objectName.startsWith(Prefix))
                out << c.text;
    return out;
}

// Opens the sample back office and works out which customers, services and billing runs the tests
// use. They are looked up in the data by account number, description or call count, so the tests
// carry no fixed ids for them.
class DocumentsAgree : public rpttest::SampleDocumentsTest {
protected:
    void SetUp() override
    {
        rpttest::SampleDocumentsTest::SetUp();
        // The highest id among the closed runs counts as the latest, the same order ClosedRuns
        // returns them in. The base SetUp must come first, as it provides the database.
        LastRun = Scalar("select max(accID) from dbo.AccountCode where closedOff = 1").toInt();
    }
    QVariant Scalar(const char* Sql, const QVariantList& Values = {}) { return Db().ExecSQLScalar(QString::fromLatin1(Sql), Values); }
    int CustOf(const char* AcctNo) { return Scalar("select CustID from dbo.Customer where AcctNo = :a", {QString::fromLatin1(AcctNo)}).toInt(); }
    int ServiceOf(const char* Description)
    {
        // Several services may share a description; min settles on one of them, the same on every
        // run of the test.
        return Scalar("select min(serviceID) from dbo.Service where Description = :d", {QString::fromLatin1(Description)}).toInt();
    }
    // The closed runs, oldest first.
    std::vector<std::pair<int, QString>> ClosedRuns()
    {
        // Each entry pairs a run's id with its short description. The id goes into queries and
        // requests, the description into fault messages and the analyses' list of runs.
        std::vector<std::pair<int, QString>> out;
        auto q = Open(QStringLiteral("select accID, shortDesc from dbo.AccountCode where closedOff = 1 order by accID"));
        for (q->First(); !q->Eof(); q->Next())
            out.push_back({q->Fields(0).AsInteger(), q->Fields(1).AsString()});
        return out;
    }
    // A bill of the last closed run of each kind of service: the customer with the most calls.
    TItemisedBillRequest BillOf(const QString& Where)
    {
        // A call carries the service it came in on; LinkService leads from there to the service it
        // is billed under, whose group and description the bill needs. Where is SQL text over the
        // aliases s and cu. Customers with equally many calls are ordered by number, so the choice
        // does not vary between runs.
        auto q = Open(QStringLiteral("select c.CustID, cu.AccountTypeID, l.OUTServiceID, s.GroupID, s.Description, count(*) n "
                                     "from dbo.Calls c join dbo.LinkService l on l.INServiceID = c.InServiceID "
                                     "join dbo.Service s on s.serviceID = l.OUTServiceID join dbo.Customer cu on cu.CustID = c.CustID "
                                     "where c.AccID = %1 and %2 group by c.CustID, cu.AccountTypeID, l.OUTServiceID, s.GroupID, "
                                     "s.Description order by n desc, c.CustID")
                          .arg(LastRun)
                          .arg(Where));
        // With no matching calls the request goes back with its defaults. The headings test checks
        // the customer number before using it, so a style without data is reported by name.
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
    }
    std::vector<std::pair<QString, TItemisedBillRequest>> Styles()
    {
        // The first two are the same service, once for a fixed customer and once for whoever has
        // the most calls. Text messages are split by account type 4, because the two sides have
        // detailed layouts of their own. The names go into fault messages and into the key that
        // tells printed layouts apart.
        return {{QStringLiteral("cellular"), BillOf(QStringLiteral("s.Description = 'Business Cellular' and cu.AcctNo = 'SMP001'"))},
                {QStringLiteral("cellular, the most calls"), BillOf(QStringLiteral("s.Description = 'Business Cellular'"))},
                {QStringLiteral("SMS"), BillOf(QStringLiteral("s.GroupID = 6 and cu.AccountTypeID <> 4"))},
                {QStringLiteral("prepaid SMS"), BillOf(QStringLiteral("s.GroupID = 6 and cu.AccountTypeID = 4"))},
                {QStringLiteral("extensions"), BillOf(QStringLiteral("s.GroupID = 8"))}};
    }
    // Stays -1 until SetUp has read the data.
    int LastRun = -1;
};

// ---- column headings

enum class TGrouping { ByLine, ByGrouping, ByExtension };

// Tries every mix of comparative, summary and grouping on every style, prints each layout it
// meets, and on each page with detail rows compares the texts drawn in the page header with the
// headings known for that layout.
TEST_F(DocumentsAgree, EveryItemisedLayoutHeadsItsColumnsOnEveryPageThatPrintsRows)
{
    // Both sides are sorted before they are compared, so the order in these lists is only for
    // reading. Repeats do count: a heading drawn twice is a fault.
    const QStringList detailed{"Date", "Time", "Number Dialled", "Destination", "Usage", "Charge"};
    const QStringList comparative{"Date", "Time", "Destination", "Number Dialled", "Usage", "Charge", "Equiv PTT", "Savings", "%"};
    const QStringList counts{"Number of calls", "Usage", "Charge"};
    const QStringList priced{"Number of calls", "Usage", "Charge", "Equiv PTT", "Savings", "%"};
    // By layout: the headings by line or grouping, and by extension. The SIM
    // serial numbers' column shows in the plain summary by line only.
    const std::map<QString, std::pair<QStringList, QStringList>> headings{
        {"rptItemisedBillDetailed", {detailed, detailed}},
        {"rptItemisedBillDetailedEntity", {detailed, detailed}},
        {"rptItemisedBillSMSDetailed", {detailed, detailed}},
        {"rptItemisedBillPrepaidSMSDetailed", {detailed, detailed}},
        {"rptItemisedBillSMSDetailedEntity", {detailed, detailed}},
        {"rptItemisedBillPrepaidSMSDetailedEntity", {detailed, detailed}},
        {"rptItemisedBillVelioDetailed", {detailed, detailed}},
        {"rptItemisedBillVelioDetailedEntity", {detailed, detailed}},
        {"rptItemisedBillComparative", {comparative, comparative}},
        {"rptItemisedBillComparativeEntity", {comparative, comparative}},
        {"rptItemisedBillSummary", {QStringList{"Line No", "Sim S/N"} + counts, {}}},
        {"rptItemisedBillSummaryEntity", {counts, QStringList{"Extension"} + counts}},
        {"rptItemisedBillSMSSummary", {QStringList{"Line No"} + counts, {}}},
        {"rptItemisedBillSMSSummaryEntity", {counts, QStringList{"Extension"} + counts}},
        {"rptItemisedBillVelioSummary", {QStringList{"Line No"} + counts, {}}},
        {"rptItemisedBillVelioSummaryEntity", {QStringList{"Line No"} + counts, QStringList{"Line No"} + counts}},
        {"rptItemisedBillComparativeSummary", {QStringList{"Line No"} + priced, {}}},
        {"rptItemisedBillComparativeSummaryEntity", {priced, QStringList{"Extension"} + priced}},
    };
    // Faults are gathered instead of failing at once, so one run shows every layout and page that
    // is wrong.
    QStringList faults, printed;
    // Different settings can lead to the same layout. The key holds the style, the layout and
    // whether it is by extension, because those decide the data and the expected headings; by line
    // and by grouping share one list, so a layout both reach is printed once.
    std::set<std::tuple<QString, QString, bool>> made;
    for (const auto& [style, request] : Styles()) {
        ASSERT_GE(request.CustID, 0) << style.toStdString();
        for (const bool comparative : {false, true})
            for (const bool summary : {false, true})
                for (const TGrouping grouping : {TGrouping::ByLine, TGrouping::ByGrouping, TGrouping::ByExtension}) {
                    TItemisedBillRequest r = request;
                    r.Comparative = comparative;
                    r.Summary = summary;
                    // Three groupings become two flags: by line sets the first, by extension the
                    // second, and by grouping leaves both false.
                    r.GroupedByLineNo = grouping == TGrouping::ByLine;
                    r.Extension = grouping == TGrouping::ByExtension;
                    // Some mixes have no layout at all, and there is nothing to print for them.
                    // That the service refuses comparative bills of groups 6 and 8 is checked in
                    // the next test.
                    if (!Printer->ItemisedBillMap().GetItemisedBillClass(ItemisedBillPropertiesOf(r)))
                        continue;
                    TrptItemisedBill* bill = Printer->PrepareItemisedBill(r);
                    const QString layout = bill->objectName();
                    // insert reports false when the key is already there, so a repeat is skipped
                    // before the costly printing.
                    if (!made.insert({style, layout, r.Extension}).second)
                        continue;
                    const QString name = QStringLiteral("%1 (%2%3)").arg(layout, style, r.Extension ? QStringLiteral(", by extension") : QString());
                    const auto expected = headings.find(layout);
                    // A layout missing from the table is a fault, not a skip, so one that is added
                    // needs its headings entered above.
                    if (expected == headings.end()) {
                        faults << name + QStringLiteral(": no headings known");
                        continue;
                    }
                    // An empty list in the table means no headings: if such a layout did print
                    // rows that way, any heading found on the page would be reported.
                    QStringList want = r.Extension ? expected->second.second : expected->second.first;
                    want.sort();
                    const pagecheck::Printed doc = pagecheck::Print(*bill);
                    // Setting ORVO_PAGE_IMAGES to a folder saves the pages for a look by eye. Each
                    // run of other characters in the name becomes one underscore, so
                    // "rptItemisedBillSummary (cellular)" gives
                    // "rptItemisedBillSummary_cellular_".
                    if (const QString dir = qEnvironmentVariable("ORVO_PAGE_IMAGES"); !dir.isEmpty())
                        pagecheck::SavePages(doc.doc, dir, QString(name).replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]+")), QStringLiteral("_")));
                    printed << name + QStringLiteral(": %1 pages").arg(doc.doc.PageCount());
                    for (int page = 0; page < doc.doc.PageCount(); ++page) {
                        bool rows = false;
                        std::vector<QRectF> header;
                        // The placements tell where each band landed. One pass finds out whether
                        // the page holds a detail band and collects the areas of its page header.
                        // Bands are recognised by address, so they must belong to this very bill's
                        // report.
                        for (const report::BandPlacement& b : doc.bands) {
                            if (b.pageIndex != page)
                                continue;
                            rows = rows || b.band == &bill->Report().Detail();
                            if (b.band == &bill->Report().PageHeader())
                                header.push_back(b.area);
                        }
                        // A page without detail rows, such as one holding only totals, need not
                        // have headings.
                        if (!rows)
                            continue;
                        QStringList got;
                        // Tops are rounded to hundredths before they enter the set, so tiny
                        // differences in the arithmetic do not pass for a second height.
                        std::set<double> tops;
                        for (const report::DrawCommand& c : doc.doc.pages[size_t(page)].commands)
                            if (c.kind == report::DrawKind::Text && !c.text.trimmed().isEmpty() &&
                                std::any_of(header.begin(), header.end(), [&c](const QRectF& a) { return a.contains(c.rect.center()); }) &&
                                (c.objectName.startsWith(QLatin1String("ppLabel")) || c.objectName.startsWith(QLatin1String("lblHeading")))) {
                                // A text counts as a heading when its centre lies in a page header
                                // area and its object's name has one of the two prefixes. Going by
                                // the centre still includes a text whose box sticks out a little
                                // over the band's edge.
                                got << c.text;
                                tops.insert(std::round(c.rect.top() * 100) / 100);
                            }
                        got.sort();
                        if (got != want)
                            faults << QStringLiteral("%1, page %2: headings [%3], not [%4]")
                                          .arg(name)
                                          .arg(page + 1)
                                          .arg(got.join(QStringLiteral(", ")), want.join(QStringLiteral(", ")));
                        else if (tops.size() > 1)
                            faults << QStringLiteral("%1, page %2: headings at %3 heights").arg(name).arg(page + 1).arg(tops.size());
                    }
                }
    }
    // Eighteen is the number of layouts in the table. The floor keeps the test from passing when
    // the loops found little or nothing to print.
    EXPECT_GE(printed.size(), 18) << printed.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(faults.isEmpty()) << faults.size() << " faults:\n" << faults.join(QLatin1Char('\n')).toStdString();
}

// ---- the console's documents and formats

TEST_F(DocumentsAgree, EveryDocumentAndFormatTheConsoleOffersIsMadeOrRefusedWithItsReason)
{
    // Report 8 is listed but cannot be queued from the console: it never reaches the service.
    const int notQueued = 8;
    // The pairs come from the stored procedure, so the test follows the offered list: a new format
    // of a known report is tried without a change here, and an unknown report fails in the switch
    // below.
    std::vector<std::pair<int, int>> pairs;
    auto q = Open(QStringLiteral("exec dbo.spReportValidFormats"));
    for (q->First(); !q->Eof(); q->Next())
        if (q->FieldByName(QStringLiteral("ReportId")).AsInteger() != notQueued)
            pairs.push_back({q->FieldByName(QStringLiteral("ReportId")).AsInteger(), q->FieldByName(QStringLiteral("FormatId")).AsInteger()});
    ASSERT_FALSE(pairs.empty());
    const int cust = CustOf("SMP001"), cellular = ServiceOf("Business Cellular");
    const QString run = QString::number(LastRun);
    // The lowest numbered bill of type 2 that the customer has in the last closed run, so the
    // invoice request names a bill that belongs to its customer.
    const QString bill = Scalar("select min(BillID) from dbo.Bill where CustID = :c and BillTypeID = 2 and AccID = :a", {cust, LastRun}).toString();
    QStringList runs;
    for (const auto& [id, name] : ClosedRuns())
        runs << QString::number(id);

    // One request to the service with its expected outcome. Refusal holds only the start of the
    // message, so details after it may differ.
    struct TCase {
        QString Name;
        int Report, Format, CustID;
        QMap<QString, QString> Query;
        QString Refusal;   // empty: made
    };
    std::vector<TCase> cases;
    // Reports 5 and 10 take the same two parameters, one service and one run. Report 9 takes a
    // list of runs instead, joined by commas.
    const QMap<QString, QString> usage{{QStringLiteral("ServiceId"), QString::number(cellular)}, {QStringLiteral("AccId"), run}};
    for (const auto& [report, format] : pairs) {
        const QString name = QStringLiteral("report %1 as format %2").arg(report).arg(format);
        // Each report reads its own query parameters, so every one needs a branch that fills them.
        // Only report 2 spreads into many cases.
        switch (report) {
        case 1: cases.push_back({name, report, format, cust, {{QStringLiteral("BillId"), bill}}, {}}); break;
        case 3: cases.push_back({name, report, format, cust, {}, {}}); break;
        case 5:
        case 10: cases.push_back({name, report, format, cust, usage, {}}); break;
        case 9:
            cases.push_back({name, report, format, cust, {{QStringLiteral("ServiceId"), QString::number(cellular)}, {QStringLiteral("AccIdList"), runs.join(u',')}}, {}});
            break;
        case 2:
            // Each itemised layout of each kind of service; a comparative bill of text messages or hosted extensions is refused.
            for (const auto& [style, r] : Styles())
                for (const bool comparative : {false, true})
                    for (const bool summary : {false, true})
                        for (const char* groupedBy : {"LINENO", "GROUPING", "EXTENSION"}) {
                            // Five styles, two flags and three groupings make 5 x 2 x 2 x 3 = 60
                            // cases for each format. The three styles of groups 6 and 8 are
                            // refused when comparative, whatever the summary flag and grouping: 3
                            // x 2 x 3 = 18 of them.
                            const bool refused = comparative && (r.ServiceGroupID == 6 || r.ServiceGroupID == 8);
                            cases.push_back({QStringLiteral("%1: %2%3%4 by %5")
                                                 .arg(name, style, comparative ? QStringLiteral(", comparative") : QString(),
                                                      summary ? QStringLiteral(", summary") : QString(), QString::fromLatin1(groupedBy)),
                                             report,
                                             format,
                                             r.CustID,
                                             {{QStringLiteral("ServiceId"), QString::number(r.ServiceID)},
                                              {QStringLiteral("AccId"), run},
                                              {QStringLiteral("summary"), summary ? QStringLiteral("true") : QStringLiteral("false")},
                                              {QStringLiteral("comparative"), comparative ? QStringLiteral("true") : QStringLiteral("false")},
                                              {QStringLiteral("groupedBy"), QString::fromLatin1(groupedBy)}},
                                             refused ? QStringLiteral("Invalid Itemised Bill Properties: CustID=%1,ServiceID=%2,").arg(r.CustID).arg(r.ServiceID)
                                                     : QString()});
                        }
            break;
        // Records the failure without ending the test, so the known reports are still rendered.
        default: ADD_FAILURE() << "a pair of report " << report << " the test does not know";
        }
    }
    QStringList faults;
    int made = 0;
    for (const TCase& c : cases) {
        TReportRenderRequest request{c.Report, c.CustID, c.Query, c.Format};
        TReportRenderResult d;
        // The service is expected to answer even a refusal with a status and a message. An
        // exception that escapes it is a fault of its own, also for a case that should be refused.
        try {
            d = TOrvoReportRenderer::Render(request);
        } catch (const std::exception& e) {
            faults << c.Name + QStringLiteral(": fails without a reason the console shows (") + QString::fromUtf8(e.what()) + u')';
            continue;
        }
        if (!c.Refusal.isEmpty()) {
            // A refusal needs both status 500 and the expected start of the message, which names
            // the customer and service. Failing for some other reason does not pass as the
            // refusal.
            if (d.Status != 500 || !d.Error.startsWith(c.Refusal))
                faults << QStringLiteral("%1: %2 \"%3\", not refused with \"%4...\"").arg(c.Name).arg(d.Status).arg(d.Error, c.Refusal);
            continue;
        }
        if (d.Status != 200 || d.Body.isEmpty()) {
            faults << QStringLiteral("%1: %2 \"%3\", not made").arg(c.Name).arg(d.Status).arg(d.Error);
            continue;
        }
        // Counts only documents really produced; refused and failed cases have left the loop by
        // now.
        ++made;
        // ORVO_DOCUMENT_PDFS=<folder> keeps each PDF the service made, to look at.
        if (const QString dir = qEnvironmentVariable("ORVO_DOCUMENT_PDFS"); !dir.isEmpty() && c.Format == 1) {
            QFile pdf(dir + u'/' + QString(c.Name).replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]+")), QStringLiteral("_")) + QStringLiteral(".pdf"));
            if (pdf.open(QIODevice::WriteOnly))
                pdf.write(d.Body);
        }
        // What follows reads a spreadsheet, so every format but 4 is done here.
        if (c.Format != 4)
            continue;
        // A spreadsheet holds its amounts as numbers: a sum over them adds them up.
        QTemporaryDir dir;
        // The reader takes a file name, so the body goes through a file in a temporary folder that
        // disappears at the end of this pass. It is closed before reading so that all its bytes
        // are on disk.
        QFile file(dir.filePath(QStringLiteral("d.xlsx")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(d.Body);
        file.close();
        const office::XlsxSheet sheet = office::ReadXlsxFirstSheet(file.fileName());
        // Matches text that looks like an amount, such as "1,234.50" or "-0.1234". Dates like
        // "2026/11/03", durations like "1:02:05" and whole numbers do not match, so they may stay
        // text.
        static const QRegularExpression amount(QStringLiteral("^-?[0-9,]+\\.[0-9]{2,4}$"));
        int numbers = 0;
        QStringList texts;
        for (const auto& row : sheet.Cells)
            for (const QVariant& v : row) {
                if (v.typeId() == QMetaType::Double)
                    ++numbers;
                else if (amount.match(v.toString().trimmed()).hasMatch())
                    texts << v.toString();
            }
        // A sheet with no number cell at all is a fault too, as it would otherwise pass for having
        // no amounts held as text. At most five offending texts are shown.
        if (numbers == 0 || !texts.isEmpty())
            faults << QStringLiteral("%1: %2 number cells, amounts held as text: %3").arg(c.Name).arg(numbers).arg(texts.mid(0, 5).join(QStringLiteral(" | ")));
    }
    // Guards against a run in which nearly every case was refused or no case was built.
    EXPECT_GT(made, 50);
    EXPECT_TRUE(faults.isEmpty()) << faults.size() << " of " << cases.size() << " pairs:\n" << faults.join(QLatin1Char('\n')).toStdString();
}

// ---- figures two documents share

TEST_F(DocumentsAgree, FiguresTwoDocumentsBothShowAgreeForEveryClosedRun)
{
    // Pairs left out, as their layouts make them differ:
    //  - the comparative bill's "Voice Calls:" line and the bill's voice totals: the line counts every row that is not data;
    //  - the invoice's unit price and VAT columns and its amounts: the columns hold one unit's values;
    //  - the savings and billing analyses and the invoices: their note says their totals may differ from what was invoiced.
    struct TRunFigures {
        // Per document: the figure's name and its printed text.
        std::map<QString, QString> FinancialSummary, BillingTotals, Invoices, Statements, UsageSummary;
    };
    // Runs a report in memory, without a file: load the data, lay it out, then generate the pages.
    // The report stays loaded afterwards, so callers can still walk its dataset.
    const auto printed = [](TrptBasic& Report) {
        Report.SetSilentExceptions(true);
        Report.LoadData();
        Report.PrepareReport();
        return Report.Report().Generate();
    };
    QStringList faults;
    // Counts every comparison, so the end of the test can tell agreement from having compared
    // nothing.
    int compared = 0;
    for (const auto& [run, runName] : ClosedRuns()) {
        // Starts empty for each run, so a figure missing from one run cannot be covered by the run
        // before.
        TRunFigures f;
        // The Financial Summary of the run's invoices and credit notes.
        {
            std::unique_ptr<TrptFinancialSummary> r(TfmBasic::Create<TrptFinancialSummary>());
            // The list takes transaction kinds: its records' AccID field is filled with AccTransID
            // values here, not with a run. The run itself is set separately through SetAccountID.
            TOrvoFinancialSummaryRecList kinds;
            auto k = Open(QStringLiteral("select distinct AccTransID from dbo.Bill where AccID = %1 and BillTypeID in (2, 4)").arg(run));
            for (k->First(); !k->Eof(); k->Next())
                kinds.Add()->AccID = k->Fields(0).AsInteger();
            r->SetTransactionList(kinds);
            r->UseAccID = true;
            r->SetAccountID(run);
            if (const QString dir = qEnvironmentVariable("ORVO_DOCUMENT_PDFS"); !dir.isEmpty() && run == LastRun) {
                // A second report with the same settings makes the file, so the one whose figures
                // are compared is loaded and laid out just once.
                std::unique_ptr<TrptFinancialSummary> pdf(TfmBasic::Create<TrptFinancialSummary>());
                pdf->SetTransactionList(kinds);
                pdf->UseAccID = true;
                pdf->SetAccountID(run);
                pdf->SetSilentExceptions(true);
                rpttest::PrintToFile(*pdf, TOrvoReportFileFormat::ffPDF);
                QFile::copy(pdf->FileName, dir + QStringLiteral("/financial_summary.pdf"));
            }
            const report::Document doc = printed(*r);
            // The three figures are read from their labels as printed. value(0) gives an empty
            // text when a label was not drawn, and the comparison below treats empty as a fault,
            // so two documents that both lack a figure do not agree.
            for (const char* figure : {"Amount", "VAT", "Total"})
                f.FinancialSummary[QString::fromLatin1(figure)] = ibtest::PrintedTexts(doc, QStringLiteral("dbcTotal") + QString::fromLatin1(figure)).value(0);
        }
        // Billing Totals of the run: its grand totals of the run's month.
        {
            // The class is named for stock, but this is the report that prints the Billing Totals.
            // Its grand totals are stored under the same three keys as the summary's, so the pairs
            // can be compared by key.
            std::unique_ptr<TrptStock> r(TfmBasic::Create<TrptStock>());
            r->SetAccountID(run);
            // ORVO_DOCUMENT_PDFS=<folder> keeps the last run's Billing Totals as a PDF to look at.
            if (const QString dir = qEnvironmentVariable("ORVO_DOCUMENT_PDFS"); !dir.isEmpty() && run == LastRun) {
                std::unique_ptr<TrptStock> pdf(TfmBasic::Create<TrptStock>());
                pdf->SetAccountID(run);
                pdf->SetSilentExceptions(true);
                rpttest::PrintToFile(*pdf, TOrvoReportFileFormat::ffPDF);
                QFile::copy(pdf->FileName, dir + QStringLiteral("/billing_totals.pdf"));
            }
            const report::Document doc = printed(*r);
            for (const char* figure : {"Amount", "VAT", "Total"})
                f.BillingTotals[QString::fromLatin1(figure)] = ibtest::PrintedTexts(doc, QStringLiteral("dbcGrand") + QString::fromLatin1(figure)).value(0);
        }
        // Each invoice and credit note of the run as its text prints it, and its line on its customer's statement.
        Currency amount, vat, total;
        std::map<int, Currency> calls;   // the run's call charges of each customer, as the invoices bill them
        auto bills = Open(QStringLiteral("select b.InvNo, b.CustID, b.BillID from dbo.Bill b where b.AccID = %1 and b.BillTypeID in (2, 4) order by b.BillID").arg(run));
        // One statement for each customer with a bill in this run. A customer with several bills
        // has it loaded only once, and the map frees them all when the run is done.
        std::map<int, std::unique_ptr<TrptStatement>> statements;
        for (bills->First(); !bills->Eof(); bills->Next()) {
            const QString number = bills->Fields(0).AsString();
            const int cust = bills->Fields(1).AsInteger();
            std::unique_ptr<TrptInvoice> invoice(TfmBasic::Create<TrptInvoice>());
            invoice->SetInvoiceNumber(number);
            invoice->SetIncludeArhcived(true);
            invoice->SetSilentExceptions(true);
            const report::Document doc = printed(*invoice);
            // The page's totals bar: quantity x price, quantity x VAT and the total.
            const Currency a = Amount(ibtest::PrintedTexts(doc, QStringLiteral("lblTotalPrice")).value(0)),
                           v = Amount(ibtest::PrintedTexts(doc, QStringLiteral("lblTotalVAT")).value(0)),
                           t = Amount(ibtest::PrintedTexts(doc, QStringLiteral("lblTotal")).value(0));
            // Walks the invoice's own lines, loaded by the printing above. The quantity counts by
            // size and as at least 1: a price of 50.00 with quantity 0, 1 or -1 adds 50.00, and
            // with -2 adds 100.00. The sign therefore comes from the price alone.
            db::DataSet& lines = *invoice->DataInterface().ViewDataset();
            for (lines.First(); !lines.Eof(); lines.Next())
                if (lines.FieldByName(QStringLiteral("StockDesc")).AsString() == QLatin1String("Call charges"))
                    calls[cust] += lines.FieldByName(QStringLiteral("Price")).AsCurrency() * std::max(1, std::abs(lines.FieldByName(QStringLiteral("Qty")).AsInteger()));
            amount += a, vat += v, total += t;
            // The reference matters: looking up a new customer puts an empty pointer into the map,
            // and the block below fills that same entry.
            auto& statement = statements[cust];
            if (!statement) {
                statement.reset(TfmBasic::Create<TrptStatement>());
                statement->SetCustomerID(cust);
                statement->SetOption(TOrvoStatementOption::soPrintAll);
                statement->SetSilentExceptions(true);
                statement->LoadData();
            }
            // LoadData is enough here, since the rows are read and no page is laid out. If no row
            // carries the invoice's number the text stays empty, which no printed figure equals,
            // so a missing line is reported like a wrong one.
            db::DataSet& rows = *statement->DataInterface().ViewDataset();
            QString onStatement;
            for (rows.First(); !rows.Eof(); rows.Next())
                if (rows.FieldByName(QStringLiteral("InvNo")).AsString().trimmed() == number)
                    onStatement = Figure(rows.FieldByName(QStringLiteral("TotalDue")).AsCurrency());
            ++compared;
            if (onStatement != Figure(t))
                faults << QStringLiteral("%1: invoice %2's total %3, its statement's line %4").arg(runName, number, Figure(t), onStatement);
        }
        // The run's invoices and credit notes added up from their printed totals, then printed
        // again in the common form. The sums are made on amounts, since texts cannot be added.
        f.Invoices = {{QStringLiteral("Amount"), Figure(amount)}, {QStringLiteral("VAT"), Figure(vat)}, {QStringLiteral("Total"), Figure(total)}};
        // The usage summary of the run: each customer's call charges, to the cent as the invoice bills them.
        {
            std::unique_ptr<TrptUsageSummary> r(TfmBasic::Create<TrptUsageSummary>());
            r->SetAccountCodeID(1, run);
            r->SetSilentExceptions(true);
            r->LoadData();
            // Gathers the raw sums and rounds once for each customer: two rows of 0.0040 make
            // 0.0080 and round to 0.01, whereas rounding each row first would give 0.00.
            std::map<int, Currency> used;
            db::DataSet& rows = *r->DataInterface().ViewDataset();
            for (rows.First(); !rows.Eof(); rows.Next()) {
                // The usage summary names customers by account number, while the invoices' charges
                // are kept by customer id, so each row is translated before it is added.
                const int cust = Scalar("select CustID from dbo.Customer where AcctNo = :a", {rows.FieldByName(QStringLiteral("AcctNo")).AsString()}).toInt();
                used[cust] += rows.FieldByName(QStringLiteral("SumMoney1")).AsCurrency();
            }
            for (auto& [cust, money] : used)
                money = money.RoundHalfAway(2);
            // Customers whose usage comes to nothing are taken out, so they do not raise the count
            // of comparisons. One who was billed for calls all the same is caught by the second
            // loop.
            std::erase_if(used, [](const auto& u) { return u.second == Currency(); });
            for (const auto& [cust, money] : used) {
                ++compared;
                // Looking up a customer without invoiced calls adds a zero entry, so usage that
                // was not billed shows as a difference. The next loop passes over such entries
                // because they are zero.
                if (calls[cust] != money)
                    faults << QStringLiteral("%1: customer %2's calls %3 on the usage summary, %4 on the invoice").arg(runName).arg(cust).arg(Figure(money), Figure(calls[cust]));
            }
            // The other direction: the loop above starts from the usage summary and cannot see a
            // customer who appears on the invoices only.
            for (const auto& [cust, money] : calls)
                if (money != Currency() && !used.count(cust))
                    faults << QStringLiteral("%1: customer %2's calls %3 on the invoice, none on the usage summary").arg(runName).arg(cust).arg(Figure(money));
        }
        // One row per pair of documents and the figure they share.
        const struct {
            // The pointers refer to the maps of this run's figures, so the table is built anew for
            // each run. Three pairs of three figures make nine comparisons a run.
            const char* Pair;
            const std::map<QString, QString>* A;
            const std::map<QString, QString>* B;
        } pairs[] = {{"Financial Summary / Billing Totals", &f.FinancialSummary, &f.BillingTotals},
                     {"Financial Summary / the invoices", &f.FinancialSummary, &f.Invoices},
                     {"Billing Totals / the invoices", &f.BillingTotals, &f.Invoices}};
        for (const auto& p : pairs)
            for (const char* figure : {"Amount", "VAT", "Total"}) {
                // at throws for a key that is missing instead of adding an empty one. Amount, VAT
                // and Total have been filled in all three maps by now.
                const QString a = p.A->at(QString::fromLatin1(figure)), b = p.B->at(QString::fromLatin1(figure));
                ++compared;
                if (a.isEmpty() || a != b)
                    faults << QStringLiteral("%1: %2, %3: \"%4\" and \"%5\"").arg(runName, QString::fromLatin1(p.Pair), QString::fromLatin1(figure), a, b);
            }
    }
    // The Outstanding Balance report over every account beside each statement's Total Now Due, which
    // the statement's ageing boxes print: both add up every bill of the account, the runs' invoices among them.
    {
        std::unique_ptr<TrptOutstandingBalance> r(TfmBasic::Create<TrptOutstandingBalance>());
        r->Params().CompanyID = -1;
        r->Params().DebtCollectorID = -1;
        r->Params().BalanceOperator = TRelationalOperator::relNotEqual;
        r->SetSilentExceptions(true);
        r->LoadData();
        // The report spreads an account's balance over five ageing columns. Adding them under the
        // account number gives one sum to set against the statement's single figure.
        std::map<QString, Currency> outstanding;
        db::DataSet& rows = *r->DataInterface().ViewDataset();
        for (rows.First(); !rows.Eof(); rows.Next())
            for (const char* bucket : {"Bal_NowCurrent", "Bal_30", "Bal_60", "Bal_90", "Bal_120"})
                outstanding[rows.FieldByName(QStringLiteral("AcctNo")).AsString()] += rows.FieldByName(QString::fromLatin1(bucket)).AsCurrency();
        auto accounts = Open(QStringLiteral("select CustID, AcctNo from dbo.Customer where exists (select 1 from dbo.Bill b where b.CustID = "
                                            "Customer.CustID and b.BillTypeID = 2) order by AcctNo"));
        int dueShown = 0;
        for (accounts->First(); !accounts->Eof(); accounts->Next()) {
            std::unique_ptr<TrptStatement> statement(TfmBasic::Create<TrptStatement>());
            statement->SetCustomerID(accounts->Fields(0).AsInteger());
            statement->SetSilentExceptions(true);
            statement->LoadData();
            statement->PrepareReport();
            // The last ageing box holds the total. Its caption is read after PrepareReport, since
            // it is a printed text and not a field of the dataset.
            const QString due = statement->AgeingAmounts[TrptStatement::AgeingBoxCount - 1]->caption;
            const QString acctNo = accounts->Fields(1).AsString();
            ++compared;
            // Counts the statements that show something other than nothing or 0.00. Agreement on
            // zeros alone would say little, so more than ten accounts must owe or be owed an
            // amount.
            dueShown += due.isEmpty() || due == Figure(Currency()) ? 0 : 1;
            // An account the report does not list comes out as 0.00, so its statement has to print
            // 0.00 as well.
            if (due != Figure(outstanding[acctNo]))
                faults << QStringLiteral("%1: Total Now Due %2 on the statement, %3 on the Outstanding Balance report").arg(acctNo, due, Figure(outstanding[acctNo]));
        }
        EXPECT_GT(dueShown, 10);
    }
    EXPECT_GT(compared, 50);
    EXPECT_TRUE(faults.isEmpty()) << faults.size() << " of " << compared << " figures differ:\n" << faults.join(QLatin1Char('\n')).toStdString();
}

// ---- the usage documents' own figures

TEST_F(DocumentsAgree, DailyUsageAveragesACostToTheCentAsItsDayRowsDo)
{
    // Raw values are ten-thousandths, so 583000 is 58.30. Halves go away from zero: 58.30 / 20 =
    // 2.915 gives 2.92, its negative gives -2.92, and 177.90 / 60 = 2.965 gives 2.97, where
    // rounding to even would give 2.96. Without calls the average is empty.
    const struct {
        Currency Cost;
        qint64 Calls;
        const char* Average;
    } cases[] = {{Currency::FromRaw(583000), 20, "2.92"}, {Currency::FromRaw(1779000), 60, "2.97"}, {Currency(10), 3, "3.33"},
                 {Currency::FromRaw(-583000), 20, "-2.92"}, {Currency(), 0, ""}};
    for (const auto& c : cases)
        EXPECT_EQ(TrptCustomerDailyUsage::AverageCost(c.Cost, c.Calls), QString::fromLatin1(c.Average)) << Figure(c.Cost).toStdString() << " / " << c.Calls;
    // The day rows' averages on the sample: the average the report works out for a day of one call type is the one stored.
    auto days = Open(QStringLiteral("select date(CallDateTime), count(*), sum(CustomerCost), avg(CustomerCost) from dbo.Calls "
                                    "where CustomerCost is not null group by date(CallDateTime), CustID order by 1 limit 200"));
    // Each row is one customer's day. Leaving out calls without a cost makes count(*) the same
    // divisor avg uses, so the report's division of sum by count can be held against the
    // database's own average.
    for (days->First(); !days->Eof(); days->Next())
        EXPECT_EQ(TrptCustomerDailyUsage::AverageCost(days->Fields(2).AsCurrency(), days->Fields(1).AsInteger()), Figure(days->Fields(3).AsCurrency()))
            << days->Fields(0).AsString().toStdString();
}

TEST_F(DocumentsAgree, TheAnalysesNameEachRunByItsMonthAndTopCallsTotalsTheBillsMinutes)
{
    const int cust = CustOf("SMP001"), cellular = ServiceOf("Business Cellular");
    TOrvoIDStringList runs;
    // Filled in the same loop as the runs, so the expected month names stand in the order the runs
    // are handed to the analyses, oldest first. Parsing a date needs a day, which is why the first
    // of the month is added to the name.
    QStringList months;
    for (const auto& [id, name] : ClosedRuns()) {
        runs.Add(name, id);
        // "2026/11" prints as "Nov-2026".
        months << QDate::fromString(name + QStringLiteral("/01"), QStringLiteral("yyyy/MM/dd")).toString(QStringLiteral("MMM-yyyy"));
    }
    for (const bool savings : {true, false}) {
        // Both analyses go through the same checks, so the trace says which of the two a failure
        // belongs to.
        SCOPED_TRACE(savings ? "savings analysis" : "billing analysis");
        TSavingsAnalysisRequest r;
        r.CustID = cust;
        r.OUTserviceID = cellular;
        r.ServiceDesc = QStringLiteral("Business Cellular");
        r.AccountCodes.Assign(runs);
        // The two functions return different report types, and the conditional needs a common one:
        // casting one side to the base lets the other convert.
        TrptBasic* analysis = savings ? static_cast<TrptBasic*>(Printer->PrepareSavingsAnalysis(r)) : Printer->PrepareBillingAnalysis(r);
        // Compares whole lists, so a month that is missing, repeated or out of order fails, not
        // only one with the wrong name.
        EXPECT_EQ(TextsOf(pagecheck::Print(*analysis).doc, QStringLiteral("dbtaccDate")), months);
    }
    // Top calls of a bill all of whose numbers it lists: its total is the bill's.
    TTopCallsRequest t;
    // Top calls lists a limited choice of numbers, so its sum equals the bill's only for a
    // customer all of whose numbers fit. This customer is chosen for that; one with more numbers
    // would make the totals differ rightly.
    t.CustID = CustOf("SMP006");
    t.OUTserviceID = cellular;
    t.ServiceDesc = QStringLiteral("Business Cellular");
    t.AccountCodeID = LastRun;
    TrptBasic* top = Printer->PrepareTopCalls(t);
    const report::Document doc = pagecheck::Print(*top).doc;
    // Two figures from the same page: the sum over the listed numbers and the total stated for the
    // whole bill.
    const QStringList total = TextsOf(doc, QStringLiteral("clcSumTotalCallDuration")), bill = TextsOf(doc, QStringLiteral("lblBillTotalDuration"));
    // Each must be printed exactly once. The test stops here otherwise, as the comparison below
    // takes the first entry of both lists.
    ASSERT_EQ(total.size(), 1);
    ASSERT_EQ(bill.size(), 1);
    EXPECT_EQ(total[0].trimmed(), bill[0].trimmed());
    EXPECT_EQ(TextsOf(doc, QStringLiteral("clcSumTotalCallCost")).value(0).trimmed(), TextsOf(doc, QStringLiteral("lblBillTotalCost")).value(0).trimmed());
}

} // namespace
