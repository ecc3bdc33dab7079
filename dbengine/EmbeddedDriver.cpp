/*
 * Makes the SQLite engine available to the platform's data layer as a driver. Registration first
 * adds the engine's own procedure, then hands the driver to the ConnectionManager. Each Connect
 * call builds a connection that owns its session, and the connection forwards statements,
 * procedure calls and transactions to it. Database errors from statements and procedures pass
 * through one wrapper that adds the text that caused them.
 */
#include "EmbeddedDriver.h"
#include "EngineInternal.h"
#include "platform/data/Connection.h"

namespace dbengine {

namespace {

// Transaction state lives in FSession, so it belongs to this connection alone and ends with it.
class EmbeddedConnection final : public db::IDriverConnection {
public:
    explicit EmbeddedConnection(const db::DriverParams& params) : FSession(params) {}

    void Execute(const QString& sql, std::vector<db::CommandParam>& params, db::CommandResult& result) override
    {
        Guard(sql, [&] { FSession.ExecuteBatch(sql, params, result); });
    }
    void ExecProc(const QString& procName, std::vector<db::CommandParam>& params, db::CommandResult& result) override
    {
        Guard(procName, [&] { FSession.CallProcedure(procName, params, result, true); });
    }
    std::unique_ptr<db::IPreparedCommand> PrepareCommand(const QString& sql) override
    {
        std::unique_ptr<db::IPreparedCommand> r;
        Guard(sql, [&] { r = FSession.PrepareCommand(sql); });
        return r;
    }
    std::vector<db::ProcParamDesc> DescribeProc(const QString& procName) override
    {
        std::vector<db::ProcParamDesc> r;
        Guard(procName, [&] { r = FSession.Describe(procName); });
        return r;
    }
    void StartTransaction() override { FSession.BeginTran(); }
    void Commit() override { FSession.CommitTran(); }
    void Rollback() override { FSession.RollbackTran(); }
    int TransactionCount() override { return FSession.TranCount(); }
    void Reset() override { FSession.Reset(); }

private:
    // Fills in the command text only when the error has none, so a more exact text set deeper down
    // survives. The bare throw passes on the same exception object with its derived type; other
    // exception types go through untouched.
    template <class F> void Guard(const QString& text, F&& f)
    {
        try {
            f();
        } catch (db::EDatabaseError& e) {
            if (e.CommandText().isEmpty())
                e.SetCommandText(text);
            throw;
        }
    }
    SqliteSession FSession;
};

class EmbeddedDriver final : public db::IDriver {
public:
    QString Id() const override { return QString::fromLatin1(EmbeddedDriverId); }
    std::unique_ptr<db::IDriverConnection> Connect(const db::DriverParams& params) override
    {
        return std::make_unique<EmbeddedConnection>(params);
    }
};

void RegisterBuiltInProcedures()
{
    // BeginModule returns false on a repeated call, which keeps the procedure from being
    // registered twice.
    if (!BeginModule(QStringLiteral("engine")))
        return;
    // Tags the session with the client's contact ID for server-side auditing.
    RegisterProcedure(QStringLiteral("dbo.spSetUserContactIdToContextInfo"),
                      {In(QStringLiteral("@contactID"), db::FieldType::Integer)},
                      [](ProcContext& c) { c.GetSession().SetContextContactId(c.IsNull("@contactID") ? 0 : c.ArgInt("@contactID")); });
}

} // namespace

void RegisterEmbeddedDriver()
{
    RegisterBuiltInProcedures();
    db::ConnectionManager::Instance().RegisterDriver(std::make_shared<EmbeddedDriver>());
}

} // namespace dbengine
