// The mail outbox procedures: a queued row is listed until one sender claims
// it, a second claim fails, and an outcome is written only on a claimed row.
#include "testing/FreshDatabase.h"
#include "testing/QtPrint.h"
#include "platform/data/DataSet.h"
#include <gtest/gtest.h>

namespace {

// Takes mails through the outbox by stored procedure and checks the queue and the stored status
// afterwards. Queue returns the ID that Claim and Outcome work on, and an outcome takes effect
// only if the claim came first. A row starts at status 0 and ends at 2 when sent or 3 when it
// failed.
class MailOutboxProceduresTest : public OrvoDbTest {
protected:
    // Connection and name are set before Prepare, and callers then find the parameters by name. A
    // new object for each call keeps values from one call out of the next.
    std::unique_ptr<db::StoredProc> Proc(const QString& Name)
    {
        auto p = std::make_unique<db::StoredProc>();
        p->SetConnection(&Db());
        p->SetStoredProcName(Name);
        p->Prepare();
        return p;
    }
    // Two recipients go in as one string, separated by a line feed. The new row's ID is an output
    // parameter, so it can be read only after ExecProc.
    int Queue(const QString& Subject)
    {
        auto p = Proc(QStringLiteral("dbo.spQueueMail"));
        p->ParamByName(QStringLiteral("@Recipients")).SetAsString(QStringLiteral("bob@example.com\ncarl@example.com"));
        p->ParamByName(QStringLiteral("@Subject")).SetAsString(Subject);
        p->ExecProc();
        return p->ParamByName(QStringLiteral("@MailOutboxID")).AsInteger();
    }
    // A lost claim is an ordinary result: the procedure reports false in @Claimed and raises no
    // error.
    bool Claim(int ID)
    {
        auto p = Proc(QStringLiteral("dbo.spClaimQueuedMail"));
        p->ParamByName(QStringLiteral("@MailOutboxID")).SetAsInteger(ID);
        p->ExecProc();
        return p->ParamByName(QStringLiteral("@Claimed")).AsBoolean();
    }
    // Reports nothing back, so whether the outcome was accepted shows only in the row itself.
    void Outcome(int ID, bool Sent, const QString& Error = {})
    {
        auto p = Proc(QStringLiteral("dbo.spSetMailOutcome"));
        p->ParamByName(QStringLiteral("@MailOutboxID")).SetAsInteger(ID);
        p->ParamByName(QStringLiteral("@Sent")).SetAsBoolean(Sent);
        p->ParamByName(QStringLiteral("@ErrorText")).SetAsString(Error);
        p->ExecProc();
    }
    QStringList Queued()
    {
        auto q = Open(QStringLiteral("exec dbo.spGetQueuedMail"));
        QStringList out;
        for (q->First(); !q->Eof(); q->Next()) out << q->FieldByName(QStringLiteral("Subject")).AsString();
        return out;
    }
    int Status(int ID)
    {
        return Db().ExecSQLScalar(QStringLiteral("select StatusID from dbo.MailOutbox where MailOutboxID = %1").arg(ID)).toInt();
    }
};

TEST_F(MailOutboxProceduresTest, AQueuedRowIsListedInOrderUntilItIsClaimedOnce)
{
    const int first = Queue(QStringLiteral("First"));
    const int second = Queue(QStringLiteral("Second"));
    EXPECT_EQ(Queued(), (QStringList{QStringLiteral("First"), QStringLiteral("Second")}));
    EXPECT_TRUE(Claim(first));
    // The row has left the queue by its claim alone, before an outcome exists, so a second sender
    // gets false.
    EXPECT_FALSE(Claim(first));
    EXPECT_EQ(Queued(), QStringList{QStringLiteral("Second")});
    // Claiming one row must leave the other at its initial status.
    EXPECT_EQ(Status(second), 0);
}

TEST_F(MailOutboxProceduresTest, TheOutcomeIsWrittenOnlyOnAClaimedRow)
{
    const int sent = Queue(QStringLiteral("Sent"));
    const int failed = Queue(QStringLiteral("Failed"));
    const int unclaimed = Queue(QStringLiteral("Unclaimed"));
    Claim(sent);
    Claim(failed);
    Outcome(sent, true);
    Outcome(failed, false, QStringLiteral("Connection refused"));
    // Skipping the claim raises no error here; the write simply has no effect and the status stays
    // 0.
    Outcome(unclaimed, true);
    EXPECT_EQ(Status(sent), 2);
    EXPECT_EQ(Status(failed), 3);
    EXPECT_EQ(Db().ExecSQLScalar(QStringLiteral("select ErrorText from dbo.MailOutbox where MailOutboxID = %1").arg(failed)).toString(),
              QStringLiteral("Connection refused"));
    EXPECT_EQ(Status(unclaimed), 0);
    // A sent mail also gets its time of sending.
    EXPECT_FALSE(Db().ExecSQLScalar(QStringLiteral("select SentDT from dbo.MailOutbox where MailOutboxID = %1").arg(sent)).isNull());
}

} // namespace
