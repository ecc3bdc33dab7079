// The alerts console over a back office of 1,000,000 calls (the calls
// fixture: 2,000 line numbers) on which the server raised 100,000 alerts
// (open tasks of three system subcategories, owned by 40 staff in three
// departments, each on one of the fixture's customers), beside 20,000 tasks
// the console leaves out (closed alerts, ordinary tasks). Two pairs: Refresh
// to the painted total row, and the drill-down from Refresh through the
// first row of every level to the painted alerts of one subcategory (eight
// loads). The raw side runs the same SQL as the procedure on a NOMUTEX
// handle (the same bound values) and shows the rows in a bare Qt tree of the
// window's size, each level under the row opened (un_Paired.h). Target: a
// ratio within 1.3.
//
//   cmake -S . -B build-rel -G Ninja -DCMAKE_BUILD_TYPE=Release -DORVO_BUILD_BENCH=ON
//   cmake --build build-rel --target bench_alerts && build-rel/bench/bench_alerts
#include "bench/un_Paired.h"
#include "bench/un_RawCallsDatabase.h"
#include "monitoring/alerts/fr_AlertsConsole.h"
#include "platform/ui/ui_TreeControl.h"
#include "shell/users/un_UserViewPermissionsGroups.h"

#include <QApplication>
#include <QDateTime>
#include <QLocale>
#include <QTreeWidget>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <array>
#include <memory>

