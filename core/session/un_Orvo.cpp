/*
 * Ties the session data module to the process-wide connection hooks: the constructor points them
 * at the module, and the destructor logs off, clears them and frees it.
 */
#include "un_Orvo.h"
#include "core/data/un_dbProcedures.h"
#include "un_Default.h"

TOrvo::TOrvo() : FdmOrvo(std::make_unique<TdmOrvo>())
{
    TdmOrvo* dm = FdmOrvo.get();
    // There is one pair of hooks for the process, so a second TOrvo would take them over and the
    // destruction of either would clear them.
    dbproc::SetupConnectionContactIDProc = [dm](db::Connection& c) { dm->SetupConnectionContactID(c); };
    dbproc::ClearConnectionContactIDProc = [dm](db::Connection& c) { dm->ClearConnectionContactID(c); };
}

TOrvo::~TOrvo()
{
    try {
        // A failed log-off is swallowed, since an exception leaving a destructor would end the
        // program.
        if (FdmOrvo->IsLoggedIn())
            FdmOrvo->Logoff();
    } catch (...) {
    }
    // The hooks must not reach the module while it is being freed.
    dbproc::SetupConnectionContactIDProc = nullptr;
    dbproc::ClearConnectionContactIDProc = nullptr;
    FdmOrvo.reset();
}

void TOrvo::AuditCurrentUserLogOn(bool IncludeWindowsVersion)
{
    FdmOrvo->AuditCurrentUserLogOn(IncludeWindowsVersion);
    TOrvoDefaults::LoggedInDateTime();
}
