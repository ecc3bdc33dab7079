/*
 * Checks actions whose state joins the window's own setting with what a permission check allows,
 * and the global list that registers them. The fixture replaces the list's check with one that
 * looks into held; a test fills held and calls ApplyPermissions, which carries the answer to the
 * registered actions. Running, the Shift navigator, debug hints and errors are tried on single
 * actions. The list and the hint and navigator settings are shared by the whole process, so they
 * are reset after each test, and the test that frees the list has to create a new one.
 */
#include "shell/base/un_SecureAction.h"

#include "platform/rtl/Exception.h"

#include "testing/ScopedHook.h"
#include "testing/ui/ModalResponder.h"
#include <QToolButton>
#include <gtest/gtest.h>

#include <memory>
#include <set>

namespace {

// Installs a permission set of the given IDs on the global list for one test.
class SecureActionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        list = TSecureAction::GetSecureActionList();
        ASSERT_NE(list, nullptr);
        SavedCheck = list->GetPermissionCheck();
        // The lambda reads held when it is called, so a test can change the set without installing
        // the check again. Actions notice the change only at the next ApplyPermissions.
        list->SetPermissionCheck([this](int id) { return held.count(0) || held.count(id); });
    }
    void TearDown() override
    {
        // The list outlives the fixture, and the installed lambda holds this, so it would point to
        // a destroyed object if it stayed.
        list->SetPermissionCheck(SavedCheck);
        TSecureAction::SetShowDebugHints(false);
        TSecureAction::SetDebugHintBuilder(nullptr);
        TSecureAction::SetRightNavigator(nullptr);
    }
    TSecureActionList* list = nullptr;
    TSecureActionList::TPermissionCheck SavedCheck;
    std::set<int> held;
};

TEST_F(SecureActionTest, AllowedStateFollowsPermissionCheck)
{
    struct Case {
        int securityId;
        std::set<int> held;
        bool enabled;
    } cases[] = {
        {-1, {}, true},      // unguarded
        {0, {}, true},       // below 1 always passes
        {-5, {}, true},      // stored as -1
        {42, {}, false},
        {42, {7}, false},
        {42, {42}, true},
        {42, {0}, true},     // 0 in the set grants everything
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.securityId);
        held = c.held;
        // Made anew in each round, so no state is carried over from the case before.
        TSecureAction a;
        a.SetSecurityID(c.securityId);
        list->ApplyPermissions();
        EXPECT_EQ(a.GetAllowEnabled(), c.enabled);
        EXPECT_EQ(a.isEnabled(), c.enabled);
        // A refused action is disabled, not hidden.
        EXPECT_TRUE(a.GetAllowVisible());
        EXPECT_TRUE(a.isVisible());
    }
}

TEST_F(SecureActionTest, SecurityIdBelowMinusOneIsStoredAsMinusOne)
{
    TSecureAction a;
    EXPECT_EQ(a.GetSecurityID(), -1);
    a.SetSecurityID(-5);
    EXPECT_EQ(a.GetSecurityID(), -1);
    a.SetSecurityID(0);
    EXPECT_EQ(a.GetSecurityID(), 0);
}

TEST_F(SecureActionTest, WithoutPermissionCheckOnlyLowIdsPass)
{
    // Without a check the list refuses each ID from 1 up, while lower ones pass without asking.
    list->SetPermissionCheck(nullptr);
    EXPECT_TRUE(list->HasPermission(0));
    EXPECT_TRUE(list->HasPermission(-1));
    EXPECT_FALSE(list->HasPermission(1));
}

TEST_F(SecureActionTest, OwnAndAllowedStatesCombine)
{
    TSecureAction a;
    a.SetSecurityID(10);
    held = {10};
    a.SetEnabled(false);
    list->ApplyPermissions();
    EXPECT_FALSE(a.isEnabled()) << "the window's own disabling survives an allowing refresh";
    a.SetEnabled(true);
    EXPECT_TRUE(a.isEnabled());

    held.clear();
    list->ApplyPermissions();
    EXPECT_FALSE(a.isEnabled());
    a.SetEnabled(true);
    EXPECT_FALSE(a.isEnabled()) << "own Enabled cannot override a refusal";
    // GetEnabled returns the window's own wish, which stays true, while isEnabled is false because
    // ID 10 is no longer held.
    EXPECT_TRUE(a.GetEnabled());

    a.SetAllowVisible(false);
    EXPECT_FALSE(a.isVisible());
    // The allowance is given back first, so that the hidden state checked next comes from the
    // action's own setting alone.
    a.SetAllowVisible(true);
    a.SetVisibleAndEnabled(false);
    EXPECT_FALSE(a.isVisible());
    EXPECT_FALSE(a.GetVisibleAndEnabled());
}

