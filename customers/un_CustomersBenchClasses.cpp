/*
 * Enters the customers subsystem's data modules, forms and frames in the developer test bench,
 * each under its class name and unit name. The one function only passes entries to
 * TTestBenchClasses: data modules go in as a template type, forms and frames with a lambda that
 * makes the window. RegisterCustomersDomainClasses calls it as its first step, before it registers
 * the domain classes and fills the hooks of the other subsystems.
 */
#include "customers/un_CustomersInit.h"
#include "customers/attachments/dm_CustAttachments.h"
#include "customers/attachments/fm_CustAttachments.h"
#include "customers/attachments/fr_SelectAttachmentType.h"
#include "customers/bases/fm_BasicCustDetail.h"
#include "customers/bases/fr_CustInfo.h"
#include "customers/clash/fm_ViewCustomerClash.h"
#include "customers/form/fm_Customer.h"
#include "customers/form/fr_CustAdditionalAccNos.h"
#include "customers/form/fr_CustCharges.h"
#include "customers/form/fr_CustomerGeneral.h"
#include "customers/form/fr_CustomerProfile.h"
#include "customers/frames/fr_CustTraffic.h"
#include "customers/frames/fr_SiteInformation.h"
#include "customers/frames/fr_ViewTechnicianManagementConsoleForCust.h"
#include "customers/list/fm_FindCustomer.h"
#include "customers/list/fm_ViewCustomers.h"
#include "customers/list/fr_CustID.h"
#include "customers/massupdate/fm_CustMassUpdates.h"
#include "customers/massupdate/fm_CustMassUpdatesSalesIndicators.h"
#include "customers/merge/fm_CustMerge.h"
#include "customers/movestaff/dm_MoveCustContactCustomers.h"
#include "customers/movestaff/fm_MoveCustContactCustomers.h"
#include "customers/pabx/fm_CustPABXModels.h"
#include "customers/pabx/fm_CustPABXTechnicians.h"
#include "customers/personform/fm_CustContact.h"
#include "customers/record/dm_Customers.h"
#include "customers/workbench/carriersearch/fr_CarrierSearch.h"
#include "customers/workbench/fm_CustomerServices.h"
#include "customers/workbench/people/fr_CustWorkbenchPeople.h"
#include "customers/workbench/taskhistory/fr_CustTaskHistory.h"
#include "shell/devbench/un_TestBenchClasses.h"

