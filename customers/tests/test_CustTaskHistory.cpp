// The workbench's History tab through its widgets: the filters it passes,
// the row colours, and the task actions with their enabling rules (taking
// ownership, closing several tasks with one note, a new task saved once).
#include "tasks_comms/tests/tasks_fixture.h"
#include "customers/workbench/taskhistory/fr_CustTaskHistory.h"
#include "platform/ui/ui_DataGrid.h"
#include "shell/base/un_SecureAction.h"
#include "tasks_comms/taskforms/fm_Task.h"
#include "tasks_comms/taskforms/fm_TaskNote.h"
#include "core/functions/un_functions.h"
#include "testing/ScopedHook.h"
#include "testing/ui/ModalResponder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <memory>
#include <set>

using namespace taskstest;

namespace {

// Drives the frame through its widgets and actions against stored tasks. Permissions come from a
// set of IDs in the fixture, so a test can take one away.
class CustTaskHistoryTest : public TasksTest {
protected:
    // The date range is set on the frame before any Load, so each test that loads without changing
    // it passes range 3.
    void SetUp() override
    {
        TasksTest::SetUp();
        frame.reset(TfrBasic::Create<TfrCustTaskHistory>());
        frame->SetdateRangeId(3);
    }
    void TearDown() override
    {
        frame.reset();
        TasksTest::TearDown();
    }
    // Stores a task and returns its ID. A Due of zero, the default, means that no due date is set
    // and the clocks are left alone until after the save.
    int Stored(const QString& Subject, int Status, int Owner, rtl::TDateTime Due = {})
    {
        // A due date in the past is stored with the clocks set back a week.
        auto task = NewTask(Subject, Status, Owner);
        if (Due.Value != 0) {
            // Both clocks are moved, the database's and the one behind the defaults, before the
            // due date is set. With them seven days back, a due date of Now() - 2 lies five days
            // ahead and is accepted as a future date.
            dbengine::SetServerClock([] { return Now() - 7; });
            TOrvoDefaults::SetServerClock([] { return Now() - 7; });
            task->GetDueDT()->SetDateTime(false, Due);
        }
        task->Save();
        // The clocks return to the present after the save, so that the tests judge the task as
        // overdue or not by today's time.
        dbengine::SetServerClock([] { return Now(); });
        TOrvoDefaults::SetServerClock([] { return Now(); });
        return task->GetID();
    }
    // Finds the zero-based row of a task by the ID in column 0 of the loaded history. It gives -1
    // for a task that is not loaded, for example one stored after the last Load.
    int RowOf(int TaskID)
    {
        db::DataSet& h = *frame->Tasks().GetHistoryDataset();
        for (int r = 0; r < h.RecordCount(); ++r)
            if (h.ValueAt(r, 0).toInt() == TaskID)
                return r;
        return -1;
    }
    // Replaces the selection with the given tasks. They must be in the loaded history, because the
    // result of RowOf is passed on unchecked. UpdateActions is called by hand so that the enabled
    // states and captions match the new selection when the test reads them.
    void Select(std::initializer_list<int> TaskIDs)
    {
        frame->dbgHistory->ClearSelection();
        for (int id : TaskIDs)
            frame->dbgHistory->SelectRow(RowOf(id), true);
        frame->UpdateActions();
    }
    // Reads the status from the table, so it shows what was saved and not what the frame displays.
    int Status(int TaskID) { return Scalar(QStringLiteral("select StatusID from dbo.Task where TaskID = %1").arg(TaskID)).toInt(); }

