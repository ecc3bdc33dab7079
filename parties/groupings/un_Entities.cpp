/*
 * Keeps a customer's groupings and their items in memory and works out what a save has to write.
 * Load fills the list through TdmEntities and copies it into a snapshot; edits then touch the live
 * list alone. Save compares the two by ID, writes the resulting copies in one transaction, hands
 * the new IDs back to the live objects and takes the snapshot again. This rests on deep copies
 * made by AssignTo and CreateCopy, so that an edit does not reach the snapshot.
 */
#include "un_Entities.h"
#include "dm_Entities.h"
#include "core/data/un_dbProcedures.h"
#include "core/domain/un_Exceptions.h"
#include "platform/rtl/Format.h"

#include <algorithm>

// ---- items

void TOrvoEntityItem::AssignTo(TOrvoEntityItem& Dest) const
{
    Dest.FID = FID;
    Dest.FDescription = FDescription;
    Dest.FEntityID = FEntityID;
}

bool TOrvoEntityItem::IsEqualTo(const TOrvoEntityItem& Other) const
{
    return FID == Other.FID && FDescription == Other.FDescription && FEntityID == Other.FEntityID;
}

QString TOrvoContractEntityItem::GetText() const
{
    return rtl::Format(QStringLiteral("%-30s %-15s"), {GetDescription(), FDateStatus});
}

std::unique_ptr<TOrvoEntityItem> TOrvoContractEntityItem::CreateCopy() const
{
    auto copy = std::make_unique<TOrvoContractEntityItem>();
    // The date or status is left behind, so GetText of a copy shows an empty second column;
    // IsEqualTo does not look at it either.
    copy->AssignFrom(*this);
    return copy;
}

QString TOrvoInventoryEntityItem::GetText() const
{
    return rtl::Format(QStringLiteral("%-30s %-15s %-15s"), {GetDescription(), FSerialNo, FTimeStamped});
}

std::unique_ptr<TOrvoEntityItem> TOrvoInventoryEntityItem::CreateCopy() const
{
    auto copy = std::make_unique<TOrvoInventoryEntityItem>();
    copy->AssignFrom(*this);
    return copy;
}

// ---- item list

int TOrvoEntityItemList::Add(std::unique_ptr<TOrvoEntityItem> Item)
{
    FList.push_back(std::move(Item));
    return GetCount() - 1;
}

void TOrvoEntityItemList::Delete(int Index)
{
    GetEntityItem(Index);   // checks the index
    FList.erase(FList.begin() + Index);
}

TOrvoEntityItem* TOrvoEntityItemList::GetEntityItem(int Index) const
{
    if (Index < 0 || Index >= GetCount())
        throw EOrvoListError(QStringLiteral("TOrvoEntityItemList"), Index);
    return FList[std::size_t(Index)].get();
}

std::unique_ptr<TOrvoEntityItem> TOrvoEntityItemList::Extract(const TOrvoEntityItem* Item)
{
    const auto it = std::find_if(FList.begin(), FList.end(), [Item](const auto& p) { return p.get() == Item; });
    if (it == FList.end())
        return nullptr;
    // Ownership moves out before the erase, which then destroys an empty slot and not the item.
    std::unique_ptr<TOrvoEntityItem> item = std::move(*it);
    FList.erase(it);
    return item;
}

int TOrvoEntityItemList::IndexOf(const TOrvoEntityItem& Item) const
{
    for (int i = 0; i < GetCount(); ++i)
        if (FList[std::size_t(i)]->IsEqualTo(Item))
            return i;
    return -1;
}

void TOrvoEntityItemList::Insert(int Index, std::unique_ptr<TOrvoEntityItem> Item)
{
    // An index equal to the count is allowed and appends: with 3 items, 0 to 3 are valid.
    if (Index < 0 || Index > GetCount())
        throw EOrvoListError(QStringLiteral("TOrvoEntityItemList"), Index);
    FList.insert(FList.begin() + Index, std::move(Item));
}

// ---- grouping

void TOrvoEntity::AssignTo(TOrvoEntity& Dest) const
{
    // Without this, Clear below would destroy the very items about to be copied.
    if (&Dest == this)
        return;
    Dest.FID = FID;
    Dest.FDescription = FDescription;
    Dest.FCustID = FCustID;
    Dest.FEntityItems.Clear();
    for (int i = 0; i < FEntityItems.GetCount(); ++i)
        Dest.FEntityItems.Add(FEntityItems.GetEntityItem(i)->CreateCopy());
}

bool TOrvoEntity::IsEqualTo(const TOrvoEntity& Other) const
{
    return FID == Other.FID && FDescription == Other.FDescription;
}

// ---- groupings of a customer

TOrvoEntities::TOrvoEntities() = default;
TOrvoEntities::~TOrvoEntities() = default;

TOrvoEntity* TOrvoEntities::Add()
{
    // The object lives on the heap, so the returned pointer survives growth of the vector;
    // deleting the grouping, Load or assigning into this list ends it.
    FList.push_back(std::make_unique<TOrvoEntity>());
    FList.back()->SetCustID(FCustID);
    return FList.back().get();
}

void TOrvoEntities::Delete(const TOrvoEntity& Entity)
{
    // The very object when it is in the list; else the first of its ID. Two
    // new groupings share ID 0, so the ID alone could name the other one.
    auto it = std::find_if(FList.begin(), FList.end(), [&Entity](const auto& p) { return p.get() == &Entity; });
    if (it == FList.end())
        it = std::find_if(FList.begin(), FList.end(), [&Entity](const auto& p) { return p->GetID() == Entity.GetID(); });
    // Both objects are checked, because Entity may be a copy with no items while the listed
    // grouping of the same ID holds some.
    const bool holdsItems = Entity.GetEntityItems().GetCount() > 0
                            || (it != FList.end() && (*it)->GetEntityItems().GetCount() > 0);
    if (holdsItems)
        throw EOrvoException(QStringLiteral("Cannot delete an Entity unless it is empty."));
    if (it != FList.end())
        FList.erase(it);
}

