#pragma once
// Data module of the holidays: the row of one holiday (saved through
// spSaveHoliday; a delete is refused), the holiday list between two dates for
// one country or all, and the services concerned by one holiday. The row and
// its save use the session's main connection, the lists "DRMQ".
#include "core/data/dm_Data.h"
#include "core/domain/un_NullDateTime.h"
#include "core/types/un_TypesEnums.h"
#include "platform/rtl/DateTime.h"

#include <QStringList>

class IOwnedItemList;

class TdmHolidays : public TdmData {
public:
    TdmHolidays();

    db::Query* qryGetHoliday = nullptr;
    db::Query* qryViewHolidays = nullptr;
    db::Query* qryViewHolidayServices = nullptr;
    db::StoredProc* spSaveHoliday = nullptr;

    QString ClassName() const override { return QStringLiteral("TdmHolidays"); }
    TdmDataDef GetDataDef() const override;
    db::DataSet* GetDataSet() override { return qryGetHoliday; }
    db::DataSet* GetViewDataset() override { return qryViewHolidays; }
    QStringList GetFieldsExcludedFromUpdate() const override;

    // The list's @StartDate and @EndDate; null sends null (no bound).
    INullDateTimePtr GetStartDate() const;
    void SetStartDate(const INullDateTimePtr& Value);
    INullDateTimePtr GetEndDate() const;
    void SetEndDate(const INullDateTimePtr& Value);
    // The list's @CountryID: -1 sends null (all countries); null reads -1.
    int GetCountryID() const;
    void SetCountryID(int Value);

    // Sets both bounds, reopens the list and appends each row's date in the
    // short date format; the list is closed afterwards, also on failure.
    void GetHolidays(rtl::TDateTime StartDate, rtl::TDateTime EndDate, QStringList& List);
    // Appends (HolidayDescriptionId, Description) per row of the list: a
    // closed list is opened and closed again, an open one keeps its row.
    void GetViewedHolidays(IOwnedItemList& List);
    // A holiday ID below 1 closes the services; otherwise they are reopened
    // for the holiday, the country (-1: any) and the active status (yes or
    // no; none and both send null).
    void SyncViewHolidayServices(int HolidayID, int CountryID, TOrvoYesNoBothNone ActiveStatus);
    db::DataSet* GetHolidayServicesDataSet() const { return qryViewHolidayServices; }
    void DeleteHoliday(int) {}
};
