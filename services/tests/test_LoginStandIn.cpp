/*
 * Exercises TLoginStandIn through HTTP requests on a fresh database. Logging in takes two steps: a
 * POST with the credentials answers 201 and a Location, and a GET on that address gives the
 * account's id. The tests also cover what a refusal may reveal, what is stored for a password, and
 * how setting a password again treats the account. Accounts live in dbo.LoginAccount, so the tests
 * can read or break the store behind the running service.
 */
#include "testing/FreshDatabase.h"
#include "platform/data/DataSet.h"
#include "platform/data/Fields.h"
#include "platform/net/un_OrvoRest.h"
#include "services/un_LoginStandIn.h"
#include <QJsonObject>
#include <gtest/gtest.h>

namespace {

class LoginStandInTest : public OrvoDbTest {
protected:
    void SetUp() override
    {
        // The database must exist first, because SetPassword below writes the account to it.
        OrvoDbTest::SetUp();
        Service = std::make_unique<TLoginStandIn>();
        Service->Start();
        Service->SetPassword(QStringLiteral("Anna"), 1234, QStringLiteral("right horse"));
    }
    void TearDown() override
    {
        // Reverse order of SetUp: the service goes before the database it reads.
        Service.reset();
        OrvoDbTest::TearDown();
    }

    // One request as the log-in client makes it; returns the response.
    net::TRestResponse Send(net::TRESTRequestMethod method, const QString& url, const QString& user, const QString& password,
                            const QByteArray& body)
    {
        TOrvoRest<net::THTTPBasicAuthenticator> rest;
        rest.Authenticator()->Username = user;
        rest.Authenticator()->Password = password;
        rest.Client()->BaseURL = url;
        rest.Request()->Method = method;
        // The test is for null, not for empty: passing {} or QByteArray() sends no body at all,
        // which the GETs and the missing-body case rely on.
        if (!body.isNull()) rest.Request()->AddBody(body, QStringLiteral("text/plain"));
        rest.Request()->Execute();
        // Returned as a copy, since the client object that holds the response ends with this
        // function.
        return *rest.Response();
    }
    // Sends the same credentials twice, in the Basic header and as base64 of "user:password" in
    // the body, because the service refuses a POST where the two differ.
    net::TRestResponse Post(const QString& user, const QString& password)
    {
        return Send(net::TRESTRequestMethod::rmPOST, Service->BaseURL(), user, password,
                    (user + QLatin1Char(':') + password).toUtf8().toBase64());
    }

    std::unique_ptr<TLoginStandIn> Service;
};

} // namespace

TEST_F(LoginStandInTest, PostThenContactGivesTheIdOnce)
{
    const net::TRestResponse post = Post(QStringLiteral("anna"), QStringLiteral("right horse"));   // names ignore case
    ASSERT_EQ(post.StatusCode, 201);
    const QString location = post.HeaderValue(QStringLiteral("Location"));
    EXPECT_TRUE(location.startsWith(Service->BaseURL() + QStringLiteral("/contact/"))) << location.toStdString();

    const net::TRestResponse get = Send(net::TRESTRequestMethod::rmGET, location, QStringLiteral("anna"), QStringLiteral("right horse"), {});
    EXPECT_EQ(get.StatusCode, 200);
    EXPECT_EQ(get.JSONValue().object().value(QStringLiteral("id")).toInt(), 1234);

    // The contact address serves one request, and only with the credentials.
    EXPECT_EQ(Send(net::TRESTRequestMethod::rmGET, location, QStringLiteral("anna"), QStringLiteral("right horse"), {}).StatusCode, 401);
    // The first address is already spent, so a new one is needed; otherwise the 401 below would
    // prove nothing about the wrong password.
    const QString second = Post(QStringLiteral("Anna"), QStringLiteral("right horse")).HeaderValue(QStringLiteral("Location"));
    EXPECT_EQ(Send(net::TRESTRequestMethod::rmGET, second, QStringLiteral("Anna"), QStringLiteral("wrong"), {}).StatusCode, 401);
}

