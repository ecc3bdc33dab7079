#include "un_ContractsInit.h"
#include "contracts/exclusions/fm_ViewLineAllocationExclusionStatus.h"
#include "contracts/futurestatuses/fm_ImportLineFutureStatus.h"
#include "contracts/futurestatuses/fm_LineFutureStatuses.h"
#include "contracts/lines/un_OrvoLine.h"
#include "contracts/lines/un_OrvoLineTariffType.h"
#include "contracts/updatetypes/dm_ContractUpdateTypes.h"
#include "core/domain/un_DomainObjectFactory.h"
#include "shell/startup/fm_Main.h"

void RegisterContractsDomainClasses()
{
    TOrvoDomainObjectFactory::RegisterClass<IOrvoContractUpdateTypes, dm_ContractUpdateTypes::TOrvoContractUpdateTypes>();
    TOrvoDomainObjectFactory::RegisterClass<IOrvoLineTariffType, TOrvoLineTariffType>();
    TOrvoDomainObjectFactory::RegisterClass<IOrvoLine, TOrvoLine>();
    TOrvoDomainObjectFactory::RegisterClass<ILineFutureStatus, TOrvoLineFutureStatus>();
}

void RegisterContractsForms()
{
    TfmMain::RegisterFormClass(QStringLiteral("TfmViewLineAllocationExclusionStatus"),
                               [] { return TfmBasic::Create<TfmViewLineAllocationExclusionStatus>(); });
    TfmMain::RegisterFormClass(QStringLiteral("TfmViewLineFutureStatuses"), [] { return TfmBasic::Create<TfmViewLineFutureStatuses>(); });
    TfmMain::RegisterFormClass(QStringLiteral("TfmImportLineFutureStatus"), [] { return TfmBasic::Create<TfmImportLineFutureStatus>(); });
}
