/*
 * Shows a customer's services, groupings, contracts and inventory as a tree, with a detail frame
 * for the selected node beside it. RefreshView builds a new node tree, ExpandItem fills an item's
 * children when it is opened, and SelectPlace finds a remembered or searched position again by its
 * IDs. Tree items hold bare pointers to nodes owned by FTree, so the items must be cleared before
 * FTree is replaced. FUpdating marks selection changes made by the code itself: while it is set,
 * SelectionChanged does nothing and ShowDetail treats the selection as empty.
 */
#include "fr_BillingPresentation.h"
#include "contracts/bpdetail/fr_BPDetail.h"
#include "core/functions/un_functions.h"
#include "platform/rtl/Format.h"
#include "platform/ui/ui_Modal.h"
#include "shell/base/fm_Basic.h"
#include "shell/base/un_SecureAction.h"
#include "platform/ui/ui_Boundary.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QSplitter>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Item data role in column 0 that holds the address of the item's node, written by AddItem and
// read by NodeOf.
constexpr int NodeRole = Qt::UserRole + 1;
// What a find prompt may hold.
constexpr int FindTextSize = 255;

// Texts of one find prompt. FindDefs is indexed by the numeric value of TFind, so its rows must
// keep the order of that enum. NotFound is followed by the quoted search text in the message.
struct TFindDef {
    const char* Title;
    const char* Label;
    const char* NotFound;
};

// The serial-number and IMEI finds have titles of their own: all three saying
// "Find Contract" told the user the wrong search was open.
const TFindDef FindDefs[] = {
    {"Find Line Allocation", "Line No.", "Line Allocation with Line No. "},
    {"Find Contract", "Reference No.", "Contract with Reference No. "},
    {"Find Inventory (Serial No.)", "Serial No.", "Inventory item with Serial No. "},
    {"Find Inventory (IMEI)", "IMEI", "Inventory item with IMEI "},
};

// Gives null for a null node as well as for one of another type, so callers can pass the result of
// SelectedNode unchecked.
template <class T> T* As(TBillingPresentationNode* Node) { return dynamic_cast<T*>(Node); }

// The detail frames are shared by every tab; freed with the last one.
int LiveFrames = 0;

} // namespace

