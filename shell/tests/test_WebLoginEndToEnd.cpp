// The web-page log-in window against the log-in stand-in's own page over
// loopback: a refused password, the forgotten-password link, then a log-in
// that binds the session to the user.
#include "shell_users_fixture.h"
#include "shell/browser/fm_RecaptchaLogin.h"
#include "shell/startup/un_FirstAdministrator.h"
#include "shell/base/un_ShellOpen.h"
#include "core/session/un_Global.h"
#include "core/session/un_Orvo.h"
#include "services/un_LoginPages.h"
#include "services/un_LoginStandIn.h"
#include <QJsonDocument>
#include <QTest>
#include <QLabel>
#include <gtest/gtest.h>
#ifdef ORVO_HAVE_WEBENGINE
#include <QWebEnginePage>
#include <QWebEngineView>
#endif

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
        TShellOpen::OpenURLHook = [this](const QString& url) {
            Opened.push_back(url);
            return true;
        };
    }
    void TearDown() override
    {
        TShellOpen::OpenURLHook = nullptr;
        Service.reset();
        FinalizeGlobalUnit();
        ShellUsersDbTest::TearDown();
    }
    // Runs a script in the page and waits for it to finish.
    static bool RunInPage(QWebEnginePage* page, const QString& script)
    {
        bool done = false;
        page->runJavaScript(script, [&done](const QVariant&) { done = true; });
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
    int AdminID = -1;
    std::unique_ptr<TLoginStandIn> Service;
    std::vector<QString> Opened;
};

} // namespace

TEST_F(WebLoginEndToEnd, LogsInThroughTheStandInsPage)
{
    const QString pageURL = TLoginPages::LoginPageURL(*Service);
    TfmRecaptchaLogin login(nullptr, pageURL);
    ASSERT_EQ(login.RecaptchaURL(), pageURL);
    auto* view = qobject_cast<QWebEngineView*>(login.EdgeBrowser);
    ASSERT_NE(view, nullptr);
    login.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->title() == QStringLiteral("The ORVO login") && !view->page()->isLoading(); }, 60000))
        << "the log-in page did not load: " << view->title().toStdString();

    // A wrong password: the page reports it and the window stays.
    ASSERT_TRUE(RunInPage(view->page(), TypeAndClick(QStringLiteral("admin"), QStringLiteral("wrong"))));
    ASSERT_TRUE(QTest::qWaitFor([&] { return login.StatusText() == QStringLiteral("Login Failed"); }, 60000))
        << login.StatusText().toStdString();
    EXPECT_NE(ui::ModalResultOfCode(login.result()), ui::ModalResult::mrOk);
    EXPECT_FALSE(OrvoGlobals().DBOrvo().IsLoggedIn());

    // The forgotten-password link never opens inside the window.
    ASSERT_TRUE(RunInPage(view->page(), QStringLiteral("document.getElementById('forgot').click();")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !Opened.empty(); }, 30000));
    EXPECT_EQ(Opened[0], Service->BaseURL() + QStringLiteral("/forgot/#forgotPassword"));
    EXPECT_EQ(view->url().toString(), pageURL);

    // The right password logs the user in.
    ASSERT_TRUE(RunInPage(view->page(), TypeAndClick(QStringLiteral("admin"), QStringLiteral("right horse"))));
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

#else

TEST(WebLoginEndToEnd, WithoutTheBrowserTheWindowShowsItsNotice)
{
    TfmRecaptchaLogin login(nullptr, QStringLiteral("http://127.0.0.1:1/login/page"));
    EXPECT_EQ(login.EdgeBrowser, nullptr);
    EXPECT_FALSE(login.pnlEdgeWarning->isHidden());
    EXPECT_EQ(login.pnlEdgeWarning->text(), QStringLiteral("Edge Chromium WebView2 must be installed to view this."));
}

#endif
