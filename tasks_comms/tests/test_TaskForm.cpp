// The task form through its widgets: a new task for a customer saved once,
// completion of a stored task refused until a note was added in the form,
// a note moving a waiting task on, and ownership taken with a confirmation
// that saves at once.
#include "tasks_fixture.h"
#include "tasks_comms/grids/fr_StringGrid.h"
#include "tasks_comms/taskforms/fm_Task.h"
#include "tasks_comms/taskforms/fm_TaskNote.h"
#include "tasks_comms/taskforms/un_TaskFormSeams.h"
#include "shell/base/un_SecureAction.h"
#include "testing/ErrorText.h"
#include "testing/ScopedHook.h"
#include "testing/ui/ModalResponder.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <memory>

using namespace taskstest;

namespace {

// Both texts are compared exactly with what the form raises or asks. In the question that includes
// the space before the line break and the break itself, so rewording the form means changing them
// here too.
const QString NoNoteText = QStringLiteral("You may not complete a task without adding a note.");
const QString OwnQuestion = QStringLiteral("Are you sure you \r\nwant to take ownership of this task?");

class TaskFormTest : public TasksTest {
protected:
    // Answers the form's name lookup from the test tables as "Last, First", the shape that
    // edtOwner is checked against. Both hooks are declared before form, and members are destroyed
    // in reverse order, so the form goes away while its hooks are still in place.
    orvotest::ScopedHook<decltype(TTaskFormSeams::PersonFullName)> FPersonFullNameHook{TTaskFormSeams::PersonFullName, [this](int ID) {
        return Scalar(QStringLiteral("select LastName || ', ' || FirstName from dbo.CustContact where contactID = %1").arg(ID))
            .toString();
    }};
    orvotest::ScopedHook<decltype(TTaskFormSeams::CustomerText)> FCustomerTextHook{TTaskFormSeams::CustomerText, [this](int ID) {
        return Scalar(QStringLiteral("select AcctName from dbo.Customer where CustID = %1").arg(ID))
            .toString();
    }};
    int StoredTask(int Status, int Owner = Ann)
    {
        auto task = NewTask(QStringLiteral("Line fault"), Status, Owner);
        task->Save();
        return task->GetID();
    }
    // The form shown for a stored task; Work runs while it is open.
    ui::ModalResult ShowStored(int TaskID, const std::function<void(TfmTask&)>& Work, uitest::ModalResponder& Modal)
    {
        form.reset(TfmBasic::Create<TfmTask>());
        form->SetID(TaskID);
        // The dialog must be announced before ShowModal, which returns only once Work has closed
        // the form. That also makes capturing Work by reference valid. The caller passes the
        // responder in so that Work can announce further dialogs on it.
        Modal.ExpectDialog<TfmTask>([&](TfmTask& d) { Work(d); });
        return form->ShowModal();
    }
    // "&New Note" answered by a note form that saves Subject.
    static void AddNote(uitest::ModalResponder& Modal, TfmTask& Form, const QString& Subject)
    {
        // The answer is queued first, because the note form opens inside the ExecuteAction call
        // below. The details are derived from the subject, so a test can tell which note's text
        // the memo is showing.
        Modal.ExpectDialog<TfmTaskNote>([Subject](TfmTaskNote& n) {
            n.edtSubject->setText(Subject);
            n.memDetails->setPlainText(QStringLiteral("Details of ") + Subject);
            n.actSave->Execute();
        });
        TfrBasic::ExecuteAction(Form.actNewNote);
    }
    int TaskCount() { return Scalar(QStringLiteral("select count(*) from dbo.Task")).toInt(); }

