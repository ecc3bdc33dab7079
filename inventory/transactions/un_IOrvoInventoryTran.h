#pragma once
// The interface of an inventory transaction: entries that move items from a
// source account to a destination account in one save.
#include "core/domain/un_OrvoID.h"
#include <memory>
#include <vector>

class IInventoryTranItemEntry {
public:
    virtual ~IInventoryTranItemEntry() = default;
    virtual void setReasonID(int Value) = 0;
    virtual void SetInventoryID(int Value) = 0;
    virtual void setDestGroupingID(int Value) = 0;
    virtual void setInTransit(bool Value) = 0;
};
using IInventoryTranItemEntryPtr = std::shared_ptr<IInventoryTranItemEntry>;

class IOrvoInventoryTran : public virtual IOrvoPersistentObject {
public:
    static inline const QUuid IID{QStringLiteral("{C3D95E07-2B41-4F8A-9A6C-71E0B4D2F5A8}")};
    virtual void SetDestCustID(int Value) = 0;
    virtual void SetSrcCustID(int Value) = 0;
    virtual void SetUserID(int Value) = 0;
    // Adds a new in-memory entry and hands it out to be filled.
    virtual IInventoryTranItemEntryPtr AddEntry() = 0;
    virtual const std::vector<IInventoryTranItemEntryPtr>& GetEntries() const = 0;
};
using IOrvoInventoryTranPtr = std::shared_ptr<IOrvoInventoryTran>;
