/*
 * Exercises the REST wrapper over real loopback sockets, so no outside network is needed. Peer
 * answers HTTP requests from its own thread, SilentSocket lets a connection succeed but sends
 * nothing, and FreePort yields a port where connecting fails. Together they cover normal answers,
 * protocol errors, transport failures and time-outs, through both the blocking Execute and
 * ExecAsync. The tests build these helpers themselves and share none of them with one another.
 */
#include "platform/net/un_OrvoRest.h"
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonObject>
#include <QTimer>
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

// A peer on 127.0.0.1 that records what it got and answers by path.
class Peer {
public:
    // The port is bound before the thread starts, so Url is usable as soon as the constructor
    // returns. The handlers run on the server's threads, not the test's.
    Peer()
    {
        S.Post("/echo", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard<std::mutex> g(Lock);
            Got = req;
            res.status = 201;
            res.set_header("Location", "http://127.0.0.1/next");
            res.set_content(R"({"id": 42})", "application/json");
        });
        // The number in the path becomes the status: "/status/503" answers 503. The fixed text
        // lets a test recognise the body.
        S.Get(R"(/status/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
            res.status = std::stoi(req.matches[1].str());
            res.set_content("password Expired", "text/plain");
        });
        S.Get("/slow", [](const httplib::Request&, httplib::Response& res) {
            // Long enough to miss the 100 ms limit that ExecAsyncOutcomes sets.
            std::this_thread::sleep_for(std::chrono::milliseconds(400));
            res.set_content("late", "text/plain");
        });
        Port = S.bind_to_any_port("127.0.0.1");
        T = std::thread([this] { S.listen_after_bind(); });
    }
    // The server must stop first: join waits for listen_after_bind to return, which it does only
    // after stop.
    ~Peer()
    {
        S.stop();
        T.join();
    }
    QString Url(const char* path) const { return QStringLiteral("http://127.0.0.1:%1%2").arg(Port).arg(QLatin1String(path)); }
    // Returns a copy made under the lock, so the test can examine it while the server thread goes
    // on.
    httplib::Request Received()
    {
        std::lock_guard<std::mutex> g(Lock);
        return Got;
    }

    httplib::Server S;
    std::thread T;
    int Port = 0;
    // Guards Got, which the server writes and the test reads.
    std::mutex Lock;
    // Filled by /echo only; the other paths record nothing.
    httplib::Request Got;
};

// A socket that accepts connections into its backlog and never answers.
class SilentSocket {
public:
    // The zeroed address asks for port 0, so the system picks a free one and getsockname reads it
    // back. The system completes connections into the backlog without accept, so a client connects
    // and then waits for an answer that does not come.
    SilentSocket()
    {
        Fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(Fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(Fd, 8);
        socklen_t len = sizeof a;
        ::getsockname(Fd, reinterpret_cast<sockaddr*>(&a), &len);
        // The socket address holds the port in network byte order.
        Port = ntohs(a.sin_port);
    }
    ~SilentSocket() { ::close(Fd); }
    QString Url() const { return QStringLiteral("http://127.0.0.1:%1/x").arg(Port); }
    int Fd = -1;
    int Port = 0;
};

int FreePort()
{
    SilentSocket s;   // closed again at once: nobody listens there afterwards
    return s.Port;
}

} // namespace

