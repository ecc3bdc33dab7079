#pragma once
// A customer's additional account numbers, one per account under an inbound
// service with the user name and password of that account, as the customer
// record holds them: the entry, the list, how entries show on a list view
// (service as caption; account number, user name and a masked password as
// sub-items), and the load and save of a customer's list on a connection.
//
//   TOrvoAdditionalAcctNoList list;
//   LoadCustAdditionalAcctNos(connection, custID, list);
//   list.MarkDeletedByID(17, true);
//   SaveCustAdditionalAcctNos(connection, custID, list);  // joins an open transaction
#include "core/lists/un_ItemList.h"

namespace db { class Connection; }

class TOrvoAdditionalAcctNo : public TOrvoItem {
public:
    using TOrvoItem::Assign;
    using TOrvoItem::AssignTo;

    int GetServiceId() const { return FServiceId; }
    void SetServiceId(int Value) { FServiceId = Value; }
    QString GetAcctNo() const { return FAcctNo; }
    void SetAcctNo(const QString& Value) { FAcctNo = Value; }
    QString GetUserName() const { return FUserName; }
    void SetUserName(const QString& Value) { FUserName = Value; }
    QString GetPassword() const { return FPassword; }
    void SetPassword(const QString& Value) { FPassword = Value; }
    bool GetDeleted() const { return FDeleted; }
    void SetDeleted(bool Value) { FDeleted = Value; }

    // From another entry: the item copy, then service, account number,
    // deleted flag, password and user name.
    void Assign(const TOrvoItem& Source) override;
    // From a list-view row: caption and ID, then account number, user name
    // and service. The password is not on the row and stays as it is.
    void Assign(QTreeWidgetItem& Row) override;
    // Caption and ID, account number, service, user name and the mask.
    void AssignTo(QTreeWidgetItem& Row) const override;

private:
    int FServiceId = -1;
    QString FAcctNo;
    QString FUserName;
    QString FPassword;
    bool FDeleted = false;
};

class TOrvoAdditionalAcctNoList : public TOrvoItemList {
public:
    using TOrvoItemList::Assign;
    using TOrvoItemList::AssignTo;

    TOrvoAdditionalAcctNoList();
    TOrvoAdditionalAcctNo* GetItem(int Index) const;

    // The first entry of the service whose number equals AcctNo ignoring
    // case, other than the entry at Except; -1 when none.
    int IndexOfServiceIdAcctNo(int ServiceId, const QString& AcctNo, int Except = -1) const;
    // Nothing when no entry has the ID.
    void MarkDeletedByID(int ID, bool Deleted);
    // One row per entry, in list order, through the additional-account map.
    void AssignTo(QTreeWidget& ListView) const override;
};

// Sub-items "AcctNo=0", "UserName=1", "Password=2"; the service ID rides as
// the object of the AcctNo sub-item.
class TOrvoAdditionalAcctNoListViewMap : public TOrvoItemListViewMap {
public:
    static TOrvoAdditionalAcctNoListViewMap& GetInstance();
    void ResetSubItemIndexes() override;

    // What the Password column shows for any password, empty or not: the
    // length of the password is not shown either.
    static QString PasswordMask();

    QString GetAcctNo(QTreeWidgetItem& Row);
    void SetAcctNo(QTreeWidgetItem& Row, const QString& Value);
    int GetServiceId(QTreeWidgetItem& Row);
    void SetServiceId(QTreeWidgetItem& Row, int Value);
    QString GetUserName(QTreeWidgetItem& Row);
    void SetUserName(QTreeWidgetItem& Row, const QString& Value);
    void SetMaskedPassword(QTreeWidgetItem& Row);

private:
    int Column(const QString& Name);
};

// The customer's entries from dbo.spViewAdditionalAccNos: the list is emptied
// first; every entry comes unchanged and not deleted.
void LoadCustAdditionalAcctNos(db::Connection& Connection, int CustID, TOrvoAdditionalAcctNoList& List);
// Every entry, changed or not, through dbo.spUpdateAdditionalAccNos (deleted
// ones with @DoDelete); the ID is sent as it is (-1 inserts). Runs inside the
// connection's open transaction, else in one of its own.
void SaveCustAdditionalAcctNos(db::Connection& Connection, int CustID, const TOrvoAdditionalAcctNoList& List);
