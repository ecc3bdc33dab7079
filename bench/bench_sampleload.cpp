// The sample back office loaded into a new database (one transaction, through
// the engine's procedures), against the same rows written raw: every row the
// load left, captured once, inserted with prepared statements into another
// new database over a plain SQLite handle. Each side times its own writing;
// making the new databases is outside both.
#include "bench/un_Paired.h"
#include "bench/un_RawDatabase.h"
#include "database/BackOfficeDatabase.h"
#include "testing/FreshDatabase.h"
#include "testing/SampleFixture.h"

#include <QCoreApplication>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

// A captured table travels as the text of its insert statement plus its rows, each cell a
// TRawValue whose Type tells which other member was filled. The benchmark loads one database and
// captures its rows, then hands RunPaired two callbacks that each make a new database, start their
// own clock and return seconds. The raw callback replays the captured rows and then checks each
// table's row count against the capture. It holds the rows by reference, so they must stay
// unchanged until the last run.
struct TRawValue {
    int Type = SQLITE_NULL;
    sqlite3_int64 Int = 0;
    double Real = 0;
    QByteArray Bytes;
};

// Insert has one placeholder per column in the order of select *, so cell c of a row binds to
// parameter c + 1.
struct TRawTable {
    QByteArray Name, Insert;
    std::vector<std::vector<TRawValue>> Rows;
};

// Every row of every table of the loaded database.
std::vector<TRawTable> CaptureRows(const QString& DatabaseName)
{
    sqlite3* h = OpenRawDatabase(DatabaseName);
    std::vector<TRawTable> tables;
    // The engine's record of the fixed rows it wrote is the engine's, not the sample's.
    sqlite3_stmt* names = RawPrepare(h, "select name from sqlite_master where type = 'table' and name not like 'sqlite_%' "
                                        "and name <> 'EngineFixedRows' order by rowid");
    while (RawStep(h, names) == SQLITE_ROW) {
        // Copied, because SQLite's pointer is only good until the next step on this statement.
        const QByteArray name(reinterpret_cast<const char*>(sqlite3_column_text(names, 0)));
        sqlite3_stmt* st = RawPrepare(h, "select * from \"" + name + "\"");
        if (!st)
            continue;
        TRawTable t;
        t.Name = name;
        const int columns = sqlite3_column_count(st);
        QByteArray marks;
        // Three columns give "?, ?, ?".
        for (int c = 0; c < columns; ++c)
            marks += c ? ", ?" : "?";
        // A row that collides with one the new database already holds is skipped instead of
        // stopping the load; OtherRows then shows whether the table still reaches its full count.
        t.Insert = "insert or ignore into \"" + name + "\" values (" + marks + ")";
        while (RawStep(h, st) == SQLITE_ROW) {
            std::vector<TRawValue> row(static_cast<std::size_t>(columns));
            for (int c = 0; c < columns; ++c) {
                TRawValue& v = row[std::size_t(c)];
                // The type has to be read first: SQLite leaves it undefined once a value of the
                // column has been converted.
                v.Type = sqlite3_column_type(st, c);
                // Text and blobs both land in Bytes as a copy, and Type keeps them apart for the
                // binding.
                if (v.Type == SQLITE_INTEGER)
                    v.Int = sqlite3_column_int64(st, c);
                else if (v.Type == SQLITE_FLOAT)
                    v.Real = sqlite3_column_double(st, c);
                else if (v.Type != SQLITE_NULL)
                    v.Bytes = QByteArray(static_cast<const char*>(sqlite3_column_blob(st, c)), sqlite3_column_bytes(st, c));
            }
            t.Rows.push_back(std::move(row));
        }
        sqlite3_finalize(st);
        // A table without rows is dropped here, so neither the replay nor the row count check
        // looks at it.
        if (!t.Rows.empty())
            tables.push_back(std::move(t));
    }
    sqlite3_finalize(names);
    sqlite3_close_v2(h);
    return tables;
}

// Tables whose rows on the handle are not the captured ones, by name; empty when all are.
std::string OtherRows(sqlite3* h, const std::vector<TRawTable>& Tables)
{
    std::string other;
    for (const TRawTable& t : Tables) {
        sqlite3_stmt* st = RawPrepare(h, "select count(*) from \"" + t.Name + "\"");
        // A count that cannot be read becomes -1, which equals no row count, so the table is
        // reported.
        const long long n = RawStep(h, st) == SQLITE_ROW ? sqlite3_column_int64(st, 0) : -1;
        sqlite3_finalize(st);
        // Two short tables read like "A 9 of 10, B 0 of 4": found first, then expected.
        if (n != (long long)t.Rows.size())
            other += (other.empty() ? "" : ", ") + t.Name.toStdString() + " " + std::to_string(n) + " of " + std::to_string(t.Rows.size());
    }
    return other;
}

