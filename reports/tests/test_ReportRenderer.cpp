// The reporting service's renderer on the invoice fixture: the invoice as
// text equals the invoice's golden file, the statement as PDF reads as the
// statement (with its deposit slip unless the company leaves it out), a
// period without calls is no data, and formats a document is not made in
// are refused with their texts; no file is left behind. On the
// usage fixture: the itemised bills, the route usage summary, the billing
// analysis and the top numbers from the calls, asked for by the names the
// service's paths and query items give.
#include "UsageFixture.h"
#include "billing_documents/tests/InvoiceFixture.h"
#include "core/functions/un_functions.h"
#include "core/system/un_Paths.h"
#include "reports/printer/un_ReportRenderer.h"
#include "core/domain/un_Exceptions.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <tuple>

namespace {

// The text of a PDF document's bytes, through pdftotext with its options.
QString PdfTextOf(const QByteArray& Pdf, QStringList Options = {})
{
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("document.pdf")));
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write(Pdf);
    file.close();
    return rpttest::RunTool(QStringLiteral("pdftotext"), Options << file.fileName() << QStringLiteral("-"));
}

class ReportRendererTest : public invtest::InvoiceTest {
protected:
    static TReportRenderResult Render(int Type, int Format, const QMap<QString, QString>& Query = {})
    {
        TReportRenderRequest r;
        r.ReportTypeID = Type;
        r.CustID = 34;
        r.FormatCode = Format;
        r.Query = Query;
        return TOrvoReportRenderer::Render(r);
    }
    // The documents left in the folders reports write to.
    static QStringList LeftFiles()
    {
        QStringList out;
        for (const QString& folder : {fn::GetOrvoInstanceManagedTempFolderName(), TOrvoPaths::UserTempFolder()})
            if (!folder.isEmpty())
                out << QDir(folder).entryList({QStringLiteral("*ACM001*")}, QDir::Files);
        return out;
    }
};

TEST_F(ReportRendererTest, TheInvoiceAsTextIsTheInvoiceDocument)
{
    const TReportRenderResult d = Render(1, 2, {{QStringLiteral("BillId"), QStringLiteral("10")}});
    ASSERT_EQ(d.Status, 200) << d.Error.toStdString();
    EXPECT_EQ(d.Body.toStdString(),
              rpttest::ReadAll(QStringLiteral(QT_TESTCASE_SOURCEDIR "/../billing_documents/tests/golden/invoice.txt")).toStdString());
    EXPECT_EQ(d.FileName, QStringLiteral("Cellular_ACM001_invoice_INV10.txt"));
    EXPECT_EQ(d.ContentType, QStringLiteral("text/plain"));
    EXPECT_TRUE(LeftFiles().isEmpty()) << LeftFiles().join(QLatin1Char(' ')).toStdString();
}

TEST_F(ReportRendererTest, TheStatementAsPdfReadsAsTheStatement)
{
    const TReportRenderResult d = Render(3, 1);
    ASSERT_EQ(d.Status, 200) << d.Error.toStdString();
    EXPECT_TRUE(d.Body.startsWith("%PDF"));
    EXPECT_TRUE(d.FileName.startsWith(QStringLiteral("ACM001_statement_"))) << d.FileName.toStdString();
    EXPECT_TRUE(d.FileName.endsWith(QStringLiteral(".pdf"))) << d.FileName.toStdString();
    EXPECT_EQ(d.ContentType, QStringLiteral("application/pdf"));
    const QString text = PdfTextOf(d.Body);
    EXPECT_TRUE(text.contains(QStringLiteral("Statement"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Account No: ACM001"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Billing for November 2026"))) << text.toStdString();
    EXPECT_TRUE(LeftFiles().isEmpty()) << LeftFiles().join(QLatin1Char(' ')).toStdString();
}

TEST_F(ReportRendererTest, TheStatementHasTheDepositSlipUnlessTheCompanySuppressesIt)
{
    for (const bool suppress : {false, true}) {
        SCOPED_TRACE(suppress ? "suppressed" : "printed");
        Db().ExecSQL(QStringLiteral("update dbo.company set BillingSuppressDepositSlip = :s where companyID = 31"), {suppress ? 1 : 0});
        const TReportRenderResult d = Render(3, 1);
        ASSERT_EQ(d.Status, 200) << d.Error.toStdString();
        const QString text = PdfTextOf(d.Body);
        EXPECT_TRUE(text.contains(QStringLiteral("Total Now Due"))) << text.toStdString();
        for (const char* slipOnly : {"Bank Deposit Slip", "Branch:", "Reference:"})
            EXPECT_EQ(text.contains(QString::fromLatin1(slipOnly)), !suppress) << slipOnly << "\n" << text.toStdString();
    }
}

