/*
 * Drives TLoginStandIn over real HTTP on loopback, with a fresh database for each test. The
 * fixture starts a service and stores one account, Anna with id 1234; a log-in is a POST answered
 * by 201 and a Location, then a GET of that address which yields the id. Well-formed requests go
 * through TOrvoRest or httplib, while RawClient writes unfinished or oversized ones by hand.
 * Accounts live in the database and not in the service object, so a test can replace the service
 * to change its limits and Anna can still log in. Tests of misbehaving clients call
 * ExpectAnnaLogsIn to show that the service still serves others.
 */
#include "testing/FreshDatabase.h"
#include "platform/data/DataSet.h"
#include "platform/data/Fields.h"
#include "platform/net/un_OrvoRest.h"
#include "services/un_LoginStandIn.h"
#include <QJsonObject>
#include <httplib.h>
#include <gtest/gtest.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <atomic>
#include <functional>
#include <thread>

namespace {

// A loopback connection that writes whatever it is told, for clients that
// misbehave. Every wait on it ends after ten seconds.
class RawClient {
public:
    // A failed connect raises nothing here: FConnected stays false, every Send then returns false,
    // and the test's ASSERT_TRUE around Send reports it.
    explicit RawClient(int port)
    {
        FSock = ::socket(AF_INET, SOCK_STREAM, 0);
        // Set before connect, because on Linux the send time-out bounds the connect as well. When
        // a limit passes, recv or send returns -1 and the loops below end.
        const timeval limit{10, 0};
        ::setsockopt(FSock, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
        ::setsockopt(FSock, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        // Port and address must be in network byte order.
        a.sin_port = htons(quint16(port));
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        FConnected = ::connect(FSock, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    }
    ~RawClient() { ::close(FSock); }
    // A copy would close the same descriptor a second time.
    RawClient(const RawClient&) = delete;
    RawClient& operator=(const RawClient&) = delete;

    bool Send(const std::string& data)
    {
        // send may take only part of the data, so the loop goes on from the first byte not yet
        // taken. Empty data sends nothing and just reports whether the connection was made.
        for (size_t at = 0; FConnected && at < data.size();) {
            // Without MSG_NOSIGNAL, writing to a connection the server has already closed would
            // raise SIGPIPE and end the whole test program instead of returning an error.
            const ssize_t n = ::send(FSock, data.data() + at, data.size() - at, MSG_NOSIGNAL);
            if (n <= 0) return false;
            at += size_t(n);
        }
        return FConnected;
    }
    bool Readable(int ms)
    {
        // poll also reports a close or a reset, so true means "an answer or the end of the
        // connection", not just data.
        pollfd p{FSock, POLLIN, 0};
        return ::poll(&p, 1, ms) > 0;
    }
    // What the server sends until it closes; Closed tells whether it did.
    std::string ReadUntilClosed()
    {
        std::string got;
        char buf[4096];
        for (;;) {
            const ssize_t n = ::recv(FSock, buf, sizeof buf, 0);
            if (n <= 0) {
                // A server that closes with unread input in its buffer causes a reset instead of
                // an orderly end, so both count as closed. A receive time-out sets another errno
                // and leaves Closed false, which is how a connection left open is told apart.
                Closed = n == 0 || errno == ECONNRESET;
                return got;
            }
            got.append(buf, size_t(n));
        }
    }
    // Meaningful only after ReadUntilClosed has returned.
    bool Closed = false;

private:
    int FSock = -1;
    bool FConnected = false;
};

// Breaks off inside a header name, with no blank line after it, so the server has to go on waiting
// for the rest of the headers.
const std::string PartialRequest = "POST /login HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Le";

class LoginStandInTest : public OrvoDbTest {
protected:
    void SetUp() override
    {
        // The database comes first, because SetPassword below writes to it.
        OrvoDbTest::SetUp();
        Service = std::make_unique<TLoginStandIn>();
        Service->Start();
        Service->SetPassword(QStringLiteral("Anna"), 1234, QStringLiteral("right horse"));
    }
    void TearDown() override
    {
        // The service goes before the database it works on.
        Service.reset();
        OrvoDbTest::TearDown();
    }

    // One request as the log-in client makes it; returns the response.
    net::TRestResponse Send(net::TRESTRequestMethod method, const QString& url, const QString& user, const QString& password,
                            const QByteArray& body)
    {
        TOrvoRest<net::THTTPBasicAuthenticator> rest;
        // SlowClientsDoNotHoldUpALogIn relies on these ten seconds being shorter than the time its
        // slow clients are held.
        rest.Client()->ConnectTimeout = 10000;
        rest.Client()->ReadTimeout = 10000;
        rest.Authenticator()->Username = user;
        rest.Authenticator()->Password = password;
        rest.Client()->BaseURL = url;
        rest.Request()->Method = method;
        // A null body, as from {} or QByteArray(), means no body is added to the request; one that
        // is empty but not null would be added.
        if (!body.isNull()) rest.Request()->AddBody(body, QStringLiteral("text/plain"));
        rest.Request()->Execute();
        return *rest.Response();
    }
    net::TRestResponse Post(const QString& user, const QString& password)
    {
        // The same name and password go into the Basic header and, as Base64 of "user:password" in
        // UTF-8, into the body. The service refuses the log-in when the two differ.
        return Send(net::TRESTRequestMethod::rmPOST, Service->BaseURL(), user, password,
                    (user + QLatin1Char(':') + password).toUtf8().toBase64());
    }

    // A service of its own with these limits, over the same store.
    void Restart(const TLoginStandIn::TLimits& limits)
    {
        // The previous service is destroyed by this assignment, so addresses and ports taken from
        // it are void; open a RawClient only after this call. The limits are set before Start.
        Service = std::make_unique<TLoginStandIn>();
        Service->SetLimits(limits);
        Service->Start();
    }
    void ExpectAnnaLogsIn()
    {
        // A failing ASSERT leaves only this helper, not the test that called it, so the caller's
        // later checks still run.
        const net::TRestResponse post = Post(QStringLiteral("Anna"), QStringLiteral("right horse"));
        ASSERT_EQ(post.StatusCode, 201);
        const net::TRestResponse get = Send(net::TRESTRequestMethod::rmGET, post.HeaderValue(QStringLiteral("Location")),
                                            QStringLiteral("Anna"), QStringLiteral("right horse"), {});
        EXPECT_EQ(get.StatusCode, 200);
        EXPECT_EQ(get.JSONValue().object().value(QStringLiteral("id")).toInt(), 1234);
    }

    std::unique_ptr<TLoginStandIn> Service;
};

} // namespace

TEST_F(LoginStandInTest, PostThenContactGivesTheIdOnce)
{
    const net::TRestResponse post = Post(QStringLiteral("anna"), QStringLiteral("right horse"));   // names ignore case
    ASSERT_EQ(post.StatusCode, 201);
    const QString location = post.HeaderValue(QStringLiteral("Location"));
    // Location is a full address that can be requested as it stands.
    EXPECT_TRUE(location.startsWith(Service->BaseURL() + QStringLiteral("/contact/"))) << location.toStdString();

    const net::TRestResponse get = Send(net::TRESTRequestMethod::rmGET, location, QStringLiteral("anna"), QStringLiteral("right horse"), {});
    EXPECT_EQ(get.StatusCode, 200);
    // A missing or non-numeric id would read as 0 and so fail here.
    EXPECT_EQ(get.JSONValue().object().value(QStringLiteral("id")).toInt(), 1234);

    // The contact address serves one request, and only with the credentials.
    EXPECT_EQ(Send(net::TRESTRequestMethod::rmGET, location, QStringLiteral("anna"), QStringLiteral("right horse"), {}).StatusCode, 401);
    // The first address is used up by now. A new one is needed so that the 401 below comes from
    // the wrong password and not from a repeated use.
    const QString second = Post(QStringLiteral("Anna"), QStringLiteral("right horse")).HeaderValue(QStringLiteral("Location"));
    EXPECT_EQ(Send(net::TRESTRequestMethod::rmGET, second, QStringLiteral("Anna"), QStringLiteral("wrong"), {}).StatusCode, 401);
}

TEST_F(LoginStandInTest, RefusalsAnswer401WithTheirText)
{
    // Both accounts get a valid password first, so that with the right one only the expiry or the
    // status can be the cause of the refusal.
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
    // The body is compared too, because the status is 401 in each case and only the text tells an
    // expired account from a mistyped password.
    for (const auto& c : cases) {
        const net::TRestResponse r = Post(QString::fromLatin1(c.User), QString::fromLatin1(c.Password));
        EXPECT_EQ(r.StatusCode, 401) << c.User << "/" << c.Password;
        EXPECT_EQ(r.Content(), QString::fromLatin1(c.Body)) << c.User << "/" << c.Password;
    }
    // The body must repeat the header's credentials.
    EXPECT_EQ(Send(net::TRESTRequestMethod::rmPOST, Service->BaseURL(), QStringLiteral("Anna"), QStringLiteral("right horse"),
                   QByteArray("Anna:other").toBase64()).StatusCode, 401);
    // The null array means no body is sent: a correct header alone is not enough.
    EXPECT_EQ(Send(net::TRESTRequestMethod::rmPOST, Service->BaseURL(), QStringLiteral("Anna"), QStringLiteral("right horse"),
                   QByteArray()).StatusCode, 401);
}

TEST_F(LoginStandInTest, StoreUnavailableAnswers404)
{
    // This service already used its table in SetUp and does not add it again. If it did, the table
    // would be empty and the answer 401, as for the newly started service in
    // StartLeavesTheStoreAloneAndTheFirstUseAddsAMissingTable.
    Db().ExecSQL(QStringLiteral("DROP TABLE dbo.LoginAccount"));
    EXPECT_EQ(Post(QStringLiteral("Anna"), QStringLiteral("right horse")).StatusCode, 404);
}

TEST_F(LoginStandInTest, PasswordsAreKeptOnlyAsSaltedSlowHashes)
{
    // Ben gets Anna's password on purpose: without a salt for each account, the two hashes below
    // would be equal.
    Service->SetPassword(QStringLiteral("Ben"), 77, QStringLiteral("right horse"));
    db::Query q(&Db());
    q.SetSQL(QStringLiteral("select * from dbo.LoginAccount order by LoginName"));
    q.Open();
    QStringList hashes, salts;
    // Looks through every column of every row, so a column added later is covered as well.
    for (; !q.Eof(); q.Next()) {
        for (int i = 0; i < q.FieldCount(); ++i)
            EXPECT_FALSE(q.Fields(i).AsString().contains(QStringLiteral("right horse")));
        EXPECT_GE(q.FieldByName(QStringLiteral("Iterations")).AsInteger(), 210000);
        // The salt is stored as hex, so 16 bytes are 32 characters in the column.
        EXPECT_EQ(QByteArray::fromHex(q.FieldByName(QStringLiteral("Salt")).AsString().toLatin1()).size(), 16);
        hashes << q.FieldByName(QStringLiteral("Hash")).AsString();
        salts << q.FieldByName(QStringLiteral("Salt")).AsString();
    }
    // Anna from SetUp and Ben. It has to be an ASSERT, since the lines below index the second
    // entry.
    ASSERT_EQ(hashes.size(), 2);
    EXPECT_NE(hashes[0], hashes[1]);
    EXPECT_NE(salts[0], salts[1]);

    // 1000 rounds instead of the default keep these direct checks quick.
    const TLoginHash h = TLoginStandIn::HashPassword(QStringLiteral("pw"), 1000);
    EXPECT_TRUE(TLoginStandIn::VerifyPassword(QStringLiteral("pw"), h));
    EXPECT_FALSE(TLoginStandIn::VerifyPassword(QStringLiteral("pW"), h));
    // A hash record that was never filled in must match no password.
    EXPECT_FALSE(TLoginStandIn::VerifyPassword(QStringLiteral("pw"), TLoginHash{}));
}

TEST_F(LoginStandInTest, SetPasswordReplacesTheOldOneAndClearsTheFlags)
{
    // An expired account answers 401 even to its right password, so the 201 at the end shows that
    // SetPassword cleared the flag.
    Service->SetExpired(QStringLiteral("Anna"), true);
    // The name in capitals must find the existing row; a comparison that minds case would add a
    // second one and the count would be 2.
    Service->SetPassword(QStringLiteral("ANNA"), 1234, QStringLiteral("new one"));
    EXPECT_EQ(Db().ExecSQLScalar(QStringLiteral("select count(*) from dbo.LoginAccount")).toInt(), 1);
    EXPECT_EQ(Post(QStringLiteral("Anna"), QStringLiteral("right horse")).StatusCode, 401);
    EXPECT_EQ(Post(QStringLiteral("Anna"), QStringLiteral("new one")).StatusCode, 201);
}

TEST_F(LoginStandInTest, StartingHashesNothingAndEveryRefusalCostsOneFullDerivation)
{
    // The counter is shared by all instances and keeps growing, so only differences between two
    // readings mean anything.
    const quint64 before = TLoginStandIn::DerivedRounds();
    // Works on the same store as Service, so it knows Anna without a SetPassword of its own.
    TLoginStandIn second;
    second.Start();
    EXPECT_EQ(TLoginStandIn::DerivedRounds(), before);

    // An unknown name costs what a wrong password costs, the first time too.
    const struct {
        const char* User;
        const char* Password;
        TLoginStandIn::TPasswordCheck Expected;
    } cases[] = {
        {"Nobody", "right horse", TLoginStandIn::TPasswordCheck::Refused},
        {"Anna", "wrong", TLoginStandIn::TPasswordCheck::Refused},
        {"Anna", "right horse", TLoginStandIn::TPasswordCheck::Accepted},
    };
    for (const auto& c : cases) {
        const quint64 start = TLoginStandIn::DerivedRounds();
        // Starts at a value that no case expects, so the -1 below shows that a refusal writes to
        // it too.
        int contactID = 0;
        EXPECT_EQ(second.CheckPassword(QString::fromLatin1(c.User), QString::fromLatin1(c.Password), &contactID),
                  c.Expected) << c.User << "/" << c.Password;
        // Were an unknown name refused without a derivation, the quicker answer would tell a
        // caller which names exist.
        EXPECT_EQ(TLoginStandIn::DerivedRounds() - start, quint64(TLoginStandIn::DefaultIterations)) << c.User;
        EXPECT_EQ(contactID, c.Expected == TLoginStandIn::TPasswordCheck::Accepted ? 1234 : -1);
    }
}

TEST_F(LoginStandInTest, BodyUpToTheLimitIsReadOneByteMoreAnswers413)
{
    httplib::Client client("127.0.0.1", Service->Port());
    client.set_read_timeout(10, 0);
    const int limit = Service->Limits().MaxBodyBytes;
    // Pins the default limit at 65536 bytes: a body of 65536 is read and one of 65537 is not.
    ASSERT_EQ(limit, 64 * 1024);
    const auto atLimit = client.Post("/login", std::string(size_t(limit), 'A'), "text/plain");
    ASSERT_TRUE(atLimit);
    // 401 and not 413 shows that the body was accepted and the request then failed only for want
    // of credentials.
    EXPECT_EQ(atLimit->status, 401);
    const auto over = client.Post("/login", std::string(size_t(limit) + 1, 'A'), "text/plain");
    ASSERT_TRUE(over);
    EXPECT_EQ(over->status, 413);
    EXPECT_EQ(over->body, "Request body too large");
    ExpectAnnaLogsIn();
}

TEST_F(LoginStandInTest, OversizedRequestsAreRefusedWithoutBeingReadWhole)
{
    // The client offers far more than any limit; the service must stop it long before.
    constexpr qint64 offered = qint64(64) << 20;
    // 65536 bytes, which is 10000 in hex, the size line of the chunked case. The offered 64 MiB
    // are about 1024 such blocks.
    const std::string block(64 * 1024, 'x');
    const std::string post = "POST /login HTTP/1.1\r\nHost: 127.0.0.1\r\n";
    const struct {
        const char* Name;
        std::string Head;
        std::string Piece;
        const char* Answer;   // the status line; empty: closed without one
    } cases[] = {
        {"declared length", post + "Content-Length: 419430400\r\n\r\n", block, "HTTP/1.1 413"},
        {"chunked", post + "Transfer-Encoding: chunked\r\n\r\n", "10000\r\n" + block + "\r\n", "HTTP/1.1 413"},
        {"no length", post + "\r\n", block, "HTTP/1.1 413"},
        {"endless header", post + "X-Pad: ", block, "HTTP/1.1 431"},
        {"endless request line", "GET /login/", block, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        RawClient client(Service->Port());
        ASSERT_TRUE(client.Send(c.Head));
        std::atomic<qint64> sent{0};
        // Writing has a thread of its own so that the answer is read while data still flows.
        // Writing everything first could lose the answer to the reset that follows the server's
        // close. Send does not touch Closed, the one member ReadUntilClosed changes, so the two
        // threads can share the client without a lock.
        std::thread writer([&] {
            // Ends when everything offered is sent or, as expected, when Send fails on the closed
            // connection.
            while (sent < offered && client.Send(c.Piece))
                sent += qint64(c.Piece.size());
        });
        const std::string answer = client.ReadUntilClosed();
        // Joined before sent is judged and before client, which the thread uses, goes out of
        // scope.
        writer.join();
        EXPECT_TRUE(client.Closed);
        // Twelve characters are exactly "HTTP/1.1 413"; the rest of the status line is left open.
        // When nothing was answered, both sides are empty.
        EXPECT_EQ(answer.substr(0, 12), c.Answer);
        EXPECT_LT(sent.load(), offered);
    }
    ExpectAnnaLogsIn();
}

TEST_F(LoginStandInTest, SlowClientsDoNotHoldUpALogIn)
{
    // Held for half a minute; the log-in's own time-outs are ten seconds.
    TLoginStandIn::TLimits patient;
    patient.ReadTimeoutMs = 30000;
    patient.RequestTimeoutMs = 30000;
    Restart(patient);
    std::vector<std::unique_ptr<RawClient>> slow;
    // The clients stay in the vector, and so stay connected, until the test ends.
    for (int i = 0; i < 16; ++i) {
        slow.push_back(std::make_unique<RawClient>(Service->Port()));
        ASSERT_TRUE(slow.back()->Send(PartialRequest));
    }
    ExpectAnnaLogsIn();
    // Looks without waiting. A readable connection would mean the server had already answered or
    // dropped that client, and the log-in would not have run beside it.
    for (const auto& c : slow)
        EXPECT_FALSE(c->Readable(0));   // still waiting for their requests' ends
}

TEST_F(LoginStandInTest, StalledAndTricklingClientsAreDropped)
{
    // The stalled client meets the 300 ms between reads; the trickling one, with a byte about
    // every 100 ms, can only meet the 1000 ms for the whole request.
    TLoginStandIn::TLimits brisk;
    brisk.ReadTimeoutMs = 300;
    brisk.RequestTimeoutMs = 1000;
    Restart(brisk);
    RawClient stalled(Service->Port());
    ASSERT_TRUE(stalled.Send(PartialRequest));
    RawClient trickling(Service->Port());
    ASSERT_TRUE(trickling.Send("POST /login HTTP/1.1\r\nX-Slow: "));
    // A byte every 100 ms never lets the read time-out pass; the request's does.
    bool dropped = false;
    // At most 100 rounds of 100 ms, so about ten seconds where one should do. A failed send or
    // anything to read, a close included, counts as dropped.
    for (int i = 0; i < 100 && !dropped; ++i)
        dropped = !trickling.Send("x") || trickling.Readable(100);
    EXPECT_TRUE(dropped);
    trickling.ReadUntilClosed();
    EXPECT_TRUE(trickling.Closed);
    stalled.ReadUntilClosed();
    EXPECT_TRUE(stalled.Closed);
    ExpectAnnaLogsIn();
}

TEST_F(LoginStandInTest, StartLeavesTheStoreAloneAndTheFirstUseAddsAMissingTable)
{
    // A database made before the service's table was registered.
    const auto tableExists = [this] {
        // The query fails when the table is missing. It runs on the test's own connection, so
        // asking does not make the service add the table.
        try {
            Db().ExecSQLScalar(QStringLiteral("select count(*) from dbo.LoginAccount"));
            return true;
        } catch (const std::exception&) {
            return false;
        }
    };
    const struct {
        const char* Name;
        // The call that must bring the table back. It comes back empty, so Anna is unknown: 401 or
        // Refused, not 404 or Unavailable.
        std::function<void(TLoginStandIn&)> FirstUse;
        // Runs after the table is seen to exist; the last case uses it to check that the account
        // written by the first use is really there.
        std::function<void(TLoginStandIn&)> Then;
    } cases[] = {
        {"log-in request",
         [this](TLoginStandIn&) { EXPECT_EQ(Post(QStringLiteral("Anna"), QStringLiteral("right horse")).StatusCode, 401); },
         [](TLoginStandIn&) {}},
        {"password check",
         [](TLoginStandIn& s) {
             EXPECT_EQ(s.CheckPassword(QStringLiteral("Anna"), QStringLiteral("right horse")),
                       TLoginStandIn::TPasswordCheck::Refused);
         },
         [](TLoginStandIn&) {}},
        {"first account", [](TLoginStandIn& s) { s.SetPassword(QStringLiteral("Ben"), 77, QStringLiteral("pw")); },
         [](TLoginStandIn& s) {
             int contactID = 0;
             EXPECT_EQ(s.CheckPassword(QStringLiteral("Ben"), QStringLiteral("pw"), &contactID),
                       TLoginStandIn::TPasswordCheck::Accepted);
             EXPECT_EQ(contactID, 77);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // A new object is needed for each case, as one that has used its table does not add it
        // again.
        Service.reset();
        // There is a table to drop each time: first the one from SetUp, then the one added by the
        // case before.
        Db().ExecSQL(QStringLiteral("DROP TABLE dbo.LoginAccount"));
        Service = std::make_unique<TLoginStandIn>();
        Service->Start();
        EXPECT_FALSE(tableExists());
        c.FirstUse(*Service);
        EXPECT_TRUE(tableExists());
        c.Then(*Service);
    }
}

TEST_F(LoginStandInTest, AServiceWhoseStoreCannotOpenStartsAndAnswers404)
{
    TLoginStandIn nowhere(QStringLiteral("NoSuchConnectionDefinition"));
    // Start returns the port, and it succeeds although the store cannot be opened; the failure
    // shows only when a password is checked.
    ASSERT_GT(nowhere.Start(), 0);
    EXPECT_EQ(nowhere.CheckPassword(QStringLiteral("Anna"), QStringLiteral("right horse")),
              TLoginStandIn::TPasswordCheck::Unavailable);
    // Goes through Send because Post would address the fixture's service instead of this one.
    EXPECT_EQ(Send(net::TRESTRequestMethod::rmPOST, nowhere.BaseURL(), QStringLiteral("Anna"), QStringLiteral("right horse"),
                   QByteArray("Anna:right horse").toBase64()).StatusCode, 404);
}

TEST_F(LoginStandInTest, ConnectionsBeyondTheWorkersWaitForAFreeOneAndAreServed)
{
    // Both workers are held by clients that send nothing; the log-in is
    // queued until their time-out frees one.
    TLoginStandIn::TLimits two;
    // With the default number of workers, two silent clients might not occupy them all and nothing
    // would have to queue.
    two.Workers = 2;
    two.ReadTimeoutMs = 500;
    two.RequestTimeoutMs = 1000;
    Restart(two);
    RawClient first(Service->Port());
    RawClient second(Service->Port());
    ASSERT_TRUE(first.Send(PartialRequest));
    ASSERT_TRUE(second.Send(PartialRequest));
    // A worker comes free after about 500 ms, far within the log-in client's ten seconds.
    ExpectAnnaLogsIn();
    ExpectAnnaLogsIn();   // and the workers are served again afterwards
    // Both clients have run into their time-out by now, so this reads what is left and confirms
    // the close.
    first.ReadUntilClosed();
    second.ReadUntilClosed();
    EXPECT_TRUE(first.Closed);
    EXPECT_TRUE(second.Closed);
}
