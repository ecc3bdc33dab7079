#pragma once
// Data module of the permission set and of the user groups: the signed-in
// user's view permissions (reloaded every 15 minutes on the UI thread), the
// group list, a group's permissions and members.
#include "core/data/dm_Data.h"

#include <QHash>
#include <QPointer>
#include <QString>

#include <memory>

class QTimer;
class TOrvoItemList;

class TdmUserGroupPermissions : public TdmData {
public:
    TdmUserGroupPermissions();
    ~TdmUserGroupPermissions() override;

    db::Query* qryGetUserViewPermissions = nullptr;
    db::Query* qryViewUserControlGroups = nullptr;
    db::Query* qryUserViewPermGroup = nullptr;
    db::Query* qryGetGroupViewPermissions = nullptr;
    db::StoredProc* spSetGroupViewPermissions = nullptr;
    db::Query* qryViewMemberContactsForViewPermGroup = nullptr;
    db::StoredProc* spUpdateContactPermGroup = nullptr;
    db::Query* qryGetViewPermDescription = nullptr;
    // 900000 ms, running from creation.
    QTimer* timerRefreshViewPermissions = nullptr;

    TdmDataDef GetDataDef() const override;
    db::DataSet* GetDataSet() override;
    db::DataSet* GetViewDataset() override;
    void SetSearchParams() override;
    void LoadViewDataSet() override;

    bool HasViewPermission(int PermId) const;
    // Reads the current user's set again and re-checks every base window.
    // A failure leaves the previous set in place.
    void RefreshViewPermissions();
    // The timer's work: reload, then every secure action of the process.
    void timerRefreshViewPermissionsTimer();
    const QHash<int, QString>& ViewPermissions() const { return FViewPermissions; }

    QString GetViewPermDescription(int ViewPermissionID);
    // Rows of TOrvoViewPermItem; AFilterField 0 = description, 1 = ID.
    void GetGroupViewPermissions(TOrvoItemList& PermList, int GroupID, int AFilterField, const QString& DescrMask);
    void GetCurGroupViewPermissions(TOrvoItemList& PermList, const QString& DescrMask, int AFilterField);
    // One transaction: all items or none.
    void SaveCurGroupViewPermissions(const TOrvoItemList& PermList);
    void GetCurGroupMembers(TOrvoItemList& MemberList, const QString& APersonFilter);
    void AddContactToGroup(int ContactID, int GroupID);
    void RemoveContactFromGroup(int ContactID, int GroupID);
    void SetHasViewPermissionFilter(const QString& Value);
    // The GroupId of the group list's current row; -1 without one.
    int CurrentGroupID() const;

    QString FPersonFilter;

    // The current user's contact ID; the session's user when not replaced.
    // Installed by: none in the program (the session's user is used); tests replace it.
    static inline std::function<int()> CurrentUserIDProvider;
    // Whether an error text carries the force-update marker, and the forced
    // update it starts (the main window's marker and fn::ForceOrvoUpdate when
    // not replaced).
    // Installed by: the start-up (shell/startup/un_Startup.cpp).
    static inline std::function<bool(const QString& Message)> IsForceUpdateMessage;
    // Installed by: none in the program (fn::ForceOrvoUpdate is used); tests replace it.
    static inline std::function<void()> ForceUpdate;

private:
    void UpdateContactPermGroup(int ContactID, int GroupID, bool ADelete);
    QHash<int, QString> FViewPermissions;
    QString FHasViewPermission;
    // The application frees the timer when it ends before this module.
    QPointer<QTimer> FTimerGuard;
};
