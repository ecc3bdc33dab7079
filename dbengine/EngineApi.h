#pragma once
// The embedded back-office database: what schema, seed and procedure code
// registers, and what a procedure body sees.
//
// Registration is explicit: each folder of database/ offers a function (e.g.
// RegisterCoreDatabase()) that calls the functions below, starting with
// BeginModule so that calling it twice is harmless. The program and the test
// mains call those functions before the first connection opens; explicit calls
// survive static linking, where static registrar objects would be dropped.
#include "platform/data/DataDriver.h"
#include "platform/data/DatabaseError.h"
#include "platform/rtl/Currency.h"
#include "platform/rtl/DateTime.h"
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

struct sqlite3;

namespace dbengine {

class Session;
class ProcContext;

// ---- errors as the server words them

[[noreturn]] void RaiseSqlError(int number, const QString& message, db::ErrorKind kind = db::ErrorKind::Other,
                                int severity = 16, int state = 1, const QString& objectName = {});

// ---- procedures

struct ProcParam {
    QString Name;                                    // with '@'
    db::FieldType Type = db::FieldType::Integer;
    db::ParamDirection Direction = db::ParamDirection::Input;
    int Size = 0;
    bool HasDefault = false;                         // optional argument
    QVariant Default;
};

ProcParam In(const QString& name, db::FieldType type, int size = 0);
ProcParam InOpt(const QString& name, db::FieldType type, const QVariant& defaultValue = {}, int size = 0);
ProcParam Out(const QString& name, db::FieldType type, int size = 0);      // OUTPUT, optional
ProcParam InOut(const QString& name, db::FieldType type, int size = 0);    // OUTPUT, required

using ProcBody = std::function<void(ProcContext&)>;

struct ProcedureDef {
    QString Name;                                    // "dbo.spX" or "spX"
    std::vector<ProcParam> Params;                   // without the return value
    ProcBody Body;
};

// Names match without regard to case; "dbo." and brackets are optional.
void RegisterProcedure(ProcedureDef def);
void RegisterProcedure(const QString& name, std::vector<ProcParam> params, ProcBody body);
const ProcedureDef* FindProcedure(const QString& name);
// Every registered procedure by its name (without "dbo."), in name order.
QStringList ProcedureNames();

// Scalar function dbo.fnX(args): usable in any statement.
using ScalarBody = std::function<QVariant(Session&, const QVariantList&)>;
void RegisterScalarFunction(const QString& name, int argCount, ScalarBody body);
// Table function dbo.fnX(args) in a FROM clause: the body adds one result set.
using TableBody = std::function<void(ProcContext&, const QVariantList&)>;
void RegisterTableFunction(const QString& name, TableBody body);

// ---- schema and seed

bool BeginModule(const QString& module);             // false when already registered
// DDL for SQLite written with the server's type names (INTEGER PRIMARY KEY,
// NVARCHAR(50), MONEY, BIT, DATETIME). Objects go to schema dbo; text columns
// get the case-insensitive collation unless they name one.
void RegisterSchemaScript(const QString& module, const QString& name, const QString& sql);
void RegisterSeedScript(const QString& module, const QString& name, const QString& sql);
// Rows every database must hold (the security IDs, the fixed IDs the client
// sends). The script inserts only what is missing and leaves the rows there
// alone: it runs on a new database before the seed, and on an existing one
// whenever the registered scripts differ from those it last ran, so that a
// database made by an earlier version gains the rows a later one added.
void RegisterFixedRowsScript(const QString& module, const QString& name, const QString& sql);

// ---- the server clock (one place; tests set it)

void SetServerClock(std::function<rtl::TDateTime()> clock);   // empty = the workstation clock
rtl::TDateTime ServerNow();

// The SQLite URI of the in-memory database of that name, which every
// connection to it shares (benchmarks open it raw to do the same work).
QString InMemoryDatabaseUri(const QString& name);

// ---- how statements read their tables

// Called after a statement ran when it stepped through a table or index from
// end to end (SQLite's full-scan steps) or built an automatic index for a
// join: the statement's text with its bound values and both counts. The index guard test installs
// it; empty (the default) turns it off.
using ScanObserver = std::function<void(const QString& sql, int fullScanSteps, int autoIndexRows)>;
void SetScanObserver(ScanObserver observer);

// Called when a statement a procedure runs may change the database (SQLite's
// own read-only test: an insert, update or delete, whether or not a row
// matched), with the statement's text. The registry test of the rights
// installs it to learn which procedures write; empty (the default) turns it off.
using WriteObserver = std::function<void(const QString& sql)>;
void SetWriteObserver(WriteObserver observer);

// ---- search columns of view procedures

// Maps the search-column names a list may send to known columns of a view.
class SearchColumns {
public:
    SearchColumns(std::initializer_list<std::pair<QString, QString>> nameToColumn);
    // The column for a name; raises "Invalid column name 'x'." (207) for any other.
    QString Column(const QString& name) const;
    bool Has(const QString& name) const;

private:
    std::vector<std::pair<QString, QString>> FMap;
};

// ---- what a procedure body sees

using ColumnTypes = std::vector<std::pair<QString, db::FieldType>>;

class ProcContext {
public:
    ProcContext(Session& session, const ProcedureDef* def, std::vector<db::CommandParam>& args,
                db::CommandResult& result);

