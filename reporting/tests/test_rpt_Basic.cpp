// The report base: every destination through Print, the audit of each
// output, the empty result, the refusals of the base, the preview's owner,
// the export dialog, the debug draw-command message and the named pictures.
#include "report_test.h"
#include "core/domain/un_Exceptions.h"
#include "shell/preview/fm_BasicPreview.h"
#include "shell/preview/fm_CustomPreview.h"
#include "platform/report/report_Printers.h"
#include "platform/report/report_Devices.h"
#include "testing/PrintQueue.h"
#include "testing/ScopedHook.h"
#include <QCheckBox>
#include "platform/report/report_Page.h"
#include "platform/report/report_Preview.h"
#include <QGuiApplication>
#include <QScrollArea>
#include <QStatusBar>
#include <QTest>

using namespace rpttest;

namespace {

// Adds to the report fixture a way to open a report in the program's own preview window, for the
// tests that print from there.
class RptBasicTest : public ReportTest {
protected:
    // The report's preview window, as the program opens it.
    TfmBasicPreview* OpenPreview(TrptFixture& Report)
    {
        // With this flag off, Print opens a preview window in place of a PDF. The window is then
        // found among the report's children. The cast gives null if another kind of preview was
        // created, so TBasicPreviews has to be alive before this is called, and callers check the
        // result.
        Report.DoPreviewAsPDF = false;
        Report.Print();
        return dynamic_cast<TfmBasicPreview*>(Report.findChild<TfmCustomPreview*>());
    }
};

// Every screen preview is the program's preview window for the test.
struct TBasicPreviews {
    // Registers the program's preview window for as long as the object lives. The tests declare it
    // before their report, so the report, with the window it owns, is destroyed while the
    // registration still stands.
    TBasicPreviews() { InitializeBasicPreviewUnit(); }
    ~TBasicPreviews() { FinalizeBasicPreviewUnit(); }
};

TEST_F(RptBasicTest, ThePreviewsPrintReachesThePrintQueueWithThePagesItShowsWithAndWithoutPrintAsPdf)
{
    orvotest::PdfPrintQueue queue;
    ORVO_START_PRINT_QUEUE(queue);
    // With no hook in place, a print goes to the test's queue and its PDF output can be read back
    // from there.
    orvotest::ScopedHook toPrinter(TrptBasic::PrintToFileHook, nullptr);
    TBasicPreviews previews;
    auto r = NewReport(60);
    TfmBasicPreview* preview = OpenPreview(*r);
    ASSERT_NE(preview, nullptr);
    const QString shownPdf = Root.filePath(QStringLiteral("shown.pdf"));
    // The pages held by the preview are exported once as the reference for both ways of printing.
    // At least two pages are required, so that a lost page or a wrong order can show.
    report::ExportPdf(preview->Document(), shownPdf, {});
    const QStringList shown = orvotest::PdfPages(shownPdf);
    ASSERT_GE(shown.size(), 2);
    for (const bool viaPdf : {true, false}) {
        preview->chkPrintAsPDF->setChecked(viaPdf);
        preview->actPrintPrint->trigger();
        // The queue's files add up over the loop: one after the first print, two after the second.
        // The last one is therefore the print just made.
        const QStringList printed = queue.WaitForPdfs(viaPdf ? 1 : 2);
        ASSERT_EQ(printed.size(), viaPdf ? 1 : 2) << "Print as PDF: " << viaPdf;
        const QStringList pages = orvotest::PdfPages(printed.back());
        ASSERT_EQ(pages.size(), shown.size()) << "Print as PDF: " << viaPdf;
        for (qsizetype p = 0; p < pages.size(); ++p)
            EXPECT_EQ(orvotest::Squeezed(pages[p]).toStdString(), orvotest::Squeezed(shown[p]).toStdString())
                << "Print as PDF: " << viaPdf << ", page " << p + 1;
        // The check box steers a single print. The report's own flag is false again after both
        // rounds, also after the one that went through a PDF.
        EXPECT_FALSE(r->DoPrintToPrinterViaPDF);
        // The window says what went through.
        EXPECT_EQ(preview->StatusBar->currentMessage(),
                  QStringLiteral("Printed %1 pages on \"Orvo_Test_PDF\".").arg(shown.size())) << "Print as PDF: " << viaPdf;
    }
    // Each print is one audited job; the data was read once.
    EXPECT_EQ(queue.JobCount(), 2);
    // One load serves the preview and both prints. The audit holds one entry for the preview (7)
    // and one for each print (4).
    EXPECT_EQ(r->Dm().Loads, 1);
    EXPECT_EQ(Audits(), (QStringList{QStringLiteral("7|Fixture Report|(None)"), QStringLiteral("4|Fixture Report|(None)"),
                                      QStringLiteral("4|Fixture Report|(None)")}));
    preview->close();
}

TEST_F(RptBasicTest, APrintTheQueueRefusesIsSaidWithItsReasonRecordedNowhereAndThePreviewKeepsItsPages)
{
    orvotest::PdfPrintQueue queue;
    ORVO_START_PRINT_QUEUE(queue);
    orvotest::ScopedHook toPrinter(TrptBasic::PrintToFileHook, nullptr);
    TBasicPreviews previews;
    auto r = NewReport(60);
    TfmBasicPreview* preview = OpenPreview(*r);
    ASSERT_NE(preview, nullptr);
    const int pages = preview->Document().PageCount();
    // The queue is closed after the preview has opened, so the refusal hits the print and not the
    // building of the pages.
    ASSERT_TRUE(queue.Reject());
    const QString refused =
        QStringLiteral("on \"Orvo_Test_PDF\" failed: Destination \"Orvo_Test_PDF\" is not accepting jobs. Nothing was printed.");
    for (const bool viaPdf : {true, false}) {
        preview->chkPrintAsPDF->setChecked(viaPdf);
        // The expected message has to be registered before the action is triggered, because the
        // message box is modal and is answered while trigger is still running. A new responder for
        // each round keeps the two expectations apart.
        uitest::ModalResponder modal;
        // Through a PDF the message names the PDF handed over.
        if (viaPdf)
            modal.ExpectMessageContaining(refused, ui::ModalResult::mrOk);
        else
            modal.ExpectMessage(QStringLiteral("Printing ") + refused, ui::ModalResult::mrOk);
        preview->actPrintPrint->trigger();
        EXPECT_TRUE(modal.Done()) << "Print as PDF: " << viaPdf;
        // The status bar reports successful prints, so after a refusal it has to stay empty.
        EXPECT_TRUE(preview->StatusBar->currentMessage().isEmpty()) << "Print as PDF: " << viaPdf;
    }
    // Only the preview is audited; its pages stay for another try, which then goes through.
    EXPECT_EQ(Audits(), QStringList{QStringLiteral("7|Fixture Report|(None)")});
    EXPECT_EQ(preview->Document().PageCount(), pages);
    EXPECT_EQ(queue.WaitForPdfs(0).size(), 0);
    ASSERT_TRUE(queue.Accept());
    preview->chkPrintAsPDF->setChecked(false);
    preview->actPrintPrint->trigger();
    // Exactly one file arrives once the queue accepts jobs again. The two refused tries were not
    // kept back to be printed later, and the audit gains one print entry, not three.
    EXPECT_EQ(queue.WaitForPdfs(1).size(), 1);
    EXPECT_EQ(Audits(), (QStringList{QStringLiteral("7|Fixture Report|(None)"), QStringLiteral("4|Fixture Report|(None)")}));
    preview->close();
}

TEST_F(RptBasicTest, APrintJobOnAPrinterThatIsGoneSaysSoAndPrintsNowhereElse)
{
    orvotest::PdfPrintQueue queue;
    ORVO_START_PRINT_QUEUE(queue);
    auto r = NewReport(2);
    r->Destination = TOrvoReportDestination::rdFile;   // loads the rows the pages show
    r->fileFormat = TOrvoReportFileFormat::ffPDF;
    r->FileName = Root.filePath(QStringLiteral("rows.pdf"));
    r->Print();
    // The pages are built in memory from the rows loaded by the file print above and go straight
    // to a printer device, without the report's own Print.
    const report::Document pages = r->GetReport().Generate();
    ASSERT_GT(pages.PageCount(), 0);
    report::PrinterDevice device;
    device.SetPrinterName(QStringLiteral("Gone_Printer"));
    // The device is given a printer name that does not exist. It has to fail with that name in its
    // message; the empty queue checked next shows that the job was not diverted to the printer
    // that does exist.
    EXPECT_EQ(orvotest::ErrorOf([&] { device.PrintDocument(pages); }),
              QStringLiteral("Printing on \"Gone_Printer\" failed: The printer or class does not exist. Nothing was printed."));
    EXPECT_EQ(queue.WaitForPdfs(0).size(), 0);
    EXPECT_EQ(queue.JobCount(), 0);
}

TEST_F(RptBasicTest, WithThePrintSystemStoppedThePreviewsPrintSaysSoNotThatNoPrinterIsSetUp)
{
    orvotest::PdfPrintQueue queue;
    ORVO_START_PRINT_QUEUE(queue);
    orvotest::ScopedHook toPrinter(TrptBasic::PrintToFileHook, nullptr);
    TBasicPreviews previews;
    auto r = NewReport(60);
    TfmBasicPreview* preview = OpenPreview(*r);
    ASSERT_NE(preview, nullptr);
    // The scheduler is stopped after the preview is open, so each print finds a printer setup that
    // worked a moment ago. The user has to hear that the system is stopped, which calls for
    // another remedy than a missing printer.
    queue.StopScheduler();
    for (const bool viaPdf : {true, false}) {
        preview->chkPrintAsPDF->setChecked(viaPdf);
        uitest::ModalResponder modal;
        modal.ExpectMessage(report::PrintSystemStoppedText, ui::ModalResult::mrOk);
        preview->actPrintPrint->trigger();
        EXPECT_TRUE(modal.Done()) << "Print as PDF: " << viaPdf;
    }
    // The loop compares the message with the constant itself and would pass with any wording. This
    // check fixes the text the user reads.
    EXPECT_EQ(report::PrintSystemStoppedText,
              QStringLiteral("The print system is not running, so nothing was printed. Start the print system (CUPS) or ask "
                             "your administrator to, then print again."));
    EXPECT_EQ(Audits(), QStringList{QStringLiteral("7|Fixture Report|(None)")});
    preview->close();
}

TEST_F(RptBasicTest, WithoutAPrinterThePreviewsPrintSaysSoAndThePreviewStays)
{
    // Hides every printer for the whole test, also from the device that is used directly at the
    // end.
    orvotest::NoPrinters none;
    orvotest::ScopedHook toPrinter(TrptBasic::PrintToFileHook, nullptr);
    TBasicPreviews previews;
    auto r = NewReport(60);
    TfmBasicPreview* preview = OpenPreview(*r);
    ASSERT_NE(preview, nullptr);
    const int pages = preview->Document().PageCount();
    for (const bool viaPdf : {true, false}) {
        preview->chkPrintAsPDF->setChecked(viaPdf);
        uitest::ModalResponder modal;
        modal.ExpectMessage(report::NoPrinterText, ui::ModalResult::mrOk);
        preview->actPrintPrint->trigger();
        EXPECT_TRUE(modal.Done()) << "Print as PDF: " << viaPdf;
    }
    // No print is audited, and the preview keeps its pages for another try.
    EXPECT_EQ(Audits(), QStringList{QStringLiteral("7|Fixture Report|(None)")});
    EXPECT_EQ(preview->Document().PageCount(), pages);
    // The print action stays enabled after the failures, so the user can try again from the same
    // window once a printer exists.
    EXPECT_TRUE(preview->actPrintPrint->isEnabled());
    // A job of the printer device's own says the same.
    report::PrinterDevice device;
    // The device is called without the preview or the report around it. It gives the same text, so
    // the message does not depend on which caller asked for the print.
    EXPECT_EQ(orvotest::ErrorOf([&] { device.PrintDocument(preview->Document()); }), report::NoPrinterText);
    preview->close();
}

TEST_F(RptBasicTest, PdfGoesToAFreshTemporaryNameWithCreatorTitleAndPageNofN)
{
    auto r = NewReport(120);
    r->Destination = TOrvoReportDestination::rdFile;
    r->fileFormat = TOrvoReportFileFormat::ffPDF;
    r->FileName = Root.filePath(QStringLiteral("given.pdf"));
    r->Print();
    // Print replaces the name it was given with one of its own for a PDF. Code that needs the file
    // therefore has to read FileName after Print, as the tool calls below do.
    EXPECT_NE(r->FileName, Root.filePath(QStringLiteral("given.pdf")));
    EXPECT_TRUE(r->FileName.endsWith(QStringLiteral(".pdf")));
    const QString info = RunTool(QStringLiteral("pdfinfo"), {r->FileName});
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Creator:\\s+O\\.R\\.V\\.O\\n")))) << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Title:\\s+Fixture Report\\n")))) << info.toStdString();
    const int pages = r->GetPageCount();
    // With a single page, "Page 1 of 1" would also pass if the total were just the current page
    // number. Two or more pages make the first page show the real total.
    ASSERT_GE(pages, 2);
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\\n").arg(pages)))) << info.toStdString();
    const QString text = RunTool(QStringLiteral("pdftotext"), {r->FileName, QStringLiteral("-")});
    EXPECT_TRUE(text.contains(QStringLiteral("Page 1 of %1").arg(pages))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Fixture Report")));
    EXPECT_EQ(Audits(), QStringList{QStringLiteral("11|Fixture Report|(None)")});
    // The author names the report class (Qt writes it into the XMP packet).
    EXPECT_TRUE(RunTool(QStringLiteral("pdfinfo"), {QStringLiteral("-meta"), r->FileName})
                    .contains(QStringLiteral("O.R.V.O class( TrptFixture )")));
}

