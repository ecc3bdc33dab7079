// "Task Note Details" in insert mode for a task: Save writes the note on
// that task with its details wrapped, DontSave only collects the texts, and a
// note without a subject is refused with the form left open.
#include "tasks_fixture.h"
#include "tasks_comms/taskforms/fm_TaskNote.h"
#include "shell/base/un_SecureAction.h"
#include "testing/ErrorText.h"
#include "testing/ui/ModalResponder.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <memory>

using namespace taskstest;

namespace {

class TaskNoteFormTest : public TasksTest {
protected:
    // The task is saved first because the form is given a task ID, which exists only after saving.
    void SetUp() override
    {
        TasksTest::SetUp();
        auto task = NewTask(QStringLiteral("Host"));
        task->Save();
        FTaskID = task->GetID();
    }
    // The note form in insert mode for the task, answered by Answer.
    ui::ModalResult ShowForTask(bool DontSave, const std::function<void(TfmTaskNote&)>& Answer, TfmTaskNote** Kept = nullptr)
    {
        // The form stays in the fixture after it closes, so tests can still read its ID and texts.
        // A second call destroys the earlier form.
        form.reset(TfmBasic::Create<TfmTaskNote>());
        // Mode, task and DontSave are all set before showing, as Answer runs while the dialog is
        // already open.
        form->DataModule()->SetDataMode(TUpdateKind::ukInsert);
        form->SetTaskID(FTaskID);
        form->DontSave = DontSave;
        uitest::ModalResponder modal;
        // Must be registered before ShowModal, which does not return until the dialog is closed.
        // Answer therefore has to close it, through actSave or actCancel.
        modal.ExpectDialog<TfmTaskNote>([&](TfmTaskNote& d) { Answer(d); });
        if (Kept)
            *Kept = form.get();
        return form->ShowModal();
    }
    // Counts the notes of all tasks, so a note written to the wrong task would show up too.
    int NoteCount() { return Scalar(QStringLiteral("select count(*) from dbo.TaskNote")).toInt(); }

    int FTaskID = -1;
    std::unique_ptr<TfmTaskNote> form;
};

TEST_F(TaskNoteFormTest, SaveWritesTheNoteOnTheTaskGivenBeforeShowingWithItsDetailsWrapped)
{
    // With wrapping at 1000 characters, 1500 characters without a blank give one line of 1000 and
    // one of 500.
    const QString longLine(1500, QLatin1Char('x'));
    const ui::ModalResult result = ShowForTask(false, [&](TfmTaskNote& d) {
        d.edtSubject->setText(QStringLiteral("Called back"));
        d.memDetails->setPlainText(longLine);
        d.actSave->Execute();
    });
    EXPECT_EQ(result, ui::ModalResult::mrOk);
    // The form takes over the ID of the note it saved, and the note is loaded again by that ID to
    // check the stored row and not the controls.
    ASSERT_GT(form->GetID(), 0);
    auto stored = TOrvoDomainObjectFactory::GetInstance().Create<IOrvoTaskNote>();
    stored->Load(form->GetID());
    EXPECT_EQ(stored->GetTaskID(), FTaskID);
    EXPECT_EQ(stored->GetSubject(), QStringLiteral("Called back"));
    // Accepts either line ending, so only the place of the break matters.
    const QStringList lines = stored->GetDetails().split(QRegularExpression(QStringLiteral("\r?\n")));
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines.at(0).size(), 1000);
    EXPECT_EQ(lines.at(1).size(), 500);
}

TEST_F(TaskNoteFormTest, DontSaveClosesWithOkAndWritesNothing)
{
    const ui::ModalResult result = ShowForTask(true, [](TfmTaskNote& d) {
        d.edtSubject->setText(QStringLiteral("Bulk"));
        d.memDetails->setPlainText(QStringLiteral("All done"));
        d.actSave->Execute();
    });
    EXPECT_EQ(result, ui::ModalResult::mrOk);
    EXPECT_EQ(NoteCount(), 0);
    // The caller fetches the texts from the closed form, which is why they must outlive the
    // dialog.
    EXPECT_EQ(form->GetSubject(), QStringLiteral("Bulk"));
    EXPECT_EQ(form->GetDetails(), QStringLiteral("All done"));
}

TEST_F(TaskNoteFormTest, ANoteWithoutSubjectIsRefusedAndNothingIsWritten)
{
    QString error;
    ShowForTask(false, [&](TfmTaskNote& d) {
        d.memDetails->setPlainText(QStringLiteral("No subject"));
        // Calls Save directly so that the exception reaches ErrorOf instead of passing through the
        // action.
        error = orvotest::ErrorOf([&] { d.Save(); });
        // The refused save leaves the dialog open, and cancelling is what lets ShowModal return.
        d.actCancel->Execute();
    });
    EXPECT_EQ(error, QStringLiteral("Subject cannot be empty."));
    EXPECT_EQ(NoteCount(), 0);
}

} // namespace
