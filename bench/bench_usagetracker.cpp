// The usage tracker console over 1,000,000 rated calls (the calls fixture:
// 2,000 line numbers, the calls on the 668 that customers hold now, spread
// over five billing runs), every holder tracked for its cellular service and
// owned and serviced by twelve staff: Refresh with the default filters (the
// four latest runs, every office, person and service) to the painted result
// tree, paired with raw SQLite running the procedure's SQL with the same IDs
// on a NOMUTEX handle and a bare Qt tree of the window's size grouped and
// summed as the console groups them (un_Paired.h). Target: a ratio within 1.3.
//
//   cmake -S . -B build-rel -G Ninja -DCMAKE_BUILD_TYPE=Release -DORVO_BUILD_BENCH=ON
//   cmake --build build-rel --target bench_usagetracker && build-rel/bench/bench_usagetracker
#include "bench/un_Paired.h"
#include "bench/un_RawCallsDatabase.h"
#include "bench/un_RawTree.h"
#include "monitoring/usagetracker/fr_UsageTrackerConsole.h"
#include "platform/ui/ui_TreeControl.h"
#include "sample/un_SampleCalls.h"
#include "shell/users/un_UserViewPermissionsGroups.h"

#include <QApplication>
#include <QLocale>
#include <QTreeWidget>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <memory>
#include <optional>

