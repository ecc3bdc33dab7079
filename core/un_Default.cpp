/*
 * Serves date-times from one replaceable clock, falling back to the workstation's;
 * LoggedInDateTime keeps its first reading even if the clock is replaced later.
 */
#include "un_Default.h"

TOrvoDefaults::TServerClock& TOrvoDefaults::Clock()
{
    // Created on first use, so initialisation order does not matter.
    static TServerClock clock;
    return clock;
}

void TOrvoDefaults::SetServerClock(TServerClock AClock)
{
    Clock() = std::move(AClock);
}

rtl::TDateTime TOrvoDefaults::ServerDateTime()
{
    const TServerClock& clock = Clock();
    return clock ? clock() : rtl::Now();
}

rtl::TDateTime TOrvoDefaults::ServerToday()
{
    return rtl::DateOf(ServerDateTime());
}

rtl::TDateTime TOrvoDefaults::LoggedInDateTime()
{
    if (FLoggedInDateTime.Value == 0) FLoggedInDateTime = ServerDateTime();
    return FLoggedInDateTime;
}
