/*
 * Turns a service request into the bytes of one document. Render first checks the report type and
 * the format against tables, then Prepare reads the query values and builds the matching request
 * for the report printer, which hands back the report. That report is loaded, named, printed to a
 * file in a temporary folder and read back into the result. Refusals come back as a result with an
 * error text, an empty report as the default result, and later failures as exceptions. The report
 * is reached by a plain pointer, so the printer has to live until the work is done.
 */
#include "un_ReportRenderer.h"
#include "un_OrvoReportPrinter.h"
#include "custbills/bills/dm_Bills.h"
#include "billing_documents/invoice/rpt_Invoice.h"
#include "billing_documents/statement/rpt_Statement.h"
#include "catalogue/services/un_IOrvoService.h"
#include "core/domain/un_Exceptions.h"
#include "customers/record/un_Customers.h"
#include "reporting/base/un_CustReportTypes.h"
#include "reporting/bases/un_ReportLook.h"
#include "reports/usage/rpt_CountryUsage.h"
#include "reports/usage/rpt_SavingsAnalysis.h"
#include "reports/usage/rpt_TopCalls.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryDir>

namespace reportrenderer {

// One row per format. Code is matched with the request's FormatCode, while ReportOptionID is what
// the printer requests carry. The texts are Latin-1 literals and are converted to QString where
// they are used.
struct TFormat {
    int Code;
    int ReportOptionID;
    const char* Name;
    const char* Extension;
    const char* ContentType;
};

// The formats of the service, each as the e-mail option that writes it.
const TFormat* FormatOf(int Code)
{
    // Static, because callers keep a pointer into the table after the function has returned.
    static const TFormat formats[] = {
        {1, ReportOption::EmailPDF, "PDF", ".pdf", "application/pdf"},
        {2, ReportOption::EmailTXT, "TXT", ".txt", "text/plain"},
        {3, ReportOption::EmailCSV, "CSV", ".csv", "text/csv"},
        {4, ReportOption::EmailXLSXReport, "XLSX", ".xlsx", "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet"},
    };
    for (const TFormat& f : formats)
        if (f.Code == Code)
            return &f;
    return nullptr;
}

// The types the service makes: those the table names for it.
const TCustReportTypeRow* KindOf(int ReportTypeID)
{
    // A row without a ServiceName counts as unknown, so Render can build its messages from that
    // name without a null check.
    const TCustReportTypeRow* row = FindCustReportType(ReportTypeID);
    return row && row->ServiceName ? row : nullptr;
}

// Body, FileName and ContentType stay empty in a refusal; only the status and the reason are set.
TReportRenderResult Refused(const QString& Text)
{
    TReportRenderResult r;
    r.Status = 500;
    r.Error = Text;
    return r;
}

// Typed access to the query values. It holds a reference to the request's map, so it must not
// outlive the request.
class TValues {
public:
    explicit TValues(const QMap<QString, QString>& Query) : FQuery(Query) {}
    int Int(const char* Name) const
    {
        bool ok = false;
        // A missing key yields an empty string, which toInt rejects, so absent and malformed
        // numbers both end in the exception below.
        const int v = FQuery.value(QString::fromLatin1(Name)).toInt(&ok);
        if (!ok)
            throw EOrvoException(QStringLiteral("The request has no valid \"%1\".").arg(QString::fromLatin1(Name)));
        return v;
    }
    // Only "true" in any letter case counts: "TRUE" is true, while "1", "yes" and a missing value
    // are false.
    bool Flag(const char* Name) const { return FQuery.value(QString::fromLatin1(Name)).compare(QLatin1String("true"), Qt::CaseInsensitive) == 0; }
    QString Text(const char* Name) const { return FQuery.value(QString::fromLatin1(Name)); }

private:
    const QMap<QString, QString>& FQuery;
};

IOrvoServicePtr LoadService(int ServiceID)
{
    auto s = rptlook::NewObject<IOrvoService>();
    s->Load(ServiceID);
    return s;
}

// Queues the request's document on the printer; the report it made.
TrptBasic* Prepare(TOrvoReportPrinter& Printer, const TReportRenderRequest& Request, int Option)
{
    // Numbers are read as each case needs them, so a bad value is raised from inside the case and
    // Render turns it into a refusal.
    const TValues v(Request.Query);
    switch (CustReportTypeOf(Request.ReportTypeID)) {
    case TCustReportType::Invoice: {
        auto bill = rptlook::NewObject<IOrvoBill>();
        bill->Load(v.Int("BillId"));
        TInvoiceRequest r;
        r.ReportOptionID = Option;
        r.BillID = bill->GetID();
        r.InvoiceNo = bill->GetInvNo();
        return Printer.PrepareInvoice(r);
    }
    case TCustReportType::ItemisedBill: {
        TItemisedBillRequest r;
        r.ReportOptionID = Option;
        r.CustID = Request.CustID;
        r.ServiceID = v.Int("ServiceId");
        r.AccountCodeID = v.Int("AccId");
        // Loaded for two values the request does not carry: the description and the service group.
        const auto service = LoadService(r.ServiceID);
        r.ServiceDesc = service->GetDescription();
        r.ServiceGroupID = service->GetGroupID();
        auto customer = rptlook::NewObject<IOrvoCustomer>();
        customer->Load(Request.CustID);
        r.AcctTypeID = customer->GetAccountTypeID();
        // The console has no choice for it and the layouts keep the column: fill it.
        r.PrintCallDestination = true;
        r.Summary = v.Flag("summary");
        r.Comparative = v.Flag("comparative");
        // Upper-cased first, so "lineno" sets GroupedByLineNo and "Extension" sets Extension. Any
        // other text, or none, leaves both false.
        const QString groupedBy = v.Text("groupedBy").toUpper();
        r.GroupedByLineNo = groupedBy == QLatin1String("LINENO");
        r.Extension = groupedBy == QLatin1String("EXTENSION");
        return Printer.PrepareItemisedBill(r);
    }
    case TCustReportType::Statement: {
        TStatementRequest r;
        r.ReportOptionID = Option;
        r.CustID = Request.CustID;
        // The service has no choice for the slip: the company's setting decides, as on the console.
        r.DoExcludeBankDepositSlip = CompanySuppressesDepositSlip(Request.CustID);
        return Printer.PrepareStatement(r);
    }
    case TCustReportType::RouteUsageSummary: {
        TRouteUsageSummaryRequest r;
        r.ReportOptionID = Option;
        r.CustID = Request.CustID;
        r.OUTserviceID = v.Int("ServiceId");
        r.AccountCodeID = v.Int("AccId");
        r.ServiceDesc = LoadService(r.OUTserviceID)->GetDescription();
        return Printer.PrepareRouteUsageSummary(r);
    }
    case TCustReportType::BillingAnalysis: {
        TSavingsAnalysisRequest r;
        r.ReportOptionID = Option;
        r.CustID = Request.CustID;
        r.OUTserviceID = v.Int("ServiceId");
        r.ServiceDesc = LoadService(r.OUTserviceID)->GetDescription();
        // Zero-length parts are skipped, but a part holding only blanks is not: "12, 15,,7" adds
        // 12, 15 and 7, while "12, ,7" is refused because the blank part is no number. An empty
        // list adds no account codes.
        for (const QString& id : v.Text("AccIdList").split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            bool ok = false;
            const int acc = id.trimmed().toInt(&ok);
            if (!ok)
                throw EOrvoException(QStringLiteral("The request has no valid \"AccIdList\"."));
            r.AccountCodes.Add(id.trimmed(), acc);
        }
        return Printer.PrepareBillingAnalysis(r);
    }
    case TCustReportType::TopCalls: {
        TTopCallsRequest r;
        r.ReportOptionID = Option;
        r.CustID = Request.CustID;
        r.OUTserviceID = v.Int("ServiceId");
        r.AccountCodeID = v.Int("AccId");
        r.ServiceDesc = LoadService(r.OUTserviceID)->GetDescription();
        return Printer.PrepareTopCalls(r);
    }
    default:
        break;
    }
    // Reached when the table names a type for the service but the switch has no case for it.
    throw EOrvoException(QStringLiteral("Unknown report type: %1").arg(Request.ReportTypeID));
}

} // namespace reportrenderer

