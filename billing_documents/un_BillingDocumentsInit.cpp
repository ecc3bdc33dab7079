#include "un_BillingDocumentsInit.h"
#include "billing_documents/rocloe/fm_LoeAndRoc.h"
#include "customers/workbench/fm_CustomerServices.h"
#include "shell/startup/fm_Main.h"

void RegisterBillingDocumentsForms()
{
    TfmMain::RegisterFormClass(TfmCustomerServices::LoeAndRocClass, [] { return TfmBasic::Create<TfmLoeAndRoc>(); });
    TfmLoeAndRoc::RefreshWorkbench = [] {
        if (TfmMain* main = TfmMain::Instance())
            if (auto* bench = main->findChild<TfmCustomerServices*>())
                if (bench->actRefresh)
                    bench->actRefresh->Execute();
    };
}
