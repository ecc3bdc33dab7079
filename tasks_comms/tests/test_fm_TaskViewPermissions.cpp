// Who may see whose task boxes: the data interface over the stored pairs and
// the administration window with its person pickers, through the real tree.
#include "tasks_fixture.h"
#include "tasks_comms/taskperms/fm_TaskViewPermissions.h"
#include "tasks_comms/taskperms/un_TaskViewPermissions.h"
#include "core/controls/un_ResourceHelper.h"
#include "core/lists/un_IDStringList.h"
#include "shell/base/un_SecureAction.h"
#include "shell/users/fm_ViewUsers.h"
#include "testing/ErrorText.h"
#include "testing/ScopedHook.h"
#include "testing/ui/MenuRowTest.h"
#include "testing/ui/ModalResponder.h"

#include <QComboBox>
#include <QMenu>
#include <QToolBar>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTreeWidget>

#include <memory>

namespace taskstest {
namespace {

// Runs the window and its data interface against a database where Ann (10), Bob (11) and Cy are
// the persons and no pair is stored yet. Tests arrange pairs with Grant(), open the window with
// Open(), drive its actions and compare the outcome through Tree() and Pairs().
class TaskViewPermissionsTest : public TasksTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first because the statements below change and extend the persons
        // it provides.
        TasksTest::SetUp();
        // Cy's ID is whatever the insert gives, so expected texts are built from this field and
        // not from a fixed number.
        Cy = People().AddPerson({.LastName = QStringLiteral("Nel"), .FirstName = QStringLiteral("Cy"), .Login = QStringLiteral("cnel")});
        // The log-ins give Pick() a search text for Ann and Bob, as Cy has from his insert.
        Exec("update dbo.CustContact set Login = 'aowner' where contactID = 10");
        Exec("update dbo.CustContact set Login = 'bother' where contactID = 11");
        // Ann holds the window's right, which the database checks behind its writes.
        const int admins = People().AddGroup(QStringLiteral("Task admins"), 0, {Ann});
        // 160 is also the security ID under which the menu test at the end expects the window.
        Db().ExecSQL(QStringLiteral("insert into dbo.GroupViewPermission (GroupID, ViewPermissionID) values (:g, 160)"), {admins});
        db::Connection::FindByName(QStringLiteral("DRMQ"))
            ->ExecSQL(QStringLiteral("exec dbo.spSetUserContactIdToContextInfo @contactID = :c"), {Ann});
    }
    void TearDown() override
    {
        // The window goes before the base tear-down, so it never outlives what the base class set
        // up for it.
        Form.reset();
        TasksTest::TearDown();
    }
    // Writes the pair straight into the table, past the interface and past an open window, which
    // lets a test store data the window has not read.
    void Grant(int Viewer, int Viewed)
    {
        Db().ExecSQL(QStringLiteral("insert into dbo.ContactTaskViewPermission (contactID, contactIDViewed) values (:p1, :p2)"),
                     {Viewer, Viewed});
    }
    int Pairs() { return Scalar(QStringLiteral("select count(*) from dbo.ContactTaskViewPermission")).toInt(); }
    // Puts each entry as "text=ID" in list order, such as "Owner, Ann=10", so that one comparison
    // covers order, text and ID together.
    static QStringList Names(const TOrvoIDStringList& List)
    {
        QStringList names;
        for (int i = 0; i < List.Count(); ++i)
            names << QStringLiteral("%1=%2").arg(List.GetDescriptionValue(i)).arg(List.GetObjectID(i));
        return names;
    }
    // The tree is already filled when Create returns, so pairs meant to show at once must be
    // granted before this call.
    void Open()
    {
        Form.reset(TfmBasic::Create<TfmTaskViewPermissions>());
    }
    // The tree as text: viewers, their opened children indented.
    QStringList Tree() const
    {
        // The iterator visits a viewer and then his children, collapsed or not. An unopened
        // viewer's placeholder would therefore appear as a line too, which is why tests expand the
        // viewer before they compare his persons.
        QStringList nodes;
        for (QTreeWidgetItemIterator it(Form->tvPerms); *it; ++it)
            nodes << ((*it)->parent() ? QStringLiteral("  ") : QString()) + (*it)->text(0);
        return nodes;
    }
    // Looks the node up anew on each call, so it still answers correctly after a refresh has
    // rebuilt the tree. An index without a viewer gives null.
    QTreeWidgetItem* Viewer(int Index) const { return Form->tvPerms->topLevelItem(Index); }
    // Must be called before the action that opens the picker, since the action blocks on the modal
    // dialog. The log-in is captured by value because the lambda runs after Pick() has returned.
    static void Pick(uitest::ModalResponder& Modal, const QString& Login)
    {
        Modal.ExpectDialog<TfmViewUsers>([Login](TfmViewUsers& d) {
            // The filter and the search text are set before RefreshData(), and the select command
            // runs last, on the list that matches them.
            d.SetShowOwnerCustomersOnly(false);
            d.cboSearchText->setEditText(Login);
            d.RefreshData();
            d.actSelect->Execute();
        });
    }
    int Cy = -1;
    std::unique_ptr<TfmTaskViewPermissions> Form;
};

