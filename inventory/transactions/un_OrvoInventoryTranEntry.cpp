/*
 * Implements copying and checking for a single stored transaction entry, on top of the generic
 * persistence of the base class. Copy_ lets the base copy its own part first and then adds the
 * entry's properties when the source is an entry too.
 */
#include "un_OrvoInventoryTranEntry.h"
#include "dm_InventoryTrans.h"
#include "core/domain/un_Exceptions.h"

void CopyOrvoInventoryTranEntry(const IOrvoInventoryTranEntry& Source, IOrvoInventoryTranEntry& Dest)
{
    Dest.SetDescID(Source.GetDescID());
    Dest.SetReason(Source.GetReason());
    Dest.SetDestEntityID(Source.GetDestEntityID());
    Dest.SetInventoryID(Source.GetInventoryID());
    Dest.SetSerialNo(Source.GetSerialNo());
    Dest.SetInvTranID(Source.GetInvTranID());
    Dest.SetHardwareContractID(Source.GetHardwareContractID());
    Dest.SetContractLeaseActiveDate(Source.GetContractLeaseActiveDate());
    Dest.SetIsAllocatable(Source.GetIsAllocatable());
    Dest.SetInTransit(Source.GetInTransit());
    Dest.SetStockDescr(Source.GetStockDescr());
}

TOrvoInventoryTranEntry::TOrvoInventoryTranEntry() : TOrvoID(DataModuleClassOf<TdmInventoryTranEntries>()) {}

void TOrvoInventoryTranEntry::Copy_(const IOrvoPersistentObject& Source)
{
    TOrvoID::Copy_(Source);
    if (const auto* src = dynamic_cast<const IOrvoInventoryTranEntry*>(&Source))
        CopyOrvoInventoryTranEntry(*src, *this);
}

void TOrvoInventoryTranEntry::Validate()
{
    TOrvoID::Validate();
    // Either a grouping or a hardware contract is enough: grouping -1 with contract 12 passes,
    // grouping -1 with contract 0 or -1 is refused.
    if (GetDestEntityID() == -1 && GetHardwareContractID() <= 0)
        throw EOrvoException(QStringLiteral("\"Grouping\" must be selected."));
}
