// A 500-page report to PDF through the report base's Print (destination file,
// format PDF: render, fresh temporary name, PDF with its settings, audit entry),
// paired with the engine generating and writing the same pages straight from
// the same loaded report. Then the peak memory of one print of 500, 1,000 and
// 2,000 pages, each in a process of its own, and the growth per page.
//
//   cmake -S . -B build-rel -G Ninja -DCMAKE_BUILD_TYPE=Release
//   cmake --build build-rel --target bench_reporting && QT_QPA_PLATFORM=offscreen build-rel/bench/bench_reporting
#include "bench/un_Paired.h"
#include "reporting/tests/ReportFixture.h"
#include "customers/un_CustomersInit.h"
#include "core/domain/un_DomainObjectFactory.h"
#include "core/system/un_Paths.h"
#include "database/BackOfficeDatabase.h"
#include "parties/un_PartiesInit.h"
#include "platform/report/report_Devices.h"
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
        TOrvoPaths::SetRootForTests(Root.path());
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

void BM_Print500PagesToPdf(benchmark::State& state)
{
    Session& s = TheSession();
    auto r = NewPdfReport(500);
    r->Print();   // loads the rows and prepares the layout once
    QFile::remove(r->FileName);
    int pages = r->GetPageCount();
    int n = 0;
    // Each side writes a new file and times only its own work; the file is removed afterwards.
    auto timed = [](auto&& work) {
        const auto t0 = std::chrono::steady_clock::now();
        work();
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    };
    bench::RunPaired(
        state, "Print 500 pages to PDF",
        [&] {
            r->FileName = QStringLiteral("Fixture Report.pdf");
            const double t = timed([&] { r->Print(); });
            QFile::remove(r->FileName);
            return t;
        },
        [&] {
            const QString file = s.Root.filePath(QStringLiteral("direct-%1.pdf").arg(++n));
            const double t = timed([&] {
                const report::Document d = r->Report().Generate();
                pages = d.PageCount();
                report::ExportPdf(d, file, {QStringLiteral("Fixture Report"), QStringLiteral("bench"), QStringLiteral("O.R.V.O")});
            });
            QFile::remove(file);
            return t;
        });
    state.counters["pages"] = pages;
}
BENCHMARK(BM_Print500PagesToPdf)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

// Peak resident memory of this process in kB.
long PeakKb()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

// The child: one print of Pages pages; prints "<pages> <peak kB> <baseline kB>".
int MemoryChild(int Pages)
{
    TheSession();
    auto r = NewPdfReport(Pages);
    r->Dm().Rows = 1;
    r->Print();   // the program with an open report before the big one
    QFile::remove(r->FileName);
    const long baseline = PeakKb();
    auto big = NewPdfReport(Pages);
    big->Print();
    std::printf("%d %ld %ld\n", big->GetPageCount(), PeakKb(), baseline);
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
    for (int pages : {500, 1000, 2000}) {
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
        const double a = double(points[1].PeakKb - points[0].PeakKb) / (points[1].Pages - points[0].Pages);
        const double b = double(points[2].PeakKb - points[1].PeakKb) / (points[2].Pages - points[1].Pages);
        std::printf("peak memory per page: %.1f kB (500 to 1,000 pages), %.1f kB (1,000 to 2,000 pages)\n", a, b);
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
    return 0;
}
