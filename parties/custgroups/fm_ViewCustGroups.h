#pragma once
// "View Customer Groups": the group list (also the group picker) with its
// editor, and "&Reports", which opens the report console for the current row's
// group once the report framework registers it. Opened from the menu it is
// a child of the main window; as a picker a normal window.
#include "un_CustGroups.h"
#include "shell/base/fm_DBSearchableSelect.h"

class TfmViewCustGroups : public TfmDBSearchableSelect {
    Q_OBJECT
public:
    explicit TfmViewCustGroups(QWidget* AOwner = nullptr, QWidget* MDIParentForm = nullptr);

    TfmDBSearchableDef GetDefinition() const override;
    TfmDBSearchableSelectDef GetSelectDefinition() const override;
    std::vector<TDBGridColumn> GetGridColumns() const override;
    QWidget* GetMDIParentForm() const override { return FMDIParentForm; }

    int GetContactID() const;
    void SetContactID(int Value);
    // The ID of the grid's current row, -1 when there is none.
    int CurrentGroupID() const;

    TSecureAction* actReports = nullptr;
    // "View As Closed User Group" in the list's context menu (372), without a command.
    TSecureAction* secaViewAsClosedUserGroup = nullptr;
    QAction* tbtReports = nullptr;

protected:
    void AfterConstruction() override;

private:
    void UpdateReports();

    QWidget* FMDIParentForm = nullptr;
};
