#pragma once
// Data module of the user groupings: one grouping row, the grouping list, the
// groups of one grouping and the membership procedure.
#include "core/data/dm_Data.h"

class TOrvoItemList;

class TdmUserGroupings : public TdmData {
public:
    TdmUserGroupings();

    db::Query* qryGetUserGroup = nullptr;
    db::Query* qryViewUserGroups = nullptr;
    db::Query* qryGetUserGroups = nullptr;
    db::StoredProc* spUpdateUserGroups = nullptr;

    TdmDataDef GetDataDef() const override;
    db::DataSet* GetDataSet() override;
    db::DataSet* GetViewDataset() override;

    void RefreshUserGroups(int UserGroupingID, int OfficeID);
    void GetUserGroups(int UserGroupingID, TOrvoItemList& List, int OfficeID);
    void UpdateGroup(int UserGroupingID, const TOrvoItemList& Persons, int GroupID);
    void UpdateUsersGroup(int UserGroupingID, int ContactID, bool InGroup, int GroupID);
};
