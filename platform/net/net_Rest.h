#pragma once
// A small REST client over libcurl: a client (base URL, default headers,
// time-outs, TLS, authenticator), requests bound to it and responses.
// Redirects are never followed: a 3xx answer is handed to the caller.
#include "platform/rtl/Exception.h"
#include <QByteArray>
#include <QJsonDocument>
#include <QList>
#include <QPair>
#include <QString>
#include <functional>
#include <memory>

namespace net {

class TRestClient;
class TRestRequest;
class TRestResponse;

// Errors of the REST layer. What they wrap is kept as plain data.
class ERESTException : public rtl::Exception {
public:
    enum class TInner { None, HTTPProtocol, Transport };
    explicit ERESTException(QString message = {}) : rtl::Exception(std::move(message)) {}
    QString ClassName() const override { return QStringLiteral("ERESTException"); }

    TInner Inner = TInner::None;
    int ProtocolStatus = 0;          // HTTPProtocol: the status code
    QString ProtocolContent;         // HTTPProtocol: the response text
    QString TransportMessage;        // Transport: the transport's own message
    bool TransportTimedOut = false;
};

// A base URL that cannot be parsed.
class ENetURIException : public rtl::Exception {
public:
    using rtl::Exception::Exception;
    QString ClassName() const override { return QStringLiteral("ENetURIException"); }
};

enum class THTTPProtocolVersion { None = 0, HTTP_1_0 = 1, HTTP_1_1 = 2, HTTP_2 = 3 };

// The HTTP layer under a client: protocol version and data progress callbacks.
// The callbacks run on the thread that performs the transfer.
class THTTPClient {
public:
    THTTPProtocolVersion ProtocolVersion = THTTPProtocolVersion::HTTP_1_1;
    std::function<void(qint64 total, qint64 done)> OnSendData;
    std::function<void(qint64 total, qint64 done)> OnReceiveData;
};

class TCustomAuthenticator {
public:
    virtual ~TCustomAuthenticator() = default;
    // Adds what the scheme needs to the outgoing headers.
    virtual void Authenticate(QList<QPair<QByteArray, QByteArray>>& headers) const = 0;
};

class THTTPBasicAuthenticator : public TCustomAuthenticator {
public:
    THTTPBasicAuthenticator() = default;
    THTTPBasicAuthenticator(QString user, QString password) : Username(std::move(user)), Password(std::move(password)) {}
    void Authenticate(QList<QPair<QByteArray, QByteArray>>& headers) const override;
    QString Username;
    QString Password;
};

class TOAuth2Authenticator : public TCustomAuthenticator {
public:
    // Adds "Authorization: Bearer <token>" only when an access token is set.
    void Authenticate(QList<QPair<QByteArray, QByteArray>>& headers) const override;
    QString ClientID;
    QString ClientSecret;
    QString AccessToken;
};

enum class TRESTRequestMethod { rmGET, rmPOST, rmPUT, rmDELETE, rmPATCH };

enum TSecureProtocol { TLS12 = 1, TLS13 = 2 };

class TRestResponse {
public:
    int StatusCode = 0;
    QString StatusText;
    QString StatusLine;                       // e.g. "HTTP/1.1 404 Not Found"
    QByteArray RawBytes;
    QString ContentType;
    QString ContentEncoding;
    QList<QPair<QString, QString>> Headers;   // as received, last response only

    QString Content() const { return QString::fromUtf8(RawBytes); }
    // Case-insensitive; empty when absent.
    QString HeaderValue(const QString& name) const;
    QJsonDocument JSONValue() const { return QJsonDocument::fromJson(RawBytes); }
    void Clear() { *this = TRestResponse(); }
};

using THTTPProtocolErrorEvent = std::function<void(void* sender)>;

class TRestClient {
public:
    TRestClient();
    ~TRestClient();
    TRestClient(const TRestClient&) = delete;
    TRestClient& operator=(const TRestClient&) = delete;

    QString BaseURL;
    QString Accept = QStringLiteral("application/json, text/plain; q=0.9, text/html;q=0.8,");
    QString AcceptCharset = QStringLiteral("utf-8, *;q=0.8");
    QString ContentType;             // used for a body that names no type
    int ConnectTimeout = 30000;      // ms
    int ReadTimeout = 30000;         // ms; bounds the whole transfer
    bool RaiseExceptionOn500 = true;
    int SecureProtocols = TLS12 | TLS13;
    TCustomAuthenticator* Authenticator = nullptr;   // not owned
    // Fires for a status of 500 or more when the client does not raise on it.
    THTTPProtocolErrorEvent OnHTTPProtocolError;

    THTTPClient* HTTPClient() { return FHTTPClient.get(); }

private:
    std::unique_ptr<THTTPClient> FHTTPClient;
};

// What one transfer needs, copied out of the request so that a worker can run
// it while the request object itself stays with its owner.
struct TTransferSpec {
    QByteArray Url;
    TRESTRequestMethod Method = TRESTRequestMethod::rmGET;
    QList<QPair<QByteArray, QByteArray>> Headers;
    QByteArray Body;
    bool HasBody = false;
    int ConnectTimeout = 30000;
    int TotalTimeout = 30000;
    THTTPProtocolVersion Version = THTTPProtocolVersion::HTTP_1_1;
    int SecureProtocols = TLS12 | TLS13;
    std::function<void(qint64, qint64)> OnSendData;
    std::function<void(qint64, qint64)> OnReceiveData;
    std::function<bool()> Cancelled;   // true aborts the transfer
};

struct TTransferResult {
    bool Ok = false;
    bool TimedOut = false;
    QString ErrorMessage;
    TRestResponse Response;
};

// Runs one transfer on the calling thread. Never throws.
TTransferResult PerformTransfer(const TTransferSpec& spec);

// Called on the transferring thread while a transfer runs (about once a
// second): a service in this process that the transfer waits for may need
// that thread. Installed by: the program (app/un_OrvoProgram.cpp).
inline std::function<void()> WhileTransferWaits;

class TRestRequest {
public:
    explicit TRestRequest(TRestClient* client = nullptr, TRestResponse* response = nullptr)
        : Client(client), Response(response) {}

    TRestClient* Client = nullptr;       // not owned
    TRestResponse* Response = nullptr;   // not owned
    TRESTRequestMethod Method = TRESTRequestMethod::rmGET;
    QString Resource;                    // appended to the client's base URL
    int ConnectTimeout = 0;              // ms; 0 = the client's
    int ReadTimeout = 0;                 // ms; 0 = the client's
    bool SynchronizedEvents = false;     // events always run on the calling thread here
    THTTPProtocolErrorEvent OnHTTPProtocolError;

    // Extra headers, sent as given.
    void AddHeader(const QString& name, const QString& value);
    void AddBody(const QByteArray& body, const QString& contentType);
    void ClearBody();
    const QList<QPair<QString, QString>>& ExtraHeaders() const { return FHeaders; }

    // Synchronous call. Status >= 300 fires the protocol-error events (a status
    // of 500 or more raises ERESTException when the client says so); transport
    // failures raise ERESTException "REST request failed: ...".
    void Execute();

    // The two halves of Execute, for callers that run the transfer elsewhere.
    TTransferSpec BuildTransfer() const;            // raises ENetURIException
    void Complete(const TTransferResult& result);   // fills the response, raises as Execute

private:
    QList<QPair<QString, QString>> FHeaders;
    QByteArray FBody;
    QString FBodyType;
    bool FHasBody = false;
};

// "https://host/x" + "y" -> "https://host/x/y"; an empty resource keeps the base.
QString JoinURL(const QString& base, const QString& resource);

} // namespace net
