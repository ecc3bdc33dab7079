// The windows a user opens on one customer, over a database of many: the
// workbench's narrow search ("Customer 0012", 100 customers of 10k, 100k and 1M) to its
// first painted screen against raw SQLite running the same statement; the
// customer form and the contract form showing a stored record against a bare
// dialog with the same widgets, at 10k and at 300k customers (three contracts
// each, each with its tariff period, VAS period and lease). Paired as in
// un_Paired.h; each prints its ratio, and the forms print how their time
// grows from 10k to 300k customers.
//
//   cmake --build build-rel --target bench_forms && QT_QPA_PLATFORM=offscreen build-rel/bench/bench_forms
#include "app/un_Subsystems.h"
#include "bench/un_Paired.h"
#include "bench/un_RawDatabase.h"
#include "contracts/contractform/fm_Contract.h"
#include "core/data/dm_Orvo.h"
#include "core/functions/un_functions.h"
#include "core/session/un_Global.h"
#include "core/session/un_Orvo.h"
#include "customers/form/fm_Customer.h"
#include "customers/workbench/fm_CustomerServices.h"
#include "database/BackOfficeDatabase.h"
#include "dbengine/EmbeddedDriver.h"
#include "dbengine/EngineApi.h"
#include "platform/data/Connection.h"
#include "platform/data/DataSet.h"
#include "platform/ui/ui_DataGrid.h"
#include "shell/base/un_SecureAction.h"
#include "shell/lookups/un_LookupMembers.h"
#include "shell/users/un_ShellUsersInit.h"
#include "shell/users/un_ViewPermissions.h"
#include "testing/FreshDatabase.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QSplitter>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTableView>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeView>
#include <benchmark/benchmark.h>
#include "bench/un_RawGrid.h"
#include <sqlite3.h>

#include <cstring>
#include <map>

namespace {

constexpr int UserID = 77;

void RegisterOnce()
{
    static const bool done = [] {
        RegisterBackOfficeDatabase();
        RegisterShellUserDomainClasses();
        RegisterLookupDomainClasses();
        RegisterViewPermissionDomainClasses();
        RegisterSubsystemClasses();
        // Every right held: the windows show all they can.
        fn::ViewPermHooks.HasViewPermission = [](int) { return true; };
        fn::ViewPermHooks.ApplyToAction = [](QObject& o) {
            auto* a = qobject_cast<TSecureAction*>(&o);
            if (a)
                a->SetAllowEnabled(true);
            return a != nullptr;
        };
        return true;
    }();
    (void)done;
}

// A database of `customers` customers named "Customer 000001" and on, two
// persons each (one the BRM), three contracts each with a tariff period, a
// VAS period, a charge and a lease.
struct Customers {
    int Count;
    bool Registered = (RegisterOnce(), true);   // before the database is made
    // A file: a million customers outgrow the in-memory database's limit.
    QTemporaryDir Folder;
    orvotest::ScopedFreshDatabase Db{Folder.path()};
    explicit Customers(int count) : Count(count)
    {
        auto exec = [this](const QString& sql) { Db.Session().ExecSQL(sql); };
        const QString n = QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) ");
        exec(QStringLiteral("insert into dbo.ChargeInterestType (ID, Description) values (1, 'None')"));
        exec(QStringLiteral("insert into dbo.AccountType (accountTypeID, description) values (1, 'Cash'), (2, 'Debit order')"));
        exec(QStringLiteral("insert into dbo.Country (countryID, description) values (1, 'Home'), (2, 'Abroad')"));
        exec(QStringLiteral("update dbo.company set countryID = 1 where companyID = 1"));
        exec(QStringLiteral("insert into dbo.CustCategoryStatus (custCategoryStatusID, description, CheckCustData) values (1, 'ACTIVE', 0)"));
        exec(QStringLiteral("insert into dbo.CustContact (contactID, CustID, FirstName, LastName, login) values (77, 1, 'Sam', 'Staff', 'sstaff')"));
        exec(QStringLiteral("insert into dbo.CustContactCustRole (CustRoleID, ContactID) values (1, 77), (2, 77)"));
        exec(QStringLiteral("insert into dbo.GroupService (GroupID, description, inbound) values (2, 'Plain', 0)"));
        exec(QStringLiteral("insert into dbo.Service (serviceID, Description, GroupID, AllocateType) values (40, 'Support', 2, 0)"));
        exec(QStringLiteral("insert into dbo.TariffType (tariffTypeID, description) values (11, 'Standard')"));
        exec(n.arg(count) + QStringLiteral(
                                "insert into dbo.Customer (CustID, AcctName, AcctNo, CompanyID, OfficeID, MasterStatusID, UOwnerID, "
                                "ChargeInterestID, BankAccountType, DebitOrderDayOfMonth, BRMcontactID) "
                                "select 1000 + i, 'Customer ' || printf('%06d', i), 'AC' || i, 1, 1, 1, 77, 1, 1, 1, 100000 + 2 * i from n"));
        exec(n.arg(2 * count) + QStringLiteral("insert into dbo.CustContact (contactID, CustID, FirstName, LastName) "
                                               "select 100000 + i, 1000 + (i + 1) / 2, 'Person', 'Number ' || i from n"));
        exec(n.arg(3 * count) + QStringLiteral(
                                    "insert into dbo.Contract (ContractID, CustID, OutServiceID, SignedDate, SalesDate) "
                                    "select 10000 + i, 1000 + (i + 2) / 3, 40, '2024-01-01 00:00:00', '2024-01-01 00:00:00' from n"));
        exec(n.arg(3 * count) + QStringLiteral("insert into dbo.ContractOutTariffType (ID, contractID, tariffTypeID, activeDate) "
                                               "select i, 10000 + i, 11, '2024-01-01 00:00:00' from n"));
        exec(n.arg(3 * count) + QStringLiteral("insert into dbo.ContractOutTariffTypeVAS (ID, ContractID, TariffTypeID, ActiveDate) "
                                               "select i, 10000 + i, 11, '2024-01-01 00:00:00' from n"));
        exec(n.arg(3 * count) + QStringLiteral("insert into dbo.ContractLease (Id, ContractID, ActiveDate, Description) "
                                               "select i, 10000 + i, '2024-01-01 00:00:00', 'Lease ' || i from n"));
        OrvoGlobals().DBOrvo().DataModule().getCurrentUser()->SetID(UserID);
    }
    // A customer in the middle of the table and its first contract.
    int StoredCustomer() const { return 1000 + Count / 2; }
    int StoredContract() const { return 10000 + 3 * (Count / 2) - 2; }
};

