/*
 * Lets the user link outbound tariff types to inbound ones through two trees filled from the same
 * list. Expanding a left node reads its links, and the selected inbound node's loaded children
 * decide which right-hand items are hidden. Add and Remove collect link objects, save them, and
 * only then change the left tree, so a save that throws leaves the tree as it was. Nodes are
 * matched across the trees by Tag, which holds the tariff type ID.
 */
#include "fr_LinkTariffTypes.h"
#include "shell/base/fm_Basic.h"
#include "dm_TariffTypes.h"
#include "core/domain/un_IDStrings.h"
#include "core/lists/un_OrvoLists.h"
#include "platform/ui/ui_Layout.h"
#include "platform/ui/ui_TreeControl.h"
#include "shell/base/un_SecureAction.h"
#include "shell/trees/un_OrvoEltreeUtils.h"
#include "shell/trees/un_TreeFrameCommon.h"

#include <QBoxLayout>
#include <QMenu>
#include <QSet>
#include <QSplitter>

TfrLinkTariffTypes::TfrLinkTariffTypes(QWidget* AOwner) : TfrOrvoBaseELTree(AOwner)
{
    setObjectName(QStringLiteral("frLinkTariffTypes"));
    AnElTree->SetSections({QStringLiteral("In Tariff Type => Out Tariff Type(s)")});
    AnElTree->SetMultiSelect(true);

    eltAvailableOutTariffs = new ui::TreeControl;
    eltAvailableOutTariffs->setObjectName(QStringLiteral("eltAvailableOutTariffs"));
    // Set before InitTree adds the first item, since the tree makes its items through this
    // factory.
    eltAvailableOutTariffs->ItemFactory = [] { return new TIdStrElTreeItem; };
    eltAvailableOutTariffs->SetSections({QStringLiteral("Available Outbound Tariff Types")});
    eltAvailableOutTariffs->SetShowHeader(true);
    eltAvailableOutTariffs->SetMultiSelect(true);
    eltAvailableOutTariffs->setRootIsDecorated(false);
    // The frame's column holds the tree alone; the pair takes its place.
    layout()->removeWidget(AnElTree);
    QSplitter* splitter = nullptr;
    ui::layout::Splitter{&splitter, "splitter", Qt::Horizontal, {AnElTree, eltAvailableOutTariffs}}.AddTo(
        static_cast<QBoxLayout*>(layout()));

    secaRemoveOutTariffType = TfmBasic::NewSecureAction(this, "secaRemoveOutTariffType", QStringLiteral("Remove"));
    secaRemoveOutTariffType->OnExecute = [this](TSecureAction&) { RemoveOutTariffTypes(); };
    // Puts Remove at the top of the inherited pop-up. For an empty menu value(0) gives nullptr,
    // and insertAction then appends.
    pumElTree->insertAction(pumElTree->actions().value(0), secaRemoveOutTariffType);
    secaAddOutTariffType = TfmBasic::NewSecureAction(this, "secaAddOutTariffType", QStringLiteral("Add"));
    secaAddOutTariffType->OnExecute = [this](TSecureAction&) { AddOutTariffTypes(); };
    auto* rightMenu = new QMenu(this);
    rightMenu->setObjectName(QStringLiteral("pumAvailableOutTariffs"));
    rightMenu->addAction(secaAddOutTariffType);
    AttachTreeFrameMenu(eltAvailableOutTariffs, rightMenu);
    secaWriteToFile->SetVisible(false);
    secaEdit->SetVisible(false);
    actHorLines->setVisible(false);
    actVertLines->setVisible(false);

    // Only outbound nodes (level 1) are selected together.
    AnElTree->OnSelectionChanged = [this] {
        // With one inbound node and two of its outbound nodes selected, the inbound one is dropped
        // and two remain. This runs before the calls below so that they see the reduced selection.
        if (AnElTree->SelectedCount() > 1)
            for (ui::TreeItem* item : AnElTree->SelectedItems())
                if (item->Level() == 0)
                    item->SetSelected(false);
        ShowAvailableFor(AnElTree->Selected());
        UpdateCommands();
    };
    AnElTree->OnItemExpanding = [this](ui::TreeItem* Item, bool&) {
        // ForceButtons doubles as the mark for links not yet read: LoadChildren clears it, so
        // expanding the node again does not repeat the query.
        if (Item && Item->Level() == 0 && Item->ForceButtons())
            LoadChildren(Item);
        // The expansion may just have loaded the children that the right-hand filter is built
        // from, so the filter is worked out again.
        ShowAvailableFor(AnElTree->Selected());
    };
    AnElTree->OnItemDeletion = [this](ui::TreeItem* Item) { DeselectElTreeItem(Item); };
    eltAvailableOutTariffs->OnItemDeletion = [](ui::TreeItem* Item) { DeselectElTreeItem(Item); };
    eltAvailableOutTariffs->OnSelectionChanged = [this] { UpdateCommands(); };
    UpdateCommands();
}

