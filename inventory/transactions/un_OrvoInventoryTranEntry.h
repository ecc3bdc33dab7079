/*
 * Lets one transaction entry be read and changed as an object of its own, apart from the in-memory
 * entries that a transaction carries in its list. Callers work against the interface, and the
 * class fulfils it with accessors generated from field names. The base class supplies the generic
 * persistence through the data module class named in the constructor, and the class adds only its
 * own copying and checking.
 */
#pragma once
// One stored entry of an inventory transaction as a persistent object, read
// through spGetInventoryTranEntry: its reason, destination grouping, item,
// hardware contract and lease date, and flags.
#include "core/domain/un_OrvoID.h"

class IOrvoInventoryTranEntry : public virtual IOrvoPersistentObject {
public:
    static inline const QUuid IID{QStringLiteral("{63DF1C67-320D-4BD2-995C-D826A3DF4D87}")};
    virtual int GetDescID() const = 0;
    virtual void SetDescID(int Value) = 0;
    virtual QString GetReason() const = 0;
    virtual void SetReason(const QString& Value) = 0;
    virtual int GetDestEntityID() const = 0;
    virtual void SetDestEntityID(int Value) = 0;
    virtual int GetInventoryID() const = 0;
    virtual void SetInventoryID(int Value) = 0;
    virtual QString GetSerialNo() const = 0;
    virtual void SetSerialNo(const QString& Value) = 0;
    // Ties the entry to its transaction by ID only; the entry holds no pointer to a transaction
    // object.
    virtual int GetInvTranID() const = 0;
    virtual void SetInvTranID(int Value) = 0;
    virtual int GetHardwareContractID() const = 0;
    virtual void SetHardwareContractID(int Value) = 0;
    virtual rtl::TDateTime GetContractLeaseActiveDate() const = 0;
    virtual void SetContractLeaseActiveDate(rtl::TDateTime Value) = 0;
    virtual bool GetIsAllocatable() const = 0;
    virtual void SetIsAllocatable(bool Value) = 0;
    virtual bool GetInTransit() const = 0;
    virtual void SetInTransit(bool Value) = 0;
    virtual QString GetStockDescr() const = 0;
    virtual void SetStockDescr(const QString& Value) = 0;
};
using IOrvoInventoryTranEntryPtr = std::shared_ptr<IOrvoInventoryTranEntry>;

// Copies all the properties of the interface, InvTranID included, so the copy names the same
// transaction as the source. The object's own ID is not among them. A property added to the
// interface must be added there by hand.
void CopyOrvoInventoryTranEntry(const IOrvoInventoryTranEntry& Source, IOrvoInventoryTranEntry& Dest);

class TOrvoInventoryTranEntry : public TOrvoID, public virtual IOrvoInventoryTranEntry {
public:
    TOrvoInventoryTranEntry();
    QString ClassName() const override { return QStringLiteral("TOrvoInventoryTranEntry"); }

    // Each line pairs a property with the dataset field behind it. The two names agree except for
    // IsAllocatable, whose field is "Allocatable", so renaming a property must leave the quoted
    // name alone.
    ORVO_FIELD_INT(DescID, "DescID")
    ORVO_FIELD_STR(Reason, "Reason")
    ORVO_FIELD_INT(DestEntityID, "DestEntityID")
    ORVO_FIELD_INT(InventoryID, "InventoryID")
    ORVO_FIELD_STR(SerialNo, "SerialNo")
    ORVO_FIELD_INT(InvTranID, "InvTranID")
    ORVO_FIELD_INT(HardwareContractID, "HardwareContractID")
    ORVO_FIELD_DATETIME(ContractLeaseActiveDate, "ContractLeaseActiveDate")
    ORVO_FIELD_BOOL(IsAllocatable, "Allocatable")
    ORVO_FIELD_BOOL(InTransit, "InTransit")
    ORVO_FIELD_STR(StockDescr, "StockDescr")

    void Copy_(const IOrvoPersistentObject& Source) override;
    void Validate() override;
};
