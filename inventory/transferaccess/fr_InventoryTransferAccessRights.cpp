/*
 * Shows and edits who may transfer inventory from and to each account, as a tree of account rows
 * with user rows below them. A row's tag holds the customer ID on the upper level and the contact
 * ID on the lower, and having a parent is what marks a user row. Each user row remembers its
 * stored rights; ticking a box only compares against them and sets the "Modified?" text, which
 * AnyModified later reads. Save and DeleteUser both write through SaveRow, which sends just the
 * differences.
 */
#include "fr_InventoryTransferAccessRights.h"
#include "core/data/un_dbProcedures.h"
#include "inventory/transfers/dm_InventoryTransfer.h"
#include "platform/data/DataSet.h"
#include "platform/ui/ui_Modal.h"
#include "shell/base/un_SecureAction.h"
#include "shell/frames/fr_SelectAccount.h"
#include "shell/users/fm_ViewUsers.h"

#include <QMenu>
#include <memory>

TfrInventoryTransferAccessRights::TfrInventoryTransferAccessRights(QWidget* AOwner) : TfrOrvoBaseElXTree(AOwner)
{
    setObjectName(QStringLiteral("frInventoryTransferAccessRights"));
    AnElXTree->AddColumn(QStringLiteral("Account"), 250);
    AnElXTree->AddColumn(QStringLiteral("Orvo User"), 200);
    AnElXTree->AddColumn(QStringLiteral("Allow transfer FROM"), 120);
    AnElXTree->AddColumn(QStringLiteral("Allow transfer TO"), 120);
    AnElXTree->AddColumn(QStringLiteral("Modified?"), 70);
    AnElXTree->SetShowHeader(true);
    AnElXTree->SetWordWrap(true);
    secaEdit->SetVisible(false);
    AnElXTree->OnCellCheckBoxClick = [this](ui::GridRow* Row, int) { BoxChanged(Row); };
    AnElXTree->OnSelectionChanged = [this] { UpdateActions(); };

    secaAddAccount = TfmBasic::NewSecureAction(this, "secaAddAccount", QStringLiteral("Add Account"), {}, [this] { AddAccount(); });
    secaAddUser = TfmBasic::NewSecureAction(this, "secaAddUser", QStringLiteral("Add User"), {}, [this] { AddUser(); });
    secaDeleteUser = TfmBasic::NewSecureAction(this, "secaDeleteUser", QStringLiteral("Delete User"), {}, [this] { DeleteUser(); });
    pumElXTree->insertAction(pumElXTree->actions().value(0), secaAddAccount);
    pumElXTree->insertAction(pumElXTree->actions().value(1), secaAddUser);
    UpdateActions();
}

TfrOrvoBaseElXTree::TRowClass TfrInventoryTransferAccessRights::GetDefaultElXTreeItemClass() const
{
    // Account rows are made from this class too. That makes the static casts in UserRow and Save
    // valid, but it also means that a cast cannot tell a user from an account; the code tests
    // Parent() for that.
    return [] { return std::unique_ptr<ui::GridRow>(new TElXTreeItemInvTranAccessRight); };
}

void TfrInventoryTransferAccessRights::DoLoadData()
{
    ClearAllItems();
    dbproc::QueryDatabase(QStringLiteral("exec [dbo].[spViewInventoryTransferAccess]"), [this](db::DataSet& Data) {
        // Each record is one account and user pair. Records (5, 12) and (5, 14) give one account
        // row tagged 5 with two user rows, because AccountRow and UserRow return an existing row
        // before adding one.
        ui::GridRow* account = AccountRow(dbproc::GetDBIntFieldValue(Data.FieldByName(QStringLiteral("CustID"))),
                                          Data.FieldByName(QStringLiteral("Account")).AsString());
        account->SetCellText(colAccount, Data.FieldByName(QStringLiteral("Account")).AsString());
        auto* user = UserRow(account, dbproc::GetDBIntFieldValue(Data.FieldByName(QStringLiteral("ContactId"))),
                             Data.FieldByName(QStringLiteral("OrvoUser")).AsString());
        // The stored values are kept beside the boxes as the baseline that BoxChanged and SaveRow
        // compare with.
        user->StoredFrom = dbproc::GetDBFieldAsBoolean(Data.FieldByName(QStringLiteral("AllowFrom")));
        user->StoredTo = dbproc::GetDBFieldAsBoolean(Data.FieldByName(QStringLiteral("AllowTo")));
        user->Cell(colAllowFrom).SetChecked(user->StoredFrom);
        user->Cell(colAllowTo).SetChecked(user->StoredTo);
    });
    AnElXTree->FullExpand();
    AnElXTree->DeselectAll();
    UpdateActions();
}

