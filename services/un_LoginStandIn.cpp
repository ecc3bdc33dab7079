/*
 * Checks log-ins against salted password hashes in dbo.LoginAccount, over HTTP and for callers in
 * the same program. A log-in POST passes through Check and, if accepted, answers with the address
 * of a one-time token; a GET on that address with the same credentials returns the contact ID.
 * CheckPassword uses the same Check without HTTP. Below the routes, an httplib server with its own
 * stream and worker pool puts limits on bytes, time and threads. Database work shares one
 * connection under StoreLock, and tokens have a lock of their own. Limits and extra routes must be
 * set before Start, which passes them to the server.
 */
#include "un_LoginStandIn.h"
#include "un_StandInListener.h"
#include "core/domain/un_Exceptions.h"
#include "dbengine/EngineApi.h"
#include "platform/data/Connection.h"
#include "platform/data/DataSet.h"
#include "platform/data/Fields.h"
#include <QDateTime>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <httplib.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

namespace {

const char* const ModuleName = "services.login";

// Used twice: registered as a schema script, and run by Store on a database that lacks the table.
// Salt and Hash hold hex text, so a 32-byte hash takes 64 characters.
const char* const LoginAccountDdl = R"(
CREATE TABLE dbo.LoginAccount (
    LoginAccountID INTEGER PRIMARY KEY,
    LoginName NVARCHAR(100) NOT NULL UNIQUE,
    ContactID INT NOT NULL,
    Salt VARCHAR(64) NOT NULL,
    Hash VARCHAR(128) NOT NULL,
    Iterations INT NOT NULL,
    Expired BIT NOT NULL DEFAULT 0,
    LoginStatus INT NOT NULL DEFAULT 0
))";

// Tokens of the contact step live this long and serve one request.
constexpr qint64 TokenLifeMs = 60000;

struct Credentials {
    QString Name;
    QString Password;
};

// Takes base64 of name:password, the form of both the Authorization header and the body of the
// log-in POST.
std::optional<Credentials> SplitCredentials(const QByteArray& base64)
{
    // The flag makes a stray character an error; by default Qt would skip it and decode the rest.
    const auto decoded = QByteArray::fromBase64Encoding(base64.trimmed(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded) return std::nullopt;
    const QByteArray& d = *decoded;
    // The first colon divides, so a password may contain more of them: ann:a:b gives ann and a:b.
    const qsizetype colon = d.indexOf(':');
    if (colon < 0) return std::nullopt;
    return Credentials{QString::fromUtf8(d.left(colon)), QString::fromUtf8(d.mid(colon + 1))};
}

std::optional<Credentials> BasicCredentials(const httplib::Request& req)
{
    const std::string h = req.get_header_value("Authorization");
    // The scheme name may be in any case. The length test also keeps substr(6) within the string.
    if (h.size() < 6 || strncasecmp(h.c_str(), "Basic ", 6) != 0) return std::nullopt;
    return SplitCredentials(QByteArray::fromStdString(h.substr(6)));
}

// One row of dbo.LoginAccount with salt and hash decoded from hex. A LoginStatus other than 0 bars
// the log-in.
struct Account {
    int ContactID = 0;
    TLoginHash Stored;
    bool Expired = false;
    int LoginStatus = 0;
};

// Thrown by Find for database failures; HTTP requests answer it with 404, CheckPassword with
// Unavailable.
class StoreUnavailable : public std::exception {};

// Adds up the derivation rounds of the whole process, so the cost of two checks can be compared
// without a clock.
std::atomic<quint64> RoundsDerived{0};

// PBKDF2 with HMAC-SHA256. The size of out decides how many bytes are derived, so the caller must
// size it first.
bool Derive(const QString& password, const QByteArray& salt, int iterations, QByteArray& out)
{
    RoundsDerived += quint64(iterations);
    const QByteArray pw = password.toUtf8();
    return PKCS5_PBKDF2_HMAC(pw.constData(), int(pw.size()), reinterpret_cast<const unsigned char*>(salt.constData()),
                             int(salt.size()), iterations, EVP_sha256(), int(out.size()),
                             reinterpret_cast<unsigned char*>(out.data())) == 1;
}

QByteArray RandomBytes(int size)
{
    QByteArray b(size, '\0');
    // Raises on failure, as the buffer would otherwise pass for a salt while still holding its
    // zero bytes.
    if (RAND_bytes(reinterpret_cast<unsigned char*>(b.data()), size) != 1)
        throw EOrvoException(QStringLiteral("No random source for the password salt"));
    return b;
}

} // namespace

