#include "un_ContractsInit.h"

void RegisterContractsDomainClasses()
{
}
