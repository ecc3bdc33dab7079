// Task services over a fresh database: the counters, history items, a
// customer's history with bulk completion (all or nothing), the completion
// check, change of ownership, the owners list, the creator-note readers and
// the task list's box codes.
#include "tasks_fixture.h"
#include "core/lists/un_ItemList.h"
#include "platform/rtl/Exception.h"
#include <QSet>

using namespace taskstest;

namespace {

// Tasks are saved through the domain objects and read back either with plain SQL or through the
// history data set, so the services are checked against the stored rows.
class TaskServicesTest : public TasksTest {
protected:
    // Saves a task and returns its ID. By default it is Ann's own open task, and it appears in the
    // history of Customer.
    int Stored(const QString& Subject, int Status = TaskStatus::NotStarted, int Owner = Ann)
    {
        auto task = NewTask(Subject, Status, Owner);
        task->Save();
        return task->GetID();
    }
    // The customer's history, opened.
    db::DataSet& History(TOrvoTasks& Tasks)
    {
        // The customer has to be set before opening, as it decides which rows are read. Closing
        // first forces a new read if the data set was already open. The result is the data set
        // that Tasks works on, so Tasks must stay alive while it is used.
        Tasks.SetCustomerID(Customer);
        db::DataSet& h = *Tasks.GetHistoryDataset();
        h.Close();
        h.Open();
        return h;
    }
    // Turns history IDs into bookmarks, in row order. An ID that is not listed is skipped without
    // an error. The data set is left on its first row, so a test that cares about the current row
    // must position it afterwards.
    static TBookmarkList Select(db::DataSet& History, const QSet<int>& IDs)
    {
        TBookmarkList marks;
        for (History.First(); !History.Eof(); History.Next())
            if (IDs.contains(History.FieldByName(QStringLiteral("HistoryID")).AsInteger()))
                marks.push_back(History.GetBookmark());
        History.First();
        return marks;
    }
    int NotesOf(int TaskID)
    {
        return Scalar(QStringLiteral("select count(*) from dbo.TaskNote where TaskID = %1").arg(TaskID)).toInt();
    }
};

// The text reads not started/in progress/waiting. Ann's a and b give 2, c gives 1 and d gives 1.
// The complete task e, Bob's f and the draft g are left out, hence "2/1/1".
TEST_F(TaskServicesTest, TheCounterGivesThePersonsOpenTasksByStatus)
{
    TOrvoTasks tasks;
    // A person without tasks gets zeros, not an empty text. The empty text is kept for a lost
    // connection.
    EXPECT_EQ(tasks.GetNumberOfTasksForContact(Ann), QStringLiteral("0/0/0"));
    Stored(QStringLiteral("a"));
    Stored(QStringLiteral("b"));
    Stored(QStringLiteral("c"), TaskStatus::InProgress);
    Stored(QStringLiteral("d"), TaskStatus::Waiting);
    Stored(QStringLiteral("e"), TaskStatus::Complete);
    Stored(QStringLiteral("f"), TaskStatus::NotStarted, Bob);
    Stored(QStringLiteral("g"), TaskStatus::Draft, -1);
    EXPECT_EQ(tasks.GetNumberOfTasksForContact(Ann), QStringLiteral("2/1/1"));
    EXPECT_EQ(tasks.GetNumberOfTasksForContact(Bob), QStringLiteral("1/0/0"));
}

// The stored procedure is replaced by one that raises a chosen message, to see which errors the
// counter swallows.
TEST_F(TaskServicesTest, ALostServerWriteGivesAnEmptyCounterAndOtherErrorsPass)
{
    const dbengine::ProcedureDef* original = dbengine::FindProcedure(QStringLiteral("dbo.spGetNumTasksForContact"));
    ASSERT_NE(original, nullptr);
    // A copy, because the definition behind the pointer is about to be replaced under the same
    // name.
    const dbengine::ProcedureDef saved = *original;
    // Puts the real procedure back even when an assertion ends the test early. It holds a
    // reference, so the saved copy must be declared before it and thus destroyed after it.
    struct Restore {
        const dbengine::ProcedureDef& Saved;
        ~Restore() { dbengine::RegisterProcedure(Saved); }
    } restore{saved};
    const auto failWith = [&saved](const QString& Message) {
        // Message is captured by value because the body runs later, when failWith has already
        // returned.
        dbengine::RegisterProcedure(saved.Name, saved.Params, [Message](dbengine::ProcContext& c) { c.RaiseError(Message); });
    };
    TOrvoTasks tasks;
    failWith(QStringLiteral("Write to SQL Server Failed"));
    EXPECT_EQ(tasks.GetNumberOfTasksForContact(Ann), QString());
    // Differs from the first message only by the final full stop. The whole text must match, so
    // this one is passed on as an exception.
    failWith(QStringLiteral("Write to SQL Server Failed."));
    EXPECT_THROW(tasks.GetNumberOfTasksForContact(Ann), rtl::Exception);
}

// A history item is stored as a complete task without an owner. Here -1 stands for no creator, no
// customer or no sub-category, depending on the argument.
TEST_F(TaskServicesTest, AHistoryItemIsAFinishedEntryOnTheCustomer)
{
    TOrvoTasks tasks;
    tasks.CreateHistoryItem(QStringLiteral("Inventory Imported"), Ann, Customer, QStringLiteral("12 items"), 9, Now() - 1);
    tasks.CreateHistoryItem(QStringLiteral("Nobody"), -1, -1, QString(), -1, Now());
    const auto row = [&](const char* Columns, const char* Subject) {
        // Both values are filled in by one call to arg. The subject is the key here, so the two
        // items need different subjects.
        return Scalar(QStringLiteral("select %1 from dbo.Task where Subject = '%2'").arg(QLatin1String(Columns), QLatin1String(Subject)));
    };
    EXPECT_EQ(row("StatusID", "Inventory Imported").toInt(), TaskStatus::Complete);
    EXPECT_EQ(row("PriorityID", "Inventory Imported").toInt(), TaskPriority::HistoryItem);
    // No owner, unlike an ordinary task, which NewTask gives to a person.
    EXPECT_TRUE(row("ownerID", "Inventory Imported").isNull());
    EXPECT_EQ(row("CreatorContactID", "Inventory Imported").toInt(), Ann);
    EXPECT_EQ(row("TaskSubCategoryID", "Inventory Imported").toInt(), 9);
    EXPECT_EQ(row("CreatorNote", "Inventory Imported").toString(), QStringLiteral("12 items"));
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from dbo.TaskCust t join dbo.Task k on k.TaskID = t.TaskID "
                                    "where k.Subject = 'Inventory Imported' and t.CustID = 100"))
                  .toInt(),
              1);
    // The creator is the session's user, whoever the caller names.
    EXPECT_EQ(row("CreatorContactID", "Nobody").toInt(), Ann);
    // The -1 passed for the sub-category is stored as null, not as the number.
    EXPECT_TRUE(row("TaskSubCategoryID", "Nobody").isNull());
    // Only the first item is linked to a customer. The -1 passed for the second must not create a
    // link row.
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from dbo.TaskCust")).toInt(), 1);

    db::DataSet& h = History(tasks);
    // "Nobody" has no customer link, so the history of Customer lists a single row.
    ASSERT_EQ(h.RecordCount(), 1);
    EXPECT_EQ(h.FieldByName(QStringLiteral("Subject")).AsString(), QStringLiteral("Inventory Imported"));
}

