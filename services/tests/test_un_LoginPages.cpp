/*
 * Tests the log-in and forgotten-password pages that TLoginPages adds to a running TLoginStandIn,
 * using plain HTTP requests. The check address takes JSON and answers JSON with a verdict, while
 * the forgotten-password form answers a page whose text tells the outcome. Both work on the same
 * accounts, so a test can change a password through the form and confirm it through the check.
 */
#include "testing/FreshDatabase.h"
#include "services/un_LoginPages.h"
#include "services/un_LoginStandIn.h"
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>
#include <httplib.h>
#include <gtest/gtest.h>

namespace {

class LoginPagesTest : public OrvoDbTest {
protected:
    void SetUp() override
    {
        OrvoDbTest::SetUp();
        Service = std::make_unique<TLoginStandIn>();
        // Installed before Start, so the page addresses are in place when the service begins to
        // take requests.
        TLoginPages::Install(*Service);
        Service->Start();
        Service->SetPassword(QStringLiteral("Anna"), 1234, QStringLiteral("right horse"));
        Client = std::make_unique<httplib::Client>("127.0.0.1", Service->Port());
    }
    void TearDown() override
    {
        // Reverse order of SetUp: the client first, then the service it talks to, then the
        // database.
        Client.reset();
        Service.reset();
        OrvoDbTest::TearDown();
    }
    QJsonObject Check(const QString& name, const QString& password)
    {
        QJsonObject o{{QStringLiteral("name"), name}, {QStringLiteral("password"), password}};
        auto r = Client->Post("/login/page/check", QJsonDocument(o).toJson().toStdString(), "application/json");
        EXPECT_TRUE(r);
        // An ASSERT cannot be used in a function that returns a value. The empty object avoids
        // reading a missing response and makes the caller's own checks fail.
        if (!r) return {};
        // Refusals also come with 200; the verdict is in the "success" field, not in the status.
        EXPECT_EQ(r->status, 200);
        return QJsonDocument::fromJson(QByteArray::fromStdString(r->body)).object();
    }
    std::string Change(const char* name, const char* oldPw, const char* newPw, const char* confirm)
    {
        // Sent as ordinary form fields, the way a browser submits the page.
        httplib::Params p{{"name", name}, {"old", oldPw}, {"new", newPw}, {"confirm", confirm}};
        auto r = Client->Post("/login/forgot/", p);
        EXPECT_TRUE(r);
        return r ? r->body : std::string();
    }
    std::unique_ptr<TLoginStandIn> Service;
    std::unique_ptr<httplib::Client> Client;
};

} // namespace

TEST_F(LoginPagesTest, PageAddressesLiveBesideTheService)
{
    EXPECT_EQ(TLoginPages::LoginPageURL(*Service), Service->BaseURL() + QStringLiteral("/page"));
    EXPECT_EQ(TLoginPages::ForgotPasswordURL(*Service), Service->BaseURL() + QStringLiteral("/forgot"));
    auto page = Client->Get("/login/page");
    ASSERT_TRUE(page);
    EXPECT_EQ(page->status, 200);
    EXPECT_NE(page->body.find("window.orvoHost.postMessage"), std::string::npos);
    EXPECT_NE(page->body.find("/#forgotPassword"), std::string::npos);
    // Keeps browsers from storing the log-in page.
    EXPECT_EQ(page->get_header_value("Cache-Control"), "no-store");
    auto forgot = Client->Get("/login/forgot/");
    ASSERT_TRUE(forgot);
    EXPECT_EQ(forgot->status, 200);
}

