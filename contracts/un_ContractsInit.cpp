/*
 * Connects the contract and line subsystem to the rest of the application at start-up. Interfaces
 * are bound to their implementing classes in the domain object factory, forms are registered with
 * the main window under their class names, and static hooks of the company, service, inventory and
 * customer forms are filled with functions that work on lines and contracts. Nothing is opened or
 * loaded while registering; the work happens when a hook or factory is later called. Several hooks
 * create domain objects through the factory, so RegisterContractsDomainClasses must have run
 * before such a hook is used, though not before it is installed.
 */
#include "un_ContractsInit.h"
#include "contracts/allocations/fm_CellularLineAllocation.h"
#include "contracts/billingframe/fr_BillingPresentation.h"
#include "contracts/billingview/dm_BillingPresentation.h"
#include "contracts/bulksim/fm_LineAllocationsToContracts.h"
#include "contracts/contract/un_OrvoContract.h"
#include "contracts/contractform/fm_Contract.h"
#include "contracts/contractform/un_ContractFormEntry.h"
#include "contracts/expirysearch/fr_ContractExpireSearch.h"
#include "contracts/cug/fr_CustCUG.h"
#include "contracts/exclusions/fm_ViewLineAllocationExclusionStatus.h"
#include "contracts/futurestatuses/fm_ImportLineFutureStatus.h"
#include "contracts/futurestatuses/fm_LineFutureStatuses.h"
#include "contracts/linesearch/fm_ViewLines.h"
#include "contracts/lineform/fm_Line.h"
#include "contracts/moves/un_ContractMoves.h"
#include "contracts/thresholds/fm_LineAllocationThreshold.h"
#include "contracts/lines/dm_Lines.h"
#include "contracts/lines/un_OrvoLine.h"
#include "contracts/lines/un_OrvoLineTariffType.h"
#include "contracts/updatetypes/dm_ContractUpdateTypes.h"
#include "contracts/updatetypes/fm_ViewContractUpdateTypes.h"
#include "contracts/updatetypes/fr_OutServiceAllowChangeContractTo.h"
#include "contracts/updatetypes/fr_OutServiceExcludedContractUpdateTypes.h"
#include "contracts/allocations/fm_InventoryAllocation.h"
#include "inventory/itemform/fm_Inventory.h"
#include "inventory/itemform/un_InventoryFormSeams.h"
#include "inventory/itemlist/fm_ViewInventories.h"
#include "catalogue/services/un_IOrvoService.h"
#include "catalogue/services/un_ServiceFormSeams.h"
#include "parties/companyform/un_CompanyFormSeams.h"
#include "core/domain/un_DomainObjectFactory.h"
#include "platform/ui/ui_Modal.h"
#include "shell/startup/fm_Main.h"

#include <memory>

// Each line binds an interface to the class the factory makes for it. Code elsewhere asks for the
// interface only, as the line hooks below do with Create<IOrvoLine>(), so an implementation can be
// replaced by editing its line here.
void RegisterContractsDomainClasses()
{
    TOrvoDomainObjectFactory::RegisterClass<IOrvoContractUpdateTypes, dm_ContractUpdateTypes::TOrvoContractUpdateTypes>();
    TOrvoDomainObjectFactory::RegisterClass<IOrvoLineTariffType, TOrvoLineTariffType>();
    TOrvoDomainObjectFactory::RegisterClass<IOrvoLine, TOrvoLine>();
    TOrvoDomainObjectFactory::RegisterClass<ILineFutureStatus, TOrvoLineFutureStatus>();
    TOrvoDomainObjectFactory::RegisterClass<IOrvoContract, TOrvoContract>();
}

// The line form is built up front only to learn whether the line carries items, and it is shown
// only on request. An empty list returns true without a question. With items, declining to look
// also returns true; answering Yes opens the form, and only then can the second question return
// false. So No gives true, Yes then Yes gives true, and Yes then No gives false.
bool ConfirmLineWithItems(int LineID)
{
    std::unique_ptr<TfmLine> line(TfmBasic::Create<TfmLine>());
    line->PrepareInMode(TUpdateKind::ukModify, LineID);
    line->DoDataModeAction();
    // The order of the test matters: || stops at an empty list, so the warning appears only for a
    // line with items. Any answer other than Yes, closing the box included, counts as not wanting
    // to look.
    if (line->GetAssociatedStockList().IsEmpty()
        || ui::MessageDlg(QStringLiteral("The line that you have chosen already has\r\nassociated sims. Do you want to view the details?"),
                          ui::MsgDlgType::mtWarning, ui::mbYesNo)
               != ui::ModalResult::mrYes)
        return true;
    // The tab has to be chosen first, because ShowModal does not return until the form is closed.
    // Its result is ignored: the question afterwards decides.
    line->SelectInventoryItemsTab();
    line->ShowModal();
    return ui::MessageDlg(QStringLiteral("Continue with the changes?"), ui::MsgDlgType::mtConfirmation, ui::mbYesNo)
           == ui::ModalResult::mrYes;
}

