#include "ProfileDataDatabase.h"

void RegisterProfileDataDatabasePart()
{
}
