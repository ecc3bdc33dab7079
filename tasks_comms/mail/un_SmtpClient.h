#pragma once
// The SMTP client the e-mail sender drives: one plain, unauthenticated SMTP
// conversation over libcurl per call (connect, MAIL FROM, one RCPT TO per
// address, DATA, QUIT). No user name, password or TLS is ever set.
#include "platform/rtl/Exception.h"
#include <QByteArray>
#include <QString>
#include <QStringList>

// A failure of the SMTP conversation itself: refused connection, time-out,
// an error reply of the server.
class EMailSendError : public rtl::Exception {
public:
    using rtl::Exception::Exception;
    QString ClassName() const override { return QStringLiteral("EMailSendError"); }
};

class TSmtpClient {
public:
    static constexpr int DefaultPort = 25;

    QString Host;                               // host name or address, used as given
    int Port = DefaultPort;
    QString MailAgent = QStringLiteral("TheOrvo");
    int ConnectTimeoutMs = 30000;
    // A conversation that moves no data for this long is abandoned.
    int StallTimeoutMs = 60000;

    // EMailSendError on any failure; Data is the whole message, CR LF line ends.
    void Send(const QString& From, const QStringList& Recipients, const QByteArray& Data) const;
};