TEST_F(LoginStandInTest, RefusalsAnswer401WithTheirText)
{
    Service->SetPassword(QStringLiteral("Old"), 5, QStringLiteral("pw"));
    Service->SetExpired(QStringLiteral("Old"), true);
    Service->SetPassword(QStringLiteral("Locked"), 6, QStringLiteral("pw"));
    Service->SetLoginStatus(QStringLiteral("Locked"), 2);
    const struct {
        const char* User;
        const char* Password;
        const char* Body;
    } cases[] = {
        {"Anna", "wrong", ""},
        {"Nobody", "right horse", ""},
        {"Old", "pw", "EXPIRED"},
        {"Old", "bad", ""},   // nothing about the account without its password
        {"Locked", "pw", "INVALID_LOGIN_STATUS"},
        {"Locked", "bad", ""},
    };
    for (const auto& c : cases) {
        const net::TRestResponse r = Post(QString::fromLatin1(c.User), QString::fromLatin1(c.Password));
        EXPECT_EQ(r.StatusCode, 401) << c.User << "/" << c.Password;
        EXPECT_EQ(r.Content(), QString::fromLatin1(c.Body)) << c.User << "/" << c.Password;
    }
    // The body must repeat the header's credentials.
    EXPECT_EQ(Send(net::TRESTRequestMethod::rmPOST, Service->BaseURL(), QStringLiteral("Anna"), QStringLiteral("right horse"),
                   QByteArray("Anna:other").toBase64()).StatusCode, 401);
    EXPECT_EQ(Send(net::TRESTRequestMethod::rmPOST, Service->BaseURL(), QStringLiteral("Anna"), QStringLiteral("right horse"),
                   QByteArray()).StatusCode, 401);
}

TEST_F(LoginStandInTest, StoreUnavailableAnswers404)
{
    // The credentials stay right while the table is gone, so 404 tells a broken store from a
    // refusal, which is 401.
    Db().ExecSQL(QStringLiteral("DROP TABLE dbo.LoginAccount"));
    EXPECT_EQ(Post(QStringLiteral("Anna"), QStringLiteral("right horse")).StatusCode, 404);
}

TEST_F(LoginStandInTest, PasswordsAreKeptOnlyAsSaltedSlowHashes)
{
    // Ben gets the password Anna has from SetUp, so equal hashes or salts in the two rows would
    // show up below.
    Service->SetPassword(QStringLiteral("Ben"), 77, QStringLiteral("right horse"));
    db::Query q(&Db());
    q.SetSQL(QStringLiteral("select * from dbo.LoginAccount order by LoginName"));
    q.Open();
    QStringList hashes, salts;
    for (; !q.Eof(); q.Next()) {
        for (int i = 0; i < q.FieldCount(); ++i)
            EXPECT_FALSE(q.Fields(i).AsString().contains(QStringLiteral("right horse")));
        EXPECT_GE(q.FieldByName(QStringLiteral("Iterations")).AsInteger(), 210000);
        // The salt is stored as hex text: 32 characters decode to 16 bytes.
        EXPECT_EQ(QByteArray::fromHex(q.FieldByName(QStringLiteral("Salt")).AsString().toLatin1()).size(), 16);
        hashes << q.FieldByName(QStringLiteral("Hash")).AsString();
        salts << q.FieldByName(QStringLiteral("Salt")).AsString();
    }
    // An assertion rather than an expectation, because the lines below index both entries.
    ASSERT_EQ(hashes.size(), 2);
    EXPECT_NE(hashes[0], hashes[1]);
    EXPECT_NE(salts[0], salts[1]);

    const TLoginHash h = TLoginStandIn::HashPassword(QStringLiteral("pw"), 1000);
    EXPECT_TRUE(TLoginStandIn::VerifyPassword(QStringLiteral("pw"), h));
    EXPECT_FALSE(TLoginStandIn::VerifyPassword(QStringLiteral("pW"), h));
    // A default-constructed hash record must match no password, so an account without a stored
    // hash cannot be entered.
    EXPECT_FALSE(TLoginStandIn::VerifyPassword(QStringLiteral("pw"), TLoginHash{}));
}

TEST_F(LoginStandInTest, SetPasswordReplacesTheOldOneAndClearsTheFlags)
{
    Service->SetExpired(QStringLiteral("Anna"), true);
    // Written in other letter case on purpose: it must update Anna's row, which the count of 1
    // confirms, and not add a second one.
    Service->SetPassword(QStringLiteral("ANNA"), 1234, QStringLiteral("new one"));
    EXPECT_EQ(Db().ExecSQLScalar(QStringLiteral("select count(*) from dbo.LoginAccount")).toInt(), 1);
    EXPECT_EQ(Post(QStringLiteral("Anna"), QStringLiteral("right horse")).StatusCode, 401);
    // The 201 also proves that the expired flag is gone, as an expired account answers 401 even to
    // the right password.
    EXPECT_EQ(Post(QStringLiteral("Anna"), QStringLiteral("new one")).StatusCode, 201);
}
