/*
 * Gives the program named database connections over exchangeable drivers; a command opens the link
 * when needed and may be repeated once after a lost link. Commands go through Run or, when
 * prepared, ExecutePrepared. Connect obtains the link from ConnectionManager, which holds drivers,
 * definitions and pools of idle links, and Close gives a pooled link back. One mutex guards the
 * names and live connections, the other the manager's lists; neither is recursive, so a method
 * that takes one must not be called while it is held.
 */
#include "Connection.h"
#include "DataSet.h"
#include "DatabaseError.h"
#include <algorithm>
#include <mutex>
#include <vector>

namespace db {

namespace {

std::mutex& RegistryMutex() { static std::mutex m; return m; }

// Names match without regard to case. A program has a handful of them: a
// list compared in place beats lower-casing the name on every lookup.
struct RegisteredName {
    QString Name;
    Connection* Target;
};
std::vector<RegisteredName>& NameRegistry() { static std::vector<RegisteredName> r; return r; }

// Every connection object alive, so that the end of a database can close them.
std::set<Connection*>& LiveConnections() { static std::set<Connection*> c; return c; }

bool SameName(const QString& a, const QString& b)
{
    return a.size() == b.size() && a.compare(b, Qt::CaseInsensitive) == 0;
}

// An empty name is not registered, so any number of connections may go without one.
void RegisterName(const QString& name, Connection* c)
{
    if (name.isEmpty())
        return;
    std::lock_guard lock(RegistryMutex());
    for (RegisteredName& r : NameRegistry())
        if (SameName(r.Name, name)) {
            r.Target = c;   // the latest connection of a name wins
            return;
        }
    NameRegistry().push_back({name, c});
}

// Takes the name out only while it still points to c. If A registers Main and B then registers
// main, the entry belongs to B, and the end of A must leave it alone.
void UnregisterName(const QString& name, Connection* c)
{
    if (name.isEmpty())
        return;
    std::lock_guard lock(RegistryMutex());
    auto& r = NameRegistry();
    for (auto it = r.begin(); it != r.end(); ++it)
        if (SameName(it->Name, name)) {
            if (it->Target == c)
                r.erase(it);
            return;
        }
}

std::mutex& ManagerMutex() { static std::mutex m; return m; }

// Overlays Name=Value lines on a list. A known name is replaced in its place, whatever its case,
// and a new one goes to the end: Server=a, Port=1 overlaid with server=b gives server=b, Port=1.
// Entries without a name are passed over.
void MergeParams(QStringList& into, const rtl::TStringList& from)
{
    for (int i = 0; i < from.Count(); ++i) {
        const QString name = from.Names(i);
        if (name.isEmpty())
            continue;
        const QString line = name + QLatin1Char('=') + from.ValueFromIndex(i);
        bool replaced = false;
        for (QString& existing : into) {
            const int eq = existing.indexOf(QLatin1Char('='));
            if (existing.left(eq).compare(name, Qt::CaseInsensitive) == 0) {
                existing = line;
                replaced = true;
                break;
            }
        }
        if (!replaced)
            into << line;
    }
}

} // namespace

// ---- Connection

Connection::Connection(const QString& connectionName)
{
    // Comes before the lock because it takes RegistryMutex itself.
    SetConnectionName(connectionName);
    std::lock_guard lock(RegistryMutex());
    LiveConnections().insert(this);
}

Connection::~Connection()
{
    try {
        Close();
    } catch (...) {
        // A destructor must not throw; the driver connection is gone either way.
    }
    // Runs over a copy, so that a data set may detach itself from FDataSets during the call.
    for (DataSet* ds : std::set<DataSet*>(FDataSets))
        ds->ConnectionClosing(this, true);
    UnregisterName(FName, this);
    for (const QString& a : FAliases)
        UnregisterName(a, this);
    std::lock_guard lock(RegistryMutex());
    LiveConnections().erase(this);
}

void Connection::SetConnectionName(const QString& name)
{
    UnregisterName(FName, this);
    FName = name;
    RegisterName(FName, this);
}

void Connection::AddConnectionName(const QString& name)
{
    FAliases.push_back(name);
    RegisterName(name, this);
}

// A snapshot taken under the lock; the pointers are not owned and are good only as long as the
// connections live.
std::vector<Connection*> Connection::Live()
{
    std::lock_guard lock(RegistryMutex());
    return {LiveConnections().begin(), LiveConnections().end()};
}

Connection* Connection::FindByName(const QString& name)
{
    std::lock_guard lock(RegistryMutex());
    for (const RegisteredName& r : NameRegistry())
        if (SameName(r.Name, name))
            return r.Target;
    return nullptr;
}

bool Connection::Pooled() const
{
    if (FPooled)
        return true;
    const ConnectionDef* def = FDefName.isEmpty() ? nullptr : ConnectionManager::Instance().FindConnectionDef(FDefName);
    return def && def->Pooled;
}

// The connection's own parameters are merged second and so win over those of the definition.
QStringList Connection::EffectiveParams() const
{
    QStringList lines;
    if (!FDefName.isEmpty())
        if (const ConnectionDef* def = ConnectionManager::Instance().FindConnectionDef(FDefName))
            MergeParams(lines, def->Params);
    MergeParams(lines, FParams);
    return lines;
}

// Obtains a driver link without calling AfterConnect; Open does that, while ReconnectOrRethrow
// calls AfterRestore instead. A definition that is named but not found is an error, not a reason
// to fall back on FDriverName.
void Connection::Connect()
{
    ConnectionManager& mgr = ConnectionManager::Instance();
    const ConnectionDef* def = FDefName.isEmpty() ? nullptr : mgr.FindConnectionDef(FDefName);
    if (!FDefName.isEmpty() && !def)
        throw EDatabaseError(QStringLiteral("Connection definition [%1] is not found").arg(FDefName));
    // The definition decides the driver: an embedded installation names the
    // embedded driver there even where a module set "MSSQL" on the connection.
    const QString driverId = def ? def->DriverId : FDriverName;
    if (driverId.isEmpty())
        throw EDatabaseError(QStringLiteral("Connection [%1] names no driver").arg(FName));
    const QStringList lines = EffectiveParams();
    DriverParams params;
    for (const QString& l : lines) {
        const int eq = l.indexOf(QLatin1Char('='));
        // Names are trimmed and lower-cased for the driver; the value keeps everything after the
        // first equals sign, further ones included.
        params.insert(l.left(eq).trimmed().toLower(), l.mid(eq + 1));
    }
    // The key starts with the definition's name on a line of its own, which ClosePool reads back,
    // and goes on with the parameters, so links with different parameters go to different pools.
    // It is kept so that Close returns the link to its own pool even if the parameters have
    // changed since.
    FPoolKey = FDefName + QLatin1Char('\n') + lines.join(QLatin1Char('\n'));
    FDriver = mgr.Acquire(FPoolKey, driverId, params, Pooled());
    // Tells links apart even when a new driver object lands at the address of the old one;
    // PrepareGenerated depends on it.
    ++FGeneration;
}

// Does nothing on an open connection. This lets AfterConnect run commands itself: FDriver is
// already set, so their own call of Open returns at once.
void Connection::Open()
{
    if (FDriver)
        return;
    Connect();
    if (AfterConnect) {
        try {
            AfterConnect(*this);
        } catch (...) {
            Close();
            throw;
        }
    }
}

// The hook runs first, while the link is still there, and its exception is held back until the
// rest is done. Data sets are told before FDriver is given up; a pooled link then goes to the
// manager, and any other is closed as drv leaves scope.
void Connection::Close()
{
    if (!FDriver)
        return;
    std::exception_ptr hookError;
    if (BeforeDisconnect) {
        try {
            BeforeDisconnect(*this);
        } catch (...) {
            hookError = std::current_exception();
        }
    }
    for (DataSet* ds : std::set<DataSet*>(FDataSets))
        ds->ConnectionClosing(this);
    std::unique_ptr<IDriverConnection> drv = std::move(FDriver);
    if (Pooled()) {
        const ConnectionDef* def = FDefName.isEmpty() ? nullptr : ConnectionManager::Instance().FindConnectionDef(FDefName);
        ConnectionManager::Instance().Release(FPoolKey, std::move(drv), def ? def->MaxPoolItems : 100);
    }
    if (hookError)
        std::rethrow_exception(hookError);
}

namespace {
inline void NoteCommandStart()
{
    if (const auto& hook = Connection::CommandStartHookSeam().Current())
        hook();
}
} // namespace

rtl::TSeam<std::function<void()>>& Connection::CommandStartHookSeam()
{
    // Never destroyed: a token may go after every other static object.
    static auto* seam = new rtl::TSeam<std::function<void()>>();
    return *seam;
}

rtl::TSeamToken Connection::SetCommandStartHook(std::function<void()> hook)
{
    return CommandStartHookSeam().Override(std::move(hook));
}

// Has to be called from a catch block, as the bare throw passes on the exception being handled
// there. It returns only when the caller may repeat the command: the server is gone, AutoReconnect
// is set and no transaction was open.
void Connection::ReconnectOrRethrow(const EDatabaseError& e, bool inTransaction)
{
    if (e.Kind() != ErrorKind::ServerGone || !AutoReconnect)
        throw;
    // The dead link is dropped, not put back into a pool. This holds in the transaction case too,
    // so the next command finds the connection closed and Open starts afresh.
    FDriver.reset();
    // The transaction went with the link: a retry would write the rest
    // outside it and let a partial save pass for a whole one.
    if (inTransaction)
        throw;
    // Lost link: reconnect once and let the hooks tag the new session; the
    // caller retries.
    Connect();
    if (AfterRestore)
        AfterRestore(*this);
}

// Opens the connection if needed, calls f on the driver, and calls it once more if
// ReconnectOrRethrow returns. So f may run twice, and an error of the second run goes to the
// caller.
template <class F>
void Connection::Run(const QString& text, F&& f)
{
    Open();
    NoteCommandStart();
    // Read before the command, as the link that could answer may be gone afterwards.
    const bool inTransaction = FDriver->TransactionCount() > 0;
    try {
        f(*FDriver);
    } catch (EDatabaseError& e) {
        // The exception is caught by reference, so the text added here travels with it when it is
        // thrown on; a text already there is kept.
        if (e.CommandText().isEmpty())
            e.SetCommandText(text);
        ReconnectOrRethrow(e, inTransaction);
        f(*FDriver);
    }
}

void Connection::Execute(const QString& sql, std::vector<CommandParam>& params, CommandResult& result)
{
    Run(sql, [&](IDriverConnection& d) { d.Execute(sql, params, result); });
}

// Makes sure the slot's command belongs to the current link. Address and generation must both
// match, since a new driver object could come to lie at the old address while the command was
// prepared on the earlier link.
bool Connection::PrepareGenerated(PreparedSlot& slot, const QString& sql)
{
    Open();
    if (slot.Driver == FDriver.get() && slot.Generation == FGeneration)
        return slot.Command != nullptr;
    slot.Command.reset();
    slot.Driver = FDriver.get();
    slot.Generation = FGeneration;
    Run(sql, [&](IDriverConnection& d) {
        // Run may reconnect and call this a second time, so the slot is stamped with the link that
        // really prepared the command.
        slot.Driver = &d;
        slot.Generation = FGeneration;
        slot.Command = d.PrepareCommand(sql);
    });
    return slot.Command != nullptr;
}

void Connection::ExecutePrepared(PreparedSlot& slot, const QString& sql, const RowStore* store, int row,
                                 const std::vector<int>& columns, const std::vector<QVariant>& values,
                                 CommandResult& result)
{
    if (!PrepareGenerated(slot, sql))
        throw EDatabaseError(QStringLiteral("The driver cannot prepare the command"), sql);
    NoteCommandStart();
    const bool inTransaction = FDriver->TransactionCount() > 0;
    try {
        slot.Command->Execute(store, row, columns, values, result);
    } catch (EDatabaseError& e) {
        if (e.CommandText().isEmpty())
            e.SetCommandText(sql);
        slot.Command.reset();
        ReconnectOrRethrow(e, inTransaction);
        // The reconnect raised FGeneration, so the slot no longer matches and the command is
        // prepared again on the new link.
        if (!PrepareGenerated(slot, sql))
            throw;
        slot.Command->Execute(store, row, columns, values, result);
    }
}

void Connection::ExecProc(const QString& procName, std::vector<CommandParam>& params, CommandResult& result)
{
    Run(procName, [&](IDriverConnection& d) { d.ExecProc(procName, params, result); });
}

void Connection::ExecProcArray(const QString& procName, std::vector<std::vector<CommandParam>>& elements, CommandResult& result)
{
    Run(procName, [&](IDriverConnection& d) { d.ExecProcArray(procName, elements, result); });
}

std::vector<ProcParamDesc> Connection::DescribeProc(const QString& procName)
{
    std::vector<ProcParamDesc> r;
    Run(procName, [&](IDriverConnection& d) { r = d.DescribeProc(procName); });
    return r;
}

void Connection::StartTransaction()
{
    Run(QStringLiteral("BEGIN TRANSACTION"), [](IDriverConnection& d) { d.StartTransaction(); });
}

void Connection::Commit()
{
    // Without a link there is nothing to commit, and Run would open one just for that.
    if (!FDriver)
        return;
    Run(QStringLiteral("COMMIT TRANSACTION"), [](IDriverConnection& d) { d.Commit(); });
}

void Connection::Rollback()
{
    if (!FDriver)
        return;
    Run(QStringLiteral("ROLLBACK TRANSACTION"), [](IDriverConnection& d) { d.Rollback(); });
}

int Connection::TransactionCount() { return FDriver ? FDriver->TransactionCount() : 0; }
bool Connection::InTransaction() { return TransactionCount() > 0; }

// Pairs values with parameter names in order of first appearance; a name used twice takes one
// value, so :a, :b, :a calls for two. Too many values are an error; with too few, the remaining
// parameters keep the Value of a new CommandParam.
static std::vector<CommandParam> PositionalParams(const QString& sql, const QVariantList& values)
{
    const QStringList names = ParseParamNames(sql);
    if (values.size() > names.size())
        throw EDatabaseError(QStringLiteral("%1 values given for %2 parameters").arg(values.size()).arg(names.size()), sql);
    std::vector<CommandParam> params;
    params.reserve(std::size_t(names.size()));
    for (int i = 0; i < names.size(); ++i) {
        CommandParam p;
        p.Name = names[i];
        if (i < values.size())
            p.Value = values[i];
        params.push_back(std::move(p));
    }
    return params;
}

qint64 Connection::ExecSQL(const QString& sql, const QVariantList& values)
{
    std::vector<CommandParam> params = PositionalParams(sql, values);
    CommandResult r;
    Execute(sql, params, r);
    return r.RowsAffected;
}

// Takes the first row's first column from the first result set that has columns. If that set has
// no rows the answer is an invalid QVariant, and later sets are not looked at.
QVariant Connection::ExecSQLScalar(const QString& sql, const QVariantList& values)
{
    std::vector<CommandParam> params = PositionalParams(sql, values);
    CommandResult r;
    r.MaxRows = 1;
    Execute(sql, params, r);
    for (const RowStore& rs : r.ResultSets)
        if (rs.ColumnCount() > 0)
            return rs.RowCount() > 0 ? rs.Value(0, 0) : QVariant();
    return {};
}

// Walks the text once, skipping quoted text, bracketed names and comments, and collects each :name
// where it first occurs, without regard to case. From select '12:30', :Id, :id the result is Id
// alone.
QStringList ParseParamNames(const QString& sql)
{
    QStringList names;
    const int n = int(sql.size());
    const QChar* s = sql.constData();
    auto isNameChar = [](QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); };
    for (int i = 0; i < n; ++i) {
        const QChar c = s[i];
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            for (++i; i < n; ++i) {
                if (s[i] == c) {
                    // A doubled quote stands for the character itself and does not end the quoted
                    // text.
                    if (i + 1 < n && s[i + 1] == c) { ++i; continue; }
                    break;
                }
            }
        } else if (c == QLatin1Char('[')) {
            while (i < n && s[i] != QLatin1Char(']')) ++i;
        } else if (c == QLatin1Char('-') && i + 1 < n && s[i + 1] == QLatin1Char('-')) {
            while (i < n && s[i] != QLatin1Char('\n')) ++i;
        } else if (c == QLatin1Char('/') && i + 1 < n && s[i + 1] == QLatin1Char('*')) {
            for (i += 2; i + 1 < n && !(s[i] == QLatin1Char('*') && s[i + 1] == QLatin1Char('/')); ++i) {}
            ++i;
        } else if (c == QLatin1Char(':')) {
            if (i + 1 < n && s[i + 1] == QLatin1Char(':')) { ++i; continue; }
            // A colon right after a letter, digit or underscore starts no parameter, as in an
            // unquoted 12:30.
            if (i > 0 && isNameChar(s[i - 1])) continue;
            int j = i + 1;
            while (j < n && isNameChar(s[j])) ++j;
            if (j > i + 1) {
                const QString name = sql.mid(i + 1, j - i - 1);
                bool seen = false;
                for (const QString& x : names)
                    if (x.compare(name, Qt::CaseInsensitive) == 0) { seen = true; break; }
                if (!seen)
                    names << name;
            }
            i = j - 1;
        }
    }
    return names;
}

