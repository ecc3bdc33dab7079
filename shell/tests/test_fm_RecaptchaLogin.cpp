/*
 * Tests the login window that takes its result from messages sent by a web page. The fixture
 * replaces two global hooks, so that an accepted login and an address opened outside the window
 * are recorded in vectors. Most tests call WebMessageReceived or NavigationStarting directly, then
 * compare the recordings, the status text and the dialog result. The remaining tests cover which
 * page address wins, the window without its browser module, the check for the browser runtime, and
 * the order of the panels.
 */
#include "shell/browser/fm_RecaptchaLogin.h"
#include "shell/startup/fm_Prerequisites.h"
#include "shell/browser/fr_WebBrowser.h"
#include "shell/browser/un_WebEngine.h"
#include "shell/base/un_SecureAction.h"
#include "shell/base/un_ShellOpen.h"
#include "core/domain/un_Exceptions.h"
#include "core/session/un_DbSrv.h"
#include "testing/ui/ModalResponder.h"
#include "testing/ScopedHook.h"
#include <QBoxLayout>
#include <QCoreApplication>
#include <QPushButton>
#include <QStatusBar>
#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Before the application object: there is no graphics card. The sandbox and
// the shared OpenGL contexts are the program's own business (un_WebEngine):
// the tests run as root, as the program does in the containers.
[[maybe_unused]] const bool RecaptchaNoGpu = [] {
    // The engine reads these flags when it starts, so they are set during static initialisation,
    // ahead of main. A value already in the environment is overwritten.
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu");
    return true;
}();

// Given to the forms as their own page and to the messages as their source. The two must agree for
// a message to be taken.
const QString PageURL = QStringLiteral("http://127.0.0.1:1/login/page");

// One call of the LoginSucceeded hook. Password has no value when the message carried none, which
// is not the same as an empty password.
struct Accepted {
    int ContactID = 0;
    std::optional<QString> Password;
    TLoginType Type = TLoginType::Orvo;
};

class RecaptchaLoginTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // No page is loaded: the window's message handling is tested alone.
        Form = std::make_unique<TfmRecaptchaLogin>(nullptr, QStringLiteral("about:blank#none"));
    }
    void TearDown() override
    {
        // Destroys the window while the hooks and the vectors they write to still exist, whatever
        // the order of the members.
        Form.reset();
    }
    // The form from SetUp has another address, so the tests that send messages as PageURL need one
    // of these.
    std::unique_ptr<TfmRecaptchaLogin> MakeForm() { return std::make_unique<TfmRecaptchaLogin>(nullptr, PageURL); }

    std::vector<Accepted> Logins;
    std::vector<QString> Opened;
    // The lambdas write to the vectors declared above them. Members are destroyed in reverse
    // order, so the hooks are put back before the vectors go.
    orvotest::ScopedHook<decltype(TfmRecaptchaLogin::LoginSucceeded)> FLogin{
        TfmRecaptchaLogin::LoginSucceeded,
        [this](int id, const std::optional<QString>& pw, TLoginType t) { Logins.push_back({id, pw, t}); }};
    orvotest::ScopedHook<decltype(TShellOpen::OpenURLHook)> FOpen{TShellOpen::OpenURLHook, [this](const QString& url) {
        Opened.push_back(url);
        return true;
    }};
    std::unique_ptr<TfmRecaptchaLogin> Form;
};

} // namespace

TEST_F(RecaptchaLoginTest, AcceptsOnlyMessagesOfItsOwnPage)
{
    auto f = MakeForm();
    const QString ok = QStringLiteral(R"({"success":"OK","id":42,"useWindows":false})");
    // The text of the error is checked too, so EXPECT_THROW would not do. FAIL() returns from the
    // test, and a wrongly accepted message ends it here.
    try {
        f->WebMessageReceived(QStringLiteral("http://evil.example/login/page"), ok);
        FAIL() << "foreign source accepted";
    } catch (const EOrvoException& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Login Security error: Unexpected source"));
    }
    // A source that could not be read has its own error text, different from the one for a foreign
    // address.
    try {
        f->WebMessageReceived(std::nullopt, ok);
        FAIL() << "unreadable source accepted";
    } catch (const EOrvoException& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("TWebBrowser message Get_Source failed!"));
    }
    // The message itself was a good acceptance in both calls, so the empty list shows that the
    // source is checked before the hook is called.
    EXPECT_TRUE(Logins.empty());

    // The same address in other letter case is the page's own.
    f->WebMessageReceived(QStringLiteral("HTTP://127.0.0.1:1/LOGIN/PAGE"), ok);
    // Stops the test on a wrong count, because the lines below read Logins[0].
    ASSERT_EQ(Logins.size(), 1u);
    EXPECT_EQ(Logins[0].ContactID, 42);
    EXPECT_FALSE(Logins[0].Password.has_value());
    EXPECT_EQ(Logins[0].Type, TLoginType::Orvo);
    EXPECT_EQ(f->StatusText(), QStringLiteral("Opening Orvo..."));
    // The form is never shown, so isVisible() would be false for its panels in either state.
    // isHidden() tells the panel's own setting.
    EXPECT_FALSE(f->pnlLoading->isHidden());
    EXPECT_EQ(ui::ModalResultOfCode(f->result()), ui::ModalResult::mrOk);
}

