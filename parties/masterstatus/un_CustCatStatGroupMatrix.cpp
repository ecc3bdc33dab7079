/*
 * Answers which groups go with a status, and the reverse, in memory. Three source lists are loaded
 * on demand or supplied through the setters, and HasPair joins them by ID. Both questions walk one
 * source list and copy the matching items into a result list that the next call of the same
 * question overwrites. A source list set before its first use is not read from the database.
 */
#include "un_CustCatStatGroupMatrix.h"
#include "core/lists/un_IDStringList.h"
#include "shell/users/un_UserControlGroups.h"

TOrvoCustCatStatGroupMatrix::TOrvoCustCatStatGroupMatrix() = default;
TOrvoCustCatStatGroupMatrix::~TOrvoCustCatStatGroupMatrix() = default;

TOrvoItemList& TOrvoCustCatStatGroupMatrix::GetCustCatStats()
{
    if (!FCustCatStats) {
        auto list = std::make_unique<TOrvoItemList>();
        TOrvoCustCategoryStatuses().GetCustCategoryStatuses(*list);
        // The member is set only after the read succeeds, so a failed read is tried again on the
        // next call.
        FCustCatStats = std::move(list);
    }
    return *FCustCatStats;
}

TOrvoItemList& TOrvoCustCatStatGroupMatrix::GetGroups()
{
    if (!FGroups) {
        auto list = std::make_unique<TOrvoItemList>();
        TOrvoIDStringList groups;
        TOrvoUserControlGroups front;
        // The percent sign is the SQL wildcard for any text.
        front.SetSearchText(QStringLiteral("%"));
        front.GetEntities(groups);
        for (int i = 0; i < groups.Count(); ++i) {
            TOrvoItem* item = list->Add();
            item->SetID(groups.GetObjectID(i));
            item->SetDescription(groups.GetDescriptionValue(i));
        }
        FGroups = std::move(list);
    }
    return *FGroups;
}

TOrvoCustCatStatsGroupsList& TOrvoCustCatStatGroupMatrix::GetCustCatStatsGroups()
{
    if (!FCustCatStatsGroups)
        RefreshCustCatStatsGroups();
    return *FCustCatStatsGroups;
}

void TOrvoCustCatStatGroupMatrix::RefreshCustCatStatsGroups()
{
    auto list = std::make_unique<TOrvoCustCatStatsGroupsList>();
    TOrvoCustCategoryStatuses().GetCustCatStatsGroups(*list);
    // Replacing the list destroys the old one, so references from GetCustCatStatsGroups must not
    // be kept across a refresh. If the read throws, the old pairs stay.
    FCustCatStatsGroups = std::move(list);
}

bool TOrvoCustCatStatGroupMatrix::HasPair(int CustCatStatID, int GroupID)
{
    const TOrvoCustCatStatsGroupsList& pairs = GetCustCatStatsGroups();
    for (int i = 0; i < pairs.Count(); ++i)
        if (pairs.Pair(i)->GetCustCatStatID() == CustCatStatID && pairs.Pair(i)->GetGroupID() == GroupID)
            return true;
    return false;
}

TOrvoItemList& TOrvoCustCatStatGroupMatrix::GetGroupsForCustCatStat(int CustCatStatID)
{
    if (!FGroupsForCustCatStat)
        FGroupsForCustCatStat = std::make_unique<TOrvoItemList>();
    FGroupsForCustCatStat->Clear();
    // With groups 7, 8, 9 and pairs (3,7) and (3,9), status 3 gives 7 and 9. A duplicate pair adds
    // nothing, and a pair whose group is not in the list is skipped.
    for (TOrvoItem* group : GetGroups())
        if (HasPair(CustCatStatID, group->GetID()))
            FGroupsForCustCatStat->Add()->Assign(*group);
    return *FGroupsForCustCatStat;
}

TOrvoItemList& TOrvoCustCatStatGroupMatrix::GetCustCatStatsForGroup(int GroupID)
{
    if (!FCustCatStatsForGroup)
        FCustCatStatsForGroup = std::make_unique<TOrvoItemList>();
    FCustCatStatsForGroup->Clear();
    for (TOrvoItem* status : GetCustCatStats())
        if (HasPair(status->GetID(), GroupID))
            FCustCatStatsForGroup->Add()->Assign(*status);
    return *FCustCatStatsForGroup;
}

void TOrvoCustCatStatGroupMatrix::SetCustCatStats(const TOrvoItemList& Value)
{
    if (!FCustCatStats)
        FCustCatStats = std::make_unique<TOrvoItemList>();
    FCustCatStats->Assign(Value);
}

void TOrvoCustCatStatGroupMatrix::SetGroups(const TOrvoItemList& Value)
{
    if (!FGroups)
        FGroups = std::make_unique<TOrvoItemList>();
    FGroups->Assign(Value);
}

void TOrvoCustCatStatGroupMatrix::SetCustCatStatsGroups(const TOrvoCustCatStatsGroupsList& Value)
{
    if (!FCustCatStatsGroups)
        FCustCatStatsGroups = std::make_unique<TOrvoCustCatStatsGroupsList>();
    FCustCatStatsGroups->Assign(Value);
}

void TOrvoCustCatStatGroupMatrix::Assign(TOrvoCustCatStatGroupMatrix& Source)
{
    if (&Source == this)
        return;
    // Source is not const because its getters may have to load their lists first. The result lists
    // are not copied; the next question refills them.
    SetCustCatStats(Source.GetCustCatStats());
    SetGroups(Source.GetGroups());
    SetCustCatStatsGroups(Source.GetCustCatStatsGroups());
}
