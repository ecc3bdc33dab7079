#pragma once
// The communications console's recipients: the two sets of customer criteria
// (one combined with AND, one with OR), the customers they select and each
// customer's contact persons with their addresses, numbers and roles.
#include "core/lists/un_ItemList.h"
#include <memory>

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

private:
    std::unique_ptr<TOrvoCommsConsoleContactList> FContactList;
};

class TOrvoCommsConsoleCustList : public TOrvoItemList {
public:
    TOrvoCommsConsoleCustList();
    TOrvoCommsConsoleCustItem* GetCustomer(int Index) const { return static_cast<TOrvoCommsConsoleCustItem*>(GetItem(Index)); }
};