    // The permission IDs the user has. Both hooks below look in this set on every call, so erasing
    // an ID counts from the next check on. It is declared before them because their lambdas use
    // it, and so it is also destroyed after them.
    std::set<int> Held{55, 56, 261, 322};
    // An ID below 1 stands for no permission needed and is granted without a look at the set.
    orvotest::ScopedHook<decltype(fn::ViewPermHooks.HasViewPermission)> FHas{
        fn::ViewPermHooks.HasViewPermission, [this](int id) { return id < 1 || Held.count(id) > 0; }};
    // Allows an action whose security ID is -1 or is in Held. The return value says whether the
    // object was a TSecureAction at all; any other object is left untouched and reported as false.
    orvotest::ScopedHook<decltype(fn::ViewPermHooks.ApplyToAction)> FApply{fn::ViewPermHooks.ApplyToAction, [this](QObject& o) {
        auto* a = qobject_cast<TSecureAction*>(&o);
        if (a)
            a->SetAllowEnabled(a->GetSecurityID() == -1 || Held.count(a->GetSecurityID()) > 0);
        return a != nullptr;
    }};
    // Declared last, so it would be destroyed before the hooks and the set even if TearDown had
    // not already released it.
    std::unique_ptr<TfrCustTaskHistory> frame;
};

TEST(TaskHistoryRowColourTest, CompleteIsBlackOpenIsGreenUntilDueThenRed)
{
    // Taken once and passed to each call, so "due exactly now" compares equal and cannot drift by
    // the time the case is run.
    const rtl::TDateTime now = Now();
    // Date values count in days, so one second is 1 / SecsPerDay. It is the smallest step used
    // here to get from green to red.
    const rtl::TDateTime second = 1.0 / rtl::SecsPerDay;
    const struct {
        const char* Name;
        int Status;
        bool DueNull;
        rtl::TDateTime Due;
        QColor Expected;
    } cases[] = {
        {"complete and overdue", TaskStatus::Complete, false, now - 1, Qt::black},
        {"open without due date", TaskStatus::NotStarted, true, {}, Qt::darkGreen},
        {"due exactly now", TaskStatus::InProgress, false, now, Qt::darkGreen},
        {"due one second ago", TaskStatus::Waiting, false, now - second, Qt::red},
        {"due tomorrow", TaskStatus::Waiting, false, now + 1, Qt::darkGreen},
    };
    // Status is weighed before the date: the complete task is a day overdue and still black. For
    // open tasks the due moment itself is still green, and one second past it is red.
    for (const auto& c : cases)
        EXPECT_EQ(TaskHistoryRowColour(c.Status, c.DueNull, c.Due, now), c.Expected) << c.Name;
}

TEST_F(CustTaskHistoryTest, LoadingPassesTheBarsFiltersAndTheCustomer)
{
    frame->chkHideCompletedTasks->setChecked(false);
    frame->Load(Customer);
    TOrvoTasks& t = frame->Tasks();
    EXPECT_EQ(t.GetCustomerID(), Customer);
    EXPECT_EQ(t.GetdateRangeID(), 3);
    // -1 stands for no owner filter, which the edit shows as "<all>".
    EXPECT_EQ(t.GetHistoryFilterOwnerID(), -1);
    EXPECT_FALSE(t.GetHideCompletedTasks());
    EXPECT_FALSE(t.GetIsCategoryID());
    EXPECT_EQ(t.GetCategoryID(), -1);
    EXPECT_EQ(frame->edtOwnerFilter->text(), QStringLiteral("<all>"));

    // The bar now shows range 1 while the task list keeps the 3 it was last loaded with.
    frame->SetdateRangeId(1);
    EXPECT_EQ(frame->cbxDateRange->currentText(), QStringLiteral("Current Month Only"));
    EXPECT_EQ(t.GetdateRangeID(), 3) << "changing the bar does not reload";
}

TEST_F(CustTaskHistoryTest, RowsAreColouredByStatusAndDueDateEvenCompletedOnesBeforeAReload)
{
    const int done = Stored(QStringLiteral("Done"), TaskStatus::Complete, Ann, Now() - 2);
    // Due at Now() and due one second earlier are the two sides of the edge between green and red,
    // here with dates that went through the database.
    const int open = Stored(QStringLiteral("Open"), TaskStatus::NotStarted, Ann, Now());
    const int late = Stored(QStringLiteral("Late"), TaskStatus::Waiting, Ann, Now() - 1.0 / rtl::SecsPerDay);
    frame->chkHideCompletedTasks->setChecked(false);
    frame->Load(Customer);
    // Ticked after the load, so the completed row is still in the dataset and still needs its
    // colour.
    frame->chkHideCompletedTasks->setChecked(true);
    ASSERT_GE(RowOf(done), 0) << "ticking the box does not reload";
    EXPECT_EQ(frame->RowTextColour(RowOf(done)), QColor(Qt::black));
    EXPECT_EQ(frame->RowTextColour(RowOf(open)), QColor(Qt::darkGreen));
    EXPECT_EQ(frame->RowTextColour(RowOf(late)), QColor(Qt::red));
    // The box reaches the task list at once, unlike the date range, but the rows stay as they are
    // until the next load.
    EXPECT_TRUE(frame->Tasks().GetHideCompletedTasks());
}

TEST_F(CustTaskHistoryTest, CloseTasksNeedsOwnOpenTasksAndTakingOwnershipEnablesIt)
{
    const int mine = Stored(QStringLiteral("Mine"), TaskStatus::NotStarted, Ann);
    const int bobs = Stored(QStringLiteral("Bob's"), TaskStatus::InProgress, Bob);
    frame->Load(Customer);
    ASSERT_EQ(frame->Tasks().GetHistoryDataset()->RecordCount(), 2);

    // With nothing selected both actions are off, and the filter action has a caption that names
    // no owner.
    Select({});
    EXPECT_FALSE(frame->secaCloseTasks->GetEnabled());
    EXPECT_FALSE(frame->actTaskTakeOwnership->GetEnabled());
    EXPECT_EQ(frame->actSetTaskOwnerFilterToThis->text(), QStringLiteral("Set task owner filter to this owner"));

    Select({mine});
    EXPECT_EQ(frame->dbgHistory->SelectedCount(), 1);
    EXPECT_TRUE(frame->secaCloseTasks->GetEnabled());
    // One task of another owner is enough to block closing the whole selection, while it is also
    // what makes taking ownership possible.
    Select({mine, bobs});
    EXPECT_FALSE(frame->secaCloseTasks->GetEnabled());
    EXPECT_TRUE(frame->actTaskTakeOwnership->GetEnabled());

    frame->actTaskTakeOwnership->Execute();
    EXPECT_EQ(Scalar(QStringLiteral("select ownerID from dbo.Task where TaskID = %1").arg(bobs)).toInt(), Ann);
    // Selects by task ID again, so the check does not rely on the rows or the selection being the
    // same after the action has run.
    Select({mine, bobs});
    EXPECT_TRUE(frame->secaCloseTasks->GetEnabled());
}

TEST_F(CustTaskHistoryTest, CloseTasksIsDisabledForAnOwnRowOutsideTheOpenStatuses)
{
    // This task could be closed by itself, so when the action is off in the loop the cause is the
    // other row.
    const int open = Stored(QStringLiteral("Open"), TaskStatus::Waiting, Ann);
    for (int status : {int(TaskStatus::Complete), int(TaskStatus::Draft)}) {
        const int other = Stored(QStringLiteral("Other"), status, Ann);
        // Unticked before the load, because a hidden completed task would not be in the history
        // and Select could not find it.
        frame->chkHideCompletedTasks->setChecked(false);
        frame->Load(Customer);
        Select({open, other});
        EXPECT_FALSE(frame->secaCloseTasks->GetEnabled()) << "status " << status;
    }
}

TEST_F(CustTaskHistoryTest, ClosingSeveralTasksAsksForTheNoteOnceAndCompletesThemAll)
{
    const int a = Stored(QStringLiteral("A"), TaskStatus::NotStarted, Ann);
    const int b = Stored(QStringLiteral("B"), TaskStatus::InProgress, Ann);
    frame->chkHideCompletedTasks->setChecked(false);
    frame->Load(Customer);
    Select({a, b});
    ASSERT_TRUE(frame->secaCloseTasks->GetEnabled());

    uitest::ModalResponder modal;
    // A single dialog is answered although two tasks are being closed; the subject and details
    // entered here are used for both.
    modal.ExpectDialog<TfmTaskNote>([](TfmTaskNote& n) {
        n.edtSubject->setText(QStringLiteral("Sorted"));
        n.memDetails->setPlainText(QStringLiteral("Both done"));
        n.actSave->Execute();
    });
    TfrBasic::ExecuteAction(frame->secaCloseTasks);
    EXPECT_EQ(Status(a), TaskStatus::Complete);
    EXPECT_EQ(Status(b), TaskStatus::Complete);
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from dbo.TaskNote where Subject = 'Sorted'")).toInt(), 2);
    // The first count finds one note for each task. The total being 2 as well rules out a third
    // note with other contents.
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from dbo.TaskNote")).toInt(), 2) << "the note form saved nothing itself";
}

TEST_F(CustTaskHistoryTest, CancellingTheNoteLeavesTheTasksOpen)
{
    const int a = Stored(QStringLiteral("A"), TaskStatus::NotStarted, Ann);
    frame->Load(Customer);
    Select({a});
    uitest::ModalResponder modal;
    // Rejecting the note must stop the action before any status is written, so the task is read
    // back from the table as not started.
    modal.ExpectDialog<TfmTaskNote>([](TfmTaskNote& n) { n.reject(); });
    TfrBasic::ExecuteAction(frame->secaCloseTasks);
    EXPECT_EQ(Status(a), TaskStatus::NotStarted);
}

TEST_F(CustTaskHistoryTest, TheOwnerFilterTakesTheCurrentRowsOwnerAndClears)
{
    const int bobs = Stored(QStringLiteral("Bob's"), TaskStatus::InProgress, Bob);
    frame->Load(Customer);
    Select({bobs});
    // The filter works on the dataset's current record, which is not the same as the selected row.
    // SetRecNo counts from 1 and RowOf from 0, hence the + 1.
    frame->dbgHistory->GetDataSet()->SetRecNo(RowOf(bobs) + 1);
    frame->UpdateActions();
    // The name is taken from the row itself, so the caption and the edit are compared with what
    // the grid shows for this owner.
    const QString name = frame->dbgHistory->GetDataSet()->FieldByName(QStringLiteral("ContactName")).AsString();
    ASSERT_FALSE(name.isEmpty());
    EXPECT_EQ(frame->actSetTaskOwnerFilterToThis->text(), QStringLiteral("Set task owner filter to ") + name);
    TfrBasic::ExecuteAction(frame->actSetTaskOwnerFilterToThis);
    EXPECT_EQ(frame->GetTaskOwnerFilterID(), Bob);
    EXPECT_EQ(frame->edtOwnerFilter->text(), name);
    // Load without an argument keeps the customer and passes the owner held by the frame on to the
    // task list.
    frame->Load();
    EXPECT_EQ(frame->Tasks().GetHistoryFilterOwnerID(), Bob);

    // Clearing brings back both the -1 and the "<all>" text.
    frame->btnClearOwnerFilter->click();
    EXPECT_EQ(frame->GetTaskOwnerFilterID(), -1);
    EXPECT_EQ(frame->edtOwnerFilter->text(), QStringLiteral("<all>"));
}

TEST_F(CustTaskHistoryTest, ANewTaskFromTheTabIsStoredOnceAndShownAfterTheReload)
{
    frame->Load(Customer);
    ASSERT_TRUE(frame->actInsertHistory->GetEnabled());
    uitest::ModalResponder modal;
    modal.ExpectDialog<TfmTask>([](TfmTask& d) {
        d.edtSubject->setText(QStringLiteral("Call back"));
        d.SetSubCategoryID(SubCategory);
        // The task must be open to be sure of its place in the list, since this test leaves the
        // box for hiding completed tasks as it finds it.
        d.chkCompleted->setChecked(false);
        d.actSave->Execute();
    });
    TfrBasic::ExecuteAction(frame->actInsertHistory);
    // The form and the tab both take part in the insert; one row in each table shows that the task
    // was not saved a second time. The history count shows that the action reloaded the list by
    // itself.
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from dbo.Task")).toInt(), 1);
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from dbo.TaskCust where CustID = %1").arg(Customer)).toInt(), 1);
    EXPECT_EQ(frame->Tasks().GetHistoryDataset()->RecordCount(), 1);
}

TEST_F(CustTaskHistoryTest, AQuickNoteIsACompleteTaskOfTheUserOnTheCustomer)
{
    // A quick note is stored as complete, so hiding completed tasks would keep it out of the
    // history counted at the end.
    frame->chkHideCompletedTasks->setChecked(false);
    frame->Load(Customer);
    uitest::ModalResponder modal;
    modal.ExpectDialog<TfmBasicTask>([](TfmBasicTask& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Quick Note"));
        d.edtSubject->setText(QStringLiteral("Spoke to them"));
        d.SetSubCategoryID(SubCategory);
        d.actSave->Execute();
    });
    TfrBasic::ExecuteAction(frame->actInsertQuickNote);
    // Joins three columns into one text so that a single comparison covers them: status 4, owner
    // 10 and creator 10. It also expects the table to hold this one task.
    EXPECT_EQ(Scalar(QStringLiteral("select StatusID || ':' || ownerID || ':' || CreatorContactID from dbo.Task")).toString(),
              QStringLiteral("4:10:10"));
    EXPECT_EQ(frame->Tasks().GetHistoryDataset()->RecordCount(), 1);
}

TEST_F(CustTaskHistoryTest, IncludeArchivedIsUsableOnlyWithItsPermission)
{
    EXPECT_TRUE(frame->chkIncludeArchived->isEnabled());
    // Takes the permission away after the frame was built with it. CheckViewPerm then makes the
    // frame ask again, and the hook no longer finds 322 in the set.
    Held.erase(322);
    frame->CheckViewPerm();
    EXPECT_FALSE(frame->chkIncludeArchived->isEnabled());
}

} // namespace
