/*
 * Holds one line allocation as a set of plain values over the contract lease part, and the list
 * type that stores such allocations. Most setters just store what they are given, with no check
 * and no modified mark, so a caller that changes a value has to call SetIsModified itself. The
 * dates that can be null live in holders created on first read, and their setters copy into that
 * holder. The list relies on its item class being a line allocation or a descendant, which is what
 * makes its typed access right.
 */
#pragma once
// A lease of a customer's line (line allocation), with the line's details as
// the allocation view reads them and the line's two spend thresholds, and the
// list a line-allocating contract holds.
//
// Assign of one allocation leaves the thresholds where they are: they travel
// only through ILineAllocationThreshold. Assigning a whole list carries each
// source item's thresholds with it, so that after the contract takes its list
// back from the form, a stored threshold stays with the allocation it was
// loaded for.
#include "un_ContractLease.h"
#include "un_ILineAllocationThreshold.h"
#include "core/types/un_Types.h"
#include <vector>

// One object serves both as a list item and as a threshold source or target, so it can be handed
// straight to CopyLineAllocationThreshold. As the interface is a virtual base, getting back from
// it to the allocation takes a dynamic_cast; a static_cast does not compile.
class TOrvoLineAllocation : public TOrvoContractLease, public virtual ILineAllocationThreshold {
public:
    TOrvoLineAllocation() = default;
    using TOrvoContractLease::Assign;
    // Fields are copied by name, so a new one has to be added there to travel. Besides the
    // thresholds, the target keeps its own new-auto-line flag, accumulated value and date, last
    // CDR date and in-service text.
    void Assign(const TOrvoItem& Source) override;

    // Three-state GNP/MNP flag of the number (column mnp).
    TNullBoolean FGnpMnp{-1};

    // Open while the disconnection date is null, whatever the activation date.
    bool IsActive() const;
    // Reads this allocation's line part (thresholds with it) again by its ID.
    void Reload();

