// The batchers: one e-mail message with one zip of every report file and the
// receipt headers, the history task of an extra attachment; print jobs to PDF
// with the blank page after an odd page count and the batch limit; empty and
// failing reports; the list's release of its reports.
#include "core/functions/un_functions.h"
#include "CustomerReportFixture.h"
#include "reporting/batchers/un_ReportBatchers.h"
#include "platform/report/report_Printers.h"
#include "testing/PrintQueue.h"
#include "testing/ScopedHook.h"
#include <QCoreApplication>
#include <QJsonArray>

using namespace rpttest;

namespace {

class ReportBatchersTest : public CustomerReportTest {
protected:
    void TearDown() override
    {
        // Released report forms go at the next event.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        CustomerReportTest::TearDown();
    }
    static int PdfPages(const QString& File)
    {
        const QString info = RunTool(QStringLiteral("pdfinfo"), {File});
        const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info);
        return m.hasMatch() ? m.captured(1).toInt() : -1;
    }
    // A letter to a customer of the given rows (about 60 rows to a page).
    TrptLetterFixture* AddLetter(TOrvoCustomBatcher& B, int CustomerID, int Rows, TOrvoReportFileFormat Format = TOrvoReportFileFormat::ffPDF)
    {
        auto* r = B.Reports().Add<TrptLetterFixture>();
        r->Dm().Rows = Rows;
        r->SetCustomerID(CustomerID);
        r->fileFormat = Format;
        return r;
    }
    static QString Header(const QString& Raw, const QString& Name)
    {
        const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("\\r\\n") + Name + QStringLiteral(": ([^\\r]*)\\r\\n")).match(Raw);
        return m.hasMatch() ? m.captured(1) : QStringLiteral("<none>");
    }
};

TEST_F(ReportBatchersTest, EmailBatchSendsOneMessageWithOneZipOfEveryFileAndReceiptHeaders)
{
    smtptest::TSmtpRecorder smtp;
    ASSERT_GT(smtp.Port(), 0);
    SetSetting(QStringLiteral("SMTPPort"), QString::number(smtp.Port()));
    SetSetting(QStringLiteral("C_EMAIL_DeliveryReports"), QStringLiteral("receipts@letter.example"));
    // Ann works for Letter Telecom: the subject names it.
    Db().ExecSQL(QStringLiteral("insert into dbo.Customer (CustID, AcctName, AcctNo, CompanyID) values (36, 'House', 'H1', 31)"));
    Db().ExecSQL(QStringLiteral("update dbo.CustContact set custID = 36 where contactID = 10"));
    const struct {
        RequestEmailReceipts Receipts;
        const char* Address;
    } cases[] = {{RequestEmailReceipts::sender, "billing@letter.example"},
                 {RequestEmailReceipts::deliveryReports, "receipts@letter.example"},
                 {RequestEmailReceipts::None, "<none>"}};
    for (const auto& c : cases) {
        smtp.Clear();
        TOrvoEmailBatcher b;
        b.RequestReceipts = c.Receipts;
        b.Email().Recipients << QStringLiteral("accounts@acme.example");
        AddLetter(b, 34, 3);
        AddLetter(b, 35, 2);
        QStringList complete;
        b.OnReportComplete = [&](TOrvoCustomBatcher&, TrptBasic& r, bool NoData) {
            complete << static_cast<TrptLetterFixture&>(r).AcctNo + (NoData ? "-empty" : "");
        };
        b.Execute();
        EXPECT_EQ(b.EmailCount, 1);
        EXPECT_EQ(complete, (QStringList{"ACM001", "NOV002"}));
        EXPECT_EQ(b.Reports().Count(), 2);   // the e-mail batcher keeps its reports
        const QList<QJsonObject> mails = smtp.Messages();
        ASSERT_EQ(mails.size(), 1);
        const QJsonObject& m = mails[0];
        EXPECT_EQ(m[QStringLiteral("from")].toString(), QStringLiteral("billing@letter.example"));
        EXPECT_EQ(m[QStringLiteral("subject")].toString(), QStringLiteral("Letter Telecom Billing"));
        const QJsonArray attachments = m[QStringLiteral("attachments")].toArray();
        ASSERT_EQ(attachments.size(), 1);
        const QJsonObject zip = attachments[0].toObject();
        EXPECT_TRUE(zip[QStringLiteral("name")].toString().startsWith(QStringLiteral("Letter Telecom_35"))) << zip[QStringLiteral("name")].toString().toStdString();
        const QJsonArray entries = zip[QStringLiteral("entries")].toArray();
        ASSERT_EQ(entries.size(), 2);
        EXPECT_TRUE(entries[0].toObject()[QStringLiteral("name")].toString().contains(QStringLiteral("ACM001_LTR_")));
        EXPECT_TRUE(entries[1].toObject()[QStringLiteral("name")].toString().contains(QStringLiteral("NOV002_LTR_")));
        EXPECT_TRUE(entries[0].toObject()[QStringLiteral("deflated")].toBool());
        const QString raw = m[QStringLiteral("raw")].toString();
        for (const QString& h : TOrvoEmailBatcher::ReceiptHeaders)
            EXPECT_EQ(Header(raw, h), QString::fromLatin1(c.Address)) << h.toStdString();
        // The zip is gone and nothing stays locked; it was put on the purge
        // list in case the program ended before it could delete it.
        EXPECT_TRUE(b.Email().Attachments.isEmpty());
        QFile list(fn::PurgeListFileName());
        ASSERT_TRUE(list.open(QIODevice::ReadOnly));
        const QString listed = QString::fromUtf8(list.readAll()).trimmed().split(u'\n').last().section(u'\t', 2);
        EXPECT_EQ(QFileInfo(listed).fileName(), zip[QStringLiteral("name")].toString());
        EXPECT_FALSE(QFile::exists(listed));
    }
}

