#pragma once
// The contract form's rules on what a stored contract keeps: which fields are
// locked by what was saved and by the unlock entries, whether the term may be
// unlocked and how, whether the disconnection box may be ticked, the expiry a
// term gives, and the characters a sales rep code keeps. Plain functions of
// plain values, so the form and its tests share one statement of them.
#include "platform/rtl/DateTime.h"
#include <QString>
#include <optional>

namespace contractform {

inline const QString TermNotChangeableText = QStringLiteral(
    "Term cannot be changed. If you want to\r\nrecord a renewal, please do so under the \r\nRenewals tab.");
inline const QString TermRenewedText = QStringLiteral(
    "The contract was renewed at least once, so the original term may not be changed.\r\n"
    "Please change the term of the last (top) renewal(if any) on the Renewals tab.");
inline const QString TermConfirmText = QStringLiteral(
    "TERM SHOULD ONLY BE EDITED IF A DATA ENTRY ERROR IS BEING RECTIFIED!! If\r\nyou want to load a renewal, click Cancel "
    "now, and record the renewal under the\r\nRenewals tab. If you would like continue and edit, click OK.");
inline const QString NotAllowedToDisconnectText = QStringLiteral("You are not allowed to disconnect this contract");
inline const QString SigningReasonText = QStringLiteral("A reason for signing must be selected.");
inline const QString DisconReasonText = QStringLiteral("A reason for disconnecting the line must be given.");
inline const QString AddTariffConfirmText = QStringLiteral(
    "Adding a new tariff will cause the currently active tariff to be disconnected. Are you sure you want to do this?");

// What a stored contract had when it was loaded; all clear for a new one.
struct TSavedFields {
    bool DisconDate = false;
    bool DisconReason = false;
    bool ActiveDate = false;
    bool Term = false;
};

struct TLockInput {
    bool IsNew = true;
    bool Unlocked = false;       // "&Unlock certain other Saved fields" checked
    bool TermUnlocked = false;   // "Unlock Term" checked
    bool DisconSet = false;      // "Disconnected:" ticked
    bool DisconEnabled = true;   // "Disconnected:" picker enabled
    bool ActiveSet = false;
    TSavedFields Saved;
};

struct TLocks {
    bool SignedEnabled = true;
    bool SigningReasonReadOnly = false;
    bool DisconReasonReadOnly = true;
    bool DetailsEnabled = false;
    bool TrialEnabled = false;
    bool TermReadOnly = false;
};

TLocks ContractLocks(const TLockInput& In);

// What running "Unlock Term" does.
enum class TTermUnlock { Toggle, NoRight, Renewed, Confirm };
// ActiveDaysAway: whole days between the activation and today, absolute.
TTermUnlock TermUnlockStep(bool Checked, bool ActiveSet, int ActiveDaysAway, bool MayChangeExpiry, int RenewalCount);

// Ticking "Disconnected:" is refused for a contract stored active without a
// disconnection when "Unlock Discon Date" is not allowed.
bool MayTickDisconnection(const TSavedFields& Saved, bool UnlockDisconAllowed);

// The expiry a term gives from its base date: none for a term below 0 or of
// less than one month, else the base's date plus the months (day clipped).
std::optional<rtl::TDateTime> ExpiryForTerm(rtl::TDateTime Base, int TermID, int Months);

bool IsSalesRepChar(QChar C);
// Only A-Z, a-z and 0-9 are kept.
QString SalesRepCodeOnly(const QString& Text);

} // namespace contractform