// Tasks a and b are completed together, while c is listed but not selected and must stay as it is.
TEST_F(TaskServicesTest, SeveralTasksAreCompletedInOneTransactionWithOneNoteEach)
{
    const int a = Stored(QStringLiteral("a"));
    const int b = Stored(QStringLiteral("b"), TaskStatus::Waiting);
    const int c = Stored(QStringLiteral("c"));
    TOrvoTasks tasks;
    db::DataSet& h = History(tasks);
    tasks.CompleteTasks(QStringLiteral("Done"), QStringLiteral("Sorted on the phone"), Select(h, {a, b}));
    EXPECT_EQ(StoredStatus(a), TaskStatus::Complete);
    EXPECT_EQ(StoredStatus(b), TaskStatus::Complete);
    EXPECT_EQ(StoredStatus(c), TaskStatus::NotStarted);
    EXPECT_EQ(NotesOf(a), 1);
    // Joins three columns into one text to check them with one query. The last part, 10, is Ann,
    // the user who completed the tasks.
    EXPECT_EQ(Scalar(QStringLiteral("select Subject || '|' || Detail || '|' || creatorContactID from dbo.TaskNote where TaskID = %1")
                         .arg(b))
                  .toString(),
              QStringLiteral("Done|Sorted on the phone|10"));
    // The history was read again and shows the completions.
    ASSERT_TRUE(h.Locate(QStringLiteral("HistoryID"), a));
    EXPECT_EQ(h.FieldByName(QStringLiteral("StatusID")).AsInteger(), TaskStatus::Complete);
}

