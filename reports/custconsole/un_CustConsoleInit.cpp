#include "un_CustConsoleInit.h"
#include "fm_CustOrCustGroupReports.h"
#include "customers/workbench/fm_CustomerServices.h"
#include "parties/custgroups/un_CustGroupSeams.h"
#include "shell/startup/fm_Main.h"

void RegisterCustConsoleHooks()
{
    // The workbench keeps one console and hands it each customer.
    TfmMain::RegisterFormClass(TfmCustomerServices::OtherReportsClass, [] { return TfmBasic::Create<TfmCustOrCustGroupReports>(); });
    // Each group gets a console of its own.
    TCustGroupSeams::ShowCustGroupReports = [](int CustGroupID) {
        auto* f = TfmBasic::Create<TfmCustOrCustGroupReports>();
        f->SetCustGroupID(CustGroupID);
        if (TfmMain* main = TfmMain::Instance())
            main->AddChildWindow(f, TFormShowMode::PlainChild);
        f->show();
    };
}
