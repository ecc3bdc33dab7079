#pragma once
// Customer view permissions of one primary user: which other users' customers
// (all of them, or chosen ones) he may see. The list carries the stored grants
// between the users data module and the permission tree.
#include "core/lists/un_ItemList.h"

class TdmUsers;

class TUserPermissions : public TOrvoItem {
public:
    using TOrvoItem::Assign;
    int GetUserID() const { return FUserID; }
    void SetUserID(int Value) { FUserID = Value; }
    int GetCustID() const { return FCustID; }
    void SetCustID(int Value) { FCustID = Value; }
    QString GetFullName() const { return FFullName; }
    void SetFullName(const QString& Value) { FFullName = Value; }
    QString GetAcctName() const { return FAcctName; }
    void SetAcctName(const QString& Value) { FAcctName = Value; }
    void Assign(const TOrvoItem& Source) override;
    QString ClassName() const override { return QStringLiteral("TUserPermissions"); }

private:
    int FUserID = -1;
    int FCustID = -1;
    QString FFullName;
    QString FAcctName;
};

class TUserPermissionsList : public TOrvoItemList {
public:
    TUserPermissionsList();
    ~TUserPermissionsList() override;

    TdmUsers* DataModule = nullptr;   // not owned: the module a save writes through

    TUserPermissions* GetPermission(int Index) const { return static_cast<TUserPermissions*>(GetItem(Index)); }
    // The first entry whose UserID (User) or CustID equals Value; Value
    // becomes its index. nullptr when there is none.
    TUserPermissions* FindPermission(int& Value, bool User) const;

    using TOrvoItemList::Assign;
    using TOrvoItemList::AssignTo;
    // The tree: one top-level node per viewable user (data = contact ID) with
    // his chosen customers below (data = customer ID); a user without
    // customers below stands for all of his customers.
    void AssignTo(QTreeWidget& Tree) const override;
    // Saves the tree against the stored grants held in this list, in one
    // transaction: grants what the tree adds, revokes what it dropped.
    void Assign(QTreeWidget& Tree) override;
    QString ClassName() const override { return QStringLiteral("TUserPermissionsList"); }
};