TEST_F(RptBasicTest, BothSpreadsheetFormsAreWorkbooks)
{
    // Both formats share the extension .xlsx, so the number of the format goes into the file name
    // to keep the second file from overwriting the first.
    for (auto format : {TOrvoReportFileFormat::ffXSLData, TOrvoReportFileFormat::ffXSLReport}) {
        auto r = NewReport(30);
        r->Destination = TOrvoReportDestination::rdFile;
        r->fileFormat = format;
        EXPECT_EQ(r->GetFileExtension(), QStringLiteral(".xlsx"));
        r->FileName = Root.filePath(QStringLiteral("out%1.xlsx").arg(int(format)));
        r->Print();
        // An .xlsx file is a zip archive, so listing its entries shows a real workbook with a
        // sheet, and not text under a spreadsheet's name.
        const QString listing = RunTool(QStringLiteral("unzip"), {QStringLiteral("-l"), r->FileName});
        EXPECT_TRUE(listing.contains(QStringLiteral("xl/workbook.xml"))) << listing.toStdString();
        EXPECT_TRUE(listing.contains(QStringLiteral("xl/worksheets/sheet1.xml"))) << listing.toStdString();
    }
    EXPECT_EQ(Audits(), (QStringList{QStringLiteral("11|Fixture Report|(None)"), QStringLiteral("11|Fixture Report|(None)")}));
}

