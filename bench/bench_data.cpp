// Data layer and embedded database, each paired with the raw SQLite C API
// doing the same work on a handle opened as the engine opens its own
// (SQLITE_OPEN_NOMUTEX); the two run alternately, see un_Paired.h.
//
//   cmake -S . -B build-rel -G Ninja -DCMAKE_BUILD_TYPE=Release
//   cmake --build build-rel --target bench_data && build-rel/bench/bench_data
#include "bench/un_Paired.h"
#include "dbengine/EngineApi.h"
#include "platform/data/DataSet.h"
#include "platform/data/DataSetModel.h"
#include "testing/FreshDatabase.h"
#include <benchmark/benchmark.h>
#include "un_RawDatabase.h"
#include <sqlite3.h>

#include <cstdio>

namespace {

// Measures the data layer over the embedded database against the raw SQLite C API on a second
// handle to the same database. The first use of Database() registers the schema, seed rows and
// procedures and then creates the database, and RawHandle() opens that one by name. Paired
// benchmarks hand RunPaired one lambda for db::Query and one for a prepared statement, then pass
// both row or cell counts to SameRows, so that a side doing less work shows up. The reading
// benchmarks use BenchRow, which they leave unchanged; the insert benchmarks fill BenchIns and
// must empty it after each side. The memory benchmark has no raw run and reports bytes per row
// instead.
const int ViewRows = bench::Size(100000, 1000);
const int InsertRows = bench::Size(10000, 200);

void RegisterBenchDatabase()
{
    using namespace dbengine;
    using db::FieldType;
    // When BeginModule returns false nothing below is registered.
    if (!BeginModule(QStringLiteral("bench")))
        return;
    RegisterSchemaScript(QStringLiteral("bench"), QStringLiteral("tables"), QStringLiteral(R"(
        CREATE TABLE BenchRow (ID INTEGER PRIMARY KEY, Code NVARCHAR(20), Name NVARCHAR(100), Qty INT, Big BIGINT,
            Price MONEY, Rate FLOAT, Active BIT, Created DATETIME, Notes NVARCHAR(200));
        CREATE TABLE BenchIns (ID INTEGER PRIMARY KEY, Code NVARCHAR(20), Name NVARCHAR(100), Qty INT, Big BIGINT,
            Price MONEY, Rate FLOAT, Active BIT, Created DATETIME, Notes NVARCHAR(200));
    )"));
    // ID is left out, so SQLite numbers the rows from 1 in the order of i and the keys run without
    // gaps from 1 to 100000. That count is written in the script and does not follow ViewRows, so
    // a larger ViewRows would make BM_PairGetOneRow ask for keys that do not exist. Big reaches
    // 100000 * 100000 = 10,000,000,000, which needs 64 bits. strftime reads its number as a Julian
    // day, so Created moves on by 1/1440 day, one minute, per row.
    RegisterSeedScript(QStringLiteral("bench"), QStringLiteral("rows"), QStringLiteral(R"(
        WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100000)
        INSERT INTO dbo.BenchRow (Code, Name, Qty, Big, Price, Rate, Active, Created, Notes)
        SELECT 'C' || i, 'Customer name ' || i, i % 1000, i * 100000, (i % 5000) / 4.0, i / 7.0, i % 2,
               strftime('%Y-%m-%dT%H:%M:%f', 45000 + i / 1440.0 + 2415018.5), 'Some notes for row ' || i
        FROM n;
    )"));
    // ReadRow takes the fields by position, so the column order here, in spGetBenchRow, in
    // kSelectRows and in the raw select of BM_PairGetOneRow must stay the same.
    RegisterProcedure(QStringLiteral("dbo.spViewBenchRows"), {}, [](ProcContext& c) {
        c.Select(QStringLiteral("select ID, Code, Name, Qty, Big, Price, Rate, Active, Created, Notes from dbo.BenchRow"));
    });
    RegisterProcedure(QStringLiteral("dbo.spGetBenchRow"), {In("@ID", FieldType::Integer)}, [](ProcContext& c) {
        c.Select(QStringLiteral("select ID, Code, Name, Qty, Big, Price, Rate, Active, Created, Notes from dbo.BenchRow where ID = @ID"));
    });
}

// The static initialiser runs once, at the first call, and registers the module before the
// database object is created. The object is never deleted, so the session and the raw handle can
// be used until the process ends.
orvotest::ScopedFreshDatabase* Database()
{
    static orvotest::ScopedFreshDatabase* db = [] {
        RegisterBenchDatabase();
        return new orvotest::ScopedFreshDatabase();
    }();
    return db;
}

sqlite3* RawHandle()
{
    // Asking Database() for the name makes sure that the database exists before it is opened. This
    // handle is a connection separate from the engine's session, so each sees the other's writes
    // only once they are committed.
    static sqlite3* h = OpenRawDatabase(Database()->DatabaseName());
    return h;
}

// Reads each of the ten fields through its typed accessor and folds it into sum, which gives the
// reads a result that is used. The sum is not comparable with the one of RawReadAll, which counts
// bytes and adds one for each text that is not null; only row counts are compared.
void ReadRow(const db::DataSet& ds, std::int64_t& sum)
{
    sum += ds.Fields(0).AsInteger();
    sum += ds.Fields(1).AsString().size();
    sum += ds.Fields(2).AsString().size();
    sum += ds.Fields(3).AsInteger();
    sum += ds.Fields(4).AsLargeInt();
    sum += ds.Fields(5).AsCurrency().Raw();
    sum += std::int64_t(ds.Fields(6).AsFloat());
    sum += ds.Fields(7).AsBoolean();
    sum += std::int64_t(ds.Fields(8).AsDateTime().Value);
    sum += ds.Fields(9).AsString().size();
}

const char* const kSelectRows = "select ID, Code, Name, Qty, Big, Price, Rate, Active, Created, Notes from BenchRow";

// Steps the statement until something other than SQLITE_ROW comes back and returns the rows seen.
// The reset at the end lets the caller bind and run the same statement again without preparing it
// anew.
int RawReadAll(sqlite3_stmt* st, std::int64_t& sum)
{
    int rows = 0;
    while (RawStep(st) == SQLITE_ROW) {
        sum += sqlite3_column_int(st, 0);
        // Asking for the text pointer as well as the length makes SQLite hand over the text
        // itself, as a client would need it.
        sum += sqlite3_column_bytes(st, 1) + (sqlite3_column_text(st, 1) != nullptr);
        sum += sqlite3_column_bytes(st, 2) + (sqlite3_column_text(st, 2) != nullptr);
        sum += sqlite3_column_int(st, 3);
        sum += sqlite3_column_int64(st, 4);
        // Scaled by 10000 to match the raw currency value that ReadRow adds: a price of 0.25
        // counts as 2500.
        sum += std::int64_t(sqlite3_column_double(st, 5) * 10000);
        sum += std::int64_t(sqlite3_column_double(st, 6));
        sum += sqlite3_column_int(st, 7);
        sum += sqlite3_column_bytes(st, 8) + (sqlite3_column_text(st, 8) != nullptr);
        sum += sqlite3_column_bytes(st, 9) + (sqlite3_column_text(st, 9) != nullptr);
        ++rows;
    }
    sqlite3_reset(st);
    return rows;
}

// EXEC -> procedure -> dataset, every field read, vs stepping the same select.
void BM_PairViewOpenRead100k(benchmark::State& state)
{
    // Called ahead of the pair so that creating and seeding the database does not fall into a
    // timing.
    Database();
    db::Query q;
    q.SetConnectionName(QStringLiteral("DRMQ"));
    q.SetSQL(QStringLiteral("EXEC dbo.spViewBenchRows"));
    sqlite3_stmt* st = RawPrepare(RawHandle(), kSelectRows);
    int rows = 0, rawRows = 0;
    bench::RunPaired(
        state, "view open+read 100k",
        [&] {
            q.Open();
            std::int64_t sum = 0;
            for (q.First(); !q.Eof(); q.Next())
                ReadRow(q, sum);
            benchmark::DoNotOptimize(sum);
            // The count is taken before Close, while the rows are still held.
            rows = q.RecordCount();
            q.Close();
        },
        [&] {
            std::int64_t sum = 0;
            rawRows = RawReadAll(st, sum);
            benchmark::DoNotOptimize(sum);
        });
    sqlite3_finalize(st);
    state.counters["rows"] = rows;
    bench::SameRows("view open+read 100k", rows, rawRows);
}
BENCHMARK(BM_PairViewOpenRead100k)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(9);

// The display text of every cell, as a full scroll or an export asks the grid
// model for it, vs stepping the select and making the same cells' text: SQLite's
// own text of integers and stored text, "%.15g" of the floats, each as a QString.
void BM_PairDisplayTextEveryCell100k(benchmark::State& state)
{
    Database();
    db::Query q;
    q.SetConnectionName(QStringLiteral("DRMQ"));
    q.SetSQL(QStringLiteral("EXEC dbo.spViewBenchRows"));
    sqlite3_stmt* st = RawPrepare(RawHandle(), kSelectRows);
    qsizetype cells = 0, rawCells = 0;
    bench::RunPaired(
        state, "display text of every cell 100k",
        [&] {
            q.Open();
            db::DataSetModel model(&q);
            const int rows = model.rowCount(), cols = model.columnCount();
            qsizetype chars = 0;
            for (int r = 0; r < rows; ++r)
                for (int c = 0; c < cols; ++c)
                    chars += model.data(model.index(r, c), Qt::DisplayRole).toString().size();
            benchmark::DoNotOptimize(chars);
            // Widened before the multiplication; 100,000 rows of 10 columns give 1,000,000 cells.
            cells = qsizetype(rows) * cols;
            q.Close();
        },
        [&] {
            qsizetype chars = 0;
            // Large enough for any double in this format: sign, 15 digits, point and a three-digit
            // exponent with its sign take 22 characters, and the terminator one more.
            char buf[32];
            rawCells = 0;
            while (RawStep(st) == SQLITE_ROW) {
                // The 10 is the number of columns in kSelectRows. If the model showed another
                // number of columns, the cell counts would differ.
                for (int c = 0; c < 10; ++c) {
                    QString text;
                    // The type is asked for before the text, because SQLite leaves the reported
                    // type undefined once a value has been converted.
                    if (sqlite3_column_type(st, c) == SQLITE_FLOAT) {
                        const int n = std::snprintf(buf, sizeof buf, "%.15g", sqlite3_column_double(st, c));
                        text = QString::fromLatin1(buf, n);
                    } else {
                        // For an integer both calls convert to the same UTF-8 text, so their order
                        // does not matter. A null gives a null pointer with length 0, hence an
                        // empty string that still counts as a cell.
                        text = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, c)),
                                                 sqlite3_column_bytes(st, c));
                    }
                    chars += text.size();
                    ++rawCells;
                }
            }
            sqlite3_reset(st);
            benchmark::DoNotOptimize(chars);
        });
    sqlite3_finalize(st);
    bench::SameRows("display text of every cell 100k", cells, rawCells);   // cells, not rows
}
BENCHMARK(BM_PairDisplayTextEveryCell100k)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(9);

