// Task notes over a fresh database: a note keeps its creator whoever loads
// or saves it again, its subject is required, and the note list takes notes
// only, in the order they were added.
#include "tasks_fixture.h"
#include "core/domain/un_Exceptions.h"
#include "core/domain/un_OrvoName.h"

using namespace taskstest;

namespace {

class TaskNoteTest : public TasksTest {
protected:
    // Notes need a task to hang on. Its content does not matter here, only the ID that saving
    // gives it.
    int StoredTask()
    {
        auto task = NewTask(QStringLiteral("Host"));
        task->Save();
        return task->GetID();
    }
};

// Ann writes the note, then Bob loads, changes and saves it. Both the creator ID on the note and
// the contact's own name must survive.
TEST_F(TaskNoteTest, ANoteKeepsItsCreatorWhenAnotherUserLoadsAndSavesIt)
{
    const int taskID = StoredTask();
    auto note = NewNote(QStringLiteral("Visited"), QStringLiteral("Site was closed\r\nCome back Monday"));
    note->SetTaskID(taskID);
    note->Save();
    ASSERT_GT(note->GetID(), 0);

    // From here on, a creator wrongly taken from the session would come out as Bob instead of Ann.
    SetCurrentUser(Bob);
    auto loaded = TOrvoDomainObjectFactory::GetInstance().Create<IOrvoTaskNote>();
    loaded->Load(note->GetID());
    EXPECT_EQ(loaded->GetCreatorID(), Ann);
    EXPECT_EQ(loaded->GetCreatorName()->GetFirstName(), QStringLiteral("Ann"));
    EXPECT_EQ(loaded->GetCreatorName()->GetLastName(), QStringLiteral("Owner"));
    EXPECT_EQ(loaded->GetSubject(), QStringLiteral("Visited"));
    EXPECT_EQ(loaded->GetDetails(), QStringLiteral("Site was closed\r\nCome back Monday"));
    EXPECT_EQ(loaded->GetTaskID(), taskID);
    // The exact comparison holds only while Now() returns the same value at the save and here.
    EXPECT_EQ(loaded->GetCreatedDT().Value, Now().Value);

    // A foreign creator name is set before saving to show that it is neither stored with the note
    // nor written to the contact.
    auto name = std::make_shared<TOrvoName>();
    name->SetFirstName(QStringLiteral("Someone"));
    name->SetLastName(QStringLiteral("Else"));
    loaded->SetCreatorName(name);
    loaded->SetSubject(QStringLiteral("Visited twice"));
    loaded->Save();
    EXPECT_EQ(Scalar(QStringLiteral("select creatorContactID from dbo.TaskNote where TaskNoteID = %1").arg(note->GetID())).toInt(), Ann);
    // Contact 10 is Ann. Her row would read "Someone Else" if the save passed the name on.
    EXPECT_EQ(Scalar(QStringLiteral("select FirstName || ' ' || LastName from dbo.CustContact where contactID = 10")).toString(),
              QStringLiteral("Ann Owner"));
    // A new object is loaded, because the one just saved still holds the name set by hand.
    auto again = TOrvoDomainObjectFactory::GetInstance().Create<IOrvoTaskNote>();
    again->Load(note->GetID());
    EXPECT_EQ(again->GetSubject(), QStringLiteral("Visited twice"));
    EXPECT_EQ(again->GetCreatorName()->GetFirstName(), QStringLiteral("Ann"));
    EXPECT_EQ(again->GetCreatorName()->GetLastName(), QStringLiteral("Owner"));
}

TEST_F(TaskNoteTest, ANoteWithoutSubjectIsRefused)
{
    // Two blanks count as an empty subject, so a check for zero length alone would not be enough.
    auto note = NewNote(QStringLiteral("  "), QStringLiteral("text"));
    note->SetTaskID(StoredTask());
    try {
        note->Save();
        // Reached only if Save returns normally. An exception of another type is not caught below
        // and fails the test as well.
        ADD_FAILURE() << "saved";
    } catch (const ECannotBeEmpty& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Subject cannot be empty."));
    }
    // The refusal must leave no row behind, not merely report the error.
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from dbo.TaskNote")).toInt(), 0);
}

TEST_F(TaskNoteTest, TheNoteListTakesNotesOnlyAndIteratesInOrder)
{
    auto list = std::make_shared<TOrvoTaskNoteList>();
    try {
        // A name object is accepted by the compiler as a list item, so the type check has to
        // happen at run time inside Add.
        list->Add(std::make_shared<TOrvoName>());
        ADD_FAILURE() << "added";
    } catch (const ETypeMismatch& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Cannot add a non-TaskNote to a TOrvoTaskNoteList"));
    }
    const IOrvoTaskNotePtr first = NewNote(QStringLiteral("a"), {});
    const IOrvoTaskNotePtr second = NewNote(QStringLiteral("b"), {});
    list->Add(first);
    list->Add(second);
    // CreateIterator returns the general iterator type, and CurrentTaskNote needs the cast to the
    // note iterator. The assertion stops the test before a null result is used.
    auto it = std::dynamic_pointer_cast<IOrvoTaskNoteListIterator>(list->CreateIterator());
    ASSERT_NE(it, nullptr);
    std::vector<IOrvoTaskNotePtr> seen;
    for (it->First(); !it->IsDone(); it->Next())
        seen.push_back(it->CurrentTaskNote());
    // Compares pointers, so the list must hand back the very objects that were added, in the order
    // a, b.
    EXPECT_EQ(seen, (std::vector<IOrvoTaskNotePtr>{first, second}));
}

TEST_F(TaskNoteTest, LoadingAMissingNoteRaisesNotFound)
{
    auto note = TOrvoDomainObjectFactory::GetInstance().Create<IOrvoTaskNote>();
    // No note has been stored in this test, so the load finds no row and must raise instead of
    // leaving an empty note.
    EXPECT_THROW(note->Load(4711), EDataSetIsEmpty);
}

} // namespace
