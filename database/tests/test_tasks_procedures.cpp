// The task procedures the client relies on without seeing: the reference
// number, refusals of completion, the creator note's lines, and the
// hand-over count and move with their ID lists bound (text that is not a
// list of integers is refused, never run).
#include "testing/ActingUser.h"
#include "testing/FreshDatabase.h"
#include "platform/data/DataSet.h"
#include "platform/data/DatabaseError.h"
#include "testing/QtPrint.h"

#include <gtest/gtest.h>

namespace {

// Exercises the procedures that count, hand over, insert and complete tasks and that split a
// creator note into lines. All tests start from the same six tasks, whose owner, status,
// sub-category and customer differ just enough for each filter to pick a different set. The count
// goes through a stored procedure object with bound parameters, while the other calls are sent as
// SQL text. After a refusal the tables are read again, to show that nothing was deleted or added
// on the way.
class TasksProceduresTest : public OrvoDbTest {
protected:
    void SetUp() override
    {
        OrvoDbTest::SetUp();
        Exec("insert into dbo.Customer (CustID, AcctName, OfficeID, CompanyID) values (100, 'Acme', 1, 8), (101, 'Bolt', 2, 8)");
        // Ann (10) owns four incomplete tasks and a complete one; Bob (11) one.
        Exec("insert into dbo.Task (TaskID, Subject, StatusID, ownerID, TaskSubCategoryID, CreatorNote) values "
             "(1, 'a', 1, 10, 8, 'one' || char(13, 10) || 'two' || char(13, 10) || 'three' || char(13, 10)), "
             "(2, 'b', 2, 10, 9, null), (3, 'c', 3, 10, 8, null), (4, 'd', 1, 10, 8, null), "
             "(5, 'e', 4, 10, 8, null), (6, 'f', 1, 11, 8, null)");
        Exec("insert into dbo.TaskCust (TaskID, CustID) values (1, 100), (2, 100), (3, 101), (5, 100)");
    }
    void Exec(const char* SQL) { Db().ExecSQL(QString::fromUtf8(SQL)); }
    QVariant Scalar(const QString& SQL) { return Db().ExecSQLScalar(SQL); }
    int Count(const QString& SubCategories, const QString& Tasks, const QVariant& Office = {})
    {
        db::StoredProc p(&Db());
        p.SetStoredProcName(QStringLiteral("dbo.spCountContactTaskReassign"));
        p.Prepare();
        p.ParamByName(QStringLiteral("@fromContactID")).SetAsInteger(10);
        p.ParamByName(QStringLiteral("@taskSubCategoryIDs")).SetAsString(SubCategories);
        p.ParamByName(QStringLiteral("@taskIDs")).SetAsString(Tasks);
        // An invalid QVariant means no office was chosen: the parameter is then left unset instead
        // of being sent as 0.
        if (Office.isValid())
            p.ParamByName(QStringLiteral("@officeID")).SetAsInteger(Office.toInt());
        p.ExecProc();
        // The result arrives in an output parameter, so it can be read only after ExecProc.
        return p.ParamByName(QStringLiteral("@count")).AsInteger();
    }
    QString Owners()
    {
        // The inner query fixes the order by TaskID, giving text such as "1:10 2:10". A task whose
        // owner is null would be missing from the text, because joining with null gives null and
        // group_concat skips it.
        return Scalar(QStringLiteral("select group_concat(TaskID || ':' || ownerID, ' ') from (select TaskID, ownerID from dbo.Task order by TaskID)"))
            .toString();
    }
};

TEST_F(TasksProceduresTest, TheCountNarrowsByTheListedSubCategoriesTasksAndOffice)
{
    // Ann's incomplete tasks are 1 to 4, and -1 narrows nothing, just like an empty list.
    // Sub-category 8 leaves 1, 3 and 4. The list "1,3,5,6" leaves 1 and 3, since 5 is complete and
    // 6 is Bob's. Office 1 leaves 1 and 2, the tasks linked to Acme.
    const struct {
        const char* SubCategories;
        const char* Tasks;
        QVariant Office;
        int Expected;
    } cases[] = {
        {"", "", {}, 4},
        {"-1", "-1", {}, 4},
        {"8", "", {}, 3},
        {" 8, 9 ", "", {}, 4},
        {"", "1,3,5,6", {}, 2},
        {"8", "1,2,3", {}, 2},
        {"", "", 1, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.SubCategories) + "|" + c.Tasks);
        EXPECT_EQ(Count(QString::fromUtf8(c.SubCategories), QString::fromUtf8(c.Tasks), c.Office), c.Expected);
    }
}