namespace {

const int Calls = bench::Size(1000000, 5000);
const int Alerts = bench::Size(100000, 1000);
constexpr int Staff = 40, FirstStaffID = 600, ActingContactID = 77;

orvotest::ScopedFreshDatabase* Database()
{
    static orvotest::ScopedFreshDatabase* const db = bench::NewCallsDatabase([](db::Connection& s, orvotest::CallsFixture& fixture,
                                                                                 const orvotest::CallsFixture::Made& made) {
        fixture.AddCalls(Calls, orvotest::CallState::Rated);
        fixture.ActAs(ActingContactID, {0});
        const QString n = QStringLiteral("with recursive n(i) as (select 0 union all select i + 1 from n where i + 1 < %1) ");
        // Staff person k works for company 100 + k % 4 (as a person of its first customer) in its office.
        s.ExecSQL(n.arg(Staff) + QStringLiteral("insert into dbo.CustContact (contactID, CustID, OfficeID, FirstName, LastName) "
                                                "select %1 + i, (100 + i % 4) * 1000 + 1, 100 + i % 4, 'Staff', substr('0' || i, -2) from n")
                                     .arg(FirstStaffID));
        s.ExecSQL(QStringLiteral("insert into dbo.Department (DeptID, Description) values (901, 'Sales'), (902, 'Support'), (903, 'Billing')"));
        s.ExecSQL(n.arg(Staff) + QStringLiteral("insert into dbo.DeptContact (DeptID, ContactID) select 901 + i % 3, %1 + i from n").arg(FirstStaffID));
        s.ExecSQL(QStringLiteral("insert into dbo.TaskCategory (TaskCategoryID, description) values (1, 'Monitoring')"));
        s.ExecSQL(QStringLiteral("insert into dbo.TaskSubCategory (TaskSubCategoryID, taskCategoryId, description, systemUse) values "
                                 "(11, 1, 'Usage drop', 1), (12, 1, 'Spend threshold', 1), (13, 1, 'No CDRs', 1), (14, 1, 'Call back', 0)"));
        // Alerts first, then a tenth as many closed alerts and as many ordinary tasks.
        const int tasks = Alerts + Alerts / 5;
        QStringList customers;
        for (std::size_t i = 0; i < made.CustIDs.size(); ++i)
            customers << QStringLiteral("(%1, %2)").arg(i).arg(made.CustIDs[i]);
        s.ExecSQL(n.arg(tasks) +
                  QStringLiteral("insert into dbo.Task (TaskID, Subject, ownerID, TaskSubCategoryID, CreatedDT, DueDT, CompletedDT, "
                                 "OUTServiceID, INServiceID) select i + 1, 'Usage fell on line ' || (i % 2000), %1 + i % %2, "
                                 "case when i >= %3 + %3 / 10 then 14 else 11 + i % 3 end, "
                                 "strftime('%Y-%m-%dT%H:%M:%S.000', '2026-11-01', '+' || (i % 40000) || ' minutes'), "
                                 "strftime('%Y-%m-%dT%H:%M:%S.000', '2026-11-08', '+' || (i % 60000) || ' minutes'), "
                                 "case when i >= %3 and i < %3 + %3 / 10 then '2026-12-01T00:00:00.000' end, "
                                 "5100 + i % 4, 100 + i % 4 from n")
                      .arg(FirstStaffID)
                      .arg(Staff)
                      .arg(Alerts));
        s.ExecSQL(QStringLiteral("with c(ix, CustID) as (values %1) "
                                 "insert into dbo.TaskCust (TaskID, CustID) select t.TaskID, c.CustID from dbo.Task t "
                                 "join c on c.ix = t.TaskID * 7 % %2")
                      .arg(customers.join(QStringLiteral(", ")))
                      .arg(customers.size()));
    });
    return db;
}

sqlite3* RawHandle()
{
    static sqlite3* const h = OpenRawDatabaseAttached(Database()->DatabaseName());
    return h;
}

// ---- the raw side: the procedure's SQL for one level, under the IDs of the path opened

// Level 1 the total .. 8 the alerts: the grouping key and the row's text.
struct TRawLevel {
    const char* Key;
    const char* Name;
};
constexpr std::array<TRawLevel, 8> RawLevels{{
    {"-1", "'Total'"},
    {"a.CompanyID", "coalesce(max(co.CompanyName), '<no company>')"},
    {"a.OfficeID", "coalesce(max(o.description), '<no office>')"},
    {"a.DeptID", "coalesce(max(d.Description), '<no department>')"},
    {"a.PersonID", "coalesce(nullif(max(a.Owner), ''), '<no person>')"},
    {"a.CustOfficeID", "coalesce(max(co2.description), '<no office>')"},
    {"a.TaskSubCategoryID", "coalesce(max(a.SubCategory), '<no subcategory>')"},
    {"a.TaskID", "coalesce(max(a.Subject), '')"},
}};

QByteArray RawLevelSql(int Option, int PathLength)
{
    QString where = QStringLiteral("1 = 1");
    for (int level = 1; level <= PathLength; ++level)
        where += QStringLiteral(" and %1 = ?").arg(QLatin1String(RawLevels[std::size_t(level)].Key));
    const TRawLevel& l = RawLevels[std::size_t(Option - 1)];
    return QStringLiteral(
               "with a as (select t.TaskID, t.Subject, t.CreatedDT, t.DueDT, t.TaskSubCategoryID, sc.taskCategoryId as TaskCategoryID, "
               "sc.description as SubCategory, t.ownerID as PersonID, t.OUTServiceID, t.INServiceID, "
               "coalesce(pc.CompanyID, 0) as CompanyID, coalesce(p.OfficeID, 0) as OfficeID, "
               "coalesce((select min(dc.DeptID) from DeptContact dc where dc.ContactID = t.ownerID), 0) as DeptID, "
               "trim(coalesce(p.FirstName, '') || ' ' || coalesce(p.LastName, '')) as Owner, "
               "cu.CustID, coalesce(cu.OfficeID, 0) as CustOfficeID, cu.CompanyID as CustCompanyID, cu.AcctName, cu.AcctNo "
               "from Task t join TaskSubCategory sc on sc.TaskSubCategoryID = t.TaskSubCategoryID and sc.systemUse = 1 "
               "left join CustContact p on p.contactID = t.ownerID left join Customer pc on pc.CustID = p.CustID "
               "left join Customer cu on cu.CustID = (select min(x.CustID) from TaskCust x where x.TaskID = t.TaskID) "
               "where t.CompletedDT is null and t.Archived = 0) "
               "select %1 as Id, %2 as Description, count(*) as Tasks, sum(case when a.DueDT < ? then 1 else 0 end) as Overdue, "
               "min(a.CreatedDT) as Oldest, min(a.DueDT) as Due, %3 as Customer "
               "from a left join company co on co.companyID = a.CompanyID left join office o on o.officeID = a.OfficeID "
               "left join Department d on d.DeptID = a.DeptID left join office co2 on co2.officeID = a.CustOfficeID "
               "where %4 group by %5 order by 2, 1")
        .arg(QLatin1String(l.Key), QLatin1String(l.Name), Option == 8 ? QStringLiteral("max(a.AcctName)") : QStringLiteral("null"), where,
             Option == 1 ? QStringLiteral("1") : QLatin1String(l.Key))
        .toUtf8();
}

// A cell as the console shows it: whole numbers grouped, times as dates.
QString RawCell(sqlite3_stmt* St, int c)
{
    switch (sqlite3_column_type(St, c)) {
    case SQLITE_NULL: return {};
    case SQLITE_INTEGER: return QLocale::c().toString(sqlite3_column_int64(St, c));
    default: break;
    }
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(St, c)), sqlite3_column_bytes(St, c));
    const QDateTime at = QDateTime::fromString(text, Qt::ISODateWithMs);
    return at.isValid() ? at.toString(QStringLiteral("yyyy/MM/dd")) : text;
}

