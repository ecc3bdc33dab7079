/*
 * Fills the test bench's class list with the data modules, forms and frames of the parties area:
 * 25 modules, 30 forms and 15 frames, in that order. Each entry joins a class to two texts, its
 * own name and the name of its unit, which is the header's name without folder or extension.
 * Modules are handed over as a template argument, windows as a small lambda that creates one. The
 * compiler cannot check the texts against the class, so renaming a class or header means changing
 * its entry by hand.
 */
#include "parties/un_PartiesInit.h"
#include "parties/accounttypes/fm_CustTypes.h"
#include "parties/accounttypes/un_CustTypes.h"
#include "parties/classification/dm_CustClassifications.h"
#include "parties/classification/fm_CustOrigins.h"
#include "parties/classification/fr_SelectCPAconsumerType.h"
#include "parties/classification/fr_SelectCustCompanyType.h"
#include "parties/companies/dm_Companies.h"
#include "parties/companyform/fm_Company.h"
#include "parties/companyform/fm_ViewCompanies.h"
#include "parties/custgroups/dm_CustGroups.h"
#include "parties/custgroups/fm_CustGroup.h"
#include "parties/custgroups/fm_ViewCustGroups.h"
#include "parties/custgroups/fr_CustGroupCustomers.h"
#include "parties/custgroups/fr_ViewCustGroups.h"
#include "parties/custpabx/dm_CustPABX.h"
#include "parties/custstatuses/fm_StatusCusts.h"
#include "parties/custstatuses/un_StatusCusts.h"
#include "parties/groupings/dm_Entities.h"
#include "parties/groupings/fm_SelectCustEntity.h"
#include "parties/groupings/fr_SelectEntity.h"
#include "parties/industries/dm_Industries.h"
#include "parties/industries/fm_Industries.h"
#include "parties/industries/fm_IndustriesEdit.h"
#include "parties/industries/fr_BaseIndustries.h"
#include "parties/industries/fr_Industries.h"
#include "parties/masterstatus/dm_CustCategoryStatuses.h"
#include "parties/masterstatus/fm_CustCategoryStatus.h"
#include "parties/masterstatus/fm_ViewCustCategoryStatuses.h"
#include "parties/officeform/fm_Office.h"
#include "parties/officeform/fm_ViewOffices.h"
#include "parties/offices/dm_Offices.h"
#include "parties/pabx/dm_PABX.h"
#include "parties/pabx/fm_MergePABXModels.h"
#include "parties/pabx/fm_PABXManufacturers.h"
#include "parties/pabx/fm_PABXModels.h"
#include "parties/persons/dm_CustContacts.h"
#include "parties/persons/fm_CustContactTelephoneNo.h"
#include "parties/pickers/fr_Company.h"
#include "parties/pickers/fr_CompanyOffice.h"
#include "parties/pickers/fr_Office.h"
#include "parties/pickers/fr_SelectCompanies.h"
#include "parties/pickers/fr_SelectCompaniesEx.h"
#include "parties/pickers/fr_SelectCompany.h"
#include "parties/pickers/fr_SelectCompanyIncludeSelectAll.h"
#include "parties/pickers/fr_SelectOffice.h"
#include "parties/profiledata/dm_ProfileDataTypes.h"
#include "parties/profiledata/fm_ProfDataType.h"
#include "parties/profiledata/fm_ViewProfDataTypes.h"
#include "parties/profilevalues/dm_ProfileData.h"
#include "parties/profilevalues/fm_CustContactProfileData.h"
#include "parties/profilevalues/fm_CustProfileData.h"
#include "parties/telephones/dm_CustContactTelephoneNos.h"
#include "parties/telephones/dm_TelephoneTypes.h"
#include "parties/telephones/fm_TelephoneNoEntry.h"
#include "parties/telephones/fm_TelephoneTypes.h"
#include "shell/devbench/un_TestBenchClasses.h"