// ---- ConnectionManager

ConnectionManager& ConnectionManager::Instance()
{
    // The names register outlives the manager and every connection it pools.
    static const bool namesFirst = (NameRegistry(), LiveConnections(), true);
    (void)namesFirst;
    // Function statics are destroyed in the reverse order of their construction, so the lists
    // touched above have to be built before m.
    static ConnectionManager m;
    return m;
}

void ConnectionManager::RegisterDriver(std::shared_ptr<IDriver> driver)
{
    std::lock_guard lock(ManagerMutex());
    for (auto& d : FDrivers)
        if (d->Id().compare(driver->Id(), Qt::CaseInsensitive) == 0) {
            d = std::move(driver);
            return;
        }
    FDrivers.push_back(std::move(driver));
}

IDriver* ConnectionManager::FindDriver(const QString& id) const
{
    std::lock_guard lock(ManagerMutex());
    for (const auto& d : FDrivers)
        if (d->Id().compare(id, Qt::CaseInsensitive) == 0)
            return d.get();
    return nullptr;
}

// Stores a definition with its pool settings read from the parameters. One of the same name is
// replaced and the old object destroyed, so pointers from earlier lookups must not be kept across
// this call.
ConnectionDef& ConnectionManager::AddConnectionDef(const QString& name, const QString& driverId, const QStringList& params)
{
    std::lock_guard lock(ManagerMutex());
    auto def = std::make_unique<ConnectionDef>();
    def->Name = name;
    def->DriverId = driverId;
    for (const QString& l : params)
        def->Params.Add(l);
    const QString pooled = def->Params.Values(QStringLiteral("Pooled"));
    def->Pooled = pooled.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0
        || pooled.compare(QLatin1String("Yes"), Qt::CaseInsensitive) == 0;
    // A missing, unreadable or non-positive limit leaves the default of ConnectionDef.
    bool ok = false;
    const int maxItems = def->Params.Values(QStringLiteral("POOL_MaximumItems")).toInt(&ok);
    if (ok && maxItems > 0)
        def->MaxPoolItems = maxItems;
    for (auto& d : FDefs)
        if (d->Name.compare(name, Qt::CaseInsensitive) == 0) {
            d = std::move(def);
            return *d;
        }
    FDefs.push_back(std::move(def));
    return *FDefs.back();
}

