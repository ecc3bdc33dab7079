#pragma once
// Data module of the master statuses: the status row through the lookup
// pattern's get and list queries, and the status's user groups, which are
// read after the row and written in the save's transaction after it.
#include "shell/lookups/un_Lookups.h"

class TOrvoItemList;
class TOrvoCustCatStatsGroupsList;

class TdmCustCategoryStatuses : public TdmLookup {
public:
    TdmCustCategoryStatuses();

    db::Query* qryGetAllCustCatStatGroups = nullptr;
    db::Query* qryGetCustCatStatGroups = nullptr;
    db::StoredProc* spSetCustCatStatGroups = nullptr;

    // The row, then the status's groups (also for -1).
    void Load(int ID, IOrvoPersistentObject& Object) override;
    // The selected groups become the status's whole set.
    void AfterSave(IOrvoPersistentObject& Object) override;

    void GetCustCategoryStatuses(TOrvoItemList& List);
    void GetCustCatStatsGroups(TOrvoCustCatStatsGroupsList& List);
    // Clears Groups, then one item per user group: ID, description, Selected.
    void GetCustCatStatGroups(int CustCatStatID, TOrvoItemList& Groups);
};
