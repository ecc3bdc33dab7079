#pragma once
// The communications console's recipients: the two sets of customer criteria
// (one combined with AND, one with OR), the customers they select and each
// customer's contact persons with their addresses, numbers and roles.
#include "core/lists/un_ItemList.h"
#include "core/types/un_TypesEnums.h"
#include <QStringList>
#include <memory>

// A cell or fax number is usable when it holds at least 8 digits and "+"
// signs, does not begin with "0" and has nothing but digits, blanks, "(",
// ")", "+" and "-".
bool IsValidCommsNumber(const QString& Number);

class TFilterObj {
public:
    TFilterObj() { Reset(); }
    // Every criterion off (-1), both service flags false.
    void Reset();

    int Office = -1;
    int Status = -1;
    int Category = -1;
    int Strategy = -1;
    int Service = -1;
    int Owner = -1;
    int ServicePerson = -1;
    int DebtCollector = -1;
    int OpsPerson = -1;
    int AccountType = -1;
    bool ServiceActivated = false;
    bool ServiceDisconnected = false;
    int MasterTariffType = -1;
    int Customer = -1;
};

class TOrvoCommsConsoleContactItem : public TOrvoItem {
public:
    using TOrvoItem::Assign;
    // The ten properties and the base item.
    void Assign(const TOrvoItem& Source) override;

    bool Accounting = false;
    bool Billing = false;
    QString CellNo;
    QString ContactFaxNo;
    int ContactID = -1;
    QString CustomerFaxNo;
    QString EmailAddress;
    bool Main = false;
    QString ToName;
    bool Active = false;
};

class TOrvoCommsConsoleContactList : public TOrvoItemList {
public:
    TOrvoCommsConsoleContactList();
    TOrvoCommsConsoleContactItem* GetContact(int Index) const { return static_cast<TOrvoCommsConsoleContactItem*>(GetItem(Index)); }
};

class TOrvoCommsConsoleCustItem : public TOrvoItem {
public:
    using TOrvoItem::Assign;
    void Assign(const TOrvoItem& Source) override;

    // Made on first use.
    TOrvoCommsConsoleContactList& GetContactList();
    // Copies the given list's items.
    void SetContactList(const TOrvoCommsConsoleContactList& Value);

    QString AcctNo;
    QString AcctName;
    int CustID = -1;
    QString CustStatus;
    int DebtCollectorID = -1;
    QString Office;
    int OwnerID = -1;
    int ServicePersonID = -1;
    // Made on first use; nothing fills it.
    QStringList& GetAddress();

    // In contact order, of the ticked contacts: valid e-mail addresses,
    // non-empty cell numbers, non-empty fax numbers.
    QStringList GetSelectedEmailAddresses() const;
    QStringList GetSelectedCellNos() const;
    QStringList GetSelectedFaxNos() const;

private:
    friend class TOrvoCommsConsoleCustList;
    friend class TOrvoCommsConsoleFaxList;
    std::unique_ptr<TOrvoCommsConsoleContactList> FContactList;
    std::unique_ptr<QStringList> FAddress;
};

class TOrvoCommsConsoleCustList : public TOrvoItemList {
public:
    TOrvoCommsConsoleCustList();
    TOrvoCommsConsoleCustItem* GetCustomer(int Index) const { return static_cast<TOrvoCommsConsoleCustItem*>(GetItem(Index)); }

    using TOrvoItemList::Assign;
    using TOrvoItemList::AssignTo;
    // Empties the list and appends a copy of every item.
    void Assign(const TOrvoItemList& Source) override;
    // One row per customer: caption AcctNo, ID CustID, sub-items AcctName, Office, CustStatus.
    void AssignTo(QTreeWidget& ListView) const override;
    // One node per customer (text AcctName, data the item, columns CustStatus
    // and Office); one empty child where it has contacts, filled on expanding.
    void AssignTo(ui::TreeControl& Tree) const override;
    void AssignTo(ui::GridTreeControl& Tree) const override;
    // One row per ticked contact of a ticked customer, coloured by whether the
    // channel's address or number is valid (letters are always valid).
    void AssignToVerification(ui::TreeControl& Tree, TOrvoCommsConsoleAction Action) const;

    // By ID over all customers (GetCustomer/GetContact take an index): the last match, or nullptr.
    TOrvoCommsConsoleContactItem* GetContactByID(int ContactID) const;
    TOrvoCommsConsoleCustItem* GetCustomerByID(int CustID) const;
};

// One fax to send: a distinct number and everybody who shares it.
class TOrvoCommsConsoleFaxItem : public TOrvoItem {
public:
    using TOrvoItem::Assign;
    void Assign(const TOrvoItem& Source) override;

    QString FaxNo;      // digits only
    QString ToList;     // names joined by ", "
    QString CustomerName;
    int CustomerID = -1;
    // The first person at the number: whom the fax form is keyed by.
    int ContactID = -1;
};

class TOrvoCommsConsoleFaxList : public TOrvoItemList {
public:
    TOrvoCommsConsoleFaxList();
    TOrvoCommsConsoleFaxItem* GetFax(int Index) const { return static_cast<TOrvoCommsConsoleFaxItem*>(GetItem(Index)); }

    using TOrvoItemList::Assign;
    // Appends one fax per distinct number of the ticked customers' ticked
    // contacts; the caller empties the list first.
    void Assign(const TOrvoCommsConsoleCustList& Customers);
};
