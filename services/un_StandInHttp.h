#pragma once
// What the loopback stand-ins share of HTTP: the basic credentials of a
// request, whether it accepts gzip, and gzip itself.
#include <QByteArray>
#include <QString>
#include <optional>

namespace httplib { struct Request; }

namespace standinhttp {

struct Credentials {
    QString Name;
    QString Password;
};

// From "Authorization: Basic ..."; none when absent or malformed.
std::optional<Credentials> BasicCredentials(const httplib::Request& req);
bool AcceptsGzip(const httplib::Request& req);
// Raises EOrvoException "gzip failed" when zlib fails.
QByteArray Gzip(const QByteArray& data);

} // namespace standinhttp
