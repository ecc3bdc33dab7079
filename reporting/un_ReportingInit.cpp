/*
 * Connects the report framework to the rest of the program at start-up: the bench classes, the
 * send dialog, two window classes created by name, and the person form's report frame. The other
 * areas then reach these through registered functions instead of including the classes.
 */
#include "un_ReportingInit.h"
#include "reporting/module/fm_ReportModule.h"
#include "reporting/send/un_ReportSendDialog.h"
#include "reporting/webconsole/fm_CustReports.h"
#include "reporting/subscriptions/fr_CustContactReports.h"
#include "customers/personform/un_PersonFormSeams.h"
#include "customers/workbench/fm_CustomerServices.h"
#include "shell/startup/fm_Main.h"

void RegisterReportingHooks()
{
    RegisterReportingBenchClasses();
    InstallReportSendDialog();
    TfmMain::RegisterFormClass(QStringLiteral("TfmReportModule"), [] { return TfmBasic::Create<TfmReportModule>(); });
    // The workbench's "Billing Reports" opens a new console per use.
    TfmMain::RegisterFormClass(TfmCustomerServices::BillingReportsClass, [] { return TfmBasic::Create<TfmCustReports>(); });
    InstallContactReportsFrame();
}

void InstallContactReportsFrame()
{
    // The seam passes plain widgets, and this cast back is unchecked: Frame must be one made by
    // the first function below.
    const auto frame = [](QWidget* Frame) { return static_cast<TfrCustContactReports*>(Frame); };
    // The functions are matched by position, so their order must follow the members of the seam.
    TPersonFormSeams::ContactReports = {
        [](QWidget* Parent) -> QWidget* { return TfrBasic::Create<TfrCustContactReports>(Parent); },
        [frame](QWidget* Frame, int ContactID) { frame(Frame)->SetContactID(ContactID); },
        [frame](QWidget* Frame) { frame(Frame)->LoadData(); },
        [frame](QWidget* Frame, int CustID) { frame(Frame)->SetDefaultCustID(CustID); },
        [frame](QWidget* Frame) { frame(Frame)->Save(); },
    };
}

void FinalizeReportingHooks() { TReportHelper::FreeReportHelper(); }
