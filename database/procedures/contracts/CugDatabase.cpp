/*
 * Registers the closed user group tables first, then the procedures that query them.
 */
#include "CugDatabase.h"

void RegisterCugDatabasePart()
{
    RegisterCugSchema();
    RegisterCugProcedures();
}
