// The hand-over of a person's incomplete tasks (or of chosen tasks) to
// another person, through the real dialog and the person picker.
#include "tasks_fixture.h"
#include "tasks_comms/transfer/fm_ContactTaskTransfer.h"
#include "parties/un_PartiesInit.h"
#include "shell/base/un_SecureAction.h"
#include "shell/lookups/un_SettingsEditorInit.h"
#include "shell/users/fm_ViewUsers.h"
#include "testing/ScopedHook.h"
#include "testing/ui/ModalResponder.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include <memory>

namespace taskstest {
namespace {

// Adds to the task fixture the right to transfer, a third person Cy and a new dialog for each
// test. A test sets the source and receiver, queues its handler on a ModalResponder and then calls
// ShowModal, which runs the handler while the dialog is open. The handler must be queued first,
// because ShowModal returns only once the dialog has closed.
class ContactTaskTransferTest : public TasksTest {
protected:
    static void SetUpTestSuite()
    {
        // This static method hides the one of the base class, so the base setup has to be called
        // by name. The party and settings classes are registered on top of it for the dialog and
        // the picker.
        TasksTest::SetUpTestSuite();
        RegisterPartiesDomainClasses();
        RegisterSettingsEditorDomainClasses();
    }
    void SetUp() override
    {
        // The base setup comes first because the lines below use its database and people.
        TasksTest::SetUp();
        // Ann opens the dialog with "Move tasks to another user".
        orvotest::GrantRights(Db(), Ann, {215});
        // Cy is a user, so the picker of active users offers him.
        Cy = People().AddPerson({.LastName = QStringLiteral("Nel"), .FirstName = QStringLiteral("Cy"), .Login = QStringLiteral("cnel")});
        Db().ExecSQL(QStringLiteral("update dbo.CustContact set Active = 1 where contactID = :p1"), {Cy});
        // The dialog is built last, so whatever it reads while being created already includes the
        // right and Cy.
        Dialog.reset(TfmBasic::Create<TfmContactTaskTransfer>());
    }
    void TearDown() override
    {
        // The dialog goes before the base fixture is taken down, so it never outlives what it was
        // built on.
        Dialog.reset();
        TasksTest::TearDown();
    }
    int Save(const std::shared_ptr<TOrvoTask>& Task)
    {
        Task->Save();
        return Task->GetID();
    }
    // Reads the stored row directly, so the check does not depend on a task object that may hold
    // older values.
    int OwnerOf(int TaskID) { return Scalar(QStringLiteral("select ownerID from dbo.Task where TaskID = %1").arg(TaskID)).toInt(); }
    // Only queues the answer for the picker; the click that opens it must follow. It is called
    // from within another dialog's handler, with the same responder, because the picker opens on
    // top of that dialog.
    void PickCy(uitest::ModalResponder& Modal)
    {
        Modal.ExpectDialog<TfmViewUsers>([](TfmViewUsers& d) {
            EXPECT_FALSE(d.GetShowOwnerCustomersOnly());
            EXPECT_TRUE(d.GetActiveVoskQelContactsOnly());
            d.cboSearchText->setEditText(QStringLiteral("cnel"));
            // The login typed above narrows the list only after a refresh, and selecting takes the
            // current row, so the three steps must keep this order.
            d.RefreshData();
            d.actSelect->Execute();
        });
    }
    int Cy = -1;
    std::unique_ptr<TfmContactTaskTransfer> Dialog;
};

TEST_F(ContactTaskTransferTest, ShowsTheCountOfThePersonsOpenTasksThenMovesThemToTheChosenPerson)
{
    const int open1 = Save(NewTask(QStringLiteral("Open one")));
    const int open2 = Save(NewTask(QStringLiteral("Open two"), TaskStatus::InProgress));
    const int done = Save(NewTask(QStringLiteral("Done"), TaskStatus::Complete));
    // Of the four tasks two count: the complete one and Bob's are left out, which gives the "2"
    // expected in the dialog.
    const int bobs = Save(NewTask(QStringLiteral("Bob's"), TaskStatus::NotStarted, Bob));
    Dialog->SetCustContactIdFrom(Ann);
    EXPECT_EQ(Dialog->lblFromName->text(), QStringLiteral("Ann Owner"));
    EXPECT_EQ(Dialog->lblSubCategoryName->text(), QStringLiteral("<all>"));

    uitest::ModalResponder modal;
    modal.ExpectDialog<TfmContactTaskTransfer>([&](TfmContactTaskTransfer& d) {
        EXPECT_EQ(d.lblNoTasksValue->text(), QStringLiteral("2"));
        EXPECT_FALSE(d.bbtTransfer->isEnabled()) << "no receiver yet";
        PickCy(modal);
        // The click returns only after the picker has closed, so the receiver can be checked on
        // the next line.
        d.sbtTo->click();
        EXPECT_EQ(d.edTo->text(), QStringLiteral("Nel, Cy"));
        EXPECT_EQ(d.GetContactIDto(), Cy);
        ASSERT_TRUE(d.bbtTransfer->isEnabled());
        d.bbtTransfer->click();
    });
    EXPECT_EQ(Dialog->ShowModal(), ui::ModalResult::mrOk);
    EXPECT_EQ(OwnerOf(open1), Cy);
    EXPECT_EQ(OwnerOf(open2), Cy);
    EXPECT_EQ(OwnerOf(done), Ann) << "complete tasks stay";
    EXPECT_EQ(OwnerOf(bobs), Bob);
}

TEST_F(ContactTaskTransferTest, NarrowsTheCountAndTheMoveToOneSubCategory)
{
    const int updates = Save(NewTask(QStringLiteral("Update")));
    auto query = NewTask(QStringLiteral("Query"));
    // The sub-category is changed before the save, so of Ann's two open tasks just this one
    // matches the filter, and the dialog counts 1.
    query->SetSubCategoryID(9);
    const int queries = Save(query);
    Dialog->SetCustContactIdFrom(Ann);
    Dialog->SetTaskSubCategoryID(9);
    EXPECT_EQ(Dialog->lblSubCategoryName->text(), QStringLiteral("Queries"));
    // A receiver set from code gets its name looked up just as a picked one does, surname first.
    Dialog->SetContactIDto(Bob);
    EXPECT_EQ(Dialog->edTo->text(), QStringLiteral("Other, Bob"));

    uitest::ModalResponder modal;
    modal.ExpectDialog<TfmContactTaskTransfer>([](TfmContactTaskTransfer& d) {
        EXPECT_EQ(d.lblNoTasksValue->text(), QStringLiteral("1"));
        d.bbtTransfer->click();
    });
    EXPECT_EQ(Dialog->ShowModal(), ui::ModalResult::mrOk);
    EXPECT_EQ(OwnerOf(queries), Bob);
    EXPECT_EQ(OwnerOf(updates), Ann);
}

TEST_F(ContactTaskTransferTest, AListOfTasksIsCountedWithoutTheDatabaseAndMovedOneByOne)
{
    const int first = Save(NewTask(QStringLiteral("First")));
    const int second = Save(NewTask(QStringLiteral("Second"), TaskStatus::NotStarted, Bob));
    const int kept = Save(NewTask(QStringLiteral("Kept")));
    // Ann's from-person is not the owner of every listed task: the list alone decides.
    Dialog->SetTaskIDs({first, second, 999});
    Dialog->SetContactIDto(Cy);

    uitest::ModalResponder modal;
    modal.ExpectDialog<TfmContactTaskTransfer>([](TfmContactTaskTransfer& d) {
        EXPECT_EQ(d.lblNoTasksValue->text(), QStringLiteral("3"));
        d.bbtTransfer->click();
    });
    // The missing task 999 does not stop the transfer: the dialog still closes with mrOk and both
    // real tasks are moved.
    EXPECT_EQ(Dialog->ShowModal(), ui::ModalResult::mrOk);
    EXPECT_EQ(OwnerOf(first), Cy);
    EXPECT_EQ(OwnerOf(second), Cy);
    EXPECT_EQ(OwnerOf(kept), Ann);
}

TEST_F(ContactTaskTransferTest, TheFromPersonAsReceiverKeepsTransferDisabled)
{
    const int task = Save(NewTask(QStringLiteral("Mine")));
    // Cy is the source here, so picking Cy as receiver makes both ends the same person.
    Dialog->SetCustContactIdFrom(Cy);
    uitest::ModalResponder modal;
    modal.ExpectDialog<TfmContactTaskTransfer>([&](TfmContactTaskTransfer& d) {
        PickCy(modal);
        d.sbtTo->click();
        EXPECT_FALSE(d.bbtTransfer->isEnabled());
        EXPECT_FALSE(d.secaTransfer->isEnabled());
        // A click on a disabled button does nothing, so the dialog is still open for the Cancel
        // that follows and ends with mrCancel.
        d.bbtTransfer->click();
        d.bbtCancel->click();
    });
    EXPECT_EQ(Dialog->ShowModal(), ui::ModalResult::mrCancel);
    EXPECT_EQ(OwnerOf(task), Ann);
}

TEST_F(ContactTaskTransferTest, AFailingTaskOfTheListIsShownLeavesTheDialogOpenAndKeepsTheEarlierMoves)
{
    const int first = Save(NewTask(QStringLiteral("First")));
    const int locked = Save(NewTask(QStringLiteral("Locked")));
    const int third = Save(NewTask(QStringLiteral("Third")));
    // The trigger refuses updates of the middle task alone, so the list has one task before the
    // failure and one after it.
    Db().ExecSQL(QStringLiteral("create trigger dbo.trLockedTask before update on Task when old.TaskID = %1 "
                                "begin select raise(abort, 'The task is locked.'); end")
                     .arg(locked));
    QStringList shown;
    // Collects the error texts in place of the usual display. The hook is declared after the list,
    // so it is destroyed before the list that its lambda refers to.
    orvotest::ScopedHook<decltype(TfmBasic::HandleException)> errors{
        TfmBasic::HandleException, [&shown](const std::exception& e) { shown << QString::fromUtf8(e.what()); }};
    Dialog->SetTaskIDs({first, locked, third});
    Dialog->SetContactIDto(Bob);

    uitest::ModalResponder modal;
    modal.ExpectDialog<TfmContactTaskTransfer>([](TfmContactTaskTransfer& d) {
        d.bbtTransfer->click();
        // The error is handled within the click, so control comes back here with the dialog still
        // showing.
        EXPECT_TRUE(d.isVisible());
        d.bbtCancel->click();
    });
    EXPECT_EQ(Dialog->ShowModal(), ui::ModalResult::mrCancel);
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].contains(QStringLiteral("The task is locked."))) << shown[0].toStdString();
    // The tasks are not moved as one unit: the first keeps its new owner, and the third stays with
    // Ann because the run stops at the failure.
    EXPECT_EQ(OwnerOf(first), Bob);
    EXPECT_EQ(OwnerOf(locked), Ann);
    EXPECT_EQ(OwnerOf(third), Ann);
}

} // namespace
} // namespace taskstest