// Named, not anonymous: TImpl holds the server by value.
namespace loginstandin {

using Clock = std::chrono::steady_clock;

// One accepted connection, read through a small buffer with a byte budget and
// a deadline per request. httplib's own socket stream has neither: it reads a
// body or a line of any length, and lets a client that sends one byte now and
// then keep a worker for as long as it likes.
class TBoundedStream : public httplib::Stream {
public:
    // Tells which budget ran out; the error handler set in Start turns Head into 431 and Body into
    // 413.
    enum class TOverflow { None, Head, Body };

    // The listener is the server's own listening socket. It is held by reference because its
    // change to INVALID_SOCKET is the sign to stop.
    TBoundedStream(socket_t sock, const TLoginStandIn::TLimits& limits, const std::atomic<socket_t>& listener)
        : FSock(sock), FLimits(limits), FListener(listener)
    {
    }

    // Buffered bytes count first: they have left the socket, and poll would not report them.
    bool is_readable() const override { return FPos < FLen || Wait(POLLIN, FLimits.ReadTimeoutMs, true); }
    // Writing has its own time limit and is not tied to the request's deadline, so an answer can
    // still go out after that has passed.
    bool is_writable() const override { return Wait(POLLOUT, FLimits.WriteTimeoutMs, false); }

    ssize_t read(char* ptr, size_t size) override
    {
        if (size == 0) return 0;
        // Reaching the budget is allowed; only a further read fails. With a budget of 10 the tenth
        // byte is delivered and the next call returns -1. The overflow is noted for the error
        // handler, and the connection must close because unread input remains.
        if (FBudget <= 0) {
            FOverflow = FInBody ? TOverflow::Body : TOverflow::Head;
            CloseAfterResponse = true;
            return -1;
        }
        if (FPos == FLen) {
            const ssize_t n = Fill();
            // 0 means the client has closed its side, a negative value an error or a timeout; both
            // go to the caller unchanged.
            if (n <= 0) return n;
        }
        // With 100 bytes asked for, 40 buffered and 25 left in the budget, 25 are copied and 15
        // stay in the buffer.
        const qsizetype n = std::min({qsizetype(size), FLen - FPos, FBudget});
        std::memcpy(ptr, FBuf + FPos, size_t(n));
        FPos += n;
        FBudget -= n;
        return ssize_t(n);
    }

    ssize_t write(const char* ptr, size_t size) override
    {
        if (!is_writable()) {
            CloseAfterResponse = true;
            return -1;
        }
        ssize_t n;
        do {
            // MSG_NOSIGNAL turns a write to a closed connection into an error; without it SIGPIPE
            // could end the program. Fewer bytes than asked may be sent, and the count tells the
            // caller.
            n = ::send(FSock, ptr, size, MSG_NOSIGNAL);
        } while (n < 0 && errno == EINTR);
        if (n < 0) CloseAfterResponse = true;
        return n;
    }

    void get_remote_ip_and_port(std::string& ip, int& port) const override { Address(::getpeername, ip, port); }
    void get_local_ip_and_port(std::string& ip, int& port) const override { Address(::getsockname, ip, port); }
    socket_t socket() const override { return FSock; }

    // Waits for the next request; false when the client stays silent too long,
    // leaves, or the service stops.
    bool WaitForRequest(bool first)
    {
        // Bytes already buffered belong to a next request that was sent early. The deadline is
        // left out of this wait, as it still belongs to the request before.
        return FPos < FLen || Wait(POLLIN, first ? FLimits.ReadTimeoutMs : FLimits.KeepAliveMs, false);
    }
    void BeginRequest()
    {
        // Set once per request and left alone by BeginBody, so head and body together must arrive
        // within it.
        FDeadline = Clock::now() + std::chrono::milliseconds(FLimits.RequestTimeoutMs);
        FBudget = FLimits.MaxHeadBytes;
        FInBody = false;
        FOverflow = TOverflow::None;
    }
    // The head is read; the body may take this much more.
    void BeginBody()
    {
        // Replaces what is left of the head's budget. Bytes are charged in read and not in Fill,
        // so body bytes that came in along with the head count here too.
        FBudget = FLimits.MaxBodyBytes;
        FInBody = true;
    }
    TOverflow Overflow() const { return FOverflow; }

