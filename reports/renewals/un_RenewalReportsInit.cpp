/*
 * Registers a factory for the renewal report form with the main form, under its class name.
 */
#include "un_RenewalReportsInit.h"
#include "fm_RenewalActivationReport.h"
#include "shell/startup/fm_Main.h"

void RegisterRenewalReportForms()
{
    TfmMain::RegisterFormClass(QStringLiteral("TfmRenewalActivationReport"), [] { return TfmBasic::Create<TfmRenewalActivationReport>(); });
}
