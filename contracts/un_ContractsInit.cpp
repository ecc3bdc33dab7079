#include "un_ContractsInit.h"
#include "contracts/exclusions/fm_ViewLineAllocationExclusionStatus.h"
#include "shell/startup/fm_Main.h"

void RegisterContractsDomainClasses()
{
}

void RegisterContractsForms()
{
    TfmMain::RegisterFormClass(QStringLiteral("TfmViewLineAllocationExclusionStatus"),
                               [] { return TfmBasic::Create<TfmViewLineAllocationExclusionStatus>(); });
}
