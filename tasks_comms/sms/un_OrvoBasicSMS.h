#pragma once
// SMS messages leave as one e-mail to the SMS gateway's intake mailbox: an
// XML batch that lists one SMS per destination number, each with its own GUID.
//
//   TOrvoBasicSMS sms;
//   sms.ApplicationID = 44; sms.UserID = ...; sms.Password = ...;
//   sms.ReplyAddress = "ann@example.com"; sms.MessagePart = "Hello";
//   sms.GetDestinationList() << "0825550100";
//   sms.Send();   // EOrvoException on a missing value or a failed send
#include "tasks_comms/mail/un_BasicEmail.h"
#include <QStringList>
#include <memory>

class TOrvoBasicSMS {
public:
    // The settings key of the gateway's intake mailbox.
    static constexpr const char* IntakeMailboxKey = "SMSGatewayIntakeEmail";

    TOrvoBasicSMS();
    ~TOrvoBasicSMS();

    int ApplicationID = -1;
    QString UserID, Password, Version, ReplyAddress, ReplySubject, MessagePart, Destination;
    // The last batch document built by Send.
    QString EmailBody;
    QStringList& GetDestinationList() { return FDestinations; }
    TOrvoBasicEmail& Email();

    void Send();
    // The batch document of the current values, CR line ends.
    QString BuildBatch() const;

private:
    QStringList FDestinations;
    std::unique_ptr<TOrvoBasicEmail> FEmail;
};
