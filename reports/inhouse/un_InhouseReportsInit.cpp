/*
 * Ties the in-house forms to the shell through two sets of text keys. One set maps form class
 * names to functions that create the form, the other maps action names to what the report module
 * does for that entry. Some entries queue a report made by the form, others act on the form
 * itself.
 */
#include "un_InhouseReportsInit.h"
#include "fm_CrestovaReports.h"
#include "fm_RPTCallReconServiceProvider.h"
#include "fm_RPTFindCalls.h"
#include "fm_RptBillingRecon.h"
#include "fm_Statistics.h"
#include "rpt_CallReconServiceProvider.h"
#include "rpt_FindCalls.h"
#include "reporting/module/un_ReportCatalogue.h"
#include "shell/base/un_SecureAction.h"
#include "shell/startup/fm_Main.h"

void RegisterInhouseReportForms()
{
    // The text is the lookup key and is not checked against the type, so renaming a form class
    // means changing both.
    TfmMain::RegisterFormClass(QStringLiteral("TfmRPTFindCalls"), [] { return TfmBasic::Create<TfmRPTFindCalls>(); });
    TfmMain::RegisterFormClass(QStringLiteral("TfmRPTCallReconServiceProvider"),
                               [] { return TfmBasic::Create<TfmRPTCallReconServiceProvider>(); });
    TfmMain::RegisterFormClass(QStringLiteral("TfmRptBillingRecon"), [] { return TfmBasic::Create<TfmRptBillingRecon>(); });
    TfmMain::RegisterFormClass(QStringLiteral("TfmCrestovaRoyaltyReport"), [] { return TfmBasic::Create<TfmCrestovaRoyaltyReport>(); });
    TfmMain::RegisterFormClass(QStringLiteral("TfmCrestovaSalesReport"), [] { return TfmBasic::Create<TfmCrestovaSalesReport>(); });
    TfmMain::RegisterFormClass(QStringLiteral("TfmStatistics"), [] { return TfmBasic::Create<TfmStatistics>(); });
}

void RegisterInhouseReportEntries()
{
    // The form is asked for a new report, which goes to the batcher the catalogue hands in.
    TReportCatalogue::Fill(QStringLiteral("actRptFindCalls"), CatalogueFill<TfmRPTFindCalls>([](TfmRPTFindCalls& f, TOrvoCustomBatcher& b) {
                               QueueReport(b, f.NewReport());
                           }));
    TReportCatalogue::Fill(QStringLiteral("actRptCallReconServiceProvider"),
                           CatalogueFill<TfmRPTCallReconServiceProvider>(
                               [](TfmRPTCallReconServiceProvider& f, TOrvoCustomBatcher& b) { QueueReport(b, f.NewReport()); }));
    // These forms are their own reports.
    TReportCatalogue::Fill(QStringLiteral("secaRptBillingRecon"),
                           CatalogueFill<TfmRptBillingRecon>([](TfmRptBillingRecon& f, TOrvoCustomBatcher&) { f.Execute(); }));
    // No callback is given, so unlike the other entries this one adds no step of its own for the
    // form.
    TReportCatalogue::Fill(QStringLiteral("actRptViewStatistics"), CatalogueFill<TfmStatistics>());
    // Taking the common base type lets one function serve both grids. It goes through the form's
    // refresh action, and the batcher is left unused.
    const auto refresh = [](TfmCrestovaReport& f, TOrvoCustomBatcher&) { f.secaRefresh->Execute(); };
    TReportCatalogue::Fill(QStringLiteral("secaCrestovaSalesReport"), CatalogueFill<TfmCrestovaSalesReport>(refresh));
    TReportCatalogue::Fill(QStringLiteral("secaCrestovaRoyaltyReport"), CatalogueFill<TfmCrestovaRoyaltyReport>(refresh));
}
