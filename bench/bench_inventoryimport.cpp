// The bulk inventory import of 10,000 new items with one IMEI each: the
// import's one database transaction (items, IMEIs, the receipt transaction
// with its entries that move the items, the history task), paired with raw
// SQLite inserting and updating the same rows in one transaction on a NOMUTEX
// handle (un_Paired.h). Target: a ratio within 2.
//
//   cmake -S . -B build-rel -G Ninja -DCMAKE_BUILD_TYPE=Release -DORVO_BUILD_BENCH=ON
//   cmake --build build-rel --target bench_inventoryimport && build-rel/bench/bench_inventoryimport
#include "bench/un_Paired.h"
#include "core/data/dm_Orvo.h"
#include "core/domain/un_DomainObjectFactory.h"
#include "core/session/un_Global.h"
#include "core/session/un_Orvo.h"
#include "database/BackOfficeDatabase.h"
#include "inventory/import/dm_InventoryImport.h"
#include "inventory/un_InventoryInit.h"
#include "platform/data/Connection.h"
#include "testing/ActingUser.h"
#include "testing/FreshDatabase.h"
#include "un_RawDatabase.h"

#include <QApplication>
#include <QDateTime>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

const int Items = bench::Size(10000, 100);
// The logged-in user, as the program's log-in leaves it.
class TBenchUser : public TOrvoVanillaPersistentObject {};

constexpr int Branch = 501, Supplier = 503, Shelf = 601, Stock = 30, User = 77;

orvotest::ScopedFreshDatabase* Database()
{
    static orvotest::ScopedFreshDatabase* db = [] {
        RegisterBackOfficeDatabase();
        RegisterInventoryDomainClasses();
        TOrvoDomainObjectFactory::RegisterImplementation(IID_IOrvoUser, OrvoClassOf<TBenchUser>());
        auto* d = new orvotest::ScopedFreshDatabase();
        auto exec = [d](const QString& sql) { d->Session().ExecSQL(sql); };
        exec(QStringLiteral("insert into dbo.office (officeID, description, RegionalStockAccountCustID) values (3, 'Harbour', 501)"));
        exec(QStringLiteral("insert into dbo.Customer (CustID, AcctName, AcctNo, OfficeID) values (501, 'Harbour Stock', 'HS1', 3), "
                            "(503, 'Device Supply', 'SUP1', 3)"));
        exec(QStringLiteral("insert into dbo.customerLinkCustType (custID, custTypeID) values (501, 5), (503, 2)"));
        exec(QStringLiteral("insert into dbo.CustomerEntity (ID, CustID, Description) values (601, 501, 'Shelf')"));
        exec(QStringLiteral("insert into dbo.GroupStock (GroupID, Description) values (2, 'Handsets')"));
        exec(QStringLiteral("insert into dbo.Stock (stockID, description, GroupID, IMEIcount) values (30, 'Handset X', 2, 1)"));
        // The importing user holds Import Inventory's right, as the engine checks it.
        orvotest::GrantRights(d->Session(), 77, {175});
        exec(QStringLiteral("exec dbo.spSetUserContactIdToContextInfo @contactID = 77"));
        OrvoGlobals().DBOrvo().DataModule().getCurrentUser()->SetID(User);
        return d;
    }();
    return db;
}

// What the schema needs of a plain handle beyond its collations: the
// functions its triggers call (the transaction header's time stamp).
sqlite3* RawHandle()
{
    static sqlite3* h = [] {
        sqlite3* r = OpenRawDatabase(Database()->DatabaseName());
        RegisterPlainTriggerFunctions(r);
        return r;
    }();
    return h;
}

TOrvoVanillaInventories Batch(int Run)
{
    TOrvoVanillaInventories items(Items);
    for (int i = 0; i < Items; ++i) {
        items[std::size_t(i)].SerialNo = QStringLiteral("P%1-%2").arg(Run).arg(i, 6, 10, QLatin1Char('0'));
        items[std::size_t(i)].IMEIs << QStringLiteral("35%1%2").arg(Run, 4, 10, QLatin1Char('0')).arg(i, 9, 10, QLatin1Char('0'));
    }
    return items;
}

