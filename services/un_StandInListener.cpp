#include "un_StandInListener.h"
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
