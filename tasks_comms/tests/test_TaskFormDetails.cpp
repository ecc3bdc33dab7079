// The task form's lists and loaders through its widgets: categories and
// their sub-categories, priority and due date, the owner picker, the
// partly loaded creator's note and "Load all", the parent task and the
// job sheet; and the category / sub-category picker frame.
#include "tasks_fixture.h"
#include "tasks_comms/taskforms/fm_Task.h"
#include "tasks_comms/taskforms/fr_SelectTaskCatOrSubcat.h"
#include "tasks_comms/taskforms/un_TaskFormSeams.h"
#include "parties/un_PartiesInit.h"
#include "platform/ui/ui_NullDateTimePicker.h"
#include "shell/base/un_SecureAction.h"
#include "shell/users/fm_ViewUsers.h"
#include "testing/ErrorText.h"
#include "testing/ScopedHook.h"
#include "testing/ui/ModalResponder.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <memory>

using namespace taskstest;

namespace {

// Keeps the order in which the box shows its entries, so comparing the result checks the sorting
// as well as the contents.
QStringList ItemsOf(const QComboBox& Box)
{
    QStringList items;
    for (int i = 0; i < Box.count(); ++i)
        items << Box.itemText(i);
    return items;
}

QString Lines(int Count)
{
    QStringList lines;
    for (int i = 1; i <= Count; ++i)
        lines << QStringLiteral("line %1").arg(i);
    return lines.join(QStringLiteral("\r\n"));
}

class TaskFormDetailsTest : public TasksTest {
protected:
    // GoogleTest calls only the most derived SetUpTestSuite, and this one hides the base's, so the
    // base's has to be called by hand. Suites derived from this class inherit it and run it again
    // for themselves.
    static void SetUpTestSuite()
    {
        TasksTest::SetUpTestSuite();
        RegisterPartiesDomainClasses();
    }
    orvotest::ScopedHook<decltype(TTaskFormSeams::PersonFullName)> FPersonFullNameHook{TTaskFormSeams::PersonFullName, [this](int ID) {
        return Scalar(QStringLiteral("select LastName || ', ' || FirstName from dbo.CustContact where contactID = %1").arg(ID))
            .toString();
    }};
    void SetUp() override
    {
        TasksTest::SetUp();
        // Sub-category 10 is marked for system use and sits under category 1, "General". Tests use
        // it to see where such entries are offered and where they are held back.
        Exec("insert into dbo.TaskSubCategory (TaskSubCategoryID, taskCategoryId, description, systemUse) values "
             "(10, 1, 'Robot entries', 1)");
        // The priorities are cleared first so that the list holds exactly these two, one to be the
        // form's initial choice and one to change to.
        Exec("delete from dbo.Priority");
        Exec("insert into dbo.Priority (PriorityID, description) values (8, 'Normal'), (9, 'Urgent')");
    }
    void TearDown() override
    {
        // The form is released by hand, because as a member it would otherwise live on past the
        // base class's TearDown and be destroyed only with the fixture object.
        form.reset();
        TasksTest::TearDown();
    }
    // The defaults describe a plain task: an empty creator's note, and -1 for no parent.
    int StoredTask(int Status = TaskStatus::NotStarted, const QString& Note = {}, int Parent = -1)
    {
        auto task = NewTask(QStringLiteral("Line fault"), Status);
        task->SetCreatorNote(Note);
        task->SetParentID(Parent);
        task->Save();
        return task->GetID();
    }
    void NewForm()
    {
        form.reset(TfmBasic::Create<TfmTask>());
        form->DataModule()->SetDataMode(TUpdateKind::ukInsert);
    }
    // Loads the task without showing the form. Tests can then examine the widgets without a modal
    // dialog, but must ask isHidden and not isVisible, since the window itself is not on screen.
    void StoredForm(int TaskID)
    {
        form.reset(TfmBasic::Create<TfmTask>());
        form->SetID(TaskID);
        form->Load(TaskID);
    }
    std::unique_ptr<TfmTask> form;
};

TEST_F(TaskFormDetailsTest, TheCategoryListsItsOwnSubCategoriesAndASubCategorySelectsItsCategory)
{
    NewForm();
    // The names come in alphabetical order and not by ID: "Billing" has ID 2 and still stands
    // before "General", which has ID 1.
    EXPECT_EQ(ItemsOf(*form->cbxCategory), (QStringList{QStringLiteral("Billing"), QStringLiteral("General")}));
    // Sub-categories depend on the category, so the list stays empty until one is chosen.
    EXPECT_EQ(form->cbxSubCategory->count(), 0);

    form->cbxCategory->setCurrentText(QStringLiteral("Billing"));
    EXPECT_EQ(form->GetCategoryID(), 2);
    EXPECT_EQ(ItemsOf(*form->cbxSubCategory), QStringList{QStringLiteral("Queries")});

    // Here the dependency runs the other way: the sub-category alone is given, and the form has to
    // find its category, switch to it and refill the second list before the entry can be selected.
    form->SetSubCategoryID(SubCategory);
    EXPECT_EQ(form->cbxCategory->currentText(), QStringLiteral("General"));
    EXPECT_EQ(form->cbxSubCategory->currentText(), QStringLiteral("Updates"));
    // A new task is not offered the system's own sub-categories.
    EXPECT_EQ(ItemsOf(*form->cbxSubCategory), QStringList{QStringLiteral("Updates")});
    EXPECT_EQ(form->GetSubCategoryID(), SubCategory);

    form->cbxCategory->setCurrentText(QStringLiteral("Billing"));
    EXPECT_EQ(form->GetSubCategoryID(), -1) << "the other category's list does not hold it";
}

TEST_F(TaskFormDetailsTest, AStoredTaskOffersTheSystemsSubCategoriesAndASystemSubCategoryLoads)
{
    auto task = NewTask(QStringLiteral("Robot"));
    task->SetSubCategoryID(10);
    task->Save();
    StoredForm(task->GetID());
    EXPECT_EQ(form->cbxCategory->currentText(), QStringLiteral("General"));
    EXPECT_EQ(form->cbxSubCategory->currentText(), QStringLiteral("Robot entries"));
    // The two entries are "Updates" and "Robot entries". The same category gives a new task only
    // the first.
    EXPECT_EQ(form->cbxSubCategory->count(), 2);
}

TEST_F(TaskFormDetailsTest, PriorityAndDueDateChosenOnANewTaskAreSaved)
{
    NewForm();
    uitest::ModalResponder modal;
    modal.ExpectDialog<TfmTask>([&](TfmTask& d) {
        // Nothing has chosen a priority yet, so this is the form's own initial choice. The test
        // changes it later, so that the saved 9 cannot come from the default.
        EXPECT_EQ(d.cbxPriority->currentText(), QStringLiteral("Normal"));
        EXPECT_TRUE(d.dtpDue->IsNull());
        EXPECT_FALSE(d.dtpCompleted->isEnabled());
        d.edtSubject->setText(QStringLiteral("Call back"));
        d.SetSubCategoryID(SubCategory);
        d.cbxPriority->setCurrentText(QStringLiteral("Urgent"));
        // The picker starts out null, so it is ticked before it is given a time.
        d.dtpDue->SetChecked(true);
        d.dtpDue->SetDateTime(QDateTime(QDate(2025, 3, 14), QTime(16, 30, 0)));
        d.actSave->Execute();
    });
    ASSERT_EQ(form->ShowModal(), ui::ModalResult::mrOk);
    const QString where = QStringLiteral(" from dbo.Task where TaskID = %1").arg(form->GetID());
    EXPECT_EQ(Scalar(QStringLiteral("select PriorityID") + where).toInt(), 9);
    // The format stops at minutes, so the seconds play no part in the comparison.
    EXPECT_EQ(Scalar(QStringLiteral("select strftime('%Y-%m-%d %H:%M', DueDT)") + where).toString(), QStringLiteral("2025-03-14 16:30"));
}

TEST_F(TaskFormDetailsTest, ChoosingAnotherOwnerOnANewTaskTakesHisNameAndClearsCompleted)
{
    const int cy =
        People().AddPerson({.LastName = QStringLiteral("Nel"), .FirstName = QStringLiteral("Cy"), .Login = QStringLiteral("cnel")});
    Db().ExecSQL(QStringLiteral("update dbo.CustContact set Active = 1 where contactID = :p1"), {cy});
    NewForm();
    uitest::ModalResponder modal;
    modal.ExpectDialog<TfmTask>([&](TfmTask& d) {
        ASSERT_TRUE(d.chkCompleted->isChecked());
        // The user picker opens from inside the task form, so its answer is queued here, within
        // the outer dialog's handler and before the action that opens it.
        modal.ExpectDialog<TfmViewUsers>([](TfmViewUsers& u) {
            EXPECT_FALSE(u.GetShowOwnerCustomersOnly());
            // Searching by the login narrows the list to the person added above, so the select
            // action picks him without moving to a row first.
            u.cboSearchText->setEditText(QStringLiteral("cnel"));
            u.RefreshData();
            u.actSelect->Execute();
        });
        TfrBasic::ExecuteAction(d.actPass);
        EXPECT_EQ(d.GetOwnerID(), cy);
        EXPECT_EQ(d.edtOwner->text(), QStringLiteral("Nel, Cy"));
        // A task given to somebody else can no longer be recorded as done by the user, so the box
        // loses its tick and is locked too.
        EXPECT_FALSE(d.chkCompleted->isChecked());
        EXPECT_FALSE(d.chkCompleted->isEnabled());
        // The form is cancelled on purpose: with no save of the form itself, any row found below
        // could only have been written by the change of owner.
        d.actCancel->Execute();
    });
    form->ShowModal();
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from dbo.Task")).toInt(), 0) << "a new task's owner is not saved at once";
}

struct TNoteCase {
    int Lines;
    bool LoadAllOffered;
};

// Takes WithParamInterface and not TestWithParam, because the fixture already derives from
// ::testing::Test and a second copy of that base would make the class ambiguous.
class CreatorNoteLinesTest : public TaskFormDetailsTest, public ::testing::WithParamInterface<TNoteCase> {};

TEST_P(CreatorNoteLinesTest, LoadAllIsOfferedFromTwoHundredLinesOn)
{
    StoredForm(StoredTask(TaskStatus::NotStarted, Lines(GetParam().Lines)));
    // isHidden tells whether the widget itself was hidden. isVisible would be false for each of
    // them here, since the form is loaded but not shown.
    EXPECT_EQ(!form->btnLoadAll->isHidden(), GetParam().LoadAllOffered);
    EXPECT_EQ(!form->lblIncompletelyLoaded->isHidden(), GetParam().LoadAllOffered);
    EXPECT_EQ(form->secaLoadAllCreatorNote->isEnabled(), GetParam().LoadAllOffered);
    EXPECT_TRUE(form->lblAllLinesLoaded->isHidden());
}

// The pair 199 and 200 fixes the boundary. A note of exactly 200 lines would fit whole into the
// 200-line sample, yet "Load all" is offered for it as well: a full sample is treated as possibly
// incomplete.
INSTANTIATE_TEST_SUITE_P(Lines, CreatorNoteLinesTest,
                         ::testing::Values(TNoteCase{1, false}, TNoteCase{199, false}, TNoteCase{200, true}, TNoteCase{250, true}));

TEST_F(TaskFormDetailsTest, LoadAllReadsEveryLineAndShowsTheMarker)
{
    StoredForm(StoredTask(TaskStatus::NotStarted, Lines(250)));
    EXPECT_EQ(form->GetCreatorNoteLoadedDegree(), DBNoteLoadedDegree::SampleLoaded);
    // Of the 250 stored lines only the first load's sample of 200 is in the memo, which is what
    // SampleLoaded stands for.
    EXPECT_EQ(form->memCreatorNote->toPlainText().split(QLatin1Char('\n')).size(), 200);
    form->btnLoadAll->click();
    const QStringList lines = form->memCreatorNote->toPlainText().split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 250);
    // The last line is checked besides the count, so a text of the right length with the wrong
    // ending would fail. Trimming removes a carriage return that may be left over from the split.
    EXPECT_EQ(lines.last().trimmed(), QStringLiteral("line 250"));
    EXPECT_EQ(form->lblAllLinesLoaded->text(), QStringLiteral("(All lines)"));
    EXPECT_FALSE(form->lblAllLinesLoaded->isHidden());
    EXPECT_TRUE(form->btnLoadAll->isHidden());
    EXPECT_TRUE(form->lblIncompletelyLoaded->isHidden());
    EXPECT_FALSE(form->secaLoadAllCreatorNote->isEnabled());
    // The offer, the warning label and the command all go away together with the change to
    // FullyLoaded, so the full load is not offered a second time.
    EXPECT_EQ(form->GetCreatorNoteLoadedDegree(), DBNoteLoadedDegree::FullyLoaded);
}

