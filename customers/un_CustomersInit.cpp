#include "un_CustomersInit.h"
#include "billing/addaccounts/fm_AdditionalAccNos.h"
#include "core/domain/un_DomainObjectFactory.h"
#include "customers/attachments/fm_CustAttachments.h"
#include "customers/attachments/un_CustAttachments.h"
#include "customers/attachrest/un_AttachmentREST.h"
#include "customers/form/fm_Customer.h"
#include "customers/record/un_CustBillingCollections.h"
#include "customers/record/un_CustRecordCreatedTask.h"
#include "customers/record/un_Customers.h"
#include "customers/front/un_OrvoCustomers.h"
#include "customers/list/fm_ViewCustomers.h"
#include "customers/massupdate/fm_CustMassUpdates.h"
#include "customers/massupdate/fm_CustMassUpdatesSalesIndicators.h"
#include "customers/merge/fm_CustMerge.h"
#include "customers/movestaff/fm_MoveCustContactCustomers.h"
#include "customers/personform/fm_CustContact.h"
#include "customers/pabx/fm_CustPABXModels.h"
#include "customers/pabx/fm_CustPABXTechnicians.h"
#include "customers/frames/fr_ViewTechnicianManagementConsoleForCust.h"
#include "customers/frames/un_CustWorkbenchFrames.h"
#include "customers/workbench/taskhistory/fr_CustTaskHistory.h"
#include "customers/workbench/people/fr_CustWorkbenchPeople.h"
#include "customers/workbench/carriersearch/fr_CarrierSearch.h"
#include "customers/workbench/fm_CustomerServices.h"
#include "tasks_comms/taskmanager/fm_TaskManager.h"
#include "shell/startup/un_Startup.h"
#include "core/session/un_Global.h"
#include "parties/companies/un_VanillaCompany.h"
#include "parties/custgroups/un_CustGroupSeams.h"
#include "parties/officeform/un_OfficeFormSeams.h"
#include "parties/persons/un_CustContact.h"
#include "parties/persons/un_CustContact.h"
#include "parties/persons/un_PersonSeams.h"
#include "shell/frames/fr_SelectAccount.h"
#include "platform/ui/ui_Modal.h"
#include "shell/startup/fm_Main.h"
#include "shell/devbench/fm_TestWindow.h"
#include "shell/users/fm_ViewUserPermissions.h"
#include "shell/users/fm_ViewUsers.h"
#include "core/lists/un_IDStringList.h"
#include "core/functions/un_functions.h"
#include "tasks_comms/taskforms/un_TaskFormSeams.h"

#include <memory>

