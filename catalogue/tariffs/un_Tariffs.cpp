/*
 * Implements a tariff in two forms behind one interface: TOrvoTariff works on the fields of a
 * database row, while TTariff holds its values in memory and refuses to load, save, copy or
 * delete. The row form translates between nulls and plain values in its getters and setters, so
 * callers see 0 for a missing amount. TOrvoTariffs passes its calls to its own data module, whose
 * lookup by type and date returns the in-memory form.
 */
#include "un_Tariffs.h"
#include "dm_Tariffs.h"
#include "core/session/un_Default.h"
#include "platform/data/DataSet.h"

#include <cmath>

namespace {

const rtl::Currency HighestPercent(100);

// The whole-day part; day 0 for anything not after it.
rtl::TDateTime WholeDay(rtl::TDateTime Value)
{
    // Cuts off the time of day: 45000.75 gives 45000, while 0.5 and -3 both give 0.
    const double day = std::trunc(double(Value));
    return day <= 0 ? rtl::TDateTime(0) : rtl::TDateTime(day);
}

} // namespace

// The ID is not among the values copied. The values go through the setters of Destination, so its
// rules apply: a supplier discount of 120 raises in a TOrvoTariff, after the earlier values have
// already been set.
void CopyOrvoTariff(const IOrvoTariff& Source, IOrvoTariff& Destination)
{
    Destination.SetEndDate(Source.GetEndDate());
    Destination.SetFreeMinutes(Source.GetFreeMinutes());
    Destination.SetMinMonthlyCharge(Source.GetMinMonthlyCharge());
    Destination.SetMinUsageDiscount(Source.GetMinUsageDiscount());
    Destination.SetMonthlyRental(Source.GetMonthlyRental());
    Destination.SetStartDate(Source.GetStartDate());
    Destination.SetTariffTypeID(Source.GetTariffTypeID());
    Destination.setChannelManagementFee(Source.getChannelManagementFee());
    Destination.setChannelManagementFeeMaxDiscount(Source.getChannelManagementFeeMaxDiscount());
    Destination.SetSupplierCallDiscount(Source.GetSupplierCallDiscount());
    Destination.SetSupplierSubsDiscount(Source.GetSupplierSubsDiscount());
}

// ---- TOrvoTariff

TOrvoTariff::TOrvoTariff() : TOrvoID(DataModuleClassOf<TdmTariffs>())
{
    SetFreeMinutes(0);
    SetMonthlyRental(rtl::Currency(0));
    // A new tariff covers the current month by the server's date: on 15 March it runs from 1 to 31
    // March. The false below marks the end date as not null.
    const rtl::TDateTime today = TOrvoDefaults::ServerToday();
    SetStartDate(rtl::StartOfTheMonth(today));
    auto end = CreateNullDateTime();
    end->SetDateTime(false, rtl::EndOfTheMonth(today));
    SetEndDate(end);
}

TOrvoTariff::~TOrvoTariff() = default;

rtl::Currency TOrvoTariff::CurrOrZero(const QString& Name) const
{
    const db::Field& field = FieldByName(Name);
    return field.IsNull() ? rtl::Currency(0) : field.AsCurrency();
}

INullDateTimePtr TOrvoTariff::GetEndDate() const
{
    // One object is kept and filled again from the field on each call. A pointer obtained earlier
    // therefore changes with the next call, and changing the object does not change the row;
    // SetEndDate does that.
    if (!FEndDate)
        FEndDate = CreateNullDateTime();
    const db::Field& field = FieldByName(QStringLiteral("EndDate"));
    FEndDate->SetDateTime(field.IsNull(), field.IsNull() ? rtl::TDateTime(0) : field.AsDateTime());
    return FEndDate;
}

void TOrvoTariff::SetEndDate(const INullDateTimePtr& Value)
{
    // A missing pointer and a null date both clear the field.
    if (!Value || Value->GetIsNull())
        SetFieldVariant(QStringLiteral("EndDate"), QVariant());
    else
        SetFieldDateTime(QStringLiteral("EndDate"), WholeDay(Value->GetDateTime()));
}

int TOrvoTariff::GetFreeMinutes() const
{
    const db::Field& field = FieldByName(QStringLiteral("FreeMinutes"));
    return field.IsNull() ? 0 : field.AsInteger();
}

void TOrvoTariff::SetFreeMinutes(int Value)
{
    // The field is written directly here, so the row must be in edit mode first.
    EnsureEditMode();
    FieldByName(QStringLiteral("FreeMinutes")).SetAsInteger(Value);
}

