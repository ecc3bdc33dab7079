/*
 * Offers the four send dialogs to the developer bench, each registered under its class name and
 * its header's name. What is handed over is a lambda, so registration builds no form; a dialog
 * comes into being when its lambda is called.
 */
#include "senddialogs/un_SendDialogsInit.h"
#include "senddialogs/fm_BasicSend.h"
#include "senddialogs/fm_Email.h"
#include "senddialogs/fm_EmailRecipient.h"
#include "senddialogs/fm_Fax.h"
#include "shell/devbench/un_TestBenchClasses.h"

void RegisterSendDialogsBenchClasses()
{
    TTestBenchClasses::RegisterForm(QStringLiteral("TfmBasicSend"), QStringLiteral("fm_BasicSend"), [] { return TfmBasic::Create<TfmBasicSend>(); });
    TTestBenchClasses::RegisterForm(QStringLiteral("TfmEmail"), QStringLiteral("fm_Email"), [] { return TfmBasic::Create<TfmEmail>(); });
    TTestBenchClasses::RegisterForm(QStringLiteral("TfmEmailRecipient"), QStringLiteral("fm_EmailRecipient"), [] { return TfmBasic::Create<TfmEmailRecipient>(); });
    TTestBenchClasses::RegisterForm(QStringLiteral("TfmFax"), QStringLiteral("fm_Fax"), [] { return TfmBasic::Create<TfmFax>(); });
}
