/*
 * Binds a server, runs it on a background thread and joins that thread on stopping. The caller
 * owns both server and thread, and the server must outlive the thread, which refers to it.
 */
#include "un_StandInListener.h"
#include "core/domain/un_Exceptions.h"
#include "platform/data/Connection.h"
#include <httplib.h>
#include <chrono>

std::thread ListenInBackground(httplib::Server& Server)
{
    std::thread listener([&Server] { Server.listen_after_bind(); });
    // Bounded: a server that fails to start must not hang its owner.
    for (int i = 0; i < 5000 && !Server.is_running(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return listener;
}

int BindAndListen(httplib::Server& Server, int Port, const QString& Service, std::thread& Listener)
{
    // Both ways of binding yield a positive port or a failure value, so one test below covers
    // them.
    const int bound = Port == 0 ? Server.bind_to_any_port("127.0.0.1") : (Server.bind_to_port("127.0.0.1", Port) ? Port : -1);
    if (bound <= 0)
        throw EOrvoException(QStringLiteral("The %1 cannot listen on 127.0.0.1:%2").arg(Service).arg(Port));
    Listener = ListenInBackground(Server);
    return bound;
}

bool StopListening(httplib::Server& Server, std::thread& Listener)
{
    if (!Listener.joinable())
        return false;
    Server.stop();
    // The join leaves the thread not joinable, so a second stop returns false.
    Listener.join();
    return true;
}

void CloseStandInConnection(std::unique_ptr<db::Connection>& Conn)
{
    if (!Conn)
        return;
    try {
        Conn->Close();
    } catch (...) {
    }
    // Reached even when Close throws, so the pointer always ends up empty.
    Conn.reset();
}
