// The holidays and their names (the name row itself is read with plain SQL).
// A holiday is kept in two countries at most, one flag each: the lists name
// them by the countries' IDs, 1 for the first flag and 2 for the second; any
// other country keeps no holiday.
#include "HolidaysDatabase.h"
#include "database/procedures/shell/ViewPermissionProcedures.h"
#include "dbengine/ProcToolkit.h"

using namespace dbengine;
using namespace dbengine::proc;

namespace {

// SQL text for the English weekday name of h.DT, so a query using it must give dbo.Holiday the
// alias h. strftime returns its digit as text, and the cast makes it comparable with the integers
// in the branches: a Wednesday gives '3', then 3, then 'Wednesday'. Sunday is 0, and the else
// branch takes Saturday's 6.
const QString DayOfWeek = QStringLiteral(
    "case cast(strftime('%w', h.DT) as integer) when 0 then 'Sunday' when 1 then 'Monday' when 2 then 'Tuesday' "
    "when 3 then 'Wednesday' when 4 then 'Thursday' when 5 then 'Friday' else 'Saturday' end");

// The flag a country ID stands for; a condition no row meets for any other.
QString CountryFlagCondition(int CountryID)
{
    // The result is fixed SQL without a placeholder, so the caller binds no value for it. An ID
    // such as 3 gives 0 = 1, which empties the list instead of leaving it unfiltered.
    switch (CountryID) {
    case 1:
        return QStringLiteral("h.Country_SA = 1");
    case 2:
        return QStringLiteral("h.Country_Nam = 1");
    default:
        return QStringLiteral("0 = 1");
    }
}

// The dates arrive with any time of day; the bounds are compared as instants.
void AddDateBounds(ProcContext& c, QString& Sql, QVariantList& Values)
{
    // Each clause is added together with its value, so the placeholders and Values stay in the
    // same order. A bound left null adds neither.
    if (!c.IsNull(QStringLiteral("@StartDate"))) {
        Sql += QStringLiteral(" and julianday(h.DT) >= julianday(?)");
        Values << c.Arg(QStringLiteral("@StartDate"));
    }
    // The end is inclusive, but only up to its own time of day: an end at midnight leaves out a
    // holiday stored at noon of that day, because noon is half a day later in julianday's count.
    if (!c.IsNull(QStringLiteral("@EndDate"))) {
        Sql += QStringLiteral(" and julianday(h.DT) <= julianday(?)");
        Values << c.Arg(QStringLiteral("@EndDate"));
    }
}

} // namespace

