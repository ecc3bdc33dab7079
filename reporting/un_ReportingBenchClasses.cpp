/*
 * Tells the developer bench which reporting classes it can open, by class name and unit name. Data
 * modules are registered by their type alone, while forms and frames also pass a function that
 * creates one. The names are plain text that the compiler does not compare with the type, so
 * renaming a class or moving it to another unit means changing its line here by hand.
 */
#include "reporting/un_ReportingInit.h"
#include "reporting/customer/dm_CustomerReport.h"
#include "reporting/frames/dm_ContractUsage.h"
#include "reporting/frames/fr_RPTProperties.h"
#include "reporting/module/fm_ReportModule.h"
#include "reporting/params/fm_RPTParams.h"
#include "reporting/subscriptions/dm_CustBillingReports.h"
#include "reporting/subscriptions/fm_ContactReport.h"
#include "reporting/subscriptions/fr_CustContactReports.h"
#include "reporting/webconsole/fm_CustReports.h"
#include "reporting/webconsole/fr_CustReportQueue.h"
#include "reporting/webconsole/un_ReportHelper.h"
#include "shell/devbench/un_TestBenchClasses.h"

void RegisterReportingBenchClasses()
{
    // The type goes in as the template argument and no creating function is given. The second text
    // is the name of the header that declares the class, without its extension.
    TTestBenchClasses::RegisterDataModule<TdmCustomerReport>(QStringLiteral("TdmCustomerReport"), QStringLiteral("dm_CustomerReport"));
    TTestBenchClasses::RegisterDataModule<TdmContractUsage>(QStringLiteral("TdmContractUsage"), QStringLiteral("dm_ContractUsage"));
    TTestBenchClasses::RegisterDataModule<TdmCustBillingReports>(QStringLiteral("TdmCustBillingReports"), QStringLiteral("dm_CustBillingReports"));
    // The class lives in the namespace un_ReportHelper, yet it is registered under its bare name,
    // like the others; the namespace name appears only as the unit.
    TTestBenchClasses::RegisterDataModule<un_ReportHelper::TdmBillingReports>(QStringLiteral("TdmBillingReports"), QStringLiteral("un_ReportHelper"));

    // The creating function captures nothing, so it can be kept and called long after this
    // function has returned.
    TTestBenchClasses::RegisterForm(QStringLiteral("TfmReportModule"), QStringLiteral("fm_ReportModule"), [] { return TfmBasic::Create<TfmReportModule>(); });
    // The parameter forms share one unit, so the class name is what tells them apart.
    TTestBenchClasses::RegisterForm(QStringLiteral("TfmRPTAccDateRange"), QStringLiteral("fm_RPTParams"), [] { return TfmBasic::Create<TfmRPTAccDateRange>(); });
    TTestBenchClasses::RegisterForm(QStringLiteral("TfmRPTAccDateRangeService"), QStringLiteral("fm_RPTParams"), [] { return TfmBasic::Create<TfmRPTAccDateRangeService>(); });
    TTestBenchClasses::RegisterForm(QStringLiteral("TfmRPTAccService"), QStringLiteral("fm_RPTParams"), [] { return TfmBasic::Create<TfmRPTAccService>(); });
    TTestBenchClasses::RegisterForm(QStringLiteral("TfmRPTAccountID"), QStringLiteral("fm_RPTParams"), [] { return TfmBasic::Create<TfmRPTAccountID>(); });
    TTestBenchClasses::RegisterForm(QStringLiteral("TfmRPTBasic"), QStringLiteral("fm_RPTParams"), [] { return TfmBasic::Create<TfmRPTBasic>(); });
    TTestBenchClasses::RegisterForm(QStringLiteral("TfmRPTCustomerOrCustGroup"), QStringLiteral("fm_RPTParams"), [] { return TfmBasic::Create<TfmRPTCustomerOrCustGroup>(); });
    TTestBenchClasses::RegisterForm(QStringLiteral("TfmRPTDateRange"), QStringLiteral("fm_RPTParams"), [] { return TfmBasic::Create<TfmRPTDateRange>(); });
    TTestBenchClasses::RegisterForm(QStringLiteral("TfmContactReport"), QStringLiteral("fm_ContactReport"), [] { return TfmBasic::Create<TfmContactReport>(); });
    // Registered here for the bench only; the main window gets its own registration of the same
    // form in RegisterReportingHooks, and a change to one does not touch the other.
    TTestBenchClasses::RegisterForm(QStringLiteral("TfmCustReports"), QStringLiteral("fm_CustReports"), [] { return TfmBasic::Create<TfmCustReports>(); });
    // A second class from the same unit, registered beside the form above under its own name.
    TTestBenchClasses::RegisterForm(QStringLiteral("TfmCustReports_NotMdi"), QStringLiteral("fm_CustReports"), [] { return TfmBasic::Create<TfmCustReports_NotMdi>(); });
    // Frames go through TfrBasic rather than TfmBasic and are created here without a parent. The
    // classes listed at the end have no line of their own, because an abstract class cannot be
    // created.
    TTestBenchClasses::RegisterFrame(QStringLiteral("TfrRPTAccDateRange"), QStringLiteral("fr_RPTProperties"), [] { return TfrBasic::Create<TfrRPTAccDateRange>(); });
    TTestBenchClasses::RegisterFrame(QStringLiteral("TfrRPTAccDateRangeService"), QStringLiteral("fr_RPTProperties"), [] { return TfrBasic::Create<TfrRPTAccDateRangeService>(); });
    TTestBenchClasses::RegisterFrame(QStringLiteral("TfrRPTAccDateRangeServiceArchived"), QStringLiteral("fr_RPTProperties"), [] { return TfrBasic::Create<TfrRPTAccDateRangeServiceArchived>(); });
    TTestBenchClasses::RegisterFrame(QStringLiteral("TfrRPTRouteUsage"), QStringLiteral("fr_RPTProperties"), [] { return TfrBasic::Create<TfrRPTRouteUsage>(); });
    TTestBenchClasses::RegisterFrame(QStringLiteral("TfrRPTSavingsAnalysis"), QStringLiteral("fr_RPTProperties"), [] { return TfrBasic::Create<TfrRPTSavingsAnalysis>(); });
    TTestBenchClasses::RegisterFrame(QStringLiteral("TfrRptCallProfilingCallDurations"), QStringLiteral("fr_RPTProperties"), [] { return TfrBasic::Create<TfrRptCallProfilingCallDurations>(); });
    TTestBenchClasses::RegisterFrame(QStringLiteral("TfrRptServiceAndAccountCodes"), QStringLiteral("fr_RPTProperties"), [] { return TfrBasic::Create<TfrRptServiceAndAccountCodes>(); });
    // The person form creates this same frame through its seam, there with a parent widget.
    TTestBenchClasses::RegisterFrame(QStringLiteral("TfrCustContactReports"), QStringLiteral("fr_CustContactReports"), [] { return TfrBasic::Create<TfrCustContactReports>(); });
    TTestBenchClasses::RegisterFrame(QStringLiteral("TfrCustReportQueue"), QStringLiteral("fr_CustReportQueue"), [] { return TfrBasic::Create<TfrCustReportQueue>(); });
    // TrptBasic: an abstract base.
    // TrptAddressed: an abstract base.
    // TrptCustomer: an abstract base.
    // TrptCustomerOrCustGroup: an abstract base.
    // TrptExternal: an abstract base.
    // TrptInternal: an abstract base.
    // TrptAccDateRange: an abstract base.
    // TrptAccDateRangeService: an abstract base.
    // TrptAccService: an abstract base.
    // TrptAccountID: an abstract base.
    // TrptDateRange: an abstract base.
    // TrptOfficeOwnerDateRange: an abstract base.
    // TfrRPTProperties: an abstract base.
}
