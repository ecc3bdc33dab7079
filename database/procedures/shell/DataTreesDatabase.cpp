/*
 * Offers a registration entry point whose body is empty, so calling it changes nothing.
 */
#include "DataTreesDatabase.h"

void RegisterDataTreesDatabasePart()
{
}
