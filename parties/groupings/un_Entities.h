#pragma once
// Groupings inside one customer (named "entities" in the classes and the
// database): the in-memory model of a customer's groupings with the contracts
// and inventory items sorted into them, and the change sets that turn an
// edited copy into the least set of database calls.
//
//   TOrvoEntities groupings;
//   groupings.Load(custID, false);              // groupings and their items, snapshot taken
//   TOrvoEntity* g = groupings.Add();           // a new grouping of the customer: ID 0 until saved
//   g->SetDescription("Head office");
//   groupings.Save();                           // one transaction; snapshot after commit
//
// Lists own their elements; the snapshot and every change-set result hold
// copies, so freeing them never touches the caller's objects.
#include <QString>
#include <memory>
#include <vector>

// One contract or inventory item placed in a grouping.
class TOrvoEntityItem {
public:
    TOrvoEntityItem() = default;
    virtual ~TOrvoEntityItem() = default;
    TOrvoEntityItem(const TOrvoEntityItem&) = delete;
    TOrvoEntityItem& operator=(const TOrvoEntityItem&) = delete;

    // The item's display line.
    virtual QString GetText() const = 0;

    void AssignFrom(const TOrvoEntityItem& Source) { Source.AssignTo(*this); }
    // ID, description and grouping only: the subclasses add nothing.
    void AssignTo(TOrvoEntityItem& Dest) const;
    // ID, description and grouping all equal; text compared exactly.
    bool IsEqualTo(const TOrvoEntityItem& Other) const;
    // A new item of the same class holding ID, description and grouping.
    virtual std::unique_ptr<TOrvoEntityItem> CreateCopy() const = 0;

    int GetID() const { return FID; }
    void SetID(int Value) { FID = Value; }
    QString GetDescription() const { return FDescription; }
    void SetDescription(const QString& Value) { FDescription = Value; }
    int GetEntityID() const { return FEntityID; }
    void SetEntityID(int Value) { FEntityID = Value; }

private:
    int FID = -1;   // the contract ID or inventory ID
    QString FDescription;
    int FEntityID = 0;
};

class TOrvoContractEntityItem : public TOrvoEntityItem {
public:
    // "%-30s %-15s": description, then the date or status; longer texts are not cut.
    QString GetText() const override;
    std::unique_ptr<TOrvoEntityItem> CreateCopy() const override;
    QString GetDateStatus() const { return FDateStatus; }
    void SetDateStatus(const QString& Value) { FDateStatus = Value; }

private:
    QString FDateStatus;
};

class TOrvoInventoryEntityItem : public TOrvoEntityItem {
public:
    // "%-30s %-15s %-15s": description, serial number, time stamp.
    QString GetText() const override;
    std::unique_ptr<TOrvoEntityItem> CreateCopy() const override;
    QString GetSerialNo() const { return FSerialNo; }
    void SetSerialNo(const QString& Value) { FSerialNo = Value; }
    QString GetTimeStamped() const { return FTimeStamped; }
    void SetTimeStamped(const QString& Value) { FTimeStamped = Value; }

private:
    QString FSerialNo;
    QString FTimeStamped;
};

// An owning list of items.
class TOrvoEntityItemList {
public:
    TOrvoEntityItemList() = default;
    TOrvoEntityItemList(const TOrvoEntityItemList&) = delete;
    TOrvoEntityItemList& operator=(const TOrvoEntityItemList&) = delete;

    // Takes the item; its index.
    int Add(std::unique_ptr<TOrvoEntityItem> Item);
    void Clear() { FList.clear(); }
    void Delete(int Index);
    int GetCount() const { return int(FList.size()); }
    TOrvoEntityItem* GetEntityItem(int Index) const;
    // Removes that very object without freeing it; null when it is not here.
    std::unique_ptr<TOrvoEntityItem> Extract(const TOrvoEntityItem* Item);
    // The first item IsEqualTo the given one; -1 when none.
    int IndexOf(const TOrvoEntityItem& Item) const;
    void Insert(int Index, std::unique_ptr<TOrvoEntityItem> Item);

private:
    std::vector<std::unique_ptr<TOrvoEntityItem>> FList;
};

// One grouping with its items.
class TOrvoEntity {
public:
    TOrvoEntity() = default;
    TOrvoEntity(const TOrvoEntity&) = delete;
    TOrvoEntity& operator=(const TOrvoEntity&) = delete;

