// The main window without a database: the menu table, child windows and the
// window list, the keys, the printer set-up, the hints, the exit question, the
// error display's markers and the update window.
#include "core/session/un_CommandLine.h"
#include "core/functions/un_HelperSeams.h"
#include "shell/preview/fm_BasicPreview.h"
#include "shell/preview/fm_CustomPreview.h"
#include "shell/startup/fm_Main.h"
#include "platform/rtl/Exception.h"
#include "platform/ui/ui_Boundary.h"
#include "core/domain/un_Exceptions.h"
#include "shell/startup/un_Application.h"
#include "shell/dialogs/fm_MultiLineErrorDlg.h"
#include "shell/startup/fm_NewVersionUpdate.h"
#include "shell/dialogs/fm_OrvoFireDACErrorDlg.h"
#include "core/system/un_Paths.h"
#include "platform/data/DatabaseError.h"
#include "platform/report/report_PrinterSetup.h"
#include "testing/ui/ModalResponder.h"
#include "testing/ui/UserPress.h"
#include "testing/ScopedHook.h"
#include "shell/startup/un_MainMenu.h"
#include "shell/base/un_SecureAction.h"
#include "shell/base/un_ServerMarkers.h"
#include "shell/base/un_ShellOpen.h"
#include "shell_form_checks.h"
#include <QCoreApplication>
#include <QApplication>
#include <QCryptographicHash>
#include <QEnterEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QPointer>
#include <QPrintDialog>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QLabel>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// Exercises the main window and the update window without a database. Each test gets a new main
// window over a temporary folder, with two small child classes registered by name so that ShowForm
// can build them. Hooks for the download, program start, settings and access rights are replaced
// so that the tests supply the answers. Dialogs are answered by a ModalResponder queued before the
// step that opens them, since that step returns only when the dialog has closed. Tests that count
// windows after closing some send the deferred deletes first.
class TfmViewMainTestList : public QWidget {
    Q_OBJECT
};

// A child window with a guarded tool button and an edit that has a hint.
class TfmViewMainTestTools : public QWidget {
    Q_OBJECT
public:
    // Puts a guarded action in a tool bar above an edit with a tool tip, the two kinds of hint
    // source the debug status bar has to tell apart. The parts are parented to this widget or its
    // layout, so Qt frees them with it.
    TfmViewMainTestTools()
    {
        auto* layout = new QVBoxLayout(this);
        auto* bar = new QToolBar(this);
        actGo = new TSecureAction(QStringLiteral("&Go"), this);
        actGo->setObjectName(QStringLiteral("actGo"));
        actGo->SetSecurityID(77);
        actGo->Loaded();
        bar->addAction(actGo);
        edtNote = new QLineEdit(this);
        edtNote->setToolTip(QStringLiteral("Type a note"));
        layout->addWidget(bar);
        layout->addWidget(edtNote);
        // The tool bar creates the button when the action is added, so it can be looked up only
        // after addAction.
        tbtGo = qobject_cast<QToolButton*>(bar->widgetForAction(actGo));
    }
    TSecureAction* actGo = nullptr;
    QToolButton* tbtGo = nullptr;
    QLineEdit* edtNote = nullptr;
};

namespace {

TEST(MainMenuTable, ParentsComeFirstAndActionsAreUnique)
{
    // Holds the paths of the rows passed so far. A row's parent must already be among them, so a
    // child placed above its parent in the table fails.
    QSet<QString> paths, actions;
    for (const TMainMenuRow& row : MainMenuRows()) {
        const QString parent = MainMenuParentPath(row);
        EXPECT_TRUE(parent.isEmpty() || paths.contains(parent)) << row.Path;
        paths.insert(QString::fromLatin1(row.Path));
        const QString action = QString::fromLatin1(row.Action);
        // Rows without an action are left out, as their empty name may occur many times.
        if (!action.isEmpty()) {
            EXPECT_FALSE(actions.contains(action)) << row.Action;
            actions.insert(action);
        }
        // Kind and class must agree in both directions: a row that opens a form needs a class
        // name, and any other row must have an empty one. The first character is read directly, so
        // an unused FormClass is an empty string and not a null pointer.
        EXPECT_EQ(row.Kind == TMainMenuKind::OpensForm, row.FormClass[0] != '\0') << row.Path;
    }
}

// Builds a new main window for each test, with the paths, arguments, error dialogs and form
// classes it relies on put in place first.
class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(FRoot.isValid());
        // Redirects the application's paths to the temporary folder before the main window is
        // built.
        FRootToken = TOrvoPaths::SetRootForTests(FRoot.path());
        TCommandLine::SetArguments({QStringLiteral("-noversioncheck")});
        InstallShellExceptionDialogs();
        // ShowForm finds child windows by these names. Both factories hand out a new widget on
        // each call.
        TfmMain::RegisterFormClass(QStringLiteral("TfmViewMainTestList"), [] { return new TfmViewMainTestList; });
        TfmMain::RegisterFormClass(QStringLiteral("TfmViewMainTestTools"), [] { return new TfmViewMainTestTools; });
        Main = new TfmMain;
    }
    // Undoes the set-up with the main window first, so the form classes, error dialogs and
    // arguments are still there while it is destroyed.
    void TearDown() override
    {
        Main->FCloseWithoutWarning = true;
        delete Main;
        TfmMain::UnregisterFormClass(QStringLiteral("TfmViewMainTestList"));
        TfmMain::UnregisterFormClass(QStringLiteral("TfmViewMainTestTools"));
        UninstallShellExceptionDialogs();
        TCommandLine::ResetArguments();
        FRootToken.Release();
    }
    // Shortcuts and key focus need an active window, so tests that send keys use this instead of a
    // bare show.
    void ShowActive()
    {
        Main->show();
        QApplication::setActiveWindow(Main);
    }
    // Picks the child-window entries out of the Window menu by the prefix of their object names,
    // in menu order, and passes over the fixed entries. The entries are brought up to date by the
    // menu's aboutToShow, so callers emit that first.
    QList<QAction*> WindowListItems() const
    {
        QList<QAction*> items;
        for (QAction* a : Main->Menu(QStringLiteral("&Window"))->actions())
            if (a->objectName().startsWith(QLatin1String("miWindowList")))
                items << a;
        return items;
    }
    QTemporaryDir FRoot;
    rtl::TSeamToken FRootToken; // after the folder: goes before it
    // Keeps the real reload of the access rights from running in the tests of this fixture.
    orvotest::ScopedHook<decltype(TfmMain::ReloadPermissionSet)> FNoReload{TfmMain::ReloadPermissionSet, [] {}};
    orvotest::ScopedHook<decltype(TfmMain::ViewPermDescription)> FKeptDescription{TfmMain::ViewPermDescription};
    TfmMain* Main = nullptr;
};

