/*
 * Builds the filter's check-box tree one level at a time and writes it out as tagged text. Each
 * tree item owns its node, and the node keeps a plain pointer back, so caption, check state and
 * parent are read from the item while the ID sits in the node. LoadChildren empties an item and
 * calls the class's own AddChildren, which passes what it finds to AddChild. GetAsXml walks the
 * same items, so its text covers just the levels loaded so far.
 */
#include "un_TaskSearchFilterNodes.h"
#include "core/lists/un_IDStringList.h"
#include "core/lists/un_ItemList.h"
#include "shell/lookups/un_LookupMembers.h"
#include "shell/lookups/un_TaskSubCategories.h"
#include "shell/users/un_UserGroupings.h"
#include "shell/users/un_Users.h"

#include <QTreeWidget>

namespace {

const QString CRLF = QStringLiteral("\r\n");

template <class TNode> void AddAll(TTaskSearchFilterNode& Parent, const TOrvoIDStringList& List)
{
    for (int i = 0; i < List.Count(); ++i)
        Parent.AddChild(std::make_unique<TNode>(), List.GetDescriptionValue(i), List.GetObjectID(i));
}

} // namespace

TTaskSearchFilterItem::TTaskSearchFilterItem(std::unique_ptr<TTaskSearchFilterNode> ANode) : FNode(std::move(ANode))
{
    FNode->SetItem(this);
    setFlags(flags() | Qt::ItemIsUserCheckable);
    setCheckState(0, Qt::Unchecked);
    if (FNode->CanHaveChildren())
        setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
}

TTaskSearchFilterItem::~TTaskSearchFilterItem() = default;

TTaskSearchFilterNode* TTaskSearchFilterNode::Of(const QTreeWidgetItem* Item)
{
    // The cast gives null both for a null item and for an item of another class, so a top-level
    // item, whose parent() is null, has no parent node.
    const auto* item = dynamic_cast<const TTaskSearchFilterItem*>(Item);
    return item ? item->Node() : nullptr;
}

ITaskSearchFilterNode* TTaskSearchFilterNode::GetParentNode() const
{
    return FItem ? Of(FItem->parent()) : nullptr;
}

QString TTaskSearchFilterNode::GetCaption() const { return FItem ? FItem->text(0) : QString(); }

void TTaskSearchFilterNode::SetCaption(const QString& Value)
{
    if (FItem)
        FItem->setText(0, Value);
}

ITaskSearchFilterNode* TTaskSearchFilterNode::SetID(int Value)
{
    FID = Value;
    return this;
}

TTaskSearchFilterNode* TTaskSearchFilterNode::AddChild(std::unique_ptr<TTaskSearchFilterNode> Child, const QString& Caption,
                                                       int ID)
{
    // The raw pointer is taken first because Child is empty once it has been moved into the item.
    TTaskSearchFilterNode* node = Child.get();
    auto* item = new TTaskSearchFilterItem(std::move(Child));
    item->setText(0, Caption);
    node->SetID(ID);
    if (FItem) {
        // A child starts with its parent's state, so opening a checked office shows its
        // departments checked too.
        item->setCheckState(0, FItem->checkState(0));
        FItem->addChild(item);
    }
    return node;
}

void TTaskSearchFilterNode::LoadChildren()
{
    if (!FItem)
        return;
    QTreeWidget* tree = FItem->treeWidget();
    const bool wasEnabled = tree ? tree->updatesEnabled() : false;
    // Keeps the tree's signals, such as itemChanged, from reaching handlers while children are
    // swapped; the block ends on return and on a throw.
    const QSignalBlocker blocker(tree);
    if (tree)
        tree->setUpdatesEnabled(false);
    // Puts back the earlier setting rather than plain true, so a caller that had already stopped
    // updates stays in control of them.
    struct TEndUpdate {
        QTreeWidget* Tree;
        bool Enabled;
        ~TEndUpdate()
        {
            if (Tree)
                Tree->setUpdatesEnabled(Enabled);
        }
    } endUpdate{tree, wasEnabled};
    // takeChildren only detaches the items; deleting them frees their nodes as well.
    qDeleteAll(FItem->takeChildren());
    try {
        AddChildren();
    } catch (...) {
        // A failed list leaves the node without children, not with a part.
        qDeleteAll(FItem->takeChildren());
        throw;
    }
    // The constructor forces the open button on before anything is known about children; from here
    // it shows only if some were found. A failed load never gets here, so the button stays and the
    // node can be opened again.
    FItem->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicatorWhenChildless);
}