TEST_F(TaskFormDetailsTest, TheParentTaskIsLoadedWithTheTaskAndAMissingParentIsAnError)
{
    const int parent = StoredTask();
    StoredForm(StoredTask(TaskStatus::NotStarted, {}, parent));
    ASSERT_TRUE(form->ParentTask());
    EXPECT_EQ(form->ParentTask()->GetID(), parent);
    EXPECT_EQ(form->ParentTask()->GetSubject(), QStringLiteral("Line fault"));

    const int orphan = StoredTask();
    // The parent's ID is overwritten in the table with one that no task has. The temporary byte
    // array behind constData lives until the end of the whole statement, so the pointer stays
    // valid during the Exec call.
    Exec(QStringLiteral("update dbo.Task set TaskParentID = 9999 where TaskID = %1").arg(orphan).toUtf8().constData());
    form.reset(TfmBasic::Create<TfmTask>());
    form->SetID(orphan);
    // ErrorOf yields "no error" when nothing is thrown, so this asks for a failure of some kind
    // without fixing its wording.
    EXPECT_NE(orvotest::ErrorOf([&] { form->Load(orphan); }), QStringLiteral("no error"));
}

TEST_F(TaskFormDetailsTest, PrintJobSheetShowsOnceTheReportRegistersAndSendsTheTaskWithItsChoices)
{
    NewForm();
    // This is a QAction, whose visibility is a property of its own, so isVisible can be used
    // although the form is not shown.
    EXPECT_FALSE(form->actPrintJobSheetGrouping->isVisible());

    TJobSheetRequest sent;
    // sent is declared before the hook, so the hook, which writes to it by reference, is gone
    // before it is. The form is then built anew, to have one that was created with the report in
    // place.
    orvotest::ScopedHook hook(TTaskFormSeams::PrintJobSheet, [&](const TJobSheetRequest& R) { sent = R; });
    NewForm();
    EXPECT_TRUE(form->actPrintJobSheetGrouping->isVisible());
    EXPECT_FALSE(form->actPrintJobSheetGrouping->isEnabled()) << "a new task has no job sheet";

    const int taskID = StoredTask();
    StoredForm(taskID);
    ASSERT_TRUE(form->actPrintJobSheetGrouping->isEnabled());
    form->chkDoubleSided->setChecked(true);
    form->cbxJobSheetDestination->setCurrentIndex(1);
    TfrBasic::ExecuteAction(form->actPrintJobSheetGrouping);
    // Double-sided was ticked by the test and destination 1 was picked, which gives PreviewAsPDF
    // as false. The test does not touch the notes choice, so IncludeTaskNotes shows what the form
    // sends by itself.
    EXPECT_EQ(sent.TaskID, taskID);
    EXPECT_TRUE(sent.DoubleSided);
    EXPECT_FALSE(sent.PreviewAsPDF);
    EXPECT_TRUE(sent.IncludeTaskNotes);
}

