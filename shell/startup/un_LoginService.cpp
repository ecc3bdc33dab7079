/*
 * Logs a user in with two REST requests made on one client. The first posts the credentials to the
 * configured address; its Location header names where the second fetches the contact, whose "id"
 * becomes the result. Both addresses are checked before anything is sent to them. Refusals come
 * back as a LoginAttemptResult, other failures as exceptions, and nothing is kept between calls.
 */
#include "un_LoginService.h"
#include "core/session/un_CommandLine.h"
#include "core/session/un_DbSrv.h"
#include "core/domain/un_Exceptions.h"
#include "platform/net/un_OrvoRest.h"
#include "platform/ui/ui_Modal.h"
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QUrl>
#include <cmath>

namespace {

bool Contains(const QString& text, const char* part)
{
    return text.contains(QLatin1String(part), Qt::CaseInsensitive);
}

bool MentionsExpiredPasswordOrNoContact(const QString& text)
{
    return (Contains(text, "Password") && Contains(text, "Expired")) || Contains(text, "\"contact\" is null");
}

// Whether a REST error gets the step name appended.
bool AppendsStepName(const net::ERESTException& E)
{
    if (Contains(E.Message(), "The operation timed out")) return true;
    // A protocol error gets the step name just for status 500 with one of the known texts, a
    // transport error just for those texts. An error of neither kind leaves the switch and gets it
    // too.
    switch (E.Inner) {
    case net::ERESTException::TInner::HTTPProtocol:
        return E.ProtocolStatus == 500 && MentionsExpiredPasswordOrNoContact(E.ProtocolContent);
    case net::ERESTException::TInner::Transport:
        return MentionsExpiredPasswordOrNoContact(E.TransportMessage);
    case net::ERESTException::TInner::None:
        break;
    }
    return true;
}

// The whole 401 body must equal the keyword, in either case: "expired" gives
// PasswordCorrectButExpired, while "password expired" falls through to PassIncorrect. Without a
// response the result is Unknown.
LoginAttemptResult ResultFromResponse(const net::TRestResponse* R)
{
    if (!R) return LoginAttemptResult::Unknown;
    if (R->StatusCode == 401) {
        const QString content = R->Content();
        if (content.compare(QLatin1String("EXPIRED"), Qt::CaseInsensitive) == 0) return LoginAttemptResult::PasswordCorrectButExpired;
        if (content.compare(QLatin1String("INVALID_LOGIN_STATUS"), Qt::CaseInsensitive) == 0) return LoginAttemptResult::InvalidLoginStatus;
        return LoginAttemptResult::PassIncorrect;
    }
    if (R->StatusCode == 404) return LoginAttemptResult::ServiceUnavailable;
    return LoginAttemptResult::Unknown;
}

bool IsLoopbackHost(const QString& host)
{
    // The host is compared as text and not looked up, so another name or address of this machine
    // does not count as loopback.
    return host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0 || host == QLatin1String("127.0.0.1") ||
           host == QLatin1String("::1");
}

// Credentials go over TLS, except to a service on this machine.
void CheckServiceURL(const QUrl& url)
{
    if (!url.isValid() || url.host().isEmpty()) return;   // the REST layer raises its URI error
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("https")) return;
    if (scheme == QLatin1String("http") && IsLoopbackHost(url.host())) return;
    throw EOrvoException(QStringLiteral("Login Security error: the login service must be reached over https"));
}

int DefaultPort(const QString& scheme)
{
    return scheme == QLatin1String("https") ? 443 : 80;
}

// The contact step carries the same credentials, so it may only go back to
// the service that was configured: same scheme, host and port.
QString CheckedLocation(const QUrl& base, const QString& location)
{
    const QUrl next = base.resolved(QUrl(location, QUrl::StrictMode));
    const QString scheme = base.scheme().toLower();
    // An empty Location would resolve to the base address itself and pass the comparisons, hence
    // its own test.
    if (location.isEmpty() || !next.isValid() || next.scheme().toLower() != scheme ||
        next.host().compare(base.host(), Qt::CaseInsensitive) != 0 ||
        next.port(DefaultPort(scheme)) != base.port(DefaultPort(scheme)) || !next.userInfo().isEmpty())
        throw EOrvoException(QStringLiteral("Login Security error: Unexpected location"));
    return next.toString(QUrl::FullyEncoded);
}

int ContactIDFromJSON(const net::TRestResponse& R)
{
    QJsonParseError err{};
    const QJsonDocument doc = QJsonDocument::fromJson(R.RawBytes, &err);
    const QJsonValue id = doc.isObject() ? doc.object().value(QStringLiteral("id")) : QJsonValue();
    const double v = id.toDouble();
    // Malformed JSON, a missing "id" and a quoted one all end here, since none yields a number. 42
    // passes, 12.5 does not. The range is tested before the cast because converting an
    // out-of-range double to int is undefined.
    if (!id.isDouble() || std::floor(v) != v || v < -2147483648.0 || v > 2147483647.0)
        throw rtl::EConvertError(QStringLiteral("The contact answer holds no integer \"id\""));
    return int(v);
}

