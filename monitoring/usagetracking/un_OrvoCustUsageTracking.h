#pragma once
// A customer's usage-tracking record: that the customer takes one outbound
// service, with what the reseller tracks of it (turnover, PABX pick-up code,
// service level agreement, minimum billing, ported-out-to, owner, dates), and
// the customer's hunt-group trigger numbers that a save queues for
// provisioning when the user ticked them.
//
//   auto u = TOrvoDomainObjectFactory::GetInstance().Create<IOrvoCustUsageTracking>();
//   u->Load(id);
//   u->GetProvisionHuntGroups().Item(0).CheckedByUser = true;
//   u->Save();                     // the row, then the ticked trigger numbers queued
#include "core/data/un_DataInterface.h"
#include "core/domain/un_NullDateTime.h"
#include "core/domain/un_OrvoID.h"
#include "core/domain/un_OrvoName.h"
#include "platform/rtl/Currency.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

class TdmCustUsageTracking;

// One trigger number of the customer that can be queued for a hunt group.
class TProvionHuntingGroupQueueItem {
public:
    int id = -1;
    QString TriggerNo;
    QString NormalisedTriggerNo;
    std::int8_t Checked = -1;      // -1 null (cannot be queued), 0 free, 1 queued already
    bool CheckedByUser = false;    // set by the edit form only

    void AssignFrom(const TProvionHuntingGroupQueueItem& Source) { *this = Source; }
    std::unique_ptr<TProvionHuntingGroupQueueItem> Clone() const { return std::make_unique<TProvionHuntingGroupQueueItem>(*this); }
};

// The queue owns its items.
class TProvionHuntingGroupQueue {
public:
    int Count() const { return int(FItems.size()); }
    TProvionHuntingGroupQueueItem& Item(int Index) { return *FItems[std::size_t(Index)]; }
    const TProvionHuntingGroupQueueItem& Item(int Index) const { return *FItems[std::size_t(Index)]; }
    void Add(std::unique_ptr<TProvionHuntingGroupQueueItem> Item) { FItems.push_back(std::move(Item)); }
    TProvionHuntingGroupQueueItem& CreateAndAddItem();
    void Clear() { FItems.clear(); }
    // Empties this queue, then appends a clone of each of Source's items in order.
    void AssignFrom(const TProvionHuntingGroupQueue& Source);

private:
    std::vector<std::unique_ptr<TProvionHuntingGroupQueueItem>> FItems;
};

class IOrvoCustUsageTracking : public virtual IOrvoPersistentObject {
public:
    static inline const QUuid IID{QStringLiteral("{E08ACF40-4232-475A-9A61-F976A121974F}")};
    virtual rtl::Currency GetAverageTurnover() const = 0;
    virtual void SetAverageTurnover(rtl::Currency Value) = 0;
    virtual int GetCustID() const = 0;
    virtual void SetCustID(int Value) = 0;
    virtual rtl::Currency GetEstimatedTurnover() const = 0;
    virtual void SetEstimatedTurnover(rtl::Currency Value) = 0;
    virtual INullDateTimePtr GetLastModified() const = 0;
    virtual void SetLastModified(const INullDateTimePtr& Value) = 0;
    virtual IOrvoNamePtr GetLastModifiedBy() const = 0;
    virtual void SetLastModifiedBy(const IOrvoNamePtr& Value) = 0;
    virtual int GetLastModifiedByContactID() const = 0;
    virtual void SetLastModifiedByContactID(int Value) = 0;
    virtual QString GetPABXPickUpCode() const = 0;
    virtual void SetPABXPickUpCode(const QString& Value) = 0;
    // -1: none chosen.
    virtual int GetServiceID() const = 0;
    virtual void SetServiceID(int Value) = 0;
    virtual INullDateTimePtr GetSignedDate() const = 0;
    virtual void SetSignedDate(const INullDateTimePtr& Value) = 0;
    virtual double GetServiceLevelAgreement() const = 0;
    virtual void SetServiceLevelAgreement(double Value) = 0;
    virtual int GetOwnerContactID() const = 0;
    virtual void SetOwnerContactID(int Value) = 0;
    virtual rtl::Currency GetMinBillingAmount() const = 0;
    virtual void SetMinBillingAmount(rtl::Currency Value) = 0;
    // The object's own queue; setting it replaces the queue with clones.
    virtual TProvionHuntingGroupQueue& GetProvisionHuntGroups() = 0;
    virtual const TProvionHuntingGroupQueue& GetProvisionHuntGroups() const = 0;
    virtual void SetProvisionHuntGroups(const TProvionHuntingGroupQueue& Value) = 0;
    virtual QString GetPortedOutToCRBD() const = 0;
    virtual void SetPortedOutToCRBD(const QString& Value) = 0;
};
using IOrvoCustUsageTrackingPtr = std::shared_ptr<IOrvoCustUsageTracking>;

