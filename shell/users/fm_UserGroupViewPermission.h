#pragma once
// "User Group View Permissions": the user groups, the view permissions of the
// current group with their ticks, and the group's members. Ticks stay in the
// tree until Save; member changes and group names are written at once. Every
// save or member change reloads the current user's permission set.
#include "shell/base/fm_DBSearchable.h"

#include <QPoint>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QToolBar;
class QToolButton;
class TElXTreeManagePopup;
class TOrvoUserViewPermissionsGroups;
class TRadioGroup;
namespace ui { class GridTreeControl; class GridRow; }

class TfmUserGroupViewPermission : public TfmDBSearchable {
    Q_OBJECT
public:
    explicit TfmUserGroupViewPermission(QWidget* AOwner = nullptr);
    ~TfmUserGroupViewPermission() override;

    TfmDBSearchableDef GetDefinition() const override;
    std::vector<TDBGridColumn> GetGridColumns() const override;
    QWidget* GetMDIParentForm() const override { return MainForm(); }
    QString GetSearchText() const override;

    // Shows the groups that hold one view permission.
    void NavigateToAccessRight(int ViewPermissionID);
    // Adds a person to the current group unless already a member (then only selects the row).
    void AddContactToCurrentGroup(int ContactID, const QString& Name);
    // Reloads both trees for the current group.
    void CurrentGroupChanged();
    // A member dragged from the member tree and dropped on row Row of the
    // group grid: that group becomes current and, confirmed, gains the member.
    void DropMemberOnGroup(int Row);
    TOrvoUserViewPermissionsGroups& Groups() const;

    QLabel* lblViewPermissionFilter = nullptr;
    QComboBox* cboViewPermFilterFields = nullptr;
    QLineEdit* edMaskViewPerm = nullptr;
    QToolButton* sbtClearViewPermFilter = nullptr;
    QCheckBox* chkOnlyThesePermissions = nullptr;
    QCheckBox* chkOnlyGroupsWithPermission = nullptr;
    TRadioGroup* rgPermCheckedFilter = nullptr;
    QToolButton* sbtClearSearchGroup = nullptr;
    QLabel* lblPersonFilter = nullptr;
    QComboBox* cboPersonFilter = nullptr;
    QToolButton* sbtClearPersonFilter = nullptr;
    QToolBar* tbMain = nullptr;
    ui::GridTreeControl* eltViewPerm = nullptr;
    ui::GridTreeControl* eltGroupMembers = nullptr;
    QMenu* pumViewPerm = nullptr;
    QMenu* pumMembers = nullptr;

    TSecureAction* actInsertGroup = nullptr;
    TSecureAction* actSave = nullptr;
    TSecureAction* actVPClearAll = nullptr;
    TSecureAction* actVPSetAll = nullptr;
    TSecureAction* actVPToggle = nullptr;
    TSecureAction* actVPAdd = nullptr;
    TSecureAction* actVPEdit = nullptr;
    TSecureAction* secaCopyToGroupWithPermFilter = nullptr;
    TSecureAction* secAddMember = nullptr;
    TSecureAction* secaRemoveMember = nullptr;

protected:
    void AfterConstruction() override;
    void InitRefreshData() override;
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void chkOnlyThesePermissionsClick();
    void LoadViewPermissions();
    void LoadMembers();
    void ApplyPermCheckedFilter();
    void ApplyPermCheckedFilter(ui::GridRow* Row);
    void SetAllTicks(int How);   // 0 clear, 1 set, 2 toggle
    void Save();
    void RenameGroup();
    void InsertGroup();
    void EditViewPermission(bool Insert);
    void AddMember();
    void RemoveMember();
    void UpdateActions();
    int SelectedPermissionID() const;
    bool HasCurrentGroup() const;
    void StartMemberDrag();
    QTimer* FFilterTimer = nullptr;
    QPoint FMemberDragStart;
    bool FMemberDragArmed = false;
};
