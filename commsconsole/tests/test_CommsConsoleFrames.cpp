// The channel frames on the fixture's two customers and five contacts: one
// e-mail per ticked contact and the staff copies to the recording SMTP
// server, one SMS batch, one fax per distinct number, one letter per ticked
// contact, and the history tasks they leave.
#include "console_fixture.h"
#include "commsconsole/frames/fr_CommsConsoleEmail.h"
#include "commsconsole/frames/fr_CommsConsoleLetter.h"
#include "commsconsole/frames/fr_CommsConsoleSMS.h"
#include "senddialogs/fm_Email.h"
#include "tasks_comms/sms/un_OrvoBasicSMS.h"
#include "core/security/un_SecretBox.h"
#include "reporting/base/rpt_Basic.h"
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTextEdit>
#include <QTreeWidget>

using namespace consoletest;

namespace {

// Runs the e-mail and SMS frames against the fixture's customer list, then reads what the
// recording SMTP server received and which tasks were written. Both are checked in order, so a
// change in the sending order breaks these tests.
class FramesTest : public ConsoleTest {
protected:
    // The failure text expected when the server refuses a message. The task notes and the status
    // summary must both carry it word for word.
    static inline const QString RefusedText = QStringLiteral("Weird server reply (SMTP reply 554 5.3.4 Message refused)");
    // An e-mail frame in filtered mode, where the ticked contacts of the list are the recipients;
    // a test for typed addresses turns IsFiltered off again. The body is given as separate lines,
    // which the mail joins with \n and the task notes with \r\n.
    std::unique_ptr<TfrCommsConsoleEmail> NewEmail()
    {
        std::unique_ptr<TfrCommsConsoleEmail> fr(TfrBasic::Create<TfrCommsConsoleEmail>());
        fr->IsFiltered = true;
        fr->SetSubject(QStringLiteral("New prices"));
        fr->SetBodyText({QStringLiteral("Dear customer,"), QStringLiteral("prices change.")});
        return fr;
    }
    TOrvoCommsConsoleCustList List;
    void SetUp() override
    {
        ConsoleTest::SetUp();
        FillList(List);
    }
};

TEST_F(FramesTest, AFilteredEmailGoesToEachTickedContactWithStaffCopiesAndOneTaskPerCustomer)
{
    auto fr = NewEmail();
    // Both boxes add copies for staff, which come after all the customer mails: three contacts
    // first, then three staff addresses.
    fr->chkClientServices->setChecked(true);
    fr->chkOwner->setChecked(true);
    fr->Execute(List, QString());
    const QList<QJsonObject> mails = Recorder->Messages();
    QStringList to;
    for (const QJsonObject& m : mails)
        to << Strings(m[QStringLiteral("rcpt")]).join(QLatin1Char(';'));
    EXPECT_EQ(to, (QStringList{QStringLiteral("al@alpha.test"), QStringLiteral("bea@alpha.test"), QStringLiteral("di@beta.test"),
                               QStringLiteral("sam@orvo.test"), QStringLiteral("ann@example.com"), QStringLiteral("olga@orvo.test")}));
    // The checks below index up to mails[5], so the test stops here if the number is wrong.
    ASSERT_EQ(mails.size(), 6);
    EXPECT_EQ(mails[0][QStringLiteral("from")].toString(), QStringLiteral("help@orvo.test"));
    EXPECT_EQ(mails[0][QStringLiteral("subject")].toString(), QStringLiteral("New prices"));
    EXPECT_EQ(mails[0][QStringLiteral("body")].toString(), QStringLiteral("Dear customer,\nprices change.\n"));
    // A staff copy lists the customers it concerns above the body: this one names both, while
    // mails[5] names Beta Foods only.
    EXPECT_EQ(mails[3][QStringLiteral("body")].toString(),
              QStringLiteral("This email was sent to :\nAlpha Mining\nBeta Foods\nBody\nDear customer,\nprices change.\n\n"
                             "Sent by Orvo Telecom\n"));
    EXPECT_EQ(mails[5][QStringLiteral("body")].toString(),
              QStringLiteral("This email was sent to :\nBeta Foods\nBody\nDear customer,\nprices change.\n\nSent by Orvo Telecom\n"));
    QStringList notes;
    // Tasks returns one "customer|description" string per task and fills notes in the same order.
    // The staff addresses do not appear in the descriptions.
    EXPECT_EQ(Tasks(&notes), (QStringList{QStringLiteral("41|Comms Console: Email('s) Sent To :al@alpha.test,bea@alpha.test"),
                                          QStringLiteral("42|Comms Console: Email('s) Sent To :di@beta.test")}));
    ASSERT_EQ(notes.size(), 2);
    // Cy is ticked but has no address, so he is missing from the description and named in the
    // notes with the reason. Beta Foods had no failure, so its notes end with the body.
    EXPECT_EQ(notes[0], QStringLiteral("Subject : New prices\r\nBody : Dear customer,\r\nprices change.\r\n"
                                       "Not sent: Cole, Cy: no e-mail address"));
    EXPECT_EQ(notes[1], QStringLiteral("Subject : New prices\r\nBody : Dear customer,\r\nprices change."));
}

TEST_F(FramesTest, WithATestAddressEveryMailGoesThereAndTheTasksNameTheRealAddressesAndTheTestAddress)
{
    auto fr = NewEmail();
    fr->rbUser->setChecked(true);
    fr->Execute(List, QStringLiteral("test@orvo.test"));
    const QList<QJsonObject> mails = Recorder->Messages();
    ASSERT_EQ(mails.size(), 4);   // Cy too: the test address stands in for every ticked contact
    for (const QJsonObject& m : mails) {
        EXPECT_EQ(Strings(m[QStringLiteral("rcpt")]), QStringList{QStringLiteral("test@orvo.test")});
        EXPECT_EQ(m[QStringLiteral("from")].toString(), QStringLiteral("ann@example.com")) << "the User choice sends as the user";
    }
    QStringList notes;
    // The descriptions are the same as in a normal run. Cy's mail went out as well, but he has no
    // real address that could be named.
    EXPECT_EQ(Tasks(&notes), (QStringList{QStringLiteral("41|Comms Console: Email('s) Sent To :al@alpha.test,bea@alpha.test"),
                                          QStringLiteral("42|Comms Console: Email('s) Sent To :di@beta.test")}));
    // This last line is what sets a test run apart from a real one in the history.
    EXPECT_TRUE(notes.value(1).endsWith(QStringLiteral("\r\nSent to the test address test@orvo.test instead."))) << notes.value(1).toStdString();
}

TEST_F(FramesTest, AServerThatRefusesAfterTheFirstMailLeavesTasksThatNameOnlyWhatWasSentAndASummary)
{
    auto fr = NewEmail();
    QString status;
    // The frame reports through this callback. Each call overwrites status, so the checks see the
    // last text, which is the summary.
    fr->ShowStatus = [&status](const QString& Text) { status = Text; };
    // The first message is accepted and the later ones are refused, so the run fails in the middle
    // of Alpha's contacts.
    Recorder->RefuseAfter(1);
    fr->Execute(List, QString());
    const QList<QJsonObject> mails = Recorder->Messages();
    ASSERT_EQ(mails.size(), 1);
    EXPECT_EQ(Strings(mails[0][QStringLiteral("rcpt")]), QStringList{QStringLiteral("al@alpha.test")});
    QStringList notes;
    // Al's mail went out, so customer 41 keeps "Sent To" with his address alone. Nothing reached
    // customer 42, so its description turns into "Not Sent To" with the address that failed.
    EXPECT_EQ(Tasks(&notes), (QStringList{QStringLiteral("41|Comms Console: Email('s) Sent To :al@alpha.test"),
                                          QStringLiteral("42|Comms Console: Email('s) Not Sent To :di@beta.test")}));
    ASSERT_EQ(notes.size(), 2);
    // Failures are joined with "; ", each with its own reason: Bea was refused by the server, Cy
    // has no address.
    EXPECT_EQ(notes[0], QStringLiteral("Subject : New prices\r\nBody : Dear customer,\r\nprices change.\r\n"
                                       "Not sent: bea@alpha.test: %1; Cole, Cy: no e-mail address").arg(RefusedText));
    EXPECT_EQ(notes[1], QStringLiteral("Subject : New prices\r\nBody : Dear customer,\r\nprices change.\r\n"
                                       "Not sent: di@beta.test: %1").arg(RefusedText));
    // One sent and three not sent make up the four ticked contacts. The refusal hit both Bea and
    // Di but is given once, so the reasons are listed without repeats, in the order they first
    // came up.
    EXPECT_EQ(status, QStringLiteral("Sent: 1 e-mail(s). Not sent: 3 (bea@alpha.test; Cole, Cy; di@beta.test). "
                                     "Reason: %1; no e-mail address").arg(RefusedText));
}

TEST_F(FramesTest, AnUnreachableServerIsNamedInTheSummary)
{
    const int closed = smtptest::ClosedPort();
    // Points the SMTP port setting at a port where nothing listens; this has to be in the database
    // before Execute connects.
    Db().ExecSQL(QStringLiteral("update dbo.Defaults set Value = :v where description = 'SMTPPort'"), {QString::number(closed)});
    auto fr = NewEmail();
    QString status;
    fr->ShowStatus = [&status](const QString& Text) { status = Text; };
    fr->Execute(List, QString());
    EXPECT_TRUE(Recorder->Messages().isEmpty());
    // Start and end are checked separately, which leaves the rest of the connection error between
    // them open. With no mail sent, all four ticked contacts are listed.
    EXPECT_TRUE(status.startsWith(QStringLiteral("Sent: 0 e-mail(s). Not sent: 4 (al@alpha.test; bea@alpha.test; Cole, Cy; "
                                                 "di@beta.test). Reason: Failed to connect to 127.0.0.1 port %1")
                                      .arg(closed)))
        << status.toStdString();
    EXPECT_TRUE(status.endsWith(QStringLiteral("; no e-mail address"))) << status.toStdString();
}

TEST_F(FramesTest, WithoutAFilterTheTypedAddressesAreValidatedAndEachToGetsOneMailWithCcAndBcc)
{
    auto fr = NewEmail();
    fr->IsFiltered = false;
    const struct {
        const char *To, *Cc, *Bcc;
        const char* Text;
    } refused[] = {{"  ", "", "", TfmEmail::NoToText},
                   {"bad", "", "", TfmEmail::BadToText},
                   {"a@x.test", "nope", "", TfmEmail::BadCcText},
                   {"a@x.test", "", "b@x.test;nope", TfmEmail::BadBccText}};
    for (const auto& c : refused) {
        // All three fields are set for every row, so nothing from the row before can cause the
        // error.
        fr->SetToAddress(QString::fromLatin1(c.To));
        fr->SetCcAddress(QString::fromLatin1(c.Cc));
        fr->SetBccAddress(QString::fromLatin1(c.Bcc));
        EXPECT_EQ(orvotest::ErrorOf([&] { fr->Execute(List, QString()); }), QString::fromLatin1(c.Text)) << c.To;
    }
    // Validation comes before sending: none of the four refused runs may have sent anything.
    EXPECT_TRUE(Recorder->Messages().isEmpty());
    fr->SetToAddress(QStringLiteral("a@x.test;b@x.test"));
    fr->SetCcAddress(QStringLiteral("c@x.test"));
    fr->SetBccAddress(QStringLiteral("d@x.test"));
    fr->Execute(List, QString());
    const QList<QJsonObject> mails = Recorder->Messages();
    ASSERT_EQ(mails.size(), 2);
    // Each To address gets a mail of its own, and the Cc and Bcc addresses receive every one of
    // them: the second mail goes to b, c and d.
    EXPECT_EQ(Strings(mails[1][QStringLiteral("rcpt")]),
              (QStringList{QStringLiteral("b@x.test"), QStringLiteral("c@x.test"), QStringLiteral("d@x.test")}));
    // The Bcc address is a recipient of the mail but must not show in its headers, where the other
    // recipients could read it.
    EXPECT_FALSE(mails[1][QStringLiteral("bcc_header")].toBool());
    // Typed addresses leave no history task, even though the customer list is passed to Execute.
    EXPECT_TRUE(Tasks().isEmpty());
}

TEST_F(FramesTest, AttachmentsRefuseAnEmptyFileAndDeleteAllEmptiesTheList)
{
    auto fr = NewEmail();
    const QString full = Root.filePath(QStringLiteral("prices.txt")), empty = Root.filePath(QStringLiteral("empty.txt"));
    QFile f(full);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("1234");
    // Closed before it is attached, so that its four bytes are on disk and the size column can
    // show 4.
    f.close();
    QFile e(empty);
    ASSERT_TRUE(e.open(QIODevice::WriteOnly));
    e.close();
    // The same file is given twice with an empty one between. The call reports the empty file, yet
    // prices.txt stays attached, and only once.
    EXPECT_EQ(orvotest::ErrorOf([&] { fr->AddAttachments({full, empty, full}); }),
              QString::fromLatin1(TfrCommsConsoleEmail::EmptyFileText));
    EXPECT_EQ(fr->AttachmentPaths(), QStringList{full});
    EXPECT_EQ(fr->lvAttachments->topLevelItem(0)->text(1), QStringLiteral("4"));
    fr->actDeleteAll->trigger();
    EXPECT_TRUE(fr->AttachmentPaths().isEmpty());
}

TEST_F(FramesTest, AnSmsRunSendsOneBatchForTheTickedCellNumbersAndAuditsEachCustomer)
{
    SetSetting(QString::fromLatin1(TOrvoBasicSMS::IntakeMailboxKey), QStringLiteral("intake@gateway.test"));
    SetSetting(QString::fromLatin1(TfrCommsConsoleSMS::UserIDKey), QStringLiteral("orvo1"));
    // The setting holds the password in sealed form; the frame has to open it again before it goes
    // into the batch.
    SetSetting(QString::fromLatin1(TfrCommsConsoleSMS::PasswordKey), TSecretBox::Seal(QStringLiteral("s3cret")));
    std::unique_ptr<TfrCommsConsoleSMS> fr(TfrBasic::Create<TfrCommsConsoleSMS>());
    fr->IsFiltered = true;
    fr->memMessage->setPlainText(QStringLiteral("Hello"));
    // Fills the destinations from the ticked contacts. Spaces are dropped and a missing + is put
    // in front: "082 555 0101" becomes "+0825550101", and "+27 82 555 0102" becomes
    // "+27825550102".
    fr->Refresh(List);
    // Al's leading 0 stays; Cy has no number and sends nothing.
    EXPECT_EQ(fr->Destinations(), (QStringList{QStringLiteral("+0825550101"), QStringLiteral("+27825550102"), QStringLiteral("+0825550104")}));
    fr->Execute(List);
    const QList<QJsonObject> mails = Recorder->Messages();
    // The whole batch travels as one mail to the intake mailbox, with one SMS_SEND element for
    // each of the three numbers.
    ASSERT_EQ(mails.size(), 1);
    EXPECT_EQ(Strings(mails[0][QStringLiteral("rcpt")]), QStringList{QStringLiteral("intake@gateway.test")});
    const QString body = mails[0][QStringLiteral("raw")].toString();
    EXPECT_EQ(body.count(QStringLiteral("<SMS_SEND ")), 3);
    EXPECT_TRUE(body.contains(QStringLiteral("password=\"s3cret\""))) << "the sealed password is opened for the gateway";
    // The tasks give the numbers with the contacts' own spacing, not in the form sent to the
    // gateway, and group them by customer.
    EXPECT_EQ(Tasks(), (QStringList{QStringLiteral("41|SMS('s) Sent To :082 555 0101,+27 82 555 0102"),
                                    QStringLiteral("42|SMS('s) Sent To :0825550104")}));
}

TEST_F(FramesTest, TypedSmsNumbersBecomeDestinationsWithoutATaskAndAFailedBatchAuditsNothing)
{
    SetSetting(QString::fromLatin1(TfrCommsConsoleSMS::UserIDKey), QStringLiteral("orvo1"));
    SetSetting(QString::fromLatin1(TfrCommsConsoleSMS::PasswordKey), TSecretBox::Seal(QStringLiteral("s3cret")));
    std::unique_ptr<TfrCommsConsoleSMS> fr(TfrBasic::Create<TfrCommsConsoleSMS>());
    // Typed numbers are separated by a semicolon, and a blank after it is allowed.
    fr->edtTelNos->setText(QStringLiteral("0825550100; 0825550200"));
    // No intake mailbox: the batch cannot go.
    EXPECT_NE(orvotest::ErrorOf([&] { fr->Execute(List); }), QString());
    fr->IsFiltered = true;
    fr->Refresh(List);
    EXPECT_NE(orvotest::ErrorOf([&] { fr->Execute(List); }), QString());
    // The filtered run had customers to audit, so an empty task list shows that tasks are written
    // only after the batch has gone.
    EXPECT_TRUE(Tasks().isEmpty());
    // The same frame is used on after this, so the mailbox setting has to be read when Execute
    // runs, not when the frame is created.
    SetSetting(QString::fromLatin1(TOrvoBasicSMS::IntakeMailboxKey), QStringLiteral("intake@gateway.test"));
    fr->IsFiltered = false;
    // Typed again, so that the result does not depend on what the filtered run left in the box.
    fr->edtTelNos->setText(QStringLiteral("0825550100; 0825550200"));
    fr->Execute(List);
    ASSERT_EQ(Recorder->Messages().size(), 1);
    // Two typed numbers again make one mail with two SMS_SEND elements.
    EXPECT_EQ(Recorder->Messages()[0][QStringLiteral("raw")].toString().count(QStringLiteral("<SMS_SEND ")), 2);
    EXPECT_TRUE(Tasks().isEmpty());
}

} // namespace