// The fourteen properties in the interface's order.
void CopyOrvoCustUsageTracking(const IOrvoCustUsageTracking& Source, IOrvoCustUsageTracking& Destination);

inline const QString MinBillingMustNotBeNegative = QStringLiteral("Minimum Billing amount MUST be >= 0");

class TOrvoCustUsageTracking : public TOrvoID, public virtual IOrvoCustUsageTracking {
public:
    // A new record: signed and installed dates null.
    TOrvoCustUsageTracking();

    ORVO_FIELD_PROP_(AverageTurnover, "AvgTurnover", rtl::Currency, rtl::Currency, GetFieldCurr, SetFieldCurr)
    ORVO_FIELD_PROP_(CustID, "CustID", int, int, GetFieldInt, SetFieldInt)
    ORVO_FIELD_PROP_(EstimatedTurnover, "EstimatedTurnover", rtl::Currency, rtl::Currency, GetFieldCurr, SetFieldCurr)
    ORVO_FIELD_PROP_(LastModified, "LastModifiedDate", INullDateTimePtr, const INullDateTimePtr&, GetFieldNullDate, SetFieldNullDate)
    IOrvoNamePtr GetLastModifiedBy() const override;
    void SetLastModifiedBy(const IOrvoNamePtr& Value) override;
    ORVO_FIELD_PROP_(LastModifiedByContactID, "LastModifiedByContactID", int, int, GetFieldInt, SetFieldInt)
    ORVO_FIELD_PROP_(PABXPickUpCode, "PABXPickupCode", QString, const QString&, GetFieldStr, SetFieldStr)
    ORVO_FIELD_PROP_(ServiceID, "ServiceID", int, int, GetFieldInt, SetFieldInt)
    ORVO_FIELD_PROP_(SignedDate, "SignedDate", INullDateTimePtr, const INullDateTimePtr&, GetFieldNullDate, SetFieldNullDate)
    // Stored as a float, so fractions come back as saved.
    ORVO_FIELD_PROP_(ServiceLevelAgreement, "ServiceLevelAgreement", double, double, GetFieldFloat, SetFieldFloat)
    ORVO_FIELD_PROP_(OwnerContactID, "OwnerContactID", int, int, GetFieldInt, SetFieldInt)
    ORVO_FIELD_PROP_(MinBillingAmount, "minBillingAmount", rtl::Currency, rtl::Currency, GetFieldCurr, SetFieldCurr)
    TProvionHuntingGroupQueue& GetProvisionHuntGroups() override;
    const TProvionHuntingGroupQueue& GetProvisionHuntGroups() const override;
    void SetProvisionHuntGroups(const TProvionHuntingGroupQueue& Value) override { GetProvisionHuntGroups().AssignFrom(Value); }
    ORVO_FIELD_PROP_(PortedOutToCRBD, "PortedOutToCRBD", QString, const QString&, GetFieldStr, SetFieldStr)
    // Not part of the interface; not edited on the client.
    INullDateTimePtr GetInstalledDate() const { return GetFieldNullDate(QStringLiteral("InstalledDate")); }

    void Load(int ID) override;
    void Validate() override;
    void Save() override;
    void Copy_(const IOrvoPersistentObject& Source) override;

private:
    TdmCustUsageTracking& Dm() const;
    mutable std::unique_ptr<TProvionHuntingGroupQueue> FProvisionHuntGroups;
};

// A customer's records, the workbench's "Services" list.
class TOrvoCustUsageTrackings : public TDataInterface {
public:
    TOrvoCustUsageTrackings();
    int GetCustID() const;
    void SetCustID(int Value);

private:
    TdmCustUsageTracking& Dm() const;
};
