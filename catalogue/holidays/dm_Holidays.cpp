/*
 * Connects the holiday screens to their stored procedures. One query fetches a single holiday and
 * writes it back through the save procedure, one lists holidays, and one lists the services of a
 * holiday. The list filter has no fields of its own: the date and country setters write straight
 * into the list query's parameters, so a change shows only once that query is reopened.
 * GetHolidays and GetViewedHolidays run on the same list query that the view uses, so both affect
 * its state; the first leaves it closed, the second puts it back as it was.
 */
#include "dm_Holidays.h"
#include "un_Holidays.h"
#include "core/data/un_dbProcedures.h"
#include "core/domain/un_DomainObjectFactory.h"
#include "core/domain/un_Identity.h"
#include "core/lists/un_OrvoLists.h"
#include "platform/data/DataSet.h"
#include "platform/rtl/Format.h"

using db::FieldType;
using db::ParamDirection;

// Parameters set after their statements are declared.
namespace HolidaysParam {
const QString HolidayID = QStringLiteral("HolidayID");
// The save procedure's parameter name; the plain HolidayID above names the query parameter and the
// row's column, and the save needs both to match one with the other.
const QString AtHolidayID = QStringLiteral("@holidayID");
const QString StartDate = QStringLiteral("StartDate");
const QString EndDate = QStringLiteral("EndDate");
const QString CountryID = QStringLiteral("CountryID");
// Differs from CountryID only in its first letter, and follows the spelling of the placeholder in
// the services statement.
const QString ServicesCountryID = QStringLiteral("countryID");
const QString ActiveStatus = QStringLiteral("activeStatus");
} // namespace HolidaysParam

TdmHolidays::TdmHolidays()
{
    qryGetHoliday = AddQuery(QStringLiteral("qryGetHoliday"), QStringLiteral("exec dbo.spGetHoliday @HolidayID = :HolidayID"),
                             {{HolidaysParam::HolidayID, FieldType::Integer}});
    // Edits stay in memory until they are applied; each changed row then goes to OnUpdateRecord
    // below instead of to a generated SQL statement.
    qryGetHoliday->SetCachedUpdates(true);
    // The holiday ID is passed in both directions, so the procedure can return the key of a newly
    // inserted row.
    spSaveHoliday = AddStoredProc(QStringLiteral("spSaveHoliday"), QStringLiteral("dbo.spSaveHoliday"),
                                  {db::ReturnValue,
                                   {HolidaysParam::AtHolidayID, FieldType::Integer, ParamDirection::InputOutput},
                                   {"@DT", FieldType::DateTime},
                                   {"@HolidayDescriptionId", FieldType::Integer},
                                   {"@country_sa", FieldType::Boolean},
                                   {"@country_nam", FieldType::Boolean}});
    // Every parameter comes from the row's column of the same name.
    qryGetHoliday->OnUpdateRecord = [this](db::DataSet& Row, db::UpdateRequest Request, db::UpdateAction& Action) {
        dbproc::SaveDataSetViaStoredProc(Row, *spSaveHoliday, Request, HolidaysParam::HolidayID, HolidaysParam::AtHolidayID,
                                         QStringLiteral("Holiday"));
        // Reached only when the save has not thrown, so a failed row is not marked as written.
        Action = db::UpdateAction::Applied;
    };
    qryViewHolidays = AddQuery(QStringLiteral("qryViewHolidays"),
                               QStringLiteral("exec dbo.spViewHolidays @SearchColumn = :SearchColumn, @SearchText = :SearchText, "
                                              "@StartDate = :StartDate, @EndDate = :EndDate, @CountryID = :CountryID"),
                               {SearchColumnParam,
                                SearchTextParam,
                                {HolidaysParam::StartDate, FieldType::DateTime},
                                {HolidaysParam::EndDate, FieldType::DateTime},
                                {HolidaysParam::CountryID, FieldType::Integer}});
    qryViewHolidayServices = AddQuery(QStringLiteral("qryViewHolidayServices"),
                                      QStringLiteral("exec dbo.spViewHolidayServices @HolidayID = :HolidayID, "
                                                     "@countryID = :countryID, @activeStatus = :activeStatus"),
                                      {{HolidaysParam::HolidayID, FieldType::Integer},
                                       {HolidaysParam::ServicesCountryID, FieldType::Integer},
                                       {HolidaysParam::ActiveStatus, FieldType::Boolean}});
}

TdmDataDef TdmHolidays::GetDataDef() const { return {OrvoClassOf<TOrvoHoliday>(), QStringLiteral("Holiday")}; }

QStringList TdmHolidays::GetFieldsExcludedFromUpdate() const
{
    return {QStringLiteral("HolidayDescriptionId"), QStringLiteral("Description"), QStringLiteral("DOW")};
}

