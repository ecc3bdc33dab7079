/*
 * Turns one text and a list of destination numbers into an XML batch and mails it to the gateway's
 * intake mailbox. Send builds the batch, fills the mail message, checks the required values and
 * only then hands the message to the e-mail object, whose LastError it turns into an exception.
 * That e-mail object is created on first use and kept, so successive sends share one message.
 */
#include "un_OrvoBasicSMS.h"
#include "core/domain/un_Exceptions.h"
#include "core/session/un_Default.h"
#include <QUuid>

namespace {

// Values go into the document escaped, so a typed number or message cannot
// add elements of its own.
QString Attr(const char* Name, const QString& Value)
{
    // The closing blank separates this attribute from the next, so calls can simply be joined.
    return QString::fromLatin1(Name) + QStringLiteral("=\"") + Value.toHtmlEscaped() + QStringLiteral("\" ");
}

} // namespace

TOrvoBasicSMS::TOrvoBasicSMS() = default;
TOrvoBasicSMS::~TOrvoBasicSMS() = default;

TOrvoBasicEmail& TOrvoBasicSMS::Email()
{
    // Created on demand; the reference stays valid as long as this object lives, since FEmail is
    // never replaced.
    if (!FEmail)
        FEmail = std::make_unique<TOrvoBasicEmail>();
    return *FEmail;
}

QString TOrvoBasicSMS::BuildBatch() const
{
    const QString reply = ReplySubject.isEmpty() ? QStringLiteral("EMAIL:") + ReplyAddress
                                                 : QStringLiteral("EMAIL_W_SUBJECT") + ReplyAddress + QLatin1Char(':') + ReplySubject;
    QStringList lines{QStringLiteral("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>"), QStringLiteral("<XML>"),
                      QStringLiteral("  <SENDBATCH ") + Attr("user", UserID) + Attr("password", Password) +
                          Attr("application", QString::number(ApplicationID)) + Attr("version", Version) +
                          Attr("allow_reply", QStringLiteral("0")) + Attr("reply", reply) + QLatin1Char('>'),
                      QStringLiteral("    <SMSLIST>")};
    for (const QString& to : FDestinations)
        lines << QStringLiteral("      <SMS_SEND ") + Attr("to", to) +
                     Attr("uid", QUuid::createUuid().toString(QUuid::WithBraces).toUpper()) + QLatin1Char('>') +
                     MessagePart.toHtmlEscaped() + QStringLiteral("</SMS_SEND>");
    lines << QStringLiteral("    </SMSLIST>") << QStringLiteral("  </SENDBATCH>") << QStringLiteral("</XML>");
    return lines.join(QLatin1Char('\r')) + QLatin1Char('\r');
}

void TOrvoBasicSMS::Send()
{
    EmailBody = BuildBatch();
    TMailMessage& m = Email().Email();
    QString intake;
    GetOrvoDefaults()->GetDefaultValue(QString::fromLatin1(IntakeMailboxKey), intake, QString());
    // Assigned, not appended: the message is reused, and a second Send would otherwise address the
    // mailbox twice.
    m.Recipients = {intake.trimmed()};
    // Each batch is a message of its own.
    m.Body = EmailBody;
    m.From = ReplyAddress;
    // The checks run after the message is filled but before it is sent, so a refusal leaves
    // EmailBody set and nothing mailed. -1 is the field's initial value and means that no ID was
    // given.
    if (ApplicationID == -1)
        throw EOrvoException(QStringLiteral("No ApplicationID was specified."));
    if (UserID.isEmpty())
        throw EOrvoException(QStringLiteral("No UserID was specified."));
    if (Password.isEmpty())
        throw EOrvoException(QStringLiteral("No Password was specified."));
    if (ReplyAddress.isEmpty())
        throw EOrvoException(QStringLiteral("No ReplyAddress was specified."));
    if (MessagePart.isEmpty())
        throw EOrvoException(QStringLiteral("No MessagePart was specified."));
    Email().Send();
    // The caller hears of a failed send.
    if (!Email().LastError().isEmpty())
        throw EOrvoException(Email().LastError());
}