TEST_F(RptBasicTest, CsvAndTextFilesMatchTheirGoldenFiles)
{
    const struct {
        TOrvoReportFileFormat Format;
        const char* Golden;
    } cases[] = {{TOrvoReportFileFormat::ffCSV, "/tests/fixture_3rows.golden.csv"},
                 {TOrvoReportFileFormat::ffTXT, "/tests/fixture_3rows.golden.txt"}};
    for (const auto& c : cases) {
        auto r = NewReport(3);
        r->Destination = TOrvoReportDestination::rdFile;
        r->fileFormat = c.Format;
        // The extension follows the format, so fileFormat has to be set before the name is built.
        r->FileName = Root.filePath(QStringLiteral("out") + r->GetFileExtension());
        r->Print();
        EXPECT_EQ(ReadAll(r->FileName), ReadAll(QStringLiteral(QT_TESTCASE_SOURCEDIR) + QLatin1String(c.Golden))) << c.Golden;
    }
    // Without a name the file is named after the report in the user's temporary folder.
    auto unnamed = NewReport(3);
    unnamed->Destination = TOrvoReportDestination::rdFile;
    unnamed->fileFormat = TOrvoReportFileFormat::ffCSV;
    unnamed->Print();
    // The generated name is the report title, an underscore and a further part, so the test checks
    // its start and its end and leaves the middle open. The content equals that of the named file.
    EXPECT_TRUE(unnamed->FileName.startsWith(TOrvoPaths::UserTempFolder() + QStringLiteral("/Fixture Report_")))
        << unnamed->FileName.toStdString();
    EXPECT_TRUE(unnamed->FileName.endsWith(QStringLiteral(".csv")));
    EXPECT_EQ(ReadAll(unnamed->FileName), ReadAll(QStringLiteral(QT_TESTCASE_SOURCEDIR "/tests/fixture_3rows.golden.csv")));
    // The stream form: the same lines as two-byte characters.
    auto r = NewReport(3);
    QBuffer b;
    b.open(QIODevice::WriteOnly);
    r->GetCSVTextStream(b);
    const QByteArray csv = ReadAll(QStringLiteral(QT_TESTCASE_SOURCEDIR "/tests/fixture_3rows.golden.csv"));
    // The buffer's size is in bytes and fromUtf16 wants the number of two-byte units, hence the
    // division: 10 bytes are 5 characters. The golden file has one byte per character and is
    // widened before the comparison.
    EXPECT_EQ(QString::fromUtf16(reinterpret_cast<const char16_t*>(b.data().constData()), b.size() / 2), QString::fromLatin1(csv));
}

