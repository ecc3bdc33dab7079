/*
 * Pins down how the base window behaves: where it is placed (in the main window's MDI area, on its
 * own or inside a host widget), who frees it after closing, when its permission check runs, and
 * how keys, actions and menu hints are handled. Most windows come from TfmBasic::Create, which
 * completes them after construction. Qt destroys an object released with deleteLater when its
 * DeferredDelete event is delivered, so tests flush those events before asking whether a window is
 * gone. The main form is class-wide state, which the fixture sets and clears around its tests.
 */
#include "shell/base/fm_Basic.h"
#include "core/functions/un_functions.h"
#include "shell/base/fm_BasicEdit.h"
#include "shell/base/fm_ControlBar.h"
#include "shell/dialogs/fm_DebugInfo.h"
#include "shell/base/un_SecureAction.h"

#include "testing/ui/ForeignControl.h"
#include "testing/ui/ModalResponder.h"
#include "testing/ui/UserPress.h"

#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>
#include <QtTest/QTest>
#include <gtest/gtest.h>

namespace {

// A business window: opened as a maximised child of the main window.
class TfmBusiness : public TfmBasic {
public:
    // Naming the main form as MDI parent is what separates this window from a plain TfmBasic,
    // which stays top-level even while a main form is set.
    QWidget* GetMDIParentForm() const override { return MainForm(); }
};

// Counts its permission checks, to see that construction runs the override.
class TfmCounting : public TfmBasic {
public:
    // A base constructor cannot reach an override in C++, so this count rises only if the check is
    // run after the object is fully built.
    void CheckViewPerm() override
    {
        TfmBasic::CheckViewPerm();
        ++Checks;
    }
    int Checks = 0;
};

// The main window's part that matters here: an MDI area.
class MainWindowFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        FMain = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(FMain.get());
        FArea = new QMdiArea(FMain.get());
        layout->addWidget(FArea);
        FMain->resize(800, 600);
        FMain->show();
        // Set once the area exists, because a business window looks for its place there when
        // shown.
        TfmBasic::SetMainForm(FMain.get());
    }
    void TearDown() override
    {
        // The static pointer is cleared before the widget is destroyed, so that no later window
        // can pick up a dangling main form.
        TfmBasic::SetMainForm(nullptr);
        FMain.reset();
    }
    // Delivers pending deleteLater deletions without running an event loop.
    static void FlushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
    std::unique_ptr<QWidget> FMain;
    QMdiArea* FArea = nullptr;
};

TEST_F(MainWindowFixture, BusinessWindowOpensMaximisedInTheMainWindowAndFreesItselfOnClose)
{
    // QPointer turns null when its object is destroyed, which lets the test observe a window that
    // frees itself.
    QPointer<TfmBusiness> f = TfmBasic::Create<TfmBusiness>();
    f->setWindowTitle(QStringLiteral("Things"));
    f->Show();
    ASSERT_EQ(FArea->subWindowList().size(), 1);
    QMdiSubWindow* sub = FArea->subWindowList().first();
    EXPECT_EQ(sub->widget(), f.data());
    EXPECT_TRUE(sub->isMaximized());
    EXPECT_EQ(sub->windowTitle(), QStringLiteral("Things"));
    EXPECT_EQ(fn::MDIChildren(FMain.get()), QList<QWidget*>{f.data()});
    // Opening a window must leave painting of the main window switched on.
    EXPECT_TRUE(FMain->updatesEnabled());

    // Closing the sub-window takes the form with it; both are gone once the deletions are flushed.
    sub->close();
    FlushDeletes();
    EXPECT_TRUE(f.isNull());
    EXPECT_TRUE(FArea->subWindowList().isEmpty());
}

TEST_F(MainWindowFixture, PlainWindowStaysPlainWhenTheMainWindowExists)
{
    QPointer<TfmBasic> f = TfmBasic::Create<TfmBasic>();
    f->Show();
    EXPECT_TRUE(f->isWindow());
    EXPECT_TRUE(f->isVisible());
    EXPECT_TRUE(FArea->subWindowList().isEmpty());
    // A modeless window frees itself when closed.
    f->close();
    FlushDeletes();
    EXPECT_TRUE(f.isNull());
}

TEST_F(MainWindowFixture, GetMDIFormOfClassFindsTheOpenWindowOrMakesOne)
{
    // Finds an open window of the class, or makes and shows one when there is none. The second
    // call returns the same pointer and leaves the count of sub-windows at 1.
    auto* first = fn::GetMDIFormOfClass<TfmBusiness>(FMain.get(), true);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(FArea->subWindowList().size(), 1);
    // The same class again: the open window, not a second one.
    EXPECT_EQ(fn::GetMDIFormOfClass<TfmBusiness>(FMain.get(), true), first);
    EXPECT_EQ(FArea->subWindowList().size(), 1);
    QWidget* found = nullptr;
    // The lower-case name of the base class finds the TfmBusiness window, so the lookup ignores
    // case and is not tied to the descendant's own name. The window found comes back through the
    // last argument.
    EXPECT_TRUE(fn::DoesFormExist(FMain.get(), QStringLiteral("tfmbasic"), true, found));
    EXPECT_EQ(found, first);
    EXPECT_FALSE(fn::DoesFormExist(FMain.get(), QStringLiteral("TfmOther"), true));
    delete first;
}

