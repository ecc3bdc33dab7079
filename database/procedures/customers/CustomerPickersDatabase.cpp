#include "CustomerPickersDatabase.h"

void RegisterCustomerPickersDatabasePart()
{
}
