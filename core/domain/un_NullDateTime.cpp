/*
 * Implements nullable date-times kept in memory, in a query parameter or in a dataset field. Text
 * conversion, assignment and copying sit in the base class and reach the value through the null
 * and date-time accessors that the storage classes override. Where both parts are written, the
 * date-time goes first and the null flag second, and that order must be kept.
 */
#include "un_NullDateTime.h"
#include "un_Exceptions.h"
#include "core/functions/un_functions.h"
#include "platform/data/Fields.h"
#include "platform/rtl/Format.h"

// Splits the pattern at its first blank: "yyyy/mm/dd hh:mm:ss" gives the date format "yyyy/mm/dd"
// and the time format "hh:mm:ss". Without a blank the whole pattern is the date format, and the
// time formats stay those of the process. The changes are made to a local copy of the settings.
rtl::TDateTime NullDateTimeParse(const QString& Format, const QString& Value)
{
    rtl::TFormatSettings fs = rtl::FormatSettings();
    const int blank = Format.indexOf(QLatin1Char(' '));
    fs.ShortDateFormat = blank < 0 ? Format : Format.left(blank);
    if (blank >= 0) {
        fs.LongTimeFormat = Format.mid(blank + 1);
        fs.ShortTimeFormat = fs.LongTimeFormat;
    }
    return rtl::StrToDateTime(Value, fs);
}

// With AIsNull true on a field, the date-time is written and then cleared. The reverse order would
// leave the field holding ADateTime.
void TBaseNullDateTime::SetDateTime(bool AIsNull, rtl::TDateTime ADateTime)
{
    SetDateTime(ADateTime);
    SetIsNull(AIsNull);
}

// A missing source sets the null state without copying a date-time. A null source backed by a
// parameter or field hands over today's date, which the null flag written last then covers.
void TBaseNullDateTime::Assign(const INullDateTimePtr& Source)
{
    if (!Source) {
        SetIsNull(true);
        return;
    }
    // Date-time first: backed implementations turn non-null on writing it.
    SetDateTime(Source->GetDateTime());
    SetIsNull(Source->GetIsNull());
}

int TBaseNullDateTime::CompareTo(const INullDateTimePtr& Other) const
{
    const bool otherNull = !Other || Other->GetIsNull();
    if (GetIsNull())
        return otherNull ? 0 : 1;
    if (otherNull)
        return 1;
    const double a = GetDateTime(), b = Other->GetDateTime();
    return a < b ? -1 : (a > b ? 1 : 0);
}

QString TBaseNullDateTime::GetAsString() const
{
    return GetAsFmtOrvoDateTimeString(DefaultFormat);
}

QString TBaseNullDateTime::GetAsFmtOrvoDateTimeString(const QString& Format) const
{
    if (GetIsNull())
        return {};
    return rtl::FormatDateTime(Format, GetDateTime());
}

void TBaseNullDateTime::SetAsString(const QString& Value)
{
    SetAsFmtOrvoDateTimeString(DefaultFormat, Value);
}

void TBaseNullDateTime::SetAsFmtOrvoDateTimeString(const QString& Format, const QString& Value)
{
    if (Value.isEmpty()) {
        SetIsNull(true);
        return;
    }
    // Parsing comes before the writes, so text that raises a conversion error leaves the old value
    // in place.
    const rtl::TDateTime parsed = NullDateTimeParse(Format, Value);
    SetDateTime(parsed);
    // Needed for the stand-alone value, whose null flag is not cleared by setting the date-time.
    SetIsNull(false);
}

// Drops a time part that says nothing: "2001/02/03 00:00:00" becomes "2001/02/03", "2001/02/03
// 10:30:00" becomes "2001/02/03 10:30", and "2001/02/03 10:30:15" stays whole. The lengths 10 and
// 16 depend on the layout of DefaultFormat.
QString TBaseNullDateTime::GetAsCompactString() const
{
    if (GetIsNull())
        return {};
    const QString s = GetAsString();
    // Midnight is tested first because its text also ends with "00".
    if (s.endsWith(QStringLiteral("00:00:00")))
        return s.left(10);
    if (s.endsWith(QStringLiteral("00")))
        return s.left(16);
    return s;
}

