#pragma once
// Engine internals: the SQLite session, the T-SQL front end and the registry.
#include "ColumnRules.h"
#include "NumericRules.h"
#include "EngineApi.h"
#include <QHash>
#include <QRegularExpression>
#include <atomic>
#include <memory>
#include <mutex>
#include <set>
#include <sqlite3.h>

namespace dbengine {

// ---- registry

struct ScalarFunctionDef { QString Name; int ArgCount; ScalarBody Body; };
struct TableFunctionDef { QString Name; TableBody Body; };
struct ScriptDef { QString Module; QString Name; QString Sql; };

class Registry {
public:
    static Registry& Instance();
    std::mutex Mutex;
    QHash<QString, std::shared_ptr<ProcedureDef>> Procedures;     // key: canonical lower-case name
    // Definitions replaced by a later registration: FindProcedure's pointers stay valid.
    std::vector<std::shared_ptr<ProcedureDef>> Replaced;
    std::atomic<unsigned> ProcedureGeneration{0};                 // bumped by every registration
    QHash<QString, std::shared_ptr<ScalarFunctionDef>> Scalars;
    QHash<QString, std::shared_ptr<TableFunctionDef>> Tables;
    std::vector<QString> Modules;
    std::vector<ScriptDef> Schema;
    std::vector<ScriptDef> Seed;
    std::vector<ScriptDef> FixedRows;
    QString FixedRowsDigest;   // of FixedRows, in order; empty while there are none
};

// "[dbo].[spX]", "dbo.spX", "spX" -> "spx"
QString CanonicalName(QStringView name);
// As written, brackets removed: "[dbo].[spX]" -> "dbo.spX"
QString DisplayName(QStringView name);
std::shared_ptr<TableFunctionDef> FindTableFunction(const QString& name);

// DDL as stored: objects in schema dbo, text and date-time columns with their
// collations, the columns' checks (WithColumnChecks).
QString PrepareDdl(const QString& sql);
// CREATE TABLE and ALTER TABLE ... ADD COLUMN with the checks that hold each
// column to its declared type as the server does: a sized text to its length
// (2628), money to its range (8115, 235), a datetime to the dates that exist
// in its range (241, 242). Other statements as they are. A file made before
// the date checks gains them alone (ColumnChecks::Dates).
enum ColumnChecks { TextAndMoneyChecks = 1, DateChecks = 2, NumericChecks = 4, AllColumnChecks = 7 };
QString WithColumnChecks(const QString& sql, int checks = AllColumnChecks);
// A DATETIME column's declaration with the date-time collation, in a CREATE TABLE.
QString WithDateCollation(const QString& createTable);
// The table a CREATE TABLE or ALTER TABLE ... ADD names (without "dbo."); empty for other statements.
QString DdlTable(const QString& sql);

// ---- SQLite helpers

void RegisterSqlFunctions(sqlite3* db, Session* session);
// What the tables' column checks and triggers call (RegisterColumnRules): a handle that writes to the schema needs them.
void RegisterColumnCheckFunctions(sqlite3* db);
db::FieldType TypeFromDecl(const char* decl, int* size = nullptr, int* scale = nullptr);
[[noreturn]] void RaiseSqlite(sqlite3* db, int rc, const QString& sql);
// Money as the engine stores it (Money.cpp): the ten-thousandths of a REAL, of
// a decimal text ("-12.3456"; false for other text), and the exact sums.
// An amount outside the money type (or NaN) is refused: false from the Try
// form, "Arithmetic overflow error converting expression to data type money."
// (8115) from the other.
bool TryCurrencyRawFromDouble(double d, std::int64_t& raw);
std::int64_t CurrencyRawFromDouble(double d);
[[noreturn]] void RaiseMoneyOverflow();
bool CurrencyRawFromText(const char* s, int n, std::int64_t& raw);
void RegisterMoneyFunctions(sqlite3* db);
bool FastIsoUtf8(const char* s, int n, double& out);

// ---- the front end

struct ExecArg {
    QString Name;          // with '@'; empty = positional
    enum Kind { Param, Literal, Default } ValueKind = Literal;
    QString ParamName;     // for Param
    QVariant Value;        // for Literal
    bool Output = false;
};

struct Statement {
    enum Kind { Exec, SetNoCount, SetRowCount, WhileTranCommit, WhileTranRollback,
                BeginTran, CommitTran, RollbackTran, Plain } StatementKind = Plain;
    QString Text;          // the statement as sent
    QString Sql;           // rewritten SQL (Plain kind)
    QString ProcName;      // Exec
    QString ReturnParam;   // EXEC :rc = ... / @rc
    std::vector<ExecArg> Args;
    bool BoolValue = false;
    QString RowCountParam;
    int RowCountValue = 0;
    std::vector<QString> TableFunctions;   // names used in FROM (Plain kind)
};

struct Batch { std::vector<Statement> Statements; };

// The rewrites of plain SQL (T-SQL tokens, date casts, "X = expr" aliases, top).
QString RewritePlain(const QString& text, std::vector<QString>& tableFunctions);
// A column as a write sees it: its name and the call its value goes through (none: as written).
struct WrittenColumn {
    QString Name;
    ValueWrap Wrap;
    bool Date = false;   // a DATETIME column
};
// A write (INSERT or REPLACE ... VALUES or SELECT, UPDATE ... SET, an upsert's
// DO UPDATE, after a WITH) with each value that goes to a DATETIME column in
// orvo_datetime(...), so that every road stores the one form, and each that
// goes to a numeric column in its conversion (NumericWrap); columnsOf gives a
// table's columns in order.
QString RewriteDateWrites(const QString& sql, const std::function<std::vector<WrittenColumn>(const QString&)>& columnsOf);
// Date-time expressions as the server reads them (DateExpressions.cpp), for
// the DATETIME columns isDateColumn names: "DT + n" adds days, isnull and
// coalesce of one compare as date-times, a text or a parameter compared with
// one is converted as the server converts it; other arithmetic on one refused.
QString RewriteDateExpressions(const QString& sql, const std::function<bool(const QString&)>& isDateColumn);
// dateadd, datediff and convert in the engine's functions (DateFunctions.cpp).
QString RewriteDateFunctions(const QString& sql);
void RegisterDateFunctions(sqlite3* db);
// The server's number of a date-time function's refusal (DateFunctions.cpp); 0 for another message.
int DateFunctionErrorCode(const QString& message);
// The text with quoted literals and comments blanked out, as the front end reads it.
QString MaskedSql(const QString& sql);
// Declared types of select-list items that are a CAST (Unknown for others), by position.
std::vector<db::FieldType> CastColumnTypes(const QString& sql);

// Whether the server goes on with the batch's next statement after this error.
bool EndsOnlyTheStatement(const db::EDatabaseError& e);
// Parses a batch; raises "Incorrect syntax near '...'." (102) when it cannot read it.
std::shared_ptr<const Batch> ParseBatch(const QString& text);

class SqliteSession final : public Session {
public:
    SqliteSession(const db::DriverParams& params);
    ~SqliteSession() override;

