// The report types of an outbound service: every type with its tick, the
// ticked ones alone, and the tick of one pair.
#include "ReportingDatabase.h"
#include "dbengine/ProcToolkit.h"
#include "database/procedures/catalogue/ServicesDatabase.h"

using namespace dbengine;
using namespace dbengine::proc;

void RegisterReportingProcedures()
{
    RegisterProcedure(QStringLiteral("dbo.spGetReportsForOUTService"), {Int("@OUTServiceID")}, [](ProcContext& c) {
        // The service is tested in the join condition, not in a where clause: a report type
        // without a link to it stays in the list with Selected 0, where a where clause would drop
        // it. The ID is bound twice, first for the OUTServiceID column and then for the join.
        c.Select(QStringLiteral("select t.Description, case when l.CustReportTypeID is null then 0 else 1 end as Selected, "
                                "t.CustReportTypeID, ? as OUTServiceID from dbo.CustReportType t left join dbo.CustReportService l "
                                "on l.CustReportTypeID = t.CustReportTypeID and l.OUTServiceID = ? order by t.Description"),
                 {c.Arg(QStringLiteral("@OUTServiceID")), c.Arg(QStringLiteral("@OUTServiceID"))},
                 {IntColumn("Selected"), IntColumn("OUTServiceID")});
    });

    RegisterProcedure(QStringLiteral("dbo.spViewReportTypesForOutService"), {Int("@outServiceId")}, [](ProcContext& c) {
        // The inner join is what limits this list to the ticked types; a service with none gives
        // an empty result.
        c.Select(QStringLiteral("select t.Description, t.CustReportTypeID from dbo.CustReportType t join dbo.CustReportService l "
                                "on l.CustReportTypeID = t.CustReportTypeID where l.OUTServiceID = ? order by t.Description"),
                 {c.Arg(QStringLiteral("@outServiceId"))});
    });

    RegisterProcedure(QStringLiteral("dbo.spUpdateCustReportService"), {Int("@ReportID"), Int("@OUTServiceID"), Bit("@Selected")},
                      [](ProcContext& c) {
                          // Saved with the service form's other lists.
                          RequireSaveServiceRight(c);
                          // Both statements below take their marks in this order, report type
                          // first and then service, so the one list serves either.
                          const QVariantList key = {c.Arg(QStringLiteral("@ReportID")), c.Arg(QStringLiteral("@OUTServiceID"))};
                          // Repeating a choice is not an error: insert or ignore passes over a
                          // pair that the table's key already holds, and deleting an absent pair
                          // affects no rows.
                          if (c.ArgBool(QStringLiteral("@Selected")))
                              c.Exec(QStringLiteral("insert or ignore into dbo.CustReportService (CustReportTypeID, OUTServiceID) "
                                                    "values (?, ?)"),
                                     key);
                          else
                              c.Exec(QStringLiteral("delete from dbo.CustReportService where CustReportTypeID = ? and OUTServiceID = ?"),
                                     key);
                      });
}
