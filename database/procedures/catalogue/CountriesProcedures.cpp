// Procedures of the countries. The row is written back by the client's
// generic save, so the get procedure returns the table's own columns; the
// list gives the key as ID, first.
#include "CountriesDatabase.h"
#include "dbengine/ProcToolkit.h"

using namespace dbengine;
using namespace dbengine::proc;

void RegisterCountriesProcedures()
{
    // The parameter is named @id although the column is countryID, so callers and the c.Arg lookup
    // must both use @id.
    RegisterProcedure(QStringLiteral("dbo.spGetCountry"), {Int("@id")}, [](ProcContext& c) {
        c.Select(QStringLiteral("select countryID, description, currencyCode, currencyDesc, vatPercent, "
                                "mainComparativeTelecomSupplier, mainCellularTelecomSupplier from dbo.Country where countryID = ?"),
                 {c.Arg(QStringLiteral("@id"))});
    });

    // ID is a select alias of countryID, which a where clause can't use, so Columns maps both ID
    // and countryID to the real column and either name reaches the same key. The two supplier
    // columns are returned but have no entry in Columns. Types declares ID as an integer; it is
    // the one result name here that isn't a column of dbo.Country. Renaming the alias means
    // changing the select, Columns and Types together.
    RegisterSearchView({.Name = QStringLiteral("dbo.spViewCountries"),
                        .Select = QStringLiteral("select countryID as ID, description, currencyCode, currencyDesc, vatPercent, "
                                                 "mainComparativeTelecomSupplier, mainCellularTelecomSupplier from dbo.Country "
                                                 "where 1 = 1"),
                        .Columns = {{QStringLiteral("ID"), QStringLiteral("countryID")},
                                    {QStringLiteral("countryID"), QStringLiteral("countryID")},
                                    {QStringLiteral("description"), QStringLiteral("description")},
                                    {QStringLiteral("currencyCode"), QStringLiteral("currencyCode")},
                                    {QStringLiteral("currencyDesc"), QStringLiteral("currencyDesc")},
                                    {QStringLiteral("vatPercent"), QStringLiteral("vatPercent")}},
                        .OrderBy = QStringLiteral("order by description"),
                        .Types = {IntColumn("ID")}});
}