// Declared without a body: an authenticator type needs its own specialisation below before Run can
// be used with it.
template <class TAuth> void SetCredentials(TAuth& A, const QString& user, const QString& password);

template <> void SetCredentials(net::THTTPBasicAuthenticator& A, const QString& user, const QString& password)
{
    A.Username = user;
    A.Password = password;
}

template <> void SetCredentials(net::TOAuth2Authenticator& A, const QString& user, const QString& password)
{
    A.ClientID = user;
    A.ClientSecret = password;
    A.AccessToken.clear();
}

// AContactID is written just once, after the second answer has been parsed, so an exception leaves
// the caller's value as it was.
template <class TAuth>
LoginAttemptResult Run(const QString& AUserName, const QString& APassword, TLoginType LoginType, int& AContactID,
                       const TLoginServiceOptions& AOptions)
{
    TOrvoRest<TAuth> rest;
    SetCredentials(*rest.Authenticator(), AUserName, APassword);
    net::TRestClient& client = *rest.Client();
    net::TRestRequest& request = *rest.Request();
    request.AddHeader(QStringLiteral("WWW-Authenticate"),
                      QStringLiteral("Basic realm=\"%1\"").arg(Authentication::RealmText(LoginType)));
    request.SynchronizedEvents = false;
    client.ConnectTimeout = AOptions.TimeOut;
    client.ReadTimeout = AOptions.TimeOut;
    request.ReadTimeout = AOptions.TimeOut;
    client.Accept = QStringLiteral("application/json, text/plain; q=0.9, text/html;q=0.8,");
    client.AcceptCharset = QStringLiteral("utf-8, *;q=0.8");
    client.RaiseExceptionOn500 = true;
    client.SecureProtocols = net::TLS12 | net::TLS13;
    rest.SetOnClientHTTPProtocolError(
        [](void* sender) { throw EOrvoRestClientException(QString(), static_cast<net::TRestClient*>(sender)); });
    // The exception raised here carries the request, from which the first catch below reads the
    // status and body.
    rest.SetOnRequestHTTPProtocolError(
        [](void* sender) { throw EOrvoRestRequestException(QString(), static_cast<net::TRestRequest*>(sender)); });
    request.Method = net::TRESTRequestMethod::rmPOST;
    // The body is the Base64 of the UTF-8 text "user:password": ann with pw is sent as YW5uOnB3.
    request.AddBody((AUserName + QLatin1Char(':') + APassword).toUtf8().toBase64(), QStringLiteral("text/plain"));

    QString step = QStringLiteral("Main");
    try {
        client.BaseURL = AOptions.BaseURL.isEmpty() ? GetDbSrv().RestLoginURL : AOptions.BaseURL;
        const QUrl base(client.BaseURL, QUrl::StrictMode);
        // Must come before Execute, which sends the credentials.
        CheckServiceURL(base);
        if (TCommandLine::FindCmdLineSwitch(QStringLiteral("Use_http2"))) rest.SetProtocolVersion(net::THTTPProtocolVersion::HTTP_2);
        request.Execute();
        client.BaseURL = CheckedLocation(base, rest.Response()->HeaderValue(QStringLiteral("Location")));

        // From here an error message that gets a step name ends in "(Contact)" instead of
        // "(Main)".
        step = QStringLiteral("Contact");
        client.ContentType = QStringLiteral("application/json");
        request.Method = net::TRESTRequestMethod::rmGET;
        request.Execute();
        AContactID = ContactIDFromJSON(*rest.Response());
        // An ID of zero or less counts as a refused log-in, even though both requests succeeded.
        return AContactID > 0 ? LoginAttemptResult::PasswordCorrect : LoginAttemptResult::PassIncorrect;
    } catch (const EOrvoRestRequestException& E) {
        return ResultFromResponse(E.Request() ? E.Request()->Response : nullptr);
    } catch (net::ERESTException& E) {
        // Caught by non-const reference, so the plain throw passes on the same exception with the
        // longer message.
        if (AppendsStepName(E)) E.SetMessage(E.Message() + QStringLiteral("\r\n(") + step + QLatin1Char(')'));
        throw;
    } catch (const net::ENetURIException&) {
        // Rethrown here so that the next handler does not show its message box for a bad address.
        throw;
    } catch (const std::exception& E) {
        ui::ShowMessage(EOrvoException::ExceptionClassName(E));
        throw;
    }
}

} // namespace

QString Authentication::RealmText(TLoginType LoginType)
{
    return LoginType == TLoginType::Domain ? QStringLiteral("DOMAIN") : QStringLiteral("ORVO");
}

LoginAttemptResult Authentication::Authenticate(const QString& AUserName, const QString& APassword, TLoginType LoginType,
                                                int& AContactID, TAuthenticationScheme AScheme,
                                                const TLoginServiceOptions& AOptions)
{
    // Set before any request, so the caller finds -1 when an exception ends the log-in.
    AContactID = -1;
    if (AScheme == TAuthenticationScheme::OAuth2)
        return Run<net::TOAuth2Authenticator>(AUserName, APassword, LoginType, AContactID, AOptions);
    return Run<net::THTTPBasicAuthenticator>(AUserName, APassword, LoginType, AContactID, AOptions);
}
