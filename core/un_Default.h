#pragma once
// Settings store and server clock. Only the server clock is here so far; the
// clock source is replaceable so that tests and the data layer can set it.
#include "platform/rtl/DateTime.h"
#include <functional>

class TOrvoDefaults {
public:
    using TServerClock = std::function<rtl::TDateTime()>;

    // The database server's current date-time.
    static rtl::TDateTime ServerDateTime();
    // ServerDateTime with the time part cut off.
    static rtl::TDateTime ServerToday();
    // The server date-time of the first request, kept for the rest of the run.
    static rtl::TDateTime LoggedInDateTime();

    // Replaces the clock source; an empty function restores the workstation clock.
    static void SetServerClock(TServerClock Clock);

private:
    static TServerClock& Clock();
    static inline rtl::TDateTime FLoggedInDateTime{0};
};
