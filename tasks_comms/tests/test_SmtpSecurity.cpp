// SMTP with STARTTLS and a log-in from the settings, against an aiosmtpd
// server that requires both; plain port 25 without log-in stays the default.
#include "mail_fixture.h"
#include "core/security/un_SecretBox.h"
#include "testing/ScopedHook.h"

namespace mailtest {
namespace {

constexpr const char* User = "mailer";
constexpr const char* Secret = "s3cret pass";

// Two servers run side by side: the inherited Recorder, which is plain, and TlsRecorder, which
// wants STARTTLS and a log-in. Certificate and server are made once for the suite, while the
// settings are written anew for each test.
class SmtpSecurityTest : public MailTest {
protected:
    // gtest calls only the most derived version of this static function, so the base version has
    // to be called by hand.
    static void SetUpTestSuite()
    {
        MailTest::SetUpTestSuite();
        Certs = std::make_unique<QTemporaryDir>();
        QProcess openssl;
        // Makes a self-signed certificate and its key. The address stands in subjectAltName
        // because TLS clients match the host against it, and "-nodes" leaves the key without a
        // passphrase, so the server can load it unattended.
        openssl.start(QStringLiteral("openssl"),
                      {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("rsa:2048"),
                       QStringLiteral("-nodes"), QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"),
                       QStringLiteral("/CN=127.0.0.1"), QStringLiteral("-addext"), QStringLiteral("subjectAltName=IP:127.0.0.1"),
                       QStringLiteral("-keyout"), Certs->filePath(QStringLiteral("key.pem")), QStringLiteral("-out"),
                       CertFile()});
        // Waits up to 60 seconds. The outcome is not looked at here; SetUp checks for the
        // certificate and stops the test with a clear message.
        openssl.waitForFinished(60000);
        TlsRecorder = std::make_unique<TSmtpRecorder>(smtptest::TSmtpRecorderLogin{
            CertFile(), Certs->filePath(QStringLiteral("key.pem")), QString::fromLatin1(User), QString::fromLatin1(Secret)});
    }
    static void TearDownTestSuite()
    {
        // In reverse order of creation: the server goes before the directory that holds its
        // certificate and key.
        TlsRecorder.reset();
        Certs.reset();
        MailTest::TearDownTestSuite();
    }
    void SetUp() override
    {
        ASSERT_TRUE(QFileInfo::exists(CertFile())) << "openssl made no certificate";
        ASSERT_GT(TlsRecorder->Port(), 0) << "the STARTTLS server did not start";
        MailTest::SetUp();
        // The server lives as long as the suite, so messages from the test before must be dropped.
        TlsRecorder->Clear();
        SetPort(TlsRecorder->Port());
        SetSetting("SMTPSecurity", QStringLiteral("STARTTLS"));
        SetSetting("SMTPUserName", QString::fromLatin1(User));
        // Stored sealed, as opposed to the plain text that one of the tests below puts in its
        // place.
        SetSetting("SMTPPassword", TSecretBox::Seal(QString::fromLatin1(Secret)));
        // The certificate signed itself, so it also serves as the authority that vouches for it.
        SetSetting("SMTPCAFile", CertFile());
    }
    // Replaces a setting by deleting and inserting, so there is never a second row for the key. A
    // null Value only deletes, which is how tests bring a default back; an empty string that is
    // not null would be stored. The registry is dropped last, so the next mail object sees the
    // change.
    void SetSetting(const char* Key, const QString& Value)
    {
        Db().ExecSQL(QStringLiteral("delete from dbo.Defaults where description = :k"), {QString::fromLatin1(Key)});
        if (!Value.isNull())
            Db().ExecSQL(QStringLiteral("insert into dbo.Defaults (description, Value) values (:k, :v)"),
                         {QString::fromLatin1(Key), Value});
        TOrvoRegistry::FreeInstance();
    }
    // Sends one message; the failure text, empty when it went out.
    QString SendOne()
    {
        // A new object for each send, because the SMTP settings are already in it after
        // construction; settings have to be changed before this point.
        TOrvoBasicEmail mail;
        TEvents events;
        Watch(mail, events);
        mail.Email() = Message();
        mail.Send();
        return events.LastError;
    }
    static QString CertFile() { return Certs->filePath(QStringLiteral("cert.pem")); }
    static inline std::unique_ptr<QTemporaryDir> Certs;
    static inline std::unique_ptr<TSmtpRecorder> TlsRecorder;
};

TEST_F(SmtpSecurityTest, TheMessageGoesOverStartTlsAfterTheLogIn)
{
    // This object is never sent; it only shows which settings a new one picks up. SendOne makes
    // its own.
    TOrvoBasicEmail mail;
    EXPECT_EQ(mail.SMTP().Security, TSmtpSecurity::StartTLS);
    EXPECT_EQ(mail.SMTP().Password, QString::fromLatin1(Secret)) << "the sealed setting is opened";
    EXPECT_EQ(SendOne(), QString());
    const QList<QJsonObject> got = TlsRecorder->Messages();
    ASSERT_EQ(got.size(), 1);
    EXPECT_TRUE(got[0][QStringLiteral("tls")].toBool());
    EXPECT_TRUE(got[0][QStringLiteral("authenticated")].toBool());
    EXPECT_EQ(got[0][QStringLiteral("subject")].toString(), QStringLiteral("Hello"));
    // The password belongs to the log-in dialogue and may not leak into the message.
    EXPECT_FALSE(got[0][QStringLiteral("raw")].toString().contains(QString::fromLatin1(Secret)));
}

TEST_F(SmtpSecurityTest, APasswordTypedIntoTheSettingsUnsealedStillLogsIn)
{
    // Overwrites the sealed value with plain text, which the client must use as it is.
    SetSetting("SMTPPassword", QString::fromLatin1(Secret));
    EXPECT_EQ(SendOne(), QString());
    EXPECT_EQ(TlsRecorder->Messages().size(), 1);
}

TEST_F(SmtpSecurityTest, RefusedSendsReportWhyWithoutThePassword)
{
    struct Case {
        const char* Name;
        std::function<void()> Arrange;
        QString Expected;   // the failure text holds it
    };
    // Each case spoils one part of settings that work. The plain server has to be combined with an
    // empty user name, or the rule that a log-in needs TLS could come into play as well. Removing
    // the CA file leaves nothing that vouches for the self-signed certificate.
    const Case cases[] = {
        {"wrong password", [this] { SetSetting("SMTPPassword", QStringLiteral("wrong")); },
         QStringLiteral("Login denied")},
        {"certificate not trusted", [this] { SetSetting("SMTPCAFile", QString()); },
         QStringLiteral("certificate")},
        {"log-in without TLS",
         [this] { SetSetting("SMTPSecurity", QStringLiteral("None")); },
         QString::fromLatin1(TSmtpClient::LoginNeedsTlsText)},
        {"unknown security",
         [this] { SetSetting("SMTPSecurity", QStringLiteral("SSL")); },
         QString::fromLatin1(TSmtpClient::BadSecurityText)},
        {"server without STARTTLS",
         [this] {
             SetPort(Recorder->Port());
             SetSetting("SMTPUserName", QString());
         },
         QStringLiteral("STARTTLS not supported")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Restores working settings and empties the recorders for each case, so one case cannot
        // spoil the next. This runs on top of gtest's own SetUp and TearDown, so both must bear
        // being repeated within a test.
        SetUp();
        c.Arrange();
        const QString error = SendOne();
        // Looks for a part of the text, ignoring case, since some of the wording comes from the
        // server or a library.
        EXPECT_TRUE(error.contains(c.Expected, Qt::CaseInsensitive)) << error.toStdString();
        EXPECT_FALSE(error.contains(QString::fromLatin1(Secret)));
        EXPECT_TRUE(TlsRecorder->Messages().isEmpty());
        // Both servers are checked, so a message that fell back to the plain one would be noticed.
        EXPECT_TRUE(Recorder->Messages().isEmpty());
        TearDown();
    }
}

TEST_F(SmtpSecurityTest, WithoutTheSettingsTheClientStaysPlainOnPort25WithoutLogIn)
{
    // A null value removes each row, including those SetUp has just written, so that only the
    // built-in defaults remain.
    for (const char* key : {"SMTPPort", "SMTPSecurity", "SMTPUserName", "SMTPPassword", "SMTPCAFile"}) SetSetting(key, QString());
    TOrvoBasicEmail mail;
    EXPECT_EQ(mail.SMTP().Port, 25);
    EXPECT_EQ(mail.SMTP().Security, TSmtpSecurity::None);
    EXPECT_TRUE(mail.SMTP().UserName.isEmpty());
    EXPECT_TRUE(mail.SMTP().Password.isEmpty());
}

} // namespace
} // namespace mailtest