// The hooks are static members, so one assignment serves every instance of the form concerned, and
// assigning again replaces the earlier function. The lambdas capture nothing and so cannot outlive
// anything they refer to.
void RegisterContractsForms()
{
    RegisterContractsBenchClasses();
    // Opened by the billing presentation's contract commands by class name or entry point.
    RegisterContractMoveForms();
    // The contract form, opened by the billing presentation and the expiry search by class name too.
    TfmMain::RegisterFormClass(QStringLiteral("TfmContract"), [] { return TfmBasic::Create<TfmContract>(); });
    // The lambda's return type is spelled out so that it yields the base pointer TfrCustInfo
    // rather than the concrete frame.
    TCustWorkbenchFrames::Register(CustTabNames::BillingPresentation,
                                   [](QWidget* Parent) -> TfrCustInfo* { return TfrBasic::Create<TfrBillingPresentation>(Parent); });
    TfrContractExpireSearch::EditContractHook = &EditContractInForm;
    // The text is the key by which the form is asked for, so it has to match the opener's text
    // exactly; the compiler cannot check it.
    TfmMain::RegisterFormClass(QStringLiteral("TfmViewLineAllocationExclusionStatus"),
                               [] { return TfmBasic::Create<TfmViewLineAllocationExclusionStatus>(); });
    TfmMain::RegisterFormClass(QStringLiteral("TfmViewLineFutureStatuses"), [] { return TfmBasic::Create<TfmViewLineFutureStatuses>(); });
    TfmMain::RegisterFormClass(QStringLiteral("TfmImportLineFutureStatus"), [] { return TfmBasic::Create<TfmImportLineFutureStatus>(); });
    TfmMain::RegisterFormClass(QStringLiteral("TfmViewContractUpdateTypes"), [] { return TfmBasic::Create<TfmViewContractUpdateTypes>(); });
    TfmMain::RegisterFormClass(QStringLiteral("TfmViewLines"), [] { return TfmBasic::Create<TfmViewLines>(); });
    // Opened by the billing presentation's "Edit Threshold" by class name.
    TfmMain::RegisterFormClass(QStringLiteral("TfmLineAllocationThresshold"),
                               [] { return TfmBasic::Create<TfmLineAllocationThresshold>(); });
    // Opened by the billing presentation's "Allocate Lines" by class name.
    TfmMain::RegisterFormClass(QStringLiteral("TfmLineAllocationsToContracts"),
                               [] { return TfmBasic::Create<TfmLineAllocationsToContracts>(); });
    // The company form's billing reminders are sent from one of the lines.
    TCompanyFormSeams::LineNoAndService = [](int LineID, QString& LineNo, QString& Service) {
        // The line is loaded first because its service ID is the key for the second load. The
        // class behind IOrvoServiceLite is not among those bound in
        // RegisterContractsDomainClasses, so this hook also depends on that binding being made
        // elsewhere.
        auto line = TOrvoDomainObjectFactory::GetInstance().Create<IOrvoLine>();
        line->Load(LineID);
        auto service = TOrvoDomainObjectFactory::GetInstance().Create<IOrvoServiceLite>();
        service->Load(line->GetServiceID());
        LineNo = line->GetLineNo();
        Service = service->GetDescription();
    };
    TCompanyFormSeams::PickReminderLine = [](int& LineID, QString& LineNo, QString& Service) {
        // Unlike the inventory hook below, this one does not allow lines that are not active. The
        // options are set before ShowModal, and the picker stays alive after closing so that its
        // selection can still be read.
        std::unique_ptr<TfmViewLines> lines(TfmBasic::Create<TfmViewLines>());
        lines->SetAllowAssigned(true);
        lines->SetAllowNonActive(false);
        if (lines->ShowModal() != ui::ModalResult::mrOk)
            return false;
        // Cancelling the picker or backing out here leaves LineID, LineNo and Service untouched,
        // since they are written only after both checks.
        if (!ConfirmLineWithItems(lines->GetSelectedID()))
            return false;
        LineID = lines->GetSelectedID();
        LineNo = lines->GetSelectedText();
        Service = lines->GetSelectedService();
        return true;
    };
    // The service form's frames of excluded update types and allowed changes of service.
    TServiceFormSeams::ExcludedUpdateTypesFrame = [](QWidget* Parent) -> IServiceExcludedUpdateTypesFrame* {
        // The frame is returned as a raw pointer with Parent passed on, whereas the dialogs in
        // these hooks are held by unique_ptr and destroyed when the hook ends.
        return TfrBasic::Create<TfrOutServiceExcludedContractUpdateTypes>(Parent);
    };
    TServiceFormSeams::AllowChangeContractToFrame = [](QWidget* Parent) -> IServiceAllowChangeFrame* {
        return TfrBasic::Create<TfrOutServiceAllowChangeContractTo>(Parent);
    };
    // The inventory allocation's item button: the item form, or the picker of the customer's free items.
    TfmInventoryAllocation::ShowItem = [](int InventoryID) { OpenInventoryItemForm(InventoryID); };
    TfmInventoryAllocation::PickItem = &PickAllocatableInventoryItem;
    // The item form's line: lines that items of its stock type can be tied to.
    TInventoryFormSeams::PickLine = [](int StockID, int& LineID, QString& LineText) {
        std::unique_ptr<TfmViewLines> lines(TfmBasic::Create<TfmViewLines>());
        lines->SetFilterAssociableStockID(StockID);
        lines->SetAllowAssigned(true);
        lines->SetAllowNonActive(true);
        lines->SetAllowChangeService(false);
        lines->SetFilterOutServiceID(-1);
        if (lines->ShowModal() != ui::ModalResult::mrOk)
            return false;
        // A line that already carries items: the user may look at them and back out.
        std::unique_ptr<TfmLine> line(TfmBasic::Create<TfmLine>());
        line->PrepareInMode(TUpdateKind::ukModify, lines->GetSelectedID());
        if (!line->GetAssociatedStockList().IsEmpty()
            && ui::MessageDlg(QStringLiteral("The line that you have chosen already has\r\nassociated sims. Do you want to view the details?"),
                              ui::MsgDlgType::mtWarning, ui::mbYesNo)
                   == ui::ModalResult::mrYes) {
            line->SelectInventoryItemsTab();
            line->ShowModal();
            if (ui::MessageDlg(QStringLiteral("Continue with the changes?"), ui::MsgDlgType::mtConfirmation, ui::mbYesNo)
                != ui::ModalResult::mrYes)
                return false;
        }
        // The outputs are written only on the accepting path, so a caller that gets false keeps
        // its old values. The text joins service and line with a space: "Mobile" and "0123" give
        // "Mobile 0123".
        LineID = lines->GetSelectedID();
        LineText = lines->GetSelectedService() + QLatin1Char(' ') + lines->GetSelectedText();
        return true;
    };
    // The item form's hunt-group cancellation block: the line's record.
    TInventoryFormSeams::LoadHuntGroupCancel = [](int LineID, int& StatusID, QString& RefNo) {
        // A line without a cancellation record gives a null pointer; the hook then returns false
        // and leaves StatusID and RefNo as they were.
        const IOrvoHuntGroupCancelPtr cancel = TOrvoLines().GetLineHuntGroupCancel(LineID);
        if (!cancel)
            return false;
        StatusID = cancel->GetStatusID();
        RefNo = cancel->GetRefNo();
        return true;
    };
    TInventoryFormSeams::SaveHuntGroupCancel = [](int LineID, int StatusID, const QString& RefNo) {
        auto line = TOrvoDomainObjectFactory::GetInstance().Create<IOrvoLine>();
        line->Load(LineID);
        // The save below receives only the line, so the new values reach it through the
        // cancellation object the line holds. If the line has none, nothing is created or saved.
        const IOrvoHuntGroupCancelPtr cancel = line->GetOrvoHuntGroupCancel();
        if (!cancel)
            return;
        cancel->SetStatusID(StatusID);
        cancel->SetRefNo(RefNo);
        TOrvoLines().SaveHuntGroupCancel(*line);
    };
    // The cellular dialog's internal transfer: the customer's groupings of the
    // service with their active, signed contracts of any service.
    TfmCellularLineAllocation::TransferContracts = [](int OutServiceID, int CustID) {
        // The result holds copies of the IDs and descriptions, because the node lists it is read
        // from are locals that are gone once the hook returns.
        std::vector<TfmCellularLineAllocation::TTransferGrouping> result;
        TServiceNode service;
        service.SetCustID(CustID);
        service.SetServiceID(OutServiceID);
        TBillingPresentation bp;
        TGroupingNodeList groupings;
        bp.LoadGroupings(CustID, service, groupings, false);
        for (int g = 0; g < groupings.Count(); ++g) {
            TGroupingNode& grouping = *groupings.Get(g);
            TfmCellularLineAllocation::TTransferGrouping row{grouping.GetDescription(), {}};
            // A fresh list for each grouping keeps contracts from running over into the next row.
            // A grouping without contracts still gets a row: two groupings with 2 and 0 contracts
            // give two rows, the second with an empty list.
            TContractNodeList contracts;
            bp.LoadContracts(grouping, true, contracts, -1);
            for (int c = 0; c < contracts.Count(); ++c)
                row.Contracts.push_back({contracts.Get(c)->GetID(), contracts.Get(c)->GetDescription(),
                                         contracts.Get(c)->GetMasterTariffDescription()});
            result.push_back(std::move(row));
        }
        return result;
    };
    // The customer form's "CUG" page.
    TCustomerFormSeams::CugFrameClass = [](QWidget* Parent) -> ICustCugFrame* { return TfrBasic::Create<TfrCustCUG>(Parent); };
}
