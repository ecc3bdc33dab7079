/*
 * Registers the data modules, forms and frames of the catalogue with the test bench, each under
 * its class name and the name of the unit it comes from. A data module is passed as a template
 * argument, while a form or frame comes with a small function that creates it when called.
 * Registering therefore builds no form or frame. The headers above are all needed because the
 * templates and the creating functions use the complete classes.
 */
#include "catalogue/un_CatalogueInit.h"
#include "catalogue/calltypes/fm_CallType.h"
#include "catalogue/calltypes/fm_ViewCallTypes.h"
#include "catalogue/calltypes/un_CallTypes.h"
#include "catalogue/countries/dm_Countries.h"
#include "catalogue/countries/fm_Country.h"
#include "catalogue/countries/fm_ViewCountries.h"
#include "catalogue/discountoverrides/dm_CustTariffTypeDiscounts.h"
#include "catalogue/discountoverrides/fm_EditCustTariffMaxDiscountOverride.h"
#include "catalogue/discountoverrides/fr_CustTariffTypeDiscounts.h"
#include "catalogue/holidays/dm_Holidays.h"
#include "catalogue/holidays/fm_Holiday.h"
#include "catalogue/holidays/fm_HolidayDescriptions.h"
#include "catalogue/holidays/fm_ViewHolidays.h"
#include "catalogue/holidays/un_HolidayDescriptions.h"
#include "catalogue/ptts/fm_PTT.h"
#include "catalogue/ptts/fm_ViewPTTs.h"
#include "catalogue/ptts/un_PTTs.h"
#include "catalogue/rates/dm_RatesModule.h"
#include "catalogue/rates/fm_EditCallRate.h"
#include "catalogue/rates/fm_RatesModule.h"
#include "catalogue/rates/fr_RatesModule.h"
#include "catalogue/ratinglocations/dm_LocationCodes.h"
#include "catalogue/ratinglocations/dm_LocationGroupType.h"
#include "catalogue/ratinglocations/dm_Locations.h"
#include "catalogue/ratinglocations/fm_Location.h"
#include "catalogue/ratinglocations/fm_SelectLocation.h"
#include "catalogue/ratinglocations/fm_ViewCountriesForTelNo.h"
#include "catalogue/servicegroups/dm_ServiceGroups.h"
#include "catalogue/servicegroups/fm_ServiceGroup.h"
#include "catalogue/servicegroups/fm_ViewServiceGroups.h"
#include "catalogue/servicelinks/fm_ViewServiceTariffType.h"
#include "catalogue/servicelinks/fm_ViewServices.h"
#include "catalogue/servicelinks/fr_ServiceTariffTypes.h"
#include "catalogue/servicepickers/fr_SelectAnyService.h"
#include "catalogue/servicepickers/fr_SelectInService.h"
#include "catalogue/servicepickers/fr_SelectOutOrInboundService.h"
#include "catalogue/servicepickers/fr_SelectOutService.h"
#include "catalogue/services/dm_Services.h"
#include "catalogue/services/fm_Service.h"
#include "catalogue/tariffs/dm_Tariffs.h"
#include "catalogue/tariffs/dm_TariffsForTariffType.h"
#include "catalogue/tariffs/fm_TariffSupplierDiscounts.h"
#include "catalogue/tariffs/fm_ViewTariffTypesTariffsSupplierDiscounts.h"
#include "catalogue/tarifftypes/dm_TariffTypes.h"
#include "catalogue/tarifftypes/fm_EditTariffTypePreferredCallType.h"
#include "catalogue/tarifftypes/fm_LinkTariffTypes.h"
#include "catalogue/tarifftypes/fm_TariffType.h"
#include "catalogue/tarifftypes/fm_ViewTariffTypes.h"
#include "catalogue/tarifftypes/fm_ViewTariffTypesAndMainCallTypes.h"
#include "catalogue/tarifftypes/fr_LinkTariffTypes.h"
#include "catalogue/tarifftypes/fr_TariffTypeRatingOptions.h"
#include "catalogue/vasgroups/fm_VASTariffTypeGroups.h"
#include "catalogue/vasgroups/un_VASTariffTypeGroups.h"
#include "shell/devbench/un_TestBenchClasses.h"