    // A client still sending a refused body gets its answer before the
    // connection goes: the write side closes first, a little input is
    // drained, and only then is the socket closed.
    void Close()
    {
        // Closing a socket with unread input makes TCP reset the connection, and the client could
        // lose the answer before reading it.
        if (CloseAfterResponse) {
            ::shutdown(FSock, SHUT_WR);
            const Clock::time_point until = Clock::now() + std::chrono::milliseconds(500);
            char sink[4096];
            // Ends after 256 KiB or half a second, whichever comes first, or when the client
            // closes. The short poll brings the loop back to the time test if nothing arrives.
            for (int drained = 0; drained < 256 * 1024 && Clock::now() < until;) {
                pollfd p{FSock, POLLIN, 0};
                if (::poll(&p, 1, 50) <= 0) continue;
                const ssize_t n = ::recv(FSock, sink, sizeof sink, 0);
                if (n <= 0) break;
                drained += int(n);
            }
        }
        ::shutdown(FSock, SHUT_RDWR);
        ::close(FSock);
    }

    // Set when a read or write fails or a body is refused. It ends the loop over the connection's
    // requests and makes Close drain input first.
    bool CloseAfterResponse = false;

private:
    // Called only with an empty buffer, since it overwrites it from the start.
    ssize_t Fill()
    {
        if (!Wait(POLLIN, FLimits.ReadTimeoutMs, true)) {
            CloseAfterResponse = true;
            return -1;
        }
        ssize_t n;
        do {
            n = ::recv(FSock, FBuf, sizeof FBuf, 0);
        } while (n < 0 && errno == EINTR);
        if (n < 0) CloseAfterResponse = true;
        FPos = 0;
        // An end or an error leaves the buffer empty, so the next read asks the socket again.
        FLen = n > 0 ? n : 0;
        return n;
    }

    // Polls in short slices so that a stopping service is not kept waiting.
    bool Wait(short events, int timeoutMs, bool withinRequest) const
    {
        Clock::time_point until = Clock::now() + std::chrono::milliseconds(timeoutMs);
        // The earlier limit wins: with a read timeout of 5000 ms and 1200 ms left for the request,
        // the wait is 1200 ms.
        if (withinRequest && FDeadline < until) until = FDeadline;
        for (;;) {
            // httplib sets its listening socket to INVALID_SOCKET on stop. With slices of at most
            // 100 ms, a waiting worker notices soon after.
            if (FListener.load() == INVALID_SOCKET) return false;
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
            if (left <= 0) return false;
            pollfd p{FSock, events, 0};
            const int r = ::poll(&p, 1, int(std::min<qint64>(left, 100)));
            // A hang-up or error counts as ready, so that the recv or send that follows reports
            // it.
            if (r > 0) return (p.revents & (events | POLLHUP | POLLERR)) != 0;
            if (r < 0 && errno != EINTR) return false;
        }
    }

    // The query is getpeername or getsockname. If it fails, the address stays empty and the port
    // 0.
    template <class F> void Address(F query, std::string& ip, int& port) const
    {
        sockaddr_storage a{};
        socklen_t len = sizeof a;
        ip.clear();
        port = 0;
        if (query(FSock, reinterpret_cast<sockaddr*>(&a), &len) != 0) return;
        char text[INET6_ADDRSTRLEN] = {};
        if (a.ss_family == AF_INET) {
            const auto* in = reinterpret_cast<const sockaddr_in*>(&a);
            ::inet_ntop(AF_INET, &in->sin_addr, text, sizeof text);
            port = ntohs(in->sin_port);
        } else if (a.ss_family == AF_INET6) {
            const auto* in = reinterpret_cast<const sockaddr_in6*>(&a);
            ::inet_ntop(AF_INET6, &in->sin6_addr, text, sizeof text);
            port = ntohs(in->sin6_port);
        }
        ip = text;
    }

    // Closed by Close and not by a destructor, so each path that ends a connection must call it.
    socket_t FSock;
    TLoginStandIn::TLimits FLimits;
    const std::atomic<socket_t>& FListener;
    // The unread bytes lie from FPos up to FLen; equal values mean empty.
    char FBuf[4096];
    qsizetype FPos = 0;
    qsizetype FLen = 0;
    qsizetype FBudget = 0;
    bool FInBody = false;
    TOverflow FOverflow = TOverflow::None;
    // Already over when the stream is made: a read before BeginRequest that needs the socket would
    // time out at once.
    Clock::time_point FDeadline = Clock::now();
};

// The connection the calling worker serves; a connection stays on one
// worker from accept to close, so the routing handlers find theirs here.
thread_local TBoundedStream* CurrentConnection = nullptr;

// Puts TBoundedStream in place of httplib's own socket stream; parsing and routing stay with
// httplib.
class TBoundedServer : public httplib::Server {
public:
    // Filled by Start before listening and read by the workers without a lock, so it must not
    // change during a run.
    TLoginStandIn::TLimits Limits;

private:
    bool process_and_close_socket(socket_t sock) override
    {
        TBoundedStream stream(sock, Limits, svr_sock_);
        CurrentConnection = &stream;
        bool ok = false;
        // Counts down the requests allowed on one connection. The first waits up to the read
        // timeout, later ones up to the keep-alive time, and at 1 process_request is told that
        // this is the last.
        for (size_t left = keep_alive_max_count_; left > 0; --left) {
            if (!stream.WaitForRequest(left == keep_alive_max_count_)) break;
            stream.BeginRequest();
            bool closed = false;
            ok = process_request(stream, left == 1, closed, nullptr);
            if (!ok || closed || stream.CloseAfterResponse) break;
        }
        // Cleared before the stream goes out of scope, as the worker thread lives on and would
        // keep a dangling pointer.
        CurrentConnection = nullptr;
        stream.Close();
        return ok;
    }
};

// httplib's own pool starts all its workers at once, which the program would
// pay for at start-up; this one starts a worker only when a connection finds
// none idle, up to the same limit, and queues the rest as that pool does.
class TOnDemandPool : public httplib::TaskQueue {
public:
    // At least one worker, whatever the limit says.
    explicit TOnDemandPool(size_t maxWorkers) : FMax(std::max<size_t>(1, maxWorkers)) {}
    ~TOnDemandPool() override = default;

