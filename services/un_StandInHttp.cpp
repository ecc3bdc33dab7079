/*
 * Reads basic credentials and gzip acceptance from request headers, and compresses a body in
 * memory with zlib. The functions keep no state between calls.
 */
#include "un_StandInHttp.h"
#include "core/domain/un_Exceptions.h"
#include <httplib.h>
#include <zlib.h>
#include <strings.h>

namespace standinhttp {

std::optional<Credentials> BasicCredentials(const httplib::Request& req)
{
    const std::string h = req.get_header_value("Authorization");
    // The scheme name is matched without regard to case, so "basic " passes too.
    if (h.size() < 6 || strncasecmp(h.c_str(), "Basic ", 6) != 0) return std::nullopt;
    const auto decoded = QByteArray::fromBase64Encoding(QByteArray::fromStdString(h.substr(6)).trimmed(),
                                                        QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded) return std::nullopt;
    const QByteArray& d = *decoded;
    // Splits at the first colon, so a password may contain others: "bob:a:b" gives the name "bob"
    // and the password "a:b".
    const qsizetype colon = d.indexOf(':');
    if (colon < 0) return std::nullopt;
    return Credentials{QString::fromUtf8(d.left(colon)), QString::fromUtf8(d.mid(colon + 1))};
}

QByteArray Gzip(const QByteArray& data)
{
    // Window bits 31 are 15, the largest window, plus 16, which asks zlib for a gzip wrapper.
    z_stream z{};
    if (deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 31, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw EOrvoException(QStringLiteral("gzip failed"));
    // Sized from zlib's upper bound, so that a single deflate call can finish; the excess is cut
    // off afterwards.
    QByteArray out(qsizetype(deflateBound(&z, uLong(data.size())) + 32), '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
    z.avail_in = uInt(data.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = uInt(out.size());
    const int rc = deflate(&z, Z_FINISH);
    out.resize(qsizetype(z.total_out));
    deflateEnd(&z);
    if (rc != Z_STREAM_END) throw EOrvoException(QStringLiteral("gzip failed"));
    return out;
}

bool AcceptsGzip(const httplib::Request& req)
{
    return QString::fromStdString(req.get_header_value("Accept-Encoding")).contains(QLatin1String("gzip"), Qt::CaseInsensitive);
}

} // namespace standinhttp