// A checked category with ID 5 and no children loaded gives the lines <category>, id = 5, * and
// </category>. Children's text goes before the closing tag.
QString TTaskSearchFilterNode::GetAsXml() const
{
    QString result = QStringLiteral("<") + GetTagName() + QStringLiteral(">") + CRLF;
    // Grouping nodes are added with ID 0 and so write no id line.
    if (FID > 0)
        result += QStringLiteral("id = ") + QString::number(FID) + CRLF;
    // A partly checked item writes no star; the stars of its loaded children show what is chosen.
    if (FItem && FItem->checkState(0) == Qt::Checked)
        result += QStringLiteral("*") + CRLF;
    if (FItem)
        for (int i = 0; i < FItem->childCount(); ++i)
            if (const TTaskSearchFilterNode* child = Of(FItem->child(i)))
                result += child->GetAsXml();
    result += QStringLiteral("</") + GetTagName() + QStringLiteral(">") + CRLF;
    return result;
}

void TRootTaskSearchFilterNode::AddChildren()
{
    AddChild(std::make_unique<TRootOfficeTaskSearchFilterNode>(), QStringLiteral("Office / Department / Person"), 0);
    AddChild(std::make_unique<TRootCategoryTaskSearchFilterNode>(), QStringLiteral("Category / Subcategory"), 0);
}

void TRootOfficeTaskSearchFilterNode::AddChildren()
{
    TOrvoIDStringList list;
    if (TTaskSearchFilterSeams::GetOffices)
        TTaskSearchFilterSeams::GetOffices(list);
    AddAll<TOfficeTaskSearchFilterNode>(*this, list);
}

void TOfficeTaskSearchFilterNode::AddChildren()
{
    TOrvoUserGroupings groupings;
    TOrvoItemList groups;
    groupings.GetUserGroups(OrvoDepartmentsUserGroupingID, groups, GetID());
    for (const TOrvoItem* group : groups)
        AddChild(std::make_unique<TDepartmentTaskSearchFilterNode>(), group->GetDescription(), group->GetID());
}

void TDepartmentTaskSearchFilterNode::AddChildren()
{
    TOrvoUsers users;
    users.SetSearchColumn(QStringLiteral("FullName"));
    users.SetSearchText(QStringLiteral("%"));
    users.SetDeptGroups(QString::number(GetID()));
    // A department hangs directly under its office, so the parent's ID narrows the persons to that
    // office; -1 is passed when there is no parent.
    const ITaskSearchFilterNode* office = GetParentNode();
    users.SetOfficeID(office ? office->GetID() : -1);
    TOrvoIDStringList list;
    users.GetEntities(list);
    AddAll<TPersonInDeptTaskSearchFilterNode>(*this, list);
}

void TRootCategoryTaskSearchFilterNode::AddChildren()
{
    TOrvoTaskCategories categories;
    categories.SetSearchText(QStringLiteral("%"));
    TOrvoIDStringList list;
    categories.GetEntities(list);
    AddAll<TCategoryTaskSearchFilterNode>(*this, list);
}

void TCategoryTaskSearchFilterNode::AddChildren()
{
    TOrvoTaskSubCategories subCategories;
    subCategories.SetSearchText(QStringLiteral("%"));
    subCategories.SetCategoryID(GetID());
    subCategories.SetViewSystemUse(true);
    TOrvoIDStringList list;
    subCategories.GetEntities(list);
    AddAll<TSubcategoryTaskSearchFilterNode>(*this, list);
}
