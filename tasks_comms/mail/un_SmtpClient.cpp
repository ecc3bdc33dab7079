/*
 * Delivers one finished message to an SMTP server through libcurl. LoadSettings fills the
 * connection fields and Send checks them before it opens anything, so a bad host, port or security
 * setting costs no connection. Send then gives libcurl the envelope addresses and two callbacks:
 * ReadData hands out the message piece by piece, and KeepReply notes the server's latest reply
 * line for the error text. Each call works on its own curl handle and local buffers; only the
 * global libcurl initialisation is shared.
 */
#include "un_SmtpClient.h"
#include "core/security/un_SecretBox.h"
#include "core/session/un_Default.h"
#include <curl/curl.h>
#include <algorithm>
#include <mutex>

namespace {

void CurlGlobalInit()
{
    // Concurrent first sends wait here until the one initialisation has finished, so no handle is
    // created before it.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// A host name, an IPv4 address or an IPv6 address (bracketed or not); anything
// else could carry a user name, a path or a second host into the URL. The
// refusal does not repeat the text: it may hold what looks like a password.
bool IsHostText(const QString& Host, bool& Ipv6)
{
    // The brackets come off only in this copy: "[::1]" is checked as "::1", while Send still sees
    // Host as it was given.
    QString h = Host;
    Ipv6 = false;
    if (h.startsWith(QLatin1Char('[')) && h.endsWith(QLatin1Char(']'))) h = h.mid(1, h.size() - 2);
    if (h.isEmpty()) return false;
    // A colon is taken as the mark of IPv6, so "mail.example.com:25" lands here and fails at its
    // "m". A port can therefore only come from the Port field.
    if (h.contains(QLatin1Char(':'))) {
        Ipv6 = true;
        for (QChar c : h)
            if (!(c.isDigit() || (c.toLower() >= QLatin1Char('a') && c.toLower() <= QLatin1Char('f')) || c == QLatin1Char(':')
                  || c == QLatin1Char('.')))
                return false;
        return true;
    }
    // The 0x80 limit is needed because isLetterOrNumber also accepts letters such as "ü", which do
    // not belong in the ASCII URL.
    for (QChar c : h)
        if (!((c.unicode() < 0x80 && c.isLetterOrNumber()) || c == QLatin1Char('.') || c == QLatin1Char('-')
              || c == QLatin1Char('_')))
            return false;
    return true;
}

// The read position within a message. Data is borrowed, so the byte array must outlive the
// transfer.
struct TUpload {
    const QByteArray* Data;
    qsizetype Offset = 0;
};

// libcurl calls this repeatedly, and Offset carries the position from call to call. With 40000
// bytes and a buffer of 16000 the calls return 16000, 16000 and 8000; a further call returns 0,
// which libcurl takes as the end of the data.
size_t ReadData(char* buffer, size_t size, size_t n, void* user)
{
    auto* u = static_cast<TUpload*>(user);
    const qsizetype left = u->Data->size() - u->Offset;
    const qsizetype take = std::min<qsizetype>(left, qsizetype(size * n));
    if (take > 0) std::copy_n(u->Data->constData() + u->Offset, take, buffer);
    u->Offset += take;
    return size_t(take);
}

// The server's last reply line, so that a refusal can name the server's reason.
int KeepReply(CURL*, curl_infotype type, char* data, size_t size, void* user)
{
    // Outgoing lines pass through the same callback, the log-in among them; dropping them here
    // keeps the password out of the error text.
    if (type != CURLINFO_HEADER_IN) return 0;
    // The data is not null-terminated, so its size has to be given.
    const QByteArray line = QByteArray(data, qsizetype(size)).trimmed();
    // Every line that begins with three digits overwrites the one before, so of a multi-line reply
    // the last line remains.
    if (line.size() >= 3 && std::all_of(line.begin(), line.begin() + 3, [](char c) { return c >= '0' && c <= '9'; }))
        *static_cast<QByteArray*>(user) = line;
    return 0;
}

QByteArray Bracketed(const QString& Address)
{
    return "<" + Address.toLatin1() + ">";
}

} // namespace

void TSmtpClient::LoadSettings()
{
    TOrvoDefaults& settings = *GetOrvoDefaults();
    Port = settings.IntDefault(QStringLiteral("SMTPPort"), DefaultPort);
    const QString security = settings.TextDefault(QStringLiteral("SMTPSecurity")).trimmed();
    // An empty setting counts as "None", but any other unknown word becomes Unknown, which Send
    // refuses. A mistyped "STARTLS" thus stops the mail instead of sending it unencrypted.
    if (security.isEmpty() || security.compare(QLatin1String("None"), Qt::CaseInsensitive) == 0)
        Security = TSmtpSecurity::None;
    else if (security.compare(QLatin1String("STARTTLS"), Qt::CaseInsensitive) == 0)
        Security = TSmtpSecurity::StartTLS;
    else
        Security = TSmtpSecurity::Unknown;
    UserName = settings.TextDefault(QStringLiteral("SMTPUserName"));
    Password = TSecretBox::Open(settings.TextDefault(QStringLiteral("SMTPPassword")));
    CAFile = settings.TextDefault(QStringLiteral("SMTPCAFile"));
}

void TSmtpClient::Send(const QString& From, const QStringList& Recipients, const QByteArray& Data) const
{
    // All checks stand before curl_easy_init, so their exceptions leave no handle or list behind.
    bool ipv6 = false;
    if (!IsHostText(Host, ipv6))
        throw EMailSendError(QStringLiteral("The SMTP host is not a host name or address."));
    if (Port < 1 || Port > 65535) throw EMailSendError(QStringLiteral("The SMTP port %1 is not valid.").arg(Port));
    if (Security == TSmtpSecurity::Unknown) throw EMailSendError(QString::fromLatin1(BadSecurityText));
    const bool tls = Security == TSmtpSecurity::StartTLS;
    if (!UserName.isEmpty() && !tls) throw EMailSendError(QString::fromLatin1(LoginNeedsTlsText));
    const QString host = ipv6 && !Host.startsWith(QLatin1Char('[')) ? QLatin1Char('[') + Host + QLatin1Char(']') : Host;
    const QByteArray url = QStringLiteral("smtp://%1:%2").arg(host).arg(Port).toLatin1();

    CurlGlobalInit();
    CURL* curl = curl_easy_init();
    if (!curl) throw EMailSendError(QStringLiteral("The SMTP client cannot be created."));
    curl_slist* rcpts = nullptr;
    // curl_slist_append copies the text, so the temporary may go. The list itself is not copied by
    // CURLOPT_MAIL_RCPT and must live until the transfer is over.
    for (const QString& r : Recipients) rcpts = curl_slist_append(rcpts, Bracketed(r).constData());
    const QByteArray from = Bracketed(From);
    TUpload upload{&Data};
    char errbuf[CURL_ERROR_SIZE] = {0};

    curl_easy_setopt(curl, CURLOPT_URL, url.constData());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "smtp");
    // STARTTLS or nothing: a server that does not offer it gets no message.
    curl_easy_setopt(curl, CURLOPT_USE_SSL, long(tls ? CURLUSESSL_ALL : CURLUSESSL_NONE));
    const QByteArray caFile = CAFile.toLocal8Bit();
    const QByteArray user = UserName.toUtf8();
    const QByteArray password = Password.toUtf8();
    if (tls) {
        // The first option checks the certificate chain; the value 2 in the second also requires
        // the certificate to match the host name.
        curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
        if (!caFile.isEmpty()) curl_easy_setopt(curl, CURLOPT_CAINFO, caFile.constData());
        if (!user.isEmpty()) {
            curl_easy_setopt(curl, CURLOPT_USERNAME, user.constData());
            curl_easy_setopt(curl, CURLOPT_PASSWORD, password.constData());
        }
    }
    // Keeps libcurl from using signals for its time-outs, which would disturb a program with
    // several threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errbuf);
    // Only the server's replies are kept; the debug function needs verbose on.
    QByteArray lastReply;
    curl_easy_setopt(curl, CURLOPT_DEBUGFUNCTION, &KeepReply);
    curl_easy_setopt(curl, CURLOPT_DEBUGDATA, &lastReply);
    curl_easy_setopt(curl, CURLOPT_VERBOSE, 1L);
    // The lower bound of 1 matters: libcurl reads 0 as its own default connection time-out.
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, long(std::max(1, ConnectTimeoutMs)));
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    // This option counts whole seconds: 60000 ms becomes 60, and 500 ms would become 0, which
    // turns the stall check off, hence the minimum of 1.
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, long(std::max(1, StallTimeoutMs / 1000)));
    curl_easy_setopt(curl, CURLOPT_MAIL_FROM, from.constData());
    curl_easy_setopt(curl, CURLOPT_MAIL_RCPT, rcpts);
    curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(curl, CURLOPT_READFUNCTION, &ReadData);
    curl_easy_setopt(curl, CURLOPT_READDATA, &upload);
    curl_easy_setopt(curl, CURLOPT_INFILESIZE_LARGE, curl_off_t(Data.size()));

    const CURLcode rc = curl_easy_perform(curl);
    long reply = 0;
    // The reply code must be fetched before the cleanup destroys the handle; errbuf and lastReply
    // are locals and remain readable after it.
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &reply);
    curl_slist_free_all(rcpts);
    curl_easy_cleanup(curl);
    if (rc != CURLE_OK) {
        QString text = QString::fromUtf8(errbuf[0] ? errbuf : curl_easy_strerror(rc)).trimmed();
        // Codes from 400 up are the server's refusals. When no connection came about, the code is
        // 0 and the text stays libcurl's alone.
        if (reply >= 400) {
            const QString code = QString::number(reply);
            const QString line = QString::fromUtf8(lastReply);
            // lastReply may already hold the answer to a later command, so the full line, such as
            // "550 No such user", is used only if it begins with the reported code; otherwise the
            // bare number is shown.
            text += QStringLiteral(" (SMTP reply %1)").arg(line.startsWith(code) ? line : code);
        }
        throw EMailSendError(text);
    }
}
