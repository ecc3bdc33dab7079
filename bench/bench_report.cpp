// A 100-page report: a detail band over 5,000 rows with a group and totals.
// Generation alone, generation plus PDF (written as the pages come), and the
// pair that counts: the report to PDF against painting the same content
// straight onto QPdfWriter with QPainter, alternated (un_Paired.h).
#include "bench/un_Paired.h"
#include "platform/report/report_Devices.h"
#include "platform/report/report_Fonts.h"
#include "platform/report/report_Report.h"
#include <QApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <optional>
#include <benchmark/benchmark.h>

namespace {

const int Rows = bench::Size(5000, 200);

std::unique_ptr<report::MemoryPipeline> MakeData() {
    auto p = std::make_unique<report::MemoryPipeline>(QStringList{"Account", "Number", "Minutes", "Charge"});
    for (int i = 0; i < Rows; ++i)
        p->AddRow({QStringLiteral("ACC%1").arg(i / 250, 4, 10, QChar('0')), QStringLiteral("0821234%1").arg(i, 4, 10, QChar('0')),
                   (i * 37) % 600, ((i * 7919) % 10000) / 100.0});
    return p;
}

struct BenchReport {
    report::Report r;
    std::unique_ptr<report::MemoryPipeline> data = MakeData();
    BenchReport() {
        using namespace report;
        r.SetPipeline(data.get());
        auto& h = r.PageHeader();
        h.height = 6;
        int x = 0;
        for (const char* c : {"Number", "Minutes", "Charge"}) {
            auto& l = h.Add<Label>(c);
            l.caption = c;
            l.SetBounds(x, 0, 40, 5);
            l.font.bold = true;
            x += 50;
        }
        Group& g = r.AddGroup("grpAccount");
        g.breakField = "Account";
        g.Header().height = 6;
        g.Header().Add<DataText>("dbtAccount").fieldName = "Account";
        g.Footer().height = 6;
        auto& sum = g.Footer().Add<Calc>("dbcCharge");
        sum.fieldName = "Charge";
        sum.resetGroup = &g;
        sum.displayFormat = "#,##0.00";
        sum.SetBounds(100, 0, 40, 5);
        auto& d = r.Detail();
        d.height = 5.25;
        x = 0;
        for (const char* f : {"Number", "Minutes", "Charge"}) {
            auto& t = d.Add<DataText>(QString("dbt") + f);
            t.fieldName = f;
            t.SetBounds(x, 0, 40, 4.5);
            x += 50;
        }
        static_cast<DataText*>(d.Find("dbtCharge"))->displayFormat = "#,##0.00";
        auto& pg = r.PageFooter().Add<SystemVariable>("page");
        pg.variable = SystemVariableKind::PageSetDesc;
        r.PageFooter().height = 5;
        auto& tot = r.Summary().Add<Calc>("dbcTotal");
        tot.fieldName = "Charge";
        tot.displayFormat = "#,##0.00";
        tot.SetBounds(100, 0, 40, 5);
        r.Summary().height = 6;
    }
};

void BM_Generate(benchmark::State& state) {
    BenchReport b;
    int pages = 0;
    for (auto _ : state) pages = b.r.Generate().PageCount();
    state.counters["pages"] = pages;
}
BENCHMARK(BM_Generate)->Unit(benchmark::kMillisecond);

// The report written to PDF as its pages come, as the program prints.
int StreamPdf(report::Report& r, const QString& file) {
    report::PdfPageWriter pdf(file, {"Bench", "bench", "bench"});
    r.Generate([&](const report::Page& p) { pdf.Add(p); });
    pdf.Finish();
    return pdf.PageCount();
}

void BM_GenerateAndPdf(benchmark::State& state) {
    BenchReport b;
    QTemporaryDir dir;
    int pages = 0;
    for (auto _ : state) pages = StreamPdf(b.r, dir.filePath("r.pdf"));
    state.counters["pages"] = pages;
}
BENCHMARK(BM_GenerateAndPdf)->Unit(benchmark::kMillisecond);

void BM_PdfOfPageModel(benchmark::State& state) {
    BenchReport b;
    const report::Document d = b.r.Generate();
    QTemporaryDir dir;
    for (auto _ : state) report::ExportPdf(d, dir.filePath("r.pdf"), {"Bench", "bench", "bench"});
    state.counters["pages"] = d.PageCount();
}
BENCHMARK(BM_PdfOfPageModel)->Unit(benchmark::kMillisecond);

// The same rows, group lines and totals painted by hand, "Page N of M" with
// the count from a first pass of the same arithmetic; the page count.
int DirectQPainterPdf(report::MemoryPipeline* data, const QString& file) {
    const double k = 600 / 25.4;
    static const QFont font = report::MakeFont({});
    QFont bold = font;
    bold.setBold(true);
    int pages = 0, count = 0;
    for (int pass = 1; pass <= 2; ++pass) {
        if (pass == 2) count = pages;
        std::optional<QPdfWriter> w;
        QPainter p;
        if (pass == 2) {
            w.emplace(file);
            w->setResolution(600);
            w->setPageSize(QPageSize(QPageSize::A4));
            w->setPageMargins(QMarginsF(0, 0, 0, 0));
            p.begin(&*w);
        }
        pages = 1;
        double y = 0;
        auto text = [&](double x, const QString& s, const QFont& f) {
            if (!w) return;
            p.setFont(f);
            p.drawText(QRectF((12.7 + x) * k, y * k, 40 * k, 5 * k), Qt::AlignLeft | Qt::AlignTop, s);
        };
        auto header = [&] {
            y = 10;
            text(0, "Number", bold); text(50, "Minutes", bold); text(100, "Charge", bold);
            y += 6;
        };
        auto footer = [&] {
            y = 282;
            if (w) text(0, QStringLiteral("Page %1 of %2").arg(pages).arg(count), font);
        };
        auto need = [&](double h) {
            if (y + h > 282) { footer(); if (w) w->newPage(); ++pages; header(); }
        };
        header();
        QString account;
        double sum = 0, total = 0;
        data->First();
        while (!data->Eof()) {
            const QString acc = data->Value(0).toString();
            if (acc != account) {
                if (!account.isEmpty()) { need(6); text(100, QString::number(sum, 'f', 2), font); y += 6; }
                account = acc;
                sum = 0;
                need(6);
                text(0, acc, font);
                y += 6;
            }
            need(5.25);
            if (w) {
                text(0, data->Value(1).toString(), font);
                text(50, data->Value(2).toString(), font);
                text(100, QString::number(data->Value(3).toDouble(), 'f', 2), font);
            }
            sum += data->Value(3).toDouble();
            total += data->Value(3).toDouble();
            y += 5.25;
            data->Next();
        }
        need(12);
        text(100, QString::number(sum, 'f', 2), font);
        y += 6;
        text(100, QString::number(total, 'f', 2), font);
        footer();
    }
    return pages;
}

void BM_DirectQPainterPdf(benchmark::State& state) {
    auto data = MakeData();
    QTemporaryDir dir;
    int pages = 0;
    for (auto _ : state) pages = DirectQPainterPdf(data.get(), dir.filePath("d.pdf"));
    state.counters["pages"] = pages;
}
BENCHMARK(BM_DirectQPainterPdf)->Unit(benchmark::kMillisecond);

// What a user waits for: the report generated and written as PDF, against
// drawing the same pages directly.
void BM_PairReportToPdfVsDirectDrawing(benchmark::State& state) {
    BenchReport b;
    auto data = MakeData();
    QTemporaryDir dir;
    int pages = 0, directPages = 0;
    bench::RunPaired(
        state, "report to PDF vs direct QPainter drawing",
        [&] { pages = StreamPdf(b.r, dir.filePath("r.pdf")); },
        [&] { directPages = DirectQPainterPdf(data.get(), dir.filePath("d.pdf")); });
    state.counters["pages"] = pages;
    state.counters["direct_pages"] = directPages;
}
BENCHMARK(BM_PairReportToPdfVsDirectDrawing)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(9);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    return bench::RunWidgetBenchmarks(argc, argv);
}
