/*
 * Runs one blocking GET and passes the body to the caller's device as it arrives. During
 * curl_easy_perform() libcurl calls curlWrite(), which notes a failed write in a state shared with
 * CurlGet(); afterwards that tells a stream error from a request error. After either error the
 * sink may already hold part of the body.
 */
#include "un_CurlGet.h"
#include <QIODevice>
#include <curl/curl.h>
#include <memory>

namespace {
struct CurlGlobal {
    CurlGlobal() { curl_global_init(CURL_GLOBAL_DEFAULT); }
    ~CurlGlobal() { curl_global_cleanup(); }
};

struct CurlSinkState {
    QIODevice* sink = nullptr;
    bool writeFailed = false;
};

size_t curlWrite(char* data, size_t size, size_t count, void* user)
{
    auto* state = static_cast<CurlSinkState*>(user);
    const qint64 n = qint64(size * count);
    // A short write counts as a failure; returning 0 for a block with data makes libcurl stop the
    // transfer.
    if (state->sink->write(data, n) != n) {
        state->writeFailed = true;
        return 0;
    }
    return size_t(n);
}
} // namespace

QString CurlGet(const QString& URL, QIODevice& Sink, const TCurlGetOptions& Options)
{
    // Made on the first call, so that libcurl's global set-up precedes the first handle.
    static CurlGlobal global;
    std::unique_ptr<CURL, void (*)(CURL*)> curl(curl_easy_init(), curl_easy_cleanup);
    if (!curl)
        throw EHTTPGetError(QStringLiteral("Cannot start the request"));
    const QByteArray url = URL.toUtf8();
    const QByteArray agent = Options.UserAgent.toUtf8();
    char errorBuffer[CURL_ERROR_SIZE] = {};
    CurlSinkState state{&Sink, false};
    CURL* h = curl.get();
    curl_easy_setopt(h, CURLOPT_URL, url.constData());
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https,ftp,ftps,file");
    curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, "http,https,ftp,ftps");
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(h, CURLOPT_MAXREDIRS, 10L);
    // Turns a status of 400 or above into an error, so that the server's error page is not taken
    // for the download.
    curl_easy_setopt(h, CURLOPT_FAILONERROR, 1L);
    // Keeps libcurl from using signals for time-outs, which would disturb a program with several
    // threads.
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_USERAGENT, agent.constData());
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, errorBuffer);
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, curlWrite);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &state);
    if (Options.ConnectTimeoutMs > 0)
        curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, long(Options.ConnectTimeoutMs));
    if (Options.ResponseTimeoutMs > 0) {
        curl_easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, 1L);
        // libcurl counts whole seconds here, so the time is rounded up: 1500 ms becomes 2 s, and
        // 500 ms becomes 1 s rather than 0, which would switch the limit off.
        curl_easy_setopt(h, CURLOPT_LOW_SPEED_TIME, long((Options.ResponseTimeoutMs + 999) / 1000));
    }
    const CURLcode rc = curl_easy_perform(h);
    // Tested before rc, because a failed write also makes the transfer end with an error and would
    // otherwise be reported as a request error.
    if (state.writeFailed)
        throw rtl::EStreamError(QStringLiteral("Stream write error: %1").arg(Sink.errorString()));
    if (rc != CURLE_OK) {
        const QString detail = errorBuffer[0] ? QString::fromUtf8(errorBuffer) : QString::fromUtf8(curl_easy_strerror(rc));
        throw EHTTPGetError(QStringLiteral("Error getting %1: %2").arg(URL, detail));
    }
    char* contentType = nullptr;
    curl_easy_getinfo(h, CURLINFO_CONTENT_TYPE, &contentType);
    // The text belongs to the handle and is copied before the handle is freed. A response without
    // a content type gives an empty string.
    return contentType ? QString::fromLatin1(contentType) : QString();
}
