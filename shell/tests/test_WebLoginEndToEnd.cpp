// The web-page log-in window against the log-in stand-in's own page over
// loopback: a refused password, the forgotten-password link, then a log-in
// that binds the session to the user; and the window as the program opens it,
// closed with Esc and with its close button. The tests run as root, as the
// program does in the containers.
#include "shell_users_fixture.h"
#include "shell/browser/fm_RecaptchaLogin.h"
#include "shell/browser/un_WebView.h"
#include "shell/startup/un_FirstAdministrator.h"
#include "shell/base/un_ShellOpen.h"
#include "core/session/un_Global.h"
#include "core/session/un_Orvo.h"
#include "services/un_LoginPages.h"
#include "services/un_LoginStandIn.h"
#include "testing/ui/ModalResponder.h"
#include "testing/ScopedHook.h"
#include <QApplication>
#include <QJsonDocument>
#include <QLabel>
#include <QTest>
#include <QLabel>
#include <gtest/gtest.h>

#ifdef ORVO_HAVE_WEBENGINE

namespace {

class WebLoginEndToEnd : public ShellUsersDbTest {
protected:
    void SetUp() override
    {
        RegisterLoginStandInSchema();
        ShellUsersDbTest::SetUp();
        AdminID = CreateFirstAdministrator(Db(), QStringLiteral("admin"));
        Service = std::make_unique<TLoginStandIn>();
        TLoginPages::Install(*Service);
        Service->Start();
        Service->SetPassword(QStringLiteral("admin"), AdminID, QStringLiteral("right horse"));
    }
    void TearDown() override
    {
        Service.reset();
        FinalizeGlobalUnit();
        ShellUsersDbTest::TearDown();
    }
    // Runs a script in the page and waits for it to finish.
    static bool RunInPage(IOrvoWebView* view, const QString& script)
    {
        bool done = false;
        view->RunJavaScript(script, [&done](const QVariant&) { done = true; });
        return QTest::qWaitFor([&] { return done; }, 30000);
    }
    static QString TypeAndClick(const QString& name, const QString& password)
    {
        const auto js = [](const QString& s) { return QString::fromUtf8(QJsonDocument::fromVariant(QVariantList{s}).toJson(QJsonDocument::Compact)); };
        return QStringLiteral("document.getElementById('name').value = %1[0];"
                              "document.getElementById('password').value = %2[0];"
                              "document.getElementById('loginButton').click();")
            .arg(js(name), js(password));
    }
    // The stand-in's log-in page is up in the window.
    static bool PageShown(TfmRecaptchaLogin& login)
    {
        IOrvoWebView* view = login.WebView();
        return view && QTest::qWaitFor([&] { return view->Title() == QStringLiteral("The ORVO login") && !view->IsLoading(); }, 60000);
    }
    int AdminID = -1;
    std::unique_ptr<TLoginStandIn> Service;
    std::vector<QString> Opened;
    orvotest::ScopedHook<decltype(TShellOpen::OpenURLHook)> FOpen{TShellOpen::OpenURLHook, [this](const QString& url) {
        Opened.push_back(url);
        return true;
    }};
};

} // namespace

TEST_F(WebLoginEndToEnd, LogsInThroughTheStandInsPage)
{
    const QString pageURL = TLoginPages::LoginPageURL(*Service);
    TfmRecaptchaLogin login(nullptr, pageURL);
    ASSERT_EQ(login.RecaptchaURL(), pageURL);
    IOrvoWebView* view = login.WebView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(login.EdgeBrowser, view->Widget());
    login.show();
    ASSERT_TRUE(PageShown(login)) << "the log-in page did not load: " << view->Title().toStdString();

    // A wrong password: the page reports it and the window stays.
    ASSERT_TRUE(RunInPage(view, TypeAndClick(QStringLiteral("admin"), QStringLiteral("wrong"))));
    ASSERT_TRUE(QTest::qWaitFor([&] { return login.StatusText() == QStringLiteral("Login Failed"); }, 60000))
        << login.StatusText().toStdString();
    EXPECT_NE(ui::ModalResultOfCode(login.result()), ui::ModalResult::mrOk);
    EXPECT_FALSE(OrvoGlobals().DBOrvo().IsLoggedIn());

    // The forgotten-password link never opens inside the window.
    ASSERT_TRUE(RunInPage(view, QStringLiteral("document.getElementById('forgot').click();")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !Opened.empty(); }, 30000));
    EXPECT_EQ(Opened[0], Service->BaseURL() + QStringLiteral("/forgot/#forgotPassword"));
    EXPECT_EQ(view->Url().toString(), pageURL);

    // The right password logs the user in.
    ASSERT_TRUE(RunInPage(view, TypeAndClick(QStringLiteral("admin"), QStringLiteral("right horse"))));
    ASSERT_TRUE(QTest::qWaitFor([&] { return ui::ModalResultOfCode(login.result()) == ui::ModalResult::mrOk; }, 60000))
        << login.StatusText().toStdString();
    EXPECT_EQ(login.StatusText(), QStringLiteral("Opening Orvo..."));
    EXPECT_FALSE(login.BrowserVisible());
    EXPECT_FALSE(login.pnlLoading->isHidden());

    TOrvoGlobalVariables& g = OrvoGlobals();
    EXPECT_EQ(g.LoggedInUserName, QStringLiteral("admin"));
    EXPECT_EQ(g.LoggedInUserPassword, QStringLiteral("right horse"));
    EXPECT_EQ(g.LoginType, TLoginType::Orvo);
    EXPECT_EQ(g.LoginMethod, TLoginMethod::Recapcha);
    EXPECT_EQ(Count(QStringLiteral("select count(*) from dbo.Audit where EntityName = 'Logged on' and contactID = :id "
                                   "and Description = 'Login Type: Orvo/Recapcha'"),
                    {AdminID}),
              1);
}

