// The task manager through its widgets: the tree of boxes, the count shown
// on an Inbox status, the columns of each box, the search column kept over
// node changes, overdue rows, a task opened in the task form and saved once,
// and "=> Customer".
#include "tasks_fixture.h"
#include "tasks_comms/taskforms/fm_Task.h"
#include "tasks_comms/taskmanager/fm_TaskManager.h"
#include "platform/data/DataSet.h"
#include "platform/ui/ui_DataGrid.h"
#include "shell/base/un_SecureAction.h"
#include "testing/ErrorText.h"
#include "testing/ScopedHook.h"
#include "testing/ui/ModalResponder.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTreeWidget>
#include <memory>

using namespace taskstest;

namespace {

// Tests store their tasks and set their hooks first and call Open afterwards, so the window is
// created over data that is already there. Choose then selects a node, and the grid follows it.
class TaskManagerTest : public TasksTest {
protected:
    void SetUp() override
    {
        TasksTest::SetUp();
        // The tree's top node is labelled with this login, so the paths given to Node and Choose
        // start with "ann".
        OrvoGlobals().LoggedInUserName = QStringLiteral("ann");
        Exec("delete from dbo.Priority");
        Exec("insert into dbo.Priority (PriorityID, description) values (8, 'Normal')");
    }
    void TearDown() override
    {
        // The window is released before the base class takes down what was set up for the test;
        // left as a member it would outlive that.
        window.reset();
        TasksTest::TearDown();
    }
    // The defaults give a task owned by Ann for the standard customer. Passing -1 as Cust stores a
    // task without one.
    int Stored(const QString& Subject, int Status, int Owner = Ann, int Cust = Customer)
    {
        auto task = NewTask(Subject, Status, Owner);
        task->SetCustomerID(Cust);
        task->Save();
        return task->GetID();
    }
    void Open()
    {
        window.reset(TfmBasic::Create<TfmTaskManager>());
    }
    // The tree item at this path of descriptions as first loaded ("ann/Inbox/Waiting").
    QTreeWidgetItem* Node(const QStringList& Path)
    {
        QTreeWidgetItem* item = nullptr;
        for (const QString& step : Path) {
            QTreeWidgetItem* next = nullptr;
            // A null item stands for the invisible root, so the first step searches the top-level
            // items and later steps search the children of the last match. An empty path gives
            // null, as does a step that matches nothing.
            const int count = item ? item->childCount() : window->tvLeft->topLevelItemCount();
            for (int i = 0; i < count && !next; ++i) {
                QTreeWidgetItem* c = item ? item->child(i) : window->tvLeft->topLevelItem(i);
                // A prefix is enough because a count may have been added to the label: "Waiting"
                // still finds "Waiting(3)". If several labels start alike, the first one in tree
                // order wins.
                if (c->text(0).startsWith(step))
                    next = c;
            }
            if (!next)
                return nullptr;
            item = next;
        }
        return item;
    }
    void Choose(const QStringList& Path)
    {
        QTreeWidgetItem* item = Node(Path);
        // A failed ASSERT returns only from this helper, so the calling test carries on after the
        // failure is recorded. ASSERT also needs a function returning void.
        ASSERT_TRUE(item) << Path.join(QLatin1Char('/')).toStdString();
        window->tvLeft->setCurrentItem(item);
    }
    QStringList VisibleTitles()
    {
        ui::DataGrid* grid = window->dbgView;
        std::vector<std::pair<int, QString>> shown;
        for (int c = 0; c < grid->ColumnCount(); ++c)
            if (grid->ColumnVisible(c))
                shown.emplace_back(grid->ColumnPosition(c), grid->ColumnTitle(c));
        // Sorting by position puts the titles in the order seen on screen, which may differ from
        // the column index: if column 0 stands at position 2 and column 1 at position 0, column 1
        // comes first.
        std::sort(shown.begin(), shown.end());
        QStringList titles;
        for (const auto& s : shown)
            titles << s.second;
        return titles;
    }
    int Rows() { return window->DataSource()->RecordCount(); }
    // If no row has this subject, the loop runs to the end of the data set and reports nothing, so
    // tests must ask for a row that is listed.
    void GoToRow(const QString& Subject)
    {
        db::DataSet* ds = window->DataSource();
        for (ds->First(); !ds->Eof(); ds->Next())
            if (ds->FieldByName(QStringLiteral("Subject")).AsString() == Subject)
                break;
        // Moving through the data set is followed by a refresh of the controls, so that commands
        // depending on the current row are judged for the row just reached.
        window->actRefreshControls->Execute();
    }

