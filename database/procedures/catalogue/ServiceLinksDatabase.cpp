/*
 * Registers the service links' schema first, then their procedures.
 */
#include "ServiceLinksDatabase.h"

void RegisterServiceLinksDatabasePart()
{
    RegisterServiceLinksSchema();
    RegisterServiceLinksProcedures();
}