// The same rows by hand: each item, its IMEI, its receipt entry and the
// move onto the branch; the transaction's header; the history task.
void RawImport(sqlite3* h, int Run)
{
    auto prepare = [h](const char* sql) { return RawPrepare(h, sql); };
    auto step = [h](sqlite3_stmt* st) {
        RawStep(h, st);
        sqlite3_reset(st);
    };
    auto exec = [h](const char* sql) { RawExec(h, sql); };
    exec("begin");
    const QByteArray header = QStringLiteral("insert into InventoryTran (TransactionNo, SrcCustID, DestCustID, contactID, Timestamped) "
                                             "values ('RAW%1', 503, 501, 77, datetime('now'))")
                                  .arg(Run)
                                  .toUtf8();
    exec(header.constData());
    const sqlite3_int64 tran = sqlite3_last_insert_rowid(h);
    sqlite3_stmt* item = prepare("insert into Inventory (SerialNo, StockID, EntityID, CompanyID, ActualCost, PurchaseDate, InvoiceNo, "
                                 "Timestamped) values (?, 30, 601, 1, 12.5, '2024-01-01 00:00:00', 'INV', datetime('now'))");
    sqlite3_stmt* imei = prepare("insert into InventoryIMEI (InventoryID, Channel, IMEI) values (?, 1, ?)");
    sqlite3_stmt* entry = prepare("insert into InventoryTranEntry (InvTranID, InventoryID, DescID, EntityID, InTransit, Faulty) "
                                  "values (?, ?, 4, 601, 0, 0)");
    sqlite3_stmt* move = prepare("update Inventory set CurrentCustID = 501, EntityID = 601, InTransit = 0, faulty = 0 where InventoryID = ?");
    QByteArray note = "Serial No's. (Handset X):\r\n";
    for (int i = 0; i < Items; ++i) {
        const QByteArray serial = QStringLiteral("R%1-%2").arg(Run).arg(i, 6, 10, QLatin1Char('0')).toUtf8();
        const QByteArray number = QStringLiteral("36%1%2").arg(Run, 4, 10, QLatin1Char('0')).arg(i, 9, 10, QLatin1Char('0')).toUtf8();
        sqlite3_bind_text(item, 1, serial.constData(), int(serial.size()), SQLITE_TRANSIENT);
        step(item);
        const sqlite3_int64 id = sqlite3_last_insert_rowid(h);
        sqlite3_bind_int64(imei, 1, id);
        sqlite3_bind_text(imei, 2, number.constData(), int(number.size()), SQLITE_TRANSIENT);
        step(imei);
        sqlite3_bind_int64(entry, 1, tran);
        sqlite3_bind_int64(entry, 2, id);
        step(entry);
        sqlite3_bind_int64(move, 1, id);
        step(move);
        note += "  " + serial + "\r\n";
    }
    for (sqlite3_stmt* st : {item, imei, entry, move})
        sqlite3_finalize(st);
    sqlite3_stmt* task = prepare("insert into Task (Subject, CreatorContactID, CreatedDT, CompletedDT, TaskSubCategoryID, CreatorNote) "
                                 "values ('Inventory Imported', 77, datetime('now'), datetime('now'), 74, ?)");
    sqlite3_bind_text(task, 1, note.constData(), int(note.size()), SQLITE_TRANSIENT);
    step(task);
    sqlite3_finalize(task);
    exec("insert into TaskCust (TaskID, CustID) values (last_insert_rowid(), 501)");
    exec("commit");
}

void BM_PairImportTenThousandItemsWithImeis(benchmark::State& state)
{
    Database();
    int run = 0;
    int rawRun = 0;   // the pairs alternate which side goes first
    TOrvoVanillaInventories items;
    bench::NameRawCheck("inventory import of 10,000 items",
                        "the schema's NOT NULLs, unique indexes and the transaction's time stamp trigger");
    bench::RunPaired(
        state, "inventory import of 10,000 items",
        [&] {
            items = Batch(++run);
            TOrvoInventoryImport::Import(items, Branch, 1, Shelf, Stock, Supplier, QStringLiteral("Handset X"), QStringLiteral("INV"),
                                         rtl::TDateTime(45292.0), rtl::Currency(12.5));
        },
        [&] { RawImport(RawHandle(), ++rawRun); });
    state.counters["items"] = Database()->Session().ExecSQLScalar(QStringLiteral("select count(*) from dbo.Inventory")).toInt();
    // The items each side left, with their IMEIs and receipt entries: "P..." the import's, "R..." the raw side's.
    const auto left = [](const char* prefix) {
        return Database()->Session().ExecSQLScalar(
            QStringLiteral("select count(*) from dbo.Inventory i join dbo.InventoryIMEI m on m.InventoryID = i.InventoryID "
                           "join dbo.InventoryTranEntry e on e.InventoryID = i.InventoryID where i.SerialNo like '%1%'")
                .arg(QLatin1String(prefix))).toInt();
    };
    bench::SameRows("inventory import of 10,000 items", left("P"), left("R"));
}
BENCHMARK(BM_PairImportTenThousandItemsWithImeis)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(4);

} // namespace

int main(int argc, char** argv) { return bench::RunWidgetBenchmarks(argc, argv); }
