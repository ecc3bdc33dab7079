/*
 * Enters the console's report data modules, windows and frames with the test bench, each under its
 * class name together with the name of the unit it belongs to. Windows and frames come with a
 * function that makes a new one without arguments, so the bench decides when one is built.
 * RegisterCommsConsoleForms runs this as its first step.
 */
#include "commsconsole/un_CommsConsoleInit.h"
#include "shell/devbench/un_TestBenchClasses.h"
#include "commsconsole/frames/fr_CommsConsoleEmail.h"
#include "commsconsole/frames/fr_CommsConsoleLetter.h"
#include "commsconsole/frames/fr_CommsConsoleSMS.h"
#include "commsconsole/printforms/rpt_CommsConsoleFax.h"
#include "commsconsole/printforms/rpt_CommsConsoleLetter.h"
#include "commsconsole/window/fm_CommsConsole.h"
#include "commsconsole/window/fm_ViewUsersForCommsConsole.h"

void RegisterCommsConsoleBenchClasses()
{
    // Data modules are given by type alone, with no function to make them.
    TTestBenchClasses::RegisterDataModule<TdmCommsConsoleFaxReport>(QStringLiteral("TdmCommsConsoleFaxReport"), QStringLiteral("rpt_CommsConsoleFax"));
    TTestBenchClasses::RegisterDataModule<TdmCommsConsoleReport>(QStringLiteral("TdmCommsConsoleReport"), QStringLiteral("rpt_CommsConsoleLetter"));

    // The text names are plain strings that the compiler does not check against the type in the
    // function, so a renamed class has to be changed in both places.
    TTestBenchClasses::RegisterForm(QStringLiteral("TrptCommsConsoleFax"), QStringLiteral("rpt_CommsConsoleFax"), [] { return TfmBasic::Create<TrptCommsConsoleFax>(); });
    TTestBenchClasses::RegisterForm(QStringLiteral("TrptCommsConsoleLetter"), QStringLiteral("rpt_CommsConsoleLetter"), [] { return TfmBasic::Create<TrptCommsConsoleLetter>(); });
    TTestBenchClasses::RegisterForm(QStringLiteral("TfmCommsConsole"), QStringLiteral("fm_CommsConsole"), [] { return TfmBasic::Create<TfmCommsConsole>(); });
    TTestBenchClasses::RegisterForm(QStringLiteral("TfmViewUsersForCommsConsole"), QStringLiteral("fm_ViewUsersForCommsConsole"), [] { return TfmBasic::Create<TfmViewUsersForCommsConsole>(); });
    TTestBenchClasses::RegisterFrame(QStringLiteral("TfrCommsConsoleEmail"), QStringLiteral("fr_CommsConsoleEmail"), [] { return TfrBasic::Create<TfrCommsConsoleEmail>(); });
    // The unit name is that of the letter frame on purpose: the fax frame has no header of its own
    // among the includes and shares that unit.
    TTestBenchClasses::RegisterFrame(QStringLiteral("TfrCommsConsoleFax"), QStringLiteral("fr_CommsConsoleLetter"), [] { return TfrBasic::Create<TfrCommsConsoleFax>(); });
    TTestBenchClasses::RegisterFrame(QStringLiteral("TfrCommsConsoleLetter"), QStringLiteral("fr_CommsConsoleLetter"), [] { return TfrBasic::Create<TfrCommsConsoleLetter>(); });
    TTestBenchClasses::RegisterFrame(QStringLiteral("TfrCommsConsoleSMS"), QStringLiteral("fr_CommsConsoleSMS"), [] { return TfrBasic::Create<TfrCommsConsoleSMS>(); });
    // TfmCommsConsoleVerification: made only with its arguments.
    // TfrCommsConsole: an abstract base.
}