TEST_F(MainWindowTest, PrinterSetupEditsTheSharedSetupOnlyWhenConfirmed)
{
    report::PrinterSetup& shared = report::SharedPrinterSetup();
    orvotest::ScopedHook kept(shared);
    shared.Copies = 2;
    shared.Collate = false;
    // A copy taken before the dialog opens; comparing all of it afterwards also catches a change
    // to a field the dialog was not meant to touch.
    const report::PrinterSetup before = shared;
    ShowActive();
    uitest::ModalResponder modal;
    modal.ExpectDialog<QPrintDialog>([](QPrintDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Printer Setup"));
        EXPECT_EQ(d.printer()->copyCount(), 2) << "the dialog starts from the shared set-up";
        // Changed before rejecting, so the test shows that edits made in a cancelled dialog are
        // dropped: the shared set-up stays at 2 copies.
        d.printer()->setCopyCount(5);
        d.done(QDialog::Rejected);
    });
    Main->Action(QStringLiteral("actFilePrinterSetup"))->trigger();
    EXPECT_TRUE(shared == before) << "a cancelled dialog changes nothing";

    // The edits go to the dialog's own printer object and reach the shared set-up only through
    // Accepted.
    modal.ExpectDialog<QPrintDialog>([](QPrintDialog& d) {
        d.printer()->setCopyCount(3);
        d.printer()->setCollateCopies(true);
        d.done(QDialog::Accepted);
    });
    // The second round goes through the shortcut, where the first one triggered the menu action.
    QTest::keyClick(Main, Qt::Key_P, Qt::ControlModifier);
    EXPECT_TRUE(modal.Done()) << "Ctrl+P opens the dialog";
    EXPECT_EQ(shared.Copies, 3);
    EXPECT_TRUE(shared.Collate);
}

