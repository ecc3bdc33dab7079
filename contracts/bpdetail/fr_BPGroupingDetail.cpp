/*
 * Shows a grouping's contracts and inventory in two grids and runs the commands on their selected
 * rows. SetGroupingNode stores the node and Redraw refills both grids from it; later selection and
 * focus changes lead to UpdateActions, which sets the commands by what is selected. The base add
 * and edit work on contracts, while the inventory commands find their items through SelectedItem
 * or SelectedNodes. Changes are not patched into the rows: an edit or dialog that succeeds
 * rebuilds the main frame or its tree, and the write-off list is handed a refresh action to run
 * later.
 */
#include "fr_BPGroupingDetail.h"
#include "contracts/billingview/un_BillingPresentationNodes.h"
#include "inventory/cart/fm_InventoryCart.h"
#include "inventory/transfers/fm_InventoryTran.h"
#include "shell/base/fm_Basic.h"
#include "shell/base/un_SecureAction.h"

#include <QGroupBox>
#include <QMenu>
#include <QSplitter>
#include <QVBoxLayout>

// Every grouping gets the same frame, re-pointed at it, so a caller must not keep the result as
// the view of one particular grouping.
TfrBPDetail* TGroupingNode::GetDetailFrame()
{
    auto& frame = TfrBPDetail::Instance<TfrBPGroupingDetail>();
    frame.SetGroupingNode(this);
    return &frame;
}

TfrBPGroupingDetail::TfrBPGroupingDetail(QWidget* AOwner) : TfrBPDetail(AOwner)
{
    setObjectName(QStringLiteral("frBPGroupingDetail"));
    secaEditInventory = TfmBasic::NewSecureAction(this, "secaEditInventory", QStringLiteral("Edit Inventory"), {}, -1,
                                                  [this] { EditInventory(); });
    secaMoveInventory = TfmBasic::NewSecureAction(this, "secaMoveInventory", QStringLiteral("&Move Inventory"), {},
                                                  MoveInventorySecurityID, [this] { MoveInventory(); });
    secaAddToWriteOffList = TfmBasic::NewSecureAction(this, "secaAddToWriteOffList", QStringLiteral("Add to \"Write Off\" list"),
                                                      {}, WriteOffSecurityID, [this] { AddToWriteOffList(); });
    secaAddToWriteOffList->setIcon(
        ilBillingPresentation.Icon(ResourceHelper::AddImageListFromIconResources(ilBillingPresentation, QStringLiteral("GarbageTruck"))));
    secaSimReplace = TfmBasic::NewSecureAction(this, "secaSimReplace", QStringLiteral("SIM Replace"), {}, SimChangeSecurityID,
                                               [this] { SimReplace(); });
    secaSimSwop = TfmBasic::NewSecureAction(this, "secaSimSwop", QStringLiteral("SIM Swop"), {}, SimChangeSecurityID,
                                            [this] { SimSwop(); });

    eltContracts = NewGrid(this, "eltContracts",
                           {"Master Tariff", "Status", "Reference No", "Last Modified", "Last Modified By", "Future Cancellation Date"},
                           puTreeView);
    eltContracts->SetMultiSelect(true);
    eltContracts->OnDblClick = [this](ui::GridRow*, int) { TfrBasic::ExecuteAction(actEdit); };

    // Parented to the frame because NewGrid's popup handler finds the frame to update through the
    // menu's parent.
    puInventory = new QMenu(this);
    puInventory->setObjectName(QStringLiteral("puInventory"));
    puInventory->addActions({actEdit, secaMoveInventory, secaAddToWriteOffList, secaSimReplace, secaSimSwop});
    puInventory->addSeparator();
    eltInventory = NewGrid(this, "eltInventory", InventoryColumns(), puInventory);
    eltInventory->SetMultiSelect(true);
    // actEdit would edit the selected contract, so this grid runs its own edit command.
    eltInventory->OnDblClick = [this](ui::GridRow*, int) { TfrBasic::ExecuteAction(secaEditInventory); };
    OnEnter(eltInventory, [this] { TfrBasic::ExecuteAction(secaEditInventory); });
    for (ui::GridTreeControl* grid : {eltContracts, eltInventory}) {
        grid->OnSelectionChanged = [this] { UpdateActions(); };
        BPRegroupDrag::EnableDrag(grid);
    }

    splitter = new QSplitter(Qt::Vertical, this);
    splitter->setObjectName(QStringLiteral("splitter"));
    gbxContracts = NewBox(splitter, "gbxContracts", QStringLiteral("Contracts"), eltContracts);
    gbxInventory = NewBox(splitter, "gbxInventory", QStringLiteral("Inventory"), eltInventory);
    splitter->addWidget(gbxContracts);
    splitter->addWidget(gbxInventory);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(splitter);
    // Has to wait until both grids and all the actions exist, as it reads the selections and sets
    // the actions.
    UpdateActions();
}

// Returns early for the node already shown, so changed contents need a direct Redraw. It also
// means a freed node must have been cleared first: a new one at the same address would pass for
// it.
void TfrBPGroupingDetail::SetGroupingNode(TGroupingNode* Value)
{
    if (Value == FGroupingNode)
        return;
    FGroupingNode = Value;
    Redraw();
}