TfrBillingPresentation::TfrBillingPresentation(QWidget* AOwner)
    : TfrCustInfo(AOwner), FTree(std::make_unique<TBillingPresentationTree>())
{
    setObjectName(QStringLiteral("frBillingPresentation"));
    splitter = new QSplitter(Qt::Horizontal, this);
    splitter->setObjectName(QStringLiteral("splitter"));
    elxtBillingPresentation = new QTreeWidget(splitter);
    elxtBillingPresentation->setObjectName(QStringLiteral("elxtBillingPresentation"));
    elxtBillingPresentation->setColumnCount(4);
    elxtBillingPresentation->setHeaderHidden(true);
    // Several rows can be picked at once; SelectionChanged then cuts the selection down to what is
    // allowed.
    elxtBillingPresentation->setSelectionMode(QAbstractItemView::ExtendedSelection);
    elxtBillingPresentation->setSortingEnabled(false);
    elxtBillingPresentation->setContextMenuPolicy(Qt::CustomContextMenu);
    // Node captions are read whole: the columns take their texts' width and the
    // pane scrolls sideways when it is narrower.
    elxtBillingPresentation->header()->setStretchLastSection(false);
    elxtBillingPresentation->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    pnlDetail = new QWidget(splitter);
    pnlDetail->setObjectName(QStringLiteral("pnlDetail"));
    auto* detailLayout = new QVBoxLayout(pnlDetail);
    detailLayout->setContentsMargins(0, 0, 0, 0);
    splitter->setStretchFactor(1, 1);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(splitter);

    actAdd = TfmBasic::NewSecureAction(this, "actAdd", QStringLiteral("&Add"), {}, -1, [this] { RunAdd(); });
    actAdd->setShortcut(Qt::Key_Insert);
    actEdit = TfmBasic::NewSecureAction(this, "actEdit", QStringLiteral("&Edit"), {}, -1, [this] { RunEdit(); });
    actDelete = TfmBasic::NewSecureAction(this, "actDelete", QStringLiteral("&Delete"), {}, -1, [this] { RunDelete(); });
    actDelete->setShortcut(Qt::Key_Delete);
    actFindLine = TfmBasic::NewSecureAction(this, "actFindLine", QStringLiteral("&Line"), {}, -1, [this] { Find(TFind::Line); });
    actFindContract = TfmBasic::NewSecureAction(this, "actFindContract", QStringLiteral("&Contract"), {}, -1,
                                                [this] { Find(TFind::Contract); });
    actFindSerialNo = TfmBasic::NewSecureAction(this, "actFindSerialNo", QStringLiteral("Inventory (&Serial No.)"), {}, -1,
                                                [this] { Find(TFind::SerialNo); });
    actFindIMEI = TfmBasic::NewSecureAction(this, "actFindIMEI", QStringLiteral("Inventory (&IMEI)"), {}, -1,
                                            [this] { Find(TFind::IMEI); });
    actFindNext = TfmBasic::NewSecureAction(this, "actFindNext", QStringLiteral("Find &Next"), {}, -1, [this] { FindNext(); });
    actFindNext->setShortcut(Qt::Key_F3);
    actShowActiveAndSignedContracts = NewSwitch("actShowActiveAndSignedContracts", QStringLiteral("Show Only Active And Signed &Contracts"), true);
    actShowActiveLineAllocations = NewSwitch("actShowActiveLineAllocations", QStringLiteral("Show Only Active &Line Allocations"), true);
    actShowInventory = NewSwitch("actShowInventory", QStringLiteral("&Inventory Summary"), false);
    actShowContractExpiryDates = NewSwitch("actShowContractExpiryDates", QStringLiteral("&Contract Expiry Dates"), false);
    actShowLineAllocations = NewSwitch("actShowLineAllocations", QStringLiteral("&Line Allocation Summary"), false);
    actShowEmptyServices = NewSwitch("actShowEmptyServices", QStringLiteral("Em&pty Services"), false);
    actShowContractCharges = NewSwitch("actShowContractCharges", QStringLiteral("Contract Charges"), true);
    // A shortcut works only once its action belongs to a widget. The narrower context limits
    // Insert, Delete and F3 to the frame that has the focus, so several open tabs do not compete
    // for the same key.
    for (QAction* shortcut : {static_cast<QAction*>(actAdd), static_cast<QAction*>(actDelete), static_cast<QAction*>(actFindNext)}) {
        shortcut->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        addAction(shortcut);
    }

    pumBillingPresentation = new QMenu(this);
    pumBillingPresentation->setObjectName(QStringLiteral("pumBillingPresentation"));
    pumBillingPresentation->addAction(actAdd);
    pumBillingPresentation->addAction(actEdit);
    pumBillingPresentation->addAction(actDelete);
    QMenu* find = pumBillingPresentation->addMenu(QStringLiteral("&Find"));
    find->addActions({actFindLine, actFindContract, actFindSerialNo, actFindIMEI});
    pumBillingPresentation->addAction(actFindNext);
    QMenu* show = pumBillingPresentation->addMenu(QStringLiteral("Show"));
    show->addActions({actShowActiveAndSignedContracts, actShowActiveLineAllocations, actShowInventory, actShowContractExpiryDates,
                      actShowLineAllocations, actShowEmptyServices, actShowContractCharges});
    BuildCommands();

    // The actions are brought up to date first, so the menu opens with the states that fit the
    // present selection.
    ui::Connect(elxtBillingPresentation, &QTreeWidget::customContextMenuRequested, this, [this](const QPoint& At) {
        UpdateActions();
        pumBillingPresentation->popup(elxtBillingPresentation->viewport()->mapToGlobal(At));
    });
    ui::Connect(elxtBillingPresentation, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* Item) { ExpandItem(Item); });
    ui::Connect(elxtBillingPresentation, &QTreeWidget::itemSelectionChanged, this, [this] { SelectionChanged(); });
    ui::Connect(elxtBillingPresentation, &QTreeWidget::itemDoubleClicked, this, [this] { actEdit->trigger(); });
    // Double-click and Enter on the tree edit the node.
    TfrBPDetail::OnEnter(elxtBillingPresentation, [this] {
        UpdateActions();
        actEdit->trigger();
    });
    UpdateActions();
    ++LiveFrames;
}

