#pragma once
// Under the address sanitizer the leak check runs at exit and stops every
// thread of the process to read its stack. Qt's pool threads are told to end
// while the application object goes, and a thread still running its
// thread-local destructors then can crash the checker's tracer ("Tracer caught
// signal 11"), failing a run whose tests all passed. So the process waits at
// exit, before the check, until its thread count has settled.
#if defined(__SANITIZE_ADDRESS__)
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

namespace orvotest::sanitizer {

inline int ThreadCount()
{
    std::error_code ec;
    int n = 0;
    for (std::filesystem::directory_iterator it("/proc/self/task", ec), end; !ec && it != end; it.increment(ec))
        ++n;
    return n;
}

// Settled: the same count for 200 ms; given up after 5 s (a thread that
// never ends is stopped by the checker as any live thread is).
inline void WaitForThreadsToSettle()
{
    using namespace std::chrono;
    const auto start = steady_clock::now();
    auto since = start;
    int last = ThreadCount();
    while (steady_clock::now() - start < seconds(5)) {
        std::this_thread::sleep_for(milliseconds(10));
        const int now = ThreadCount();
        if (now != last) {
            last = now;
            since = steady_clock::now();
        } else if (last <= 1 || steady_clock::now() - since >= milliseconds(200)) {
            return;
        }
    }
}

// Registered after the sanitizer's own exit handler, so it runs before it.
inline void SettleThreadsAtExit()
{
    static const bool registered = std::atexit(WaitForThreadsToSettle) == 0;
    (void)registered;
}

} // namespace orvotest::sanitizer
#else
namespace orvotest::sanitizer {
inline void SettleThreadsAtExit() {}
} // namespace orvotest::sanitizer
#endif
