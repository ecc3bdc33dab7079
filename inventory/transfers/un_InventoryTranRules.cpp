/*
 * Decides from plain values, without touching controls or the database, whether a transfer may be
 * saved and whether an In Transit box is open. The two Check functions test in a fixed order and
 * return the text of the first failure, with an empty string meaning that saving is allowed.
 * Reordering the tests changes which message the user sees.
 */
#include "un_InventoryTranRules.h"

namespace InventoryTranRules {

// An office of 0 or -1 counts as unknown: offices 2 and 3 are inter-office, 2 and 0 are not.
bool IsInterOffice(int SourceOffice, int DestOffice) { return SourceOffice > 0 && DestOffice > 0 && SourceOffice != DestOffice; }

QString CheckNewTransaction(const TTransferState& S)
{
    if (!S.DatabaseValidation.isEmpty())
        return S.DatabaseValidation;
    if (S.SourceID == -1)
        return SourceRequired;
    if (!S.AllowFromAnyOffice && S.UserOffice != S.SourceOffice)
        return OwnOfficeOnly;
    if (S.DestID == -1)
        return DestRequired;
    if (S.SourceID == S.DestID)
        return SameAccounts;
    if (IsInterOffice(S.SourceOffice, S.DestOffice) && !(IsStockOrDealer(S.SourceKind) && IsStockOrDealer(S.DestKind)))
        return InterOfficeKinds;
    if (!IsStockOrDealer(S.SourceKind) && !IsStockOrDealer(S.DestKind))
        return OneStockOrDealer;
    if (S.DestKind != TAccountType::atStock)
        for (const TEntryState& e : S.Entries)
            if (e.Faulty)
                return FaultyToStockOnly;
    if (S.Entries.empty())
        return EntryRequired;
    for (const TEntryState& e : S.Entries)
        if (e.GroupingID <= 0)
            return e.Allocatable && NeedsHardwareContract(S.DestKind) && e.HardwareContractID <= 0 ? GroupingsOrContractsMissing
                                                                                                     : GroupingsMissing;
    return {};
}

QString CheckStoredTransaction(bool AnyBoxEnabled, bool AnyBoxTicked, int UserOffice, int DestOffice)
{
    if (AnyBoxEnabled)
        return {};
    // Reached only when every box is closed, so a remaining tick is one this user cannot clear.
    if (AnyBoxTicked && UserOffice != DestOffice)
        return NotInYourRegion;
    return NothingToSave;
}

bool InTransitBoxEnabled(bool StoredEntry, bool EntryInTransit, const TTransferState& S)
{
    if (!StoredEntry)
        return !IsInterOffice(S.SourceOffice, S.DestOffice) && IsStockOrDealer(S.SourceKind) && IsStockOrDealer(S.DestKind);
    // An entry that is not in transit stays closed whatever the offices, even with
    // AllowFromAnyOffice.
    return EntryInTransit && (S.UserOffice == S.DestOffice || S.AllowFromAnyOffice);
}

} // namespace InventoryTranRules