// The trees are child widgets and outlive this destructor's body, to be destroyed later by the
// QWidget base. Handlers that capture this are therefore removed first; otherwise a late deletion
// or selection event could call into a partly destroyed frame.
TfrLinkTariffTypes::~TfrLinkTariffTypes()
{
    AnElTree->OnItemDeletion = nullptr;
    AnElTree->OnSelectionChanged = nullptr;
    AnElTree->OnItemExpanding = nullptr;
    eltAvailableOutTariffs->OnItemDeletion = nullptr;
    eltAvailableOutTariffs->OnSelectionChanged = nullptr;
}

IOwnedItemList& TfrLinkTariffTypes::TariffTypes()
{
    // Created on first use and kept, so each InitTree loads into the same list object.
    if (!FTariffTypes)
        FTariffTypes = std::make_shared<TOrvoInterfacedIDStringList>();
    return *FTariffTypes;
}

void TfrLinkTariffTypes::LoadData() { InitTree(); }

void TfrLinkTariffTypes::InitTree()
{
    AnElTree->DeselectAll();
    // Read before the trees are cleared, so a load that throws leaves the old nodes standing.
    TdmTariffTypes().LoadLinkedTariffTypes(TariffTypes(), FActiveOnly);
    AnElTree->Clear();
    eltAvailableOutTariffs->Clear();
    auto left = GetListForTreeItem(nullptr, true);
    auto right = std::make_shared<TElTreeItemIDStringList>(eltAvailableOutTariffs, false, 0);
    for (int i = 0; i < TariffTypes().Count(); ++i) {
        const auto type = IntfCast<IIdentityDescription>(TariffTypes().Item(i));
        // Both trees receive the same IDs, which is what lets ShowAvailableFor compare a left
        // child's Tag with a right item's.
        IntfCast<IIdentityDescription>(left->Add())->setIdDescription(type->getId(), type->getDescription());
        IntfCast<IIdentityDescription>(right->Add())->setIdDescription(type->getId(), type->getDescription());
    }
    UpdateCommands();
}

// Serves the first expansion and also AddOutTariffTypes, which calls it to show newly saved links.
// Node must be an inbound node, as its Tag is passed as the inbound tariff type ID.
void TfrLinkTariffTypes::LoadChildren(ui::TreeItem* Node)
{
    auto children = GetListForTreeItem(Node);
    TdmTariffTypes().LoadOutTariffTypesForInTariffType(Node->Tag(), FActiveOnly, *children);
    // Cleared after the read, so if the read throws the node still counts as unread and the next
    // expansion tries again.
    Node->SetForceButtons(false);
}

void TfrLinkTariffTypes::ShowAvailableFor(ui::TreeItem* Node)
{
    // With nothing selected, or an outbound node selected, the right tree keeps the filter it
    // already has.
    if (!Node || Node->Level() != 0)
        return;
    QSet<int> linked;
    for (int i = 0; i < Node->ChildCount(); ++i)
        linked.insert(Node->Child(i)->Tag());
    eltAvailableOutTariffs->BeginUpdate();
    for (int i = 0; i < eltAvailableOutTariffs->TopCount(); ++i) {
        ui::TreeItem* item = eltAvailableOutTariffs->TopItem(i);
        // Sets the state both ways, so items hidden for the previous inbound node come back. With
        // children 7 and 9 on the left, right-hand items 7, 8 and 9 are reduced to 8.
        item->SetHidden(linked.contains(item->Tag()));
    }
    eltAvailableOutTariffs->EndUpdate();
}

