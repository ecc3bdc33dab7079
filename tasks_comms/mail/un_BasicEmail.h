#pragma once
// The system's one e-mail sender: owns a message and sends it through the SMTP
// server of the signed-in user's office (port 25).
//
//   TOrvoBasicEmail mail;
//   mail.Email().From = ...; mail.Email().Recipients << ...;
//   mail.Send();   // SMTP failures reach OnError, not the caller
#include "tasks_comms/mail/un_MailMessage.h"
#include <QObject>

class TOrvoBasicEmail : public QObject {
    Q_OBJECT
public:
    explicit TOrvoBasicEmail(QObject* Owner = nullptr);
    ~TOrvoBasicEmail() override;

    TMailMessage& Email() { return FEmail; }
    bool GetRaiseSendExceptions() const { return FRaiseSendExceptions; }
    void SetRaiseSendExceptions(bool Value) { FRaiseSendExceptions = Value; }

    void Send();
    void Send(const QStringList& Attachments);
    void SendZipped(const QStringList& Files, const QString& ZipBaseName);

Q_SIGNALS:
    void OnEmail(TOrvoBasicEmail* Sender);
    void OnError(TOrvoBasicEmail* Sender);

private:
    TMailMessage FEmail;
    bool FRaiseSendExceptions = false;
};
