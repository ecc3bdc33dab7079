/*
 * Drives the report output devices end to end: reports are generated, written as PDF, text,
 * archive or spreadsheet, printed or previewed, and the result is read back and compared with the
 * document or with literal values. PDFs are inspected with the command line tools pdftotext,
 * pdfinfo, pdfimages and pdftoppm, which must be on the path. Many tests use ExampleReport, where
 * the row count decides the pages: 60 rows make two, 120 make three. The later tests hand pages to
 * a writer or printer while the report is still generating, and check that this gives what a kept
 * document gives.
 */
#include "ExampleReport.h"
#include "platform/report/report_Devices.h"
#include "platform/report/report_Paint.h"
#include "platform/report/report_Preview.h"
#include "platform/report/report_Xlsx.h"
#include "platform/office/office_Xlsx.h"
#include "platform/rtl/Currency.h"
#include "platform/rtl/Exception.h"
#include <QFile>
#include <optional>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace report;
using reporttest::ExampleReport;

namespace {

// A failure comes back as text in angle brackets instead of stopping the test, so the comparison
// that follows fails and shows what the tool said. The wait ends after 30 seconds.
QString RunTool(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(30000) || p.exitCode() != 0) return QStringLiteral("<failed: %1>").arg(QString::fromUtf8(p.readAllStandardError()));
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Text of each page of a PDF, words joined by single blanks, one line per text line.
QStringList PdfPages(const QString& file) {
    QStringList pages = RunTool("pdftotext", {"-layout", file, "-"}).split(u'\f');
    // pdftotext ends each page with a form feed, so the split leaves one empty piece after the
    // last page. Only that piece is dropped; blank pages in the document still count.
    if (!pages.isEmpty() && pages.back().trimmed().isEmpty()) pages.removeLast();
    for (QString& p : pages) {
        QStringList lines;
        for (const QString& l : p.split(u'\n'))
            if (!l.trimmed().isEmpty()) lines << l.simplified();
        p = lines.join(u'\n');
    }
    return pages;
}

QString PdfInfo(const QString& file, const QString& key) {
    // The colon belongs to the match, so that asking for one key doesn't pick up a longer one that
    // starts the same way. A key that isn't there gives a null string.
    for (const QString& line : RunTool("pdfinfo", {file}).split(u'\n'))
        if (line.startsWith(key + u':')) return line.mid(key.size() + 1).trimmed();
    return {};
}

// The pages a sink receives, copied as they come, with the pass each came in.
struct Received {
    std::vector<Page> pages;
    std::vector<int> passes;
};

// Generates with a sink and records what it is handed. The pass is read inside the callback
// because it is the state of the report at that moment; after Generate it would no longer tell the
// pages apart.
Received Stream(Report& r, Document* returned = nullptr) {
    Received got;
    Document d = r.Generate([&](const Page& p) {
        got.pages.push_back(p);
        got.passes.push_back(r.Pass());
    });
    if (returned) *returned = std::move(d);
    return got;
}

QByteArray ReadAll(const QString& file) {
    QFile f(file);
    // The marker keeps a file that can't be opened from comparing equal to an empty one.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

class ReportDevices : public ::testing::Test {
protected:
    // Made anew for each test and removed with its contents at the end, so tests can reuse file
    // names.
    QTemporaryDir dir;
    QString Path(const QString& name) const { return dir.filePath(name); }
};

} // namespace

TEST_F(ReportDevices, PdfHoldsThePagesTextInOrderAndTheMetadata) {
    ExampleReport ex(150);
    const Document doc = ex.report.Generate();
    ExportPdf(doc, Path("r.pdf"), {"Sales by region", "O.R.V.O class( TrptSales )", "O.R.V.O"});
    const QStringList pages = PdfPages(Path("r.pdf"));
    ASSERT_EQ(pages.size(), doc.PageCount());
    // eastTotal keeps the first region total, the one printed in East's footer. The same figure
    // must already stand in East's header, which shows that the look-ahead worked.
    QString eastTotal, total;
    for (const auto& p : doc.pages)
        for (const auto& c : p.commands) {
            if (c.objectName == "dbcRegionTotal" && eastTotal.isEmpty()) eastTotal = c.text;
            if (c.objectName == "dbcTotal") total = c.text;
        }
    // Amounts are 10.5 times 1 to 7 in turn. 150 rows are 21 full turns of 28, which is 588, plus
    // 1 + 2 + 3 for the last three rows: 594 * 10.5 = 6237.
    ASSERT_EQ(total, "6,237.00");
    for (int i = 0; i < doc.PageCount(); ++i) {
        const QStringList lines = pages[i].split(u'\n');
        if (i == 0) {
            EXPECT_EQ(lines[0], "Sales by region");
            EXPECT_EQ(lines[1], "Customer Amount");
            EXPECT_EQ(lines[2], "East " + eastTotal);   // look-ahead total beside the group name
            EXPECT_EQ(lines[3], "Customer 0001 10.50");
        } else {
            EXPECT_EQ(lines[0], "Customer Amount");
        }
        // The stamp and the page number are separate components with the same top, so pdftotext
        // gives them as one line, the last on each page.
        EXPECT_EQ(lines.back(), QStringLiteral("2024/03/05 14:07:09 Page %1 of %2").arg(i + 1).arg(doc.PageCount()));
    }
    EXPECT_TRUE(pages.back().contains("Total: 6,237.00"));
    EXPECT_EQ(PdfInfo(Path("r.pdf"), "Title"), "Sales by region");
    EXPECT_EQ(PdfInfo(Path("r.pdf"), "Creator"), "O.R.V.O");
    EXPECT_EQ(PdfInfo(Path("r.pdf"), "Pages"), QString::number(doc.PageCount()));
    // A4 is 210 by 297 mm, which is 595 by 842 points after rounding.
    EXPECT_EQ(PdfInfo(Path("r.pdf"), "Page size"), "595 x 842 pts (A4)");
    // The -meta option prints the XMP packet, where the author stands as a list item.
    const QString meta = RunTool("pdfinfo", {"-meta", Path("r.pdf")});
    EXPECT_TRUE(meta.contains("<rdf:li>O.R.V.O class( TrptSales )</rdf:li>")) << meta.toStdString();
    EXPECT_THROW(ExportPdf(doc, Path("missing/dir/r.pdf"), {}), rtl::EStreamError);
}

// Checks a PDF in two ways: rich text must come back as text, and the chart must leave marks
// without being stored as a picture. pdfimages -list prints two heading lines even when it finds
// no image, hence the expected count of 2.
TEST_F(ReportDevices, PdfDrawsRichTextImagesAndChartsAsVectors) {
    Report r;
    r.Detail().height = 80;
    auto& rt = r.Detail().Add<RichText>("rt");
    rt.SetBounds(0, 0, 100, 10);
    rt.SetHtml("<p>Rich <b>bold</b> text</p>");
    auto& chart = r.Detail().Add<Chart>("chart");
    chart.SetBounds(0, 15, 120, 60);
    chart.OnBuild = [](ChartSpec& c) {
        c.title = "Calls per type";
        c.series.push_back({ChartSeriesKind::Pie, "Calls", {}, {{"Voice", 3}, {"Data", 1}}});
    };
    ExportPdf(r.Generate(), Path("v.pdf"), {});
    const QString text = PdfPages(Path("v.pdf")).value(0);
    EXPECT_TRUE(text.contains("Rich bold text")) << text.toStdString();
    // The chart is vector drawing: no raster image in the file, ink inside its rectangle.
    EXPECT_EQ(RunTool("pdfimages", {"-list", Path("v.pdf")}).split(u'\n', Qt::SkipEmptyParts).size(), 2);
    RunTool("pdftoppm", {"-r", "25.4", "-png", "-singlefile", Path("v.pdf"), Path("v")});   // 1 px per mm
    const QImage img(Path("v.png"));
    ASSERT_FALSE(img.isNull());
    int ink = 0;
    // One pixel is one millimetre here. The chart starts 15 mm down the band and measures 120 by
    // 60; 10 and 13 are where the band begins on the sheet, so the loops cover y from 25 to 84 and
    // x from 13 to 132.
    for (int y = 10 + 15; y < 10 + 75; ++y)
        for (int x = 13; x < 13 + 120; ++x) ink += img.pixelColor(x, y) != Qt::white;
    // The limit is low on purpose: it tells a drawn chart from an empty rectangle without
    // depending on fonts or line widths.
    EXPECT_GT(ink, 100);
}

// In the expected bytes a tab follows each text, the last on a line included, and texts with the
// same top share a line. The second line therefore ends in two tabs, one after "next line" and one
// after the empty label.
TEST_F(ReportDevices, TextDeviceWritesTabsAndCrLf) {
    Report r;
    r.Detail().height = 10;
    auto& a = r.Detail().Add<Label>("a");
    a.caption = "Name";
    auto& b = r.Detail().Add<Label>("b");
    b.caption = "Value";
    b.left = 50;
    auto& c = r.Detail().Add<Label>("c");
    c.caption = "next line";
    c.top = 5;
    auto& empty = r.Detail().Add<Label>("empty");
    empty.top = 5;
    empty.left = 80;   // an empty text keeps its tab (columns stay aligned)
    Document d = r.Generate();
    // The page is doubled to show how pages are joined: the second follows directly, with no form
    // feed or blank line between.
    d.pages.push_back(d.pages[0]);
    EXPECT_EQ(ExportText(d), QByteArray("Name\tValue\t\r\nnext line\t\t\r\nName\tValue\t\r\nnext line\t\t\r\n"));
    ExportTextFile(d, Path("r.txt"));
    QFile f(Path("r.txt"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), ExportText(d));
}

// Adds an image and a chart to the example, so that the archive has to carry more than text, and
// expects the loaded document to equal the saved one.
TEST_F(ReportDevices, ArchiveReopensTheSamePages) {
    ExampleReport ex(60);
    QImage logo(40, 20, QImage::Format_RGB32);
    logo.fill(Qt::blue);
    auto& img = ex.report.Title().Add<Image>("logo");
    img.image = logo;
    img.SetBounds(150, 0, 20, 10);
    img.stretch = true;
    auto& chart = ex.report.Summary().Add<Chart>("chart");
    chart.SetBounds(0, 6, 60, 30);
    // The chart reaches from 6 to 36 mm in the summary band, which the example makes only 6 mm
    // high.
    ex.report.Summary().height = 40;
    const Document doc = ex.report.Generate();
    doc.SaveToFile(Path("r.raf"));
    const Document back = Document::LoadFromFile(Path("r.raf"));
    EXPECT_TRUE(back == doc);
    ASSERT_EQ(back.PageCount(), doc.PageCount());
    for (int i = 0; i < doc.PageCount(); ++i) EXPECT_EQ(back.PageTexts(i), doc.PageTexts(i));
    EXPECT_EQ(ExportText(back), ExportText(doc));
    // The two failures differ in type: a file with the wrong contents gives a stream error, a file
    // that isn't there gives the file-not-found exception.
    QFile junk(Path("junk.raf"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not an archive");
    junk.close();
    EXPECT_THROW(Document::LoadFromFile(Path("junk.raf")), rtl::EStreamError);
    EXPECT_THROW(Document::LoadFromFile(Path("none.raf")), rtl::EFileNotFoundException);
}

TEST_F(ReportDevices, XlsxDataFormHasAHeaderAndOneTypedRowPerRecord) {
    auto data = std::make_unique<MemoryPipeline>(QStringList{"Name", "Qty", "Price", "When"});
    // A raw Currency counts ten-thousandths, so 12500 is 1.25, the value expected in the sheet
    // below.
    data->AddRow({"pen", 3, QVariant::fromValue(rtl::Currency::FromRaw(12500)), QVariant::fromValue(rtl::EncodeDate(2024, 1, 31))});
    // The empty QVariant stands for a null date, whose cell must be left out of the sheet and not
    // written as zero or as empty text.
    data->AddRow({"ink", 1, QVariant::fromValue(rtl::Currency(2)), QVariant()});
    Report r;
    r.SetPipeline(data.get());
    int x = 0;
    for (const char* f : {"Name", "Qty", "Price", "When"}) {
        auto& t = r.Detail().Add<DataText>(QString("dbt") + f);
        t.fieldName = f;
        // The left edges rise in steps of 30, and the sheet's columns are expected in that order.
        t.left = x;
        x += 30;
    }
    r.Detail().BeforePrint = [&](Band&) {};
    ExportXlsxData(r.Generate(), Path("d.xlsx"));
    const office::XlsxSheet s = office::ReadXlsxFirstSheet(Path("d.xlsx"));
    ASSERT_EQ(s.RowCount, 3);
    EXPECT_EQ(s.Value(0, 0).toString(), "Name");
    EXPECT_EQ(s.Value(0, 3).toString(), "When");
    EXPECT_EQ(s.Value(1, 0).toString(), "pen");
    EXPECT_EQ(s.Value(1, 1).toDouble(), 3.0);
    EXPECT_EQ(s.Value(1, 2).toDouble(), 1.25);
    EXPECT_EQ(s.Value(1, 3).toDouble(), rtl::EncodeDate(2024, 1, 31).Value);
    // A date in a spreadsheet is a plain number that only its format marks as a date, so the value
    // and the format are checked separately.
    EXPECT_TRUE(s.IsDate(1, 3));
    EXPECT_EQ(s.Value(2, 2).toDouble(), 2.0);
    EXPECT_FALSE(s.Value(2, 3).isValid());
}

// A footer that stands for detail rows kept off the page is a row of the data
// form too, its cells under the columns of their left edges, whether it comes
// first (a report of nothing but such rows is not empty) or after details.
TEST_F(ReportDevices, XlsxDataFormKeepsTheTotalRowsThatStandForHiddenDetails) {
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, int>> rows; // kind, cents
        QStringList sheet;                             // header, then rows, cells joined by "|"
    };
    const Case cases[] = {
        {"only hidden rows", {{"data", 110}, {"data", 220}}, {"lblTotal|Charge", "Total|3.3"}},
        {"shown, then hidden", {{"voice", 150}, {"data", 200}, {"data", 25}}, {"Kind|ppvTag|Charge", "voice|v1|1.5", "Total||2.25"}},
        {"hidden, then shown", {{"data", 200}, {"voice", 75}}, {"Kind|ppvTag|Charge", "Total||2", "voice|v1|0.75"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto data = std::make_unique<MemoryPipeline>(QStringList{"Kind", "Charge"});
        // Cents times 100 gives the raw Currency: 110 becomes 11000, which is 1.1. In the first
        // case 1.1 and 2.2 add up to the expected 3.3.
        for (const auto& [kind, cents] : c.rows)
            data->AddRow({QString::fromLatin1(kind), QVariant::fromValue(rtl::Currency::FromRaw(cents * 100))});
        Report r;
        r.SetPipeline(data.get());
        auto& kind = r.Detail().Add<DataText>(QStringLiteral("dbtKind"));
        kind.fieldName = QStringLiteral("Kind");
        // A label in the detail is printed but gives no data column, so its caption is missing
        // from the expected sheets. A label in a footer marked dataRow does give a cell, which is
        // where "Total" comes from.
        auto& label = r.Detail().Add<Label>(QStringLiteral("lblNote"));
        label.caption = QStringLiteral("printed, not data");
        label.left = 20;
        auto& tag = r.Detail().Add<Variable>(QStringLiteral("ppvTag"));
        tag.left = 30;
        tag.initialValue = QStringLiteral("v1");
        auto& charge = r.Detail().Add<DataText>(QStringLiteral("dbtCharge"));
        charge.fieldName = QStringLiteral("Charge");
        charge.left = 60;
        // As an itemised bill does: the detail notes the kind it is at, the footer prints for data.
        QString current;
        // Runs before each detail prints, also for rows it then hides. A group's footer comes
        // after its last detail, so current still holds that group's kind when the footer's own
        // hook reads it.
        r.Detail().BeforePrint = [&](Band& b) {
            current = data->Value(QStringLiteral("Kind")).toString();
            b.visible = current != QLatin1String("data");
        };
        Group& g = r.AddGroup(QStringLiteral("grpKind"));
        g.breakField = QStringLiteral("Kind");
        g.Footer().height = 5;
        // This is what makes the footer a row of the data form. Its cells go under the detail
        // columns with the same left edge, 0 and 60; nothing stands at 30, so ppvTag stays empty,
        // as in "Total||2.25".
        g.Footer().dataRow = true;
        g.Footer().BeforePrint = [&](Band& b) { b.visible = current == QLatin1String("data"); };
        auto& caption = g.Footer().Add<Label>(QStringLiteral("lblTotal"));
        caption.caption = QStringLiteral("Total");
        auto& sum = g.Footer().Add<Calc>(QStringLiteral("dbcCharge"));
        sum.fieldName = QStringLiteral("Charge");
        // Starts the sum again for each kind, so in the second case the total is 2.00 + 0.25 and
        // leaves out the 1.50 of voice.
        sum.resetGroup = &g;
        sum.left = 60;
        // The hooks hold references to current and data, so the report has to be generated before
        // this turn of the loop ends.
        ExportXlsxData(r.Generate(), Path("t.xlsx"));
        const office::XlsxSheet s = office::ReadXlsxFirstSheet(Path("t.xlsx"));
        QStringList sheet;
        for (int row = 0; row < s.RowCount; ++row) {
            QStringList cells;
            for (int col = 0; col < s.ColCount; ++col)
                cells << s.Value(row, col).toString();
            sheet << cells.join(QLatin1Char('|'));
        }
        EXPECT_EQ(sheet, c.sheet);
    }
}

// A cell's number format: the spreadsheet's built-in codes by their ids, the workbook's own by theirs.
static QString NumberFormatOf(const office::XlsxSheet& Sheet, int Row, int Col) {
    static const QHash<int, QString> builtIn{{1, QStringLiteral("0")}, {2, QStringLiteral("0.00")}, {3, QStringLiteral("#,##0")},
                                             {4, QStringLiteral("#,##0.00")}};
    const int id = Sheet.NumFmtId(Row, Col);
    return builtIn.contains(id) ? builtIn.value(id) : Sheet.NumFmtCodes.value(id);
}

TEST_F(ReportDevices, XlsxReportFormPlacesPrintedTextsOnAGrid) {
    // With four rows each region has exactly one, since i * 4 / 4 is i. The sheet then begins with
    // title, column headings, East and its first customer on rows 0 to 3.
    ExampleReport ex(4);
    const Document doc = ex.report.Generate();
    ExportXlsxReport(doc, Path("r.xlsx"));
    const office::XlsxSheet s = office::ReadXlsxFirstSheet(Path("r.xlsx"));
    // Columns: left edges 0 (title, region, stamp), 10 (customer), 120 (amount), 150 (page).
    EXPECT_EQ(s.Value(0, 0).toString(), "Sales by region");
    // The heading and the customer names share the left edge 10 and so the same column, although
    // they are in different bands.
    EXPECT_EQ(s.Value(1, 1).toString(), "Customer");
    EXPECT_EQ(s.Value(1, 2).toString(), "Amount");
    EXPECT_EQ(s.Value(2, 0).toString(), "East");
    EXPECT_EQ(s.Value(3, 1).toString(), "Customer 0001");
    // An amount is a number cell shown as it printed, so that the sheet adds it up.
    EXPECT_EQ(s.Value(3, 2).typeId(), QMetaType::Double);
    EXPECT_DOUBLE_EQ(s.Value(3, 2).toDouble(), 10.5);
    EXPECT_EQ(NumberFormatOf(s, 3, 2), "0.00");
    EXPECT_EQ(s.Value(s.RowCount - 1, 3).toString(), "Page 1 of 1");
}

// Each case is a printed text with the number and the format expected for it; no number means that
// the cell must keep the text unchanged. The text cases include digits with leading zeros, long
// digit strings, a date, a time and a percentage.
TEST_F(ReportDevices, XlsxReportFormKeepsOnlyPrintedAmountsAndCountsAsNumbers) {
    const struct {
        const char* Printed;
        std::optional<double> Number;
        const char* Format;
    } cases[] = {{"1,396.00", 1396.0, "#,##0.00"}, {"-0.50", -0.5, "0.00"}, {"17", 17.0, "0"}, {"2.9150", 2.915, "0.0000"},
                 {"12,345", 12345.0, "#,##0"},      {"000003699", {}, ""},  {"0823334444", {}, ""},  {"27821234567", {}, ""},
                 {"2026/11/01", {}, ""},            {"1:40", {}, ""},       {"SMP001", {}, ""},      {"17 %", {}, ""}};
    Report r;
    // Each label gets 6 mm, so no two tops round to the same row and case i ends up on sheet row
    // i.
    r.Title().height = 6.0 * std::size(cases);
    for (size_t i = 0; i < std::size(cases); ++i) {
        auto& l = r.Title().Add<Label>(QStringLiteral("lbl%1").arg(i));
        l.caption = QString::fromLatin1(cases[i].Printed);
        l.SetBounds(0, 6.0 * double(i), 60, 5);
    }
    ExportXlsxReport(r.Generate(), Path("n.xlsx"));
    const office::XlsxSheet s = office::ReadXlsxFirstSheet(Path("n.xlsx"));
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].Printed);
        const QVariant v = s.Value(int(i), 0);
        if (cases[i].Number) {
            EXPECT_EQ(v.typeId(), QMetaType::Double);
            // The cell must hold the number itself; that it still looks as printed, with the same
            // decimals and commas, is the business of the format checked next.
            EXPECT_DOUBLE_EQ(v.toDouble(), *cases[i].Number);
            EXPECT_EQ(NumberFormatOf(s, int(i), 0), QString::fromLatin1(cases[i].Format));
        } else {
            EXPECT_EQ(v.toString(), QString::fromLatin1(cases[i].Printed));
        }
    }
}

TEST_F(ReportDevices, PrinterStacksReportsIntoOneJobWithBlankPagesAfterOddCounts) {
    ExampleReport three(120), two(60);
    const Document a = three.report.Generate(), b = two.report.Generate();
    // The page counts are asserted first because the test needs one odd and one even document:
    // only the odd one may get a blank page.
    ASSERT_EQ(a.PageCount(), 3);
    ASSERT_EQ(b.PageCount(), 2);
    PrinterDevice dev;
    dev.SetOutputFileName(Path("job.pdf"));
    dev.SetCopies(2);
    dev.SetDuplex(QPrinter::DuplexLongSide);
    dev.blankPageAfterOddCount = true;
    dev.StartJob("Batch job 1 - 2");
    dev.PrintDocument(a);
    dev.PrintDocument(b);
    // Three pages, one blank and two more make six. The two copies set above don't enter into this
    // count.
    EXPECT_EQ(dev.PagesPrinted(), 6);
    dev.EndJob();
    EXPECT_EQ(dev.Printer().copyCount(), 2);
    EXPECT_EQ(PdfInfo(Path("job.pdf"), "Pages"), "6");
    const QStringList pages = PdfPages(Path("job.pdf"));
    ASSERT_EQ(pages.size(), 6);   // pdftotext keeps the empty page
    EXPECT_TRUE(pages[3].isEmpty());
    // Index 3 is the blank page, so the second report starts at index 4, the fifth page, which is
    // a front side when printing on both sides.
    EXPECT_TRUE(pages[4].startsWith("Sales by region"));

    // An aborted job leaves no document behind.
    PrinterDevice aborted;
    aborted.SetOutputFileName(Path("aborted.pdf"));
    aborted.StartJob("x");
    aborted.PrintDocument(a);
    aborted.Abort();
    EXPECT_FALSE(aborted.JobActive());
    EXPECT_FALSE(QFile::exists(Path("aborted.pdf")));
}

// Takes one report through the preview and then the printer: page moves, zoom steps, a cancelled
// run and a job of its own. The steps build on each other, so page and zoom carry over from one
// check to the next.
TEST_F(ReportDevices, ExampleReportPreviewsOffscreenAndPrintsToAPdfPrinter) {
    ExampleReport ex(120);
    PreviewWidget preview;
    preview.resize(800, 600);
    preview.show();
    ASSERT_TRUE(preview.Generate(ex.report));
    ASSERT_EQ(preview.PageCount(), 3);
    EXPECT_EQ(preview.CurrentPage(), 1);
    preview.NextPage();
    preview.NextPage();
    // Two moves reach page 3 of 3; this third one has nowhere to go and must leave the page as it
    // is.
    preview.NextPage();
    EXPECT_EQ(preview.CurrentPage(), 3);
    preview.PriorPage();
    EXPECT_EQ(preview.CurrentPage(), 2);
    // A page number past the end goes to the last page.
    preview.GotoPage(99);
    EXPECT_EQ(preview.CurrentPage(), 3);
    preview.FirstPage();
    EXPECT_EQ(preview.CurrentPage(), 1);

    preview.Zoom100Percent();
    EXPECT_EQ(preview.ZoomPercent(), 100);
    preview.ZoomIn();
    EXPECT_EQ(preview.ZoomPercent(), 110);
    preview.SetZoomPercentage(25);
    preview.ZoomOut();
    EXPECT_EQ(preview.ZoomPercent(), 20);   // 25 rounds to 20 (half to even), and 20 is the floor
    preview.SetZoomPercentage(5);
    EXPECT_EQ(preview.ZoomPercent(), 20);
    preview.ZoomWholePage();
    const QImage whole = preview.RenderCurrentPage();
    EXPECT_LE(whole.height(), 600);
    preview.ZoomPageWidth();
    // At page width the sheet may be taller than the window, so its image comes out wider than the
    // one that had to fit whole.
    EXPECT_GT(preview.RenderCurrentPage().width(), whole.width());
    const QImage img = preview.RenderCurrentPage();
    bool inked = false;
    // Every second pixel in both directions is enough to find text, and the search stops at the
    // first one that isn't white.
    for (int y = 0; y < img.height() && !inked; y += 2)
        for (int x = 0; x < img.width() && !inked; x += 2) inked = img.pixelColor(x, y) != Qt::white;
    EXPECT_TRUE(inked);

    // Cancelling while generating leaves an empty preview.
    ex.report.OnStartPage = [&](Report& r) { if (r.PageNo() == 2) preview.CancelGenerating(); };
    // The cancel comes from the page hook while Generate is still running, so Generate itself
    // reports it by returning false.
    EXPECT_FALSE(preview.Generate(ex.report));
    EXPECT_EQ(preview.PageCount(), 0);
    // The same report is generated again for the printer below, and the hook would run there too.
    ex.report.OnStartPage = nullptr;

    PrinterDevice printer;
    printer.SetOutputFileName(Path("printed.pdf"));
    // No StartJob comes first: PrintDocument without an open job has to begin and end one by
    // itself, or the file would not be complete when pdfinfo reads it.
    printer.PrintDocument(ex.report.Generate());
    EXPECT_EQ(PdfInfo(Path("printed.pdf"), "Pages"), "3");
    EXPECT_EQ(PdfPages(Path("printed.pdf")).value(2).split(u'\n').back(), "2024/03/05 14:07:09 Page 3 of 3");
}

TEST_F(ReportDevices, ThePreviewDrawsTextAtTheZoomOfItsPage) {
    // A text as wide as its box at 100 %: at 200 % and at the page width it keeps its share of the sheet.
    Page page;
    DrawCommand text;
    text.rect = QRectF(10, 10, 150, 12);
    text.text = QStringLiteral("MMMMMMMMMMMM");
    text.font.sizePt = 24;
    page.commands.push_back(text);
    Document doc;
    doc.pages.push_back(page);
    PreviewWidget preview;
    preview.resize(1400, 900);
    preview.SetDocument(doc);
    // The share of the sheet's width the ink takes.
    const auto inkShare = [&preview] {
        const QImage img = preview.RenderCurrentPage();
        // The starting values are crossed over, so a page without ink ends with right less than
        // left and gives a share of zero.
        int left = img.width(), right = -1;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if (qGray(img.pixel(x, y)) < 128) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
        // Both edge pixels belong to the ink, hence the + 1. Dividing by the image width makes the
        // figure comparable between zooms.
        return right < left ? 0.0 : double(right - left + 1) / img.width();
    };
    preview.Zoom100Percent();
    const double atHundred = inkShare();
    // Without this check a preview that draws nothing would pass, since zero equals zero at each
    // zoom.
    ASSERT_GT(atHundred, 0.2);
    for (const int percent : {200, 50}) {
        preview.SetZoomPercentage(percent);
        // Two hundredths of the sheet's width are allowed for rounding to whole pixels; text left
        // at the size for 100 % would take about half the share at 200 %.
        EXPECT_NEAR(inkShare(), atHundred, 0.02) << percent;
    }
    preview.show();
    preview.ZoomPageWidth();
    // Makes sure that the wide window really led to a zoom other than the 100 % already measured.
    ASSERT_GT(preview.ZoomPercent(), 100);
    EXPECT_NEAR(inkShare(), atHundred, 0.02) << preview.ZoomPercent();
}

TEST_F(ReportDevices, StreamedPagesAreThoseOfTheKeptDocumentFromThePrintedPassOnly) {
    // Page n of m, look-ahead group totals, keep-together groups and a
    // sub-report on a page of its own after each region come out the same
    // when the first pass keeps only counts.
    struct Case { int rows; bool twoPass; bool keepTogether; bool pageAfterRegion; } cases[] = {
        {0, true, false, false},   {1, true, false, false},  {12, true, false, false}, {150, true, false, false},
        {150, false, false, false}, {150, true, true, false}, {400, true, true, false}, {150, true, false, true}};
    // Each case generates the same report twice, first into a kept document and then into a sink,
    // and compares page by page. This also requires that a second run starts afresh, with sums and
    // page numbers not carried over.
    for (const auto& c : cases) {
        ExampleReport ex(c.rows);
        ex.report.twoPass = c.twoPass;
        for (const auto& g : ex.report.Groups()) g->keepTogether = c.keepTogether;
        if (c.pageAfterRegion) {
            // The sub-report sits in the region's footer and asks for a new page, so each region
            // adds a page that the count in "Page n of m" has to include.
            auto& sub = ex.report.Groups().front()->Footer().Add<SubReport>("srAfterRegion");
            sub.newPage = true;
            sub.Child().Detail().height = 1;
        }
        const Document kept = ex.report.Generate();
        const int keptCount = ex.report.PageCount();
        Document returned;
        const Received got = Stream(ex.report, &returned);
        SCOPED_TRACE(testing::Message() << c.rows << " rows, two-pass " << c.twoPass << ", keep together " << c.keepTogether
                                        << ", page after region " << c.pageAfterRegion);
        ASSERT_EQ(got.pages.size(), kept.pages.size());
        for (size_t i = 0; i < kept.pages.size(); ++i) EXPECT_TRUE(got.pages[i] == kept.pages[i]) << "page " << i + 1;
        // The sink must get pages from the printing pass only: pass 2 with two passes, pass 1 with
        // one. A page handed over during the counting pass would show up here, and in the page
        // count above.
        EXPECT_EQ(std::count(got.passes.begin(), got.passes.end(), c.twoPass ? 2 : 1), int(got.passes.size()));
        EXPECT_EQ(ex.report.PageCount(), keptCount);
        // When a sink takes the pages, the returned document keeps the title but neither pages nor
        // data rows, so a long report isn't held in memory twice.
        EXPECT_TRUE(returned.pages.empty());
        EXPECT_TRUE(returned.dataRows.empty());
        EXPECT_EQ(returned.title, "Sales by region");
        // Shows that the empty dataRows above mean something: a kept document does have data rows
        // whenever the pipeline had any.
        EXPECT_FALSE(kept.dataRows.empty() && c.rows > 0);
    }
}

// Writes the same report once from a kept document and once page by page, then compares text,
// title and page count. The text is compared and not the bytes, because PDF files may differ in
// things like creation times.
TEST_F(ReportDevices, APdfWrittenPageByPageEqualsTheOneOfTheDocumentAndTakesTheLastTitle) {
    ExampleReport ex(150);
    const Document kept = ex.report.Generate();
    ExportPdf(kept, Path("kept.pdf"), {"Sales by region", "author", "O.R.V.O"});
    {
        // Opened with a title that must not survive: the callback replaces it before the first
        // Add, and pdfinfo has to show the later one.
        PdfPageWriter pdf(Path("streamed.pdf"), {"first title", "author", "O.R.V.O"});
        ex.report.Generate([&](const Page& p) {
            pdf.Settings().title = "Sales by region";   // until the first page is out
            pdf.Add(p);
        });
        EXPECT_EQ(pdf.PageCount(), kept.PageCount());
        // Completes the file. The tools below can read it only after this.
        pdf.Finish();
    }
    EXPECT_EQ(RunTool("pdftotext", {"-layout", Path("streamed.pdf"), "-"}), RunTool("pdftotext", {"-layout", Path("kept.pdf"), "-"}));
    EXPECT_EQ(PdfInfo(Path("streamed.pdf"), "Title"), "Sales by region");
    EXPECT_EQ(PdfInfo(Path("streamed.pdf"), "Pages"), QString::number(kept.PageCount()));
}

TEST_F(ReportDevices, AnUnfinishedOrCancelledOutputLeavesNoFile) {
    // A report cancelled on its second printed page: the PDF and the text file
    // written so far go; a PDF finished without pages is one blank sheet.
    ExampleReport ex(150);
    // The last pass is asked for because the first pass also reaches page 2, and a cancel there
    // would come before the sink had received a page.
    ex.report.OnStartPage = [](Report& r) {
        if (r.IsLastPass() && r.PageNo() == 2) r.Cancel();
    };
    {
        PdfPageWriter pdf(Path("cancelled.pdf"), {});
        // The cancel leaves Generate as EAbort after one page was added. The writer then goes out
        // of scope without Finish, and that is when its partial file has to disappear.
        EXPECT_THROW(ex.report.Generate([&](const Page& p) { pdf.Add(p); }), rtl::EAbort);
        EXPECT_EQ(pdf.PageCount(), 1);
    }
    EXPECT_FALSE(QFile::exists(Path("cancelled.pdf")));
    {
        TextPageWriter text(Path("cancelled.txt"));
        EXPECT_THROW(ex.report.Generate([&](const Page& p) { text.Add(p); }), rtl::EAbort);
    }
    EXPECT_FALSE(QFile::exists(Path("cancelled.txt")));
    {
        PdfPageWriter empty(Path("empty.pdf"), {});
        // Finish without Add must still leave a readable PDF, which has at least one page.
        empty.Finish();
    }
    EXPECT_EQ(PdfInfo(Path("empty.pdf"), "Pages"), "1");
    // Written out as try and catch because the message is checked as well as the type: it has to
    // begin with the path that could not be created.
    try {
        PdfPageWriter bad(Path("missing/dir/r.pdf"), {});
        // Reached only if the constructor did not throw, which is where the error is expected,
        // before a page is added.
        ADD_FAILURE() << "no error";
    } catch (const rtl::EStreamError& e) {
        EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Cannot create file \"%1\"").arg(Path("missing/dir/r.pdf")))) << e.Message().toStdString();
    }
    EXPECT_THROW(TextPageWriter(Path("missing/dir/r.txt")), rtl::EStreamError);
}