// The handlers below capture nothing and take their arguments from the ProcContext they are given,
// so they depend on no local of this function once it has returned.
void RegisterHolidaysProcedures()
{
    // The select ends in where 1 = 1 so that a condition added after it can start with and, the
    // way AddDateBounds writes its clauses.
    RegisterSearchView({.Name = QStringLiteral("dbo.spViewHolidayDescriptions"),
                        .Select = QStringLiteral("select HolidayDescriptionId, Description from dbo.HolidayDescription where 1 = 1"),
                        .Columns = {{QStringLiteral("HolidayDescriptionId"), QStringLiteral("HolidayDescriptionId")},
                                    {QStringLiteral("Description"), QStringLiteral("Description")}},
                        .OrderBy = QStringLiteral("order by Description")});

    // The left join keeps a holiday whose name row is missing; its Description is then null. An
    // unknown ID gives an empty result.
    RegisterProcedure(QStringLiteral("dbo.spGetHoliday"), {Int("@HolidayID")}, [](ProcContext& c) {
        // The weekday expression replaces %1 as SQL text, while the ID is bound to the
        // placeholder. DOW has no table column behind it, so its type is stated beside the query.
        c.Select(QStringLiteral("select h.HolidayID, h.DT, h.HolidayDescriptionId, d.Description, h.Country_SA, h.Country_Nam, "
                                "%1 as DOW from dbo.Holiday h "
                                "left join dbo.HolidayDescription d on d.HolidayDescriptionId = h.HolidayDescriptionId "
                                "where h.HolidayID = ?")
                     .arg(DayOfWeek),
                 {c.Arg(QStringLiteral("@HolidayID"))}, {TextColumn("DOW")});
    });

    // Without bounds every year; without a country every holiday.
    RegisterSearchView({.Name = QStringLiteral("dbo.spViewHolidays"),
                        .Select = QStringLiteral("select h.HolidayID, h.DT, %1 as DOW, d.Description, h.Country_SA as SouthAfrica, "
                                                 "h.Country_Nam as Namibia, h.HolidayDescriptionId from dbo.Holiday h "
                                                 "left join dbo.HolidayDescription d on d.HolidayDescriptionId = h.HolidayDescriptionId "
                                                 "where 1 = 1")
                                      .arg(DayOfWeek),
                        .Columns = {{QStringLiteral("Description"), QStringLiteral("d.Description")}},
                        .OrderBy = QStringLiteral("order by h.DT, h.HolidayID"),
                        .Types = {TextColumn("DOW"), BitColumn("SouthAfrica"), BitColumn("Namibia")},
                        .Extra = {DateTime("@StartDate").Opt(), DateTime("@EndDate").Opt(), Int("@CountryID").Opt()},
                        .Filter = [](ProcContext& c, QString& Sql, QVariantList& Values) {
                            // The dates go first and bring their own values. The country condition
                            // that may follow has no placeholder, so it cannot upset the order of
                            // Values.
                            AddDateBounds(c, Sql, Values);
                            // A null country leaves holidays of both flags in the list, and also
                            // those with neither flag. Any given ID goes through
                            // CountryFlagCondition.
                            if (!c.IsNull(QStringLiteral("@CountryID")))
                                Sql += QStringLiteral(" and ") + CountryFlagCondition(c.ArgInt(QStringLiteral("@CountryID")));
                        }});

    // The services of the companies based in a country that keeps the
    // holiday; @countryID narrows to one country, @activeStatus to active or
    // inactive services.
    RegisterProcedure(QStringLiteral("dbo.spViewHolidayServices"),
                      {Int("@HolidayID"), Int("@countryID").Opt(), Bit("@activeStatus").Opt()}, [](ProcContext& c) {
                          // A company has one CountryID, so only one half of the or can match it,
                          // and a holiday flagged for both countries does not list its services
                          // twice. A holiday with neither flag joins no company and gives no rows.
                          QString sql = QStringLiteral(
                              "select s.serviceID as ServiceID, s.Description, s.isActive, s.CompanyID, co.CompanyName as Company, "
                              "co.CountryID from dbo.Holiday h "
                              "join dbo.company co on ((co.CountryID = 1 and h.Country_SA = 1) or (co.CountryID = 2 and h.Country_Nam = 1)) "
                              "join dbo.Service s on s.CompanyID = co.companyID where h.HolidayID = ?");
                          // The holiday's placeholder stands first in the SQL, so its value starts
                          // the list. The conditions below must append their text and their value
                          // together to keep the two in step.
                          QVariantList values{c.Arg(QStringLiteral("@HolidayID"))};
                          // This narrows the join above and does not replace it: country 2 with a
                          // holiday flagged only for country 1 gives no rows.
                          if (!c.IsNull(QStringLiteral("@countryID"))) {
                              sql += QStringLiteral(" and co.CountryID = ?");
                              values << c.Arg(QStringLiteral("@countryID"));
                          }
                          // A service whose isActive is null counts as inactive, so asking for
                          // inactive services lists both 0 and null. The argument is turned into 1
                          // or 0 to compare with that number.
                          if (!c.IsNull(QStringLiteral("@activeStatus"))) {
                              sql += QStringLiteral(" and coalesce(s.isActive, 0) = ?");
                              values << (c.ArgBool(QStringLiteral("@activeStatus")) ? 1 : 0);
                          }
                          // The sort order can only be added here, after the last optional
                          // condition. The service ID settles the order of services with equal
                          // descriptions.
                          c.Select(sql + QStringLiteral(" order by s.Description, s.serviceID"), values);
                      });

    // Inserts when @holidayID names no holiday (null or -1) and returns the
    // new ID in it. A holiday needs a date and a stored name.
    RegisterProcedure(QStringLiteral("dbo.spSaveHoliday"),
                      {Int("@holidayID").Output(), DateTime("@DT"), Int("@HolidayDescriptionId"), Bit("@country_sa"),
                       Bit("@country_nam")},
                      [](ProcContext& c) {
                          // The holiday form opens from Maintenance > Holiday Module > Holidays alone.
                          constexpr int HolidaysPermission = 278;
                          // The permission is checked before the arguments are examined or a row
                          // is written, so a refused session changes nothing.
                          RequireSessionViewPermission(c, HolidaysPermission, QStringLiteral("You do not have permission to edit holidays."));
                          // No return follows RaiseError here or below, so the code relies on it
                          // to end the call; otherwise a holiday without a date would go on to be
                          // saved.
                          if (c.IsNull(QStringLiteral("@DT")))
                              c.RaiseError(QStringLiteral("A holiday must have a date."));
                          // The first test catches an ID that is null or -1, and the count is then
                          // not run. The count catches an ID that is given but not stored, which
                          // would leave the holiday without a name in the lists.
                          if (!HasId(c, QStringLiteral("@HolidayDescriptionId"))
                              || c.Scalar(QStringLiteral("select count(*) from dbo.HolidayDescription where HolidayDescriptionId = ?"),
                                          {c.Arg(QStringLiteral("@HolidayDescriptionId"))})
                                         .toInt()
                                     == 0)
                              c.RaiseError(QStringLiteral("A holiday must have a name."));
                          // The order matches the first four placeholders of both the insert and
                          // the update. The flags are written as 1 or 0 because the queries above
                          // look for rows where the flag equals 1.
                          const QVariantList values{c.Arg(QStringLiteral("@DT")), c.Arg(QStringLiteral("@HolidayDescriptionId")),
                                                    c.ArgBool(QStringLiteral("@country_sa")) ? 1 : 0,
                                                    c.ArgBool(QStringLiteral("@country_nam")) ? 1 : 0};
                          if (!HasId(c, QStringLiteral("@holidayID"))) {
                              c.Exec(QStringLiteral("insert into dbo.Holiday (DT, HolidayDescriptionId, Country_SA, Country_Nam) "
                                                    "values (?, ?, ?, ?)"),
                                     values);
                              // The identity is read directly after the insert, before another
                              // statement could replace it.
                              c.SetOutput(QStringLiteral("@holidayID"), c.LastIdentity());
                              return;
                          }
                          const int id = c.ArgInt(QStringLiteral("@holidayID"));
                          // The values are copied because the list is const, and the ID is
                          // appended as the fifth value for the where clause. A count of 0 means
                          // no row has this ID, and that is reported instead of passing as a
                          // successful save.
                          if (c.Exec(QStringLiteral("update dbo.Holiday set DT = ?, HolidayDescriptionId = ?, Country_SA = ?, "
                                                    "Country_Nam = ? where HolidayID = ?"),
                                     QVariantList(values) << id)
                              == 0)
                              c.RaiseError(QStringLiteral("Holiday %1 does not exist.").arg(id));
                      });
}