namespace {

// Fills one calls database on first use, then times two ways of turning it into a tree: the
// console frame's own refresh, and a handwritten query whose ordered rows are folded into groups.
// The frame is created first, because its filters supply the IDs the raw query binds, in the order
// account codes, offices, people, services. Both callbacks end with a repaint of their tree's
// viewport, so painting is part of both times. Afterwards the item counts of the two trees are
// compared, so a change to the levels of one tree has to be made in the other.
const int Calls = bench::Size(1000000, 5000);
// The staff contacts get the IDs 600 to 611.
constexpr int Runs = 5, Staff = 12, FirstStaffID = 600;

// The static runs the filling once per process, on the first call; later callers share the same
// database.
orvotest::ScopedFreshDatabase* Database()
{
    static orvotest::ScopedFreshDatabase* const db = bench::NewCallsDatabase([](db::Connection& s, orvotest::CallsFixture&,
                                                                                 const orvotest::CallsFixture::Made& made) {
        // i runs from 0 to 11, and substr keeps the last two digits of '0' || i, so the last names
        // are '00' to '11' and sort in the order of the IDs.
        s.ExecSQL(QStringLiteral("with recursive n(i) as (select 0 union all select i + 1 from n where i + 1 < %1) "
                                 "insert into dbo.CustContact (contactID, FirstName, LastName) select %2 + i, 'Staff', substr('0' || i, -2) from n")
                      .arg(Staff)
                      .arg(FirstStaffID));
        // The holders of the lines now: tracked, owned and serviced by the staff.
        std::vector<orvosample::TSampleCallLine> held;
        for (const orvotest::FixtureLine& l : made.Lines) {
            if (!l.CurrentCustID)
                continue;
            held.push_back({.LineNo = l.LineNo, .IMSI = l.IMSI, .InServiceID = l.InServiceID, .CompanyID = l.CompanyID,
                            .OfficeID = l.OfficeID, .LineID = l.LineID, .CustID = l.CurrentCustID});
            // Tracking is by OutServiceID, while the call lines built above carry InServiceID; the
            // raw query joins the two through LinkService.
            s.ExecSQL(QStringLiteral("insert into dbo.CustomerTracking_Usage (CustID, ServiceID) values (%1, %2)")
                          .arg(l.CurrentCustID)
                          .arg(l.OutServiceID));
        }
        // Integer arithmetic spreads the customers over the staff: customer 29 is owned by 600 +
        // 29 % 12 = 605 and serviced by 600 + 14 % 12 = 602.
        s.ExecSQL(QStringLiteral("update dbo.Customer set UOwnerID = %1 + CustID % %2, UServiceID = %1 + (CustID / 2) % %2")
                      .arg(FirstStaffID)
                      .arg(Staff));
        // Runs of July to November, each billed on the 5th of the month after and growing a little.
        int left = Calls;
        for (int r = 1; r <= Runs; ++r) {
            // Run 1 is 2026-07 and run 5 is 2026-11.
            const QString month = QStringLiteral("2026-%1").arg(r + 6, 2, 10, QLatin1Char('0'));
            // The billing month is one later, so run 5 already uses month 12; a sixth run would
            // need a month 13 and the dates would have to be built differently.
            s.ExecSQL(QStringLiteral("insert into dbo.AccountCode (accID, description, billingDate) values (%1, 'Run %2', '2026-%3-05T00:00:00.000')")
                          .arg(r)
                          .arg(month)
                          .arg(r + 7, 2, 10, QLatin1Char('0')));
            // With 1,000,000 calls the runs get 180,000, 190,000, 200,000 and 210,000, and the
            // last takes the 220,000 left, along with whatever the integer divisions drop. The
            // total is therefore exactly Calls.
            const int count = r == Runs ? left : Calls / Runs - (Runs / 2 - r + 1) * (Calls / 100);
            left -= count;
            // The same lines serve every run with only AccID changed.
            for (orvosample::TSampleCallLine& l : held)
                l.AccID = r;
            orvosample::AddSampleCalls(s, held, {.Count = count, .From = month + QStringLiteral("-01T00:00:00.000")});
        }
    });
    return db;
}

sqlite3* RawHandle()
{
    // Asking Database() for the name makes sure the data exists before the handle is opened.
    static sqlite3* const h = OpenRawDatabaseAttached(Database()->DatabaseName());
    return h;
}

// ---- the raw side

// The procedure's SQL for owners with the four ID lists the console sends.
QByteArray RawSql(int AccountCodes, int Offices, int People, int Services)
{
    // r holds the chosen runs, each with the run billed last before it, looked up among all runs.
    // f takes the calls of tracked customers on their tracked services, and g sums them per
    // office, person, run and service. f deliberately has no filter on the run: g is joined a
    // second time as pg for the previous run, which may lie outside the chosen ones, so the oldest
    // chosen run still gets its growth. Growth from 100 to 110 is 10.0, and NULL when the earlier
    // figure is missing or zero.
    return QStringLiteral(
               "with r as (select a.accID, a.description, (select b.accID from AccountCode b where b.billingDate < a.billingDate "
               "order by b.billingDate desc limit 1) as PrevAccID from AccountCode a where a.billingDate is not null and a.accID in (%1)), "
               "f as (select cu.OfficeID, cu.UOwnerID as ContactID, k.AccID, t.ServiceID, k.CustID, k.Minutes, k.CustomerCost "
               "from CustomerTracking_Usage t join Customer cu on cu.CustID = t.CustID "
               "join Calls k on k.CustID = t.CustID join Line l on l.LineID = k.LineID "
               "join LinkService ls on ls.INServiceID = l.ServiceID and ls.OUTServiceID = t.ServiceID "
               "where 1 = 1 and cu.OfficeID in (%2) and cu.UOwnerID in (%3) and t.ServiceID in (%4)), "
               "g as (select OfficeID, ContactID, AccID, ServiceID, count(distinct CustID) as Clients, total(Minutes) as Usage, "
               "total(CustomerCost) as Turnover from f group by OfficeID, ContactID, AccID, ServiceID) "
               "select g.OfficeID, o.description as Office, g.ContactID as contactID, "
               "trim(coalesce(p.FirstName, '') || ' ' || coalesce(p.LastName, '')) as contactName, g.AccID, r.description as AccountCode, "
               "g.ServiceID as OutServiceID, s.Description as OutBoundService, g.Clients, "
               "case when pg.Clients > 0 then (g.Clients - pg.Clients) * 100.0 / pg.Clients end as ClientsGrowth, g.Usage, "
               "case when pg.Usage > 0 then (g.Usage - pg.Usage) * 100.0 / pg.Usage end as UsageGrowth, g.Turnover, "
               "case when pg.Turnover > 0 then (g.Turnover - pg.Turnover) * 100.0 / pg.Turnover end as TurnoverGrowth "
               "from g join r on r.accID = g.AccID left join g pg on pg.OfficeID is g.OfficeID and pg.ContactID is g.ContactID "
               "and pg.ServiceID = g.ServiceID and pg.AccID = r.PrevAccID "
               "left join office o on o.officeID = g.OfficeID left join CustContact p on p.contactID = g.ContactID "
               "left join Service s on s.serviceID = g.ServiceID "
               "order by o.description, g.OfficeID, contactName, g.ContactID, r.description, g.AccID, s.Description, g.ServiceID")
        .arg(bench::RawPlaceholders(AccountCodes), bench::RawPlaceholders(Offices), bench::RawPlaceholders(People),
             bench::RawPlaceholders(Services))
        .toUtf8();
}

QString Growth(sqlite3_stmt* St, int c)
{
    // Tested first, because sqlite3_column_double would return 0 for a NULL and show it as no
    // growth.
    if (sqlite3_column_type(St, c) == SQLITE_NULL)
        return QStringLiteral("(n/a)");
    const double g = sqlite3_column_double(St, c);
    // Only a plus sign has to be added, as the number brings its own minus: 12.34 gives
    // "(+12.3%)", -5 gives "(-5.0%)" and 0 gives "(0.0%)".
    return QStringLiteral("(") + (g > 0 ? QStringLiteral("+") : QString()) + QLocale(QLocale::English).toString(g, 'f', 1) +
           QStringLiteral("%)");
}

// A group row being summed: office, person, account code.
struct TRawGroup {
    int ID = -1;
    // Null means that no group is open, whatever ID holds. The item belongs to its parent item,
    // not to this struct.
    QTreeWidgetItem* Row = nullptr;
    double Usage = 0, Turnover = 0;
    // Writes the sums into the row and resets the group, so closing one that is not open changes
    // nothing. Column 1 stays empty on group rows.
    void Close(const QLocale& L)
    {
        if (Row) {
            Row->setText(2, L.toString(Usage, 'f', 2).rightJustified(16));
            Row->setText(3, L.toString(Turnover, 'f', 2));
        }
        *this = TRawGroup();
    }
};

// The rows of the SQL with the ID lists bound, grouped under one total row,
// every group row with its sums; the number of service rows.
int RawFill(QTreeWidget& Tree, const std::vector<QList<int>>& Lists)
{
    // Deletes the items of the previous fill, so that work is part of the raw time.
    Tree.clear();
    const QByteArray sql = RawSql(int(Lists[0].size()), int(Lists[1].size()), int(Lists[2].size()), int(Lists[3].size()));
    sqlite3_stmt* st = RawPrepare(RawHandle(), sql);
    // Parameters are numbered on through all four lists: with 4 account codes and 3 offices, the
    // offices bind to 5 to 7 and the people start at 8.
    int p = 0;
    for (const QList<int>& list : Lists)
        for (int id : list)
            sqlite3_bind_int(st, ++p, id);
    const QLocale l(QLocale::English);
    const auto text = [st](int c) {
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, c)), sqlite3_column_bytes(st, c));
    };
    // The total row stays outside the tree until all rows hang below it, so the view is not told
    // of each insertion.
    auto* total = new QTreeWidgetItem(QStringList{QStringLiteral("Total Usage")});
    TRawGroup office, person, account, all;
    all.Row = total;
    int services = 0;
    while (RawStep(RawHandle(), st) == SQLITE_ROW) {
        // A group ends when its ID changes, which works only because the query's order keeps equal
        // IDs together; it sorts by name and then ID, so two people of the same name do not mix.
        // Opening an office also closes the person and account below it, which forces new rows for
        // them even when the next office starts with the same person ID.
        if (!office.Row || office.ID != sqlite3_column_int(st, 0)) {
            account.Close(l);
            person.Close(l);
            office.Close(l);
            office.ID = sqlite3_column_int(st, 0);
            office.Row = new QTreeWidgetItem(total, QStringList{text(1)});
        }
        if (!person.Row || person.ID != sqlite3_column_int(st, 2)) {
            account.Close(l);
            person.Close(l);
            person.ID = sqlite3_column_int(st, 2);
            person.Row = new QTreeWidgetItem(office.Row, QStringList{text(3)});
        }
        if (!account.Row || account.ID != sqlite3_column_int(st, 4)) {
            account.Close(l);
            account.ID = sqlite3_column_int(st, 4);
            account.Row = new QTreeWidgetItem(person.Row, QStringList{text(5)});
        }
        // Columns 8, 10 and 12 are the clients, minutes and turnover, and the column after each is
        // its growth. A change to the select list has to be followed here.
        const int clients = sqlite3_column_int(st, 8);
        const double usage = sqlite3_column_double(st, 10), turnover = sqlite3_column_double(st, 12);
        new QTreeWidgetItem(account.Row, QStringList{text(7), l.toString(clients).rightJustified(10) + Growth(st, 9),
                                                     l.toString(usage, 'f', 2).rightJustified(16) + Growth(st, 11),
                                                     l.toString(turnover, 'f', 2) + Growth(st, 13)});
        ++services;
        // Each service row is added to all four open levels at once, so no level is summed from
        // the one below.
        for (TRawGroup* g : {&office, &person, &account, &all}) {
            g->Usage += usage;
            g->Turnover += turnover;
        }
    }
    sqlite3_finalize(st);
    // The last groups are still open when the rows run out. With no rows at all, only the total
    // row is written, with sums of 0.00.
    account.Close(l);
    person.Close(l);
    office.Close(l);
    all.Close(l);
    Tree.addTopLevelItem(total);
    // repaint() paints before it returns, where update() would only queue the painting for after
    // the clock has stopped.
    Tree.viewport()->repaint();
    return services;
}

