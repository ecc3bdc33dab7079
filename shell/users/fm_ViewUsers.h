#pragma once
// "View Users / People": the person list with its filters, opened from the
// menu and used everywhere as the person picker.
//
//   std::unique_ptr<TfmViewUsers> f(TfmBasic::Create<TfmViewUsers>());
//   f->SetActiveVoskQelContactsOnly(true);
//   if (f->ShowModal() == ui::ModalResult::mrOk) use(f->GetSelectedID(), f->GetSelectedText(), f->GetSelectedLogin());
#include "shell/base/fm_DBSearchableSelect.h"
#include "core/lists/un_ItemList.h"

class QCheckBox;
class QComboBox;
class QLabel;
class TOrvoUsers;

class TfmViewUsers : public TfmDBSearchableSelect {
    Q_OBJECT
public:
    explicit TfmViewUsers(QWidget* AOwner = nullptr);
    ~TfmViewUsers() override;

    // The person edit window lives with the persons; it installs itself here.
    // Without it the list has no Edit and Add.
    static inline TFormDBEditClass PersonEditFormClass;
    // Gives a new person's edit window the customer the person belongs to
    // (-1 for none); installed with PersonEditFormClass.
    // Installed by: the customers' Init, with the person edit window (customers/personform).
    static inline std::function<void(TfmBasicDBEdit& Form, int CustID)> SetPersonCustID;

    TfmDBSearchableDef GetDefinition() const override;
    TfmDBSearchableSelectDef GetSelectDefinition() const override;
    std::vector<TDBGridColumn> GetGridColumns() const override;
    QWidget* GetMDIParentForm() const override { return MainForm(); }
    void InitSearchColumns() override;
    // Keeps "Last Rebooted" hidden unless the user showed it.
    void RefreshData() override;

    int GetForCustID() const { return FForCustID; }
    void SetForCustID(int Value) { FForCustID = Value; }
    bool GetActiveVoskQelContactsOnly() const { return FActiveVoskQelContactsOnly; }
    void SetActiveVoskQelContactsOnly(bool Value) { FActiveVoskQelContactsOnly = Value; }
    bool GetShowOwnerCustomersOnly() const;
    void SetShowOwnerCustomersOnly(bool Value);
    QString GetSelectedLogin() const;
    TOrvoUsers& Users() const;

    QCheckBox* chkShowOwnerCustomersOnly = nullptr;
    QLabel* lblDept = nullptr;
    QComboBox* cboDept = nullptr;
    QCheckBox* chkFromBranchesOnly = nullptr;

protected:
    void AfterConstruction() override;
    void InitRefreshData() override;

private:
    void cboDeptDropDown();
    // A new person for ForCustID; on OK the list is refreshed and moves to it.
    void AddPerson();
    bool FLastRebootedPlaced = false;
    int FForCustID = -1;
    bool FActiveVoskQelContactsOnly = false;
    bool FDepartmentsLoaded = false;
    TOrvoItemList FDepartments;
};

// The user list of the administration windows (user groups, customer permissions).
TfmDBSearchableDef UserAdminListDefinition();
std::vector<TDBGridColumn> UserAdminGridColumns();