// The bookmarks are taken while both tasks are open, and then one is completed behind the data
// set's back, so the error arises during the completion itself.
TEST_F(TaskServicesTest, NothingIsCompletedWhenOneCompletionFails)
{
    const int a = Stored(QStringLiteral("a"));
    const int b = Stored(QStringLiteral("b"));
    TOrvoTasks tasks;
    db::DataSet& h = History(tasks);
    const TBookmarkList marks = Select(h, {a, b});
    // Someone else completes the second one meanwhile.
    Db().ExecSQL(QStringLiteral("update dbo.Task set StatusID = 4 where TaskID = %1").arg(std::max(a, b)));
    try {
        tasks.CompleteTasks(QStringLiteral("Done"), QString(), marks);
        ADD_FAILURE() << "completed";
    } catch (const rtl::Exception& e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("is already complete"))) << e.Message().toStdString();
    }
    // If the lower ID was completed before the error, its completion must have been rolled back.
    EXPECT_EQ(StoredStatus(std::min(a, b)), TaskStatus::NotStarted);
    // The notes belong to the same transaction, so neither task may keep one.
    EXPECT_EQ(NotesOf(a) + NotesOf(b), 0);
    // The failure has to end the transaction. Left open, it would take in whatever the session
    // writes next.
    EXPECT_FALSE(TdmBasic::SessionConnection()->InTransaction());
}

TEST_F(TaskServicesTest, CompletingAnEmptySelectionDoesNothing)
{
    const int a = Stored(QStringLiteral("a"));
    TOrvoTasks tasks;
    db::DataSet& h = History(tasks);
    // Removing the customer links means that a fresh read would return no rows, which makes an
    // unwanted reopening visible below.
    Db().ExecSQL(QStringLiteral("delete from dbo.TaskCust"));
    tasks.CompleteTasks(QStringLiteral("Done"), QString(), {});
    EXPECT_EQ(StoredStatus(a), TaskStatus::NotStarted);
    // Not reopened: the row removed meanwhile is still listed.
    EXPECT_EQ(h.RecordCount(), 1);
}

// Every selected task must be open and owned by the current user. A single complete task, a draft
// or another person's task turns the answer to false, and so does an empty selection.
TEST_F(TaskServicesTest, OnlyOpenTasksOfTheCurrentUserCanBeCompleted)
{
    const int open = Stored(QStringLiteral("open"));
    const int waiting = Stored(QStringLiteral("waiting"), TaskStatus::Waiting);
    const int progress = Stored(QStringLiteral("progress"), TaskStatus::InProgress);
    const int done = Stored(QStringLiteral("done"), TaskStatus::Complete);
    const int bobs = Stored(QStringLiteral("bobs"), TaskStatus::NotStarted, Bob);
    const int draft = Stored(QStringLiteral("draft"), TaskStatus::Draft);
    TOrvoTasks tasks;
    db::DataSet& h = History(tasks);
    const struct {
        const char* Name;
        // Task IDs, which Select turns into bookmarks for each case.
        QSet<int> Rows;
        bool Expected;
    } cases[] = {
        {"nothing selected", {}, false},
        {"open, waiting and in progress", {open, waiting, progress}, true},
        {"one owned by another person", {open, bobs}, false},
        {"one complete", {done, open}, false},
        {"a draft", {draft}, false},
    };
    for (const auto& c : cases) {
        // Adds the case name to a failure message, since all cases fail at the same line.
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(tasks.CanSelectedTasksBeCompleted(Select(h, c.Rows)), c.Expected);
    }
    // The current row stays where it was.
    const TBookmarkList marks = Select(h, {open, bobs});
    // Comes after Select, which leaves the data set on the first row. The check has to visit the
    // selected rows and then return here.
    ASSERT_TRUE(h.Locate(QStringLiteral("HistoryID"), waiting));
    // The answer is not needed. Only the effect on the current row is examined.
    tasks.CanSelectedTasksBeCompleted(marks);
    EXPECT_EQ(h.FieldByName(QStringLiteral("HistoryID")).AsInteger(), waiting);
}

