/*
 * Keeps a line's plain values in the fields of its database row, and its renewals, tariff periods
 * and hunt-group cancellation in members beside it. Load and Save let the base do its work and
 * then note the line number, which SetLineNo uses to refuse a change on a stored line. Copying
 * goes through the same setters, so their rules hold there too. Validate throws at the first
 * broken rule, moving from the service to the number, the dates, the tariff periods and last the
 * search for a duplicate trigger number.
 */
#include "un_OrvoLine.h"
#include "dm_Lines.h"
#include "catalogue/services/un_OrvoService.h"
#include "core/domain/un_Exceptions.h"
#include "core/functions/un_functions.h"
#include "core/session/un_Default.h"
#include "platform/data/DataSet.h"

#include <algorithm>

namespace {
// Lines of this inbound service may have no tariff periods.
constexpr int ServiceWithoutTariffTypes = 48;
// Both limits are inclusive and apply to the trimmed number: 3 and 20 characters pass, 2 and 21 do
// not.
constexpr int MinLineNoLength = 3;
constexpr int MaxLineNoLength = 20;
} // namespace

// The class handed to the base decides which data module the record gets, and Dm() depends on it
// being TdmLines.
TOrvoLine::TOrvoLine() : TOrvoID(DataModuleClassOf<TdmLines>())
{
    // Taken from the server clock, with the time of day cut off. Received and activation dates are
    // then the same midnight, which ValidateDates accepts because it rejects just an activation
    // earlier than receipt.
    const rtl::TDateTime today = rtl::DateOf(TOrvoDefaults::ServerDateTime());
    SetReceivedDate(today);
    INullDateTimePtr active = CreateNullDateTime();
    active->SetDateTime(false, today);
    SetActiveDate(active);
}

TOrvoLine::~TOrvoLine() = default;

// The cast is unchecked; it holds because the constructor names TdmLines as the data module class.
TdmLines& TOrvoLine::Dm() const { return *static_cast<TdmLines*>(GetDataModule()); }

void TOrvoLine::Load(int ID)
{
    // The row has to be loaded first, since GetLineNo reads from it.
    TOrvoID::Load(ID);
    FInitialLineNo = GetLineNo();
}

void TOrvoLine::Save()
{
    // If the base throws, the next step is skipped and the earlier number stays the one SetLineNo
    // compares with.
    TOrvoID::Save();
    FInitialLineNo = GetLineNo();
}

// A source that is not a line contributes just what the base copies. For a line, a destination
// that has an ID by then throws EForbiddenAction if the source's number differs from its own.
void TOrvoLine::Copy_(const IOrvoPersistentObject& Source)
{
    TOrvoID::Copy_(Source);
    if (const auto* src = dynamic_cast<const IOrvoLine*>(&Source))
        CopyOrvoLine(*src, *this);
}

void TOrvoLine::SetLineNo(const QString& Value)
{
    // Setting the same number again is allowed, so a form can write back unchanged values. A line
    // without an ID may change its number freely until it is saved.
    if (HasID() && Value != FInitialLineNo)
        throw EForbiddenAction(QStringLiteral("modify a Line's number"));
    SetFieldStrAsIs(QStringLiteral("LineNo"), Value);
}

void TOrvoLine::SetNote(const QString& Value)
{
    // The row must be in edit mode before either branch below changes the field.
    EnsureEditMode();
    db::Field& f = FieldByName(QStringLiteral("Note"));
    if (Value.trimmed().isEmpty())
        f.Clear();
    else
        f.SetAsString(Value);
}

int TOrvoLine::GetlastModifiedByContactID() const
{
    const db::Field& f = FieldByName(QStringLiteral("lastModifiedByContactID"));
    return f.IsNull() ? 0 : f.AsInteger();
}

// The list is created on first use, which is why the member is mutable. The setter assigns into
// this same list instead of replacing it, so a reference taken earlier stays valid as long as the
// line lives.
TOrvoLineRenewalList& TOrvoLine::GetLineRenewals() const
{
    if (!FLineRenewals)
        FLineRenewals = std::make_unique<TOrvoLineRenewalList>();
    return *FLineRenewals;
}

