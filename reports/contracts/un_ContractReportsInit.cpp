/*
 * Connects report actions to their parameter form and their run. Each catalogue entry pairs a
 * function that makes the form with one that later copies the form's settings into a new report in
 * a batcher.
 */
#include "un_ContractReportsInit.h"
#include "fm_RPTContractDetails.h"
#include "rpt_ContractDetails.h"
#include "reports/renewaldocs/un_RenewalDocsInit.h"
#include "reports/usage/fm_RPTUsageSummary.h"
#include "reports/usage/rpt_UsageSummary.h"
#include "reporting/batchers/un_ReportBatchers.h"
#include "reporting/module/un_ReportCatalogue.h"

namespace {

// Casts to the common base so that makers for different forms share one function type.
template <class TForm> std::function<TfmBasic*(QWidget*)> FormMaker()
{
    return [](QWidget* Parent) { return static_cast<TfmBasic*>(TfmBasic::Create<TForm>(Parent)); };
}

// The reference cast throws std::bad_cast on a mismatched form, so both halves of an entry must
// name the same TForm.
template <class TForm, class TReport> void QueueFromForm(TfmBasic* Form, TOrvoCustomBatcher& Batcher)
{
    auto& form = dynamic_cast<TForm&>(*Form);
    form.ApplyTo(*Batcher.Reports().Add<TReport>());
}

} // namespace

void RegisterContractReportHooks()
{
    TReportCatalogue::Fill(QStringLiteral("actContractDisconnectionDetails"),
                           {FormMaker<TfmRPTContractDisconnectionDetails>(),
                            &QueueFromForm<TfmRPTContractDisconnectionDetails, TrptContractDisconnectionDetails>});
    TReportCatalogue::Fill(QStringLiteral("actContractActivationDetails"),
                           {FormMaker<TfmRPTContractActivationDetails>(),
                            &QueueFromForm<TfmRPTContractActivationDetails, TrptContractActivationDetails>});
    TReportCatalogue::Fill(QStringLiteral("secaZNFActivationDetails"),
                           {FormMaker<TfmRPTZNFActivationDetails>(), &QueueFromForm<TfmRPTZNFActivationDetails, TrptZNFActivationDetails>});
    TReportCatalogue::Fill(QStringLiteral("actRptUsageSummary"),
                           {FormMaker<TfmRPTUsageSummary>(), &QueueFromForm<TfmRPTUsageSummary, TrptUsageSummary>});
    RegisterRenewalDocumentHooks();
}
