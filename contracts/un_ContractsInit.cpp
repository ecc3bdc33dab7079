#include "un_ContractsInit.h"
#include "contracts/contract/un_OrvoContract.h"
#include "contracts/exclusions/fm_ViewLineAllocationExclusionStatus.h"
#include "contracts/futurestatuses/fm_ImportLineFutureStatus.h"
#include "contracts/futurestatuses/fm_LineFutureStatuses.h"
#include "contracts/linesearch/fm_ViewLines.h"
#include "contracts/lines/un_OrvoLine.h"
#include "contracts/lines/un_OrvoLineTariffType.h"
#include "contracts/updatetypes/dm_ContractUpdateTypes.h"
#include "contracts/updatetypes/fm_ViewContractUpdateTypes.h"
#include "contracts/updatetypes/fr_OutServiceAllowChangeContractTo.h"
#include "contracts/updatetypes/fr_OutServiceExcludedContractUpdateTypes.h"
#include "catalogue/services/un_ServiceFormSeams.h"
#include "core/domain/un_DomainObjectFactory.h"
#include "shell/startup/fm_Main.h"

void RegisterContractsDomainClasses()
{
    TOrvoDomainObjectFactory::RegisterClass<IOrvoContractUpdateTypes, dm_ContractUpdateTypes::TOrvoContractUpdateTypes>();
    TOrvoDomainObjectFactory::RegisterClass<IOrvoLineTariffType, TOrvoLineTariffType>();
    TOrvoDomainObjectFactory::RegisterClass<IOrvoLine, TOrvoLine>();
    TOrvoDomainObjectFactory::RegisterClass<ILineFutureStatus, TOrvoLineFutureStatus>();
    TOrvoDomainObjectFactory::RegisterClass<IOrvoContract, TOrvoContract>();
}

void RegisterContractsForms()
{
    TfmMain::RegisterFormClass(QStringLiteral("TfmViewLineAllocationExclusionStatus"),
                               [] { return TfmBasic::Create<TfmViewLineAllocationExclusionStatus>(); });
    TfmMain::RegisterFormClass(QStringLiteral("TfmViewLineFutureStatuses"), [] { return TfmBasic::Create<TfmViewLineFutureStatuses>(); });
    TfmMain::RegisterFormClass(QStringLiteral("TfmImportLineFutureStatus"), [] { return TfmBasic::Create<TfmImportLineFutureStatus>(); });
    TfmMain::RegisterFormClass(QStringLiteral("TfmViewContractUpdateTypes"), [] { return TfmBasic::Create<TfmViewContractUpdateTypes>(); });
    TfmMain::RegisterFormClass(QStringLiteral("TfmViewLines"), [] { return TfmBasic::Create<TfmViewLines>(); });
    // The service form's frames of excluded update types and allowed changes of service.
    TServiceFormSeams::ExcludedUpdateTypesFrame = [](QWidget* Parent) -> IServiceExcludedUpdateTypesFrame* {
        return TfrBasic::Create<TfrOutServiceExcludedContractUpdateTypes>(Parent);
    };
    TServiceFormSeams::AllowChangeContractToFrame = [](QWidget* Parent) -> IServiceAllowChangeFrame* {
        return TfrBasic::Create<TfrOutServiceAllowChangeContractTo>(Parent);
    };
}
