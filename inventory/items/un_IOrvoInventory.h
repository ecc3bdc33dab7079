#pragma once
// The interface of an inventory item (a device or SIM card in stock or with a
// customer). Other subsystems create it through the domain object factory.
#include "core/domain/un_OrvoID.h"

class IOrvoInventory : public virtual IOrvoPersistentObject {
public:
    static inline const QUuid IID{QStringLiteral("{8E4B1C52-0F7A-4D39-B6E1-5A2C9D7F3B10}")};
    // The grouping (entity) the item sits in.
    virtual int GetEntityID() const = 0;
    virtual void SetEntityID(int Value) = 0;
};
using IOrvoInventoryPtr = std::shared_ptr<IOrvoInventory>;
