#include "un_CustomersInit.h"
#include "billing/addaccounts/fm_AdditionalAccNos.h"
#include "core/domain/un_DomainObjectFactory.h"
#include "customers/attachments/un_CustAttachments.h"
#include "customers/attachrest/un_AttachmentREST.h"
#include "customers/form/fm_Customer.h"
#include "customers/record/un_CustBillingCollections.h"
#include "customers/record/un_CustRecordCreatedTask.h"
#include "customers/record/un_Customers.h"
#include "customers/front/un_OrvoCustomers.h"
#include "customers/list/fm_ViewCustomers.h"
#include "customers/pabx/fm_CustPABXModels.h"
#include "customers/pabx/fm_CustPABXTechnicians.h"
#include "customers/frames/fr_ViewTechnicianManagementConsoleForCust.h"
#include "customers/frames/un_CustWorkbenchFrames.h"
#include "core/session/un_Global.h"
#include "parties/companies/un_VanillaCompany.h"
#include "parties/custgroups/un_CustGroupSeams.h"
#include "parties/persons/un_CustContact.h"
#include "parties/persons/un_CustContact.h"
#include "parties/persons/un_PersonSeams.h"
#include "shell/frames/fr_SelectAccount.h"
#include "shell/startup/fm_Main.h"
#include "shell/devbench/fm_TestWindow.h"
#include "shell/users/fm_ViewUserPermissions.h"
#include "core/lists/un_IDStringList.h"
#include "core/functions/un_functions.h"
#include "tasks_comms/taskforms/un_TaskFormSeams.h"

void RegisterCustomersDomainClasses()
{
    TOrvoDomainObjectFactory::RegisterClass<IOrvoCustomer, TOrvoCustomer>();
    TOrvoDomainObjectFactory::RegisterClass<IOrvoCustAttachment, TOrvoCustAttachment>();
    TCustomerSeams::BillingCollections = [] { return std::make_unique<TCustBillingCollections>(); };
    TCustomerSeams::RecordCreatedTask = SaveCustomerCreatedTask;
    TfrSelectAccount::LoadCustomer = LoadSelectAccountCustomer;
    // "View Customers" is the customer picker of the whole system.
    TfrSelectAccount::PickCustomer = PickCustomerFromCustomerList;
    TfmViewUserPermissions::PickCustomers = PickCustomersOfUserFromCustomerList;
    TCustGroupSeams::PickCustomerAccounts = PickCustomerAccountsFromCustomerList;
    // The signed-in user's company: the user is a person, the person a
    // contact of a customer, the customer of a company.
    TOrvoGlobalVariables::CurrentUserCompanyLoader = [](int CurrentUserID) -> IOrvoPersistentObjectPtr {
        auto person = TOrvoDomainObjectFactory::GetInstance().Create<IOrvoCustContact>();
        person->Load(CurrentUserID);
        auto customer = TOrvoDomainObjectFactory::GetInstance().Create<IOrvoCustomer>();
        customer->Load(person->GetCustID());
        auto company = std::make_shared<TOrvoVanillaCompany>();
        company->Load(customer->GetCompanyID());
        return company;
    };
    // A main contact of a consumer customer needs an identity number.
    TPersonSeams::CustomerCPAConsumerTypeID = [](int CustID) {
        auto customer = TOrvoDomainObjectFactory::GetInstance().Create<IOrvoCustomer>();
        customer->Load(CustID);
        return customer->GetCPAConsumerTypeID();
    };
    // The task forms reach customers and people through this library.
    TTaskFormSeams::CustomerCompanyID = [](int CustID) {
        auto customer = TOrvoDomainObjectFactory::GetInstance().Create<IOrvoCustomer>();
        customer->Load(CustID);
        return customer->GetCompanyID();
    };
    // The additional account numbers dialog of billing heads itself with the customer.
    TfmAdditionalAccNos::LoadCustomerHeader = [](int CustID, QString& AcctNo, QString& AcctName) {
        TOrvoCustomers().GetAcctNoAcctName(CustID, AcctNo, AcctName);
    };
    TTaskFormSeams::CustomerText = [](int CustID) {
        QString acctNo, acctName;
        TOrvoCustomers().GetAcctNoAcctName(CustID, acctNo, acctName);
        return acctName;
    };
    TTaskFormSeams::PickCustomer = [] {
        int custID = -1;
        return PickCustomerFromCustomerList(custID) ? custID : -1;
    };
    TTaskFormSeams::PersonFullName = [](int ContactID) {
        auto person = TOrvoDomainObjectFactory::GetInstance().Create<IOrvoCustContact>();
        person->Load(ContactID);
        return fn::GetFullName(person->GetLastName(), person->GetFirstName(), QStringLiteral(", "));
    };
    // The developers' test bench calls the attachment web service.
    TfmTestWindow::Hooks.SaveAttachment = [](int CustID, const QString& FileName, const QString& Subject, int TypeID, bool Debug) {
        TAttachmentREST rest;
        rest.Debug = Debug;
        rest.Save(CustID, Subject, TypeID, FileName);
    };
    TfmTestWindow::Hooks.AttachmentFileName = [](int AttachmentID) {
        auto attachment = TOrvoDomainObjectFactory::GetInstance().Create<IOrvoCustAttachment>();
        attachment->Load(AttachmentID);
        return attachment->GetFileName();
    };
    TfmTestWindow::Hooks.DownloadAttachment = [](int AttachmentID, const QString& FileName) {
        TAttachmentREST().Load(AttachmentID, FileName, false);
    };
    // The windows of this subsystem register with the classes (there is no
    // separate forms step for customers yet).
    TfmMain::RegisterFormClass(QStringLiteral("TfmCustPABXModels"), [] { return TfmBasic::Create<TfmCustPABXModels>(); });
    // Also opened by the customer form's "Manage PABX Technicians", by this name.
    TfmMain::RegisterFormClass(QStringLiteral("TfmCustPABXTechnicians"), [] { return TfmBasic::Create<TfmCustPABXTechnicians>(); });
    TCustWorkbenchFrames::Register(QStringLiteral("TfrViewTechnicianManagementConsoleForCust"), [](QWidget* Parent) {
        return TfrBasic::Create<TfrViewTechnicianManagementConsoleForCust>(Parent);
    });
    // The customer edit form: the list's Add and Edit, and the permission window.
    TfmViewCustomers::CustomerEditFormClass = FormDBEditClassOf<TfmCustomer>();
    TfmViewUserPermissions::EditCustomer = ShowCustomerEditForm;
}
