#include "un_ContractFormEntry.h"
#include "core/data/dm_Data.h"
#include "core/data/un_DataInterface.h"
#include "platform/ui/ui_Modal.h"

bool EditContractInForm(int ContractID)
{
    std::unique_ptr<TfmContract> form(TfmBasic::Create<TfmContract>());
    form->DataModule()->SetDataMode(TUpdateKind::ukModify);
    form->SetID(ContractID);
    return form->ShowModal() == ui::ModalResult::mrOk;
}

bool AddContractInForm(int CustID, int EntityID, int OutServiceID)
{
    std::unique_ptr<TfmContract> form(TfmBasic::Create<TfmContract>());
    form->DataModule()->SetDataMode(TUpdateKind::ukInsert);
    form->SetCustomerID(CustID);
    if (EntityID != -1)
        form->SetEntityID(EntityID);
    form->SetOutServiceID(OutServiceID);
    return form->ShowModal() == ui::ModalResult::mrOk;
}

std::unique_ptr<TfmContract> LoadContractFormForClone(int ContractID)
{
    std::unique_ptr<TfmContract> form(TfmBasic::Create<TfmContract>());
    form->DataModule()->SetDataMode(TUpdateKind::ukModify);
    form->SetID(ContractID);
    form->Load(ContractID);
    return form;
}
