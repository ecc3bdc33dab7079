#pragma once
// The calls data: CDRs as received, calls as rated with their states, the
// written-off and invalid calls, the import statistics; the orphaned calls
// console's and the carrier search's procedures, the import statistics'
// procedures.
#include <QString>

void RegisterCallsDatabasePart();

// Parts of it, called by RegisterCallsDatabasePart.
void RegisterCallsSchema();
void RegisterCallsProcedures();
void RegisterCdrImportStatsProcedures();

// The columns Calls and Calls_writtenOff_or_invalid share, in table order.
QString CallsColumnList();