TfrBillingPresentation::~TfrBillingPresentation()
{
    // The items point into the tree: gone before it.
    elxtBillingPresentation->blockSignals(true);
    // With the items gone no node is selected, so the ShowDetail call below releases the detail
    // frame if this tab still holds it.
    elxtBillingPresentation->clear();
    // The shared detail frame is not this tab's to free.
    ShowDetail();
    TfrBPDetail::ForgetMainFrame(this);
    // The constructor raised the count, so zero means that no other tab is left to use the detail
    // frames.
    if (--LiveFrames == 0)
        TfrBPDetail::FreeInstances();
}

TSecureAction* TfrBillingPresentation::NewSwitch(const char* Name, const QString& Caption, bool Ticked)
{
    TSecureAction* action = TfmBasic::NewSecureAction(this, Name, Caption);
    action->setCheckable(true);
    action->setChecked(Ticked);
    // Connected after the first setChecked: otherwise the initial tick would run RefreshView while
    // the constructor is still running, and that reads switches not yet created.
    ui::Connect(action, &QAction::toggled, this, [this] { RefreshView(GetCustID()); });
    return action;
}

void TfrBillingPresentation::SetCustID(int Value)
{
    if (Value != GetCustID()) {
        // Without the blocker, unticking would run RefreshView for the old customer before the new
        // ID is stored. The view is refreshed once, at the end.
        QSignalBlocker quiet(actShowEmptyServices);
        actShowEmptyServices->setChecked(false);
    }
    TfrCustInfo::SetCustID(Value);
    RefreshView(Value);
}

// Empties the view but leaves the nodes in FTree until the next RefreshView. ShowDetail comes
// after the flag is reset and finds nothing selected, so the detail frame is released.
void TfrBillingPresentation::Clear()
{
    FUpdating = true;
    elxtBillingPresentation->clear();
    FUpdating = false;
    ShowDetail();
}

// The pointer is valid only as long as the FTree that made the node, which is why nothing may keep
// an item across a rebuild.
TBillingPresentationNode* TfrBillingPresentation::NodeOf(const QTreeWidgetItem* Item)
{
    return Item ? reinterpret_cast<TBillingPresentationNode*>(Item->data(0, NodeRole).value<quintptr>()) : nullptr;
}

// Prefers the current item, but only if it is selected: with extended selection, a Ctrl+click can
// leave the current row unselected. Then the first selected row counts, and with none the result
// is null.
TBillingPresentationNode* TfrBillingPresentation::SelectedNode() const
{
    const QList<QTreeWidgetItem*> selected = elxtBillingPresentation->selectedItems();
    QTreeWidgetItem* current = elxtBillingPresentation->currentItem();
    if (current && current->isSelected())
        return NodeOf(current);
    return selected.isEmpty() ? nullptr : NodeOf(selected.first());
}

// Searches all existing items, so a node is found only after its parent item has been expanded.
// SelectPlace opens the levels from the top down for this reason.
QTreeWidgetItem* TfrBillingPresentation::ItemOf(const TBillingPresentationNode* Node) const
{
    if (!Node)
        return nullptr;
    for (QTreeWidgetItemIterator it(elxtBillingPresentation); *it; ++it)
        if (NodeOf(*it) == Node)
            return *it;
    return nullptr;
}