    std::unique_ptr<TfmTask> form;
};

TEST_F(TaskFormTest, ANewTaskForACustomerIsSavedOnceWithTheUserAsCreatorAndOwner)
{
    form.reset(TfmBasic::Create<TfmTask>());
    // Insert mode takes the place of SetID here: there is no stored task to load, and the form
    // gets its ID from the save.
    form->DataModule()->SetDataMode(TUpdateKind::ukInsert);
    uitest::ModalResponder modal;
    modal.ExpectDialog<TfmTask>([&](TfmTask& d) {
        // A new task starts with Completed already ticked, so the click further down clears it.
        // That is why the stored status is NotStarted and not Complete.
        EXPECT_TRUE(d.chkCompleted->isChecked());
        EXPECT_TRUE(d.chkCompleted->isEnabled());
        EXPECT_EQ(d.edtOwner->text(), QStringLiteral("Owner, Ann"));
        EXPECT_FALSE(d.actNewNote->isEnabled());
        d.SetCustomerID(Customer);
        EXPECT_EQ(d.edtCustomer->text(), QStringLiteral("Acme"));
        d.edtSubject->setText(QStringLiteral("Install line"));
        d.SetSubCategoryID(SubCategory);
        d.chkCompleted->click();
        d.actSave->Execute();
    });
    ASSERT_EQ(form->ShowModal(), ui::ModalResult::mrOk);
    ASSERT_GT(form->GetID(), 0);
    EXPECT_EQ(TaskCount(), 1);
    EXPECT_EQ(StoredStatus(form->GetID()), TaskStatus::NotStarted);
    // The query names no task because the table holds just one row, as counted above.
    EXPECT_EQ(Scalar(QStringLiteral("select ownerID from dbo.Task")).toInt(), Ann);
    EXPECT_EQ(Scalar(QStringLiteral("select CustID from dbo.TaskCust where TaskID = %1").arg(form->GetID())).toInt(), Customer);
}

TEST_F(TaskFormTest, CompletingWithoutANoteIsRefusedAndAfterANoteTheTaskSavesAsComplete)
{
    const int taskID = StoredTask(TaskStatus::InProgress);
    uitest::ModalResponder modal;
    const ui::ModalResult result = ShowStored(taskID, [&](TfmTask& d) {
        ASSERT_FALSE(d.chkCompleted->isHidden());
        ASSERT_TRUE(d.chkCompleted->isEnabled());
        d.chkCompleted->click();
        // Save is called directly here, so that ErrorOf can catch the refusal and return its text.
        // The status check that follows shows that the refused completion left the task as it was.
        EXPECT_EQ(orvotest::ErrorOf([&] { d.Save(); }), NoNoteText);
        EXPECT_EQ(d.GetStatusID(), TaskStatus::InProgress);

        AddNote(modal, d, QStringLiteral("Replaced the card"));
        // Two rows are the header and the new note, which replaced the blank row. Its subject
        // stands in column 3, after the leading column, the created time and the creator.
        ASSERT_EQ(d.frNotes->sgData->rowCount(), 2);
        EXPECT_EQ(d.frNotes->sgData->item(1, 3)->text(), QStringLiteral("Replaced the card"));
        // Moving to the note's row is what brings its details into the memo.
        d.frNotes->sgData->setCurrentCell(1, 1);
        EXPECT_EQ(d.memNoteDetails->toPlainText(), QStringLiteral("Details of Replaced the card"));
        // A click toggles, so it is made only if the box is clear. Clicking a box still ticked
        // from the first attempt would take the completion back.
        if (!d.chkCompleted->isChecked())
            d.chkCompleted->click();
        d.actSave->Execute();
    }, modal);
    EXPECT_EQ(result, ui::ModalResult::mrOk);
    EXPECT_EQ(StoredStatus(taskID), TaskStatus::Complete);
    EXPECT_EQ(TaskCount(), 1);
}

TEST_F(TaskFormTest, ANoteMovesAWaitingTaskToInProgressAndAllowsCompletion)
{
    const int taskID = StoredTask(TaskStatus::Waiting);
    uitest::ModalResponder modal;
    ShowStored(taskID, [&](TfmTask& d) {
        EXPECT_FALSE(d.chkCompleted->isHidden());
        EXPECT_FALSE(d.chkCompleted->isEnabled());
        // A waiting task can be neither completed nor saved at first. The note is what unlocks the
        // box, by moving the status to InProgress within the open form.
        EXPECT_FALSE(d.actSave->isEnabled());
        AddNote(modal, d, QStringLiteral("Customer called"));
        EXPECT_EQ(d.GetStatusID(), TaskStatus::InProgress);
        EXPECT_TRUE(d.chkCompleted->isEnabled());
        // Cancelling leaves the new status unsaved, so the check after the dialog can tell the
        // form's state from the stored one.
        d.actCancel->Execute();
    }, modal);
    EXPECT_EQ(StoredStatus(taskID), TaskStatus::Waiting); // the status changes when the task is saved
}

TEST_F(TaskFormTest, TakingOwnershipAsksThenSavesAtOnceAndClosesTheForm)
{
    // The task belongs to Bob while the user is Ann, the case in which ownership can be taken.
    const int taskID = StoredTask(TaskStatus::NotStarted, Bob);
    uitest::ModalResponder modal;
    const ui::ModalResult result = ShowStored(taskID, [&](TfmTask& d) {
        ASSERT_TRUE(d.actOwn->isEnabled());
        EXPECT_FALSE(d.actSave->isEnabled());
        // The first answer, No, must leave Bob as owner. The second, Yes, stores Ann and closes
        // the form with mrOk, which is why Work ends without a save or cancel of its own. Each
        // answer is queued just before the action that asks.
        modal.ExpectMessage(OwnQuestion, ui::ModalResult::mrNo);
        TfrBasic::ExecuteAction(d.actOwn);
        EXPECT_EQ(d.GetOwnerID(), Bob);
        modal.ExpectMessage(OwnQuestion, ui::ModalResult::mrYes);
        TfrBasic::ExecuteAction(d.actOwn);
    }, modal);
    EXPECT_EQ(result, ui::ModalResult::mrOk);
    EXPECT_EQ(Scalar(QStringLiteral("select ownerID from dbo.Task where TaskID = %1").arg(taskID)).toInt(), Ann);
    EXPECT_EQ(StoredStatus(taskID), TaskStatus::NotStarted);
}

TEST_F(TaskFormTest, AnUnknownStatusIsRefusedWithItsValue)
{
    form.reset(TfmBasic::Create<TfmTask>());
    // The message ends with the rejected number, so the expected text changes along with the
    // argument.
    EXPECT_EQ(orvotest::ErrorOf([&] { form->SetStatusID(7); }), QStringLiteral("unknown Task Status: 7"));
    EXPECT_EQ(orvotest::ErrorOf([&] { form->SetNotes(nullptr); }).contains(QStringLiteral("notes list")), true);
}

} // namespace