// "true" is an acceptance just as "OK" is, "FAILED" and "false" share one status text, and
// "EXPIRED" has its own. Only the first case reaches the hook.
TEST_F(RecaptchaLoginTest, SuccessValuesDecideTheOutcome)
{
    struct Case {
        const char* message;
        // The expected number of hook calls, 0 or 1. It also decides whether the dialog result
        // must be mrOk.
        int logins;
        const char* status;
    } const cases[] = {
        {R"({"success":"true","id":7,"useWindows":true,"password":"pw"})", 1, "Opening Orvo..."},
        {R"({"success":"FAILED"})", 0, "Login Failed"},
        {R"({"success":"false"})", 0, "Login Failed"},
        {R"({"success":"EXPIRED"})", 0, "Your password expired."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // The vector belongs to the fixture, not to the loop. Without this the login of the first
        // case would be counted again in the second.
        Logins.clear();
        auto f = MakeForm();
        f->WebMessageReceived(PageURL, QString::fromUtf8(c.message));
        EXPECT_EQ(int(Logins.size()), c.logins);
        EXPECT_EQ(f->StatusText(), QString::fromUtf8(c.status));
        EXPECT_EQ(ui::ModalResultOfCode(f->result()) == ui::ModalResult::mrOk, c.logins == 1);
    }
    ASSERT_TRUE(true);
}

TEST_F(RecaptchaLoginTest, DomainLoginKeepsThePassword)
{
    auto f = MakeForm();
    // "Ok" in mixed case is accepted like "OK". With useWindows true the login type becomes
    // Domain, where false gave Orvo in the first test.
    f->WebMessageReceived(PageURL, QStringLiteral(R"({"success":"Ok","id":9,"useWindows":true,"password":"s3cret"})"));
    ASSERT_EQ(Logins.size(), 1u);
    EXPECT_EQ(Logins[0].Type, TLoginType::Domain);
    // value_or turns a missing password into an empty text, so the comparison fails in the normal
    // way instead of reading an optional without a value.
    EXPECT_EQ(Logins[0].Password.value_or(QString()), QStringLiteral("s3cret"));
}

TEST_F(RecaptchaLoginTest, UnknownStatusWarnsAndStays)
{
    auto f = MakeForm();
    uitest::ModalResponder modal;
    // Set up before the message is sent, because the box is modal and WebMessageReceived does not
    // return until it has been answered.
    modal.ExpectMessage(QStringLiteral("Unknown error! Login Status \"LOCKED\""), ui::ModalResult::mrOk);
    f->WebMessageReceived(PageURL, QStringLiteral(R"({"success":"LOCKED"})"));
    EXPECT_EQ(f->StatusText(), QStringLiteral("Unknown error! Login Status \"LOCKED\""));
    EXPECT_TRUE(Logins.empty());
}

// The cases are, in order: no id, an id given as text, a fractional id, no useWindows, and
// useWindows given as text. Conversion must fail before the hook runs, so a half-readable
// acceptance ends neither in a login nor in mrOk.
TEST_F(RecaptchaLoginTest, MistypedMembersOnAcceptanceLogNobodyIn)
{
    const char* bad[] = {
        R"({"success":"OK","useWindows":false})",
        R"({"success":"OK","id":"42","useWindows":false})",
        R"({"success":"OK","id":4.5,"useWindows":false})",
        R"({"success":"OK","id":42})",
        R"({"success":"OK","id":42,"useWindows":"no"})",
    };
    for (const char* m : bad) {
        SCOPED_TRACE(m);
        auto f = MakeForm();
        EXPECT_THROW(f->WebMessageReceived(PageURL, QString::fromUtf8(m)), rtl::EConvertError);
        EXPECT_NE(ui::ModalResultOfCode(f->result()), ui::ModalResult::mrOk);
    }
    EXPECT_TRUE(Logins.empty());
}

TEST_F(RecaptchaLoginTest, FailedSuccessStepsKeepTheWindowOpen)
{
    // Lies over the fixture's recording hook for the length of this test.
    orvotest::ScopedHook failing(TfmRecaptchaLogin::LoginSucceeded, [](int, const std::optional<QString>&, TLoginType) {
        throw rtl::Exception(QStringLiteral("database gone"));
    });
    auto f = MakeForm();
    EXPECT_THROW(f->WebMessageReceived(PageURL, QStringLiteral(R"({"success":"OK","id":1,"useWindows":false})")),
                 rtl::Exception);
    // The reverse of what an accepted login leaves: the loading panel is hidden and the result is
    // not mrOk, so the page can be used again.
    EXPECT_TRUE(f->pnlLoading->isHidden());
    EXPECT_NE(ui::ModalResultOfCode(f->result()), ui::ModalResult::mrOk);
}

TEST_F(RecaptchaLoginTest, ForgotPasswordOpensOutsideTheWindow)
{
    // False keeps the window from following the link; the address goes to OpenURLHook instead.
    EXPECT_FALSE(Form->NavigationStarting(QStringLiteral("http://127.0.0.1:1/login/forgot/#forgotPassword")));
    ASSERT_EQ(Opened.size(), 1u);
    EXPECT_EQ(Opened[0], QStringLiteral("http://127.0.0.1:1/login/forgot/#forgotPassword"));
    EXPECT_TRUE(Form->NavigationStarting(QStringLiteral("/#forgotPassword")));   // only after the first character
    EXPECT_TRUE(Form->NavigationStarting(PageURL));
    // Still one: the two navigations that were let through did not reach the hook as well.
    EXPECT_EQ(Opened.size(), 1u);
}

TEST_F(RecaptchaLoginTest, WindowSizeAndCaption)
{
    EXPECT_TRUE(Form->windowTitle().endsWith(QStringLiteral(" login")));
    EXPECT_EQ(Form->minimumSize(), QSize(471, 620));
    EXPECT_LE(Form->width(), 701);
    EXPECT_LE(Form->height(), 840);
    EXPECT_TRUE(Form->pnlVersion->text().startsWith(QStringLiteral("Version: ")));
    Form->resize(600, 700);
    EXPECT_EQ(Form->StatusText(), QString());
}

// Goes from the weakest source of the address to the strongest: the profile's RecaptchaLoginURL,
// then LoginPageURL, then the constructor's argument.
TEST_F(RecaptchaLoginTest, PageIsTheGivenOneThenTheProgramsThenTheProfiles)
{
    const QString profiles = GetDbSrv().RecaptchaLoginURL;
    EXPECT_EQ(TfmRecaptchaLogin(nullptr).RecaptchaURL(), profiles);
    // Stays set to the end of the test, so the last check shows the argument winning over it.
    orvotest::ScopedHook page(TfmRecaptchaLogin::LoginPageURL, QStringLiteral("http://127.0.0.1:2/login/page"));
    EXPECT_EQ(TfmRecaptchaLogin(nullptr).RecaptchaURL(), QStringLiteral("http://127.0.0.1:2/login/page"));
    EXPECT_EQ(TfmRecaptchaLogin(nullptr, PageURL).RecaptchaURL(), PageURL);
}

TEST_F(RecaptchaLoginTest, WithoutTheBrowserModuleTheWindowSaysWhyAndClosesWithEsc)
{
    TfmRecaptchaLogin* f = nullptr;
    {
        // The name is replaced only while the form is created. The missing module is therefore
        // noticed during creation, and the checks below read what the form kept.
        orvotest::ScopedHook gone(TOrvoWebEngine::ModuleName, QStringLiteral("orvo_webengine_gone"));
        f = TfmBasic::Create<TfmRecaptchaLogin>(nullptr, PageURL);
    }
    EXPECT_EQ(f->EdgeBrowser, nullptr);
    EXPECT_FALSE(f->pnlEdgeWarning->isHidden());
    EXPECT_FALSE(f->pnlBrowserProblem->isHidden());
    EXPECT_TRUE(f->pnlBrowserProblem->text().startsWith(QStringLiteral("The module orvo_webengine_gone.so was not found")))
        << f->pnlBrowserProblem->text().toStdString();
    uitest::ModalResponder modal;
    // ShowModal blocks, so the key press is prepared first and sent from inside the running
    // dialog.
    modal.ExpectDialog<TfmRecaptchaLogin>([](TfmRecaptchaLogin& d) { QTest::keyClick(&d, Qt::Key_Escape); });
    EXPECT_EQ(f->ShowModal(), ui::ModalResult::mrCancel);
    // ShowModal leaves the window alive after it closes, and the raw pointer is the test's to
    // delete.
    delete f;
}

TEST(BrowserRuntimeCheck, MissingRuntimeLetsTheUserGoOnOrStop)
{
#ifdef ORVO_HAVE_WEBENGINE
    EXPECT_EQ(CheckWebBrowserRuntime(), TEdgeInstResult::Installed);
    bool present = false;
    // Captures present by reference, so the answer can change while the dialog is open, as it does
    // when a user installs the runtime meanwhile.
    orvotest::ScopedHook noRuntime(TfrWebBrowser::BrowserRuntimeCheck, [&present] { return present; });
    const struct {
        const char* Button;
        bool InstalledMeanwhile;
        // Whether a second box with FailureText follows. Only btnOK with the runtime still absent
        // brings it, and the result is then Cancelled.
        bool FailureBox;
        TEdgeInstResult Result;
    } cases[] = {
        {"btnIgnore", false, false, TEdgeInstResult::Ignored},
        {"btnCancel", false, false, TEdgeInstResult::Cancelled},
        {"btnOK", false, true, TEdgeInstResult::Cancelled},   // still missing
        {"btnOK", true, false, TEdgeInstResult::Installed},
    };
    for (const auto& c : cases) {
        // A case may leave this true. The next call would then find the runtime and show no
        // dialog.
        present = false;
        uitest::ModalResponder modal;
        modal.ExpectDialog<TfmEdgeChromiumPrerequisites>([&](TfmEdgeChromiumPrerequisites& d) {
            EXPECT_EQ(d.windowTitle(), QStringLiteral("Install required Microsoft\u00AE WebView2 Runtime"));
            // Must be set before the click, since btnOK makes the check run again.
            present = c.InstalledMeanwhile;
            d.findChild<QPushButton*>(QLatin1String(c.Button))->click();
        });
        if (c.FailureBox)
            modal.ExpectMessage(TfmEdgeChromiumPrerequisites::FailureText, ui::ModalResult::mrOk);
        EXPECT_EQ(CheckWebBrowserRuntime(), c.Result) << c.Button << c.InstalledMeanwhile;
    }
#else
    // Built without the browser: the program goes on as with noedgeinstall.
    uitest::ModalResponder modal;
    EXPECT_EQ(CheckWebBrowserRuntime(), TEdgeInstResult::Ignored);
#endif
}

TEST_F(RecaptchaLoginTest, PanelsStandInTheirOrderAndTheAlternativeButtonRunsItsCommand)
{
    auto* root = qobject_cast<QBoxLayout*>(Form->layout());
    ASSERT_NE(root, nullptr);
    const struct {
        QWidget* Panel;
        const char* Name;
    } panels[] = {{Form->pnlEdgeWarning, "pnlEdgeWarning"},
                  {Form->pnlBrowserProblem, "pnlBrowserProblem"},
                  {Form->EdgeBrowser, "EdgeBrowser"},   // absent without the browser
                  {Form->pnlLoading, "pnlLoading"},
                  {Form->pnlAlternative, ""},
                  {Form->StatusBar, ""}};
    // Starts below the first layout index, so index 0 passes. indexOf also gives -1 for a widget
    // outside the layout, and that fails the comparison.
    int last = -1;
    for (const auto& p : panels) {
        if (!p.Panel)
            continue;
        SCOPED_TRACE(p.Name);
        EXPECT_EQ(p.Panel->objectName(), QLatin1String(p.Name));
        const int at = root->indexOf(p.Panel);
        EXPECT_GT(at, last);
        last = at;
    }
    EXPECT_EQ(Form->pnlLoading->text(), QStringLiteral("Loading...."));
    EXPECT_EQ(root->stretch(root->indexOf(Form->pnlLoading)), 1);
    EXPECT_TRUE(Form->pnlLoading->isHidden());
    EXPECT_TRUE(Form->pnlAlternative->isHidden());
    EXPECT_EQ(Form->pnlVersion->parentWidget(), Form->StatusBar);

    ASSERT_TRUE(Form->pnlAlternative->isAncestorOf(Form->btnAlternativeLogin));
    EXPECT_EQ(Form->btnAlternativeLogin->text(), QStringLiteral("Alternative Login"));
    EXPECT_EQ(Form->secaAlternativeLogin->objectName(), QStringLiteral("secaAlternativeLogin"));
    EXPECT_EQ(Form->secaAlternativeLogin->text(), QStringLiteral("Alternative Login"));
    int asked = 0;
    {
        // Replaces the password login for the click only. Its mrOk becomes the result of this
        // window too.
        orvotest::ScopedHook password(TfmRecaptchaLogin::ShowPasswordLogin, [&asked] {
            ++asked;
            return ui::ModalResult::mrOk;
        });
        Form->btnAlternativeLogin->click();
    }
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(ui::ModalResultOfCode(Form->result()), ui::ModalResult::mrOk);
}