// Tasks a and c go to Bob, and b, which lies between them, shows that only the selected ones
// change.
TEST_F(TaskServicesTest, OwnershipOfTheSelectedTasksChangesTogether)
{
    const int a = Stored(QStringLiteral("a"));
    const int b = Stored(QStringLiteral("b"));
    const int c = Stored(QStringLiteral("c"));
    TOrvoTasks tasks;
    db::DataSet& h = History(tasks);
    tasks.ChangeSelectedCustTaskHistoryOwnership(Bob, Select(h, {a, c}));
    const auto owner = [&](int ID) { return Scalar(QStringLiteral("select ownerID from dbo.Task where TaskID = %1").arg(ID)).toInt(); };
    EXPECT_EQ(owner(a), Bob);
    EXPECT_EQ(owner(b), Ann);
    EXPECT_EQ(owner(c), Bob);
    ASSERT_TRUE(h.Locate(QStringLiteral("HistoryID"), a));
    // Read from the same data set without reopening it here, so the service itself must have
    // refreshed the history.
    EXPECT_EQ(h.FieldByName(QStringLiteral("OwnerId")).AsInteger(), Bob);

    TOrvoItemList owners;
    tasks.GetCustTaskOwners(Customer, -1, owners, 0, false, false);
    // Three tasks but two owners: a person with several tasks is listed once. Ann comes first,
    // then Bob.
    ASSERT_EQ(owners.Count(), 2);
    EXPECT_EQ(owners.GetItem(0)->GetDescription(), QStringLiteral("Ann Owner"));
    EXPECT_EQ(owners.GetItem(1)->GetID(), Bob);
}