    // Starts at -1, so 0 does not mark a line that has not been set.
    int GetLineID() const { return FLineID; }
    void SetLineID(int Value) { FLineID = Value; }
    QString GetLineNo() const { return FLineNo; }
    void SetLineNo(const QString& Value) { FLineNo = Value; }
    QString GetLineFutureStatus() const { return FLineFutureStatus; }
    void SetLineFutureStatus(const QString& Value) { FLineFutureStatus = Value; }
    QString GetTriggerNo() const { return FTriggerNo; }
    void SetTriggerNo(const QString& Value) { FTriggerNo = Value; }
    // Stored apart from the trigger number: setting one does not recompute the other, so a caller
    // that changes the number has to set both.
    QString GetNormalisedTriggerNo() const { return FNormalisedTriggerNo; }
    void SetNormalisedTriggerNo(const QString& Value) { FNormalisedTriggerNo = Value; }
    QString GetTempTriggerNo() const { return FTempTriggerNo; }
    void SetTempTriggerNo(const QString& Value) { FTempTriggerNo = Value; }
    QString GetHuntGroupName() const { return FHuntGroupName; }
    void SetHuntGroupName(const QString& Value) { FHuntGroupName = Value; }
    bool GetIsMtnTempTriggerApplicableForInService() const { return FIsMtnTempTriggerApplicableForInService; }
    void SetIsMtnTempTriggerApplicableForInService(bool Value) { FIsMtnTempTriggerApplicableForInService = Value; }
    bool GetPorted() const { return FPorted; }
    void SetPorted(bool Value) { FPorted = Value; }
    QString GetSupplierTariffDesc() const { return FSupplierTariffDesc; }
    void SetSupplierTariffDesc(const QString& Value) { FSupplierTariffDesc = Value; }
    QString GetInvTransactionNo() const { return FInvTransactionNo; }
    void SetInvTransactionNo(const QString& Value) { FInvTransactionNo = Value; }
    // Independent of the flag below: setting either leaves the other alone, and Assign carries
    // only GetIsAutoLineNo.
    bool GetIsNewAutoLineNo() const { return FIsNewAutoLineNo; }
    void SetIsNewAutoLineNo(bool Value) { FIsNewAutoLineNo = Value; }
    bool GetIsAutoLineNo() const { return FIsAutoLineNo; }
    void SetIsAutoLineNo(bool Value) { FIsAutoLineNo = Value; }
    // A double, while the threshold amounts are rtl::Currency, so comparing the two mixes number
    // types.
    double GetAccumulatedValue() const { return FAccumulatedValue; }
    void SetAccumulatedValue(double Value) { FAccumulatedValue = Value; }
    // The result is the live holder, not a copy: changing it changes this allocation, even through
    // a const reference.
    INullDateTimePtr GetAccumulatedValueDate() const;  // own holder, null at first
    // Copies into the existing holder instead of replacing it, so a pointer fetched earlier shows
    // the new date.
    void SetAccumulatedValueDate(const INullDateTimePtr& Value) { GetAccumulatedValueDate()->Assign(Value); }
    INullDateTimePtr GetLastCDRDate() const;  // own holder, null at first
    void SetLastCDRDate(const INullDateTimePtr& Value) { GetLastCDRDate()->Assign(Value); }
    // The SIM's ID and serial number are set separately; neither setter looks up or clears the
    // other.
    int GetSimInventoryID() const { return FSimInventoryID; }
    void SetSimInventoryID(int Value) { FSimInventoryID = Value; }
    QString GetSimSerialNo() const { return FSimSerialNo; }
    void SetSimSerialNo(const QString& Value) { FSimSerialNo = Value; }
    QString GetInService() const { return FInService; }
    void SetInService(const QString& Value) { FInService = Value; }
    int GetOfficeStockCustID() const { return FOfficeStockCustID; }
    void SetOfficeStockCustID(int Value) { FOfficeStockCustID = Value; }
    QString GetOfficeStockAcct() const { return FOfficeStockAcct; }
    void SetOfficeStockAcct(const QString& Value) { FOfficeStockAcct = Value; }
    // The entity's ID and description form a pair that the caller keeps in step.
    int GetSimReturnToStockEntityID() const { return FSimReturnToStockEntityID; }
    void SetSimReturnToStockEntityID(int Value) { FSimReturnToStockEntityID = Value; }
    QString GetSimReturnToStockEntityDescr() const { return FSimReturnToStockEntityDescr; }
    void SetSimReturnToStockEntityDescr(const QString& Value) { FSimReturnToStockEntityDescr = Value; }
    int GetSimLocationCustID() const { return FSimLocationCustID; }
    void SetSimLocationCustID(int Value) { FSimLocationCustID = Value; }
    int GetRealocationContractID() const { return FRealocationContractID; }
    void SetRealocationContractID(int Value) { FRealocationContractID = Value; }
    // A plain date-time without a null flag; it is 0.0 until set, so a reader has to test for that
    // value.
    rtl::TDateTime GetRealocationDT() const { return FRealocationDT; }
    void SetRealocationDT(rtl::TDateTime Value) { FRealocationDT = Value; }
    // Setting the current ID does not touch the original one. With an original of 4 and a current
    // ID of 7 both values stay readable, and Assign carries both.
    int GetExclusionDetailID() const { return FExclusionDetailID; }
    void SetExclusionDetailID(int Value) { FExclusionDetailID = Value; }
    QString GetExclusionStatus() const { return FExclusionStatus; }
    void SetExclusionStatus(const QString& Value) { FExclusionStatus = Value; }
    QString GetExclusionDetail() const { return FExclusionDetail; }
    void SetExclusionDetail(const QString& Value) { FExclusionDetail = Value; }
    bool GetRoamingPermitted() const { return FRoamingPermitted; }
    void SetRoamingPermitted(bool Value) { FRoamingPermitted = Value; }
    // Not filled from the current ID: whoever loads the allocation has to set it as well, or it
    // stays at -1.
    int GetOriginalExclusionDetailID() const { return FOriginalExclusionDetailID; }
    void SetOriginalExclusionDetailID(int Value) { FOriginalExclusionDetailID = Value; }
    // Separate from the disconnection date: IsActive does not look at it, so an allocation with a
    // cancellation date here still counts as open.
    INullDateTimePtr GetFutureCancellationDate() const;  // own holder, null at first
    void SetFutureCancellationDate(const INullDateTimePtr& Value) { GetFutureCancellationDate()->Assign(Value); }
    // A flag of its own, not derived from the two threshold soft locks further down.
    bool GetLineSoftLocked() const { return FLineSoftLocked; }
    void SetLineSoftLocked(bool Value) { FLineSoftLocked = Value; }
    QString GetCallForwardedTo() const { return FCallForwardedTo; }
    void SetCallForwardedTo(const QString& Value) { FCallForwardedTo = Value; }
    // Does not guard the status and reference number: they can be read whatever this flag says,
    // and clearing it leaves them filled.
    bool GetHasHuntGroupCancellation() const { return FHasHuntGroupCancellation; }
    void SetHasHuntGroupCancellation(bool Value) { FHasHuntGroupCancellation = Value; }
    QString GetHuntGroupCancelStatus() const { return FHuntGroupCancelStatus; }
    void SetHuntGroupCancelStatus(const QString& Value) { FHuntGroupCancelStatus = Value; }
    QString GetHuntGroupCancelRefNo() const { return FHuntGroupCancelRefNo; }
    void SetHuntGroupCancelRefNo(const QString& Value) { FHuntGroupCancelRefNo = Value; }
    bool GetAllowHuntGroupCancel() const { return FAllowHuntGroupCancel; }
    void SetAllowHuntGroupCancel(bool Value) { FAllowHuntGroupCancel = Value; }