// ---- a bare dialog with the same widgets

// The nearest Qt class of a widget made again, with its texts, under parent;
// its children follow, placed where the original's are.
QWidget* SameWidget(const QWidget* w, QWidget* parent);

void SameChildren(const QWidget* from, QWidget* to)
{
    for (QObject* o : from->children())
        if (o->isWidgetType())
            SameWidget(static_cast<QWidget*>(o), to);
}

QAbstractItemModel* SameModel(const QAbstractItemModel* m, QObject* owner)
{
    auto* copy = new QStandardItemModel(owner);
    if (!m)
        return copy;
    copy->setRowCount(m->rowCount());
    copy->setColumnCount(m->columnCount());
    for (int r = 0; r < m->rowCount(); ++r)
        for (int c = 0; c < m->columnCount(); ++c)
            copy->setData(copy->index(r, c), m->data(m->index(r, c)));
    for (int c = 0; c < m->columnCount(); ++c)
        copy->setHeaderData(c, Qt::Horizontal, m->headerData(c, Qt::Horizontal));
    return copy;
}

QWidget* SameWidget(const QWidget* w, QWidget* parent)
{
    QWidget* made = nullptr;
    bool children = false;
    if (auto* e = qobject_cast<const QLineEdit*>(w)) {
        made = new QLineEdit(e->text(), parent);
    } else if (auto* c = qobject_cast<const QComboBox*>(w)) {
        auto* combo = new QComboBox(parent);
        for (int i = 0; i < c->count(); ++i)
            combo->addItem(c->itemText(i));
        combo->setCurrentIndex(c->currentIndex());
        made = combo;
    } else if (auto* b = qobject_cast<const QCheckBox*>(w)) {
        made = new QCheckBox(b->text(), parent);
    } else if (auto* b = qobject_cast<const QRadioButton*>(w)) {
        made = new QRadioButton(b->text(), parent);
    } else if (auto* b = qobject_cast<const QPushButton*>(w)) {
        made = new QPushButton(b->text(), parent);
    } else if (auto* b = qobject_cast<const QToolButton*>(w)) {
        auto* tool = new QToolButton(parent);
        tool->setText(b->text());
        made = tool;
    } else if (auto* l = qobject_cast<const QLabel*>(w)) {
        made = new QLabel(l->text(), parent);
    } else if (auto* t = qobject_cast<const QPlainTextEdit*>(w)) {
        made = new QPlainTextEdit(t->toPlainText(), parent);
    } else if (auto* t = qobject_cast<const QTextEdit*>(w)) {
        made = new QTextEdit(t->toHtml(), parent);
    } else if (auto* d = qobject_cast<const QDateTimeEdit*>(w)) {
        made = new QDateTimeEdit(d->dateTime(), parent);
    } else if (auto* s = qobject_cast<const QSpinBox*>(w)) {
        auto* spin = new QSpinBox(parent);
        spin->setValue(s->value());
        made = spin;
    } else if (auto* s = qobject_cast<const QDoubleSpinBox*>(w)) {
        auto* spin = new QDoubleSpinBox(parent);
        spin->setValue(s->value());
        made = spin;
    } else if (auto* t = qobject_cast<const QTabWidget*>(w)) {
        auto* tabs = new QTabWidget(parent);
        for (int i = 0; i < t->count(); ++i) {
            auto* page = new QWidget;
            SameChildren(t->widget(i), page);
            tabs->addTab(page, t->tabText(i));
        }
        tabs->setCurrentIndex(t->currentIndex());
        made = tabs;
    } else if (auto* v = qobject_cast<const QTreeView*>(w)) {
        auto* tree = new QTreeView(parent);
        tree->setModel(SameModel(v->model(), tree));
        made = tree;
    } else if (auto* v = qobject_cast<const QTableView*>(w)) {
        auto* table = new QTableView(parent);
        table->setModel(SameModel(v->model(), table));
        made = table;
    } else if (auto* a = qobject_cast<const QScrollArea*>(w)) {
        auto* area = new QScrollArea(parent);
        if (a->widget()) {
            auto* inner = new QWidget;
            SameChildren(a->widget(), inner);
            inner->resize(a->widget()->size());
            area->setWidget(inner);
        }
        made = area;
    } else if (qobject_cast<const QAbstractScrollArea*>(w)) {
        made = new QAbstractScrollArea(parent);
    } else if (auto* s = qobject_cast<const QSplitter*>(w)) {
        auto* split = new QSplitter(s->orientation(), parent);
        for (int i = 0; i < s->count(); ++i) {
            auto* part = new QWidget;
            SameChildren(s->widget(i), part);
            split->addWidget(part);
        }
        made = split;
    } else if (auto* g = qobject_cast<const QGroupBox*>(w)) {
        made = new QGroupBox(g->title(), parent);
        children = true;
    } else if (qobject_cast<const QFrame*>(w)) {
        made = new QFrame(parent);
        children = true;
    } else {
        made = new QWidget(parent);
        children = true;
    }
    made->setGeometry(w->geometry());
    made->setVisible(w->isVisibleTo(w->window()));
    if (children)
        SameChildren(w, made);
    return made;
}

