// The embedded browser frame and the stand-alone browser window.
#include "shell/browser/fm_OrvoWebBrowser.h"
#include "core/functions/un_functions.h"
#include "shell/browser/fr_WebBrowser.h"
#include "shell/browser/un_WebEngine.h"
#include "shell/base/un_CustomEditPopupMenu.h"
#include "shell/base/un_SecureAction.h"
#include "shell/base/un_ShellOpen.h"
#include "testing/ScopedHook.h"
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>
#include <set>

namespace {

// Fixture for the tests of the frame and the window. It puts its own lambdas in place of
// process-wide hooks: the permission check, the step that applies permissions to an action, and
// the opening of addresses. The lambdas read Held and write Opened, which are declared ahead of
// the hook objects and so are destroyed after them.
class WebBrowserFrameTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The action list is shared by the whole process. The previous check has to come back in
        // TearDown, because the lambda set here captures this test object and would dangle once
        // the test is gone.
        SavedCheck = TSecureAction::GetSecureActionList()->GetPermissionCheck();
        TSecureAction::GetSecureActionList()->SetPermissionCheck([this](int id) { return Held.count(id) > 0; });
    }
    void TearDown() override { TSecureAction::GetSecureActionList()->SetPermissionCheck(SavedCheck); }
    // The page's title once it has loaded ("" without the engine).
    static QString LoadedTitle(TfrWebBrowser& frame, const QString& expected)
    {
        // Without a view there is no title to wait for, so the helper returns at once instead of
        // using up the 30 seconds.
        IOrvoWebView* view = frame.WebView();
        if (!view)
            return {};
        // The event loop runs while waiting, which lets the page load. After a timeout the result
        // is an empty string, so the caller's comparison with a real title fails.
        return QTest::qWaitFor([&] { return view->Title() == expected; }, 30000) ? view->Title() : QString();
    }
    // Both permission lambdas look into this set when they are called. A test that changes it
    // switches both of them together, but has to do so before it creates the frame.
    std::set<int> Held{289, 491};
    TSecureActionList::TPermissionCheck SavedCheck;
    std::vector<QString> Opened;
    // An action with the security id -1 needs no permission; any other id must be in Held. With
    // Held = {491}, an action with id 289 gets SetAllowEnabled(false). Objects that are no
    // TSecureAction return false.
    orvotest::ScopedHook<decltype(fn::ViewPermHooks.ApplyToAction)> FApply{fn::ViewPermHooks.ApplyToAction, [this](QObject& o) {
        auto* a = qobject_cast<TSecureAction*>(&o);
        if (a)
            a->SetAllowEnabled(a->GetSecurityID() == -1 || Held.count(a->GetSecurityID()) > 0);
        return a != nullptr;
    }};
    // Records the address instead of starting a program, so the tests can count and compare what
    // would have been opened.
    orvotest::ScopedHook<decltype(TShellOpen::OpenURLHook)> FOpen{TShellOpen::OpenURLHook, [this](const QString& url) {
        Opened.push_back(url);
        return true;
    }};
    // Some tests report the runtime missing.
    orvotest::ScopedHook<decltype(TfrWebBrowser::BrowserRuntimeCheck)> FKeptRuntimeCheck{TfrWebBrowser::BrowserRuntimeCheck};
};

// Known at compile time and used as the expected value in many checks, so the same tests run in
// builds with and without the engine.
constexpr bool HaveEngine =
#ifdef ORVO_HAVE_WEBENGINE
    true;
#else
    false;
#endif

} // namespace