INullDateTimePtr TdmHolidays::GetStartDate() const
{
    // The wrapper is given the address of the query's own parameter, so do not keep it longer than
    // this module.
    return std::make_shared<TDBParamNullDateTime>(&qryViewHolidays->ParamByName(HolidaysParam::StartDate));
}

void TdmHolidays::SetStartDate(const INullDateTimePtr& Value)
{
    dbproc::SetDBParamNullDateTimeValue(qryViewHolidays->ParamByName(HolidaysParam::StartDate), Value);
}

INullDateTimePtr TdmHolidays::GetEndDate() const
{
    return std::make_shared<TDBParamNullDateTime>(&qryViewHolidays->ParamByName(HolidaysParam::EndDate));
}

void TdmHolidays::SetEndDate(const INullDateTimePtr& Value)
{
    dbproc::SetDBParamNullDateTimeValue(qryViewHolidays->ParamByName(HolidaysParam::EndDate), Value);
}

int TdmHolidays::GetCountryID() const { return dbproc::GetDBIntParamValue(qryViewHolidays->ParamByName(HolidaysParam::CountryID)); }

void TdmHolidays::SetCountryID(int Value)
{
    dbproc::SetDBIntParamValue(qryViewHolidays->ParamByName(HolidaysParam::CountryID), Value);
}

// Only the date bounds are replaced: the country last set still filters the dates. The new bounds
// also stay in the query after the call, so the next plain reopening of the list uses them.
void TdmHolidays::GetHolidays(rtl::TDateTime StartDate, rtl::TDateTime EndDate, QStringList& List)
{
    db::Query& q = *qryViewHolidays;
    q.ParamByName(HolidaysParam::StartDate).SetAsDateTime(StartDate);
    q.ParamByName(HolidaysParam::EndDate).SetAsDateTime(EndDate);
    try {
        SetSearchParams();
        // A query that is already open would keep its old rows, so it is closed first to run again
        // with the new bounds.
        q.Close();
        q.Open();
        for (q.First(); !q.Eof(); q.Next())
            List << rtl::DateToStr(q.FieldByName(QStringLiteral("DT")).AsDateTime());
    } catch (...) {
        // The caller's list is filled row by row, so after a failure it still holds the dates
        // added before it.
        q.Close();
        throw;
    }
    q.Close();
}

void TdmHolidays::GetViewedHolidays(IOwnedItemList& List)
{
    db::Query& q = *qryViewHolidays;
    // Decides both how the walk starts and how it ends. An open list is walked with the rows it
    // already has, even if a filter was set since; only a closed one is run with the current
    // parameters.
    const bool wasOpen = q.Active();
    QByteArray current;
    if (wasOpen) {
        current = q.GetBookmark();
    } else {
        SetSearchParams();
        q.Open();
    }
    // The rows are walked without the grid following them.
    db::ControlsDisabled disabled(&q);
    // Runs before the guard above is released at the end of the method, so the controls come back
    // to the original row and not to the last one walked. Without a usable bookmark the cursor
    // stays where the walk ended.
    const auto restore = [&] {
        if (!wasOpen)
            q.Close();
        else if (!current.isEmpty() && q.BookmarkValid(current))
            q.GotoBookmark(current);
    };
    try {
        // One entry is added for each row with no check for repeats, so a name kept on two dates
        // is added twice.
        for (q.First(); !q.Eof(); q.Next())
            IntfCast<IIdentityDescription>(List.Add())
                ->setIdDescription(dbproc::GetDBIntFieldValue(q.FieldByName(QStringLiteral("HolidayDescriptionId"))),
                                   q.FieldByName(QStringLiteral("Description")).AsString());
    } catch (...) {
        restore();
        throw;
    }
    restore();
}

void TdmHolidays::SyncViewHolidayServices(int HolidayID, int CountryID, TOrvoYesNoBothNone ActiveStatus)
{
    db::Query& q = *qryViewHolidayServices;
    if (HolidayID < 1) {
        q.Close();
        return;
    }
    q.ParamByName(HolidaysParam::HolidayID).SetAsInteger(HolidayID);
    // Goes through the helper because -1 has to become null; the holiday ID above is known to be
    // at least 1 and can be set directly.
    dbproc::SetDBIntParamValue(q.ParamByName(HolidaysParam::ServicesCountryID), CountryID);
    db::Param& active = q.ParamByName(HolidaysParam::ActiveStatus);
    switch (ActiveStatus) {
    case TOrvoYesNoBothNone::ynbnYes:
        active.SetAsBoolean(true);
        break;
    case TOrvoYesNoBothNone::ynbnNo:
        active.SetAsBoolean(false);
        break;
    default:
        active.Clear();
        break;
    }
    // The parameters are read when the query opens, so it is reopened even if it was already
    // showing another holiday.
    q.Close();
    q.Open();
}
