// A list window over a view of 100k rows: from a typed search to the first
// painted screen, and the first open in a fresh process (making and showing the
// window included), each paired with raw SQLite running the list procedure's
// statement on a NOMUTEX handle (un_Paired.h). The searches are what users
// type: a number fragment (sent as %99%), a name prefix, a class and any one
// character; raw SQLite has no classes, so its counterpart of [a-c]% is the
// GLOB of the same letters in either case.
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
#include "bench/un_RawGrid.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QComboBox>
#include <QProcess>
#include <QTableView>
#include <benchmark/benchmark.h>
#include "un_RawDatabase.h"
#include <sqlite3.h>

#include <chrono>
#include <cstdio>

namespace {

const int ListRows = bench::Size(100000, 2000);

// The view holds Rows rows (made again when a benchmark asks for another
// size; 0 keeps the rows it has, ListRows at first).
orvotest::ScopedFreshDatabase* Database(int Rows = 0)
{
    static int seeded = -1;
    static orvotest::ScopedFreshDatabase* db = [] {
        RegisterBackOfficeDatabase();
        RegisterViewPermissionProcedures();
        RegisterViewPermissionDomainClasses();
        return new orvotest::ScopedFreshDatabase();
    }();
    if (Rows == 0)
        Rows = seeded > 0 ? seeded : ListRows;
    if (seeded != Rows) {
        db->Session().ExecSQL(QStringLiteral("delete from dbo.ViewPermission"));
        db->Session().ExecSQL(QStringLiteral(
                                  "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                                  "INSERT INTO dbo.ViewPermission (ViewPermissionID, Description, TestDatabaseOnly) "
                                  "SELECT i, (CASE i % 8 WHEN 0 THEN 'Alpha' WHEN 1 THEN 'Bravo' WHEN 2 THEN 'Charlie' "
                                  "WHEN 3 THEN 'Delta' WHEN 4 THEN 'Echo' WHEN 5 THEN 'Foxtrot' WHEN 6 THEN 'Golf' ELSE 'Hotel' END) "
                                  "|| ' permission ' || i, i % 2 FROM n")
                                  .arg(Rows));
        seeded = Rows;
    }
    return db;
}

sqlite3* RawHandle()
{
    static sqlite3* h = [] {
        sqlite3* r = OpenRawDatabase(Database()->DatabaseName());
        return r;
    }();
    return h;
}

// A search as typed into the window, and the raw statement's condition with
// its value that selects the same rows.
struct Search {
    const char* Label;
    const char* Typed;
    const char* RawCondition;
    const char* RawValue;
};
const Search Searches[] = {
    {"number fragment 99", "99", "like", "%99%"},
    {"name prefix", "Bravo permission 1%", "like", "Bravo permission 1%"},
    {"class [a-c]%", "[a-c]%", "glob", "[a-cA-C]*"},
    {"any one %_%", "%_%", "like", "%_%"},
};
const Search Everything{"every row %", "%", "like", "%"};

// The statement the list procedure runs for a search on Description; `row`
// takes each row's values.
// The statement the list procedure runs for a search on Description, bound.
sqlite3_stmt* RawListStatement(sqlite3* h, const Search& search)
{
    const QByteArray sql = QByteArray("select v.ViewPermissionID, v.Description, v.TestDatabaseOnly from ViewPermission v "
                                      "where v.Description ") + search.RawCondition + " ? order by v.ViewPermissionID";
    sqlite3_stmt* st = RawPrepare(h, sql);
    sqlite3_bind_text(st, 1, search.RawValue, -1, SQLITE_STATIC);
    return st;
}

// The list statement run to its end; `row` takes each row's values.
template <class Row>
int RawListRows(sqlite3* h, const Search& search, Row&& row)
{
    sqlite3_stmt* st = RawListStatement(h, search);
    int rows = 0;
    while (RawStep(h, st) == SQLITE_ROW) {
        row(sqlite3_column_int(st, 0), reinterpret_cast<const char*>(sqlite3_column_text(st, 1)), sqlite3_column_bytes(st, 1),
            sqlite3_column_int(st, 2));
        ++rows;
    }
    sqlite3_finalize(st);
    return rows;
}

int RawListRows(sqlite3* h, const Search& search)
{
    std::int64_t sum = 0;
    const int rows = RawListRows(h, search, [&](int id, const char* text, int bytes, int flag) {
        sum += id + bytes + (text != nullptr) + flag;
    });
    benchmark::DoNotOptimize(sum);
    return rows;
}

void BM_PairOpenListDataSet(benchmark::State& state)
{
    Database(ListRows);
    TOrvoViewPermissions front;
    front.SetSearchColumn(QStringLiteral("Description"));
    front.SetSearchText(QStringLiteral("%"));
    bench::RunPaired(
        state, "list dataset, every row",
        [&] {
            front.LoadViewDataSet();
            benchmark::DoNotOptimize(front.ViewDataset()->RecordCount());
        },
        [&] { benchmark::DoNotOptimize(RawListRows(RawHandle(), Everything)); });
    state.counters["rows"] = front.ViewDataset()->RecordCount();
    bench::SameRows("list dataset, every row", front.ViewDataset()->RecordCount(), RawListRows(RawHandle(), Everything));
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
    // The typed search refreshed and the first screen painted now.
    void SearchAndPaint(const char* typed)
    {
        Form->cboSearchText->setEditText(QString::fromUtf8(typed));
        Form->actRefresh->Execute();
        Form->dbgView->viewport()->repaint();
    }
};

// A typed search against the same statement refreshing a bare Qt view of the
// same size (un_RawGrid.h), at 10k and 100k rows.
void BM_PairListWindowTypedSearch(benchmark::State& state)
{
    const int rows = bench::Size(int(state.range(0)), 2000);
    Database(rows);
    const Search& search = Searches[state.range(1)];
    ListWindow w;
    RawGrid raw;
    QApplication::processEvents();
    const std::string label = std::string("list window at ") + std::to_string(rows / 1000) + "k, " + search.Label;
    bench::RunPaired(
        state, label,
        [&] { w.SearchAndPaint(search.Typed); },
        [&] {
            sqlite3_stmt* st = RawListStatement(RawHandle(), search);
            benchmark::DoNotOptimize(raw.Refresh(st));
            sqlite3_finalize(st);
        });
    state.counters["rows"] = w.Form->DataSource()->RecordCount();
    state.counters["raw_rows"] = raw.rowCount();
    bench::SameRows(label, w.Form->DataSource()->RecordCount(), raw.rowCount());
}
BENCHMARK(BM_PairListWindowTypedSearch)
    ->ArgsProduct({{10000, 100000}, benchmark::CreateDenseRange(0, int(std::size(Searches)) - 1, 1)})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(9);

// The raw side of a first open: the rows read into memory and shown in a bare
// grid of the same size.
class RawRows : public QAbstractTableModel {
public:
    struct Row { int ID; QString Description; int Flag; };
    std::vector<Row> Rows;
    void BeginReset() { beginResetModel(); }
    void EndReset() { endResetModel(); }
    int rowCount(const QModelIndex& = {}) const override { return int(Rows.size()); }
    int columnCount(const QModelIndex& = {}) const override { return 3; }
    QVariant data(const QModelIndex& i, int role) const override
    {
        if (role != Qt::DisplayRole)
            return {};
        const Row& r = Rows[std::size_t(i.row())];
        return i.column() == 0 ? QVariant(r.ID) : i.column() == 1 ? QVariant(r.Description) : QVariant(r.Flag);
    }
};

const Search& ColdSearch = Searches[0];

// A fresh process per run: the database is made untimed, then the first open
// (the window made, shown and searched, painted) and a second search are
// timed; the child prints both in seconds.
int ColdChild(const QString& kind)
{
    Database();
    double first = 0, second = 0;
    int rows = 0;
    auto timed = [](auto&& f) {
        const auto t0 = std::chrono::steady_clock::now();
        f();
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    };
    if (kind == QLatin1String("window")) {
        std::unique_ptr<ListWindow> w;
        first = timed([&] {
            w = std::make_unique<ListWindow>();
            w->SearchAndPaint(ColdSearch.Typed);
        });
        second = timed([&] { w->SearchAndPaint(ColdSearch.Typed); });
        rows = w->Form->DataSource()->RecordCount();
    } else {
        sqlite3* h = nullptr;
        RawRows model;
        std::unique_ptr<QTableView> view;
        auto load = [&] {
            model.BeginReset();
            model.Rows.clear();
            RawListRows(h, ColdSearch, [&](int id, const char* text, int bytes, int flag) {
                model.Rows.push_back({id, QString::fromUtf8(text, bytes), flag});
            });
            model.EndReset();
            view->viewport()->repaint();
        };
        first = timed([&] {
            h = OpenRawDatabase(Database()->DatabaseName());
            view = std::make_unique<QTableView>();
            view->setModel(&model);
            view->resize(1024, 768);
            view->show();
            QApplication::processEvents();
            load();
        });
        second = timed(load);
        rows = int(model.Rows.size());
        view.reset();
        sqlite3_close(h);
    }
    std::printf("%.9f %.9f %d\n", first, second, rows);
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(bench::Failures().empty() ? 0 : 1);   // the teardown is not measured and not needed
}

struct ColdRun {
    double First = 0, Second = 0;
    int Rows = 0;
};

// Runs this program as a cold child; the first and second open times and
// the rows shown. A child that fails fails the bench.
ColdRun RunColdChild(const char* kind)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--cold-child=%1").arg(QLatin1String(kind))});
    p.waitForFinished(-1);
    const QList<QByteArray> parts = p.readAllStandardOutput().trimmed().split(' ');
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0 || parts.size() != 3) {
        bench::Fail(std::string("cold child (") + kind + ") failed");
        return {};
    }
    return {parts[0].toDouble(), parts[1].toDouble(), parts[2].toInt()};
}

void BM_PairColdFirstOpenListWindow(benchmark::State& state)
{
    std::vector<double> firstOverSecond;
    int rows = 0, rawRows = 0;
    const std::string label = "cold first open of the list window (made, shown, searched)";
    bench::RunPaired(
        state, label,
        [&]() -> double {
            const ColdRun run = RunColdChild("window");
            if (run.Second > 0)
                firstOverSecond.push_back(run.First / run.Second);
            rows = run.Rows;
            return run.First;
        },
        [&]() -> double {
            const ColdRun run = RunColdChild("raw");
            rawRows = run.Rows;
            return run.First;
        });
    state.counters["first_over_later_open"] = bench::Median(firstOverSecond);
    bench::SameRows(label, rows, rawRows);
}
BENCHMARK(BM_PairColdFirstOpenListWindow)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

} // namespace

int main(int argc, char** argv)
{
    return bench::RunWidgetBenchmarks(argc, argv, [] {
        for (const QString& arg : QCoreApplication::arguments())
            if (arg.startsWith(QLatin1String("--cold-child=")))
                return ColdChild(arg.section(QLatin1Char('='), 1));
        return -1;
    });
}
