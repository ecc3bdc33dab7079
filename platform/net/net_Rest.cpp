/*
 * Runs HTTP requests over libcurl in three steps. BuildTransfer checks the settings of request and
 * client and copies them into a spec, PerformTransfer runs that spec, and Complete stores the
 * response and turns failures into exceptions or events. Execute chains the three on one thread; a
 * caller may run the middle step on a worker, because it reads the spec and not the request or
 * client. The curl callbacks share one TransferState that lives on PerformTransfer's stack.
 */
#include "net_Rest.h"
#include <QUrl>
#include <curl/curl.h>
#include <mutex>

namespace net {

namespace {

// Concurrent first transfers wait in call_once until curl's process-wide set-up is done; later
// calls pass straight through.
void GlobalInit()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

QByteArray MethodName(TRESTRequestMethod m)
{
    switch (m) {
    case TRESTRequestMethod::rmGET: return "GET";
    case TRESTRequestMethod::rmPOST: return "POST";
    case TRESTRequestMethod::rmPUT: return "PUT";
    case TRESTRequestMethod::rmDELETE: return "DELETE";
    case TRESTRequestMethod::rmPATCH: return "PATCH";
    }
    return "GET";
}

// Borrowed pointers to PerformTransfer's argument and its local result, valid only while that call
// runs.
struct TransferState {
    const TTransferSpec* Spec = nullptr;
    TRestResponse* Response = nullptr;
};

// curl delivers the body in pieces, so each one is appended. Returning anything but the full byte
// count would make curl abort the transfer.
size_t WriteBody(char* data, size_t size, size_t n, void* user)
{
    auto* st = static_cast<TransferState*>(user);
    st->Response->RawBytes.append(data, qsizetype(size * n));
    return size * n;
}

// curl passes one complete header line per call, including the status line and the closing blank
// line. Trimming removes the line end; the blank line then has no colon and is dropped.
size_t WriteHeader(char* data, size_t size, size_t n, void* user)
{
    auto* st = static_cast<TransferState*>(user);
    const QByteArray line = QByteArray(data, qsizetype(size * n)).trimmed();
    TRestResponse& r = *st->Response;
    if (line.startsWith("HTTP/")) {
        // A new response begins (e.g. after "100 Continue"): keep only the last one.
        r.Headers.clear();
        r.StatusLine = QString::fromLatin1(line);
        // "HTTP/1.1 404 Not Found" has its spaces at 8 and 12, so the text starts at 13: "Not
        // Found". "HTTP/2 200" has no second space and gives an empty text.
        const qsizetype s1 = line.indexOf(' ');
        const qsizetype s2 = s1 < 0 ? -1 : line.indexOf(' ', s1 + 1);
        r.StatusText = s2 > 0 ? QString::fromLatin1(line.mid(s2 + 1)) : QString();
    } else if (const qsizetype colon = line.indexOf(':'); colon > 0) {
        r.Headers.append({QString::fromLatin1(line.left(colon).trimmed()), QString::fromUtf8(line.mid(colon + 1).trimmed())});
    }
    return size * n;
}

// curl calls this during the transfer, also while no data moves. A non-zero return aborts it,
// which PerformTransfer reports as a failure but not as a time-out. Totals are 0 while the size is
// unknown, so a response without a length reports no progress.
int Progress(void* user, curl_off_t dltotal, curl_off_t dlnow, curl_off_t ultotal, curl_off_t ulnow)
{
    auto* st = static_cast<TransferState*>(user);
    if (st->Spec->Cancelled && st->Spec->Cancelled()) return 1;
    if (WhileTransferWaits) WhileTransferWaits();
    if (st->Spec->OnSendData && ultotal > 0) st->Spec->OnSendData(ultotal, ulnow);
    if (st->Spec->OnReceiveData && dltotal > 0) st->Spec->OnReceiveData(dltotal, dlnow);
    return 0;
}

} // namespace

// The server splits the decoded text at the first colon, so a password may contain one but a user
// name must not.
void THTTPBasicAuthenticator::Authenticate(QList<QPair<QByteArray, QByteArray>>& headers) const
{
    const QByteArray token = (Username + QLatin1Char(':') + Password).toUtf8().toBase64();
    headers.append({"Authorization", "Basic " + token});
}

void TOAuth2Authenticator::Authenticate(QList<QPair<QByteArray, QByteArray>>& headers) const
{
    if (!AccessToken.isEmpty()) headers.append({"Authorization", "Bearer " + AccessToken.toUtf8()});
}

// When a header was received more than once, the first one wins.
QString TRestResponse::HeaderValue(const QString& name) const
{
    for (const auto& h : Headers)
        if (h.first.compare(name, Qt::CaseInsensitive) == 0) return h.second;
    return {};
}

TRestClient::TRestClient() : FHTTPClient(std::make_unique<THTTPClient>()) {}
TRestClient::~TRestClient() = default;

QString JoinURL(const QString& base, const QString& resource)
{
    if (resource.isEmpty()) return base;
    QString b = base;
    while (b.endsWith(QLatin1Char('/'))) b.chop(1);
    QString r = resource;
    while (r.startsWith(QLatin1Char('/'))) r.remove(0, 1);
    return b + QLatin1Char('/') + r;
}

// Keeps one entry per name, ignoring case: a second call replaces the value but leaves the first
// spelling and position.
void TRestRequest::AddHeader(const QString& name, const QString& value)
{
    for (auto& h : FHeaders)
        if (h.first.compare(name, Qt::CaseInsensitive) == 0) {
            h.second = value;
            return;
        }
    FHeaders.append({name, value});
}

void TRestRequest::AddBody(const QByteArray& body, const QString& contentType)
{
    FBody = body;
    FBodyType = contentType;
    // Tells an empty body from no body: an empty one still gets its Content-Type.
    FHasBody = true;
}

void TRestRequest::ClearBody()
{
    FBody.clear();
    FBodyType.clear();
    FHasBody = false;
}

// Throws before any network use. Cancelled stays unset, for the caller to fill in before the
// transfer starts.
TTransferSpec TRestRequest::BuildTransfer() const
{
    if (!Client) throw ERESTException(QStringLiteral("REST request has no client"));
    const QString full = JoinURL(Client->BaseURL, Resource);
    // Strict parsing rejects a malformed address instead of repairing it.
    const QUrl url(full, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        throw ENetURIException(QStringLiteral("Malformed URL: %1").arg(full));

    TTransferSpec s;
    s.Url = url.toEncoded();
    s.Method = Method;
    s.ConnectTimeout = ConnectTimeout > 0 ? ConnectTimeout : Client->ConnectTimeout;
    s.TotalTimeout = ReadTimeout > 0 ? ReadTimeout : Client->ReadTimeout;
    s.SecureProtocols = Client->SecureProtocols;
    if (THTTPClient* h = Client->HTTPClient()) {
        s.Version = h->ProtocolVersion;
        s.OnSendData = h->OnSendData;
        s.OnReceiveData = h->OnReceiveData;
    }
    if (!Client->Accept.isEmpty()) s.Headers.append({"Accept", Client->Accept.toUtf8()});
    if (!Client->AcceptCharset.isEmpty()) s.Headers.append({"Accept-Charset", Client->AcceptCharset.toUtf8()});
    // GET and DELETE carry no body.
    if (FHasBody && Method != TRESTRequestMethod::rmGET && Method != TRESTRequestMethod::rmDELETE) {
        s.HasBody = true;
        s.Body = FBody;
        const QString type = FBodyType.isEmpty() ? Client->ContentType : FBodyType;
        if (!type.isEmpty()) s.Headers.append({"Content-Type", type.toUtf8()});
    }
    for (const auto& h : FHeaders) s.Headers.append({h.first.toUtf8(), h.second.toUtf8()});
    // Authentication happens here, so only the finished headers reach the transferring thread, not
    // the authenticator itself.
    if (Client->Authenticator) Client->Authenticator->Authenticate(s.Headers);
    return s;
}

// Ok means that an HTTP answer arrived, whatever its status: a 404 is Ok and is judged in
// Complete. On failure StatusCode stays 0.
TTransferResult PerformTransfer(const TTransferSpec& spec)
{
    GlobalInit();
    TTransferResult result;
    CURL* curl = curl_easy_init();
    if (!curl) {
        result.ErrorMessage = QStringLiteral("cannot create a transfer");
        return result;
    }
    TransferState st{&spec, &result.Response};
    char errbuf[CURL_ERROR_SIZE] = {0};
    curl_slist* headers = nullptr;
    for (const auto& h : spec.Headers) headers = curl_slist_append(headers, (h.first + ": " + h.second).constData());
    // An empty value removes the "Expect: 100-continue" header curl may add by itself, which would
    // hold back a body until the server replies.
    headers = curl_slist_append(headers, "Expect:");

    curl_easy_setopt(curl, CURLOPT_URL, spec.Url.constData());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    // Keeps curl from using signals for time-outs, which do not work reliably with several
    // threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errbuf);
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    // curl reads 0 as "no limit"; a time-out here is always a limit.
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, long(std::max(1, spec.ConnectTimeout)));
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, long(std::max(1, spec.TotalTimeout)));
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    const bool tls12 = spec.SecureProtocols & TLS12;
    const bool tls13 = spec.SecureProtocols & TLS13;
    // curl takes a minimum and an optional maximum in one value. TLS12 alone gives exactly 1.2,
    // both flags give 1.2 or higher, and without TLS12 the minimum is 1.3.
    long sslVersion = tls12 ? CURL_SSLVERSION_TLSv1_2 : CURL_SSLVERSION_TLSv1_3;
    if (tls12 && !tls13) sslVersion |= CURL_SSLVERSION_MAX_TLSv1_2;
    curl_easy_setopt(curl, CURLOPT_SSLVERSION, sslVersion);
    long httpVersion = CURL_HTTP_VERSION_1_1;
    if (spec.Version == THTTPProtocolVersion::HTTP_1_0) httpVersion = CURL_HTTP_VERSION_1_0;
    else if (spec.Version == THTTPProtocolVersion::HTTP_2) httpVersion = CURL_HTTP_VERSION_2TLS;   // h2 over TLS only
    curl_easy_setopt(curl, CURLOPT_HTTP_VERSION, httpVersion);
    const QByteArray method = MethodName(spec.Method);
    if (spec.Method == TRESTRequestMethod::rmGET) {
        curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    } else {
        curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, method.constData());
        // POST, PUT and PATCH without a body still send an empty one. A DELETE gets one only if
        // the spec asks for it.
        if (spec.HasBody || spec.Method != TRESTRequestMethod::rmDELETE) {
            // curl keeps this pointer without copying, so the spec's body must stay unchanged
            // until the transfer ends. The explicit size lets the body contain zero bytes.
            curl_easy_setopt(curl, CURLOPT_POSTFIELDS, spec.Body.constData());
            curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(spec.Body.size()));
        }
    }
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &WriteBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &st);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, &WriteHeader);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &st);
    // Progress reporting is off by default; without this line Progress would not run and a
    // transfer could not be cancelled.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &Progress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &st);

    const CURLcode rc = curl_easy_perform(curl);
    if (rc == CURLE_OK) {
        long code = 0;
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &code);
        result.Ok = true;
        result.Response.StatusCode = int(code);
        result.Response.ContentType = result.Response.HeaderValue(QStringLiteral("Content-Type"));
        result.Response.ContentEncoding = result.Response.HeaderValue(QStringLiteral("Content-Encoding"));
    } else if (rc == CURLE_OPERATION_TIMEDOUT) {
        result.TimedOut = true;
        result.ErrorMessage = QStringLiteral("The operation timed out");
    } else {
        // The buffer holds curl's detailed message, if it wrote one; otherwise the general text
        // for the code is used.
        result.ErrorMessage = QString::fromUtf8(errbuf[0] ? errbuf : curl_easy_strerror(rc));
    }
    // curl uses the list without copying it, so it can be freed only after the transfer.
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    return result;
}

