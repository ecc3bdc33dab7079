#pragma once
// The permission set and the user groups: the group domain object and the
// data-access object whose global instance (TOrvoGlobalVariables::UGViewPerm)
// answers every permission question of the program.
//
//   if (UGViewPerm().HasViewPermission(524)) ...
//   UGViewPerm().RefreshViewPermissions();   // reload and re-check every window
#include "core/data/un_DataInterface.h"
#include "core/session/un_Global.h"
#include "core/domain/un_OrvoID.h"

class TdmUserGroupPermissions;
class TOrvoItemList;

class IOrvoUserViewPermissionsGroup : public virtual IOrvoPersistentObject {
public:
    static inline const QUuid IID{QStringLiteral("{684F8961-AD57-4D75-AE62-0871FE21ECEF}")};
    virtual QString GetDescription() const = 0;
    virtual void SetDescription(const QString& Value) = 0;
};
using IOrvoUserViewPermissionsGroupPtr = std::shared_ptr<IOrvoUserViewPermissionsGroup>;

class TOrvoUserViewPermissionsGroup : public TOrvoID, public virtual IOrvoUserViewPermissionsGroup {
public:
    TOrvoUserViewPermissionsGroup();
    ORVO_FIELD_STR(Description, "description")
    void Copy_(const IOrvoPersistentObject& Source) override;
};

class TOrvoUserViewPermissionsGroups : public TDataInterface, public TOrvoGlobalMember {
public:
    TOrvoUserViewPermissionsGroups();

    // True for IDs below 1, else when the set holds the ID or holds 0.
    bool HasViewPermission(int PermId) const;
    void RefreshViewPermissions();
    QString GetViewPermDescription(int ViewPermissionID);
    void GetGroupViewPermissions(TOrvoItemList& PermList, int GroupID, int AFilterField, const QString& DescrMask);
    void GetCurGroupViewPermissions(TOrvoItemList& PermList, const QString& DescrMask, int AFilterField);
    void SaveCurGroupViewPermissions(const TOrvoItemList& PermList);
    void GetCurGroupMembers(TOrvoItemList& MemberList, const QString& APersonFilter);
    void AddContactToGroup(int ContactID, int GroupID);
    void RemoveContactFromGroup(int ContactID, int GroupID);
    void SetHasViewPermissionFilter(const QString& Value);
    QString GetPersonFilter() const;
    void SetPersonFilter(const QString& Value);
    int CurrentGroupID() const;

    TdmUserGroupPermissions& Dm() const;
};

// Installs the permission set: the global variables' maker, the secure
// action list's check, and fn's permission hooks. Idempotent; base windows
// call it, the start-up should call it once before the main window.
void InitializePermissionSet();
// The global permission set (made on first use).
TOrvoUserViewPermissionsGroups& UGViewPerm();
// True when the global set exists (no database work to make it).
bool UGViewPermExists();