namespace {

// Unnamed namespaces in one source file are the same namespace, so TaskFormTest can still be used
// here. The test sets no owner, priority or status: Ann, the default priority and Complete all
// have to come from the form itself.
TEST_F(TaskFormTest, AQuickNoteIsSavedAsACompleteTaskOfTheUser)
{
    std::unique_ptr<TfmBasicTask> quick(TfmBasic::Create<TfmBasicTask>());
    quick->DataModule()->SetDataMode(TUpdateKind::ukInsert);
    uitest::ModalResponder modal;
    modal.ExpectDialog<TfmBasicTask>([](TfmBasicTask& d) {
        d.edtSubject->setText(QStringLiteral("Spoke to the customer"));
        d.memCreatorNote->setPlainText(QStringLiteral("Wants a callback"));
        d.SetSubCategoryID(SubCategory);
        d.actSave->Execute();
    });
    ASSERT_EQ(quick->ShowModal(), ui::ModalResult::mrOk);
    EXPECT_EQ(StoredStatus(quick->GetID()), TaskStatus::Complete);
    EXPECT_EQ(Scalar(QStringLiteral("select ownerID from dbo.Task where TaskID = %1").arg(quick->GetID())).toInt(), Ann);
    EXPECT_EQ(Scalar(QStringLiteral("select PriorityID from dbo.Task where TaskID = %1").arg(quick->GetID())).toInt(),
              TaskPriority::Default);
}

} // namespace
