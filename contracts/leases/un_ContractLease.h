#pragma once
// A lease of a contract (plain described lease, base of the allocations) and
// the list a contract holds of one kind of lease, with the date questions the
// contract's validation and the lease frame ask of it.
#include "un_Lease.h"
#include "core/domain/un_OrvoName.h"
#include "platform/rtl/Currency.h"

class TOrvoContractLease : public TOrvoLease {
public:
    using TOrvoLease::Assign;
    void Assign(const TOrvoItem& Source) override;

    int GetContractID() const { return FContractID; }
    void SetContractID(int Value) { FContractID = Value; }
    int GetOutServiceID() const { return FOutServiceID; }
    void SetOutServiceID(int Value) { FOutServiceID = Value; }
    INullDateTimePtr GetLastModifiedDate() const;  // own holder, null at first
    int GetLastModifiedByID() const { return FLastModifiedByID; }
    void SetLastModifiedByID(int Value) { FLastModifiedByID = Value; }
    IOrvoNamePtr GetLastModifiedBy() const;        // own holder
    QString GetGroupingDesc() const { return FGroupingDesc; }
    void SetGroupingDesc(const QString& Value) { FGroupingDesc = Value; }
    QString GetMasterTariffDesc() const { return FMasterTariffDesc; }
    void SetMasterTariffDesc(const QString& Value) { FMasterTariffDesc = Value; }
    rtl::Currency GetUsageDiscount() const { return FUsageDiscount; }
    void SetUsageDiscount(rtl::Currency Value) { FUsageDiscount = Value; }
    rtl::Currency GetPackageDiscount() const { return FPackageDiscount; }
    void SetPackageDiscount(rtl::Currency Value) { FPackageDiscount = Value; }
    rtl::Currency GetchannelManagementFeeDiscount() const { return FchannelManagementFeeDiscount; }
    void SetchannelManagementFeeDiscount(rtl::Currency Value) { FchannelManagementFeeDiscount = Value; }
    int GetInTariffTypeId() const { return FInTariffTypeId; }
    void SetInTariffTypeId(int Value) { FInTariffTypeId = Value; }
    bool GetIsModified() const { return FIsModified; }
    void SetIsModified(bool Value) { FIsModified = Value; }
    bool GetIsSaved() const { return FIsSaved; }
    void SetIsSaved(bool Value) { FIsSaved = Value; }
    bool GetIsEditable() const { return FIsEditable; }
    void SetIsEditable(bool Value) { FIsEditable = Value; }

    // A saved lease's activation date is locked unless unlocked.
    bool IsActiveEditable() const;
    // A saved disconnection date is locked unless unlocked.
    bool IsDisconEditable() const;

private:
    int FContractID = 0;
    int FOutServiceID = 0;
    mutable INullDateTimePtr FLastModifiedDate;
    int FLastModifiedByID = 0;
    mutable IOrvoNamePtr FLastModifiedBy;
    QString FGroupingDesc;
    QString FMasterTariffDesc;
    rtl::Currency FUsageDiscount;
    rtl::Currency FPackageDiscount;
    rtl::Currency FchannelManagementFeeDiscount;
    int FInTariffTypeId = 0;
    bool FIsModified = false;
    bool FIsSaved = false;
    bool FIsEditable = false;
};

class TOrvoContractLeaseList : public TOrvoItemList {
public:
    TOrvoContractLeaseList() : TOrvoItemList(TOrvoItemClass::Of<TOrvoContractLease>()) {}

    TOrvoContractLease* GetLease(int Index) const { return static_cast<TOrvoContractLease*>(GetItem(Index)); }

    // Closes every open lease at Discon and marks it modified.
    void DisconnectAll(rtl::TDateTime Discon);
    // Each returns the list's own holder, recomputed: null for an empty list.
    INullDateTimePtr GetFirstActiveDate();
    INullDateTimePtr GetLastActiveDate();
    // Null also while any lease is open.
    INullDateTimePtr GetLastDisconDate();
    int GetActiveLeaseCount() const;
    // The IN tariff type of the first open lease in list order; -1 when none.
    int GetLastActiveInTariffTypeId() const;

protected:
    explicit TOrvoContractLeaseList(const TOrvoItemClass& AClassType) : TOrvoItemList(AClassType) {}

private:
    static INullDateTimePtr& Holder(INullDateTimePtr& Date);
    INullDateTimePtr FFirstActiveDate;
    INullDateTimePtr FLastActiveDate;
    INullDateTimePtr FLastDisconDate;
};
