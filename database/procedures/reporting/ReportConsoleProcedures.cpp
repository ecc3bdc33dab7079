// The reporting web service's catalogue as the database describes it (the
// reports it renders, their formats and which format serves which report),
// the lists the billing-report console offers for a customer, the service's
// base URL, and the check the service makes before it renders a customer's
// document.
#include "ReportingDatabase.h"
#include "dbengine/ProcToolkit.h"
#include "database/procedures/shell/ShellDatabase.h"
#include "platform/rtl/DateTime.h"
#include <mutex>

using namespace dbengine;
using namespace dbengine::proc;

namespace {

std::mutex& UrlLock()
{
    static std::mutex m;
    return m;
}

QString& EmbeddedUrl()
{
    static QString url;
    return url;
}

} // namespace

void SetEmbeddedReportingMainURL(const QString& AURL)
{
    std::lock_guard<std::mutex> g(UrlLock());
    EmbeddedUrl() = AURL;
}

void RegisterReportConsoleProcedures()
{
    dbengine::RegisterSchemaScript(QStringLiteral("reporting"), QStringLiteral("report_console"), QStringLiteral(R"(
        CREATE TABLE ReportFormat (FormatId INTEGER PRIMARY KEY, Format NVARCHAR(20) NOT NULL,
            mimeContentType NVARCHAR(100) NOT NULL);
        CREATE TABLE ReportValidFormat (ReportId INT NOT NULL, FormatId INT NOT NULL, PRIMARY KEY (ReportId, FormatId));
        CREATE TABLE ReportingServiceReport (ReportId INTEGER PRIMARY KEY, Description NVARCHAR(100) NOT NULL);
    )"));
    // The formats double as the documents' file extensions; only format 1 prints.
    dbengine::RegisterSeedScript(QStringLiteral("reporting"), QStringLiteral("report_console"), QStringLiteral(R"(
        INSERT INTO dbo.ReportFormat (FormatId, Format, mimeContentType) VALUES
            (1, 'pdf', 'application/pdf'), (2, 'txt', 'text/plain'), (3, 'csv', 'text/csv'),
            (4, 'xlsx', 'application/vnd.openxmlformats-officedocument.spreadsheetml.sheet');
        INSERT INTO dbo.ReportValidFormat (ReportId, FormatId) VALUES
            (1, 1), (1, 2), (1, 4), (2, 1), (2, 2), (2, 3), (2, 4), (3, 1), (5, 1), (5, 3), (5, 4),
            (8, 1), (9, 1), (9, 4), (10, 1), (10, 3);
        INSERT INTO dbo.ReportingServiceReport (ReportId, Description) VALUES
            (1, 'Invoice'), (2, 'Itemised Bill'), (3, 'Statement'), (5, 'Route Usage Summary'),
            (8, 'Savings Analysis'), (9, 'Billing Analysis'), (10, 'Top Numbers');
    )"));

    // The reports the service renders (by customer report type ID): those with
    // at least one format. No
    // itemised-calls summary type is kept here, so the flag filters nothing.
    RegisterProcedure(QStringLiteral("dbo.spViewCustReportsForREST"), {Bit("@ExcludeItemisedCallsSummary").Opt(true)},
                      [](ProcContext& c) {
                          c.Select(QStringLiteral("select t.ReportId as id, t.Description from dbo.ReportingServiceReport t "
                                                  "where exists (select 1 from dbo.ReportValidFormat v where v.ReportId = "
                                                  "t.ReportId) order by t.ReportId"),
                                   {}, {IntColumn("id")});
                      });

    RegisterProcedure(QStringLiteral("dbo.spViewReportFormats"), {}, [](ProcContext& c) {
        c.Select(QStringLiteral("select FormatId, Format, mimeContentType from dbo.ReportFormat order by FormatId"));
    });

    RegisterProcedure(QStringLiteral("dbo.spReportValidFormats"), {}, [](ProcContext& c) {
        c.Select(QStringLiteral("select ReportId, FormatId from dbo.ReportValidFormat order by ReportId, FormatId"));
    });

    // The outbound services the customer has contracts on.
    RegisterProcedure(QStringLiteral("dbo.spViewServicesForCust"), {Int("@custID")}, [](ProcContext& c) {
        c.Select(QStringLiteral("select distinct s.ServiceID as ServiceId, s.Description from dbo.Contract k "
                                "join dbo.Service s on s.ServiceID = k.OutServiceID where k.CustID = @custID "
                                "order by s.Description, s.ServiceID"),
                 {}, {IntColumn("ServiceId"), TextColumn("Description")});
    });

    RegisterProcedure(QStringLiteral("dbo.spViewAccountCodesForReports"), {}, [](ProcContext& c) {
        c.Select(QStringLiteral("select accID as AccID, shortDesc as ShortDesc, description as Description from dbo.AccountCode "
                                "order by billingDate desc, accID desc"),
                 {}, {IntColumn("AccID"), TextColumn("ShortDesc"), TextColumn("Description")});
    });

    // Tax invoices and credit notes of the customer, newest billing month first; a null month: all.
    RegisterProcedure(QStringLiteral("dbo.spViewCustInvoicesForAccId"), {Int("@custID"), Int("@accID").Opt()}, [](ProcContext& c) {
        QString sql = QStringLiteral("select b.BillID as BillId, b.InvNo, b.ServiceID as ServiceId, s.Description as Service, "
                                     "b.AccID, t.Description as Legend, a.description as AccountCode from dbo.Bill b "
                                     "left join dbo.Service s on s.ServiceID = b.ServiceID "
                                     "left join dbo.BillType t on t.BillTypeID = b.BillTypeID "
                                     "left join dbo.AccountCode a on a.accID = b.AccID "
                                     "where b.CustID = ? and b.BillTypeID in (2, 4)");
        QVariantList values{c.Arg(QStringLiteral("@custID"))};
        if (HasId(c, QStringLiteral("@accID"))) {
            sql += QStringLiteral(" and b.AccID = ?");
            values << c.Arg(QStringLiteral("@accID"));
        }
        sql += QStringLiteral(" order by a.billingDate desc, b.AccID desc, b.BillID desc");
        c.Select(sql, values,
                 {IntColumn("BillId"), TextColumn("InvNo"), IntColumn("ServiceId"), TextColumn("Service"), IntColumn("AccID"),
                  TextColumn("Legend"), TextColumn("AccountCode")});
    });

    // Billing months newest first: billed ones only (a bill of the customer
    // in them) and, when asked, those of the last 24 months.
    RegisterProcedure(QStringLiteral("dbo.spGetAccountCodesForReportsEx"),
                      {Int("@CustID"), Bit("@last24Only").Opt(true), Bit("@billedOnly").Opt(true)}, [](ProcContext& c) {
                          QString sql = QStringLiteral("select a.accID, a.description from dbo.AccountCode a where 1 = 1");
                          QVariantList values;
                          if (c.ArgBool(QStringLiteral("@billedOnly"))) {
                              sql += QStringLiteral(" and exists (select 1 from dbo.Bill b where b.AccID = a.accID and b.CustID = ?)");
                              values << c.Arg(QStringLiteral("@CustID"));
                          }
                          if (c.ArgBool(QStringLiteral("@last24Only"))) {
                              sql += QStringLiteral(" and a.billingDate >= ?");
                              values << QVariant::fromValue(rtl::IncMonth(ServerNow(), -24));
                          }
                          sql += QStringLiteral(" order by a.billingDate desc, a.accID desc");
                          c.Select(sql, values, {IntColumn("accID"), TextColumn("description")});
                      });

    // The customer's company details the billing e-mail quotes.
    RegisterProcedure(QStringLiteral("dbo.spGetReportInfoForCust"), {Int("@custID")}, [](ProcContext& c) {
        c.Select(QStringLiteral("select co.EnquiriesEmailAddr, co.DisplayAs as CompanyDisplayAs, "
                                "coalesce(nullif(o.telNo, ''), co.TelephoneNumber) as CompanyTelephoneNumber from dbo.Customer cu "
                                "left join dbo.company co on co.companyID = cu.CompanyID "
                                "left join dbo.office o on o.officeID = cu.OfficeID where cu.CustID = @custID"),
                 {}, {TextColumn("EnquiriesEmailAddr"), TextColumn("CompanyDisplayAs"), TextColumn("CompanyTelephoneNumber")});
    });

    // Whether the person may see the customer's documents: the rule the
    // customer lists apply (all rights, the customer granted, or an owner
    // the person may see). An unknown customer is seen by nobody.
    RegisterProcedure(QStringLiteral("dbo.spReportingCanViewCustomer"), {Int("@ContactID"), Int("@CustID")}, [](ProcContext& c) {
        const QVariant contact = c.Arg(QStringLiteral("@ContactID"));
        c.Select(QStringLiteral("select case when exists (select 1 from dbo.Customer cu where cu.CustID = ? and %1) then 1 else 0 end "
                                "as CanView")
                     .arg(ShellViewableCustomerCondition(QStringLiteral("cu.CustID"), QStringLiteral("?"))),
                 {c.Arg(QStringLiteral("@CustID")), contact, contact, contact, contact}, {IntColumn("CanView")});
    });

    // The installation's own service when one runs in the program, else the setting.
    RegisterTableFunction(QStringLiteral("dbo.fnGetReportingMainURL"), [](ProcContext& c, const QVariantList&) {
        QString url;
        {
            std::lock_guard<std::mutex> g(UrlLock());
            url = EmbeddedUrl();
        }
        if (!url.isEmpty())
            c.Select(QStringLiteral("select ? as ReportingMainURL"), {url}, {TextColumn("ReportingMainURL")});
        else
            c.Select(QStringLiteral("select (select Value from dbo.Defaults where description = 'ReportingMainURL') as "
                                    "ReportingMainURL"),
                     {}, {TextColumn("ReportingMainURL")});
    });
}
