#pragma once
// Work another thread hands to the GUI thread, waiting for its end. Reports
// are windows on the session's connection, so the in-process reporting
// service renders there. The work runs from the GUI thread's event loop, or
// from a transfer the GUI thread is waiting on (the billing-reports console
// fetches synchronously from that same service).
#include <functional>

class TGuiThreadWork {
public:
    // Runs Work on the GUI thread (at once when called there) and rethrows what
    // it raised. False when the GUI thread did not take it within StartTimeoutMs;
    // it is then dropped.
    static bool Run(const std::function<void()>& Work, int StartTimeoutMs);
    // The work waiting for the GUI thread; does nothing on any other thread.
    static void RunPending();
};