// Climbs from the node to the root and notes the ID of each level, so that the position outlives
// the node objects. A contract 71 in grouping 12 of service 3 gives ContractID 71, GroupingID 12
// and ServiceID 3, while InventoryID keeps its default. The root or a null node leaves all the
// defaults.
TBPSearchResult TfrBillingPresentation::PlaceOf(const TBillingPresentationNode* Node)
{
    TBPSearchResult place;
    for (const TBillingPresentationNode* n = Node; n; n = n->GetParent()) {
        if (dynamic_cast<const TInventoryNode*>(n))
            place.InventoryID = n->GetID();
        else if (dynamic_cast<const TContractNode*>(n))
            place.ContractID = n->GetID();
        else if (dynamic_cast<const TGroupingNode*>(n))
            place.GroupingID = n->GetID();
        else if (dynamic_cast<const TServiceNode*>(n))
            place.ServiceID = n->GetID();
    }
    return place;
}

QTreeWidgetItem* TfrBillingPresentation::AddItem(QTreeWidgetItem* Parent, TBillingPresentationNode* Node, bool Expandable)
{
    auto* item = Parent ? new QTreeWidgetItem(Parent) : new QTreeWidgetItem(elxtBillingPresentation);
    item->setText(0, Node->GetDescription());
    item->setData(0, NodeRole, QVariant::fromValue(reinterpret_cast<quintptr>(Node)));
    // An expandable item shows its arrow before it has children, because they are loaded only when
    // it is opened.
    item->setChildIndicatorPolicy(Expandable ? QTreeWidgetItem::ShowIndicator : QTreeWidgetItem::DontShowIndicatorWhenChildless);
    return item;
}

// Rebuilds the children on every expansion, so reopening an item applies the present switch
// settings. The flag keeps selection changes caused by deleting the old children from reaching
// SelectionChanged.
void TfrBillingPresentation::ExpandItem(QTreeWidgetItem* Item)
{
    TBillingPresentationNode* node = NodeOf(Item);
    if (!node)
        return;
    const bool wasUpdating = FUpdating;
    FUpdating = true;
    for (QTreeWidgetItem* child : Item->takeChildren())
        delete child;
    if (auto* root = As<TBillingPresentationRootNode>(node)) {
        for (int i = 0; i < root->GetServiceCount(); ++i) {
            TServiceNode* service = root->GetService(i);
            // The settings go in before AddItem, which reads the caption once, and before the
            // service's own expansion asks for its groupings.
            service->SetShowActiveLineAllocationsOnly(actShowActiveLineAllocations->isChecked());
            service->SetShowDisconnectedGroupings(!actShowActiveAndSignedContracts->isChecked());
            service->SetShowContractExpiryDates(actShowContractExpiryDates->isChecked());
            service->SetShowLineAllocations(actShowLineAllocations->isChecked());
            service->SetShowCharges(actShowContractCharges->isChecked());
            AddItem(Item, service, true);
        }
    } else if (auto* service = As<TServiceNode>(node)) {
        for (int i = 0; i < service->GetGroupingCount(); ++i) {
            TGroupingNode* grouping = service->GetGrouping(i);
            grouping->SetShowActiveAndSignedContractsOnly(actShowActiveAndSignedContracts->isChecked());
            AddItem(Item, grouping, true);
        }
    } else if (auto* grouping = As<TGroupingNode>(node)) {
        for (int i = 0; i < grouping->GetContractCount(); ++i) {
            TContractNode* contract = grouping->GetContract(i);
            contract->SetShowActiveLineAllocationsOnly(actShowActiveLineAllocations->isChecked());
            // Contracts and inventory items are the leaves of the tree, hence no arrow.
            QTreeWidgetItem* item = AddItem(Item, contract, false);
            if (contract->GetIsFutureDisconnected())
                item->setForeground(0, Qt::blue);
        }
        for (int i = 0; i < grouping->GetInventoryCount(); ++i) {
            TInventoryNode* inventory = grouping->GetInventory(i);
            QTreeWidgetItem* item = AddItem(Item, inventory, false);
            item->setText(1, QStringLiteral("S/N:"));
            item->setText(2, inventory->GetSerialNo());
        }
    }
    // Now that the children are loaded, the arrow stays only if there are some; an empty service
    // loses it after its first opening.
    Item->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicatorWhenChildless);
    // Puts back the earlier value instead of false, since SelectAlone and SelectPlace expand items
    // in the middle of their own updates.
    FUpdating = wasUpdating;
}

