#pragma once
// The users data module: the person list with its filters, one person row,
// and the per-user administration of group memberships and customer view
// permissions. Each statement runs inside whatever transaction is open.
#include "core/data/dm_Data.h"
#include <memory>

class QWidget;
class TOrvoItemList;
class TUserPermissionsList;

class TdmUsers : public TdmData {
public:
    TdmUsers();
    ~TdmUsers() override;

    db::Query* qryViewContacts = nullptr;
    db::Query* qryGetContact = nullptr;
    db::Query* qryViewContactPermissions = nullptr;
    db::StoredProc* spUpdateViewPermCust = nullptr;
    db::StoredProc* spUpdateViewPermContact = nullptr;
    db::Query* qryViewUserGroups = nullptr;
    db::Query* qryViewGroupsForContact = nullptr;
    db::StoredProc* spUpdateGroupsForUser = nullptr;
    db::Query* qryViewUsersForGroup = nullptr;

    TdmDataDef GetDataDef() const override;
    db::DataSet* GetDataSet() override;
    db::DataSet* GetViewDataset() override;

    bool GetFilterCanOwnCustomer() const;
    void SetFilterCanOwnCustomer(bool Value);
    void SetDeptGroups(const QString& Value);
    void SetOfficeID(int Value) { FOfficeID = Value; }
    int GetCustID() const { return FCustID; }
    void SetCustID(int Value);
    void SetActiveVoskQelContactsOnly(bool Value);

    using TdmData::GetEntities;
    void GetEntities(TOrvoIDStringList& List) override;
    void GetUserGroupList(TOrvoIDStringList& List);
    void ViewGroupsForUser(int UserGroupingID, int ContactID, QWidget& Control);
    // Sends only the rows whose tick differs from what ViewGroupsForUser loaded.
    void SaveGroupsForUser(int UserGroupingID, int ContactID, QWidget& Control);
    void RefreshViewUsersForGroup(int UserGroupingID, int GroupID);
    void GetUsersForGroupList(TOrvoItemList& List);

    int GetViewPermissionUserID() const;
    void SetViewPermissionUserID(int Value);
    // Read again from the server; the same list object every time.
    TUserPermissionsList& ViewPermissions();
    void UpdateViewPermCust(int ContactID, int CustID, bool CanView);
    void UpdateViewPermUser(int ContactIDFrom, int ContactIDTo, bool CanView);

private:
    int FCustID = -1;
    int FOfficeID = -1;
    std::unique_ptr<TUserPermissionsList> FUserPerm;
    std::unique_ptr<TOrvoItemList> FUserGroupList;
};
