/*
 * Prepares a small, fully known set of task data, so that tests can compare fixed IDs, names and
 * times. SetUp builds the database, pins the clocks, replaces the lookup rows and then logs Ann
 * in; TearDown undoes this in the opposite direction. The static helpers build tasks and notes in
 * memory through the domain object factory, which is why the domain classes are registered before
 * the first test, while Exec, Scalar and StoredStatus go straight to the tables.
 */
#pragma once
// A fresh database with two staff members, a customer, a task sub-category
// and the task statuses; the current user is Ann (10) and the server's clock
// stands still at 2025-03-10 09:00.
#include "testing/ActingUser.h"
#include "testing/FreshDatabase.h"
#include "tasks_comms/un_TasksCommsInit.h"
#include "tasks_comms/tasks/un_OrvoTasks.h"
#include "tasks_comms/tasks/un_TaskNotes.h"
#include "tasks_comms/tasks/un_Tasks.h"
#include "core/domain/un_DomainObjectFactory.h"
#include "core/session/un_Default.h"
#include "core/session/un_Global.h"
#include "core/session/un_Orvo.h"
#include "dbengine/EngineApi.h"
#include "platform/data/DataSet.h"
#include "shell/lookups/un_SettingsEditorInit.h"
#include "shell/users/un_ShellUsersInit.h"
#include "testing/QtPrint.h"
#include <gtest/gtest.h>

namespace taskstest {

inline constexpr int Ann = 10;
inline constexpr int Bob = 11;
inline constexpr int Customer = 100;
inline constexpr int SubCategory = 8;

inline rtl::TDateTime Now() { return rtl::EncodeDateTime(2025, 3, 10, 9, 0, 0, 0); }

class TasksTest : public OrvoDbTest {
protected:
    static void SetUpTestSuite()
    {
        TOrvoDomainObjectFactory::RegisterCoreDomainClasses();
        RegisterShellUserDomainClasses();
        RegisterSettingsEditorDomainClasses();
        RegisterTasksCommsDomainClasses();
    }
    void SetUp() override
    {
        OrvoDbTest::SetUp();
        // The engine and the program's defaults each have a clock of their own. Both get the same
        // fixed time, so that a time taken from either one can be compared with Now().
        dbengine::SetServerClock([] { return Now(); });
        TOrvoDefaults::SetServerClock([] { return Now(); });
        Exec("insert into dbo.CustContact (contactID, FirstName, LastName) values (10, 'Ann', 'Owner'), (11, 'Bob', 'Other')");
        Exec("insert into dbo.Customer (CustID, AcctName, AcctNo) values (100, 'Acme', '100')");
        // Sub-categories name their category, so they are deleted before the categories and
        // inserted after them. Clearing the tables first keeps the fixed IDs below from meeting
        // rows that are already there.
        Exec("delete from dbo.TaskSubCategory");
        Exec("delete from dbo.TaskCategory");
        Exec("delete from dbo.TaskStatus");
        Exec("insert into dbo.TaskCategory (TaskCategoryID, description) values (1, 'General'), (2, 'Billing')");
        // Row 8 is the SubCategory constant and belongs to category 1, 'General'.
        Exec("insert into dbo.TaskSubCategory (TaskSubCategoryID, taskCategoryId, description) values "
             "(8, 1, 'Updates'), (9, 2, 'Queries')");
        Exec("insert into dbo.TaskStatus (TaskStatusID, description) values (1, 'Not Started'), (2, 'In Progress'), "
             "(3, 'Waiting'), (4, 'Complete'), (5, 'Draft')");
        SetCurrentUser(Ann);
    }
    void TearDown() override
    {
        OrvoGlobals().FreeMembers();
        // The clock is set through a static call and would outlast this fixture, so an empty
        // function takes its place.
        TOrvoDefaults::SetServerClock({});
        OrvoDbTest::TearDown();
    }
    // The program's current user, whom the sessions act for as after the log-in.
    void SetCurrentUser(int ID)
    {
        // A test can call this again, for example with Bob, to change the user halfway; the
        // program's user and the database's idea of who is acting move together.
        TOrvo& orvo = OrvoGlobals().DBOrvo();
        orvo.getCurrentUser()->SetID(ID);
        orvo.SetDataBaseContextInfoForCustContact(orvo.DatabaseConnection(), ID);
        orvotest::ActAs(Db(), ID);
    }
    void Exec(const char* SQL) { Db().ExecSQL(QString::fromUtf8(SQL)); }
    QVariant Scalar(const QString& SQL) { return Db().ExecSQLScalar(SQL); }

    // An issued task owned by Ann with the given status, on the customer.
    static std::shared_ptr<TOrvoTask> NewTask(const QString& Subject, int Status = TaskStatus::NotStarted, int Owner = Ann)
    {
        // Nothing here saves the task, so a test that needs the row in the database has to store
        // it itself.
        auto task = TOrvoDomainObjectFactory::New<TOrvoTask>();
        task->SetSubject(Subject);
        task->SetOwnerID(Owner);
        task->SetStatusID(Status);
        task->SetSubCategoryID(SubCategory);
        task->SetCustomerID(Customer);
        return task;
    }
    static std::shared_ptr<IOrvoTaskNote> NewNote(const QString& Subject, const QString& Details)
    {
        auto note = TOrvoDomainObjectFactory::GetInstance().Create<IOrvoTaskNote>();
        note->SetSubject(Subject);
        note->SetDetails(Details);
        return note;
    }
    int StoredStatus(int TaskID)
    {
        // Reads the table and not the task object, so it shows what was really saved. A null
        // result converts to 0, which is none of the status IDs 1 to 5.
        return Scalar(QStringLiteral("select StatusID from dbo.Task where TaskID = %1").arg(TaskID)).toInt();
    }
};

} // namespace taskstest
