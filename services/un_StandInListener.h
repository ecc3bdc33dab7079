#pragma once
// Runs a loopback stand-in server on a thread of its own, and stops it again.
#include <QString>
#include <memory>
#include <thread>

namespace httplib { class Server; }
namespace db { class Connection; }

// Runs a bound server on a thread of its own. It returns once the server
// listens: a stop issued before that would not reach the server and its thread
// would never end.
std::thread ListenInBackground(httplib::Server& Server);
// Binds to 127.0.0.1 (port 0: a free port) and listens in the background;
// raises EOrvoException "The <Service> cannot listen on 127.0.0.1:<port>" when
// it cannot bind. Returns the bound port.
int BindAndListen(httplib::Server& Server, int Port, const QString& Service, std::thread& Listener);
// Stops a listening server and waits for its thread; false when it was not running.
bool StopListening(httplib::Server& Server, std::thread& Listener);
// Closes and drops a stand-in's own connection; a failing close is of no concern then.
void CloseStandInConnection(std::unique_ptr<db::Connection>& Conn);