    void enqueue(std::function<void()> fn) override
    {
        std::unique_lock<std::mutex> lock(FLock);
        // Queued jobs count because a woken worker is still listed as idle until it has the lock.
        // With one idle and one job queued, 2 > 1 starts a worker; with one idle and none queued,
        // 1 > 1 does not.
        if (FJobs.size() + 1 > FIdle && FWorkers.size() < FMax) {
            try {
                FWorkers.emplace_back([this] { Work(); });
            } catch (const std::system_error&) {
                // No thread to be had: the job waits for a running worker.
            }
        }
        if (FWorkers.empty()) {
            // Not one worker: serve the connection here rather than drop it.
            lock.unlock();
            // Runs on the thread that accepts connections, so no other is accepted until it is
            // done. The lock is released first, as the job may take long.
            fn();
            return;
        }
        FJobs.push_back(std::move(fn));
        lock.unlock();
        FWake.notify_one();
    }

    void shutdown() override
    {
        {
            std::lock_guard<std::mutex> g(FLock);
            // Set under the lock; otherwise a worker between its test and its sleep could miss the
            // wake-up and never be joined.
            FStopping = true;
        }
        FWake.notify_all();
        // Each worker empties the queue before it leaves, so accepted connections are still
        // served. FWorkers is read without the lock, so no enqueue may run by now.
        for (std::thread& t : FWorkers) t.join();
    }

private:
    void Work()
    {
        std::unique_lock<std::mutex> lock(FLock);
        for (;;) {
            ++FIdle;
            // The condition is tested under the lock before sleeping, so a job queued while this
            // worker was busy is found without a wake-up.
            FWake.wait(lock, [this] { return !FJobs.empty() || FStopping; });
            --FIdle;
            if (FJobs.empty()) return;   // stopping, nothing left
            std::function<void()> job = std::move(FJobs.front());
            FJobs.pop_front();
            // Released while the job runs, so that others can queue and take jobs meanwhile.
            lock.unlock();
            job();
            lock.lock();
        }
    }

    const size_t FMax;
    std::mutex FLock;
    std::condition_variable FWake;
    std::deque<std::function<void()>> FJobs;
    std::vector<std::thread> FWorkers;   // grows under FLock; joined once stopping
    // Changed only under FLock by the workers; a new one counts only once it has reached its wait.
    size_t FIdle = 0;
    bool FStopping = false;
};

} // namespace loginstandin

namespace {

using loginstandin::CurrentConnection;
using loginstandin::TBoundedStream;

// Refuses a body larger than the limit from its declared length, before a
// byte of it is read. Bodies without a declared length meet the same limit
// while they are read.
bool RefuseBody(const httplib::Request& req, httplib::Response& res, int maxBody)
{
    // False lets the request go on; true means that the refusal is already in res.
    if (!req.has_header("Content-Length")) return false;
    const std::string text = req.get_header_value("Content-Length");
    // Up to 18 digits fit into a long long, so stoll below cannot overflow. A longer number is
    // answered 400 like text that is no number, not 413.
    const bool digits = !text.empty() && text.size() <= 18
        && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
    // A body of exactly the limit is accepted.
    if (digits && std::stoll(text) <= maxBody) return false;
    res.status = digits ? 413 : 400;
    res.set_content(digits ? "Request body too large" : "Bad Content-Length", "text/plain");
    res.set_header("Connection", "close");
    // The refused body may still be on its way, and on a kept connection its bytes would be read
    // as the next request.
    if (CurrentConnection) CurrentConnection->CloseAfterResponse = true;
    return true;
}

} // namespace

