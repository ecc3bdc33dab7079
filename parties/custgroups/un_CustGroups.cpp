/*
 * Holds a customer group in memory with its two owned lists, and passes the list-side calls on to
 * the data module. Both lists are created on first read, and their setters fill the group's own
 * list instead of taking over the caller's. Copying goes through the interface, so another
 * implementer of it, such as the group form, can be source or target. The FTP list depends on
 * hooks that may be empty.
 */
#include "un_CustGroups.h"
#include "dm_CustGroups.h"
#include "un_CustGroupSeams.h"
#include "un_OrvoCust.h"

void CopyOrvoCustGroup(const IOrvoCustGroup& Source, IOrvoCustGroup& Destination)
{
    Destination.SetDescription(Source.GetDescription());
    Destination.SetParentGroupID(Source.GetParentGroupID());
    Destination.SetCompanyID(Source.GetCompanyID());
    Destination.SetCustomers(Source.GetCustomers());
    Destination.SetOfficeID(Source.GetOfficeID());
    Destination.SetCdrFTPAddresses(Source.GetCdrFTPAddresses());
}

QString CustGroupAcctNoList(const IList& Customers)
{
    QStringList quoted;
    for (int i = 0; i < Customers.Count(); ++i) {
        const auto cust = std::dynamic_pointer_cast<IOrvoCust>(Customers.Item(i));
        // An item that is no IOrvoCust still yields an entry, the empty ''. Members A100 and O'1
        // give 'A100','O''1'.
        QString number = cust ? cust->GetAccountNo() : QString();
        number.replace(QLatin1Char('\''), QStringLiteral("''"));
        quoted << QLatin1Char('\'') + number + QLatin1Char('\'');
    }
    return quoted.join(QLatin1Char(','));
}

TOrvoCustGroup::TOrvoCustGroup() : TOrvoID(DataModuleClassOf<TdmCustGroups>())
{
    // A new group starts at the top of the tree.
    SetParentGroupID(-1);
}

IListPtr TOrvoCustGroup::GetCustomers() const
{
    if (!FCustomers)
        FCustomers = std::make_shared<TOrvoCustList>();
    return FCustomers;
}

void TOrvoCustGroup::SetCustomers(const IListPtr& Value)
{
    const IListPtr own = GetCustomers();
    if (Value == own)
        return;
    // Read the source first: it may share items with the own list.
    std::vector<IInterfacePtr> items;
    if (Value)
        for (int i = 0; i < Value->Count(); ++i)
            items.push_back(Value->Item(i));
    own->Clear();
    for (const IInterfacePtr& item : items)
        own->Add(item);
}

IOwnedItemListPtr TOrvoCustGroup::GetCdrFTPAddresses() const
{
    // The first call settles the kind of list: a hook filled later does not replace a list already
    // made.
    if (!FCdrFTPAddresses)
        FCdrFTPAddresses = TCustGroupSeams::CdrFtp.NewList ? TCustGroupSeams::CdrFtp.NewList()
                                                           : std::make_shared<TOrvoVanillaOwnedItemList>(nullptr);
    return FCdrFTPAddresses;
}

void TOrvoCustGroup::SetCdrFTPAddresses(const IOwnedItemListPtr& Value)
{
    const IOwnedItemListPtr own = GetCdrFTPAddresses();
    if (Value == own)
        return;
    // Null empties the own list. Without the copy hook, any other Value leaves it unchanged.
    if (!Value)
        own->Clear();
    else if (TCustGroupSeams::CdrFtp.CopyList)
        TCustGroupSeams::CdrFtp.CopyList(*Value, *own);
}

void TOrvoCustGroup::Copy_(const IOrvoPersistentObject& Source)
{
    TOrvoID::Copy_(Source);
    // From a Source that is no customer group, only the base part is copied.
    if (const auto* src = dynamic_cast<const IOrvoCustGroup*>(&Source))
        CopyOrvoCustGroup(*src, *this);
}

TOrvoCustGroups::TOrvoCustGroups() : TDataInterface(std::make_unique<TdmCustGroups>()) {}

TdmCustGroups& TOrvoCustGroups::Dm() const { return Module<TdmCustGroups>(); }

int TOrvoCustGroups::GetContactID() const { return Dm().GetContactID(); }
void TOrvoCustGroups::SetContactID(int Value) { Dm().SetContactID(Value); }

void TOrvoCustGroups::GetServicesForCustGroup(int CustGroupID, TOrvoIDStringList& Services)
{
    Dm().GetServicesForCustGroup(CustGroupID, Services);
}

void TOrvoCustGroups::LoadCustGroupTreeDetail(int GroupID, int OfficeID, IOwnedItemList& AList)
{
    Dm().LoadCustGroupTreeDetail(GroupID, OfficeID, AList);
}