TEST_F(SecureActionTest, ListRegistersAndFindsByGuid)
{
    // The list is global and may already hold other actions, so counts are compared with this
    // starting value.
    const int before = list->Count();
    auto a = std::make_unique<TSecureAction>(QStringLiteral("&Customers"), nullptr);
    TSecureAction b;
    EXPECT_EQ(list->Count(), before + 2);
    EXPECT_NE(a->GetGUID(), b.GetGUID());
    EXPECT_EQ(list->FindByGUID(a->GetGUID()), a.get());
    EXPECT_EQ(list->FindByGUID(b.GetGUIDStr()), &b);

    const QString persisted = QStringLiteral("{0c5d3a43-8f1e-4d3b-9a57-2f0d5e2c7a11}");
    b.SetGUIDStr(persisted);
    EXPECT_EQ(b.GetGUIDStr(), persisted);
    EXPECT_EQ(list->FindByGUID(persisted), &b);
    // A text that is not a GUID throws and leaves the old value in place, whereas FindByGUID just
    // returns null for one.
    EXPECT_THROW(b.SetGUIDStr(QStringLiteral("not a guid")), rtl::EConvertError);
    EXPECT_EQ(b.GetGUIDStr(), persisted);

    // Copied now because the action is destroyed on the next line.
    const QUuid gone = a->GetGUID();
    a.reset();
    EXPECT_EQ(list->Count(), before + 1);
    EXPECT_EQ(list->FindByGUID(gone), nullptr);
    EXPECT_EQ(list->FindByGUID(QStringLiteral("garbage")), nullptr);
}

TEST_F(SecureActionTest, ExecuteRunsHandlerAndNavigatorTakesGuardedActionWithShift)
{
    TSecureAction noHandler;
    EXPECT_TRUE(noHandler.isEnabled()) << "no automatic disabling without handler";
    EXPECT_FALSE(noHandler.Execute());

    TSecureAction a;
    // ID 5 is not in held, but setting an ID does not ask the check. With no ApplyPermissions here
    // the action stays enabled and can run.
    a.SetSecurityID(5);
    int runs = 0;
    int navigated = 0;
    a.OnExecute = [&](TSecureAction&) { ++runs; };
    a.trigger();
    EXPECT_EQ(runs, 1);

    bool shift = false;
    // The hook lets the test answer for the keyboard: changing shift below is enough to press or
    // release the key.
    orvotest::ScopedHook shiftKey(TSecureAction::ShiftKeyDown, [&] { return shift; });
    TSecureAction::SetRightNavigator([&](TSecureAction& act) {
        EXPECT_EQ(&act, &a);
        ++navigated;
        // True tells Execute that the navigator took the action, so the handler is skipped and
        // Execute returns false.
        return true;
    });
    TSecureAction::SetDebugHintBuilder([](TSecureAction& act) { return QStringLiteral("ID %1").arg(act.GetSecurityID()); });
    a.SetHint(QStringLiteral("Opens the customers"));
    TSecureAction::SetShowDebugHints(true);
    EXPECT_EQ(a.toolTip(), QStringLiteral("ID 5"));
    EXPECT_EQ(a.GetHint(), QStringLiteral("Opens the customers"));

    EXPECT_TRUE(a.Execute()) << "without Shift the action runs";
    EXPECT_EQ(runs, 2);
    shift = true;
    EXPECT_FALSE(a.Execute());
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(navigated, 1);

    TSecureAction::SetShowDebugHints(false);
    EXPECT_EQ(a.toolTip(), QStringLiteral("Opens the customers"));
    EXPECT_TRUE(a.GetDebugHint().isEmpty());
    // Shift still counts as pressed here; only the debug hints were switched off.
    EXPECT_TRUE(a.Execute()) << "outside the test mode Shift changes nothing";
}

TEST_F(SecureActionTest, ATriggeredActionsErrorIsTheUsersMessageWhileExecuteRaisesItToItsCaller)
{
    TSecureAction a(QStringLiteral("Print"), nullptr);
    a.OnExecute = [](TSecureAction&) { throw rtl::Exception(QStringLiteral("printer jammed")); };
    {
        // Has to exist before trigger, because the error comes up as a modal message that needs an
        // answer.
        uitest::ModalResponder modal;
        modal.ExpectMessage(QStringLiteral("printer jammed"), ui::ModalResult::mrOk);
        a.trigger();
        ASSERT_EQ(modal.Asked().size(), 1u);
        EXPECT_EQ(modal.Asked()[0].Type, ui::MsgDlgType::mtError);
    }
    // A command that runs another one's handler sees its error.
    EXPECT_THROW(a.Execute(), rtl::Exception);
}

TEST_F(SecureActionTest, ActionOutlivingTheListLeavesItAlone)
{
    auto late = std::make_unique<TSecureAction>();
    FinalizeSecureActions();
    EXPECT_EQ(TSecureAction::GetSecureActionList(), nullptr);
    late.reset(); // must not touch the freed list
    // Destroyed when the new list already exists, so its destructor must cope with a list that
    // does not contain it.
    TSecureAction orphan; // created without a list: not registered
    InitializeSecureActions();
    // The old pointer is dangling by now, and TearDown uses this member to put the saved check on
    // the new list.
    list = TSecureAction::GetSecureActionList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->IndexOf(&orphan), -1);
}

} // namespace

TEST(SecureActionCaption, AToolButtonShowsACaptionOfAnEllipsisAloneAndFollowsALaterCaption)
{
    TSecureAction pick(QStringLiteral("..."), nullptr);
    QToolButton button;
    button.setDefaultAction(&pick);
    // Qt by default derives the button's text from the caption without the mnemonic mark and the
    // closing ellipsis, which would leave "..." empty. The action must therefore keep such a
    // caption whole and go back to the short form once there are words, as in "&Pick...".
    EXPECT_EQ(button.text(), QStringLiteral("..."));
    pick.setText(QStringLiteral("&Pick..."));
    EXPECT_EQ(button.text(), QStringLiteral("Pick")) << "a caption with words shows them";
    pick.setText(QStringLiteral("..."));
    EXPECT_EQ(button.text(), QStringLiteral("..."));
}
