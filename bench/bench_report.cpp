// A 100-page report: a detail band over 5,000 rows with a group and totals.
// Generation alone, generation plus PDF (written as the pages come), and the
// pair that counts: the report to PDF against drawing the same texts in the
// same places straight onto QPdfWriter as glyph runs, alternated
// (un_Paired.h); then the same against drawText, the second figure.
#include "bench/un_DirectPdf.h"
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
// The report's page as generation lays it out (mm): where its bands start and
// end, and the box of an object given no bounds (the group line, the page number).
constexpr double Left = 12.7, Top = 10, Bottom = 282, BoxWidth = 20, BoxHeight = 4.23;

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

// The same rows, group lines and totals drawn directly (un_DirectPdf.h),
// "Page N of M" with the count from a first pass of the same arithmetic; the
// page count. Drawn takes what was drawn, for the check.
int DirectReportPdf(report::MemoryPipeline* data, const QString& file, bench::DrawMode mode,
                    std::vector<bench::DirectText>* drawn = nullptr) {
    static const QFont font = report::MakeFont({});
    static const QFont bold = [] {
        report::FontSpec b;
        b.bold = true;
        return report::MakeFont(b);
    }();
    int pages = 0, count = 0;
    for (int pass = 1; pass <= 2; ++pass) {
        if (pass == 2) count = pages;
        std::optional<bench::DirectPdf> pdf;
        if (pass == 2) pdf.emplace(file, QStringLiteral("Bench"), mode, drawn);
        pages = 1;
        double y = 0;
        auto text = [&](double x, double w, double h, const QString& s, const QFont& f) {
            if (!pdf) return;
            pdf->Font(f);
            pdf->Text(Left + x, y, w, h, s);
        };
        auto header = [&] {
            y = Top;
            text(0, 40, 5, QStringLiteral("Number"), bold);
            text(50, 40, 5, QStringLiteral("Minutes"), bold);
            text(100, 40, 5, QStringLiteral("Charge"), bold);
            y += 6;
        };
        auto footer = [&] {
            y = Bottom;
            text(0, BoxWidth, BoxHeight, QStringLiteral("Page %1 of %2").arg(pages).arg(count), font);
        };
        auto need = [&](double h) {
            if (y + h > Bottom + 1e-6) { footer(); if (pdf) pdf->NewPage(); ++pages; header(); }
        };
        header();
        QString account;
        double sum = 0, total = 0;
        const auto money = [](double v) { return bench::Amount2(std::llround(v * 100)); };
        data->First();
        while (!data->Eof()) {
            const QString acc = data->Value(0).toString();
            if (acc != account) {
                if (!account.isEmpty()) { need(6); text(100, 40, 5, money(sum), font); y += 6; }
                account = acc;
                sum = 0;
                need(6);
                text(0, BoxWidth, BoxHeight, acc, font);
                y += 6;
            }
            need(5.25);
            if (pdf) {
                text(0, 40, 4.5, data->Value(1).toString(), font);
                text(50, 40, 4.5, data->Value(2).toString(), font);
                text(100, 40, 4.5, money(data->Value(3).toDouble()), font);
            }
            sum += data->Value(3).toDouble();
            total += data->Value(3).toDouble();
            y += 5.25;
            data->Next();
        }
        need(6);
        text(100, 40, 5, money(sum), font);
        y += 6;
        need(6);
        text(100, 40, 5, money(total), font);
        footer();
    }
    return pages;
}

// The same pages drawn directly: glyph runs from each face's table, the
// figure the report is held to.
void BM_DirectGlyphRunPdf(benchmark::State& state) {
    auto data = MakeData();
    QTemporaryDir dir;
    int pages = 0;
    for (auto _ : state) pages = DirectReportPdf(data.get(), dir.filePath("d.pdf"), bench::DrawMode::GlyphRuns);
    state.counters["pages"] = pages;
}
BENCHMARK(BM_DirectGlyphRunPdf)->Unit(benchmark::kMillisecond);

// Whether the direct side draws the report's texts in the report's boxes; the bench fails otherwise.
bool CheckDirectTexts(const std::string& label, BenchReport& b, report::MemoryPipeline* data, const QString& file) {
    std::vector<bench::DirectText> drawn;
    DirectReportPdf(data, file, bench::DrawMode::GlyphRuns, &drawn);
    if (const std::string other = bench::OtherTexts(b.r.Generate().pages, drawn); !other.empty()) {
        bench::FailPair(label, "the direct report does not draw the report's texts: " + other);
        return false;
    }
    const QString program = file + QStringLiteral(".program.pdf");
    StreamPdf(b.r, program);
    if (const std::string other = bench::OtherGlyphPlaces(program, file); !other.empty()) {
        bench::FailPair(label, "the direct report does not set the report's glyphs where it sets them: " + other);
        return false;
    }
    return true;
}

// What a user waits for: the report generated and written as PDF, against
// drawing the same pages directly as glyph runs; then against drawText.
void PairWithDirect(benchmark::State& state, const std::string& label, bench::DrawMode mode) {
    BenchReport b;
    auto data = MakeData();
    QTemporaryDir dir;
    if (!CheckDirectTexts(label, b, data.get(), dir.filePath("check.pdf"))) {
        state.SkipWithError("the direct side draws other texts");
        for (auto _ : state) {}
        return;
    }
    int pages = 0, directPages = 0;
    bench::RunPaired(
        state, label,
        [&] { pages = StreamPdf(b.r, dir.filePath("r.pdf")); },
        [&] { directPages = DirectReportPdf(data.get(), dir.filePath("d.pdf"), mode); });
    state.counters["pages"] = pages;
    state.counters["direct_pages"] = directPages;
    bench::SameRows(label, pages, directPages);   // pages
}

void BM_PairReportToPdfVsDirectGlyphRuns(benchmark::State& state) {
    PairWithDirect(state, "report to PDF vs direct glyph runs", bench::DrawMode::GlyphRuns);
}
BENCHMARK(BM_PairReportToPdfVsDirectGlyphRuns)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(9);

void BM_PairReportToPdfVsDirectDrawText(benchmark::State& state) {
    PairWithDirect(state, "report to PDF vs direct drawText", bench::DrawMode::DrawText);
}
BENCHMARK(BM_PairReportToPdfVsDirectDrawText)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(9);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    return bench::RunWidgetBenchmarks(argc, argv);
}
