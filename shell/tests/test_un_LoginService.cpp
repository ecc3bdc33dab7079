#include "testing/FreshDatabase.h"
#include "core/domain/un_Exceptions.h"
#include "platform/net/un_OrvoRest.h"
#include "services/un_LoginStandIn.h"
#include "testing/ui/ModalResponder.h"
#include "shell/startup/un_LoginService.h"
#include <QElapsedTimer>
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

class LoginServiceTest : public OrvoDbTest {
protected:
    void SetUp() override
    {
        RegisterLoginStandInSchema();
        OrvoDbTest::SetUp();
        Service = std::make_unique<TLoginStandIn>();
        Service->Start();
        Service->SetPassword(QStringLiteral("anna"), 1234, QStringLiteral("right horse"));
    }
    void TearDown() override
    {
        // The service goes before the database it works on.
        Service.reset();
        OrvoDbTest::TearDown();
    }
    LoginAttemptResult Login(const QString& user, const QString& password, int& id,
                             TAuthenticationScheme scheme = TAuthenticationScheme::Basic)
    {
        return Authentication::Authenticate(user, password, TLoginType::Orvo, id, scheme, {Service->BaseURL(), 5000});
    }
    std::unique_ptr<TLoginStandIn> Service;
};

// A scripted service: the POST answers with the given status, body and Location.
class FakeService {
public:
    FakeService(int status, std::string body, std::string location = {}, std::string contact = R"({"id": 7})")
    {
        // The parameters are captured by copy because the handler runs on the server's thread long
        // after the constructor has returned.
        S.Post("/login", [=, this](const httplib::Request& req, httplib::Response& res) {
            // Guards Posts and Gets, which the handlers change on the server's side. The tests
            // read them without the lock, after the log-in call has come back.
            std::lock_guard<std::mutex> g(Lock);
            Posts.push_back(req);
            res.status = status;
            res.set_content(body, "text/plain");
            if (!location.empty()) res.set_header("Location", location);
        });
        S.Get("/next", [=, this](const httplib::Request&, httplib::Response& res) {
            std::lock_guard<std::mutex> g(Lock);
            ++Gets;
            res.set_content(contact, "application/json");
        });
        // Bound before the thread starts, so Url() holds the real port as soon as the constructor
        // is done.
        Port = S.bind_to_any_port("127.0.0.1");
        T = std::thread([this] { S.listen_after_bind(); });
    }
    ~FakeService()
    {
        // Stopping makes the listening call return. Without the join the thread object would be
        // destroyed while still running, which ends the program.
        S.stop();
        T.join();
    }
    QString Url() const { return QStringLiteral("http://127.0.0.1:%1/login").arg(Port); }
    httplib::Server S;
    std::thread T;
    int Port = 0;
    std::mutex Lock;
    std::vector<httplib::Request> Posts;
    int Gets = 0;
};

LoginAttemptResult LoginAt(const QString& url, int& id, const QString& password = QStringLiteral("pw"),
                           TLoginType type = TLoginType::Orvo, int timeOut = 5000)
{
    return Authentication::Authenticate(QStringLiteral("anna"), password, type, id, TAuthenticationScheme::Basic, {url, timeOut});
}

} // namespace

