#pragma once
// The rules of the transfer form as plain functions: which check a new
// transaction fails first, what a stored one lets the user save, and when a
// row's In Transit box may be changed. The form and its tests share the texts.
#include <QString>
#include <vector>

namespace InventoryTranRules {

// How an account takes part in a transfer: a stock account (type 5, tested
// first), a dealer main account (type 6), or neither.
enum class TAccountType { atNone = 0, atStock = 1, atDealer = 2 };

inline const QString SourceRequired = QStringLiteral("Source Account required");
inline const QString OwnOfficeOnly = QStringLiteral("You may only transfer stock from your own region/office");
inline const QString DestRequired = QStringLiteral("Dest account required");
inline const QString SameAccounts = QStringLiteral("Source and dest accounts must be different");
inline const QString InterOfficeKinds = QStringLiteral("Inter office transfers only allowed between stock or dealer main accounts");
inline const QString OneStockOrDealer = QStringLiteral("At least one account must be a stock or a dealer main account");
inline const QString FaultyToStockOnly = QStringLiteral("Faulty stock may only be transferred to a stock account");
inline const QString EntryRequired = QStringLiteral("At least one entry is required");
inline const QString GroupingsOrContractsMissing = QStringLiteral("Required groupings / hardware contracts missing");
inline const QString GroupingsMissing = QStringLiteral("Required grouping(s) missing");
inline const QString NotInYourRegion = QStringLiteral("You may not clear \"In Transit\" because dest. account is not in your region");
inline const QString NothingToSave = QStringLiteral("Nothing to save");
inline const QString ClearAllQuestion = QStringLiteral("Are you sure you want to clear all the items?");
inline const QString NotAtSourceMessage = QStringLiteral("Item not found at source account: S/N: %1 ");
inline const QString InTransitMessage = QStringLiteral("In Transit items may not be transfered: %1 S/N: %2 ");

struct TEntryState {
    bool Allocatable = false;
    bool Faulty = false;
    int GroupingID = -1;
    int HardwareContractID = -1;
};

struct TTransferState {
    QString DatabaseValidation;
    int SourceID = -1;
    int DestID = -1;
    int UserOffice = -1;
    int SourceOffice = -1;
    int DestOffice = -1;
    TAccountType SourceKind = TAccountType::atNone;
    TAccountType DestKind = TAccountType::atNone;
    bool AllowFromAnyOffice = false;
    std::vector<TEntryState> Entries;
};

// Both offices known and different.
bool IsInterOffice(int SourceOffice, int DestOffice);
inline bool IsStockOrDealer(TAccountType Kind) { return Kind != TAccountType::atNone; }
// The destination is a customer's account: its allocatable items need a hardware contract.
inline bool NeedsHardwareContract(TAccountType DestKind) { return DestKind == TAccountType::atNone; }

// The first failing check of a new transaction; empty when it may be saved.
QString CheckNewTransaction(const TTransferState& S);

// A stored transaction: no failure while any row's box is open to the user.
QString CheckStoredTransaction(bool AnyBoxEnabled, bool AnyBoxTicked, int UserOffice, int DestOffice);

// A new entry's box is open on a same-office move between stock or dealer
// accounts; a stored entry's only while in transit, to the receiving office
// (or a holder of "allow from any office").
bool InTransitBoxEnabled(bool StoredEntry, bool EntryInTransit, const TTransferState& S);

} // namespace InventoryTranRules