    void AssignFrom(const TOrvoEntity& Source) { Source.AssignTo(*this); }
    // ID, description and customer; Dest's items become copies of these.
    void AssignTo(TOrvoEntity& Dest) const;
    // ID and description equal (exactly); customer and items take no part.
    bool IsEqualTo(const TOrvoEntity& Other) const;

    int GetID() const { return FID; }
    void SetID(int Value) { FID = Value; }
    int GetCustID() const { return FCustID; }
    void SetCustID(int Value) { FCustID = Value; }
    QString GetDescription() const { return FDescription; }
    void SetDescription(const QString& Value) { FDescription = Value; }
    TOrvoEntityItemList& GetEntityItems() { return FEntityItems; }
    const TOrvoEntityItemList& GetEntityItems() const { return FEntityItems; }

private:
    int FID = 0;   // 0 until stored
    int FCustID = 0;
    QString FDescription;
    TOrvoEntityItemList FEntityItems;
};

// All groupings of one customer, with the snapshot of the last Load or Save.
class TOrvoEntities {
public:
    TOrvoEntities();
    ~TOrvoEntities();
    TOrvoEntities(const TOrvoEntities&) = delete;
    TOrvoEntities& operator=(const TOrvoEntities&) = delete;

    // A new grouping of this customer at the end of the list.
    TOrvoEntity* Add();
    // Refuses a grouping that still holds items: EOrvoException "Cannot delete
    // an Entity unless it is empty."
    void Delete(const TOrvoEntity& Entity);
    int GetCount() const { return int(FList.size()); }
    int GetCustID() const { return FCustID; }
    TOrvoEntity* GetEntity(int Index) const;
    // The first grouping with that ID; -1 when none.
    int IndexOf(int EntityID) const;

    // The customer's groupings with their items; then the snapshot.
    void Load(int ACustID, bool ShowDisconnectedContracts);
    // Writes the difference from the snapshot in one transaction: inserts
    // (each with its items), renames, item moves, deletes. After the commit
    // the inserted groupings carry their database IDs and the snapshot is
    // taken; on failure nothing is written and the snapshot stays.
    void Save();

    void AssignFrom(const TOrvoEntities& Source) { Source.AssignTo(*this); }
    // The customer, and a copy of every grouping in place of Dest's.
    void AssignTo(TOrvoEntities& Dest) const;

private:
    TOrvoEntities& OldEntities();
    int FCustID = 0;
    std::vector<std::unique_ptr<TOrvoEntity>> FList;
    std::unique_ptr<TOrvoEntities> FOldEntities;
};

// The difference between a snapshot (old) and the edited groupings (new).
// Computed once, when made; the results are copies.
class TOrvoEntitiesComparator {
public:
    TOrvoEntitiesComparator(const TOrvoEntities& AOldEntities, const TOrvoEntities& ANewEntities);
    ~TOrvoEntitiesComparator();
    TOrvoEntitiesComparator(const TOrvoEntitiesComparator&) = delete;
    TOrvoEntitiesComparator& operator=(const TOrvoEntitiesComparator&) = delete;

    // New groupings (ID not among the old), with their items.
    TOrvoEntities& GetAdded() { return *FAdded; }
    // Old groupings whose ID is not among the new.
    TOrvoEntities& GetDeleted() { return *FDeleted; }
    // Groupings of both whose description changed.
    TOrvoEntities& GetUpdated() { return *FUpdated; }
    // Items of groupings of both that have no equal among the old grouping's items.
    TOrvoEntityItemList& GetUpdatedItems() { return FUpdatedItems; }

private:
    std::unique_ptr<TOrvoEntities> FAdded, FDeleted, FUpdated;
    TOrvoEntityItemList FUpdatedItems;
};

// The items of a grouping's new list that have no equal in its old list.
// Either list may be missing: without a new list nothing is added, without
// an old one every new item is.
class TOrvoEntityItemComparator {
public:
    TOrvoEntityItemComparator(const TOrvoEntityItemList* AOldEntityItems, const TOrvoEntityItemList* ANewEntityItems);
    TOrvoEntityItemList& GetAdded() { return FAdded; }

private:
    TOrvoEntityItemList FAdded;
};