TEST_F(TasksProceduresTest, ListTextThatIsNotIntegersIsRefused)
{
    for (const char* bad : {"1) or (1=1", "8; delete from dbo.Task", "x"}) {
        SCOPED_TRACE(bad);
        try {
            Count(QString::fromUtf8(bad), QString());
            ADD_FAILURE() << "counted";
        } catch (const db::EDatabaseError& e) {
            EXPECT_EQ(e.ErrorCode(), 245);
        }
        // The same text goes into the task list as well, because each of the two lists has to
        // refuse it by itself.
        EXPECT_THROW(Count(QString(), QString::fromUtf8(bad)), db::EDatabaseError);
    }
    // All six tasks are still there, so the delete inside the second text was not run.
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from dbo.Task")).toInt(), 6);
}

TEST_F(TasksProceduresTest, TheHandOverMovesOneTaskOrThePersonsIncompleteTasks)
{
    // As "Move tasks to another user" does.
    orvotest::ActWithRights(Db(), {215});
    // With a task named and -1 as the former owner, only that task moves.
    Exec("exec dbo.spContactTaskReassign @fromContactID = -1, @toContactID = 11, @transferingContactID = 10, "
         "@companyId = null, @officeID = null, @taskSubCategoryID = -1, @taskID = 2");
    EXPECT_EQ(Owners(), QStringLiteral("1:10 2:11 3:10 4:10 5:10 6:11"));
    // Here -1 as the task means all that match. Tasks 1 and 3 are in sub-category 8 and their
    // customers in company 8; the null office does not narrow, so task 3 moves although its
    // customer is in office 2.
    Exec("exec dbo.spContactTaskReassign @fromContactID = 10, @toContactID = 11, @transferingContactID = 10, "
         "@companyId = 8, @officeID = null, @taskSubCategoryID = 8, @taskID = -1");
    // Task 4 has no customer, task 5 is complete.
    EXPECT_EQ(Owners(), QStringLiteral("1:11 2:11 3:11 4:10 5:10 6:11"));
}

TEST_F(TasksProceduresTest, AReferenceNumberIsTheChosenOneOrTheTasksID)
{
    Exec("exec dbo.spInsertTask @Subject = 'x', @StatusID = 1, @PriorityID = 8, @TaskSubCategoryID = 8, @OwnerID = 10, "
         "@CreatorContactID = 10, @ReferenceNoOverride = null");
    Exec("exec dbo.spInsertTask @Subject = 'y', @StatusID = 5, @PriorityID = 8, @TaskSubCategoryID = 8, @OwnerID = -1, "
         "@CreatorContactID = 10, @ReferenceNoOverride = 'JOB-17'");
    // The setup's highest TaskID is 6, so the first inserted task gets 7 and, without an override,
    // uses it as its reference number.
    EXPECT_EQ(Scalar(QStringLiteral("select ReferenceNo from dbo.Task where Subject = 'x'")).toString(), QStringLiteral("7"));
    EXPECT_EQ(Scalar(QStringLiteral("select ReferenceNo from dbo.Task where Subject = 'y'")).toString(), QStringLiteral("JOB-17"));
    // An owner of -1 is stored as null.
    EXPECT_TRUE(Scalar(QStringLiteral("select ownerID from dbo.Task where Subject = 'y'")).isNull());
}

TEST_F(TasksProceduresTest, CompletionIsRefusedForMissingAndCompleteTasks)
{
    const struct {
        int Task;
        const char* Message;
    } cases[] = {{42, "Task 42 does not exist."}, {5, "Task 5 is already complete."}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Task);
        try {
            Db().ExecSQL(QStringLiteral("exec dbo.spCompleteTask @TaskId = %1, @TaskNoteSubject = 'Done', @contactId = 10, "
                                        "@DoAddNote = 1")
                             .arg(c.Task));
            ADD_FAILURE() << "completed";
        } catch (const db::EDatabaseError& e) {
            EXPECT_EQ(e.Message(), QString::fromUtf8(c.Message));
        }
    }
    // The calls ask for a note, so an empty table shows that the refusal left none behind.
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from dbo.TaskNote")).toInt(), 0);
}

TEST_F(TasksProceduresTest, TheCreatorNoteLinesStopAtMaxLines)
{
    const auto lines = [&](const QString& Max) {
        auto q = Open(QStringLiteral("exec dbo.spViewTaskCreatorNoteLines @taskID = 1, @maxLines = %1").arg(Max));
        QStringList read;
        for (q->First(); !q->Eof(); q->Next())
            read << q->FieldByName(QStringLiteral("Line")).AsString();
        return read;
    };
    EXPECT_EQ(lines(QStringLiteral("10")), QStringList({QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("three")}));
    EXPECT_EQ(lines(QStringLiteral("2")), QStringList({QStringLiteral("one"), QStringLiteral("two")}));
    // A limit of 0 means no lines, not an unlimited number.
    EXPECT_TRUE(lines(QStringLiteral("0")).isEmpty());
}

} // namespace
