/*
 * Connects the parties subsystem to the program at start-up by handing over creator functions and
 * callbacks. One step pairs domain interfaces with their classes and fills the hooks for people
 * lists and the current user's address, another names the windows and supplies the
 * telephone-number editor, and a last one adds the start-up and shutdown pair of the entity
 * picker. The lambdas create their windows and objects when they are called, not while
 * registering, so the session, the factory and the main form are looked up as they stand at that
 * later moment.
 */
#include "un_PartiesInit.h"
#include "parties/accounttypes/fm_CustTypes.h"
#include "parties/custstatuses/fm_StatusCusts.h"
#include "parties/masterstatus/fm_ViewCustCategoryStatuses.h"
#include "parties/profiledata/fm_ViewProfDataTypes.h"
#include "parties/profiledata/un_ProfileDataTypes.h"
#include "parties/profilevalues/un_ProfileData.h"
#include "parties/telephones/fm_TelephoneTypes.h"
#include "parties/industries/fm_IndustriesEdit.h"
#include "parties/classification/fm_CustOrigins.h"
#include "parties/pabx/fm_PABXManufacturers.h"
#include "parties/pabx/fm_PABXModels.h"
#include "parties/telephones/un_CustContactTelephoneNos.h"
#include "parties/companies/un_Companies.h"
#include "parties/companyform/fm_ViewCompanies.h"
#include "parties/officeform/fm_ViewOffices.h"
#include "parties/offices/un_Offices.h"
#include "parties/companyoffice/un_CompanyOfficeMatrix.h"
#include "parties/persons/un_CustContact.h"
#include "parties/persons/un_CustContacts.h"
#include "core/lists/un_OrvoPeopleLists.h"
#include "parties/custgroups/un_CustGroups.h"
#include "parties/custgroups/fm_ViewCustGroups.h"
#include "parties/groupings/fr_SelectEntity.h"
#include "shell/startup/un_UnitLifecycle.h"
#include "core/domain/un_DomainObjectFactory.h"
#include "core/functions/un_HelperSeams.h"
#include "core/session/un_Global.h"
#include "shell/startup/fm_Main.h"
#include "parties/telephones/fm_TelephoneNoEntry.h"
#include "shell/dialogs/fm_EditTriggerNo.h"
#include "platform/ui/ui_Modal.h"
#include <memory>

void RegisterPartiesDomainClasses()
{
    // Each line ties an interface to its class, so that code can ask the factory for the interface
    // alone, as the person lookup further down does with IOrvoCustContact. A new domain class
    // needs its line here before the first Create of its interface.
    TOrvoDomainObjectFactory::RegisterClass<IOrvoProfileDataType, TOrvoProfileDataType>();
    TOrvoDomainObjectFactory::RegisterClass<IOrvoCustProfileDataItem, TOrvoCustProfileDataItem>();
    TOrvoDomainObjectFactory::RegisterClass<IOrvoCustContactProfileDataItem, TOrvoCustContactProfileDataItem>();
    TOrvoDomainObjectFactory::RegisterClass<IOrvoCustCategoryStatus, TOrvoCustCategoryStatus>();
    TOrvoDomainObjectFactory::RegisterClass<IOrvoStatusCust, TOrvoStatusCust>();
    TOrvoDomainObjectFactory::RegisterClass<IOrvoCustType, TOrvoCustType>();
    TOrvoDomainObjectFactory::RegisterClass<IOrvoTelephoneType, TOrvoTelephoneType>();
    TOrvoDomainObjectFactory::RegisterClass<IOrvoCustContactTelephoneNo, TOrvoCustContactTelephoneNo>();
    TOrvoDomainObjectFactory::RegisterClass<IOrvoCustOrigin, TOrvoCustOrigin>();
    TOrvoDomainObjectFactory::RegisterClass<IOrvoCustProfileBusiness, TOrvoCustProfileBusiness>();
    TOrvoDomainObjectFactory::RegisterClass<IOrvoCustProfileVolume, TOrvoCustProfileVolume>();
    TOrvoDomainObjectFactory::RegisterClass<IOrvoPABXManufacturer, TOrvoPABXManufacturer>();
    TOrvoDomainObjectFactory::RegisterClass<IOrvoPABXModel, TOrvoPABXModel>();
    TOrvoDomainObjectFactory::RegisterClass<IOrvoCompany, TOrvoCompany>();
    TOrvoDomainObjectFactory::RegisterClass<IOrvoOffice, TOrvoOffice>();
    // The matrix does not go through the factory: a global creator function stands in for the
    // class, and each call returns a new object that the caller owns.
    TOrvoGlobalVariables::CompanyOfficeMatrixClass = [] { return std::make_unique<TOrvoCompanyOfficeMatrix>(); };
    TOrvoDomainObjectFactory::RegisterClass<IOrvoCustContact, TOrvoCustContact>();
    TOrvoDomainObjectFactory::RegisterClass<IOrvoCustGroup, TOrvoCustGroup>();
    // Every people list of the program (staff pickers, the task search's people filter).
    TOrvoPeopleLists::RetrieveContacts = [](TOrvoIDStringList& List, int OfficeID, TOrvoPeopleListKind Kind) {
        TOrvoContactFilter filter;
        filter.SetOfficeID(OfficeID);
        // Customer services and debt collectors have their own filters; every other kind ends in
        // the technician branch, so a new TOrvoPeopleListKind value would list technicians until
        // it gets a case here.
        filter.SetDepartmentFilter(Kind == TOrvoPeopleListKind::CustomerServices ? TOrvoDepartmentFilter::dfCustomerServices
                                   : Kind == TOrvoPeopleListKind::DebtCollectors ? TOrvoDepartmentFilter::dfDebtCollector
                                                                                 : TOrvoDepartmentFilter::dfTechnician);
        TOrvoCustContacts().RetrieveContacts(List, filter, -1);
    };
    // The signed-in user's address is the one of the user's person.
    THelperSeams::CurrentUserEmail = [] {
        const int userID = OrvoGlobals().SessionUserID();
        // Without a signed-in user the address is empty and no person is loaded.
        if (userID <= 0)
            return QString();
        // The user's ID serves directly as the person's ID, and the person is loaded anew on each
        // call, so no copy of the address is kept here.
        auto person = TOrvoDomainObjectFactory::GetInstance().Create<IOrvoCustContact>();
        person->Load(userID);
        return person->GetEMailAddr().trimmed();
    };
}