// The bare counterpart of a shown window: a QDialog of its size holding the
// same widgets, shown and painted.
std::unique_ptr<QDialog> BareDialogLike(const QWidget& form)
{
    auto d = std::make_unique<QDialog>();
    d->resize(form.size());
    if (!bench::BreakRaw())
        SameChildren(&form, d.get());
    d->show();
    QApplication::processEvents();
    d->repaint();
    return d;
}

void ShowAndPaint(QWidget& w)
{
    w.show();
    QApplication::processEvents();
    w.repaint();
}

std::unique_ptr<TfmCustomer> ShownCustomerForm(int custID)
{
    std::unique_ptr<TfmCustomer> f(TfmBasic::Create<TfmCustomer>());
    f->DataModule()->SetDataMode(TUpdateKind::ukModify);
    f->SetID(custID);
    f->DoDataModeAction();
    ShowAndPaint(*f);
    return f;
}

std::unique_ptr<TfmContract> ShownContractForm(int contractID)
{
    std::unique_ptr<TfmContract> f(TfmBasic::Create<TfmContract>());
    f->SetID(contractID);
    f->DoDataModeAction();
    f->CheckViewPerm();
    ShowAndPaint(*f);
    return f;
}

// Medians of the forms' own times by form and size, for the growth line.
std::map<std::string, std::map<int, double>>& FormTimes()
{
    static std::map<std::string, std::map<int, double>> times;
    return times;
}

template <class Open>
void PairForm(benchmark::State& state, const char* form, Open&& open)
{
    const int count = bench::Size(int(state.range(0)), 200);
    Customers data(count);
    std::unique_ptr<QWidget> shown = open(data);   // warm: the look-ups' caches filled once
    std::unique_ptr<QDialog> bare;
    const std::string label =
        std::string(form) + " to shown, " + std::to_string(count / 1000) + "k customers, vs a bare dialog with the same widgets";
    bench::RunPaired(
        state, label,
        [&] {
            shown.reset();
            shown = open(data);
        },
        [&] {
            bare.reset();
            bare = BareDialogLike(*shown);
        });
    FormTimes()[form][count] = bench::PairResults()[label].StackMs;
    // The bare dialog holds a widget for each of the form's (their own parts apart, which differ); one that holds none copied nothing.
    if (!bare || bare->findChildren<QWidget*>().isEmpty())
        bench::FailPair(label, "the bare dialog holds no widgets (the form " + std::to_string(shown->findChildren<QWidget*>().size()) + ")");
    bare.reset();
    shown.reset();
}