TEST(FmBasic, EmbeddedFormFillsItsParentWithoutBorder)
{
    QWidget host;
    // The second argument is the host that the form embeds itself in. The host becomes the parent
    // and so also frees the form.
    auto* f = new TfmControlBar(nullptr, &host);
    // The form was made with new, not Create, so its construction is completed by hand; otherwise
    // that would wait for the first show.
    f->EnsureCreated();
    EXPECT_TRUE(f->GetAsChild());
    EXPECT_EQ(f->parentWidget(), &host);
    EXPECT_FALSE(f->isWindow());
    // The host started without a layout, so the form has supplied one and added itself to it.
    ASSERT_NE(host.layout(), nullptr);
    EXPECT_GE(host.layout()->indexOf(f), 0);
    host.resize(300, 200);
    host.show();
    QCoreApplication::processEvents();
    // Equal rectangles mean that the layout leaves no margin: the form covers the full 300 by 200.
    EXPECT_EQ(f->geometry(), host.rect());
}

TEST(FmBasic, ConstructionRunsThePermissionCheckOfTheDescendantOnce)
{
    std::unique_ptr<TfmCounting> f(TfmBasic::Create<TfmCounting>());
    EXPECT_EQ(f->Checks, 1);
    f->show();
    // Create has already run the check, so showing the window must not run it again.
    EXPECT_EQ(f->Checks, 1);
    // A window made without Create completes when it is first shown.
    std::unique_ptr<TfmCounting> g(new TfmCounting);
    EXPECT_EQ(g->Checks, 0);
    g->show();
    EXPECT_EQ(g->Checks, 1);
    // The window is registered in the list of forms even though it did not come from Create.
    EXPECT_TRUE(TfmBasic::Forms().contains(g.get()));
}

TEST(FmBasic, ClosingAModalFormHidesItAndKeepsItAlive)
{
    QPointer<TfmBasic> f = TfmBasic::Create<TfmBasic>();
    uitest::ModalResponder modal;
    // The handler is queued first because ShowModal blocks until the dialog ends. Closing without
    // giving a result counts as Cancel.
    modal.ExpectDialog<TfmBasic>([](TfmBasic& d) { d.close(); });
    EXPECT_EQ(f->ShowModal(), ui::ModalResult::mrCancel);
    // Had the close posted a deletion, this would carry it out, so a pointer that is still set
    // proves the form was kept for its caller.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(f.isNull());
    EXPECT_FALSE(f->isVisible());
    delete f.data();
}

TEST(FmBasic, CloseWithResultEndsAModalWindowAndClosesAnyOther)
{
    QPointer<TfmBasic> modalForm = TfmBasic::Create<TfmBasic>();
    uitest::ModalResponder modal;
    // In a modal window the call ends the modal loop with the given result and leaves the object
    // alive; in the plain window further down it closes and frees it.
    modal.ExpectDialog<TfmBasic>([](TfmBasic& d) { d.CloseWithResult(ui::ModalResult::mrOk); });
    EXPECT_EQ(modalForm->ShowModal(), ui::ModalResult::mrOk);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(modalForm.isNull()) << "the caller frees a modal window";
    EXPECT_FALSE(modalForm->isVisible());
    delete modalForm.data();

    QPointer<TfmBasic> plain = TfmBasic::Create<TfmBasic>();
    plain->show();
    plain->CloseWithResult(ui::ModalResult::mrCancel);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(plain.isNull()) << "a window that is not modal frees itself";
    // Does nothing when the window has freed itself, and prevents a leak when the expectation
    // above fails.
    delete plain.data();
}

TEST(FmBasic, AModalResultLeavesAWindowThatIsNotModalOpen)
{
    std::unique_ptr<TfmBasic> f(TfmBasic::Create<TfmBasic>());
    f->show();
    // Unlike CloseWithResult, setting the result just stores it when no modal loop is running.
    f->SetModalResult(ui::ModalResult::mrCancel);
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(f->result(), int(ui::ModalResult::mrCancel)) << "the result is kept";
}

