/*
 * Adds the choice of a line to the lease dialog and holds the line's ID and number in lebLineNo
 * between loading and saving. SetOutServiceID finds out whether the service numbers its lines
 * itself, which decides whether the field is shown and whether a line is required. ViewLines fills
 * the field from the picker, SaveToContractLease copies it to the allocation, and
 * ValidateContractLease applies the rules.
 */
#include "fm_LineAllocation.h"
#include "catalogue/services/un_OrvoServices.h"
#include "contracts/lineform/fm_Line.h"
#include "contracts/linesearch/fm_ViewLines.h"
#include "core/domain/un_Exceptions.h"
#include "platform/ui/ui_Layout.h"
#include "platform/ui/ui_Modal.h"
#include "shell/base/un_SecureAction.h"
#include "shell/frames/kvxLabelEditButton_X.h"

#include <QLineEdit>

namespace {

// The FST services: a new allocation needs a line with a trigger number.
bool IsFstService(int OutServiceID) { return OutServiceID == 213 || OutServiceID == 214; }

} // namespace

TfmLineAllocation::TfmLineAllocation(QWidget* AOwner) : TfmContractLease(AOwner)
{
    setObjectName(QStringLiteral("fmLineAllocation"));
    setWindowTitle(QStringLiteral("Line Allocation"));
    actViewLines = NewSecureAction(ActionList1, "actViewLines", QStringLiteral("..."), {}, [this] { ViewLines(); });
    using namespace ui::layout;
    Form{{Widget{&lebLineNo, "lebLineNo"}.Setup([this](TkvxLabelEditButtonXID& Box) {
        Box.LabelControl().SetCaption(QStringLiteral("Line No.: "));
        Box.SetAction(actViewLines);
    })}}
        .AddTo(MainLayout(), 0);
    lebLineNo->Edit()->setReadOnly(true);
    // Closing without OK leaves the allocation as unchanged.
    actCancel->AppendToExecute([this] { WorkingLease().SetIsModified(false); });
}

std::unique_ptr<TOrvoContractLease> TfmLineAllocation::CreateContractLease() const
{
    return std::make_unique<TOrvoLineAllocation>();
}

void TfmLineAllocation::LoadFromContractLease(TOrvoContractLease& Lease)
{
    TfmContractLease::LoadFromContractLease(Lease);
    auto& allocation = static_cast<TOrvoLineAllocation&>(Lease);
    lebLineNo->SetID(allocation.GetLineID());
    lebLineNo->EditControl().SetText(allocation.GetLineNo());
}

void TfmLineAllocation::SaveToContractLease(TOrvoContractLease& Lease)
{
    TfmContractLease::SaveToContractLease(Lease);
    auto& allocation = static_cast<TOrvoLineAllocation&>(Lease);
    allocation.SetLineID(lebLineNo->GetID());
    allocation.SetLineNo(lebLineNo->EditControl().GetText());
}

// A new allocation (ID -1) on an automatically numbering service hides the field, while a saved
// one, say ID 57, shows it disabled. Without automatic numbering, or with FIgnoreAutoLineNo, it is
// shown and enabled. The setter of that flag just stores it, so it has to be called before this
// method, and the allocation has to be in place too, since its ID is read here.
void TfmLineAllocation::SetOutServiceID(int Value)
{
    TfmContractLease::SetOutServiceID(Value);
    TOrvoLineAllocation& allocation = WorkingAllocation();
    allocation.SetIsAutoLineNo(Value > 0 && TOrvoServices::IsAutoLineNoService(Value));
    const bool automatic = allocation.GetIsAutoLineNo() && !FIgnoreAutoLineNo;
    lebLineNo->setEnabled(!automatic);
    lebLineNo->setVisible(!(automatic && allocation.GetID() == -1));
}

void TfmLineAllocation::ValidateContractLease(TOrvoContractLease& Lease)
{
    TfmContractLease::ValidateContractLease(Lease);
    auto& allocation = static_cast<TOrvoLineAllocation&>(Lease);
    // An automatically numbered allocation passes without a line.
    if (!allocation.GetIsAutoLineNo() && lebLineNo->GetID() < 1)
        throw EOrvoException(QStringLiteral("A line must be selected."));
    // Saved allocations are exempt, and a trigger number of blanks counts as missing.
    if (IsFstService(GetOutServiceID()) && allocation.GetID() <= 0 && allocation.GetTriggerNo().trimmed().isEmpty())
        throw EOrvoException(QStringLiteral("A line without a Trigger Number may NOT be allocated to an FST contract."));
}

void TfmLineAllocation::ViewLines()
{
    // A saved allocation keeps its line and opens it for editing; the picker below is for new
    // ones.
    if (WorkingLease().GetID() > 0) {
        std::unique_ptr<TfmLine> line(TfmBasic::Create<TfmLine>());
        line->ShowInMode(TUpdateKind::ukModify, WorkingAllocation().GetLineID());
        return;
    }
    std::unique_ptr<TfmViewLines> picker(TfmBasic::Create<TfmViewLines>());
    picker->SetSelectionMustBeUnallocated(true);
    picker->SetFilterOutServiceID(GetOutServiceID());
    picker->SetFilterOUTTariffTypeId(GetOutTariffTypeID());
    picker->SetAllowAssigned(false);
    picker->SetAllowNonActive(false);
    if (picker->ShowModal() != ui::ModalResult::mrOk)
        return;
    lebLineNo->SetID(picker->GetSelectedID());
    lebLineNo->EditControl().SetText(picker->GetSelectedText());
    // No control holds the trigger number for SaveToContractLease to read, so it goes straight to
    // the working allocation, while the line's ID and number wait in the field.
    WorkingAllocation().SetTriggerNo(picker->GetSelectedTriggerNo());
}