void TfrBillingPresentation::RefreshView(int CustID)
{
    // "<No Service>" has the ID -1 that also stands for no service at all:
    // the root stays the root instead of turning into "<No Service>".
    TBillingPresentationNode* selected = SelectedNode();
    const bool atRoot = !selected || As<TBillingPresentationRootNode>(selected);
    // Taken now as plain IDs, because the selected node is destroyed when FTree is replaced below.
    const TBPSearchResult place = PlaceOf(selected);
    FUpdating = true;
    elxtBillingPresentation->setUpdatesEnabled(false);
    // The items go before FTree is replaced, as they point to its nodes. ShowDetail then runs with
    // FUpdating set, so it sees no node and takes the detail frame off the panel while the old
    // nodes still exist.
    elxtBillingPresentation->clear();
    ShowDetail();
    FTree = std::make_unique<TBillingPresentationTree>(CustID);
    TBillingPresentationRootNode& root = FTree->GetRootNode();
    // These two settings must be in place before the root is expanded by the selection calls
    // below, which is when its services are read.
    root.SetShowInventory(actShowInventory->isChecked());
    root.SetShowDisconnectedServices(actShowEmptyServices->isChecked() || !actShowActiveAndSignedContracts->isChecked());
    AddItem(nullptr, &root, true);
    // An ID of 0 or less means no customer, and the lookup is skipped.
    root.SetCustMayBeAllocateLines(CustID > 0 && FBillingPresentation.CustMayBeAllocatedLines(CustID));
    if (atRoot)
        SelectAlone(elxtBillingPresentation->topLevelItem(0));
    else
        SelectPlace(place);
    // Must be reset before ShowDetail, which would otherwise take the selection as empty and leave
    // the panel blank.
    FUpdating = false;
    elxtBillingPresentation->setUpdatesEnabled(true);
    ShowDetail();
    UpdateActions();
}

// Makes the item both the current and the only selected one, opening it if needed. A null item is
// ignored, so callers can pass a failed ItemOf directly.
void TfrBillingPresentation::SelectAlone(QTreeWidgetItem* Item)
{
    if (!Item)
        return;
    const bool wasUpdating = FUpdating;
    FUpdating = true;
    elxtBillingPresentation->clearSelection();
    // itemExpanded is emitted during this call, so ExpandItem has created the children by the time
    // it returns, and SelectPlace can look for the next level.
    if (!Item->isExpanded())
        Item->setExpanded(true); // loads the children
    elxtBillingPresentation->setCurrentItem(Item);
    Item->setSelected(true);
    elxtBillingPresentation->scrollToItem(Item);
    FUpdating = wasUpdating;
}

// Goes down from the root one level at a time and stops at the deepest level still present. For
// service 3, grouping 12 and contract 71, a contract 71 hidden by a switch leaves grouping 12
// selected, and a missing grouping 12 leaves service 3.
void TfrBillingPresentation::SelectPlace(const TBPSearchResult& Place)
{
    QTreeWidgetItem* rootItem = elxtBillingPresentation->topLevelItem(0);
    if (!rootItem)
        return;
    const bool wasUpdating = FUpdating;
    FUpdating = true;
    SelectAlone(rootItem);
    TBillingPresentationRootNode& root = FTree->GetRootNode();
    const int s = root.IndexOfService(Place.ServiceID);
    if (s >= 0) {
        TServiceNode* service = root.GetService(s);
        SelectAlone(ItemOf(service));
        const int g = service->IndexOfGrouping(Place.GroupingID);
        if (g >= 0) {
            TGroupingNode* grouping = service->GetGrouping(g);
            SelectAlone(ItemOf(grouping));
            const int c = grouping->IndexOfContract(Place.ContractID);
            if (c >= 0)
                SelectAlone(ItemOf(grouping->GetContract(c)));
            // Tried after the contract, so the inventory item ends up selected if both IDs are
            // found.
            const int i = grouping->IndexOfInventory(Place.InventoryID);
            if (i >= 0)
                SelectAlone(ItemOf(grouping->GetInventory(i)));
        }
    }
    elxtBillingPresentation->scrollToItem(elxtBillingPresentation->currentItem());
    FUpdating = wasUpdating;
    // Within RefreshView the flag is still set and the caller updates the detail and actions
    // itself; when called from FindNext, it is done here.
    if (!FUpdating) {
        ShowDetail();
        UpdateActions();
    }
}

