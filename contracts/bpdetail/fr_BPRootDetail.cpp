/*
 * Builds the customer panel, a services grid above an inventory grid, and refills both from the
 * lists its root node holds. SetRootNode or Clear changes the node and runs Redraw, which refills
 * the grids, divides the height again and updates the actions. A selection change in either grid
 * runs UpdateActions as well. Rows carry raw node pointers, and the menu actions find their items
 * through these, so the rows must be refilled or cleared before the nodes go away.
 */
#include "fr_BPRootDetail.h"
#include "contracts/billingview/un_BillingPresentationNodes.h"
#include "inventory/cart/fm_InventoryCart.h"
#include "inventory/transfers/fm_InventoryTran.h"
#include "platform/rtl/Format.h"
#include "shell/base/fm_Basic.h"
#include "shell/base/un_SecureAction.h"

#include <QGroupBox>
#include <QMenu>
#include <QSplitter>
#include <QVBoxLayout>


TfrBPDetail* TBillingPresentationRootNode::GetDetailFrame()
{
    // The node is set before the frame is handed back, so the caller receives a frame that already
    // shows this root.
    auto& frame = TfrBPDetail::Instance<TfrBPRootDetail>();
    frame.SetRootNode(this);
    return &frame;
}

TfrBPRootDetail::TfrBPRootDetail(QWidget* AOwner) : TfrBPDetail(AOwner)
{
    setObjectName(QStringLiteral("frBPRootDetail"));
    // Replace and swop pass the same security ID, so a right granted on it covers both.
    secaSimReplace = TfmBasic::NewSecureAction(this, "secaSimReplace", QStringLiteral("SIM Replace"), {}, SimChangeSecurityID,
                                               [this] { SimReplace(); });
    secaSimSwop = TfmBasic::NewSecureAction(this, "secaSimSwop", QStringLiteral("SIM Swop"), {}, SimChangeSecurityID,
                                            [this] { SimSwop(); });
    secaAddToWriteOffList = TfmBasic::NewSecureAction(this, "secaAddToWriteOffList", QStringLiteral(">= Write Off List"), {},
                                                      WriteOffSecurityID, [this] { AddToWriteOffList(); });
    secaAddToWriteOffList->setIcon(
        ilBillingPresentation.Icon(ResourceHelper::AddImageListFromIconResources(ilBillingPresentation, QStringLiteral("GarbageTruck"))));
    secaMoveInventory = TfmBasic::NewSecureAction(this, "secaMoveInventory", QStringLiteral("Move Inventory"), {},
                                                  MoveInventorySecurityID, [this] { MoveInventory(); });

    puServices = new QMenu(this);
    puServices->setObjectName(QStringLiteral("puServices"));
    puServices->addActions({actAdd, actEdit});
    puServices->addSeparator();
    eltServices = NewGrid(this, "eltServices",
                          {"Corporate", "Description", "Pickup Code", "Estimated Turnover", "Signed Date", "Last Modified",
                           "Last Modified By"},
                          puServices);
    eltServices->SetShowCheckboxes(true);
    eltServices->OnDblClick = [this](ui::GridRow*, int) { TfrBasic::ExecuteAction(actEdit); };
    OnEnter(eltServices, [this] { TfrBasic::ExecuteAction(actEdit); });

    puInventory = new QMenu(this);
    puInventory->setObjectName(QStringLiteral("puInventory"));
    puInventory->addActions({actAdd, actEdit});
    puInventory->addSeparator();
    puInventory->addActions({secaSimReplace, secaSimSwop, secaAddToWriteOffList, secaMoveInventory});
    puInventory->addSeparator();
    ElTreeInventory = NewGrid(this, "ElTreeInventory", InventoryColumns(), puInventory);
    ElTreeInventory->SetMultiSelect(true);
    ElTreeInventory->OnDblClick = [this](ui::GridRow*, int) { TfrBasic::ExecuteAction(actEdit); };
    OnEnter(ElTreeInventory, [this] { TfrBasic::ExecuteAction(actEdit); });
    // The write-off and move actions depend on how many inventory rows are selected, and the SIM
    // actions on what either grid has selected, so both grids report their changes.
    for (ui::GridTreeControl* grid : {eltServices, ElTreeInventory})
        grid->OnSelectionChanged = [this] { UpdateActions(); };

    splitter = new QSplitter(Qt::Vertical, this);
    splitter->setObjectName(QStringLiteral("splitter"));
    gbxServices = NewBox(splitter, "gbxServices", QStringLiteral("Services"), eltServices);
    gbxInventory = NewBox(splitter, "gbxInventory", QStringLiteral("Inventory Summary"), ElTreeInventory);
    // The order of these two calls puts services on top and also decides which entry of setSizes
    // in Layout belongs to which box.
    splitter->addWidget(gbxServices);
    splitter->addWidget(gbxInventory);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(splitter);
    // Both calls dereference the boxes, grids and actions, so they have to come after everything
    // above has been created.
    Layout();
    UpdateActions();
}

void TfrBPRootDetail::SetRootNode(TBillingPresentationRootNode* Value)
{
    // Setting the same root again does nothing, so a caller whose lists changed under an unchanged
    // root has to call Redraw itself.
    if (Value == FRootNode)
        return;
    FRootNode = Value;
    Redraw();
}

const TBillingPresentationNode* TfrBPRootDetail::ShownNode() const { return FRootNode; }

void TfrBPRootDetail::Clear()
{
    // The node is dropped before Redraw, which then takes its empty paths and leaves no row
    // pointing at an old node.
    FRootNode = nullptr;
    Redraw();
    TfrBPDetail::Clear();
}