void TOrvoTariff::SetStartDate(rtl::TDateTime Value) { SetFieldDateTime(QStringLiteral("StartDate"), WholeDay(Value)); }

int TOrvoTariff::GetTariffTypeID() const
{
    const int id = GetFieldInt(QStringLiteral("TariffTypeID"));
    // A stored 0 stands for no tariff type and is given as -1.
    return id == 0 ? -1 : id;
}

void TOrvoTariff::SetSupplierDiscount(const QString& Name, const QString& Caption, rtl::Currency Value)
{
    // Raises before the field is touched. Both limits are allowed: 100 is stored, 100.01 raises,
    // and 0 is stored as null.
    if (Value < rtl::Currency(0) || Value > HighestPercent)
        throw EOrvoException(QStringLiteral("%1 must be between 0.00 and 100.00%").arg(Caption));
    if (Value == rtl::Currency(0))
        SetFieldVariant(Name, QVariant());
    else
        SetFieldCurr(Name, Value);
}

void TOrvoTariff::SetSupplierCallDiscount(rtl::Currency Value)
{
    SetSupplierDiscount(QStringLiteral("supplierCallDiscount"), QStringLiteral("Supplier Call Discount"), Value);
}

void TOrvoTariff::SetSupplierSubsDiscount(rtl::Currency Value)
{
    SetSupplierDiscount(QStringLiteral("supplierSubsDiscount"), QStringLiteral("Supplier Subs Discount"), Value);
}

void TOrvoTariff::Copy_(const IOrvoPersistentObject& Source)
{
    TOrvoID::Copy_(Source);
    // A source that is not a tariff raises no error here; the tariff values simply stay as they
    // are.
    if (const auto* src = dynamic_cast<const IOrvoTariff*>(&Source))
        CopyOrvoTariff(*src, *this);
}

void TOrvoTariff::Validate()
{
    TOrvoID::Validate();
    const INullDateTimePtr end = GetEndDate();
    // An end equal to the start passes, so a tariff may last a single day; without an end date
    // nothing is compared.
    if (!end->GetIsNull() && end->GetDateTime() < GetStartDate())
        throw EDateCompareInvalid(QStringLiteral("end Date"), end->GetDateTime(), QStringLiteral("Start Date"), GetStartDate());
}

// ---- TTariff

void TTariff::Copy_(const IOrvoPersistentObject&) { throw EForbiddenAction(QStringLiteral("Unsupported")); }
// This form has no row behind it, so there is nothing to delete, load or save.
void TTariff::Delete() { throw EForbiddenAction(QStringLiteral("Unsupported")); }
void TTariff::Load(int) { throw EForbiddenAction(QStringLiteral("Unsupported")); }
void TTariff::Save() { throw EForbiddenAction(QStringLiteral("Unsupported")); }

INullDateTimePtr TTariff::GetEndDate() const
{
    // Hands out the tariff's own object, so a change to it changes the end date, unlike in
    // TOrvoTariff.
    if (!FEndDate)
        FEndDate = CreateNullDateTime();
    return FEndDate;
}

void TTariff::SetEndDate(const INullDateTimePtr& Value)
{
    // Assigning into the tariff's own object, instead of keeping the caller's pointer, means that
    // pointers already handed out by GetEndDate go on showing the current end date.
    const INullDateTimePtr end = GetEndDate();
    if (Value)
        end->Assign(Value);
    else
        end->SetIsNull(true);
}

// ---- TOrvoTariffs

TOrvoTariffs::TOrvoTariffs() : TDataInterface(std::make_unique<TdmTariffs>()) {}

TdmTariffs& TOrvoTariffs::Dm() const { return Module<TdmTariffs>(); }

IOrvoTariffPtr TOrvoTariffs::findTariffByTariffTypeAndDate(int TariffTypeID, const INullDateTimePtr& Date)
{
    return Dm().findTariffByTariffTypeAndDate(TariffTypeID, Date);
}

void TOrvoTariffs::RefreshTariffDetails(int TariffTypeID) { Dm().RefreshTariffDetails(TariffTypeID); }
// This is the query that RefreshTariffDetails fills, so that call must come first. The module
// keeps the query, and the caller must not delete it.
db::DataSet* TOrvoTariffs::TariffDetails() const { return Dm().qryViewTariffDetails; }
