// A window's keys belong to that window: with several consoles and lists open
// side by side in the main window's area, F5 refreshes the one the user is in.
#include "shell/base/fm_DBSearchable.h"
#include "shell/base/fm_UtilViewControlBar.h"
#include "shell/base/un_SecureAction.h"
#include "shell/base/fr_basic.h"
#include "shell/trees/un_TreeFrameCommon.h"
#include "shell/users/un_ViewPermissions.h"
#include "shell_users_fixture.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// A tree frame with its own F5 ("Refresh details"), as the consoles hold.
class TfrShortcutTree : public TfrBasic, public TTreeFrameCommands {
public:
    // The two command captions differ from frame to frame, while the refresh command is common to
    // them. CreateTreeFrameCommands runs first because the next statement writes through
    // actRefresh.
    explicit TfrShortcutTree(QWidget* AOwner) : TfrBasic(AOwner)
    {
        CreateTreeFrameCommands(this, QStringLiteral("Copy cells only"), QStringLiteral("Autosize columns"));
        actRefresh->OnExecute = [this](TSecureAction&) { ++Refreshed; };
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(Tree = new QLineEdit(this));
    }
    QLineEdit* Tree = nullptr;
    int Refreshed = 0;
};

// Console and embedded frame each have an F5 action of their own and count their runs separately,
// so a test can tell which of the two took the key.
class TfmShortcutConsole : public TfmUtilViewControlBar {
public:
    TfmShortcutConsole()
    {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QStringLiteral("edtFocus"));
        MainLayout()->addWidget(edit);
        Frame = TfrBasic::Create<TfrShortcutTree>(this);
        MainLayout()->addWidget(Frame);
        secaRefresh->OnExecute = [this](TSecureAction&) { ++Refreshed; };
    }
    // Looks the edit up by the object name given in the constructor, so both strings must stay the
    // same; with a mismatch findChild returns null and the tests dereference it.
    QLineEdit* Edit() const { return findChild<QLineEdit*>(QStringLiteral("edtFocus")); }
    TfrShortcutTree* Frame = nullptr;
    int Refreshed = 0;
};

class TfmShortcutList : public TfmDBSearchable {
public:
    TfmDBSearchableDef GetDefinition() const override { return {DataInterfaceClassOf<TOrvoViewPermissions>(), {}, QStringLiteral("ViewPermissionID")}; }
    std::vector<TDBGridColumn> GetGridColumns() const override
    {
        return {{QStringLiteral("Description"), QStringLiteral("Description"), 200}};
    }
};

class WindowShortcutTest : public ShellUsersDbTest {
protected:
    void SetUp() override
    {
        ShellUsersDbTest::SetUp();
        Main.setCentralWidget(Area = new QMdiArea);
        Main.resize(1000, 700);
        // Qt matches window shortcuts against the active window, so the main window is shown and
        // made active before a test sends keys.
        Main.show();
        QApplication::setActiveWindow(&Main);
    }
    void TearDown() override
    {
        Area->closeAllSubWindows();
        // Closing a WA_DeleteOnClose widget posts its deletion. Delivering those events here
        // destroys the forms before the base fixture is torn down.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ShellUsersDbTest::TearDown();
    }
    // The returned form belongs to its sub-window, so callers must not delete it. The newest
    // window ends up active, and both form and sub-window are freed on close.
    template <class T> T* Open()
    {
        T* form = TfmBasic::Create<T>();
        QMdiSubWindow* sub = Area->addSubWindow(form);
        sub->setAttribute(Qt::WA_DeleteOnClose);
        form->setAttribute(Qt::WA_DeleteOnClose);
        sub->show();
        form->show();
        Area->setActiveSubWindow(sub);
        return form;
    }

    QMainWindow Main;
    QMdiArea* Area = nullptr;
};

TEST_F(WindowShortcutTest, F5RefreshesOnlyTheConsoleTheUserIsIn)
{
    TfmShortcutConsole* first = Open<TfmShortcutConsole>();
    TfmShortcutConsole* second = Open<TfmShortcutConsole>();
    TfmShortcutConsole* third = Open<TfmShortcutConsole>();
    // The third window is active at the start, so each pass moves to another one. The counters of
    // first, second and third go 1,0,0, then 1,0,1, then 1,1,1.
    for (TfmShortcutConsole* active : {first, third, second}) {
        // addSubWindow made the sub-window the form's parent, which is why the cast finds it.
        Area->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(active->parentWidget()));
        active->Edit()->setFocus();
        const int before[] = {first->Refreshed, second->Refreshed, third->Refreshed};
        QTest::keyClick(active->Edit(), Qt::Key_F5);
        EXPECT_EQ(active->Refreshed, (active == first ? before[0] : active == second ? before[1] : before[2]) + 1);
        // The sum catches a refresh that also ran in a window without the focus, which the check
        // above would miss.
        EXPECT_EQ(first->Refreshed + second->Refreshed + third->Refreshed, before[0] + before[1] + before[2] + 1)
            << "one refresh, in the window with the focus";
    }
}

TEST_F(WindowShortcutTest, F5InAConsolesTreeRefreshesTheConsoleOnce)
{
    TfmShortcutConsole* other = Open<TfmShortcutConsole>();
    TfmShortcutConsole* console = Open<TfmShortcutConsole>();
    // Focus inside the embedded frame puts both F5 actions in reach. If they competed as equals,
    // Qt would call the shortcut ambiguous and trigger neither.
    console->Frame->Tree->setFocus();
    QTest::keyClick(console->Frame->Tree, Qt::Key_F5);
    EXPECT_EQ(console->Refreshed, 1) << "the console's own Refresh takes the key";
    EXPECT_EQ(console->Frame->Refreshed, 0);
    EXPECT_EQ(other->Refreshed + other->Frame->Refreshed, 0);
}

TEST_F(WindowShortcutTest, F5SearchesTheListTheUserIsInBesideAConsole)
{
    TfmShortcutConsole* console = Open<TfmShortcutConsole>();
    TfmShortcutList* list = Open<TfmShortcutList>();
    // The text is set before the key because F5 searches at once. The count above zero also needs
    // matching rows in the fixture's database.
    list->cboSearchText->setEditText(QStringLiteral("%"));
    list->cboSearchText->setFocus();
    QTest::keyClick(list->cboSearchText->lineEdit(), Qt::Key_F5);
    ASSERT_TRUE(list->DataSource()->Active()) << "F5 searched";
    EXPECT_GT(list->DataSource()->RecordCount(), 0);
    EXPECT_EQ(console->Refreshed, 0);

    // Going back to the console shows that the list beside it did not take over the key for good.
    Area->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(console->parentWidget()));
    console->Edit()->setFocus();
    QTest::keyClick(console->Edit(), Qt::Key_F5);
    EXPECT_EQ(console->Refreshed, 1);
}

} // namespace