// The address is remembered whether or not a page can be shown: Navigate returns false without the
// engine, yet LastUrl and the open action work the same in both builds.
TEST_F(WebBrowserFrameTest, NavigationRemembersTheAddressForCopyAndOpen)
{
    QWidget host;
    auto* frame = TfrBasic::Create<TfrWebBrowser>(&host);
    host.show();
    // A data: address needs no network, and its title gives LoadedTitle something to wait for.
    const QString url = QStringLiteral("data:text/html,<title>Tariffs</title>");
    EXPECT_EQ(frame->Navigate(url), HaveEngine);
    EXPECT_EQ(frame->LastUrl(), url);
    if (HaveEngine) {
        EXPECT_EQ(LoadedTitle(*frame, QStringLiteral("Tariffs")), QStringLiteral("Tariffs"));
    }

    // Brings the enabled state of the action in line with the remembered address; the tests call
    // it after each change of address, before they look at isEnabled.
    frame->UpdateOpenInBrowser();
    EXPECT_TRUE(frame->secaOpenInBrowser->isEnabled());
    EXPECT_TRUE(TfrBasic::ExecuteAction(frame->secaOpenInBrowser));
    // Has to stop the test on failure, since the next line indexes the first element.
    ASSERT_EQ(Opened.size(), 1u);
    EXPECT_EQ(Opened[0], url);

    // A shown text is no address: opening is refused, copying gives "HTML".
    EXPECT_EQ(frame->NavigateToString(QStringLiteral("<html><head><title>Bill</title></head></html>")), HaveEngine);
    if (HaveEngine) {
        EXPECT_EQ(LoadedTitle(*frame, QStringLiteral("Bill")), QStringLiteral("Bill"));
    }
    EXPECT_EQ(frame->LastUrl(), QStringLiteral("HTML"));
    frame->UpdateOpenInBrowser();
    EXPECT_FALSE(frame->secaOpenInBrowser->isEnabled());
    EXPECT_FALSE(TfrBasic::ExecuteAction(frame->secaOpenInBrowser));
    // Still the one address from before: the refused action must not have reached the hook.
    EXPECT_EQ(Opened.size(), 1u);
    // Emptied first, so that the text found below can only come from the double-click.
    QApplication::clipboard()->clear();
    QTest::mouseDClick(frame, Qt::LeftButton);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("HTML"));
}

// A frame without a parent starts with no address at all, which must refuse opening just as the
// text marker does.
TEST_F(WebBrowserFrameTest, OpenIsRefusedForEmptyAndHtmlInAnyCase)
{
    TfrWebBrowser frame;
    frame.UpdateOpenInBrowser();
    EXPECT_FALSE(frame.secaOpenInBrowser->isEnabled());
    frame.Navigate(QStringLiteral("html"));   // "html" is the text marker in any letter case
    frame.UpdateOpenInBrowser();
    EXPECT_FALSE(frame.secaOpenInBrowser->isEnabled());
}

TEST_F(WebBrowserFrameTest, PopupMenuFollowsThePermissions)
{
    struct Case {
        // The permissions held, followed by what is expected: whether the menu is attached at all,
        // and which of its two items show. One permission is enough for the menu; 289 shows the
        // copy item and 491 the open item.
        std::set<int> held;
        bool menu, copyVisible, openVisible;
    } const cases[] = {
        {{}, false, false, false},
        {{289}, true, true, false},
        {{491}, true, false, true},
        {{289, 491}, true, true, true},
    };
    for (const Case& c : cases) {
        // Two rows hold one permission each, so the size alone would not tell them apart; the
        // first id does. The empty set is tested before begin() is dereferenced.
        SCOPED_TRACE(::testing::Message() << "held " << c.held.size() << " first " << (c.held.empty() ? 0 : *c.held.begin()));
        // Set before the frame is created, because the menu is attached to frame and parent when
        // the frame gets its parent.
        Held = c.held;
        QWidget host;
        auto* frame = TfrBasic::Create<TfrWebBrowser>(&host);
        EXPECT_EQ(GetPopupMenu(frame) == frame->pumCopyUrl, c.menu);
        EXPECT_EQ(GetPopupMenu(&host) == frame->pumCopyUrl, c.menu);
        // The comparisons above would also be false if some other menu were attached. Without
        // permissions there must be none.
        if (!c.menu) {
            EXPECT_EQ(GetPopupMenu(frame), nullptr);
            EXPECT_EQ(GetPopupMenu(&host), nullptr);
        }
        EXPECT_EQ(frame->secaCopyUrl->isVisible(), c.copyVisible);
        EXPECT_EQ(frame->secaOpenInBrowser->isVisible(), c.openVisible);
    }
}

// A menu the parent already has is left alone, and the frame then gets none either. The check
// belongs to the change of parent, not to the construction of the frame.
TEST_F(WebBrowserFrameTest, ParentsOwnMenuIsKeptAndReparentingChecksAgain)
{
    QWidget host;
    QMenu own;
    SetPopupMenu(&host, &own);
    auto* frame = TfrBasic::Create<TfrWebBrowser>(&host);
    EXPECT_EQ(GetPopupMenu(&host), &own);
    EXPECT_EQ(GetPopupMenu(frame), nullptr);

    // A new parent runs the step again.
    QWidget other;
    // Ownership moves too: the frame is now deleted together with the new parent.
    frame->setParent(&other);
    EXPECT_EQ(GetPopupMenu(&other), frame->pumCopyUrl);
    EXPECT_EQ(GetPopupMenu(frame), frame->pumCopyUrl);
}

