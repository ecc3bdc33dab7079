// The unratable and unrated, late CDR, CDR write-off and unallocated lines
// consoles over a calls table of 1,000,000 calls (the calls fixture: 2,000
// line numbers, mostly rated calls, a few thousand in each console's state):
// from Refresh to the first painted screen, each paired with raw SQLite
// running the query that gives the same rows on a NOMUTEX handle and a bare
// Qt tree showing them, grouped as the console groups them (un_Paired.h,
// un_RawTree.h). Target: a ratio within 1.5. ORVO_BENCH_CALLS sets the size.
//
//   cmake -S . -B build-rel -G Ninja -DCMAKE_BUILD_TYPE=Release -DORVO_BUILD_BENCH=ON
//   cmake --build build-rel --target bench_cdrconsoles && build-rel/bench/bench_cdrconsoles
#include "bench/un_Paired.h"
#include "database/BackOfficeDatabase.h"
#include "monitoring/cdrwriteoff/fr_CdrWriteOffConsole.h"
#include "monitoring/latecdr/fr_LateCDRconsole.h"
#include "monitoring/unallocatedlines/fr_UnallocatedLinesConsole.h"
#include "monitoring/unratedcalls/fr_UnratedCallsConsole.h"
#include "platform/ui/ui_NullDateTimePicker.h"
#include "shell/users/un_UserViewPermissionsGroups.h"
#include "testing/CallsFixture.h"
#include "testing/FreshDatabase.h"

#include <QApplication>
#include <QCheckBox>
#include <QDate>
#include <benchmark/benchmark.h>
#include "un_RawDatabase.h"
#include "un_RawTree.h"
#include <sqlite3.h>

#include <memory>