void RegisterCustomersDomainClasses()
{
    RegisterCustomersBenchClasses();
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
    // The office form's regional stock account: a stock account of the office.
    TOfficeFormSeams::CustomerNameAndNo = [](int CustID, QString& AcctName, QString& AcctNo) {
        auto customer = TOrvoDomainObjectFactory::GetInstance().Create<IOrvoCustomer>();
        customer->Load(CustID);
        AcctName = customer->GetAcctName();
        AcctNo = customer->GetAcctNo();
    };
    TOfficeFormSeams::PickStockAccount = [](int OfficeID, const QString& Caption, int& CustID) {
        std::unique_ptr<TfmViewCustomers> list(TfmBasic::Create<TfmViewCustomers>());
        list->SetFilterOfficeID(OfficeID);
        list->SetFilterCustTypeID(5);
        list->setWindowTitle(Caption);
        if (list->ShowModal() != ui::ModalResult::mrOk)
            return false;
        CustID = list->GetSelectedID();
        return true;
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
    // The workbench's "Merge" (a child window, one at a time) and its mass
    // updates (modal; the caller reads the choices).
    TfmMain::RegisterFormClass(QStringLiteral("TfmCustMerge"), [] { return TfmBasic::Create<TfmCustMerge>(); });
    TfmMain::RegisterFormClass(QStringLiteral("TfmCustMassUpdates"), [] { return TfmBasic::Create<TfmCustMassUpdates>(); });
    TfmMain::RegisterFormClass(QStringLiteral("TfmCustMassUpdatesSalesIndicators"),
                               [] { return TfmBasic::Create<TfmCustMassUpdatesSalesIndicators>(); });
    // "Move Customers" of the person windows: made by this name, the person
    // set through the property "CurrentPersonID", shown modally.
    TfmMain::RegisterFormClass(QStringLiteral("TfmMoveCustContactCustomers"),
                               [] { return TfmBasic::Create<TfmMoveCustContactCustomers>(); });
    TCustWorkbenchFrames::Register(QStringLiteral("TfrViewTechnicianManagementConsoleForCust"), [](QWidget* Parent) {
        return TfrBasic::Create<TfrViewTechnicianManagementConsoleForCust>(Parent);
    });
    // The History tab of the workbench.
    TCustWorkbenchFrames::Register(QStringLiteral("TfrCustTaskHistory"),
                                   [](QWidget* Parent) { return TfrBasic::Create<TfrCustTaskHistory>(Parent); });
    // The People tab of the workbench.
    TCustWorkbenchFrames::Register(QStringLiteral("TfrCustWorkbenchPeople"),
                                   [](QWidget* Parent) { return TfrBasic::Create<TfrCustWorkbenchPeople>(Parent); });
    // The Carrier Search tab of the workbench.
    TCustWorkbenchFrames::Register(QStringLiteral("TfrCarrierSearch"),
                                   [](QWidget* Parent) { return TfrBasic::Create<TfrCarrierSearch>(Parent); });
    // The customer edit form: the list's Add and Edit, and the permission window.
    TfmViewCustomers::CustomerEditFormClass = FormDBEditClassOf<TfmCustomer>();
    TfmViewUserPermissions::EditCustomer = ShowCustomerEditForm;
    // The developers' test bench loads customers and opens the edit form.
    TfmTestWindow::Hooks.LoadCustomer = [](int CustID) {
        TOrvoDomainObjectFactory::GetInstance().Create<IOrvoCustomer>()->Load(CustID);
    };
    TfmTestWindow::Hooks.TimedCustomerFormLoad = TimedCustomerFormLoad;
    TfmTestWindow::Hooks.ShowCustomerEdit = ShowCustomerEditForm;
    // The person edit form: "View Users / People" adds and edits persons with it.
    TfmViewUsers::PersonEditFormClass = FormDBEditClassOf<TfmCustContact>();
    TfmViewUsers::SetPersonCustID = [](TfmBasicDBEdit& Form, int CustID) { static_cast<TfmCustContact&>(Form).SetCustID(CustID); };
    TfmViewUserPermissions::EditPerson = ShowCustContactEditForm;
    // The workbench: made right after the main window, a maximised child for the whole run.
    TOrvoStartup::CreateCustomerServices = [](TfmMain& Main) {
        Main.AddChildWindow(TfmBasic::Create<TfmCustomerServices>(), TFormShowMode::MaximisedChild);
    };
    TfmTestWindow::Hooks.CustomerServicesPageControl = []() -> QWidget* {
        TfmCustomerServices* workbench = TfmCustomerServices::Instance();
        return workbench ? workbench->pcCustomer : nullptr;
    };
    // The task manager's "=> Customer" brings the task's customer into view.
    TTaskManagerWindowSeams::GoToCustomer = [](const QString& AcctNo) {
        if (TfmCustomerServices* workbench = TfmCustomerServices::Instance())
            workbench->GoToCustomer(AcctNo);
    };
    // A stored attachment shows in the workbench's Attachments tab.
    TfmCustAttachments::RefreshAttachments = [] {
        if (TfmCustomerServices* workbench = TfmCustomerServices::Instance())
            workbench->RefreshAttachments();
    };
    // A saved customer group refreshes the workbench's group panel.
    TCustGroupSeams::NotifyCustGroupChanged = [] {
        if (TfmCustomerServices* workbench = TfmCustomerServices::Instance())
            workbench->NotifyCustGroupChanged();
    };
}
