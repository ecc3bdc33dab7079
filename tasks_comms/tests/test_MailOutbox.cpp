// The mail outbox: a message queued in a transaction leaves only once the
// transaction committed, exactly once; a rollback takes it back unsent.
#include "mail_fixture.h"
#include "tasks_comms/mail/un_MailOutbox.h"
#include "testing/ErrorText.h"

namespace mailtest {
namespace {

// Each test queues through MailOutbox, sends, then checks both ends: what Recorder, the mail
// server double, received and how the row stands in dbo.MailOutbox.
class MailOutboxTest : public MailTest {
protected:
    // Where is spliced into the SQL as it stands, so callers pass complete conditions; the default
    // "1 = 1" counts the whole table.
    int Count(const QString& Where = QStringLiteral("1 = 1"))
    {
        return Db().ExecSQLScalar(QStringLiteral("select count(*) from dbo.MailOutbox where ") + Where).toInt();
    }
};

TEST_F(MailOutboxTest, AMessageQueuedInARolledBackTransactionIsNeverSent)
{
    Db().StartTransaction();
    EXPECT_GT(MailOutbox::Queue(Db(), Message(QStringLiteral("Line allocated"))), 0);
    Db().Rollback();
    // Called after the rollback, outside the transaction, since SendQueued refuses to run within
    // one.
    MailOutbox::SendQueued(Db());
    EXPECT_TRUE(Recorder->Messages().isEmpty());
    EXPECT_EQ(Count(), 0);
}

TEST_F(MailOutboxTest, ACommittedMessageIsSentExactlyOnce)
{
    TMailMessage m = Message(QStringLiteral("Line allocated"));
    m.CCList << QStringLiteral("carl@example.com");
    m.Attachments << WriteFile(QStringLiteral("notice.txt"), "notice");
    Db().StartTransaction();
    const int id = MailOutbox::Queue(Db(), m);
    Db().Commit();
    MailOutbox::SendQueued(Db());
    // The second run must find nothing left to do: the first has moved the row to status 2.
    MailOutbox::SendQueued(Db());

    const QList<QJsonObject> got = Recorder->Messages();
    ASSERT_EQ(got.size(), 1);
    EXPECT_EQ(got[0][QStringLiteral("subject")].toString(), QStringLiteral("Line allocated"));
    // The list holds the To address followed by the Cc address, so a Cc recipient is really
    // delivered to and not just named in a header.
    EXPECT_EQ(Strings(got[0][QStringLiteral("rcpt")]), (QStringList{QStringLiteral("bob@example.com"), QStringLiteral("carl@example.com")}));
    EXPECT_EQ(got[0][QStringLiteral("body")].toString(), QStringLiteral("Line one\nLine two\n"));
    EXPECT_EQ(got[0][QStringLiteral("attachments")].toArray().size(), 1);
    EXPECT_EQ(Count(QStringLiteral("StatusID = 2 and SentDT is not null and MailOutboxID = %1").arg(id)), 1);
    // Needs no condition, as this test has queued a single row.
    EXPECT_EQ(Db().ExecSQLScalar(QStringLiteral("select QueuedBy from dbo.MailOutbox")).toInt(), Ann);
}

TEST_F(MailOutboxTest, SendingInsideTheTransactionIsRefused)
{
    Db().StartTransaction();
    MailOutbox::Queue(Db(), Message());
    EXPECT_EQ(orvotest::ErrorOf([&] { MailOutbox::SendQueued(Db()); }),
              QStringLiteral("Queued mail is sent only after the transaction has committed."));
    Db().Rollback();
    EXPECT_TRUE(Recorder->Messages().isEmpty());
}

TEST_F(MailOutboxTest, AFailedSendIsMarkedWithItsErrorAndNotRetriedBlindly)
{
    MailOutbox::Queue(Db(), Message());
    // The port is closed only after queueing, so the failure falls on the send and not on Queue.
    SetPort(ClosedPort());
    // A failed delivery does not throw; its text is kept in the row, together with status 3.
    EXPECT_EQ(orvotest::ErrorOf([&] { MailOutbox::SendQueued(Db()); }), QStringLiteral("no error"));
    EXPECT_EQ(Count(QStringLiteral("StatusID = 3 and ErrorText <> ''")), 1);
    // With the working port back, an empty recorder proves that the failed row was skipped, not
    // that the server was out of reach.
    SetPort(Recorder->Port());
    MailOutbox::SendQueued(Db());
    EXPECT_TRUE(Recorder->Messages().isEmpty());
}

TEST_F(MailOutboxTest, AnUnsafeMessageIsRefusedBeforeAnythingIsWritten)
{
    EXPECT_EQ(orvotest::ErrorOf([&] { MailOutbox::Queue(Db(), Message(QStringLiteral("a\r\nBcc: eve@example.com"))); }),
              QStringLiteral("The e-mail subject may not contain a line break."));
    TMailMessage none = Message();
    none.Recipients.clear();
    // A message without recipients is no error here: Queue returns -1 and writes no row, whereas
    // CheckMessage throws for the same state.
    EXPECT_EQ(MailOutbox::Queue(Db(), none), -1);
    EXPECT_EQ(Count(), 0);
}

TEST_F(MailOutboxTest, ARowAlreadyClaimedByAnotherSenderIsNotSentAgain)
{
    const int id = MailOutbox::Queue(Db(), Message());
    // Status 1 set by hand stands for a sender that has taken the row but not finished; SendQueued
    // must leave such a row alone.
    Db().ExecSQL(QStringLiteral("update dbo.MailOutbox set StatusID = 1 where MailOutboxID = %1").arg(id));
    MailOutbox::SendQueued(Db());
    EXPECT_TRUE(Recorder->Messages().isEmpty());
}

} // namespace
} // namespace mailtest
