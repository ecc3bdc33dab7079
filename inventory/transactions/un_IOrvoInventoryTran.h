#pragma once
// The interface of an inventory transaction: entries that move items from a
// source account to a destination account in one save, and the in-memory
// entry that the item lists, the transfer form, the item save and the bulk
// import pass between them.
#include "core/domain/un_OrvoID.h"
#include "platform/rtl/DateTime.h"
#include <memory>
#include <vector>

class IInventoryTranItemEntry {
public:
    virtual ~IInventoryTranItemEntry() = default;
    // -1 (or any value below 1): not stored yet.
    virtual int GetInvTranEntryID() const = 0;
    virtual void SetInvTranEntryID(int Value) = 0;
    virtual int GetInventoryID() const = 0;
    virtual void SetInventoryID(int Value) = 0;
    virtual QString getAccount() const = 0;
    virtual void setAccount(const QString& Value) = 0;
    virtual QString getSerialNo() const = 0;
    virtual void setSerialNo(const QString& Value) = 0;
    virtual int getReasonID() const = 0;
    virtual void setReasonID(int Value) = 0;
    virtual QString getReason() const = 0;
    virtual void setReason(const QString& Value) = 0;
    virtual QString getStockDescr() const = 0;
    virtual void setStockDescr(const QString& Value) = 0;
    virtual int getDestGroupingID() const = 0;
    virtual void setDestGroupingID(int Value) = 0;
    virtual QString getDestGrouping() const = 0;
    virtual void setDestGrouping(const QString& Value) = 0;
    virtual bool getInTransit() const = 0;
    virtual void setInTransit(bool Value) = 0;
    virtual bool getAllocatable() const = 0;
    virtual void setAllocatable(bool Value) = 0;
    virtual int GetHardwareContractID() const = 0;
    virtual void SetHardwareContractID(int Value) = 0;
    virtual rtl::TDateTime getContractLeaseActiveDate() const = 0;
    virtual void setContractLeaseActiveDate(rtl::TDateTime Value) = 0;
    virtual bool getFaulty() const = 0;
    virtual void setFaulty(bool Value) = 0;
};
using IInventoryTranItemEntryPtr = std::shared_ptr<IInventoryTranItemEntry>;
using TInventoryTranItemEntries = std::vector<IInventoryTranItemEntryPtr>;

class IOrvoInventoryTran : public virtual IOrvoPersistentObject {
public:
    static inline const QUuid IID{QStringLiteral("{D610AF02-07A2-4FC3-8FC2-12B696BD2F00}")};
    virtual int GetDestCustID() const = 0;
    virtual void SetDestCustID(int Value) = 0;
    virtual const TInventoryTranItemEntries& GetEntries() const = 0;
    // Clears the entries and appends every entry of Value in its order (shared, not copied).
    virtual void SetEntries(const TInventoryTranItemEntries& Value) = 0;
    virtual int GetSrcCustID() const = 0;
    virtual void SetSrcCustID(int Value) = 0;
    virtual rtl::TDateTime GetTimestamped() const = 0;
    virtual QString GetTransactionNo() const = 0;
    virtual void SetTransactionNo(const QString& Value) = 0;
    virtual int GetUserID() const = 0;
    virtual void SetUserID(int Value) = 0;
    // Adds a new in-memory entry and hands it out to be filled.
    virtual IInventoryTranItemEntryPtr AddEntry() = 0;
};
using IOrvoInventoryTranPtr = std::shared_ptr<IOrvoInventoryTran>;