void BM_PairCustomerForm(benchmark::State& state)
{
    PairForm(state, "customer form", [](Customers& d) -> std::unique_ptr<QWidget> { return ShownCustomerForm(d.StoredCustomer()); });
}
BENCHMARK(BM_PairCustomerForm)->Arg(10000)->Arg(300000)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(9);

void BM_PairContractForm(benchmark::State& state)
{
    PairForm(state, "contract form", [](Customers& d) -> std::unique_ptr<QWidget> { return ShownContractForm(d.StoredContract()); });
}
BENCHMARK(BM_PairContractForm)->Arg(10000)->Arg(300000)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(9);

// ---- the workbench's narrow search

// A plain handle on the same database: the schema attached as dbo, as the
// engine has it, with the schema's two text orders as plain code.
sqlite3* RawHandle(const QString& databaseName, const QString& folder)
{
    sqlite3* h = nullptr;
    sqlite3_open_v2(":memory:", &h, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    RegisterPlainCollations(h);
    RegisterPlainDateValue(h);
    const QByteArray attach =
        QStringLiteral("ATTACH DATABASE '%1' AS dbo").arg(dbengine::DatabaseFilePath(databaseName, folder)).toUtf8();
    RawExec(h, attach.constData());
    return h;
}

// The narrow search finds 100 customers at either size; its raw side runs the
// same statement into a bare Qt view of the same size (un_RawGrid.h).
void BM_PairWorkbenchNarrowSearch(benchmark::State& state)
{
    Customers data(bench::Size(int(state.range(0)), 2000));
    db::Connection::FindByName(QStringLiteral("DRMQ"))
        ->ExecSQL(QStringLiteral("exec dbo.spSetUserContactIdToContextInfo @ContactID = :c"), {UserID});
    std::unique_ptr<TfmCustomerServices> w(TfmBasic::Create<TfmCustomerServices>());
    w->resize(1280, 900);
    w->show();
    QApplication::processEvents();
    w->cboSearchColumns->setCurrentIndex(2);   // "A/c Name"
    auto search = [&] {
        w->cboSearchText->setEditText(QStringLiteral("Customer 0012"));
        w->actRefresh->Execute();
        w->dbgView->viewport()->repaint();
    };
    // The list's statement as the engine ran it, with its values: it reads
    // the customers from end to end, so the scan observer hands it over.
    QByteArray listSql;
    dbengine::SetScanObserver([&](const QString& sql, int steps, int) {
        if (steps >= data.Count / 2 && sql.contains(QLatin1String("from dbo.Customer cu")))
            listSql = sql.toUtf8();
    });
    search();
    dbengine::SetScanObserver({});
    sqlite3* raw = RawHandle(data.Db.DatabaseName(), data.Folder.path());
    RawGrid grid(1280, 900);
    QApplication::processEvents();
    if (listSql.isEmpty())
        bench::Fail("workbench narrow search: the list's statement was not seen");
    auto rawSearch = [&] {
        sqlite3_stmt* st = RawPrepare(raw, listSql);
        if (!st)
            return;
        benchmark::DoNotOptimize(grid.Refresh(st));
        sqlite3_finalize(st);
    };
    rawSearch();
    const std::string label = "workbench narrow search to first screen at " + std::to_string(data.Count / 1000) + "k";
    bench::NameRawCheck(label, "the date-time value the engine compares a bound date with, as plain code");
    bench::RunPaired(state, label, search, rawSearch);
    state.counters["rows"] = w->DataSource()->RecordCount();
    state.counters["raw_rows"] = grid.rowCount();
    bench::SameRows(label, w->DataSource()->RecordCount(), grid.rowCount());
    sqlite3_close(raw);
    w.reset();
}
BENCHMARK(BM_PairWorkbenchNarrowSearch)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(15);

} // namespace

int main(int argc, char** argv)
{
    return bench::RunWidgetBenchmarks(argc, argv, [] { return -1; }, [] {
        for (const auto& [form, bySize] : FormTimes())
            if (bySize.count(10000) && bySize.count(300000) && bySize.at(10000) > 0)
                std::printf("%s at 300k / at 10k customers: %.2fx  (medians %.3f ms vs %.3f ms)\n", form.c_str(),
                            bySize.at(300000) / bySize.at(10000), bySize.at(300000), bySize.at(10000));
    });
}
