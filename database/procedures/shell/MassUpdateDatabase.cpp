#include "MassUpdateDatabase.h"

void RegisterMassUpdateDatabasePart()
{
}
