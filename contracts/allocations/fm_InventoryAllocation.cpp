/*
 * Lets the user choose the inventory item of a lease and carries its ID and serial number between
 * the control and the allocation. For a new allocation the choice comes from the PickItem hook and
 * stays in lebInventory until SaveToContractLease copies it over. ValidateContractLease tests the
 * lease, not the control, so it relies on that copy. A saved allocation keeps its item, and the
 * button passes its ID to ShowItem.
 */
#include "fm_InventoryAllocation.h"
#include "core/domain/un_Exceptions.h"
#include "platform/ui/ui_Layout.h"
#include "shell/base/un_SecureAction.h"
#include "shell/frames/kvxLabelEditButton_X.h"

#include <QLabel>
#include <QLineEdit>

TfmInventoryAllocation::TfmInventoryAllocation(QWidget* AOwner) : TfmContractLease(AOwner)
{
    setObjectName(QStringLiteral("fmInventoryAllocation"));
    setWindowTitle(QStringLiteral("Inventory Allocation"));
    actViewInventories =
        NewSecureAction(ActionList1, "actViewInventories", QStringLiteral("..."), {}, [this] { ViewInventories(); });
    using namespace ui::layout;
    Column{Widget{&lebInventory, "lebInventory"}.Setup([this](TkvxLabelEditButtonXID& Box) {
               Box.LabelControl().SetCaption(QStringLiteral("Inventory: "));
               Box.SetAction(actViewInventories);
           }),
           Label{&lblNote, "lblNote", "Only allocatable but currently unallocated items will be available for selection."}}
        .AddTo(MainLayout(), 0);
    // The text is not typed, so it cannot drift from the item ID that is set beside it.
    lebInventory->Edit()->setReadOnly(true);
    // Starts without a customer; the caller sets the real one later.
    SetCustID(-1);
}

std::unique_ptr<TOrvoContractLease> TfmInventoryAllocation::CreateContractLease() const
{
    return std::make_unique<TOrvoInventoryAllocation>();
}

// An ID of 0 or less counts as new and shows the note about selection. lblNote is null until the
// layout is built, hence the test.
void TfmInventoryAllocation::SetID(int Value)
{
    TfmContractLease::SetID(Value);
    if (lblNote)
        lblNote->setVisible(Value <= 0);
}

void TfmInventoryAllocation::LoadFromContractLease(TOrvoContractLease& Lease)
{
    TfmContractLease::LoadFromContractLease(Lease);
    auto& allocation = static_cast<TOrvoInventoryAllocation&>(Lease);
    lebInventory->SetID(allocation.GetInventoryID());
    lebInventory->EditControl().SetText(allocation.GetSerialNo());
}

void TfmInventoryAllocation::SaveToContractLease(TOrvoContractLease& Lease)
{
    TfmContractLease::SaveToContractLease(Lease);
    auto& allocation = static_cast<TOrvoInventoryAllocation&>(Lease);
    allocation.SetInventoryID(lebInventory->GetID());
    allocation.SetSerialNo(lebInventory->EditControl().GetText());
}

void TfmInventoryAllocation::ValidateContractLease(TOrvoContractLease& Lease)
{
    TfmContractLease::ValidateContractLease(Lease);
    if (static_cast<TOrvoInventoryAllocation&>(Lease).GetInventoryID() <= 0)
        throw EOrvoException(QStringLiteral("An inventory item must be selected."));
}

void TfmInventoryAllocation::ViewInventories()
{
    if (WorkingLease().GetID() > 0) {
        if (ShowItem)
            ShowItem(static_cast<TOrvoInventoryAllocation&>(WorkingLease()).GetInventoryID());
        return;
    }
    int id = -1;
    QString serialNo;
    // The picked values are used just when the picker reports OK, so cancelling keeps the previous
    // item.
    if (PickItem && PickItem(GetCustID(), id, serialNo)) {
        lebInventory->SetID(id);
        lebInventory->EditControl().SetText(serialNo);
    }
}