// The calls go to static members of TTestBenchClasses, so what is registered is kept there and the
// caller gets nothing back. No entry refers to another one. A new class needs its header among the
// includes and one line in the block for its kind.
void RegisterPartiesBenchClasses()
{
    // A module's class is named twice, as template argument and as text, and the two have to
    // agree: a copied line with only one of them changed still compiles and lists one class under
    // another's name. This one is declared in a un_ unit, where 23 of the 25 modules come from a
    // dm_ unit.
    TTestBenchClasses::RegisterDataModule<TdmCustTypes>(QStringLiteral("TdmCustTypes"), QStringLiteral("un_CustTypes"));
    // Five modules, from here to TdmCPA, share the unit dm_CustClassifications. That name cannot
    // be worked out from the class names, so the unit text is what leads to the declaration.
    TTestBenchClasses::RegisterDataModule<TdmCustOrigins>(QStringLiteral("TdmCustOrigins"), QStringLiteral("dm_CustClassifications"));
    TTestBenchClasses::RegisterDataModule<TdmCustProfileBusinesses>(QStringLiteral("TdmCustProfileBusinesses"), QStringLiteral("dm_CustClassifications"));
    TTestBenchClasses::RegisterDataModule<TdmCustProfileVolumes>(QStringLiteral("TdmCustProfileVolumes"), QStringLiteral("dm_CustClassifications"));
    TTestBenchClasses::RegisterDataModule<TdmCustProfilePrecedence>(QStringLiteral("TdmCustProfilePrecedence"), QStringLiteral("dm_CustClassifications"));
    TTestBenchClasses::RegisterDataModule<TdmCPA>(QStringLiteral("TdmCPA"), QStringLiteral("dm_CustClassifications"));
    TTestBenchClasses::RegisterDataModule<TdmCompanies>(QStringLiteral("TdmCompanies"), QStringLiteral("dm_Companies"));
    TTestBenchClasses::RegisterDataModule<TdmCustGroups>(QStringLiteral("TdmCustGroups"), QStringLiteral("dm_CustGroups"));
    // The next four share dm_CustPABX. That includes TdmPABXCustomers and TdmPABXTechs, whose
    // names would sooner suggest dm_PABX, the unit of the manufacturer and model modules further
    // down.
    TTestBenchClasses::RegisterDataModule<TdmCustPABXModels>(QStringLiteral("TdmCustPABXModels"), QStringLiteral("dm_CustPABX"));
    TTestBenchClasses::RegisterDataModule<TdmCustPABXTechs>(QStringLiteral("TdmCustPABXTechs"), QStringLiteral("dm_CustPABX"));
    TTestBenchClasses::RegisterDataModule<TdmPABXCustomers>(QStringLiteral("TdmPABXCustomers"), QStringLiteral("dm_CustPABX"));
    TTestBenchClasses::RegisterDataModule<TdmPABXTechs>(QStringLiteral("TdmPABXTechs"), QStringLiteral("dm_CustPABX"));
    // The other module from a un_ unit. The unit text has to be un_StatusCusts, although the forms
    // for statuses are in fm_StatusCusts.
    TTestBenchClasses::RegisterDataModule<TdmStatusCusts>(QStringLiteral("TdmStatusCusts"), QStringLiteral("un_StatusCusts"));
    TTestBenchClasses::RegisterDataModule<TdmEntities>(QStringLiteral("TdmEntities"), QStringLiteral("dm_Entities"));
    TTestBenchClasses::RegisterDataModule<TdmIndustries>(QStringLiteral("TdmIndustries"), QStringLiteral("dm_Industries"));
    TTestBenchClasses::RegisterDataModule<TdmCustCategoryStatuses>(QStringLiteral("TdmCustCategoryStatuses"), QStringLiteral("dm_CustCategoryStatuses"));
    TTestBenchClasses::RegisterDataModule<TdmOffices>(QStringLiteral("TdmOffices"), QStringLiteral("dm_Offices"));
    // This module and the next share dm_PABX, which is a different header from dm_CustPABX and
    // lies in another folder.
    TTestBenchClasses::RegisterDataModule<TdmPABXManufacturers>(QStringLiteral("TdmPABXManufacturers"), QStringLiteral("dm_PABX"));
    TTestBenchClasses::RegisterDataModule<TdmPABXModels>(QStringLiteral("TdmPABXModels"), QStringLiteral("dm_PABX"));
    TTestBenchClasses::RegisterDataModule<TdmCustContacts>(QStringLiteral("TdmCustContacts"), QStringLiteral("dm_CustContacts"));
    TTestBenchClasses::RegisterDataModule<TdmProfileDataTypes>(QStringLiteral("TdmProfileDataTypes"), QStringLiteral("dm_ProfileDataTypes"));
    // Both modules for profile values are in dm_ProfileData, while TdmProfileDataTypes just above
    // is in dm_ProfileDataTypes. The two unit names are easy to swap, and a swap would still
    // compile.
    TTestBenchClasses::RegisterDataModule<TdmCustProfileData>(QStringLiteral("TdmCustProfileData"), QStringLiteral("dm_ProfileData"));
    TTestBenchClasses::RegisterDataModule<TdmCustContactProfileData>(QStringLiteral("TdmCustContactProfileData"), QStringLiteral("dm_ProfileData"));
    // Declared under telephones, while the form TfmCustContactTelephoneNo is declared under
    // persons. Unit texts carry no folder, so the entries do not show this; the includes do.
    TTestBenchClasses::RegisterDataModule<TdmCustContactTelephoneNos>(QStringLiteral("TdmCustContactTelephoneNos"), QStringLiteral("dm_CustContactTelephoneNos"));
    TTestBenchClasses::RegisterDataModule<TdmTelephoneTypes>(QStringLiteral("TdmTelephoneTypes"), QStringLiteral("dm_TelephoneTypes"));

    // From here on an entry hands over a lambda in place of a template argument. The form is built
    // when the lambda is called, not when it is written here. It captures nothing, so it stays
    // valid after this function has returned. The class name again stands in two places, the text
    // and the argument of Create, and both have to be changed together.
    TTestBenchClasses::RegisterForm(QStringLiteral("TfmCustType"), QStringLiteral("fm_CustTypes"), [] { return TfmBasic::Create<TfmCustType>(); });
    TTestBenchClasses::RegisterForm(QStringLiteral("TfmViewCustTypes"), QStringLiteral("fm_CustTypes"), [] { return TfmBasic::Create<TfmViewCustTypes>(); });
    TTestBenchClasses::RegisterForm(QStringLiteral("TfmCustOrigin"), QStringLiteral("fm_CustOrigins"), [] { return TfmBasic::Create<TfmCustOrigin>(); });
    TTestBenchClasses::RegisterForm(QStringLiteral("TfmViewCustOrigins"), QStringLiteral("fm_CustOrigins"), [] { return TfmBasic::Create<TfmViewCustOrigins>(); });
    // Here the editor and the list window have a unit each, fm_Company and fm_ViewCompanies, where
    // the account types and origins above keep both forms in one. Look at the header before
    // copying a neighbouring pair, as both patterns go on through this block.
    TTestBenchClasses::RegisterForm(QStringLiteral("TfmCompany"), QStringLiteral("fm_Company"), [] { return TfmBasic::Create<TfmCompany>(); });
    TTestBenchClasses::RegisterForm(QStringLiteral("TfmViewCompanies"), QStringLiteral("fm_ViewCompanies"), [] { return TfmBasic::Create<TfmViewCompanies>(); });
    TTestBenchClasses::RegisterForm(QStringLiteral("TfmCustGroup"), QStringLiteral("fm_CustGroup"), [] { return TfmBasic::Create<TfmCustGroup>(); });
    TTestBenchClasses::RegisterForm(QStringLiteral("TfmViewCustGroups"), QStringLiteral("fm_ViewCustGroups"), [] { return TfmBasic::Create<TfmViewCustGroups>(); });
    // Both status forms come from the one unit fm_StatusCusts, so the class name in the singular
    // goes with a unit name in the plural.
    TTestBenchClasses::RegisterForm(QStringLiteral("TfmStatusCust"), QStringLiteral("fm_StatusCusts"), [] { return TfmBasic::Create<TfmStatusCust>(); });
    TTestBenchClasses::RegisterForm(QStringLiteral("TfmViewStatusCusts"), QStringLiteral("fm_StatusCusts"), [] { return TfmBasic::Create<TfmViewStatusCusts>(); });
    TTestBenchClasses::RegisterForm(QStringLiteral("TfmSelectCustEntity"), QStringLiteral("fm_SelectCustEntity"), [] { return TfmBasic::Create<TfmSelectCustEntity>(); });
    // The industries forms do not follow the naming of their neighbours: there is no TfmView
    // class, and TfmIndustries and TfmIndustriesEdit each have a unit named after them.
    TTestBenchClasses::RegisterForm(QStringLiteral("TfmIndustries"), QStringLiteral("fm_Industries"), [] { return TfmBasic::Create<TfmIndustries>(); });
    TTestBenchClasses::RegisterForm(QStringLiteral("TfmIndustriesEdit"), QStringLiteral("fm_IndustriesEdit"), [] { return TfmBasic::Create<TfmIndustriesEdit>(); });
    TTestBenchClasses::RegisterForm(QStringLiteral("TfmCustCategoryStatus"), QStringLiteral("fm_CustCategoryStatus"), [] { return TfmBasic::Create<TfmCustCategoryStatus>(); });
    TTestBenchClasses::RegisterForm(QStringLiteral("TfmViewCustCategoryStatuses"), QStringLiteral("fm_ViewCustCategoryStatuses"), [] { return TfmBasic::Create<TfmViewCustCategoryStatuses>(); });
    TTestBenchClasses::RegisterForm(QStringLiteral("TfmOffice"), QStringLiteral("fm_Office"), [] { return TfmBasic::Create<TfmOffice>(); });
    TTestBenchClasses::RegisterForm(QStringLiteral("TfmViewOffices"), QStringLiteral("fm_ViewOffices"), [] { return TfmBasic::Create<TfmViewOffices>(); });
    // The merge form has a unit of its own. The four entries after it are two pairs, each sharing
    // one plural unit: fm_PABXManufacturers for the manufacturer forms and fm_PABXModels for the
    // model forms.
    TTestBenchClasses::RegisterForm(QStringLiteral("TfmMergePABXModels"), QStringLiteral("fm_MergePABXModels"), [] { return TfmBasic::Create<TfmMergePABXModels>(); });
    TTestBenchClasses::RegisterForm(QStringLiteral("TfmPABXManufacturer"), QStringLiteral("fm_PABXManufacturers"), [] { return TfmBasic::Create<TfmPABXManufacturer>(); });
    TTestBenchClasses::RegisterForm(QStringLiteral("TfmViewPABXManufacturers"), QStringLiteral("fm_PABXManufacturers"), [] { return TfmBasic::Create<TfmViewPABXManufacturers>(); });
    TTestBenchClasses::RegisterForm(QStringLiteral("TfmPABXModel"), QStringLiteral("fm_PABXModels"), [] { return TfmBasic::Create<TfmPABXModel>(); });
    TTestBenchClasses::RegisterForm(QStringLiteral("TfmViewPABXModels"), QStringLiteral("fm_PABXModels"), [] { return TfmBasic::Create<TfmViewPABXModels>(); });
    TTestBenchClasses::RegisterForm(QStringLiteral("TfmCustContactTelephoneNo"), QStringLiteral("fm_CustContactTelephoneNo"), [] { return TfmBasic::Create<TfmCustContactTelephoneNo>(); });
    // These two forms shorten the name to ProfData, while their module is TdmProfileDataTypes and
    // the two forms after them spell out ProfileData. A search for one spelling misses the other.
    TTestBenchClasses::RegisterForm(QStringLiteral("TfmProfDataType"), QStringLiteral("fm_ProfDataType"), [] { return TfmBasic::Create<TfmProfDataType>(); });
    TTestBenchClasses::RegisterForm(QStringLiteral("TfmViewProfDataTypes"), QStringLiteral("fm_ViewProfDataTypes"), [] { return TfmBasic::Create<TfmViewProfDataTypes>(); });
    // This form and the next can both be created, which an entry requires: the lambda makes an
    // object of the class, and the compiler refuses that for an abstract one.
    TTestBenchClasses::RegisterForm(QStringLiteral("TfmCustContactProfileData"), QStringLiteral("fm_CustContactProfileData"), [] { return TfmBasic::Create<TfmCustContactProfileData>(); });
    TTestBenchClasses::RegisterForm(QStringLiteral("TfmCustProfileData"), QStringLiteral("fm_CustProfileData"), [] { return TfmBasic::Create<TfmCustProfileData>(); });
    TTestBenchClasses::RegisterForm(QStringLiteral("TfmTelephoneNoEntry"), QStringLiteral("fm_TelephoneNoEntry"), [] { return TfmBasic::Create<TfmTelephoneNoEntry>(); });
    // The last pair sharing a unit: both telephone type forms are in fm_TelephoneTypes.
    TTestBenchClasses::RegisterForm(QStringLiteral("TfmTelephoneType"), QStringLiteral("fm_TelephoneTypes"), [] { return TfmBasic::Create<TfmTelephoneType>(); });
    TTestBenchClasses::RegisterForm(QStringLiteral("TfmViewTelephoneTypes"), QStringLiteral("fm_TelephoneTypes"), [] { return TfmBasic::Create<TfmViewTelephoneTypes>(); });
    // Frames take RegisterFrame and TfrBasic::Create where forms take RegisterForm and
    // TfmBasic::Create. The prefix of the class tells which pair to use: Tfr for frames, Tfm for
    // forms. For all 15 frames the unit text is the class name without its leading T, so here the
    // one can be checked against the other.
    TTestBenchClasses::RegisterFrame(QStringLiteral("TfrSelectCPAconsumerType"), QStringLiteral("fr_SelectCPAconsumerType"), [] { return TfrBasic::Create<TfrSelectCPAconsumerType>(); });
    TTestBenchClasses::RegisterFrame(QStringLiteral("TfrSelectCustCompanyType"), QStringLiteral("fr_SelectCustCompanyType"), [] { return TfrBasic::Create<TfrSelectCustCompanyType>(); });
    TTestBenchClasses::RegisterFrame(QStringLiteral("TfrCustGroupCustomers"), QStringLiteral("fr_CustGroupCustomers"), [] { return TfrBasic::Create<TfrCustGroupCustomers>(); });
    TTestBenchClasses::RegisterFrame(QStringLiteral("TfrViewCustGroups"), QStringLiteral("fr_ViewCustGroups"), [] { return TfrBasic::Create<TfrViewCustGroups>(); });
    TTestBenchClasses::RegisterFrame(QStringLiteral("TfrSelectEntity"), QStringLiteral("fr_SelectEntity"), [] { return TfrBasic::Create<TfrSelectEntity>(); });
    // Registered in its own right next to TfrIndustries, so it has to remain a class that can be
    // created; a pure virtual method left open in it would stop this line from compiling.
    TTestBenchClasses::RegisterFrame(QStringLiteral("TfrBaseIndustries"), QStringLiteral("fr_BaseIndustries"), [] { return TfrBasic::Create<TfrBaseIndustries>(); });
    TTestBenchClasses::RegisterFrame(QStringLiteral("TfrIndustries"), QStringLiteral("fr_Industries"), [] { return TfrBasic::Create<TfrIndustries>(); });
    TTestBenchClasses::RegisterFrame(QStringLiteral("TfrCompany"), QStringLiteral("fr_Company"), [] { return TfrBasic::Create<TfrCompany>(); });
    TTestBenchClasses::RegisterFrame(QStringLiteral("TfrCompanyOffice"), QStringLiteral("fr_CompanyOffice"), [] { return TfrBasic::Create<TfrCompanyOffice>(); });
    TTestBenchClasses::RegisterFrame(QStringLiteral("TfrOffice"), QStringLiteral("fr_Office"), [] { return TfrBasic::Create<TfrOffice>(); });
    // Four company pickers with close names follow, each in its own unit. The name occurs in full
    // in the class text, the unit text and the argument of Create, so a copied line needs all
    // three changed.
    TTestBenchClasses::RegisterFrame(QStringLiteral("TfrSelectCompanies"), QStringLiteral("fr_SelectCompanies"), [] { return TfrBasic::Create<TfrSelectCompanies>(); });
    TTestBenchClasses::RegisterFrame(QStringLiteral("TfrSelectCompaniesEx"), QStringLiteral("fr_SelectCompaniesEx"), [] { return TfrBasic::Create<TfrSelectCompaniesEx>(); });
    TTestBenchClasses::RegisterFrame(QStringLiteral("TfrSelectCompany"), QStringLiteral("fr_SelectCompany"), [] { return TfrBasic::Create<TfrSelectCompany>(); });
    TTestBenchClasses::RegisterFrame(QStringLiteral("TfrSelectCompanyIncludeSelectAll"), QStringLiteral("fr_SelectCompanyIncludeSelectAll"), [] { return TfrBasic::Create<TfrSelectCompanyIncludeSelectAll>(); });
    TTestBenchClasses::RegisterFrame(QStringLiteral("TfrSelectOffice"), QStringLiteral("fr_SelectOffice"), [] { return TfrBasic::Create<TfrSelectOffice>(); });
    // TfmProfileData: an abstract base.
}
