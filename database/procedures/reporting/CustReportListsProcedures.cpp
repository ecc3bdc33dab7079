// The lists of the local customer report console and the report printer:
// the customer report options (how a document is delivered) and the report
// types a customer or a customer group gets. A type linked to no service is
// an account's document (invoice, statement) and every customer gets it; a
// type linked to services goes to customers with a contract on one of them.
#include "ReportingDatabase.h"
#include "dbengine/EngineApi.h"
#include "dbengine/ProcToolkit.h"

using namespace dbengine;
using namespace dbengine::proc;

namespace {

QString ReportTypesOf(const QString& CustomersSql)
{
    return QStringLiteral("select t.CustReportTypeID, t.Description from dbo.CustReportType t "
                          "where not exists (select 1 from dbo.CustReportService l where l.CustReportTypeID = t.CustReportTypeID) "
                          "or exists (select 1 from dbo.CustReportService l join dbo.Contract k on k.OutServiceID = l.OUTServiceID "
                          "where l.CustReportTypeID = t.CustReportTypeID and k.CustID in (")
           + CustomersSql + QStringLiteral(")) order by t.CustReportTypeID");
}

} // namespace

void RegisterCustReportListsProcedures()
{
    dbengine::RegisterSchemaScript(QStringLiteral("reporting"), QStringLiteral("report_options"), QStringLiteral(R"(
        CREATE TABLE CustReportOption (CustReportOptionID INTEGER PRIMARY KEY, Description NVARCHAR(50) NOT NULL);
    )"));
    // Fax (2) is no longer offered.
    dbengine::RegisterSeedScript(QStringLiteral("reporting"), QStringLiteral("report_options"), QStringLiteral(R"(
        INSERT OR IGNORE INTO dbo.CustReportOption (CustReportOptionID, Description) VALUES
            (1, N'Email TXT'), (3, N'Printer'), (4, N'Email PDF'), (5, N'Screen'), (6, N'Email CSV'),
            (7, N'Email XLSX Report'), (8, N'Email XLSX Data');
    )"));

    RegisterProcedure(QStringLiteral("dbo.spGetCustReportOptions"), {}, [](ProcContext& c) {
        c.Select(QStringLiteral("select CustReportOptionID, Description from dbo.CustReportOption order by CustReportOptionID"), {},
                 {TextColumn("Description")});
    });
    RegisterProcedure(QStringLiteral("dbo.spGetCustReportTypesForCust"), {Int("@CustID")}, [](ProcContext& c) {
        c.Select(ReportTypesOf(QStringLiteral("?")), {c.Arg(QStringLiteral("@CustID"))}, {TextColumn("Description")});
    });
    RegisterProcedure(QStringLiteral("dbo.spGetCustReportTypesForCustGroup"), {Int("@CustGroupID")}, [](ProcContext& c) {
        c.Select(ReportTypesOf(QStringLiteral("select CustID from dbo.CustCustGroup where CustGroupID = ?")),
                 {c.Arg(QStringLiteral("@CustGroupID"))}, {TextColumn("Description")});
    });
}