TEST_F(ReportRendererTest, APeriodWithoutCallsIsNoData)
{
    const QMap<QString, QString> period{{QStringLiteral("ServiceId"), QStringLiteral("5100")}, {QStringLiteral("AccId"), QStringLiteral("7")}};
    for (const int type : {5, 10}) {
        SCOPED_TRACE(type);
        const TReportRenderResult d = Render(type, 1, period);
        EXPECT_EQ(d.Status, 204);
        EXPECT_TRUE(d.Body.isEmpty());
        EXPECT_TRUE(d.Error.isEmpty());
    }
    EXPECT_TRUE(LeftFiles().isEmpty()) << LeftFiles().join(QLatin1Char(' ')).toStdString();
}

TEST_F(ReportRendererTest, AFormatTheDocumentIsNotMadeInIsRefused)
{
    const QMap<QString, QString> bill{{QStringLiteral("BillId"), QStringLiteral("10")}};
    const QMap<QString, QString> period{{QStringLiteral("ServiceId"), QStringLiteral("5100")}, {QStringLiteral("AccId"), QStringLiteral("7")}};
    const struct {
        int Type, Format;
        QMap<QString, QString> Query;
        const char* Error;
    } cases[] = {
        {1, 9, bill, "The invoice cannot be made in format 9."},
        {3, 3, {}, "The statement cannot be made as CSV."},
        {5, 2, period, "The route usage summary cannot be made as TXT."},
        {7, 1, {}, "Unknown report type: 7"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Error);
        const TReportRenderResult d = Render(c.Type, c.Format, c.Query);
        EXPECT_EQ(d.Status, 500);
        EXPECT_EQ(d.Error, QString::fromLatin1(c.Error));
        EXPECT_TRUE(d.Body.isEmpty());
    }
}

// ---- the documents of the calls

class RenderedUsageTest : public usagetest::UsageTest {
protected:
    static TReportRenderResult Render(int Type, int Format, const QMap<QString, QString>& Query)
    {
        TReportRenderRequest r;
        r.ReportTypeID = Type;
        r.CustID = usagetest::Acme;
        r.FormatCode = Format;
        r.Query = Query;
        return TOrvoReportRenderer::Render(r);
    }
    // The query of a November document of the Cellular service, with more items.
    static QMap<QString, QString> November(const QMap<QString, QString>& More = {})
    {
        QMap<QString, QString> q{{QStringLiteral("ServiceId"), QStringLiteral("5100")}, {QStringLiteral("AccId"), QStringLiteral("7")}};
        q.insert(More);
        return q;
    }
    static QString ReportsGolden(const char* Name) { return QStringLiteral(QT_TESTCASE_SOURCEDIR "/tests/golden/") + QString::fromLatin1(Name); }
    static QString BillsGolden(const char* Name)
    {
        return QStringLiteral(QT_TESTCASE_SOURCEDIR "/../billing_documents/tests/golden/") + QString::fromLatin1(Name);
    }
    // With ORVO_WRITE_GOLDEN set, the golden file is written first.
    static void ExpectGoldenBody(const QByteArray& Body, const QString& Golden)
    {
        if (qEnvironmentVariableIsSet("ORVO_WRITE_GOLDEN")) {
            QFile f(Golden);
            if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
                f.write(Body);
        }
        EXPECT_EQ(Body.toStdString(), rpttest::ReadAll(Golden).toStdString()) << Golden.toStdString();
    }
    static QStringList LeftDocuments()
    {
        QStringList out;
        for (const QString& folder : {fn::GetOrvoInstanceManagedTempFolderName(), TOrvoPaths::UserTempFolder()})
            if (!folder.isEmpty())
                out << QDir(folder).entryList(QDir::Files);
        return out;
    }
};

