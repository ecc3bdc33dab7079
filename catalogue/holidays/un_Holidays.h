#pragma once
// Holidays: a date with a name from the holiday names, flagged for the
// countries that keep it (two fixed ones). The record, its copy procedure and
// the data-access front over the holiday list, its year bounds and country.
//
//   auto holiday = TOrvoDomainObjectFactory::GetInstance().Create<IOrvoHoliday>();
//   holiday->SetDate(rtl::EncodeDate(2025, 12, 25));
//   holiday->SetHolidayDescriptionID(2);
//   holiday->SetCountries({THolidayCountries::ctrySouthAfrica});
//   holiday->Save();                   // through spSaveHoliday
#include "core/data/un_DataInterface.h"
#include "core/domain/un_NullDateTime.h"
#include "core/domain/un_OrvoID.h"
#include "core/lists/un_Sets.h"
#include "core/types/un_TypesEnums.h"
#include "platform/rtl/DateTime.h"

#include <QStringList>

class IOwnedItemList;
class TdmHolidays;
namespace db { class DataSet; }

enum class THolidayCountries { ctrySouthAfrica, ctryNamibia };
using THolidayCountrySet = TSet<THolidayCountries>;

class IOrvoHoliday : public virtual IOrvoPersistentObject {
public:
    static inline const QUuid IID{QStringLiteral("{6197E3F8-2793-444B-AA8E-0D212CF6E344}")};
    virtual rtl::TDateTime GetDate() const = 0;
    virtual void SetDate(rtl::TDateTime Value) = 0;
    // -1 while the holiday has no name.
    virtual int GetHolidayDescriptionID() const = 0;
    virtual void SetHolidayDescriptionID(int Value) = 0;
    // The name's text, read with the holiday; never saved.
    virtual QString GetHolidayDescription() const = 0;
    virtual void SetHolidayDescription(const QString& Value) = 0;
    virtual THolidayCountrySet GetCountries() const = 0;
    virtual void SetCountries(THolidayCountrySet Value) = 0;
};
using IOrvoHolidayPtr = std::shared_ptr<IOrvoHoliday>;

// Date, HolidayDescriptionID, HolidayDescription, Countries.
void CopyOrvoHoliday(const IOrvoHoliday& Source, IOrvoHoliday& Destination);

// A row of spGetHoliday, saved through spSaveHoliday. A new holiday has no
// name (-1), which goes to the server as -1.
class TOrvoHoliday : public TOrvoID, public virtual IOrvoHoliday {
public:
    TOrvoHoliday();
    ORVO_FIELD_DATETIME(Date, "DT")
    int GetHolidayDescriptionID() const override;
    void SetHolidayDescriptionID(int Value) override;
    ORVO_FIELD_STR(HolidayDescription, "Description")
    THolidayCountrySet GetCountries() const override;
    void SetCountries(THolidayCountrySet Value) override;
    void Copy_(const IOrvoPersistentObject& Source) override;
};

// The data-access front of the holidays: everything of TdmHolidays, unchanged.
class TOrvoHolidays : public TDataInterface {
public:
    TOrvoHolidays();

    // The list's bounds; null sends no bound.
    INullDateTimePtr GetStartDate() const;
    void SetStartDate(const INullDateTimePtr& Value);
    INullDateTimePtr GetEndDate() const;
    void SetEndDate(const INullDateTimePtr& Value);
    // The list's country; -1 for all.
    int GetCountryID() const;
    void SetCountryID(int Value);

    // Appends each listed date between the two as "yyyy/mm/dd".
    void GetHolidays(rtl::TDateTime StartDate, rtl::TDateTime EndDate, QStringList& List);
    // Appends (name ID, name) per row of the list.
    void GetViewedHolidays(IOwnedItemList& List);
    void SyncViewHolidayServices(int HolidayID, int CountryID, TOrvoYesNoBothNone ActiveStatus);
    db::DataSet* GetHolidayServicesDataSet() const;
    // Holidays are not deleted from the client: does nothing.
    void DeleteHoliday(int HolidayID);

private:
    TdmHolidays& Dm() const;
};