TEST_F(TaskViewPermissionsTest, TheInterfaceListsViewersAndTheirViewedPersonsAndRefusesADuplicatePair)
{
    TOrvoTaskViewPermissions perms;
    perms.AddContactTaskViewPermission(Ann, Bob);
    perms.AddContactTaskViewPermission(Ann, Cy);
    perms.AddContactTaskViewPermission(Cy, Ann);
    TOrvoIDStringList list;
    // This entry must be gone after the load, which proves that loading replaces the list's
    // content and does not append to it.
    list.Add(QStringLiteral("stale"), 1);
    perms.LoadContactsWithTaskViewPerms(list);
    // The order is by name and not by insertion: Ann's pairs were stored first, yet Nel comes
    // before Owner. Ann has two pairs but is listed once.
    EXPECT_EQ(Names(list), (QStringList{QStringLiteral("Nel, Cy=%1").arg(Cy), QStringLiteral("Owner, Ann=10")}));
    perms.LoadContactTaskViewPermissions(Ann, list);
    EXPECT_EQ(Names(list), (QStringList{QStringLiteral("Nel, Cy=%1").arg(Cy), QStringLiteral("Other, Bob=11")}));
    // The pair from the start of the test is added again; the refusal must reach the caller as an
    // exception with this text.
    EXPECT_EQ(orvotest::ErrorOf([&] { perms.AddContactTaskViewPermission(Ann, Bob); }),
              QStringLiteral("The person may already view these tasks."));
    perms.DeleteContactTaskViewPermission(Ann, Cy);
    perms.LoadContactTaskViewPermissions(Ann, list);
    EXPECT_EQ(Names(list), (QStringList{QStringLiteral("Other, Bob=11")}));
}

TEST_F(TaskViewPermissionsTest, ViewersShowWithAnOpenButtonAndReadTheirViewedPersonsWhenOpened)
{
    Grant(Ann, Bob);
    Grant(Ann, Cy);
    Open();
    EXPECT_EQ(Form->windowTitle(), QStringLiteral("Task View Permissions"));
    ASSERT_EQ(Form->tvPerms->topLevelItemCount(), 1);
    EXPECT_EQ(TfmTaskViewPermissions::NodeID(Viewer(0)), Ann);
    // Two pairs are stored, yet there is one child, because nothing has been read for this viewer
    // so far.
    ASSERT_EQ(Viewer(0)->childCount(), 1);
    EXPECT_EQ(TfmTaskViewPermissions::NodeID(Viewer(0)->child(0)), -1) << "the placeholder";
    Viewer(0)->setExpanded(true);
    EXPECT_EQ(Tree(), (QStringList{"Owner, Ann", "  Nel, Cy", "  Other, Bob"}));
    // Bob was granted first but is the second child, as Nel sorts before Other. The node also
    // carries his real ID now, not the placeholder's -1.
    EXPECT_EQ(TfmTaskViewPermissions::NodeID(Viewer(0)->child(1)), Bob);
}

