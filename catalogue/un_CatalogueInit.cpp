/*
 * Wires the catalogue into the rest of the program at start-up, in two steps.
 * RegisterCatalogueDomainClasses ties each domain interface to the class the factory builds for
 * it, and RegisterCatalogueForms ties window names to functions that build the windows. The second
 * step also fills the hooks through which the PTT editor, the company form, the discount override
 * dialog and the telephone entry reach catalogue data and lists. The hook that names a country
 * builds it through the domain factory, so the domain classes must be registered before that hook
 * is first called.
 */
#include "un_CatalogueInit.h"
#include "parties/companyform/un_CompanyFormSeams.h"
#include "catalogue/calltypes/fm_ViewCallTypes.h"
#include "catalogue/calltypes/un_CallTypes.h"
#include "catalogue/countries/fm_ViewCountries.h"
#include "catalogue/countries/un_Countries.h"
#include "catalogue/discountoverrides/fm_EditCustTariffMaxDiscountOverride.h"
#include "catalogue/discountoverrides/fr_CustTariffTypeDiscounts.h"
#include "catalogue/holidays/fm_HolidayDescriptions.h"
#include "catalogue/holidays/fm_ViewHolidays.h"
#include "catalogue/holidays/un_Holidays.h"
#include "catalogue/holidays/un_HolidayDescriptions.h"
#include "catalogue/ptts/fm_PTT.h"
#include "catalogue/ptts/fm_ViewPTTs.h"
#include "catalogue/ptts/un_PTTs.h"
#include "catalogue/tarifftypes/fm_LinkTariffTypes.h"
#include "catalogue/tarifftypes/fm_ViewTariffTypes.h"
#include "catalogue/tarifftypes/fm_ViewTariffTypesAndMainCallTypes.h"
#include "catalogue/tariffs/fm_ViewTariffTypesTariffsSupplierDiscounts.h"
#include "catalogue/tariffs/un_Tariffs.h"
#include "catalogue/tarifftypes/un_TariffTypes.h"
#include "catalogue/vasgroups/fm_VASTariffTypeGroups.h"
#include "catalogue/vasgroups/un_VASTariffTypeGroups.h"
#include "catalogue/servicegroups/fm_ViewServiceGroups.h"
#include "catalogue/servicegroups/un_ServiceGroups.h"
#include "catalogue/servicelinks/fm_ViewServiceTariffType.h"
#include "catalogue/servicelinks/fm_ViewServices.h"
#include "catalogue/services/un_OrvoService.h"
#include "catalogue/ratinglocations/fm_ViewCountriesForTelNo.h"
#include "catalogue/ratinglocations/dm_Locations.h"
#include "catalogue/ratinglocations/un_Locations.h"
#include "core/domain/un_DomainObjectFactory.h"
#include "parties/telephones/un_TelephoneSeams.h"
#include "platform/ui/ui_Modal.h"
#include "shell/startup/fm_Main.h"

#include <memory>

namespace {

// Shows a list window modally; on OK gives the chosen row's ID and text.
template <class TList>
bool PickFromList(int& ID, QString& Text)
{
    // The window is created with no owner here, so the unique_ptr destroys it on every way out.
    // The ID and text therefore have to be read before the function returns.
    std::unique_ptr<TList> picker(TfmBasic::Create<TList>());
    // Every result other than mrOk leaves ID and Text as the caller passed them, so a cancelled
    // pick does not disturb the current choice.
    if (picker->ShowModal() != ui::ModalResult::mrOk)
        return false;
    ID = picker->GetSelectedID();
    Text = picker->GetSelectedText();
    return true;
}

} // namespace

// Each line names the interface callers ask for and the class they get. Callers write
// Create<IOrvoCountry>() and never name TOrvoCountry, so swapping an implementation means changing
// its line here.
void RegisterCatalogueDomainClasses()
{
    TOrvoDomainObjectFactory::RegisterClass<IOrvoHolidayDescription, TOrvoHolidayDescription>();
    TOrvoDomainObjectFactory::RegisterClass<IOrvoHoliday, TOrvoHoliday>();
    TOrvoDomainObjectFactory::RegisterClass<IOrvoTariffType, TOrvoTariffType>();
    TOrvoDomainObjectFactory::RegisterClass<IOrvoPTT, TOrvoPTT>();
    TOrvoDomainObjectFactory::RegisterClass<IOrvoVASContractOutTariffTypeGroup, TOrvoVASCountractOutTariffTypeGroup>();
    TOrvoDomainObjectFactory::RegisterClass<IOrvoServiceGroup, TOrvoServiceGroup>();
    TOrvoDomainObjectFactory::RegisterClass<IOrvoService, TOrvoService>();
    TOrvoDomainObjectFactory::RegisterTypedClass<IOrvoServiceLite, TOrvoServiceLite>();
    TOrvoDomainObjectFactory::RegisterClass<IOrvoCallType, TOrvoCallType>();
    TOrvoDomainObjectFactory::RegisterClass<IOrvoTariff, TOrvoTariff>();
    TOrvoDomainObjectFactory::RegisterClass<IOrvoLocation, TOrvoLocation>();
    TOrvoDomainObjectFactory::RegisterClass<IOrvoLocationCode, TOrvoLocationCode>();
    TOrvoDomainObjectFactory::RegisterTypedClass<IOrvoLocationGroupType, TOrvoLocationGroupType>();
    TOrvoDomainObjectFactory::RegisterClass<IOrvoCountry, TOrvoCountry>();
}