// Registers in three blocks: data modules, then forms, then frames. Within each block the entries
// follow the order of the catalogue folders in the includes, from call types to VAS groups, which
// is the place to look when adding one. A new class needs its header above and one line in the
// right block. The names are plain strings that the compiler does not compare with the class, so a
// renamed class or unit has to be changed here by hand as well.
void RegisterCatalogueBenchClasses()
{
    // The first string is the class and the second is its unit. The unit is often the class name
    // without its leading T, but not here: TdmCallTypes comes from un_CallTypes. Copying the
    // pattern without looking at the header would give a wrong unit name.
    TTestBenchClasses::RegisterDataModule<TdmCallTypes>(QStringLiteral("TdmCallTypes"), QStringLiteral("un_CallTypes"));
    TTestBenchClasses::RegisterDataModule<TdmCountries>(QStringLiteral("TdmCountries"), QStringLiteral("dm_Countries"));
    TTestBenchClasses::RegisterDataModule<TdmCustTariffTypeDiscounts>(QStringLiteral("TdmCustTariffTypeDiscounts"), QStringLiteral("dm_CustTariffTypeDiscounts"));
    TTestBenchClasses::RegisterDataModule<TdmHolidays>(QStringLiteral("TdmHolidays"), QStringLiteral("dm_Holidays"));
    // This module shares the unit un_HolidayDescriptions with the holiday name record and its
    // front, and has no dm_ unit of its own, unlike TdmHolidays above.
    TTestBenchClasses::RegisterDataModule<TdmHolidayDescriptions>(QStringLiteral("TdmHolidayDescriptions"), QStringLiteral("un_HolidayDescriptions"));
    // Another module from a un_ unit, shared here with the other PTT code.
    TTestBenchClasses::RegisterDataModule<TdmPTTs>(QStringLiteral("TdmPTTs"), QStringLiteral("un_PTTs"));
    TTestBenchClasses::RegisterDataModule<TdmRatesModule>(QStringLiteral("TdmRatesModule"), QStringLiteral("dm_RatesModule"));
    TTestBenchClasses::RegisterDataModule<TdmLocationCodes>(QStringLiteral("TdmLocationCodes"), QStringLiteral("dm_LocationCodes"));
    TTestBenchClasses::RegisterDataModule<TdmLocationGroupType>(QStringLiteral("TdmLocationGroupType"), QStringLiteral("dm_LocationGroupType"));
    TTestBenchClasses::RegisterDataModule<TdmLocations>(QStringLiteral("TdmLocations"), QStringLiteral("dm_Locations"));
    TTestBenchClasses::RegisterDataModule<TdmServiceGroups>(QStringLiteral("TdmServiceGroups"), QStringLiteral("dm_ServiceGroups"));
    TTestBenchClasses::RegisterDataModule<TdmServices>(QStringLiteral("TdmServices"), QStringLiteral("dm_Services"));
    // Second module from dm_Services, so that unit name appears twice. The class name is what
    // tells the two entries apart.
    TTestBenchClasses::RegisterDataModule<TdmServicePasswordOptions>(QStringLiteral("TdmServicePasswordOptions"), QStringLiteral("dm_Services"));
    TTestBenchClasses::RegisterDataModule<TdmTariffs>(QStringLiteral("TdmTariffs"), QStringLiteral("dm_Tariffs"));
    // Separate from TdmTariffs above: this is the module that loads the tariffs of one type and
    // writes their supplier discounts.
    TTestBenchClasses::RegisterDataModule<TdmTariffsForTariffType>(QStringLiteral("TdmTariffsForTariffType"), QStringLiteral("dm_TariffsForTariffType"));
    TTestBenchClasses::RegisterDataModule<TdmTariffTypes>(QStringLiteral("TdmTariffTypes"), QStringLiteral("dm_TariffTypes"));
    // The class string repeats the identifier letter for letter, including its unusual spelling,
    // while the unit is named after VAS tariff type groups. Correcting one without the other would
    // leave the entry at odds with the class.
    TTestBenchClasses::RegisterDataModule<TdmVASCountractOutTariffTypeGroup>(QStringLiteral("TdmVASCountractOutTariffTypeGroup"), QStringLiteral("un_VASTariffTypeGroups"));

    // Forms are given as functions without captures, so they hold no state and can be called at
    // any time after registration. Each one names its class three times over the line: in the
    // string, as the template argument and, without the T, in the unit. All three have to be
    // changed together when a line is copied.
    TTestBenchClasses::RegisterForm(QStringLiteral("TfmCallType"), QStringLiteral("fm_CallType"), [] { return TfmBasic::Create<TfmCallType>(); });
    TTestBenchClasses::RegisterForm(QStringLiteral("TfmViewCallTypes"), QStringLiteral("fm_ViewCallTypes"), [] { return TfmBasic::Create<TfmViewCallTypes>(); });
    TTestBenchClasses::RegisterForm(QStringLiteral("TfmCountry"), QStringLiteral("fm_Country"), [] { return TfmBasic::Create<TfmCountry>(); });
    TTestBenchClasses::RegisterForm(QStringLiteral("TfmViewCountries"), QStringLiteral("fm_ViewCountries"), [] { return TfmBasic::Create<TfmViewCountries>(); });
    TTestBenchClasses::RegisterForm(QStringLiteral("TfmEditCustTariffMaxDiscountOverride"), QStringLiteral("fm_EditCustTariffMaxDiscountOverride"), [] { return TfmBasic::Create<TfmEditCustTariffMaxDiscountOverride>(); });
    TTestBenchClasses::RegisterForm(QStringLiteral("TfmHoliday"), QStringLiteral("fm_Holiday"), [] { return TfmBasic::Create<TfmHoliday>(); });
    // The editor and the list of holiday names share one unit, fm_HolidayDescriptions, so the unit
    // is plural even for the editor of a single name.
    TTestBenchClasses::RegisterForm(QStringLiteral("TfmHolidayDescription"), QStringLiteral("fm_HolidayDescriptions"), [] { return TfmBasic::Create<TfmHolidayDescription>(); });
    TTestBenchClasses::RegisterForm(QStringLiteral("TfmViewHolidayDescriptions"), QStringLiteral("fm_HolidayDescriptions"), [] { return TfmBasic::Create<TfmViewHolidayDescriptions>(); });
    TTestBenchClasses::RegisterForm(QStringLiteral("TfmViewHolidays"), QStringLiteral("fm_ViewHolidays"), [] { return TfmBasic::Create<TfmViewHolidays>(); });
    TTestBenchClasses::RegisterForm(QStringLiteral("TfmPTT"), QStringLiteral("fm_PTT"), [] { return TfmBasic::Create<TfmPTT>(); });
    TTestBenchClasses::RegisterForm(QStringLiteral("TfmViewPTTs"), QStringLiteral("fm_ViewPTTs"), [] { return TfmBasic::Create<TfmViewPTTs>(); });
    TTestBenchClasses::RegisterForm(QStringLiteral("TfmEditCallRate"), QStringLiteral("fm_EditCallRate"), [] { return TfmBasic::Create<TfmEditCallRate>(); });
    // The rates module exists three times, as data module, form and frame, under names that differ
    // only in the prefix Tdm, Tfm or Tfr. Each has its own unit and its own entry in the matching
    // block.
    TTestBenchClasses::RegisterForm(QStringLiteral("TfmRatesModule"), QStringLiteral("fm_RatesModule"), [] { return TfmBasic::Create<TfmRatesModule>(); });
    TTestBenchClasses::RegisterForm(QStringLiteral("TfmLocation"), QStringLiteral("fm_Location"), [] { return TfmBasic::Create<TfmLocation>(); });
    TTestBenchClasses::RegisterForm(QStringLiteral("TfmSelectLocation"), QStringLiteral("fm_SelectLocation"), [] { return TfmBasic::Create<TfmSelectLocation>(); });
    // Its header is in the rating locations folder and not with the countries, which is why it
    // stands here among the location forms.
    TTestBenchClasses::RegisterForm(QStringLiteral("TfmViewCountriesForTelNo"), QStringLiteral("fm_ViewCountriesForTelNo"), [] { return TfmBasic::Create<TfmViewCountriesForTelNo>(); });
    TTestBenchClasses::RegisterForm(QStringLiteral("TfmServiceGroup"), QStringLiteral("fm_ServiceGroup"), [] { return TfmBasic::Create<TfmServiceGroup>(); });
    TTestBenchClasses::RegisterForm(QStringLiteral("TfmViewServiceGroups"), QStringLiteral("fm_ViewServiceGroups"), [] { return TfmBasic::Create<TfmViewServiceGroups>(); });
    TTestBenchClasses::RegisterForm(QStringLiteral("TfmViewServiceTariffType"), QStringLiteral("fm_ViewServiceTariffType"), [] { return TfmBasic::Create<TfmViewServiceTariffType>(); });
    // The service list comes from the service links folder, while the service editor below comes
    // from the services folder.
    TTestBenchClasses::RegisterForm(QStringLiteral("TfmViewServices"), QStringLiteral("fm_ViewServices"), [] { return TfmBasic::Create<TfmViewServices>(); });
    TTestBenchClasses::RegisterForm(QStringLiteral("TfmService"), QStringLiteral("fm_Service"), [] { return TfmBasic::Create<TfmService>(); });
    // The dialog takes its tariff through SetTariffID after it is created. The function here only
    // creates it, so it starts without one.
    TTestBenchClasses::RegisterForm(QStringLiteral("TfmTariffSupplierDiscounts"), QStringLiteral("fm_TariffSupplierDiscounts"), [] { return TfmBasic::Create<TfmTariffSupplierDiscounts>(); });
    // The same class name is used by the main menu row and by ShowForm to open this window, but
    // that goes through the main window and not through this list.
    TTestBenchClasses::RegisterForm(QStringLiteral("TfmViewTariffTypesTariffsSupplierDiscounts"), QStringLiteral("fm_ViewTariffTypesTariffsSupplierDiscounts"), [] { return TfmBasic::Create<TfmViewTariffTypesTariffsSupplierDiscounts>(); });
    TTestBenchClasses::RegisterForm(QStringLiteral("TfmEditTariffTypePreferredCallType"), QStringLiteral("fm_EditTariffTypePreferredCallType"), [] { return TfmBasic::Create<TfmEditTariffTypePreferredCallType>(); });
    // A frame with almost the same name, TfrLinkTariffTypes, is registered in the last block. One
    // letter separates the two.
    TTestBenchClasses::RegisterForm(QStringLiteral("TfmLinkTariffTypes"), QStringLiteral("fm_LinkTariffTypes"), [] { return TfmBasic::Create<TfmLinkTariffTypes>(); });
    TTestBenchClasses::RegisterForm(QStringLiteral("TfmTariffType"), QStringLiteral("fm_TariffType"), [] { return TfmBasic::Create<TfmTariffType>(); });
    TTestBenchClasses::RegisterForm(QStringLiteral("TfmViewTariffTypes"), QStringLiteral("fm_ViewTariffTypes"), [] { return TfmBasic::Create<TfmViewTariffTypes>(); });
    // The VAS list is a class of its own but lives in the same unit as the general tariff type
    // list above, so both lines name fm_ViewTariffTypes.
    TTestBenchClasses::RegisterForm(QStringLiteral("TfmViewVASTariffTypes"), QStringLiteral("fm_ViewTariffTypes"), [] { return TfmBasic::Create<TfmViewVASTariffTypes>(); });
    TTestBenchClasses::RegisterForm(QStringLiteral("TfmViewTariffTypesAndMainCallTypes"), QStringLiteral("fm_ViewTariffTypesAndMainCallTypes"), [] { return TfmBasic::Create<TfmViewTariffTypesAndMainCallTypes>(); });
    // Editor and list again share one unit, whose name ends in a plural that neither class name
    // has.
    TTestBenchClasses::RegisterForm(QStringLiteral("TfmVASTariffTypeGroup"), QStringLiteral("fm_VASTariffTypeGroups"), [] { return TfmBasic::Create<TfmVASTariffTypeGroup>(); });
    TTestBenchClasses::RegisterForm(QStringLiteral("TfmViewVASTariffTypeGroup"), QStringLiteral("fm_VASTariffTypeGroups"), [] { return TfmBasic::Create<TfmViewVASTariffTypeGroup>(); });
    // Frames are created through TfrBasic and registered with RegisterFrame, not through TfmBasic
    // and RegisterForm. A line copied from the block above needs both changed.
    TTestBenchClasses::RegisterFrame(QStringLiteral("TfrCustTariffTypeDiscounts"), QStringLiteral("fr_CustTariffTypeDiscounts"), [] { return TfrBasic::Create<TfrCustTariffTypeDiscounts>(); });
    TTestBenchClasses::RegisterFrame(QStringLiteral("TfrRatesModule"), QStringLiteral("fr_RatesModule"), [] { return TfrBasic::Create<TfrRatesModule>(); });
    TTestBenchClasses::RegisterFrame(QStringLiteral("TfrServiceTariffTypes"), QStringLiteral("fr_ServiceTariffTypes"), [] { return TfrBasic::Create<TfrServiceTariffTypes>(); });
    // The four service pickers are separate classes in separate units, so each needs its own entry
    // even though the names differ by a word.
    TTestBenchClasses::RegisterFrame(QStringLiteral("TfrSelectAnyService"), QStringLiteral("fr_SelectAnyService"), [] { return TfrBasic::Create<TfrSelectAnyService>(); });
    TTestBenchClasses::RegisterFrame(QStringLiteral("TfrSelectInService"), QStringLiteral("fr_SelectInService"), [] { return TfrBasic::Create<TfrSelectInService>(); });
    TTestBenchClasses::RegisterFrame(QStringLiteral("TfrSelectOutOrInboundService"), QStringLiteral("fr_SelectOutOrInboundService"), [] { return TfrBasic::Create<TfrSelectOutOrInboundService>(); });
    TTestBenchClasses::RegisterFrame(QStringLiteral("TfrSelectOutService"), QStringLiteral("fr_SelectOutService"), [] { return TfrBasic::Create<TfrSelectOutService>(); });
    TTestBenchClasses::RegisterFrame(QStringLiteral("TfrLinkTariffTypes"), QStringLiteral("fr_LinkTariffTypes"), [] { return TfrBasic::Create<TfrLinkTariffTypes>(); });
    TTestBenchClasses::RegisterFrame(QStringLiteral("TfrTariffTypeRatingOptions"), QStringLiteral("fr_TariffTypeRatingOptions"), [] { return TfrBasic::Create<TfrTariffTypeRatingOptions>(); });
}