// Follows one POST in both directions: what the peer received, then what the client made of the
// answer.
TEST(OrvoRest, BasicPostCarriesHeadersBodyAndReadsResponse)
{
    Peer peer;
    TOrvoRest<net::THTTPBasicAuthenticator> rest;
    rest.Authenticator()->Username = QStringLiteral("anna");
    // The colon in the password checks that it passes through the joined "user:password" text
    // unchanged.
    rest.Authenticator()->Password = QStringLiteral("s3cret:x");
    rest.Client()->BaseURL = peer.Url("/echo");
    rest.Request()->Method = net::TRESTRequestMethod::rmPOST;
    // An extra header with quotes in its value must arrive exactly as given.
    rest.Request()->AddHeader(QStringLiteral("WWW-Authenticate"), QStringLiteral("Basic realm=\"ORVO\""));
    rest.Request()->AddBody("hello", QStringLiteral("text/plain"));
    rest.Request()->Execute();

    const httplib::Request got = peer.Received();
    EXPECT_EQ(got.get_header_value("Authorization"), "Basic " + QByteArray("anna:s3cret:x").toBase64().toStdString());
    EXPECT_EQ(got.get_header_value("WWW-Authenticate"), "Basic realm=\"ORVO\"");
    // Nothing set these two in the test, so they show that the client's defaults are sent.
    EXPECT_EQ(got.get_header_value("Accept"), "application/json, text/plain; q=0.9, text/html;q=0.8,");
    EXPECT_EQ(got.get_header_value("Accept-Charset"), "utf-8, *;q=0.8");
    EXPECT_EQ(got.get_header_value("Content-Type"), "text/plain");
    EXPECT_EQ(got.body, "hello");

    // 201 is below 300, so Execute returns without an event or exception, and the Location header
    // is only reported.
    EXPECT_EQ(rest.Response()->StatusCode, 201);
    // Asked for in lower case although the peer sent "Location": the lookup ignores case.
    EXPECT_EQ(rest.Response()->HeaderValue(QStringLiteral("location")), QStringLiteral("http://127.0.0.1/next"));
    EXPECT_EQ(rest.Response()->JSONValue().object().value(QStringLiteral("id")).toInt(), 42);
}

// A client ID and secret alone must not produce the header; only an access token does. The POST
// has no body, so this also sends an empty one.
TEST(OrvoRest, OAuth2WithoutTokenSendsNoAuthorization)
{
    Peer peer;
    TOrvoRest<net::TOAuth2Authenticator> rest;
    rest.Authenticator()->ClientID = QStringLiteral("anna");
    rest.Authenticator()->ClientSecret = QStringLiteral("pw");
    rest.Client()->BaseURL = peer.Url("/echo");
    rest.Request()->Method = net::TRESTRequestMethod::rmPOST;
    rest.Request()->Execute();
    EXPECT_FALSE(peer.Received().has_header("Authorization"));
}

// The handler throws from inside Execute, and the exception must reach the caller with the request
// attached.
TEST(OrvoRest, StatusBelow500FiresRequestEventAndCarriesTheRequest)
{
    Peer peer;
    TOrvoRest<net::THTTPBasicAuthenticator> rest;
    rest.Client()->BaseURL = peer.Url("/status/404");
    bool clientFired = false;
    rest.SetOnClientHTTPProtocolError([&](void*) { clientFired = true; });
    // The sender arrives as an untyped pointer. The request's event passes the request itself, so
    // this cast is valid; the client's event passes the client.
    rest.SetOnRequestHTTPProtocolError([&](void* sender) {
        throw EOrvoRestRequestException(QString(), static_cast<net::TRestRequest*>(sender));
    });
    try {
        rest.Request()->Execute();
        FAIL() << "no error";
    } catch (const EOrvoRestRequestException& e) {
        EXPECT_EQ(e.Request(), rest.Request());
        EXPECT_EQ(e.Message(), QString());
        EXPECT_EQ(e.ClassName(), QStringLiteral("EOrvoRestRequestException"));
        // Readable here because the response is stored before the event fires.
        EXPECT_EQ(e.Request()->Response->StatusCode, 404);
    }
    // The client's event is reserved for a status of 500 or more.
    EXPECT_FALSE(clientFired);
}