// Each case sets its filter on a new TOrvoTasks and compares the IDs found as a set, so row order
// plays no part.
TEST_F(TaskServicesTest, TheHistoryFilters)
{
    const int a = Stored(QStringLiteral("a"));
    const int done = Stored(QStringLiteral("done"), TaskStatus::Complete);
    auto other = NewTask(QStringLiteral("billing"), TaskStatus::NotStarted, Bob);
    // Sub-category 9 separates this task from the other two, which keep the one that NewTask gives
    // them.
    other->SetSubCategoryID(9);
    other->Save();
    TOrvoTasks tasks;
    // SetCategoryID takes either kind of ID. On its own the value is a sub-category, so 9 finds
    // only the billing task. With SetIsCategoryID(true) it is a category, so 1 finds a and done.
    const struct {
        const char* Name;
        std::function<void(TOrvoTasks&)> Filter;
        QSet<int> Expected;
    } cases[] = {
        {"everything", [](TOrvoTasks&) {}, {a, done, other->GetID()}},
        {"completed hidden", [](TOrvoTasks& t) { t.SetHideCompletedTasks(true); }, {a, other->GetID()}},
        {"one sub-category", [](TOrvoTasks& t) { t.SetCategoryID(9); }, {other->GetID()}},
        {"one category",
         [](TOrvoTasks& t) {
             t.SetCategoryID(1);
             t.SetIsCategoryID(true);
         },
         {a, done}},
        {"one owner", [](TOrvoTasks& t) { t.SetHistoryFilterOwnerID(Bob); }, {other->GetID()}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // A fresh object for each case keeps one filter from carrying over into the next.
        TOrvoTasks t;
        // The filter has to be set before History opens the data set, as it affects what is read.
        c.Filter(t);
        db::DataSet& h = History(t);
        QSet<int> seen;
        for (h.First(); !h.Eof(); h.Next())
            seen.insert(h.FieldByName(QStringLiteral("HistoryID")).AsInteger());
        EXPECT_EQ(seen, c.Expected);
    }
}

TEST_F(TaskServicesTest, TheCreatorNoteIsReadInChunksAndInLines)
{
    auto task = NewTask(QStringLiteral("note"));
    // A long note without line breaks, so a piece lost or repeated while reading would change the
    // result.
    const QString note = QString(1000, QLatin1Char('x'));
    task->SetCreatorNote(note);
    task->Save();
    TOrvoTasks tasks;
    EXPECT_EQ(tasks.GetTaskCreatorNote(task->GetID()), note);
    // With the ID -1 there is no task to read, and the result is an empty text instead of an
    // error.
    EXPECT_EQ(tasks.GetTaskCreatorNote(-1), QString());

    auto lined = NewTask(QStringLiteral("lines"));
    lined->SetCreatorNote(QStringLiteral("one\r\ntwo\r\nthree"));
    lined->Save();
    // An old entry is put in to tell the three outcomes apart: left alone, emptied or replaced.
    QStringList lines{QStringLiteral("old")};
    // For the ID -1 the list is not even cleared, so the old entry stays.
    tasks.LoadCreatorNote(-1, lines, 10);
    EXPECT_EQ(lines, QStringList{QStringLiteral("old")});
    // The last argument limits the number of lines. With 0 the list is cleared and nothing is
    // added.
    tasks.LoadCreatorNote(lined->GetID(), lines, 0);
    EXPECT_TRUE(lines.isEmpty());
    // Three lines are stored and the limit is 2, so "three" is left out.
    tasks.LoadCreatorNote(lined->GetID(), lines, 2);
    EXPECT_EQ(lines, QStringList({QStringLiteral("one"), QStringLiteral("two")}));
}

// The box is kept as a number in a parameter of the view query, so the conversion is checked in
// both directions before the boxes are loaded.
TEST_F(TaskServicesTest, TheTaskListBoxesAndTheirCodes)
{
    TOrvoTasks tasks;
    for (auto criterion : {TOrvoRefreshTaskCriterion::rtcInbox, TOrvoRefreshTaskCriterion::rtcOutbox, TOrvoRefreshTaskCriterion::rtcDraft}) {
        tasks.SetRefreshType(criterion);
        EXPECT_EQ(tasks.GetRefreshType(), criterion);
    }
    try {
        // A value outside the enumeration must be refused before it reaches the query.
        tasks.SetRefreshType(TOrvoRefreshTaskCriterion(7));
        ADD_FAILURE() << "converted";
    } catch (const rtl::EConvertError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Cannot convert unknown TOrvoRefreshTaskCriterion to Integer"));
    }
    // Writes the parameter directly, past SetRefreshType, because that is the only way to get an
    // unknown code such as 4 into it.
    tasks.Tasks().qryViewTasks->ParamByName(QStringLiteral("SelectionCriterion")).SetAsInteger(4);
    try {
        tasks.GetRefreshType();
        ADD_FAILURE() << "converted";
    } catch (const rtl::EConvertError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Cannot convert Integer '4' to TOrvoRefreshTaskCriterion"));
    }

    // One task for each box: her own for the Inbox, one she created for Bob for the Outbox, and a
    // draft without an owner for Drafts.
    Stored(QStringLiteral("mine"));
    Stored(QStringLiteral("for bob"), TaskStatus::NotStarted, Bob);
    Stored(QStringLiteral("draft"), TaskStatus::Draft, -1);
    const struct {
        TOrvoRefreshTaskCriterion Box;
        QString Expected;
    } boxes[] = {{TOrvoRefreshTaskCriterion::rtcInbox, QStringLiteral("mine")},
                 {TOrvoRefreshTaskCriterion::rtcOutbox, QStringLiteral("for bob")},
                 {TOrvoRefreshTaskCriterion::rtcDraft, QStringLiteral("draft")}};
    for (const auto& b : boxes) {
        // Box and contact must both be set before loading. This also replaces the unknown code 4
        // left in the parameter above.
        tasks.SetRefreshType(b.Box);
        tasks.SetContactID(Ann);
        tasks.LoadViewDataSet();
        // Exactly one row shows that the other two tasks were kept out. The assertion also stops
        // the test before a field is read from an empty result.
        ASSERT_EQ(tasks.GetNumberOfViewedTasks(), 1) << b.Expected.toStdString();
        EXPECT_EQ(tasks.ViewDataset()->FieldByName(QStringLiteral("Subject")).AsString(), b.Expected);
    }
}

} // namespace
