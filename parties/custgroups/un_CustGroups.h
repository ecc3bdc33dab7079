#pragma once
// Customer groups: named sets of customer accounts arranged in a tree (a
// group names at most one parent), each with one company and one office. The
// record with its member accounts and CDR-export FTP destinations, its copy
// procedure, and the front that lists, pickers and other subsystems hold. The
// data module is in dm_CustGroups.h.
//
//   auto group = TOrvoDomainObjectFactory::GetInstance().Create<IOrvoCustGroup>();
//   group->Load(id);
//   group->GetCustomers()->Add(cust);     // a TOrvoCust with its account number
//   group->Save();                        // row, members and FTP destinations in one transaction
#include "core/data/un_DataInterface.h"
#include "core/domain/un_OrvoID.h"
#include "core/lists/un_OrvoLists.h"

class TdmCustGroups;
class TOrvoIDStringList;

class IOrvoCustGroup : public virtual IOrvoPersistentObject {
public:
    static inline const QUuid IID{QStringLiteral("{4C4A77AC-ECCD-4F65-87CD-71BE4363F1B2}")};
    virtual QString GetDescription() const = 0;
    virtual void SetDescription(const QString& Value) = 0;
    // -1 for a group at the top of the tree.
    virtual int GetParentGroupID() const = 0;
    virtual void SetParentGroupID(int Value) = 0;
    virtual int GetCompanyID() const = 0;
    virtual void SetCompanyID(int Value) = 0;
    // The member accounts (IOrvoCust), owned by the group; setting empties
    // the own list and adds every reference of Value, in order.
    virtual IListPtr GetCustomers() const = 0;
    virtual void SetCustomers(const IListPtr& Value) = 0;
    virtual int GetOfficeID() const = 0;
    virtual void SetOfficeID(int Value) = 0;
    // The CDR-export FTP destinations, owned by the group; setting copies
    // Value's destinations with their services into the own list.
    virtual IOwnedItemListPtr GetCdrFTPAddresses() const = 0;
    virtual void SetCdrFTPAddresses(const IOwnedItemListPtr& Value) = 0;
};
using IOrvoCustGroupPtr = std::shared_ptr<IOrvoCustGroup>;

// Description, ParentGroupID, CompanyID, Customers, OfficeID, CdrFTPAddresses.
void CopyOrvoCustGroup(const IOrvoCustGroup& Source, IOrvoCustGroup& Destination);

// The member list as the membership procedure takes it: each account number
// between single quotes (a quote inside doubled), separated by commas
// without blanks; the empty text for no members.
QString CustGroupAcctNoList(const IList& Customers);

class TOrvoCustGroup : public TOrvoID, public virtual IOrvoCustGroup {
public:
    TOrvoCustGroup();

    ORVO_FIELD_STR(Description, "Description")
    ORVO_FIELD_INT(ParentGroupID, "ParentGroupID")
    ORVO_FIELD_INT(CompanyID, "CompanyID")
    ORVO_FIELD_INT(OfficeID, "OfficeID")
    IListPtr GetCustomers() const override;
    void SetCustomers(const IListPtr& Value) override;
    IOwnedItemListPtr GetCdrFTPAddresses() const override;
    void SetCdrFTPAddresses(const IOwnedItemListPtr& Value) override;

    void Copy_(const IOrvoPersistentObject& Source) override;

private:
    mutable IListPtr FCustomers;
    mutable IOwnedItemListPtr FCdrFTPAddresses;
};

class TOrvoCustGroups : public TDataInterface {
public:
    TOrvoCustGroups();

    // The person whose visible groups the list returns; -1 (null) for none.
    int GetContactID() const;
    void SetContactID(int Value);
    // Empties Services, then the active services of the group's customers.
    void GetServicesForCustGroup(int CustGroupID, TOrvoIDStringList& Services);
    // Empties AList, then the child groups of GroupID (-1: the top level) of
    // one office (-1: every office), as the current user may see them.
    void LoadCustGroupTreeDetail(int GroupID, int OfficeID, IOwnedItemList& AList);

private:
    TdmCustGroups& Dm() const;
};
