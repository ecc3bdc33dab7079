/*
 * Keeps a holiday record in named dataset fields, and forwards the calls of the front to its one
 * TdmHolidays. The countries are not stored as a set: reading builds one from two flag fields, and
 * writing spreads it over them again. CopyOrvoHoliday uses just the interface, so Copy_ can take
 * its values from another implementation of IOrvoHoliday.
 */
#include "un_Holidays.h"
#include "dm_Holidays.h"

void CopyOrvoHoliday(const IOrvoHoliday& Source, IOrvoHoliday& Destination)
{
    Destination.SetDate(Source.GetDate());
    Destination.SetHolidayDescriptionID(Source.GetHolidayDescriptionID());
    // TOrvoHoliday's ID setter writes the ID field alone, so without this line the destination
    // would keep the text of its former name.
    Destination.SetHolidayDescription(Source.GetHolidayDescription());
    Destination.SetCountries(Source.GetCountries());
}

// The explicit -1 makes a new holiday read as one without a name, whatever an unset field would
// give.
TOrvoHoliday::TOrvoHoliday() : TOrvoID(DataModuleClassOf<TdmHolidays>()) { SetHolidayDescriptionID(-1); }

int TOrvoHoliday::GetHolidayDescriptionID() const { return GetFieldInt(QStringLiteral("HolidayDescriptionId")); }

// -1 is stored as -1, not as null: the server decides about a holiday without a name.
void TOrvoHoliday::SetHolidayDescriptionID(int Value) { SetFieldVariant(QStringLiteral("HolidayDescriptionId"), Value); }

THolidayCountrySet TOrvoHoliday::GetCountries() const
{
    // Both flags false gives an empty set; Country_Nam alone gives a set of just ctryNamibia.
    THolidayCountrySet countries;
    if (GetFieldBool(QStringLiteral("Country_SA")))
        countries.Include(THolidayCountries::ctrySouthAfrica);
    if (GetFieldBool(QStringLiteral("Country_Nam")))
        countries.Include(THolidayCountries::ctryNamibia);
    return countries;
}

void TOrvoHoliday::SetCountries(THolidayCountrySet Value)
{
    // Both flags are written on each call, so a country missing from Value is switched off: a set
    // of ctrySouthAfrica alone stores true, then false. A country added to the enum needs a flag
    // here and in GetCountries, or it is dropped without an error.
    SetFieldBool(QStringLiteral("Country_SA"), Value.Contains(THolidayCountries::ctrySouthAfrica));
    SetFieldBool(QStringLiteral("Country_Nam"), Value.Contains(THolidayCountries::ctryNamibia));
}

void TOrvoHoliday::Copy_(const IOrvoPersistentObject& Source)
{
    // The base part is copied for whatever source comes in. The pointer cast gives null for an
    // object that is no holiday, so its holiday fields are skipped without an exception.
    TOrvoID::Copy_(Source);
    if (const auto* src = dynamic_cast<const IOrvoHoliday*>(&Source))
        CopyOrvoHoliday(*src, *this);
}

TOrvoHolidays::TOrvoHolidays() : TDataInterface(std::make_unique<TdmHolidays>()) {}

// The type named here has to stay the one the constructor creates.
TdmHolidays& TOrvoHolidays::Dm() const { return Module<TdmHolidays>(); }
INullDateTimePtr TOrvoHolidays::GetStartDate() const { return Dm().GetStartDate(); }
void TOrvoHolidays::SetStartDate(const INullDateTimePtr& Value) { Dm().SetStartDate(Value); }
INullDateTimePtr TOrvoHolidays::GetEndDate() const { return Dm().GetEndDate(); }
void TOrvoHolidays::SetEndDate(const INullDateTimePtr& Value) { Dm().SetEndDate(Value); }
int TOrvoHolidays::GetCountryID() const { return Dm().GetCountryID(); }
void TOrvoHolidays::SetCountryID(int Value) { Dm().SetCountryID(Value); }
void TOrvoHolidays::GetHolidays(rtl::TDateTime StartDate, rtl::TDateTime EndDate, QStringList& List)
{
    Dm().GetHolidays(StartDate, EndDate, List);
}
void TOrvoHolidays::GetViewedHolidays(IOwnedItemList& List) { Dm().GetViewedHolidays(List); }
void TOrvoHolidays::SyncViewHolidayServices(int HolidayID, int CountryID, TOrvoYesNoBothNone ActiveStatus)
{
    Dm().SyncViewHolidayServices(HolidayID, CountryID, ActiveStatus);
}
db::DataSet* TOrvoHolidays::GetHolidayServicesDataSet() const { return Dm().GetHolidayServicesDataSet(); }
void TOrvoHolidays::DeleteHoliday(int HolidayID) { Dm().DeleteHoliday(HolidayID); }