TEST_F(ReportBatchersTest, EmailBatchOfEmptyReportsSendsNothingAndAnAttachmentLeavesOneHistoryTask)
{
    smtptest::TSmtpRecorder smtp;
    SetSetting(QStringLiteral("SMTPPort"), QString::number(smtp.Port()));
    {
        TOrvoEmailBatcher b;
        b.SilentExceptions = true;
        b.Email().Recipients << QStringLiteral("accounts@acme.example");
        AddLetter(b, 34, 0);
        AddLetter(b, 35, 0);
        int noData = 0;
        b.OnReportComplete = [&](TOrvoCustomBatcher&, TrptBasic&, bool NoData) { noData += NoData; };
        b.Execute();
        EXPECT_EQ(noData, 2);
        EXPECT_EQ(b.EmailCount, 0);
        EXPECT_TRUE(smtp.Messages().isEmpty());
    }
    SetSetting(QStringLiteral("CustHistSubCatIDReportDone"), QStringLiteral("61"));
    const QString extra = Root.filePath(QStringLiteral("terms.txt"));
    {
        QFile f(extra);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("terms\r\n");
    }
    TOrvoEmailBatcher b;
    b.ZipBilling = false;
    b.Attachment = extra;
    b.Email().Recipients << QStringLiteral("accounts@acme.example") << QStringLiteral("boss@acme.example");
    AddLetter(b, 34, 3);
    b.Execute();
    const QList<QJsonObject> mails = smtp.Messages();
    ASSERT_EQ(mails.size(), 1);
    const QJsonArray attachments = mails[0][QStringLiteral("attachments")].toArray();
    ASSERT_EQ(attachments.size(), 2);
    EXPECT_EQ(attachments[1].toObject()[QStringLiteral("name")].toString(), QStringLiteral("terms.txt"));
    auto q = Open(QStringLiteral("select c.CustID, t.CreatorContactID, t.ownerID, t.PriorityID, t.StatusID, t.TaskSubCategoryID, t.Subject, "
                                 "t.CreatorNote from dbo.Task t join dbo.TaskCust c on c.TaskID = t.TaskID"));
    ASSERT_FALSE(q->Eof());
    EXPECT_EQ(q->Fields(0).AsInteger(), 34);
    EXPECT_EQ(q->Fields(1).AsInteger(), 10);
    EXPECT_EQ(q->Fields(2).AsInteger(), 10);
    EXPECT_EQ(q->Fields(3).AsInteger(), 8);
    EXPECT_EQ(q->Fields(4).AsInteger(), 4);
    EXPECT_EQ(q->Fields(5).AsInteger(), 61);
    EXPECT_EQ(q->Fields(6).AsString(), QStringLiteral("Batch Emailing, Attachment emailed"));
    EXPECT_EQ(q->Fields(7).AsString(), QStringLiteral("Attachement: %1 To: accounts@acme.example;boss@acme.example").arg(extra));
    q->Next();
    EXPECT_TRUE(q->Eof());
}

TEST_F(ReportBatchersTest, EmailBatchWithoutSenderAddressAndAFailedSendAreReported)
{
    Db().ExecSQL(QStringLiteral("update dbo.company set BillingReturnEmailAddr = null"));
    TOrvoEmailBatcher b;
    b.Email().Recipients << QStringLiteral("accounts@acme.example");
    AddLetter(b, 34, 3);
    EXPECT_EQ(orvotest::ErrorOf([&] { b.Execute(); }),
              QStringLiteral("TOrvoEmailBatcher.Send: No From address specified for email - contact IT support."));
    Db().ExecSQL(QStringLiteral("update dbo.company set BillingReturnEmailAddr = 'billing@letter.example'"));
    SetSetting(QStringLiteral("SMTPPort"), QString::number(smtptest::ClosedPort()));
    TOrvoEmailBatcher failing;
    failing.Email().Recipients << QStringLiteral("accounts@acme.example");
    AddLetter(failing, 34, 3);
    int errors = 0;
    failing.OnReportError = [&](TOrvoCustomBatcher&, TrptBasic&, const std::exception&) { ++errors; };
    EXPECT_FALSE(orvotest::ErrorOf([&] { failing.Execute(); }).isEmpty());
    EXPECT_EQ(errors, 1);
    EXPECT_EQ(failing.EmailCount, 0);
}