// Sends the same 503 twice: first with the default, where Execute raises by itself, then with
// raising switched off, where the client's event takes over.
TEST(OrvoRest, Status500RaisesWithStatusLineOrFiresClientEvent)
{
    Peer peer;
    TOrvoRest<net::THTTPBasicAuthenticator> rest;
    rest.Client()->BaseURL = peer.Url("/status/503");
    try {
        rest.Request()->Execute();
        FAIL() << "no error";
    } catch (const net::ERESTException& e) {
        // The message is the status line as received, and the body travels separately in
        // ProtocolContent.
        EXPECT_EQ(e.Message(), QStringLiteral("HTTP/1.1 503 Service Unavailable"));
        EXPECT_EQ(e.Inner, net::ERESTException::TInner::HTTPProtocol);
        EXPECT_EQ(e.ProtocolStatus, 503);
        EXPECT_EQ(e.ProtocolContent, QStringLiteral("password Expired"));
    }
    rest.Client()->RaiseExceptionOn500 = false;
    rest.SetOnClientHTTPProtocolError([&](void* sender) {
        // Throwing here leaves Execute before the request's own event could fire.
        throw EOrvoRestClientException(QStringLiteral("client"), static_cast<net::TRestClient*>(sender));
    });
    try {
        rest.Request()->Execute();
        FAIL() << "no error";
    } catch (const EOrvoRestClientException& e) {
        EXPECT_EQ(e.Client(), rest.Client());
        EXPECT_EQ(e.Message(), QStringLiteral("client"));
        EXPECT_EQ(e.ClassName(), QStringLiteral("EOrvoRestClientException"));
    }
}

TEST(OrvoRest, TransportFailuresAndBadUrls)
{
    TOrvoRest<net::THTTPBasicAuthenticator> rest;
    // The connection is refused at once, so this must count as a transport failure and not as a
    // time-out.
    rest.Client()->BaseURL = QStringLiteral("http://127.0.0.1:%1/").arg(FreePort());
    try {
        rest.Request()->Execute();
        FAIL() << "no error";
    } catch (const net::ERESTException& e) {
        EXPECT_TRUE(e.Message().startsWith(QStringLiteral("REST request failed: "))) << e.what();
        EXPECT_EQ(e.Inner, net::ERESTException::TInner::Transport);
        EXPECT_FALSE(e.TransportTimedOut);
    }
    // These addresses fail before any connection is made: no scheme or host in the first two, a
    // scheme other than http and https, and an empty host.
    for (const char* bad : {"", "not a url", "ftp://127.0.0.1/x", "http:///nohost"}) {
        rest.Client()->BaseURL = QString::fromLatin1(bad);
        EXPECT_THROW(rest.Request()->Execute(), net::ENetURIException) << bad;
        // ExecAsync reports the same failure as a result instead of letting the exception out.
        EXPECT_EQ(rest.ExecAsync(200), TExecAsyncResult::Error) << bad;
    }
}

// Connecting succeeds here, so it is the limit on the whole transfer that ends the call.
TEST(OrvoRest, SilentServerTimesOutWithinTheLimit)
{
    SilentSocket silent;
    TOrvoRest<net::THTTPBasicAuthenticator> rest;
    rest.Client()->BaseURL = silent.Url();
    rest.Client()->ConnectTimeout = 300;
    rest.Client()->ReadTimeout = 300;
    QElapsedTimer t;
    t.start();
    try {
        rest.Request()->Execute();
        FAIL() << "no error";
    } catch (const net::ERESTException& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("REST request failed: The operation timed out"));
        EXPECT_TRUE(e.TransportTimedOut);
    }
    // Ten times the 300 ms limit, to leave room for a slow machine while still catching a call
    // that hangs.
    EXPECT_LT(t.elapsed(), 3000);

    // ExecAsync keeps the event loop running while it waits.
    bool timerRan = false;
    // Due well within the 300 ms wait, it can fire only if events are processed during that wait.
    QTimer::singleShot(50, [&] { timerRan = true; });
    t.restart();
    EXPECT_EQ(rest.ExecAsync(300), TExecAsyncResult::TimedOut);
    EXPECT_GE(t.elapsed(), 300);
    EXPECT_LT(t.elapsed(), 3000);
    EXPECT_TRUE(timerRan);
    // The client's value was already 300, but the request's ReadTimeout starts at 0, so the 300
    // there comes from the ExecAsync argument.
    EXPECT_EQ(rest.Client()->ConnectTimeout, 300);
    EXPECT_EQ(rest.Request()->ReadTimeout, 300);

    // A limit of 0 means an immediate time-out, not waiting without limit.
    EXPECT_EQ(rest.ExecAsync(0), TExecAsyncResult::TimedOut);
}