TEST_F(WebLoginEndToEnd, OpensOnTheStandInsPageAndClosesWithEscOrTheCloseButton)
{
    // As the program on the embedded installation: the stand-in's page, not
    // the server profile's address.
    orvotest::ScopedHook page(TfmRecaptchaLogin::LoginPageURL, TLoginPages::LoginPageURL(*Service));
    InitializeRecaptchaLoginUnit();
    const auto shown = [this](TfmRecaptchaLogin& d) {
        EXPECT_EQ(d.RecaptchaURL(), TLoginPages::LoginPageURL(*Service));
        EXPECT_TRUE(PageShown(d)) << (d.WebView() ? d.WebView()->Title().toStdString() : "no browser");
        EXPECT_TRUE(d.pnlEdgeWarning->isHidden());
        EXPECT_TRUE(d.pnlBrowserProblem->isHidden()) << d.pnlBrowserProblem->text().toStdString();
        EXPECT_TRUE(d.BrowserVisible());
    };
    {
        uitest::ModalResponder modal;
        modal.ExpectDialog<TfmRecaptchaLogin>([&](TfmRecaptchaLogin& d) {
            shown(d);
            // Esc where the user is: in the page.
            QWidget* focus = QApplication::focusWidget();
            QTest::keyClick(focus && d.isAncestorOf(focus) ? focus : static_cast<QWidget*>(&d), Qt::Key_Escape);
            EXPECT_TRUE(QTest::qWaitFor([&] { return d.isHidden(); }, 30000));
        });
        EXPECT_EQ(TOrvoStartup::ShowRecaptchaLogin(), ui::ModalResult::mrCancel);
    }
    {
        uitest::ModalResponder modal;
        modal.ExpectDialog<TfmRecaptchaLogin>([&](TfmRecaptchaLogin& d) {
            shown(d);
            d.close();   // what the title bar's close button does
        });
        EXPECT_EQ(TOrvoStartup::ShowRecaptchaLogin(), ui::ModalResult::mrCancel);
    }
    FinalizeRecaptchaLoginUnit();
    EXPECT_FALSE(OrvoGlobals().DBOrvo().IsLoggedIn());
}

TEST_F(WebLoginEndToEnd, ABrowserThatStopsIsExplainedInTheWindow)
{
    TfmRecaptchaLogin login(nullptr, TLoginPages::LoginPageURL(*Service));
    login.show();
    ASSERT_TRUE(PageShown(login));
    login.WebView()->SetUrl(QUrl(QStringLiteral("chrome://crash")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !login.pnlBrowserProblem->isHidden(); }, 30000));
    EXPECT_TRUE(login.pnlBrowserProblem->text().startsWith(QStringLiteral("The browser's page process ")))
        << login.pnlBrowserProblem->text().toStdString();
    // The page comes back on the next load.
    login.WebView()->SetUrl(QUrl(login.RecaptchaURL()));
    ASSERT_TRUE(PageShown(login));
    EXPECT_TRUE(QTest::qWaitFor([&] { return login.pnlBrowserProblem->isHidden(); }, 30000));
}

// The page answers scripts still pending from its destructor, after the view
// itself is gone: nothing may be passed on then.
TEST_F(WebLoginEndToEnd, AScriptStillPendingWhenTheWindowGoesIsNotAnswered)
{
    auto login = std::make_unique<TfmRecaptchaLogin>(nullptr, TLoginPages::LoginPageURL(*Service));
    login->show();
    ASSERT_TRUE(PageShown(*login));
    bool answered = false;
    login->WebView()->RunJavaScript(QStringLiteral("1 + 1"), [&answered](const QVariant&) { answered = true; });
    login.reset();
    EXPECT_FALSE(answered);
}

#else

TEST(WebLoginEndToEnd, WithoutTheBrowserTheWindowShowsItsNotice)
{
    TfmRecaptchaLogin login(nullptr, QStringLiteral("http://127.0.0.1:1/login/page"));
    EXPECT_EQ(login.EdgeBrowser, nullptr);
    EXPECT_FALSE(login.pnlEdgeWarning->isHidden());
    EXPECT_EQ(login.pnlEdgeWarning->text(), QStringLiteral("Edge Chromium WebView2 must be installed to view this."));
}

#endif
