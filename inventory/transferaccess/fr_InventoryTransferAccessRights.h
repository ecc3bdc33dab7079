#pragma once
// Who may move items from and to each account: account rows with a user row
// per person, each with an "Allow transfer FROM" and an "Allow transfer TO"
// box. A user row remembers each box as stored; "Modified?" says "Yes" while
// either differs, and Save writes only the boxes that differ, one statement
// each. The server applies these rights when a transfer is checked or saved.
#include "shell/trees/fr_OrvoBaseElXTree.h"

// A user row and the boxes as stored.
class TElXTreeItemInvTranAccessRight : public ui::GridRow {
public:
    bool StoredFrom = false;
    bool StoredTo = false;
};

class TfrInventoryTransferAccessRights : public TfrOrvoBaseElXTree {
    Q_OBJECT
public:
    explicit TfrInventoryTransferAccessRights(QWidget* AOwner = nullptr);

    enum { colAccount, colUser, colAllowFrom, colAllowTo, colModified };

    TSecureAction* secaAddAccount = nullptr;
    TSecureAction* secaAddUser = nullptr;
    TSecureAction* secaDeleteUser = nullptr;

    // The account row of the customer (added at the end with that text when missing).
    ui::GridRow* AccountRow(int CustID, const QString& Text);
    // The user row under the account (added unticked when missing), selected.
    TElXTreeItemInvTranAccessRight* UserRow(ui::GridRow* Account, int ContactID, const QString& Text);
    bool AnyModified() const;
    // Writes every box that differs from its stored value.
    void Save();
    void AddAccount();
    void AddUser();
    void DeleteUser();
    // Called after any box of the row changed.
    void BoxChanged(ui::GridRow* Row);
    // Called whenever "Modified?" may have changed.
    std::function<void()> OnModifiedChanged;

protected:
    void DoLoadData() override;
    TRowClass GetDefaultElXTreeItemClass() const override;

private:
    static bool Box(const ui::GridRow* Row, int Column);
    void SaveRow(TElXTreeItemInvTranAccessRight& Row);
    ui::GridRow* SelectedAccountRow() const;
    void UpdateActions();
    void PrepareUserRow(TElXTreeItemInvTranAccessRight& Row);
};
