/*
 * Holds a service record over its database row and, in the full form, five child lists beside that
 * row. The integer setters go through SetIntAsIs, which writes nothing when the field already
 * reads as the given value. A list is created when first asked for and from then on refilled, not
 * replaced, so a pointer handed out earlier still shows the record's current items. Load reads the
 * row and then four of the lists; the LCR units follow the ID through SetID, where FSaving tells
 * an ID set by a save from a switch to another service.
 */
#include "un_OrvoService.h"
#include "dm_Services.h"
#include "catalogue/servicegroups/un_ServiceGroups.h"
#include "core/domain/un_DomainObjectFactory.h"
#include "platform/data/DataSet.h"

namespace {
// Copies Source's items into the owned list Own (never takes Source itself).
void CopyItemsInto(const IOwnedItemListPtr& Source, const IOwnedItemListPtr& Own)
{
    // Tested before Clear, which would otherwise empty the very list about to be copied.
    if (Source == Own)
        return;
    // Clearing comes before the null test, so a null Source leaves Own empty rather than
    // unchanged.
    Own->Clear();
    if (Source)
        TOrvoVanillaOwnedItemListInterfaceCopier().copy(Source, Own);
}
} // namespace

// ---- TOrvoServiceLite

TOrvoServiceLite::TOrvoServiceLite() : TOrvoID(DataModuleClassOf<TdmServices>())
{
    SetCompanyID(-1);
    SetGroupID(-1);
    SetAllocateType(TContractAllocType::Line);
}

void TOrvoServiceLite::Copy_(const IOrvoPersistentObject& Source)
{
    TOrvoID::Copy_(Source);
    if (const auto* src = dynamic_cast<const IOrvoServiceLite*>(&Source))
        CopyOrvoServiceLite(*src, *this);
}

void TOrvoServiceLite::SetIntAsIs(const QString& Field, int Value, std::optional<int> NullReads)
{
    // A stored NULL given back as it reads stays NULL.
    if (Kept(Field, [&] {
            // With NullReads 0, a NULL field given 0 counts as equal and is kept, while 5 is
            // written. Without NullReads the empty optional equals no int, so a NULL never counts
            // as equal, not even to -1.
            const db::Field& f = FieldByName(Field);
            return f.IsNull() ? NullReads == Value : f.AsInteger() == Value;
        }))
        return;
    EnsureEditMode();
    FieldByName(Field).SetAsInteger(Value);
}

bool TOrvoServiceLite::GetInbound() const
{
    // Read afresh: a group's direction may change while the record is held.
    auto group = TOrvoDomainObjectFactory::GetInstance().Create<IOrvoServiceGroup>();
    // Without a group nothing is loaded, and the answer is that of a newly created group object.
    if (const int groupID = GetGroupID(); groupID != -1)
        group->Load(groupID);
    return group->GetInbound();
}

int TOrvoServiceLite::GetAlertableBillingDropPercent() const
{
    const db::Field& f = FieldByName(QStringLiteral("alertableBillingDropMaxPercent"));
    return f.IsNull() ? 0 : f.AsInteger();
}

void TOrvoServiceLite::SetAlertableBillingDropPercent(int Value) { SetIntAsIs(QStringLiteral("alertableBillingDropMaxPercent"), Value, 0); }

void TOrvoServiceLite::SetDefaultLeasecount(int Value)
{
    // Only negative counts are replaced: -5 is written as 1, but 0 stays 0.
    SetIntAsIs(QStringLiteral("DefaultContractLeasecount"), Value < 0 ? 1 : Value);
}

quint8 TOrvoServiceLite::GetNoOfSipTrunc() const
{
    const db::Field& f = FieldByName(QStringLiteral("NoOfSipTrunc"));
    // The cast keeps the low eight bits, so a stored 300 would read as 44.
    return f.IsNull() ? 0 : quint8(f.AsInteger());
}

void TOrvoServiceLite::SetNoOfSipTrunc(quint8 Value) { SetIntAsIs(QStringLiteral("NoOfSipTrunc"), Value, 0); }

TContractAllocType TOrvoServiceLite::GetAllocateType() const
{
    const db::Field& f = FieldByName(QStringLiteral("AllocateType"));
    const int ordinal = f.IsNull() ? 0 : f.AsInteger();
    // The range is checked before the cast, so a stored number outside None to Hardware reads as
    // None and callers never receive an undeclared ordinal.
    if (ordinal < int(TContractAllocType::None) || ordinal > int(TContractAllocType::Hardware))
        return TContractAllocType::None;
    return TContractAllocType(ordinal);
}

void TOrvoServiceLite::SetAllocateType(TContractAllocType Value) { SetIntAsIs(QStringLiteral("AllocateType"), int(Value), 0); }

