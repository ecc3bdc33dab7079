// The task record over a fresh database: saved with its notes and loaded
// back, the life-cycle and validation rules with their texts, the creator's
// note, and the save inside a transaction the caller opened.
#include "tasks_fixture.h"
#include "core/data/dm_Basic.h"
#include "core/domain/un_Exceptions.h"
#include "platform/data/Connection.h"
#include <QStringList>
#include <functional>

using namespace taskstest;

namespace {

// Wraps a plain date in the nullable holder that the task's due date takes. The null flag is
// cleared by hand after the value is set, so the result counts as a real date whatever state a
// fresh holder starts in.
INullDateTimePtr DateOf(rtl::TDateTime Value)
{
    INullDateTimePtr d = CreateNullDateTime();
    d->SetDateTime(Value);
    d->SetIsNull(false);
    return d;
}

class TaskRecordTest : public TasksTest {};

TEST_F(TaskRecordTest, ATaskWithNotesIsSavedAndLoadedBackWithItsNotesInOrder)
{
    auto task = NewTask(QStringLiteral("Call back"));
    task->SetCreatorNote(QStringLiteral("Customer asked\r\nfor a call"));
    task->SetDueDT(DateOf(Now() + 2));
    task->SetPriorityID(3);
    task->GetNotes()->Add(NewNote(QStringLiteral("First"), QStringLiteral("Rang, no answer")));
    task->GetNotes()->Add(NewNote(QStringLiteral("Second"), QStringLiteral("Left a message")));
    task->Save();
    // A new task has the ID -1, so a positive one shows that the save assigned it. The assert ends
    // the test here because the load and the queries below depend on this ID.
    ASSERT_GT(task->GetID(), 0);

    // A second object does the reading, so the values checked below come from the database and not
    // from the object that was saved.
    auto loaded = TOrvoDomainObjectFactory::GetInstance().Create<IOrvoTask>();
    loaded->Load(task->GetID());
    EXPECT_EQ(loaded->GetSubject(), QStringLiteral("Call back"));
    EXPECT_EQ(loaded->GetOwnerID(), Ann);
    EXPECT_EQ(loaded->GetOwnerName(), QStringLiteral("Ann Owner"));
    EXPECT_EQ(loaded->GetCreatorID(), Ann);
    EXPECT_EQ(loaded->GetPriorityID(), 3);
    EXPECT_EQ(loaded->GetStatusID(), TaskStatus::NotStarted);
    EXPECT_EQ(loaded->GetSubCategoryID(), SubCategory);
    // Exact comparison of times works because the test clock stands still: Now() gives the same
    // value at the save and here.
    EXPECT_EQ(loaded->GetCreatedDT().Value, Now().Value);
    EXPECT_EQ(loaded->GetDueDT()->GetDateTime().Value, double(Now()) + 2);
    EXPECT_TRUE(loaded->GetCompletedDT()->GetIsNull());
    EXPECT_EQ(loaded->GetParentID(), -1);
    EXPECT_EQ(loaded->GetServiceID(), -1);
    // This test sets no override, and the reference number then reads as the task's own ID in
    // decimal text, so task 12 would show "12".
    EXPECT_EQ(loaded->GetReferenceNo(), QString::number(task->GetID()));
    EXPECT_EQ(loaded->GetCreatorNote(), QStringLiteral("Customer asked\r\nfor a call"));
    // The customer link is stored, but never read back into the object.
    EXPECT_EQ(loaded->GetCustomerID(), -1);
    EXPECT_EQ(Scalar(QStringLiteral("select CustID from dbo.TaskCust where TaskID = %1").arg(task->GetID())).toInt(), Customer);

    const IListPtr notes = loaded->GetNotes();
    ASSERT_EQ(notes->Count(), 2);
    QStringList subjects;
    IIteratorPtr it = notes->CreateIterator();
    // The list hands out a general iterator, and the typed note comes from a second interface of
    // the same object. The cast gives a raw pointer that owns nothing, so "it" has to outlive
    // noteIt.
    auto* noteIt = dynamic_cast<IOrvoTaskNoteListIterator*>(it.get());
    ASSERT_NE(noteIt, nullptr);
    // Movement goes through "it" and reading through noteIt. Both are one object, so a step on the
    // first changes what the second returns.
    for (it->First(); !it->IsDone(); it->Next()) {
        const IOrvoTaskNotePtr note = noteIt->CurrentTaskNote();
        EXPECT_EQ(note->GetTaskID(), task->GetID());
        EXPECT_EQ(note->GetCreatorID(), Ann);
        subjects << note->GetSubject();
    }
    // Comparing the whole list checks the order of the notes as well as their presence.
    EXPECT_EQ(subjects, QStringList({QStringLiteral("First"), QStringLiteral("Second")}));

    // Saving again writes only the notes that are new.
    loaded->GetNotes()->Add(NewNote(QStringLiteral("Third"), QString()));
    loaded->Save();
    // Three is the two stored notes plus the added one. Inserting the loaded notes again would
    // give five.
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from dbo.TaskNote where TaskID = %1").arg(task->GetID())).toInt(), 3);
}

TEST_F(TaskRecordTest, ATaskWithoutNotesLoadsWithAnEmptyNoteList)
{
    auto task = NewTask(QStringLiteral("Quiet"));
    task->Save();
    auto loaded = TOrvoDomainObjectFactory::New<TOrvoTask>();
    loaded->Load(task->GetID());
    // A task without notes has an empty list, not a null one, so callers can count or add without
    // a check. The assert guards the call on the next line.
    ASSERT_NE(loaded->GetNotes(), nullptr);
    EXPECT_EQ(loaded->GetNotes()->Count(), 0);
}

TEST_F(TaskRecordTest, ANewTaskHasTheDefaults)
{
    auto task = TOrvoDomainObjectFactory::New<TOrvoTask>();
    EXPECT_EQ(task->GetID(), -1);
    // The initial status starts as Draft although the status itself is still -1. The rule against
    // going back to Draft looks at the initial status, so a new task does not count as issued.
    EXPECT_EQ(task->GetInitialStatusID(), TaskStatus::Draft);
    EXPECT_EQ(task->GetCreatorID(), Ann);
    EXPECT_EQ(task->GetCustomerID(), -1);
    EXPECT_EQ(task->GetOwnerID(), -1);
    EXPECT_EQ(task->GetParentID(), -1);
    EXPECT_EQ(task->GetStatusID(), -1);
    EXPECT_EQ(task->GetSubCategoryID(), -1);
    EXPECT_EQ(task->GetPriorityID(), TaskPriority::Default);
    EXPECT_TRUE(task->GetCompletedDT()->GetIsNull());
    EXPECT_TRUE(task->GetDueDT()->GetIsNull());
    // Marking a task as a history item sets priority and status but leaves the owner at -1. The
    // caller still has to set an owner before saving, because a Complete task without one is
    // refused.
    task->SetAsHistoryItem();
    EXPECT_EQ(task->GetOwnerID(), -1);
    EXPECT_EQ(task->GetPriorityID(), TaskPriority::HistoryItem);
    EXPECT_EQ(task->GetStatusID(), TaskStatus::Complete);
}

TEST_F(TaskRecordTest, CopyTakesTheIDAndEveryProperty)
{
    auto source = NewTask(QStringLiteral("Original"), TaskStatus::Waiting, Bob);
    source->SetCreatorNote(QStringLiteral("held"));
    source->SetDueDT(DateOf(Now() + 3));
    source->SetParentID(5);
    source->SetPriorityID(2);
    source->SetReferenceNoOverride(QStringLiteral("R-1"));
    source->SetServiceID(7);
    source->SetCreatedDT(Now() - 4);
    // The ID is set by hand and belongs to no row. Nothing in this test is saved, so 41, 5 and 7
    // need not exist; they only have to differ from the default -1, which a skipped property would
    // show.
    source->SetID(41);
    auto copy = TOrvoDomainObjectFactory::New<TOrvoTask>();
    copy->Copy_(*source);
    EXPECT_EQ(copy->GetID(), 41);
    EXPECT_EQ(copy->GetSubject(), QStringLiteral("Original"));
    EXPECT_EQ(copy->GetStatusID(), TaskStatus::Waiting);
    EXPECT_EQ(copy->GetOwnerID(), Bob);
    EXPECT_EQ(copy->GetCustomerID(), Customer);
    EXPECT_EQ(copy->GetDueDT()->GetDateTime().Value, double(Now()) + 3);
    EXPECT_EQ(copy->GetParentID(), 5);
    EXPECT_EQ(copy->GetPriorityID(), 2);
    EXPECT_EQ(copy->GetReferenceNoOverride(), QStringLiteral("R-1"));
    EXPECT_EQ(copy->GetServiceID(), 7);
    EXPECT_EQ(copy->GetSubCategoryID(), SubCategory);
    EXPECT_EQ(copy->GetCreatedDT().Value, double(Now()) - 4);
    // The lists are compared as pointers: the copy shares the source's note list, so a note added
    // through one of them appears in the other.
    EXPECT_EQ(copy->GetNotes(), source->GetNotes());
}

TEST_F(TaskRecordTest, ValidationRefusesTheFirstBrokenRuleWithItsText)
{
    using Setup = std::function<void(TOrvoTask&)>;
    // Each case changes a valid task. Several break two rules at once, and the expected text then
    // shows which rule is checked first.
    const struct {
        const char* Name;
        Setup Change;
        const char* Message;
    } cases[] = {
        {"issued task marked as draft",
         [](TOrvoTask& t) {
             // The task says it was issued, yet its status goes back to Draft. The owner is
             // cleared too, which a draft may do, so the expected text is about the way back and
             // not about the owner.
             t.SetInitialStatusID(TaskStatus::NotStarted);
             t.SetStatusID(TaskStatus::Draft);
             t.SetOwnerID(-1);
         },
         "Once a task has been issued, it may not be marked as a Draft"},
        {"issued task without owner", [](TOrvoTask& t) { t.SetOwnerID(-1); }, "Owner must be selected for non-Draft tasks"},
        {"completed task without owner",
         [](TOrvoTask& t) {
             t.SetStatusID(TaskStatus::Complete);
             t.SetOwnerID(-1);
         },
         "Owner must be selected for non-Draft tasks"},
        {"no creator",
         [](TOrvoTask& t) {
             // The priority is missing as well, but the creator's text is expected: the creator is
             // checked before the priority.
             t.SetCreatorID(-1);
             t.SetPriorityID(-1);
         },
         "Task Creator must be selected."},
        {"due date passed on a new task",
         [](TOrvoTask& t) {
             // The clock stands at 2025/03/10 09:00:00, so one day less gives the 2025/03/09
             // 09:00:00 of the text. The empty subject is not reported, because the date is
             // checked earlier.
             t.SetDueDT(DateOf(Now() - 1));
             t.SetSubject(QString());
         },
         "The Due date \"2025/03/09 09:00:00\" must be greater or equal to the Current date \"2025/03/10 09:00:00\"."},
        {"no priority", [](TOrvoTask& t) { t.SetPriorityID(-1); }, "Priority must be selected."},
        {"no status",
         [](TOrvoTask& t) {
             t.SetStatusID(-1);
             t.SetSubject(QStringLiteral("   "));
         },
         "Status must be selected."},
        {"blank subject",
         [](TOrvoTask& t) {
             // A subject of spaces only counts as empty, and it is reported before the missing
             // sub-category.
             t.SetSubject(QStringLiteral("  "));
             t.SetSubCategoryID(-1);
         },
         "Subject cannot be empty."},
        {"no sub-category", [](TOrvoTask& t) { t.SetSubCategoryID(-1); }, "Task Subcategory must be selected."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // A fresh task for each case keeps one case's broken values out of the next.
        auto task = NewTask(QStringLiteral("Valid"));
        c.Change(*task);
        try {
            task->Save();
            // Reached only when the save was accepted. The failure is recorded without leaving the
            // loop, so the remaining cases still run.
            ADD_FAILURE() << "saved";
        } catch (const rtl::Exception& e) {
            EXPECT_EQ(e.Message(), QString::fromUtf8(c.Message));
        }
        // A refused save leaves the task new. An ID kept from it would point to a row that does
        // not exist.
        EXPECT_EQ(task->GetID(), -1);
    }
    // One count after the loop covers all the cases, since the database started without tasks.
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from dbo.Task")).toInt(), 0);
}

TEST_F(TaskRecordTest, TheLifeCycleRulesOfSaving)
{
    // A draft needs no owner; issuing it does.
    auto draft = NewTask(QStringLiteral("Idea"), TaskStatus::Draft, -1);
    draft->Save();
    EXPECT_EQ(StoredStatus(draft->GetID()), TaskStatus::Draft);
    // An owner of -1 in the object is stored as null, not as the number -1.
    EXPECT_TRUE(Scalar(QStringLiteral("select ownerID from dbo.Task where TaskID = %1").arg(draft->GetID())).isNull());
    draft->SetStatusID(TaskStatus::NotStarted);
    EXPECT_THROW(draft->Save(), EOrvoException);
    // The refused object stays usable: once the owner is set, the same draft is saved as issued.
    draft->SetOwnerID(Bob);
    draft->Save();
    EXPECT_EQ(StoredStatus(draft->GetID()), TaskStatus::NotStarted);

    // A loaded task keeps the initial status of a draft: only a record told
    // it was issued refuses the way back.
    auto issued = TOrvoDomainObjectFactory::New<TOrvoTask>();
    issued->Load(draft->GetID());
    issued->SetInitialStatusID(issued->GetStatusID());
    issued->SetStatusID(TaskStatus::Draft);
    EXPECT_THROW(issued->Save(), EOrvoException);
    EXPECT_EQ(StoredStatus(draft->GetID()), TaskStatus::NotStarted);

    // Completing mirrors the server's completion time in the object.
    issued->SetStatusID(TaskStatus::Complete);
    issued->Save();
    EXPECT_FALSE(issued->GetCompletedDT()->GetIsNull());
    EXPECT_EQ(issued->GetCompletedDT()->GetDateTime().Value, Now().Value);
    EXPECT_EQ(StoredStatus(draft->GetID()), TaskStatus::Complete);
    EXPECT_FALSE(Scalar(QStringLiteral("select CompletedDT from dbo.Task where TaskID = %1").arg(draft->GetID())).isNull());
}

TEST_F(TaskRecordTest, AStoredTaskWithAPassedDueDateCanStillBeSaved)
{
    auto task = NewTask(QStringLiteral("Soon"));
    // Half a day ahead is 21:00 on the same day, so the date still lies in the future at the first
    // save.
    task->SetDueDT(DateOf(Now() + 0.5));
    task->Save();
    // The server clock moves on to 09:00 the next day, twelve hours past the due date.
    TOrvoDefaults::SetServerClock([] { return rtl::TDateTime(Now() + 1); });
    auto loaded = TOrvoDomainObjectFactory::New<TOrvoTask>();
    loaded->Load(task->GetID());
    loaded->SetSubject(QStringLiteral("Late"));
    // The due date is held against the clock only for a new task. Otherwise an overdue task could
    // no longer be edited or completed.
    EXPECT_NO_THROW(loaded->Save());
    EXPECT_EQ(Scalar(QStringLiteral("select Subject from dbo.Task where TaskID = %1").arg(task->GetID())).toString(), QStringLiteral("Late"));
}

TEST_F(TaskRecordTest, TheCreatorNoteIsWrittenOnceAndReadBackUpTo200Lines)
{
    QStringList lines;
    for (int i = 1; i <= 250; ++i)
        lines << QStringLiteral("line %1").arg(i);
    auto task = NewTask(QStringLiteral("Long"), TaskStatus::Draft, -1);
    task->SetCreatorNote(lines.join(QStringLiteral("\r\n")));
    task->Save();
    // The same object gives back the shortened note after its save, so the text that was set and
    // the text read can differ.
    const QStringList read = task->GetCreatorNote().split(QStringLiteral("\r\n"));
    ASSERT_EQ(read.size(), 200);
    EXPECT_EQ(read.last(), QStringLiteral("line 200"));

    task->SetCreatorNote(QStringLiteral("changed"));
    task->Save();
    // The second note is ignored and all 250 lines are still stored. The limit of 200 therefore
    // applies to reading, not to writing, and a save must not put the shortened text back.
    EXPECT_EQ(Scalar(QStringLiteral("select CreatorNote from dbo.Task where TaskID = %1").arg(task->GetID())).toString(),
              lines.join(QStringLiteral("\r\n")));
}

TEST_F(TaskRecordTest, ATaskSavedInsideTheCallersTransactionIsRolledBackWithIt)
{
    // The caller (a customer save) works on the session connection.
    db::Connection& c = *TdmBasic::SessionConnection();
    // Counting on the same connection sees rows that are not committed yet. The table name goes
    // into the text because a bound parameter cannot stand for a table.
    const auto count = [&c](const char* table) {
        return c.ExecSQLScalar(QStringLiteral("select count(*) from dbo.%1").arg(QLatin1String(table))).toInt();
    };
    c.StartTransaction();
    auto task = TOrvoDomainObjectFactory::GetInstance().Create<IOrvoTask>();
    task->SetCreatorID(Ann);
    task->SetCreatorNote(QStringLiteral("Record Created"));
    task->SetCustomerID(Customer);
    task->SetOwnerID(Ann);
    task->SetPriorityID(8);
    task->SetStatusID(TaskStatus::Complete);
    task->SetSubCategoryID(SubCategory);
    task->SetSubject(QStringLiteral("Updates"));
    task->Save();
    // The save neither committed nor ended the caller's transaction.
    EXPECT_TRUE(c.InTransaction());
    // Both rows exist inside the open transaction, so the zeros after the rollback prove that they
    // were undone and not merely never written.
    EXPECT_EQ(count("Task"), 1);
    EXPECT_EQ(count("TaskCust"), 1);
    c.Rollback();
    EXPECT_EQ(count("Task"), 0);
    EXPECT_EQ(count("TaskCust"), 0);
}

TEST_F(TaskRecordTest, AFailingNoteRollsTheWholeSaveBackAndTheTaskStaysNew)
{
    auto task = NewTask(QStringLiteral("With a bad note"));
    // A good note comes first, so a save that works note by note already has something to undo
    // when the second one is refused.
    task->GetNotes()->Add(NewNote(QStringLiteral("Fine"), QString()));
    // The pointer is kept so that the repair below reaches the very note that sits in the task's
    // list.
    const IOrvoTaskNotePtr bad = NewNote(QString(), QStringLiteral("no subject"));
    task->GetNotes()->Add(bad);
    EXPECT_THROW(task->Save(), ECannotBeEmpty);
    EXPECT_EQ(task->GetID(), -1);
    EXPECT_EQ(task->GetSubject(), QStringLiteral("With a bad note"));
    // No caller opened a transaction here, so the save has to end its own. One left open on the
    // session connection would take in whatever is saved next.
    EXPECT_FALSE(TdmBasic::SessionConnection()->InTransaction());
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from dbo.Task")).toInt(), 0);
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from dbo.TaskNote")).toInt(), 0);
    // Mended, the same objects save whole: no note is lost to the failed try.
    bad->SetSubject(QStringLiteral("Now with a subject"));
    task->Save();
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from dbo.TaskNote where TaskID = %1").arg(task->GetID())).toInt(), 2);
}

TEST_F(TaskRecordTest, ADatabaseRefusalRollsTheSaveBackAndLeavesTheValues)
{
    auto task = NewTask(QStringLiteral("Refused"));
    task->SetCustomerID(Customer);
    // The trigger refuses the customer link inside the database, where the task's own validation
    // cannot catch it beforehand. The task row must not remain without its link.
    Db().ExecSQL(QStringLiteral("create trigger dbo.trNoLinks before insert on TaskCust begin select raise(abort, 'no links'); end"));
    EXPECT_ANY_THROW(task->Save());
    EXPECT_EQ(task->GetID(), -1);
    EXPECT_EQ(task->GetOwnerID(), Ann);
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from dbo.Task")).toInt(), 0);
}

TEST_F(TaskRecordTest, ALoadedTaskLinkedAgainToACustomerIsLinkedOnce)
{
    auto task = NewTask(QStringLiteral("Linked"));
    task->Save();
    auto loaded = TOrvoDomainObjectFactory::New<TOrvoTask>();
    loaded->Load(task->GetID());
    // The loaded object reports no customer although the link is stored, so this looks like a
    // first link to it. The save has to cope with the row that is already there.
    loaded->SetCustomerID(Customer);
    loaded->Save();
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from dbo.TaskCust where TaskID = %1").arg(task->GetID())).toInt(), 1);
}

TEST_F(TaskRecordTest, LoadingAMissingTaskRaisesNotFound)
{
    auto task = TOrvoDomainObjectFactory::New<TOrvoTask>();
    // The fresh database has no task 999. Load raises an error and does not leave the caller with
    // an object full of defaults.
    EXPECT_THROW(task->Load(999), EDataSetIsEmpty);
}

} // namespace