    // Keeps the seam empty while the fixture lives, so these tests run with no loader for view
    // permissions. Being declared before window, it is also destroyed after it.
    orvotest::ScopedHook<decltype(TTaskManagerSeams::LoadContactTaskViewPermissions)> viewable{
        TTaskManagerSeams::LoadContactTaskViewPermissions, nullptr};
    std::unique_ptr<TfmTaskManager> window;
};

// Listed in display order, as VisibleTitles returns them. "Completed" is left out because only the
// Complete nodes add it.
const QStringList InboxTitles = {"Priority", "Subject", "Creator", "A/c No", "Customer Name", "BV", "Due", "Iterations"};

TEST_F(TaskManagerTest, TheTreeShowsTheUserByLoginWithHisBoxesAndTheFirstNodeOpen)
{
    Open();
    ASSERT_EQ(window->tvLeft->topLevelItemCount(), 1);
    QTreeWidgetItem* ann = window->tvLeft->topLevelItem(0);
    EXPECT_EQ(ann->text(0), QStringLiteral("ann"));
    EXPECT_TRUE(ann->isExpanded());
    QStringList boxes;
    for (int i = 0; i < ann->childCount(); ++i)
        boxes << ann->child(i)->text(0);
    EXPECT_EQ(boxes, (QStringList{"Inbox", "Drafts", "Outbox"}));
    EXPECT_EQ(Node({"ann", "Outbox", "All Statuses"})->childCount(), 4);
    EXPECT_EQ(window->TreeImages.Count(), 11);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Task Manager"));
}

TEST_F(TaskManagerTest, AnInboxStatusShowsTheCountOfItsTasksAndOnlyThem)
{
    for (int i = 0; i < 3; ++i)
        Stored(QStringLiteral("Waiting %1").arg(i), TaskStatus::Waiting);
    Stored(QStringLiteral("Started"), TaskStatus::NotStarted);
    // Same status but another owner: this task would make the count 4 if the Inbox did not filter
    // by its user.
    Stored(QStringLiteral("Bob waits"), TaskStatus::Waiting, Bob);
    Open();
    Choose({"ann", "Inbox", "Waiting"});
    // Node is called again after the choice because the count appears on the label once the status
    // is selected. The prefix match still finds the item under its longer text.
    EXPECT_EQ(Node({"ann", "Inbox", "Waiting"})->text(0), QStringLiteral("Waiting(3)"));
    EXPECT_EQ(Rows(), 3);
    EXPECT_EQ(window->GetTaskBox(), TOrvoTaskBoxType::tbtInbox);
    EXPECT_EQ(VisibleTitles(), InboxTitles);

    Choose({"ann", "Inbox", "Not Started"});
    EXPECT_EQ(Node({"ann", "Inbox", "Not Started"})->text(0), QStringLiteral("Not Started(1)"));
    Choose({"ann", "Inbox", "Complete"});
    EXPECT_EQ(Node({"ann", "Inbox", "Complete"})->text(0), QStringLiteral("Complete")) << "no count on Complete";
    EXPECT_EQ(Rows(), 0);
}

TEST_F(TaskManagerTest, EachBoxHasItsColumnsAndCompleteAddsTheCompletedColumn)
{
    // Created by Ann but owned by Bob, so it belongs in her Outbox and not in her Inbox.
    Stored(QStringLiteral("Given to Bob"), TaskStatus::Complete, Bob);
    Open();
    Choose({"ann", "Drafts"});
    EXPECT_EQ(window->GetTaskBox(), TOrvoTaskBoxType::tbtDrafts);
    EXPECT_EQ(VisibleTitles(), (QStringList{"Priority", "Subject", "Created"}));
    Choose({"ann", "Outbox", "All Statuses"});
    EXPECT_EQ(VisibleTitles(), (QStringList{"Priority", "Subject", "Assigned To", "Due"}));
    Choose({"ann", "Outbox", "All Statuses", "Complete"});
    EXPECT_EQ(window->GetTaskBox(), TOrvoTaskBoxType::tbtOutbox);
    EXPECT_EQ(VisibleTitles(), (QStringList{"Priority", "Subject", "Assigned To", "Due", "Completed"}));
    EXPECT_EQ(Rows(), 1);
    Choose({"ann", "Inbox", "Complete"});
    EXPECT_EQ(VisibleTitles().contains(QStringLiteral("Completed")), true);
    // The person node lists with the Inbox's columns, without a message.
    Choose({"ann"});
    EXPECT_EQ(VisibleTitles(), InboxTitles);
}

TEST_F(TaskManagerTest, TheChosenSearchColumnStaysWhileOfferedElseSubjectIsChosen)
{
    Open();
    Choose({"ann", "Inbox", "Waiting"});
    // The search columns are offered alphabetically, unlike the grid, which keeps the order of
    // InboxTitles.
    EXPECT_EQ(window->GetSearchColumns(),
              (QStringList{"A/c No", "BV", "Creator", "Customer Name", "Due", "Iterations", "Priority", "Subject"}));
    window->SetSearchColumn(QStringLiteral("Customer Name"));
    Choose({"ann", "Inbox", "Not Started"});
    EXPECT_EQ(window->GetSearchColumn(), QStringLiteral("Customer Name"));
    Choose({"ann", "Drafts"});
    // Drafts shows only Priority, Subject and Created, so "Customer Name" cannot be kept and the
    // choice falls back to "Subject".
    EXPECT_EQ(window->GetSearchColumn(), QStringLiteral("Subject"));
}

TEST_F(TaskManagerTest, AnOverdueTaskIsMarkedAndDrawnInRed)
{
    const int late = Stored(QStringLiteral("Late"), TaskStatus::NotStarted);
    Exec(QStringLiteral("update dbo.Task set DueDT = '2025-03-01 09:00:00' where TaskID = %1").arg(late).toUtf8().constData());
    Stored(QStringLiteral("On time"), TaskStatus::NotStarted);
    Open();
    Choose({"ann", "Inbox", "Not Started"});
    GoToRow(QStringLiteral("Late"));
    // What is checked here is the flag the query delivers for each row. The colours drawn from it
    // are covered separately by TaskRowColourTest.
    EXPECT_EQ(window->DataSource()->FieldByName(QStringLiteral("overdue")).AsInteger(), 1);
    GoToRow(QStringLiteral("On time"));
    EXPECT_EQ(window->DataSource()->FieldByName(QStringLiteral("overdue")).AsInteger(), 0);
}

struct TColourCase {
    bool Overdue;
    bool Selected;
    QColor Text;
    QColor Background;
};

// TaskRowColours is a plain function of two flags, so this suite needs neither the database
// fixture nor a window.
class TaskRowColourTest : public ::testing::TestWithParam<TColourCase> {};

TEST_P(TaskRowColourTest, OverdueRowsAreRedAndTheSelectedRowIsInverted)
{
    const TTaskRowColours colours = TaskRowColours(GetParam().Overdue, GetParam().Selected);
    EXPECT_EQ(colours.Text, GetParam().Text);
    EXPECT_EQ(colours.Background, GetParam().Background);
}

// All four combinations are listed. An ordinary row swaps its two colours when selected, black on
// white becoming white on black. An overdue row does not swap exactly: red on white becomes black
// on red, not white on red.
INSTANTIATE_TEST_SUITE_P(Rows, TaskRowColourTest,
                         ::testing::Values(TColourCase{true, false, Qt::red, Qt::white}, TColourCase{true, true, Qt::black, Qt::red},
                                           TColourCase{false, false, Qt::black, Qt::white},
                                           TColourCase{false, true, Qt::white, Qt::black}));

TEST(TaskBoxTypeTest, BoxTextsConvertIgnoringCaseAndAnyOtherIsRefused)
{
    EXPECT_EQ(StrToTaskBoxType(QStringLiteral("INBOX")), TOrvoTaskBoxType::tbtInbox);
    EXPECT_EQ(StrToTaskBoxType(QStringLiteral("drafts")), TOrvoTaskBoxType::tbtDrafts);
    EXPECT_EQ(StrToTaskBoxType(QStringLiteral("Outbox")), TOrvoTaskBoxType::tbtOutbox);
    // "ann" is the label of a person node, which is not a box. The message quotes the text it was
    // given.
    EXPECT_EQ(orvotest::ErrorOf([] { StrToTaskBoxType(QStringLiteral("ann")); }),
              QStringLiteral("'ann' cannot be converted to TOrvoTaskBoxType"));
}

TEST_F(TaskManagerTest, EditOpensTheRowsTaskInTheTaskFormAndANewTaskIsSavedOnce)
{
    Stored(QStringLiteral("Replace router"), TaskStatus::InProgress);
    Open();
    Choose({"ann", "Inbox", "In Progress"});
    // With exactly one row listed, the edit command below can only refer to this task, so no row
    // has to be selected first.
    ASSERT_EQ(Rows(), 1);
    uitest::ModalResponder modal;
    modal.ExpectDialog<TfmTask>([](TfmTask& d) {
        EXPECT_EQ(d.edtSubject->text(), QStringLiteral("Replace router"));
        EXPECT_EQ(d.GetStatusID(), TaskStatus::InProgress);
        d.actCancel->Execute();
    });
    window->actEditRec->Execute();

    modal.ExpectDialog<TfmTask>([](TfmTask& d) {
        // The form reports -1 until the task has been saved, which tells a new task from the one
        // edited before.
        EXPECT_EQ(d.GetID(), -1);
        d.edtSubject->setText(QStringLiteral("Follow up"));
        d.SetSubCategoryID(SubCategory);
        // Clears the tick that a new task starts with, so that it is not stored as complete.
        d.chkCompleted->click();
        d.actSave->Execute();
    });
    window->actInsertRec->Execute();
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from dbo.Task where Subject = 'Follow up'")).toInt(), 1);
    // The edit was cancelled and the new task does not start in progress, so the count on this
    // node stays at 1 after both dialogs.
    EXPECT_EQ(Node({"ann", "Inbox", "In Progress"})->text(0), QStringLiteral("In Progress(1)"));
}

TEST_F(TaskManagerTest, GoToCustomerOpensTheWorkbenchOnTheAccountAndDoesNothingWithoutACustomer)
{
    Stored(QStringLiteral("With customer"), TaskStatus::NotStarted);
    Stored(QStringLiteral("Without"), TaskStatus::NotStarted, Ann, -1);
    QStringList opened;
    // The hook is set before Open, so that the window is created with somewhere to go and shows
    // the command.
    orvotest::ScopedHook hook(TTaskManagerWindowSeams::GoToCustomer, [&](const QString& AcctNo) { opened << AcctNo; });
    Open();
    EXPECT_TRUE(window->actGoToCustomer->isVisible());
    EXPECT_EQ(window->actGoToCustomer->GetSecurityID(), 1);
    Choose({"ann", "Inbox", "Not Started"});
    // The command's own rule; the user's right to security ID 1 comes on top.
    GoToRow(QStringLiteral("Without"));
    EXPECT_FALSE(window->actGoToCustomer->GetEnabled());
    // The handler is called directly, past the enabled state, to show that it does nothing by
    // itself when the row has no customer.
    window->actGoToCustomer->OnExecute(*window->actGoToCustomer);
    EXPECT_TRUE(opened.isEmpty()) << "no account, nowhere to go";
    GoToRow(QStringLiteral("With customer"));
    ASSERT_TRUE(window->actGoToCustomer->GetEnabled());
    window->actGoToCustomer->OnExecute(*window->actGoToCustomer);
    // The workbench receives the account number as text, and the single entry shows that only the
    // row with a customer led to a call.
    EXPECT_EQ(opened, QStringList{QStringLiteral("100")});
}

TEST_F(TaskManagerTest, WithoutTheWorkbenchGoToCustomerIsHidden)
{
    Open();
    // No hook is set in this test, so the window finds nothing to open and hides the command
    // altogether, where a row without a customer merely disables it.
    EXPECT_FALSE(window->actGoToCustomer->isVisible());
    EXPECT_EQ(window->actSaveResults->GetSecurityID(), 272);
}

} // namespace
