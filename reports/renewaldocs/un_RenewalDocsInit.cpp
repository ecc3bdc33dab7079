/*
 * Hooks the contract renewals form into the report catalogue and the billing presentation, so that
 * either can open it through a registered function.
 */
#include "un_RenewalDocsInit.h"
#include "fm_RPTCustContractRenewals.h"
#include "contracts/billingframe/un_BillingPresentationFrameSeams.h"
#include "reporting/module/un_ReportCatalogue.h"

void ShowContractRenewalReport(int CustID, int OutServiceID, bool TariffChange)
{
    // ShowModal returns only when the user is done, so the form can be owned here and freed on
    // leaving.
    std::unique_ptr<TfmRPTCustContractRenewals> form(TfmBasic::Create<TfmRPTCustContractRenewals>());
    form->ForOneService(CustID, OutServiceID);
    if (TariffChange)
        form->ChangeToTariffChangeReport();
    form->ShowModal();
}

void RegisterRenewalDocumentHooks()
{
    TReportCatalogue::Fill(QStringLiteral("actRptCustContractRenewals"),
                           CatalogueFill<TfmRPTCustContractRenewals>(
                               [](TfmRPTCustContractRenewals& f, TOrvoCustomBatcher& b) { f.QueueReports(b); }));
    TBillingPresentationFrameSeams::ShowContractRenewalReport = &ShowContractRenewalReport;
}
