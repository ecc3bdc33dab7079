/*
 * Wraps each contract dialog in one call: create the form, give it the contract, show it modally
 * and turn the result into a refresh flag. The move and service dialogs do their work themselves
 * before closing with OK, whereas the clone dialog only gathers values and the work is done here.
 * Each form is held by a unique_ptr, so it is destroyed on return and also when a load raises.
 */
#include "un_ContractMoves.h"
#include "fm_ChangeContractService.h"
#include "fm_CloneContract.h"
#include "fm_MoveContract.h"
#include "fm_MoveZavContract.h"
#include "contracts/billingview/dm_BillingPresentation.h"
#include "contracts/contract/un_IOrvoContract.h"
#include "core/data/dm_Orvo.h"
#include "core/domain/un_DomainObjectFactory.h"
#include "core/session/un_Global.h"
#include "core/session/un_Orvo.h"
#include "platform/ui/ui_Modal.h"
#include "shell/startup/fm_Main.h"

#include <memory>

int ContractMoveContactID()
{
    // An empty std::function tests false, so the session user applies unless a function has been
    // assigned.
    return TContractMoveSeams::CurrentContactID ? TContractMoveSeams::CurrentContactID()
                                                : OrvoGlobals().SessionUserID();
}

bool MoveContractWithDialog(int ContractID)
{
    std::unique_ptr<TfmMoveContract> form(TfmBasic::Create<TfmMoveContract>());
    form->SetContractIdFrom(ContractID);
    return form->ShowModal() == ui::ModalResult::mrOk;
}

bool MoveZavContractWithDialog(int ContractID)
{
    std::unique_ptr<TfmMoveZavContract> form(TfmBasic::Create<TfmMoveZavContract>());
    form->SetContractIdFrom(ContractID);
    return form->ShowModal() == ui::ModalResult::mrOk;
}

bool CloneContractWithDialog(int ContractID)
{
    std::unique_ptr<TfmCloneContract> form(TfmBasic::Create<TfmCloneContract>());
    if (form->ShowModal() == ui::ModalResult::mrOk) {
        // The source is loaded only after OK, so cancelling costs no read of the contract.
        auto source = TOrvoDomainObjectFactory::GetInstance().Create<IOrvoContract>();
        source->Load(ContractID);
        TBillingPresentation().CloneContracts(*source, form->GetGroupingDescription(), form->GetNumberOfCopies(),
                                              form->GetFirstGroupingNumber());
    }
    return true;
}

bool ChangeContractServiceWithDialog(int ContractID)
{
    std::unique_ptr<TfmChangeContractService> form(TfmBasic::Create<TfmChangeContractService>());
    form->Load(ContractID);
    return form->ShowModal() == ui::ModalResult::mrOk;
}

void RegisterContractMoveForms()
{
    // A form made by name has no contract yet; both move forms take theirs through the
    // contractIdFrom property.
    TfmMain::RegisterFormClass(QStringLiteral("TfmMoveContract"), [] { return TfmBasic::Create<TfmMoveContract>(); });
    TfmMain::RegisterFormClass(QStringLiteral("TfmMoveZavContract"), [] { return TfmBasic::Create<TfmMoveZavContract>(); });
    TfmMain::RegisterFormClass(QStringLiteral("TfmCloneContract"), [] { return TfmBasic::Create<TfmCloneContract>(); });
    TfmMain::RegisterFormClass(QStringLiteral("TfmChangeContractService"), [] { return TfmBasic::Create<TfmChangeContractService>(); });
}
