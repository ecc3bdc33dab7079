#include "un_ContractFormRules.h"

namespace contractform {

TLocks ContractLocks(const TLockInput& In)
{
    TLocks out;
    out.SignedEnabled = In.IsNew || In.Unlocked;
    out.SigningReasonReadOnly = !(In.IsNew || In.Unlocked);
    if (In.Unlocked)
        out.DisconReasonReadOnly = false;
    else if (!In.DisconSet)
        out.DisconReasonReadOnly = true;
    else
        // A disconnection entered in this form can always be given its reason.
        out.DisconReasonReadOnly = In.Saved.DisconDate && In.Saved.DisconReason;
    out.DetailsEnabled = In.DisconSet && In.DisconEnabled;
    out.TrialEnabled = In.ActiveSet && (!In.Saved.ActiveDate || In.Unlocked);
    out.TermReadOnly = In.Saved.Term && !In.TermUnlocked;
    return out;
}

TTermUnlock TermUnlockStep(bool Checked, bool ActiveSet, int ActiveDaysAway, bool MayChangeExpiry, int RenewalCount)
{
    if (Checked || !ActiveSet || ActiveDaysAway <= 14)
        return TTermUnlock::Toggle;
    if (!MayChangeExpiry)
        return TTermUnlock::NoRight;
    if (RenewalCount > 1)
        return TTermUnlock::Renewed;
    return TTermUnlock::Confirm;
}

bool MayTickDisconnection(const TSavedFields& Saved, bool UnlockDisconAllowed)
{
    return !(Saved.ActiveDate && !Saved.DisconDate && !UnlockDisconAllowed);
}

std::optional<rtl::TDateTime> ExpiryForTerm(rtl::TDateTime Base, int TermID, int Months)
{
    if (TermID < 0 || Months < 1)
        return std::nullopt;
    return rtl::IncMonth(rtl::DateOf(Base), Months);
}

bool IsSalesRepChar(QChar C)
{
    const char16_t u = C.unicode();
    return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9');
}

QString SalesRepCodeOnly(const QString& Text)
{
    QString out;
    for (const QChar c : Text)
        if (IsSalesRepChar(c))
            out += c;
    return out;
}

} // namespace contractform