ui::TreeItem* TfrLinkTariffTypes::InboundNodeForAdd() const
{
    if (AnElTree->SelectedCount() != 1)
        return nullptr;
    ui::TreeItem* node = AnElTree->Selected();
    return node && node->Level() == 1 ? node->Parent() : node;
}

void TfrLinkTariffTypes::UpdateCommands()
{
    ui::TreeItem* selected = AnElTree->Selected();
    const bool onOutbound = selected && selected->Level() == 1;
    secaRemoveOutTariffType->SetEnabled(onOutbound);
    secaRemoveOutTariffType->SetVisible(onOutbound);
    // Add needs exactly one left node, because the links it creates share a single inbound tariff
    // type.
    if (AnElTree->SelectedCount() != 1) {
        secaAddOutTariffType->SetEnabled(false);
        return;
    }
    ui::TreeItem* inbound = InboundNodeForAdd();
    const bool enabled = inbound && eltAvailableOutTariffs->Selected();
    secaAddOutTariffType->SetEnabled(enabled);
    secaAddOutTariffType->SetVisible(enabled);
    // The caption names the target, which may be the parent of the selected node: with an outbound
    // node under "Basic" selected it reads "Add to in: Basic ".
    if (enabled)
        secaAddOutTariffType->setText(QStringLiteral("Add to in: %1 ").arg(inbound->Text()));
}

void TfrLinkTariffTypes::RemoveOutTariffTypes()
{
    QList<IInOutTariffLinkPtr> links;
    // Each link takes its inbound ID from its own parent node, so one command can remove links
    // under several inbound tariff types. The false marks the pair as no longer linked.
    for (ui::TreeItem* node : AnElTree->SelectedItems())
        if (node->Level() == 1)
            links << std::make_shared<TEliInOutTariffLink>(node->Parent()->Tag(), node->Tag(), false, node->Parent(), node);
    if (links.isEmpty())
        return;
    TdmTariffTypes().SaveInOutTariffTypeLinks(links);
    AnElTree->BeginUpdate();
    // Goes through the collected links rather than the live selection, which changes as nodes are
    // deleted. The cast succeeds because each entry was created above as a TEliInOutTariffLink.
    for (const IInOutTariffLinkPtr& link : links)
        AnElTree->DeleteItem(std::dynamic_pointer_cast<IEliInOutTariffLink>(link)->getChildEli());
    AnElTree->EndUpdate();
    UpdateCommands();
}

void TfrLinkTariffTypes::AddOutTariffTypes()
{
    ui::TreeItem* inbound = InboundNodeForAdd();
    if (!inbound)
        return;
    QList<IInOutTariffLinkPtr> links;
    // Here the child node belongs to the right tree, unlike in RemoveOutTariffTypes. It supplies
    // the outbound ID and is not moved; the left tree gets its new children from LoadChildren.
    for (ui::TreeItem* node : eltAvailableOutTariffs->SelectedItems())
        links << std::make_shared<TEliInOutTariffLink>(inbound->Tag(), node->Tag(), true, inbound, node);
    if (links.isEmpty())
        return;
    TdmTariffTypes().SaveInOutTariffTypeLinks(links);
    AnElTree->BeginUpdate();
    for (const IInOutTariffLinkPtr& link : links) {
        auto eli = std::dynamic_pointer_cast<IEliInOutTariffLink>(link);
        if (!eli->getParentEli())
            continue;
        LoadChildren(eli->getParentEli());
        eli->setParentEli(nullptr);
    }
    AnElTree->EndUpdate();
    // When the inbound node itself is selected, this hides the tariff types just added, now that
    // they are among its children.
    ShowAvailableFor(AnElTree->Selected());
    UpdateCommands();
}