// Covers the three results: success, an error raised by a handler, and a time-out whose answer
// arrives too late.
TEST(OrvoRest, ExecAsyncOutcomes)
{
    Peer peer;
    {
        TOrvoRest<net::THTTPBasicAuthenticator> rest;
        rest.Client()->BaseURL = peer.Url("/echo");
        rest.Request()->Method = net::TRESTRequestMethod::rmPOST;
        EXPECT_EQ(rest.ExecAsync(5000), TExecAsyncResult::Success);
        EXPECT_EQ(rest.Response()->StatusCode, 201);

        rest.Client()->BaseURL = peer.Url("/status/404");
        rest.Request()->Method = net::TRESTRequestMethod::rmGET;
        // The exception thrown here must come back as Error, while the response still holds the
        // 404.
        rest.SetOnRequestHTTPProtocolError([](void* s) { throw EOrvoRestRequestException({}, static_cast<net::TRestRequest*>(s)); });
        EXPECT_EQ(rest.ExecAsync(5000), TExecAsyncResult::Error);
        EXPECT_EQ(rest.Response()->StatusCode, 404);
    }
    // An answer that comes after the time-out changes nothing, even once the
    // wrapper is gone.
    {
        TOrvoRest<net::THTTPBasicAuthenticator> rest;
        rest.Client()->BaseURL = peer.Url("/slow");
        EXPECT_EQ(rest.ExecAsync(100), TExecAsyncResult::TimedOut);
        // A timed-out call leaves the response as it was, with its initial status of 0.
        EXPECT_EQ(rest.Response()->StatusCode, 0);
    }
    // The peer answers after 400 ms, so waiting 500 ms lets the late answer arrive within this
    // test, after the wrapper's destruction.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
}

TEST(OrvoRest, ProtocolVersion)
{
    TOrvoRest<net::THTTPBasicAuthenticator> rest;
    EXPECT_EQ(rest.ProtocolVersion(), net::THTTPProtocolVersion::HTTP_1_1);
    rest.SetProtocolVersion(net::THTTPProtocolVersion::HTTP_2);
    EXPECT_EQ(rest.ProtocolVersion(), net::THTTPProtocolVersion::HTTP_2);
    // Both ways of reaching the HTTP layer must yield the same object, or a version set through
    // one would be missed by the other.
    EXPECT_EQ(RestUtils::GetHTTPClient(rest.Client()), rest.GetHTTPClient());

    // Without a client there is nothing to reach: ignored, and None.
    RestUtils::SetHTTPProtocolVersion(nullptr, net::THTTPProtocolVersion::HTTP_2);
    EXPECT_EQ(RestUtils::GetHTTPProtocolVersion(nullptr), net::THTTPProtocolVersion::None);
    EXPECT_EQ(RestUtils::GetHTTPClient(nullptr), nullptr);

    // HTTP/2 is negotiated over TLS only; plain loopback stays on HTTP/1.1.
    Peer peer;
    rest.Client()->BaseURL = peer.Url("/echo");
    rest.Request()->Method = net::TRESTRequestMethod::rmPOST;
    // HTTP_2 is still set from above, so this shows that the setting does not break a plain http
    // request.
    rest.Request()->Execute();
    EXPECT_EQ(rest.Response()->StatusCode, 201);
}

// The exception refers to the caller's response and not to a copy, so the response must outlive
// any use of it through the exception.
TEST(OrvoRest, ResponseExceptionCarriesTheResponse)
{
    net::TRestResponse r;
    const EOrvoRestResponseException e(QStringLiteral("refused"), &r);
    EXPECT_EQ(e.Response(), &r);
    EXPECT_EQ(e.Message(), QStringLiteral("refused"));
    EXPECT_EQ(e.ClassName(), QStringLiteral("EOrvoRestResponseException"));
}
