/*
 * Builds the task manager's tree as a flat list in which only order and level express the nesting.
 * The loader gathers the persons and adds the same block of rows for each, giving every node a
 * filter object that it owns. Parents are not stored but found by walking back through the
 * collection, so nodes must be added in pre-order.
 */
#include "un_TaskManagerNodes.h"
#include "core/domain/un_Exceptions.h"
#include "core/lists/un_IDStringList.h"
#include "core/session/un_Global.h"
#include "core/session/un_Orvo.h"

#include <stdexcept>

void TOrvoRefreshTaskParams::Assign(const TOrvoRefreshTaskParams& Source)
{
    SelectionCriterion = Source.SelectionCriterion;
    StatusID = Source.StatusID;
    UserID = Source.UserID;
}

// The node owns Data before Setter runs and frees what it held before. Setter gets a plain pointer
// that it must not delete; an empty Setter leaves the data at its defaults.
void TOrvoTreeNode::SetData(std::unique_ptr<TOrvoTreeNodeData> Data, const TDataSetter& Setter)
{
    FData = std::move(Data);
    if (Setter)
        Setter(FData.get());
}

// For levels 0, 1, 2, 2 the node at index 3 passes its sibling at 2 and returns 1. A node outside
// a collection, or one at level 0, gives -1.
int TOrvoTreeNode::GetParentIndex() const
{
    if (!FCollection)
        return -1;
    for (int i = FIndex - 1; i >= 0; --i)
        if (FCollection->Items(i).Level < Level)
            return i;
    return -1;
}

// Each node is allocated on its own, so the returned reference stays valid when the vector grows.
// The node keeps the collection's address, so the collection must stay where it is.
TOrvoTreeNode& TOrvoTreeNodeCollection::Add()
{
    auto node = std::make_unique<TOrvoTreeNode>();
    node->FCollection = this;
    node->FIndex = Count();
    FItems.push_back(std::move(node));
    return *FItems.back();
}

TOrvoTreeNode& TOrvoTreeNodeCollection::Items(int Index) const
{
    if (Index < 0 || Index >= Count())
        throw EOrvoListError(QStringLiteral("TOrvoTreeNodeCollection"), Index);
    return *FItems[size_t(Index)];
}

void SetTOrvoTreeNodeData(TOrvoTreeNodeData* Data, TOrvoRefreshTaskCriterion Criterion, int StatusID, int UserID)
{
    // Checked before the cast, because the next message calls ClassName on Data.
    if (!Data)
        throw EOrvoException(QStringLiteral("Cannot set a nil object in TdmTasks.SetTOrvoTreeNodeData"));
    auto* params = dynamic_cast<TOrvoRefreshTaskParams*>(Data);
    if (!params)
        throw EOrvoException(QStringLiteral("Unexpected ") + Data->ClassName() + QStringLiteral(" received ") +
                             QStringLiteral("in TdmTasks.SetTOrvoTreeNodeData"));
    params->SelectionCriterion = Criterion;
    params->StatusID = StatusID;
    params->UserID = UserID;
}

void LoadTaskManagerNodes(TOrvoTreeNodeCollection& Collection)
{
    using C = TOrvoRefreshTaskCriterion;
    Collection.Clear();
    const int currentUser = OrvoGlobals().DBOrvo().getCurrentUser()->GetID();
    TOrvoIDStringList people;
    if (TTaskManagerSeams::LoadContactTaskViewPermissions)
        TTaskManagerSeams::LoadContactTaskViewPermissions(currentUser, people);
    // Inserted after the load, so that a loader that empties the list first cannot remove the
    // user.
    people.Insert(OrvoGlobals().LoggedInUserName, currentUser, 0);

    struct TRow {
        int Level;
        const char* Description;   // null: the person's
        C Criterion;
        int StatusID;
        bool ForPerson;
    };
    // One person's block of 13 nodes in pre-order. Rows with ForPerson false get user ID -1 in
    // their filter.
    static const TRow rows[] = {
        {0, nullptr, C::rtcInbox, -1, false},          {1, "Inbox", C::rtcInbox, -1, false},
        {2, "Not Started", C::rtcInbox, 1, true},      {2, "In Progress", C::rtcInbox, 2, true},
        {2, "Waiting", C::rtcInbox, 3, true},          {2, "Complete", C::rtcInbox, 4, true},
        {1, "Drafts", C::rtcDraft, -1, true},          {1, "Outbox", C::rtcOutbox, -1, false},
        {2, "All Statuses", C::rtcOutbox, -1, true},   {3, "Not Started", C::rtcOutbox, 1, true},
        {3, "In Progress", C::rtcOutbox, 2, true},     {3, "Waiting", C::rtcOutbox, 3, true},
        {3, "Complete", C::rtcOutbox, 4, true},
    };
    // Runs on across the persons, so an ID equals the node's index: the second person's Inbox is
    // 13 + 1 = 14. The form uses it as an index.
    int nodeID = 0;
    for (int p = 0; p < people.Count(); ++p) {
        const int person = people.GetObjectID(p);
        for (const TRow& row : rows) {
            TOrvoTreeNode& node = Collection.Add();
            node.ID = nodeID++;
            node.Level = row.Level;
            node.Description = row.Description ? QString::fromUtf8(row.Description) : people.GetDescriptionValue(p);
            node.SetData(std::make_unique<TOrvoRefreshTaskParams>(), [&](TOrvoTreeNodeData* Data) {
                SetTOrvoTreeNodeData(Data, row.Criterion, row.StatusID, row.ForPerson ? person : -1);
            });
        }
    }
}
