// Procedures of the technician management console: a customer's technician
// log (newest first, archived entries on request) and bandwidth records,
// and the HTML page of one entry of each.
#include "TasksDatabase.h"
#include "dbengine/ProcToolkit.h"

using namespace dbengine;
using namespace dbengine::proc;

// Registers four read-only procedures in two pairs: a list by customer, whose rows carry an id,
// and a lookup that takes such an id and returns that row's page. The lists leave out HistoryLog
// and BandWidth, so a page is read one entry at a time.
void RegisterTechnicianConsoleProcedures()
{
    RegisterProcedure(QStringLiteral("dbo.spViewTechnicianManagementConsoleForCust"),
                      {Int("@custID"), Bit("@IncludeArchived").Opt(false)}, [](ProcContext& c) {
                          // The placeholders are filled by position, so the argument list must
                          // keep this order. With the flag at 1 the bracket holds for every row;
                          // at 0, also the default, only rows with Archived = 0 pass. Entries
                          // sharing a LogDate fall back to the higher id first.
                          c.Select(QStringLiteral("select id, LogDate, JobRef, BriefSummary from dbo.TechnicianLog "
                                                  "where custID = ? and (? = 1 or Archived = 0) order by LogDate desc, id desc"),
                                   {c.Arg(QStringLiteral("@custID")), c.ArgBool(QStringLiteral("@IncludeArchived")) ? 1 : 0});
                      });

    RegisterProcedure(QStringLiteral("dbo.spGetTechnicianManagementConsoleHtmlForCust"), {Int("@TMCId")}, [](ProcContext& c) {
        c.Select(QStringLiteral("select HistoryLog from dbo.TechnicianLog where id = ?"), {c.Arg(QStringLiteral("@TMCId"))});
    });

    RegisterProcedure(QStringLiteral("dbo.spViewCustBandwidthForTechnicianManagementConsole"), {Int("@custID")}, [](ProcContext& c) {
        // The id breaks ties between records of the same Date, keeping the order stable.
        c.Select(QStringLiteral("select id, Network, Date from dbo.CustBandwidth where custID = ? order by Date desc, id desc"),
                 {c.Arg(QStringLiteral("@custID"))});
    });

    RegisterProcedure(QStringLiteral("dbo.spGetCustBandwidthHTMLItem"), {Int("@id")}, [](ProcContext& c) {
        // An id that matches no record gives an empty result, not an error.
        c.Select(QStringLiteral("select BandWidth from dbo.CustBandwidth where id = ?"), {c.Arg(QStringLiteral("@id"))});
    });
}
