/*
 * Asks a web service whether an e-mail address is registered and turns its JSON answer into a
 * Boolean or an exception. CheckURL joins the base URL, the fixed path and the encoded address;
 * IsAlreadyRegistered sends the GET, follows redirects itself so that each target can be checked,
 * and parses the last response. CheckAlreadyRegistered builds on it and raises when the answer is
 * true.
 */
#include "un_ZavSmsHelper.h"
#include "core/domain/un_Exceptions.h"
#include "core/session/un_Default.h"
#include "platform/net/net_Rest.h"
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QUrl>

namespace {

QString DefaultBaseURL()
{
    const QString host = GetOrvoDefaults()->TextDefault(QString::fromLatin1(TZavSmsHelper::HostSettingKey)).trimmed();
    if (host.isEmpty())
        throw EOrvoException(QStringLiteral("The host of the SMS service is not set (setting \"%1\").")
                                 .arg(QString::fromLatin1(TZavSmsHelper::HostSettingKey)));
    // Only a host (and port): no user, path, query or second scheme. The text
    // is not repeated in the refusal: it may hold what looks like a password.
    const QUrl url(QStringLiteral("https://") + host, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty() || !url.userInfo().isEmpty() || !url.path().isEmpty() || url.hasQuery()
        || url.hasFragment())
        throw EOrvoException(QStringLiteral("The host of the SMS service is not valid (setting \"%1\").")
                                 .arg(QString::fromLatin1(TZavSmsHelper::HostSettingKey)));
    return QStringLiteral("https://") + host;
}

bool IsRedirect(int Status)
{
    // Any other status, 304 included, is treated as the final answer.
    return Status == 301 || Status == 302 || Status == 303 || Status == 307 || Status == 308;
}

} // namespace

QString TZavSmsHelper::CheckURL(const QString& EmailAddress)
{
    // A base URL from ServiceBaseURL bypasses the setting and its checks, so it may also be plain
    // HTTP.
    QString base = ServiceBaseURL ? ServiceBaseURL() : DefaultBaseURL();
    while (base.endsWith(QLatin1Char('/'))) base.chop(1);
    return base + QLatin1String(ResourcePath) + QStringLiteral("?email=")
        + QString::fromLatin1(QUrl::toPercentEncoding(EmailAddress));
}

bool TZavSmsHelper::IsAlreadyRegistered(const QString& EmailAddress)
{
    QUrl url(CheckURL(EmailAddress), QUrl::StrictMode);
    net::TTransferResult result;
    // hop counts the redirects already followed. With MaxRedirects at 5 there are at most six
    // requests, and a redirect in the sixth response raises.
    for (int hop = 0;; ++hop) {
        net::TTransferSpec spec;
        spec.Url = url.toEncoded();
        spec.Method = net::TRESTRequestMethod::rmGET;
        spec.ConnectTimeout = TimeOutMs;
        // Connecting and answering have a time-out each.
        spec.TotalTimeout = 2 * TimeOutMs;
        // The request is built afresh for each hop, so the time-outs start again too: by default
        // 10000 ms to connect and 20000 ms in total per request.
        spec.Headers = {{"Accept", "application/json"}, {"User-Agent", "TheOrvo"}};
        result = net::PerformTransfer(spec);
        if (!result.Ok)
            throw EOrvoException(QStringLiteral("The SMS service cannot be reached: %1").arg(result.ErrorMessage));
        const QString location = result.Response.HeaderValue(QStringLiteral("Location"));
        // A redirect status without a Location cannot be followed, so it leaves the loop and must
        // pass the JSON check below like any other answer.
        if (!IsRedirect(result.Response.StatusCode) || location.isEmpty()) break;
        if (hop >= MaxRedirects) throw EOrvoException(QStringLiteral("The SMS service redirects too often."));
        // Location may be relative: "/v2/check" is completed with the scheme and host of the
        // current address.
        const QUrl next = url.resolved(QUrl(location));
        const QString scheme = next.scheme().toLower();
        // Compared with the current hop, not the first: once a chain has reached HTTPS, it cannot
        // go back to HTTP.
        const bool downgrade = url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0
            && scheme != QLatin1String("https");
        if (!next.isValid() || next.host().isEmpty() || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
            || downgrade)
            throw EOrvoException(QStringLiteral("The SMS service redirects to an address that is refused: %1").arg(location));
        url = next;
    }
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(result.Response.RawBytes, &error);
    // Anything but an object gives a null value, and a missing "result" an undefined one. Both
    // fail isBool, as do 1 and "true", so an unclear answer never passes as "not registered".
    const QJsonValue answer = doc.isObject() ? doc.object().value(QStringLiteral("result")) : QJsonValue();
    if (error.error != QJsonParseError::NoError || !answer.isBool())
        throw EOrvoException(QStringLiteral("The SMS service's answer has no Boolean \"result\" (HTTP status %1).")
                                 .arg(result.Response.StatusCode));
    return answer.toBool();
}

void TZavSmsHelper::CheckAlreadyRegistered(const QString& EmailAddress)
{
    // A failed query raises from the inner call, so returning normally means that the service did
    // answer false.
    if (IsAlreadyRegistered(EmailAddress))
        throw EOrvoException(QString::fromLatin1(RegisteredText).replace(QStringLiteral("%s"), EmailAddress));
}
