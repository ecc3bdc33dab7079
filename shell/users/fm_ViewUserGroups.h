#pragma once
// "View User Groups": the memberships of one person in the groups of each
// user grouping. Ticks stay in the group list until Save, which sends only
// the rows whose tick changed and reloads the current user's permissions.
#include "shell/base/fm_DBSearchable.h"
#include "core/lists/un_IDStringList.h"

class QTreeWidget;
class QToolBar;
class TOrvoUsers;

class TfmViewUserGroups : public TfmDBSearchable {
    Q_OBJECT
public:
    explicit TfmViewUserGroups(QWidget* AOwner = nullptr);
    ~TfmViewUserGroups() override;

    TfmDBSearchableDef GetDefinition() const override;
    std::vector<TDBGridColumn> GetGridColumns() const override;
    QWidget* GetMDIParentForm() const override { return MainForm(); }
    void RefreshData() override;

    TOrvoUsers& Users() const;
    bool GetUserCustChanged() const { return FUserCustChanged; }
    // Person row or grouping changed: the groups are read again, unsaved ticks dropped.
    void PersonChanged();
    void GroupingChanged();

    QTreeWidget* tvGroups = nullptr;
    QTreeWidget* lvGroupChoice = nullptr;
    QToolBar* tbMain = nullptr;
    TSecureAction* actSave = nullptr;

private:
    void SetUserCustChanged(bool Value);
    void Save();
    int SelectedGroupingID() const;
    int CurrentContactID() const;
    TOrvoIDStringList FUserGroupList;
    bool FUserCustChanged = false;
    bool FLoadingGroups = false;
    int FGroupingImage = -1;   // every grouping node's image
};
