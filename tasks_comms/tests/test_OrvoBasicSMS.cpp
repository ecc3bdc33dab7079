// The e-mail-to-SMS batch: the document against its golden file (GUIDs
// aside), escaped values, the validation texts in order, a failed send
// reaching the caller, and a fresh body for each batch.
#include "mail_fixture.h"
#include "tasks_comms/sms/un_OrvoBasicSMS.h"
#include "testing/ErrorText.h"
#include <QRegularExpression>

namespace {

// Works against the recorder of MailTest, with the gateway's intake address set up as the place
// where batches go.
class OrvoBasicSMSTest : public mailtest::MailTest {
protected:
    void SetUp() override
    {
        // The base comes first, since the insert below needs its database.
        mailtest::MailTest::SetUp();
        Db().ExecSQL(QStringLiteral("insert into dbo.Defaults (description, Value) values ('SMSGatewayIntakeEmail', 'intake@gateway.example')"));
        // Drops the shared registry instance, so that the next use builds a new one with the row
        // just inserted.
        TOrvoRegistry::FreeInstance();
    }
    // Gives everything Send asks for except the destinations, which a test adds itself. The
    // message holds an ampersand and angle brackets on purpose, so the batch is valid XML only if
    // they are escaped.
    static void Fill(TOrvoBasicSMS& S)
    {
        S.ApplicationID = 44;
        S.UserID = QStringLiteral("12_345_678");
        S.Password = QStringLiteral("pa55word");
        S.Version = QStringLiteral("TheOrvo 5.2.17");
        S.ReplyAddress = QStringLiteral("ann@example.com");
        S.MessagePart = QStringLiteral("Meeting at 10 & bring <notes>");
    }
    // GUIDs differ on every run, so each is replaced by a fixed mark before the comparison. The
    // work is done on a copy because replace changes the string in place; the result is bytes,
    // like the content of the golden file.
    static QByteArray Masked(const QString& Body)
    {
        static const QRegularExpression guid(QStringLiteral("\\{[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\}"));
        return QString(Body).replace(guid, QStringLiteral("{GUID}")).toLatin1();
    }
};

TEST_F(OrvoBasicSMSTest, BatchMatchesTheGoldenFileAndAQuoteInANumberAddsNoRecipient)
{
    TOrvoBasicSMS sms;
    Fill(sms);
    // The second number tries to close its attribute and open another SMS_SEND element. Escaped,
    // it stays one odd value of one SMS, which is what the golden file pins down.
    sms.GetDestinationList() << QStringLiteral("0825550100") << QStringLiteral("082\" /><SMS_SEND to=\"0999");
    sms.Send();
    QFile golden(QStringLiteral(QT_TESTCASE_SOURCEDIR "/tests/sms_batch.golden.xml"));
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly));
    EXPECT_EQ(Masked(sms.EmailBody), golden.readAll());
    // Each SMS has a GUID of its own.
    const QRegularExpression uid(QStringLiteral("uid=\"(\\{[^}]+\\})\""));
    auto it = uid.globalMatch(sms.EmailBody);
    QStringList uids;
    while (it.hasNext())
        uids << it.next().captured(1);
    ASSERT_EQ(uids.size(), 2);
    EXPECT_NE(uids[0], uids[1]);
    const QList<QJsonObject> mails = Recorder->Messages();
    ASSERT_EQ(mails.size(), 1);
    // The one envelope recipient is the gateway; the phone numbers travel only inside the body.
    EXPECT_EQ(mailtest::Strings(mails[0][QStringLiteral("rcpt")]), QStringList{QStringLiteral("intake@gateway.example")});
    EXPECT_EQ(mails[0][QStringLiteral("from")].toString(), QStringLiteral("ann@example.com"));
}

TEST_F(OrvoBasicSMSTest, EachBatchIsAMessageOfItsOwnWithTheReplySubjectForm)
{
    TOrvoBasicSMS sms;
    Fill(sms);
    sms.GetDestinationList() << QStringLiteral("0825550100");
    sms.Send();
    sms.ReplySubject = QStringLiteral("Re");
    // Same object, second batch: had Send appended to the old body, the second mail would hold two
    // batches.
    sms.Send();
    const QList<QJsonObject> mails = Recorder->Messages();
    ASSERT_EQ(mails.size(), 2);
    const QString second = mails[1][QStringLiteral("raw")].toString();
    // The trailing blank limits the count to opening tags that carry attributes; the closing tag
    // does not match.
    EXPECT_EQ(second.count(QStringLiteral("<SENDBATCH ")), 1);
    // With a ReplySubject the reply attribute is a fixed prefix, the address, a colon and the
    // subject.
    EXPECT_TRUE(sms.EmailBody.contains(QStringLiteral("reply=\"EMAIL_W_SUBJECTann@example.com:Re\" ")));
}

TEST_F(OrvoBasicSMSTest, MissingValuesAreRefusedInOrderAndAFailedSendReachesTheCaller)
{
    // The first two cases clear two values at once, and the text names the earlier one:
    // ApplicationID is checked before UserID, and UserID before Password. For ApplicationID, -1
    // means missing; the others are missing when empty.
    const struct {
        std::function<void(TOrvoBasicSMS&)> Clear;
        const char* Text;
    } cases[] = {{[](TOrvoBasicSMS& s) { s.ApplicationID = -1; s.UserID.clear(); }, "No ApplicationID was specified."},
                 {[](TOrvoBasicSMS& s) { s.UserID.clear(); s.Password.clear(); }, "No UserID was specified."},
                 {[](TOrvoBasicSMS& s) { s.Password.clear(); }, "No Password was specified."},
                 {[](TOrvoBasicSMS& s) { s.ReplyAddress.clear(); }, "No ReplyAddress was specified."},
                 {[](TOrvoBasicSMS& s) { s.MessagePart.clear(); }, "No MessagePart was specified."}};
    for (const auto& c : cases) {
        // A new object for each case, so a value cleared in one is not missing in the next.
        TOrvoBasicSMS sms;
        Fill(sms);
        c.Clear(sms);
        EXPECT_EQ(orvotest::ErrorOf([&] { sms.Send(); }), QString::fromLatin1(c.Text));
    }
    // None of the refused batches may have reached the server, not even in part.
    EXPECT_TRUE(Recorder->Messages().isEmpty());
    SetPort(mailtest::ClosedPort());
    TOrvoBasicSMS sms;
    Fill(sms);
    EXPECT_NE(orvotest::ErrorOf([&] { sms.Send(); }), QStringLiteral("no error"));
}

} // namespace