TEST_F(RptBasicTest, ReportsThatOfferNoTextOrCsvRefuseThemAndAuditNothing)
{
    // This fixture class leaves the text and CSV output to the base, and the base answers by
    // raising an error.
    auto r = NewReport<TrptPlainFixture>(3);
    r->Destination = TOrvoReportDestination::rdFile;
    r->FileName = Root.filePath(QStringLiteral("plain.txt"));
    r->fileFormat = TOrvoReportFileFormat::ffTXT;
    EXPECT_EQ(orvotest::ErrorOf([&] { r->Print(); }), QStringLiteral("Print to text not implemented!"));
    // The same object is used again after each refusal, so a failed print must leave the report
    // able to take another format.
    r->fileFormat = TOrvoReportFileFormat::ffCSV;
    EXPECT_EQ(orvotest::ErrorOf([&] { r->Print(); }), QStringLiteral("CSV format not implemented for this report"));
    QBuffer b;
    b.open(QIODevice::WriteOnly);
    EXPECT_EQ(orvotest::ErrorOf([&] { r->GetCSVTextStream(b); }), QStringLiteral("CSV format not implemented for this report"));
    // The cast makes a value that the format switch does not know. It has to end in an error and
    // not in a silent return without a file.
    r->fileFormat = TOrvoReportFileFormat(9);
    EXPECT_EQ(orvotest::ErrorOf([&] { r->Print(); }), QStringLiteral("TrptBasic.PrintToFile: Unknown TOrvoReportFileFormat."));
    EXPECT_TRUE(Audits().isEmpty());
}

