// Procedures of the customer statuses: get one status and list them.
#include "CustStatusesDatabase.h"
#include "dbengine/ProcToolkit.h"

using namespace dbengine;
using namespace dbengine::proc;

namespace {
// Yields 1 for any stored message, an empty text included, and 0 only for null. The view below
// uses the same expression as its output column and as its search column, so a filter on
// HasPopupMessage tests exactly what the list shows.
const QString StatusCustHasPopupSql = QStringLiteral("case when OrvoPopupMessage is null then 0 else 1 end");
} // namespace

void RegisterCustStatusesProcedures()
{
    // An unknown or null ID matches no row, so the caller gets an empty result and no error.
    RegisterProcedure(QStringLiteral("dbo.spGetStatusCust"), {Int("@StatusCustID")}, [](ProcContext& c) {
        c.Select(QStringLiteral("select statusCustID, description, OrvoPopupMessage from dbo.StatusCust where statusCustID = ?"),
                 {c.Arg(QStringLiteral("@StatusCustID"))});
    });

    // The Columns pairs map the name a caller searches by to the SQL expression behind it;
    // HasPopupMessage is computed, so it maps to the whole case expression and not to a table
    // column.
    RegisterSearchView({.Name = QStringLiteral("dbo.spViewStatusCusts"),
                        .Select = QStringLiteral("select statusCustID as StatusCustID, description as Description, %1 as HasPopupMessage "
                                                 "from dbo.StatusCust where 1 = 1")
                                      .arg(StatusCustHasPopupSql),
                        .Columns = {{QStringLiteral("StatusCustID"), QStringLiteral("statusCustID")},
                                    {QStringLiteral("Description"), QStringLiteral("description")},
                                    {QStringLiteral("HasPopupMessage"), StatusCustHasPopupSql}},
                        .OrderBy = QStringLiteral("order by description"),
                        .Types = {BitColumn("HasPopupMessage")}});
}