// Nothing is opened here. Each registration stores a function that creates the window when it is
// called, so start-up does not pay for building the lists.
void RegisterCatalogueForms()
{
    RegisterCatalogueBenchClasses();
    // The quoted text is the key the window is registered under and is not tied to the class by
    // the compiler. Renaming the class leaves the text unchanged, and whoever asks for the window
    // by name must use the same spelling.
    TfmMain::RegisterFormClass(QStringLiteral("TfmViewHolidayDescriptions"), [] { return TfmBasic::Create<TfmViewHolidayDescriptions>(); });
    TfmMain::RegisterFormClass(QStringLiteral("TfmViewHolidays"), [] { return TfmBasic::Create<TfmViewHolidays>(); });
    TfmMain::RegisterFormClass(QStringLiteral("TfmViewPTTs"), [] { return TfmBasic::Create<TfmViewPTTs>(); });
    TfmMain::RegisterFormClass(QStringLiteral("TfmViewCallTypes"), [] { return TfmBasic::Create<TfmViewCallTypes>(); });
    TfmMain::RegisterFormClass(QStringLiteral("TfmViewCountries"), [] { return TfmBasic::Create<TfmViewCountries>(); });
    // The PTT editor and the company form name their country and pick it from the country list.
    TfmPTT::CountryDescription = [](int CountryID) {
        // A new country object is created and loaded on each call; nothing is cached here, so a
        // renamed country shows its new name at the next call.
        auto country = TOrvoDomainObjectFactory::GetInstance().Create<IOrvoCountry>();
        country->Load(CountryID);
        return country->GetDescription();
    };
    // This hook passes back only an ID, which is why it does not use PickFromList; the name is
    // then obtained through CountryDescription.
    TfmPTT::PickCountry = [](int& CountryID) {
        std::unique_ptr<TfmViewCountries> picker(TfmBasic::Create<TfmViewCountries>());
        if (picker->ShowModal() != ui::ModalResult::mrOk)
            return false;
        // Written only after OK, so a cancelled pick keeps the caller's country.
        CountryID = picker->GetSelectedID();
        return true;
    };
    // These two lines take what the PTT hooks hold at this moment, so they must stay below the
    // assignments above. Replacing a TfmPTT hook later does not change the company form's.
    TCompanyFormSeams::CountryDescription = TfmPTT::CountryDescription;
    TCompanyFormSeams::PickCountry = TfmPTT::PickCountry;
    TfmMain::RegisterFormClass(QStringLiteral("TfmViewTariffTypes"), [] { return TfmBasic::Create<TfmViewTariffTypes>(); });
    TfmMain::RegisterFormClass(QStringLiteral("TfmViewVASTariffTypes"), [] { return TfmBasic::Create<TfmViewVASTariffTypes>(); });
    TfmMain::RegisterFormClass(QStringLiteral("TfmViewTariffTypesAndMainCallTypes"),
                               [] { return TfmBasic::Create<TfmViewTariffTypesAndMainCallTypes>(); });
    TfmMain::RegisterFormClass(QStringLiteral("TfmLinkTariffTypes"), [] { return TfmBasic::Create<TfmLinkTariffTypes>(); });
    TfmMain::RegisterFormClass(QStringLiteral("TfmViewVASTariffTypeGroup"), [] { return TfmBasic::Create<TfmViewVASTariffTypeGroup>(); });
    TfmMain::RegisterFormClass(QStringLiteral("TfmViewServiceGroups"), [] { return TfmBasic::Create<TfmViewServiceGroups>(); });
    TfmMain::RegisterFormClass(QStringLiteral("TfmViewServiceTariffType"), [] { return TfmBasic::Create<TfmViewServiceTariffType>(); });
    TfmMain::RegisterFormClass(QStringLiteral("TfmViewServices"), [] { return TfmBasic::Create<TfmViewServices>(); });
    TfmMain::RegisterFormClass(QStringLiteral("TfmViewTariffTypesTariffsSupplierDiscounts"),
                               [] { return TfmBasic::Create<TfmViewTariffTypesTariffsSupplierDiscounts>(); });
    // The maximum-discount override dialog picks its tariff type from the full list.
    TfmEditCustTariffMaxDiscountOverride::PickTariffType = PickFromList<TfmViewTariffTypes>;
    // The customer edit form's page of maximum-discount overrides, found by name.
    TfmMain::RegisterFormClass(QStringLiteral("TfrCustTariffTypeDiscounts"), [] { return TfrBasic::Create<TfrCustTariffTypeDiscounts>(); });
    // The telephone-number entry names its dialling country and picks it here.
    TTelephoneSeams::CountryNameForCode = [](int DiallingCode) {
        // The dialling code arrives as a number and is looked up as plain decimal text: 44 becomes
        // "44", with no plus sign or leading zeros.
        return TOrvoLocations().GetDescriptionForCountryCode(QString::number(DiallingCode));
    };
    // The same helper as for tariff types, built for the telephone country list; this hook needs
    // both the ID and the text of the chosen row.
    TTelephoneSeams::PickCountryForTelNo = PickFromList<TfmViewCountriesForTelNo>;
}
