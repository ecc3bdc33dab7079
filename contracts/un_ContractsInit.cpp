#include "un_ContractsInit.h"
#include "contracts/exclusions/fm_ViewLineAllocationExclusionStatus.h"
#include "contracts/updatetypes/dm_ContractUpdateTypes.h"
#include "core/domain/un_DomainObjectFactory.h"
#include "shell/startup/fm_Main.h"

void RegisterContractsDomainClasses()
{
    TOrvoDomainObjectFactory::RegisterClass<IOrvoContractUpdateTypes, dm_ContractUpdateTypes::TOrvoContractUpdateTypes>();
}

void RegisterContractsForms()
{
    TfmMain::RegisterFormClass(QStringLiteral("TfmViewLineAllocationExclusionStatus"),
                               [] { return TfmBasic::Create<TfmViewLineAllocationExclusionStatus>(); });
}