// Times only the opening; the size is read and the query closed while the clock is paused.
// MemoryBytes and RecordCount have to be read before Close, while the data set holds its rows.
void BM_DataSetMemory100k(benchmark::State& state)
{
    Database();
    db::Query q;
    q.SetConnectionName(QStringLiteral("DRMQ"));
    q.SetSQL(QStringLiteral("EXEC dbo.spViewBenchRows"));
    for (auto _ : state) {
        q.Open();
        state.PauseTiming();
        state.counters["bytes_per_row"] = double(q.MemoryBytes()) / q.RecordCount();
        q.Close();
        state.ResumeTiming();
    }
    // Raw data: 8 bytes per number, the UTF-8 bytes of each text.
    const double raw = Database()->Session().ExecSQLScalar(QStringLiteral(
        "select (sum(length(Code) + length(Name) + length(Created) + length(Notes)) + count(*) * 6 * 8) * 1.0 / count(*) "
        "from dbo.BenchRow")).toDouble();
    state.counters["raw_bytes_per_row"] = raw;
}
BENCHMARK(BM_DataSetMemory100k)->Unit(benchmark::kMillisecond)->Iterations(3);

// A get procedure for one row by its key vs a prepared select bound and stepped.
void BM_PairGetOneRow(benchmark::State& state)
{
    Database();
    db::Query q;
    q.SetConnectionName(QStringLiteral("DRMQ"));
    q.SetSQL(QStringLiteral("EXEC dbo.spGetBenchRow @ID = :ID"));
    sqlite3_stmt* st =
        RawPrepare(RawHandle(), "select ID, Code, Name, Qty, Big, Price, Rate, Active, Created, Notes from BenchRow where ID = ?");
    // Each side walks its own key, so both ask for the same sequence. The get counts add up over
    // all batches and are equal only while both sides run equally often.
    int id = 1, rawId = 1, gets = 0, rawGets = 0;
    std::int64_t sum = 0;
    // Batches of 100 gets: one get is too short for the clock alone.
    bench::RunPaired(
        state, "get one row",
        [&] {
            for (int k = 0; k < 100; ++k) {
                // The previous get's result stays open until here, so each get closes, sets the
                // key and opens again.
                q.Close();
                q.ParamByName(QStringLiteral("ID")).SetAsInteger(id);
                q.Open();
                ReadRow(q, sum);
                gets += q.RecordCount();
                // Steps through 1 to ViewRows and wraps: with 100,000 rows, 99,999 leads to
                // 100,000 and 100,000 back to 1.
                id = id % ViewRows + 1;
            }
        },
        [&] {
            for (int k = 0; k < 100; ++k) {
                // SQLite refuses to bind to a statement that is still being stepped; the reset at
                // the end of RawReadAll makes this bind possible.
                sqlite3_bind_int(st, 1, rawId);
                rawGets += RawReadAll(st, sum);
                rawId = rawId % ViewRows + 1;
            }
        });
    sqlite3_finalize(st);
    benchmark::DoNotOptimize(sum);
    // 100 gets from each side.
    state.counters["gets_per_iteration"] = 200;
    bench::SameRows("get one row", gets, rawGets);
}
BENCHMARK(BM_PairGetOneRow)->Unit(benchmark::kMicrosecond)->UseManualTime();

