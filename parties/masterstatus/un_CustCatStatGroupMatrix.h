#pragma once
// Which user groups belong to which master status: the statuses, the user
// groups and their pairs, each read once on first use (the pairs again on
// RefreshCustCatStatsGroups), and the two questions asked of them. The
// result lists belong to the matrix and are refilled by every question.
//
//   TOrvoCustCatStatGroupMatrix matrix;
//   for (TOrvoItem* group : matrix.GetGroupsForCustCatStat(statusID)) ...
#include "un_CustCategoryStatuses.h"

#include <memory>

class TOrvoCustCatStatGroupMatrix {
public:
    TOrvoCustCatStatGroupMatrix();
    ~TOrvoCustCatStatGroupMatrix();
    TOrvoCustCatStatGroupMatrix(const TOrvoCustCatStatGroupMatrix&) = delete;
    TOrvoCustCatStatGroupMatrix& operator=(const TOrvoCustCatStatGroupMatrix&) = delete;

    // Every status, each Selected.
    TOrvoItemList& GetCustCatStats();
    // Every user group (ID, description).
    TOrvoItemList& GetGroups();
    TOrvoCustCatStatsGroupsList& GetCustCatStatsGroups();
    void RefreshCustCatStatsGroups();
    // Copies of the groups paired with the status, in group-list order.
    TOrvoItemList& GetGroupsForCustCatStat(int CustCatStatID);
    // Copies of the statuses paired with the group, in status-list order.
    TOrvoItemList& GetCustCatStatsForGroup(int GroupID);

    void SetCustCatStats(const TOrvoItemList& Value);
    void SetGroups(const TOrvoItemList& Value);
    void SetCustCatStatsGroups(const TOrvoCustCatStatsGroupsList& Value);
    // The three lists of Source.
    void Assign(TOrvoCustCatStatGroupMatrix& Source);

private:
    bool HasPair(int CustCatStatID, int GroupID);

    std::unique_ptr<TOrvoItemList> FCustCatStats;
    std::unique_ptr<TOrvoItemList> FGroups;
    std::unique_ptr<TOrvoCustCatStatsGroupsList> FCustCatStatsGroups;
    std::unique_ptr<TOrvoItemList> FGroupsForCustCatStat;
    std::unique_ptr<TOrvoItemList> FCustCatStatsForGroup;
};