void RegisterLoginStandInSchema()
{
    if (!dbengine::BeginModule(QString::fromLatin1(ModuleName))) return;
    dbengine::RegisterSchemaScript(QString::fromLatin1(ModuleName), QStringLiteral("LoginAccount"),
                                   QString::fromLatin1(LoginAccountDdl));
}

TLoginHash TLoginStandIn::HashPassword(const QString& password, int iterations)
{
    TLoginHash h;
    h.Iterations = iterations;
    // A fresh salt each time, so the same password gives a different hash on every call.
    h.Salt = RandomBytes(SaltSize);
    // Sized before Derive, which fills exactly this many bytes.
    h.Hash.resize(32);
    if (!Derive(password, h.Salt, iterations, h.Hash))
        throw EOrvoException(QStringLiteral("Password hashing failed"));
    return h;
}

bool TLoginStandIn::VerifyPassword(const QString& password, const TLoginHash& stored)
{
    // An incomplete record must be refused here: comparing an empty hash would compare zero bytes
    // and match any password.
    if (stored.Iterations <= 0 || stored.Hash.isEmpty() || stored.Salt.isEmpty()) return false;
    // Derives as many bytes as are stored, with the stored round count, so older records stay
    // valid if the defaults change.
    QByteArray out(stored.Hash.size(), '\0');
    if (!Derive(password, stored.Salt, stored.Iterations, out)) return false;
    // Takes the same time wherever the first difference lies, unlike memcmp.
    return CRYPTO_memcmp(out.constData(), stored.Hash.constData(), size_t(out.size())) == 0;
}

quint64 TLoginStandIn::DerivedRounds()
{
    return RoundsDerived.load();
}

struct TLoginStandIn::TImpl {
    QString DefName;
    std::unique_ptr<db::Connection> Conn;
    std::mutex StoreLock;   // one connection, one user at a time
    loginstandin::TBoundedServer Server;
    // The working copy for SetLimits; the server gets its own in Start.
    TLimits Limits;
    std::thread Listener;
    int Port = 0;

    // Ties a token to the name that logged in, so that HandleContact can turn down another user's.
    // ExpiresAt is in milliseconds since the epoch.
    struct Token {
        QString LoginName;
        int ContactID = 0;
        qint64 ExpiresAt = 0;
    };
    std::mutex TokenLock;
    QHash<QString, Token> Tokens;
    // An unknown name is checked against this, so that it costs as much as a
    // wrong password. Random salt and hash with the full round count: nothing
    // is hashed to make it, and no password matches it. Made on the first
    // check, not at start-up: the first random bytes set up the generator.
    std::once_flag DecoyMade;
    TLoginHash DecoyHash;
    // Run in the order added, at each Start, after the service's own routes.
    std::vector<std::function<void(httplib::Server&)>> ExtraRoutes;
    bool StorePrepared = false;

    const TLoginHash& Decoy()
    {
        // If no random bytes can be had, the exception leaves the flag unset and the next check
        // tries again.
        std::call_once(DecoyMade, [this] { DecoyHash = TLoginHash{RandomBytes(SaltSize), RandomBytes(32), DefaultIterations}; });
        return DecoyHash;
    }

    // Opened on first use, not at start-up; a database made before the table
    // was registered gets it then. Call under StoreLock. An unavailable store
    // raises, and the requests answer 404 until it comes back.
    db::Connection& Store()
    {
        if (!Conn) Conn = std::make_unique<db::Connection>();
        if (!Conn->Connected()) {
            Conn->SetConnectionDefName(DefName);
            Conn->Open();
        }
        if (!StorePrepared) {
            // A failed count is taken to mean that the table is missing. If creating it fails too,
            // StorePrepared stays false and the next call starts over.
            try {
                Conn->ExecSQLScalar(QStringLiteral("select count(*) from dbo.LoginAccount"));
            } catch (const std::exception&) {
                Conn->ExecSQL(QString::fromLatin1(LoginAccountDdl));
            }
            StorePrepared = true;
        }
        return *Conn;
    }