double Seconds(std::chrono::steady_clock::time_point From)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - From).count();
}

void BM_PairSampleLoad(benchmark::State& state)
{
    std::vector<TRawTable> rows;
    std::size_t rowCount = 0;
    {
        orvotest::ScopedFreshDatabase loaded;
        orvotest::LoadSampleAsAdministrator(loaded.Session());
        // The rows are copied out, so they stay usable after this database goes out of scope.
        rows = CaptureRows(loaded.DatabaseName());
        for (const TRawTable& t : rows)
            rowCount += t.Rows.size();
    }
    bench::NameRawCheck("sample back office load",
                        "the schema's NOT NULLs, unique indexes and its triggers (the audit's user and time, the "
                        "inventory transaction's time stamp)");
    bench::RunPaired(
        state, "sample back office load",
        [] {
            orvotest::ScopedFreshDatabase fresh;
            const auto t0 = std::chrono::steady_clock::now();
            const orvosample::TSampleSummary made = orvotest::LoadSampleAsAdministrator(fresh.Session());
            const double s = Seconds(t0);
            benchmark::DoNotOptimize(made.Calls);
            return s;
        },
        [&rows] {
            orvotest::ScopedFreshDatabase fresh;
            sqlite3* h = OpenRawDatabase(fresh.DatabaseName());
            // Needed before the first insert: the schema's triggers run on this plain handle too,
            // and SQLite refuses a statement whose trigger calls a function the handle does not
            // know.
            RegisterPlainTriggerFunctions(h);
            const auto t0 = std::chrono::steady_clock::now();
            // Without this SQLite would commit after every single insert.
            RawExec(h, "begin");
            for (const TRawTable& t : rows) {
                sqlite3_stmt* st = RawPrepare(h, t.Insert);
                for (const std::vector<TRawValue>& row : t.Rows) {
                    for (int c = 0; c < int(row.size()); ++c) {
                        const TRawValue& v = row[std::size_t(c)];
                        // SQLITE_STATIC lets SQLite read the captured bytes in place, which holds
                        // because the rows outlive the statement.
                        if (v.Type == SQLITE_INTEGER)
                            sqlite3_bind_int64(st, c + 1, v.Int);
                        else if (v.Type == SQLITE_FLOAT)
                            sqlite3_bind_double(st, c + 1, v.Real);
                        else if (v.Type == SQLITE_TEXT)
                            sqlite3_bind_text(st, c + 1, v.Bytes.constData(), int(v.Bytes.size()), SQLITE_STATIC);
                        else if (v.Type == SQLITE_BLOB)
                            sqlite3_bind_blob(st, c + 1, v.Bytes.constData(), int(v.Bytes.size()), SQLITE_STATIC);
                        else
                            sqlite3_bind_null(st, c + 1);
                    }
                    RawStep(h, st);
                    // A reset keeps the bindings, which is why NULL cells are bound too: otherwise
                    // they would repeat the previous row's value.
                    sqlite3_reset(st);
                }
                sqlite3_finalize(st);
            }
            RawExec(h, "commit");
            // Taken after the commit, so that it counts, and before the row check, so that it does
            // not.
            const double s = Seconds(t0);
            if (const std::string other = OtherRows(h, rows); !other.empty())
                bench::Fail("sample back office load: the raw side left other rows (" + other + ")");
            sqlite3_close_v2(h);
            return s;
        });
    state.counters["rows"] = double(rowCount);
    if (rowCount == 0)
        bench::Fail("sample back office load: no rows were captured");
}
BENCHMARK(BM_PairSampleLoad)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(4);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    RegisterBackOfficeDatabase();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    bench::PrintPairSummary();
    // StackMs is in milliseconds: 2500 prints as 2.50 s. The limit is only printed here, not
    // compared.
    for (const auto& [label, p] : bench::PairResults())
        std::printf("%s: %.2f s a load (median; the limit is 30 s on two cores)\n", label.c_str(), p.StackMs / 1000);
    return bench::ExitCode();
}
