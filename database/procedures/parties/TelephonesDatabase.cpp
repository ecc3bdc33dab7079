/*
 * Registers the telephones part, its schema first, then its procedures.
 */
#include "TelephonesDatabase.h"

void RegisterTelephonesDatabasePart()
{
    RegisterTelephonesSchema();
    RegisterTelephonesProcedures();
}