void TOrvoLine::SetLineRenewals(const TOrvoLineRenewalList& Value)
{
    // Handing the line its own list, as in SetLineRenewals(GetLineRenewals()), does nothing, so
    // the list is never assigned to itself.
    if (&Value != &GetLineRenewals())
        GetLineRenewals().Assign(Value);
}

// Created on first use like the renewals; validating a line whose periods were never touched
// therefore sees an empty list, not a null.
TOrvoLineTariffTypeList& TOrvoLine::GetLineTariffTypes() const
{
    if (!FLineTariffTypes)
        FLineTariffTypes = std::make_unique<TOrvoLineTariffTypeList>();
    return *FLineTariffTypes;
}

void TOrvoLine::SetLineTariffTypes(const TOrvoLineTariffTypeList& Value)
{
    if (&Value != &GetLineTariffTypes())
        GetLineTariffTypes().Assign(Value);
}

qint16 TOrvoLine::GetForwardedAfterSeconds() const
{
    const db::Field& f = FieldByName(QStringLiteral("ForwardedAfterSeconds"));
    return f.IsNull() ? qint16(-1) : qint16(f.AsInteger());
}

void TOrvoLine::SetForwardedAfterSeconds(qint16 Value)
{
    EnsureEditMode();
    db::Field& f = FieldByName(QStringLiteral("ForwardedAfterSeconds"));
    // The getter's -1 for a null column can be written straight back and stays null, which keeps
    // copying faithful. A 0 also becomes null and then reads as -1.
    if (Value <= 0)
        f.Clear();
    else
        f.SetAsInteger(Value);
}

// The copy cuts the tie to the caller's record, so later changes there do not reach the line. The
// getter returns the stored record itself, so changes made through that pointer do.
void TOrvoLine::SetOrvoHuntGroupCancel(const IOrvoHuntGroupCancelPtr& Value)
{
    FHuntGroupCancel = CloneOrvoHuntGroupCancel(Value);
}

// ---- validation

void TOrvoLine::Validate()
{
    TOrvoID::Validate();
    // Checked before the service is loaded, because -1 means no service has been chosen.
    if (GetServiceID() == -1)
        throw EOrvoException(QStringLiteral("Please specify a service."));
    TOrvoServiceLite service;
    service.Load(GetServiceID());
    if (!service.GetInbound())
        throw EOrvoException(QStringLiteral("A Line cannot be associated with an outbound service"));
    // A service that numbers its lines itself skips the number checks, so the number may still be
    // empty at this point.
    if (!service.GetAutoLineNo())
        ValidateLineNo();
    ValidateDates();

    // A leading blank must not hide a leading 0.
    const QString triggerNo = GetTriggerNo().trimmed();
    // A blank trigger number is allowed. The test uses the trimmed text, the message the text as
    // entered.
    if (!triggerNo.isEmpty() && !fn::IsValidTelephoneNo(triggerNo))
        throw EInvalidTelephoneNumberException(QStringLiteral("Trigger No: ") + GetTriggerNo());

    // Both values are optional and share one rule: blank passes, and blanks around the digits are
    // ignored for the test. The caption tells the user which of the two was wrong.
    for (const auto& [caption, value] : {std::pair{QStringLiteral("Phone Serial No"), GetPhoneSerialNo()},
                                         std::pair{QStringLiteral("SimCard No"), GetSimCardNo()}})
        if (!value.trimmed().isEmpty() && !fn::IsNumeric(value.trimmed()))
            throw ENotNumeric(caption, value);

    ValidateTariffTypes();

    // Applies to a stored line, as the lookup is given the line's ID. An empty message means no
    // clash was found.
    if (HasID() && !triggerNo.isEmpty()) {
        const QString message = Dm().GetDuplicateTriggerNumberErrorForLine(GetID(), GetTriggerNo());
        if (!message.isEmpty())
            throw EOrvoException(message);
    }
}