TEST_F(TaskViewPermissionsTest, CommandsFollowTheSelectedNodesLevel)
{
    Grant(Ann, Bob);
    Open();
    Viewer(0)->setExpanded(true);
    // Node pointers are taken after the viewer was expanded; before that, child 0 would still be
    // the placeholder and not Bob.
    const struct {
        const char* Name;
        QTreeWidgetItem* Node;
        bool AddViewed;
        bool Remove;
    } cases[] = {
        {"nothing", nullptr, false, false},
        {"viewer", Viewer(0), true, false},
        {"viewed", Viewer(0)->child(0), false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // A null item clears the current node, which is how the "nothing" case is reached.
        Form->tvPerms->setCurrentItem(c.Node);
        EXPECT_EQ(Form->actAddViewed->GetVisible(), c.AddViewed);
        EXPECT_EQ(Form->actRemoveViewed->GetVisible(), c.Remove);
        EXPECT_TRUE(Form->actAddViewer->GetVisible());
    }
}

TEST_F(TaskViewPermissionsTest, TheToolBarAndThePopupShowTheProgramsCloseRefreshNewAndDeleteImages)
{
    Open();
    // QIcon has no equality operator, so icons are compared as pixels. Both sides are brought to
    // one size and one format, since images that differ in format do not compare equal.
    const auto image = [](const QIcon& Icon) { return Icon.pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32); };
    const auto resource = [&image](const QString& Name) {
        TImageList list;
        return image(list.Icon(ResourceHelper::AddImageListFromBitmapResources(list, Name)));
    };
    // Guards the test itself: if both names gave the same or an empty picture, the comparisons
    // below would prove nothing.
    ASSERT_NE(resource(QStringLiteral("New")), resource(QStringLiteral("Delete")));
    const struct {
        QMenu* Menu;
        QList<QAction*> Shown;
        QStringList Images;
    } cases[] = {
        {nullptr, Form->tbMain->actions(), {"Close", "Refresh"}},
        {Form->pumTree, Form->pumTree->actions(), {"New", "New", "Delete"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Menu ? "popup" : "tool bar");
        // Stops on a size mismatch, because the loop uses one index for both lists.
        ASSERT_EQ(c.Shown.size(), c.Images.size());
        for (int i = 0; i < c.Shown.size(); ++i) {
            SCOPED_TRACE(c.Shown[i]->text().toStdString());
            EXPECT_FALSE(c.Shown[i]->icon().isNull());
            EXPECT_EQ(image(c.Shown[i]->icon()), resource(c.Images[i]));
        }
    }
}

TEST_F(TaskViewPermissionsTest, AViewerAddedInTheEmptyTreeIsStoredOnlyWithItsFirstViewedPerson)
{
    Open();
    ASSERT_EQ(Form->tvPerms->topLevelItemCount(), 0);
    uitest::ModalResponder modal;
    // Written out instead of using Pick(), since this test also checks the title with which the
    // picker is opened.
    modal.ExpectDialog<TfmViewUsers>([](TfmViewUsers& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Select Person that must be allowed to view the tasks of others"));
        d.SetShowOwnerCustomersOnly(false);
        d.cboSearchText->setEditText(QStringLiteral("cnel"));
        d.RefreshData();
        d.actSelect->Execute();
    });
    Form->actAddViewer->Execute();
    EXPECT_EQ(Tree(), (QStringList{"Nel, Cy"}));
    EXPECT_EQ(Form->tvPerms->currentItem(), Viewer(0));
    // The new viewer is so far a node in the tree and nothing more; a row needs both persons of a
    // pair.
    EXPECT_EQ(Pairs(), 0);

    // Refreshing rebuilds the tree from the stored pairs, and Cy is in none of them.
    Form->actRefresh->Execute();
    EXPECT_TRUE(Tree().isEmpty()) << "a viewer without a viewed person is not kept";
}

TEST_F(TaskViewPermissionsTest, AddingViewedPersonsStoresThePairButNeverTheViewerHimself)
{
    Grant(Ann, Bob);
    Open();
    Form->tvPerms->setCurrentItem(Viewer(0));
    uitest::ModalResponder modal;
    Pick(modal, QStringLiteral("cnel"));
    Form->actAddViewed->Execute();
    // The viewer was never expanded by the test, so the add itself must have opened and reloaded
    // him, with the new person in name order.
    EXPECT_EQ(Tree(), (QStringList{"Owner, Ann", "  Nel, Cy", "  Other, Bob"}));

    Pick(modal, QStringLiteral("aowner"));
    Form->actAddViewed->Execute();
    // The two pairs are Ann with Bob and Ann with Cy. Picking Ann for herself adds no third one.
    EXPECT_EQ(Pairs(), 2) << "Ann is not stored as viewing herself";
    EXPECT_EQ(Tree(), (QStringList{"Owner, Ann", "  Nel, Cy", "  Other, Bob"}));
}

TEST_F(TaskViewPermissionsTest, ADuplicatePairReachesTheErrorDialogAndTheTreeStays)
{
    Grant(Ann, Bob);
    Open();
    Viewer(0)->setExpanded(true);
    // A pair stored behind the window's back would show if the viewer were reloaded.
    Grant(Ann, Cy);
    QStringList shown;
    // While this object is in scope, errors land in the list instead of in a dialog that nobody
    // would answer.
    orvotest::ScopedHook<decltype(TfmBasic::HandleException)> errors{
        TfmBasic::HandleException, [&shown](const std::exception& e) { shown << QString::fromUtf8(e.what()); }};
    Form->tvPerms->setCurrentItem(Viewer(0));
    uitest::ModalResponder modal;
    Pick(modal, QStringLiteral("bother"));
    Form->actAddViewed->Execute();
    // Exactly one report is expected, and the check also protects the index 0 used next.
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].contains(QStringLiteral("The person may already view these tasks."))) << shown[0].toStdString();
    EXPECT_EQ(Tree(), (QStringList{"Owner, Ann", "  Other, Bob"})) << "not reloaded after a failed add";
}

