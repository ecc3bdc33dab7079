#pragma once
// The calls data: CDRs as received, calls as rated with their states, the
// written-off and invalid calls, the import statistics; the orphaned calls
// console's and the carrier search's procedures, the import statistics'
// procedures.
#include <QString>

namespace dbengine {
class ProcContext;
}

void RegisterCallsDatabasePart();

// Parts of it, called by RegisterCallsDatabasePart.
void RegisterCallsSchema();
void RegisterCallsProcedures();
void RegisterCdrImportStatsProcedures();
void RegisterCdrConsolesProcedures();
void RegisterAlertsConsoleProcedures();
void RegisterUsageSummaryProcedures();

// Raises "You do not have permission to <What>." unless the acting user
// (the session's context contact) holds the right or every right.
void RequireCallsRight(dbengine::ProcContext& c, int PermissionID, const QString& What);

// The rights the consoles' actions are checked against.
namespace CallsRights {
inline constexpr int AllocateOrphans = 216;      // the orphaned calls console
inline constexpr int WriteOffOrphans = 230;
inline constexpr int WriteOffUnrated = 347;
inline constexpr int SaveCompleted = 350;
inline constexpr int WrittenOffConsole = 348;    // restore and recovered
inline constexpr int LateCdrConsole = 354;       // write-off and mark done
}

// The columns Calls and Calls_writtenOff_or_invalid share, in table order.
QString CallsColumnList();
