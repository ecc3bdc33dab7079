#pragma once
// ID strings: an integer ID and a text seen through IIdentityDescription,
// wherever the pair is kept; each carries a modified status. Also the
// in-memory ID strings (flat, and tree-shaped) and their owning lists.
#include "un_Identity.h"
#include "core/lists/un_OrvoLists.h"
#include "core/types/un_Types.h"

class IOrvoModifiedStatus : public virtual IInterface {
public:
    static inline const QUuid IID{QStringLiteral("{5C7800C5-ED1F-47DF-A40B-3BAE40F8088E}")};
    virtual TModifiedStatus GetModifiedStatus() const = 0;
    virtual void SetModifiedStatus(TModifiedStatus Value) = 0;
};
using IOrvoModifiedStatusPtr = std::shared_ptr<IOrvoModifiedStatus>;

class TOrvoModifiedStatus : public TInterfacedObject, public virtual IOrvoModifiedStatus {
public:
    TModifiedStatus GetModifiedStatus() const override { return FStatus; }
    void SetModifiedStatus(TModifiedStatus Value) override { FStatus = Value; }
private:
    TModifiedStatus FStatus = TModifiedStatus::Unchanged;
};

class IIDStringWithSubItems;
using IIDStringWithSubItemsPtr = std::shared_ptr<IIDStringWithSubItems>;

class IIDStringWithSubItems : public virtual IIdentityDescriptionCheckable {
public:
    static inline const QUuid IID{QStringLiteral("{806E17E3-3636-404C-B66B-12F267479236}")};
    virtual IIDStringWithSubItemsPtr GetParent() const = 0;
    virtual IOwnedItemListPtr GetSubItems() = 0;
    virtual IIDStringWithSubItemsPtr AddSubItem() = 0;
    virtual int GetLevel() const = 0;
};

// Abstract ID string: subclasses decide where the pair lives. A constructor
// cannot reach a subclass's storage, so each subclass starts itself at ID -1
// (no ID) and empty text, or at the pair it is given.
// IInterfaceCopier and IOrvoModifiedStatus are delegated to objects made on
// first request and kept for the ID string's lifetime.
class TOrvoIDString : public TInterfacedObject,
                      public virtual IIdentityDescription,
                      public virtual IInterfaceCopier,
                      public virtual IOrvoModifiedStatus {
public:
    int getId() const override = 0;
    void setId(int Value) override = 0;
    QString getDescription() const override = 0;
    void setDescription(const QString& Value) override = 0;
    void setIdDescription(int ID, const QString& Description) override;

    // The ID-and-description copier: never copies checked flags or sub-items.
    virtual IInterfaceCopierPtr GetInterfaceCopier();
    void copy(const IInterfacePtr& Source, const IInterfacePtr& Destination) override;

    virtual IOrvoModifiedStatusPtr GetOrvoModifiedStatus();
    TModifiedStatus GetModifiedStatus() const override;
    void SetModifiedStatus(TModifiedStatus Value) override;

private:
    IInterfaceCopierPtr FInterfaceCopier;
    mutable IOrvoModifiedStatusPtr FModifiedStatus;
};

class TOrvoMemoryIDString : public TOrvoIDString {
public:
    TOrvoMemoryIDString() = default;
    TOrvoMemoryIDString(int ID, const QString& Str) : FID(ID), FString(Str) {}
    int getId() const override { return FID; }
    void setId(int Value) override { FID = Value; }
    QString getDescription() const override { return FString; }
    void setDescription(const QString& Value) override { FString = Value; }

private:
    int FID = -1;
    QString FString;
};

// Tree-shaped in-memory ID string. Items created through AddSubItem or the
// sub-item list know their parent (held weakly), so GetLevel counts ancestors.
class TOrvoMemoryIDStringWithSubItems : public TOrvoMemoryIDString, public virtual IIDStringWithSubItems {
public:
    using TOrvoMemoryIDString::TOrvoMemoryIDString;
    virtual bool getChecked() const override { return FChecked; }
    virtual void setChecked(bool Value) override { FChecked = Value; }

    IIDStringWithSubItemsPtr GetParent() const override { return FParent.lock(); }
    IOwnedItemListPtr GetSubItems() override;
    IIDStringWithSubItemsPtr AddSubItem() override;
    int GetLevel() const override;

    void SetParent(const IIDStringWithSubItemsPtr& AParent) { FParent = AParent; }

private:
    std::weak_ptr<IIDStringWithSubItems> FParent;
    IOwnedItemListPtr FSubItems;
    bool FChecked = false;
};

// Owning list of in-memory ID strings; Add gives a new entry with ID -1 and
// empty text. Sort keeps the order. Copying it creates new entries.
class TOrvoInterfacedIDStringList : public TOrvoVanillaOwnedItemList {
public:
    TOrvoInterfacedIDStringList();
    IInterfacePtr Add() override;
    void Sort(const TIntfListSortCompare& Compare) override;
};

// Sub-item list of a tree-shaped ID string; its entries get AOwner as parent.
class TOrvoInterfacedIDStringListWithSubItems : public TOrvoInterfacedIDStringList {
public:
    explicit TOrvoInterfacedIDStringListWithSubItems(std::weak_ptr<IIDStringWithSubItems> AOwner = {})
        : FOwner(std::move(AOwner)) {}
    IInterfacePtr Add() override;

private:
    std::weak_ptr<IIDStringWithSubItems> FOwner;
};
