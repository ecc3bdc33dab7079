/*
 * Declares the data side of the write-off list: a read/write contract for one item's details, a
 * plain in-memory holder for it, and a data module that fills such holders from the database. The
 * caller creates the detail object or reason list and passes it by reference; the module writes
 * into it. Because the module sees only the detail interface, another implementation can receive
 * the values as well.
 */
#pragma once
// The write-off list's data: one item's holder, grouping, service, stock type
// and write-off status, and the write-off reasons.
//
//   TdmInventoyCart cart;
//   auto detail = std::make_shared<TMemoryInventoryItemDetail>();
//   cart.GetInventoryItemDetail(id, *detail);   // empty texts when the item has no row
#include "core/data/dm_Basic.h"
#include "core/lists/un_IDStringList.h"
#include <QString>
#include <memory>

// Most values come as an ID with its display text, and the cart window puts each such pair into
// one column: the text is shown and the ID is kept behind it. Serial number has no ID of its own,
// so that column carries the inventory ID.
class IOrvoInventoryItemDetail {
public:
    virtual ~IOrvoInventoryItemDetail() = default;
    virtual int GetInventoryID() const = 0;
    virtual void SetInventoryID(int Value) = 0;
    virtual QString GetSerialNo() const = 0;
    virtual void SetSerialNo(const QString& Value) = 0;
    // The account the item was listed under. The cart sends it along with the item's ID when
    // writing off or restoring.
    virtual int GetCustID() const = 0;
    virtual void SetCustID(int Value) = 0;
    virtual QString GetAcctName() const = 0;
    virtual void SetAcctName(const QString& Value) = 0;
    // Partner of GetGrouping, despite the different name: the cart stores this ID behind the
    // grouping text.
    virtual int GetEntityID() const = 0;
    virtual void SetEntityID(int Value) = 0;
    virtual QString GetGrouping() const = 0;
    virtual void SetGrouping(const QString& Value) = 0;
    virtual int GetStockID() const = 0;
    virtual void SetStockID(int Value) = 0;
    virtual QString GetStockDescr() const = 0;
    virtual void SetStockDescr(const QString& Value) = 0;
    virtual int GetOutServiceID() const = 0;
    virtual void SetOutServiceID(int Value) = 0;
    virtual QString GetOutService() const = 0;
    virtual void SetOutService(const QString& Value) = 0;
    // The cart compares this with its WrittenOffStatusID, 2, to decide whether an item can be
    // written off or restored.
    virtual int GetWriteOffStatusID() const = 0;
    virtual void SetWriteOffStatusID(int Value) = 0;
    virtual QString GetWriteOffStatus() const = 0;
    virtual void SetWriteOffStatus(const QString& Value) = 0;
};
using IOrvoInventoryItemDetailPtr = std::shared_ptr<IOrvoInventoryItemDetail>;

// Stores exactly what the setters receive, without checks or links between an ID and its text, so
// both have to be set together. A new object has zero IDs and empty texts, which is what remains
// for an item the database does not return.
class TMemoryInventoryItemDetail : public IOrvoInventoryItemDetail {
public:
    int GetInventoryID() const override { return FInventoryID; }
    void SetInventoryID(int Value) override { FInventoryID = Value; }
    QString GetSerialNo() const override { return FSerialNo; }
    void SetSerialNo(const QString& Value) override { FSerialNo = Value; }
    int GetCustID() const override { return FCustID; }
    void SetCustID(int Value) override { FCustID = Value; }
    QString GetAcctName() const override { return FAcctName; }
    void SetAcctName(const QString& Value) override { FAcctName = Value; }
    int GetEntityID() const override { return FEntityID; }
    void SetEntityID(int Value) override { FEntityID = Value; }
    QString GetGrouping() const override { return FGrouping; }
    void SetGrouping(const QString& Value) override { FGrouping = Value; }
    int GetStockID() const override { return FStockID; }
    void SetStockID(int Value) override { FStockID = Value; }
    QString GetStockDescr() const override { return FStockDescr; }
    void SetStockDescr(const QString& Value) override { FStockDescr = Value; }
    int GetOutServiceID() const override { return FOutServiceID; }
    void SetOutServiceID(int Value) override { FOutServiceID = Value; }
    QString GetOutService() const override { return FOutService; }
    void SetOutService(const QString& Value) override { FOutService = Value; }
    int GetWriteOffStatusID() const override { return FWriteOffStatusID; }
    void SetWriteOffStatusID(int Value) override { FWriteOffStatusID = Value; }
    QString GetWriteOffStatus() const override { return FWriteOffStatus; }
    void SetWriteOffStatus(const QString& Value) override { FWriteOffStatus = Value; }

private:
    int FInventoryID = 0;
    QString FSerialNo;
    int FCustID = 0;
    QString FAcctName;
    int FEntityID = 0;
    QString FGrouping;
    int FStockID = 0;
    QString FStockDescr;
    int FOutServiceID = 0;
    QString FOutService;
    // The initial 0 differs from the cart's written-off status of 2, so an item without a loaded
    // status counts as not written off.
    int FWriteOffStatusID = 0;
    QString FWriteOffStatus;
};

// Both methods report through their reference argument and return nothing, so a missing item is
// not signalled; the caller can only see it from the values left in Detail.
class IOrvoInventoryCart {
public:
    virtual ~IOrvoInventoryCart() = default;
    virtual void GetInventoryItemDetail(int InventoryID, IOrvoInventoryItemDetail& Detail) = 0;
    virtual void GetWriteOffReasons(TOrvoIDStringList& List) = 0;
};

class TdmInventoyCart : public TdmBasic, public IOrvoInventoryCart {
public:
    TdmInventoyCart();
    QString ClassName() const override { return QStringLiteral("TdmInventoyCart"); }

    // Assigned by the constructor and used by the two read methods without a null check.
    db::Query* qryViewInventoryItemAllocationDetail = nullptr;
    db::Query* qryViewWriteOffReasons = nullptr;

    void GetInventoryItemDetail(int InventoryID, IOrvoInventoryItemDetail& Detail) override;
    void GetWriteOffReasons(TOrvoIDStringList& List) override;
};
