#include "commsconsole/un_CommsConsoleInit.h"
#include "commsconsole/printforms/rpt_CommsConsoleFax.h"
#include "commsconsole/printforms/rpt_CommsConsoleLetter.h"
#include "shell/devbench/un_TestBenchClasses.h"

void RegisterCommsConsoleBenchClasses()
{
    TTestBenchClasses::RegisterDataModule<TdmCommsConsoleFaxReport>(QStringLiteral("TdmCommsConsoleFaxReport"), QStringLiteral("rpt_CommsConsoleFax"));
    TTestBenchClasses::RegisterDataModule<TdmCommsConsoleReport>(QStringLiteral("TdmCommsConsoleReport"), QStringLiteral("rpt_CommsConsoleLetter"));
}