TEST_F(LoginServiceTest, ResultsAgainstTheStandIn)
{
    Service->SetPassword(QStringLiteral("old"), 5, QStringLiteral("pw"));
    Service->SetExpired(QStringLiteral("old"), true);
    Service->SetPassword(QStringLiteral("locked"), 6, QStringLiteral("pw"));
    Service->SetLoginStatus(QStringLiteral("locked"), 1);
    const struct {
        const char* User;
        const char* Password;
        LoginAttemptResult Result;
        int ContactID;
    } cases[] = {
        {"anna", "right horse", LoginAttemptResult::PasswordCorrect, 1234},
        {"Anna", "wrong", LoginAttemptResult::PassIncorrect, -1},
        {"nobody", "right horse", LoginAttemptResult::PassIncorrect, -1},
        {"old", "pw", LoginAttemptResult::PasswordCorrectButExpired, -1},
        {"locked", "pw", LoginAttemptResult::InvalidLoginStatus, -1},
    };
    for (const auto& c : cases) {
        // Starts at a value no case expects, so -1 proves that a failed log-in overwrites the
        // number.
        int id = 99;
        EXPECT_EQ(Login(QString::fromLatin1(c.User), QString::fromLatin1(c.Password), id), c.Result) << c.User;
        EXPECT_EQ(id, c.ContactID) << c.User;
    }
    // The OAuth2 variant sends no Authorization header: the service refuses it.
    int id = 0;
    EXPECT_EQ(Login(QStringLiteral("anna"), QStringLiteral("right horse"), id, TAuthenticationScheme::OAuth2),
              LoginAttemptResult::PassIncorrect);

    // Takes the account table away from the running service to make it fail. This comes last
    // because no log-in can succeed afterwards.
    Db().ExecSQL(QStringLiteral("DROP TABLE dbo.LoginAccount"));
    EXPECT_EQ(Login(QStringLiteral("anna"), QStringLiteral("right horse"), id), LoginAttemptResult::ServiceUnavailable);
}

TEST(LoginService, RequestCarriesRealmAndBase64Body)
{
    FakeService fake(401, "");
    int id = 0;
    // A null password is sent as an empty one: the body is still "anna:" with its colon, in
    // Base64.
    EXPECT_EQ(LoginAt(fake.Url(), id, QString(), TLoginType::Domain), LoginAttemptResult::PassIncorrect);
    ASSERT_EQ(fake.Posts.size(), 1u);
    EXPECT_EQ(fake.Posts[0].body, QByteArray("anna:").toBase64().toStdString());
    EXPECT_EQ(fake.Posts[0].get_header_value("WWW-Authenticate"), "Basic realm=\"DOMAIN\"");
    EXPECT_EQ(fake.Posts[0].get_header_value("Content-Type"), "text/plain");
}

TEST(LoginService, StatusMapping)
{
    // For a 401 the body decides the reason, and it has to match as a whole: "EXPIRED " is not
    // taken for "expired" and counts as a wrong password.
    const struct {
        int Status;
        const char* Body;
        LoginAttemptResult Result;
    } cases[] = {
        {401, "expired", LoginAttemptResult::PasswordCorrectButExpired},
        {401, "Invalid_Login_Status", LoginAttemptResult::InvalidLoginStatus},
        {401, "EXPIRED ", LoginAttemptResult::PassIncorrect},
        {403, "", LoginAttemptResult::Unknown},
        {404, "", LoginAttemptResult::ServiceUnavailable},
        {302, "", LoginAttemptResult::Unknown},
    };
    for (const auto& c : cases) {
        // Every answer here offers a Location, even the 302, so a Gets of 0 shows that none of
        // these statuses makes the client follow it.
        FakeService fake(c.Status, c.Body, "/next");
        int id = 0;
        EXPECT_EQ(LoginAt(fake.Url(), id), c.Result) << c.Status << " " << c.Body;
        EXPECT_EQ(fake.Gets, 0);
    }
    // A 201 alone is not success. The contact is fetched, its number 0 replaces the 5 in id, and
    // the log-in counts as failed.
    FakeService zero(201, "", "/next", R"({"id": 0})");
    int id = 5;
    EXPECT_EQ(LoginAt(zero.Url(), id), LoginAttemptResult::PassIncorrect);
    EXPECT_EQ(id, 0);
}

