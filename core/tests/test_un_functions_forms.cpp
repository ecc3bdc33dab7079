// fn: permissions, tab sheets, controls, ID lists, menus and exceptions.
#include "core/functions/un_functions.h"
#include "core/domain/un_Exceptions.h"
#include "core/lists/un_IDStringList.h"
#include "core/controls/un_RadioGroup.h"
#include "testing/ScopedHook.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QWidget>
#include <gtest/gtest.h>

#include <set>

namespace {

// A stand-in for a guarded command: the permission hooks treat QActions
// whose "SecurityID" property is set as secure actions.
struct PermissionHooks {
    // The permission IDs the pretend user holds. 0 in the set acts as a wildcard that grants any
    // ID.
    std::set<int> Held;
    // Covers the global fn::ViewPermHooks for the life of this struct. Members are destroyed in
    // reverse order, so this one goes before Held, the set the installed lambda reads.
    orvotest::ScopedHook<TViewPermHooks> Saved{fn::ViewPermHooks};
    PermissionHooks()
    {
        // The lambda captures this, so the object must stay where it is while the hook is
        // installed; a copy would leave the hook reading the first object's Held.
        fn::ViewPermHooks.HasViewPermission = [this](int id) { return Held.count(id) || Held.count(0); };
        // The result tells the caller whether the object was recognised as guarded, not whether it
        // was enabled. An ID of -1 needs no permission; other IDs go through fn::HasViewPermission
        // and so back to the hook above.
        fn::ViewPermHooks.ApplyToAction = [](QObject& o) {
            auto* a = qobject_cast<QAction*>(&o);
            if (!a || !a->property("SecurityID").isValid())
                return false;
            const int id = a->property("SecurityID").toInt();
            a->setEnabled(id == -1 || fn::HasViewPermission(id));
            return true;
        };
    }
};

// The owner becomes the Qt parent, which deletes the action later and also places it in the object
// tree that the permission check walks.
QAction* Guarded(QObject* owner, int id)
{
    auto* a = new QAction(owner);
    a->setProperty("SecurityID", id);
    return a;
}

// A frame checks itself and is not entered.
class FakeFrame : public QWidget, public ICheckViewPerm {
public:
    using QWidget::QWidget;
    // Counts the calls, so that a test can show the frame was asked exactly once.
    void CheckViewPerm() override { ++Checks; }
    bool GetReadOnly() const override { return false; }
    void SetReadOnly(bool) override {}
    int Checks = 0;
};

TEST(FnPermissions, AllowedIDsAndTheProgrammersPermission)
{
    PermissionHooks hooks;
    hooks.Held = {100};
    // -1 and 0 pass although neither is in Held and 0 is not granted as a wildcard, so fn lets
    // them through without relying on the hook.
    struct Case {
        int ID;
        bool Allowed;
    } cases[] = {{-1, true}, {0, true}, {100, true}, {524, false}, {200, false}};
    for (const Case& c : cases)
        EXPECT_EQ(fn::HasViewPermission(c.ID), c.Allowed) << c.ID;
    EXPECT_FALSE(fn::UserIsOrvoProgrammer());
    // 524 is the ID that UserIsOrvoProgrammer depends on: adding it to the set is the only change
    // between the two answers.
    hooks.Held.insert(524);
    EXPECT_TRUE(fn::UserIsOrvoProgrammer());
    // Without an installed set no guarded ID passes.
    fn::ViewPermHooks.HasViewPermission = nullptr;
    EXPECT_FALSE(fn::HasViewPermission(100));
    EXPECT_TRUE(fn::HasViewPermission(0));
}

TEST(FnPermissions, CheckComponentViewPermsReachesNestedActionsButNotFrames)
{
    PermissionHooks hooks;
    hooks.Held = {100};
    QWidget form;
    QAction* direct = Guarded(&form, 100);
    auto* panel = new QWidget(&form);
    // A plain QObject between panel and action: a walk that followed only widgets would never
    // reach the action below it.
    auto* inner = new QObject(panel);
    QAction* deep = Guarded(inner, 200);
    QAction* free = Guarded(&form, -1);
    // Starts disabled, so finding it enabled afterwards proves that the check set it.
    free->setEnabled(false);
    auto* frame = new FakeFrame(panel);
    QAction* inFrame = Guarded(frame, 200);
    // ID 200 is not held, so this action would be disabled if the walk entered the frame. Staying
    // enabled shows that it stops there.
    inFrame->setEnabled(true);

    fn::CheckComponentViewPerms(&form);
    EXPECT_TRUE(direct->isEnabled());
    EXPECT_FALSE(deep->isEnabled());
    EXPECT_TRUE(free->isEnabled());
    EXPECT_EQ(frame->Checks, 1);
    EXPECT_TRUE(inFrame->isEnabled());   // the frame's own business
}

TEST(FnTabs, HidingTheActivePageMovesToTheNearestVisibleOne)
{
    struct Case {
        int Active;
        int Hide;
        int Expected;
    } cases[] = {
        {0, 0, 1},   // first of three: the next one
        {2, 2, 1},   // last: the one before
        {1, 1, 0},   // middle: the one before
        {0, 2, 0},   // not the active one: stays
    };
    for (const Case& c : cases) {
        QTabWidget tabs;
        // addTab hands the page to the tab widget, so the pages need no separate deletion.
        for (int i = 0; i < 3; ++i)
            tabs.addTab(new QWidget, QStringLiteral("T%1").arg(i));
        tabs.setCurrentIndex(c.Active);
        fn::SetTabSheetVisible(tabs.widget(c.Hide), false);
        EXPECT_FALSE(tabs.isTabVisible(c.Hide));
        EXPECT_EQ(tabs.currentIndex(), c.Expected) << c.Active << " " << c.Hide;
    }
}

TEST(FnTabs, HidingTheOnlyVisibleTabChangesNothingAndTabNumbersCountVisibleTabs)
{
    QTabWidget tabs;
    for (int i = 0; i < 3; ++i)
        tabs.addTab(new QWidget, QStringLiteral("T%1").arg(i));
    // Hiding page 0 moves the selection to page 1, and hiding page 1 then has to skip the hidden
    // page 0 and go on to page 2.
    fn::SetTabSheetVisible(&tabs, 0, false);
    fn::SetTabSheetVisible(&tabs, 1, false);
    EXPECT_EQ(tabs.currentIndex(), 2);
    // The request is ignored, because without any visible tab there would be no page left to make
    // current.
    fn::SetTabSheetVisible(&tabs, 2, false);
    EXPECT_TRUE(tabs.isTabVisible(2));
    EXPECT_EQ(tabs.currentIndex(), 2);

    fn::SetTabSheetVisible(&tabs, 1, true);
    // Pages 1 and 2 are visible now, so visible tab 0 is page 1 and visible tab 1 is page 2. There
    // is no third visible tab, hence -1.
    EXPECT_EQ(fn::PageControlPageIndexFromTabIndex(&tabs, 0), 1);
    EXPECT_EQ(fn::PageControlPageIndexFromTabIndex(&tabs, 1), 2);
    EXPECT_EQ(fn::PageControlPageIndexFromTabIndex(&tabs, 2), -1);
}

TEST(FnControls, EditsBecomeReadOnlyOtherControlsDisabled)
{
    QWidget form;
    auto* edit = new QLineEdit(&form);
    auto* memo = new QPlainTextEdit(&form);
    auto* button = new QPushButton(&form);
    auto* check = new QCheckBox(&form);
    // Taken before the edit is changed, because it is the colour that must return when the edit is
    // enabled again.
    const QColor editable = edit->palette().color(QPalette::Base);
    fn::EnableControls({edit, memo, button, check}, false);
    // Edit and memo stay enabled and only become read-only, so their text can still be selected
    // and copied. The button colour as background marks them as locked.
    EXPECT_TRUE(edit->isEnabled());
    EXPECT_TRUE(edit->isReadOnly());
    EXPECT_TRUE(memo->isReadOnly());
    EXPECT_FALSE(button->isEnabled());
    EXPECT_FALSE(check->isEnabled());
    EXPECT_EQ(edit->palette().color(QPalette::Base), QApplication::palette(edit).color(QPalette::Button));
    fn::EnableControl(edit, true);
    EXPECT_FALSE(edit->isReadOnly());
    EXPECT_EQ(edit->palette().color(QPalette::Base), editable);
}

TEST(FnIdLists, ComboAndRadioGroupIDs)
{
    TOrvoIDStringList ids;
    // IDs 10 to 14 belong to positions 0 to 4. Index and ID differ on purpose, so that mixing them
    // up makes the test fail.
    for (int i = 0; i < 5; ++i)
        ids.Add(QStringLiteral("Item %1").arg(i), 10 + i);
    QComboBox combo;
    ids.AssignTo(combo);
    // Filling the combo must not count as a choice: no ID is reported until an entry is selected.
    EXPECT_EQ(fn::IDFromComboBox(&combo, ids), -1);
    fn::SetComboBoxID(&combo, ids, 13);
    EXPECT_EQ(combo.currentIndex(), 3);
    EXPECT_EQ(fn::IDFromComboBox(&combo, ids), 13);
    // This call gets no list, so the ID must come from the combo's own items, which ids.AssignTo
    // filled.
    EXPECT_EQ(fn::ComboBoxGetIdFrom(&combo), 13);
    fn::SetComboBoxID(&combo, ids, 99);   // not in the list: nothing selected
    EXPECT_EQ(combo.currentIndex(), -1);
    fn::ComboBoxSelectById(&combo, 11);
    EXPECT_EQ(combo.currentIndex(), 1);
    EXPECT_EQ(fn::StringsGetIndexOfId(&combo, 99), -1);

    // A selection beyond the list gives -1.
    combo.addItem(QStringLiteral("extra"));
    // Index 5 exists in the combo but ids has only positions 0 to 4, so the lookup must check the
    // range before reading.
    combo.setCurrentIndex(5);
    EXPECT_EQ(fn::IDFromComboBox(&combo, ids), -1);
    EXPECT_EQ(fn::ComboBoxGetIdFrom(nullptr), -1);

    TRadioGroup group;
    group.Items().Add(QStringLiteral("a"));
    group.Items().Add(QStringLiteral("b"));
    // Called after the captions were added directly through Items() and before any button is
    // selected.
    group.ItemsChanged();
    TOrvoIDStringList two;
    two.Add(QStringLiteral("a"), 7);
    two.Add(QStringLiteral("b"), 8);
    fn::SetRadioGroupID(&group, two, 8);
    EXPECT_EQ(group.ItemIndex(), 1);
    EXPECT_EQ(fn::IDFromRadioGroup(&group, two), 8);
    // 8 is still selected here. An unknown ID must clear that choice, or the old ID would be read
    // back as if it were the new one.
    fn::SetRadioGroupID(&group, two, 5);
    EXPECT_EQ(fn::IDFromRadioGroup(&group, two), -1);
}

TEST(FnMenus, LevelOfAnEntry)
{
    QMenuBar bar;
    QMenu* file = bar.addMenu(QStringLiteral("File"));
    QAction* open = file->addAction(QStringLiteral("Open"));
    QMenu* recent = file->addMenu(QStringLiteral("Recent"));
    QAction* first = recent->addAction(QStringLiteral("First"));
    // The level counts the menus above an entry, and the bar itself adds nothing. A popup without
    // a bar starts at 0 in the same way.
    EXPECT_EQ(fn::MenuItemLevel(file->menuAction()), 0);
    EXPECT_EQ(fn::MenuItemLevel(open), 1);
    EXPECT_EQ(fn::MenuItemLevel(first), 2);
    QMenu popup;
    EXPECT_EQ(fn::MenuItemLevel(popup.addAction(QStringLiteral("Copy"))), 0);
}

TEST(FnExceptions, HierarchyOuterFirstOneLineEach)
{
    try {
        try {
            throw EOrvoException(QStringLiteral("inner text"));
        } catch (...) {
            // throw_with_nested stores the exception being handled, so it has to be called inside
            // the catch block for the inner one to be kept.
            std::throw_with_nested(rtl::EConvertError(QStringLiteral("outer text")));
        }
    } catch (const std::exception& e) {
        EXPECT_EQ(fn::GetExceptionHierarchy(e),
                  QStringLiteral("EConvertError: outer text\r\nEOrvoException: inner text\r\n"));
    }
    EXPECT_EQ(fn::GetExceptionHierarchy(EOrvoException(QStringLiteral("one"))), QStringLiteral("EOrvoException: one\r\n"));
}

TEST(FnExceptions, ReRaiseKeepsTheClassAndReplacesAGivenMessage)
{
    try {
        try {
            throw EOrvoException(QStringLiteral("first"));
        } catch (...) {
            // Works on the exception currently being handled and therefore belongs inside a catch
            // block. Catching EOrvoException outside shows that the class survived the new
            // message.
            fn::ReRaiseLastException(QStringLiteral("second"));
        }
    } catch (const EOrvoException& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("second"));
    }
    EXPECT_THROW(fn::RaiseExceptionIfMessage<EOrvoException>(QStringLiteral("x")), EOrvoException);
    // An empty message means nothing went wrong, so callers can pass a check's result straight in.
    EXPECT_NO_THROW(fn::RaiseExceptionIfMessage<EOrvoException>(QString()));
}

} // namespace
