#pragma once
// "User Permissions": which other users' customers a primary user may see,
// as a tree of viewable users with their chosen customers. Edits stay in the
// tree until Save, which compares the tree with the stored grants.
#include "shell/base/fm_DBSearchable.h"

class QMenu;
class QPlainTextEdit;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;
class TOrvoUsers;
class TOrvoIDStringList;

class TfmViewUserPermissions : public TfmDBSearchable {
    Q_OBJECT
public:
    explicit TfmViewUserPermissions(QWidget* AOwner = nullptr);

    // The customer picker with its user filter (customers live elsewhere):
    // fills Chosen with (account name, customer ID) and returns true on OK.
    // Installed by: the customers' Init (customers/list/fm_ViewCustomers).
    static inline std::function<bool(int UserContactID, TOrvoIDStringList& Chosen)> PickCustomers;
    // The customer and person edit windows, opened modally for an ID.
    // Installed by: the customers' Init (customers/form/fm_Customer).
    static inline std::function<void(int CustID)> EditCustomer;
    // Installed by: the customers' Init (customers/personform/fm_CustContact).
    static inline std::function<void(int ContactID)> EditPerson;

    TfmDBSearchableDef GetDefinition() const override;
    std::vector<TDBGridColumn> GetGridColumns() const override;
    QWidget* GetMDIParentForm() const override { return MainForm(); }
    void RefreshData() override;

    TOrvoUsers& Users() const;
    bool GetUserCustChanged() const { return FUserCustChanged; }
    // Reads the current person's grants into the tree; unsaved edits are dropped.
    void LoadTree();

    QPlainTextEdit* memInfo = nullptr;
    QTreeWidget* tvUserCust = nullptr;
    QToolBar* tbMain = nullptr;
    QMenu* pumTree = nullptr;
    TSecureAction* actSave = nullptr;
    TSecureAction* actEditTreeNode = nullptr;
    TSecureAction* actAddCust = nullptr;
    TSecureAction* actAddUser = nullptr;
    TSecureAction* actDeleteUserCust = nullptr;
    TSecureAction* actClearAllUserCust = nullptr;
    TSecureAction* actRefreshTreeView = nullptr;

private:
    void SetUserCustChanged(bool Value);
    void UpdateTreeActions();
    void AddUser();
    void AddCust();
    void DeleteNode();
    void EditNode();
    void Save();
    bool TreeHoldsID(int ID) const;
    bool FUserCustChanged = false;
    int FUserImage = -1;       // user nodes
    int FCustomerImage = -1;   // customer nodes
};