const TBillingPresentationNode* TfrBPGroupingDetail::ShownNode() const { return FGroupingNode; }

// The pointer goes first, so that Redraw only empties the grids, and any selection change this
// sets off finds no node and leaves the old rows' pointers alone.
void TfrBPGroupingDetail::Clear()
{
    FGroupingNode = nullptr;
    Redraw();
    TfrBPDetail::Clear();
}

void TfrBPGroupingDetail::Redraw()
{
    eltContracts->DoWithinUpdate([this] {
        eltContracts->Clear();
        // Leaves the lambda only; the inventory grid below is still emptied.
        if (!FGroupingNode)
            return;
        for (int i = 0; i < FGroupingNode->GetContractCount(); ++i) {
            AddContractRow(*eltContracts, *FGroupingNode->GetContract(i));
        }
    });
    eltInventory->DoWithinUpdate([this] {
        eltInventory->Clear();
        if (FGroupingNode)
            for (int i = 0; i < FGroupingNode->GetInventoryCount(); ++i)
                AddInventoryRow(*eltInventory, *FGroupingNode->GetInventory(i));
    });
    UpdateActions();
}

// Needs no focus, unlike adding: the selected contract stays editable while the inventory grid has
// the focus.
TBillingPresentationNode* TfrBPGroupingDetail::GetEditNode()
{
    return FGroupingNode ? NodeOf(eltContracts->Selected()) : nullptr;
}

TBillingPresentationNode* TfrBPGroupingDetail::GetAddToNode()
{
    // Contracts are added only from the contracts grid.
    return FGroupingNode && HasFocus(eltContracts) ? FGroupingNode : nullptr;
}

int TfrBPGroupingDetail::CustID() const { return FGroupingNode ? FGroupingNode->GetCustID() : -1; }

TInventoryNode* TfrBPGroupingDetail::SelectedItem() const
{
    return FGroupingNode ? dynamic_cast<TInventoryNode*>(NodeOf(eltInventory->Selected())) : nullptr;
}

// One permission, GetAllowSimSwop, governs both the replace and the swop.
TInventoryNode* TfrBPGroupingDetail::SelectedSimItem() const
{
    TInventoryNode* item = SelectedItem();
    return item && item->GetAllowSimSwop() ? item : nullptr;
}

void TfrBPGroupingDetail::UpdateActions()
{
    TfrBPDetail::UpdateActions();
    const bool item = SelectedItem() != nullptr;
    secaEditInventory->SetEnabled(item);
    secaMoveInventory->SetEnabled(item);
    secaAddToWriteOffList->SetEnabled(item);
    // The SIM commands disappear when they do not apply, while the commands above are merely
    // disabled.
    const bool sim = SelectedSimItem() != nullptr;
    secaSimReplace->SetVisibleAndEnabled(sim);
    secaSimSwop->SetVisibleAndEnabled(sim);
}

void TfrBPGroupingDetail::RefreshAfterDialog(bool Ok)
{
    if (Ok)
        RefreshMainView(CustID());
}

void TfrBPGroupingDetail::EditInventory()
{
    if (TInventoryNode* item = SelectedItem(); item && item->Edit())
        RefreshMainFrame();
}

// Takes all the selected rows, although availability is judged by Selected alone: three selected
// items go into a single call with three entries.
void TfrBPGroupingDetail::MoveInventory()
{
    const TInventoryTranItemEntries items = InventoryEntriesOf(SelectedNodes<TInventoryNode>(*eltInventory));
    if (FGroupingNode && !items.empty())
        RefreshAfterDialog(NewInventoryTransaction(CustID(), items));
}

void TfrBPGroupingDetail::AddToWriteOffList()
{
    const TInventoryTranItemEntries items = InventoryEntriesOf(SelectedNodes<TInventoryNode>(*eltInventory));
    if (!items.empty())
        TfmInventoryCart::ShowCart()->AddInventoryItems(items, actRefreshView);
}

void TfrBPGroupingDetail::SimReplace()
{
    if (TInventoryNode* item = SelectedSimItem())
        RefreshAfterDialog(RunSimChange(TSimChange::Replace, item->GetID()));
}

void TfrBPGroupingDetail::SimSwop()
{
    if (TInventoryNode* item = SelectedSimItem())
        RefreshAfterDialog(RunSimChange(TSimChange::Swop, item->GetID()));
}

// A drop on any other kind of node is ignored. The cast gives a TGroupingNode, so the call below
// picks the other overload and does not recurse.
void TfrBPGroupingDetail::MoveSelectedItemsTo(TBillingPresentationNode& Grouping)
{
    if (auto* grouping = dynamic_cast<TGroupingNode*>(&Grouping))
        MoveSelectedItemsTo(*grouping);
}

// Each selection is copied into a vector before its first move, so the loops do not depend on the
// rows staying as they were. No refresh is called here.
void TfrBPGroupingDetail::MoveSelectedItemsTo(TGroupingNode& Destination)
{
    for (TContractNode* contract : SelectedNodes<TContractNode>(*eltContracts))
        contract->MoveToGrouping(Destination);
    for (TInventoryNode* item : SelectedNodes<TInventoryNode>(*eltInventory))
        item->MoveToGrouping(Destination);
}
