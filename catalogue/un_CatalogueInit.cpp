#include "un_CatalogueInit.h"
#include "catalogue/holidays/fm_HolidayDescriptions.h"
#include "catalogue/holidays/un_HolidayDescriptions.h"
#include "core/domain/un_DomainObjectFactory.h"
#include "shell/startup/fm_Main.h"

void RegisterCatalogueDomainClasses()
{
    TOrvoDomainObjectFactory::RegisterClass<IOrvoHolidayDescription, TOrvoHolidayDescription>();
}

void RegisterCatalogueForms()
{
    TfmMain::RegisterFormClass(QStringLiteral("TfmViewHolidayDescriptions"), [] { return TfmBasic::Create<TfmViewHolidayDescriptions>(); });
}
