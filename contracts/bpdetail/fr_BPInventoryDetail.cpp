/*
 * Lists an inventory item's transactions in one read-only grid. GetDetailFrame hands the item to
 * SetInventoryNode, and Redraw builds one row per transaction. The add and edit commands work on
 * the item itself, whatever row is selected, so a double-click or Enter edits the item and not the
 * transaction.
 */
#include "fr_BPInventoryDetail.h"
#include "shell/base/un_SecureAction.h"
#include "contracts/billingview/un_BillingPresentationNodes.h"

#include <QVBoxLayout>

TfrBPDetail* TInventoryNode::GetDetailFrame()
{
    auto& frame = TfrBPDetail::Instance<TfrBPInventoryDetail>();
    frame.SetInventoryNode(this);
    return &frame;
}

TfrBPInventoryDetail::TfrBPInventoryDetail(QWidget* AOwner) : TfrBPDetail(AOwner)
{
    setObjectName(QStringLiteral("frBPInventoryDetail"));
    elxtInventoryTrans = NewGrid(this, "elxtInventoryTrans",
                                 {"Transaction No.", "Allocated By", "Source Acct.", "Dest. Acct.", "In Transit?", "Description",
                                  "Timestamped"},
                                 puTreeView);
    elxtInventoryTrans->SetFixedColumns(1);
    elxtInventoryTrans->OnDblClick = [this](ui::GridRow*, int) { TfrBasic::ExecuteAction(actEdit); };
    OnEnter(elxtInventoryTrans, [this] { TfrBasic::ExecuteAction(actEdit); });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(elxtInventoryTrans);
    UpdateActions();
}

// The same item is not read again; call Redraw when its transactions have changed.
void TfrBPInventoryDetail::SetInventoryNode(TInventoryNode* Value)
{
    if (Value == FInventoryNode)
        return;
    FInventoryNode = Value;
    Redraw();
}

const TBillingPresentationNode* TfrBPInventoryDetail::ShownNode() const { return FInventoryNode; }
TBillingPresentationNode* TfrBPInventoryDetail::GetEditNode() { return FInventoryNode; }
TBillingPresentationNode* TfrBPInventoryDetail::GetAddToNode() { return FInventoryNode; }

// The pointer is dropped first, so Redraw reads nothing from the old item and ends with an empty
// grid and both commands disabled.
void TfrBPInventoryDetail::Clear()
{
    FInventoryNode = nullptr;
    Redraw();
    TfrBPDetail::Clear();
}

void TfrBPInventoryDetail::Redraw()
{
    elxtInventoryTrans->DoWithinUpdate([this] {
        elxtInventoryTrans->Clear();
        if (!FInventoryNode)
            return;
        for (int i = 0; i < FInventoryNode->GetInventoryTranCount(); ++i) {
            TInventoryTranNode* tran = FInventoryNode->GetInventoryTran(i);
            ui::GridRow* row = elxtInventoryTrans->AddRow();
            // Cell numbers follow the captions given in the constructor: 0 is the transaction
            // number, 6 the timestamp.
            row->SetCellText(0, tran->GetTransactionNo());
            row->SetCellText(1, tran->AllocatedBy().Text());
            row->SetCellText(2, tran->GetSourceAcctName());
            row->SetCellText(3, tran->GetDestAcctName());
            row->SetCellText(4, tran->GetInTransit() ? QStringLiteral("Yes") : QStringLiteral("No"));
            row->SetCellText(5, tran->GetDescription());
            row->SetCellText(6, tran->GetTimestamped()->GetAsString());
            // Cast to the base because NodeOf reads the pointer back as that type, and the two
            // have to match.
            row->SetDataPointer(static_cast<TBillingPresentationNode*>(tran));
        }
    });
    UpdateActions();
}
