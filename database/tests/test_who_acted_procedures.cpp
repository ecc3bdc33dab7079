// What a procedure records as the user who acted is the person the session
// acts for, whatever user the caller names (null for a session acting for
// nobody); and "Move Zav Contract", which has no right of its own, moves only
// the contracts it is shown for into a grouping of the new customer.
#include "testing/ActingUser.h"
#include "testing/ErrorText.h"
#include "testing/FreshDatabase.h"
#include "testing/QtPrint.h"
#include <gtest/gtest.h>

namespace {

// Checks whose ID ends up in the stored rows when the session acts for one person and the call
// names another. Every test creates the two people first, sets the acting session, runs a
// procedure with the other person's ID and reads the stored row back. The contract tests build on
// the same setup and also try moves that must be refused, comparing the error text and the
// contracts' places after each one. Errors are handled as text, and this constant is the text that
// stands for success.
const QString NoError = QStringLiteral("no error");

// Actor is the person the session acts for, Named the one passed in the calls. They are different
// people, so a procedure that stored its argument would be caught.
class WhoActedTest : public OrvoDbTest {
protected:
    void SetUp() override
    {
        OrvoDbTest::SetUp();
        Actor = People().AddPerson({.LastName = QStringLiteral("Actor"), .FirstName = QStringLiteral("Ann")});
        // The account relationships are the customer form's.
        orvotest::GrantRights(Db(), Actor, {1});
        Named = People().AddPerson({.LastName = QStringLiteral("Named"), .FirstName = QStringLiteral("Ned")});
        Db().ExecSQL(QStringLiteral("insert into dbo.Customer (CustID, AcctName, AcctNo) values (801, 'Payer', 'P801'), (802, 'Paid', 'P802')"));
    }
    // Turns a failing statement into its error text, so refusals and successes are compared in the
    // same way.
    QString Run(const QString& Sql, const QVariantList& Values = {})
    {
        return orvotest::ErrorOf([&] { Db().ExecSQL(Sql, Values); });
    }
    QVariant Scalar(const QString& Sql, const QVariantList& Values = {}) { return Db().ExecSQLScalar(Sql, Values); }
    int Actor = 0, Named = 0;
};

TEST_F(WhoActedTest, TheSessionsUserIsRecordedNotTheOneTheCallerNames)
{
    // Each case is a small script: optional rows to work on, the call, and a query for the stored
    // actor. Where the new row's ID is not known beforehand, the query takes the highest ID, which
    // is the row just written as long as the call succeeded.
    const struct {
        const char* What;
        const char* Prepare;   // rows the call works on
        const char* Call;      // :n is the user the caller names
        const char* Recorded;  // the stored actor of the row just written
    } cases[] = {
        {"port request", "insert into dbo.MtnTempTrigger (LineID, TriggerNo, PortSubmitable) values (1, 'T100', 0)",
         "exec dbo.spQueueMtnPort @triggerNo = 'T100', @PortType = 1, @contactID = :n",
         "select contactID from dbo.MtnPortRequest where ID = (select max(ID) from dbo.MtnPortRequest)"},
        {"mail queued", nullptr, "exec dbo.spQueueMail @Recipients = 'a@example.com', @Subject = 'Hello', @QueuedBy = :n",
         "select QueuedBy from dbo.MailOutbox where MailOutboxID = (select max(MailOutboxID) from dbo.MailOutbox)"},
        {"history item", nullptr, "exec dbo.spInsertHistoryItem @Subject = 'Called', @CreatorID = :n, @CustomerID = 801",
         "select CreatorContactID from dbo.Task where TaskID = (select max(TaskID) from dbo.Task)"},
        {"account relationship added", nullptr,
         "exec dbo.spUpdateCustAccountRelationship @slaveCustID = 802, @masterCustID = 801, @modifiedById = :n",
         "select ModifiedByID from dbo.CustAccountRelationship where ID = (select max(ID) from dbo.CustAccountRelationship)"},
        {"account relationship changed",
         "insert into dbo.CustAccountRelationship (ID, SlaveCustID, MasterCustID, ModifiedByID, Timestamped) "
         "values (7001, 802, 801, null, '2024-01-01')",
         "exec dbo.spUpdateCustAccountRelationship @id = 7001, @slaveCustID = 802, @masterCustID = 801, @modifiedById = :n",
         "select ModifiedByID from dbo.CustAccountRelationship where ID = 7001"},
        {"task completed with a note", "insert into dbo.Task (TaskID, Subject, StatusID) values (7002, 'Open', 1)",
         "exec dbo.spCompleteTask @TaskId = 7002, @TaskNoteSubject = 'Done', @contactId = :n, @DoAddNote = 1",
         "select creatorContactID from dbo.TaskNote where TaskNoteID = (select max(TaskNoteID) from dbo.TaskNote)"},
    };
    // Session 0 is the one acting for nobody. Every case allowed for it runs a second time and
    // must then store null, not Named.
    for (const int session : {Actor, 0}) {
        orvotest::ActAs(Db(), session);
        for (const auto& c : cases) {
            // A session for nobody may not save a customer at all.
            if (session == 0 && QByteArray(c.Call).contains("spUpdateCustAccountRelationship"))
                continue;
            if (c.Prepare)
                Db().ExecSQL(QString::fromLatin1(c.Prepare));
            // This has to stop the test on failure, because the query below could otherwise read a
            // row left by an earlier case.
            ASSERT_EQ(Run(QString::fromLatin1(c.Call), {Named}), NoError) << c.What << " as " << session;
            const QVariant recorded = Scalar(QString::fromLatin1(c.Recorded));
            if (session == Actor)
                EXPECT_EQ(recorded.toInt(), Actor) << c.What;
            else
                EXPECT_TRUE(recorded.isNull()) << c.What << " for nobody recorded " << recorded.toInt();
            // The scripts insert fixed keys such as 7001 and 7002, so their rows must go before
            // the next session runs the same inserts. The task's notes are deleted before the task
            // itself.
            Db().ExecSQL(QStringLiteral("delete from dbo.MtnTempTrigger"));
            Db().ExecSQL(QStringLiteral("delete from dbo.CustAccountRelationship where ID = 7001"));
            Db().ExecSQL(QStringLiteral("delete from dbo.TaskNote where TaskID = 7002"));
            Db().ExecSQL(QStringLiteral("delete from dbo.Task where TaskID = 7002"));
        }
    }
}

// The port request names the acting user as the one who readied the port.
TEST_F(WhoActedTest, APortIsReadiedByTheSessionsUser)
{
    Db().ExecSQL(QStringLiteral("insert into dbo.MtnTempTrigger (LineID, TriggerNo, PortSubmitable) values (1, 'T100', 0)"));
    orvotest::ActAs(Db(), Actor);
    ASSERT_EQ(Run(QStringLiteral("exec dbo.spQueueMtnPort @triggerNo = 'T100', @PortType = 0, @contactID = :n"), {Named}), NoError);
    // This column holds the person's name as text, not an ID, so it is compared with "Ann Actor".
    EXPECT_EQ(Scalar(QStringLiteral("select ReadyForPortBy from dbo.MtnTempTrigger where TriggerNo = 'T100'")).toString(),
              QStringLiteral("Ann Actor"));
}

// Adds two contracts of customer 801 in grouping 70 that differ only in their service, 52 against
// 7, and a grouping 71 of customer 802 as the valid target.
class MoveZavContractTest : public WhoActedTest {
protected:
    void SetUp() override
    {
        // The base setup has to come first: it creates the customers these rows refer to and the
        // person the session then acts for.
        WhoActedTest::SetUp();
        Db().ExecSQL(QStringLiteral("insert into dbo.Service (serviceID, Description) values (52, 'SMS gateway'), (7, 'Voice')"));
        Db().ExecSQL(QStringLiteral("insert into dbo.CustomerEntity (ID, CustID, Description) values (70, 801, 'Old'), (71, 802, 'New')"));
        Db().ExecSQL(QStringLiteral("insert into dbo.Contract (ContractID, CustID, OutServiceID, EntityID) values "
                                    "(5001, 801, 52, 70), (5002, 801, 7, 70)"));
        orvotest::ActAs(Db(), Actor);
    }
    QString Move(int Contract, const QVariant& Customer, const QVariant& Grouping)
    {
        // Values are bound, so an empty QVariant reaches the procedure as null. Named is passed as
        // the user here too, although the session acts for Actor.
        return Run(QStringLiteral("exec dbo.spMoveZavContract @contractId = :k, @newCustId = :c, @newEntityId = :e, "
                                  "@MoveDT = '2024-07-01', @contactId = :u"),
                   {Contract, Customer, Grouping, Named});
    }
    // Gives customer and grouping as one text, such as "801/70". If either were null the joined
    // value would be null and the result an empty string.
    QString Where(int Contract)
    {
        return Scalar(QStringLiteral("select CustID || '/' || EntityID from dbo.Contract where ContractID = :k"), {Contract}).toString();
    }
};

TEST_F(MoveZavContractTest, OnlyAContractOnService52MovesAndOnlyIntoAGroupingOfTheNewCustomer)
{
    const QString grouping = QStringLiteral("The contract can only move into a grouping of the customer it moves to.");
    // Each case spoils one part of the valid move of contract 5001 to customer 802 and grouping
    // 71. A missing customer gives the grouping message too, since grouping 71 then has no
    // customer to match.
    const struct {
        const char* What;
        int Contract;
        QVariant Customer, Grouping;
        QString Refusal;
    } refused[] = {
        {"another service's contract", 5002, 802, 71,
         QStringLiteral("Contract 5002 is not on service 52: only such a contract moves with \"Move Zav Contract\".")},
        {"the old customer's grouping", 5001, 802, 70, grouping},
        {"a grouping that is not there", 5001, 802, 99, grouping},
        {"no grouping", 5001, 802, QVariant(), grouping},
        {"no customer", 5001, QVariant(), 71, grouping},
        {"a contract that is not there", 5999, 802, 71, QStringLiteral("Contract 5999 does not exist.")},
    };
    for (const auto& r : refused) {
        EXPECT_EQ(Move(r.Contract, r.Customer, r.Grouping), r.Refusal) << r.What;
        // Both contracts are checked after every refusal, so a move of the wrong contract would
        // show as well.
        EXPECT_EQ(Where(5001), QStringLiteral("801/70")) << r.What;
        EXPECT_EQ(Where(5002), QStringLiteral("801/70")) << r.What;
    }
    // The valid move comes last because it changes 5001 for good, and the loop above expects it at
    // "801/70" each time.
    EXPECT_EQ(Move(5001, 802, 71), NoError);
    EXPECT_EQ(Where(5001), QStringLiteral("802/71"));
    // The move also stamps the contract with the session's user, although the call named someone
    // else.
    EXPECT_EQ(Scalar(QStringLiteral("select lastModifiedByContactID from dbo.Contract where ContractID = 5001")).toInt(), Actor);
}

} // namespace