TEST_F(RptBasicTest, OneObjectPrintedToEveryDestinationLoadsOnceAndAuditsEachOutputByType)
{
    smtptest::TSmtpRecorder smtp;
    ASSERT_GT(smtp.Port(), 0);
    // The port of the recording mail server has to be in the settings before the e-mail round of
    // the loop, which connects to it.
    SetSetting(QStringLiteral("SMTPPort"), QString::number(smtp.Port()));
    auto r = NewReport(60);
    r->FileName = Root.filePath(QStringLiteral("rows.pdf"));
    // The order matters for the checks below, since the audit list is compared entry by entry in
    // the order of printing.
    const TOrvoReportDestination order[] = {TOrvoReportDestination::rdScreen, TOrvoReportDestination::rdPrinter,
                                            TOrvoReportDestination::rdFile, TOrvoReportDestination::rdEmail};
    r->fileFormat = TOrvoReportFileFormat::ffPDF;
    r->Email().Recipients << QStringLiteral("bob@example.com");
    r->Email().Subject = QStringLiteral("Rows");
    for (auto d : order) {
        r->Destination = d;
        r->Print();
    }
    // The first Print loads and prepares, and the three that follow reuse the result. Four prints
    // therefore give one load and one preparation.
    EXPECT_EQ(r->Dm().Loads, 1);
    EXPECT_EQ(r->Prepares, 1);
    // This list shows which audit type belongs to which destination: 7 for the screen, 4 for the
    // printer, 11 for a file and 9 for e-mail. The other tests rely on the same numbers.
    EXPECT_EQ(Audits(), (QStringList{QStringLiteral("7|Fixture Report|(None)"), QStringLiteral("4|Fixture Report|(None)"),
                                      QStringLiteral("11|Fixture Report|(None)"), QStringLiteral("9|Fixture Report|(None)")}));
    // DoPreviewAsPDF is left as it was, so the screen round produces a PDF that is opened, not a
    // preview window. The printer round likewise leaves one PDF in Printed.
    ASSERT_EQ(Opened.size(), 1);
    EXPECT_TRUE(RunTool(QStringLiteral("pdfinfo"), {Opened[0]}).contains(QStringLiteral("Fixture Report")));
    ASSERT_EQ(Printed.size(), 1);
    EXPECT_TRUE(ReadAll(Printed[0]).startsWith("%PDF"));
    // The e-mail carried the file, which is gone afterwards.
    const QList<QJsonObject> mails = smtp.Messages();
    ASSERT_EQ(mails.size(), 1);
    EXPECT_EQ(mails[0][QStringLiteral("rcpt")].toArray().size(), 2);   // bob and the sender's blind copy
    EXPECT_EQ(mails[0][QStringLiteral("subject")].toString(), QStringLiteral("Rows"));   // no " - " without a suffix
    ASSERT_EQ(mails[0][QStringLiteral("attachments")].toArray().size(), 1);
    EXPECT_TRUE(mails[0][QStringLiteral("attachments")].toArray()[0].toObject()[QStringLiteral("name")].toString().endsWith(
        QStringLiteral(".pdf")));
    // FileName still holds the path after the e-mail round, but the file itself has been deleted.
    // Nobody should read the attachment from disk after sending.
    EXPECT_FALSE(QFile::exists(r->FileName));
}

TEST_F(RptBasicTest, AnEmptyQueryIsNoDataOnceAndLeavesNoOutputOrAudit)
{
    {
        auto r = NewReport(0);
        r->Destination = TOrvoReportDestination::rdFile;
        r->fileFormat = TOrvoReportFileFormat::ffCSV;
        r->FileName = Root.filePath(QStringLiteral("empty.csv"));
        // One message is expected and the exception follows it. The caller thus gets EEmptyReport
        // after the user has already been told, and needs no message of its own.
        uitest::ModalResponder modal;
        modal.ExpectMessage(QStringLiteral("There is no data for the report: Fixture Rows"), ui::ModalResult::mrOk);
        EXPECT_THROW(r->Print(), EEmptyReport);
        EXPECT_FALSE(QFile::exists(r->FileName));
    }
    auto silent = NewReport(0);
    silent->SetSilentExceptions(true);
    // This responder expects nothing, since a silent report has to throw without asking or telling
    // the user anything.
    uitest::ModalResponder none;
    EXPECT_THROW(silent->Print(), EEmptyReport);
    EXPECT_TRUE(Audits().isEmpty());
}

