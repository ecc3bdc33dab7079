/*
 * Presents a contract as pairs of getters and setters over single values and child lists. Dates
 * that may be missing travel as null-date holders, while the sales and signed dates are plain
 * values. The getters of child lists give access to the contract's own lists, so a caller can
 * change them in place. Some setters do more than store a value, which makes the order of calls
 * matter.
 */
#pragma once
// The interface of a contract and its copy procedure. The record over its
// database row (un_OrvoContract) and the contract form implement it; values
// pass between them only through CopyOrvoContract, whose order matters: the
// service before the leases (the lease list's kind follows the service), the
// disconnection after the leases and periods it closes.
#include "billing/charges/un_ChargeList.h"
#include "contracts/leases/un_ContractActiveLeaseCount.h"
#include "contracts/leases/un_ContractLease.h"
#include "contracts/periods/un_ContractTariffTypes.h"
#include "contracts/periods/un_OrvoLineTariffTypeList.h"
#include "contracts/renewals/un_ContractRenewals.h"
#include "core/domain/un_OrvoID.h"

// Virtual inheritance leaves a single persistent-object base in an implementation that reaches it
// by more than one virtual path.
class IOrvoContract : public virtual IOrvoPersistentObject {
public:
    static inline const QUuid IID{QStringLiteral("{65FCEE57-6E2D-4603-B5A4-AEEF7F83BB3B}")};
    virtual INullDateTimePtr GetActiveDate() const = 0;
    virtual void SetActiveDate(const INullDateTimePtr& Value) = 0;
    virtual QString GetAdditionalDisconReasons() const = 0;
    virtual void SetAdditionalDisconReasons(const QString& Value) = 0;
    // The getter is const but the list it returns can be changed. TOrvoContract creates the list
    // on the first call, so a reader gets an empty list, not null.
    virtual TOrvoChargeList& GetCharges() const = 0;
    virtual void SetCharges(const TOrvoChargeList& Value) = 0;
    // TOrvoContract starts with -1 for none, and its validation refuses this type together with a
    // comparative group tariff type.
    virtual int GetComparativeTariffTypeID() const = 0;
    virtual void SetComparativeTariffTypeID(int Value) = 0;
    virtual TOrvoContractRenewalList& GetContractRenewals() const = 0;
    virtual void SetContractRenewals(const TOrvoContractRenewalList& Value) = 0;
    virtual TOrvoContractActiveLeaseCountList& GetContractActiveLeaseCounts() const = 0;
    virtual void SetContractActiveLeaseCounts(const TOrvoContractActiveLeaseCountList& Value) = 0;
    virtual int GetCustomerID() const = 0;
    virtual void SetCustomerID(int Value) = 0;
    // Null until the OUT service is known; its kind follows the service.
    virtual TOrvoContractLeaseList* GetContractLeases() const = 0;
    // Copies Value into the contract's own list; does nothing without one.
    virtual void SetContractLeases(const TOrvoContractLeaseList* Value) = 0;
    virtual INullDateTimePtr GetDisconDate() const = 0;
    // More than a plain setter in TOrvoContract: a non-null date is also passed to the leases and
    // tariff periods, while a null one changes only the contract's own date.
    virtual void SetDisconDate(const INullDateTimePtr& Value) = 0;
    virtual INullDateTimePtr GetDisconSalesDate() const = 0;
    virtual void SetDisconSalesDate(const INullDateTimePtr& Value) = 0;
    // Validation in TOrvoContract takes -1 as no grouping selected and refuses it.
    virtual int GetEntityID() const = 0;
    virtual void SetEntityID(int Value) = 0;
    virtual rtl::TDateTime GetSalesDate() const = 0;
    virtual void SetSalesDate(rtl::TDateTime Value) = 0;
    virtual INullDateTimePtr GetExpiryDate() const = 0;
    virtual void SetExpiryDate(const INullDateTimePtr& Value) = 0;
    // With -1 no service is chosen, and TOrvoContract then has no lease list.
    virtual int GetOutServiceID() const = 0;
    virtual void SetOutServiceID(int Value) = 0;
    virtual INullDateTimePtr GetTrialEndDate() const = 0;
    virtual void SetTrialEndDate(const INullDateTimePtr& Value) = 0;
    virtual IOrvoContractTariffTypeListPtr GetContractTariffTypes() const = 0;
    // TOrvoContract copies the items into its own list and does not adopt the pointer, so the two
    // contracts do not come to share one list.
    virtual void SetContractTariffTypes(const IOrvoContractTariffTypeListPtr& Value) = 0;
    virtual rtl::TDateTime GetSignedDate() const = 0;
    virtual void SetSignedDate(rtl::TDateTime Value) = 0;
    virtual int GetNewLineType() const = 0;
    virtual void SetNewLineType(int Value) = 0;
    // May stay -1 while the contract runs; TOrvoContract requires a reason once there is a
    // disconnection date.
    virtual int GetDisconType() const = 0;
    virtual void SetDisconType(int Value) = 0;
    virtual TOrvoVASContractTariffTypeList& GetVASContractTariffTypes() const = 0;
    virtual void SetVASContractTariffTypes(const TOrvoVASContractTariffTypeList& Value) = 0;
    virtual bool getCdrExtensionData() const = 0;
    virtual void setCdrExtensionData(bool Value) = 0;
    // TOrvoContract reads an empty column as 0, while a new contract starts with -1, so a caller
    // can meet both.
    virtual int GetOwnerContactID() const = 0;
    virtual void SetOwnerContactID(int Value) = 0;
    virtual int GetTermId() const = 0;
    virtual void SetTermId(int Value) = 0;
    virtual QString GetBPSalesRep() const = 0;
    virtual void SetBPSalesRep(const QString& Value) = 0;
    virtual INullDateTimePtr GetFutureCancellationDate() const = 0;
    virtual void SetFutureCancellationDate(const INullDateTimePtr& Value) = 0;
    virtual int GetRetentionContactID() const = 0;
    virtual void SetRetentionContactId(int Value) = 0;
    virtual int GetLateDisconType() const = 0;
    virtual void SetLateDisconType(int Value) = 0;
};
using IOrvoContractPtr = std::shared_ptr<IOrvoContract>;

void CopyOrvoContract(const IOrvoContract& Source, IOrvoContract& Destination);