void TOrvoLine::ValidateLineNo() const
{
    const QString lineNo = GetLineNo();
    const QString trimmed = lineNo.trimmed();
    if (trimmed.isEmpty())
        throw ECannotBeEmpty(QStringLiteral("Line No"));
    // Text that is neither numeric nor an IP address passes only if the service allows any
    // characters. The length limits below still apply to it.
    if (!fn::DoesInServiceLineNoAllowAnyChars(GetServiceID()) && !fn::IsNumeric(trimmed) && !fn::IsValidIP(trimmed))
        throw ENotValidLineNo(QStringLiteral("Line No"), lineNo);
    if (trimmed.size() < MinLineNoLength)
        throw ELineNoLengthTooShort(lineNo);
    if (trimmed.size() > MaxLineNoLength)
        throw ELineNoLengthTooLong(lineNo);
}

void TOrvoLine::ValidateDates() const
{
    const INullDateTimePtr active = GetActiveDate();
    const INullDateTimePtr discon = GetDisconDate();
    // A line cannot be disconnected without having been activated. Both dates missing is accepted.
    if (active->GetIsNull() && !discon->GetIsNull())
        throw EActivationDateInvalid();
    // Full date-times are compared and equality passes: for a line received on 5 March at 00:00,
    // activation on 5 March at 00:00 is accepted and on 4 March refused.
    if (!active->GetIsNull() && active->GetDateTime() < GetReceivedDate())
        throw EDateCompareInvalid(QStringLiteral("Activation Date"), active->GetDateTime(), QStringLiteral("Received Date"),
                                  GetReceivedDate());
    if (!discon->GetIsNull() && !active->GetIsNull() && discon->GetDateTime() < active->GetDateTime())
        throw EDateCompareInvalid(QStringLiteral("Disconnection Date"), discon->GetDateTime(), QStringLiteral("Activation Date"),
                                  active->GetDateTime());
}

void TOrvoLine::ValidateTariffTypes() const
{
    const TOrvoLineTariffTypeList& periods = GetLineTariffTypes();
    // Runs before the coverage test, which looks at the outer ends of the periods and does not
    // notice what lies between them.
    periods.CheckOverlapsAndGaps();
    // Must come before Period(0) is read below. The exempt service leaves here with no periods; if
    // it does have some, they go through the same coverage test.
    if (periods.Count() == 0) {
        if (GetServiceID() != ServiceWithoutTariffTypes)
            throw EOrvoException(QStringLiteral("No Tariff type(s) selected"));
        return;
    }
    // First: the earliest start; Last: the latest end, an open period being later than any.
    rtl::TDateTime first = periods.Period(0)->GetActiveDate();
    bool lastOpen = false;
    rtl::TDateTime last = 0.0;
    for (int i = 0; i < periods.Count(); ++i) {
        const TOrvoLineTariffTypeItem& p = *periods.Period(i);
        first = std::min(first, p.GetActiveDate());
        if (p.GetDisconDate()->GetIsNull())
            lastOpen = true;
        else
            last = std::max(last, p.GetDisconDate()->GetDateTime());
    }
    // A null activation reads as today at 00:00, as a null date field does.
    const INullDateTimePtr active = GetActiveDate();
    const INullDateTimePtr discon = GetDisconDate();
    const rtl::TDateTime activeAt = active->GetIsNull() ? rtl::Date() : active->GetDateTime();
    // The earliest period must start exactly at the activation: for a line active from 5 March
    // 00:00, a first period from 4 or 6 March fails. A line with no disconnection date also needs
    // an open period.
    const bool covered = activeAt == first && (!discon->GetIsNull() || lastOpen)
                         && (discon->GetIsNull() || lastOpen || last <= discon->GetDateTime());
    if (!covered)
        throw EOrvoException(QStringLiteral("Tariff Types does not cover the active to discon date range "));
}
