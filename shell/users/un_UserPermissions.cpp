/*
 * Moves one user's customer view grants between a flat list of entries and a two-level tree.
 * AssignTo builds the tree from the entries; after editing, Assign compares the tree with the
 * entries still in the list and sends the differences through DataModule. In an entry a customer
 * ID of -1 stands for all customers of that user, shown as a user node without children. The list
 * must therefore still hold the stored grants when the tree is saved.
 */
#include "un_UserPermissions.h"
#include "dm_Users.h"
#include "core/controls/un_ControlData.h"
#include "core/domain/un_Exceptions.h"
#include "core/data/un_UnitOfWork.h"
#include <QSet>
#include <QTreeWidget>

void TUserPermissions::Assign(const TOrvoItem& Source)
{
    // The base part is copied whatever the source is; the four fields follow when the source is a
    // permission entry too.
    TOrvoItem::Assign(Source);
    if (const auto* src = dynamic_cast<const TUserPermissions*>(&Source)) {
        FUserID = src->FUserID;
        FCustID = src->FCustID;
        FFullName = src->FFullName;
        FAcctName = src->FAcctName;
    }
}

TUserPermissionsList::TUserPermissionsList() : TOrvoItemList(TOrvoItemClass::Of<TUserPermissions>()) {}

TUserPermissionsList::~TUserPermissionsList() { Clear(); }

// Value is the ID to look for on entry and the index on success. On a miss it still holds the ID,
// so test the pointer before using it as an index.
TUserPermissions* TUserPermissionsList::FindPermission(int& Value, bool User) const
{
    for (int i = 0; i < Count(); ++i) {
        TUserPermissions* p = GetPermission(i);
        if ((User ? p->GetUserID() : p->GetCustID()) == Value) {
            Value = i;
            return p;
        }
    }
    return nullptr;
}

void TUserPermissionsList::AssignTo(QTreeWidget& Tree) const
{
    // The former state is put back at the end, so a caller that had already switched updates off
    // keeps them off.
    const bool updates = Tree.updatesEnabled();
    Tree.setUpdatesEnabled(false);
    Tree.clear();
    QTreeWidgetItem* userNode = nullptr;
    int userID = 0;
    auto addCustomer = [](QTreeWidgetItem* parent, const TUserPermissions& p) {
        auto* node = new QTreeWidgetItem(parent, QStringList{p.GetAcctName()});
        node->setData(0, OrvoIDRole, p.GetCustID());
    };
    for (int i = 0; i < Count(); ++i) {
        const TUserPermissions& p = *GetPermission(i);
        // A change of user ID starts a new node, so one user's entries must stand together.
        // Entries (7,-1), (9,31), (9,32) give node 7 without children and node 9 with two.
        if (!userNode || p.GetUserID() != userID) {
            userNode = new QTreeWidgetItem(&Tree, QStringList{p.GetFullName()});
            userNode->setData(0, OrvoIDRole, p.GetUserID());
            userID = p.GetUserID();
            if (p.GetCustID() != -1)
                addCustomer(userNode, p);
        } else {
            addCustomer(userNode, p);
        }
    }
    Tree.sortItems(0, Qt::AscendingOrder);
    Tree.setUpdatesEnabled(updates);
}

// The tree against the stored grants: a user node without customers wants
// all of that user's customers, a customer node that one customer. Grants
// first, then revokes; the two kinds of grant are rows of their own on the
// server, so revoking a user's "all customers" row keeps the customers
// granted one by one. One transaction: a failure leaves the grants as they were.
void TUserPermissionsList::Assign(QTreeWidget& Tree)
{
    if (!DataModule)
        throw EOrvoException(QStringLiteral("TUserPermissionsList: no data module to save through"));
    const int primary = DataModule->GetViewPermissionUserID();
    QSet<int> storedUsers, storedCusts;
    for (int i = 0; i < Count(); ++i) {
        const TUserPermissions& p = *GetPermission(i);
        if (p.GetCustID() == -1)
            storedUsers.insert(p.GetUserID());
        else
            storedCusts.insert(p.GetCustID());
    }
    QList<int> wantedUsers, wantedCusts;   // tree order
    for (int i = 0; i < Tree.topLevelItemCount(); ++i) {
        QTreeWidgetItem* user = Tree.topLevelItem(i);
        if (user->childCount() == 0)
            wantedUsers << user->data(0, OrvoIDRole).toInt();
        for (int c = 0; c < user->childCount(); ++c)
            wantedCusts << user->child(c)->data(0, OrvoIDRole).toInt();
    }

    // An exception in an update below leaves before Complete is reached.
    IUnitOfWorkPtr work = std::make_shared<TFireDAC_UnitOfWork>(DataModule->GetDatabaseConnection());
    // Guards against the same ID standing at two places in the tree, which would otherwise be
    // granted twice.
    QSet<int> done;
    for (int u : wantedUsers)
        if (!storedUsers.contains(u) && !done.contains(u)) {
            DataModule->UpdateViewPermUser(primary, u, true);
            done.insert(u);
        }
    done.clear();
    for (int c : wantedCusts)
        if (!storedCusts.contains(c) && !done.contains(c)) {
            DataModule->UpdateViewPermCust(primary, c, true);
            done.insert(c);
        }
    // Customers are matched by their own ID, whichever user node they hang under. With (7,-1) and
    // (9,31) stored and a tree of user 7 above customer 32, the save grants 32, then revokes user
    // 7 and customer 31.
    const QSet<int> keepUsers(wantedUsers.begin(), wantedUsers.end()), keepCusts(wantedCusts.begin(), wantedCusts.end());
    QSet<int> revokedUsers, revokedCusts;
    for (int i = 0; i < Count(); ++i) {
        TUserPermissions& p = *GetPermission(i);
        if (p.GetCustID() == -1) {
            if (!keepUsers.contains(p.GetUserID()) && !revokedUsers.contains(p.GetUserID())) {
                DataModule->UpdateViewPermUser(primary, p.GetUserID(), false);
                revokedUsers.insert(p.GetUserID());
            }
        } else if (!keepCusts.contains(p.GetCustID()) && !revokedCusts.contains(p.GetCustID())) {
            DataModule->UpdateViewPermCust(primary, p.GetCustID(), false);
            revokedCusts.insert(p.GetCustID());
        }
    }
    work->Complete();
}
