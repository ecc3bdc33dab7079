#include "un_CommsConsoleRecipients.h"

void TFilterObj::Reset()
{
    for (int* id : {&Office, &Status, &Category, &Strategy, &Service, &Owner, &ServicePerson, &DebtCollector, &OpsPerson, &AccountType,
                    &MasterTariffType, &Customer})
        *id = -1;
    ServiceActivated = false;
    ServiceDisconnected = false;
}

void TOrvoCommsConsoleContactItem::Assign(const TOrvoItem& Source)
{
    if (const auto* src = dynamic_cast<const TOrvoCommsConsoleContactItem*>(&Source)) {
        Accounting = src->Accounting;
        Billing = src->Billing;
        CellNo = src->CellNo;
        ContactFaxNo = src->ContactFaxNo;
        ContactID = src->ContactID;
        CustomerFaxNo = src->CustomerFaxNo;
        EmailAddress = src->EmailAddress;
        Main = src->Main;
        ToName = src->ToName;
        Active = src->Active;
    }
    TOrvoItem::Assign(Source);
}

TOrvoCommsConsoleContactList::TOrvoCommsConsoleContactList() : TOrvoItemList(TOrvoItemClass::Of<TOrvoCommsConsoleContactItem>()) {}

TOrvoCommsConsoleContactList& TOrvoCommsConsoleCustItem::GetContactList()
{
    if (!FContactList)
        FContactList = std::make_unique<TOrvoCommsConsoleContactList>();
    return *FContactList;
}

void TOrvoCommsConsoleCustItem::SetContactList(const TOrvoCommsConsoleContactList& Value)
{
    TOrvoCommsConsoleContactList& list = GetContactList();
    if (&list == &Value)
        return;
    list.Clear();
    for (int i = 0; i < Value.Count(); ++i)
        list.Add()->Assign(*Value.GetItem(i));
}

void TOrvoCommsConsoleCustItem::Assign(const TOrvoItem& Source)
{
    if (auto* src = dynamic_cast<const TOrvoCommsConsoleCustItem*>(&Source)) {
        CustID = src->CustID;
        AcctNo = src->AcctNo;
        AcctName = src->AcctName;
        if (src->FContactList)
            SetContactList(*src->FContactList);
        else if (FContactList)
            FContactList->Clear();
        DebtCollectorID = src->DebtCollectorID;
        Office = src->Office;
        OwnerID = src->OwnerID;
        ServicePersonID = src->ServicePersonID;
        CustStatus = src->CustStatus;
    }
    TOrvoItem::Assign(Source);
}

TOrvoCommsConsoleCustList::TOrvoCommsConsoleCustList() : TOrvoItemList(TOrvoItemClass::Of<TOrvoCommsConsoleCustItem>()) {}
