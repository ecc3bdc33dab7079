/*
 * Implements the service group record on the fields of its data row, the copy procedure shared
 * with other implementers of the interface, and a thin front that passes direction and list
 * requests to TdmServiceGroups. The direction is stored in the module, not in the front.
 */
#include "un_ServiceGroups.h"
#include "dm_ServiceGroups.h"
#include "platform/data/DataSet.h"

void CopyOrvoServiceGroup(const IOrvoServiceGroup& Source, IOrvoServiceGroup& Destination)
{
    Destination.SetDescription(Source.GetDescription());
    Destination.SetInbound(Source.GetInbound());
    Destination.SetDefaultLeasecount(Source.GetDefaultLeasecount());
    Destination.SetDefaultAllocateType(Source.GetDefaultAllocateType());
}

// ---- TOrvoServiceGroup

TOrvoServiceGroup::TOrvoServiceGroup() : TOrvoID(DataModuleClassOf<TdmServiceGroups>()) {}

TContractAllocType TOrvoServiceGroup::GetDefaultAllocateType() const
{
    // The number is checked before the cast: one below None or above Hardware reads as None, so
    // callers get no value outside the enum's range.
    const int ordinal = GetFieldInt(QStringLiteral("DefaultAllocateType"));
    if (ordinal < int(TContractAllocType::None) || ordinal > int(TContractAllocType::Hardware))
        return TContractAllocType::None;
    return TContractAllocType(ordinal);
}

void TOrvoServiceGroup::SetDefaultAllocateType(TContractAllocType Value)
{
    // A stored NULL reads None: given back so, it stays NULL.
    if (Kept(QStringLiteral("DefaultAllocateType"), [&] { return GetDefaultAllocateType() == Value; }))
        return;
    // Edit mode comes before the assignment to the field, and a value that is kept returns above
    // without reaching it.
    EnsureEditMode();
    FieldByName(QStringLiteral("DefaultAllocateType")).SetAsInteger(int(Value));
}

void TOrvoServiceGroup::SetDefaultAllocateTypeDescr(const QString& Value)
{
    SetFieldStrAsIs(QStringLiteral("DefaultAllocateTypeDescr"), Value);
}

void TOrvoServiceGroup::Copy_(const IOrvoPersistentObject& Source)
{
    TOrvoID::Copy_(Source);
    if (const auto* src = dynamic_cast<const IOrvoServiceGroup*>(&Source))
        CopyOrvoServiceGroup(*src, *this);
}

// ---- TOrvoServiceGroups

TOrvoServiceGroups::TOrvoServiceGroups() : TDataInterface(std::make_unique<TdmServiceGroups>()) {}

// The type asked for here must be the one the constructor creates.
TdmServiceGroups& TOrvoServiceGroups::Dm() const { return Module<TdmServiceGroups>(); }
bool TOrvoServiceGroups::GetIsInbound() const { return Dm().GetIsInbound(); }
void TOrvoServiceGroups::SetIsInbound(bool Value) { Dm().SetIsInbound(Value); }
void TOrvoServiceGroups::GetServiceGroups(bool Inbound, TOrvoIDStringList& List) { Dm().GetServiceGroups(Inbound, List); }