TOrvoEntity* TOrvoEntities::GetEntity(int Index) const
{
    if (Index < 0 || Index >= GetCount())
        throw EOrvoListError(QStringLiteral("TOrvoEntities"), Index);
    return FList[std::size_t(Index)].get();
}

int TOrvoEntities::IndexOf(int EntityID) const
{
    for (int i = 0; i < GetCount(); ++i)
        if (FList[std::size_t(i)]->GetID() == EntityID)
            return i;
    return -1;
}

TOrvoEntities& TOrvoEntities::OldEntities()
{
    // Made on first use: the snapshot is a TOrvoEntities too, so creating it in the constructor
    // would recurse without end.
    if (!FOldEntities)
        FOldEntities = std::make_unique<TOrvoEntities>();
    return *FOldEntities;
}

void TOrvoEntities::Load(int ACustID, bool ShowDisconnectedContracts)
{
    FCustID = ACustID;
    FList.clear();
    TdmEntities dm;
    dm.ReadEntities(ACustID, *this, ShowDisconnectedContracts);
    AssignTo(OldEntities());
}

void TOrvoEntities::Save()
{
    TOrvoEntitiesComparator changes(OldEntities(), *this);
    TdmEntities dm;
    dbproc::DoInTransaction(*dm.GetDatabaseConnection(), [&] {
        // Inserts come first and deletes last, so items that moved out of a grouping are written
        // to their new place before the old grouping goes.
        dm.InsertEntities(changes.GetAdded());
        dm.UpdateEntities(changes.GetUpdated());
        dm.UpdateEntityItems(changes.GetUpdatedItems());
        dm.DeleteEntities(changes.GetDeleted());
    });
    // The inserts went to the change set's copies, in the order of the new
    // groupings the snapshot lacked: hand their IDs back, so that a second
    // Save without a Load renames or fills them instead of writing ID 0.
    const TOrvoEntities& old = OldEntities();
    int added = 0;
    // Walks the list in the same order and with the same test as the comparator, so the n-th
    // grouping missing from the snapshot pairs with the n-th added copy. With snapshot IDs 4, 7
    // and a list 4, 0, 7, 0, the second and fourth groupings take the IDs of added copies 0 and 1.
    // The snapshot has to stay untouched until the loop ends.
    for (const auto& entity : FList) {
        if (old.IndexOf(entity->GetID()) != -1)
            continue;
        const TOrvoEntity* inserted = changes.GetAdded().GetEntity(added++);
        entity->SetID(inserted->GetID());
        TOrvoEntityItemList& items = entity->GetEntityItems();
        for (int i = 0; i < items.GetCount(); ++i)
            items.GetEntityItem(i)->SetEntityID(inserted->GetID());
    }
    AssignTo(OldEntities());
}

void TOrvoEntities::AssignTo(TOrvoEntities& Dest) const
{
    if (&Dest == this)
        return;
    Dest.FCustID = FCustID;
    Dest.FList.clear();
    for (const auto& entity : FList)
        entity->AssignTo(*Dest.Add());
}

// ---- change sets

TOrvoEntitiesComparator::TOrvoEntitiesComparator(const TOrvoEntities& AOldEntities, const TOrvoEntities& ANewEntities)
    : FAdded(std::make_unique<TOrvoEntities>()), FDeleted(std::make_unique<TOrvoEntities>()),
      FUpdated(std::make_unique<TOrvoEntities>())
{
    for (int i = 0; i < AOldEntities.GetCount(); ++i) {
        const TOrvoEntity* old = AOldEntities.GetEntity(i);
        if (ANewEntities.IndexOf(old->GetID()) == -1)
            old->AssignTo(*FDeleted->Add());
    }
    for (int i = 0; i < ANewEntities.GetCount(); ++i) {
        const TOrvoEntity* current = ANewEntities.GetEntity(i);
        const int oldIndex = AOldEntities.IndexOf(current->GetID());
        // The copy brings its items along, so they are not listed again in FUpdatedItems.
        if (oldIndex == -1) {
            current->AssignTo(*FAdded->Add());
            continue;
        }
        const TOrvoEntity* old = AOldEntities.GetEntity(oldIndex);
        if (!current->IsEqualTo(*old))
            current->AssignTo(*FUpdated->Add());
        // An item is picked up where it arrives, not where it left: when item 12 goes from
        // grouping 4 to grouping 7, it has no equal in the old items of 7 and is listed once,
        // while the pass over 4 adds nothing.
        TOrvoEntityItemComparator items(&old->GetEntityItems(), &current->GetEntityItems());
        for (int k = 0; k < items.GetAdded().GetCount(); ++k)
            FUpdatedItems.Add(items.GetAdded().GetEntityItem(k)->CreateCopy());
    }
}

TOrvoEntitiesComparator::~TOrvoEntitiesComparator() = default;

TOrvoEntityItemComparator::TOrvoEntityItemComparator(const TOrvoEntityItemList* AOldEntityItems,
                                                     const TOrvoEntityItemList* ANewEntityItems)
{
    if (!ANewEntityItems)
        return;
    for (int i = 0; i < ANewEntityItems->GetCount(); ++i) {
        const TOrvoEntityItem* item = ANewEntityItems->GetEntityItem(i);
        // IndexOf compares ID, description and grouping, so an item that stayed in place but had
        // one of these changed is listed as well.
        if (!AOldEntityItems || AOldEntityItems->IndexOf(*item) == -1)
            FAdded.Add(item->CreateCopy());
    }
}
