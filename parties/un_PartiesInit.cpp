#include "un_PartiesInit.h"
#include "fm_ViewProfDataTypes.h"
#include "un_ProfileDataTypes.h"
#include "core/un_DomainObjectFactory.h"
#include "shell/fm_Main.h"

void RegisterPartiesDomainClasses()
{
    TOrvoDomainObjectFactory::RegisterClass<IOrvoProfileDataType, TOrvoProfileDataType>();
}

void RegisterPartiesForms()
{
    TfmMain::RegisterFormClass(QStringLiteral("TfmViewProfDataTypes"), [] { return TfmBasic::Create<TfmViewProfDataTypes>(); });
}