void TfrBillingPresentation::SelectionChanged()
{
    if (FUpdating)
        return;
    // Deselecting rows below emits the same signal again, and the flag stops that inner call at
    // the top.
    FUpdating = true;
    QTreeWidgetItem* current = elxtBillingPresentation->currentItem();
    const QList<QTreeWidgetItem*> selected = elxtBillingPresentation->selectedItems();
    // The current row decides what may stay selected. If it is an inventory item, other inventory
    // items stay with it; if it is a contract, three selected rows shrink to that contract alone.
    if (selected.size() > 1 && current && current->isSelected()) {
        if (As<TInventoryNode>(NodeOf(current))) {
            // Items may be selected together, nothing else with them.
            for (QTreeWidgetItem* item : selected)
                if (!As<TInventoryNode>(NodeOf(item)))
                    item->setSelected(false);
        } else {
            // Clearing the selection does not change the current item, so it can be selected again
            // straight away.
            elxtBillingPresentation->clearSelection();
            current->setSelected(true);
        }
    }
    FUpdating = false;
    ShowDetail();
    UpdateActions();
}

// Swaps the frame on the panel for the one belonging to the selected node. If both are the same
// frame it stays in place, without being cleared or having its rights checked again.
void TfrBillingPresentation::ShowDetail()
{
    TBillingPresentationNode* node = FUpdating ? nullptr : SelectedNode();
    TfrBPDetail* detail = node ? node->GetDetailFrame() : nullptr;
    // Another tab may have taken the shared frame meanwhile.
    if (FDetail && FDetail->GetBillingPresentationFrame() != this)
        FDetail = nullptr;
    if (detail != FDetail && FDetail) {
        // Off the panel, forgotten, and left alone: the frame outlives the tab.
        FDetail->Clear();
        FDetail->hide();
        pnlDetail->layout()->removeWidget(FDetail);
        // A Qt parent deletes its children, so a frame left under pnlDetail would be destroyed
        // together with this tab.
        FDetail->setParent(nullptr);
        FDetail->SetBillingPresentationFrame(nullptr);
    }
    if (detail && detail != FDetail) {
        pnlDetail->layout()->addWidget(detail);
        // Made once for the program: the user's rights as they are now.
        detail->CheckViewPerm();
        detail->show();
    }
    FDetail = detail;
    // Done even if the frame did not change, because two different nodes can share one detail
    // frame.
    if (FDetail)
        FDetail->SetBillingPresentationFrame(this);
}

// Every test for add, edit and delete starts with the node, so an empty selection disables all
// three. Hiding a switch does not untick it: ExpandItem and RefreshView still apply its setting.
void TfrBillingPresentation::UpdateActions()
{
    TBillingPresentationNode* node = SelectedNode();
    const int selectedCount = int(elxtBillingPresentation->selectedItems().size());
    actAdd->SetEnabled(node && node->AllowAdd());
    actEdit->SetEnabled(node && node->AllowEdit() && selectedCount == 1);
    // Contracts and inventory items cannot be deleted from here, whatever their AllowDelete says;
    // RunDelete applies the same limit.
    actDelete->SetEnabled(node && (As<TGroupingNode>(node) || As<TServiceNode>(node)) && node->AllowDelete());
    const bool isService = As<TServiceNode>(node) != nullptr;
    actShowInventory->SetVisible(As<TBillingPresentationRootNode>(node) != nullptr);
    actShowLineAllocations->SetVisible(isService);
    actShowContractExpiryDates->SetVisible(isService);
    actShowContractCharges->SetVisible(isService);
    UpdateCommands();
}