ui::GridRow* TfrInventoryTransferAccessRights::AccountRow(int CustID, const QString& Text)
{
    // Searches the top level only, so a contact ID equal to this customer ID cannot be taken for
    // the account.
    if (ui::GridRow* row = AnElXTree->FindChildByTag(nullptr, CustID))
        return row;
    ui::GridRow* row = AnElXTree->AddRow();
    row->SetTag(CustID);
    row->SetCellText(colAccount, Text);
    return row;
}

void TfrInventoryTransferAccessRights::PrepareUserRow(TElXTreeItemInvTranAccessRight& Row)
{
    for (const int column : {colAllowFrom, colAllowTo}) {
        Row.Cell(column).SetHasCheckBox(true);
        Row.Cell(column).SetCheckBoxEnabled(true);
    }
}

TElXTreeItemInvTranAccessRight* TfrInventoryTransferAccessRights::UserRow(ui::GridRow* Account, int ContactID, const QString& Text)
{
    // The search stays below the given account, since the same user may appear under several
    // accounts.
    auto* row = static_cast<TElXTreeItemInvTranAccessRight*>(AnElXTree->FindChildByTag(Account, ContactID));
    if (!row) {
        row = static_cast<TElXTreeItemInvTranAccessRight*>(AnElXTree->AddRow(Account));
        row->SetTag(ContactID);
        row->SetCellText(colUser, Text);
        PrepareUserRow(*row);
    }
    return row;
}

bool TfrInventoryTransferAccessRights::Box(const ui::GridRow* Row, int Column)
{
    const ui::GridCell* cell = Row->FindCell(Column);
    // A missing cell or a partly checked box counts as not allowed.
    return cell && cell->CheckBoxState() == Qt::Checked;
}

void TfrInventoryTransferAccessRights::BoxChanged(ui::GridRow* Row)
{
    auto* user = dynamic_cast<TElXTreeItemInvTranAccessRight*>(Row);
    if (!user || !Row->Parent())
        return;
    // Compares with the stored rights instead of noting that a click happened: with From stored as
    // true, unticking it shows "Yes" and ticking it again clears the mark.
    const bool modified = Box(user, colAllowFrom) != user->StoredFrom || Box(user, colAllowTo) != user->StoredTo;
    user->SetCellText(colModified, modified ? QStringLiteral("Yes") : QString());
    if (OnModifiedChanged)
        OnModifiedChanged();
}

bool TfrInventoryTransferAccessRights::AnyModified() const
{
    for (ui::GridRow* r : AnElXTree->AllRows())
        if (r->Parent() && r->CellText(colModified) == QStringLiteral("Yes"))
            return true;
    return false;
}

void TfrInventoryTransferAccessRights::SaveRow(TElXTreeItemInvTranAccessRight& Row)
{
    const int cust = Row.Parent()->Tag();
    for (const int column : {colAllowFrom, colAllowTo}) {
        const bool value = Box(&Row, column);
        // A reference, so that the assignment after the call updates the row's own baseline.
        bool& stored = column == colAllowFrom ? Row.StoredFrom : Row.StoredTo;
        if (value == stored)
            continue;
        // One call per changed box. Turning From on and To off sends IsSource true with Allowed
        // true, then IsSource false with Allowed false.
        dbproc::ExecSQL(QStringLiteral("exec  dbo.spUpdateInventoryTransferAccess @custID = :custID, @contactID = :contactID, "
                                       "@IsSource = :IsSource, @Allowed = :Allowed"),
                        {cust, Row.Tag(), column == colAllowFrom, value});
        // Set only after the call has returned, so a box whose call throws still differs and is
        // sent again by the next Save. It must come before BoxChanged, which would otherwise keep
        // the row marked.
        stored = value;
        BoxChanged(&Row);
    }
}