TEST_F(WebBrowserFrameTest, BrowserIsMadeOnDemandAndCloseBrowserLeavesThePage)
{
    TfrWebBrowser loose;
    loose.CloseBrowser();   // never created: nothing happens
    EXPECT_FALSE(loose.BrowserCreated());

    QWidget host;
    auto* frame = TfrBasic::Create<TfrWebBrowser>(&host);
    EXPECT_TRUE(frame->BrowserCreated());   // a parent makes it
    EXPECT_EQ(frame->BrowserVisible(), HaveEngine);
    if (HaveEngine) {
        host.show();
        frame->Navigate(QStringLiteral("data:text/html,<title>Contract</title>"));
        // Waits until the page is really there, so that the blank address below can only be the
        // result of CloseBrowser.
        ASSERT_EQ(LoadedTitle(*frame, QStringLiteral("Contract")), QStringLiteral("Contract"));
        ASSERT_NE(frame->WebView(), nullptr);
        EXPECT_EQ(frame->WebView()->Widget(), frame->WebBrowser());
        frame->CloseBrowser();
        // Closing replaces the page in the view but not the remembered address, so copying and
        // opening still refer to the last page.
        EXPECT_EQ(frame->WebView()->Url().toString(), QStringLiteral("about:blank"));
        EXPECT_EQ(frame->LastUrl(), QStringLiteral("data:text/html,<title>Contract</title>"));
    }
}

TEST_F(WebBrowserFrameTest, MissingRuntimeShowsTheNoticeAndTheLink)
{
    // Only a build with the engine needs the runtime to be faked as missing. This must happen
    // before Create, where the frame decides what to show.
    if (HaveEngine)
        TfrWebBrowser::BrowserRuntimeCheck = [] { return false; };
    QWidget host;
    auto* frame = TfrBasic::Create<TfrWebBrowser>(&host);
    host.show();
    // Created and visible are separate states: the creation step counts as done even though no
    // browser can be shown.
    EXPECT_TRUE(frame->BrowserCreated());
    EXPECT_FALSE(frame->BrowserVisible());
    EXPECT_TRUE(frame->lblEdgeWebViewWarning->isVisible());
    EXPECT_EQ(frame->lblEdgeWebViewWarning->text(), QStringLiteral("Microsoft\u00AE WebView2 Runtime must be installed to view this."));
    EXPECT_TRUE(frame->lblOpenInBrowser->isVisible());
    EXPECT_TRUE(frame->lblOpenInBrowser->text().contains(QStringLiteral(">Open In Browser<")));

    // The address is still remembered and opens in the system's browser.
    EXPECT_FALSE(frame->Navigate(QStringLiteral("http://127.0.0.1:9/usage")));
    // Emits the label's signal directly, which spares the test from finding the link's position
    // for a mouse click. The address arrives in Opened through the same hook as with the action.
    emit frame->lblOpenInBrowser->linkActivated(QStringLiteral("open"));
    ASSERT_EQ(Opened.size(), 1u);
    EXPECT_EQ(Opened[0], QStringLiteral("http://127.0.0.1:9/usage"));
    EXPECT_FALSE(frame->NavigateToString(QStringLiteral("<p>x</p>")));
}

TEST_F(WebBrowserFrameTest, MissingModuleShowsTheNoticeAndSaysWhy)
{
    QWidget host;
    TfrWebBrowser* frame = nullptr;
    {
        // The false module name is needed only while the frame is created and shown. The frame
        // keeps the outcome, so Navigate still returns false after this scope has ended.
        orvotest::ScopedHook gone(TOrvoWebEngine::ModuleName, QStringLiteral("orvo_webengine_gone"));
        frame = TfrBasic::Create<TfrWebBrowser>(&host);
        host.show();
    }
    EXPECT_EQ(frame->WebView(), nullptr);
    EXPECT_FALSE(frame->BrowserVisible());
    EXPECT_TRUE(frame->lblEdgeWebViewWarning->isVisible());
    EXPECT_TRUE(frame->lblOpenInBrowser->isVisible());
    EXPECT_TRUE(frame->lblBrowserProblem->isVisible());
    // Only the beginning is compared, because the folders listed after it depend on where the test
    // runs.
    EXPECT_TRUE(frame->lblBrowserProblem->text().startsWith(QStringLiteral("The module orvo_webengine_gone.so was not found (looked in ")))
        << frame->lblBrowserProblem->text().toStdString();
    EXPECT_FALSE(frame->Navigate(QStringLiteral("http://127.0.0.1:9/usage")));
    EXPECT_EQ(frame->LastUrl(), QStringLiteral("http://127.0.0.1:9/usage"));
}

