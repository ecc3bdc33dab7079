// The state listener and the database connections: a connection a test left
// open, a connection object it left alive or an idle pooled connection it left
// behind fails that test, naming it, and what can be put back is.
#include "platform/data/Connection.h"
#include "testing/ConnectionsWatch.h"
#include "testing/StateListener.h"
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Accepts every call and does nothing. TransactionCount is a constant 0, so no open transaction is
// reported even after StartTransaction.
class ListenerSession : public db::IDriverConnection {
public:
    void Execute(const QString&, std::vector<db::CommandParam>&, db::CommandResult&) override {}
    void ExecProc(const QString&, std::vector<db::CommandParam>&, db::CommandResult&) override {}
    std::vector<db::ProcParamDesc> DescribeProc(const QString&) override { return {}; }
    void StartTransaction() override {}
    void Commit() override {}
    void Rollback() override {}
    int TransactionCount() override { return 0; }
    void Reset() override {}
};

class ListenerDriver : public db::IDriver {
public:
    QString Id() const override { return QStringLiteral("listenertest"); }
    std::unique_ptr<db::IDriverConnection> Connect(const db::DriverParams&) override
    {
        return std::make_unique<ListenerSession>();
    }
};

class StateListenerConnections : public ::testing::Test {
protected:
    void SetUp() override
    {
        db::ConnectionManager::Instance().RegisterDriver(std::make_shared<ListenerDriver>());
        orvotest::WatchConnections();
    }
    // Runs `left` as a test of its own under a listener of its own.
    template <class F> void AsATest(F&& left)
    {
        // The running test's own info goes to both calls, so the listener treats `left` as the
        // whole body of this test and compares the state before it with the state after it.
        const ::testing::TestInfo& info = *::testing::UnitTest::GetInstance()->current_test_info();
        orvotest::StateListener listener;
        listener.OnTestStart(info);
        left();
        listener.OnTestEnd(info);
    }
};

TEST_F(StateListenerConnections, AConnectionLeftOpenFailsItsTestNamingItAndIsClosed)
{
    // Made before AsATest starts, so the object is present in both states and the only difference
    // reported is closed against open.
    db::Connection conn(QStringLiteral("LeftOpen"));
    conn.SetDriverName(QStringLiteral("listenertest"));
    EXPECT_NONFATAL_FAILURE(AsATest([&] { conn.Open(); }),
                            "The test left the database connections changed: it was [LeftOpen@listenertest=closed], "
                            "it is [LeftOpen@listenertest=open]");
    // Nothing in this test closes the connection, so finding it closed shows that the listener did
    // it.
    EXPECT_FALSE(conn.Connected());
}

TEST_F(StateListenerConnections, AConnectionObjectLeftAliveFailsItsTestNamingIt)
{
    // Declared outside the lambda, so the object is still alive when OnTestEnd looks. It has no
    // driver name, hence nothing between @ and = in the expected text.
    std::unique_ptr<db::Connection> left;
    EXPECT_NONFATAL_FAILURE(AsATest([&] { left = std::make_unique<db::Connection>(QStringLiteral("LeftAlive")); }),
                            "The test left the database connections changed: it was [none], it is "
                            "[LeftAlive@=closed]");
}

TEST_F(StateListenerConnections, AnIdlePooledConnectionLeftBehindFailsItsTestAndIsDropped)
{
    auto& manager = db::ConnectionManager::Instance();
    manager.AddConnectionDef(QStringLiteral("ListenerPool"), QStringLiteral("listenertest"), {QStringLiteral("Pooled=True")});
    EXPECT_NONFATAL_FAILURE(AsATest([] {
                                // This object is gone when the lambda returns. What remains is the
                                // session the pool kept, counted as 1 under its definition name.
                                db::Connection conn;
                                conn.SetConnectionDefName(QStringLiteral("ListenerPool"));
                                conn.Open();
                            }),
                            "The test left the idle pooled connections changed: it was [none], it is [ListenerPool=1]");
    EXPECT_TRUE(manager.IdlePooled().empty());
    // The manager is shared by the whole process, so the definition would otherwise still be there
    // for later tests.
    manager.RemoveConnectionDef(QStringLiteral("ListenerPool"));
}

TEST_F(StateListenerConnections, ACommandStartHookLeftInForceFailsItsTestAndIsDropped)
{
    // The token outlives the lambda, so the hook is still in force when OnTestEnd runs.
    rtl::TSeamToken left;
    EXPECT_NONFATAL_FAILURE(AsATest([&] { left = db::Connection::SetCommandStartHook([] {}); }),
                            "The test left db::Connection's command start hook changed");
    // `left` is still in scope here, so the hook was dropped by the listener and not by the token
    // going away.
    EXPECT_FALSE(db::Connection::CommandStartHookSeam().Current());
}

} // namespace
