#pragma once
// The task manager's tree as a flat collection of nodes in pre-order (level,
// description, the node's list filter) and the loader that builds it for the
// current user and every person whose tasks he may view.
#include "tasks_comms/tasks/dm_Tasks.h"

#include <QString>
#include <functional>
#include <memory>
#include <vector>

class TOrvoIDStringList;

// Base of what a tree node carries.
class TOrvoTreeNodeData {
public:
    virtual ~TOrvoTreeNodeData() = default;
    virtual QString ClassName() const { return QStringLiteral("TOrvoTreeNodeData"); }
};

// The list filter of one tree node.
class TOrvoRefreshTaskParams : public TOrvoTreeNodeData {
public:
    QString ClassName() const override { return QStringLiteral("TOrvoRefreshTaskParams"); }
    void Assign(const TOrvoRefreshTaskParams& Source);

    TOrvoRefreshTaskCriterion SelectionCriterion = TOrvoRefreshTaskCriterion::rtcInbox;
    int StatusID = -1;
    int UserID = -1;
};

class TOrvoTreeNode {
public:
    using TDataSetter = std::function<void(TOrvoTreeNodeData* Data)>;

    int ID = 0;
    QString Description;
    int Level = 0;

    // Makes Data the node's own and hands it to Setter to fill.
    void SetData(std::unique_ptr<TOrvoTreeNodeData> Data, const TDataSetter& Setter);
    TOrvoTreeNodeData* GetData() const { return FData.get(); }
    // The index of the nearest earlier node with a lower level, or -1.
    int GetParentIndex() const;

private:
    friend class TOrvoTreeNodeCollection;
    const class TOrvoTreeNodeCollection* FCollection = nullptr;
    int FIndex = -1;
    std::unique_ptr<TOrvoTreeNodeData> FData;
};

class TOrvoTreeNodeCollection {
public:
    TOrvoTreeNode& Add();
    int Count() const { return int(FItems.size()); }
    TOrvoTreeNode& Items(int Index) const;
    void Clear() { FItems.clear(); }

private:
    std::vector<std::unique_ptr<TOrvoTreeNode>> FItems;
};

// Checks that Data is a TOrvoRefreshTaskParams and gives it the values.
void SetTOrvoTreeNodeData(TOrvoTreeNodeData* Data, TOrvoRefreshTaskCriterion Criterion, int StatusID, int UserID);

struct TTaskManagerSeams {
    // The persons (description, contact ID) whose tasks the user may view.
    // Installed by: the task view permissions unit; empty: the user alone.
    static inline std::function<void(int UserID, TOrvoIDStringList& List)> LoadContactTaskViewPermissions;
};

// Clears the collection and fills it: per person, the current user first
// (by his log-in name), the person node and his Inbox, Drafts and Outbox.
void LoadTaskManagerNodes(TOrvoTreeNodeCollection& Collection);
