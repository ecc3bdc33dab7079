#pragma once
// The SMTP client the e-mail senders drive: one SMTP conversation over
// libcurl per call (connect, MAIL FROM, one RCPT TO per address, DATA, QUIT).
// Plain and without log-in unless the settings ask for STARTTLS (the server's
// certificate checked) and a log-in, which is only ever sent over TLS.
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

// Unknown: the setting names neither; nothing is sent then.
enum class TSmtpSecurity { None, StartTLS, Unknown };

class TSmtpClient {
public:
    static constexpr int DefaultPort = 25;

    QString Host;                               // host name or address, used as given
    int Port = DefaultPort;
    TSmtpSecurity Security = TSmtpSecurity::None;
    // The log-in; none when UserName is empty. Never logged or shown.
    QString UserName;
    QString Password;
    // Certificates trusted besides the system's (a PEM file); empty: the system's only.
    QString CAFile;
    QString MailAgent = QStringLiteral("TheOrvo");
    int ConnectTimeoutMs = 30000;
    // A conversation that moves no data for this long is abandoned.
    int StallTimeoutMs = 60000;

    // Takes port, security, log-in and CA file from the settings "SMTPPort"
    // (25), "SMTPSecurity" ("None" or "STARTTLS"), "SMTPUserName",
    // "SMTPPassword" (sealed or as typed) and "SMTPCAFile".
    void LoadSettings();

    // EMailSendError on any failure; Data is the whole message, CR LF line ends.
    void Send(const QString& From, const QStringList& Recipients, const QByteArray& Data) const;

    static constexpr const char* LoginNeedsTlsText =
        "The SMTP log-in is sent only over STARTTLS: set \"SMTPSecurity\" to \"STARTTLS\".";
    static constexpr const char* BadSecurityText = "The setting \"SMTPSecurity\" must be \"None\" or \"STARTTLS\".";
};