// Empties the table for both sides through the engine's session, so the next run starts without
// rows and its count is its own.
void ClearInserted()
{
    Database()->Session().ExecSQL(QStringLiteral("delete from dbo.BenchIns"));
}

// Counts through the engine's session for the raw side too, so raw rows are seen only after
// RawInsert10k has committed.
int InsertedRows()
{
    return Database()->Session().ExecSQLScalar(QStringLiteral("select count(*) from dbo.BenchIns")).toInt();
}

// 10k inserts in one transaction through a prepared statement.
void RawInsert10k(sqlite3* h, sqlite3_stmt* st)
{
    // Takes the write lock at once rather than at the first insert. The single transaction means
    // one commit for all rows, as on the engine's side.
    RawExec(h, "BEGIN IMMEDIATE");
    for (int i = 0; i < InsertRows; ++i) {
        const QByteArray code = "C" + QByteArray::number(i);
        const QByteArray name = "Inserted name " + QByteArray::number(i);
        // SQLITE_TRANSIENT makes SQLite copy the text, since code and name are destroyed at the
        // end of each pass. The literals further down live as long as the program, so
        // SQLITE_STATIC spares them the copy.
        sqlite3_bind_text(st, 1, code.constData(), int(code.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 2, name.constData(), int(name.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int(st, 3, i);
        sqlite3_bind_int64(st, 4, qint64(i) * 1000);
        sqlite3_bind_double(st, 5, i / 4.0);
        sqlite3_bind_double(st, 6, i / 7.0);
        sqlite3_bind_int(st, 7, i % 2);
        sqlite3_bind_text(st, 8, "2024-01-02T03:04:05.000", -1, SQLITE_STATIC);
        sqlite3_bind_text(st, 9, "notes", -1, SQLITE_STATIC);
        RawStep(h, st);
        sqlite3_reset(st);
        benchmark::DoNotOptimize(sqlite3_last_insert_rowid(h));
    }
    RawExec(h, "COMMIT");
}

sqlite3_stmt* PrepareRawInsert()
{
    // Leaving out ID lets SQLite assign it, and makes parameter n the same column as field n in
    // FillCached, where field 0 is ID.
    return RawPrepare(RawHandle(), "insert into BenchIns (Code, Name, Qty, Big, Price, Rate, Active, Created, Notes) "
                                   "values (?, ?, ?, ?, ?, ?, ?, ?, ?)");
}

// Appends InsertRows rows to a query that must be open with cached updates on, so that Post keeps
// them in the change log until ApplyUpdates. ID is left unset.
void FillCached(db::Query& q)
{
    for (int i = 0; i < InsertRows; ++i) {
        q.Append();
        q.Fields(1).SetAsString(QStringLiteral("C%1").arg(i));
        q.Fields(2).SetAsString(QStringLiteral("Inserted name %1").arg(i));
        q.Fields(3).SetAsInteger(i);
        q.Fields(4).SetAsLargeInt(qint64(i) * 1000);
        // Raw currency counts ten-thousandths, so i * 2500 equals the raw side's i / 4.0: for i =
        // 3, 7500 is 0.75. The product is computed as int: 9,999 * 2500 = 24,997,500 fits, but an
        // i above 858,993 would overflow.
        q.Fields(5).SetAsCurrency(rtl::Currency::FromRaw(i * 2500));
        q.Fields(6).SetAsFloat(i / 7.0);
        q.Fields(7).SetAsBoolean(i % 2);
        q.Fields(8).SetAsDateTime(rtl::TDateTime(45000.1));
        q.Fields(9).SetAsString(QStringLiteral("notes"));
        q.Post();
    }
}

// Apply only (the rows are appended to the change log untimed) vs the raw inserts.
void BM_PairCachedApply10k(benchmark::State& state)
{
    db::Connection& c = Database()->Session();
    db::Query q;
    q.SetConnection(&c);
    // No row has the key -1, so the query opens empty and only supplies the columns to append to.
    q.SetSQL(QStringLiteral("select * from dbo.BenchIns where ID = -1"));
    q.GetUpdateOptions().UpdateTableName = QStringLiteral("dbo.BenchIns");
    q.SetCachedUpdates(true);
    sqlite3_stmt* st = PrepareRawInsert();
    int inserted = 0, rawInserted = 0;
    bench::RunPaired(
        state, "cached apply 10k",
        [&]() -> double {
            // Reopening gives an empty data set again, without the rows of the run before.
            q.Close();
            q.Open();
            FillCached(q);
            // The clock starts after the rows are filled in and stops after the commit, matching
            // the raw side, whose timing also includes its begin and commit.
            const auto t0 = std::chrono::steady_clock::now();
            c.StartTransaction();
            q.ApplyUpdates();
            c.Commit();
            const double t = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
            // Settles the change log outside the timing here; BM_PairCachedAppendAndApply10k
            // counts it in.
            q.CommitUpdates();
            inserted = InsertedRows();
            ClearInserted();
            return t;
        },
        [&]() -> double {
            const auto t0 = std::chrono::steady_clock::now();
            RawInsert10k(RawHandle(), st);
            const double t = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
            // The count must come before ClearInserted, or it would be zero.
            rawInserted = InsertedRows();
            ClearInserted();
            return t;
        });
    sqlite3_finalize(st);
    bench::SameRows("cached apply 10k", inserted, rawInserted);
}
BENCHMARK(BM_PairCachedApply10k)->Unit(benchmark::kMillisecond)->UseManualTime();

// Append, post and apply: what a client's save loop costs end to end.
void BM_PairCachedAppendAndApply10k(benchmark::State& state)
{
    db::Connection& c = Database()->Session();
    db::Query q;
    q.SetConnection(&c);
    q.SetSQL(QStringLiteral("select * from dbo.BenchIns where ID = -1"));
    q.GetUpdateOptions().UpdateTableName = QStringLiteral("dbo.BenchIns");
    q.SetCachedUpdates(true);
    sqlite3_stmt* st = PrepareRawInsert();
    int inserted = 0, rawInserted = 0;
    bench::RunPaired(
        state, "cached append+apply 10k",
        [&]() -> double {
            // Started before the query is reopened, so opening, appending and posting are timed
            // along with the apply. The raw side has no separate append step and does the same
            // work as in BM_PairCachedApply10k.
            const auto t0 = std::chrono::steady_clock::now();
            q.Close();
            q.Open();
            FillCached(q);
            c.StartTransaction();
            q.ApplyUpdates();
            c.Commit();
            q.CommitUpdates();
            const double t = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
            inserted = InsertedRows();
            ClearInserted();
            return t;
        },
        [&]() -> double {
            const auto t0 = std::chrono::steady_clock::now();
            RawInsert10k(RawHandle(), st);
            const double t = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
            rawInserted = InsertedRows();
            ClearInserted();
            return t;
        });
    sqlite3_finalize(st);
    bench::SameRows("cached append+apply 10k", inserted, rawInserted);
}
BENCHMARK(BM_PairCachedAppendAndApply10k)->Unit(benchmark::kMillisecond)->UseManualTime();

} // namespace

// The summary and the exit code follow the run because they draw on what the pairs have recorded
// by then.
int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    bench::PrintPairSummary();
    return bench::ExitCode();
}
