// What the task windows read from procedures: the task list's per-box
// columns (first linked customer or -1, notes as iterations, overdue only
// for unfinished tasks past their due date), its search over those columns,
// and the technician console's lists and pages.
#include "testing/FreshDatabase.h"
#include "dbengine/EngineApi.h"
#include "platform/data/DataSet.h"
#include "platform/data/DatabaseError.h"
#include "testing/QtPrint.h"

#include <gtest/gtest.h>

namespace {

// Checks the result sets that the task windows and the technician console show, by running their
// procedures on a few hand-made rows. The setup fixes the server clock before the tasks are
// inserted, because whether a task is overdue is judged against that time. The task list tests
// turn each row into one compact string, so several columns are compared at once. The console
// tests insert their own rows and compare IDs or names in the order returned, which makes the sort
// order part of what is tested.
class TaskWindowsProceduresTest : public OrvoDbTest {
protected:
    void SetUp() override
    {
        OrvoDbTest::SetUp();
        // With the time held at 10 March 2025, a due date of 1 March is past and one of 1 April is
        // still ahead, whatever day the tests run.
        dbengine::SetServerClock([] { return rtl::EncodeDateTime(2025, 3, 10, 9, 0, 0, 0); });
        Exec("insert into dbo.CustContact (contactID, FirstName, LastName) values (10, 'Ann', 'Owner'), (11, 'Bob', 'Other')");
        Exec("insert into dbo.Customer (CustID, AcctName, AcctNo) values (100, 'Acme', 'AC1')");
        Exec("delete from dbo.Priority");
        Exec("insert into dbo.Priority (PriorityID, description) values (8, 'Normal')");
        // Tasks 1 and 2 share a past due date and differ in status, 1 against 4, so only the
        // status can make their overdue values differ. Task 4 has no due date, and below it gets
        // neither a customer nor a note.
        Exec("insert into dbo.Task (TaskID, Subject, StatusID, ownerID, CreatorContactID, PriorityID, DueDT) values "
             "(1, 'late', 1, 10, 11, 8, '2025-03-01 09:00:00'), (2, 'late but done', 4, 10, 11, 8, '2025-03-01 09:00:00'), "
             "(3, 'in time', 2, 10, 11, 8, '2025-04-01 09:00:00'), (4, 'no customer', 1, 10, 11, 8, null)");
        Exec("insert into dbo.TaskCust (TaskID, CustID) values (1, 100), (2, 100), (3, 100)");
        Exec("insert into dbo.TaskNote (TaskID, Subject) values (1, 'n1'), (1, 'n2'), (3, 'n3')");
    }
    void TearDown() override
    {
        // The clock is set through a free function and not on the fixture, so it has to be reset
        // here or the fixed time could reach later tests.
        dbengine::SetServerClock({});
        OrvoDbTest::TearDown();
    }
    void Exec(const char* SQL) { Db().ExecSQL(QString::fromUtf8(SQL)); }
    // TaskID:CustID:acctNo:Iterations:overdue per row, by task.
    QStringList Rows(const QString& Column = {}, const QString& Text = {})
    {
        // Both values are pasted between single quotes, so neither may contain a quote. The
        // two-argument form of arg fills both places in one pass, so a percent sign in the search
        // text is not taken for a placeholder.
        auto q = Open(QStringLiteral("exec dbo.spViewTasks @SearchColumn = '%1', @SearchText = '%2', @SelectionCriterion = 1, "
                                     "@ContactID = 10")
                          .arg(Column, Text));
        // The map sorts the rows by TaskID whatever order the procedure returns. A second row for
        // the same task would replace the first, so the size counts distinct tasks.
        QMap<int, QString> rows;
        for (q->First(); !q->Eof(); q->Next())
            rows.insert(q->FieldByName(QStringLiteral("TaskID")).AsInteger(),
                        QStringLiteral("%1:%2:%3:%4:%5")
                            .arg(q->FieldByName(QStringLiteral("TaskID")).AsInteger())
                            .arg(q->FieldByName(QStringLiteral("CustID")).AsInteger())
                            .arg(q->FieldByName(QStringLiteral("acctNo")).AsString())
                            .arg(q->FieldByName(QStringLiteral("Iterations")).AsInteger())
                            .arg(q->FieldByName(QStringLiteral("overdue")).AsInteger()));
        return rows.values();
    }
};

TEST_F(TaskWindowsProceduresTest, TheTaskListCarriesTheCustomerTheNoteCountAndWhetherATaskIsOverdue)
{
    // Task 1 reads as customer 100, account AC1, two notes, overdue. Task 4 has no customer, so
    // its CustID is -1 and the empty account number leaves two colons side by side.
    EXPECT_EQ(Rows(), (QStringList{"1:100:AC1:2:1", "2:100:AC1:0:0", "3:100:AC1:1:0", "4:-1::0:0"}));
    // Only task 3 has status 2, so the fields below belong to that task.
    auto q = Open(QStringLiteral("exec dbo.spViewTasks @SelectionCriterion = 1, @ContactID = 10, @StatusID = 2"));
    EXPECT_EQ(q->FieldByName(QStringLiteral("PriorityDesc")).AsString(), QStringLiteral("Normal"));
    EXPECT_EQ(q->FieldByName(QStringLiteral("CreatorFullName")).AsString(), QStringLiteral("Bob Other"));
    EXPECT_EQ(q->FieldByName(QStringLiteral("AssignedName")).AsString(), QStringLiteral("Ann Owner"));
    EXPECT_EQ(q->FieldByName(QStringLiteral("custName")).AsString(), QStringLiteral("Acme"));
}

TEST_F(TaskWindowsProceduresTest, TheTaskListSearchesTheBoxesColumnsAndRefusesAnyOther)
{
    // Three tasks are linked to Acme; task 4 has no customer and drops out. The creator search
    // finds all four, since contact 11 created each of them.
    EXPECT_EQ(Rows(QStringLiteral("custName"), QStringLiteral("Ac%")).size(), 3);
    EXPECT_EQ(Rows(QStringLiteral("CreatorFullName"), QStringLiteral("%Other%")).size(), 4);
    EXPECT_EQ(Rows(QStringLiteral("PriorityDesc"), QStringLiteral("%")).size(), 4);
    EXPECT_EQ(Rows(QStringLiteral("Subject"), QStringLiteral("late%")).size(), 2);
    try {
        Rows(QStringLiteral("Subject; drop table Task"), QStringLiteral("%"));
        FAIL() << "an unknown column must be refused";
    } catch (const db::EDatabaseError& e) {
        // The message repeats the whole text as one column name, so it was never split at the
        // semicolon.
        EXPECT_EQ(e.Message(), QStringLiteral("Invalid column name 'Subject; drop table Task'."));
    }
}

TEST_F(TaskWindowsProceduresTest, TheConsoleListsACustomersLogNewestFirstAndTheArchivedOnRequest)
{
    // Row 4 belongs to customer 101 and would show up if the customer filter were lost. Row 3 is
    // both the newest and the archived one, so including archived rows changes the head of the
    // list.
    Exec("insert into dbo.TechnicianLog (id, custID, LogDate, JobRef, BriefSummary, HistoryLog, Archived) values "
         "(1, 100, '2025-03-01', 'J1', 'a', '<p>1</p>', 0), (2, 100, '2025-03-05', 'J2', 'b', '<p>2</p>', 0), "
         "(3, 100, '2025-03-09', 'J3', 'c', '<p>3</p>', 1), (4, 101, '2025-03-09', 'J4', 'd', '<p>4</p>', 0)");
    const auto ids = [this](const char* IncludeArchived) {
        auto q = Open(QStringLiteral("exec dbo.spViewTechnicianManagementConsoleForCust @custID = 100, @IncludeArchived = %1")
                          .arg(QString::fromLatin1(IncludeArchived)));
        QStringList got;
        for (q->First(); !q->Eof(); q->Next())
            got << q->FieldByName(QStringLiteral("id")).AsString();
        return got;
    };
    EXPECT_EQ(ids("0"), (QStringList{"2", "1"}));
    EXPECT_EQ(ids("1"), (QStringList{"3", "2", "1"}));
    auto page = Open(QStringLiteral("exec dbo.spGetTechnicianManagementConsoleHtmlForCust @TMCId = 2"));
    EXPECT_EQ(page->FieldByName(QStringLiteral("HistoryLog")).AsString(), QStringLiteral("<p>2</p>"));
    // An unknown ID gives an empty result, not an error.
    EXPECT_TRUE(Open(QStringLiteral("exec dbo.spGetTechnicianManagementConsoleHtmlForCust @TMCId = 99"))->IsEmpty());
}

TEST_F(TaskWindowsProceduresTest, TheConsoleListsACustomersBandwidthRecordsWithTheirPages)
{
    Exec("insert into dbo.CustBandwidth (id, custID, Network, Date, BandWidth) values "
         "(5, 100, 'A', '2025-03-02', '<p>a</p>'), (6, 100, 'B', '2025-03-03', '<p>b</p>'), (7, 101, 'C', '2025-03-03', '<p>c</p>')");
    auto q = Open(QStringLiteral("exec dbo.spViewCustBandwidthForTechnicianManagementConsole @custID = 100"));
    QStringList got;
    for (q->First(); !q->Eof(); q->Next())
        got << q->FieldByName(QStringLiteral("Network")).AsString();
    // Network B is dated 3 March and A 2 March, so the newer record comes first; C belongs to
    // another customer.
    EXPECT_EQ(got, (QStringList{"B", "A"}));
    auto page = Open(QStringLiteral("exec dbo.spGetCustBandwidthHTMLItem @id = 5"));
    EXPECT_EQ(page->FieldByName(QStringLiteral("BandWidth")).AsString(), QStringLiteral("<p>a</p>"));
}

} // namespace
