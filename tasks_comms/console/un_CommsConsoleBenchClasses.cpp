/*
 * Enters the console's fax and letter report modules in the test bench's class registry, each
 * under its class name with its print form's unit name beside it.
 */
#include "tasks_comms/console/un_CommsConsoleInit.h"
#include "tasks_comms/console/printforms/rpt_CommsConsoleFax.h"
#include "tasks_comms/console/printforms/rpt_CommsConsoleLetter.h"
#include "shell/devbench/un_TestBenchClasses.h"

void RegisterCommsConsoleBenchClasses()
{
    TTestBenchClasses::RegisterDataModule<TdmCommsConsoleFaxReport>(QStringLiteral("TdmCommsConsoleFaxReport"), QStringLiteral("rpt_CommsConsoleFax"));
    TTestBenchClasses::RegisterDataModule<TdmCommsConsoleReport>(QStringLiteral("TdmCommsConsoleReport"), QStringLiteral("rpt_CommsConsoleLetter"));
}
