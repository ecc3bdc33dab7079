// The e-mail sender against a recording SMTP server on loopback: what
// arrives, the three send forms' outcomes, the zipped send's file names and
// the refusals of unsafe subjects and addresses.
#include "mail_fixture.h"
#include "tasks_comms/mail/un_MailText.h"
#include "core/system/un_TempFileDeleter.h"
#include "testing/CaseNames.h"
#include "testing/ErrorText.h"
#include <QFileInfo>

namespace mailtest {
namespace {

// Adds nothing to MailTest but a suite name of its own. gtest runs SetUpTestSuite once for each
// suite, so this one and the suites below each start a new recorder.
class BasicEmailTest : public MailTest {};

TEST_F(BasicEmailTest, TheClientPointsAtTheOfficesSmtpUrlAsStoredAndThePortSetting)
{
    // The blanks around the name show that the stored text is taken over untrimmed. The row is
    // changed before the sender is built, because host and port are read from it straight after
    // construction.
    Db().ExecSQL(QStringLiteral("update dbo.office set smtpUrl = ' mail.example.com ' where officeID = 901"));
    TOrvoBasicEmail mail;
    EXPECT_EQ(mail.SMTP().Host, QStringLiteral(" mail.example.com "));
    EXPECT_EQ(mail.SMTP().Port, Recorder->Port());
    EXPECT_EQ(mail.SMTP().MailAgent, QStringLiteral("TheOrvo"));
    EXPECT_FALSE(mail.GetRaiseSendExceptions());
}

TEST_F(BasicEmailTest, WithoutThePortSettingTheClientUsesPort25)
{
    Db().ExecSQL(QStringLiteral("delete from dbo.Defaults where description = 'SMTPPort'"));
    // Without this a registry instance that already knows the old port could still answer for the
    // deleted row.
    TOrvoRegistry::FreeInstance();
    TOrvoBasicEmail mail;
    EXPECT_EQ(mail.SMTP().Port, 25);
}

TEST_F(BasicEmailTest, OneMessageWithTwoRecipientsArrivesOnceWithEachInTheEnvelope)
{
    TOrvoBasicEmail mail;
    TEvents events;
    Watch(mail, events);
    TMailMessage m = Message(QStringLiteral("Your account"));
    // The copy has a display name and the blind copy has none, so the checks below can tell the
    // bare envelope address from the full header text.
    m.CCList << QStringLiteral("Carl Copy <carl@example.com>");
    m.BccList << QStringLiteral("dora@example.com");
    // A line holding a single dot ends the message in SMTP. The sender has to escape it, or the
    // body would stop after "Dear Bob".
    m.Body = QStringLiteral("Dear Bob\n.\nA line that is a dot stays one.\n");
    mail.SetEmail(m);
    mail.Send();

    const QList<QJsonObject> got = Recorder->Messages();
    ASSERT_EQ(got.size(), 1);
    const QJsonObject& msg = got.first();
    EXPECT_EQ(msg[QStringLiteral("from")].toString(), QStringLiteral("ann@example.com"));
    // The envelope lists To, then Cc, then Bcc, as bare addresses. The blind copy appears here but
    // has no header, which bcc_header confirms below.
    EXPECT_EQ(Strings(msg[QStringLiteral("rcpt")]),
              (QStringList{QStringLiteral("bob@example.com"), QStringLiteral("carl@example.com"), QStringLiteral("dora@example.com")}));
    EXPECT_EQ(msg[QStringLiteral("subject")].toString(), QStringLiteral("Your account"));
    EXPECT_EQ(msg[QStringLiteral("to")].toString(), QStringLiteral("bob@example.com"));
    EXPECT_EQ(msg[QStringLiteral("cc")].toString(), QStringLiteral("Carl Copy <carl@example.com>"));
    EXPECT_FALSE(msg[QStringLiteral("bcc_header")].toBool());
    EXPECT_EQ(msg[QStringLiteral("mailer")].toString(), QStringLiteral("TheOrvo"));
    EXPECT_EQ(msg[QStringLiteral("body")].toString(), QStringLiteral("Dear Bob\n.\nA line that is a dot stays one.\n"));
    EXPECT_EQ(events.Sent, 1);
    EXPECT_EQ(events.Errors, 0);
}

TEST_F(BasicEmailTest, ANonAsciiSubjectAndBodyArriveAsWritten)
{
    TOrvoBasicEmail mail;
    // Long enough that its encoded form does not fit on one header line, so the decoded text
    // matches only if the folded pieces join up again without a lost or added character.
    const QString subject = QString::fromUtf8("Statement for März — Müller & Söhne, a subject long enough to be folded");
    TMailMessage m = Message(subject);
    m.Recipients = {QString::fromUtf8("José Núñez <jose@example.com>")};
    m.Body = QString::fromUtf8("Grüße\n");
    mail.SetEmail(m);
    mail.Send();
    const QList<QJsonObject> got = Recorder->Messages();
    ASSERT_EQ(got.size(), 1);
    EXPECT_EQ(got[0][QStringLiteral("subject")].toString(), subject);
    EXPECT_EQ(got[0][QStringLiteral("to")].toString(), QString::fromUtf8("José Núñez <jose@example.com>"));
    EXPECT_EQ(got[0][QStringLiteral("body")].toString(), QString::fromUtf8("Grüße\n"));
    // The other checks see decoded text; this one looks at the raw message, where the subject must
    // travel as a base64 encoded word and not as bare UTF-8.
    EXPECT_TRUE(got[0][QStringLiteral("raw")].toString().contains(QStringLiteral("Subject: =?UTF-8?B?")));
}

TEST_F(BasicEmailTest, AttachmentsArriveInListOrderAndAreClearedAfterASuccessfulSend)
{
    // The length is given because the data holds a zero byte: nine characters of text plus three
    // bytes make 12. Without it the array would end at the zero, after nine bytes.
    const QString a = WriteFile(QStringLiteral("invoice.pdf"), QByteArray("%PDF-1.4 \x00\x01\xff", 12));
    const QString b = WriteFile(QStringLiteral("calls.csv"), QByteArray("\"a\",\"b\"\r\n"));
    TOrvoBasicEmail mail;
    mail.SetEmail(Message());
    mail.Send(QStringList{a, b});

    const QList<QJsonObject> got = Recorder->Messages();
    ASSERT_EQ(got.size(), 1);
    const QJsonArray files = got[0][QStringLiteral("attachments")].toArray();
    ASSERT_EQ(files.size(), 2);
    EXPECT_EQ(files[0][QStringLiteral("name")].toString(), QStringLiteral("invoice.pdf"));
    // The recorder hands the data over as base64, since a JSON string cannot carry arbitrary
    // bytes.
    EXPECT_EQ(QByteArray::fromBase64(files[0][QStringLiteral("data")].toString().toLatin1()), QByteArray("%PDF-1.4 \x00\x01\xff", 12));
    EXPECT_EQ(files[1][QStringLiteral("name")].toString(), QStringLiteral("calls.csv"));
    EXPECT_EQ(got[0][QStringLiteral("body")].toString(), QStringLiteral("Line one\nLine two\n"));
    // The list passed to Send ends up in the message's own attachments. They must be gone after a
    // successful send, or the next send with the same object would carry them again.
    EXPECT_TRUE(mail.Email().Attachments.isEmpty());
}

TEST_F(BasicEmailTest, AttachingStopsAtTheFirstFileThatCannotBeReadAndTheMessageStillGoes)
{
    const QString a = WriteFile(QStringLiteral("one.txt"), "1");
    const QString c = WriteFile(QStringLiteral("three.txt"), "3");
    TOrvoBasicEmail mail;
    mail.SetEmail(Message());
    // The missing file stands between two readable ones. That three.txt does not arrive either
    // shows that attaching stops at the failure instead of skipping over it.
    mail.Send(QStringList{a, FFiles.filePath(QStringLiteral("missing.txt")), c});
    const QList<QJsonObject> got = Recorder->Messages();
    ASSERT_EQ(got.size(), 1);
    const QJsonArray files = got[0][QStringLiteral("attachments")].toArray();
    ASSERT_EQ(files.size(), 1);
    EXPECT_EQ(files[0][QStringLiteral("name")].toString(), QStringLiteral("one.txt"));
}

TEST_F(BasicEmailTest, AnEmptyAttachmentListSendsThePlainMessage)
{
    TOrvoBasicEmail mail;
    mail.SetEmail(Message());
    // An empty list still takes the overload with attachments, which must send the message and not
    // treat the call as having nothing to do.
    mail.Send(QStringList{});
    const QList<QJsonObject> got = Recorder->Messages();
    ASSERT_EQ(got.size(), 1);
    EXPECT_TRUE(got[0][QStringLiteral("attachments")].toArray().isEmpty());
}

// How each send form ends when the server cannot be reached.
struct TRefusedCase {
    std::string Name;
    // True passes the file to Send as a list; false puts it into the message's attachments and
    // calls Send without arguments.
    bool WithList;
    bool RaiseSendExceptions;
    // Whether EMailSendError reaches the caller.
    bool Raised;
    int Errors;
    // Whether the file is still among the message's attachments after the failed send.
    bool AttachmentsKept;
};

class RefusedConnection : public MailTest, public ::testing::WithParamInterface<TRefusedCase> {};

TEST_P(RefusedConnection, EndsAsTheSendFormAndTheRaiseFlagSay)
{
    const TRefusedCase& c = GetParam();
    // Comes before the sender is built, which takes its port from the setting.
    SetPort(ClosedPort());
    const QString file = WriteFile(QStringLiteral("a.txt"), "a");
    TOrvoBasicEmail mail;
    TEvents events;
    Watch(mail, events);
    mail.SetRaiseSendExceptions(c.RaiseSendExceptions);
    mail.SetEmail(Message());
    bool raised = false;
    // Only the send error is caught. Another exception type would leave the test body and fail the
    // test, so it cannot pass for the expected one.
    try {
        if (c.WithList) {
            mail.Send(QStringList{file});
        } else {
            mail.Email().Attachments << file;
            mail.Send();
        }
    } catch (const EMailSendError&) {
        raised = true;
    }
    EXPECT_EQ(raised, c.Raised);
    EXPECT_EQ(events.Errors, c.Errors);
    EXPECT_EQ(events.Sent, 0);
    if (c.Errors) EXPECT_FALSE(events.LastError.isEmpty());
    // One file went in on either path, so the size is 1 when it was kept and 0 when the list was
    // cleared.
    EXPECT_EQ(mail.Email().Attachments.size(), c.AttachmentsKept ? 1 : 0);
}

// A failure is either raised or reported through OnError, not both. Raising happens only in the
// list form with the flag set, and only then do the attachments stay in the message. The plain
// form ignores the flag: its two rows differ in the flag alone and expect the same outcome.
INSTANTIATE_TEST_SUITE_P(
    Forms, RefusedConnection,
    ::testing::Values(TRefusedCase{"list_reports", true, false, false, 1, false},
                      TRefusedCase{"list_raises_when_asked", true, true, true, 0, true},
                      TRefusedCase{"plain_reports", false, false, false, 1, false},
                      TRefusedCase{"plain_reports_even_when_raising_is_asked", false, true, false, 1, false}),
    orvotest::CaseName());

TEST_F(BasicEmailTest, AnSmtpUrlThatIsNoPlainHostIsRefusedWithoutRepeatingIt)
{
    // The three values carry login data, carry a path, and are empty. The first two contain the
    // recorder's own address, so a sender that merely cut the host out of them would deliver a
    // message and fail the check after the loop.
    for (const QString& url : {QStringLiteral("ann:secret@127.0.0.1"), QStringLiteral("127.0.0.1/x"), QString()}) {
        Db().ExecSQL(QStringLiteral("update dbo.office set smtpUrl = :u where officeID = 901"), {url});
        // Built anew in each round, after the update, so that it picks up the changed URL; the
        // counters start at zero with it.
        TOrvoBasicEmail mail;
        TEvents events;
        Watch(mail, events);
        mail.SetEmail(Message());
        mail.Send();
        EXPECT_EQ(events.Errors, 1) << url.toStdString();
        // The fixed text proves that the URL is not quoted, which matters for the first value
        // because it holds a password.
        EXPECT_EQ(events.LastError, QStringLiteral("The SMTP host is not a host name or address."));
    }
    EXPECT_TRUE(Recorder->Messages().isEmpty());
}

TEST_F(BasicEmailTest, ARecipientRefusedByTheServerIsReportedThroughOnError)
{
    TOrvoBasicEmail mail;
    TEvents events;
    Watch(mail, events);
    TMailMessage m = Message();
    // The recorder turns this address down. The connection itself works, so this covers a refusal
    // during the SMTP dialogue, and the server's reply code 550 must be found in the reported
    // text.
    m.Recipients = {QStringLiteral("refused@example.com")};
    mail.SetEmail(m);
    mail.Send();
    EXPECT_EQ(events.Errors, 1);
    EXPECT_TRUE(events.LastError.contains(QStringLiteral("550"))) << events.LastError.toStdString();
    EXPECT_TRUE(Recorder->Messages().isEmpty());
}

struct TUnsafeCase {
    std::string Name;
    QString Subject;
    QString Recipient;
    // The full text expected both from the exception and from LastError.
    QString Error;
};

class UnsafeText : public MailTest, public ::testing::WithParamInterface<TUnsafeCase> {};

TEST_P(UnsafeText, IsRefusedWithItsTextThroughOnErrorAndNothingIsSent)
{
    const TUnsafeCase& c = GetParam();
    TOrvoBasicEmail mail;
    TEvents events;
    Watch(mail, events);
    TMailMessage m = Message(c.Subject);
    m.Recipients = {c.Recipient};
    mail.SetEmail(m);
    // Unlike a failed connection, which the plain Send only reports, refused text is reported and
    // also raised, although the raise flag was left at its default of false.
    EXPECT_EQ(orvotest::ErrorOf([&] { mail.Send(); }), c.Error);
    EXPECT_EQ(events.Errors, 1);
    EXPECT_EQ(events.LastError, c.Error);
    EXPECT_TRUE(Recorder->Messages().isEmpty());
}

// The first subject would start a Bcc header of its own, and the third row's recipient an RCPT
// command; a lone line feed is refused just like CRLF. The last row has no line break but a
// doubled @, and only its error text quotes the address.
INSTANTIATE_TEST_SUITE_P(
    Texts, UnsafeText,
    ::testing::Values(
        TUnsafeCase{"CRLF_in_subject", QStringLiteral("Hi\r\nBcc: eve@example.com"), QStringLiteral("bob@example.com"),
                    QStringLiteral("The e-mail subject may not contain a line break.")},
        TUnsafeCase{"LF_in_subject", QStringLiteral("Hi\nthere"), QStringLiteral("bob@example.com"),
                    QStringLiteral("The e-mail subject may not contain a line break.")},
        TUnsafeCase{"LF_in_recipient", QStringLiteral("Hi"), QStringLiteral("bob@example.com\nRCPT TO:<eve@example.com>"),
                    QStringLiteral("The e-mail address may not contain a line break.")},
        TUnsafeCase{"invalid_recipient", QStringLiteral("Hi"), QStringLiteral("bob@@example.com"),
                    QStringLiteral("The e-mail address \"bob@@example.com\" is not valid.")}),
    orvotest::CaseName());

TEST_F(BasicEmailTest, AMessageWithoutRecipientsIsDroppedWithoutANotification)
{
    TOrvoBasicEmail mail;
    TEvents events;
    Watch(mail, events);
    TMailMessage m = Message();
    m.Recipients.clear();
    mail.SetEmail(m);
    // ErrorOf answers "no error" when the call throws nothing, so both forms must return quietly.
    // Neither counter can fall below zero, so a sum of 0 proves that both are 0.
    EXPECT_EQ(orvotest::ErrorOf([&] { mail.Send(); }), QStringLiteral("no error"));
    EXPECT_EQ(orvotest::ErrorOf([&] { mail.Send(QStringList{}); }), QStringLiteral("no error"));
    EXPECT_EQ(events.Errors + events.Sent, 0);
    EXPECT_TRUE(Recorder->Messages().isEmpty());
}

// The zipped send writes into the temp folder named by TMPDIR.
class SendZippedTest : public MailTest {
protected:
    void SetUp() override
    {
        // The base part runs first, so the redirected temp folder is in force only for what
        // follows and is taken back before the base part is torn down.
        MailTest::SetUp();
        FSavedTmp = qgetenv("TMPDIR");
        qputenv("TMPDIR", FTemp.path().toLocal8Bit());
        // Links in the path are resolved and a slash is added, so file names can be appended
        // directly and the result compared as text.
        FFolder = QFileInfo(FTemp.path()).canonicalFilePath() + QLatin1Char('/');
    }
    void TearDown() override
    {
        // An unset variable was saved as a null array. Writing that back would leave TMPDIR set to
        // an empty value, so it is removed instead.
        if (FSavedTmp.isNull()) qunsetenv("TMPDIR");
        else qputenv("TMPDIR", FSavedTmp);
        MailTest::TearDown();
    }
    // Sends two small files zipped and returns the name of the attachment that arrived. On a wrong
    // count it returns a text such as "<2 messages>", so the caller's comparison fails and shows
    // what happened. The sender is local and already destroyed when the caller checks whether the
    // zip file is gone.
    QString ZipSent(const QString& BaseName, QJsonObject* Attachment = nullptr)
    {
        const QString a = WriteFile(QStringLiteral("bill.txt"), "bill");
        const QString b = WriteFile(QStringLiteral("calls.csv"), "calls");
        TOrvoBasicEmail mail;
        mail.SetEmail(Message());
        mail.SendZipped({a, b}, BaseName);
        const QList<QJsonObject> got = Recorder->Messages();
        if (got.size() != 1) return QStringLiteral("<%1 messages>").arg(got.size());
        const QJsonArray files = got[0][QStringLiteral("attachments")].toArray();
        if (files.size() != 1) return QStringLiteral("<%1 attachments>").arg(files.size());
        if (Attachment) *Attachment = files[0].toObject();
        return files[0][QStringLiteral("name")].toString();
    }
    // Separate from FFiles, so that the source files and the zip do not share a folder.
    QTemporaryDir FTemp;
    QString FFolder;
    QByteArray FSavedTmp;
};

TEST_F(SendZippedTest, TheFilesGoAsOneDeflatedZipUnderTheirOwnNamesAndTheZipIsDeleted)
{
    QJsonObject zip;
    EXPECT_EQ(ZipSent(QStringLiteral("Invoices"), &zip), QStringLiteral("Invoices.zip"));
    const QJsonArray entries = zip[QStringLiteral("entries")].toArray();
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(entries[0][QStringLiteral("name")].toString(), QStringLiteral("bill.txt"));
    EXPECT_EQ(QByteArray::fromBase64(entries[0][QStringLiteral("data")].toString().toLatin1()), QByteArray("bill"));
    // Four bytes do not get smaller by deflating, so this checks that the entries are compressed
    // regardless of gain and not merely stored.
    EXPECT_TRUE(entries[0][QStringLiteral("deflated")].toBool());
    EXPECT_EQ(entries[1][QStringLiteral("name")].toString(), QStringLiteral("calls.csv"));
    EXPECT_FALSE(QFileInfo::exists(FFolder + QStringLiteral("Invoices.zip")));
    // Deleting the file is not enough: a lock left on this path would outlast the send.
    EXPECT_FALSE(GetFileLocker().IsLocked(FFolder + QStringLiteral("Invoices.zip")));
}

TEST_F(SendZippedTest, CharactersNotAllowedInFileNamesBecomeUnderscores)
{
    // The slash and the colon each become an underscore while the blanks stay, so "Jan/Feb: bills"
    // turns into "Jan_Feb_ bills".
    EXPECT_EQ(ZipSent(QStringLiteral("Jan/Feb: bills")), QStringLiteral("Jan_Feb_ bills.zip"));
    // Nine different characters are replaced one for one. The function is static and returns the
    // path, so this needs no send.
    EXPECT_EQ(TOrvoBasicEmail::FreeZipPath(QStringLiteral("/t/"), QStringLiteral("a\\b/c:d*e?f\"g<h>i|j")),
              QStringLiteral("/t/a_b_c_d_e_f_g_h_i_j.zip"));
}

TEST_F(SendZippedTest, ATakenNameGetsTheFirstFreeNumberAndTheOthersAreLeftAlone)
{
    // With the plain name and number 1 taken, the search must go on to 2. Both files are empty and
    // must survive, since only the zip made by this send may be deleted.
    for (const QString& name : {QStringLiteral("X.zip"), QStringLiteral("X_1_.zip")}) {
        QFile f(FFolder + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    EXPECT_EQ(ZipSent(QStringLiteral("X")), QStringLiteral("X_2_.zip"));
    EXPECT_FALSE(QFileInfo::exists(FFolder + QStringLiteral("X_2_.zip")));
    EXPECT_TRUE(QFileInfo::exists(FFolder + QStringLiteral("X.zip")));
    EXPECT_TRUE(QFileInfo::exists(FFolder + QStringLiteral("X_1_.zip")));
}

TEST_F(SendZippedTest, TheDeleterIsPausedOnlyWhileItWorksAndAFailedSendStillDeletesTheZip)
{
    SetPort(ClosedPort());
    const QString a = WriteFile(QStringLiteral("bill.txt"), "bill");
    TOrvoBasicEmail mail;
    TEvents events;
    Watch(mail, events);
    // Starts as false, so the check below also fails if the handler is never called.
    bool pausedDuringSend = false;
    // OnError is emitted while SendZipped is still running, which gives the test a moment to look
    // at the pause flag from inside the call.
    QObject::connect(&mail, &TOrvoBasicEmail::OnError,
                     [&](TOrvoBasicEmail*) { pausedDuringSend = GetTempFileDeleter().GetPauseDelete(); });
    mail.SetEmail(Message());
    // The zip goes out as an attachment list with the raise flag off, so the failed connection is
    // reported through OnError and not thrown.
    EXPECT_EQ(orvotest::ErrorOf([&] { mail.SendZipped({a}, QStringLiteral("Bills")); }), QStringLiteral("no error"));
    EXPECT_EQ(events.Errors, 1);
    EXPECT_TRUE(pausedDuringSend);
    EXPECT_FALSE(GetTempFileDeleter().GetPauseDelete());
    EXPECT_FALSE(QFileInfo::exists(FFolder + QStringLiteral("Bills.zip")));
}

TEST_F(SendZippedTest, AFileThatCannotBeZippedPassesTheErrorOnAndLeavesTheIncompleteZip)
{
    TOrvoBasicEmail mail;
    TEvents events;
    Watch(mail, events);
    mail.SetEmail(Message());
    // The file was never written, so the failure comes while zipping, before a message is sent. It
    // is both reported and thrown, and the zip stays on disk, unlike after a failed send. The
    // pause must be lifted on this path too.
    EXPECT_NE(orvotest::ErrorOf([&] { mail.SendZipped({FFiles.filePath(QStringLiteral("missing.txt"))}, QStringLiteral("Bad")); }),
              QStringLiteral("no error"));
    EXPECT_EQ(events.Errors, 1);
    EXPECT_FALSE(GetTempFileDeleter().GetPauseDelete());
    EXPECT_TRUE(QFileInfo::exists(FFolder + QStringLiteral("Bad.zip")));
    EXPECT_TRUE(Recorder->Messages().isEmpty());
}

} // namespace
} // namespace mailtest
