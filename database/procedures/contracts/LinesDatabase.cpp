/*
 * Sets up the lines part, its schema before its procedures.
 */
#include "LinesDatabase.h"

void RegisterLinesDatabasePart()
{
    RegisterLinesSchema();
    RegisterLinesProcedures();
}
