/*
 * Adapts the lease frame to inventory by overriding its factory methods, column captions and row
 * filling. CreateContractLeaseList decides the element type, and ShowContractLeases casts each
 * lease back to that type without a check, so the two must change together. The dialog gets the
 * customer ID from the frame before it is handed over.
 */
#include "fr_InventoryAllocations.h"
#include "fm_InventoryAllocation.h"
#include "contracts/leases/un_InventoryAllocation.h"
#include "shell/base/fm_Basic.h"

#include <QHeaderView>
#include <QTreeWidget>

TfrInventoryAllocations::TfrInventoryAllocations(QWidget* AOwner) : TfrContractLeases(AOwner)
{
    setObjectName(QStringLiteral("frInventoryAllocations"));
    lvContractLeases->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
}

QStringList TfrInventoryAllocations::GetColumnCaptions() const
{
    QStringList columns = TfrContractLeases::GetColumnCaptions();
    columns.prepend(QStringLiteral("Serial No."));
    return columns;
}

std::unique_ptr<TOrvoContractLeaseList> TfrInventoryAllocations::CreateContractLeaseList()
{
    return std::make_unique<TOrvoInventoryAllocationList>();
}

std::unique_ptr<TfmContractLease> TfrInventoryAllocations::CreateContractLeaseForm(const TOrvoContractLease*)
{
    std::unique_ptr<TfmContractLease> form(TfmBasic::Create<TfmInventoryAllocation>());
    form->SetCustID(GetCustID());
    return form;
}

void TfrInventoryAllocations::ShowContractLeases()
{
    lvContractLeases->setUpdatesEnabled(false);
    lvContractLeases->clear();
    if (TOrvoContractLeaseList* leases = GetContractLeases()) {
        for (int i = 0; i < leases->Count(); ++i) {
            auto& allocation = static_cast<TOrvoInventoryAllocation&>(*leases->GetLease(i));
            // The serial number goes first so that it falls under the column GetColumnCaptions
            // prepends, and AddLeaseRow stores the lease itself with the row.
            AddLeaseRow(allocation, QStringList{allocation.GetSerialNo(), allocation.GetDescription()} + LeaseTexts(allocation));
        }
    }
    lvContractLeases->setUpdatesEnabled(true);
    UpdateActions();
}
