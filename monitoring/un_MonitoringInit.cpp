#include "un_MonitoringInit.h"

void RegisterMonitoringDomainClasses()
{
}
