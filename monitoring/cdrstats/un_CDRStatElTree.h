#pragma once
// The CDR import statistics kept as the console's tree nodes: the services
// are the top-level nodes, their weeks and days the nodes below, and the
// receiving days of a day (loaded on request) the day's children. Each node
// keeps its object; an object's setters rewrite its node's cells.
//
//   auto stats = std::make_shared<TOrvoInServicesCDRStatsElTree>(tree);
//   dm.LoadInServicesCDRStats(*stats);   // clears the tree, one node per service
//   auto stat = CDRStatOfNode<IOrvoInServicesCDRStat>(tree->TopItem(0));
#include "un_CDRStatColumns.h"
#include "un_OrvoInServiceCDRStats.h"
#include "shell/trees/un_OrvoEltreeUtils.h"
#include "platform/ui/ui_TreeControl.h"

// Black text on white, whatever the tree's colours.
class TCDRStatElTreeItem : public ui::TreeItem {
public:
    TCDRStatElTreeItem();
    // Writes column Index + 1: the column texts are padded with empty ones
    // (ID -1) up to Index, then the text and its ID are stored.
    void SetSubItemAsText(int Index, const QString& Text, int ID);
    // The cell's text is drawn red (a colour on the cell, not markup).
    void SetCellRed(int Column, bool Red);
    bool CellRed(int Column) const;
};

// The statistics object a node keeps, as T; nullptr for none or another kind.
template <class T> std::shared_ptr<T> CDRStatOfNode(const ui::TreeItem* Node)
{
    return std::dynamic_pointer_cast<T>(ElTreeItemDataInterface(Node));
}

// The cells of each level, as the console shows them.
void WriteCDRStatServiceCells(TCDRStatElTreeItem& Node, const IOrvoInServicesCDRStat& Stat);
void WriteCDRStatWeekCells(TCDRStatElTreeItem& Node, const IOrvoInServicesCDRStatWeek& Week);
void WriteCDRStatDayCells(TCDRStatElTreeItem& Node, const IOrvoInServicesCDRStatItem& Day);

class TOrvoInServicesCDRStatsElTree : public TOrvoInServicesCDRStatsAbstract {
public:
    explicit TOrvoInServicesCDRStatsElTree(ui::TreeControl* Tree) : FTree(Tree) {}
    IOrvoInServicesCDRStatPtr GetInServicesCDRStat(int Index) const override;
    int Count() const override;
    // A top-level node that always shows an expand button.
    IOrvoInServicesCDRStatPtr Add() override;
    // Clears the whole tree.
    void Clear() override;

private:
    ui::TreeControl* FTree;
};

// Base of the objects that live on a node: the node while it exists.
class TCDRStatNodeBinding {
public:
    explicit TCDRStatNodeBinding(ui::TreeItem* Node) : FNode(Node), FAlive(Node->LifeToken()) {}
    TCDRStatElTreeItem* Node() const { return FAlive.expired() ? nullptr : static_cast<TCDRStatElTreeItem*>(FNode); }

private:
    ui::TreeItem* FNode;
    std::weak_ptr<void> FAlive;
};

class TOrvoInServicesCDRStatElTree : public TOrvoInServicesCDRStatMemoryAbstract, public TCDRStatNodeBinding {
public:
    // Takes InServiceID from the node's tag and InService from its text.
    TOrvoInServicesCDRStatElTree(const IOrvoServiceCDRStatBasePtr& Parent, ui::TreeItem* Node);
    IOrvoInServicesCDRStatWeekPtr AddInServicesCDRStatWeek() override;
    IOrvoInServicesCDRStatWeekPtr GetInServicesCDRStatWeek(int Index) const override;
    int GetInServicesCDRStatWeekCount() const override;
    // Removes the child nodes.
    void ClearWeeks() override;

protected:
    void ValuesChanged() override;
};

class TOrvoInServicesStatWeekElTree : public TOrvoInServicesStatWeek, public TCDRStatNodeBinding {
public:
    TOrvoInServicesStatWeekElTree(const IOrvoServiceCDRStatBasePtr& Parent, ui::TreeItem* Node);
    // A child node with tag -1 that shows an expand button.
    IOrvoInServicesCDRStatItemPtr AddInServicesCDRStatItem() override;
    IOrvoInServicesCDRStatItemPtr GetInServicesCDRStatItem(int Index) const override;
    int Count() const override;
    void Clear() override;

protected:
    void ValuesChanged() override;
};

class TOrvoInServicesCDRStatItemElTree : public TOrvoInServicesCDRStatItemMemory, public TCDRStatNodeBinding {
public:
    TOrvoInServicesCDRStatItemElTree(const IOrvoServiceCDRStatBasePtr& Parent, ui::TreeItem* Node);
    // Whether the receiving days were read under the node.
    bool ReceivedDaysLoaded() const { return FReceivedDaysLoaded; }
    void SetReceivedDaysLoaded(bool Value) { FReceivedDaysLoaded = Value; }

protected:
    void ValuesChanged() override;

private:
    bool FReceivedDaysLoaded = false;
};

// A receiving-day row under a day node.
class TCDRStatReceivedDayElTree : public TElTreeItemIDStringWithSubItems, public virtual ICDRStatCells {
public:
    void SetSubItemAsText(int Index, const QString& Text, int ID) override;
    void SetCellRed(int Column, bool Red) override;
};