ConnectionDef* ConnectionManager::FindConnectionDef(const QString& name)
{
    std::lock_guard lock(ManagerMutex());
    for (auto& d : FDefs)
        if (d->Name.compare(name, Qt::CaseInsensitive) == 0)
            return d.get();
    return nullptr;
}

void ConnectionManager::RemoveConnectionDef(const QString& name)
{
    // Takes ManagerMutex itself, so it has to run before the lock.
    ClosePool(name);
    std::lock_guard lock(ManagerMutex());
    for (auto it = FDefs.begin(); it != FDefs.end(); ++it)
        if ((*it)->Name.compare(name, Qt::CaseInsensitive) == 0) {
            FDefs.erase(it);
            return;
        }
}

// Drops the idle links of one definition, whatever their parameters, or of every pool if the name
// is empty. Links in use are not touched.
void ConnectionManager::ClosePool(const QString& defName)
{
    // Declared outside the locked block, so that the links it gathers are destroyed after the
    // mutex is released.
    std::vector<std::unique_ptr<IDriverConnection>> doomed;
    {
        std::lock_guard lock(ManagerMutex());
        for (auto it = FPools.begin(); it != FPools.end();) {
            if (defName.isEmpty() || it->Key.section(QLatin1Char('\n'), 0, 0).compare(defName, Qt::CaseInsensitive) == 0) {
                for (auto& c : it->Idle)
                    doomed.push_back(std::move(c));
                it = FPools.erase(it);
            } else {
                ++it;
            }
        }
    }
    // Driver connections close outside the lock.
}