TEST_F(RptBasicTest, EmailAddsNoBlindCopyWhenTheSenderIsAddressedAndAnEmptySubjectTakesTheSuffix)
{
    smtptest::TSmtpRecorder smtp;
    ASSERT_GT(smtp.Port(), 0);
    SetSetting(QStringLiteral("SMTPPort"), QString::number(smtp.Port()));
    auto r = NewReport(5);
    r->Destination = TOrvoReportDestination::rdEmail;
    r->fileFormat = TOrvoReportFileFormat::ffCSV;
    r->FileName = Root.filePath(QStringLiteral("rows.csv"));
    r->Email().Recipients << QStringLiteral("ann@example.com");
    r->Email().Body = QStringLiteral("See attached.");
    r->Print();
    const QList<QJsonObject> mails = smtp.Messages();
    ASSERT_EQ(mails.size(), 1);
    // One recipient here, against two in the test that writes to bob: the sender is already
    // addressed, so the blind copy is left out and the mail does not arrive twice.
    EXPECT_EQ(mails[0][QStringLiteral("rcpt")].toArray().size(), 1);
    EXPECT_EQ(mails[0][QStringLiteral("subject")].toString(), QString());
    // Two line ends are added after the body text, so a comparison with the bare body would fail.
    EXPECT_EQ(mails[0][QStringLiteral("body")].toString(), QStringLiteral("See attached.\n\n"));
    // In a batch the file is only written: the batch sends it.
    auto b = NewReport(5);
    b->Destination = TOrvoReportDestination::rdEmail;
    b->fileFormat = TOrvoReportFileFormat::ffCSV;
    b->Batch = true;
    b->FileName = Root.filePath(QStringLiteral("batch.csv"));
    b->Print();
    EXPECT_TRUE(QFile::exists(b->FileName));
    // The count is still the one mail sent before. With Batch set, the e-mail destination stops
    // after writing the file, and unlike a normal e-mail print it leaves that file in place.
    EXPECT_EQ(smtp.Messages().size(), 1);
}

TEST_F(RptBasicTest, APreviewedReportSavesAndPrintsThroughItsOwner)
{
    auto r = NewReport(60);
    r->DoPreviewAsPDF = false;
    r->Print();   // a preview window of its own, not modal
    TfmCustomPreview* preview = r->findChild<TfmCustomPreview*>();
    ASSERT_NE(preview, nullptr);
    // The report is cast to the interface before comparing, because with several base classes the
    // address of the interface part can differ from that of the object.
    EXPECT_EQ(preview->GetReportOwner(), static_cast<IPreviewReportOwner*>(r.get()));
    EXPECT_EQ(preview->Document().PageCount(), r->GetPageCount());
    {
        uitest::ModalResponder modal;
        modal.ExpectFile(Root.filePath(QStringLiteral("saved.xlsx")));
        // Saving from the window goes back to the report, which writes the workbook. That is why
        // the audit below lists it as a file output (11) between the preview (7) and the print
        // (4).
        preview->SaveAsExcelReport();
    }
    EXPECT_TRUE(RunTool(QStringLiteral("unzip"), {QStringLiteral("-l"), Root.filePath(QStringLiteral("saved.xlsx"))})
                    .contains(QStringLiteral("xl/workbook.xml")));
    preview->PrintReport();
    ASSERT_EQ(Printed.size(), 1);
    // The owner's destination is its own again afterwards.
    EXPECT_EQ(r->Destination, TOrvoReportDestination::rdScreen);
    EXPECT_EQ(r->Dm().Loads, 1);
    EXPECT_EQ(Audits(), (QStringList{QStringLiteral("7|Fixture Report|(None)"), QStringLiteral("11|Fixture Report|(None)"),
                                      QStringLiteral("4|Fixture Report|(None)")}));
    preview->close();
}

TEST_F(RptBasicTest, AFailingAuditNeverStopsTheOutput)
{
    // Without its table every attempt to write an audit entry fails. The print has to swallow that
    // error and still deliver the file.
    Db().ExecSQL(QStringLiteral("drop table dbo.Audit"));
    auto r = NewReport(3);
    r->Destination = TOrvoReportDestination::rdFile;
    r->fileFormat = TOrvoReportFileFormat::ffCSV;
    r->FileName = Root.filePath(QStringLiteral("rows.csv"));
    EXPECT_NO_THROW(r->Print());
    EXPECT_TRUE(QFile::exists(r->FileName));
}

TEST_F(RptBasicTest, SetColourColoursATextsBackgroundNotItsFontAndRefusesObjectsWithoutAColour)
{
    report::Report rep;
    auto& label = rep.Title().Add<report::Label>(QStringLiteral("l"));
    auto& shape = rep.Title().Add<report::Shape>(QStringLiteral("s"));
    // One call colours objects of different kinds, and each kind keeps its colour in another
    // place: the background of a label and the brush of a shape.
    TrptBasic::SetColour(Qt::red, {&label, &shape});
    EXPECT_EQ(label.backColor, QColor(Qt::red));
    EXPECT_EQ(label.font.color, QColor(Qt::black)) << "a text keeps its font's colour";
    EXPECT_EQ(shape.brushColor, QColor(Qt::red));
    // An image has neither, so the call raises an error that ends with the kind of the object,
    // which tells the caller which one in a list was unsuitable.
    auto& image = rep.Title().Add<report::Image>(QStringLiteral("i"));
    EXPECT_EQ(orvotest::ErrorOf([&] { TrptBasic::SetColour(Qt::red, {&image}); }),
              QStringLiteral("Cannot set color property of a ") + image.KindName());
}