    // No result means that there is no such account; a database failure raises StoreUnavailable,
    // so an outage is not mistaken for an unknown name.
    std::optional<Account> Find(const QString& loginName)
    {
        std::lock_guard<std::mutex> g(StoreLock);
        try {
            db::Query q(&Store());
            q.SetSQL(QStringLiteral("select ContactID, Salt, Hash, Iterations, Expired, LoginStatus "
                                    "from dbo.LoginAccount where LoginName = :LoginName"));
            q.ParamByName(QStringLiteral("LoginName")).SetValue(loginName);
            q.Open();
            if (q.Eof()) return std::nullopt;
            Account a;
            a.ContactID = q.FieldByName(QStringLiteral("ContactID")).AsInteger();
            a.Stored.Salt = QByteArray::fromHex(q.FieldByName(QStringLiteral("Salt")).AsString().toLatin1());
            a.Stored.Hash = QByteArray::fromHex(q.FieldByName(QStringLiteral("Hash")).AsString().toLatin1());
            a.Stored.Iterations = q.FieldByName(QStringLiteral("Iterations")).AsInteger();
            a.Expired = q.FieldByName(QStringLiteral("Expired")).AsBoolean();
            a.LoginStatus = q.FieldByName(QStringLiteral("LoginStatus")).AsInteger();
            return a;
        } catch (const std::exception&) {
            throw StoreUnavailable();
        }
    }

    // Empty body: refused. Otherwise the 401 text, or empty optional when accepted.
    enum class Verdict { Accepted, Refused, Expired, InvalidStatus };
    Verdict Check(const Credentials& c, Account* out)
    {
        const TLoginHash& decoy = Decoy();   // before the look-up: the first check of any name pays for it
        const std::optional<Account> a = Find(c.Name);
        if (!a) {
            // The result does not matter; the derivation is there for the time it takes.
            VerifyPassword(c.Password, decoy);
            return Verdict::Refused;
        }
        // The password comes before the account's state, so only someone who knows it learns that
        // the account is locked or expired.
        if (!VerifyPassword(c.Password, a->Stored)) return Verdict::Refused;
        // Filled for locked and expired accounts as well, but not for refused ones. A status other
        // than 0 wins over Expired.
        if (out) *out = *a;
        if (a->LoginStatus != 0) return Verdict::InvalidStatus;
        if (a->Expired) return Verdict::Expired;
        return Verdict::Accepted;
    }

    static void Answer401(httplib::Response& res, Verdict v)
    {
        res.status = 401;
        // Only the text tells the cases apart; a plain refusal has an empty body.
        const char* body = v == Verdict::Expired ? "EXPIRED" : v == Verdict::InvalidStatus ? "INVALID_LOGIN_STATUS" : "";
        res.set_content(body, "text/plain");
    }

    void HandlePost(const httplib::Request& req, httplib::Response& res)
    {
        const std::optional<Credentials> header = BasicCredentials(req);
        const std::optional<Credentials> body = SplitCredentials(QByteArray::fromStdString(req.body));
        // The body repeats the credentials of the header.
        if (!header || !body || header->Name != body->Name || header->Password != body->Password)
            return Answer401(res, Verdict::Refused);
        Account a;
        const Verdict v = Check(*header, &a);
        // Locked and expired accounts get no token either.
        if (v != Verdict::Accepted) return Answer401(res, v);

        QByteArray raw(16, '\0');
        if (RAND_bytes(reinterpret_cast<unsigned char*>(raw.data()), int(raw.size())) != 1) {
            res.status = 500;
            return;
        }
        // 16 random bytes give 32 lower-case hex digits, the form that the contact route's pattern
        // accepts.
        const QString token = QString::fromLatin1(raw.toHex());
        {
            std::lock_guard<std::mutex> g(TokenLock);
            // Each log-in clears out expired tokens, so those never redeemed do not pile up.
            const qint64 now = QDateTime::currentMSecsSinceEpoch();
            for (auto it = Tokens.begin(); it != Tokens.end();)
                it = it->ExpiresAt < now ? Tokens.erase(it) : std::next(it);
            Tokens.insert(token, Token{header->Name, a.ContactID, now + TokenLifeMs});
        }
        res.status = 201;
        res.set_header("Location", QStringLiteral("http://127.0.0.1:%1%2/contact/%3")
                                       .arg(Port).arg(QString::fromLatin1(BasePath), token).toStdString());
    }

    void HandleContact(const httplib::Request& req, httplib::Response& res)
    {
        const QString token = QString::fromStdString(req.matches[1].str());
        const std::optional<Credentials> header = BasicCredentials(req);
        if (!header) return Answer401(res, Verdict::Refused);
        // The token alone is not enough: the password is checked again, and an account locked
        // since the log-in is refused here.
        const Verdict v = Check(*header, nullptr);
        if (v != Verdict::Accepted) return Answer401(res, v);
        Token t;
        {
            // Look-up and removal share one hold of the lock, so of two requests with the same
            // token only one succeeds.
            std::lock_guard<std::mutex> g(TokenLock);
            auto it = Tokens.find(token);
            // An unknown, expired or foreign token gets the same answer. A request under another
            // name leaves the token for its owner.
            if (it == Tokens.end() || it->ExpiresAt < QDateTime::currentMSecsSinceEpoch() ||
                it->LoginName.compare(header->Name, Qt::CaseInsensitive) != 0)
                return Answer401(res, Verdict::Refused);
            // Copied first, because erase destroys the entry.
            t = *it;
            Tokens.erase(it);
        }
        QJsonObject o;
        o.insert(QStringLiteral("id"), t.ContactID);
        res.status = 200;
        res.set_content(QJsonDocument(o).toJson(QJsonDocument::Compact).toStdString(), "application/json");
    }