TEST_F(ReportBatchersTest, PrintBatchAddsABlankPageAfterAnOddCountAndSplitsJobsAtTheLimit)
{
    // 3 pages: one blank page makes 4.
    {
        TOrvoPrintBatcher b;
        auto* r = AddLetter(b, 34, 150);
        r->SetReportTitle(QStringLiteral("Three pages"));
        b.Execute();
        EXPECT_EQ(b.BatchName, QStringLiteral("Three pages"));
        ASSERT_EQ(Printed.size(), 1);
        EXPECT_EQ(PdfPages(Printed[0]), 4);
        EXPECT_EQ(b.TotalPages, 4);
        EXPECT_EQ(b.Reports().Count(), 0);
        EXPECT_EQ(b.JobsSent, QStringList{QStringLiteral("Three pages")});
    }
    // By reports, a limit of 2: three reports make two jobs, named with their number.
    Printed.clear();
    TOrvoPrintBatcher b;
    b.Batch = TOrvoBatch::ByReports;
    b.BatchLimit = 2;
    b.BatchStart = QStringLiteral("ACM001");
    b.BatchEnd = QStringLiteral("NOV002");
    AddLetter(b, 34, 2);
    AddLetter(b, 35, 0);   // empty: reported, not printed
    AddLetter(b, 35, 2);
    AddLetter(b, 34, 2);
    QStringList outcomes;
    b.OnReportComplete = [&](TOrvoCustomBatcher&, TrptBasic&, bool NoData) { outcomes << (NoData ? "empty" : "printed"); };
    b.SilentExceptions = true;
    b.Execute();
    EXPECT_EQ(outcomes, (QStringList{"printed", "empty", "printed", "printed"}));
    EXPECT_EQ(b.BatchName, QStringLiteral("Batch job ACM001 - NOV002"));
    EXPECT_EQ(b.JobsSent, (QStringList{"Batch job ACM001 - NOV002 - 1", "Batch job ACM001 - NOV002 - 2"}));
    ASSERT_EQ(Printed.size(), 2);
    EXPECT_EQ(PdfPages(Printed[0]), 4);   // two one-page letters, each with its blank page
    EXPECT_EQ(PdfPages(Printed[1]), 2);
}

TEST_F(ReportBatchersTest, WithoutAPrinterAPrintBatchRefusesBeforeItsFirstReportAlsoWhenItKeepsErrorsQuiet)
{
    orvotest::NoPrinters none;
    orvotest::ScopedHook toPrinter(TrptBasic::PrintToFileHook, nullptr);
    for (const bool silent : {false, true}) {
        TOrvoPrintBatcher b;
        b.SilentExceptions = silent;
        AddLetter(b, 34, 2);
        AddLetter(b, 35, 2);
        int started = 0;
        b.OnBatchStart = [&started](TOrvoCustomBatcher&) { ++started; };
        EXPECT_EQ(orvotest::ErrorOf([&] { b.Execute(); }), report::NoPrinterText) << "silent: " << silent;
        EXPECT_EQ(started, 0);
        EXPECT_EQ(b.Reports().Count(), 2) << "the reports stay queued";
        EXPECT_TRUE(b.JobsSent.isEmpty());
        EXPECT_FALSE(b.IsExecuting());
    }
    EXPECT_TRUE(Audits().isEmpty());
}

TEST_F(ReportBatchersTest, APrintBatchTheQueueRefusesIsSaidAndItsReportsAreNotAuditedAsPrinted)
{
    orvotest::PdfPrintQueue queue;
    ORVO_START_PRINT_QUEUE(queue);
    orvotest::ScopedHook toPrinter(TrptBasic::PrintToFileHook, nullptr);
    ASSERT_TRUE(queue.Reject());
    for (const bool silent : {false, true}) {
        TOrvoPrintBatcher b;
        b.SilentExceptions = silent;
        AddLetter(b, 34, 2);
        AddLetter(b, 35, 2);
        EXPECT_EQ(orvotest::ErrorOf([&] { b.Execute(); }),
                  QStringLiteral("Printing on \"Orvo_Test_PDF\" failed: Destination \"Orvo_Test_PDF\" is not accepting jobs. "
                                 "Nothing was printed."))
            << "silent: " << silent;
        EXPECT_TRUE(b.JobsSent.isEmpty());
    }
    EXPECT_TRUE(Audits().isEmpty());
    // Taken, the same batch is audited report by report.
    ASSERT_TRUE(queue.Accept());
    TOrvoPrintBatcher b;
    AddLetter(b, 34, 2);
    AddLetter(b, 35, 2);
    b.Execute();
    ASSERT_FALSE(b.JobsSent.isEmpty());
    EXPECT_EQ(queue.WaitForPdfs(int(b.JobsSent.size())).size(), b.JobsSent.size());
    EXPECT_EQ(Audits().size(), 2);
}

