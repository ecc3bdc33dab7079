#pragma once
// The database connections, for the state listener: a test that leaves a
// connection open, a connection object alive or an idle pooled connection
// that was not there before it fails, naming it. What it left open is closed
// and what it left in a pool is dropped; an object left alive stays, since
// its owner would free it again.
#include "platform/data/Connection.h"
#include "testing/StateListener.h"
#include <QStringList>
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace orvotest {

// Each live connection: its name, what it connects through, open or closed.
inline std::string ConnectionsText()
{
    QStringList items;
    for (db::Connection* c : db::Connection::Live()) {
        const QString through = c->ConnectionDefName().isEmpty() ? c->DriverName() : c->ConnectionDefName();
        items << QStringLiteral("%1@%2=%3")
                     .arg(c->ConnectionName().isEmpty() ? QStringLiteral("<unnamed>") : c->ConnectionName(), through,
                          c->Connected() ? QStringLiteral("open") : QStringLiteral("closed"));
    }
    items.sort();
    return items.isEmpty() ? std::string("none") : items.join(QLatin1Char(' ')).toStdString();
}

inline std::string IdlePooledText()
{
    QStringList items;
    for (const auto& [key, count] : db::ConnectionManager::Instance().IdlePooled())
        items << QStringLiteral("%1=%2").arg(key.section(QLatin1Char('\n'), 0, 0)).arg(count);
    items.sort();
    return items.isEmpty() ? std::string("none") : items.join(QLatin1Char(' ')).toStdString();
}

// What drops the idle pooled connections added since it was taken.
inline std::function<void()> KeepIdlePooled()
{
    return [was = db::ConnectionManager::Instance().IdlePooled()] {
        for (const auto& [key, count] : db::ConnectionManager::Instance().IdlePooled()) {
            auto before = std::find_if(was.begin(), was.end(), [&](const auto& w) { return w.first == key; });
            const int keep = before == was.end() ? 0 : before->second;
            if (count > keep)
                db::ConnectionManager::Instance().TrimPool(key, keep);
        }
    };
}

// What closes the connections opened since it was taken.
inline std::function<void()> KeepOpenConnections()
{
    std::vector<db::Connection*> open;
    for (db::Connection* c : db::Connection::Live())
        if (c->Connected())
            open.push_back(c);
    return [open] {
        for (db::Connection* c : db::Connection::Live())
            if (c->Connected() && std::find(open.begin(), open.end(), c) == open.end()) {
                try {
                    c->Close();
                } catch (...) {
                    // Closed either way.
                }
            }
    };
}

// For a fixture whose tests share a program: the connections a test's
// session opened close when the object goes, and what they left idle in the
// pools is dropped.
class EndsItsSessions {
public:
    EndsItsSessions() : FPools(KeepIdlePooled()), FOpen(KeepOpenConnections()) {}
    ~EndsItsSessions()
    {
        FOpen();
        FPools();
    }
    EndsItsSessions(const EndsItsSessions&) = delete;
    EndsItsSessions& operator=(const EndsItsSessions&) = delete;

private:
    std::function<void()> FPools, FOpen;
};

inline void WatchConnections()
{
    // Put back after the connections, whose closing fills the pools.
    Watch("the idle pooled connections", IdlePooledText, KeepIdlePooled);
    Watch("the database connections", ConnectionsText, KeepOpenConnections);
    WatchSeam("db::Connection's command start hook", db::Connection::CommandStartHookSeam());
}

} // namespace orvotest