TEST(FmBasic, CancelAndEscOfAnEditWindowThatIsNotModalLeaveItOpen)
{
    std::unique_ptr<TfmBasicEdit> f(TfmBasic::Create<TfmBasicEdit>());
    f->show();
    // Cancel and Esc set a modal result, which has no loop to end here, so the window stays. The
    // same keys do close an edit form that is shown modally.
    f->actCancel->Execute();
    EXPECT_TRUE(f->isVisible());
    QTest::keyClick(f.get(), Qt::Key_Escape);
    EXPECT_TRUE(f->isVisible());
}

// Opens the base's action factory to the test.
class TfmWithActions : public TfmBasic {
public:
    using TfmBasic::NewSecureAction;
};

TEST(FmBasic, NewSecureActionIsNamedCaptionedHintedGuardedAndHandled)
{
    // The actions get this object as parent, so it frees them at the end of the test.
    QObject list;
    int runs = 0;
    TSecureAction* full = TfmWithActions::NewSecureAction(&list, "actManage", "&Manage", "Manage the grouping", 99,
                                                          [&runs] { ++runs; });
    // This overload takes no security ID, which leaves the action at -1, and the empty hint stays
    // empty.
    TSecureAction* handled = TfmWithActions::NewSecureAction(&list, "actSave", "&Save", {}, [&runs] { runs += 10; });
    TSecureAction* bare = TfmWithActions::NewSecureAction(&list, "actBare", "Bare");
    EXPECT_EQ(full->parent(), &list);
    EXPECT_EQ(full->objectName(), QStringLiteral("actManage"));
    EXPECT_EQ(full->text(), QStringLiteral("&Manage"));
    EXPECT_EQ(full->GetHint(), QStringLiteral("Manage the grouping"));
    EXPECT_EQ(full->toolTip(), QStringLiteral("Manage the grouping"));
    EXPECT_EQ(full->GetSecurityID(), 99);
    EXPECT_EQ(handled->GetSecurityID(), -1) << "unguarded unless told";
    EXPECT_EQ(handled->GetHint(), QString());
    EXPECT_TRUE(full->Execute());
    EXPECT_TRUE(handled->Execute());
    // The handlers add 1 and 10, so 11 shows that both ran exactly once; a repeat or a miss would
    // give another sum.
    EXPECT_EQ(runs, 11);
    EXPECT_FALSE(bare->OnExecute) << "no handler given: none set";
    // Execute reports whether there was something to run, hence false without a handler.
    EXPECT_FALSE(bare->Execute());
}

TEST(FmBasic, DebugKeyShowsTheDebugIDEvenFromAFocusedEdit)
{
    std::unique_ptr<TfmBasic> f(TfmBasic::Create<TfmBasic>());
    // The edit is a child of the form, so the key typed into it has to reach the form's handling
    // instead of ending in the edit.
    auto* edit = new QLineEdit(f.get());
    f->show();
    const Qt::KeyboardModifiers keys = Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier;
    uitest::ModalResponder modal;
    // Never set: the designed tag, 0.
    modal.ExpectDialog<TfmDebugInfo>([](TfmDebugInfo& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Debug Information"));
        EXPECT_EQ(d.leDebugValue->text(), QStringLiteral("0"));
        uitest::Press(d, "OK");
    });
    // The dialog opens modally while the key is handled, so its answer was queued beforehand.
    uitest::TypeKey(*edit, Qt::Key_F12, keys);
    f->SetDebugID(42);
    modal.ExpectDialog<TfmDebugInfo>([](TfmDebugInfo& d) {
        EXPECT_EQ(d.leDebugValue->text(), QStringLiteral("42"));
        uitest::Press(d, "OK");
    });
    uitest::TypeKey(*f, Qt::Key_F12, keys);
    // Without all three modifiers nothing opens.
    uitest::TypeKey(*edit, Qt::Key_F12, Qt::ControlModifier | Qt::AltModifier);
    // Both expected dialogs have been used up. The last key press had none queued, since it lacks
    // Shift and must open nothing.
    EXPECT_TRUE(modal.Done());
}

TEST(FmBasic, EscLeavesAPlainWindowOpen)
{
    std::unique_ptr<TfmBasic> f(TfmBasic::Create<TfmBasic>());
    f->show();
    QTest::keyClick(f.get(), Qt::Key_Escape);
    EXPECT_TRUE(f->isVisible());
}

// A window that previews keys: it takes F9 and lets the others pass.
class TfmKeys : public TfmBasic {
public:
    // Read when the window is shown, so AsMdiChild must be set before Show.
    QWidget* GetMDIParentForm() const override { return AsMdiChild ? MainForm() : nullptr; }
    void FormKeyDown(QKeyEvent* Key) override
    {
        // A press of Alt alone is left out of the list, so Alt+S counts as a single entry.
        if (Key->key() != Qt::Key_Alt)
            Previewed << QKeySequence(Key->keyCombination()).toString();
        // Accepting the event keeps F9 from the focused control; other keys continue through the
        // base handler.
        if (Key->key() == Qt::Key_F9)
            Key->accept();
        else
            TfmBasic::FormKeyDown(Key);
    }
    bool AsMdiChild = false;
    QStringList Previewed;
};

