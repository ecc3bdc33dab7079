// fn: dates over the server's clock and date text.
#include "un_functions.h"
#include "platform/rtl/Format.h"
#include "core/session/un_Default.h"
#include "core/domain/un_NullDateTime.h"

namespace {

// A missing pointer and a date object marked null count the same, so callers can go on to
// GetDateTime() once this returns false.
bool fnIsNullDate(const INullDateTimePtr& NDT)
{
    return !NDT || NDT->GetIsNull();
}

// Counts months on one continuous scale, so a subtraction works across years: December 2023 gives
// 24288 and January 2024 gives 24289, one month apart. The day is dropped.
int fnMonthIndex(rtl::TDateTime dt)
{
    int y = 0, m = 0, d = 0;
    rtl::DecodeDate(dt, y, m, d);
    return y * 12 + m;
}

} // namespace

// With the server in March 2024 and expiry in June 2024 the result is 3 in arrears and 2 in
// advance. Days of the month play no part, and an expiry in a past month gives a negative number.
int fn::BillingPresentationAndRocCalcMonthsRemaining(const INullDateTimePtr& ExpiryDate, bool BillInArrears)
{
    if (fnIsNullDate(ExpiryDate)) return 0;
    int result = fnMonthIndex(ExpiryDate->GetDateTime()) - fnMonthIndex(ServerDateTime());
    // Only a positive count is reduced, so billing in advance never turns 0 into -1.
    if (!BillInArrears && result > 0) --result;
    return result;
}

bool fn::LeaseIsActiveNow(rtl::TDateTime FromDT, const INullDateTimePtr& ToDT)
{
    // The clock is read once so that both comparisons use the same instant.
    const rtl::TDateTime now = ServerDateTime();
    // A lease with no end date takes now as its end, which makes the second comparison true and
    // leaves the start to decide. Both ends are inclusive.
    const rtl::TDateTime end = fnIsNullDate(ToDT) ? now : ToDT->GetDateTime();
    return rtl::CompareDateTime(now, FromDT) >= 0 && rtl::CompareDateTime(now, end) <= 0;
}

rtl::TDateTime fn::ServerDateTime()
{
    return TOrvoDefaults::ServerDateTime();
}

rtl::TDateTime fn::ServerToday()
{
    return TOrvoDefaults::ServerToday();
}

rtl::TDateTime fn::ServerLastSecondToday()
{
    return LastSecondOfDay(ServerDateTime());
}

rtl::TDateTime fn::LastSecondOfDay(rtl::TDateTime DT)
{
    // DateOf drops the time of day, and 23:59:59 is then added as a fraction of a day.
    return rtl::DateOf(DT).Value + rtl::EncodeTime(23, 59, 59, 0).Value;
}

rtl::TDateTime fn::LoggedInDateTime()
{
    return TOrvoDefaults::LoggedInDateTime();
}

QString fn::TNullableDateTimeToCompactString(const TNullable<rtl::TDateTime>& DT)
{
    if (!DT.HasValue()) return {};
    const QString s = rtl::FormatDateTime(QStringLiteral("yyyy/mm/dd hh:mm:ss"), DT.Value());
    // Midnight must be tested before bare zero seconds, since it also ends in "00". 2024/03/05
    // 00:00:00 shortens to the date, while 2024/03/05 14:30:00 loses only its seconds.
    if (s.endsWith(QLatin1String("00:00:00"))) return s.left(10);
    if (s.endsWith(QLatin1String("00"))) return s.left(16);
    return s;
}

QString fn::NullDateTimeGetAsString(const INullDateTimePtr& NDT, const QString& Format)
{
    if (fnIsNullDate(NDT)) return {};
    return rtl::FormatDateTime(Format, NDT->GetDateTime());
}

// NDT must point to an object, because both branches call it. Empty text sets the date to null
// instead of being parsed.
void fn::NullDateTimeSetAsString(const INullDateTimePtr& NDT, const QString& Value, const QString& Format)
{
    if (Value.isEmpty()) {
        NDT->SetIsNull(true);
        return;
    }
    NDT->SetDateTime(false, FormatStrToDateTime(Format, Value));
}

namespace {

// A local static is built on first use, so the slot is ready whichever static initialiser asks for
// it first.
rtl::TFormatSettings& DateTextSettingsSlot()
{
    static rtl::TFormatSettings settings = rtl::FormatSettings();
    return settings;
}

// Taken while the program loads, before the start-up changes the process settings.
[[maybe_unused]] const bool dateTextSettingsTaken = (DateTextSettingsSlot(), true);

} // namespace

const rtl::TFormatSettings& fn::DateTextFormatSettings() { return DateTextSettingsSlot(); }

void fn::TakeDateTextFormatSettings() { DateTextSettingsSlot() = rtl::FormatSettings(); }

// The format is ignored; the text is read by the settings held in the slot.
rtl::TDateTime fn::FormatStrToDateTime(const QString& /*Format*/, const QString& DTStr)
{
    return rtl::StrToDateTime(DTStr, DateTextSettingsSlot());
}

QString fn::DateTimePeriodToStr(rtl::TDateTime ADateTime1, rtl::TDateTime ADateTime2, const QString& Separator)
{
    const QString fmt = QStringLiteral("yyyy/mm/dd");
    return rtl::FormatDateTime(fmt, ADateTime1) + Separator + rtl::FormatDateTime(fmt, ADateTime2);
}

// A null date leaves its side empty but the separator stays.
QString fn::DateTimePeriodToStr(const INullDateTimePtr& ADateTime1, const INullDateTimePtr& ADateTime2,
                                const QString& Separator)
{
    const QString fmt = QStringLiteral("yyyy/mm/dd");
    return NullDateTimeGetAsString(ADateTime1, fmt) + Separator + NullDateTimeGetAsString(ADateTime2, fmt);
}