    sqlite3* Handle() override { return FDb; }
    int Spid() const override { return FSpid; }
    int ContextContactId() const override { return FContactId; }
    void SetContextContactId(int id) override { FContactId = id; }
    QString HostName() const override { return FHostName; }
    int TranCount() const override { return FTranCount; }
    void BeginTran() override;
    void CommitTran() override;
    void RollbackTran() override;
    qint64 LastIdentity() const override { return FLastIdentity; }
    bool HasIdentity() const override { return FHasIdentity; }
    qint64 Exec(const QString& sql, const QVariantList& values,
                const std::function<const QVariant*(QStringView)>& named = {}) override;
    db::RowStore Query(const QString& sql, const QVariantList& values,
                       const std::function<const QVariant*(QStringView)>& named = {},
                       const ColumnTypes& types = {}, int maxRows = 0) override;

    // Driver entry points.
    void ExecuteBatch(const QString& text, std::vector<db::CommandParam>& params, db::CommandResult& result);
    void CallProcedure(const QString& nameAsWritten, std::vector<db::CommandParam>& args,
                       db::CommandResult& result, bool rpc);
    std::vector<db::ProcParamDesc> Describe(const QString& name);
    void Reset();
    int RowCountLimit() const { return FRowCount; }

    // Cached prepared statement; reset and cleared of bindings.
    sqlite3_stmt* Prepare(const QString& sql);
    // The same for SQL a procedure wrote: the front end's rewrites apply.
    sqlite3_stmt* PrepareWritten(const QString& sql);
    void Bind(sqlite3_stmt* st, const QString& sql, const QVariantList& values,
              const std::function<const QVariant*(QStringView)>& named);
    void Fetch(sqlite3_stmt* st, db::RowStore& into, const ColumnTypes& types, int maxRows, bool haveFirstRow, int rc);
    db::RowStore StartResult(sqlite3_stmt* st, const ColumnTypes& types, bool haveRow);
    void NoteIdentity(sqlite3_stmt* st, qint64 before);
    // Generated DML prepared once: SQLite runs it as sent, without the front end.
    std::unique_ptr<db::IPreparedCommand> PrepareCommand(const QString& sql);
    // Steps a bound DML statement and records rows affected and identity, as a batch does.
    void StepDml(sqlite3_stmt* st, bool isInsert, const QString& sql, db::CommandResult& result);
    class PreparedDml;
    void Forget(PreparedDml* p) { FPrepared.erase(p); }
    void ExecSimple(const char* sql);

private:
    void Open(const db::DriverParams& params);
    // Brings a file an earlier version made to this version's rules, a step at a time (FileUpgrade.cpp).
    void UpgradeFile();
    // Gives the tables of a file made without some of the columns' checks those checks (ColumnChecks).
    void AddColumnChecks(int checks);
    // A table of dbo's columns in order, with the call a written value goes through.
    std::vector<WrittenColumn> TableColumns(const QString& table);
    // The statement with its date-time and numeric values in their stored form (RewriteDateWrites)
    // and its date-time expressions as the server reads them (RewriteDateExpressions).
    QString WithDateForm(const QString& sql);
    // WithDateForm's own work, without the rewrites the sessions on the same schema share.
    QString RewriteForStorage(const QString& sql);
    int SchemaKey();                                  // the shared rewrites' schema, by its dbo objects' text
    qint64 FSchemaKeyCookie = -1;                     // the schema version FSchemaKeyValue was read at
    int FSchemaKeyValue = -1;
    // Whether a name is a DATETIME column of the tables a statement names, and of none as another type.
    std::function<bool(const QString&)> DateColumnsOf(const QString& masked);
    QHash<QString, bool> FTables;                 // dbo's tables and views by lower-case name, at FTableColumnsCookie
    qint64 SchemaCookie();
    sqlite3_stmt* FSchemaVersion = nullptr;
    void Close();
    void FinalizeStatements();
    // FindProcedure, remembered per name as written until a registration changes the registry.
    const ProcedureDef* Procedure(const QString& nameAsWritten);
    // Transaction statements prepared once: `slot` holds the statement of `sql`.
    // Failures raise unless `raise` is false (clean-up after an error).
    void RunControl(sqlite3_stmt*& slot, const char* sql, bool raise = true);
    struct Savepoint { sqlite3_stmt* Open = nullptr; sqlite3_stmt* Release = nullptr; sqlite3_stmt* RollbackTo = nullptr; };
    enum class SavepointStep { Open, Release, RollbackTo };
    // The savepoint of a procedure call at that nesting depth.
    void RunSavepoint(int depth, SavepointStep step, bool raise);
    // The column descriptors of a statement's result, built once per preparation.
    struct ColumnCache {
        int Reprepared = -1;
        db::RowStore::ColumnList Columns;
        bool Untyped = false;    // some type comes from the first row's values
    };
    const ColumnCache& Columns(sqlite3_stmt* st);
    void RunSql(const Statement& s, std::vector<db::CommandParam>& params, db::CommandResult& result);
    // Raises a syntax error of any of the batch's plain statements before one runs (BatchRun.cpp).
    void CompileWhole(const Batch& batch);
    QString MaterialiseTableFunctions(const Statement& s, std::vector<db::CommandParam>& params,
                                      std::vector<QString>& tempTables);
    sqlite3* FDb = nullptr;
    int FSpid = 0;
    int FContactId = 0;
    QString FHostName;
    int FTranCount = 0;
    qint64 FLastIdentity = 0;
    bool FHasIdentity = false;
    bool FNoCount = false;
    int FRowCount = 0;
    int FProcDepth = 0;
    int FTempSeq = 0;
    QHash<QString, sqlite3_stmt*> FStatements;
    std::set<PreparedDml*> FPrepared;            // detached when the session closes
    QHash<QString, sqlite3_stmt*> FWritten;      // procedure SQL as written -> statement of its rewrite (in FStatements)
    QHash<sqlite3_stmt*, ColumnCache> FColumns;  // statements of FStatements
    QHash<QString, const ProcedureDef*> FProcedures;
    QHash<QString, std::vector<WrittenColumn>> FTableColumns;   // TableColumns, by lower-case name
    qint64 FTableColumnsCookie = -1;                                       // the schema version they were read at
    unsigned FProcedureGeneration = 0;
    std::vector<Savepoint> FSavepoints;          // by procedure depth
    sqlite3_stmt* FBegin = nullptr;
    sqlite3_stmt* FBeginImmediate = nullptr;
    sqlite3_stmt* FCommit = nullptr;
    sqlite3_stmt* FRollback = nullptr;
};

} // namespace dbengine
