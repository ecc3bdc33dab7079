// The letter and fax channels: one letter per ticked contact to the printer
// (a PDF here), one fax per distinct number to a recording fax server, the
// fax tasks, and the two print forms' own rules.
#include "console_fixture.h"
#include "commsconsole/frames/fr_CommsConsoleLetter.h"
#include "commsconsole/printforms/rpt_CommsConsoleFax.h"
#include "commsconsole/printforms/rpt_CommsConsoleLetter.h"
#include "tasks_comms/fax/un_OrvoFax.h"
#include "platform/report/report_Objects.h"
#include "platform/ui/ui_Rtf.h"
#include "testing/PrintQueue.h"
#include "testing/ScopedHook.h"
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QTextDocument>
#include <QTextEdit>

using namespace consoletest;

namespace {

// Stands in for the fax server: it keeps each job in Jobs, in the order submitted, and sends
// nothing. Submit reports 0 every time, and the tests expect a closing message "0" for each fax.
class TRecordingFaxServer : public office::FaxServer {
public:
    std::vector<office::FaxJob> Jobs;

protected:
    int Submit(const office::FaxJob& Job, QString&) override
    {
        Jobs.push_back(Job);
        return 0;
    }
};

// The -layout option keeps words that share a printed line together, so patterns such as "To +Di
// Dean" can match a label and its value. An unreadable PDF or a missing tool gives an empty
// string.
QString PdfText(const QString& Pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), Pdf, QStringLiteral("-")});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Catches both outputs of the print channels: letters become numbered PDFs listed in Printed,
// faxes become jobs in Fax. The two hooks are set when the fixture is built, but use those members
// only when called, after SetUp has filled them.
class PrintTest : public ConsoleTest {
protected:
    orvotest::ScopedHook<decltype(TrptBasic::PrintToFileHook)> FPrintToFile{TrptBasic::PrintToFileHook, [this](const QString&) {
        // The name uses the count before the new entry is added, so the first letter is
        // printed-1.pdf and Printed[0] is its path.
        Printed << Root.filePath(QStringLiteral("printed-%1.pdf").arg(Printed.size() + 1));
        return Printed.back();
    }};
    // Returns Fax as it is at the time of the call, so the server made in SetUp is the one used.
    // Because it is shared, a test can read the jobs after the fax frame is gone.
    orvotest::ScopedHook<decltype(FaxServerMaker)> FFaxServerMakerHook{FaxServerMaker, [this] { return Fax; }};
    void SetUp() override
    {
        ConsoleTest::SetUp();
        FillList(List);
        Fax = std::make_shared<TRecordingFaxServer>();
    }
    // Takes the letter frame by reference and serves the fax frame too, which derives from it and
    // shares its editor.
    static void Write(TfrCommsConsoleLetter& Fr, const QString& Text)
    {
        Fr.reEditor->setPlainText(Text);
    }
    // A fax of "Hello" to a typed number, its closing message answered.
    void FaxHelloToReception()
    {
        std::unique_ptr<TfrCommsConsoleFax> fr(TfrBasic::Create<TfrCommsConsoleFax>());
        fr->edtRecipients->setText(QStringLiteral("0115559999"));
        fr->edtRecipientName->setText(QStringLiteral("Reception"));
        Write(*fr, QStringLiteral("Hello"));
        // Must exist before Execute, which shows the closing message and waits for its answer.
        uitest::ModalResponder modal;
        modal.ExpectMessage(QStringLiteral("0"), ui::ModalResult::mrOk);
        fr->Execute(List);
    }
    TOrvoCommsConsoleCustList List;
    QStringList Printed;
    std::shared_ptr<TRecordingFaxServer> Fax;
};

TEST_F(PrintTest, ALetterRunPrintsOneLetterPerTickedContactWithTheSalutationAndText)
{
    Db().ExecSQL(QStringLiteral("insert into dbo.PersonTitle (ID, Description) values (1, 'Mr')"));
    // Only Al gets a title, so the run covers both salutations: "Mr Al Adams" and the bare "Di
    // Dean".
    Db().ExecSQL(QStringLiteral("update dbo.CustContact set PersonTitleID = 1 where contactID = :c"), {Al});
    std::unique_ptr<TfrCommsConsoleLetter> fr(TfrBasic::Create<TfrCommsConsoleLetter>());
    QStringList status;
    fr->ShowStatus = [&status](const QString& s) { status << s; };
    Write(*fr, QStringLiteral("Our prices change in May."));
    fr->Execute(List);
    ASSERT_EQ(Printed.size(), 4);   // Al, Bea, Cy and Di; Ed is not ticked
    const QString first = PdfText(Printed[0]);
    EXPECT_TRUE(first.contains(QRegularExpression(QStringLiteral("To +Mr Al Adams")))) << first.toStdString();
    EXPECT_TRUE(first.contains(QStringLiteral("Our prices change in May.")));
    EXPECT_TRUE(first.contains(QStringLiteral("Communication Console Letter :")));
    EXPECT_TRUE(PdfText(Printed[3]).contains(QRegularExpression(QStringLiteral("To +Di Dean"))));
    // The status is reported once per customer, not per letter: four letters, two names.
    EXPECT_EQ(status, (QStringList{QStringLiteral("Alpha Mining"), QStringLiteral("Beta Foods")}));
    EXPECT_TRUE(Tasks().isEmpty());
}

