#include "un_ContractFormEntry.h"
#include "core/data/dm_Data.h"
#include "core/data/un_DataInterface.h"
#include "platform/ui/ui_Modal.h"

bool EditContractInForm(int ContractID)
{
    std::unique_ptr<TfmContract> form(TfmBasic::Create<TfmContract>());
    return form->ShowInMode(TUpdateKind::ukModify, ContractID);
}

bool AddContractInForm(int CustID, int EntityID, int OutServiceID)
{
    std::unique_ptr<TfmContract> form(TfmBasic::Create<TfmContract>());
    return form->ShowInMode(TUpdateKind::ukInsert, -1, [&form, CustID, EntityID, OutServiceID] {
        form->SetCustomerID(CustID);
        if (EntityID != -1)
            form->SetEntityID(EntityID);
        form->SetOutServiceID(OutServiceID);
    });
}

std::unique_ptr<TfmContract> LoadContractFormForClone(int ContractID)
{
    std::unique_ptr<TfmContract> form(TfmBasic::Create<TfmContract>());
    form->PrepareInMode(TUpdateKind::ukModify, ContractID);
    form->Load(ContractID);
    return form;
}
