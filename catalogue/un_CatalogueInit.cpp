#include "un_CatalogueInit.h"
#include "catalogue/holidays/fm_HolidayDescriptions.h"
#include "catalogue/holidays/un_HolidayDescriptions.h"
#include "catalogue/ptts/fm_ViewPTTs.h"
#include "catalogue/ptts/un_PTTs.h"
#include "catalogue/tarifftypes/un_TariffTypes.h"
#include "catalogue/vasgroups/fm_VASTariffTypeGroups.h"
#include "catalogue/vasgroups/un_VASTariffTypeGroups.h"
#include "catalogue/servicegroups/fm_ViewServiceGroups.h"
#include "catalogue/servicegroups/un_ServiceGroups.h"
#include "catalogue/services/un_OrvoService.h"
#include "core/domain/un_DomainObjectFactory.h"
#include "shell/startup/fm_Main.h"

void RegisterCatalogueDomainClasses()
{
    TOrvoDomainObjectFactory::RegisterClass<IOrvoHolidayDescription, TOrvoHolidayDescription>();
    TOrvoDomainObjectFactory::RegisterClass<IOrvoTariffType, TOrvoTariffType>();
    TOrvoDomainObjectFactory::RegisterClass<IOrvoPTT, TOrvoPTT>();
    TOrvoDomainObjectFactory::RegisterClass<IOrvoVASContractOutTariffTypeGroup, TOrvoVASCountractOutTariffTypeGroup>();
    TOrvoDomainObjectFactory::RegisterClass<IOrvoServiceGroup, TOrvoServiceGroup>();
    TOrvoDomainObjectFactory::RegisterClass<IOrvoService, TOrvoService>();
    TOrvoDomainObjectFactory::RegisterClass<IOrvoServiceLite, TOrvoServiceLite>();
}

void RegisterCatalogueForms()
{
    TfmMain::RegisterFormClass(QStringLiteral("TfmViewHolidayDescriptions"), [] { return TfmBasic::Create<TfmViewHolidayDescriptions>(); });
    TfmMain::RegisterFormClass(QStringLiteral("TfmViewPTTs"), [] { return TfmBasic::Create<TfmViewPTTs>(); });
    TfmMain::RegisterFormClass(QStringLiteral("TfmViewVASTariffTypeGroup"), [] { return TfmBasic::Create<TfmViewVASTariffTypeGroup>(); });
    TfmMain::RegisterFormClass(QStringLiteral("TfmViewServiceGroups"), [] { return TfmBasic::Create<TfmViewServiceGroups>(); });
}
