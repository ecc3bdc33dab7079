#pragma once
// Plain GET requests over libcurl for downloads and small text fetches.
#include "platform/rtl/Exception.h"
#include <QString>

class QIODevice;

// The request failed: no connection, a time-out, an HTTP error status.
class EHTTPGetError : public rtl::Exception {
public:
    using Exception::Exception;
    QString ClassName() const override { return QStringLiteral("EHTTPGetError"); }
};

struct TCurlGetOptions {
    int ConnectTimeoutMs = 0;     // 0: libcurl's default
    int ResponseTimeoutMs = 0;    // 0: none; else the longest wait without any data
    QString UserAgent = QStringLiteral("OrvoClient/1.0");
};

// Writes the response body into Sink; returns the response's content type.
// http, https, ftp, ftps and file addresses; redirects are followed to the network ones only.
QString CurlGet(const QString& URL, QIODevice& Sink, const TCurlGetOptions& Options = {});
