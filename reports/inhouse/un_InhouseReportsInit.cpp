#include "un_InhouseReportsInit.h"
#include "fm_CrestovaReports.h"
#include "fm_RPTCallReconServiceProvider.h"
#include "fm_RPTFindCalls.h"
#include "fm_RptBillingRecon.h"
#include "fm_Statistics.h"
#include "shell/startup/fm_Main.h"

void RegisterInhouseReportForms()
{
    TfmMain::RegisterFormClass(QStringLiteral("TfmRPTFindCalls"), [] { return TfmBasic::Create<TfmRPTFindCalls>(); });
    TfmMain::RegisterFormClass(QStringLiteral("TfmRPTCallReconServiceProvider"),
                               [] { return TfmBasic::Create<TfmRPTCallReconServiceProvider>(); });
    TfmMain::RegisterFormClass(QStringLiteral("TfmRptBillingRecon"), [] { return TfmBasic::Create<TfmRptBillingRecon>(); });
    TfmMain::RegisterFormClass(QStringLiteral("TfmCrestovaRoyaltyReport"), [] { return TfmBasic::Create<TfmCrestovaRoyaltyReport>(); });
    TfmMain::RegisterFormClass(QStringLiteral("TfmCrestovaSalesReport"), [] { return TfmBasic::Create<TfmCrestovaSalesReport>(); });
    TfmMain::RegisterFormClass(QStringLiteral("TfmStatistics"), [] { return TfmBasic::Create<TfmStatistics>(); });
}