// ---- the category / sub-category picker

class SelectTaskCatOrSubcatTest : public TaskFormDetailsTest {
protected:
    void SetUp() override
    {
        TaskFormDetailsTest::SetUp();
        frame.reset(TfrBasic::Create<TfrSelectTaskCatOrSubcat>());
    }
    void TearDown() override
    {
        // The frame goes first, before the base class releases its form and its own resources, the
        // reverse of the order in SetUp.
        frame.reset();
        TaskFormDetailsTest::TearDown();
    }
    // Finds an entry by its exact caption and returns null if there is none, so a test can also
    // assert that something is not offered.
    QAction* TopItem(const QString& Caption)
    {
        for (QAction* a : frame->Menu()->actions())
            if (a->text() == Caption)
                return a;
        return nullptr;
    }
    // Returns null alike for an unknown category, a category without a sub-menu and an unknown
    // caption. A check for absence therefore means something only beside another that finds an
    // entry in the same category.
    QAction* SubItem(const QString& Category, const QString& Caption)
    {
        QAction* top = TopItem(Category);
        if (!top || !top->menu())
            return nullptr;
        for (QAction* a : top->menu()->actions())
            if (a->text() == Caption)
                return a;
        return nullptr;
    }
    std::unique_ptr<TfrSelectTaskCatOrSubcat> frame;
};

