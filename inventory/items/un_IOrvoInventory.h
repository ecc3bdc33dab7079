#pragma once
// The interface of an inventory item (a device or SIM card in stock or with a
// customer). Other subsystems create it through the domain object factory;
// the item's edit form implements it too, so one copy moves an item between
// object and form.
#include "core/domain/un_OrvoID.h"
#include "platform/rtl/Currency.h"

class IOrvoInventory : public virtual IOrvoPersistentObject {
public:
    static inline const QUuid IID{QStringLiteral("{D183D139-C15C-4F50-992A-E0A5FBC322B7}")};
    // Carried with the row (the account's name); never sent on save.
    virtual QString getAccount() const = 0;
    virtual void setAccount(const QString& Value) = 0;
    virtual int GetCompanyID() const = 0;
    // The account that holds the item now; set only by transactions.
    virtual int GetCurrentCustID() const = 0;
    // The grouping (entity) the item sits in.
    virtual int GetEntityID() const = 0;
    virtual QString GetHTbarcodeNumber() const = 0;
    virtual QString GetIMEI() const = 0;
    virtual QString GetIMSI() const = 0;
    // The line associated on save, -1 for none.
    virtual int GetLineID() const = 0;
    virtual QString GetSerialNo() const = 0;
    virtual int GetStockID() const = 0;
    virtual rtl::Currency getActualCost() const = 0;
    virtual bool getFaulty() const = 0;
    virtual bool getInTransit() const = 0;
    virtual QString getInvoiceNo() const = 0;
    virtual QString getMiscNumber() const = 0;
    virtual QString GetProvisioningGrouping() const = 0;
    virtual int GetProvisioningPosition() const = 0;
    virtual INullDateTimePtr getPurchaseDate() const = 0;
    virtual void SetActualCost(rtl::Currency Value) = 0;
    virtual void SetCompanyID(int Value) = 0;
    virtual void SetEntityID(int Value) = 0;
    virtual void setFaulty(bool Value) = 0;
    virtual void SetHTbarcodeNumber(const QString& Value) = 0;
    virtual void SetIMEI(const QString& Value) = 0;
    virtual void SetIMSI(const QString& Value) = 0;
    // The stock account that receives a new item.
    virtual void SetInitialBranchCustID(int Value) = 0;
    virtual void setInTransit(bool Value) = 0;
    virtual void SetInvoiceNo(const QString& Value) = 0;
    virtual void SetLineID(int Value) = 0;
    virtual void SetMiscNumber(const QString& Value) = 0;
    virtual void SetProvisioningGrouping(const QString& Value) = 0;
    virtual void SetProvisioningPosition(int Value) = 0;
    virtual void SetPurchaseDate(const INullDateTimePtr& Value) = 0;
    virtual void SetSerialNo(const QString& Value) = 0;
    virtual void SetStockID(int Value) = 0;
    // The supplier a new item comes from.
    virtual void SetSupplierCustID(int Value) = 0;
    // Loads the item with that serial number; no such item leaves the object as it was.
    virtual void LoadFromSerialNo(const QString& SerialNo) = 0;
    virtual QString GetPin1() const = 0;
    virtual void SetPin1(const QString& Value) = 0;
    virtual QString GetPuk1() const = 0;
    virtual void SetPuk1(const QString& Value) = 0;
    virtual QString GetPin2() const = 0;
    virtual void SetPin2(const QString& Value) = 0;
    virtual QString GetPuk2() const = 0;
    virtual void SetPuk2(const QString& Value) = 0;
};
using IOrvoInventoryPtr = std::shared_ptr<IOrvoInventory>;

// Copies every copied property, in the order the forms rely on (not the ID,
// the current account, the initial branch or the supplier).
void CopyOrvoInventory(const IOrvoInventory& Source, IOrvoInventory& Dest);
