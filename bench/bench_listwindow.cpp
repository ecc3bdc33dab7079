// A list window over a view of 100k rows: from the search to the first painted
// screen, next to opening the same list dataset alone.
//
//   cmake -S . -B build-rel -G Ninja -DCMAKE_BUILD_TYPE=Release
//   ninja -C build-rel bench_listwindow && build-rel/bench/bench_listwindow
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
#include <benchmark/benchmark.h>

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

void BM_OpenListDataSet(benchmark::State& state)
{
    Database();
    TOrvoViewPermissions front;
    front.SetSearchColumn(QStringLiteral("Description"));
    front.SetSearchText(QStringLiteral("%%"));
    for (auto _ : state) {
        front.LoadViewDataSet();
        benchmark::DoNotOptimize(front.ViewDataset()->RecordCount());
    }
    state.counters["rows"] = front.ViewDataset()->RecordCount();
}
BENCHMARK(BM_OpenListDataSet)->Unit(benchmark::kMillisecond);

void BM_ListWindowSearchToFirstPaint(benchmark::State& state)
{
    Database();
    std::unique_ptr<TfmViewViewPermissions> form(TfmBasic::Create<TfmViewViewPermissions>());
    form->resize(1024, 768);
    form->show();
    QApplication::processEvents();
    form->SetSearchColumn(QStringLiteral("Description"));
    form->cboSearchText->setEditText(QString());
    const QString search = QStringLiteral("%");
    for (auto _ : state) {
        form->cboSearchText->setEditText(search);
        form->actRefresh->Execute();
        form->dbgView->viewport()->repaint();   // the first screen, painted now
    }
    state.counters["rows"] = form->DataSource()->RecordCount();
}
BENCHMARK(BM_ListWindowSearchToFirstPaint)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