TReportRenderResult TOrvoReportRenderer::Render(const TReportRenderRequest& Request)
{
    using namespace reportrenderer;
    // The type is checked before the format because the format's refusal names the document.
    const TCustReportTypeRow* kind = KindOf(Request.ReportTypeID);
    if (!kind)
        return Refused(QStringLiteral("Unknown report type: %1").arg(Request.ReportTypeID));
    const TFormat* format = FormatOf(Request.FormatCode);
    const QString document = QString::fromLatin1(kind->ServiceName);
    if (!format)
        return Refused(QStringLiteral("The %1 cannot be made in format %2.").arg(document).arg(Request.FormatCode));
    const auto cannot = [&] {
        return Refused(QStringLiteral("The %1 cannot be made as %2.").arg(document, QString::fromLatin1(format->Name)));
    };
    // Whether text is possible is known from the type's row, so this is settled before a report is
    // made. CSV has to wait for the report itself.
    if (Request.FormatCode == 2 && !kind->ServiceWritesText)
        return cannot();

    TOrvoReportPrinter printer;
    TrptBasic* report = nullptr;
    // A request the printer refuses (no layout for it, a value it cannot use) is answered with its reason.
    try {
        report = Prepare(printer, Request, format->ReportOptionID);
    } catch (const EOrvoException& e) {
        return Refused(e.Message());
    }
    // GetAllowCSV belongs to the report, so the question can only be put after Prepare.
    if (Request.FormatCode == 3 && !report->GetAllowCSV())
        return cannot();
    // No message box: the caller is waiting for an answer.
    report->SetSilentExceptions(true);
    try {
        // Loading comes before naming and printing: FileName is read as the load left it and is
        // then replaced by the path in the temporary folder.
        report->LoadData();
        report->PrepareReport();
    } catch (const EEmptyReport&) {
        // A default result has status 204, the answer for no data.
        return {};
    }
    // The report names its document while it loads.
    QString name = QFileInfo(report->FileName).completeBaseName();
    if (name.isEmpty())
        name = report->GetReportTitle();
    name += QString::fromLatin1(format->Extension);

    // Declared before the file and its guard, so the folder is removed after they are gone.
    QTemporaryDir folder;
    if (!folder.isValid())
        throw EOrvoException(QStringLiteral("Cannot create a temporary folder. %1").arg(folder.errorString()));
    report->FileName = folder.filePath(name);
    report->Destination = TOrvoReportDestination::rdFile;
    try {
        report->Print();
    } catch (const EEmptyReport&) {
        QFile::remove(report->FileName);
        return {};
    }
    // A PDF goes to a fresh name of its own.
    QFile file(report->FileName);
    // Set before the open, so the file is deleted on a failed open too, wherever printing put it.
    // QFile::remove closes the file first.
    const auto removeFile = qScopeGuard([&file] { file.remove(); });
    if (!file.open(QIODevice::ReadOnly))
        throw EOrvoException(QStringLiteral("Cannot read the document \"%1\". %2").arg(name, file.errorString()));
    TReportRenderResult result;
    result.Status = 200;
    result.Body = file.readAll();
    // The caller gets the name worked out after loading, not the name of the temporary file that
    // printing may have chosen.
    result.FileName = name;
    result.ContentType = QString::fromLatin1(format->ContentType);
    return result;
}
