#include "FreshDatabase.h"
#include "StateListener.h"
#include "dbengine/EmbeddedDriver.h"
#include "dbengine/EngineApi.h"
#include <QCoreApplication>
#include <atomic>
#include <unistd.h>

namespace orvotest {

namespace {
std::atomic<int> Sequence{0};
}

ScopedFreshDatabase::ScopedFreshDatabase(const QString& Folder)
{
    dbengine::RegisterEmbeddedDriver();
    dbengine::SetServerClock({});
    FName = QStringLiteral("orvotest_%1_%2").arg(::getpid()).arg(++Sequence);
    auto& mgr = db::ConnectionManager::Instance();
    mgr.ClosePool(QString::fromLatin1(PooledDefinitionName));
    mgr.AddConnectionDef(QString::fromLatin1(PooledDefinitionName), QString::fromLatin1(dbengine::EmbeddedDriverId),
                         {QStringLiteral("Database=") + FName,
                          Folder.isEmpty() ? QStringLiteral("Storage=memory") : QStringLiteral("Folder=") + Folder,
                          QStringLiteral("Pooled=True"), QStringLiteral("POOL_MaximumItems=100")});
    FSession = std::make_unique<db::Connection>(QString::fromLatin1(SessionConnectionName));
    FSession->SetConnectionDefName(QString::fromLatin1(PooledDefinitionName));
    FSession->Open();   // creates the database and loads schema and seed
}

ScopedFreshDatabase::~ScopedFreshDatabase()
{
    try {
        FSession->Close();
    } catch (...) {
    }
    FSession.reset();
    // The in-memory database goes with its last connection: one that outlives
    // the test (the session variables') must not carry it into the next one.
    db::ConnectionManager::Instance().CloseConnections(QString::fromLatin1(PooledDefinitionName));
    dbengine::SetServerClock({});
}

std::unique_ptr<db::Connection> ScopedFreshDatabase::NewConnection(const QString& name)
{
    auto c = std::make_unique<db::Connection>(name);
    c->SetConnectionDefName(QString::fromLatin1(PooledDefinitionName));
    c->Open();
    return c;
}

// Taken before the derived fixture's members and set-up.
FreshDatabase::FreshDatabase() : FKept(std::make_unique<KeptProcessState>()) {}

FreshDatabase::~FreshDatabase()
{
    // Before the database, when the derived tear-down skipped this one.
    FKept.reset();
}

void FreshDatabase::SetUp() { FDb = std::make_unique<ScopedFreshDatabase>(); }

std::unique_ptr<db::Query> FreshDatabase::Open(const QString& SQL)
{
    auto q = std::make_unique<db::Query>();
    q->SetConnection(&Db());
    q->SetSQL(SQL);
    q->Open();
    return q;
}
void FreshDatabase::TearDown()
{
    // Windows the test closed go now, before their database: a window left for
    // the event loop that never comes would meet the next test.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    FKept.reset();
    FDb.reset();
}

} // namespace orvotest