    template <class F> void Guarded(httplib::Response& res, F&& f)
    {
        try {
            f();
        } catch (const StoreUnavailable&) {
            // Drops whatever the handler had set before it failed.
            res = httplib::Response();
            res.status = 404;
        } catch (...) {
            res = httplib::Response();
            res.status = 500;
        }
    }
};

TLoginStandIn::TLoginStandIn(QString connectionDefName) : F(std::make_unique<TImpl>())
{
    F->DefName = std::move(connectionDefName);
}

TLoginStandIn::~TLoginStandIn()
{
    // The listener thread must be finished before TImpl goes, as a joinable std::thread would end
    // the program.
    Stop();
}

int TLoginStandIn::Start(int port)
{
    // On a running service the port asked for is ignored.
    if (Running()) return F->Port;
    auto& s = F->Server;
    s.Limits = F->Limits;
    // httplib takes whole seconds, so the value is rounded up: 1500 ms gives 2, and 2000 ms gives
    // 2 as well. The waiting itself is done in TBoundedStream, in milliseconds.
    s.set_keep_alive_timeout((F->Limits.KeepAliveMs + 999) / 1000);
    const int workers = std::max(1, F->Limits.Workers);
    // httplib takes ownership of the pool returned here.
    s.new_task_queue = [workers] { return new loginstandin::TOnDemandPool(size_t(workers)); };
    const int maxBody = F->Limits.MaxBodyBytes;
    // For a client that asks before sending its body: 100 tells it to go on, another status
    // refuses while the body is still unsent.
    s.set_expect_100_continue_handler([maxBody](const httplib::Request& req, httplib::Response& res) {
        return RefuseBody(req, res, maxBody) ? res.status : 100;
    });
    s.set_pre_routing_handler([maxBody](const httplib::Request& req, httplib::Response& res) {
        // Runs after the head is parsed and before the body is read, the one point where the
        // budget can pass from head to body.
        if (CurrentConnection) CurrentConnection->BeginBody();
        return RefuseBody(req, res, maxBody) ? httplib::Server::HandlerResponse::Handled
                                             : httplib::Server::HandlerResponse::Unhandled;
    });
    // A body or head that ran over its budget while being read fails inside
    // httplib as a plain 400; say what it was.
    s.set_error_handler(httplib::Server::HandlerWithResponse([](const httplib::Request&, httplib::Response& res) {
        // The handler sees other error answers too. Without an overflow they stay as they are,
        // among them the 401 texts that callers read.
        const auto over = CurrentConnection ? CurrentConnection->Overflow() : TBoundedStream::TOverflow::None;
        if (over == TBoundedStream::TOverflow::None) return httplib::Server::HandlerResponse::Unhandled;
        res.status = over == TBoundedStream::TOverflow::Body ? 413 : 431;
        res.set_content(over == TBoundedStream::TOverflow::Body ? "Request body too large" : "Request head too large",
                        "text/plain");
        res.set_header("Connection", "close");
        return httplib::Server::HandlerResponse::Handled;
    }));
    const std::string base = BasePath;
    s.Post(base, [this](const httplib::Request& req, httplib::Response& res) {
        F->Guarded(res, [&] { F->HandlePost(req, res); });
    });
    // The pattern keeps out anything that cannot be a token; the group in brackets is what
    // HandleContact reads.
    s.Get(base + "/contact/([0-9a-f]{32})", [this](const httplib::Request& req, httplib::Response& res) {
        F->Guarded(res, [&] { F->HandleContact(req, res); });
    });
    for (const auto& install : F->ExtraRoutes) install(s);
    {
        // The store's connection is the service's for its run, opened on first use.
        std::lock_guard<std::mutex> g(F->StoreLock);
        // Only prepared and not opened, so the service can start while the database is down.
        if (!F->Conn) {
            F->Conn = std::make_unique<db::Connection>();
            F->Conn->SetConnectionDefName(F->DefName);
        }
    }
    F->Port = BindAndListen(s, port, QStringLiteral("log-in service"), F->Listener);
    return F->Port;
}