IInterfaceCopierPtr TBaseNullDateTime::GetInterfaceCopier()
{
    if (!FInterfaceCopier)
        FInterfaceCopier = std::make_shared<TNullDateTimeInterfaceCopier>();
    return FInterfaceCopier;
}

void TBaseNullDateTime::copy(const IInterfacePtr& Source, const IInterfacePtr& Destination)
{
    GetInterfaceCopier()->copy(Source, Destination);
}

// ---- parameter-backed

TDBParamNullDateTime::TDBParamNullDateTime(db::Param* AParam) : FParam(AParam) {}

bool TDBParamNullDateTime::GetIsNull() const
{
    return !FParam || FParam->IsNull();
}

rtl::TDateTime TDBParamNullDateTime::GetDateTime() const
{
    if (GetIsNull())
        return rtl::Date();
    return FParam->AsDateTime();
}

void TDBParamNullDateTime::SetDateTime(rtl::TDateTime Value)
{
    if (FParam)
        FParam->SetAsDateTime(Value);
}

void TDBParamNullDateTime::SetIsNull(bool Value)
{
    // Sets the inherited flag, which this class's GetIsNull does not read; the parameter decides.
    TNullDateTime::SetIsNull(Value);
    // The early return protects a value just written: after SetDateTime the parameter is non-null,
    // so SetIsNull(false) must not replace it with the server's time.
    if (!FParam || Value == FParam->IsNull())
        return;
    if (Value)
        FParam->Clear();
    else
        FParam->SetAsDateTime(fn::ServerDateTime());
}

// ---- field-backed

TDBFieldNullDateTime::TDBFieldNullDateTime(db::Field* AField) : FField(AField)
{
    if (!AField)
        throw EOrvoException(QStringLiteral("TDBFieldNullDateTime.Create, AField may not be nil"));
}

bool TDBFieldNullDateTime::GetIsNull() const
{
    return !FField || FField->IsNull();
}

rtl::TDateTime TDBFieldNullDateTime::GetDateTime() const
{
    if (GetIsNull())
        return rtl::Date();
    return FField->AsDateTime();
}

void TDBFieldNullDateTime::SetDateTime(rtl::TDateTime Value)
{
    if (FField)
        FField->SetAsDateTime(Value);
}

// Unlike the parameter version, this has no early return for an unchanged state, so even
// SetIsNull(false) on a filled field writes to it.
void TDBFieldNullDateTime::SetIsNull(bool Value)
{
    TNullDateTime::SetIsNull(Value);
    if (!FField)
        return;
    if (Value)
        FField->Clear();
    else // the field's own value written back: a null field receives date-time 0
        FField->SetAsDateTime(FField->IsNull() ? rtl::TDateTime(0.0) : FField->AsDateTime());
}

void TNullDateTimeInterfaceCopier::copy(const IInterfacePtr& Source, const IInterfacePtr& Destination)
{
    CheckCopierArguments(QStringLiteral("TNullDateTimeInterfaceCopier"), Source, Destination);
    auto src = IntfCast<INullDateTime>(Source);
    auto dst = IntfCast<INullDateTime>(Destination);
    dst->Assign(src);
}

// Nulls are settled before the date-times are read; otherwise a null parameter or field would take
// part as today's date.
int CompareNullDateTimes(const INullDateTimePtr& A, const INullDateTimePtr& B, bool NullsFirst)
{
    const bool aNull = !A || A->GetIsNull();
    const bool bNull = !B || B->GetIsNull();
    if (aNull && bNull)
        return 0;
    if (aNull)
        return NullsFirst ? -1 : 1;
    if (bNull)
        return NullsFirst ? 1 : -1;
    return rtl::CompareDateTime(A->GetDateTime(), B->GetDateTime());
}

// NullsFirst does not matter here, since it affects the sign and just zero is tested.
bool NullDateTimesEqual(const INullDateTimePtr& A, const INullDateTimePtr& B)
{
    return CompareNullDateTimes(A, B, true) == 0;
}

INullDateTimePtr CreateNullDateTime()
{
    return std::make_shared<TNullDateTime>();
}
