#include "un_PartiesInit.h"
#include "parties/accounttypes/fm_CustTypes.h"
#include "parties/custstatuses/fm_StatusCusts.h"
#include "parties/masterstatus/fm_ViewCustCategoryStatuses.h"
#include "parties/profiledata/fm_ViewProfDataTypes.h"
#include "parties/profiledata/un_ProfileDataTypes.h"
#include "core/domain/un_DomainObjectFactory.h"
#include "shell/startup/fm_Main.h"

void RegisterPartiesDomainClasses()
{
    TOrvoDomainObjectFactory::RegisterClass<IOrvoProfileDataType, TOrvoProfileDataType>();
    TOrvoDomainObjectFactory::RegisterClass<IOrvoCustCategoryStatus, TOrvoCustCategoryStatus>();
    TOrvoDomainObjectFactory::RegisterClass<IOrvoStatusCust, TOrvoStatusCust>();
    TOrvoDomainObjectFactory::RegisterClass<IOrvoCustType, TOrvoCustType>();
}

void RegisterPartiesForms()
{
    TfmMain::RegisterFormClass(QStringLiteral("TfmViewProfDataTypes"), [] { return TfmBasic::Create<TfmViewProfDataTypes>(); });
    TfmMain::RegisterFormClass(QStringLiteral("TfmViewCustCategoryStatuses"), [] { return TfmBasic::Create<TfmViewCustCategoryStatuses>(); });
    TfmMain::RegisterFormClass(QStringLiteral("TfmViewStatusCusts"), [] { return TfmBasic::Create<TfmViewStatusCusts>(); });
    TfmMain::RegisterFormClass(QStringLiteral("TfmViewCustTypes"), [] { return TfmBasic::Create<TfmViewCustTypes>(); });
}
