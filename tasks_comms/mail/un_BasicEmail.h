#pragma once
// The system's one e-mail sender: owns a message and sends it through the SMTP
// server of the signed-in user's office (port, STARTTLS and log-in from the
// settings TSmtpClient::LoadSettings reads; plain port 25 unless set).
//
//   TOrvoBasicEmail mail;
//   mail.Email().From = ...; mail.Email().Recipients << ...;
//   mail.Send();   // SMTP failures reach OnError, not the caller
#include "tasks_comms/mail/un_MailMessage.h"
#include "tasks_comms/mail/un_SmtpClient.h"
#include <QObject>

class TOrvoBasicEmail : public QObject {
    Q_OBJECT
public:
    // The settings key of the SMTP port.
    static constexpr const char* PortSettingKey = "SMTPPort";

    // Points the client at the current user's office: its SMTP URL as stored.
    explicit TOrvoBasicEmail(QObject* Owner = nullptr);
    ~TOrvoBasicEmail() override;

    TMailMessage& Email() { return FEmail; }
    void SetEmail(const TMailMessage& Value) { FEmail = Value; }
    TSmtpClient& SMTP() { return FSMTP; }
    void SetSMTP(const TSmtpClient& Value) { FSMTP = Value; }
    bool GetRaiseSendExceptions() const { return FRaiseSendExceptions; }
    void SetRaiseSendExceptions(bool Value) { FRaiseSendExceptions = Value; }
    // The message of the last failure, for OnError's handlers.
    const QString& LastError() const { return FLastError; }

    // Attaches the readable files in order (stopping at the first that is
    // not), sends, and clears the attachments unless an error is passed on.
    // SMTP failures reach the caller only with RaiseSendExceptions.
    void Send(const QStringList& Attachments);
    // Sends what the message holds; SMTP failures always go to OnError. The
    // attachments are cleared in every case.
    void Send();
    // Packs the files into "<temp>/<base>.zip" (or "<base>_<n>_.zip" when taken),
    // sends it as one more attachment and deletes it.
    void SendZipped(const QStringList& Files, const QString& ZipBaseName);

    // The zip path SendZipped would take now in Folder (ending with "/").
    static QString FreeZipPath(const QString& Folder, const QString& ZipBaseName);

Q_SIGNALS:
    void OnEmail(TOrvoBasicEmail* Sender);
    void OnError(TOrvoBasicEmail* Sender);

private:
    void Transmit();
    void Failed(const QString& Message);

    TMailMessage FEmail;
    TSmtpClient FSMTP;
    bool FRaiseSendExceptions = false;
    QString FLastError;
};