void RegisterPartiesForms()
{
    RegisterPartiesBenchClasses();
    // The string is the key under which the window is asked for and repeats the class name; the
    // lambda puts off creating the form until then. Renaming a form class means keeping the two in
    // step.
    TfmMain::RegisterFormClass(QStringLiteral("TfmViewProfDataTypes"), [] { return TfmBasic::Create<TfmViewProfDataTypes>(); });
    TfmMain::RegisterFormClass(QStringLiteral("TfmViewCustCategoryStatuses"), [] { return TfmBasic::Create<TfmViewCustCategoryStatuses>(); });
    TfmMain::RegisterFormClass(QStringLiteral("TfmViewStatusCusts"), [] { return TfmBasic::Create<TfmViewStatusCusts>(); });
    TfmMain::RegisterFormClass(QStringLiteral("TfmViewCustTypes"), [] { return TfmBasic::Create<TfmViewCustTypes>(); });
    TfmMain::RegisterFormClass(QStringLiteral("TfmViewTelephoneTypes"), [] { return TfmBasic::Create<TfmViewTelephoneTypes>(); });
    TfmMain::RegisterFormClass(QStringLiteral("TfmIndustriesEdit"), [] { return TfmBasic::Create<TfmIndustriesEdit>(); });
    TfmMain::RegisterFormClass(QStringLiteral("TfmViewCustOrigins"), [] { return TfmBasic::Create<TfmViewCustOrigins>(); });
    TfmMain::RegisterFormClass(QStringLiteral("TfmViewPABXManufacturers"), [] { return TfmBasic::Create<TfmViewPABXManufacturers>(); });
    TfmMain::RegisterFormClass(QStringLiteral("TfmViewPABXModels"), [] { return TfmBasic::Create<TfmViewPABXModels>(); });
    // The main form is passed to Create and looked up when the window opens, so it need not exist
    // yet at registration.
    TfmMain::RegisterFormClass(QStringLiteral("TfmViewCustGroups"),
                               [] { return TfmBasic::Create<TfmViewCustGroups>(nullptr, TfmBasic::MainForm()); });
    TfmMain::RegisterFormClass(QStringLiteral("TfmViewCompanies"), [] { return TfmBasic::Create<TfmViewCompanies>(); });
    TfmMain::RegisterFormClass(QStringLiteral("TfmViewOffices"), [] { return TfmBasic::Create<TfmViewOffices>(); });
    TfmEditTriggerNo::EditTelephoneNumber = [](QString& Number, int RequiredDigits, const QString& CountryCode) {
        // The dialog is owned here and destroyed on both ways out, so the number has to be read
        // from it before returning.
        std::unique_ptr<TfmTelephoneNoEntry> entry(TfmBasic::Create<TfmTelephoneNoEntry>());
        entry->SetTelNo(Number);
        entry->SetRequiredDigitCount(RequiredDigits);
        entry->SetCompulsaryCountryCode(CountryCode);
        // Number is written on OK alone; after a cancel the caller gets false and finds its number
        // as it was.
        if (ui::ShowModal(*entry) != ui::ModalResult::mrOk)
            return false;
        Number = entry->GetTelNo();
        return true;
    };
}

void AddPartiesUnits(TUnitLifecycle& AUnits)
{
    // The functions are handed over as a pair for start-up and shutdown; neither is run here.
    AUnits.Add(QStringLiteral("fr_SelectEntity"), &InitializeSelectEntityUnit, &FinalizeSelectEntityUnit);
}