    // ILineAllocationThreshold
    int GetThresholdID1() const override { return FThresholdID1; }
    // Like the other threshold setters, it changes this one value only; replacing a whole
    // threshold means setting each of its values or using the copy function.
    void SetThresholdID1(int Value) override { FThresholdID1 = Value; }
    rtl::Currency GetThresholdAmount1() const override { return FThresholdAmount1; }
    void SetThresholdAmount1(rtl::Currency Value) override { FThresholdAmount1 = Value; }
    int GetThresholdContactID1() const override { return FThresholdContactID1; }
    void SetThresholdContactID1(int Value) override { FThresholdContactID1 = Value; }
    // The contact's text is held beside its ID and is not looked up from it, so both have to be
    // set together.
    QString GetThresholdContact1() const override { return FThresholdContact1; }
    void SetThresholdContact1(const QString& Value) override { FThresholdContact1 = Value; }
    int GetThresholdID2() const override { return FThresholdID2; }
    void SetThresholdID2(int Value) override { FThresholdID2 = Value; }
    rtl::Currency GetThresholdAmount2() const override { return FThresholdAmount2; }
    void SetThresholdAmount2(rtl::Currency Value) override { FThresholdAmount2 = Value; }
    int GetThresholdContactID2() const override { return FThresholdContactID2; }
    void SetThresholdContactID2(int Value) override { FThresholdContactID2 = Value; }
    QString GetThresholdContact2() const override { return FThresholdContact2; }
    void SetThresholdContact2(const QString& Value) override { FThresholdContact2 = Value; }
    bool GetThresholdDelete1() const override { return FThresholdDelete1; }
    // Only raises or lowers the flag: the threshold's ID, amount and contact stay readable, so
    // code that acts on the flag can still tell which threshold is meant.
    void SetThresholdDelete1(bool Value) override { FThresholdDelete1 = Value; }
    bool GetThresholdDelete2() const override { return FThresholdDelete2; }
    void SetThresholdDelete2(bool Value) override { FThresholdDelete2 = Value; }
    INullDateTimePtr GetThresholdLastUpdated1() const override;  // own holder, null at first
    // Copying into the own holder is what keeps two allocations from sharing a date after
    // CopyLineAllocationThreshold has passed the source's pointer.
    void SetThresholdLastUpdated1(const INullDateTimePtr& Value) override { GetThresholdLastUpdated1()->Assign(Value); }
    INullDateTimePtr GetThresholdLastUpdated2() const override;  // own holder, null at first
    void SetThresholdLastUpdated2(const INullDateTimePtr& Value) override { GetThresholdLastUpdated2()->Assign(Value); }
    // Part of the threshold values, so a single-item Assign leaves it behind while a list Assign
    // brings it along.
    bool GetSoftLock1() const override { return FSoftLock1; }
    void SetSoftLock1(bool Value) override { FSoftLock1 = Value; }
    bool GetSoftLock2() const override { return FSoftLock2; }
    void SetSoftLock2(bool Value) override { FSoftLock2 = Value; }

private:
    // The start values matter for a newly made item: numbers, flags and IDs have a defined value
    // before anything is loaded.
    int FLineID = -1;
    QString FLineNo;
    QString FLineFutureStatus;
    QString FTriggerNo;
    QString FNormalisedTriggerNo;
    QString FTempTriggerNo;
    QString FHuntGroupName;
    bool FIsMtnTempTriggerApplicableForInService = false;
    bool FPorted = false;
    QString FSupplierTariffDesc;
    QString FInvTransactionNo;
    bool FIsNewAutoLineNo = false;
    bool FIsAutoLineNo = false;
    double FAccumulatedValue = 0.0;
    // Mutable because the const getter creates the holder on first read; until then the pointer is
    // empty, so code in this class should go through the getter.
    mutable INullDateTimePtr FAccumulatedValueDate;
    mutable INullDateTimePtr FLastCDRDate;
    int FSimInventoryID = -1;
    QString FSimSerialNo;
    QString FInService;
    int FOfficeStockCustID = -1;
    QString FOfficeStockAcct;
    int FSimReturnToStockEntityID = -1;
    QString FSimReturnToStockEntityDescr;
    // Starts at 0, unlike the -1 of the office stock customer ID, so one test for an unset ID does
    // not fit both.
    int FSimLocationCustID = 0;
    int FRealocationContractID = -1;
    rtl::TDateTime FRealocationDT = 0.0;
    int FExclusionDetailID = -1;
    QString FExclusionStatus;
    QString FExclusionDetail;
    bool FRoamingPermitted = false;
    int FOriginalExclusionDetailID = -1;
    // Also filled on demand; a fresh allocation therefore reports a null date and not an empty
    // pointer.
    mutable INullDateTimePtr FFutureCancellationDate;
    bool FLineSoftLocked = false;
    QString FCallForwardedTo;
    bool FHasHuntGroupCancellation = false;
    QString FHuntGroupCancelStatus;
    QString FHuntGroupCancelRefNo;
    bool FAllowHuntGroupCancel = false;
    // The threshold IDs start at -1 but the contact IDs at 0, so the two kinds of ID need
    // different tests for a value not yet set.
    int FThresholdID1 = -1;
    rtl::Currency FThresholdAmount1;
    int FThresholdContactID1 = 0;
    QString FThresholdContact1;
    int FThresholdID2 = -1;
    rtl::Currency FThresholdAmount2;
    int FThresholdContactID2 = 0;
    QString FThresholdContact2;
    bool FThresholdDelete1 = false;
    bool FThresholdDelete2 = false;
    // Each threshold has its own holder, so updating the date of one leaves the other's alone.
    mutable INullDateTimePtr FThresholdLastUpdated1;
    mutable INullDateTimePtr FThresholdLastUpdated2;
    bool FSoftLock1 = false;
    bool FSoftLock2 = false;
};