TEST_F(PrintTest, ALetterTextLongerThanAPageGoesOnToTheNextPagesAndTextOutputIsRefused)
{
    std::unique_ptr<TrptCommsConsoleLetter> r(TfmBasic::Create<TrptCommsConsoleLetter>());
    QTextDocument doc;
    QStringList lines;
    for (int i = 1; i <= 150; ++i)
        lines << QStringLiteral("Line %1").arg(i);
    doc.setPlainText(lines.join(QLatin1Char('\n')));
    ASSERT_TRUE(r->SetLetterRtf(ui::DocumentToRtf(doc)));
    r->SetCustomerID(Beta);
    r->SetContactID(Di);
    // The destination has to be set before Print, which picks the output by it.
    r->Destination = TOrvoReportDestination::rdPrinter;
    r->Print();
    ASSERT_EQ(Printed.size(), 1);
    const QString text = PdfText(Printed[0]);
    // pdftotext ends each page with a form feed, so two of them mean at least two pages.
    EXPECT_GE(text.count(QLatin1Char('\f')), 2) << "more than one page";
    EXPECT_TRUE(text.contains(QStringLiteral("Line 150")));
    std::unique_ptr<TrptCommsConsoleLetter> t(TfmBasic::Create<TrptCommsConsoleLetter>());
    t->SetCustomerID(Beta);
    t->SetContactID(Di);
    t->Destination = TOrvoReportDestination::rdFile;
    // Text output is refused by an error from Print itself; setting the format raises nothing.
    t->fileFormat = TOrvoReportFileFormat::ffTXT;
    EXPECT_EQ(orvotest::ErrorOf([&] { t->Print(); }), QStringLiteral("Print to text not implemented!"));
}

TEST_F(PrintTest, AFilteredFaxRunSendsOneFaxPerDistinctNumberAndThenOneTaskPerFax)
{
    std::unique_ptr<TfrCommsConsoleFax> fr(TfrBasic::Create<TfrCommsConsoleFax>());
    fr->IsFiltered = true;
    fr->edtSubject->setText(QStringLiteral("Prices"));
    Write(*fr, QStringLiteral("See the new prices."));
    {
        uitest::ModalResponder modal;
        // One answer for each of the two faxes, as each shows its own closing message.
        modal.ExpectMessage(QStringLiteral("0"), ui::ModalResult::mrOk);
        modal.ExpectMessage(QStringLiteral("0"), ui::ModalResult::mrOk);
        fr->Execute(List);
    }
    // Al and Bea share one machine: one fax for both; unticked Ed gets none.
    ASSERT_EQ(Fax->Jobs.size(), 2u);
    EXPECT_EQ(Fax->Jobs[0].recipients.at(0).faxNo, QStringLiteral("0115550004"));
    EXPECT_EQ(Fax->Jobs[0].subject, QStringLiteral("Prices"));
    EXPECT_TRUE(Fax->Jobs[0].highRes);
    EXPECT_EQ(Fax->Jobs[1].recipients.at(0).faxNo, QStringLiteral("0215550009"));
    // The fax travels as a PDF attachment. value(0) gives an empty path when there is none, so the
    // test fails on the text instead of stopping on a bad index.
    const QString cover = PdfText(Fax->Jobs[0].attachments.value(0));
    // The shared cover names both contacts, each as "surname, first name", joined by another
    // comma.
    EXPECT_TRUE(cover.contains(QStringLiteral("Adams, Al, Brown, Bea"))) << cover.toStdString();
    EXPECT_TRUE(cover.contains(QStringLiteral("0115550004")));
    EXPECT_TRUE(cover.contains(QStringLiteral("See the new prices.")));
    QStringList notes;
    // Each customer has one fax here, so there are two tasks, and the description names the
    // customer instead of the number. The number is in the notes.
    EXPECT_EQ(Tasks(&notes), (QStringList{QStringLiteral("41|Fax('s) Sent To :Alpha Mining"), QStringLiteral("42|Fax('s) Sent To :Beta Foods")}));
    EXPECT_EQ(notes.value(0), QStringLiteral("Subject : Prices\r\nBody : See the new prices.\r\nFax No : 0115550004"));
}

TEST_F(PrintTest, ATypedFaxGoesToTheTypedNumberWithoutATaskAndTheCoverDateReadsMinutes)
{
    FaxHelloToReception();
    ASSERT_EQ(Fax->Jobs.size(), 1u);
    EXPECT_EQ(Fax->Jobs[0].recipients.at(0).faxNo, QStringLiteral("0115559999"));
    const QString cover = PdfText(Fax->Jobs[0].attachments.value(0));
    EXPECT_TRUE(cover.contains(QStringLiteral("Reception")));
    EXPECT_TRUE(cover.contains(QStringLiteral("Unspecified")));
    // The cover carries the current time, so only its shape can be checked: a date such as
    // 2000/01/31, then hours and minutes.
    EXPECT_TRUE(cover.contains(QRegularExpression(QStringLiteral("\\d{4}/\\d{2}/\\d{2} \\d{2}:\\d{2}")))) << cover.toStdString();
    EXPECT_TRUE(Tasks().isEmpty());
}

TEST_F(PrintTest, WithoutAPrinterAFaxStillGoesToTheFaxServer)
{
    // A fax is printed into the fax server's job, never on a printer.
    orvotest::NoPrinters none;
    // Takes away the fixture's redirection to a file as well, so the fax cannot succeed by way of
    // the letter's print path.
    orvotest::ScopedHook toPrinter(TrptBasic::PrintToFileHook, nullptr);
    FaxHelloToReception();
    ASSERT_EQ(Fax->Jobs.size(), 1u);
    EXPECT_TRUE(PdfText(Fax->Jobs[0].attachments.value(0)).contains(QStringLiteral("Hello")));
}

} // namespace