void ConnectionManager::CloseConnections(const QString& defName)
{
    // Close runs hooks and data-set code, which would deadlock on a registry lookup made under
    // this lock, so connections are gathered first and closed after it.
    std::vector<Connection*> open;
    {
        std::lock_guard lock(RegistryMutex());
        for (Connection* c : LiveConnections())
            if (c->Connected() && c->ConnectionDefName().compare(defName, Qt::CaseInsensitive) == 0)
                open.push_back(c);
    }
    for (Connection* c : open) {
        try {
            c->Close();
        } catch (...) {
            // Closing is all that is asked; the link is gone either way.
        }
    }
    // Comes last because closing a pooled connection puts its link back into the pool.
    ClosePool(defName);
}

std::vector<std::pair<QString, int>> ConnectionManager::IdlePooled() const
{
    std::lock_guard lock(ManagerMutex());
    std::vector<std::pair<QString, int>> out;
    for (const auto& p : FPools)
        if (!p.Idle.empty())
            out.emplace_back(p.Key, int(p.Idle.size()));
    return out;
}

// Drops idle links until keep are left, a negative keep counting as 0: with five idle and keep 2,
// three go. The key must match exactly, as IdlePooled returns it.
void ConnectionManager::TrimPool(const QString& poolKey, int keep)
{
    std::vector<std::unique_ptr<IDriverConnection>> doomed;
    {
        std::lock_guard lock(ManagerMutex());
        for (auto& p : FPools)
            while (p.Key == poolKey && int(p.Idle.size()) > std::max(keep, 0)) {
                doomed.push_back(std::move(p.Idle.back()));
                p.Idle.pop_back();
            }
    }
    // Driver connections close outside the lock.
}

