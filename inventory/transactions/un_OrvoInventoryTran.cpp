/*
 * Gives an inventory transaction its starting values and copies, loads, checks and saves it
 * together with its entries. The header fields go through the generic load and save of the base
 * class, while the entries sit in FEntries and are read by a separate entries object during Load.
 * Save takes a snapshot before it calls the base, so that a failed save leaves the object ready
 * for another attempt.
 */
#include "un_OrvoInventoryTran.h"
#include "dm_InventoryTrans.h"
#include "core/data/dm_Orvo.h"
#include "core/domain/un_Exceptions.h"
#include "core/session/un_Default.h"
#include "core/session/un_Global.h"
#include "core/session/un_Orvo.h"
#include "platform/data/DataSet.h"

TInventoryTranItemEntry::TInventoryTranItemEntry() : FContractLeaseActiveDate(TOrvoDefaults::ServerDateTime()) {}

void CopyOrvoInventoryTran(const IOrvoInventoryTran& Source, IOrvoInventoryTran& Dest)
{
    Dest.SetDestCustID(Source.GetDestCustID());
    // Only the pointers are copied: both transactions then share the same entry objects, and a
    // change made through one shows in the other.
    Dest.SetEntries(Source.GetEntries());
    Dest.SetSrcCustID(Source.GetSrcCustID());
    Dest.SetTransactionNo(Source.GetTransactionNo());
    Dest.SetUserID(Source.GetUserID());
}

TOrvoInventoryTran::TOrvoInventoryTran() : TOrvoID(DataModuleClassOf<TdmInventoryTrans>())
{
    SetSrcCustID(-1);
    SetDestCustID(-1);
    SetUserID(OrvoGlobals().SessionUserID());
}

// The cast holds because the constructor hands TdmInventoryTrans to the base as the module class;
// change both together.
TdmInventoryTrans& TOrvoInventoryTran::Dm() const { return *static_cast<TdmInventoryTrans*>(GetDataModule()); }

void TOrvoInventoryTran::SetEntries(const TInventoryTranItemEntries& Value)
{
    if (&Value == &FEntries)
        return;
    FEntries = Value;
}

IInventoryTranItemEntryPtr TOrvoInventoryTran::AddEntry()
{
    auto entry = std::make_shared<TInventoryTranItemEntry>();
    FEntries.push_back(entry);
    return entry;
}

void TOrvoInventoryTran::Copy_(const IOrvoPersistentObject& Source)
{
    TOrvoID::Copy_(Source);
    if (const auto* src = dynamic_cast<const IOrvoInventoryTran*>(&Source))
        CopyOrvoInventoryTran(*src, *this);
}

void TOrvoInventoryTran::Load(int ID)
{
    TOrvoID::Load(ID);
    TOrvoInventoryTranEntries entries;
    // The temporary entries object takes over the connection and data mode of the header's module,
    // so that both parts are read the same way.
    entries.SetDatabaseConnection(Dm().GetDatabaseConnection());
    entries.SetDataMode(Dm().GetDataMode());
    entries.SetInventoryTranID(ID);
    entries.LoadEntriesForTran(ID, FEntries);
}

void TOrvoInventoryTran::Validate()
{
    TOrvoID::Validate();
    if (GetDestCustID() == -1)
        throw EValidationException(QStringLiteral("Please specify a %1 account.").arg(QStringLiteral("destination")));
    if (GetSrcCustID() == -1)
        throw EValidationException(QStringLiteral("Please specify a %1 account.").arg(QStringLiteral("source")));
    if (FEntries.empty())
        throw EOrvoException(
            QStringLiteral("You are not allowed to save an empty Transaction! Please specify at least one Inventory item."));
}

void TOrvoInventoryTran::Save()
{
    // Decided before the base save, because a failed insert may already have changed the ID by the
    // time the catch block needs the answer.
    const bool isNew = !HasID();
    if (isNew && GetTransactionNo().isEmpty())
        SetTransactionNo(Dm().GetNewTransactionNo());
    // What a rolled-back save must give back: the header a failed insert
    // loses, and the entries' IDs, so that another attempt inserts them again.
    const int src = GetSrcCustID();
    const int dest = GetDestCustID();
    const int user = GetUserID();
    const QString number = GetTransactionNo();
    std::vector<int> entryIDs;
    for (const IInventoryTranItemEntryPtr& entry : FEntries)
        entryIDs.push_back(entry->GetInvTranEntryID());
    try {
        TOrvoID::Save();
    } catch (...) {
        // Say two new entries start at -1 and the first was given 501 before the second failed. It
        // goes back to -1 here, since an ID above 0 would be updated next time although its row
        // was rolled back.
        for (std::size_t i = 0; i < FEntries.size() && i < entryIDs.size(); ++i)
            FEntries[i]->SetInvTranEntryID(entryIDs[i]);
        if (isNew) {
            SetID(-1);
            SetSrcCustID(src);
            SetDestCustID(dest);
            SetUserID(user);
            SetTransactionNo(number);
        }
        throw;
    }
}
