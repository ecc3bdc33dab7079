// A report's preview sends through the send dialog: the e-mail page's answers
// become the report's message, the fax page's its fax job.
#include "CustomerReportFixture.h"
#include "reporting/send/un_ReportSendDialog.h"
#include "senddialogs/fm_BasicSend.h"
#include "senddialogs/fm_Email.h"
#include "senddialogs/fm_Fax.h"
#include "shell/base/un_SecureAction.h"
#include "platform/ui/ui_NullDateTimePicker.h"
#include "testing/ScopedHook.h"
#include <QCheckBox>

namespace rpttest {
namespace {

// Adds nothing to the customer report fixture; it gives these tests a suite name of their own.
class ReportSendDialogTest : public CustomerReportTest {};

TEST_F(ReportSendDialogTest, TheEmailDialogsAnswersAreSentWithTheReport)
{
    // The recorder stands in for the mail server: its port goes into the SMTPPort setting before
    // the report is sent, so the message ends up in smtp.Messages().
    smtptest::TSmtpRecorder smtp;
    ASSERT_GT(smtp.Port(), 0);
    SetSetting(QStringLiteral("SMTPPort"), QString::number(smtp.Port()));
    InstallReportSendDialog();
    auto r = NewReport(3);
    r->fileFormat = TOrvoReportFileFormat::ffPDF;
    uitest::ModalResponder modal;
    // The handler has to be queued before EmailReport, which does not return until the modal
    // dialog is closed. It fills the page and triggers the send action as a user would.
    modal.ExpectDialog<TfmBasicSend>([](TfmBasicSend& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Email"));
        // One field holds both addresses, parted by a semicolon. They become two entries in
        // Recipients and are joined with a comma and a space in the mail's "to".
        d.EmailForm()->SetToAddress(QStringLiteral("bob@example.com;carol@example.com"));
        d.EmailForm()->SetCcAddress(QStringLiteral("dan@example.com"));
        d.EmailForm()->SetSubject(QStringLiteral("Your rows"));
        d.EmailForm()->SetBodyText({QStringLiteral("Hello Bob,"), QStringLiteral("the rows.")});
        d.secActSend->trigger();
    });
    r->EmailReport();
    EXPECT_EQ(r->Email().Recipients, (QStringList{QStringLiteral("bob@example.com"), QStringLiteral("carol@example.com")}));
    EXPECT_EQ(r->Email().CCList, QStringList{QStringLiteral("dan@example.com")});
    EXPECT_EQ(r->Email().BccList, QStringList{QStringLiteral("ann@example.com")}) << "only the sender's own copy";
    const QList<QJsonObject> mails = smtp.Messages();
    ASSERT_EQ(mails.size(), 1);
    EXPECT_EQ(mails[0][QStringLiteral("subject")].toString(), QStringLiteral("Your rows"));
    EXPECT_EQ(mails[0][QStringLiteral("to")].toString(), QStringLiteral("bob@example.com, carol@example.com"));
    EXPECT_EQ(mails[0][QStringLiteral("cc")].toString(), QStringLiteral("dan@example.com"));
    // Checks just the start, so text after the typed lines does not matter. The two lines must be
    // joined by a line feed and followed by one.
    EXPECT_TRUE(mails[0][QStringLiteral("body")].toString().startsWith(QStringLiteral("Hello Bob,\nthe rows.\n")));
    EXPECT_EQ(mails[0][QStringLiteral("attachments")].toArray().size(), 1);
}

TEST_F(ReportSendDialogTest, CancellingTheDialogSendsNothing)
{
    InstallReportSendDialog();
    auto r = NewReport(3);
    uitest::ModalResponder modal;
    modal.ExpectDialog<TfmBasicSend>([](TfmBasicSend& d) { d.actCancel->trigger(); });
    // Each expectation answers one dialog, so the fax call needs a second one.
    modal.ExpectDialog<TfmBasicSend>([](TfmBasicSend& d) { d.actCancel->trigger(); });
    r->EmailReport();
    r->FaxReport();
    // A cancelled dialog must leave neither an audit entry nor recipients on the report.
    EXPECT_TRUE(Audits().isEmpty());
    EXPECT_TRUE(r->Email().Recipients.isEmpty());
}

TEST_F(ReportSendDialogTest, TheFaxDialogOfACustomerReportFillsTheFaxJob)
{
    // Makes contact 33 the main contact of customer 34, so the fax job has a person whose first
    // name it can take.
    Db().ExecSQL(QStringLiteral("update dbo.CustContact set CustID = 34, MainContact = 1 where contactID = 33"));
    auto r = Letter(34);
    uitest::ModalResponder modal;
    modal.ExpectDialog<TfmBasicSend>([](TfmBasicSend& d) {
        EXPECT_EQ(d.CustID, 34);
        TfmFax& page = *d.FaxForm();
        page.SetFaxNo(QStringLiteral("011 555 7000"));
        page.SetHighRes(false);
        // The click clears the picker's check box, which makes the delivery time null; the last
        // check reads that null from the fax job.
        page.dtpDelivery->CheckBox()->click();   // at once
        d.secActSend->trigger();
    });
    // The dialog is run directly here, so InstallReportSendDialog is not needed. A true answer
    // means it was sent, not cancelled, and the answers are then read from the report.
    ASSERT_TRUE(RunReportSendDialog(*r, TOrvoReportDestination::rdFax));
    EXPECT_EQ(r->Destination, TOrvoReportDestination::rdFax);
    EXPECT_FALSE(r->Batch);
    TOrvoFaxInfo& info = r->FaxInfo();
    ASSERT_EQ(info.GetRecipientList().Count(), 1);
    const TOrvoFaxRecipient& to = info.GetRecipientList().Items(0);
    EXPECT_EQ(to.FaxNo, QStringLiteral("011 555 7000"));
    EXPECT_EQ(to.Company, QStringLiteral("Acme Mining"));
    EXPECT_EQ(to.FirstName, QStringLiteral("Sam"));
    EXPECT_FALSE(info.HighRes);
    EXPECT_TRUE(info.GetDeliveryTime()->GetIsNull());
}

} // namespace
} // namespace rpttest