TEST_F(SelectTaskCatOrSubcatTest, OffersAllFirstThenTheCategoriesWithTheirSubCategories)
{
    EXPECT_EQ(frame->cbxSubCat->currentText(), QStringLiteral("<all>/<all>"));
    EXPECT_EQ(frame->GetID(), -1);
    QStringList top;
    for (QAction* a : frame->Menu()->actions())
        top << a->text();
    EXPECT_EQ(top, (QStringList{QStringLiteral("<all>"), QStringLiteral("Billing"), QStringLiteral("General")}));
    ASSERT_TRUE(SubItem(QStringLiteral("General"), QStringLiteral("Robot entries"))) << "the system's own are offered";
    EXPECT_FALSE(SubItem(QStringLiteral("General"), QStringLiteral("<all>")));

    TopItem(QStringLiteral("<all>"))->trigger();
    // Choosing what is already chosen leaves the text alone, so it keeps the initial form without
    // spaces. Once another entry has been picked, returning to "<all>" writes it with spaces, as
    // "<all> / <all>".
    EXPECT_EQ(frame->cbxSubCat->currentText(), QStringLiteral("<all>/<all>")) << "already chosen";
    TopItem(QStringLiteral("Billing"))->trigger();
    EXPECT_EQ(frame->cbxSubCat->currentText(), QStringLiteral("Billing / <all>"));
    EXPECT_EQ(frame->GetID(), 2);
    // GetID can hold the ID of a category or of a sub-category, so it has to be read together with
    // GetIsSubCat: here 2 means the category "Billing".
    EXPECT_FALSE(frame->GetIsSubCat());
    TopItem(QStringLiteral("<all>"))->trigger();
    EXPECT_EQ(frame->cbxSubCat->currentText(), QStringLiteral("<all> / <all>"));
    EXPECT_EQ(frame->GetID(), -1);

    SubItem(QStringLiteral("General"), QStringLiteral("Updates"))->trigger();
    EXPECT_EQ(frame->cbxSubCat->currentText(), QStringLiteral("General / Updates"));
    EXPECT_EQ(frame->GetID(), SubCategory);
    EXPECT_TRUE(frame->GetIsSubCat());
}