namespace {

// Calls in each console's own state.
const int StateCalls = bench::Size(4000, 200);

int TotalCalls()
{
    // Database() takes four lots of StateCalls off this total to get the rated calls, so a setting
    // that leaves none is ignored. With StateCalls at 4000, a setting of 16000 falls back to the
    // default size and 16001 leaves one rated call. A value that isn't a number falls back too.
    bool ok = false;
    const int n = qEnvironmentVariableIntValue("ORVO_BENCH_CALLS", &ok);
    return ok && n > 4 * StateCalls ? n : bench::Size(1000000, 5000);
}

orvotest::ScopedFreshDatabase* Database()
{
    // Built on the first call and shared by all the pairs, so the costly filling happens once per
    // run. The pairs must therefore leave the data as they found it.
    static orvotest::ScopedFreshDatabase* db = [] {
        RegisterBackOfficeDatabase();
        auto* d = new orvotest::ScopedFreshDatabase();
        orvotest::CallsFixture fixture(d->Session());
        // Four companies with 500 lines an office make the 2,000 line numbers.
        fixture.Make({.Companies = 4, .LinesPerOffice = 500});
        // The rated calls are what remains after the four special states: of 1,000,000 calls with
        // 4,000 in each state, 984,000.
        fixture.AddCalls(TotalCalls() - 4 * StateCalls, orvotest::CallState::Rated);
        for (orvotest::CallState s : {orvotest::CallState::Unratable, orvotest::CallState::Unrated, orvotest::CallState::Late,
                                      orvotest::CallState::WrittenOff})
            fixture.AddCalls(StateCalls, s);
        // One billing run, billed after every rated call was received: the late calls came after it.
        d->Session().ExecSQL("insert into dbo.AccountCode (accID, description, billingDate) values (1, 'Nov 2026', '2026-12-05T00:00:00.000')");
        // The raw late CDR query reaches the billing date through AccID, so a call without one
        // can't appear there. Rated calls received before the billing date carry the run as well,
        // but the query's date comparison leaves them out.
        d->Session().ExecSQL("update dbo.Calls set AccID = 1 where RateStatus = 1");
        // Every customer in a status and every call of a type in a group, so that the late console's filters (all
        // their values ticked) let its rows through.
        for (const char* sql :
             {"insert into dbo.CustCategoryStatus (custCategoryStatusID, description) select 1, 'Active' "
              "where not exists (select 1 from dbo.CustCategoryStatus where custCategoryStatusID = 1)",
              "update dbo.Customer set MasterStatusID = 1 where MasterStatusID is null",
              "insert into dbo.GroupCallType (id, description) select 1, 'Voice' where not exists (select 1 from dbo.GroupCallType where id = 1)",
              "insert into dbo.CallType (CallTypeID, Description, GroupCallTypeId) select 1, 'Local', 1 "
              "where not exists (select 1 from dbo.CallType where CallTypeID = 1)",
              "update dbo.Calls set CallTypeID = 1 where CallTypeID is null"})
            d->Session().ExecSQL(QString::fromLatin1(sql));
        return d;
    }();
    return db;
}

sqlite3* RawHandle()
{
    // Asking for the name builds the database if no one has yet, so the file is filled before this
    // second handle opens it. The handle stays open for the whole run.
    static sqlite3* h = OpenRawDatabase(Database()->DatabaseName());
    return h;
}

// The bare tree of the raw side, the size of the console's.
QTreeWidget& RawTree()
{
    // One window serves every pair, and it is shown at once because the raw side has to paint as
    // the console does.
    static QTreeWidget* tree = [] {
        auto* t = new QTreeWidget();
        // Sixteen is the width of the widest query here, the late CDR one: five names and the
        // eleven columns of r.
        t->setColumnCount(16);
        // Qt then measures one row and takes its height for all the others, which matters with
        // thousands of rows.
        t->setUniformRowHeights(true);
        // PairConsole gives the console's frame the same size; change both together, or the two
        // sides paint different areas.
        t->resize(1280, 800);
        t->show();
        return t;
    }();
    return *tree;
}

// The raw side of a pair: runs the query into the shared tree and paints it. The first
// GroupColumns columns become the nesting levels, and 0 gives a flat list.
int RawRows(const char* Sql, int GroupColumns)
{
    QTreeWidget& tree = RawTree();
    const int rows = FillRawTree(RawHandle(), Sql, tree, GroupColumns);
    // repaint() paints before it returns, where update() would only queue the painting and leave
    // it out of the measured time.
    tree.viewport()->repaint();
    return rows;
}

// Sets up one console, times its refresh against the raw query, then checks that both trees hold
// the same number of items. RawSql must select what the console shows under the settings Prepare
// leaves, since a filter on one side only makes the counts differ.
template <class TFrame>
void PairConsole(benchmark::State& state, const char* Label, const char* RawSql, int GroupColumns,
                 const std::function<void(TFrame&)>& Prepare = {})
{
    // Called for its effect: the database must exist before the frame is created, and filling it
    // must stay outside the timed part.
    Database();
    InitializePermissionSet();
    std::unique_ptr<TFrame> frame(TfrBasic::Create<TFrame>());
    // An empty function tests false, so a console whose default filters already match its query
    // passes none.
    if (Prepare)
        Prepare(*frame);
    frame->resize(1280, 800);
    frame->show();
    // Handles the events of the first showing now, so that they don't fall into the first timed
    // refresh.
    QApplication::processEvents();
    bench::RunPaired(
        state, Label,
        [&] {
            frame->RefreshFrameData();
            frame->AnElTree->viewport()->repaint();
        },
        [&] { benchmark::DoNotOptimize(RawRows(RawSql, GroupColumns)); });
    // One more run outside the timing, for the row count and to leave the tree filled for the
    // comparison below.
    const int rawRows = RawRows(RawSql, GroupColumns);
    state.counters["raw_rows"] = rawRows;
    state.counters["tree_rows"] = frame->AnElTree->ItemCount();
    // Compares items with items, not with raw_rows: in a grouped tree the group nodes are items
    // too, though the query returns no row for them.
    bench::SameRows(Label, frame->AnElTree->ItemCount(), RawItemCount(RawTree()));
    // The tree outlives this pair, so its rows are dropped before the next console is measured.
    RawTree().clear();
}

// The first four columns (company, the fixed word, tariff type, location) are the group levels,
// hence the 4. Ordering by the IDs behind them keeps the calls of one group together, and the left
// joins keep calls that lack a tariff type or location.
void BM_PairUnratedCallsConsole(benchmark::State& state)
{
    PairConsole<TfrUnratedCallsConsole>(
        state, "unratable calls console",
        "select co.CompanyName, 'Unratable', tt.description, lo.Location, k.CallsID, k.LineNo, k.CallDateTime, "
        "k.CallFrom, k.CallTo, k.LocationFrom, gt.description, k.SupplierCost, k.Duration from Calls k "
        "left join company co on co.companyID = k.CompanyID left join TariffType tt on tt.tariffTypeID = k.TariffTypeID "
        "left join Location lo on lo.LocID = k.LocID left join CallType ct on ct.CallTypeID = k.CallTypeID "
        "left join GroupCallType gt on gt.id = ct.GroupCallTypeId where k.RateStatus = 2 "
        "order by k.CompanyID, k.TariffTypeID, k.LocID, k.CallDateTime, k.CallsID",
        4);
}
// Manual time makes the library report the time the benchmark hands it instead of timing the loop
// itself, and the fixed count stops it from choosing its own number of iterations.
BENCHMARK(BM_PairUnratedCallsConsole)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

// The calls are summed per customer, status, service, call group and company in r first, so the
// names are joined once per group and not once per call. The "in" conditions drop calls whose
// status or call group is null, which is why Database() fills those in. The cutoff box is unticked
// because the query has no such limit.
void BM_PairLateCdrConsole(benchmark::State& state)
{
    PairConsole<TfrLateCDRconsole>(
        state, "late CDR console",
        "with r as (select k.CustID, cu.MasterStatusID, k.InServiceID, ct.GroupCallTypeId, k.CompanyID, min(k.ReceivedDate) as f, "
        "max(k.ReceivedDate) as l, total(k.Minutes) as u, count(*) as n, total(k.SupplierCost) as sc, total(k.CustomerCost) as cc "
        "from Calls k join AccountCode a on a.accID = k.AccID left join Customer cu on cu.CustID = k.CustID "
        "left join CallType ct on ct.CallTypeID = k.CallTypeID where k.LateDone = 0 and a.billingDate is not null "
        "and k.ReceivedDate > a.billingDate and cu.MasterStatusID in (select custCategoryStatusID from CustCategoryStatus) "
        "and k.CompanyID in (select companyID from company) and ct.GroupCallTypeId in (select id from GroupCallType) "
        "group by 1, 2, 3, 4, 5) "
        "select cu.AcctNo, cu.AcctName, o.description, s.Description, co.CompanyName, r.* from r "
        "left join Customer cu on cu.CustID = r.CustID left join office o on o.officeID = cu.OfficeID "
        "left join Service s on s.serviceID = r.InServiceID left join company co on co.companyID = r.CompanyID order by cu.AcctNo",
        0, [](TfrLateCDRconsole& Frame) { Frame.chkCutoff->setChecked(false); });
}
BENCHMARK(BM_PairLateCdrConsole)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

// Written-off calls are read from a table of their own, not from Calls, and only the unarchived
// ones count. The list is flat, so no columns are grouped.
void BM_PairCdrWriteOffConsole(benchmark::State& state)
{
    PairConsole<TfrCdrWriteOffConsole>(
        state, "CDR write-off console",
        "select w.CallsID, w.Archived, s.Description, w.LineNo, w.CallDateTime, w.CallTo, g.description, w.Duration, w.KiloBytes, "
        "w.SmsParts, w.SupplierCost, w.WriteOffDT, w.WriteOffFrom, w.WriteOffReason, w.Recovered from Calls_writtenOff_or_invalid w "
        "left join Service s on s.serviceID = w.InServiceID left join CallType ct on ct.CallTypeID = w.CallTypeID "
        "left join GroupCallType g on g.id = ct.GroupCallTypeId where w.Archived = 0 "
        "order by w.InServiceID, w.LineNo, w.CallDateTime, w.CallsID",
        0, [](TfrCdrWriteOffConsole& Frame) {
            // The query sets no limits on the call date, so both ends of the console's range are
            // switched off; otherwise it could show fewer rows.
            Frame.dtpCallDateFrom->SetChecked(false);
            Frame.dtpCallDateTo->SetChecked(false);
        });
}
BENCHMARK(BM_PairCdrWriteOffConsole)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

// The procedure's grouping at its first level, as it sends it: the lines no
// allocation covers today, each with its latest holder, inventory item,
// tariff type and inbound service, summed into the one total row.
void BM_PairUnallocatedLinesConsole(benchmark::State& state)
{
    // Now is today's midnight, fixed when the text is first built. A lease covers a line if it
    // began by then and has no end or a later one, so a lease ending exactly at that midnight
    // leaves the line unallocated. Days counts from the latest lease end, or from the line's
    // receipt when there is none: freed ten days before Now gives 10. The dates compare as text,
    // which works because they share one format.
    static const QByteArray sql =
        QStringLiteral(
            "with p as (select '%1' as Now), "
            "u as (select l.LineID, l.LineNo, l.ExpiryDate, l.ReceivedDate, l.LineFutureStatusID, "
            "(select ct.CustID from ContractLease cl join Contract ct on ct.ContractID = cl.ContractID "
            "where cl.LineID = l.LineID order by cl.ActiveDate desc limit 1) as LastCustID, "
            "(select max(cl.DisconDate) from ContractLease cl where cl.LineID = l.LineID) as FreedDate, "
            "(select i.InventoryID from Inventory i where i.LineID = l.LineID order by i.InventoryID desc limit 1) as InventoryID, "
            "(select t.TariffTypeID from LineTariffType t where t.LineID = l.LineID and t.ActiveDate <= (select Now from p) "
            "and (t.DisconDate is null or t.DisconDate > (select Now from p)) order by t.ActiveDate desc limit 1) as TariffTypeID, "
            "(select k.InServiceID from Calls k where k.LineID = l.LineID order by k.CallDateTime desc limit 1) as InServiceID "
            "from Line l where l.DisconDate is null and not exists (select 1 from ContractLease cl where cl.LineID = l.LineID "
            "and cl.ActiveDate <= (select Now from p) and (cl.DisconDate is null or cl.DisconDate > (select Now from p)))), "
            "w as (select u.*, coalesce(i.CurrentCustID, u.LastCustID) as LocationCustID, i.SerialNo, i.EntityID, cu.OfficeID, "
            "cu.CountryID, julianday((select Now from p)) - julianday(coalesce(u.FreedDate, u.ReceivedDate)) as Days "
            "from u left join Inventory i on i.InventoryID = u.InventoryID "
            "left join Customer cu on cu.CustID = coalesce(i.CurrentCustID, u.LastCustID)) "
            "select -1, 'Total', null, count(*), null, null, min(w.ExpiryDate), round(avg(w.Days)), null, null, null "
            "from w left join office o on o.officeID = w.OfficeID left join TariffType tt on tt.tariffTypeID = w.TariffTypeID "
            "left join Customer lc on lc.CustID = w.LocationCustID left join Service s on s.serviceID = w.InServiceID "
            "left join LineFutureStatus fs on fs.ID = w.LineFutureStatusID left join CustomerEntity e on e.ID = w.EntityID "
            "left join Customer hc on hc.CustID = w.LastCustID where 1 = 1 group by 1 having count(*) > 0 order by 2")
            .arg(QDate::currentDate().toString(Qt::ISODate) + QStringLiteral("T00:00:00.000"))
            .toUtf8();
    // The query gives one total row, so there is nothing to group, and the static text keeps the
    // pointer valid throughout.
    PairConsole<TfrUnallocatedLinesConsole>(state, "unallocated lines console", sql.constData(), 0);
}
BENCHMARK(BM_PairUnallocatedLinesConsole)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

} // namespace

// The database is built only when a benchmark first asks for it, so running a single pair still
// fills all of it.
int main(int argc, char** argv) { return bench::RunWidgetBenchmarks(argc, argv); }