// Inherits the date questions and the closing of open leases from the contract lease list and adds
// what is particular to lines: thresholds that follow a list copy, and a save order.
class TOrvoLineAllocationList : public TOrvoContractLeaseList {
public:
    // The item class given here decides what the list holds and is the ground for the cast in
    // GetAllocation.
    TOrvoLineAllocationList() : TOrvoContractLeaseList(TOrvoItemClass::Of<TOrvoLineAllocation>()) {}
    using TOrvoContractLeaseList::Assign;
    // The item copies, then each source item's thresholds onto its copy.
    void Assign(const TOrvoItemList& Source) override;

    // The cast is not checked at run time; it holds as long as the list's item class derives from
    // TOrvoLineAllocation.
    TOrvoLineAllocation* GetAllocation(int Index) const { return static_cast<TOrvoLineAllocation*>(GetItem(Index)); }
    // The order allocations are written in: by activation, then by
    // disconnection, an open one after closed ones of the same activation.
    std::vector<TOrvoLineAllocation*> InSaveOrder() const;

protected:
    // Lets a derived list name a more special item class, as the gateway list does. The class
    // passed in must derive from TOrvoLineAllocation, because GetAllocation, Assign and
    // InSaveOrder treat each item as one.
    explicit TOrvoLineAllocationList(const TOrvoItemClass& AClassType) : TOrvoContractLeaseList(AClassType) {}
};
