/*
 * Maps the nullable date interface onto a picker's date and tick, with whole seconds as the finest
 * step. Writes go to the base class too, which answers GetDateTime once the picker is gone;
 * GetIsNull then reports null. The picker's check-box callback is borrowed from construction to
 * destruction.
 */
#include "un_ElDTPNullDateTime.h"
#include "core/domain/un_Exceptions.h"

namespace {

QDateTime WithoutMilliseconds(QDateTime dt)
{
    // 14:05:09.750 becomes 14:05:09; an invalid date-time passes through unchanged.
    if (dt.isValid())
        dt.setTime(QTime(dt.time().hour(), dt.time().minute(), dt.time().second()));
    return dt;
}

} // namespace

TElDTPNullDateTime::TElDTPNullDateTime(ui::NullDateTimePicker* AElDateTimePicker) : FElDateTimePicker(AElDateTimePicker)
{
    if (!AElDateTimePicker)
        throw EOrvoException(QStringLiteral("ElDateTimePicker MUST be supplied"));
    FSaveOnCheckboxChange = AElDateTimePicker->OnCheckBoxChange;
    AElDateTimePicker->OnCheckBoxChange = THandler{this};
}

TElDTPNullDateTime::~TElDTPNullDateTime()
{
    if (FElDateTimePicker) {
        // The saved handler goes back only if this object's own is still installed, so one
        // assigned later by other code stays. target finds it by type, which needs THandler to be
        // a named type.
        const THandler* h = FElDateTimePicker->OnCheckBoxChange.target<THandler>();
        if (h && h->Owner == this)
            FElDateTimePicker->OnCheckBoxChange = FSaveOnCheckboxChange;
    }
}

bool TElDTPNullDateTime::GetIsNull() const
{
    return !FElDateTimePicker || !FElDateTimePicker->Checked();
}

void TElDTPNullDateTime::SetIsNull(bool Value)
{
    TNullDateTime::SetIsNull(Value);
    if (FElDateTimePicker)
        FElDateTimePicker->SetChecked(!Value);   // the picker blanks itself while unticked
}

rtl::TDateTime TElDTPNullDateTime::GetDateTime() const
{
    if (!FElDateTimePicker)
        return TNullDateTime::GetDateTime();
    return rtl::FromQDateTime(WithoutMilliseconds(FElDateTimePicker->DateTime()));
}

void TElDTPNullDateTime::SetDateTime(rtl::TDateTime Value)
{
    const QDateTime dt = WithoutMilliseconds(rtl::ToQDateTime(Value));
    TNullDateTime::SetDateTime(rtl::FromQDateTime(dt));
    // dt has no milliseconds, so a picker holding some is written even when the seconds agree.
    if (FElDateTimePicker && FElDateTimePicker->DateTime() != dt)
        FElDateTimePicker->SetDateTime(dt);
}

void TElDTPNullDateTime::CheckBoxChanged(ui::NullDateTimePicker* Sender)
{
    // The picker's display already follows its tick.
    if (FSaveOnCheckboxChange)
        FSaveOnCheckboxChange(Sender);
}
