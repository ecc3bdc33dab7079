#include "un_PartiesInit.h"
#include "parties/profiledata/fm_ViewProfDataTypes.h"
#include "parties/profiledata/un_ProfileDataTypes.h"
#include "core/domain/un_DomainObjectFactory.h"
#include "shell/startup/fm_Main.h"

void RegisterPartiesDomainClasses()
{
    TOrvoDomainObjectFactory::RegisterClass<IOrvoProfileDataType, TOrvoProfileDataType>();
}

void RegisterPartiesForms()
{
    TfmMain::RegisterFormClass(QStringLiteral("TfmViewProfDataTypes"), [] { return TfmBasic::Create<TfmViewProfDataTypes>(); });
}