TEST_F(TaskViewPermissionsTest, RemovingAsksFirstAndTheLastRemovalDropsTheViewerOnRefresh)
{
    Grant(Ann, Bob);
    Open();
    Viewer(0)->setExpanded(true);
    // Removal works on a viewed person, so the child is selected and not the viewer.
    Form->tvPerms->setCurrentItem(Viewer(0)->child(0));
    uitest::ModalResponder modal;
    modal.ExpectMessage(QStringLiteral("Remove  access to tasks of Other, Bob from Owner, Ann?"), ui::ModalResult::mrNo);
    Form->actRemoveViewed->Execute();
    // Answering No must leave the stored pair alone; the same command is then repeated with Yes.
    EXPECT_EQ(Pairs(), 1);
    modal.ExpectMessage(QStringLiteral("Remove  access to tasks of Other, Bob from Owner, Ann?"), ui::ModalResult::mrYes);
    Form->actRemoveViewed->Execute();
    EXPECT_EQ(Pairs(), 0);
    // Ann stays as a node without children, although no pair names her any more, until the refresh
    // reads the table again.
    EXPECT_EQ(Tree(), (QStringList{"Owner, Ann"}));
    // Calling back() on an empty container is undefined, so the size is checked first.
    ASSERT_GE(modal.Asked().size(), 1u);
    EXPECT_EQ(modal.Asked().back().Type, ui::MsgDlgType::mtInformation);
    Form->actRefresh->Execute();
    EXPECT_TRUE(Tree().isEmpty());
}

// Checks the ways into the task windows from the main window, using the program's own
// registrations.
class TaskWindowsMenuTest : public orvotest::MenuRowTest {
protected:
    // Runs once for the whole suite. The registrations are static, and the windows under test are
    // created through them.
    static void SetUpTestSuite()
    {
        TOrvoDomainObjectFactory::RegisterCoreDomainClasses();
        RegisterShellUserDomainClasses();
        RegisterTasksCommsDomainClasses();
        RegisterTasksCommsForms();
    }
};

TEST_F(TaskWindowsMenuTest, EachMenuRowOpensItsWindowAsAChildUnderItsSecurityID)
{
    // A row holds the action, its security ID, the window's class name and the title expected on
    // the opened child.
    ExpectRowsOpenTheirWindows({
        {"actTaskViewPerm", 160, "TfmTaskViewPermissions", "Task View Permissions"},
    });
}

// The task manager has a free-standing action of the main window, no menu row.
TEST_F(TaskWindowsMenuTest, TheMainWindowsTaskManagerActionOpensItAsAChildOnce)
{
    // Without the registrations the trigger below would have no window to create, so a missing one
    // ends the test here.
    ASSERT_TRUE(TfmMain::IsFormClassRegistered(QStringLiteral("TfmTaskManager")));
    ASSERT_TRUE(TfmMain::IsFormClassRegistered(QStringLiteral("TfmTask")));
    auto* main = new TfmMain;
    main->actTaskManager->trigger();
    ASSERT_EQ(main->MdiArea->subWindowList().size(), 1);
    EXPECT_EQ(main->MdiArea->subWindowList().first()->widget()->windowTitle(), QStringLiteral("Task Manager"));
    // The second trigger must find the open task manager, so the count of child windows stays at
    // 1.
    main->actTaskManager->trigger();
    EXPECT_EQ(main->MdiArea->subWindowList().size(), 1);
    main->FCloseWithoutWarning = true;
    delete main;
}

} // namespace
} // namespace taskstest