// A web view's own controls are of a library built without type information
// (the sanitizer build reports a call of ours on one). The keys the user types
// into one reach the window's preview, once each, and its tool-bar letters; a
// key that library hands on among its own objects reaches neither again.
TEST_F(MainWindowFixture, KeysTypedIntoAnotherLibrarysControlArePreviewedOnceByTheWindowAndNoMore)
{
    // The two placements take different routes: as an MDI child the keys arrive at the main
    // window, otherwise at the form's own window.
    for (const bool mdi : {false, true}) {
        SCOPED_TRACE(mdi ? "child of the main window" : "window of its own");
        std::unique_ptr<TfmKeys> f(TfmBasic::Create<TfmKeys>());
        f->AsMdiChild = mdi;
        if (!f->layout())
            new QVBoxLayout(f.get());
        auto* bar = new QToolBar(f.get());
        f->layout()->addWidget(bar);
        int saves = 0;
        QObject::connect(bar->addAction(QStringLiteral("&Save")), &QAction::triggered, [&saves] { ++saves; });
        QWidget* control = uitest::NewForeignControl(f.get());
        f->Show();
        QWidget* top = f->window();
        // Guards the setup: the top-level window is the main window exactly when the form is an
        // MDI child.
        ASSERT_EQ(top == FMain.get(), mdi);
        QApplication::setActiveWindow(top);
        uitest::FocusForeignControl(control);

        // The keys go to the native window, not to the control, so they take the same route
        // through Qt as real typing and pass the preview on their way to the focus.
        QTest::keyClick(top->windowHandle(), Qt::Key_A);
        QTest::keyClick(top->windowHandle(), Qt::Key_F9);
        QTest::keyClick(top->windowHandle(), Qt::Key_S, Qt::AltModifier);
        EXPECT_EQ(f->Previewed, (QStringList{QStringLiteral("A"), QStringLiteral("F9"), QStringLiteral("Alt+S")}));
        EXPECT_EQ(uitest::ForeignControlKeys(control), QStringLiteral("a")) << "F9 is the window's, Alt+S the tool bar's";
        EXPECT_EQ(saves, 1);

        // These events are sent straight to the control, as its library would do among its own
        // objects. The preview stays at 3 entries and the save count at 1.
        for (const QKeyCombination key : {QKeyCombination(Qt::Key_F9), QKeyCombination(Qt::AltModifier, Qt::Key_S)}) {
            QKeyEvent handedOn(QEvent::KeyPress, key.key(), key.keyboardModifiers(),
                               key.key() == Qt::Key_S ? QStringLiteral("s") : QString());
            QCoreApplication::sendEvent(control, &handedOn);
        }
        EXPECT_EQ(f->Previewed.size(), 3);
        EXPECT_EQ(saves, 1);
        // The control had "a"; the handed-on S adds "s", while F9 carries no text and adds
        // nothing.
        EXPECT_EQ(uitest::ForeignControlKeys(control), QStringLiteral("as"));
    }
}

TEST(MenuItemHint, ShowsTheHintOfTheHighlightedEntryAndHidesItForAnEntryWithout)
{
    std::unique_ptr<TfmBasic> f(TfmBasic::Create<TfmBasic>());
    QMenu menu;
    QAction* withHint = menu.addAction(QStringLiteral("Open"));
    // The status tip of an action is the text that the hint shows.
    withHint->setStatusTip(QStringLiteral("Open a thing"));
    QAction* without = menu.addAction(QStringLiteral("Close"));
    f->SetupMainMenuHints(&menu);
    TMenuItemHint* hint = f->MenuItemHint();
    ASSERT_NE(hint, nullptr);

    // Emitting the signal stands in for moving through the menu. Highlighting just starts the
    // delay timer; nothing is shown yet.
    emit menu.hovered(withHint);
    EXPECT_TRUE(hint->FshowTimer->isActive());
    EXPECT_FALSE(hint->HintShown());
    // Calls the timer's handler directly, so the test does not have to wait for the delay.
    hint->ShowTime();
    EXPECT_TRUE(hint->HintShown());
    EXPECT_EQ(hint->ShownText(), QStringLiteral("Open a thing"));
    EXPECT_FALSE(hint->FshowTimer->isActive());   // one showing per highlight
    EXPECT_TRUE(hint->FhideTimer->isActive());

    // Moving to an entry without a hint hides the current one at once, stops the delay and forgets
    // the active item.
    emit menu.hovered(without);
    EXPECT_FALSE(hint->HintShown());
    EXPECT_FALSE(hint->FshowTimer->isActive());
    EXPECT_EQ(hint->ActiveMenuItem(), nullptr);
}

} // namespace