// Hands out the most recently returned idle link of the pool, or connects anew. The lock ends with
// the pooled block, because FindDriver takes the same mutex.
std::unique_ptr<IDriverConnection> ConnectionManager::Acquire(const QString& poolKey, const QString& driverId,
                                                              const DriverParams& params, bool pooled)
{
    if (pooled) {
        std::lock_guard lock(ManagerMutex());
        for (auto& p : FPools)
            if (p.Key == poolKey && !p.Idle.empty()) {
                auto c = std::move(p.Idle.back());
                p.Idle.pop_back();
                return c;
            }
    }
    IDriver* driver = FindDriver(driverId);
    if (!driver)
        throw EDatabaseError(QStringLiteral("Driver [%1] is not registered").arg(driverId));
    return driver->Connect(params);
}

// Takes the link over and resets it before others can get it. If the reset fails, or the pool
// already holds maxItems, the link is destroyed instead of kept.
void ConnectionManager::Release(const QString& poolKey, std::unique_ptr<IDriverConnection> conn, int maxItems)
{
    try {
        conn->Reset();
    } catch (...) {
        return;   // a connection that cannot be reset is not reused
    }
    std::lock_guard lock(ManagerMutex());
    for (auto& p : FPools)
        if (p.Key == poolKey) {
            if (int(p.Idle.size()) < maxItems)
                p.Idle.push_back(std::move(conn));
            return;
        }
    Pool p;
    p.Key = poolKey;
    p.Idle.push_back(std::move(conn));
    FPools.push_back(std::move(p));
}

} // namespace db