TEST_F(MainWindowTest, CtrlF3ReloadsTheAccessRightsFromAChildWindow)
{
    int reloads = 0;
    // Takes the place of the fixture's empty reload for this test and counts the calls.
    orvotest::ScopedHook reload(TfmMain::ReloadPermissionSet, [&reloads] { ++reloads; });
    ShowActive();
    // The cast is unchecked and rests on the factory registered in SetUp, which makes exactly this
    // class under this name.
    auto* child = static_cast<TfmViewMainTestTools*>(Main->ShowForm(QStringLiteral("TfmViewMainTestTools")));
    ASSERT_NE(child, nullptr);
    child->edtNote->setFocus();
    // Sent to the edit inside the child and not to the main window, so the shortcut has to work
    // wherever the focus is.
    QTest::keyClick(child->edtNote, Qt::Key_F3, Qt::ControlModifier);
    EXPECT_EQ(reloads, 1);
    // The count stays at 1 after this key and reaches 2 only with the next one.
    QTest::keyClick(child->edtNote, Qt::Key_F3);
    QTest::keyClick(child->edtNote, Qt::Key_R, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_EQ(reloads, 2) << "F3 alone does nothing; Ctrl+Alt+R reloads as well";
}

TEST_F(MainWindowTest, WindowMenuListsTheChildWindowsAndActivatesTheChosenOne)
{
    ShowActive();
    QWidget* first = Main->ShowForm(QStringLiteral("TfmViewMainTestList"));
    first->setWindowTitle(QStringLiteral("People & places"));
    QWidget* second = Main->ShowForm(QStringLiteral("TfmViewMainTestTools"));
    second->setWindowTitle(QStringLiteral("Tools"));
    ASSERT_EQ(Main->MdiArea->activeSubWindow()->widget(), second);

    // Emitted by hand, which refreshes the window entries without opening the menu.
    emit Main->Menu(QStringLiteral("&Window"))->aboutToShow();
    QList<QAction*> items = WindowListItems();
    ASSERT_EQ(items.size(), 2);
    // Menu text treats a single ampersand as a mnemonic mark, so the one in the title is doubled
    // while the one before the number makes 1 the access key.
    EXPECT_EQ(items[0]->text(), QStringLiteral("&1 People && places"));
    EXPECT_EQ(items[1]->text(), QStringLiteral("&2 Tools"));
    EXPECT_FALSE(items[0]->isChecked());
    EXPECT_TRUE(items[1]->isChecked());

    items[0]->trigger();
    EXPECT_EQ(Main->MdiArea->activeSubWindow()->widget(), first);

    // The list follows the windows: closed ones leave it, the entries are not repeated.
    Main->MdiArea->activeSubWindow()->close();
    // The closed child is destroyed by a deferred delete, which has to be delivered before the
    // entries are built again.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    emit Main->Menu(QStringLiteral("&Window"))->aboutToShow();
    items = WindowListItems();
    ASSERT_EQ(items.size(), 1);
    // Numbers follow the position in the list, so Tools moves from 2 to 1 once the first window
    // has gone.
    EXPECT_EQ(items[0]->text(), QStringLiteral("&1 Tools"));
}

TEST_F(MainWindowTest, MenuActionsCarryTheHintsOfTheWindowsTheyOpen)
{
    const struct {
        const char* Action;
        const char* Path;
        const char* Hint;
    } cases[] = {
        {"actMaintViewUsers", "Maintenance > Users / People > Users / People", "View users"},
        {"actMaintViewUserGroups", "Maintenance > Users / People > Groups", "View user groups"},
        {"actMaintViewUserPermissions", "Maintenance > Users / People > Permissions", "View user permissions"},
        {"actMaintServices", "Maintenance > Service Module > Services", "View services"},
        {"actMaintTaskSubcategories", "Maintenance > Task Module > Task Subcategories", "View Task Subcategories"},
        {"actMaintDefaults", "System Admin > Defaults", "View defaults"},
    };
    for (const auto& c : cases) {
        TSecureAction* action = Main->SecureAction(QLatin1String(c.Action));
        // Leaves the whole test at the first missing action, since the checks that follow go
        // through the pointer.
        ASSERT_NE(action, nullptr) << c.Action;
        // One hint has to arrive in three places: the action's own hint, its tool tip and the
        // status text of the menu entry found by its path.
        EXPECT_EQ(action->GetHint(), QLatin1String(c.Hint)) << c.Action;
        EXPECT_EQ(action->toolTip(), QLatin1String(c.Hint)) << c.Action;
        EXPECT_EQ(Main->MenuItem(QLatin1String(c.Path))->statusTip(), QLatin1String(c.Hint)) << c.Path;
    }
}

TEST_F(MainWindowTest, DebugStatusBarShowsTheCurrentHintOfMenusToolButtonsAndControls)
{
    // Answers with the id it was asked about, so the messages below show which right was looked
    // up: 39 for the menu entry and 77 for the tool button.
    orvotest::ScopedHook description(TfmMain::ViewPermDescription, [](int id) { return QStringLiteral("Right %1").arg(id); });
    ShowActive();
    Main->SetAccessRightTestMode(true);
    EXPECT_TRUE(Main->StatusBarDebug->isVisible());
    auto* child = static_cast<TfmViewMainTestTools*>(Main->ShowForm(QStringLiteral("TfmViewMainTestTools")));
    ASSERT_NE(child, nullptr);

    // A main-menu entry under the mouse.
    ASSERT_TRUE(Main->MenuItem(QStringLiteral("Maintenance > Users / People > Users / People"))->showStatusText(Main->menuBar()));
    EXPECT_EQ(Main->StatusBarDebug->currentMessage(),
              QStringLiteral("Caption: Users / People, Component name: actMaintViewUsers, Access Right #39: Right 39 "));

    // A child window's tool button, then a plain control with a hint.
    QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
    QCoreApplication::sendEvent(child->tbtGo, &enter);
    // The button is traced back to its action for the caption, name and right. The caption keeps
    // its mnemonic mark.
    EXPECT_EQ(Main->StatusBarDebug->currentMessage(),
              QStringLiteral("Caption: &Go, Component name: actGo, Access Right #77: Right 77 "));
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(child->tbtGo, &leave);
    QCoreApplication::sendEvent(child->edtNote, &enter);
    // A control with no guarded action behind it contributes just its tool tip.
    EXPECT_EQ(Main->StatusBarDebug->currentMessage(), QStringLiteral("Type a note"));
    QCoreApplication::sendEvent(child->edtNote, &leave);
    EXPECT_EQ(Main->StatusBarDebug->currentMessage(), QString());

    // The hints never cover the panels of the status bar.
    EXPECT_EQ(Main->statusBar()->currentMessage(), QString());
    EXPECT_TRUE(Main->pnlVersion->isVisible());

    Main->SetAccessRightTestMode(false);
    EXPECT_FALSE(Main->StatusBarDebug->isVisible());
    // The same event on the same control gave "Type a note" while the mode was on.
    QCoreApplication::sendEvent(child->edtNote, &enter);
    EXPECT_EQ(Main->StatusBarDebug->currentMessage(), QString()) << "nothing is tracked outside the test mode";
}

TEST_F(MainWindowTest, ShowFormKeepsOneWindowPerClassAndRestoresAMinimisedOne)
{
    QWidget* first = Main->ShowForm(QStringLiteral("TfmViewMainTestList"));
    ASSERT_NE(first, nullptr);
    // The class name is matched without regard to case, and an open window is returned instead of
    // a second one being made.
    EXPECT_EQ(Main->ShowForm(QStringLiteral("tfmviewmaintestlist")), first);
    ASSERT_EQ(Main->MdiArea->subWindowList().size(), 1);
    QMdiSubWindow* sub = Main->MdiArea->subWindowList().first();
    EXPECT_TRUE(sub->isMaximized());
    sub->showMinimized();
    // Asking for a minimised window must bring it back maximised, not just return it.
    EXPECT_EQ(Main->ShowForm(QStringLiteral("TfmViewMainTestList")), first);
    EXPECT_TRUE(sub->isMaximized());
    // An unknown class name gives null and raises nothing.
    EXPECT_EQ(Main->ShowForm(QStringLiteral("TfmNotRegistered")), nullptr);
}

TEST_F(MainWindowTest, AChildLargerThanTheAreaScrollsInsideAFrameThatFits)
{
    Main->resize(1024, 700);
    Main->show();
    // Measured after the window is shown, so the sizes below are relative to the area this
    // platform really gives.
    const QSize area = Main->MdiArea->viewport()->size();
    // Makes a form whose minimum size is forced by the edit inside it, so the form cannot simply
    // be shrunk to fit.
    const auto child = [](int Width, int Height) {
        auto* form = new QWidget;
        auto* edit = new QLineEdit(form);
        edit->setMinimumSize(Width, Height);
        (new QVBoxLayout(form))->addWidget(edit);
        return form;
    };
    QWidget* wide = child(area.width() + 200, 100);
    QMdiSubWindow* sub = Main->AddChildWindow(wide, TFormShowMode::PlainChild);
    // The scroll area is looked for inside the form: the form's contents are wrapped while the
    // form itself stays the child window's widget.
    EXPECT_NE(wide->findChild<QScrollArea*>(), nullptr);
    EXPECT_LE(sub->width(), area.width());
    QWidget* small = child(200, 100);
    Main->AddChildWindow(small, TFormShowMode::PlainChild);
    // A form that fits, here 200 by 100 at its core, is left without a scroll area.
    EXPECT_EQ(small->findChild<QScrollArea*>(), nullptr);
    Main->CloseAllChildWindows();
}

TEST_F(MainWindowTest, ExitAsksUnlessClosedWithoutWarning)
{
    uitest::ModalResponder modal;
    Main->show();
    // Both No and Cancel must leave the window open; only the answer differs between the two
    // rounds.
    for (ui::ModalResult answer : {ui::ModalResult::mrNo, ui::ModalResult::mrCancel}) {
        modal.ExpectMessage(QStringLiteral("Are you sure you want to exit?"), answer);
        Main->Action(QStringLiteral("actFileExit"))->trigger();
        EXPECT_TRUE(Main->isVisible());
    }
    // The seam the time-out and the forced update use: no question.
    ASSERT_TRUE(THelperSeams::CloseMainWindowWithoutWarning);
    // No message is queued for this call, since it has to close the window without asking.
    EXPECT_TRUE(THelperSeams::CloseMainWindowWithoutWarning());
    EXPECT_FALSE(Main->isVisible());
}

TEST_F(MainWindowTest, CloseAllKeepsReportPreviews)
{
    Main->ShowForm(QStringLiteral("TfmViewMainTestList"));
    auto* preview = new TfmCustomPreview;
    Main->AddChildWindow(preview);
    ASSERT_EQ(Main->MdiArea->subWindowList().size(), 2);
    // Closes the list window but passes over the preview, which must be the one child left after
    // the deferred deletes.
    Main->CloseAllChildWindows();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(Main->MdiArea->subWindowList().size(), 1);
    EXPECT_EQ(Main->MdiArea->subWindowList().first()->widget(), preview);
}

// Through the application's error display and the main window's handler: an
// abort raised in a slot shows nothing, another error its message.
TEST_F(MainWindowTest, AnAbortRaisedInASlotEndsTheStepWithoutADialog)
{
    ui::SetExceptionHandler(&TOrvoApplication::HandleCurrentException);
    QAction action(QStringLiteral("Save attachment"), Main);
    bool abort = true;
    // Connected through ui::Connect so that an exception from the slot ends up in the handler set
    // above and trigger returns normally. The flag is captured by reference, which lets the same
    // slot raise an abort first and a real error later.
    ui::Connect(&action, &QAction::triggered, Main, [&abort] {
        if (abort)
            throw rtl::EAbort(QString());
        throw EOrvoException(QStringLiteral("The attachment was not saved."));
    });
    uitest::ModalResponder modal;
    action.trigger();
    // Gives the handler an abort that carries a text, showing that the type and not an empty
    // message keeps it silent.
    TOrvoApplication::HandleException(rtl::EAbort(QStringLiteral("Operation aborted")));
    EXPECT_TRUE(modal.Asked().empty());
    abort = false;
    modal.ExpectDialog<TfmMultiLineErrorDlg>([](TfmMultiLineErrorDlg& d) { uitest::PressDefault(d); });
    action.trigger();
    EXPECT_EQ(modal.Asked().size(), 1u);
    // The handler is process-wide and is taken out again for the tests that follow.
    ui::SetExceptionHandler(nullptr);
}

// Closing a report preview gives the other child windows back maximised: the
// one active before it at once, the other when the Window menu activates it.
TEST_F(MainWindowTest, ClosingAPreviewLeavesTheOtherWindowsMaximised)
{
    Main->resize(1200, 800);
    ShowActive();
    Main->ShowForm(QStringLiteral("TfmViewMainTestList"));
    Main->ShowForm(QStringLiteral("TfmViewMainTestTools"));
    // Creation order is asked for by name, so index 0 is the list and 1 the tools window whichever
    // of them is active.
    const QList<QMdiSubWindow*> children = Main->MdiArea->subWindowList(QMdiArea::CreationOrder);
    ASSERT_EQ(children.size(), 2);
    QMdiSubWindow* list = children[0];
    QMdiSubWindow* tools = children[1];
    ASSERT_TRUE(tools->isMaximized());
    // The preview asks this provider for its main window; with Main as the answer it opens as a
    // child there.
    orvotest::ScopedHook<decltype(TfmBasicPreview::MainFormProvider)> main{TfmBasicPreview::MainFormProvider,
                                                                           [this]() -> QWidget* { return Main; }};
    // Closing may destroy the preview, and the guarded pointer then turns null instead of
    // dangling.
    QPointer<TfmBasicPreview> preview = new TfmBasicPreview;
    preview->ShowDocument(report::Document{}, nullptr, false);
    ASSERT_EQ(Main->MdiArea->activeSubWindow()->widget(), preview.data());
    // The tool bar's Close shows only its image.
    auto* close = preview->findChild<QToolButton*>(QStringLiteral("tbtClose"));
    ASSERT_TRUE(close && close->isVisible() && close->isEnabled());
    QTest::mouseClick(close, Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Accepts both outcomes of the click: the preview destroyed, or still there but hidden.
    EXPECT_FALSE(preview && preview->isVisible());
    const QRect area = Main->MdiArea->viewport()->rect();
    EXPECT_EQ(Main->MdiArea->activeSubWindow(), tools);
    EXPECT_TRUE(tools->isMaximized());
    // The geometry is compared as well, since a window can carry the maximised state without
    // filling the area.
    EXPECT_EQ(tools->geometry(), area);
    emit Main->Menu(QStringLiteral("&Window"))->aboutToShow();
    const QList<QAction*> items = WindowListItems();
    ASSERT_GE(items.size(), 2);
    items[0]->trigger();   // the list window, opened first
    EXPECT_EQ(Main->MdiArea->activeSubWindow(), list);
    EXPECT_TRUE(list->isMaximized());
    EXPECT_EQ(list->geometry(), area);
    // Frees a preview that was only hidden; if the click already destroyed it the pointer is null
    // and delete does nothing.
    delete preview.data();
}

TEST_F(MainWindowTest, UnguardedRowsShowAndUnbuiltWindowsStayHidden)
{
    Main->show();
    EXPECT_TRUE(Main->MenuItem(QStringLiteral("File > Exit"))->isVisible());
    EXPECT_TRUE(Main->MenuItem(QStringLiteral("Help > Check for new version"))->isVisible());
    EXPECT_FALSE(Main->MenuItem(QStringLiteral("Maintenance > Lines > View Lines"))->isVisible());
    // The submenu is hidden together with the entry below it, so no empty menu is left to open.
    EXPECT_FALSE(Main->MenuItem(QStringLiteral("Maintenance > Lines"))->isVisible());
    // The timers exist and are never started.
    EXPECT_FALSE(Main->NewTasksTimer->isActive());
    EXPECT_FALSE(Main->timerCheckVersion->isActive());
    EXPECT_FALSE(Main->tmrOrvoIdle->isActive());
    EXPECT_EQ(Main->tmrOrvoIdle->interval(), 2000);
    EXPECT_EQ(Main->pnlTasks->text(), QStringLiteral("Tasks :"));
}

TEST_F(MainWindowTest, TerminationMarkerClosesWithoutTheQuestion)
{
    uitest::ModalResponder modal;
    Main->show();
    // Only the error dialog is queued, so closing must not bring up the exit question after it.
    modal.ExpectDialog<TfmOrvoFireDACErrorDlg>();
    // The marker travels inside the message text, after the words for the user, and its presence
    // is what makes the handler close the main window.
    Main->ApplicationException(db::EDatabaseError(QStringLiteral("Stop now ") + QLatin1String(OrvoTerminateMarker)));
    EXPECT_FALSE(Main->isVisible());
}

TEST_F(MainWindowTest, OtherErrorsGoToTheMultiLineDialog)
{
    uitest::ModalResponder modal;
    // A database error gets its own dialog, while the plain exception further down goes to the
    // multi-line one.
    modal.ExpectDialog<TfmOrvoFireDACErrorDlg>();
    Main->ApplicationException(db::EDatabaseError(QStringLiteral("deadlock")));
    modal.ExpectDialog<TfmMultiLineErrorDlg>();
    Main->ApplicationException(rtl::Exception(QStringLiteral("plain")));
    Main->show();
    EXPECT_TRUE(Main->isVisible());
}

TEST_F(MainWindowTest, AMissingRequiredValueNamesTheValueAndKeepsTheStatementForMoreInfo)
{
    // Builds a server error for a missing value, with the column and table named in the message
    // just as a failed insert would report them. Kind marks it as a missing value.
    const auto notNull = [](const char* Column, const char* Table) {
        db::ErrorItem item;
        item.Code = 515;
        item.Kind = db::ErrorKind::NotNull;
        item.Message = QStringLiteral("Cannot insert the value NULL into column '%1', table 'dbo.%2'; column does not allow nulls.")
                           .arg(QLatin1String(Column), QLatin1String(Table));
        return item;
    };
    const db::EDatabaseError empty({notNull("description", "Country")}, QStringLiteral("insert into dbo.Country (description) values (null)"));
    uitest::ModalResponder modal;
    modal.ExpectDialog<TfmMultiLineErrorDlg>([](TfmMultiLineErrorDlg& d) {
        // The message is made from the column name with its first letter raised, so description
        // turns into Description.
        EXPECT_EQ(d.memMessage->toPlainText(), QStringLiteral("Description cannot be empty."));
        // The details keep the server's message, then a blank line, then the statement that was
        // passed with the error.
        EXPECT_EQ(d.memMoreInfo->toPlainText(),
                  QStringLiteral("Cannot insert the value NULL into column 'description', table 'dbo.Country'; column does not allow nulls.\n\n"
                                 "insert into dbo.Country (description) values (null)"));
    });
    Main->ApplicationException(empty);

    // Each missing column gives a line of its own. The result is empty when another kind of error
    // stands beside it or when no column is named, even though the first item alone would have
    // given a message.
    const struct {
        const char* Case;
        std::vector<db::ErrorItem> Items;
        const char* Message;
    } cases[] = {
        {"two columns", {notNull("description", "Country"), notNull("CustID", "Contract")}, "Description cannot be empty.\nCustID cannot be empty."},
        {"another kind beside it", {notNull("description", "Country"), db::ErrorItem{}}, ""},
        {"no column named", {db::ErrorItem{515, db::ErrorKind::NotNull, 16, 1, QStringLiteral("null"), {}, -1}}, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TfmMain::RequiredValueMessage(db::EDatabaseError(c.Items, QString())), QString::fromLatin1(c.Message)) << c.Case;
}

// The update window with a scripted download.
class UpdateWindowTest : public MainWindowTest {
protected:
    // The base set-up creates Main, so it has to run before the window can be shown. The tests
    // then look for the client closing.
    void SetUp() override
    {
        MainWindowTest::SetUp();
        Main->show();
    }
    // Installs a download that writes the given bytes, reports them as complete and, if asked,
    // fails afterwards. The body and flag are captured by value, because the hook is called after
    // this function has returned.
    static void Serve(const QByteArray& body, bool fail = false)
    {
        TfmNewVersionUpdate::Downloader = [body, fail](const TUpdateServer&, const QString& file, QIODevice& sink,
                                                       const TfmNewVersionUpdate::TProgress& progress) {
            EXPECT_EQ(file, QStringLiteral("duPRAVELO_update.exe"));
            sink.write(body);
            progress(body.size(), body.size());
            // Thrown after everything was written and reported, so full progress alone must not
            // count as a finished download.
            if (fail)
                throw rtl::Exception(QStringLiteral("Connection closed"));
        };
    }
    // The hooks below write and read these two members through this. Being declared first, they
    // are destroyed after the hooks.
    QStringList Started;
    QString Announced;
    // Notes the program and reports success without starting anything.
    orvotest::ScopedHook<decltype(TShellOpen::StartProgramHook)> FStart{
        TShellOpen::StartProgramHook, [this](const QString& program, const QStringList&) {
            Started << program;
            return true;
        }};
    // Answers the checksum key with whatever the test has put in Announced at that moment, and
    // other keys with an empty text.
    orvotest::ScopedHook<decltype(THelperSeams::ReadSetting)> FReadSetting{
        THelperSeams::ReadSetting,
        [this](const QString& key) { return key == QLatin1String("duPRAVELO_UpdateSHA256") ? Announced : QString(); }};
    // Serve() replaces it.
    orvotest::ScopedHook<decltype(TfmNewVersionUpdate::Downloader)> FKeptDownloader{TfmNewVersionUpdate::Downloader};
};

TEST_F(UpdateWindowTest, MatchingInstallerIsStartedAndTheClientCloses)
{
    const QByteArray installer("installer bytes");
    // Computed from the very bytes that are served, so the comparison succeeds and the installer
    // may be started.
    Announced = QString::fromLatin1(QCryptographicHash::hash(installer, QCryptographicHash::Sha256).toHex());
    Serve(installer);
    uitest::ModalResponder modal;
    modal.ExpectDialog<TfmNewVersionUpdate>([](TfmNewVersionUpdate& d) {
        EXPECT_TRUE(d.Forced());
        d.actGetUpdateExecute();
    });
    Main->OpenUpdateWindow(true);
    ASSERT_EQ(Started.size(), 1);
    EXPECT_TRUE(Started.first().contains(QStringLiteral("duPRAVELO_update")));
    EXPECT_FALSE(Main->isVisible());
}

TEST_F(UpdateWindowTest, AFailureFromTheConnectionOnIsShownAndThenTheClientClosesForcedOrNot)
{
    // Three ways to fail: the transfer breaks off, no checksum is announced, or the checksum
    // differs. In the first the announced value plays no part, because the transfer fails before
    // any comparison.
    const struct {
        QByteArray Body;
        bool TransferFails;
        QString Announced;
        QString Message;
    } cases[] = {
        {"bytes", true, QStringLiteral("00"), QStringLiteral("Connection closed")},
        {"bytes", false, QString(),
         QStringLiteral("The update was not started: the database announces no SHA-256 checksum for the installer.")},
        {"bytes", false, QStringLiteral("ab12"),
         QStringLiteral("The update was not started: the downloaded installer does not match the SHA-256 checksum "
                        "announced by the database.")},
    };
    // Runs the three failures in both modes, six rounds in all, as an optional update must close
    // the client just like a forced one.
    for (const bool forced : {true, false})
        for (const auto& c : cases) {
            // The round before closed the main window, so it is shown again for the checks on its
            // visibility.
            Main->show();
            Announced = c.Announced;
            Serve(c.Body, c.TransferFails);
            uitest::ModalResponder modal;
            modal.ExpectDialog<TfmNewVersionUpdate>([](TfmNewVersionUpdate& d) { d.actGetUpdateExecute(); });
            // Second in the queue: it comes up after the update dialog has started the download,
            // and the main window must still be visible behind it.
            modal.ExpectDialog<TfmMultiLineErrorDlg>([&](TfmMultiLineErrorDlg& d) {
                EXPECT_TRUE(d.memMessage->toPlainText().contains(c.Message)) << d.memMessage->toPlainText().toStdString();
                EXPECT_TRUE(Main->isVisible()) << "the message comes first";
                uitest::Press(d, "OK");
            });
            Main->OpenUpdateWindow(forced);
            EXPECT_FALSE(Main->isVisible()) << c.Message.toStdString() << (forced ? " forced" : " optional");
            EXPECT_TRUE(Started.isEmpty());
        }
}

TEST_F(UpdateWindowTest, CancelledForcedUpdateClosesTheClient)
{
    uitest::ModalResponder modal;
    modal.ExpectDialog<TfmNewVersionUpdate>([](TfmNewVersionUpdate& d) {
        // Asks whether the label is hidden in its own right within the dialog, whatever the state
        // of the dialog itself. A forced update must not offer the optional text.
        EXPECT_FALSE(d.lblOptional->isVisibleTo(&d));
        d.actCancelDownloadExecute();
    });
    Main->OpenUpdateWindow(true);
    EXPECT_FALSE(Main->isVisible());
}

TEST_F(MainWindowTest, ChildAreaAndStatusPanelsKeepTheirNamesAndPlaces)
{
    Main->show();
    auto* central = qobject_cast<QVBoxLayout*>(Main->centralWidget()->layout());
    ASSERT_NE(central, nullptr);
    EXPECT_EQ(central->contentsMargins(), QMargins());
    EXPECT_EQ(central->spacing(), 0);
    ASSERT_EQ(central->count(), 2);
    EXPECT_EQ(central->itemAt(0)->widget(), Main->MdiArea);
    // The child area takes the spare height, and the debug bar below it gets only what it needs.
    EXPECT_EQ(central->stretch(0), 1);
    EXPECT_EQ(central->itemAt(1)->widget(), Main->StatusBarDebug);
    EXPECT_FALSE(Main->StatusBarDebug->isVisible()) << "shown in the access-right test mode only";
    EXPECT_FALSE(Main->StatusBarDebug->isSizeGripEnabled());

    const struct {
        QWidget* Panel;
        const char* Name;
    } panels[] = {{Main->MdiArea, "MdiArea"},       {Main->StatusBarDebug, "StatusBarDebug"}, {Main->pnlUser, "pnlUser"},
                  {Main->pnlVersion, "pnlVersion"}, {Main->pnlTasks, "pnlTasks"},             {Main->pnlServer, "pnlServer"}};
    for (const auto& p : panels) {
        ASSERT_NE(p.Panel, nullptr) << p.Name;
        EXPECT_EQ(p.Panel->objectName(), QLatin1String(p.Name));
        // Climbs to the top-level window, so a panel created but never placed in the main window
        // would fail here.
        EXPECT_EQ(p.Panel->window(), Main) << p.Name;
    }
    // The user's image left of the user's name, then version, tasks and server.
    QWidget* userPanel = Main->pnlUser->parentWidget();
    ASSERT_NE(userPanel, nullptr);
    EXPECT_EQ(userPanel->parentWidget(), Main->statusBar());
    auto* userRow = qobject_cast<QBoxLayout*>(userPanel->layout());
    ASSERT_NE(userRow, nullptr);
    EXPECT_EQ(userRow->contentsMargins(), QMargins());
    EXPECT_EQ(userRow->spacing(), 1);
    ASSERT_EQ(userRow->count(), 2);
    // The image has no member of its own and is found by its place in the row, left of the name.
    auto* userImage = qobject_cast<QLabel*>(userRow->itemAt(0)->widget());
    ASSERT_NE(userImage, nullptr);
    EXPECT_EQ(userImage->width(), 16);
    EXPECT_EQ(userRow->itemAt(1)->widget(), Main->pnlUser);
    EXPECT_TRUE(Main->pnlUser->text().startsWith(QStringLiteral("User: ")));
    // The right edge is the last pixel inside a panel: one at x 0 with width 50 ends at 49, so the
    // next may start at 50. Overlapping or reordered panels fail.
    EXPECT_LT(userPanel->geometry().right(), Main->pnlVersion->x());
    EXPECT_LT(Main->pnlVersion->geometry().right(), Main->pnlTasks->x());
    EXPECT_LT(Main->pnlTasks->geometry().right(), Main->pnlServer->x());
}

TEST_F(UpdateWindowTest, TheWindowSaysWhatItDoesAndTabsToUpdateThenCancel)
{
    TfmNewVersionUpdate update(nullptr);
    const struct {
        // Typed as QObject because the table mixes labels, buttons and actions.
        QObject* Control;
        const char* Caption;
        const char* Hint;
    } controls[] = {
        {update.lblNewVersion, "A new version of The Orvo is available.", ""},
        {update.lblOptional, "If you would like to upgrade to the latest version, please select ''Update'' below.", ""},
        {update.lblForced, "The old version may not be used anymore.", ""},
        {update.btnUpdate, "Update", "Download the update"},
        {update.btnCancel, "Cancel", "Cancel download"},
        {update.actGetUpdate, "Update", "Download the update"},
        {update.actCancelDownload, "Cancel", "Cancel download"},
    };
    for (const auto& c : controls) {
        ASSERT_NE(c.Control, nullptr) << c.Caption;
        EXPECT_EQ(CaptionOf(c.Control), QLatin1String(c.Caption));
        EXPECT_EQ(HintOf(c.Control), QLatin1String(c.Hint)) << c.Caption;
        // Every control must sit in the window's object tree, which also means that it is freed
        // with the window.
        EXPECT_TRUE(update.findChildren<QObject*>().contains(c.Control)) << c.Caption;
    }
    EXPECT_TRUE(update.memNote->isReadOnly());
    EXPECT_TRUE(update.memNote->toPlainText().startsWith(QStringLiteral("Please Note:\n * You must be connected")));
    EXPECT_EQ(update.ProgressBar->value(), 0);
    EXPECT_TRUE(update.btnUpdate->isDefault());
    // The window has not been shown yet, so visibility is asked relative to it. Without a forced
    // update the optional text is the one on offer.
    EXPECT_FALSE(update.lblForced->isVisibleTo(&update));
    EXPECT_TRUE(update.lblOptional->isVisibleTo(&update));
    const QList<QWidget*> order{update.memNote, update.btnUpdate, update.btnCancel};
    EXPECT_EQ(TabOrderOf(order), order);

    // The buttons run their actions.
    uitest::ModalResponder modal;
    // Clicks the button itself, where the earlier tests call the action's method, so the link
    // between the two is covered.
    modal.ExpectDialog<TfmNewVersionUpdate>([](TfmNewVersionUpdate& d) { d.btnCancel->click(); });
    EXPECT_EQ(ui::ShowModal(update), ui::ModalResult::mrCancel);
    // Still readable after the dialog has closed, because the window is a local of this test.
    EXPECT_TRUE(update.Cancelled);
}

} // namespace

#include "test_fm_Main.moc"