void TfrBillingPresentation::RunAdd()
{
    TBillingPresentationNode* node = SelectedNode();
    if (!node || !node->AllowAdd() || !node->AddChild())
        return;
    // The blockers keep the ticks below from starting a refresh of their own through toggled; the
    // single RefreshView at the end applies them.
    QSignalBlocker quietEmpty(actShowEmptyServices);
    QSignalBlocker quietActive(actShowActiveAndSignedContracts);
    if (As<TBillingPresentationRootNode>(node))
        actShowEmptyServices->setChecked(true); // the new service is still empty
    else if (auto* service = As<TServiceNode>(node); service && service->GetServiceID() == -1)
        actShowActiveAndSignedContracts->setChecked(false); // the new grouping holds no contract yet
    RefreshView(GetCustID());
}

void TfrBillingPresentation::RunEdit()
{
    TBillingPresentationNode* node = SelectedNode();
    if (!node || !node->AllowEdit() || elxtBillingPresentation->selectedItems().size() != 1)
        return;
    // Edit returns false when there is nothing to reload, and the tree then keeps its open
    // branches and selection.
    if (node->Edit())
        RefreshView(GetCustID());
}

void TfrBillingPresentation::RunDelete()
{
    TBillingPresentationNode* node = SelectedNode();
    if (!node)
        return;
    if (auto* grouping = As<TGroupingNode>(node)) {
        if (!grouping->AllowDelete())
            return;
        FBillingPresentation.DeleteGrouping(*grouping);
    } else if (auto* service = As<TServiceNode>(node)) {
        if (!service->AllowDelete())
            return;
        FBillingPresentation.DeleteService(*service);
    } else {
        return;
    }
    // RefreshView first climbs from the selected node to note its position, so the delete calls
    // must leave that object alive. Once the deleted ID is missing from the new tree, the
    // selection lands on its parent.
    RefreshView(GetCustID());
}

void TfrBillingPresentation::Find(TFind Kind)
{
    const TFindDef& def = FindDefs[int(Kind)];
    QString text;
    // Cancelling the prompt leaves the previous hits in place, so Find Next continues with them.
    if (!fn::InputQueryMaxLen(QString::fromLatin1(def.Title), QString::fromLatin1(def.Label), FindTextSize, text))
        return;
    TBPSearchResultList hits;
    const int cust = GetCustID();
    switch (Kind) {
    case TFind::Contract:
        // Disconnected contracts are searched only when the tree shows them.
        FBillingPresentation.FindContractRefNo(cust, rtl::StrToInt(text), hits, !actShowActiveAndSignedContracts->isChecked());
        break;
    case TFind::SerialNo:
        FBillingPresentation.FindInventorySerialNo(cust, text, hits);
        break;
    case TFind::IMEI:
        FBillingPresentation.FindInventoryIMEI(cust, text, hits);
        break;
    case TFind::Line:
        // The tick is passed as it is, whereas the contract search passes its switch inverted.
        FBillingPresentation.FindLineAllocation(cust, text, hits, actShowActiveLineAllocations->isChecked());
        break;
    }
    // Replaced even when nothing was found, so that Find Next does not go on through the hits of
    // an earlier search.
    FSearchResults = std::move(hits);
    if (FSearchResults.empty())
        ui::ShowMessage(QString::fromLatin1(def.NotFound) + QLatin1Char('"') + text + QStringLiteral("\" not found."), this);
    // One before the first hit, so the FindNext call below moves to index 0; with no hits it
    // returns at once.
    FSearchIndex = -1;
    FindNext();
}

// Steps through the hits in a circle: with three of them the index runs 0, 1, 2 and then 0 again.
// Hits are stored as IDs, not nodes, so they remain usable after RefreshView has rebuilt the tree.
void TfrBillingPresentation::FindNext()
{
    if (FSearchResults.empty())
        return;
    FSearchIndex = FSearchIndex + 1 >= int(FSearchResults.size()) ? 0 : FSearchIndex + 1;
    SelectPlace(FSearchResults[std::size_t(FSearchIndex)]);
}