TEST_F(LoginPagesTest, CheckAnswersAsTheServiceDecides)
{
    Service->SetPassword(QStringLiteral("Old"), 77, QStringLiteral("old pw"));
    Service->SetExpired(QStringLiteral("Old"), true);
    Service->SetPassword(QStringLiteral("Locked"), 78, QStringLiteral("locked pw"));
    // Status 3 here and status 2 in a later test both count as locked.
    Service->SetLoginStatus(QStringLiteral("Locked"), 3);
    struct Case {
        const char* name;
        const char* password;
        const char* success;
        // An id of 0 means that the reply must not contain the field at all.
        int id;
    } const cases[] = {
        {"Anna", "right horse", "OK", 1234},
        {"anna", "right horse", "OK", 1234},
        {"Anna", "wrong", "FAILED", 0},
        {"Nobody", "right horse", "FAILED", 0},
        {"", "", "FAILED", 0},
        {"Old", "old pw", "EXPIRED", 0},
        {"Locked", "locked pw", "LOCKED", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QJsonObject o = Check(QString::fromUtf8(c.name), QString::fromUtf8(c.password));
        EXPECT_EQ(o.value(QStringLiteral("success")).toString(), QString::fromUtf8(c.success));
        EXPECT_EQ(o.contains(QStringLiteral("id")), c.id != 0);
        if (c.id) {
            EXPECT_EQ(o.value(QStringLiteral("id")).toInt(), c.id);
            // The default of true makes a missing field fail, so the reply has to state false
            // outright.
            EXPECT_EQ(o.value(QStringLiteral("useWindows")).toBool(true), false);
        }
        // The reply never carries a password.
        EXPECT_FALSE(o.contains(QStringLiteral("password")));
    }
}

TEST_F(LoginPagesTest, ForgottenPasswordPageChangesItOnlyWithTheOldOne)
{
    EXPECT_NE(Change("Anna", "wrong", "new horse", "new horse").find("Username or password incorrect."), std::string::npos);
    EXPECT_NE(Change("Anna", "right horse", "new horse", "other").find("The new passwords do not match."), std::string::npos);
    // The old password still works, so neither refused attempt above has changed anything.
    EXPECT_EQ(Check(QStringLiteral("Anna"), QStringLiteral("right horse")).value(QStringLiteral("success")).toString(),
              QStringLiteral("OK"));

    EXPECT_NE(Change("Anna", "right horse", "new horse", "new horse").find("Your password has been changed."),
              std::string::npos);
    EXPECT_EQ(Check(QStringLiteral("Anna"), QStringLiteral("right horse")).value(QStringLiteral("success")).toString(),
              QStringLiteral("FAILED"));
    const QJsonObject o = Check(QStringLiteral("Anna"), QStringLiteral("new horse"));
    EXPECT_EQ(o.value(QStringLiteral("success")).toString(), QStringLiteral("OK"));
    // Changing the password keeps the account's id.
    EXPECT_EQ(o.value(QStringLiteral("id")).toInt(), 1234);
}

TEST_F(LoginPagesTest, ExpiredPasswordCanBeChangedLockedAccountCannot)
{
    Service->SetExpired(QStringLiteral("Anna"), true);
    // An expired account is let through here with its old password, and the OK below shows that
    // the change also lifted the expiry.
    EXPECT_NE(Change("Anna", "right horse", "fresh", "fresh").find("Your password has been changed."), std::string::npos);
    EXPECT_EQ(Check(QStringLiteral("Anna"), QStringLiteral("fresh")).value(QStringLiteral("success")).toString(),
              QStringLiteral("OK"));
    Service->SetLoginStatus(QStringLiteral("Anna"), 2);
    // The old password given is right, so the lock alone refuses the change.
    EXPECT_NE(Change("Anna", "fresh", "again", "again").find("Account locked."), std::string::npos);
}

TEST_F(LoginPagesTest, MessagesAreEscapedIntoThePage)
{
    // The ampersand must be escaped once only: escaping it after the brackets would turn "&lt;"
    // into "&amp;lt;".
    const QByteArray html = TLoginPages::ForgotPageHtml(QStringLiteral("<b>&"));
    EXPECT_TRUE(html.contains("&lt;b&gt;&amp;"));
    EXPECT_FALSE(html.contains("<b>&"));
}