TEST_F(RptBasicTest, TheExportDialogWritesTheChosenFileThroughTheChosenDeviceAndAuditsIt)
{
    const struct {
        const char* Filter;
        const char* Name;       // as typed: without an extension the kind's is added
        const char* Written;
        QByteArray Start;
    } cases[] = {{"PDF Files (*.pdf)", "export", "export.pdf", "%PDF"},
                 {"Text Files (*.txt)", "export", "export.txt", "Fixture Report"},
                 {"Excel Data Files (*.xlsx)", "data.xlsx", "data.xlsx", "PK"},
                 {"Excel Report Files (*.xlsx)", "layout", "layout.xlsx", "PK"}};
    // One report serves all four rounds, so the checks after the loop can show that the rows were
    // loaded once and that the last file name is remembered.
    auto r = NewReport(30);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Filter);
        uitest::ModalResponder modal;
        modal.ExpectFile(Root.filePath(QString::fromLatin1(c.Name)), QString::fromLatin1(c.Filter));
        EXPECT_TRUE(r->ActivateExportDialog());
        // The request is copied from the first question below, so the test stops here if no
        // dialog, or more than one, was shown.
        ASSERT_EQ(modal.Asked().size(), 1u);
        const ui::FileDialogRequest& asked = modal.Asked()[0].File;
        EXPECT_EQ(asked.Kind, ui::FileDialogKind::Save);
        EXPECT_EQ(asked.Caption, QStringLiteral("Export to File"));
        EXPECT_EQ(asked.Filter, QStringLiteral("PDF Files (*.pdf);;Text Files (*.txt);;Excel Data Files (*.xlsx);;"
                                               "Excel Report Files (*.xlsx)"));
        // "export" becomes "export.pdf" or "export.txt" by the chosen filter, while "data.xlsx"
        // keeps its single extension.
        EXPECT_EQ(r->FileName, Root.filePath(QString::fromLatin1(c.Written)));
        // The first bytes tell which device wrote the file: "%PDF" for a PDF and "PK" for the zip
        // archive of a workbook. White space is trimmed first, so blank lines above the title do
        // not matter in the text file.
        EXPECT_TRUE(ReadAll(r->FileName).trimmed().startsWith(c.Start)) << ReadAll(r->FileName).left(40).toStdString();
    }
    // The first proposal is the title in the temporary folder, as a PDF; later ones the last file.
    uitest::ModalResponder cancelled;
    // An empty file name plays the user who cancels the dialog. The call then returns false, and
    // the audit stays at the four files written before.
    cancelled.ExpectFile(QString());
    EXPECT_FALSE(r->ActivateExportDialog());
    EXPECT_EQ(cancelled.Asked()[0].File.Dir, Root.filePath(QStringLiteral("layout.xlsx")));
    EXPECT_EQ(r->Dm().Loads, 1);
    // Exporting leaves the destination as it was, so a later Print still goes to the screen.
    EXPECT_EQ(r->Destination, TOrvoReportDestination::rdScreen);
    EXPECT_EQ(Audits(), QStringList(4, QStringLiteral("11|Fixture Report|(None)")));

    auto fresh = NewReport(3);
    uitest::ModalResponder first;
    first.ExpectFile(QString());
    EXPECT_FALSE(fresh->ActivateExportDialog());
    EXPECT_EQ(first.Asked()[0].File.Dir, TOrvoPaths::UserTempFolder() + QStringLiteral("/Fixture Report.pdf"));
    EXPECT_EQ(first.Asked()[0].File.SelectedFilter, QStringLiteral("PDF Files (*.pdf)"));
}

TEST_F(RptBasicTest, TheExportDialogIsNotAskedWithoutData)
{
    auto r = NewReport(0);
    uitest::ModalResponder modal;
    modal.ExpectMessage(QStringLiteral("There is no data for the report: Fixture Rows"), ui::ModalResult::mrOk);
    // The data is fetched before the dialog is shown. The responder expects the message and no
    // file question, so the user does not pick a name for a file that will not be written.
    EXPECT_THROW(r->ActivateExportDialog(), EEmptyReport);
    EXPECT_TRUE(Audits().isEmpty());
}

