// A 500-page report to PDF through the report base's Print (destination file,
// format PDF: render, fresh temporary name, PDF with its settings, audit entry),
// paired with plain code drawing the same pages from the same loaded rows
// straight onto QPdfWriter. Then the peak memory of one print of 500, 2,000
// and 10,000 pages, each in a process of its own, and the growth per page.
//
//   cmake -S . -B build-rel -G Ninja -DCMAKE_BUILD_TYPE=Release
//   cmake --build build-rel --target bench_reporting && QT_QPA_PLATFORM=offscreen build-rel/bench/bench_reporting
#include "bench/un_DirectPdf.h"
#include "bench/un_Paired.h"
#include "reporting/tests/ReportFixture.h"
#include "customers/un_CustomersInit.h"
#include "core/domain/un_DomainObjectFactory.h"
#include "core/system/un_Paths.h"
#include "database/BackOfficeDatabase.h"
#include "parties/un_PartiesInit.h"
#include "platform/data/DataSet.h"
#include "shell/users/un_ShellUsersInit.h"
#include "tasks_comms/un_TasksCommsInit.h"
#include "testing/FreshDatabase.h"

#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>

namespace {

// Detail lines of 5 mm: 51 on the first page (title), 53 on the others.
int RowsFor(int Pages) { return 53 * Pages - 2; }

struct Session {
    QTemporaryDir Root;
    rtl::TSeamToken FRootToken; // after the folder: goes before it
    std::unique_ptr<orvotest::ScopedFreshDatabase> Db;
    Session()
    {
        RegisterBackOfficeDatabase();
        rpttest::RegisterFixtureProcedure();
        TOrvoDomainObjectFactory::RegisterCoreDomainClasses();
        RegisterShellUserDomainClasses();
        RegisterPartiesDomainClasses();
        RegisterTasksCommsDomainClasses();
        RegisterCustomersDomainClasses();
        FRootToken = TOrvoPaths::SetRootForTests(Root.path());
        Db = std::make_unique<orvotest::ScopedFreshDatabase>();
    }
};

Session& TheSession()
{
    static Session* s = new Session();
    return *s;
}

std::unique_ptr<rpttest::TrptFixture> NewPdfReport(int Pages)
{
    std::unique_ptr<rpttest::TrptFixture> r(TfmBasic::Create<rpttest::TrptFixture>());
    r->Dm().Rows = RowsFor(Pages);
    r->Destination = TOrvoReportDestination::rdFile;
    r->fileFormat = TOrvoReportFileFormat::ffPDF;
    return r;
}

// The fixture's pages drawn by hand: title, headings, 5 mm lines, the footer
// note and "Page N of M" (the count known from the row count); the page count.
int DirectFixturePdf(db::DataSet& Rows, const QString& File, bench::DrawMode Mode, std::vector<bench::DirectText>* Drawn = nullptr)
{
    static const QFont title = report::MakeFont({QStringLiteral("Arial"), 14, true});
    static const QFont plain = report::MakeFont({});
    static const QFont bold = report::MakeFont({QStringLiteral("Arial"), 10, true});
    static const QFont brand = report::MakeFont({QStringLiteral("Helvetica LT Std"), 7, true});
    const int rows = Rows.RecordCount();
    const int pages = rows <= 51 ? 1 : 1 + (rows - 51 + 52) / 53;
    bench::DirectPdf pdf(File, QStringLiteral("Fixture Report"), Mode, Drawn);
    constexpr double left = 12.7, footerTop = 297 - 10 - 2.91, bottom = footerTop;
    int page = 1;
    double y = 10;
    auto headings = [&] {
        pdf.Font(bold);
        pdf.Text(left, y, 50, 5, QStringLiteral("RowNo"));
        pdf.Text(left + 60, y, 50, 5, QStringLiteral("Customer"));
        pdf.Text(left + 120, y, 50, 5, QStringLiteral("Amount"));
        y += 6;
    };
    auto footer = [&] {
        pdf.Font(brand);
        // The page number's box is as wide as its text and ends where the sheet's print area ends.
        const QString number = QStringLiteral("Page %1 of %2").arg(page).arg(pages);
        const double w = pdf.ExtentMm(number);
        pdf.Text(left + 170.572 + 12.785 - w, footerTop, w, 2.91, number, Qt::AlignRight | Qt::AlignBottom);
        pdf.Text(left, footerTop, 166.952, 2.91, QStringLiteral("Fixture Report"), Qt::AlignLeft | Qt::AlignBottom);
    };
    pdf.Font(title);
    pdf.Text(left, y, 184.6, 8, QStringLiteral("Fixture Report"));
    y += 10;
    headings();
    db::Field& no = Rows.FieldByName(QStringLiteral("RowNo"));
    db::Field& customer = Rows.FieldByName(QStringLiteral("Customer"));
    db::Field& amount = Rows.FieldByName(QStringLiteral("Amount"));
    for (Rows.First(); !Rows.Eof(); Rows.Next()) {
        if (y + 5 > bottom + 1e-6) {
            footer();
            pdf.NewPage();
            ++page;
            y = 10;
            headings();
        }
        pdf.Font(plain);
        pdf.Text(left, y, 50, 4.5, QString::number(no.AsInteger()));
        pdf.Text(left + 60, y, 50, 4.5, customer.AsString());
        pdf.Text(left + 120, y, 50, 4.5, bench::Amount2(std::llround(amount.AsFloat() * 100)));
        y += 5;
    }
    footer();
    return page;
}

// Print against drawing the same pages directly in Mode, once checked to draw
// the report's texts in the report's boxes.
void PairPrint(benchmark::State& state, const std::string& Label, bench::DrawMode Mode)
{
    Session& s = TheSession();
    auto r = NewPdfReport(bench::Size(500, 5));
    r->Print();   // loads the rows and prepares the layout once
    QFile::remove(r->FileName);
    const int pages = r->GetPageCount();
    if (!bench::DrawsAsPrinted(state, Label, *r, QStringLiteral("Fixture Report.pdf"), s.Root.filePath(QStringLiteral("check.pdf")),
                               [&](const QString& file, std::vector<bench::DirectText>* drawn) {
                                   DirectFixturePdf(*r->DataInterface().ViewDataset(), file, bench::DrawMode::GlyphRuns, drawn);
                               }))
        return;
    int n = 0, directPages = 0;
    // Each side writes a new file and times only its own work; the file is removed afterwards.
    auto timed = [](auto&& work) {
        const auto t0 = std::chrono::steady_clock::now();
        work();
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    };
    bench::RunPaired(
        state, Label,
        [&] {
            r->FileName = QStringLiteral("Fixture Report.pdf");
            const double t = timed([&] { r->Print(); });
            QFile::remove(r->FileName);
            return t;
        },
        [&] {
            const QString file = s.Root.filePath(QStringLiteral("direct-%1.pdf").arg(++n));
            const double t = timed([&] { directPages = DirectFixturePdf(*r->DataInterface().ViewDataset(), file, Mode); });
            QFile::remove(file);
            return t;
        });
    state.counters["pages"] = pages;
    state.counters["direct_pages"] = directPages;
    bench::SameRows(Label, pages, directPages);   // pages
}

void BM_Print500PagesToPdf(benchmark::State& state)
{
    PairPrint(state, "Print 500 pages to PDF vs direct glyph runs", bench::DrawMode::GlyphRuns);
}
BENCHMARK(BM_Print500PagesToPdf)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

void BM_Print500PagesToPdfVsDrawText(benchmark::State& state)
{
    PairPrint(state, "Print 500 pages to PDF vs direct drawText", bench::DrawMode::DrawText);
}
BENCHMARK(BM_Print500PagesToPdfVsDrawText)->UseManualTime()->Iterations(6)->Unit(benchmark::kMillisecond);

// The child: one print of Pages pages; prints "<pages> <peak kB> <baseline kB>".
int MemoryChild(int Pages)
{
    TheSession();
    auto r = NewPdfReport(Pages);
    r->Dm().Rows = 1;
    r->Print();   // the program with an open report before the big one
    QFile::remove(r->FileName);
    const long baseline = bench::PeakKb();
    auto big = NewPdfReport(Pages);
    big->Print();
    std::printf("%d %ld %ld\n", big->GetPageCount(), bench::PeakKb(), baseline);
    QFile::remove(big->FileName);
    return 0;
}

void PrintMemoryFigures(const char* Self)
{
    struct Point {
        int Pages;
        long PeakKb, BaseKb;
    };
    std::vector<Point> points;
    for (int pages : {bench::Size(500, 5), bench::Size(2000, 10), bench::Size(10000, 20)}) {
        QProcess p;
        p.start(QString::fromLocal8Bit(Self), {QStringLiteral("--memory-pages=%1").arg(pages)});
        p.waitForFinished(-1);
        const QList<QByteArray> v = p.readAllStandardOutput().trimmed().split('\n').last().split(' ');
        if (v.size() == 3)
            points.push_back({v[0].toInt(), v[1].toLong(), v[2].toLong()});
    }
    for (const Point& pt : points)
        std::printf("peak memory of one %d-page print: %ld kB (%ld kB before it)\n", pt.Pages, pt.PeakKb, pt.BaseKb);
    if (points.size() == 3) {
        const auto growth = [&](const Point& a, const Point& b) { return double(b.PeakKb - a.PeakKb) / (b.Pages - a.Pages); };
        std::printf("peak memory per page: %.2f kB (%d to %d pages), %.2f kB (%d to %d pages); %d pages / %d pages: %.2fx\n",
                    growth(points[0], points[1]), points[0].Pages, points[1].Pages, growth(points[1], points[2]), points[1].Pages,
                    points[2].Pages, points[2].Pages, points[0].Pages, double(points[2].PeakKb) / double(points[0].PeakKb));
    }
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    for (int i = 1; i < argc; ++i)
        if (QByteArray(argv[i]).startsWith("--memory-pages="))
            return MemoryChild(QByteArray(argv[i]).mid(15).toInt());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    bench::PrintPairSummary();
    PrintMemoryFigures(argv[0]);
    benchmark::Shutdown();
    return bench::ExitCode();
}
