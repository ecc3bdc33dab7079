#pragma once
// Connections by name, connection definitions with pooling, drivers.
#include "DataDriver.h"
#include "platform/rtl/Seam.h"
#include "platform/rtl/StringList.h"
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <functional>
#include <memory>
#include <set>
#include <utility>
#include <vector>

namespace db {

class EDatabaseError;

class DataSet;

class Connection {
public:
    explicit Connection(const QString& connectionName = {});
    virtual ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // The name datasets use to find this connection (e.g. "DRMQ"). Further
    // names may be added; each resolves to this object while it lives.
    const QString& ConnectionName() const { return FName; }
    void SetConnectionName(const QString& name);
    void AddConnectionName(const QString& name);
    static Connection* FindByName(const QString& name);
    // Every connection object alive, in no order (the tests' listener names
    // those a test left open or alive).
    static std::vector<Connection*> Live();

    const QString& ConnectionDefName() const { return FDefName; }
    void SetConnectionDefName(const QString& name) { FDefName = name; }
    const QString& DriverName() const { return FDriverName; }
    void SetDriverName(const QString& name) { FDriverName = name; }
    // name=value lines; they override the definition's parameters.
    rtl::TStringList& Params() { return FParams; }
    const rtl::TStringList& Params() const { return FParams; }
    bool Pooled() const;
    void SetPooled(bool v) { FPooled = v; }
    bool AutoReconnect = true;
    bool CountUpdatedRecords = true;
    // The effective parameters (definition, then own) as name=value lines.
    QStringList EffectiveParams() const;

    void Open();
    void Close();
    bool Connected() const { return FDriver != nullptr; }
    void SetConnected(bool v) { v ? Open() : Close(); }

    void StartTransaction();
    void Commit();        // one level, as the server's COMMIT
    void Rollback();      // everything
    bool InTransaction();
    int TransactionCount();

    std::function<void(Connection&)> AfterConnect;
    std::function<void(Connection&)> BeforeDisconnect;
    std::function<void(Connection&)> AfterRestore;   // after an automatic reconnect

    // Called on the calling thread before every command any connection sends
    // (the program shows its wait cursor from here). Keep it cheap: it runs per row
    // of a cached-updates apply. In force while the token lives.
    [[nodiscard]] static rtl::TSeamToken SetCommandStartHook(std::function<void()> hook);
    static rtl::TSeam<std::function<void()>>& CommandStartHookSeam();

    // Runs a command; ':Name' placeholders take the values in order of first appearance.
    qint64 ExecSQL(const QString& sql, const QVariantList& values = {});
    QVariant ExecSQLScalar(const QString& sql, const QVariantList& values = {});
    // Low level: the dataset classes use these. Database errors carry the command text.
    void Execute(const QString& sql, std::vector<CommandParam>& params, CommandResult& result);
    void ExecProc(const QString& procName, std::vector<CommandParam>& params, CommandResult& result);
    // One command: every element's call, all or none (IDriverConnection::ExecProcArray).
    void ExecProcArray(const QString& procName, std::vector<std::vector<CommandParam>>& elements, CommandResult& result);
    std::vector<ProcParamDesc> DescribeProc(const QString& procName);

    // A generated statement prepared on the current driver session, kept in a
    // slot by its user; re-prepared after a reconnect or on another session.
    struct PreparedSlot {
        std::unique_ptr<IPreparedCommand> Command;
        const IDriverConnection* Driver = nullptr;
        std::uint64_t Generation = 0;
    };
    // False when the driver prepares nothing (then run the text with Execute).
    bool PrepareGenerated(PreparedSlot& slot, const QString& sql);
    // Runs a slot's command (see IPreparedCommand::Execute); errors carry `sql`.
    void ExecutePrepared(PreparedSlot& slot, const QString& sql, const RowStore* store, int row,
                         const std::vector<int>& columns, const std::vector<QVariant>& values, CommandResult& result);

    // Datasets that run on this connection; closing the connection closes them.
    void AttachDataSet(DataSet* ds) { FDataSets.insert(ds); }
    void DetachDataSet(DataSet* ds) { FDataSets.erase(ds); }

private:
    template <class F> void Run(const QString& text, F&& f);
    // Inside a catch of e: rethrows unless the link is lost and may be
    // restored outside a transaction; then reconnects for the caller's retry.
    void ReconnectOrRethrow(const EDatabaseError& e, bool inTransaction);
    void Connect();
    QString FName;
    std::vector<QString> FAliases;
    QString FDefName;
    QString FDriverName;
    rtl::TStringList FParams;
    bool FPooled = false;
    std::unique_ptr<IDriverConnection> FDriver;
    std::uint64_t FGeneration = 0;      // counts driver sessions, for prepared slots
    QString FPoolKey;
    std::set<DataSet*> FDataSets;
};

// The ':Name' placeholders of a command text in order of first appearance
// (names as written, without ':'). Skips quoted text, brackets and comments.
QStringList ParseParamNames(const QString& sql);

struct ConnectionDef {
    QString Name;
    QString DriverId;
    rtl::TStringList Params;   // name=value
    bool Pooled = false;
    int MaxPoolItems = 100;
};

class ConnectionManager {
public:
    static ConnectionManager& Instance();

    void RegisterDriver(std::shared_ptr<IDriver> driver);
    IDriver* FindDriver(const QString& id) const;

    // Replaces a definition of the same name.
    ConnectionDef& AddConnectionDef(const QString& name, const QString& driverId, const QStringList& params);
    ConnectionDef* FindConnectionDef(const QString& name);
    void RemoveConnectionDef(const QString& name);
    // Drops the idle pooled connections (of one definition, or all).
    void ClosePool(const QString& defName = {});
    // Closes every open connection of a definition, then its pool: the
    // database behind it has gone. A connection used again opens anew.
    void CloseConnections(const QString& defName);
    // The idle pooled connections: each pool's key (the definition's name, a
    // new line, its parameters) and how many wait in it.
    std::vector<std::pair<QString, int>> IdlePooled() const;
    // Drops the idle connections of a pool beyond the first `keep`.
    void TrimPool(const QString& poolKey, int keep);

    // Used by Connection.
    std::unique_ptr<IDriverConnection> Acquire(const QString& poolKey, const QString& driverId,
                                               const DriverParams& params, bool pooled);
    void Release(const QString& poolKey, std::unique_ptr<IDriverConnection> conn, int maxItems);

private:
    ConnectionManager() = default;
    struct Pool { QString Key; std::vector<std::unique_ptr<IDriverConnection>> Idle; };
    std::vector<std::shared_ptr<IDriver>> FDrivers;
    std::vector<std::unique_ptr<ConnectionDef>> FDefs;
    std::vector<Pool> FPools;
};

} // namespace db
