// Faxing a report: the calls on the fax server in their order, the HylaFAX
// client as a recording `sendfax` on PATH, the spool adapter's job folder,
// and the refusals.
#include "platform/report/report_Printers.h"
#include "report_test.h"
#include "core/domain/un_Exceptions.h"
#include "core/session/un_InstallConfig.h"
#include "testing/ScopedHook.h"
#include <QDir>

using namespace rpttest;

namespace {

// Notes every call, then does what the HylaFAX adapter does.
class TRecordingFax : public office::HylaFaxServer {
public:
    using office::HylaFaxServer::HylaFaxServer;
    // The calls in the order they were made. Tests compare the whole list, so an added, missing or
    // swapped call fails, and a new override that logs will change the expected lists.
    QStringList Calls;
    QString Bool(bool b) const { return b ? QStringLiteral("true") : QStringLiteral("false"); }
    void Reset(int F) override { Calls << QStringLiteral("Reset(%1)").arg(F); HylaFaxServer::Reset(F); }
    void SetHighRes(bool V) override { Calls << QStringLiteral("HighRes=") + Bool(V); HylaFaxServer::SetHighRes(V); }
    void SetCoverPage(const QString& V) override { Calls << QStringLiteral("CoverPage=") + V; HylaFaxServer::SetCoverPage(V); }
    void SetSubject(const QString& V) override { Calls << QStringLiteral("Subject=") + V; HylaFaxServer::SetSubject(V); }
    bool AddRecipient(const QString& A, const QString& B, const QString& C, const QString& D, const QString& E, const QString& F,
                      const QString& G) override
    {
        Calls << QStringLiteral("AddRecipient(%1)").arg(QStringList{A, B, C, D, E, F, G}.join(QLatin1Char(',')));
        return HylaFaxServer::AddRecipient(A, B, C, D, E, F, G);
    }
    void SetSchedule(bool V) override { Calls << QStringLiteral("Schedule=") + Bool(V); HylaFaxServer::SetSchedule(V); }
    void SetYear(int V) override { Calls << QStringLiteral("Year=%1").arg(V); HylaFaxServer::SetYear(V); }
    void SetMonth(int V) override { Calls << QStringLiteral("Month=%1").arg(V); HylaFaxServer::SetMonth(V); }
    void SetDay(int V) override { Calls << QStringLiteral("Day=%1").arg(V); HylaFaxServer::SetDay(V); }
    void SetHour(int V) override { Calls << QStringLiteral("Hour=%1").arg(V); HylaFaxServer::SetHour(V); }
    void SetMinutes(int V) override { Calls << QStringLiteral("Minutes=%1").arg(V); HylaFaxServer::SetMinutes(V); }
    bool AddAttachment(const QString& N) override
    {
        const bool ok = HylaFaxServer::AddAttachment(N);
        Calls << QStringLiteral("AddAttachment(%1)=%2").arg(N.startsWith(QLatin1Char('/')) ? QStringLiteral("<file>") : N, Bool(ok));
        return ok;
    }
    int GetAttachmentCount() const override
    {
        // The base declares this getter const, yet the call has to be noted. The cast is valid
        // because UseRecordingFax creates the object as non-const.
        const_cast<TRecordingFax*>(this)->Calls << QStringLiteral("GetAttachmentCount");
        return HylaFaxServer::GetAttachmentCount();
    }
    bool SendFax() override
    {
        // Noted before the base runs, so a send that fails or throws still leaves its entry. The
        // test of a refused send relies on that.
        Calls << QStringLiteral("SendFax");
        return HylaFaxServer::SendFax();
    }
};

class RptFaxTest : public ReportTest {
protected:
    orvotest::ScopedHook<decltype(report::PrinterNamesSource)> FPrinterNamesSourceHook{report::PrinterNamesSource, [] { return QStringList{QStringLiteral("Office Laser")}; }};
    void SetUp() override
    {
        ReportTest::SetUp();
        // A recording `sendfax`: its arguments one a line, and the first bytes of the file it was given.
        Bin = Root.filePath(QStringLiteral("bin"));
        QDir().mkpath(Bin);
        Log = Root.filePath(QStringLiteral("sendfax.log"));
        // arg(Log) fills both %1 marks, while the shell's %s is untouched because QString::arg
        // replaces only numbered marks. Each run overwrites the log, so it holds the last call
        // alone. The final argument is taken as the file, and the exit status is SENDFAX_STATUS,
        // or 0 when that is unset.
        QFile script(Bin + QStringLiteral("/sendfax"));
        script.open(QIODevice::WriteOnly);
        script.write(QStringLiteral("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '%1'\n"
                                    "for a in \"$@\"; do last=\"$a\"; done\nhead -c 4 \"$last\" > '%1.head'\n"
                                    "exit ${SENDFAX_STATUS:-0}\n")
                         .arg(Log)
                         .toUtf8());
        // The script must be closed before it is run: the text may still be in the buffer, and
        // Linux refuses to execute a file that is open for writing.
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        OldPath = qgetenv("PATH");
        // The script's folder goes in front, so it is found before an installed sendfax. The old
        // path stays behind it because the script itself needs `head`.
        qputenv("PATH", Bin.toUtf8() + ":" + OldPath);
        SetSetting(QStringLiteral("Fax Printer Search string"), QStringLiteral("Orvo Fax"));
        SetSetting(QStringLiteral("Faxmaker_CoverPage"), QStringLiteral("Cover1"));
        // OldSetup is a copy, while SharedPrinterSetup gives access to the shared object, so the
        // next line changes the setup for the whole process until TearDown puts it back.
        OldSetup = report::SharedPrinterSetup();
        report::SharedPrinterSetup().PrinterName = QStringLiteral("Office Laser");
    }
    void TearDown() override
    {
        qputenv("PATH", OldPath);
        // The environment outlives a test. The status is cleared here too because the last test
        // ends with it set to 5, and a failed assertion can leave a test early.
        qunsetenv("SENDFAX_STATUS");
        report::SharedPrinterSetup() = OldSetup;
        ReportTest::TearDown();
    }
    std::shared_ptr<TRecordingFax> UseRecordingFax()
    {
        auto fax = std::make_shared<TRecordingFax>(QStringLiteral("faxhost"));
        fax->CaptureFolder = Root.path();
        // The maker hands out the same object on each call, so the pointer returned to the test
        // sees the calls the report makes. The lambda shares ownership and keeps the server alive
        // as long as it is installed.
        FaxServerMaker = [fax] { return fax; };
        return fax;
    }
    static void AddRecipient(TOrvoFaxInfo& Info, const QString& First, const QString& Company, const QString& FaxNo)
    {
        TOrvoFaxRecipient& r = Info.GetRecipientList().Add();
        r.FirstName = First;
        r.LastName = QStringLiteral("Lee");
        r.Company = Company;
        r.FaxNo = FaxNo;
        r.PhoneNo = QStringLiteral("011");
        r.EmailAddr = First.toLower() + QStringLiteral("@example.com");
    }
    QString Bin, Log;
    QByteArray OldPath;
    report::PrinterSetup OldSetup;
};

TEST_F(RptFaxTest, AReportFaxesThroughTheServerInTheCallOrderAndSendfaxGetsThePrintedPdf)
{
    auto fax = UseRecordingFax();
    auto r = NewReport(60);
    r->Destination = TOrvoReportDestination::rdFax;
    r->PrinterSetup().PrinterName = QStringLiteral("Office Laser");
    AddRecipient(r->FaxInfo(), QStringLiteral("Ann"), QStringLiteral("Acme"), QStringLiteral("0215551234"));
    // Bob has no company, so sendfax gets a single "-x", the one for Acme, and his "-d" follows
    // without one.
    AddRecipient(r->FaxInfo(), QStringLiteral("Bob"), QString(), QStringLiteral("0215559999"));
    // The 59 seconds show that the time is cut and not rounded: 14:37:59 must arrive as hour 14
    // and minute 37.
    r->FaxInfo().GetDeliveryTime()->SetDateTime(false, rtl::EncodeDateTime(2024, 3, 5, 14, 37, 59, 0));
    r->FaxInfo().Subject = QStringLiteral("Rows");
    r->Print();
    // ApplyPrinterSetup ran at the first print; then the fax printer was selected and put back.
    EXPECT_EQ(fax->Calls, (QStringList{
                              QStringLiteral("Reset(0)"), QStringLiteral("HighRes=true"), QStringLiteral("CoverPage=Cover1"),
                              QStringLiteral("AddRecipient(Ann,Lee,Acme,,0215551234,011,ann@example.com)"),
                              QStringLiteral("AddRecipient(Bob,Lee,,,0215559999,011,bob@example.com)"),
                              QStringLiteral("Schedule=true"), QStringLiteral("Year=2024"), QStringLiteral("Month=3"),
                              QStringLiteral("Day=5"), QStringLiteral("Hour=14"), QStringLiteral("Minutes=37"),
                              QStringLiteral("Subject=Rows"), QStringLiteral("AddAttachment(wait.print.setup)=true"),
                              QStringLiteral("AddAttachment(wait.print.)=true"), QStringLiteral("AddAttachment(wait.print.close)=true"),
                              QStringLiteral("GetAttachmentCount"), QStringLiteral("SendFax"), QStringLiteral("Reset(0)")}));
    // Skipping empty parts drops the piece after the last newline. It would also hide an empty
    // argument, so this list cannot prove that none was passed.
    const QStringList args = QString::fromUtf8(ReadAll(Log)).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_FALSE(args.isEmpty());
    // The last argument is the captured file, whose path varies, so it is left out here and
    // checked by its content below.
    EXPECT_EQ(args.mid(0, args.size() - 1),
              (QStringList{QStringLiteral("-h"), QStringLiteral("faxhost"), QStringLiteral("-m"), QStringLiteral("-C"),
                           QStringLiteral("Cover1"), QStringLiteral("-r"), QStringLiteral("Rows"), QStringLiteral("-a"),
                           QStringLiteral("14:37 Mar 5, 2024"), QStringLiteral("-x"), QStringLiteral("Acme"), QStringLiteral("-d"),
                           QStringLiteral("Ann Lee@0215551234"), QStringLiteral("-d"), QStringLiteral("Bob Lee@0215559999"),
                           QStringLiteral("--")}));
    // The script saved these four bytes while it ran, which shows that the PDF was already written
    // when sendfax was started, not just afterwards.
    EXPECT_EQ(ReadAll(Log + QStringLiteral(".head")), QByteArray("%PDF"));
    EXPECT_TRUE(Printed.isEmpty());   // the capture took the print, not the printer
    EXPECT_EQ(r->PrinterSetup().PrinterName, report::SharedPrinterSetup().PrinterName);
    EXPECT_EQ(Audits(), QStringList{QStringLiteral("8|Fixture Report|(None)")});
}

TEST_F(RptFaxTest, AJobWithoutRecipientsOrDeliveryTimeTouchesNeitherAndIsRefusedOnSend)
{
    auto fax = UseRecordingFax();
    TOrvoFaxInfo info;
    // The job is set up without a report. The new info has no recipients and no delivery time, so
    // no AddRecipient and no Schedule call may appear, but the subject is set even when it is
    // empty.
    InitFaxObject(fax, info);
    EXPECT_EQ(fax->Calls, (QStringList{QStringLiteral("Reset(0)"), QStringLiteral("HighRes=true"),
                                       QStringLiteral("CoverPage=Cover1"), QStringLiteral("Subject=")}));
    EXPECT_EQ(orvotest::ErrorOf([&] { SendFaxObject(fax); }), QStringLiteral("Problem sending fax."));
    EXPECT_EQ(fax->Calls.last(), QStringLiteral("SendFax"));   // no reset after a refused send
}

TEST_F(RptFaxTest, RefusalsKeepTheReportsPrinterAndAuditNothing)
{
    // Arrange spoils one thing in an otherwise working setup, and Text is the whole message the
    // user gets for it.
    struct Case {
        const char* Name;
        std::function<void(TrptFixture&)> Arrange;
        QString Text;
    };
    const std::vector<Case> cases = {
        {"no fax printer",
         [this](TrptFixture&) {
             UseRecordingFax();
             SetSetting(QStringLiteral("Fax Printer Search string"), QStringLiteral("Missing"));
         },
         QStringLiteral("Faxing will only work if there is a printer driver called \"Missing\"")},
        {"batch without object", [](TrptFixture& r) { r.Batch = true; },
         QStringLiteral("Attempt to fax a report failed because TrptBasic.FaxObj property was not set")},
        {"recipient without number",
         [this](TrptFixture& r) {
             UseRecordingFax();
             AddRecipient(r.FaxInfo(), QStringLiteral("Ann"), QString(), QString());
         },
         QStringLiteral("Problem adding Fax Recipient: InitFaxObject")},
        {"no fax client",
         [](TrptFixture&) { TInstallConfig::SetValue(QStringLiteral("Fax/Server"), QStringLiteral("hylafax")); },
         QStringLiteral("The correct version of Faxmaker is not installed.\r\nPlease contact your administrator.")},
        {"sendfax fails",
         [this](TrptFixture& r) {
             UseRecordingFax();
             AddRecipient(r.FaxInfo(), QStringLiteral("Ann"), QString(), QStringLiteral("0215551234"));
             // The script still runs and logs its arguments, but exits with 3 instead of 0.
             qputenv("SENDFAX_STATUS", "3");
         },
         QStringLiteral("Problem sending fax.")},
    };
    for (const Case& c : cases) {
        // Each row starts from the same state, because the maker and the settings are shared and
        // Arrange changes them. These lines must stay ahead of Arrange, or they would undo what
        // the row sets up.
        FaxServerMaker = nullptr;
        TInstallConfig::SetValue(QStringLiteral("Fax/Server"), QStringLiteral("spool"));
        // This path does not exist, which is what the row "no fax client" needs: it switches to
        // hylafax without a recording server, so the missing program is noticed.
        TInstallConfig::SetValue(QStringLiteral("Fax/Program"), Root.filePath(QStringLiteral("nowhere/sendfax")));
        SetSetting(QStringLiteral("Fax Printer Search string"), QStringLiteral("Orvo Fax"));
        auto r = NewReport(5);
        r->Destination = TOrvoReportDestination::rdFax;
        c.Arrange(*r);
        r->PrinterSetup().PrinterName = QStringLiteral("Office Laser");
        EXPECT_EQ(orvotest::ErrorOf([&] { r->Print(); }), c.Text) << c.Name;
        // The fax printer may be selected on the way, so the name must be back even when Print
        // ends in an exception.
        EXPECT_EQ(r->PrinterSetup().PrinterName, report::SharedPrinterSetup().PrinterName) << c.Name;
        // Cleared inside the loop so that a row added after "sendfax fails" does not inherit its
        // status.
        qunsetenv("SENDFAX_STATUS");
    }
    // Checked once after all rows, so a single audit entry from one of them fails the test.
    EXPECT_TRUE(Audits().isEmpty());
}

TEST_F(RptFaxTest, TheSpoolAdapterFilesEachJobInTheUsersDataFolder)
{
    const QString spool = Root.filePath(QStringLiteral("spool"));
    TInstallConfig::SetValue(QStringLiteral("Fax/SpoolFolder"), spool);
    auto r = NewReport(5);
    r->Destination = TOrvoReportDestination::rdFax;
    AddRecipient(r->FaxInfo(), QStringLiteral("Ann"), QStringLiteral("Acme"), QStringLiteral("0215551234"));
    r->FaxInfo().Subject = QStringLiteral("Rows");
    QStringList notes;
    {
        // The listener works for as long as it lives, so the braces limit it to this one print.
        // Notes without text are skipped, leaving the messages a user could read.
        const report::StatusListener listen([&notes](const report::StatusNote& Note) {
            if (!Note.Text.isEmpty())
                notes << Note.Text;
        });
        r->Print();
    }
    // The test installs no recording server, so this cast also proves which adapter the report
    // chose. A different one gives null, and the assertion stops the test before it is used.
    auto* server = dynamic_cast<office::SpoolFaxServer*>(r->FaxObject.get());
    ASSERT_NE(server, nullptr);
    const QString job = server->LastJobFolder();
    ASSERT_TRUE(job.startsWith(spool)) << job.toStdString();
    // The window's status bar says where the fax waits.
    EXPECT_EQ(notes, QStringList{QStringLiteral("The fax was filed in %1.").arg(job)});
    // No delivery time was set, hence "Schedule: now". The fax number leads the recipient line,
    // and the other fields follow in AddRecipient order with the empty fourth one kept as a gap.
    EXPECT_EQ(QString::fromUtf8(ReadAll(job + QStringLiteral("/job.txt"))),
              QStringLiteral("Subject: Rows\nResolution: high\nSchedule: now\nCover page: Cover1\n"
                             "Recipient: 0215551234; Ann; Lee; Acme; ; 011; ann@example.com\nFile: fax-1.pdf\n"));
    EXPECT_TRUE(ReadAll(job + QStringLiteral("/fax-1.pdf")).startsWith("%PDF"));
    // The mask keeps just the read bits of group and others, and both must be off: faxes hold
    // customer data, so only the owner may list the folder.
    EXPECT_EQ(QFileInfo(spool).permissions() & (QFile::ReadOther | QFile::ReadGroup), QFile::Permissions());
}

TEST_F(RptFaxTest, AReadyFileGoesToOneNumberAndTheResultCodeIsShownAfterEverySend)
{
    UseRecordingFax();
    const QString pdf = Root.filePath(QStringLiteral("letter.pdf"));
    QFile f(pdf);
    f.open(QIODevice::WriteOnly);
    f.write("%PDF-1.4\n");
    f.close();
    TBasicWHFCFax sender;
    {
        uitest::ModalResponder modal;
        // The responder must exist before the send, since the message comes up during the call.
        // "0" is the exit status of the script, so the code is shown after a successful send as
        // well.
        modal.ExpectMessage(QStringLiteral("0"), ui::ModalResult::mrOk);
        sender.SendFax(pdf, QStringLiteral("0215551234"));
    }
    // mid(3) leaves out the first three arguments, which are not checked here. The "-n" tells
    // sendfax to add no cover page, and the file goes out under its own path, not as a copy.
    EXPECT_EQ(QString::fromUtf8(ReadAll(Log)).split(QLatin1Char('\n'), Qt::SkipEmptyParts).mid(3),
              (QStringList{QStringLiteral("-n"), QStringLiteral("-d"), QStringLiteral("0215551234"), QStringLiteral("--"), pdf}));
    qputenv("SENDFAX_STATUS", "5");
    uitest::ModalResponder modal;
    modal.ExpectMessage(QStringLiteral("5"), ui::ModalResult::mrOk);
    // A failed send does both: it shows the code 5 and then raises an error. The wording of the
    // error is left open, and only "no error", the answer when nothing was thrown, fails.
    EXPECT_NE(orvotest::ErrorOf([&] { sender.SendFax(pdf, QStringLiteral("0215551234")); }), QStringLiteral("no error"));
}

} // namespace