void BM_PairUsageTrackerConsoleRefresh(benchmark::State& state)
{
    // Called here so that filling the database falls outside the timed callbacks.
    Database();
    InitializePermissionSet();
    std::unique_ptr<TfrUsageTrackerConsole> frame(TfrBasic::Create<TfrUsageTrackerConsole>());
    frame->resize(1280, 800);
    frame->show();
    // Works off the events of showing the frame before its filters are read and the pairs start.
    QApplication::processEvents();
    // The lists the console sends, in the order the SQL binds them.
    const std::vector<QList<int>> lists{bench::RawIdList(frame->FilterAccIDs()), bench::RawIdList(frame->FilterOfficeIDs()),
                                        bench::RawIdList(frame->FilterContactIDs()), bench::RawIdList(frame->FilterOutServiceIDs())};
    QTreeWidget raw;
    raw.setHeaderLabels({QStringLiteral("Office, Person, Account Code, Service"), QStringLiteral("Sites"), QStringLiteral("Minutes"),
                         QStringLiteral("Turnover")});
    // Spares the view from measuring every row.
    raw.setUniformRowHeights(true);
    // At the same size both trees have an equal area to paint.
    raw.resize(frame->AnElTree->size());
    raw.show();
    int rawRows = 0;
    bench::RunPaired(
        state, "usage tracker console refresh",
        [&] {
            frame->RefreshFrameData();
            frame->AnElTree->viewport()->repaint();
        },
        [&] { rawRows = RawFill(raw, lists); });
    state.counters["raw_service_rows"] = rawRows;
    state.counters["tree_rows"] = frame->AnElTree->ItemCount();
    state.counters["raw_tree_rows"] = RawItemCount(raw);
    // Equal counts alone do not prove that there was data, since two trees without service rows
    // would agree as well; hence the second test.
    if (bench::SameRows("usage tracker console refresh", frame->AnElTree->ItemCount(), RawItemCount(raw)) && rawRows == 0)
        bench::Fail("usage tracker console refresh: the raw side returned no service rows");
}
BENCHMARK(BM_PairUsageTrackerConsoleRefresh)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(6);

} // namespace

int main(int argc, char** argv) { return bench::RunWidgetBenchmarks(argc, argv); }
