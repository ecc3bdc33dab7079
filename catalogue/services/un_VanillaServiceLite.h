/*
 * Plain getters and setters over member fields, with no check on the values: what a setter
 * receives is what its getter returns. One object serves as both the service and its password
 * options, so both views share the same fields and the same lifetime. Load is the step that
 * fetches values from outside, and later changes to the record do not show here until the next
 * Load.
 */
#pragma once
// A light service held in plain fields, with no database row: code written
// against the service interfaces can keep a service without keeping a row
// open. Loading by ID reads a light service record and copies it in; the
// direction (Inbound) has no setter and so stays false. Save and Delete do
// nothing.
//
//   auto service = std::make_shared<TOrvoVanillaServiceLite>();   // ID -1
//   if (service->GetID() != wantedID)
//       service->Load(wantedID);
#include "un_IOrvoService.h"

// Having both interfaces as bases lets one object be passed wherever either is expected. They are
// virtual bases, so an interface reached by more than one path exists once in the object.
class TOrvoVanillaServiceLite : public TOrvoVanillaPersistentObject,
                                public virtual IServicePasswordOptions,
                                public virtual IOrvoServiceLite {
public:
    // The ID, then the light values and password options; Source must be
    // a light service.
    void Copy_(const IOrvoPersistentObject& Source) override;
    // There is no row to remove, and the field values stay readable after the call.
    void Delete() override {}
    // The copy starts only after the record has been read completely, so an error while reading
    // leaves the present values as they were.
    void Load(int ID) override;
    // Changes made through the setters last only as long as this object.
    void Save() override {}

    QString GetDescription() const override { return FDescription; }
    void SetDescription(const QString& Value) override { FDescription = Value; }
    int GetGroupID() const override { return FGroupID; }
    void SetGroupID(int Value) override { FGroupID = Value; }
    int GetCompanyID() const override { return FCompanyID; }
    void SetCompanyID(int Value) override { FCompanyID = Value; }
    // Reads false even after an inbound service has been loaded, so it says nothing about the
    // direction of the record.
    bool GetInbound() const override { return FInbound; }
    bool GetAutoLineNo() const override { return FAutoLineNo; }
    void SetAutoLineNo(bool Value) override { FAutoLineNo = Value; }
    bool GetBillable() const override { return FBillable; }
    void SetBillable(bool Value) override { FBillable = Value; }
    bool GetBillInArrears() const override { return FBillInArrears; }
    void SetBillInArrears(bool Value) override { FBillInArrears = Value; }
    bool GetBlocked() const override { return FBlocked; }
    void SetBlocked(bool Value) override { FBlocked = Value; }
    bool GetIsActive() const override { return FIsActive; }
    void SetIsActive(bool Value) override { FIsActive = Value; }
    bool GetProRataItemisedBill() const override { return FProRataItemisedBill; }
    void SetProRataItemisedBill(bool Value) override { FProRataItemisedBill = Value; }
    bool GetProRataMinMonthlyCharge() const override { return FProRataMinMonthlyCharge; }
    void SetProRataMinMonthlyCharge(bool Value) override { FProRataMinMonthlyCharge = Value; }
    int GetAlertableBillingDropPercent() const override { return FAlertableBillingDropPercent; }
    // Stored as given; a percentage is not limited to 0 to 100 here.
    void SetAlertableBillingDropPercent(int Value) override { FAlertableBillingDropPercent = Value; }
    bool GetAllowServiceAgreement() const override { return FAllowServiceAgreement; }
    void SetAllowServiceAgreement(bool Value) override { FAllowServiceAgreement = Value; }
    int GetDefaultLeasecount() const override { return FDefaultLeasecount; }
    void SetDefaultLeasecount(int Value) override { FDefaultLeasecount = Value; }
    // Returns this same object as its options, so a change made through the reference shows at
    // once in GetAutoPassword and the other password getters. The cast is needed because the
    // getter is const while the options it hands out can be written. The reference is valid only
    // while this object lives.
    IServicePasswordOptions& GetServicePasswordOptions() const override { return const_cast<TOrvoVanillaServiceLite&>(*this); }
    bool GetCug() const override { return FCug; }
    void SetCug(bool Value) override { FCug = Value; }
    bool GetCommissionable() const override { return FCommissionable; }
    void SetCommissionable(bool Value) override { FCommissionable = Value; }
    quint8 GetNoOfSipTrunc() const override { return FNoOfSipTrunc; }
    // Holds 0 to 255. A larger integer is reduced modulo 256 when it is converted for the call, so
    // 256 arrives as 0.
    void SetNoOfSipTrunc(quint8 Value) override { FNoOfSipTrunc = Value; }
    TContractAllocType GetAllocateType() const override { return FAllocateType; }
    void SetAllocateType(TContractAllocType Value) override { FAllocateType = Value; }

    bool GetAutoPassword() const override { return FAutoPassword; }
    void SetAutoPassword(bool Value) override { FAutoPassword = Value; }
    qint8 GetPasswordType() const override { return FPasswordType; }
    void SetPasswordType(qint8 Value) override { FPasswordType = Value; }
    quint8 GetPasswordMinLength() const override { return FPasswordMinLength; }
    // The two lengths are stored independently: a minimum of 12 with a maximum of 8 is accepted,
    // so code that uses them has to compare them itself.
    void SetPasswordMinLength(quint8 Value) override { FPasswordMinLength = Value; }
    quint8 GetPasswordMaxLength() const override { return FPasswordMaxLength; }
    void SetPasswordMaxLength(quint8 Value) override { FPasswordMaxLength = Value; }
    QString GetSendPasswordEmailAddr() const override { return FSendPasswordEmailAddr; }
    void SetSendPasswordEmailAddr(const QString& Value) override { FSendPasswordEmailAddr = Value; }

private:
    QString FDescription, FSendPasswordEmailAddr;
    // The group and company start at 0, whereas the ID of a new object is -1.
    int FGroupID = 0, FCompanyID = 0, FAlertableBillingDropPercent = 0, FDefaultLeasecount = 0;
    bool FInbound = false, FAutoLineNo = false, FBillable = false, FBillInArrears = false, FBlocked = false, FIsActive = false,
         FProRataItemisedBill = false, FProRataMinMonthlyCharge = false, FAllowServiceAgreement = false, FCug = false,
         FCommissionable = false, FAutoPassword = false;
    quint8 FNoOfSipTrunc = 0, FPasswordMinLength = 0, FPasswordMaxLength = 0;
    qint8 FPasswordType = 0;
    TContractAllocType FAllocateType = TContractAllocType::None;
};