void TfrBPRootDetail::Redraw()
{
    eltServices->DoWithinUpdate([this] {
        eltServices->Clear();
        // This return leaves the lambda only; the inventory part, Layout and UpdateActions below
        // still run.
        if (!FRootNode)
            return;
        for (int i = 0; i < FRootNode->GetServiceCount(); ++i) {
            TServiceNode* service = FRootNode->GetService(i);
            ui::GridRow* row = eltServices->AddRow();
            // Shown for information only: the tick is never set.
            row->SetShowCheckBox(service->GetID() != -1);
            row->SetCheckBoxEnabled(false);
            // Texts start at column 1: column 0, Corporate, gets none.
            row->SetCellText(1, service->GetDescription());
            row->SetCellText(2, service->GetPickupCode());
            row->SetCellText(3, rtl::FormatCurr(QStringLiteral("#0.00"), service->GetEstimatedTurnover()));
            row->SetCellText(4, service->GetSignedDate()->GetAsString());
            row->SetCellText(5, service->GetLastModifiedDate()->GetAsString());
            row->SetCellText(6, service->LastModifiedBy().Text());
            // The cast to the base node type matches what NodeOf returns for a row, so GetEditNode
            // can read the pointer back.
            row->SetDataPointer(static_cast<TBillingPresentationNode*>(service));
        }
    });
    // A missing root enters this branch too, which is how Clear empties the inventory grid.
    if (!FRootNode || FRootNode->GetShowInventory()) {
        ElTreeInventory->DoWithinUpdate([this] {
            ElTreeInventory->Clear();
            if (FRootNode)
                for (int i = 0; i < FRootNode->GetInventoryCount(); ++i)
                    AddInventoryRow(*ElTreeInventory, *FRootNode->GetInventory(i));
        });
    }
    Layout();
    UpdateActions();
}

void TfrBPRootDetail::Layout()
{
    const bool inventory = FRootNode && FRootNode->GetShowInventory();
    gbxInventory->setVisible(inventory);
    // Halving by subtraction keeps an odd pixel: a height of 600 leaves 599, split into 299 for
    // services and 300 for inventory. Each resize and each Redraw comes through here, so a divider
    // the user has dragged returns to the middle.
    const int usable = height() - 1;
    if (inventory)
        splitter->setSizes({usable / 2, usable - usable / 2});
    else
        splitter->setSizes({usable, 1});
}

void TfrBPRootDetail::resizeEvent(QResizeEvent* Event)
{
    TfrBPDetail::resizeEvent(Event);
    Layout();
}

TBillingPresentationNode* TfrBPRootDetail::GetEditNode()
{
    if (!FRootNode)
        return nullptr;
    // Services are asked first, so a selected service wins over a selected inventory item, for
    // SelectedSimItem as well.
    if (ui::GridRow* row = eltServices->Selected())
        return NodeOf(row);
    if (ui::GridRow* row = ElTreeInventory->Selected())
        return NodeOf(row);
    return nullptr;
}

TBillingPresentationNode* TfrBPRootDetail::GetAddToNode() { return FRootNode; }

TInventoryNode* TfrBPRootDetail::SelectedSimItem() const
{
    // GetEditNode is not const, hence the const_cast. The dynamic_cast turns a service, or no node
    // at all, into null, so callers test one pointer.
    auto* item = dynamic_cast<TInventoryNode*>(const_cast<TfrBPRootDetail*>(this)->GetEditNode());
    return item && item->GetAllowSimSwop() ? item : nullptr;
}

void TfrBPRootDetail::UpdateActions()
{
    TfrBPDetail::UpdateActions();
    const bool sim = SelectedSimItem() != nullptr;
    secaSimReplace->SetVisibleAndEnabled(sim);
    secaSimSwop->SetVisibleAndEnabled(sim);
    const bool inventoryFocused = HasFocus(ElTreeInventory);
    const bool itemsSelected = ElTreeInventory->SelectedCount() > 0;
    // These two show only while the inventory grid has the focus and need at least one selected
    // row to be enabled, whereas the SIM actions appear or vanish with the selected item.
    secaAddToWriteOffList->SetVisible(inventoryFocused);
    secaAddToWriteOffList->SetEnabled(inventoryFocused && itemsSelected);
    secaMoveInventory->SetVisible(inventoryFocused);
    secaMoveInventory->SetEnabled(inventoryFocused && itemsSelected);
}

void TfrBPRootDetail::SimReplace()
{
    // The dialog's result decides the redraw: when RunSimChange returns false the grids keep their
    // rows and selection.
    if (TInventoryNode* item = SelectedSimItem(); item && RunSimChange(TSimChange::Replace, item->GetID()))
        Redraw();
}

void TfrBPRootDetail::SimSwop()
{
    if (TInventoryNode* item = SelectedSimItem(); item && RunSimChange(TSimChange::Swop, item->GetID()))
        Redraw();
}

void TfrBPRootDetail::AddToWriteOffList()
{
    const TInventoryTranItemEntries items = InventoryEntriesOf(SelectedNodes<TInventoryNode>(*ElTreeInventory));
    // An empty selection never opens the cart. The refresh action goes along with the items, and
    // this method does no redraw of its own.
    if (!items.empty())
        TfmInventoryCart::ShowCart()->AddInventoryItems(items, actRefreshView);
}

void TfrBPRootDetail::MoveInventory()
{
    const TInventoryTranItemEntries items = InventoryEntriesOf(SelectedNodes<TInventoryNode>(*ElTreeInventory));
    // The root is tested first because its customer ID is needed for the transaction, and an empty
    // selection stops before one is started.
    if (FRootNode && !items.empty() && NewInventoryTransaction(FRootNode->GetCustID(), items))
        Redraw();
}