TEST(LoginService, ServerAndTransportErrorsPropagateWithOrWithoutStep)
{
    // Turns the exception into its text for comparison. Other exception types pass through and
    // fail the test.
    const auto message = [](const QString& url, int timeOut = 5000) {
        int id = 0;
        try {
            LoginAt(url, id, QStringLiteral("pw"), TLoginType::Orvo, timeOut);
        } catch (const net::ERESTException& e) {
            return e.Message();
        }
        return QStringLiteral("no error");
    };
    {
        // The body speaks of an expired password, but with a 500 it must not be read as one; the
        // caller gets the status line, followed by the step.
        FakeService fake(500, "Your password expired");
        EXPECT_EQ(message(fake.Url()), QStringLiteral("HTTP/1.1 500 Internal Server Error\r\n(Main)"));
    }
    {
        FakeService fake(503, "Your password expired");
        EXPECT_EQ(message(fake.Url()), QStringLiteral("HTTP/1.1 503 Service Unavailable"));
    }
    {
        // Refused connection: the transport's text, no step.
        int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        // The port stays 0, so the system picks a free one. As the socket is bound but not yet
        // listening, connections to it are refused and no other program can take the port
        // meanwhile.
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
        socklen_t len = sizeof a;
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
        const QString refused = message(QStringLiteral("http://127.0.0.1:%1/login").arg(ntohs(a.sin_port)));
        EXPECT_TRUE(refused.startsWith(QStringLiteral("REST request failed: "))) << refused.toStdString();
        EXPECT_FALSE(refused.contains(QStringLiteral("(Main)")));
        // Listening but never answering: bounded by the time-out.
        ::listen(fd, 4);
        // Once the socket listens, the system completes connections by itself, so the client
        // connects and then waits for an answer that never comes. The limit of 3000 leaves ample
        // slack over the time-out of 300.
        QElapsedTimer t;
        t.start();
        EXPECT_EQ(message(QStringLiteral("http://127.0.0.1:%1/login").arg(ntohs(a.sin_port)), 300),
                  QStringLiteral("REST request failed: The operation timed out\r\n(Main)"));
        EXPECT_LT(t.elapsed(), 3000);
        ::close(fd);
    }
}

TEST(LoginService, CredentialsGoOnlyToTheConfiguredService)
{
    // A working service that would answer if the client went there; its counters must stay at
    // zero.
    FakeService other(201, "", "/next");
    // None of these matches the scheme, host and port of the service that was asked. The empty one
    // makes the fake send no Location header at all.
    const std::string locations[] = {
        "http://127.0.0.1:" + std::to_string(other.Port) + "/next",   // another port
        "https://127.0.0.1/next",                                     // another scheme
        "http://localhost/next",                                      // another host
        "http://evil@127.0.0.1/next",
        "",                                                           // none
    };
    for (const std::string& loc : locations) {
        FakeService fake(201, "", loc);
        uitest::ModalResponder modal;
        // The refusal shows a message besides throwing, so its answer is prepared before the call.
        modal.ExpectMessage(QStringLiteral("EOrvoException"), ui::ModalResult::mrOk);
        int id = 0;
        try {
            LoginAt(fake.Url(), id);
            ADD_FAILURE() << "accepted " << loc;
        } catch (const EOrvoException& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("Login Security error: Unexpected location")) << loc;
        }
        // The contact is not asked for at the original service either: a bad Location ends the
        // log-in.
        EXPECT_EQ(fake.Gets, 0) << loc;
    }
    EXPECT_EQ(other.Gets, 0);
    EXPECT_TRUE(other.Posts.empty());

    // Plain http only to this machine.
    int id = 0;
    uitest::ModalResponder modal;
    modal.ExpectMessage(QStringLiteral("EOrvoException"), ui::ModalResult::mrOk);
    // The name cannot be resolved, so getting this exception instead of a transport error shows
    // that the address is refused before any connection is tried.
    EXPECT_THROW(LoginAt(QStringLiteral("http://login.example.invalid/login"), id), EOrvoException);
    EXPECT_THROW(LoginAt(QStringLiteral("::nonsense"), id), net::ENetURIException);
}

TEST(LoginService, ContactAnswerWithoutIntegerIdIsAConversionError)
{
    // The number is given as the string "7", which is not converted even though it looks like an
    // integer.
    FakeService fake(201, "", "/next", R"({"id": "7"})");
    uitest::ModalResponder modal;
    modal.ExpectMessage(QStringLiteral("EConvertError"), ui::ModalResult::mrOk);
    int id = 0;
    EXPECT_THROW(LoginAt(fake.Url(), id), rtl::EConvertError);
    // The contact was fetched once, so the error comes from reading the answer and not from the
    // request.
    EXPECT_EQ(fake.Gets, 1);
}
