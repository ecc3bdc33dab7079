// The orphaned calls console over 1,000,000 orphaned calls (the calls
// fixture: 2,000 line numbers): from Refresh to the first painted screen,
// paired with raw SQLite running the procedure's whole query (the groups
// with their holders, SIMs and service persons) on a NOMUTEX handle into a
// bare Qt tree of company, office, service and line rows with the group
// sums, as the console builds its tree (un_Paired.h). Target: a ratio
// within 1.5.
//
//   cmake -S . -B build-rel -G Ninja -DCMAKE_BUILD_TYPE=Release -DORVO_BUILD_BENCH=ON
//   cmake --build build-rel --target bench_orphanedcalls && build-rel/bench/bench_orphanedcalls
#include "bench/un_Paired.h"
#include "bench/un_RawCallsDatabase.h"
#include "bench/un_RawTree.h"
#include "monitoring/orphanedcalls/fr_OrphanedCallsConsole.h"
#include "parties/pickers/fr_SelectCompaniesEx.h"
#include "platform/ui/ui_GridTree.h"
#include "shell/users/un_UserViewPermissionsGroups.h"

#include <QApplication>
#include <QDateTime>
#include <QTreeWidget>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <memory>

namespace {

const int Calls = bench::Size(1000000, 5000);

orvotest::ScopedFreshDatabase* Database()
{
    static orvotest::ScopedFreshDatabase* const db = bench::NewCallsDatabase(
        [](db::Connection&, orvotest::CallsFixture& fixture, const auto&) { fixture.AddCalls(Calls, orvotest::CallState::Orphaned); });
    return db;
}

sqlite3* RawHandle()
{
    static sqlite3* const h = OpenRawDatabaseAttached(Database()->DatabaseName());
    return h;
}

// The procedure's whole query with the console's company list: one row per
// company, office, service, line, IMSI, caller and raw kind with the holders
// of the number, the SIM and the service person.
QByteArray RawConsoleSql(int Companies)
{
    const QString holder = QStringLiteral(
        "(select cu.AcctName || ' (' || cu.AcctNo || ')' from Line l join ContractLease cl on cl.LineID = l.LineID "
        "join Contract ct on ct.ContractID = cl.ContractID join Customer cu on cu.CustID = ct.CustID where l.LineNo = g.LineNo and %1 "
        "order by %2 limit 1)");
    return QStringLiteral(
               "with p as (select ? as Now), g as (select CompanyID, OfficeID, InServiceID, LineNo, IMSI, CallFrom, FromRawCdr, "
               "min(CallDateTime) as DateFrom, max(CallDateTime) as DateTo, count(*) as NoCalls, total(Minutes) as Minutes, "
               "total(KiloBytes) as kiloBytes, total(SmsParts) as Parts, total(Channels) as Channels, total(Rands) as Rands, "
               "total(Other) as Other, total(SupplierCost) as Cost from Calls where RateStatus = 4%1 "
               "group by CompanyID, OfficeID, InServiceID, LineNo, IMSI, CallFrom, FromRawCdr), "
               "h as (select g.*, %2 as CurrentlyAt, %3 as PreviouslyAt, %4 as AfterAt, "
               "(select l.LineID from Line l where l.LineNo = g.LineNo order by l.LineID desc limit 1) as LineID, "
               "(select i.SerialNo from Inventory i where i.imsi = g.IMSI order by i.InventoryID desc limit 1) as SimSerialNo, "
               "(select cu.AcctName || ' (' || cu.AcctNo || ')' from Inventory i join Customer cu on cu.CustID = i.CurrentCustID "
               "where i.imsi = g.IMSI order by i.InventoryID desc limit 1) as SimCurrentlyAllocatedTo from g) "
               "select h.CompanyID, co.CompanyName as Company, h.OfficeID, o.description as Office, h.InServiceID as InServiceId, "
               "s.Description as InService, h.LineID, h.LineNo, h.IMSI as imsi, h.CallFrom, h.FromRawCdr, h.DateFrom, h.DateTo, "
               "h.NoCalls, h.Minutes, h.kiloBytes, h.Parts, h.Channels, h.Rands, h.Other, h.Cost, h.CurrentlyAt, h.PreviouslyAt, "
               "h.AfterAt, case when h.LineID is null then 'Unknown line' when h.CurrentlyAt is not null then 'Allocated' "
               "else 'Not allocated' end as Status, "
               "(select sa.AcctName || ' (' || sa.AcctNo || ')' from Customer sa where sa.CustID = o.RegionalStockAccountCustID) "
               "as LastStockAccount, h.SimSerialNo, h.SimCurrentlyAllocatedTo, "
               "(select trim(coalesce(p.FirstName, '') || ' ' || coalesce(p.LastName, '')) from Line l "
               "join ContractLease cl on cl.LineID = l.LineID join Contract ct on ct.ContractID = cl.ContractID "
               "join Customer cu on cu.CustID = ct.CustID join CustContact p on p.contactID = cu.UServiceID "
               "where l.LineNo = h.LineNo order by cl.ActiveDate desc limit 1) as CSM "
               "from h left join company co on co.companyID = h.CompanyID left join office o on o.officeID = h.OfficeID "
               "left join Service s on s.serviceID = h.InServiceID "
               "order by h.CompanyID, h.OfficeID, h.InServiceID, h.LineNo, h.IMSI, h.CallFrom, h.FromRawCdr")
        .arg(Companies ? QStringLiteral(" and CompanyID in (%1)").arg(bench::RawPlaceholders(Companies)) : QString(),
             holder.arg(QStringLiteral("cl.ActiveDate <= (select Now from p) and (cl.DisconDate is null or cl.DisconDate > (select Now from p))"),
                        QStringLiteral("cl.ActiveDate desc")),
             holder.arg(QStringLiteral("cl.DisconDate is not null and cl.DisconDate <= g.DateFrom"), QStringLiteral("cl.DisconDate desc")),
             holder.arg(QStringLiteral("cl.ActiveDate >= g.DateTo"), QStringLiteral("cl.ActiveDate")))
        .toUtf8();
}

// The tree's columns as the console has them: company, office, service, CSM,
// line, IMSI, caller, first and last time, count, six usages, cost, the three
// holders, status, stock account, SIM serial and holder, raw kind.
enum TRawColumn { rcCSM = 3, rcLineNo, rcImsi, rcCallFrom, rcDateFrom, rcDateTo, rcNoCalls, rcUsage, rcCost = rcUsage + 6, rcFromRaw = 24, rcCount };

// A row's figures, kept to sum the group rows when the tree is built.
struct TRawFigures {
    QString DateFrom, DateTo;
    qint64 NoCalls = 0;
    double Usage[6] = {}, Cost = 0;
    void Add(const TRawFigures& F)
    {
        if (DateFrom.isEmpty() || (!F.DateFrom.isEmpty() && F.DateFrom < DateFrom))
            DateFrom = F.DateFrom;
        if (F.DateTo > DateTo)
            DateTo = F.DateTo;
        NoCalls += F.NoCalls;
        for (int u = 0; u < 6; ++u)
            Usage[u] += F.Usage[u];
        Cost += F.Cost;
    }
    // "2026-11-01T10:00:00.000" as "2026/11/01 10:00:00".
    static QString When(const QString& Iso) { return Iso.left(19).replace(QLatin1Char('-'), QLatin1Char('/')).replace(QLatin1Char('T'), QLatin1Char(' ')); }
    void Show(QTreeWidgetItem& Row) const
    {
        Row.setText(rcDateFrom, When(DateFrom));
        Row.setText(rcDateTo, When(DateTo));
        Row.setText(rcNoCalls, QString::number(NoCalls));
        for (int u = 0; u < 6; ++u)
            Row.setText(rcUsage + u, QString::asprintf("%10.2f", Usage[u]));
        Row.setText(rcCost, QString::asprintf("%10.2f", Cost));
    }
};

// The raw side of Refresh: the whole query stepped into a bare Qt tree of
// company, office and service rows over the line rows, the group rows summed
// from their lines and the usage columns without usage hidden, painted.
int RawConsoleTree(sqlite3* h, QTreeWidget& Tree, const QList<int>& Companies)
{
    Tree.clear();
    const QByteArray sql = RawConsoleSql(int(Companies.size()));
    sqlite3_stmt* st = RawPrepare(h, sql);
    const QByteArray now = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")).toUtf8();
    sqlite3_bind_text(st, 1, now.constData(), int(now.size()), SQLITE_STATIC);
    for (int i = 0; i < Companies.size(); ++i)
        sqlite3_bind_int(st, i + 2, Companies[i]);
    const auto text = [st](int c) {
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, c)), sqlite3_column_bytes(st, c));
    };
    QList<QTreeWidgetItem*> top;
    // The open group rows by level, their IDs and figures.
    QTreeWidgetItem* groups[3] = {};
    int ids[3] = {};
    TRawFigures sums[3];
    const auto close = [&](int From) {
        for (int g = 2; g >= From; --g)
            if (groups[g]) {
                sums[g].Show(*groups[g]);
                if (g > 0)
                    sums[g - 1].Add(sums[g]);
                groups[g] = nullptr;
                sums[g] = {};
            }
    };
    bool shown[6] = {};
    int rows = 0;
    while (RawStep(h, st) == SQLITE_ROW) {
        const int key[3] = {sqlite3_column_int(st, 0), sqlite3_column_int(st, 2), sqlite3_column_int(st, 4)};
        int changed = 3;
        for (int g = 0; g < 3 && changed == 3; ++g)
            if (!groups[g] || ids[g] != key[g])
                changed = g;
        close(changed);
        for (int g = changed; g < 3; ++g) {
            auto* row = new QTreeWidgetItem();
            row->setText(g, text(1 + 2 * g));
            if (g == 0)
                top << row;
            else
                groups[g - 1]->addChild(row);
            groups[g] = row;
            ids[g] = key[g];
        }
        TRawFigures f;
        f.DateFrom = text(11);
        f.DateTo = text(12);
        f.NoCalls = sqlite3_column_int64(st, 13);
        // Minutes, kB and parts, then rands before channels as the columns stand, other.
        static constexpr int usage[6] = {14, 15, 16, 18, 17, 19};
        for (int u = 0; u < 6; ++u) {
            f.Usage[u] = sqlite3_column_double(st, usage[u]);
            shown[u] = shown[u] || f.Usage[u] > 0;
        }
        f.Cost = sqlite3_column_double(st, 20);
        auto* line = new QTreeWidgetItem(groups[2]);
        line->setText(rcCSM, text(28));
        line->setText(rcLineNo, text(7));
        line->setText(rcImsi, text(8));
        line->setText(rcCallFrom, text(9));
        f.Show(*line);
        for (int c = 21; c < 28; ++c)
            line->setText(rcCost + c - 20, text(c));
        const bool fromRaw = sqlite3_column_int(st, 10) != 0;
        line->setText(rcFromRaw, fromRaw ? QStringLiteral("Yes") : QStringLiteral("No"));
        if (fromRaw)
            for (int c = 0; c < rcCount; ++c)
                line->setForeground(c, Qt::blue);
        sums[2].Add(f);
        ++rows;
    }
    sqlite3_finalize(st);
    close(0);
    Tree.addTopLevelItems(top);
    bool any = false;
    for (int u = 0; u < 6; ++u) {
        Tree.setColumnHidden(rcUsage + u, !shown[u]);
        any = any || shown[u];
    }
    if (!any)
        Tree.setColumnHidden(rcUsage, false);
    Tree.viewport()->repaint();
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
    const QList<int> companies = bench::RawIdList(frame->frSelectCompanies->GetCompanyList());
    QTreeWidget raw;
    raw.setColumnCount(rcCount);
    raw.setUniformRowHeights(true);
    raw.resize(frame->AnElXTree->size());
    raw.show();
    int rawRows = 0;
    bench::RunPaired(
        state, "orphaned calls console",
        [&] {
            frame->RefreshFrameData();
            frame->AnElXTree->viewport()->repaint();
        },
        [&] { rawRows = RawConsoleTree(RawHandle(), raw, companies); });
    state.counters["line_rows"] = rawRows;
    state.counters["tree_rows"] = frame->AnElXTree->RowCount();
    bench::SameRows("orphaned calls console", frame->AnElXTree->RowCount(), RawItemCount(raw));
}
BENCHMARK(BM_PairOrphanedCallsConsoleRefreshToFirstPaint)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

} // namespace

int main(int argc, char** argv) { return bench::RunWidgetBenchmarks(argc, argv); }