// The problem text and the result must agree: it is empty exactly when the runtime is present.
TEST_F(WebBrowserFrameTest, RuntimeIsReportedAsTheBuildHasIt)
{
    EXPECT_EQ(TfrWebBrowser::BrowserRuntimePresent(), HaveEngine);
    QString problem;
    EXPECT_EQ(TOrvoWebEngine::RuntimePresent(&problem), HaveEngine);
    EXPECT_EQ(problem.isEmpty(), HaveEngine) << problem.toStdString();
}

TEST(WebEngineSandbox, IsSwitchedOffForRootOnly)
{
    // The variable belongs to the whole process and is put back at the end. Whether it was set is
    // kept separately, so that an empty value is restored as empty and not removed.
    const QByteArray saved = qgetenv("QTWEBENGINE_DISABLE_SANDBOX");
    const bool wasSet = qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX");
    qunsetenv("QTWEBENGINE_DISABLE_SANDBOX");
    // The argument is a user id: 1000, an ordinary user, leaves the variable unset, while 0, root,
    // sets it to "1".
    TOrvoWebEngine::PrepareSandbox(1000);
    EXPECT_FALSE(qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"));
    TOrvoWebEngine::PrepareSandbox(0);
    EXPECT_EQ(qgetenv("QTWEBENGINE_DISABLE_SANDBOX"), QByteArray("1"));
    if (wasSet)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", saved);
    else
        qunsetenv("QTWEBENGINE_DISABLE_SANDBOX");
}

TEST_F(WebBrowserFrameTest, WindowHoldsOneUnnamedFrameAndFreesItselfWhenClosed)
{
    // The guarded pointer turns null when the window is deleted, which is how the end of this test
    // can see the window free itself.
    QPointer<TfmOrvoWebBrowser> w = TfmBasic::Create<TfmOrvoWebBrowser>();
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Orvo Web Browser"));
    ASSERT_NE(w->FfrWebBrowser, nullptr);
    EXPECT_EQ(w->FfrWebBrowser->objectName(), QString());
    EXPECT_EQ(w->FfrWebBrowser->parentWidget(), w.data());
    // The frame may get its final size only once layout events have run, hence the wait.
    EXPECT_TRUE(QTest::qWaitFor([&] { return w->FfrWebBrowser->geometry() == w->rect(); }, 5000));

    // A second unnamed frame on the same window does not clash.
    auto* second = TfrWebBrowser::CreateWithoutName(w);
    EXPECT_EQ(second->objectName(), QString());
    EXPECT_EQ(w->findChildren<TfrWebBrowser*>().size(), 2);

    EXPECT_EQ(w->NavigateToString(QStringLiteral("<title>Job sheet</title>")), HaveEngine);
    EXPECT_EQ(w->FfrWebBrowser->LastUrl(), QStringLiteral("HTML"));
    EXPECT_EQ(w->Navigate(QStringLiteral("data:text/html,<title>Stock</title>")), HaveEngine);
    EXPECT_EQ(w->FfrWebBrowser->LastUrl(), QStringLiteral("data:text/html,<title>Stock</title>"));
    if (HaveEngine) {
        EXPECT_EQ(LoadedTitle(*w->FfrWebBrowser, QStringLiteral("Stock")), QStringLiteral("Stock"));
    }

    // The wait runs the event loop for up to 5 seconds, so a deletion that is put off until after
    // close() also counts.
    w->close();
    EXPECT_TRUE(QTest::qWaitFor([&] { return w.isNull(); }, 5000));
}

TEST_F(WebBrowserFrameTest, ShownBrowserTakesTheWholeFrameAndTheNoticesStandAtTheTopWithout)
{
    for (const bool runtime : {true, false}) {
        SCOPED_TRACE(runtime ? "browser" : "no browser");
        // A build without the engine cannot show a browser whatever the runtime check says.
        if (runtime && !HaveEngine)
            continue;
        // Captures the value and not the loop variable, and is set before Create, which asks for
        // it.
        TfrWebBrowser::BrowserRuntimeCheck = [runtime] { return runtime; };
        QWidget host;
        auto* frame = TfrBasic::Create<TfrWebBrowser>(&host);
        frame->resize(640, 480);
        host.resize(640, 480);
        host.show();
        ASSERT_EQ(frame->BrowserVisible(), runtime);
        if (runtime) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return frame->WebBrowser()->geometry() == frame->rect(); }, 5000))
                << frame->WebBrowser()->geometry().height() << " of " << frame->height();
        } else {
            // The notice and the link under it, at the top.
            EXPECT_EQ(frame->lblEdgeWebViewWarning->y(), 0);
            // The frame is 480 high when it keeps the size given above, so the link must end above
            // 240.
            EXPECT_LT(frame->lblOpenInBrowser->geometry().bottom(), frame->height() / 2);
        }
    }
}