// Runs one level under Parent (the top when null) and opens it; the path's
// IDs are bound after the time the overdue count compares with.
QTreeWidgetItem* RawLoadLevel(QTreeWidget& Tree, QTreeWidgetItem* Parent, int Option, const std::vector<int>& Path, const QByteArray& Now)
{
    const QByteArray sql = RawLevelSql(Option, int(Path.size()));
    sqlite3_stmt* st = RawPrepare(RawHandle(), sql);
    sqlite3_bind_text(st, 1, Now.constData(), int(Now.size()), SQLITE_STATIC);
    for (std::size_t i = 0; i < Path.size(); ++i)
        sqlite3_bind_int(st, int(i) + 2, Path[i]);
    const int columns = sqlite3_column_count(st);
    QList<QTreeWidgetItem*> rows;
    while (RawStep(RawHandle(), st) == SQLITE_ROW) {
        QStringList cells{QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 1)), sqlite3_column_bytes(st, 1))};
        for (int c = 2; c < columns; ++c)
            cells << RawCell(st, c);
        auto* row = new QTreeWidgetItem(cells);
        row->setData(0, Qt::UserRole, sqlite3_column_int(st, 0));
        if (Option < 8)
            row->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
        rows << row;
    }
    sqlite3_finalize(st);
    if (Parent) {
        Parent->addChildren(rows);
        Parent->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicatorWhenChildless);
        Parent->setExpanded(true);
    } else {
        Tree.addTopLevelItems(rows);
    }
    Tree.viewport()->repaint();
    return rows.value(0);
}

QTreeWidget& RawTree()
{
    static QTreeWidget* tree = [] {
        auto* t = new QTreeWidget();
        t->setHeaderLabels({QStringLiteral("Company/Office/Dept/Person/Office/Subcat/Task"), QStringLiteral("Tasks"), QStringLiteral("Overdue"),
                            QStringLiteral("Oldest"), QStringLiteral("Due"), QStringLiteral("Customer")});
        t->setUniformRowHeights(true);
        t->resize(1280, 800);
        t->show();
        return t;
    }();
    return *tree;
}

// Refresh and then the first row of each level opened, down to `Deepest`;
// the number of rows at the last level.
int RawDrillDown(int Deepest)
{
    QTreeWidget& tree = RawTree();
    tree.clear();
    const QByteArray now = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")).toUtf8();
    std::vector<int> path;
    QTreeWidgetItem* row = RawLoadLevel(tree, nullptr, 1, path, now);
    int rows = tree.topLevelItemCount();
    for (int option = 2; option <= Deepest && row; ++option) {
        // The total row stands for no ID.
        if (option > 2)
            path.push_back(row->data(0, Qt::UserRole).toInt());
        QTreeWidgetItem* opened = row;
        row = RawLoadLevel(tree, opened, option, path, now);
        rows = opened->childCount();
    }
    return rows;
}

// The console's side of the same: Refresh, then each first row opened.
int ConsoleDrillDown(TfrAlertsConsole& Frame, int Deepest)
{
    Frame.RefreshFrameData();
    ui::TreeControl& tree = *Frame.AnElTree;
    tree.viewport()->repaint();
    ui::TreeItem* row = tree.TopItem(0);
    int rows = tree.TopCount();
    for (int option = 2; option <= Deepest && row; ++option) {
        row->SetExpanded(true);
        tree.viewport()->repaint();
        rows = row->ChildCount();
        row = row->ChildCount() ? row->Child(0) : nullptr;
    }
    return rows;
}

void PairAlerts(benchmark::State& state, const char* Label, int Deepest)
{
    Database();
    InitializePermissionSet();
    std::unique_ptr<TfrAlertsConsole> frame(TfrBasic::Create<TfrAlertsConsole>());
    frame->resize(1280, 800);
    frame->show();
    QApplication::processEvents();
    int consoleRows = 0, rawRows = 0;
    bench::RunPaired(
        state, Label, [&] { consoleRows = ConsoleDrillDown(*frame, Deepest); }, [&] { rawRows = RawDrillDown(Deepest); });
    state.counters["console_rows"] = consoleRows;
    state.counters["raw_rows"] = rawRows;
    bench::SameRows(Label, consoleRows, rawRows);
    RawTree().clear();
}

void BM_PairAlertsConsoleRefresh(benchmark::State& state) { PairAlerts(state, "alerts console refresh", 1); }
BENCHMARK(BM_PairAlertsConsoleRefresh)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(6);

void BM_PairAlertsConsoleDrillDown(benchmark::State& state) { PairAlerts(state, "alerts console drill-down to one subcategory's alerts", 8); }
BENCHMARK(BM_PairAlertsConsoleDrillDown)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(6);

} // namespace

int main(int argc, char** argv) { return bench::RunWidgetBenchmarks(argc, argv); }