// The response is stored before anything is thrown, so handlers and catch blocks can read it.
void TRestRequest::Complete(const TTransferResult& result)
{
    if (Response) *Response = result.Response;
    if (!result.Ok) {
        ERESTException e(QStringLiteral("REST request failed: ") + result.ErrorMessage);
        e.Inner = ERESTException::TInner::Transport;
        e.TransportMessage = result.ErrorMessage;
        e.TransportTimedOut = result.TimedOut;
        throw e;
    }
    const int status = result.Response.StatusCode;
    if (status < 300) return;
    // With raising on, a 503 throws and no event fires. With it off, the client's event fires,
    // then the request's. A 404 reaches only the request's event.
    if (status >= 500 && Client && Client->RaiseExceptionOn500) {
        ERESTException e(result.Response.StatusLine);
        e.Inner = ERESTException::TInner::HTTPProtocol;
        e.ProtocolStatus = status;
        e.ProtocolContent = result.Response.Content();
        throw e;
    }
    if (status >= 500 && Client && Client->OnHTTPProtocolError) Client->OnHTTPProtocolError(Client);
    if (OnHTTPProtocolError) OnHTTPProtocolError(this);
}

void TRestRequest::Execute()
{
    const TTransferSpec spec = BuildTransfer();
    Complete(PerformTransfer(spec));
}

} // namespace net