void TLoginStandIn::Stop()
{
    // Listening ends first, and only then is the connection that the requests use closed.
    StopListening(F->Server, F->Listener);
    std::lock_guard<std::mutex> g(F->StoreLock);
    CloseStandInConnection(F->Conn);
    // The next run may find another state of the database, so the table is looked for again.
    F->StorePrepared = false;
}

void TLoginStandIn::SetLimits(const TLimits& limits)
{
    // Takes no lock and reaches the server only at the next Start.
    F->Limits = limits;
}

const TLoginStandIn::TLimits& TLoginStandIn::Limits() const
{
    return F->Limits;
}

bool TLoginStandIn::Running() const
{
    return F->Listener.joinable();
}

int TLoginStandIn::Port() const
{
    return F->Port;
}

QString TLoginStandIn::BaseURL() const
{
    // The port is 0 until Start has bound one.
    return QStringLiteral("http://127.0.0.1:%1%2").arg(F->Port).arg(QString::fromLatin1(BasePath));
}

void TLoginStandIn::SetPassword(const QString& loginName, int contactID, const QString& password)
{
    // Derived before the lock is taken, so the slow part does not hold up other database work.
    const TLoginHash h = HashPassword(password);
    const QString salt = QString::fromLatin1(h.Salt.toHex());
    const QString hash = QString::fromLatin1(h.Hash.toHex());
    std::lock_guard<std::mutex> g(F->StoreLock);
    db::Connection& c = F->Store();
    // Count and write happen under one hold of the lock, so two calls for the same new name cannot
    // both insert. The update also clears Expired and LoginStatus: setting a password unlocks the
    // account.
    const int n = c.ExecSQLScalar(QStringLiteral("select count(*) from dbo.LoginAccount where LoginName = :LoginName"),
                                  {loginName}).toInt();
    if (n > 0)
        c.ExecSQL(QStringLiteral("update dbo.LoginAccount set ContactID = :ContactID, Salt = :Salt, Hash = :Hash, "
                                 "Iterations = :Iterations, Expired = 0, LoginStatus = 0 where LoginName = :LoginName"),
                  {contactID, salt, hash, h.Iterations, loginName});
    else
        c.ExecSQL(QStringLiteral("insert into dbo.LoginAccount (LoginName, ContactID, Salt, Hash, Iterations, Expired, LoginStatus) "
                                 "values (:LoginName, :ContactID, :Salt, :Hash, :Iterations, 0, 0)"),
                  {loginName, contactID, salt, hash, h.Iterations});
}

void TLoginStandIn::SetExpired(const QString& loginName, bool expired)
{
    std::lock_guard<std::mutex> g(F->StoreLock);
    // A name without an account changes no row and raises nothing.
    F->Store().ExecSQL(QStringLiteral("update dbo.LoginAccount set Expired = :Expired where LoginName = :LoginName"),
                       {expired ? 1 : 0, loginName});
}

void TLoginStandIn::SetLoginStatus(const QString& loginName, int status)
{
    std::lock_guard<std::mutex> g(F->StoreLock);
    // Any value but 0 makes Check answer InvalidStatus once the password is right.
    F->Store().ExecSQL(QStringLiteral("update dbo.LoginAccount set LoginStatus = :LoginStatus where LoginName = :LoginName"),
                       {status, loginName});
}

void TLoginStandIn::AddRoutes(std::function<void(httplib::Server&)> Installer)
{
    // Only stored here; a route added during a run appears at the next Start.
    F->ExtraRoutes.push_back(std::move(Installer));
}

// Goes straight to the store, which opens on demand, so it works without a running listener.
TLoginStandIn::TPasswordCheck TLoginStandIn::CheckPassword(const QString& loginName, const QString& password,
                                                           int* contactID)
{
    try {
        Account a;
        const TImpl::Verdict v = F->Check(Credentials{loginName, password}, &a);
        // Given for locked and expired accounts too, and -1 when refused. If the store is
        // unavailable the exception comes first and the caller's value stays, so callers should
        // preset it.
        if (contactID) *contactID = v == TImpl::Verdict::Refused ? -1 : a.ContactID;
        switch (v) {
        case TImpl::Verdict::Accepted: return TPasswordCheck::Accepted;
        case TImpl::Verdict::Expired: return TPasswordCheck::Expired;
        case TImpl::Verdict::InvalidStatus: return TPasswordCheck::InvalidStatus;
        case TImpl::Verdict::Refused: break;
        }
        return TPasswordCheck::Refused;
    } catch (const StoreUnavailable&) {
        // Other exceptions, such as a missing random source, go on to the caller.
        return TPasswordCheck::Unavailable;
    }
}