TEST_F(ReportBatchersTest, EachPrintBatchStartsAndEndsOnceWithItsNumberAndCount)
{
    struct Case {
        const char* Name;
        TOrvoBatch Batch;
        int Limit;
        std::vector<int> Rows;   // 2 rows: one page, 150 rows: three pages
        bool AbortAfterFirst;
        QStringList Events;      // "start <number>", "end <number>/<counter>"
    };
    const Case cases[] = {
        {"two reports a job", TOrvoBatch::ByReports, 2, {2, 2, 2}, false, {"start 1", "end 1/2", "start 2", "end 2/1"}},
        {"the limit on the last report", TOrvoBatch::ByReports, 1, {2, 2}, false, {"start 1", "end 1/1", "start 2", "end 2/1"}},
        {"pages up to the limit", TOrvoBatch::ByPages, 10, {150, 150, 150, 150}, false, {"start 1", "end 1/12"}},
        {"an empty report counts nothing", TOrvoBatch::ByReports, 5, {0, 2}, false, {"start 1", "end 1/1"}},
        {"aborted", TOrvoBatch::ByReports, 5, {2, 2}, true, {"start 1", "end 1/1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TOrvoPrintBatcher b;
        b.Batch = c.Batch;
        b.BatchLimit = c.Limit;
        b.SilentExceptions = true;
        for (int rows : c.Rows) AddLetter(b, 34, rows);
        QStringList events;
        b.OnBatchStart = [&](TOrvoCustomBatcher& B) {
            events << QStringLiteral("start %1").arg(static_cast<TOrvoPrintBatcher&>(B).BatchNumber + 1);
        };
        b.OnBatchEnd = [&](TOrvoCustomBatcher& B) {
            auto& p = static_cast<TOrvoPrintBatcher&>(B);
            events << QStringLiteral("end %1/%2").arg(p.BatchNumber).arg(p.Counter);
        };
        if (c.AbortAfterFirst) b.OnPrintReport = [](TOrvoCustomBatcher& B) { B.Abort(); };
        b.Execute();
        EXPECT_EQ(events, c.Events);
    }
    // An empty list opens no batch; the screen batcher keeps no batches.
    QStringList events;
    TOrvoPrintBatcher none;
    none.OnBatchStart = [&](TOrvoCustomBatcher&) { events << "start"; };
    none.Execute();
    TOrvoScreenBatcher screen;
    screen.OnBatchStart = none.OnBatchStart;
    screen.OnBatchEnd = [&](TOrvoCustomBatcher&) { events << "end"; };
    AddLetter(screen, 34, 2);
    screen.Execute();
    EXPECT_TRUE(events.isEmpty());
}

TEST_F(ReportBatchersTest, AbortedPrintBatchSendsNoJob)
{
    TOrvoPrintBatcher b;
    AddLetter(b, 34, 2);
    AddLetter(b, 35, 2);
    b.OnPrintReport = [](TOrvoCustomBatcher& B) { B.Abort(); };
    b.Execute();
    EXPECT_TRUE(b.Aborted());
    EXPECT_TRUE(b.JobsSent.isEmpty());
}

TEST_F(ReportBatchersTest, ScreenBatcherPreviewsEachReportAndTheListReleasesThem)
{
    TOrvoScreenBatcher b;
    b.SilentExceptions = true;   // given to each report as it is added
    AddLetter(b, 34, 2);
    AddLetter(b, 35, 0);
    AddLetter(b, 35, 2);
    b.Execute();
    EXPECT_EQ(Opened.size(), 2);
    EXPECT_EQ(b.Reports().Count(), 0);
    // The list: bounds and removal.
    TOrvoScreenBatcher list;
    QPointer<TrptBasic> r = AddLetter(list, 34, 1);
    EXPECT_EQ(list.Reports().IndexOf(r), 0);
    EXPECT_TRUE(list.HoldsReport(*r));
    EXPECT_EQ(orvotest::ErrorOf([&] { list.Reports().GetReport(1); }), QStringLiteral("List index out of bounds (1)"));
    list.Reports().Remove(*r);
    EXPECT_EQ(list.Reports().Count(), 0);
    EXPECT_FALSE(r.isNull());   // released at the next event
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(r.isNull());
}

} // namespace
