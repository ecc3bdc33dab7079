#pragma once
// Master statuses: the one customer category status every customer carries,
// with its colour, stage, two flags and the user groups allowed to move a
// customer into it. The record, its copy procedure, the (status, group) pairs
// and the data-access front; the data module is in dm_CustCategoryStatuses.h.
//
//   auto status = TOrvoDomainObjectFactory::GetInstance().Create<IOrvoCustCategoryStatus>();
//   status->Load(id);
//   status->GetGroups().GetItem(0)->SetSelected(true);   // that group only
//   status->Save();                                      // row and groups in one transaction
#include "core/data/un_DataInterface.h"
#include "core/lists/un_ItemList.h"
#include "platform/rtl/ColorText.h"
#include "shell/lookups/un_Lookups.h"

class IOwnedItemList;
class TOrvoIDStringList;
class TdmCustCategoryStatuses;

class IOrvoCustCategoryStatus : public virtual IOrvoLookupDescription {
public:
    static inline const QUuid IID{QStringLiteral("{5EF003E4-99E3-4134-B98B-8085236E4982}")};
    // Widens the customer validation of customers in this status.
    virtual bool GetCheckCustData() const = 0;
    virtual void SetCheckCustData(bool Value) = 0;
    // Every user group: ID, description, Selected = allowed to move a
    // customer into this status (none selected: no restriction).
    virtual TOrvoItemList& GetGroups() const = 0;
    virtual void SetGroups(const TOrvoItemList& Value) = 0;
    virtual void SetColour(rtl::TColor Value) = 0;
    virtual rtl::TColor GetColour() const = 0;
    virtual void SetStage(int Value) = 0;
    virtual int GetStage() const = 0;
    virtual bool GetAllowForActiveContracts() const = 0;
    virtual void SetAllowForActiveContracts(bool Value) = 0;
};
using IOrvoCustCategoryStatusPtr = std::shared_ptr<IOrvoCustCategoryStatus>;

// CheckCustData, Description, Groups, Colour, Stage, AllowForActiveContracts.
void CopyOrvoCustCategoryStatus(const IOrvoCustCategoryStatus& Source, IOrvoCustCategoryStatus& Destination);

class TOrvoCustCategoryStatus : public TOrvoLookupID<IOrvoCustCategoryStatus> {
public:
    TOrvoCustCategoryStatus();

    ORVO_FIELD_BOOL(CheckCustData, "CheckCustData")
    ORVO_FIELD_INT(Stage, "Stage")
    ORVO_FIELD_BOOL(AllowForActiveContracts, "AllowForActiveContracts")
    // Owned by the object, empty until loaded or set.
    TOrvoItemList& GetGroups() const override;
    void SetGroups(const TOrvoItemList& Value) override;
    // Stored as the colour's name or "$" and eight hexadecimal digits; a
    // stored text that is neither reads as black.
    void SetColour(rtl::TColor Value) override;
    rtl::TColor GetColour() const override;

    void Copy_(const IOrvoPersistentObject& Source) override;

private:
    mutable std::unique_ptr<TOrvoItemList> FGroups;
};

// One (master status, user group) pair.
class TOrvoCustCatStatGroup : public TOrvoItem {
public:
    int GetCustCatStatID() const { return FCustCatStatID; }
    void SetCustCatStatID(int Value) { FCustCatStatID = Value; }
    int GetGroupID() const { return FGroupID; }
    void SetGroupID(int Value) { FGroupID = Value; }
    using TOrvoItem::Assign;
    // From another pair its two IDs, then the base copy.
    void Assign(const TOrvoItem& Source) override;

private:
    int FCustCatStatID = 0;
    int FGroupID = 0;
};

class TOrvoCustCatStatsGroupsList : public TOrvoItemList {
public:
    TOrvoCustCatStatsGroupsList();
    TOrvoCustCatStatGroup* Pair(int Index) const { return static_cast<TOrvoCustCatStatGroup*>(GetItem(Index)); }
};

class TOrvoCustCategoryStatuses : public TDataInterface {
public:
    TOrvoCustCategoryStatuses();

    // The statuses of the list query under the current search settings:
    // (description, ID) pairs; ID/description items, cleared first, each
    // Selected; ID/description values of an owned list.
    void GetCustCategoryStatuses(TOrvoIDStringList& List);
    void GetCustCategoryStatuses(TOrvoItemList& List);
    void GetCustCategoryStatuses(IOwnedItemList& List);
    // Every (status, group) pair.
    void GetCustCatStatsGroups(TOrvoCustCatStatsGroupsList& List);
    // Every user group with its tick for one status (none ticked for -1).
    void GetCustCatStatGroups(int CustCatStatID, TOrvoItemList& Groups);

private:
    TdmCustCategoryStatuses& Dm() const;
};
