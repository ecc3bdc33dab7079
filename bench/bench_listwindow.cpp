// A list window over a view of 100k rows: from the search to the first painted
// screen, and the first open in a fresh process, each paired with raw SQLite
// running the list procedure's statement on a NOMUTEX handle (un_Paired.h).
//
//   cmake -S . -B build-rel -G Ninja -DCMAKE_BUILD_TYPE=Release
//   cmake --build build-rel --target bench_listwindow && build-rel/bench/bench_listwindow
#include "bench/un_Paired.h"
#include "database/BackOfficeDatabase.h"
#include "database/procedures/shell/ViewPermissionProcedures.h"
#include "shell/users/fm_ViewPermission.h"
#include "shell/base/un_SecureAction.h"
#include "platform/data/Connection.h"
#include "platform/data/DataSet.h"
#include "platform/ui/ui_DataGrid.h"
#include "testing/FreshDatabase.h"

#include <QApplication>
#include <QComboBox>
#include <QProcess>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdio>

namespace {

constexpr int ListRows = 100000;

orvotest::ScopedFreshDatabase* Database()
{
    static orvotest::ScopedFreshDatabase* db = [] {
        RegisterBackOfficeDatabase();
        RegisterViewPermissionProcedures();
        RegisterViewPermissionDomainClasses();
        auto* d = new orvotest::ScopedFreshDatabase();
        d->Session().ExecSQL(QStringLiteral("delete from dbo.ViewPermission"));
        d->Session().ExecSQL(QStringLiteral(
                                 "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                                 "INSERT INTO dbo.ViewPermission (ViewPermissionID, Description, TestDatabaseOnly) "
                                 "SELECT i, 'Permission number ' || i, i % 2 FROM n")
                                 .arg(ListRows));
        return d;
    }();
    return db;
}

sqlite3* RawHandle()
{
    static sqlite3* h = [] {
        sqlite3* r = nullptr;
        const QByteArray uri = QStringLiteral("file:/orvo_%1?vfs=memdb").arg(Database()->DatabaseName()).toUtf8();
        sqlite3_open_v2(uri.constData(), &r, SQLITE_OPEN_READWRITE | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
        return r;
    }();
    return h;
}

// The statement the list procedure runs for a search on Description.
int RawListRows(sqlite3* h)
{
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(h, "select v.ViewPermissionID, v.Description, v.TestDatabaseOnly from ViewPermission v "
                          "where v.Description like ? order by v.ViewPermissionID", -1, &st, nullptr);
    sqlite3_bind_text(st, 1, "%", -1, SQLITE_STATIC);
    int rows = 0;
    std::int64_t sum = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
        sum += sqlite3_column_int(st, 0);
        sum += sqlite3_column_bytes(st, 1) + (sqlite3_column_text(st, 1) != nullptr);
        sum += sqlite3_column_int(st, 2);
        ++rows;
    }
    sqlite3_finalize(st);
    benchmark::DoNotOptimize(sum);
    return rows;
}

void BM_PairOpenListDataSet(benchmark::State& state)
{
    Database();
    TOrvoViewPermissions front;
    front.SetSearchColumn(QStringLiteral("Description"));
    front.SetSearchText(QStringLiteral("%"));
    bench::RunPaired(
        state, "list dataset",
        [&] {
            front.LoadViewDataSet();
            benchmark::DoNotOptimize(front.ViewDataset()->RecordCount());
        },
        [&] { benchmark::DoNotOptimize(RawListRows(RawHandle())); });
    state.counters["rows"] = front.ViewDataset()->RecordCount();
}
BENCHMARK(BM_PairOpenListDataSet)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(9);

struct ListWindow {
    std::unique_ptr<TfmViewViewPermissions> Form{TfmBasic::Create<TfmViewViewPermissions>()};
    ListWindow()
    {
        Form->resize(1024, 768);
        Form->show();
        QApplication::processEvents();
        Form->SetSearchColumn(QStringLiteral("Description"));
        Form->cboSearchText->setEditText(QString());
    }
    // The search LIKE '%' refreshed and the first screen painted now.
    void SearchAndPaint()
    {
        Form->cboSearchText->setEditText(QStringLiteral("%"));
        Form->actRefresh->Execute();
        Form->dbgView->viewport()->repaint();
    }
};

void BM_PairListWindowSearchToFirstPaint(benchmark::State& state)
{
    Database();
    ListWindow w;
    bench::RunPaired(
        state, "list window", [&] { w.SearchAndPaint(); }, [&] { benchmark::DoNotOptimize(RawListRows(RawHandle())); });
    state.counters["rows"] = w.Form->DataSource()->RecordCount();
}
BENCHMARK(BM_PairListWindowSearchToFirstPaint)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(9);

// A fresh process per run: the database is made untimed, then the first and the
// second open are timed; the child prints both in seconds.
int ColdChild(const QString& kind)
{
    Database();
    double first = 0, second = 0;
    auto timed = [](auto&& f) {
        const auto t0 = std::chrono::steady_clock::now();
        f();
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    };
    if (kind == QLatin1String("window")) {
        ListWindow w;
        first = timed([&] { w.SearchAndPaint(); });
        second = timed([&] { w.SearchAndPaint(); });
    } else {
        sqlite3* h = nullptr;
        first = timed([&] {
            const QByteArray uri = QStringLiteral("file:/orvo_%1?vfs=memdb").arg(Database()->DatabaseName()).toUtf8();
            sqlite3_open_v2(uri.constData(), &h, SQLITE_OPEN_READWRITE | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
            RawListRows(h);
        });
        second = timed([&] { RawListRows(h); });
        sqlite3_close(h);
    }
    std::printf("%.9f %.9f\n", first, second);
    std::fflush(stdout);
    std::_Exit(0);   // the teardown is not measured and not needed
}

// Runs this program as a cold child; the first and second open times.
std::pair<double, double> RunColdChild(const char* kind)
{
    QProcess p;
    p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--cold-child=%1").arg(QLatin1String(kind))});
    p.waitForFinished(-1);
    const QList<QByteArray> parts = p.readAllStandardOutput().trimmed().split(' ');
    if (parts.size() != 2)
        return {0, 0};
    return {parts[0].toDouble(), parts[1].toDouble()};
}

void BM_PairColdFirstOpenListWindow(benchmark::State& state)
{
    std::vector<double> firstOverSecond;
    bench::RunPaired(
        state, "cold first open of the list window",
        [&]() -> double {
            const auto [first, second] = RunColdChild("window");
            if (second > 0)
                firstOverSecond.push_back(first / second);
            return first;
        },
        [&]() -> double { return RunColdChild("raw").first; });
    state.counters["first_over_later_open"] = bench::Median(firstOverSecond);
}
BENCHMARK(BM_PairColdFirstOpenListWindow)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    for (const QString& arg : QCoreApplication::arguments())
        if (arg.startsWith(QLatin1String("--cold-child=")))
            return ColdChild(arg.section(QLatin1Char('='), 1));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    bench::PrintPairSummary();
    return 0;
}
