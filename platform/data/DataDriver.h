#pragma once
// The interface a database driver implements for platform/data. A driver
// connection runs SQL text with ":Name" placeholders (values bound by name,
// never pasted into the text), calls procedures and reports their parameter
// metadata, and runs transactions. Drivers: "embedded" (dbengine) and,
// later, the SQL Server route over ODBC.
#include "RowStore.h"
#include <QHash>
#include <QString>
#include <QVariant>
#include <memory>
#include <vector>

namespace db {

struct CommandParam {
    QString Name;                       // without '@'
    FieldType Type = FieldType::Unknown;
    ParamDirection Direction = ParamDirection::Input;
    int Size = 0;
    QVariant Value;                     // invalid = NULL; outputs are written back here
};

struct ProcParamDesc {
    QString Name;                       // with '@', as the server reports it
    FieldType Type = FieldType::Unknown;
    ParamDirection Direction = ParamDirection::Input;
    int Size = 0;
    bool HasDefault = false;
};

struct CommandResult {
    std::vector<RowStore> ResultSets;
    qint64 RowsAffected = -1;
    bool HasInsertId = false;           // the command inserted a row with an identity
    qint64 LastInsertId = 0;
    int MaxRows = 0;                    // in: 0 = all rows
};

// Lower-case parameter name -> value.
using DriverParams = QHash<QString, QString>;

// A generated statement (plain SQL with ':Name' placeholders, no batch forms)
// prepared once and run once per row of a cached-updates apply.
class IPreparedCommand {
public:
    virtual ~IPreparedCommand() = default;
    // Binds the placeholders in order: the given columns of the store's row
    // (none when store is null), then `values`.
    virtual void Execute(const RowStore* store, int row, const std::vector<int>& columns,
                         const std::vector<QVariant>& values, CommandResult& result) = 0;
};

class IDriverConnection {
public:
    virtual ~IDriverConnection() = default;
    // Null when the driver has no prepared commands: callers then use Execute.
    virtual std::unique_ptr<IPreparedCommand> PrepareCommand(const QString& sql)
    {
        (void)sql;
        return nullptr;
    }
    virtual void Execute(const QString& sql, std::vector<CommandParam>& params, CommandResult& result) = 0;
    virtual void ExecProc(const QString& procName, std::vector<CommandParam>& params, CommandResult& result) = 0;
    // One array execution: the procedure once per element, in order, inside
    // a transaction of its own unless one is open, so that a failing element
    // leaves none of them written. Drivers that send arrays natively override it.
    virtual void ExecProcArray(const QString& procName, std::vector<std::vector<CommandParam>>& elements, CommandResult& result)
    {
        const bool own = TransactionCount() == 0;
        if (own)
            StartTransaction();
        try {
            for (std::vector<CommandParam>& element : elements)
                ExecProc(procName, element, result);
            if (own)
                Commit();
        } catch (...) {
            if (own)
                Rollback();
            throw;
        }
    }
    // Raises EDatabaseError when the procedure does not exist.
    virtual std::vector<ProcParamDesc> DescribeProc(const QString& procName) = 0;
    virtual void StartTransaction() = 0;
    virtual void Commit() = 0;
    virtual void Rollback() = 0;
    virtual int TransactionCount() = 0;
    // Called before the connection goes back to a pool: end any transaction
    // and clear the session state.
    virtual void Reset() = 0;
};

class IDriver {
public:
    virtual ~IDriver() = default;
    virtual QString Id() const = 0;
    virtual std::unique_ptr<IDriverConnection> Connect(const DriverParams& params) = 0;
};

} // namespace db
