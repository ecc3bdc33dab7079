// The orphaned calls console over 1,000,000 orphaned calls (the calls
// fixture: 2,000 line numbers): from Refresh to the first painted screen,
// paired with raw SQLite running the grouping that gives the same rows on a
// NOMUTEX handle (un_Paired.h). Target: a ratio within 1.5.
//
//   cmake -S . -B build-rel -G Ninja -DCMAKE_BUILD_TYPE=Release -DORVO_BUILD_BENCH=ON
//   cmake --build build-rel --target bench_orphanedcalls && build-rel/bench/bench_orphanedcalls
#include "bench/un_Paired.h"
#include "database/BackOfficeDatabase.h"
#include "dbengine/EngineInternal.h"
#include "monitoring/orphanedcalls/fr_OrphanedCallsConsole.h"
#include "platform/ui/ui_GridTree.h"
#include "shell/users/un_UserViewPermissionsGroups.h"
#include "testing/CallsFixture.h"
#include "testing/FreshDatabase.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include "un_RawDatabase.h"
#include <sqlite3.h>

#include <cstdio>
#include <memory>

namespace {

const int Calls = bench::Size(1000000, 5000);

orvotest::ScopedFreshDatabase* Database()
{
    static orvotest::ScopedFreshDatabase* db = [] {
        RegisterBackOfficeDatabase();
        auto* d = new orvotest::ScopedFreshDatabase();
        orvotest::CallsFixture fixture(d->Session());
        fixture.Make({.Companies = 4, .LinesPerOffice = 500});
        fixture.AddCalls(Calls, orvotest::CallState::Orphaned);
        return d;
    }();
    return db;
}

sqlite3* RawHandle()
{
    static sqlite3* h = [] {
        sqlite3* r = OpenRawDatabase(Database()->DatabaseName());
        // The text columns compare as the engine's do: the same collation.
        dbengine::RegisterSqlFunctions(r, nullptr);
        return r;
    }();
    return h;
}

// One row per company, office, service, line, IMSI, caller and raw kind,
// with the names, times, count, usage and cost the console shows.
int RawGroupRows(sqlite3* h)
{
    double sum = 0;
    const int rows = StepAllRows(h,
                                 "with g as (select CompanyID, OfficeID, InServiceID, LineNo, IMSI, CallFrom, FromRawCdr, min(CallDateTime) as DateFrom, "
                                 "max(CallDateTime) as DateTo, count(*) as NoCalls, total(Minutes) as Minutes, total(KiloBytes) as kiloBytes, "
                                 "total(SmsParts) as Parts, total(Channels) as Channels, total(Rands) as Rands, total(Other) as Other, "
                                 "total(SupplierCost) as Cost from Calls where RateStatus = 4 "
                                 "group by CompanyID, OfficeID, InServiceID, LineNo, IMSI, CallFrom, FromRawCdr) "
                                 "select g.CompanyID, co.CompanyName, g.OfficeID, o.description, g.InServiceID, s.Description, g.LineNo, g.IMSI, "
                                 "g.CallFrom, g.FromRawCdr, g.DateFrom, g.DateTo, g.NoCalls, g.Minutes, g.kiloBytes, g.Parts, g.Channels, "
                                 "g.Rands, g.Other, g.Cost from g left join company co on co.companyID = g.CompanyID "
                                 "left join office o on o.officeID = g.OfficeID left join Service s on s.serviceID = g.InServiceID", sum);
    benchmark::DoNotOptimize(sum);
    return rows;
}

void BM_PairOrphanedCallsConsoleRefreshToFirstPaint(benchmark::State& state)
{
    Database();
    InitializePermissionSet();
    std::unique_ptr<TfrOrphanedCallsConsole> frame(TfrBasic::Create<TfrOrphanedCallsConsole>());
    frame->resize(1280, 800);
    frame->show();
    QApplication::processEvents();
    bench::RunPaired(
        state, "orphaned calls console",
        [&] {
            frame->RefreshFrameData();
            frame->AnElXTree->viewport()->repaint();
        },
        [&] { benchmark::DoNotOptimize(RawGroupRows(RawHandle())); });
    state.counters["line_rows"] = RawGroupRows(RawHandle());
    state.counters["tree_rows"] = frame->AnElXTree->RowCount();
}
BENCHMARK(BM_PairOrphanedCallsConsoleRefreshToFirstPaint)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    bench::PrintPairSummary();
    return 0;
}