TEST_F(RptBasicTest, AClickOnADrawnObjectShowsItsDrawCommandWhileTheDebugHandlerIsInstalled)
{
    auto r = NewReport(5);
    r->DoPreviewAsPDF = false;
    r->Print();
    TfmCustomPreview* preview = r->findChild<TfmCustomPreview*>();
    ASSERT_NE(preview, nullptr);
    preview->resize(900, 1200);
    const report::Page& page = preview->Document().pages.at(0);
    auto* scroll = preview->Viewer()->findChild<QScrollArea*>();
    ASSERT_NE(scroll, nullptr);
    QWidget* sheet = scroll->widget();
    // Draw commands are placed in millimetres and mouse clicks in pixels. The scale is taken from
    // the sheet as shown, so it holds after the resize: a sheet 840 pixels wide for a 210 mm page
    // gives 4 pixels per mm, and a click at (3, 3) mm lands on pixel (12, 12).
    const double pxPerMm = sheet->width() / page.sizeMm.width();
    const auto clickAt = [&](QPointF Mm) { QTest::mouseClick(sheet, Qt::LeftButton, {}, (Mm * pxPerMm).toPoint()); };
    const auto title = std::find_if(page.commands.begin(), page.commands.end(),
                                    [](const report::DrawCommand& c) { return c.objectName == QLatin1String("lblTitle"); });
    // The iterator is used right after this line, so the test has to stop if the title was not
    // drawn on the first page.
    ASSERT_NE(title, page.commands.end());
    const QPointF onTitle = title->rect.center();
    {
        uitest::ModalResponder none;   // not installed: a click shows nothing
        clickAt(onTitle);
    }
    r->SetupDebugDrawCommandClick(true);
    EXPECT_TRUE(r->GetDebugDrawCommandClick());
    report::ReportObject* label = r->Report().FindObject(QStringLiteral("lblTitle"));
    // The message shows the object's address as 16 upper-case hexadecimal digits. An address of
    // 7f3a10 would read 00000000007F3A10.
    const QString instance = QString::number(quintptr(label), 16).toUpper().rightJustified(16, u'0');
    {
        uitest::ModalResponder modal;
        // The numbers describe the title's rectangle in millimetres. Its centre, where the click
        // goes, is at 12.7 + 184.6 / 2 = 105 across and 10 + 8 / 2 = 14 down.
        modal.ExpectMessage(QStringLiteral("Draw command: Name: lblTitle, Class: Label\r\nLeft: 12.7, Top:10\r\n"
                                           "Width: 184.6, Height: 8\r\nInstance: %1\r\nText: Fixture Report")
                                .arg(instance),
                            ui::ModalResult::mrOk);
        clickAt(onTitle);
        ASSERT_EQ(modal.Asked().size(), 1u);
        EXPECT_EQ(modal.Asked()[0].Title, QGuiApplication::applicationDisplayName());
        EXPECT_EQ(modal.Asked()[0].Type, ui::MsgDlgType::mtCustom);
        // A detail value, and the empty margin, where nothing is drawn.
        modal.ExpectMessageContaining(QStringLiteral("Draw command: Name: dbtCustomer, Class: DataText\r\n"), ui::ModalResult::mrOk);
        const auto customer = std::find_if(page.commands.begin(), page.commands.end(),
                                           [](const report::DrawCommand& c) { return c.objectName == QLatin1String("dbtCustomer"); });
        ASSERT_NE(customer, page.commands.end());
        clickAt(customer->rect.center());
        EXPECT_TRUE(modal.Asked().back().Text.endsWith(QStringLiteral("\r\nText: ") + customer->text));
        clickAt(QPointF(3, 3));
        EXPECT_EQ(modal.Asked().size(), 2u);
    }
    // Removing the handler has to bring back the first state, in which the same click on the title
    // shows nothing.
    r->SetupDebugDrawCommandClick(false);
    {
        uitest::ModalResponder none;
        clickAt(onTitle);
    }
    preview->close();
}

TEST_F(RptBasicTest, PicturesNamedByReportsAreTheProgramsNamedPicturesOrAFileOfThatName)
{
    auto r = NewReport(1);
    const struct {
        const char* Name;
        QSize Size;   // 0 x 0: not found
    } cases[] = {{"Logo_QX", {240, 80}}, {"logo_qx", {240, 80}}, {"Globe", {480, 480}}, {"padlock_closed", {32, 32}},
                 {"NoSuchPicture", {0, 0}}};
    // The two spellings of the logo give the same size, so names are matched without regard to
    // case. An unknown name gives an empty image of 0 x 0 and no error, so a caller has to check
    // the result.
    for (const auto& c : cases)
        EXPECT_EQ(report::ResolveImage(QString::fromLatin1(c.Name)).size(), c.Size) << c.Name;
    // A picture of 3 x 2 pixels has a size that none of the named pictures above has, so the
    // result can only come from the saved file.
    QImage dot(3, 2, QImage::Format_RGB32);
    dot.fill(Qt::red);
    const QString file = Root.filePath(QStringLiteral("dot.png"));
    ASSERT_TRUE(dot.save(file));
    EXPECT_EQ(report::ResolveImage(file).size(), QSize(3, 2));
    // An image object of a report finds its picture by that name when it prints.
    auto& logo = r->Report().Title().Add<report::Image>(QStringLiteral("imgLogo"));
    logo.resourceName = QStringLiteral("Logo_QX");
    // LoadResource is called directly here, so the lookup by name is tested without printing a
    // page.
    EXPECT_TRUE(logo.LoadResource());
}

} // namespace
