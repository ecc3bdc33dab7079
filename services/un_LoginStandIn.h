#pragma once
// Stand-in of the log-in web service: plain HTTP on 127.0.0.1, over a table of
// its own (dbo.LoginAccount) in the back-office database.
//
//   POST <base>            Basic credentials, body Base64("name:password")
//        201 + Location    <base>/contact/<one-time token>
//        401 ""            unknown name or wrong password
//        401 "EXPIRED"     right password, expired
//        401 "INVALID_LOGIN_STATUS"  right password, account not active
//        404               store unavailable
//   GET  <Location>        the same credentials -> 200 {"id": <contact ID>}
//
// Passwords are kept only as PBKDF2-HMAC-SHA256 hashes with a random salt;
// nothing about a request is logged. A request's head and body are bounded
// (a larger body answers 413 unread), and a client that trickles or stalls
// is dropped after its time-outs, so it cannot hold up the others' log-ins.
#include <QString>
#include <functional>
#include <memory>

namespace httplib { class Server; }

// Adds the table's DDL to the engine's schema registry (harmless twice).
// Call before the first connection opens a new database.
void RegisterLoginStandInSchema();

struct TLoginHash {
    QByteArray Salt;   // raw bytes
    QByteArray Hash;   // raw bytes
    int Iterations = 0;
};

class TLoginStandIn {
public:
    static constexpr int DefaultIterations = 210000;
    static constexpr int SaltSize = 16;
    // The base path of the service; the profile's log-in URL is BaseURL().
    static constexpr const char* BasePath = "/login";

    // What one connection may cost. A log-in sends a few hundred bytes.
    struct TLimits {
        int MaxHeadBytes = 16 * 1024;   // request line and headers; more answers 431
        int MaxBodyBytes = 64 * 1024;   // more answers 413 without being read
        int ReadTimeoutMs = 2000;       // silence within a request, and before the first one
        int RequestTimeoutMs = 3000;    // one whole request, from its first byte
        int KeepAliveMs = 2000;         // idle between requests on one connection
        int WriteTimeoutMs = 2000;
        int Workers = 32;               // connections served at once; workers start as needed
    };

    // The store is reached through a connection on this definition.
    explicit TLoginStandIn(QString connectionDefName = QStringLiteral("SqlServerPooledForOrvo"));
    ~TLoginStandIn();
    TLoginStandIn(const TLoginStandIn&) = delete;
    TLoginStandIn& operator=(const TLoginStandIn&) = delete;

    // Listens on 127.0.0.1; port 0 takes a free port. Returns the bound port;
    // raises EOrvoException when it cannot listen. The store is opened on the
    // first request or account change, not here: starting costs the program's
    // start-up next to nothing.
    int Start(int port = 0);
    // Call before Start; tests shorten or lengthen the times.
    void SetLimits(const TLimits& limits);
    const TLimits& Limits() const;
    void Stop();
    bool Running() const;
    int Port() const;
    QString BaseURL() const;   // "http://127.0.0.1:<port>/login"

    // Creates the account or replaces its password (clears expiry and status).
    void SetPassword(const QString& loginName, int contactID, const QString& password);
    void SetExpired(const QString& loginName, bool expired);
    // 0 is active; any other value answers "INVALID_LOGIN_STATUS".
    void SetLoginStatus(const QString& loginName, int status);

    // Routes of further pages served beside the service (installed by Start).
    void AddRoutes(std::function<void(httplib::Server&)> Installer);
    // The service's own check of a name and password.
    enum class TPasswordCheck { Accepted, Refused, Expired, InvalidStatus, Unavailable };
    TPasswordCheck CheckPassword(const QString& loginName, const QString& password, int* contactID = nullptr);

    static TLoginHash HashPassword(const QString& password, int iterations = DefaultIterations);
    static bool VerifyPassword(const QString& password, const TLoginHash& stored);
    // PBKDF2 rounds run so far in this process, for checking what a step costs.
    static quint64 DerivedRounds();

private:
    struct TImpl;
    std::unique_ptr<TImpl> F;
};