// Compares the file written page by page with the text of the whole document in memory, for a
// report without rows, a short one and one long enough to be written in several pieces.
TEST_F(ReportDevices, TheTextDeviceWrittenInPiecesIsTheWholeDocumentsText) {
    // 4,000 rows make more text than one piece of the writer.
    for (int rows : {0, 12, 4000}) {
        ExampleReport ex(rows);
        const QByteArray whole = ExportText(ex.report.Generate());
        TextPageWriter text(Path("r.txt"));
        ex.report.Generate([&](const Page& p) { text.Add(p); });
        // Must come before the file is read back, as the last piece may still be waiting in the
        // writer.
        text.Finish();
        EXPECT_EQ(ReadAll(Path("r.txt")), whole) << rows;
    }
}

// Keeps to the order the printer needs: StartJob, then BeginDocument, the pages and EndDocument
// for each report, then EndJob. The number of pages isn't given in advance, so whether a blank
// page is due can be told only when a document ends.
TEST_F(ReportDevices, APrinterTakesPagesAsTheyComeWithTheBlankPageAfterAnOddCount) {
    ExampleReport three(120), two(60);
    PrinterDevice dev;
    dev.SetOutputFileName(Path("job.pdf"));
    dev.blankPageAfterOddCount = true;
    dev.StartJob("Batch job");
    for (Report* r : {&three.report, &two.report}) {
        dev.BeginDocument(r->title);
        r->Generate([&](const Page& p) { dev.PrintPage(p); });
        dev.EndDocument();
    }
    // As with whole documents: three pages, a blank one and two more.
    EXPECT_EQ(dev.PagesPrinted(), 6);
    dev.EndJob();
    EXPECT_EQ(PdfInfo(Path("job.pdf"), "Pages"), "6");
    // A document with no job open prints as a job of its own.
    PrinterDevice own;
    own.SetOutputFileName(Path("own.pdf"));
    own.BeginDocument("Own job");
    two.report.Generate([&](const Page& p) { own.PrintPage(p); });
    // BeginDocument opened the job here, so EndDocument has to close it too; the file is read
    // without a call to EndJob.
    own.EndDocument();
    EXPECT_FALSE(own.JobActive());
    EXPECT_EQ(PdfInfo(Path("own.pdf"), "Pages"), "2");
}