IServicePasswordOptions& TOrvoServiceLite::GetServicePasswordOptions() const
{
    // The record is its own options object, so the reference lives only as long as the record, and
    // setting an option through it changes this row even when the service was reached as const.
    return const_cast<TOrvoServiceLite&>(*this);
}

// ---- TOrvoService

TOrvoService::TOrvoService() = default;

// The cast is unchecked: it relies on the light constructor having named TdmServices as the data
// module class.
TdmServices& TOrvoService::Dm() const { return *static_cast<TdmServices*>(GetDataModule()); }

void TOrvoService::Load(int ID)
{
    TOrvoServiceLite::Load(ID);
    Dm().LoadRequiredStockList(ID, *GetRequiredStockList());
    Dm().LoadOutServiceCharges(ID, false, *GetCharges());
    Dm().LoadCompanies(ID, GetCompanies());
    Dm().LoadTaskFilters(ID, *GetTaskFilters());
}

void TOrvoService::Save()
{
    // The flag is cleared in a destructor so that a save that throws clears it too. Left set, it
    // would make later ID changes keep the previous service's LCR units.
    struct Guard {
        bool& Flag;
        explicit Guard(bool& F) : Flag(F) { Flag = true; }
        ~Guard() { Flag = false; }
    } saving(FSaving);
    TOrvoServiceLite::Save();
}

void TOrvoService::SetID(int Value)
{
    // Compared before the inherited setter runs, since afterwards both values would be the same.
    // Outside a save, going from 12 to 15 drops the units of 12 and reads those of 15, and going
    // to -1 only clears them. Within a save, -1 becoming 57 leaves the list as it is.
    const bool changed = Value != GetID();
    TOrvoServiceLite::SetID(Value);
    // The ID a save gives a new service (or takes back when it fails) keeps
    // the units chosen for it: they are the ones the save stores.
    if (!changed || FSaving)
        return;
    GetAutomatedLCRUnitsList()->Clear();
    if (Value != -1)
        Dm().LoadAutomatedLCRStockList(Value, *GetAutomatedLCRUnitsList());
}

void TOrvoService::Copy_(const IOrvoPersistentObject& Source)
{
    TOrvoServiceLite::Copy_(Source);
    // A light record fails this cast, so for it only the inherited copy runs.
    if (const auto* src = dynamic_cast<const IOrvoService*>(&Source))
        CopyOrvoService(*src, *this);
}

IOrvoServiceRequiredStockListPtr TOrvoService::GetRequiredStockList() const
{
    if (!FRequiredStockList)
        FRequiredStockList = std::make_shared<TOrvoServiceRequiredStockList>();
    return FRequiredStockList;
}

void TOrvoService::SetRequiredStockList(const IOrvoServiceRequiredStockListPtr& Value)
{
    // Taken through the getter so that the list exists before it is compared or filled; a null
    // Value then empties it.
    const IOrvoServiceRequiredStockListPtr own = GetRequiredStockList();
    if (Value == own)
        return;
    if (Value)
        own->Assign(*Value);
    else
        own->Clear();
}

IOwnedItemListPtr TOrvoService::GetAutomatedLCRUnitsList() const
{
    if (!FAutomatedLCRUnitsList)
        FAutomatedLCRUnitsList = NewAutomatedLCRUnitsList();
    return FAutomatedLCRUnitsList;
}

void TOrvoService::SetAutomatedLCRUnitsList(const IOwnedItemListPtr& Value) { CopyItemsInto(Value, GetAutomatedLCRUnitsList()); }

IOwnedItemListPtr TOrvoService::GetCharges() const
{
    if (!FCharges)
        FCharges = NewServiceChargeList();
    return FCharges;
}

void TOrvoService::SetCharges(const IOwnedItemListPtr& Value) { CopyItemsInto(Value, GetCharges()); }

TOrvoCompanyList& TOrvoService::GetCompanies() const
{
    if (!FCompanies)
        FCompanies = std::make_unique<TOrvoCompanyList>();
    return *FCompanies;
}

void TOrvoService::SetCompanies(const TOrvoCompanyList& Value)
{
    TOrvoCompanyList& own = GetCompanies();
    // Compared by address, so handing back the reference from GetCompanies does not assign the
    // list to itself.
    if (&Value != &own)
        own.Assign(Value);
}

IOwnedItemListPtr TOrvoService::GetTaskFilters() const
{
    if (!FTaskFilters)
        FTaskFilters = NewTaskFilterList();
    return FTaskFilters;
}

void TOrvoService::SetTaskFilters(const IOwnedItemListPtr& Value) { CopyItemsInto(Value, GetTaskFilters()); }