void TfrInventoryTransferAccessRights::Save()
{
    // Rows are stored one after another. If one throws, those already written keep their new
    // baseline and the rest stay marked.
    for (ui::GridRow* r : AnElXTree->AllRows())
        if (r->Parent())
            SaveRow(*static_cast<TElXTreeItemInvTranAccessRight*>(r));
}

ui::GridRow* TfrInventoryTransferAccessRights::SelectedAccountRow() const
{
    ui::GridRow* row = AnElXTree->Selected();
    if (!row)
        return nullptr;
    // With a user selected, the account is its parent, so Add User works from either level.
    return row->Parent() ? row->Parent() : row;
}

void TfrInventoryTransferAccessRights::UpdateActions()
{
    // The selection handler is connected before the actions are created, so a call may come too
    // early.
    if (!secaAddUser)
        return;
    ui::GridRow* account = SelectedAccountRow();
    secaAddUser->SetEnabled(account != nullptr);
    secaAddUser->setText(account ? QStringLiteral("Add User to Acct ") + account->CellText(colAccount) : QStringLiteral("Add User"));
    ui::GridRow* selected = AnElXTree->Selected();
    secaDeleteUser->SetEnabled(selected && selected->Parent());
}

void TfrInventoryTransferAccessRights::AddAccount()
{
    int id = -1;
    // PickCustomer is a replaceable hook and may be unset; cancelling or leaving the ID at -1 also
    // ends here.
    if (!TfrSelectAccount::PickCustomer || !TfrSelectAccount::PickCustomer(id) || id == -1)
        return;
    const TTransferAccountInfo account = TdmInventoryTransfer().Account(id);
    // Adds the account to the tree only, writing nothing to the database. An account already
    // listed is found by its ID and just selected.
    ui::GridRow* row = AccountRow(id, QStringLiteral("%1 (%2)").arg(account.AcctName, account.AcctNo));
    AnElXTree->DeselectAll();
    row->SetSelected(true);
    AnElXTree->SetItemFocused(row);
    AnElXTree->ScrollToRow(row);
    UpdateActions();
}

void TfrInventoryTransferAccessRights::AddUser()
{
    ui::GridRow* account = SelectedAccountRow();
    if (!account)
        return;
    std::unique_ptr<TfmViewUsers> picker(TfmBasic::Create<TfmViewUsers>());
    if (picker->ShowModal() != ui::ModalResult::mrOk || picker->GetSelectedID() <= 0)
        return;
    // Choosing a user who is already under this account returns the existing row with its ticks
    // unchanged.
    ui::GridRow* row = UserRow(account, picker->GetSelectedID(),
                               QStringLiteral("%1 (%2)").arg(picker->GetSelectedText(), picker->GetSelectedLogin()));
    AnElXTree->FullExpand();
    AnElXTree->DeselectAll();
    row->SetSelected(true);
    AnElXTree->SetItemFocused(row);
    UpdateActions();
}

void TfrInventoryTransferAccessRights::DeleteUser()
{
    auto* row = dynamic_cast<TElXTreeItemInvTranAccessRight*>(AnElXTree->Selected());
    if (!row || !row->Parent())
        return;
    // Withdrawing both rights is what deletes a user. SaveRow then sends a call only for a right
    // stored as true, whatever the boxes showed before.
    row->Cell(colAllowFrom).SetChecked(false);
    row->Cell(colAllowTo).SetChecked(false);
    SaveRow(*row);
    // Removed only after saving, because SaveRow needs the row's tag and its parent's; if saving
    // throws, the row stays in the tree.
    AnElXTree->DeleteRow(row);
    UpdateActions();
    // The deleted row may have been the last modified one, so the listener has to check again.
    if (OnModifiedChanged)
        OnModifiedChanged();
}