TEST_F(SelectTaskCatOrSubcatTest, WithTheAllItemEachSubMenuStartsWithItAndItChoosesTheCategory)
{
    // The menu is requested once before the option changes, so the option has to take effect on a
    // menu that has already been asked for.
    frame->Menu();
    frame->SetIncludeAllSubcatItem(true);
    // value(0) gives null for an empty list, where indexing would be out of range, so an empty
    // sub-menu ends in the assertion below.
    QAction* first = TopItem(QStringLiteral("General"))->menu()->actions().value(0);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->text(), QStringLiteral("<all>"));
    first->trigger();
    EXPECT_EQ(frame->cbxSubCat->currentText(), QStringLiteral("General / <all>"));
    EXPECT_EQ(frame->GetID(), 1);
    EXPECT_FALSE(frame->GetIsSubCat());
}

TEST_F(SelectTaskCatOrSubcatTest, ADeprecatedSubCategoryIsNotOffered)
{
    Exec("insert into dbo.TaskSubCategory (TaskSubCategoryID, taskCategoryId, description, deprecated) values (11, 2, 'Old', 1)");
    // Finding "Queries" proves that the "Billing" sub-menu exists. Without that, the next check
    // would also pass if the whole category were missing.
    EXPECT_TRUE(SubItem(QStringLiteral("Billing"), QStringLiteral("Queries")));
    EXPECT_FALSE(SubItem(QStringLiteral("Billing"), QStringLiteral("Old")));
}

} // namespace
