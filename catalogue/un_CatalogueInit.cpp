#include "un_CatalogueInit.h"
#include "fm_HolidayDescriptions.h"
#include "un_HolidayDescriptions.h"
#include "core/un_DomainObjectFactory.h"
#include "shell/fm_Main.h"

void RegisterCatalogueDomainClasses()
{
    TOrvoDomainObjectFactory::RegisterClass<IOrvoHolidayDescription, TOrvoHolidayDescription>();
}

void RegisterCatalogueForms()
{
    TfmMain::RegisterFormClass(QStringLiteral("TfmViewHolidayDescriptions"), [] { return TfmBasic::Create<TfmViewHolidayDescriptions>(); });
}