    Session& GetSession() { return FSession; }
    QString ProcName() const;

    // Arguments by name ('@' optional).
    bool Has(const QString& name) const;
    bool IsNull(const QString& name) const;
    QVariant Arg(const QString& name) const;
    int ArgInt(const QString& name) const;          // NULL gives 0; ask IsNull first
    qint64 ArgInt64(const QString& name) const;
    double ArgFloat(const QString& name) const;
    rtl::Currency ArgCurr(const QString& name) const;
    bool ArgBool(const QString& name) const;
    QString ArgStr(const QString& name) const;
    rtl::TDateTime ArgDate(const QString& name) const;
    void SetOutput(const QString& name, const QVariant& value);
    void SetReturnValue(int value);

    // SQL on the session's database. '?' takes the values in order; ':Name'
    // and '@Name' take the procedure's arguments.
    qint64 Exec(const QString& sql, const QVariantList& values = {});
    QVariant Scalar(const QString& sql, const QVariantList& values = {});
    db::RowStore Query(const QString& sql, const QVariantList& values = {}, const ColumnTypes& types = {});
    // Adds a result set for the client.
    db::RowStore& Select(const QString& sql, const QVariantList& values = {}, const ColumnTypes& types = {});
    db::RowStore& AddResultSet(std::vector<db::ColumnDesc> columns);
    qint64 LastIdentity() const;

    [[noreturn]] void RaiseError(const QString& message, int number = 50000, int severity = 16, int state = 1);

private:
    Session& FSession;
    const ProcedureDef* FDef;
    std::vector<db::CommandParam>& FArgs;
    db::CommandResult& FResult;
    int ArgIndex(const QString& name) const;
};

// ---- sessions

// One per driver connection: a SQLite handle on the database plus the
// server-side state of a SQL Server session.
class Session {
public:
    virtual ~Session() = default;
    virtual sqlite3* Handle() = 0;
    virtual int Spid() const = 0;
    virtual int ContextContactId() const = 0;
    virtual void SetContextContactId(int id) = 0;
    // The client's workstation as its connection named it (HOST_NAME()).
    virtual QString HostName() const = 0;
    virtual int TranCount() const = 0;
    virtual void BeginTran() = 0;
    virtual void CommitTran() = 0;       // 3902 without a transaction
    virtual void RollbackTran() = 0;     // 3903 without a transaction
    virtual qint64 LastIdentity() const = 0;
    virtual bool HasIdentity() const = 0;

    // Runs one statement; named placeholders resolve through `named`.
    virtual qint64 Exec(const QString& sql, const QVariantList& values,
                        const std::function<const QVariant*(QStringView)>& named = {}) = 0;
    virtual db::RowStore Query(const QString& sql, const QVariantList& values,
                               const std::function<const QVariant*(QStringView)>& named = {},
                               const ColumnTypes& types = {}, int maxRows = 0) = 0;
};

} // namespace dbengine
