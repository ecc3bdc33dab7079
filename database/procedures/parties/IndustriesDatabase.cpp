/*
 * Registers the industry and sub-industry tables, then the procedures that use them.
 */
#include "IndustriesDatabase.h"

void RegisterIndustriesDatabasePart()
{
    RegisterIndustriesSchema();
    RegisterIndustriesProcedures();
}
