/*
 * Adds a service selector to the inherited account and date fields, and turns the choices into a
 * report object. Both constructors go through Build, and GetServiceID and NewReport read the
 * selector it creates.
 */
#include "fm_RPTCallReconServiceProvider.h"
#include "rpt_CallReconServiceProvider.h"
#include "catalogue/servicepickers/fr_SelectOutOrInboundService.h"
#include <QBoxLayout>
#include <QRadioButton>

TfmRPTCallReconServiceProvider::TfmRPTCallReconServiceProvider(QWidget* AOwner) : TfmRPTAccDateRange(AOwner) { Build(); }
TfmRPTCallReconServiceProvider::TfmRPTCallReconServiceProvider(QWidget* AOwner, QWidget* AParent) : TfmRPTAccDateRange(AOwner, AParent)
{
    Build();
}

void TfmRPTCallReconServiceProvider::Build()
{
    setObjectName(QStringLiteral("fmRPTCallReconServiceProvider"));
    setWindowTitle(QStringLiteral("Call Recon (Service Provider)"));
    frSelectService = TfrBasic::Create<TfrSelectOutOrInboundService>(this);
    // Reconciled against the supplier: inbound first.
    frSelectService->rbInbound->setChecked(true);
    // The inherited layout must already exist and be a box layout, because the cast gives null for
    // any other kind.
    qobject_cast<QBoxLayout*>(layout())->addWidget(frSelectService);
}

int TfmRPTCallReconServiceProvider::GetServiceID() { return frSelectService->GetItems()->GetSelectedID(); }

// Reads the form's values at the moment of the call, so call it once the user has finished
// choosing. The caller owns the report.
std::unique_ptr<TrptCallReconServiceProvider> TfmRPTCallReconServiceProvider::NewReport()
{
    std::unique_ptr<TrptCallReconServiceProvider> r(TfmBasic::Create<TrptCallReconServiceProvider>());
    r->SetAccountID(GetAccountID());
    r->SetServiceID(GetServiceID());
    r->SetStartDate(GetStartDate());
    r->SetEndDate(GetEndDate());
    r->SetOption(GetSelection());
    return r;
}
