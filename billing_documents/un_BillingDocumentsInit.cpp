#include "un_BillingDocumentsInit.h"
#include "billing_documents/invoice/fm_CustInvoice.h"
#include "customers/workbench/tabs/un_CustomerTabs.h"
#include "shell/startup/fm_Main.h"

void RegisterBillingDocumentsForms()
{
    TfmMain::RegisterFormClass(CustTabNames::BillInvoice, [] { return TfmBasic::Create<TfmCustInvoice>(); });
    TfmMain::RegisterFormClass(CustTabNames::BillCreditNote, [] { return TfmBasic::Create<TfmCustCreditNote>(); });
}