TEST_F(RenderedUsageTest, TheItemisedBillByItsQueryItemsIsTheBillOfThatLayout)
{
    const auto itemised = [](const char* Summary, const char* Comparative, const char* GroupedBy) {
        return November({{QStringLiteral("summary"), QString::fromLatin1(Summary)},
                         {QStringLiteral("comparative"), QString::fromLatin1(Comparative)},
                         {QStringLiteral("groupedBy"), QString::fromLatin1(GroupedBy)}});
    };
    const struct {
        QMap<QString, QString> Query;
        const char* Golden;
    } cases[] = {
        {itemised("false", "false", "LINENO"), "detailed"},
        {itemised("false", "false", "DESCRIPTION"), "detailed_entity"},
        {itemised("false", "false", "EXTENSION"), "detailed_extension"},
        {itemised("true", "false", "LINENO"), "summary"},
        {itemised("true", "false", "DESCRIPTION"), "summary_entity"},
        {itemised("false", "true", "LINENO"), "comparative"},
        {itemised("true", "true", "LINENO"), "comparative_summary"},
    };
    for (const auto& c : cases) {
        for (const auto& [format, ext, type] : {std::tuple{2, ".txt", "text/plain"}, std::tuple{3, ".csv", "text/csv"}}) {
            const QString golden = QString::fromLatin1(c.Golden) + QString::fromLatin1(ext);
            SCOPED_TRACE(golden.toStdString());
            const TReportRenderResult d = Render(2, format, c.Query);
            ASSERT_EQ(d.Status, 200) << d.Error.toStdString();
            EXPECT_EQ(d.Body.toStdString(), rpttest::ReadAll(BillsGolden(golden.toLatin1().constData())).toStdString());
            EXPECT_TRUE(d.FileName.endsWith(QString::fromLatin1(ext))) << d.FileName.toStdString();
            EXPECT_EQ(d.ContentType, QString::fromLatin1(type));
        }
    }
    EXPECT_TRUE(LeftDocuments().isEmpty()) << LeftDocuments().join(QLatin1Char(' ')).toStdString();
}

TEST_F(RenderedUsageTest, TheRouteUsageSummaryAsCsvAndAsPdf)
{
    const TReportRenderResult csv = Render(5, 3, November());
    ASSERT_EQ(csv.Status, 200) << csv.Error.toStdString();
    ExpectGoldenBody(csv.Body, ReportsGolden("rendered_route_usage.csv"));
    EXPECT_EQ(csv.ContentType, QStringLiteral("text/csv"));
    const TReportRenderResult pdf = Render(5, 1, November());
    ASSERT_EQ(pdf.Status, 200) << pdf.Error.toStdString();
    EXPECT_TRUE(pdf.Body.startsWith("%PDF"));
    EXPECT_TRUE(pdf.FileName.endsWith(QStringLiteral(".pdf"))) << pdf.FileName.toStdString();
    const QString text = PdfTextOf(pdf.Body, {QStringLiteral("-layout")});
    for (const char* s : {"Acme Mining", "Cellular", "Johannesburg", "Cape Town"})
        EXPECT_TRUE(text.contains(QString::fromLatin1(s))) << s << "\n" << text.toStdString();
    EXPECT_TRUE(LeftDocuments().isEmpty()) << LeftDocuments().join(QLatin1Char(' ')).toStdString();
}

TEST_F(RenderedUsageTest, TheBillingAnalysisOfTheListedMonthsAsPdf)
{
    const TReportRenderResult d =
        Render(9, 1, {{QStringLiteral("ServiceId"), QStringLiteral("5100")}, {QStringLiteral("AccIdList"), QStringLiteral("8,7")}});
    ASSERT_EQ(d.Status, 200) << d.Error.toStdString();
    EXPECT_TRUE(d.Body.startsWith("%PDF"));
    EXPECT_EQ(d.ContentType, QStringLiteral("application/pdf"));
    const QString text = PdfTextOf(d.Body, {QStringLiteral("-layout")});
    for (const char* s : {"Savings & Billing Analysis", "Oct-2026", "Nov-2026"})
        EXPECT_TRUE(text.contains(QString::fromLatin1(s))) << s << "\n" << text.toStdString();
    // A bad list is refused with its reason, which the console shows.
    const TReportRenderResult bad =
        Render(9, 1, {{QStringLiteral("ServiceId"), QStringLiteral("5100")}, {QStringLiteral("AccIdList"), QStringLiteral("8,x")}});
    EXPECT_EQ(bad.Status, 500);
    EXPECT_EQ(bad.Error, QStringLiteral("The request has no valid \"AccIdList\"."));
    EXPECT_TRUE(bad.Body.isEmpty());
    EXPECT_TRUE(LeftDocuments().isEmpty()) << LeftDocuments().join(QLatin1Char(' ')).toStdString();
}

TEST_F(RenderedUsageTest, TheTopNumbersAsCsvAndTextAreTheirGoldenFiles)
{
    for (const auto& [format, golden] : {std::pair{3, "top_calls.csv"}, std::pair{2, "top_calls.txt"}}) {
        SCOPED_TRACE(golden);
        const TReportRenderResult d = Render(10, format, November());
        ASSERT_EQ(d.Status, 200) << d.Error.toStdString();
        EXPECT_EQ(d.Body.toStdString(), rpttest::ReadAll(ReportsGolden(golden)).toStdString());
    }
    EXPECT_TRUE(LeftDocuments().isEmpty()) << LeftDocuments().join(QLatin1Char(' ')).toStdString();
}

} // namespace
