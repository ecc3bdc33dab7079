// Procedures of the rating locations and their codes. The server's own rules:
// a location counts as a country or a route when one of its codes is so
// flagged; the country and route above a code are those of the longest
// country and route codes it begins with; a number belongs to the longest
// code it begins with; the paged search counts its offset from 1.
#include "RatingLocationsDatabase.h"
#include "dbengine/ProcToolkit.h"
#include "database/procedures/shell/ViewPermissionProcedures.h"

using namespace dbengine;
using namespace dbengine::proc;

namespace {

// The longest code of the kind (IsCountry or IsRoute) that `code` begins with.
QString EnclosingCode(const QString& flag, const QString& code)
{
    // Both arguments are pasted in as SQL text, so they must be column names or expressions, never
    // values from a caller. With country codes 2 and 27 stored, code 2721 begins with both, and
    // sorting by length picks 27. Codes of equal length fall to the lowest LocCodeID. A flagged
    // code begins with itself and so can be its own answer; when nothing fits, the result is null.
    return QStringLiteral("(select k.LocCodeID from dbo.LocationCode k where k.%1 = 1 and %2 like k.LocCode || '%' "
                          "order by length(k.LocCode) desc, k.LocCodeID limit 1)")
        .arg(flag, code);
}

// Whether a location is of the kind: one of its codes carries the flag.
QString HasCodeOfKind(const QString& flag)
{
    // The condition refers to l.LocID, so the query around it must give dbo.Location the alias l.
    // A location can meet it for both kinds, through one code with both flags or through two
    // codes.
    return QStringLiteral("exists (select 1 from dbo.LocationCode k where k.LocID = l.LocID and k.%1 = 1)").arg(flag);
}

void RegisterLocationProcedures()
{
    RegisterProcedure(QStringLiteral("dbo.spGetLocation"), {Int("@LocID")}, [](ProcContext& c) {
        c.Select(QStringLiteral("select LocID, Location from dbo.Location where LocID = ?"), {c.Arg(QStringLiteral("@LocID"))});
    });

    // When several locations share the description, the one with the lowest ID is returned, so
    // repeated calls agree. An unknown description gives an empty result.
    RegisterProcedure(QStringLiteral("dbo.spGetLocationByDescription"), {Text("@Description", 50)}, [](ProcContext& c) {
        c.Select(QStringLiteral("select LocID from dbo.Location where Location = ? order by LocID limit 1"),
                 {c.Arg(QStringLiteral("@Description"))});
    });

    // The three kinds filter the list; a kind left null is listed.
    RegisterSearchView({.Name = QStringLiteral("dbo.spViewLocations"),
                        .Select = QStringLiteral("select l.LocID, l.Location from dbo.Location l where 1 = 1"),
                        .Columns = {{QStringLiteral("LocID"), QStringLiteral("l.LocID")},
                                    {QStringLiteral("Location"), QStringLiteral("l.Location")}},
                        .OrderBy = QStringLiteral("order by l.Location, l.LocID"),
                        .Extra = {Bit("@IncludeCountries").Opt(), Bit("@IncludeRoutes").Opt(), Bit("@IncludeOtherLocations").Opt()},
                        .Filter = [](ProcContext& c, QString& sql, QVariantList&) {
                            // A kind is left out only when its argument is given and false, so a
                            // call without the three arguments lists every location.
                            const auto listed = [&c](const QString& name) { return c.IsNull(name) || c.ArgBool(name); };
                            const QString country = HasCodeOfKind(QStringLiteral("IsCountry"));
                            const QString route = HasCodeOfKind(QStringLiteral("IsRoute"));
                            // The chosen kinds are joined with or, so a location that is both a
                            // country and a route stays listed as long as one of the two is
                            // wanted.
                            QStringList kinds;
                            if (listed(QStringLiteral("@IncludeCountries")))
                                kinds << country;
                            if (listed(QStringLiteral("@IncludeRoutes")))
                                kinds << route;
                            // This kind covers the rest: locations whose codes carry neither flag,
                            // and those without a code.
                            if (listed(QStringLiteral("@IncludeOtherLocations")))
                                kinds << QStringLiteral("(not %1 and not %2)").arg(country, route);
                            // The parentheses keep the or inside this one condition; without them,
                            // a later alternative would override whatever stands before the and.
                            // With all three kinds refused there is nothing to join, and 1 = 0
                            // gives an empty list instead of broken SQL.
                            sql += kinds.isEmpty() ? QStringLiteral(" and 1 = 0") : QStringLiteral(" and (%1)").arg(kinds.join(QStringLiteral(" or ")));
                        }});

    // A null @LocID gives an empty list, since an SQL comparison with null matches no row.
    RegisterProcedure(QStringLiteral("dbo.spViewLocCodesForLoc"), {Int("@LocID").Opt()}, [](ProcContext& c) {
        // The country and route are worked out for each code separately, so codes of one location
        // can show different ones. The left joins keep a code that no country or route code
        // encloses, with nulls in those columns.
        c.Select(QStringLiteral("select lc.LocCodeID, lc.LocCode, lc.LocID, cl.LocID as CountryID, cl.Location as Country, "
                                "rl.LocID as RouteID, rl.Location as Route, lc.IsCountry, lc.IsRoute from dbo.LocationCode lc "
                                "left join dbo.LocationCode cc on cc.LocCodeID = %1 left join dbo.Location cl on cl.LocID = cc.LocID "
                                "left join dbo.LocationCode rc on rc.LocCodeID = %2 left join dbo.Location rl on rl.LocID = rc.LocID "
                                "where lc.LocID = ? order by lc.LocCode")
                     .arg(EnclosingCode(QStringLiteral("IsCountry"), QStringLiteral("lc.LocCode")),
                          EnclosingCode(QStringLiteral("IsRoute"), QStringLiteral("lc.LocCode"))),
                 {c.Arg(QStringLiteral("@LocID"))},
                 {IntColumn("CountryID"), TextColumn("Country"), IntColumn("RouteID"), TextColumn("Route")});
    });

    // There is one row per country code, so a country with two flagged codes appears twice. The
    // inner join drops a code whose location row is missing.
    RegisterSearchView({.Name = QStringLiteral("dbo.spViewLocationCountries"),
                        .Select = QStringLiteral("select l.Location as Country, lc.LocCode as CountryCode from dbo.LocationCode lc "
                                                 "join dbo.Location l on l.LocID = lc.LocID where lc.IsCountry = 1"),
                        .Columns = {{QStringLiteral("Country"), QStringLiteral("l.Location")},
                                    {QStringLiteral("CountryCode"), QStringLiteral("lc.LocCode")}},
                        .OrderBy = QStringLiteral("order by l.Location, lc.LocCode"),
                        .Types = {TextColumn("Country"), TextColumn("CountryCode")}});

    // Unlike the prefix searches in this file, this one needs the whole code to match: 2721 does
    // not find the country whose flagged code is 27.
    RegisterProcedure(QStringLiteral("dbo.spGetCountryDescriptionForCode"), {Text("@code", 10), Text("@description", 50).Output().Opt()},
                      [](ProcContext& c) {
                          // The blanks around the code are removed first because the comparison is
                          // exact. If two country codes are equal, the one with the lower
                          // LocCodeID supplies the name.
                          c.SetOutput(QStringLiteral("@description"),
                                      c.Scalar(QStringLiteral("select l.Location from dbo.LocationCode lc join dbo.Location l on "
                                                              "l.LocID = lc.LocID where lc.IsCountry = 1 and lc.LocCode = ? "
                                                              "order by lc.LocCodeID limit 1"),
                                               {c.ArgStr(QStringLiteral("@code")).trimmed()}));
                          // The return value is 0 whether or not a country was found, so a caller
                          // has to look at @description to tell.
                          c.SetReturnValue(0);
                      });

    // -1 (or null) inserts; the new or given ID comes back in @LocID.
    RegisterProcedure(QStringLiteral("dbo.spUpdateLocation"), {Int("@LocID").Output().Opt(), Text("@Location", 50)}, [](ProcContext& c) {
        constexpr int SaveLocationPermission = 21;
        // The check comes before both the insert and the update, so neither can run for a session
        // without the permission.
        RequireSessionViewPermission(c, SaveLocationPermission, QStringLiteral("You do not have permission to save locations."));
        const QVariant name = c.Arg(QStringLiteral("@Location"));
        if (!HasId(c, QStringLiteral("@LocID"))) {
            c.Exec(QStringLiteral("insert into dbo.Location (Location) values (?)"), {name});
            // The new ID is read directly after the insert, before another statement on the
            // session could replace it.
            c.SetOutput(QStringLiteral("@LocID"), c.GetSession().LastIdentity());
        } else if (c.Exec(QStringLiteral("update dbo.Location set Location = ? where LocID = ?"), {name, c.Arg(QStringLiteral("@LocID"))}) == 0) {
            // The update touched no row, so the given ID names no location. It is reported, and no
            // new row is created in its place.
            c.RaiseError(QStringLiteral("Location %1 does not exist.").arg(c.ArgInt(QStringLiteral("@LocID"))));
        }
        c.SetReturnValue(0);
    });

    // The paged search: rows @offset .. @offset + @limit - 1 of the matches.
    RegisterProcedure(QStringLiteral("dbo.spGetLocations"),
                      {Text("@SearchText", 100).Opt(QString()), Int("@SearchCol").Opt(0), Int("@offset").Opt(1), Int("@limit").Opt(40)},
                      [](ProcContext& c) {
                          // The text is used as a like pattern just as it arrives, so the caller
                          // supplies the wildcards: 'Cape%' finds the names that begin with Cape,
                          // 'Cape' only that name. A null text becomes % and matches any name or
                          // code.
                          const QString pattern = c.IsNull(QStringLiteral("@SearchText")) ? QStringLiteral("%")
                                                                                             : c.ArgStr(QStringLiteral("@SearchText"));
                          // An offset of 0 or less is read as 1, so the offset - 1 bound below
                          // never goes negative.
                          const int offset = std::max(1, c.ArgInt(QStringLiteral("@offset")));
                          // SQLite takes a negative limit as no limit at all; raising it to 0
                          // makes such a call return no rows instead of the whole table.
                          const int limit = std::max(0, c.ArgInt(QStringLiteral("@limit")));
                          // Column 1 searches the codes, any other number the names. Using exists
                          // instead of a join keeps a location with several matching codes to one
                          // row, which the paging counts on. Both forms hold exactly one
                          // placeholder, so the values below fit either.
                          const QString match = c.ArgInt(QStringLiteral("@SearchCol")) == 1
                                                    ? QStringLiteral("exists (select 1 from dbo.LocationCode k where k.LocID = l.LocID and k.LocCode like ?)")
                                                    : QStringLiteral("l.Location like ?");
                          // SQL offsets count from 0, hence the 1 taken off: offset 41 with limit
                          // 40 skips 40 rows and returns the 41st to the 80th. Sorting by LocID
                          // after the name fixes the order of equal names, so a row does not move
                          // between pages.
                          c.Select(QStringLiteral("select l.LocID as id, l.Location as name, p.Location as parent from dbo.Location l "
                                                  "left join dbo.Location p on p.LocID = l.ParentLocID where %1 "
                                                  "order by l.Location, l.LocID limit ? offset ?")
                                       .arg(match),
                                   {pattern, limit, offset - 1}, {IntColumn("id"), TextColumn("name"), TextColumn("parent")});
                      });
}

// A code's row with its enclosing country code (cc, cl) and route code (rc, rl). The two markers
// are filled by LocationCodeSelect, and the text stops before any where clause so that the caller
// can add its own.
const QString LocationCodeRow = QStringLiteral(
    "select lc.LocCodeID, lc.LocCode, lc.LocID, cc.LocCodeID as CountryLocCodeID, cc.LocCode as CountryLocCode, "
    "cc.LocID as CountryLocID, cl.Location as Country, rc.LocCodeID as RouteLocCodeID, rc.LocCode as RouteLocCode, "
    "rc.LocID as RouteLocID, rl.Location as Route, lc.IsCountry, lc.IsRoute from dbo.LocationCode lc "
    "left join dbo.LocationCode cc on cc.LocCodeID = %1 left join dbo.Location cl on cl.LocID = cc.LocID "
    "left join dbo.LocationCode rc on rc.LocCodeID = %2 left join dbo.Location rl on rl.LocID = rc.LocID");

QString LocationCodeSelect()
{
    // Both subqueries look at lc.LocCode, the code of the row being read. arg returns a new
    // string, so the shared template keeps its markers for the next call.
    return LocationCodeRow.arg(EnclosingCode(QStringLiteral("IsCountry"), QStringLiteral("lc.LocCode")),
                               EnclosingCode(QStringLiteral("IsRoute"), QStringLiteral("lc.LocCode")));
}

// Types for the columns that come from the left joins and are null when no country or route code
// encloses the code. The names must stay equal to the aliases in LocationCodeRow.
const ColumnTypes LocationCodeTypes = {IntColumn("CountryLocCodeID"), TextColumn("CountryLocCode"), IntColumn("CountryLocID"),
                                       TextColumn("Country"), IntColumn("RouteLocCodeID"), TextColumn("RouteLocCode"),
                                       IntColumn("RouteLocID"), TextColumn("Route")};

void RegisterLocationCodeProcedures()
{
    RegisterProcedure(QStringLiteral("dbo.spGetLocationCode"), {Int("@LocCodeID")}, [](ProcContext& c) {
        // The where clause starts with a blank because the select text ends without one.
        c.Select(LocationCodeSelect() + QStringLiteral(" where lc.LocCodeID = ?"), {c.Arg(QStringLiteral("@LocCodeID"))}, LocationCodeTypes);
    });

    // The left join keeps a code whose location is missing, so it can still be found here, whereas
    // spViewLocationCountries drops it.
    RegisterSearchView({.Name = QStringLiteral("dbo.spViewLocationCodes"),
                        .Select = QStringLiteral("select lc.LocCodeID, lc.LocCode, lc.LocID, l.Location, lc.IsCountry, lc.IsRoute "
                                                 "from dbo.LocationCode lc left join dbo.Location l on l.LocID = lc.LocID where 1 = 1"),
                        .Columns = {{QStringLiteral("LocCode"), QStringLiteral("lc.LocCode")},
                                    {QStringLiteral("Location"), QStringLiteral("l.Location")}},
                        .OrderBy = QStringLiteral("order by lc.LocCode"),
                        .Types = {TextColumn("Location")}});

    // Despite its name, @LocID is the group's own ID and is compared with LocGroupID. The rows
    // returned are the locations belonging to that group under the given group type.
    RegisterProcedure(QStringLiteral("dbo.spViewLocationsForLocGroup"), {Int("@LocID"), Int("@GroupTypeID")}, [](ProcContext& c) {
        c.Select(QStringLiteral("select l.LocID, l.Location from dbo.LocationGroup g join dbo.Location l on l.LocID = g.LocID "
                                "where g.LocGroupID = ? and g.GroupTypeID = ? order by l.Location, l.LocID"),
                 {c.Arg(QStringLiteral("@LocID")), c.Arg(QStringLiteral("@GroupTypeID"))});
    });

    RegisterProcedure(QStringLiteral("dbo.spGetLocationInfoForNumber"), {Text("@number", 50)}, [](ProcContext& c) {
        // This is the search of EnclosingCode without the flag, and with the number bound as a
        // value instead of pasted in. With codes 27 and 2721 stored, the number 27215 begins with
        // both and gets 2721. A leading blank would defeat the match, so the number is trimmed
        // before it is bound.
        const QString best = QStringLiteral("(select k.LocCodeID from dbo.LocationCode k where ? like k.LocCode || '%' "
                                            "order by length(k.LocCode) desc, k.LocCodeID limit 1)");
        // The only placeholder is the one inside the subquery put in for %3, so one value is
        // enough. If no code fits, the subquery is null and the result is empty. The country and
        // route are those of the code found, while the parent comes from the location's own
        // ParentLocID and has nothing to do with the codes.
        c.Select(QStringLiteral("select lc.LocCodeID, lc.LocCode, lc.LocID, l.Location, p.LocID as parentLocId, "
                                "p.Location as ParentLocation, cc.LocID as CountryLocID, cl.Location as Country, "
                                "rc.LocID as RouteLocID, rl.Location as Route, lc.IsCountry, lc.IsRoute from dbo.LocationCode lc "
                                "join dbo.Location l on l.LocID = lc.LocID left join dbo.Location p on p.LocID = l.ParentLocID "
                                "left join dbo.LocationCode cc on cc.LocCodeID = %1 left join dbo.Location cl on cl.LocID = cc.LocID "
                                "left join dbo.LocationCode rc on rc.LocCodeID = %2 left join dbo.Location rl on rl.LocID = rc.LocID "
                                "where lc.LocCodeID = %3")
                     .arg(EnclosingCode(QStringLiteral("IsCountry"), QStringLiteral("lc.LocCode")),
                          EnclosingCode(QStringLiteral("IsRoute"), QStringLiteral("lc.LocCode")), best),
                 {c.ArgStr(QStringLiteral("@number")).trimmed()},
                 {IntColumn("parentLocId"), TextColumn("ParentLocation"), IntColumn("CountryLocID"), TextColumn("Country"),
                  IntColumn("RouteLocID"), TextColumn("Route")});
    });

    // The flags default to false and the update writes all four columns, so a call that leaves
    // them out clears them on an existing code. Country and route are worked out when queried, so
    // a changed flag shows at once in the rows of the longer codes beginning with this one.
    RegisterProcedure(QStringLiteral("dbo.spUpdateLocationCode"),
                      {Int("@LocCodeID").Output().Opt(), Text("@LocCode", 20), Int("@LocID"), Bit("@IsCountry").Opt(false),
                       Bit("@IsRoute").Opt(false)},
                      [](ProcContext& c) {
                          // No window saves a code; the location records' one window is the location form's.
                          constexpr int SaveLocationPermission = 21;
                          RequireSessionViewPermission(c, SaveLocationPermission, QStringLiteral("You do not have permission to save locations."));
                          // The order is that of the columns in both statements below; the update
                          // adds the ID as a fifth value for its where clause.
                          const QVariantList values{c.Arg(QStringLiteral("@LocCode")), c.Arg(QStringLiteral("@LocID")),
                                                    c.ArgBool(QStringLiteral("@IsCountry")), c.ArgBool(QStringLiteral("@IsRoute"))};
                          if (!HasId(c, QStringLiteral("@LocCodeID"))) {
                              c.Exec(QStringLiteral("insert into dbo.LocationCode (LocCode, LocID, IsCountry, IsRoute) values (?, ?, ?, ?)"),
                                     values);
                              // Only an insert has to set the output, and it reads the identity
                              // before running anything else.
                              c.SetOutput(QStringLiteral("@LocCodeID"), c.GetSession().LastIdentity());
                          } else if (c.Exec(QStringLiteral("update dbo.LocationCode set LocCode = ?, LocID = ?, IsCountry = ?, IsRoute = ? "
                                                           "where LocCodeID = ?"),
                                            QVariantList(values) << c.Arg(QStringLiteral("@LocCodeID"))) == 0) {
                              // Reached when the update matched no row, so a save to an unknown ID
                              // does not pass for a success.
                              c.RaiseError(QStringLiteral("Location code %1 does not exist.").arg(c.ArgInt(QStringLiteral("@LocCodeID"))));
                          }
                          c.SetReturnValue(0);
                      });

    RegisterProcedure(QStringLiteral("dbo.spGetLocationGroupType"), {Int("@ID")}, [](ProcContext& c) {
        c.Select(QStringLiteral("select ID, Description from dbo.LocationGroupType where ID = ?"), {c.Arg(QStringLiteral("@ID"))});
    });

    // The query reads a single table without an alias, so each column name stands for itself in
    // the SQL.
    RegisterSearchView({.Name = QStringLiteral("dbo.spViewLocationGroupType"),
                        .Select = QStringLiteral("select ID, Description from dbo.LocationGroupType where 1 = 1"),
                        .Columns = {{QStringLiteral("ID"), QStringLiteral("ID")}, {QStringLiteral("Description"), QStringLiteral("Description")}},
                        .OrderBy = QStringLiteral("order by Description")});
}

} // namespace

void RegisterRatingLocationsProcedures()
{
    // The two calls register different procedure names and share only the SQL helpers above.
    RegisterLocationProcedures();
    RegisterLocationCodeProcedures();
}