// Each entry gives the class name and then the name of its header above, without folder or
// extension, both as plain text. The compiler checks the type in the template or lambda but not
// these strings, so renaming a class or its header means changing the text here by hand. A new
// entry needs its include above as well.
void RegisterCustomersBenchClasses()
{
    // Data modules are registered by type alone, with no factory lambda.
    TTestBenchClasses::RegisterDataModule<TdmCustAttachments>(QStringLiteral("TdmCustAttachments"), QStringLiteral("dm_CustAttachments"));
    TTestBenchClasses::RegisterDataModule<TdmMoveCustContactCustomers>(QStringLiteral("TdmMoveCustContactCustomers"), QStringLiteral("dm_MoveCustContactCustomers"));
    TTestBenchClasses::RegisterDataModule<TdmCustomers>(QStringLiteral("TdmCustomers"), QStringLiteral("dm_Customers"));

    // The lambda captures nothing and calls Create anew each time it runs, so an entry keeps no
    // window of its own; the pointer goes straight back to whoever called it.
    TTestBenchClasses::RegisterForm(QStringLiteral("TfmCustAttachments"), QStringLiteral("fm_CustAttachments"), [] { return TfmBasic::Create<TfmCustAttachments>(); });
    // Create needs a class that can be instantiated. This one can be, in spite of its place among
    // the bases, while the abstract class named at the end of the function cannot.
    TTestBenchClasses::RegisterForm(QStringLiteral("TfmBasicCustDetail"), QStringLiteral("fm_BasicCustDetail"), [] { return TfmBasic::Create<TfmBasicCustDetail>(); });
    TTestBenchClasses::RegisterForm(QStringLiteral("TfmViewCustomerClash"), QStringLiteral("fm_ViewCustomerClash"), [] { return TfmBasic::Create<TfmViewCustomerClash>(); });
    TTestBenchClasses::RegisterForm(QStringLiteral("TfmCustomer"), QStringLiteral("fm_Customer"), [] { return TfmBasic::Create<TfmCustomer>(); });
    TTestBenchClasses::RegisterForm(QStringLiteral("TfmFindCustomer"), QStringLiteral("fm_FindCustomer"), [] { return TfmBasic::Create<TfmFindCustomer>(); });
    // The list comes up without the office and customer type filters that PickStockAccount sets
    // before it shows the same form.
    TTestBenchClasses::RegisterForm(QStringLiteral("TfmViewCustomers"), QStringLiteral("fm_ViewCustomers"), [] { return TfmBasic::Create<TfmViewCustomers>(); });
    // This form is also registered with TfmMain::RegisterFormClass under the same name. The two
    // registrations are separate calls, so a change to one does not carry over to the other.
    TTestBenchClasses::RegisterForm(QStringLiteral("TfmCustMassUpdates"), QStringLiteral("fm_CustMassUpdates"), [] { return TfmBasic::Create<TfmCustMassUpdates>(); });
    TTestBenchClasses::RegisterForm(QStringLiteral("TfmCustMassUpdatesSalesIndicators"), QStringLiteral("fm_CustMassUpdatesSalesIndicators"), [] { return TfmBasic::Create<TfmCustMassUpdatesSalesIndicators>(); });
    TTestBenchClasses::RegisterForm(QStringLiteral("TfmCustMerge"), QStringLiteral("fm_CustMerge"), [] { return TfmBasic::Create<TfmCustMerge>(); });
    // No person is set here; the person windows set the property "CurrentPersonID" before they
    // show this form.
    TTestBenchClasses::RegisterForm(QStringLiteral("TfmMoveCustContactCustomers"), QStringLiteral("fm_MoveCustContactCustomers"), [] { return TfmBasic::Create<TfmMoveCustContactCustomers>(); });
    TTestBenchClasses::RegisterForm(QStringLiteral("TfmCustPABXModels"), QStringLiteral("fm_CustPABXModels"), [] { return TfmBasic::Create<TfmCustPABXModels>(); });
    TTestBenchClasses::RegisterForm(QStringLiteral("TfmCustPABXTechnicians"), QStringLiteral("fm_CustPABXTechnicians"), [] { return TfmBasic::Create<TfmCustPABXTechnicians>(); });
    TTestBenchClasses::RegisterForm(QStringLiteral("TfmCustContact"), QStringLiteral("fm_CustContact"), [] { return TfmBasic::Create<TfmCustContact>(); });
    // This calls Create directly and does not go through TfmCustomerServices::Instance(), which is
    // how the start-up hooks reach the workbench.
    TTestBenchClasses::RegisterForm(QStringLiteral("TfmCustomerServices"), QStringLiteral("fm_CustomerServices"), [] { return TfmBasic::Create<TfmCustomerServices>(); });
    // Frames are made without a parent here, whereas the workbench's own registration passes
    // Create the parent widget it is given.
    TTestBenchClasses::RegisterFrame(QStringLiteral("TfrSelectAttachmentType"), QStringLiteral("fr_SelectAttachmentType"), [] { return TfrBasic::Create<TfrSelectAttachmentType>(); });
    TTestBenchClasses::RegisterFrame(QStringLiteral("TfrCustInfo"), QStringLiteral("fr_CustInfo"), [] { return TfrBasic::Create<TfrCustInfo>(); });
    TTestBenchClasses::RegisterFrame(QStringLiteral("TfrCustAdditionalAccNos"), QStringLiteral("fr_CustAdditionalAccNos"), [] { return TfrBasic::Create<TfrCustAdditionalAccNos>(); });
    TTestBenchClasses::RegisterFrame(QStringLiteral("TfrCustCharges"), QStringLiteral("fr_CustCharges"), [] { return TfrBasic::Create<TfrCustCharges>(); });
    TTestBenchClasses::RegisterFrame(QStringLiteral("TfrCustomerGeneral"), QStringLiteral("fr_CustomerGeneral"), [] { return TfrBasic::Create<TfrCustomerGeneral>(); });
    TTestBenchClasses::RegisterFrame(QStringLiteral("TfrCustomerProfile"), QStringLiteral("fr_CustomerProfile"), [] { return TfrBasic::Create<TfrCustomerProfile>(); });
    TTestBenchClasses::RegisterFrame(QStringLiteral("TfrCustTraffic"), QStringLiteral("fr_CustTraffic"), [] { return TfrBasic::Create<TfrCustTraffic>(); });
    TTestBenchClasses::RegisterFrame(QStringLiteral("TfrSiteInformation"), QStringLiteral("fr_SiteInformation"), [] { return TfrBasic::Create<TfrSiteInformation>(); });
    TTestBenchClasses::RegisterFrame(QStringLiteral("TfrViewTechnicianManagementConsoleForCust"), QStringLiteral("fr_ViewTechnicianManagementConsoleForCust"), [] { return TfrBasic::Create<TfrViewTechnicianManagementConsoleForCust>(); });
    TTestBenchClasses::RegisterFrame(QStringLiteral("TfrCustID"), QStringLiteral("fr_CustID"), [] { return TfrBasic::Create<TfrCustID>(); });
    // The frame's constructor already reads the account codes and the default date, so those
    // sources must be ready when this lambda runs. With no customer loaded its service box is
    // empty, GetOutServiceID gives -1 and Go starts disabled.
    TTestBenchClasses::RegisterFrame(QStringLiteral("TfrCarrierSearch"), QStringLiteral("fr_CarrierSearch"), [] { return TfrBasic::Create<TfrCarrierSearch>(); });
    TTestBenchClasses::RegisterFrame(QStringLiteral("TfrCustWorkbenchPeople"), QStringLiteral("fr_CustWorkbenchPeople"), [] { return TfrBasic::Create<TfrCustWorkbenchPeople>(); });
    TTestBenchClasses::RegisterFrame(QStringLiteral("TfrCustTaskHistory"), QStringLiteral("fr_CustTaskHistory"), [] { return TfrBasic::Create<TfrCustTaskHistory>(); });
    // TfmBasicDBEditCust: an abstract base.
}
