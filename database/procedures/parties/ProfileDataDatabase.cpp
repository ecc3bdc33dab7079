/*
 * Registers profile data in order: schema, seed, then the procedures.
 */
#include "ProfileDataDatabase.h"

void RegisterProfileDataDatabasePart()
{
    RegisterProfileDataSchema();
    RegisterProfileDataSeed();
    RegisterProfileDataProcedures();
    RegisterProfileValueProcedures();
}
