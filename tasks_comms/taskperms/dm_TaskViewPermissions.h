#pragma once
// Data module of the task view permissions: the viewers, the persons one
// viewer may see in the task manager, and the add and delete of a pair.
#include "core/data/dm_Data.h"
#include "platform/data/DataSet.h"

class TOrvoIDStringList;

class TdmTaskViewPermissions : public TdmData {
public:
    TdmTaskViewPermissions();

    db::Query* qryViewContactTaskViewPermissions = nullptr;
    db::Query* qryViewContactsWithTaskViewPerms = nullptr;
    db::StoredProc* spAddContactTaskViewPermission = nullptr;
    db::StoredProc* spDeleteContactTaskViewPermission = nullptr;

    QString ClassName() const override { return QStringLiteral("TdmTaskViewPermissions"); }
    // No single-row dataset, no entity class, no table.
    TdmDataDef GetDataDef() const override { return {}; }
    db::DataSet* GetDataSet() override { return nullptr; }
    db::DataSet* GetViewDataset() override { return nullptr; }

    // Each list is emptied first; the queries are closed after reading.
    void LoadContactsWithTaskViewPerms(TOrvoIDStringList& List);
    void LoadContactTaskViewPermissions(int ContactID, TOrvoIDStringList& List);
    void AddContactTaskViewPermission(int ContactID, int ContactIDViewed);
    void DeleteContactTaskViewPermission(int ContactID, int ContactIDViewed);
};
