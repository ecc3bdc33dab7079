/*
 * Holds a customer's groupings as plain records of ID, customer and description, without their
 * items. Load reads them and keeps a copy as the snapshot; Save compares the list with that
 * snapshot by ID, writes inserts and changed records in one transaction, hands the new IDs back
 * and renews the snapshot. A failed transaction leaves the snapshot as it was, so the same changes
 * are found again by the next Save.
 */
#include "un_EntityDescription.h"
#include "dm_Entities.h"
#include "core/data/un_dbProcedures.h"
#include "core/domain/un_Exceptions.h"

void TOrvoEntityDescription::AssignTo(TOrvoEntityDescription& Dest) const
{
    Dest.FID = FID;
    Dest.FCustID = FCustID;
    Dest.FDescription = FDescription;
}

bool TOrvoEntityDescription::IsEqualTo(const TOrvoEntityDescription& Other) const
{
    // The customer counts too, so a record given another customer becomes an update even when its
    // description is unchanged.
    return FID == Other.FID && FCustID == Other.FCustID && FDescription == Other.FDescription;
}

TOrvoEntityDescriptionList::TOrvoEntityDescriptionList() = default;
TOrvoEntityDescriptionList::~TOrvoEntityDescriptionList() = default;

TOrvoEntityDescriptionList& TOrvoEntityDescriptionList::OldDescriptionList()
{
    // Created on demand because the snapshot has this same class; a constructor that made one
    // would recurse endlessly.
    if (!FOldDescriptionList)
        FOldDescriptionList = std::make_unique<TOrvoEntityDescriptionList>();
    return *FOldDescriptionList;
}

void TOrvoEntityDescriptionList::Load(int CustID)
{
    TdmEntities dm;
    dm.ReadEntityDescriptions(CustID, *this);
    AssignTo(OldDescriptionList());
}

void TOrvoEntityDescriptionList::Save()
{
    TOrvoEntityDescriptionComparator changes(OldDescriptionList(), *this);
    TdmEntities dm;
    dbproc::DoInTransaction(*dm.GetDatabaseConnection(), [&] {
        dm.InsertEntityDescriptions(changes.GetAdded());
        dm.UpdateEntityDescriptions(changes.GetUpdated());
    });
    // The inserts went to the change set's copies, in list order: hand their
    // IDs back, so that a second Save renames instead of writing ID 0.
    const TOrvoEntityDescriptionList& old = OldDescriptionList();
    int added = 0;
    // Until the loop ends, old is the snapshot the comparator saw, so this test meets the added
    // records in the same order. With old IDs 4, 7 and a list 4, 7, 0, the third record takes the
    // ID of added copy 0.
    for (const auto& record : FList)
        if (old.IndexOf(record->GetID()) == -1)
            record->SetID(changes.GetAdded().GetEntityDescription(added++)->GetID());
    AssignTo(OldDescriptionList());
}

void TOrvoEntityDescriptionList::AssignTo(TOrvoEntityDescriptionList& Dest) const
{
    // Clearing Dest would otherwise empty the list being copied.
    if (&Dest == this)
        return;
    Dest.Clear();
    for (const auto& record : FList)
        record->AssignTo(*Dest.Add());
}

TOrvoEntityDescription* TOrvoEntityDescriptionList::Add()
{
    FList.push_back(std::make_unique<TOrvoEntityDescription>());
    return FList.back().get();
}

void TOrvoEntityDescriptionList::Delete(int Index)
{
    GetEntityDescription(Index);   // checks the index
    FList.erase(FList.begin() + Index);
}

TOrvoEntityDescription* TOrvoEntityDescriptionList::GetEntityDescription(int Index) const
{
    if (Index < 0 || Index >= GetCount())
        throw EOrvoListError(QStringLiteral("TOrvoEntityDescriptionList"), Index);
    return FList[std::size_t(Index)].get();
}

int TOrvoEntityDescriptionList::IndexOf(int EntityDescriptionID) const
{
    for (int i = 0; i < GetCount(); ++i)
        if (FList[std::size_t(i)]->GetID() == EntityDescriptionID)
            return i;
    return -1;
}

void TOrvoEntityDescriptionList::Insert(int Index, std::unique_ptr<TOrvoEntityDescription> Record)
{
    if (Index < 0 || Index > GetCount())
        throw EOrvoListError(QStringLiteral("TOrvoEntityDescriptionList"), Index);
    FList.insert(FList.begin() + Index, std::move(Record));
}

TOrvoEntityDescriptionComparator::TOrvoEntityDescriptionComparator(const TOrvoEntityDescriptionList& AOldEntityDescriptions,
                                                                   const TOrvoEntityDescriptionList& ANewEntityDescriptions)
{
    // Only the new list is walked: a record removed from it appears in neither result, so Save
    // deletes nothing from the database.
    for (int i = 0; i < ANewEntityDescriptions.GetCount(); ++i) {
        const TOrvoEntityDescription* current = ANewEntityDescriptions.GetEntityDescription(i);
        const int oldIndex = AOldEntityDescriptions.IndexOf(current->GetID());
        if (oldIndex == -1)
            current->AssignTo(*FAdded.Add());
        else if (!current->IsEqualTo(*AOldEntityDescriptions.GetEntityDescription(oldIndex)))
            current->AssignTo(*FUpdated.Add());
    }
}
