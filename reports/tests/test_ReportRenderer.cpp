// The reporting service's renderer on the invoice fixture: the invoice as
// text equals the invoice's golden file, the statement as PDF reads as the
// statement, a period without calls is no data, and formats a document is
// not made in are refused with their texts; no file is left behind.
#include "billing_documents/tests/InvoiceFixture.h"
#include "core/functions/un_functions.h"
#include "core/system/un_Paths.h"
#include "reports/printer/un_ReportRenderer.h"
#include <QDir>

namespace {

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
    QTemporaryDir dir;
    QFile pdf(dir.filePath(QStringLiteral("statement.pdf")));
    ASSERT_TRUE(pdf.open(QIODevice::WriteOnly));
    pdf.write(d.Body);
    pdf.close();
    const QString text = rpttest::RunTool(QStringLiteral("pdftotext"), {pdf.fileName(), QStringLiteral("-")});
    EXPECT_TRUE(text.contains(QStringLiteral("Statement"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Account No: ACM001"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Billing for November 2026"))) << text.toStdString();
    EXPECT_TRUE(LeftFiles().isEmpty()) << LeftFiles().join(QLatin1Char(' ')).toStdString();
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

} // namespace
