#pragma once
// Runs a bound loopback stand-in server on a thread of its own. It returns once
// the server listens: a stop issued before that would not reach the server and
// its thread would never end.
#include <thread>

namespace httplib { class Server; }

std::thread ListenInBackground(httplib::Server& Server);
