#include "LineAllocationExclusionsDatabase.h"

void RegisterLineAllocationExclusionsDatabasePart()
{
    RegisterLineAllocationExclusionsSchema();
    RegisterLineAllocationExclusionsProcedures();
}
