/*
 * Shows customer groups as a tree that is filled one level at a time. A refresh puts back a single
 * root through LoadData; expanding a node then asks the data module for its child groups under the
 * current office. Selection changes are passed to one callback as a group ID.
 */
#include "fr_ViewCustGroups.h"
#include "dm_CustGroups.h"
#include "shell/base/un_SecureAction.h"
#include "platform/ui/ui_Boundary.h"

#include <QTreeWidget>

TfrViewCustGroups::TfrViewCustGroups(QWidget* AOwner) : TfrOrvoBaseELTree(AOwner)
{
    setObjectName(QStringLiteral("frViewCustGroups"));
    AnElTree->SetSections({QStringLiteral("Group"), QStringLiteral("No. Cust.")});
    AnElTree->setRootIsDecorated(true);
    AnElTree->setIndentation(16);
    AnElTree->SetMultiSelect(false);
    AnElTree->OnItemExpanding = [this](ui::TreeItem* Item, bool&) { ElTreeItemExpanding(Item); };
    ui::Connect(AnElTree, &QTreeWidget::itemSelectionChanged, this, [this] {
        if (FOnGroupIDChange)
            FOnGroupIDChange(SelectedCustGroupID());
    });
}

TfrViewCustGroups::~TfrViewCustGroups()
{
    // The handler captures this, so it is detached before the base class is torn down.
    AnElTree->OnItemExpanding = nullptr;
}

TdmCustGroups& TfrViewCustGroups::Dm()
{
    if (!FdmCustGroups)
        FdmCustGroups = std::make_unique<TdmCustGroups>();
    return *FdmCustGroups;
}

void TfrViewCustGroups::SetOfficeID(int Value)
{
    // The starting value is -1, so setting -1 on a new frame refreshes nothing.
    if (Value == FOfficeID)
        return;
    FOfficeID = Value;
    ExecuteAction(actRefresh);
}

void TfrViewCustGroups::LoadData()
{
    TfrOrvoBaseELTree::LoadData();
    AnElTree->Clear();
    const IOwnedItemListPtr top = GetListForTreeItem(nullptr, true);
    // Expanding the root passes its ID -1 on as the parent group, which means the top level.
    if (const auto root = std::dynamic_pointer_cast<IIdentityDescription>(top->Add()))
        root->setIdDescription(-1, QStringLiteral("Groups"));
}

void TfrViewCustGroups::ElTreeItemExpanding(ui::TreeItem* Item)
{
    // The forced button marks a node not loaded yet. With office 3, expanding group 12 loads the
    // children for (12, 3). The mark is cleared only after the load, so a load that throws can be
    // tried again.
    if (!Item || !Item->ForceButtons())
        return;
    const IOwnedItemListPtr children = GetListForTreeItem(Item, true);
    const auto group = std::dynamic_pointer_cast<IIdentityDescription>(ElTreeItemDataInterface(Item));
    Dm().LoadCustGroupTreeDetail(group ? group->getId() : -1, FOfficeID, *children);
    Item->SetForceButtons(false);
}

int TfrViewCustGroups::SelectedCustGroupID() const
{
    const IIdentityDescriptionPtr selected = SelectedIDString();
    return selected ? selected->getId() : -1;
}

bool TfrViewCustGroups::IsEmpty() const { return AnElTree->topLevelItemCount() == 0; }
